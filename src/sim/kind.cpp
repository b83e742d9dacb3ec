/*
 * Runs a Kind table as a live module. The constructor sets the ranges, writes the fixed settings
 * registers, builds the behaviours in a fixed order (relays, energy, ranges, alarms, then the
 * kind's own) and fills the live registers for time 0. refresh rewrites the live values and then
 * lets each behaviour update. Writes, write checks and 0xCE requests are passed to every behaviour
 * in turn.
 */
#include "sim/kind.h"
#include <algorithm>
#include <cmath>

namespace qv::sim {

namespace {
// A slow wobble of a few counts around a level, so readings look alive.
std::uint16_t around(int base, int wobble, qint64 nowMs, int phase)
{
    // The sine period is about 2π × 1.7 s, roughly 10.7 s. For base 8000 and wobble 3, readings
    // move between 7997 and 8003.
    const double w = wobble ? double(wobble) * std::sin(double(nowMs) / 1700.0 + phase * 0.9) : 0.0;
    // The clamp keeps each value at or below 0x7FFF, so a negated value in fill always reads as
    // negative in two's complement.
    return static_cast<std::uint16_t>(std::clamp(base + int(std::lround(w)), 0, 0x7FFF));
}
} // namespace

KindModule::KindModule(std::uint8_t address, const QString &model, Block block, const Kind &kind)
    : Module(address, model, block), m_kind(kind)
{
    setRanges(kind.voltageRange, kind.currentRange);
    for (const Settings &s : kind.settings)
        applySettings(*this, s);
    RelayBank *relays = nullptr;
    if (kind.relays) {
        // The relay bank is made first so that the alarm behaviour can be given its address. The
        // pointer stays valid because moving the unique_ptr leaves the bank where it is.
        auto bank = std::make_unique<RelayBank>(*kind.relays);
        relays = bank.get();
        m_behaviours.push_back(std::move(bank));
    }
    for (const EnergyCounters &e : kind.energy)
        m_behaviours.push_back(energyBehaviour(e));
    for (const RangeRegister &r : kind.ranges)
        m_behaviours.push_back(rangeBehaviour(r));
    if (kind.alarms)
        m_behaviours.push_back(alarmBehaviour(*kind.alarms, relays));
    for (const auto &make : kind.own)
        m_behaviours.push_back(make());
    // Writes the live registers at time 0, so reads before the first refresh already see values.
    // m_kind is a reference, so the table must outlive the module.
    fill(0);
}

void KindModule::fill(qint64 nowMs)
{
    for (const LiveBlock &b : m_kind.live)
        for (int i = 0; i < b.count; ++i) {
            const std::uint16_t v = around(b.base + b.step * i, b.wobble, nowMs, b.phase + i);
            // Only the odd offsets are negated. For example, v = 8025 is stored as 65536 − 8025 =
            // 57511 (0xE0A7).
            const bool negative = b.sign == LiveBlock::Alternating && i % 2;
            setReg(b.first + i, negative ? static_cast<std::uint16_t>(65536 - v) : v);
        }
}

void KindModule::refresh(qint64 nowMs)
{
    if (live())
        fill(nowMs);
    for (auto &b : m_behaviours)
        b->refresh(*this, nowMs);
}

void KindModule::afterWrite(int start, int count)
{
    Module::afterWrite(start, count);
    for (auto &b : m_behaviours) {
        // A negative start stands for coils: coil c arrives as −1 − c, so −1 is decoded to coil 0.
        if (start < 0)
            b->coilsWritten(*this, -1 - start, count);
        else
            b->registersWritten(*this, start, count);
    }
}

bool KindModule::writable(int start, int count) const
{
    if (!Module::writable(start, count))
        return false;
    // Any single behaviour can veto a write that the base Module would otherwise allow.
    for (const auto &b : m_behaviours)
        if (b->refusesWrite(*this, start, count))
            return false;
    return true;
}

int KindModule::replyLength(const QByteArray &request) const
{
    // Byte 0 is the address, byte 1 is 0xCE and byte 2 is the operation. A request too short to
    // name an operation gets the six-byte echo.
    if (request.size() < 4)
        return 6;
    const auto op = static_cast<std::uint8_t>(request[2]);
    for (const CeReply &r : m_kind.ce) {
        // A row is skipped, rather than failed, when the request is too short for it, so a later
        // row can still match.
        if (r.op != op || request.size() < std::max({4, r.shortest, r.argByte + 1}))
            continue;
        const auto arg = static_cast<std::uint8_t>(request[r.argByte]);
        if (arg < r.argFrom || r.argTo < arg)
            continue;
        // The byte after the argument is checked only for rows that narrow it from the full
        // 0..0xFF range.
        if (r.nextFrom != 0 || r.nextTo != 0xFF) {
            if (request.size() < r.argByte + 2)
                continue;
            const auto next = static_cast<std::uint8_t>(request[r.argByte + 1]);
            if (next < r.nextFrom || r.nextTo < next)
                continue;
        }
        return r.length;
    }
    return 6;
}

std::optional<QByteArray> KindModule::calibrate(const QByteArray &request)
{
    // The behaviours see the request before the reply is built, so any state they change is
    // already in place.
    for (auto &b : m_behaviours)
        b->calibrated(*this, request);
    QByteArray reply = echoBlock(request, replyLength(request));
    for (const CeReading &c : m_kind.ceReadings)
        if (request.size() > std::max(3, c.argByte) && reply.size() >= 4 && static_cast<std::uint8_t>(request[2]) == c.op
            && static_cast<std::uint8_t>(request[3]) == c.arg) {
            // The reading is written big-endian over reply bytes 2 and 3. Only the first matching
            // row is applied.
            const std::uint16_t v = reg(c.first + static_cast<std::uint8_t>(request[c.argByte]));
            reply[2] = static_cast<char>(v >> 8);
            reply[3] = static_cast<char>(v & 0xFF);
            break;
        }
    return reply;
}

std::unique_ptr<Module> makeKindModule(const QList<Kind> &kinds, std::uint8_t address, const QString &model, Block block)
{
    for (const Kind &k : kinds)
        if (k.models.contains(model))
            return std::make_unique<KindModule>(address, model, block, k);
    return nullptr;
}

} // namespace qv::sim
