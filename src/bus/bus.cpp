#include "bus/bus.h"
#include "bus/crc.h"
#include "bus/frame.h"
#include "bus/wiretime.h"
#include "base/tr.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QMetaMethod>
#include <QMetaObject>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace qv {

QString Reply::describe() const { return failureText(failure, exceptionCode); }

QString exceptionName(int code)
{
    switch (code) {
    case 0x01: return QvTr::tr("非法功能");
    case 0x02: return QvTr::tr("非法数据地址");
    case 0x03: return QvTr::tr("非法数据值");
    case 0x04: return QvTr::tr("从站设备故障");
    case 0x05: return QvTr::tr("确认");
    case 0x06: return QvTr::tr("从站设备忙");
    case 0x08: return QvTr::tr("存储奇偶性差错");
    case 0x0A: return QvTr::tr("不可用网关路径");
    case 0x0B: return QvTr::tr("网关目标设备响应失败");
    default: return {};
    }
}

QString failureText(Failure failure, int exceptionCode)
{
    switch (failure) {
    case Failure::None: return QvTr::tr("成功");
    case Failure::NoReply: return QvTr::tr("模块无应答");
    case Failure::Short: return QvTr::tr("应答不完整");
    case Failure::Long: return QvTr::tr("应答长度错误");
    case Failure::Corrupt: return QvTr::tr("应答校验错误");
    case Failure::Exception: {
        const QString code = QStringLiteral("%1").arg(exceptionCode, 2, 16, QLatin1Char('0')).toUpper();
        const QString name = exceptionName(exceptionCode);
        return name.isEmpty() ? QvTr::tr("模块拒绝执行(异常码%1)").arg(code)
                              : QvTr::tr("模块拒绝执行(异常码%1 %2)").arg(code, name);
    }
    case Failure::PortClosed: return QvTr::tr("串口未打开");
    case Failure::PortError: return QvTr::tr("串口出错");
    }
    return {};
}

namespace {

// The timers of every pause go to one object: a pause costs one timer, with no QTimer object and
// no signal connection of its own. Pauses run on the thread of the window (the first to pause).
class PauseClock final : public QObject {
public:
    int start(int ms, std::coroutine_handle<> waiter)
    {
        const int id = startTimer(ms, Qt::PreciseTimer);
        m_waiting.emplace_back(id, waiter);
        return id;
    }

    void cancel(int id)
    {
        killTimer(id);
        std::erase_if(m_waiting, [id](const auto &w) { return w.first == id; });
    }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        const int id = event->timerId();
        killTimer(id);
        const auto at = std::find_if(m_waiting.begin(), m_waiting.end(), [id](const auto &w) { return w.first == id; });
        if (at == m_waiting.end())
            return;
        const std::coroutine_handle<> waiter = at->second;
        m_waiting.erase(at);
        waiter.resume();
    }

private:
    std::vector<std::pair<int, std::coroutine_handle<>>> m_waiting;
};

PauseClock &pauseClock()
{
    static auto *clock = new PauseClock; // lives to the end of the process, like the loop it serves
    return *clock;
}

// A pause awaited inside a coroutine frame; a frame destroyed while it waits takes its timer
// with it.
struct PauseFor {
    int ms = 0;
    int timer = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) { timer = pauseClock().start(ms, waiter); }
    void await_resume() noexcept { timer = 0; }
    ~PauseFor()
    {
        if (timer)
            pauseClock().cancel(std::exchange(timer, 0));
    }
};

} // namespace

QCoro::Task<void> pause(int ms)
{
    PauseFor wait{.ms = std::max(0, ms)};
    co_await wait;
}

namespace {

std::uint8_t u8(const QByteArray &b, qsizetype i) { return static_cast<std::uint8_t>(b[i]); }

std::uint8_t functionOf(const QByteArray &frame) { return frame.size() > 1 ? u8(frame, 1) : 0; }

bool isStandardRequest(const QByteArray &frame) { return frame.size() >= 4 && frame::isStandard(functionOf(frame)); }

// True when the bytes start with a whole Modbus exception frame answering this request
// (address, function | 0x80, code, valid CRC).
bool isException(const QByteArray &request, QByteArrayView got)
{
    return got.size() >= 5 && got[0] == request[0] && std::uint8_t(got[1]) == (functionOf(request) | 0x80)
        && crcValid(got.first(5));
}

// True when `frame` is a sound reply to a standard request: its address and function, a valid
// CRC, and for a read the byte count that its length says.
bool soundReply(const QByteArray &request, QByteArrayView frame)
{
    return frame.size() >= 4 && frame[0] == request[0] && frame[1] == request[1] && crcValid(frame)
        && (functionOf(request) != ReadHolding || std::uint8_t(frame[2]) == frame.size() - 5);
}

} // namespace

