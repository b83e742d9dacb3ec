#pragma once
#include <QPointer>
#include <QWidget>

namespace qv {
class Session;
class Bus;
class Port;
class Prompter;
class ModuleList;

// What every window is given: the shared state, the bus, the port choice, the prompter and
// the modules the last scan found.
struct Context {
    Session *session = nullptr;
    Bus *bus = nullptr;
    Port *port = nullptr;
    Prompter *prompter = nullptr;
    ModuleList *modules = nullptr;
    QPointer<QWidget> mainWindow; // held disabled while a dialog or panel that needs it so lives
};

} // namespace qv
