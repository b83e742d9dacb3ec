#include "bus/bus.h"
#include "bus/crc.h"
#include "bus/frame.h"
#include <QElapsedTimer>
#include <QTimer>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>
#include <chrono>

namespace qv {

QString Reply::describe() const
{
    switch (failure) {
    case Failure::None: return QStringLiteral("成功");
    case Failure::NoReply: return QStringLiteral("模块无应答");
    case Failure::Short: return QStringLiteral("应答不完整");
    case Failure::Long: return QStringLiteral("应答长度错误");
    case Failure::Corrupt: return QStringLiteral("应答校验错误");
    case Failure::Exception: return QStringLiteral("模块拒绝执行(异常码%1)").arg(exceptionCode);
    case Failure::PortClosed: return QStringLiteral("串口未打开");
    case Failure::PortError: return QStringLiteral("串口出错");
    }
    return {};
}

QCoro::Task<void> yieldOnce()
{
    QTimer t;
    t.setSingleShot(true);
    t.start(0);
    co_await t;
}

QCoro::Task<void> pause(int ms)
{
    QTimer t;
    t.setSingleShot(true);
    t.start(std::max(0, ms));
    co_await t;
}

Bus::Bus(QObject *parent) : QObject(parent) {}

Bus::~Bus()
{
    if (m_link)
        m_link->disconnect(this);
}

void Bus::setLink(std::unique_ptr<Link> link)
{
    if (m_link) {
        m_link->disconnect(this);
        m_link->close();
        ++m_linkGeneration;
        // The old link goes on the next turn of the loop; a waiting exchange wakes up first.
        m_link.release()->deleteLater();
        emit wake();
    }
    m_link = std::move(link);
    if (m_link) {
        connect(m_link.get(), &Link::readyRead, this, &Bus::wake);
        connect(m_link.get(), &Link::failed, this, &Bus::onLinkFailed);
    }
    emit openChanged(isOpen());
}

bool Bus::open()
{
    if (!m_link) {
        m_lastError = QStringLiteral("没有选择串口");
        return false;
    }
    if (m_link->isOpen())
        return true;
    if (!m_link->open()) {
        m_lastError = m_link->errorString();
        return false;
    }
    m_lastError.clear();
    emit openChanged(true);
    return true;
}

void Bus::close()
{
    if (m_link && m_link->isOpen()) {
        m_link->close();
        emit wake();
        emit openChanged(false);
    }
}

bool Bus::isOpen() const { return m_link && m_link->isOpen(); }

int Bus::scaled(int ms) const { return static_cast<int>(ms * m_scale + 0.5); }

void Bus::onLinkFailed(const QString &message)
{
    m_lastError = message;
    emit wake();
    emit openChanged(false);
    emit portError(message);
}

namespace {

// True once a standard reply is complete as an exception frame (5 bytes, valid CRC).
bool isException(const QByteArray &req, const QByteArray &got)
{
    return got.size() >= 5 && got[0] == req[0] && static_cast<std::uint8_t>(got[1]) == (static_cast<std::uint8_t>(req[1]) | 0x80)
        && crcValid(QByteArrayView(got).first(5));
}

} // namespace

QCoro::Task<Reply> Bus::exchange(Request request)
{
    // One exchange at a time: wait for the one in progress to finish.
    while (m_busy)
        co_await qCoro(this, &Bus::released);
    m_busy = true;
    struct Release {
        Bus *bus;
        ~Release()
        {
            bus->m_busy = false;
            emit bus->released();
        }
    } release{this};

    ++m_exchanges;
    Reply reply;
    if (!isOpen()) {
        reply.failure = Failure::PortClosed;
        co_return reply;
    }
    Link *link = m_link.get();
    const quint64 generation = m_linkGeneration;
    auto linkAlive = [&] { return generation == m_linkGeneration && link->isOpen(); };

    if (request.discard)
        link->discard();

    if (request.broadcast) {
        link->write(request.frame);
        co_await pause(scaled(100));
        reply.ok = linkAlive();
        reply.failure = reply.ok ? Failure::None : Failure::PortError;
        co_return reply;
    }

    const std::uint8_t function = request.frame.size() > 1 ? static_cast<std::uint8_t>(request.frame[1]) : 0;
    const bool standard = frame::isStandard(function);
    // A standard reply is only judged whole: wait for its natural length when the caller
    // accepts "at least" fewer bytes (a write echo awaited as 6 bytes is 8 on the wire).
    int awaited = std::max(0, request.await);
    const int natural = standard ? frame::replyLength(request.frame) : 0;
    if (standard && request.accept == Accept::AtLeast && natural > awaited)
        awaited = natural;

    QElapsedTimer clock; // monotonic: a wait across midnight still ends on time
    clock.start();
    link->write(request.frame);
    if (request.deadlineAfterWrite)
        clock.restart();
    const qint64 limit = scaled(request.limitMs);

    QByteArray got;
    for (;;) {
        if (!linkAlive())
            break;
        got += link->readAll();
        if (awaited > 0 && got.size() >= awaited)
            break;
        if (awaited == 0 && request.accept == Accept::NotEmpty && !got.isEmpty())
            break;
        if (standard && isException(request.frame, got))
            break;
        const qint64 remaining = limit - clock.elapsed();
        if (remaining <= 0)
            break;
        co_await qCoro(this, &Bus::wake, std::chrono::milliseconds(remaining));
    }
    if (linkAlive()) {
        if (request.yieldBeforeRead)
            co_await yieldOnce();
        if (linkAlive())
            got += link->readAll();
    }
    reply.bytes = got;
    if (!linkAlive()) {
        reply.failure = Failure::PortError;
        co_return reply;
    }

    // Judge by length first, then (standard functions) by frame.
    const int need = std::max(0, request.await);
    if (standard && isException(request.frame, got)) {
        reply.failure = Failure::Exception;
        reply.exceptionCode = static_cast<std::uint8_t>(got[2]);
        co_return reply;
    }
    if (got.isEmpty()) {
        reply.failure = Failure::NoReply;
        co_return reply;
    }
    switch (request.accept) {
    case Accept::Exactly:
        if (got.size() < need) { reply.failure = Failure::Short; co_return reply; }
        if (got.size() > need) { reply.failure = Failure::Long; co_return reply; }
        break;
    case Accept::AtLeast:
        if (got.size() < awaited) { reply.failure = Failure::Short; co_return reply; }
        break;
    case Accept::NotEmpty:
        break;
    }
    if (standard) {
        const int len = natural > 0 ? natural : static_cast<int>(got.size());
        if (got.size() < len || got[0] != request.frame[0] || got[1] != request.frame[1]
            || !crcValid(QByteArrayView(got).first(len))) {
            reply.failure = Failure::Corrupt;
            co_return reply;
        }
    }
    reply.ok = true;
    reply.failure = Failure::None;
    co_return reply;
}

} // namespace qv
