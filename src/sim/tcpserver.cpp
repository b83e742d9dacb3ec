#include "sim/tcpserver.h"
#include "sim/simbus.h"
#include <QTcpServer>
#include <QTcpSocket>

namespace qv::sim {

TcpServer::TcpServer(SimBus *bus, QObject *parent) : LineServer(bus, parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TcpServer::onConnection);
}

TcpServer::~TcpServer() { close(); }

bool TcpServer::listen(const QHostAddress &address, quint16 port, QString *error)
{
    close();
    if (!m_server->listen(address, port)) {
        if (error)
            *error = QStringLiteral("cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(m_server->errorString());
        return false;
    }
    return true;
}

void TcpServer::close()
{
    dropClient();
    m_server->close();
}

quint16 TcpServer::port() const { return m_server->serverPort(); }

QString TcpServer::url() const
{
    const QHostAddress a = m_server->serverAddress();
    QString host = a == QHostAddress::Any || a == QHostAddress::AnyIPv4 ? QStringLiteral("127.0.0.1")
                   : a == QHostAddress::AnyIPv6                        ? QStringLiteral("::1")
                                                                       : a.toString();
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("tcp://%1:%2").arg(host).arg(port());
}

void TcpServer::onConnection()
{
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        dropClient(); // the newest client takes the line
        m_client = s;
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            if (s == m_client)
                received(s->readAll());
        });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            if (s == m_client)
                dropClient();
        });
    }
}

void TcpServer::dropClient()
{
    newSession();
    if (QTcpSocket *s = m_client) {
        m_client = nullptr;
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    m_bus->dropPartial(); // nothing half-received carries over to the next client
}

void TcpServer::send(const QByteArray &bytes)
{
    if (!m_client)
        return;
    logSent(bytes);
    m_client->write(bytes);
    m_client->flush();
}

void TcpServer::die()
{
    dropClient();
    emit closed(QStringLiteral("connection dropped (fault injected)"));
}

} // namespace qv::sim
