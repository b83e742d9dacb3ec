// The twelve-channel power meters read in several requests: 56975A/56915A (per channel current,
// powers, power factor and four energies, plus four extended currents) and 56355A (four
// three-phase groups on three voltages, with phase sequence, line voltages, vector sums and
// phase angles). Their registers run through 80-87, where a standard module keeps its identity
// block: nothing live is written there, so those registers read the identity. Both answer the
// calibration dialect 0xCE 0x55 ... without the trailing 0x52 0x53.
#include "sim/models.h"

namespace qv::sim {

namespace {

// Twelve energies per block of the 56975A; registers 80-87 stay the identity block.
QList<EnergyCounters> energies12A()
{
    const QList<RegisterWrite> clear{{0x00DF, 0}};
    return {{.first = 38, .channels = 12, .perSecond = 40, .clearedBy = clear},
            {.first = 62, .channels = 9, .perSecond = 40, .clearedBy = clear},
            {.first = 88, .channels = 11, .perSecond = 20, .clearedBy = clear},
            {.first = 110, .channels = 12, .perSecond = 20, .clearedBy = clear}};
}

// The dialect's reply lengths: phase voltages 12 (phase C 160), extended currents 12, single
// channels 4; then the panel's own all-values, initial-value and all-rated lengths.
QList<CeReply> dialect(QList<CeReply> own)
{
    QList<CeReply> l{{0x0A, 0x30, 0x31, 38},
                     {.op = 0x55, .argFrom = 0x01, .argTo = 0x01, .length = 12, .shortest = 5, .nextFrom = 0x00, .nextTo = 0x01},
                     {.op = 0x55, .argFrom = 0x01, .argTo = 0x01, .length = 160, .shortest = 5, .nextFrom = 0x02, .nextTo = 0x02}};
    for (int ch : {0x03, 0x07, 0x0B, 0x0F})
        l.append({.op = 0x55,
                  .argFrom = 0x02,
                  .argTo = 0x02,
                  .length = 12,
                  .shortest = 5,
                  .nextFrom = std::uint8_t(ch),
                  .nextTo = std::uint8_t(ch)});
    l += own;
    l.append({.op = 0x55, .argFrom = 0x02, .argTo = 0x03, .length = 4, .shortest = 5});
    return l;
}

Kind twelveA(const char *name, QStringList models, int voltageReg, int frequencyReg)
{
    return {
        .name = name,
        .panel = "frmPower1p12A",
        .models = std::move(models),
        .voltageRange = 250,
        .currentRange = 10,
        // 220 V, 50 Hz, currents from 5 A at the 45° point.
        .live = {{.first = voltageReg, .count = 1, .base = 8800, .wobble = 3},
                 {.first = frequencyReg, .count = 1, .base = 5000, .wobble = 2, .phase = 40},
                 {.first = 2, .count = 12, .base = 5000, .step = 100, .wobble = 3, .phase = 2},
                 {.first = 14, .count = 12, .base = 3111, .step = 62, .wobble = 3, .phase = 14},
                 {.first = 26, .count = 12, .base = 7071, .wobble = 2, .phase = 26},
                 {.first = 134, .count = 12, .base = 3111, .step = 62, .wobble = 3, .phase = 34},
                 {.first = 146, .count = 12, .base = 4400, .step = 88, .wobble = 3, .phase = 46},
                 {.first = 158, .count = 4, .base = 5000, .step = 500, .wobble = 3, .phase = 58}},
        .ce = dialect({{.op = 0x55, .argFrom = 0x04, .argTo = 0x04, .length = 8, .shortest = 5},
                       {.op = 0xAA, .argFrom = 0x55, .argTo = 0x55, .length = 160, .shortest = 5}}),
        .energy = energies12A(),
        .settings = {{.first = 0x004F, .values = {0}}},
    };
}

// Degrees x 100 as a two's-complement register.
std::uint16_t angle(int centi) { return static_cast<std::uint16_t>(centi < 0 ? 65536 + centi : centi); }

Kind twelveC()
{
    QList<std::uint16_t> angles{angle(0), angle(-12000), angle(12000)};
    for (int group = 0; group < 4; ++group)
        angles += {angle(-4500), angle(-16500), angle(7500)};
    angles += {0, 0, 0};
    return {
        .name = "Power1p12C",
        .panel = "frmPower1p12C",
        .models = {"56355A"},
        .voltageRange = 250,
        .currentRange = 10,
        .live = {{.first = 0, .count = 1, .base = 1}, // phase sequence: 正序
                 {.first = 1, .count = 1, .base = 5000, .wobble = 2, .phase = 40},
                 {.first = 2, .count = 3, .base = 8800, .wobble = 3, .phase = 2},
                 {.first = 5, .count = 12, .base = 5000, .step = 50, .wobble = 3, .phase = 5},
                 {.first = 17, .count = 8, .base = 3111, .wobble = 3, .phase = 17},
                 {.first = 25, .count = 4, .base = 7071, .wobble = 2, .phase = 25},
                 {.first = 29, .count = 4, .base = 4400, .wobble = 3, .phase = 29},
                 {.first = 65, .count = 12, .base = 3111, .wobble = 3, .phase = 65},
                 {.first = 77, .count = 3, .base = 7071, .wobble = 2, .phase = 77},
                 {.first = 88, .count = 1, .base = 7071, .wobble = 2, .phase = 88},
                 {.first = 89, .count = 12, .base = 3111, .wobble = 3, .phase = 89},
                 {.first = 101, .count = 3, .base = 15242, .wobble = 3, .phase = 101},
                 {.first = 200, .count = 5, .base = 20, .wobble = 5, .phase = 100}},
        .ce = dialect({{.op = 0x55, .argFrom = 0x03, .argTo = 0x03, .length = 80, .shortest = 5, .nextFrom = 0x00, .nextTo = 0x00},
                       {.op = 0xAA, .argFrom = 0x55, .argTo = 0x55, .length = 144, .shortest = 5}}),
        .energy = {{.first = 33, .channels = 16, .perSecond = 40, .clearedBy = {{0x00E0, 0}}},
                   {.first = 104, .channels = 48, .perSecond = 20, .clearedBy = {{0x00E0, 0}}}},
        .settings = {{.first = 0x0100, .values = angles}},
    };
}

} // namespace

const QList<Kind> &twelveKinds()
{
    static const QList<Kind> kinds = {twelveA("Power1p12A", {"56975A"}, 1, 0), twelveA("Power1p12A915", {"56915A"}, 0, 1), twelveC()};
    return kinds;
}

} // namespace qv::sim
