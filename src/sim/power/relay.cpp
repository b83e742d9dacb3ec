// The power meters with an alarm relay: the single-phase 5671/5699/5697 series and the
// three-phase 5659 series. Besides the readings of their meters they hold the alarm block from
// register 300 (300 the watched quantity, 301 and 302 the thresholds, 303 the function, 304 the
// relay state and pulse register, 305 the hysteresis where the module has it).
#include "sim/models.h"
#include <algorithm>

namespace qv::sim {

namespace {

constexpr int kParameter = 300, kLower = 301, kUpper = 302, kFunction = 303, kRelay = 304, kHysteresis = 305;

// The alarm relay: the quantity chosen by register 300 (code n watches inputs[n - 1], in counts
// of full scale, sign bit dropped; other codes watch nothing) is compared with the thresholds as
// register 303 says: 1 below the lower, 2 above the upper, 3 outside both, 4 between them; 5 to 8
// the same with thresholds in 0.1 % of range instead of 1 %. An alarm that is on goes off only
// once the value is back past its threshold by the hysteresis (0.1 % of range per count).
// Register 304 reads 1 while the relay is closed: by the alarm, by a pulse (a written number n
// closes it for n x 0.1 s) or held (0xFF00 closes it until 0 is written).
class AlarmRelay final : public Behaviour {
public:
    AlarmRelay(QList<int> inputs, bool hysteresis) : m_inputs(std::move(inputs)), m_hysteresis(hysteresis) {}

    void refresh(Module &m, qint64 nowMs) override
    {
        m_now = nowMs;
        if (m_pulseEnd >= 0 && nowMs >= m_pulseEnd)
            m_pulseEnd = -1;
        evaluate(m);
    }

    void registersWritten(Module &m, int start, int count) override
    {
        if (start <= kRelay && kRelay < start + count) {
            const std::uint16_t v = m.reg(kRelay);
            m_held = v == 0xFF00;
            m_pulseEnd = v != 0 && !m_held ? m_now + 100 * qint64(v) : -1;
        }
        evaluate(m);
    }

private:
    void evaluate(Module &m)
    {
        const int code = m.reg(kParameter);
        const int function = m.reg(kFunction);
        if (code < 1 || code > m_inputs.size() || function < 1 || function > 8) {
            m_alarm = false;
        } else {
            const int value = m.reg(m_inputs[code - 1]) & 0x7FFF;
            const int unit = function <= 4 ? 100 : 10; // counts per threshold step
            const int lower = m.reg(kLower) * unit;
            const int upper = m.reg(kUpper) * unit;
            const int back = m_hysteresis ? m.reg(kHysteresis) * 10 : 0;
            // While on, the bounds are widened by the hysteresis before the alarm lets go.
            const int lo = m_alarm ? lower + back : lower;
            const int hi = m_alarm ? upper - back : upper;
            switch ((function - 1) % 4 + 1) {
            case 1: m_alarm = value < lo; break;
            case 2: m_alarm = value > hi; break;
            case 3: m_alarm = value < lo || value > hi; break;
            default: m_alarm = (m_alarm ? lower - back : lower) <= value && value <= (m_alarm ? upper + back : upper); break;
            }
        }
        m.setReg(kRelay, m_alarm || m_held || m_pulseEnd >= 0 ? 1 : 0);
    }

