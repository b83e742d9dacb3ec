#pragma once
#include "sim/lineserver.h"
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

class QTcpServer;
class QTcpSocket;

namespace qv::sim {

// Serves a simulated bus on a TCP port as a serial device server in transparent mode does: RTU
// frames in, RTU frames out, CRC included. One client at a time; a new connection replaces the
// old one. A die fault drops the connection (the client sees the server go away) and the
// server goes on listening, so the client can connect again.
class TcpServer : public LineServer {
    Q_OBJECT
public:
    explicit TcpServer(SimBus *bus, QObject *parent = nullptr);
    ~TcpServer() override;

    // Port 0 takes a free port; port() tells which.
    bool listen(const QHostAddress &address, quint16 port, QString *error);
    void close();
    quint16 port() const;
    // "tcp://HOST:PORT", what a client gives as its port.
    QString url() const;
    bool hasClient() const { return m_client; }

private:
    void send(const QByteArray &bytes) override;
    void die() override;
    void onConnection();
    void dropClient();

    QTcpServer *m_server;
    QPointer<QTcpSocket> m_client;
};

} // namespace qv::sim
