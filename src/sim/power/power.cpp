// The power meters: voltages and currents in counts of full scale (10000, bit 15 dropped),
// frequency in 0.01 Hz, powers as signed counts of Vr x Ir, power factors in 0.0001 (0.7071:
// the 45° test point), energies as 32-bit counters in register pairs that count while the
// module is live and fall to zero on the clearing write. Readings wobble by a few counts.
#include "sim/models.h"

namespace qv::sim {

namespace {
// The 0xCE replies of the multi-channel calibration set.
const QList<CeReply> kMultiChannel = {{0x0A, 0x30, 0x31, 38}, {0x1A, 0x32, 0x33, 38}, {0x1A, 0x37, 0x37, 8},
                                      {0x1A, 0x01, 0x18, 8},  {0x2A, 0x18, 0x18, 8},  {0x2A, 0x41, 0x58, 8}};
// The 0xCE replies of the one-circuit three-phase set (that of the six-channel AC module).
const QList<CeReply> kOneCircuit = {{0x0A, 0x30, 0x30, 16}, {0x0A, 0x31, 0x31, 22}, {0x1A, 0x31, 0x31, 16},
                                    {0x1A, 0x6C, 0x7B, 6},  {0x2A, 0x00, 0xFF, 6}};
// The one-circuit set without the zero commands.
const QList<CeReply> kRedeclared = {{0x1A, 0x31, 0x31, 16}, {0x1A, 0x6C, 0x7B, 6}, {0x2A, 0x00, 0xFF, 6}};
// The 0xCE replies of the loop panels.
const QList<CeReply> kLoops = {{0x0A, 0x30, 0x31, 38}, {0x1A, 0x32, 0x33, 38}, {0x1A, 0x37, 0x37, 8},
                               {0x1A, 0x01, 0x18, 5},  {0x2A, 0x41, 0x4C, 8}};

// The per-phase three-phase meter.
Kind perPhaseMeter()
{
    // Registers 0-2 hold the phase voltages, 3-5 the currents and 6 the frequency, followed by
    // powers at 3111 and power factors at 7071. 3111 is 220 V × 2.5 A × 0.7071 ≈ 389 W over the
    // 250 V × 5 A = 1250 full-scale product. The energy pairs fill 16-23 and 30-35, on either side
    // of the live block at 24-26, and both counter sets share the clearing entry 0x0080/0. The
    // ranges sit at 0x0053/0x0054, identity base 0x0050 plus 3 and 4, where Module::setRanges
    // writes them.
    return {
        .name = "Power3pPerPhase",
        .panel = "frmPower3pPerPhase",
        .models = {"566017"},
        .voltageRange = 250,
        .currentRange = 5,
        .live = {{.first = 0, .count = 3, .base = 8800, .wobble = 3},
                 {.first = 3, .count = 3, .base = 5000, .wobble = 3, .phase = 3},
                 {.first = 6, .count = 1, .base = 5000, .wobble = 2, .phase = 40},
                 {.first = 7, .count = 3, .base = 3111, .wobble = 3, .phase = 6},
                 {.first = 10, .count = 3, .base = 7071, .wobble = 2, .phase = 9},
                 {.first = 13, .count = 2, .base = 3111, .wobble = 3, .phase = 12},
                 {.first = 15, .count = 1, .base = 7071, .wobble = 2, .phase = 14},
                 {.first = 24, .count = 3, .base = 3111, .wobble = 3, .phase = 24}},
        .ce = kOneCircuit,
        .energy = {{.first = 16, .channels = 4, .perSecond = 40, .clearedBy = {{0x0080, 0}}},
                   {.first = 30, .channels = 3, .perSecond = 20, .clearedBy = {{0x0080, 0}}}},
        .ranges = {{0x0053, Quantity::Voltage}, {0x0054, Quantity::Current}},
    };
}

// A six-channel AC module re-declared as 566159 (the AC panel's model rewrite): it measures as
// the per-phase meter, but its zero commands answer the plain echo.
Kind redeclaredPerPhase()
{
    // Copies the whole per-phase kind, so panel, ranges, live blocks and energy counters stay
    // identical; only the name, model list and calibration table change.
    Kind k = perPhaseMeter();
    k.name = "Power3pPerPhase6159";
    k.models = {"566159"};
    // kRedeclared keeps the 0x1A and 0x2A entries of kOneCircuit and drops both 0x0A ones.
    k.ce = kRedeclared;
    return k;
}

} // namespace

// Built once on first call and returned by reference, so the nine kinds last for the program's
// run. Voltage counts are reading over range times 10000: Power3pLoop's 6111 is 22/36 on its 36 V
// range, and Power3pLine's 9500 is 380/400.
const QList<Kind> &powerKinds()
{
    // A power count is V × I × factor over the Vr × Ir product. For Power1p12, 200 × 15 × 0.7071 /
    // (220 × 30) gives 3214, and its current step of 100 counts (0.3 A) adds 200 × 0.3 × 0.7071 /
    // 6600, about 64, per channel. For Power1p12B, 220 × 0.32 × 0.7071 / 8000 gives its step of
    // 62. For Power1p7 at the 60° point, 220 × 2.5 × 0.5 / 1250 gives 2200, and the sine part
    // 0.866 gives 3810.
    static const QList<Kind> kinds = {
        {
            .name = "Power1p12",
            .panel = "frmPower1p12",
            .models = {"H56915", "H56605"},
            .voltageRange = 220,
            .currentRange = 30,
            // 200 V on the 220 V range, 50 Hz, currents from 15 A, powers at the 45° point.
            .live = {{.first = 0, .count = 1, .base = 9091, .wobble = 3},
                     {.first = 1, .count = 1, .base = 5000, .wobble = 2, .phase = 40},
                     {.first = 2, .count = 12, .base = 5000, .step = 100, .wobble = 3, .phase = 3},
                     {.first = 14, .count = 12, .base = 3214, .step = 64, .wobble = 3, .phase = 20},
                     {.first = 26, .count = 12, .base = 7071, .wobble = 2, .phase = 30}},
            .ce = {{0x0A, 0x30, 0x31, 38}, {0x1A, 0x32, 0x33, 38}, {0x2A, 0x00, 0xFF, 8}, {0x1A, 0x00, 0xFF, 8}},
            .energy = {{.first = 38, .channels = 12, .perSecond = 40, .clearedBy = {{0x0090, 0}}}},
        },
        {
            .name = "Power1pMulti",
            .panel = "frmPower1pMulti",
            .models = {"569729"},
            .voltageRange = 250,
            .currentRange = 10,
            .live = {{.first = 0, .count = 1, .base = 5},
                     {.first = 1, .count = 1, .base = 5000, .wobble = 2, .phase = 40},
                     {.first = 2, .count = 1, .base = 8800, .wobble = 3},
                     {.first = 3, .count = 12, .base = 5000, .step = 100, .wobble = 3, .phase = 3},
                     {.first = 15, .count = 12, .base = 3111, .step = 62, .wobble = 3, .phase = 20},
                     {.first = 27, .count = 12, .base = 7071, .wobble = 2, .phase = 30},
                     {.first = 39, .count = 12, .base = 3111, .step = 62, .wobble = 3, .phase = 50, .sign = LiveBlock::Alternating}},
            .ce = kMultiChannel,
            .energy = {{.first = 51, .channels = 12, .perSecond = 40, .clearedBy = {{0x00E0, 0}}}},
            .relays = Relays{.count = 2, .firstControl = 0x00E8, .closedValue = 0x000F},
            .settings = {{.first = 0x004F, .values = {0}}},
        },
        {
            .name = "Power1p12B",
            .panel = "frmPower1p12B",
            .models = {"H56755", "567557", "59655J"},
            .voltageRange = 250,
            .currentRange = 32,
            .live = {{.first = 0, .count = 1, .base = 5000, .wobble = 2, .phase = 40},
                     {.first = 1, .count = 12, .base = 8800, .wobble = 3},
                     {.first = 13, .count = 12, .base = 5000, .step = 100, .wobble = 3, .phase = 3},
                     {.first = 25, .count = 12, .base = 3111, .step = 62, .wobble = 3, .phase = 20},
                     {.first = 37, .count = 12, .base = 7071, .wobble = 2, .phase = 30}},
            .ce = {{0x0A, 0x30, 0x31, 38}, {0x1A, 0x32, 0x33, 38}, {0x1A, 0x37, 0x37, 8}, {0x1A, 0x01, 0x18, 5}, {0x2A, 0x41, 0x58, 6}},
            .energy = {{.first = 49, .channels = 12, .perSecond = 40, .clearedBy = {{0x00E0, 0}}}},
        },
        {
            .name = "Power1p7",
            .panel = "frmPower1p7",
            .models = {"566359"},
            .voltageRange = 250,
            .currentRange = 5,
            // 60° test point: power factors 0.5.
            .live = {{.first = 0, .count = 7, .base = 8800, .wobble = 3},
                     {.first = 7, .count = 7, .base = 5000, .step = 100, .wobble = 3, .phase = 3},
                     {.first = 14, .count = 1, .base = 5000, .wobble = 2, .phase = 40},
                     {.first = 15, .count = 7, .base = 2200, .step = 44, .wobble = 3, .phase = 20},
                     {.first = 22, .count = 7, .base = 5000, .wobble = 2, .phase = 30},
                     {.first = 29, .count = 7, .base = 3810, .step = 76, .wobble = 3, .phase = 50}},
            .ce = {{0x0A, 0x30, 0x30, 42}, {0x0A, 0x31, 0x31, 38}, {0x1A, 0x32, 0x33, 38}, {0x1A, 0x37, 0x37, 8},
                   {0x1A, 0x01, 0x18, 5},  {0x2A, 0x41, 0x47, 8}},
            .energy = {{.first = 36, .channels = 14, .perSecond = 40, .clearedBy = {{0x00E0, 0}}}},
        },
        {
            .name = "Power3pLine",
            .panel = "frmPower3pLine",
            .models = {"561915", "561995"},
            .voltageRange = 400,
            .currentRange = 50,
            .live = {{.first = 0, .count = 3, .base = 9500, .wobble = 3},
                     {.first = 3, .count = 3, .base = 5000, .wobble = 3, .phase = 3},
                     {.first = 6, .count = 3, .base = 3535, .wobble = 3, .phase = 6},
                     {.first = 9, .count = 3, .base = 7071, .wobble = 2, .phase = 9},
                     {.first = 12, .count = 2, .base = 3535, .wobble = 3, .phase = 12},
                     {.first = 14, .count = 1, .base = 7071, .wobble = 2, .phase = 14},
                     {.first = 15, .count = 1, .base = 5000, .wobble = 2, .phase = 40}},
            .ce = kOneCircuit,
            .energy = {{.first = 16, .channels = 4, .perSecond = 40, .clearedBy = {{0x0080, 0}}}},
        },
        perPhaseMeter(),
        redeclaredPerPhase(),
        {
            .name = "Power3pLoop",
            .panel = "frmPower3pLoop",
            .models = {"563729", "563529", "563589"},
            .voltageRange = 36,
            .currentRange = 5,
            .live = {{.first = 0, .count = 1, .base = 3},
                     {.first = 1, .count = 1, .base = 5000, .wobble = 2, .phase = 40},
                     {.first = 2, .count = 3, .base = 6111, .wobble = 3},
                     {.first = 5, .count = 12, .base = 5000, .step = 50, .wobble = 3, .phase = 5},
                     {.first = 17, .count = 8, .base = 1528, .step = 10, .wobble = 3, .phase = 17},
                     {.first = 25, .count = 4, .base = 5000, .wobble = 2, .phase = 25},
                     {.first = 29, .count = 4, .base = 3055, .wobble = 3, .phase = 29},
                     {.first = 65, .count = 12, .base = 1528, .step = 10, .wobble = 3, .phase = 65},
                     // Registers 80-87 are the identity block of a standard module: only the
                     // first three per-phase power factors and the last one are live there.
                     {.first = 77, .count = 3, .base = 5000, .wobble = 2, .phase = 77},
                     {.first = 88, .count = 1, .base = 5000, .wobble = 2, .phase = 88}},
            .ce = kLoops,
            .energy = {{.first = 33, .channels = 16, .perSecond = 40, .clearedBy = {{0x00E0, 0}}}},
            .relays = Relays{.count = 2, .firstControl = 0x00E8, .closedValue = 0x000F},
        },
        {
            .name = "Power3pLoop4",
            .panel = "frmPower3pLoop4",
            .models = {"565959", "36595H", "56595H"},
            .voltageRange = 36,
            .currentRange = 5,
            .live = {{.first = 0, .count = 24, .base = 6111, .step = 0, .wobble = 3},
                     {.first = 24, .count = 4, .base = 1528, .wobble = 3, .phase = 24},
                     {.first = 36, .count = 12, .base = 1528, .wobble = 3, .phase = 36},
                     {.first = 48, .count = 1, .base = 5000, .wobble = 2, .phase = 48},
                     {.first = 49, .count = 4, .base = 2646, .wobble = 3, .phase = 49},
                     {.first = 53, .count = 4, .base = 5000, .wobble = 2, .phase = 53}},
            .ce = kLoops,
            .energy = {{.first = 28, .channels = 4, .perSecond = 40, .clearedBy = {{0x00E0, 0}}}},
        },
    };
    // In every kind the first energy pair starts right after the last live register below it.
    // Power1p12 is live to 37 with counters from 38, and Power3pLoop is live to 32 with counters
    // at 33-64 and live again from 65. Counters and wobbling readings therefore never share a
    // register.
    return kinds;
}

// Hands only the power table to makeKindModule, so the relay and safety kinds, kept in their own
// lists, are not searched here. As the models.h contract says, a code no power kind lists yields
// nullptr.
std::unique_ptr<Module> makePowerModule(std::uint8_t address, const QString &model, Block block)
{
    return makeKindModule(powerKinds(), address, model, block);
}

} // namespace qv::sim
