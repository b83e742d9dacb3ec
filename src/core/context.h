#pragma once
#include <QPointer>
#include <QWidget>

namespace qv {
class Session;
class Bus;
class Port;
class Prompter;

// What every window is given: the shared state, the bus, the port choice and the prompter.
struct Context {
    Session *session = nullptr;
    Bus *bus = nullptr;
    Port *port = nullptr;
    Prompter *prompter = nullptr;
    QPointer<QWidget> mainWindow; // re-enabled when a dialog or panel that disabled it closes
};

} // namespace qv
