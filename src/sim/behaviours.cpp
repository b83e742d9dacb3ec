/*
 * Runs the behaviours that the kind tables describe as data. Energy counters add counts for the
 * time elapsed between reads. A range register pushes its written value into the module's rated
 * ranges. Alarms compare each channel with its thresholds and switch a RelayBank, and the
 * RelayBank keeps coils, control registers and status bits in step. The module calls the Behaviour
 * hooks before a read, after register or coil writes, and after a 0xCE request. AlarmBehaviour
 * keeps a raw RelayBank pointer, so the bank must outlive it.
 */
#include "sim/behaviours.h"

namespace qv::sim {

namespace {

// Half-open range, so within(5, 4, 2) is true, within(6, 4, 2) is false, and a count of 0 never
// matches.
bool within(int reg, int start, int count) { return start <= reg && reg < start + count; }

// Status registers hold one bit per channel or relay: index i in bit i % 16 of register first + i / 16.
void setStatusBit(Module &m, int first, int index, bool on)
{
    // Index 17 lands in register first + 1, bit 1; the other bits of that register are kept.
    const int r = first + index / 16;
    const auto bit = static_cast<std::uint16_t>(1u << (index % 16));
    m.setReg(r, static_cast<std::uint16_t>(on ? m.reg(r) | bit : m.reg(r) & ~bit));
}

class EnergyBehaviour final : public Behaviour {
public:
    explicit EnergyBehaviour(const EnergyCounters &d) : m_d(d) {}

    void refresh(Module &m, qint64 nowMs) override
    {
        // Counting starts at the first read and again at the first read after a clear; a frozen
        // module only keeps the time, so it does not jump when it comes alive again.
        if (!m.live() || m_lastMs < 0 || nowMs < m_lastMs) {
            m_lastMs = nowMs;
            return;
        }
        // The remainder carries over between reads so slow counters still advance: at 7 per
        // second, 300 ms gives 2100, which adds 2 and keeps 100; the next 300 ms gives 2200, which
        // adds 2 and keeps 200.
        const qint64 total = qint64(m_d.perSecond) * (nowMs - m_lastMs) + m_restMs;
        m_lastMs = nowMs;
        m_restMs = total % 1000;
        const auto add = static_cast<std::uint32_t>(total / 1000);
        if (add == 0)
            return;
        for (int c = 0; c < m_d.channels; ++c) {
            const int hi = m_d.first + 2 * c;
            // The sum is unsigned 32-bit, so it wraps at 2^32; a low register of 0xFFFF plus 1
            // carries into the high register.
            const std::uint32_t v = ((std::uint32_t(m.reg(hi)) << 16) | m.reg(hi + 1)) + add;
            m.setReg(hi, static_cast<std::uint16_t>(v >> 16));
            m.setReg(hi + 1, static_cast<std::uint16_t>(v & 0xFFFF));
        }
    }

    void registersWritten(Module &m, int start, int count) override
    {
        // A write clears only if it covers a listed register and leaves it at the listed value;
        // the return makes one write clear at most once.
        for (const RegisterWrite &w : m_d.clearedBy)
            if (within(w.reg, start, count) && m.reg(w.reg) == w.value) {
                clear(m);
                return;
            }
    }

    void calibrated(Module &m, const QByteArray &request) override
    {
        // Requests shorter than four bytes are ignored; bytes 2 and 3 are matched against the
        // operation and its argument.
        if (m_d.clearedByOp && request.size() >= 4 && static_cast<std::uint8_t>(request[2]) == m_d.clearedByOp->op
            && static_cast<std::uint8_t>(request[3]) == m_d.clearedByOp->arg)
            clear(m);
    }

private:
    void clear(Module &m)
    {
        for (int r = m_d.first; r < m_d.first + 2 * m_d.channels; ++r)
            m.setReg(r, 0);
        // With -1, the next refresh only records the time, so no counts build up while the
        // counters sit cleared.
        m_lastMs = -1;
        m_restMs = 0;
    }

    EnergyCounters m_d;
    // -1: no reference time yet.
    qint64 m_lastMs = -1;
    qint64 m_restMs = 0; // counts x ms not yet a whole count
};

class RangeBehaviour final : public Behaviour {
public:
    explicit RangeBehaviour(const RangeRegister &d) : m_d(d) {}

