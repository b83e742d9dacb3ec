#include "sim/tcpserver.h"
#include "bus/crc.h"
#include "bus/frame.h"
#include "sim/simbus.h"
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

namespace qv::sim {

namespace {

// What a Modbus TCP gateway sends for the pieces of a module's reply. A reply to a standard
// function goes out once it has been heard whole and sound (CRC), as one MBAP frame spread over
// the pieces that carried it (the header with the first); what fails the CRC is dropped. The
// modules' own 0xCE blocks cannot be checked: everything heard goes out, its last two bytes
// taken for the CRC.
QList<Chunk> gatewayReply(quint16 transaction, bool checked, const QList<Chunk> &pieces)
{
    QList<Chunk> out;
    QByteArray heard;
    QList<std::pair<qsizetype, qsizetype>> carried; // piece in `out`, bytes heard by its end
    for (const Chunk &c : pieces) {
        out.append({QByteArray(), c.delayMs});
        heard += c.bytes;
        carried.append({out.size() - 1, heard.size()});
        const bool whole = checked ? heard.size() >= 4 && crcValid(heard)
                                   : out.size() == pieces.size() && heard.size() >= 2;
        if (!whole)
            continue;
        const auto unit = static_cast<std::uint8_t>(heard[0]);
        const QByteArray frame = mbap::encode({transaction, 0, unit, heard.mid(1, std::max<qsizetype>(1, heard.size() - 3))});
        qsizetype from = 0;
        for (const auto &[piece, end] : carried) {
            const qsizetype to = end == heard.size() ? frame.size() : std::min<qsizetype>(6 + end, frame.size());
            out[piece].bytes = frame.mid(from, to - from);
            from = to;
        }
        heard.clear();
        carried.clear();
    }
    return out;
}

} // namespace

TcpServer::TcpServer(SimBus *bus, Framing framing, QObject *parent)
    : LineServer(bus, parent), m_framing(framing), m_server(new QTcpServer(this))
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
    const QLatin1String scheme(m_framing == Framing::Mbap ? "mbtcp" : "tcp");
    return QStringLiteral("%1://%2:%3").arg(scheme, host).arg(port());
}

void TcpServer::onConnection()
{
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        dropClient(); // the newest client takes the line
        m_client = s;
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            if (s != m_client)
                return;
            if (m_framing == Framing::Mbap)
                onRequests(s->readAll());
            else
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
    m_requests.reset();
}

void TcpServer::onRequests(const QByteArray &bytes)
{
    m_requests.feed(bytes);
    while (const auto f = m_requests.next()) {
        if (f->protocol != 0)
            continue; // not Modbus
        const quint16 transaction = f->transaction;
        const bool checked = frame::isStandard(static_cast<std::uint8_t>(f->pdu[0]));
        const auto shape = [transaction, checked](const QList<Chunk> &pieces) { return gatewayReply(transaction, checked, pieces); };
        if (!respond(mbap::toRtu(f->unit, f->pdu), shape))
            return;
    }
    if (m_requests.broken()) {
        dropClient();
        emit closed(QStringLiteral("connection dropped (not Modbus TCP)"));
    }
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
