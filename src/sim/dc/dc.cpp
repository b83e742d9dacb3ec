// The DC acquisition modules: readings in counts of full scale (10000) or of the range's decimal
// point, signed values in two's complement, 32-bit readings in register pairs (high word first),
// the 32-channel module's settings registers and AD status, the gain registers of the
// programmable-gain modules, and the 0xCE reply lengths of each module. Readings wobble by a few
// counts.
#include "sim/models.h"

namespace qv::sim {

namespace {

// n channels of 32-bit readings from `first`: the high words in `high` (0..0x7FFF), the low words
// moving around `low` (below 0x8000) by a few counts.
QList<LiveBlock> pairs(int first, int n, int high, int low, int step)
{
    QList<LiveBlock> l;
    for (int c = 0; c < n; ++c) {
        l.append({.first = first + 2 * c, .count = 1, .base = high});
        l.append({.first = first + 2 * c + 1, .count = 1, .base = low + step * c, .wobble = 3, .phase = c});
    }
    return l;
}

// The gain of all sixteen channels (0x00D7..0x00E6) follows a write to 0x00D0..0x00D3.
class GainOfAll final : public Behaviour {
public:
    void registersWritten(Module &m, int start, int count) override
    {
        for (int r = start; r < start + count; ++r)
            if (r >= 0x00D0 && r <= 0x00D3)
                for (int c = 0; c < 16; ++c)
                    m.setReg(0x00D7 + c, m.reg(r));
    }
};

} // namespace

const QList<Kind> &dcKinds()
{
    static const QList<Kind> kinds = {
        {
            .name = "Dc32",
            .panel = "frmDc32",
            .models = {"571799", "571779", "571719", "591799", "591779", "591719"},
            .voltageRange = 250,
            .currentRange = 20,
            // 200 V effective values, averages of both signs, 50 % duty, 1000-unit pulses, 50 Hz.
            .live = {{.first = 0x0100, .count = 32, .base = 8000, .step = 25, .wobble = 3, .phase = 0},
                     {.first = 0x0120, .count = 32, .base = 8000, .step = 25, .wobble = 3, .phase = 5, .sign = LiveBlock::Alternating},
                     {.first = 0x0140, .count = 32, .base = 5000, .wobble = 3, .phase = 10},
                     {.first = 0x0080, .count = 32, .base = 1000, .step = 10, .wobble = 2, .phase = 15},
                     {.first = 0x0060, .count = 32, .base = 5000, .wobble = 3, .phase = 20},
                     {.first = 0x0000, .count = 32, .base = 100}},
            .ce = {{0x30, 0x00, 0xFF, 8}, {0x31, 0x00, 0xFF, 8}, {0x32, 0x00, 0xFF, 8},
                   {0x33, 0x00, 0xFF, 8}, {0x34, 0x00, 0xFF, 8}, {0x36, 0x00, 0xFF, 8}},
            // Response time, pulse unit, frequency resolution, (0x00EC), filter, zero mask 10,
            // sample rate 10 ksps; the AD status 0x00FF reads 0 (no fault).
            .settings = {{.first = 0x00E9, .values = {0, 0, 0, 0, 0, 10, 4}}},
        },
        {
            .name = "DcIso24",
            .panel = "frmDcIso24",
            .models = {"557599", "557519", "55751G", "55757A"},
            .voltageRange = 100,
            .currentRange = 20,
            .live = {{.first = 0, .count = 24, .base = 6000, .step = 50, .wobble = 3, .phase = 0}},
            .ce = {{0x0A, 0x30, 0x30, 18}, {0x1A, 0x32, 0x32, 18}, {0x1A, 0x33, 0x33, 48}, {0x1A, 0x34, 0x34, 5},
                   {0x1A, 0x37, 0x37, 8},  {0x1A, 0x01, 0x30, 5}},
        },
        {
            .name = "DcIso24A",
            .panel = "frmDcIso24A",
            .models = {"55791A"},
            .voltageRange = 200,
            .currentRange = 5,
            // 120 V total, 2.0 A and up on the 20 channels.
            .live = {{.first = 0, .count = 1, .base = 6000, .wobble = 3, .phase = 0},
                     {.first = 1, .count = 20, .base = 4000, .step = 100, .wobble = 3, .phase = 1}},
            .ce = {{0x0A, 0x30, 0x31, 38}, {0x1A, 0x32, 0x33, 38}, {0x1A, 0x37, 0x37, 8}, {0x1A, 0x01, 0x18, 5}},
            .ranges = {{0x0053, Quantity::Voltage}, {0x0054, Quantity::Current}, {0x00F3, Quantity::Voltage}, {0x00F4, Quantity::Current}},
        },
        {
            .name = "DcIso12",
            .panel = "frmDcIso12",
            .models = {"55971D", "55977D", "55979D", "559719", "559779", "559799"},
            .voltageRange = 5,
            .currentRange = 5,
            .live = QList<LiveBlock>{{.first = 0x0036, .count = 12, .base = 20000, .step = 100, .wobble = 3, .phase = 0,
                                      .sign = LiveBlock::Alternating},
                                     {.first = 0x0000, .count = 12, .base = 4000, .step = 50, .wobble = 3, .phase = 3}}
                + pairs(0x2000, 12, 0, 30000, 100),
            .ce = {{0x1A, 0x32, 0x32, 8}, {0x0A, 0x30, 0x30, 8}},
        },
        {
            .name = "Dc16",
            .panel = "frmDc16",
            .models = {"559076", "559096", "559016", "559019", "559099", "559079"},
            .voltageRange = 5,
            .currentRange = 5,
            // 3 V on 1/10000, maxima a little above, 2.9 V on 1/100000.
            .live = QList<LiveBlock>{{.first = 0x0000, .count = 16, .base = 30000, .step = 10, .wobble = 3, .phase = 0},
                                     {.first = 0x0010, .count = 16, .base = 31000, .step = 10, .wobble = 3, .phase = 4}}
                + pairs(0x0020, 16, 4, 27984, 10) + pairs(0x0040, 7, 4, 27984, 10),
            .ce = {{0x1A, 0x31, 0x31, 359}, {0x1A, 0x37, 0x37, 358}},
            // Channel 8 of the signed block reads -0.6144 V (0xFFFF 0x1000); channels 9-16 of
            // that block lie on the identity registers. Gain 1 on every channel.
            .settings = {{.first = 0x004E, .values = {0xFFFF, 0x1000}},
                         {.first = 0x00D7, .values = QList<std::uint16_t>(16, 1)}},
            .own = {[] { return std::unique_ptr<Behaviour>(std::make_unique<GainOfAll>()); }},
        },
        {
            .name = "DcIso12A",
            .panel = "frmDcIso12A",
            .models = {"159793", "159799"},
            .voltageRange = 5,
            .currentRange = 5,
            .live = QList<LiveBlock>{{.first = 0x0000, .count = 12, .base = 6000, .step = 10, .wobble = 3, .phase = 0,
                                      .sign = LiveBlock::Alternating},
                                     {.first = 0x000C, .count = 12, .base = 6000, .step = 10, .wobble = 3, .phase = 2},
                                     {.first = 0x0018, .count = 12, .base = 6000, .step = 10, .wobble = 3, .phase = 4},
                                     {.first = 0x0024, .count = 12, .base = 1000, .wobble = 2, .phase = 6},
                                     {.first = 0x0030, .count = 12, .base = 8000, .step = 10, .wobble = 3, .phase = 8}}
                + pairs(0x00B0, 12, 4, 27984, 10),
            .ce = {{0x1A, 0x31, 0x31, 359}, {0x1A, 0x37, 0x37, 358}},
            // Gain code 0 (x1), RS485 upload off, 12 values, CAN upload off, zero mask 10 %, 50 Hz.
            .settings = {{.first = 0x00E4, .values = {0, 12, 1, 0, 0}}, {.first = 0x00E8, .values = {0}},
                         {.first = 0x00EE, .values = {10, 6}}},
        },
    };
    return kinds;
}

std::unique_ptr<Module> makeDcModule(std::uint8_t address, const QString &model, Block block)
{
    return makeKindModule(dcKinds(), address, model, block);
}

} // namespace qv::sim
