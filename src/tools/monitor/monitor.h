#pragma once
#include <optional>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

namespace qv {
class Bus;
class Prompter;
struct Context;
namespace panel { class Panel; }
}

namespace qv::tools {
class MonitorWindow;

// The one traffic monitor of a bus: shown (made on first use) and raised. It docks in
// `mainWindow` when that is a main window taking input; a main window held disabled (a panel
// is open) would leave a docked monitor inert, so then, or without a main window, it is a
// window of its own. `address` filters the list to that module (nullopt: the filter stays).
MonitorWindow *showMonitor(Bus &bus, Prompter *prompter, QWidget *mainWindow, std::optional<int> address = {});
// The monitor open on this bus, or nullptr.
MonitorWindow *monitorOf(Bus &bus);

// The 通讯监视 entry of the main window's tools menu.
QAction *addMonitorEntry(QMainWindow &main, QMenu &tools, Context &ctx);
// The 通讯监视 button in a panel's tool row: the monitor, filtered to the panel's module.
void attachMonitor(panel::Panel &panel, Context &ctx);

} // namespace qv::tools
