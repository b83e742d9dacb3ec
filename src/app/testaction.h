#pragma once
#include "app/context.h"
#include <QWidget>

namespace qv {

// The main window's test action: checks the selection, disables the main window, clears the
// selection, looks the model up in the dispatch table and shows the panel (modeless).
// Returns the panel shown, or nullptr when nothing was opened.
QWidget *runTestAction(Context &ctx);

} // namespace qv
