#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

namespace qv {

// The byte pipe under the bus: a serial port, the in-process simulator, a network link.
// A link that fails (unplugged adapter, far end of a pseudo-terminal gone) closes itself and
// emits failed() once; it can be opened again afterwards.
// A link that can come back by itself (a network link whose server dropped the connection)
// does not close instead: it emits dropped() once, stays open but down (nothing goes through)
// and tries to come back until it is back (restored()) or closed.
class Link : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Link() override = default;

    virtual bool open() = 0;                 // on failure errorString() tells why
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void write(const QByteArray &bytes) = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray readAll() = 0;
    virtual void discard() = 0;              // drop every byte received so far
    // Takes in bytes that have arrived but were not delivered yet (no readyRead for them): the
    // bus calls it when a time limit ends, so that a reply already on hand still counts.
    virtual void collect() {}
    // The silence that ends a frame on this link's line, in microseconds (3.5 characters at its
    // speed). 0: the link has no line speed of its own (the bus then takes 9600,n,8,1's).
    virtual int silenceUs() const { return 0; }
    virtual QString errorString() const = 0;
    virtual QString description() const = 0; // what the operator sees: device path, "内置模拟总线"
    // Open, but the far end is gone for now and the link is trying to come back.
    virtual bool isDown() const { return false; }
    // The time scale of the bus: a link's pauses of its own (the wait between two tries to come
    // back) follow it.
    virtual void setTimeScale(double) {}

signals:
    void readyRead();
    void failed(const QString &message);
    void dropped(const QString &message); // why, in the link's words
    void restored();
};

} // namespace qv
