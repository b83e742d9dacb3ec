#pragma once
#include "bus/mbap.h"
#include "bus/tcplink.h"
#include "sim/lineserver.h"
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

class QTcpServer;
class QTcpSocket;

namespace qv::sim {

// Serves a simulated bus on a TCP port as a serial device server does: in transparent mode
// (Framing::Rtu) RTU frames in, RTU frames out, CRC included; as a Modbus TCP gateway
// (Framing::Mbap) MBAP frames in and out, each request handed to the bus as the RTU frame of its
// unit id and PDU. The gateway passes on a reply once it has heard it whole and sound (a split
// reply goes out in the same pieces, a second reply as a second frame); a reply that fails its
// CRC (spoilt, cut short or run on, noise) it drops, so the client hears nothing. The modules'
// own 0xCE blocks it cannot check: they go out as heard. A request whose length makes no sense
// ends the connection.
// One client at a time; a new connection replaces the old one. A die fault drops the
// connection (the client sees the server go away) and the server goes on listening, so the
// client can connect again.
class TcpServer : public LineServer {
    Q_OBJECT
public:
    using Framing = NetLink::Framing;
    explicit TcpServer(SimBus *bus, Framing framing = Framing::Rtu, QObject *parent = nullptr);
    ~TcpServer() override;

    // Port 0 takes a free port; port() tells which.
    bool listen(const QHostAddress &address, quint16 port, QString *error);
    void close();
    quint16 port() const;
    // "tcp://HOST:PORT" (or "mbtcp://HOST:PORT"), what a client gives as its port.
    QString url() const;
    bool hasClient() const { return m_client; }

private:
    void send(const QByteArray &bytes) override;
    void die() override;
    void onConnection();
    void dropClient();
    void onRequests(const QByteArray &bytes);

    Framing m_framing;
    mbap::Reader m_requests;
    QTcpServer *m_server;
    QPointer<QTcpSocket> m_client;
};

} // namespace qv::sim
