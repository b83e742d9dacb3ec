/*
 * Holds the scan logic: building the identity read for an address, decoding its 21-byte reply,
 * checking the range texts, the fast-scan limit and the per-session choice, and the Scanner that
 * walks the range. Scanner::start resets the counters and then runs one of two paths. The first is
 * runFast, a coroutine that probes the addresses back to back with retries; the second is the
 * timer, whose ticks start tick() for one address each. Both paths emit addressChanged, found and
 * progress, then finished or failed. After every await and emit they re-check that the scanner
 * still exists and was not stopped before touching its state.
 */
#include "discovery/scanner.h"
#include "bus/bus.h"
#include "bus/frame.h"
#include "base/tr.h"
#include "bus/wiretime.h"
#include <QHash>

namespace qv {

int identityRegister(const ScanOptions &o)
{
    if (o.battery)
        return 0x0203;
    return o.extended ? 0x00F0 : 0x0050;
}

std::optional<ScanHit> decodeIdentity(int address, const QByteArray &reply, bool battery)
{
    // Any other length, shorter or longer, gives no hit.
    if (reply.size() != 21)
        return std::nullopt;
    ScanHit h;
    h.address = address;
    if (battery) {
        // Any whole reply from the battery block is a battery monitor; its content is not read.
        h.model = QStringLiteral("517519");
        h.voltage = 1;
        h.current = 1;
    } else {
        // Reply bytes: address, function, count, then the eight registers. The model code is
        // the six bytes of registers 5..7, shown up to the first NUL (shorter codes are padded).
        for (int i = 13; i < 19; ++i) {
            const auto c = static_cast<std::uint8_t>(reply[i]);
            if (c == 0)
                break;
            h.model += QChar(c);
        }
        // Registers 3 and 4 (bytes 9..12), read big-endian, are the voltage and the current.
        h.voltage = be16(reply, 9);
        h.current = be16(reply, 11);
    }
    h.row = scanRow(address, h.model, h.voltage, h.current);
    return h;
}

// The start is checked first, so when both texts are wrong only the start error is reported. from
// and to are written only after all three checks pass.
QString checkScanRange(const QString &startText, const QString &endText, int *from, int *to)
{
    const AddressResult a = parseAddress(startText);
    if (!a.address)
        return QvTr::tr("起始地址错误：%1").arg(a.error);
    const AddressResult b = parseAddress(endText);
    if (!b.address)
        return QvTr::tr("结束地址错误：%1").arg(b.error);
    if (*a.address > *b.address)
        return QvTr::tr("起始地址%1大于结束地址%2，请重新输入搜索地址范围！").arg(*a.address).arg(*b.address);
    if (from)
        *from = *a.address;
    if (to)
        *to = *b.address;
    return {};
}

int fastProbeLimitMs(const LineSettings &line, int marginMs)
{
    // 8 + 21 bytes are the request and the reply. A negative margin counts as 0.
    return wireTimeMs(8 + 21, line) + std::max(0, marginMs);
}

FastScan &fastScanChoice(const Session *session)
{
    // One entry per session pointer, created with the defaults (off, 40 ms, no retries) on first
    // lookup.
    static QHash<const Session *, FastScan> choices;
    return choices[session];
}

Request identityRequest(int address, const ScanOptions &o)
{
    Request r;
    r.frame = frame::readHolding(static_cast<std::uint8_t>(address), static_cast<std::uint16_t>(identityRegister(o)), 8);
    r.discard = true;
    r.await = 21; // wait for more than 20 bytes
    // A limit of 0 or below means the slow scan's 300 ms.
    r.limitMs = o.fastLimitMs > 0 ? o.fastLimitMs : 300;
    r.accept = Accept::Exactly;
    r.yieldBeforeRead = true;
    return r;
}

Scanner::Scanner(Bus &bus, const ScanOptions &options, QObject *parent)
    : QObject(parent), m_bus(bus), m_options(options), m_address(options.from)
{
    m_timer.setObjectName(QStringLiteral("Timer1"));
    m_timer.setParent(this); // findable by name; a member, so it leaves the child list first
    connect(&m_timer, &QTimer::timeout, this, &Scanner::onTick);
}

Scanner::~Scanner() = default;

// The counters are reset on every start. A fast run gets a new run number, so a loop left over
// from an earlier start sees fastGoing false and ends.
void Scanner::start()
{
    m_address = m_options.from;
    m_found = false;
    m_foundCount = 0;
    m_done = 0;
    if (m_options.fastLimitMs > 0) {
        m_fastRunning = true;
        runFast(++m_fastRun);
        return;
    }
    // The 100 ms tick is scaled by the bus and never set below 1 ms.
    m_timer.start(std::max(1, m_bus.scaled(100)));
}

// tick() checks the stopped timer after its await, and runFast ends at its next check of
// m_fastRunning.
void Scanner::stop()
{
    m_timer.stop();
    m_fastRunning = false;
}

QCoro::Task<void> Scanner::runFast(quint64 run)
{
    QPointer<Scanner> self(this);
    for (int address = m_options.from; address <= m_options.to; ++address) {
        m_address = address;
        emit addressChanged(address);
        if (!self || !fastGoing(run))
            co_return;
        std::optional<ScanHit> hit;
        // With retries 2 there are up to 3 attempts, ending at the first decoded hit. A timeout or
        // a bad reply only tries again; just a closed or failed port ends the scan.
        for (int attempt = 0; attempt <= std::max(0, m_options.retries) && !hit; ++attempt) {
            const Request r = identityRequest(address, m_options);
            const Reply reply = co_await m_bus.exchange(r);
            if (!self || !fastGoing(run))
                co_return; // stopped, or the window closed, while the module was being asked
            if (reply.failure == Failure::PortClosed || reply.failure == Failure::PortError) {
                m_fastRunning = false;
                emit failed(m_bus.lastError().isEmpty() ? reply.describe() : m_bus.lastError());
                co_return;
            }
            if (reply.ok)
                hit = decodeIdentity(address, reply.bytes, m_options.battery);
        }
        if (hit) {
            m_found = true;
            ++m_foundCount;
            emit found(*hit);
            if (!self || !fastGoing(run))
                co_return;
        }
        // Counts positions in the range, so after address 5 of 0..250 done is 6.
        m_done = address - m_options.from + 1;
        emit progress(m_done, total());
        if (!self || !fastGoing(run))
            co_return;
    }
    // Left one past the end, as the timer path leaves it.
    m_address = m_options.to + 1;
    m_fastRunning = false;
    emit finished(m_found);
}

void Scanner::onTick()
{
    if (m_inTick)
        return; // the previous address is still being polled
    tick();
}

QCoro::Task<void> Scanner::tick()
{
    // m_inTick is cleared only after the await, so ticks during the exchange do nothing. If the
    // scanner is gone by then, it stays untouched.
    m_inTick = true;
    QPointer<Scanner> self(this);
    const int address = m_address;
    emit addressChanged(address);
    if (!self)
        co_return;
    const Request r = identityRequest(address, m_options);
    const Reply reply = co_await m_bus.exchange(r);
    if (!self)
        co_return; // the window closed while the module was being asked
    m_inTick = false;
    if (!m_timer.isActive())
        co_return; // stopped while waiting
    if (reply.failure == Failure::PortClosed || reply.failure == Failure::PortError) {
        m_timer.stop();
        const QString why = m_bus.lastError().isEmpty() ? reply.describe() : m_bus.lastError();
        emit failed(why);
        co_return;
    }
    if (reply.ok) {
        if (auto hit = decodeIdentity(address, reply.bytes, m_options.battery)) {
            m_found = true;
            ++m_foundCount;
            emit found(*hit);
            if (!self || !m_timer.isActive())
                co_return;
        }
    }
    m_done = address - m_options.from + 1;
    emit progress(m_done, total());
    if (!self || !m_timer.isActive())
        co_return;
    // Advances only after a completed poll, so each address is polled once. After the last address
    // the timer stops and finished is emitted.
    m_address = address + 1;
    if (m_address == m_options.to + 1) {
        m_timer.stop();
        emit finished(m_found);
    }
}

} // namespace qv
