#pragma once
#include "bus/link.h"
#include <QTcpSocket>
#include <QTimer>
#include <optional>

namespace qv {

// A bus behind a serial device server, reached over TCP. The port is "tcp://HOST:PORT" for a
// server in transparent mode (TcpLink: RTU frames as they are, CRC included) or
// "mbtcp://HOST[:PORT]" for one in gateway mode (MbtcpLink, bus/mbtcplink.h: Modbus TCP on the
// network, port 502 unless given). Line settings do not apply (the device server sets its
// serial side); the only time limit of its own is the connect limit. This is what both share:
// the address, connecting, and a connection that fails or is dropped.
//
// A connection the server drops (the device server restarts, a cable or switch goes away for a
// moment) does not close the link: it emits dropped() and tries to connect again about once a
// second (each try bounded by the connect limit, never waiting in the caller's thread) until the
// server is back (restored()) or the link is closed. Meanwhile it is open but down: it writes
// nothing and reads nothing. The first connection is made by open(), which waits for it and
// fails when it cannot be made.
class NetLink : public Link {
    Q_OBJECT
public:
    enum class Framing {
        Rtu,  // tcp://
        Mbap, // mbtcp://
    };
    struct Address {
        QString host;
        quint16 port = 0;
        Framing framing = Framing::Rtu;
        bool portGiven = true; // false: the framing's default port, and the address is shown without it
    };
    // Whether the port is reached over TCP ("tcp://..." or "mbtcp://...", any case).
    static bool isTcp(const QString &spec);
    // "tcp://HOST:PORT" or "mbtcp://HOST[:PORT]" (HOST a name, an IPv4 address or [IPv6]); on
    // failure nullopt and why.
    static std::optional<Address> parse(const QString &spec, QString *error = nullptr);

    // The time limit for connecting, in milliseconds.
    static constexpr int defaultConnectMs = 3000;
    // The Modbus TCP port of a gateway.
    static constexpr quint16 gatewayPort = 502;
    // The wait between two tries to come back after a drop, in milliseconds (on the time scale).
    static constexpr int retryMs = 1000;

    ~NetLink() override;

    bool open() override;
    void close() override;
    bool isOpen() const override;
    bool isDown() const override { return m_open && m_down; }
    void setTimeScale(double scale) override { m_scale = scale; }
    QString errorString() const override { return m_error; }
    // The address as given: "tcp://192.168.1.200:4001", "mbtcp://[::1]".
    QString description() const override;
    const Address &address() const { return m_address; }

protected:
    NetLink(const Address &address, int connectMs, QObject *parent);
    // Bytes came on the socket. By default they are the link's own at once.
    virtual void arrived() { emit readyRead(); }
    // The connection is new or gone: whatever the framing holds starts afresh.
    virtual void restart() {}
    // One look at the socket without waiting: bytes the system holds but Qt has not read yet.
    void peek();
    // Puts bytes on the wire now, not on the next turn of the loop.
    void send(const QByteArray &bytes);
    // Open and connected: bytes go through.
    bool isUp() const { return m_open && !m_down; }

    QTcpSocket m_socket;

private:
    void onGone();
    void onConnected();
    void tryAgain();
    void tryFailed();
    int retryInterval() const; // retryMs on the time scale
    Address m_address;
    int m_connectMs;
    QString m_error;
    bool m_open = false;
    bool m_down = false;  // dropped, trying to come back
    double m_scale = 1.0;
    QTimer m_retry;       // the next try
    QTimer m_tryLimit;    // the connect limit of the try under way
};

// RTU frames carried over TCP, as a serial device server in transparent mode carries them:
// the same bytes, CRC included.
class TcpLink final : public NetLink {
    Q_OBJECT
public:
    explicit TcpLink(const Address &address, int connectMs = defaultConnectMs, QObject *parent = nullptr)
        : NetLink(address, connectMs, parent) {}

    void write(const QByteArray &bytes) override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    void discard() override;
    void collect() override;
};

} // namespace qv
