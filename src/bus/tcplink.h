#pragma once
#include "bus/link.h"
#include <QTcpSocket>
#include <optional>

namespace qv {

// RTU frames carried over TCP, as a serial device server in transparent mode carries them:
// the same bytes, CRC included. The port is "tcp://HOST:PORT". Line settings do not apply
// (the device server sets its serial side); the only time limit of its own is the connect limit.
class TcpLink final : public Link {
    Q_OBJECT
public:
    struct Address {
        QString host;
        quint16 port = 0;
    };
    static bool isTcp(const QString &spec);
    // "tcp://HOST:PORT" (HOST a name, an IPv4 address or [IPv6]); on failure nullopt and why.
    static std::optional<Address> parse(const QString &spec, QString *error = nullptr);

    // The time limit for connecting, in milliseconds.
    static constexpr int defaultConnectMs = 3000;

    explicit TcpLink(const Address &address, int connectMs = defaultConnectMs, QObject *parent = nullptr);
    ~TcpLink() override;

    bool open() override;
    void close() override;
    bool isOpen() const override;
    void write(const QByteArray &bytes) override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    void discard() override;
    void collect() override;
    QString errorString() const override { return m_error; }
    QString description() const override;

private:
    void onGone();
    Address m_address;
    int m_connectMs;
    QTcpSocket m_socket;
    QString m_error;
    bool m_open = false;
};

} // namespace qv
