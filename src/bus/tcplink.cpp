#include "bus/tcplink.h"
#include "base/tr.h"
#include <QHostAddress>
#include <QRegularExpression>

namespace qv {

bool TcpLink::isTcp(const QString &spec) { return spec.trimmed().startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive); }

std::optional<TcpLink::Address> TcpLink::parse(const QString &spec, QString *error)
{
    static const QRegularExpression re(QStringLiteral("^tcp://(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9._-]+):([0-9]{1,5})$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QString s = spec.trimmed();
    const auto m = re.match(s);
    const int port = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (!m.hasMatch() || port < 1 || port > 65535) {
        if (error)
            *error = QvTr::tr("网络端口“%1”格式无效，应为 tcp://主机:端口（端口 1～65535），例如 tcp://192.168.1.200:4001").arg(s);
        return std::nullopt;
    }
    QString host = m.captured(1);
    if (host.startsWith(QLatin1Char('[')))
        host = host.mid(1, host.size() - 2);
    return Address{host, static_cast<quint16>(port)};
}

TcpLink::TcpLink(const Address &address, int connectMs, QObject *parent)
    : Link(parent), m_address(address), m_connectMs(connectMs)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, &Link::readyRead);
    connect(&m_socket, &QTcpSocket::disconnected, this, &TcpLink::onGone);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // A look without waiting (collect, discard) "times out" on a quiet line: no news.
        if (e != QAbstractSocket::SocketTimeoutError || m_socket.state() != QAbstractSocket::ConnectedState)
            onGone();
    });
}

TcpLink::~TcpLink()
{
    m_socket.disconnect(this);
    m_socket.abort();
}

bool TcpLink::open()
{
    if (m_open)
        return true;
    m_error.clear();
    m_socket.abort();
    m_socket.connectToHost(m_address.host, m_address.port);
    // The connect limit is the link's one time limit of its own; the window waits it out (on a
    // local network a device server answers within milliseconds).
    if (!m_socket.waitForConnected(m_connectMs)) {
        const bool timedOut = m_socket.error() == QAbstractSocket::SocketTimeoutError
                              || m_socket.state() != QAbstractSocket::UnconnectedState;
        m_error = timedOut ? QvTr::tr("连接 %1 超时（%2 秒内无响应），请检查串口服务器的地址、端口和网络")
                                 .arg(description()).arg(m_connectMs / 1000.0)
                           : QvTr::tr("无法连接 %1：%2").arg(description(), m_socket.errorString());
        m_socket.abort();
        return false;
    }
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_open = true;
    return true;
}

void TcpLink::close()
{
    m_open = false;
    m_socket.abort();
}

bool TcpLink::isOpen() const { return m_open; }

void TcpLink::write(const QByteArray &bytes)
{
    if (!m_open)
        return;
    m_socket.write(bytes);
    m_socket.flush(); // on the wire now, not on the next turn of the loop
}

qint64 TcpLink::bytesAvailable() const { return m_open ? m_socket.bytesAvailable() : 0; }

QByteArray TcpLink::readAll() { return m_open ? m_socket.readAll() : QByteArray(); }

void TcpLink::discard()
{
    if (!m_open)
        return;
    collect();
    m_socket.readAll();
}

void TcpLink::collect()
{
    // One look at the socket without waiting: bytes the system holds but Qt has not read yet.
    if (m_open && m_socket.bytesAvailable() == 0)
        m_socket.waitForReadyRead(0);
}

QString TcpLink::description() const
{
    const bool v6 = m_address.host.contains(QLatin1Char(':'));
    return QStringLiteral("tcp://%1:%2").arg(v6 ? QLatin1Char('[') + m_address.host + QLatin1Char(']') : m_address.host).arg(m_address.port);
}

void TcpLink::onGone()
{
    if (!m_open)
        return; // a failed connect is reported by open(); a close by us is no news
    const auto e = m_socket.error();
    const QString why = e == QAbstractSocket::RemoteHostClosedError || e == QAbstractSocket::UnknownSocketError
                            ? QvTr::tr("串口服务器断开了连接")
                            : m_socket.errorString();
    m_error = QvTr::tr("网络连接 %1 已断开：%2").arg(description(), why);
    m_open = false;
    m_socket.abort();
    emit failed(m_error);
}

} // namespace qv
