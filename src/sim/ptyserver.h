#pragma once
#include "sim/lineserver.h"

class QSocketNotifier;

namespace qv::sim {
class SimBus;

// Serves a simulated bus on a terminal device: a new pseudo-terminal (clients open its slave
// end, whose path path() gives) or an existing device such as one end of a socat pty pair.
// Bytes from the client are framed by the bus; replies go back with the bus's latency and
// faults. A "die" fault closes the device, which the client sees as its far end going away.
class PtyServer : public LineServer {
    Q_OBJECT
public:
    explicit PtyServer(SimBus *bus, QObject *parent = nullptr);
    ~PtyServer() override;

    // Creates a pseudo-terminal in raw mode. A slave descriptor stays open inside the server
    // so that a client closing and reopening the device does not hang up the master.
    bool openPty(QString *error);
    // Opens an existing terminal device in raw mode.
    bool openDevice(const QString &path, QString *error);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    QString path() const { return m_path; }

private:
    bool setup(int fd, QString *error);
    void onReadable();
    void send(const QByteArray &bytes) override;
    void die() override;
    void fail(const QString &why);

    int m_fd = -1;
    int m_slaveFd = -1;
    QString m_path;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace qv::sim
