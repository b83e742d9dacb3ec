#pragma once
#include "app/context.h"
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace qv {

// The ordered model-code → panel table; exact, case-sensitive matches; the first row wins.
// Any other code (also an empty one) opens the fallback panel.
QString panelForModel(const QString &model);
QString fallbackPanel();
// Every panel name the table knows, in table order (fallback last).
QStringList allPanels();

// Panels register here by name as their families are built.
using PanelFactory = std::function<QWidget *(Context &)>;
void registerPanel(const QString &name, PanelFactory factory);
bool panelAvailable(const QString &name);
// Creates the panel (not shown yet); nullptr when no panel of that name is built.
QWidget *createPanel(const QString &name, Context &ctx);

} // namespace qv
