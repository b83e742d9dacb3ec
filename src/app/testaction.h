#pragma once
#include "core/context.h"

namespace qv {
namespace panel {
class Panel;
}

// The main window's test action: refuses while a scan holds the bus, checks the selection,
// clears it, looks the model up in the dispatch table and shows the panel (modeless), holding
// the main window disabled while the panel lives.
// Returns the panel shown, or nullptr when nothing was opened. From the menu entry "测试(&D)"
// (fromMenu) nothing at all happens without a selection.
panel::Panel *runTestAction(Context &ctx, bool fromMenu = false);

} // namespace qv
