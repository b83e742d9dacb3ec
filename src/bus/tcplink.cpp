#include "bus/tcplink.h"
#include "base/tr.h"
#include <QHostAddress>
#include <QRegularExpression>
#include <algorithm>

namespace qv {

bool NetLink::isTcp(const QString &spec)
{
    const QString s = spec.trimmed();
    return s.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive) || s.startsWith(QLatin1String("mbtcp://"), Qt::CaseInsensitive);
}

std::optional<NetLink::Address> NetLink::parse(const QString &spec, QString *error)
{
    // The host is a bracketed IPv6 literal or a name or IPv4 address; the port, one to five
    // digits, is range-checked below.
    static const QRegularExpression re(QStringLiteral("^(tcp|mbtcp)://(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9._-]+)(?::([0-9]{1,5}))?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QString s = spec.trimmed();
    const auto m = re.match(s);
    const bool gateway = s.startsWith(QLatin1String("mbtcp://"), Qt::CaseInsensitive);
    const bool portGiven = m.hasMatch() && m.hasCaptured(3);
    const int port = !m.hasMatch() ? 0 : portGiven ? m.captured(3).toInt() : gateway ? gatewayPort : 0;
    if (!m.hasMatch() || port < 1 || port > 65535) {
        if (error)
            *error = gateway ? QvTr::tr("网络端口“%1”格式无效，应为 mbtcp://主机[:端口]（端口 1～65535，默认 502），例如 mbtcp://192.168.1.200").arg(s)
                             : QvTr::tr("网络端口“%1”格式无效，应为 tcp://主机:端口（端口 1～65535），例如 tcp://192.168.1.200:4001").arg(s);
        return std::nullopt;
    }
    QString host = m.captured(2);
    if (host.startsWith(QLatin1Char('[')))
        host = host.mid(1, host.size() - 2);
    return Address{host, static_cast<quint16>(port), gateway ? Framing::Mbap : Framing::Rtu, portGiven};
}

NetLink::NetLink(const Address &address, int connectMs, QObject *parent)
    : Link(parent), m_address(address), m_connectMs(connectMs)
{
    // Bytes that come while the link is down are not handed on.
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] {
        if (isUp())
            arrived();
    });
    connect(&m_socket, &QTcpSocket::connected, this, &NetLink::onConnected);
    connect(&m_socket, &QTcpSocket::disconnected, this, &NetLink::onGone);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // A look without waiting (collect, discard) "times out" on a quiet line: no news.
        if (e != QAbstractSocket::SocketTimeoutError || m_socket.state() != QAbstractSocket::ConnectedState)
            onGone();
    });
    m_retry.setSingleShot(true);
    m_tryLimit.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &NetLink::tryAgain);
    connect(&m_tryLimit, &QTimer::timeout, this, &NetLink::tryFailed);
}

NetLink::~NetLink()
{
    m_socket.disconnect(this);
    m_socket.abort();
}

bool NetLink::open()
{
    if (m_open)
        return true;
    m_error.clear();
    m_socket.abort();
    // Clears a subclass's state before a fresh connection.
    restart();
    m_socket.connectToHost(m_address.host, m_address.port);
    // The connect limit is the link's one time limit of its own; the window waits it out (on a
    // local network a device server answers within milliseconds).
    if (!m_socket.waitForConnected(m_connectMs)) {
        // A socket not back to Unconnected after the wait was still trying, which counts as a
        // timeout; 3000 ms shows as 3 seconds.
        const bool timedOut = m_socket.error() == QAbstractSocket::SocketTimeoutError
                              || m_socket.state() != QAbstractSocket::UnconnectedState;
        m_error = timedOut ? QvTr::tr("连接 %1 超时（%2 秒内无响应），请检查串口服务器的地址、端口和网络")
                                 .arg(description()).arg(m_connectMs / 1000.0)
                           : QvTr::tr("无法连接 %1：%2").arg(description(), m_socket.errorString());
        m_socket.abort();
        return false;
    }
    // Turns off Nagle's delay so a short request goes out at once.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_open = true;
    return true;
}

void NetLink::close()
{
    // Clearing m_open first makes the disconnect caused by abort() no news to onGone.
    m_open = false;
    m_down = false;
    m_retry.stop();
    m_tryLimit.stop();
    m_socket.abort();
    restart();
}

bool NetLink::isOpen() const { return m_open; }

void NetLink::peek()
{
    // A zero wait only polls the socket; its timeout error on a quiet line is ignored by the
    // errorOccurred handler.
    if (isUp() && m_socket.bytesAvailable() == 0)
        m_socket.waitForReadyRead(0);
}

void NetLink::send(const QByteArray &bytes)
{
    m_socket.write(bytes);
    m_socket.flush();
}

QString NetLink::description() const
{
    const bool v6 = m_address.host.contains(QLatin1Char(':'));
    QString text = (m_address.framing == Framing::Mbap ? QStringLiteral("mbtcp://") : QStringLiteral("tcp://"))
                   + (v6 ? QLatin1Char('[') + m_address.host + QLatin1Char(']') : m_address.host);
    if (m_address.portGiven)
        text += QLatin1Char(':') + QString::number(m_address.port);
    return text;
}

void NetLink::onGone()
{
    if (!m_open)
        return; // a failed connect is reported by open(); a close by us is no news
    // While down, a lost or refused connection is a failed retry.
    if (m_down) {
        tryFailed(); // refused, unreachable: the next try comes in a while
        return;
    }
    const auto e = m_socket.error();
    const QString why = e == QAbstractSocket::RemoteHostClosedError || e == QAbstractSocket::UnknownSocketError
                            ? QvTr::tr("串口服务器断开了连接")
                            : m_socket.errorString();
    m_error = QvTr::tr("网络连接 %1 已断开：%2").arg(description(), why);
    m_down = true;
    m_socket.abort();
    restart();
    emit dropped(m_error);
    // A listener of dropped() may close the link; then no retry is scheduled.
    if (isDown()) // not closed by whoever heard it
        m_retry.start(retryInterval());
}

// retryMs follows the time scale, rounded to the nearest millisecond and never below 1: a scale of
// 0.5 halves it.
int NetLink::retryInterval() const { return std::max(1, static_cast<int>(retryMs * m_scale + 0.5)); }

void NetLink::tryAgain()
{
    if (!isDown())
        return;
    m_socket.abort();
    restart();
    // connectToHost does not block here, so this timer ends a try that neither connects nor fails.
    m_tryLimit.start(m_connectMs);
    m_socket.connectToHost(m_address.host, m_address.port); // connected() or an error tells
}

void NetLink::tryFailed()
{
    m_tryLimit.stop();
    m_socket.abort();
    // Both the limit timer and a socket error can end one try; the active check keeps a single
    // retry pending.
    if (isDown() && !m_retry.isActive())
        m_retry.start(retryInterval());
}

void NetLink::onConnected()
{
    // open() waits for its own connection, and m_down is false then.
    if (!isDown())
        return; // open() waits for its own connection
    m_tryLimit.stop();
    m_down = false;
    m_error.clear();
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    restart();
    emit restored();
}

void TcpLink::write(const QByteArray &bytes)
{
    if (isUp())
        send(bytes);
}

qint64 TcpLink::bytesAvailable() const { return isUp() ? m_socket.bytesAvailable() : 0; }

QByteArray TcpLink::readAll() { return isUp() ? m_socket.readAll() : QByteArray(); }

void TcpLink::discard()
{
    if (!isUp())
        return;
    // Polls first so bytes the socket has not read yet are dropped too.
    collect();
    m_socket.readAll();
}

void TcpLink::collect() { peek(); }

} // namespace qv