int awaitedCount(const Request &request)
{
    int awaited = std::max(0, request.await);
    if (request.accept == Accept::AtLeast && isStandardRequest(request.frame))
        awaited = std::max(awaited, frame::replyLength(request.frame));
    return awaited;
}

Reply judge(const Request &request, QByteArray bytes, bool followed)
{
    Reply reply;
    reply.bytes = std::move(bytes);
    const QByteArray &got = reply.bytes;
    auto fail = [&](Failure f) {
        reply.ok = false;
        reply.failure = f;
        return reply;
    };
    if (got.isEmpty())
        return fail(Failure::NoReply);

    const bool standard = isStandardRequest(request.frame);
    if (standard && isException(request.frame, got)) {
        reply.exceptionCode = u8(got, 2);
        return fail(Failure::Exception);
    }

    // A standard reply must begin with a whole, sound frame answering this request, however
    // many bytes came: a reply that fails the checks is corrupt, never merely too long.
    const int natural = standard ? frame::replyLength(request.frame) : 0;
    const qsizetype len = natural > 0 ? natural : got.size();
    bool secondReply = false;
    if (standard && got.size() >= len) {
        const QByteArrayView whole(got);
        if (!soundReply(request.frame, whole.first(len)))
            return fail(Failure::Corrupt);
        // A module that answered twice (or a late answer run together with this one): two
        // replies, and nothing tells which is this request's.
        const QByteArrayView rest = whole.sliced(len);
        secondReply = (rest.size() >= len && soundReply(request.frame, rest.first(len))) || isException(request.frame, rest);
        reply.sound = !followed && !secondReply;
    }

    // The caller's length rule.
    const int need = std::max(0, request.await);
    switch (request.accept) {
    case Accept::Exactly:
        if (got.size() < need)
            return fail(Failure::Short);
        if (got.size() > need)
            return fail(Failure::Long);
        break;
    case Accept::AtLeast:
        if (got.size() < awaitedCount(request))
            return fail(Failure::Short);
        break;
    case Accept::NotEmpty:
        break;
    }
    if (got.size() < len)
        return fail(Failure::Short); // only a whole standard reply can be checked
    // Bytes after the reply: an "at least" rule takes a longer reply, but not one that more bytes
    // followed once it was read, nor two replies.
    if (followed || secondReply)
        return fail(Failure::Long);
    reply.ok = true;
    reply.failure = Failure::None;
    return reply;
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
        // The old link goes on a later turn of the loop; a waiting exchange wakes up first and
        // sees by the generation that its link is gone.
        m_link.release()->deleteLater();
        news();
    }
    m_link = std::move(link);
    if (m_link) {
        connect(m_link.get(), &Link::readyRead, this, &Bus::onBytes);
        connect(m_link.get(), &Link::failed, this, &Bus::onLinkFailed);
        connect(m_link.get(), &Link::dropped, this, &Bus::onLinkDropped);
        connect(m_link.get(), &Link::restored, this, &Bus::onLinkRestored);
        m_link->setTimeScale(m_scale);
    }
    emit openChanged(isOpen());
}

bool Bus::open()
{
    if (!m_link) {
        m_lastError = QvTr::tr("没有选择串口");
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
        news();
        emit openChanged(false);
    }
}

bool Bus::isOpen() const { return m_link && m_link->isOpen(); }

void Bus::setTimeScale(double scale)
{
    m_scale = scale;
    if (m_link)
        m_link->setTimeScale(scale);
}

int Bus::scaled(int ms) const { return static_cast<int>(ms * m_scale + 0.5); }

int Bus::silenceMs() const
{
    const int own = m_link ? m_link->silenceUs() : 0;
    const double ms = (own > 0 ? own : silenceUs(9600, 10)) * m_scale / 1000.0;
    return ms < 0.5 ? 0 : static_cast<int>(std::ceil(ms - 1e-9));
}

int Bus::pauseMs(int ms) const
{
    return m_pauseScale < 0 ? scaled(ms) : static_cast<int>(ms * m_pauseScale + 0.5);
}

