// The 8-channel high-frequency acquisition modules (extended identity block at 0x00F0). Each
// channel sees a 200 Hz signal of 50 % duty: signed instantaneous readings at 0x0000, peaks at
// 0x0008, frequencies at 0x0018 in the unit of the resolution setting, peak-to-peak values at
// 0x0028, pulse widths at 0x0030 in the unit of the pulse-width setting, duty cycles at 0x0040
// in 0.01 %, periods as 32-bit values in 0.1 us at 0x0068, RMS values at 0x0108 and DC and AC
// components at 0x0110 (counts of full scale, 10000). The settings at 0x00E8-0x00EF read back
// as written.
#include "sim/models.h"
#include <algorithm>

namespace qv::sim {

namespace {

constexpr int kFrequency = 0x0018, kPulseWidth = 0x0030, kPeriod = 0x0068;
constexpr int kResolution = 0x00EB, kUnit = 0x00EA;

// Frequencies, pulse widths and periods follow the module's resolution and unit settings.
class TimingByUnits final : public Behaviour {
public:
    void refresh(Module &m, qint64) override
    {
        if (!m.live())
            return; // a frozen module keeps what the tester wrote
        static const int perResolution[] = {1, 10, 100, 1000}; // 0.01 Hz, 0.1 Hz, 1 Hz, 10 Hz
        static const int perUnit[] = {1, 10, 100};             // 0.1 us, 1 us, 10 us
        const int res = perResolution[std::min<int>(m.reg(kResolution), 3)];
        const int unit = perUnit[std::min<int>(m.reg(kUnit), 2)];
        for (int i = 0; i < 8; ++i) {
            const qint64 centiHz = 20000 + 10 * i;              // 200.00 Hz, 200.10 Hz ...
            const qint64 period = 1000000000LL / centiHz;       // in 0.1 us
            m.setReg(kFrequency + i, static_cast<std::uint16_t>(centiHz / res));
            m.setReg(kPulseWidth + i, static_cast<std::uint16_t>(period / 2 / unit));
            m.setReg(kPeriod + 2 * i, static_cast<std::uint16_t>(period >> 16));
            m.setReg(kPeriod + 2 * i + 1, static_cast<std::uint16_t>(period & 0xFFFF));
        }
    }
};

} // namespace

const QList<Kind> &highFreqKinds()
{
    static const QList<Kind> kinds = {
        {
            .name = "HighFreq8",
            .panel = "frmHighFreq8",
            .models = {"156299", "156297", "156291", "156295"},
            .live = {{.first = 0x0000, .count = 8, .base = 4000, .step = 100, .wobble = 30, .phase = 0, .sign = LiveBlock::Alternating},
                     {.first = 0x0008, .count = 8, .base = 7070, .step = 10, .wobble = 3, .phase = 8},
                     {.first = 0x0028, .count = 8, .base = 14140, .step = 20, .wobble = 5, .phase = 16},
                     {.first = 0x0040, .count = 8, .base = 5000, .wobble = 3, .phase = 24},
                     {.first = 0x0108, .count = 8, .base = 5000, .step = 10, .wobble = 3, .phase = 32},
                     {.first = 0x0110, .count = 8, .base = 100, .step = 5, .wobble = 2, .phase = 40},
                     {.first = 0x0118, .count = 8, .base = 4990, .step = 10, .wobble = 3, .phase = 48}},
            .ce = {{0x30, 0x00, 0xFF, 8}, {0x31, 0x00, 0xFF, 8}, {0x32, 0x00, 0xFF, 8}, {0x33, 0x00, 0xFF, 8},
                   {0x34, 0x00, 0xFF, 8}, {0x36, 0x00, 0xFF, 8}},
            // FFT filter 10 Hz high-pass, normal update time, 0.1 us, 0.01 Hz, no input filter, 1 ksps.
            .settings = {{.first = 0x00E8, .values = {2, 0, 0, 0}}, {.first = 0x00ED, .values = {0}}, {.first = 0x00EF, .values = {2}}},
            .own = {[] { return std::unique_ptr<Behaviour>(std::make_unique<TimingByUnits>()); }},
        },
    };
    return kinds;
}

} // namespace qv::sim