    QList<int> m_inputs;
    bool m_hysteresis = false;
    bool m_alarm = false;
    bool m_held = false;
    qint64 m_pulseEnd = -1;
    qint64 m_now = 0;
};

} // namespace

const QList<Kind> &relayKinds()
{
    static const QList<Kind> kinds = {
        {
            // 220 V on the 250 V range, 2.5 A on 5 A, at the 45° point; codes 1 to 5 of the
            // alarm parameter watch voltage, current, active and reactive power and power factor.
            .name = "Power1pRelay",
            .panel = "frmPower1pRelay",
            .models = {"569996", "567199", "567195", "5671A9"},
            .voltageRange = 250,
            .currentRange = 5,
            .live = {{.first = 0, .count = 1, .base = 8800, .wobble = 3},
                     {.first = 1, .count = 1, .base = 5000, .wobble = 3, .phase = 1},
                     {.first = 2, .count = 2, .base = 3111, .wobble = 3, .phase = 2},
                     {.first = 4, .count = 1, .base = 7071, .wobble = 2, .phase = 4},
                     {.first = 5, .count = 1, .base = 5000, .wobble = 2, .phase = 40},
                     {.first = 14, .count = 1, .base = 4400, .wobble = 3, .phase = 14},
                     {.first = 15, .count = 1, .base = 30, .wobble = 2, .phase = 15},
                     {.first = 16, .count = 2, .base = 3081, .wobble = 3, .phase = 16}},
            .ce = {{0x0A, 0x30, 0x30, 16},
                   {0x0A, 0x31, 0x31, 22},
                   {0x0A, 0x37, 0x37, 22},
                   // The phase frames end with their CRC after 0x1A 0x40; the code follows it.
                   {.op = 0x1A, .argFrom = 0x40, .argTo = 0x40, .length = 8, .shortest = 4},
                   {0x1A, 0x6C, 0x7B, 8}},
            .energy = {{.first = 6, .channels = 4, .perSecond = 40, .clearedBy = {{0x0080, 0}}}},
            .ranges = {{0x0053, Quantity::Voltage}, {0x0054, Quantity::Current}},
            .settings = {{.first = kParameter, .values = {1, 10, 80, 1, 0, 1}}},
            .own = {[] { return std::unique_ptr<Behaviour>(new AlarmRelay({0, 1, 2, 3, 4}, true)); }},
        },
        {
            // A one-circuit meter with line voltages and an alarm relay; 565915 is its network
            // version. Codes 1 to 8 of the alarm parameter watch Ua, Ub, Uc, Ia, Ib, Ic and the
            // total active and reactive power.
            .name = "Power3pRelay",
            .panel = "frmPower3pRelay",
            .models = {"565999", "565915"},
            .voltageRange = 250,
            .currentRange = 5,
            .live = {{.first = 0, .count = 3, .base = 8800, .wobble = 3},
                     {.first = 3, .count = 3, .base = 5000, .wobble = 3, .phase = 3},
                     {.first = 6, .count = 3, .base = 3111, .wobble = 3, .phase = 6},
                     {.first = 9, .count = 3, .base = 7071, .wobble = 2, .phase = 9},
                     {.first = 12, .count = 2, .base = 3111, .wobble = 3, .phase = 12},
                     {.first = 14, .count = 1, .base = 7071, .wobble = 2, .phase = 14},
                     {.first = 15, .count = 1, .base = 5000, .wobble = 2, .phase = 40},
                     {.first = 31, .count = 3, .base = 15242, .wobble = 3, .phase = 31},
                     {.first = 47, .count = 1, .base = 500, .wobble = 1, .phase = 47}},
            .ce = {{0x0A, 0x30, 0x30, 16}, {0x0A, 0x31, 0x31, 22}, {0x1A, 0x31, 0x31, 16}, {0x1A, 0x6C, 0x7B, 6}, {0x2A, 0x00, 0xFF, 6}},
            .energy = {{.first = 16, .channels = 4, .perSecond = 40, .clearedBy = {{0x0080, 0}}}},
            .ranges = {{0x0053, Quantity::Voltage}, {0x0054, Quantity::Current}},
            .settings = {{.first = kParameter, .values = {1, 10, 80, 1, 0}}},
            .own = {[] { return std::unique_ptr<Behaviour>(new AlarmRelay({0, 1, 2, 3, 4, 5, 12, 13}, false)); }},
        },
    };
    return kinds;
}

} // namespace qv::sim