void Bus::onLinkFailed(const QString &message)
{
    ++m_failures;
    m_lastError = message;
    news();
    emit openChanged(false);
    emit portError(message);
}

void Bus::onLinkDropped(const QString &message)
{
    if (!m_reconnect) {
        m_link->close(); // no tries to come back: the port failed
        onLinkFailed(message);
        return;
    }
    ++m_failures; // an exchange under way fails with the port
    m_lastError = message;
    news();
    emit reconnecting(message);
}

void Bus::onLinkRestored()
{
    m_lastError.clear();
    emit reconnected();
}

bool Bus::Turn::await_ready() noexcept
{
    if (bus->m_busy)
        return false;
    bus->m_busy = true;
    return true;
}

void Bus::news()
{
    emit wake();
    // Bring the sleeper's deadline forward to "now": it wakes on the next turn of the loop,
    // outside the link's signal, at the cost of one timer (no posted event, no wake-up write).
    if (m_sleeper)
        m_deadline.start(0, Qt::PreciseTimer, this);
}

void Bus::onBytes()
{
    if (m_sleeper && m_sleeperCounting && isOpen()) {
        emit wake();
        resumeSleeper(); // counts what came and suspends again at once
        return;
    }
    news();
}

void Bus::resumeSleeper()
{
    m_deadline.stop();
    m_sleeperCounting = false;
    if (const std::coroutine_handle<> h = std::exchange(m_sleeper, {}))
        h.resume();
}

void Bus::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_deadline.timerId())
        resumeSleeper();
    else
        QObject::timerEvent(event);
}

void Bus::Sleep::await_suspend(std::coroutine_handle<> sleeper)
{
    bus->m_sleeper = sleeper;
    bus->m_sleeperCounting = counting;
    bus->m_deadline.start(ms, Qt::PreciseTimer, bus);
}

void Bus::handOver()
{
    if (m_queue.empty()) {
        m_busy = false;
        emit released();
        return;
    }
    // The lock passes straight to the next exchange in line (busy() stays true); it resumes
    // on the next turn of the loop, not inside the ending exchange.
    const std::coroutine_handle<> next = m_queue.front();
    m_queue.pop_front();
    QMetaObject::invokeMethod(this, [next] { next.resume(); }, Qt::QueuedConnection);
}

Reply Bus::finish(const Request &request, Reply reply, qint64 startedMs, const QElapsedTimer *clock)
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&Bus::exchanged);
    if (!isSignalConnected(signal))
        return reply;
    ExchangeRecord record;
    record.startedMs = startedMs ? startedMs : QDateTime::currentMSecsSinceEpoch();
    if (clock) // nothing was written on a port that was closed or failed before the write
        record.request = request.frame;
    record.reply = reply.bytes;
    record.failure = reply.failure;
    record.exceptionCode = reply.exceptionCode;
    record.elapsedUs = clock && clock->isValid() ? clock->nsecsElapsed() / 1000 : 0;
    record.broadcast = request.broadcast;
    record.origin = originName(request.origin);
    record.poll = request.poll;
    emit exchanged(record);
    return reply;
}

QCoro::Task<Reply> Bus::exchange(QByteArray frame, Options o)
{
    // A plain function: the request below is built outside any co_await expression.
    Request request{.frame = std::move(frame), .discard = o.discard, .await = o.await, .limitMs = o.limitMs,
                    .deadlineAfterWrite = o.deadlineAfterWrite, .accept = o.accept, .broadcast = o.broadcast,
                    .yieldBeforeRead = o.yieldBeforeRead, .origin = o.origin, .poll = o.poll};
    return exchange(std::move(request));
}

int Bus::originId(const QString &name)
{
    if (name.isEmpty())
        return 0;
    const qsizetype at = m_origins.indexOf(name);
    if (at >= 0)
        return int(at) + 1;
    m_origins.append(name);
    return int(m_origins.size());
}

bool Bus::originActive(int origin) const
{
    return origin > 0 && std::any_of(m_scopes.cbegin(), m_scopes.cend(), [origin](const auto &s) { return s.second == origin; });
}

Bus::OriginScope::OriginScope(Bus &bus, int origin) : m_bus(&bus), m_serial(++bus.m_scopeSerial)
{
    bus.m_scopes.emplace_back(m_serial, origin);
}

