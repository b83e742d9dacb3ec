// The AC modules with power loops: channel magnitudes in counts of full scale (10000),
// frequencies in 0.01 Hz, per loop the active power, power factor and reactive power (two's
// complement, counts of voltage range x current range), and 32-bit energy counters that count up
// and clear on their register write.
#include "sim/models.h"

namespace qv::sim {

const QList<Kind> &acPowerKinds()
{
    // 220 V on 250 V, 2.5 A on 5 A, 50.00 Hz; loops at 476 W, cos 0.866, 275 var (every second
    // loop's reactive power negative).
    static const QList<Kind> kinds = {
        {
            .name = "Ac8",
            .panel = "frmAc8",
            .models = {"56621H", "566299", "566279", "566219", "56605H", "56601H"},
            .live = {{.first = 0, .count = 4, .base = 8800, .wobble = 3, .phase = 0},
                     {.first = 4, .count = 4, .base = 5000, .wobble = 3, .phase = 4},
                     {.first = 8, .count = 2, .base = 5000, .wobble = 2, .phase = 40},
                     {.first = 10, .count = 6, .base = 3811, .wobble = 4, .phase = 10},
                     {.first = 16, .count = 6, .base = 8660, .wobble = 2, .phase = 16},
                     {.first = 22, .count = 6, .base = 2200, .wobble = 4, .phase = 22, .sign = LiveBlock::Alternating}},
            .ce = {{0x1A, 0x30, 0x30, 30}, {0x1A, 0x31, 0x31, 48}, {0x1A, 0x01, 0x08, 4}},
            .energy = {{.first = 0x001C, .channels = 6, .perSecond = 120, .clearedBy = {{0x00DF, 0x0000}}},
                       {.first = 0x0028, .channels = 6, .perSecond = 7, .clearedBy = {{0x00DF, 0x0000}}}},
        },
        {
            .name = "Ac16",
            .panel = "frmAc16",
            // 569079 opens frmAc24 (its first row in the dispatch) and is simulated there.
            .models = {"569099", "569019", "56901H"},
            .live = {{.first = 0, .count = 8, .base = 8800, .wobble = 3, .phase = 0},
                     {.first = 8, .count = 8, .base = 5000, .wobble = 3, .phase = 8},
                     {.first = 16, .count = 3, .base = 5000, .wobble = 2, .phase = 40},
                     {.first = 19, .count = 8, .base = 3811, .wobble = 4, .phase = 19},
                     {.first = 27, .count = 8, .base = 8660, .wobble = 2, .phase = 27},
                     {.first = 35, .count = 8, .base = 2200, .wobble = 4, .phase = 35, .sign = LiveBlock::Alternating}},
            .ce = {{0x1A, 0x30, 0x30, 30}, {0x1A, 0x31, 0x31, 48}, {0x1A, 0x01, 0x10, 4}},
            .energy = {{.first = 0x002B, .channels = 8, .perSecond = 120, .clearedBy = {{0x00E0, 0x0000}}},
                       {.first = 0x003B, .channels = 8, .perSecond = 7, .clearedBy = {{0x00E0, 0x0000}}}},
        },
        {
            .name = "Ac6Harmonic",
            .panel = "frmAc6Harmonic",
            .models = {"566011", "566091", "566071", "266011", "266091", "266071"},
            .live = {{.first = 0, .count = 3, .base = 8800, .wobble = 3, .phase = 0},
                     {.first = 3, .count = 3, .base = 5000, .wobble = 3, .phase = 3},
                     {.first = 6, .count = 3, .base = 5000, .wobble = 2, .phase = 40},
                     {.first = 9, .count = 3, .base = 3811, .wobble = 4, .phase = 9},
                     {.first = 12, .count = 3, .base = 8660, .wobble = 2, .phase = 12},
                     {.first = 15, .count = 1, .base = 3811, .wobble = 4, .phase = 15}, // per-phase mean, shown x3
                     {.first = 16, .count = 1, .base = 2200, .wobble = 4, .phase = 16},
                     {.first = 17, .count = 1, .base = 8660, .wobble = 2, .phase = 17},
                     {.first = 26, .count = 3, .base = 2200, .wobble = 4, .phase = 26},
                     {.first = 29, .count = 3, .base = 4400, .wobble = 4, .phase = 29}},
            .ce = {{0x1A, 0x31, 0x31, 60}, {0x1A, 0x6C, 0x7B, 6}, {0x2A, 0x00, 0xFF, 6}},
            // +kWh, -kWh, +kvarh, -kvarh, then +kWh of phases A, B, C.
            .energy = {{.first = 18, .channels = 1, .perSecond = 360, .clearedBy = {{0x0080, 0x0000}}},
                       {.first = 20, .channels = 1, .perSecond = 3, .clearedBy = {{0x0080, 0x0000}}},
                       {.first = 22, .channels = 1, .perSecond = 210, .clearedBy = {{0x0080, 0x0000}}},
                       {.first = 24, .channels = 1, .perSecond = 2, .clearedBy = {{0x0080, 0x0000}}},
                       {.first = 32, .channels = 3, .perSecond = 120, .clearedBy = {{0x0080, 0x0000}}}},
            .ranges = {{0x0053, Quantity::Voltage}, {0x0054, Quantity::Current}},
        },
    };
    return kinds;
}

} // namespace qv::sim
