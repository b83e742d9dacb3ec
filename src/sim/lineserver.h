#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include "sim/simbus.h"
#include <functional>

namespace qv::sim {

// What the far end of a line does with a client's bytes, whatever carries them (a terminal
// device, a TCP connection): the bus frames them and answers, and the replies go back with the
// bus's latency and faults.
class LineServer : public QObject {
    Q_OBJECT
public:
    explicit LineServer(SimBus *bus, QObject *parent = nullptr) : QObject(parent), m_bus(bus) {}

    quint64 framesHandled() const { return m_frames; }
    void setVerbose(bool on) { m_verbose = on; }

signals:
    // The line is gone: a die fault, or the far end vanished.
    void closed(const QString &why);

protected:
    // Bytes from the client: every whole request is handled, its reply scheduled.
    void received(const QByteArray &in);
    // What goes on the line for a reply: the pieces the module sends, each with its delay after
    // the one before, turned into the pieces the client gets (a piece may come out empty).
    using Shape = std::function<QList<Chunk>(const QList<Chunk> &)>;
    // One whole request frame (with CRC): handled, its reply scheduled, shaped if a shape is
    // given. False when a die fault ends the line.
    bool respond(const QByteArray &frame, const Shape &shape = {});
    // Replies scheduled before this are dropped (the line was closed meanwhile).
    void newSession() { ++m_session; }
    // Writes reply bytes to the client.
    virtual void send(const QByteArray &bytes) = 0;
    // A die fault: the line goes away.
    virtual void die() = 0;
    void logSent(const QByteArray &bytes) const;

    SimBus *m_bus;

private:
    bool respondAt(const QByteArray &frame, const Shape &shape, int &at);
    quint64 m_session = 0;
    quint64 m_frames = 0;
    bool m_verbose = false;
};

} // namespace qv::sim
