// The temperature and resistance modules: sixteen temperatures in 0.1 degree (sign and magnitude,
// or two's complement on the second thermocouple series) with the cold junction, sixteen or
// eight 32-bit resistances in 0.01 ohm, and their settings: sensor types (the low byte of each
// type register; the high byte is reserved and kept 0), sampling speed, resistance range, and on
// the new resistance series the per-channel configuration codes, the line-resistance
// compensations behind the lock word at 0x8000, common point and automatic segmenting. A code the
// module does not know leaves the register as it was.
#include "sim/models.h"
#include <QSet>

namespace qv::sim {

namespace {

// The words of the new resistance series at 0x8000 (the same as the panel's).
constexpr std::uint16_t kUnlockWord = 0x5A5A;
constexpr std::uint16_t kLockWord = 0xA5A5;
constexpr int kLockRegister = 0x8000;
constexpr int kCompensation = 0x02E0;
constexpr int kConfiguration = 0x0200;
constexpr std::uint16_t kChannelOff = 255;

// Setting registers that take only the codes the module knows; with `lowByte` the code is the
// low byte and the high byte is dropped (kept 0).
struct Codes {
    int first = 0;
    QList<std::uint16_t> values{};
    QSet<int> valid{};
    bool lowByte = false;
};

class CodeRegisters final : public Behaviour {
public:
    explicit CodeRegisters(const Codes &c) : m_c(c), m_held(c.values) {}
    void registersWritten(Module &m, int start, int count) override
    {
        for (int i = 0; i < m_held.size(); ++i) {
            const int r = m_c.first + i;
            if (r < start || r >= start + count)
                continue;
            const int code = m_c.lowByte ? (m.reg(r) & 0xFF) : m.reg(r);
            if (m_c.valid.contains(code))
                m_held[i] = static_cast<std::uint16_t>(code);
            m.setReg(r, m_held[i]);
        }
    }

private:
    Codes m_c;
    QList<std::uint16_t> m_held;
};

// The compensation registers take writes only between the unlock word and the next other word
// at 0x8000; locked, a write there is refused.
class CompensationLock final : public Behaviour {
public:
    void registersWritten(Module &m, int start, int count) override
    {
        if (start <= kLockRegister && kLockRegister < start + count)
            m_unlocked = m.reg(kLockRegister) == kUnlockWord;
    }
    bool refusesWrite(const Module &, int start, int count) const override
    {
        return !m_unlocked && start < kCompensation + 8 && kCompensation < start + count;
    }

private:
    bool m_unlocked = false;
};

// A channel switched off (configuration 255) reads as an open circuit.
class ChannelsOff final : public Behaviour {
public:
    void refresh(Module &m, qint64) override
    {
        if (!m.live())
            return;
        for (int k = 0; k < 8; ++k)
            if (m.reg(kConfiguration + k) == kChannelOff) {
                m.setReg(2 * k, 0x7FFF);
                m.setReg(2 * k + 1, 0xFFFF);
            }
    }
};

QSet<int> upTo(int last)
{
    QSet<int> s;
    for (int i = 0; i <= last; ++i)
        s.insert(i);
    return s;
}

QList<Settings> settingsOf(const QList<Codes> &codes)
{
    QList<Settings> l;
    for (const Codes &c : codes)
        l.append({.first = c.first, .values = c.values});
    return l;
}

QList<std::function<std::unique_ptr<Behaviour>()>> ownOf(const QList<Codes> &codes)
{
    QList<std::function<std::unique_ptr<Behaviour>()>> l;
    for (const Codes &c : codes)
        l.append([c] { return std::unique_ptr<Behaviour>(std::make_unique<CodeRegisters>(c)); });
    return l;
}

// n resistances from register 0, 32 bits each, high word first, around `ohms` plus `step` ohms
// per channel, in 0.01 ohm.
QList<LiveBlock> resistances(int n, int ohms, int step)
{
    QList<LiveBlock> l;
    for (int c = 0; c < n; ++c) {
        const int counts = (ohms + step * c) * 100;
        l.append({.first = 2 * c, .count = 1, .base = counts >> 16});
        l.append({.first = 2 * c + 1, .count = 1, .base = counts & 0x7FFF, .wobble = 3, .phase = c});
    }
    return l;
}

// Sensor types 0x0200-0x020F (default `type`) and the sampling speed 0x0081 (800 ms).
QList<Codes> typesAndSpeed(std::uint16_t type)
{
    return {{.first = 0x0200, .values = QList<std::uint16_t>(16, type), .valid = upTo(8), .lowByte = true},
            {.first = 0x0081, .values = {1}, .valid = upTo(3)}};
}

QList<Codes> resistanceBCodes()
{
    return {{.first = kConfiguration,
             .values = QList<std::uint16_t>(8, 201),
             .valid = {200, 201, 202, 203, 204, 205, 206, 207, 9, 10, 11, 12, 13, 14, 15, 16, 17, 255}},
            {.first = 0x0081, .values = {1}, .valid = upTo(3)},
            {.first = 0x0085, .values = {0}, .valid = upTo(1)},
            {.first = 0x0089, .values = {0}, .valid = upTo(1)}};
}

// The single-channel correction of channels 1 to 24 answers five bytes.
const QList<CeReply> kChannelCorrection{{0x1A, 0x01, 0x18, 5}};

} // namespace

const QList<Kind> &temperatureKinds()
{
    static_assert(kLockWord != kUnlockWord);
    static const QList<Kind> kinds = {
        {
            .name = "Thermocouple",
            .panel = "frmThermocouple",
            .models = {"QW62TC", "QW90TC"},
            // 25.3 degrees and up; channel 16 has no sensor (open circuit); cold junction 24.5.
            .live = {{.first = 0, .count = 15, .base = 253, .step = 12, .wobble = 3, .phase = 0},
                     {.first = 15, .count = 1, .base = 0x7FFF},
                     {.first = 0x0040, .count = 1, .base = 245, .wobble = 2, .phase = 20}},
            .settings = settingsOf(typesAndSpeed(4)),
            .own = ownOf(typesAndSpeed(4)),
        },
        {
            .name = "ThermocoupleI",
            .panel = "frmThermocoupleI",
            .models = {"QW62TI"},
            // Every second channel below zero (two's complement).
            .live = {{.first = 0, .count = 16, .base = 253, .step = 12, .wobble = 3, .phase = 0, .sign = LiveBlock::Alternating},
                     {.first = 0x2120, .count = 1, .base = 245, .wobble = 2, .phase = 20}},
            .ce = kChannelCorrection,
            .settings = settingsOf(typesAndSpeed(4)),
            .own = ownOf(typesAndSpeed(4)),
        },
        {
            .name = "Rtd",
            .panel = "frmRtd",
            .models = {"QW62PT", "T62NTC", "QW90PT"},
            .live = {{.first = 0, .count = 16, .base = 253, .step = 7, .wobble = 3, .phase = 0}},
            .settings = settingsOf(typesAndSpeed(0)),
            .own = ownOf(typesAndSpeed(0)),
        },
        {
            .name = "Resistance",
            .panel = "frmResistance",
            .models = {"QW90R"},
            .live = resistances(16, 100, 10),
            .ce = kChannelCorrection,
            .settings = settingsOf({{.first = 0x0081, .values = {1}, .valid = upTo(3)}, {.first = 0x0085, .values = {0}, .valid = upTo(7)}}),
            .own = ownOf({{.first = 0x0081, .values = {1}, .valid = upTo(3)}, {.first = 0x0085, .values = {0}, .valid = upTo(7)}}),
        },
        {
            .name = "ResistanceB",
            .panel = "frmResistanceB",
            .models = {"QW62R", "QW62RB", "QW62RP", "QW65RI"},
            .live = resistances(8, 100, 20),
            .ce = kChannelCorrection,
            .settings = settingsOf(resistanceBCodes()) + QList<Settings>{{.first = kCompensation, .values = QList<std::uint16_t>(8, 0)}},
            .own = ownOf(resistanceBCodes())
                + QList<std::function<std::unique_ptr<Behaviour>()>>{
                    [] { return std::unique_ptr<Behaviour>(std::make_unique<CompensationLock>()); },
                    [] { return std::unique_ptr<Behaviour>(std::make_unique<ChannelsOff>()); }},
        },
    };
    return kinds;
}

} // namespace qv::sim
