// The DC power modules: voltages, currents and powers in counts of full scale (10000; 50000 on
// the H modules, in sign and magnitude), 32-bit energy counts in register pairs that count up
// while the module is live and fall to zero on the energy-clear write, range registers that set
// the identity block, the polarity register of the eight-channel module, the alarm parameters
// and relay pulse value of the relay modules, and the 0xCE reply lengths of each module.
#include "sim/models.h"

namespace qv::sim {

namespace {

const QList<RangeRegister> kRanges = {
    {0x0053, Quantity::Voltage}, {0x0054, Quantity::Current}, {0x00F3, Quantity::Voltage}, {0x00F4, Quantity::Current}};

} // namespace

const QList<Kind> &dcPowerKinds()
{
    static const QList<Kind> kinds = {
        {
            .name = "DcPower4",
            .panel = "frmDcPower4",
            .models = {"55651D", "556559", "556599", "556519", "556579"},
            .voltageRange = 250,
            .currentRange = 10,
            // 200 V, 5 A, 1000 W per channel; the signed block of both signs.
            .live = {{.first = 0x0000, .count = 4, .base = 8000, .step = 10, .wobble = 3, .phase = 0},
                     {.first = 0x0004, .count = 4, .base = 5000, .step = 10, .wobble = 3, .phase = 4},
                     {.first = 0x0008, .count = 4, .base = 4000, .step = 10, .wobble = 3, .phase = 8},
                     {.first = 0x0038, .count = 4, .base = 8000, .step = 10, .wobble = 3, .phase = 0, .sign = LiveBlock::Alternating},
                     {.first = 0x003C, .count = 4, .base = 5000, .step = 10, .wobble = 3, .phase = 4, .sign = LiveBlock::Alternating}},
            .ce = {{0x1A, 0x32, 0x32, 26}},
            .energy = {{.first = 0x000C, .channels = 4, .perSecond = 400, .clearedBy = {{0x00E0, 0}}},
                       {.first = 0x0014, .channels = 4, .perSecond = 20, .clearedBy = {{0x00E0, 0}}}},
            .ranges = kRanges,
        },
        {
            .name = "DcPower8",
            .panel = "frmDcPower8",
            .models = {"556259", "556299", "556279", "556219"},
            .voltageRange = 250,
            .currentRange = 10,
            // On the 50 % points of both ranges (125 V, 5 A, 625 W): the automatic check passes.
            .live = {{.first = 0, .count = 8, .base = 5000, .wobble = 3, .phase = 0},
                     {.first = 8, .count = 8, .base = 5000, .wobble = 3, .phase = 8},
                     {.first = 16, .count = 8, .base = 2500, .wobble = 2, .phase = 16}},
            .ce = {{0x0A, 0x30, 0x31, 26}, {0x1A, 0x32, 0x33, 26}, {0x1A, 0x37, 0x37, 8}, {0x1A, 0x01, 0x18, 5}},
            .energy = {{.first = 24, .channels = 8, .perSecond = 200, .clearedBy = {{0x00E0, 0}}},
                       {.first = 40, .channels = 8, .perSecond = 10, .clearedBy = {{0x00E0, 0}}}},
            .ranges = kRanges,
            // Polarity: 1 bipolar measurement.
            .settings = {{.first = 0x004E, .values = {1}}},
        },
        {
            .name = "DcPower3Signed",
            .panel = "frmDcPower3Signed",
            .models = {"556019"},
            .voltageRange = 250,
            .currentRange = 5,
            // 200 V, 2.5 A, the 45 degree test point (power factor 0.7071), 50 Hz.
            .live = {{.first = 0, .count = 3, .base = 8000, .step = 10, .wobble = 3, .phase = 0},
                     {.first = 3, .count = 3, .base = 5000, .step = 10, .wobble = 3, .phase = 3},
                     {.first = 6, .count = 3, .base = 2828, .wobble = 2, .phase = 6},
                     {.first = 9, .count = 3, .base = 8000, .step = 10, .wobble = 3, .phase = 0, .sign = LiveBlock::Alternating},
                     {.first = 12, .count = 3, .base = 5000, .step = 10, .wobble = 3, .phase = 3, .sign = LiveBlock::Alternating},
                     {.first = 15, .count = 3, .base = 2828, .wobble = 2, .phase = 6, .sign = LiveBlock::Alternating},
                     {.first = 18, .count = 1, .base = 5000, .wobble = 1},
                     {.first = 19, .count = 3, .base = 7071}},
            .ce = {{0x0A, 0x30, 0x30, 16}, {0x0A, 0x31, 0x31, 22}, {0x1A, 0x31, 0x31, 16}},
            .ranges = kRanges,
        },
        {
            .name = "DcPower1Relay",
            .panel = "frmDcPower1Relay",
            .models = {"VLMA", "577199", "5771A9", "577195", "579995", "579795", "576711", "576791"},
            .voltageRange = 500,
            .currentRange = 20,
            // 400 V, 10 A, 4000 W.
            .live = {{.first = 0, .count = 1, .base = 8000, .wobble = 3, .phase = 0},
                     {.first = 1, .count = 1, .base = 5000, .wobble = 3, .phase = 1},
                     {.first = 2, .count = 1, .base = 4000, .wobble = 3, .phase = 2}},
            .ce = {{0x0A, 0x30, 0x37, 18}, {0x1A, 0x00, 0xFF, 8}},
            .energy = {{.first = 3, .channels = 1, .perSecond = 50, .clearedBy = {{0x0080, 0}}},
                       {.first = 5, .channels = 1, .perSecond = 2, .clearedBy = {{0x0080, 0}}}},
            .ranges = kRanges,
            // Alarm parameter (7: voltage), thresholds 10 and 80 %, function 1, pulse 20,
            // hysteresis 20, delay 1 (100 ms): they read back as written.
            .settings = {{.first = 0x012C, .values = {7, 10, 80, 1, 20, 20, 1}}},
        },
        {
            .name = "DcPower1RelayH",
            .panel = "frmDcPower1RelayH",
            .models = {"5771H9", "5799H9"},
            .voltageRange = 200,
            .currentRange = 20,
            // 100 V, 10 A, 1000 W in 50000 counts of full scale.
            .live = {{.first = 0, .count = 1, .base = 25000, .wobble = 5, .phase = 0},
                     {.first = 1, .count = 1, .base = 25000, .wobble = 5, .phase = 1},
                     {.first = 2, .count = 1, .base = 12500, .wobble = 5, .phase = 2}},
            .ce = {{0x0A, 0x30, 0x37, 18}, {0x1A, 0x00, 0xFF, 8}},
            .energy = {{.first = 3, .channels = 1, .perSecond = 50, .clearedBy = {{0x0080, 0}}},
                       {.first = 5, .channels = 1, .perSecond = 2, .clearedBy = {{0x0080, 0}}}},
            .ranges = kRanges,
            .settings = {{.first = 0x012C, .values = {7, 10, 80, 1, 20}}},
        },
    };
    return kinds;
}

} // namespace qv::sim