    void registersWritten(Module &m, int start, int count) override
    {
        if (!within(m_d.reg, start, count))
            return;
        // setRanges takes voltage then current; the range not being written is read back from the
        // identity block, at b + 3 for voltage and b + 4 for current.
        const int b = m.identityBase();
        const std::uint16_t v = m.reg(m_d.reg);
        if (m_d.quantity == Quantity::Voltage)
            m.setRanges(v, m.reg(b + 4));
        else
            m.setRanges(m.reg(b + 3), v);
    }

private:
    RangeRegister m_d;
};

class AlarmBehaviour final : public Behaviour {
public:
    AlarmBehaviour(const Alarms &d, RelayBank *relays) : m_d(d), m_relays(relays) {}

    void refresh(Module &m, qint64) override { evaluate(m); }
    void registersWritten(Module &m, int, int) override { evaluate(m); }

private:
    void evaluate(Module &m)
    {
        for (int c = 0; c < m_d.channels; ++c) {
            // Bit 15 is dropped, so the reading is 0..32767. With thresholds 10 and 90 and 100
            // counts per unit, the limits are 1000 and 9000: under function 3 a reading of 8800
            // stays off and 9500 turns on.
            const int value = m.reg(m_d.input + c) & 0x7FFF;
            const int lower = m.reg(m_d.lower + c) * m_d.countsPerUnit;
            const int upper = m.reg(m_d.upper + c) * m_d.countsPerUnit;
            const int function = m.reg(m_d.function + c);
            bool on = false;
            switch (function) {
            case 1: on = value < lower; break;
            case 2: on = value > upper; break;
            case 3: on = value < lower || value > upper; break;
            case 4: on = lower <= value && value <= upper; break;
            default: break;
            }
            // Alarm status bits are numbered by channel from 0, independent of the relay's
            // statusBits mapping.
            if (m_d.status >= 0)
                setStatusBit(m, m_d.status, c, on);
            // A channel with its alarm off leaves its relay to the host.
            if (m_relays && function >= 1 && function <= 4)
                m_relays->set(m, c + 1, on);
        }
    }

    Alarms m_d;
    RelayBank *m_relays;
};

} // namespace

// Every relay starts open in the bank's own record; no register is touched until a relay is
// applied.
RelayBank::RelayBank(const Relays &relays) : m_d(relays), m_closed(relays.count, false) {}

void RelayBank::apply(Module &m, int n, bool closed, bool control)
{
    // Relays are numbered from 1; any n outside 1..count is ignored.
    if (n < 1 || n > m_d.count)
        return;
    m_closed[n - 1] = closed;
    if (m_d.firstCoil >= 0)
        m.setCoil(m_d.firstCoil + n - 1, closed);
    if (control && m_d.firstControl >= 0)
        m.setReg(m_d.firstControl + n - 1, closed ? m_d.closedValue : 0);
    // An empty statusBits falls back to bit n - 1. With the grouped map, relay 1 goes to bit 8
    // (the high byte of register status) and relay 17 to bit 16, which is bit 0 of status + 1.
    if (m_d.status >= 0)
        setStatusBit(m, m_d.status, m_d.statusBits.value(n - 1, n - 1), closed);
}

void RelayBank::registersWritten(Module &m, int start, int count)
{
    // Any non-zero value closes. Passing control = false leaves the written value in place instead
    // of replacing it with closedValue.
    if (m_d.firstControl < 0)
        return;
    for (int n = 1; n <= m_d.count; ++n) {
        const int r = m_d.firstControl + n - 1;
        if (within(r, start, count))
            apply(m, n, m.reg(r) != 0, false); // the register keeps the value written
    }
}

void RelayBank::coilsWritten(Module &m, int first, int count)
{
    if (m_d.firstCoil < 0)
        return;
    // A coil write also rewrites the matching control register to closedValue or 0.
    for (int n = 1; n <= m_d.count; ++n) {
        const int c = m_d.firstCoil + n - 1;
        if (within(c, first, count))
            apply(m, n, m.coil(c), true);
    }
}

std::unique_ptr<Behaviour> energyBehaviour(const EnergyCounters &counters) { return std::make_unique<EnergyBehaviour>(counters); }
std::unique_ptr<Behaviour> rangeBehaviour(const RangeRegister &range) { return std::make_unique<RangeBehaviour>(range); }
std::unique_ptr<Behaviour> alarmBehaviour(const Alarms &alarms, RelayBank *relays)
{
    return std::make_unique<AlarmBehaviour>(alarms, relays);
}

void applySettings(Module &m, const Settings &settings)
{
    // Values go to consecutive registers from first; an empty list writes nothing.
    for (int i = 0; i < settings.values.size(); ++i)
        m.setReg(settings.first + i, settings.values[i]);
}

} // namespace qv::sim