Bus::OriginScope::~OriginScope()
{
    if (m_bus)
        std::erase_if(m_bus->m_scopes, [this](const auto &s) { return s.first == m_serial; });
}

QCoro::Task<Reply> Bus::exchange(Request request)
{
    // The origin in force when the request is made (this runs before the first suspension).
    if (request.origin == 0 && !m_scopes.empty())
        request.origin = m_scopes.back().second;
    Reply reply;
    reply.failure = Failure::PortClosed;
    if (!isOpen())
        co_return finish(request, reply, 0, nullptr); // a closed port fails at once, without queueing
    Reply down;
    down.failure = Failure::PortError;
    if (m_link->isDown())
        co_return finish(request, down, 0, nullptr); // so does a link that is trying to come back

    co_await Turn{this};
    struct Release {
        Bus *bus;
        ~Release() { bus->handOver(); }
    } release{this};

    ++m_exchanges;
    if (!isOpen())
        co_return finish(request, reply, 0, nullptr); // closed while this exchange waited its turn
    if (m_link->isDown())
        co_return finish(request, down, 0, nullptr);

    Link *const link = m_link.get();
    const quint64 generation = m_linkGeneration;
    const quint64 failures = m_failures;
    auto linkAlive = [&] { return generation == m_linkGeneration && link->isOpen() && !link->isDown(); };
    auto lost = [&] {
        Reply r;
        r.failure = m_failures != failures ? Failure::PortError : Failure::PortClosed;
        return r;
    };

    emit exchangeStarted(request);
    if (request.discard)
        link->discard();

    QElapsedTimer clock; // monotonic: a wait across midnight still ends on time
    clock.start();
    const qint64 startedMs = isSignalConnected(QMetaMethod::fromSignal(&Bus::exchanged))
                                 ? QDateTime::currentMSecsSinceEpoch() : 0;
    QElapsedTimer sinceWrite = clock; // the deadline clock may restart; the record's does not
    link->write(request.frame);

    if (request.broadcast) {
        // Nobody answers a broadcast: pause so every module can act on it, read nothing. The
        // pause does not block the loop, but the bus stays ours until it is over.
        co_await pause(pauseMs(100));
        if (!linkAlive())
            co_return finish(request, lost(), startedMs, &sinceWrite);
        reply.ok = true;
        reply.failure = Failure::None;
        co_return finish(request, reply, startedMs, &sinceWrite);
    }

    if (request.deadlineAfterWrite)
        clock.restart();
    const qint64 limit = scaled(request.limitMs);
    const int awaited = awaitedCount(request);
    const bool standard = isStandardRequest(request.frame);
    const int natural = standard ? frame::replyLength(request.frame) : 0;

    // A pass of the wait that bytes resumed inside the link's signal (see Sleep::counting) only
    // counts and suspends again: a lost link is reported after the last turn, not from here.
    QByteArray got;
    bool timeUp = false;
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
        if (remaining <= 0) {
            // Time is up: what the line holds by now still counts, as a driver's count would.
            link->collect();
            timeUp = true;
            break;
        }
        // With one more turn of the loop to come before the read, the wake-up for bytes needs no
        // turn of its own: the turn in which they came is this pass of the wait.
        co_await Sleep{this, static_cast<int>(remaining), request.yieldBeforeRead};
    }
    if (request.yieldBeforeRead)
        co_await Sleep{this, 0};
    if (!linkAlive())
        co_return finish(request, lost(), startedMs, &sinceWrite);
    got += link->readAll();

    // A whole standard reply is over only once the line has been silent for 3.5 characters.
    // Whatever comes before that (a module answering twice, stray bytes) follows the reply at
    // once: it fails the reply, and is read here rather than left to pass for the next reply.
    bool followed = false;
    if (!timeUp && standard && natural > 0 && got.size() >= natural && !isException(request.frame, got)) {
        const int silence = silenceMs();
        for (;;) {
            co_await Sleep{this, silence};
            if (!linkAlive())
                co_return finish(request, lost(), startedMs, &sinceWrite);
            const QByteArray more = link->readAll();
            if (more.isEmpty())
                break; // silent: the reply is over
            got += more;
            followed = true;
            if (clock.elapsed() >= limit)
                break; // a line that never falls silent ends at the time limit
        }
    }
    co_return finish(request, judge(request, std::move(got), followed), startedMs, &sinceWrite);
}

} // namespace qv
