#pragma once
// Child processes the end-to-end tests run beside the tool: qvsim on a pseudo-terminal, socat
// joining two pseudo-terminals, and an independent pymodbus server (RTU or Modbus TCP).
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qv::test {

// A child process that is stopped (TERM, then KILL) when the test leaves.
struct Child {
    QProcess p;
    Child();
    ~Child();
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    // The first line the child prints on stdout (qvsim's device path, the pymodbus server's
    // "ready"); empty when none came in time.
    QString firstLine(int timeoutMs = 20000);
};

// Starts `qvsim --pty` serving the given modules ("ADDRESS:MODEL[:ext|:battery]") plus any
// further options; returns the device path, or empty on failure.
QString startQvsim(Child &sim, const QStringList &modules, const QStringList &options = {});

// socat joining two pseudo-terminals, reachable as DIR/ttyA and DIR/ttyB once it returns true.
bool startPtyPair(Child &socat, const QString &dir);

// tests/interop/pymodbus_server.py on DEVICE at ADDRESS with registers preset
// ("START=V1,V2,..."); true once it says it is ready.
bool startPymodbus(Child &server, const QString &device, int address, const QStringList &presets);

// tests/interop/pymodbus_server.py serving Modbus TCP on a free port of 127.0.0.1 at unit id
// UNIT with registers preset; the port once it listens, or 0.
quint16 startPymodbusTcp(Child &server, int unit, const QStringList &presets);

// Why a peer cannot run here (socat or pymodbus missing), or empty.
QString missingPeers();

} // namespace qv::test
