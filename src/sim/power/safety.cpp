// The three-phase electrical-safety modules: the three-phase meter block (registers 0 to 15, 250 V
// and 5 A ranges), four energy counters (16 to 23), per-phase reactive and apparent power, the
// residual current, harmonic distortions in 0.1 %, temperatures in 0.1 °C, wiring and phase
// sequence, vector sums, line voltages. The wired modules switch two relays at 0x0130/0x0131 and
// report them in registers 45 and 46 (the modules with a fourth temperature report their switch
// inputs instead); the wireless ones add six analog inputs (0.001) and four resistances (0.01 Ω).
// Their calibration set is 0xCE 0xAA 0x55 with a code byte.
#include "sim/models.h"

namespace qv::sim {

namespace {

// Replies of CE AA 55 code: residual current 24 bytes, rated value 80, temperature points 3.
const QList<CeReply> kSafetyCalibration = {
    {.op = 0xAA, .argFrom = 0x55, .argTo = 0x55, .length = 24, .argByte = 4, .shortest = 5},
    {.op = 0xAA, .argFrom = 0xAA, .argTo = 0xAA, .length = 80, .argByte = 4, .shortest = 5},
    {.op = 0xAA, .argFrom = 0x00, .argTo = 0x01, .length = 3, .argByte = 4, .shortest = 5},
    {.op = 0xAA, .argFrom = 0x20, .argTo = 0x5F, .length = 3, .argByte = 4, .shortest = 5},
    {.op = 0x1A, .argFrom = 0x6C, .argTo = 0x7B, .length = 6},
};

// Registers 0 to 40 of every safety module: 220 V, 2.5 A at the 45° point, 50 Hz, 550 VA per
// phase, 0.01 A residual current, 2.5 % and 4 % distortion, about 25 °C.
QList<LiveBlock> threePhase()
{
    return {{.first = 0, .count = 3, .base = 8800, .wobble = 3},
            {.first = 3, .count = 3, .base = 5000, .wobble = 3, .phase = 3},
            {.first = 6, .count = 3, .base = 3111, .wobble = 3, .phase = 6},
            {.first = 9, .count = 3, .base = 7071, .wobble = 2, .phase = 9},
            {.first = 12, .count = 2, .base = 3111, .wobble = 3, .phase = 12},
            {.first = 14, .count = 1, .base = 7071, .wobble = 2, .phase = 14},
            {.first = 15, .count = 1, .base = 5000, .wobble = 2, .phase = 40},
            {.first = 24, .count = 3, .base = 3111, .wobble = 3, .phase = 24},
            {.first = 27, .count = 4, .base = 4400, .wobble = 3, .phase = 27},
            {.first = 31, .count = 1, .base = 20, .wobble = 2, .phase = 31},
            {.first = 32, .count = 3, .base = 25, .wobble = 1, .phase = 32},
            {.first = 35, .count = 3, .base = 40, .wobble = 1, .phase = 35},
            {.first = 38, .count = 3, .base = 250, .step = 5, .wobble = 2, .phase = 38}};
}

// Line voltages of 380 V (register 47 on).
LiveBlock lineVoltages() { return {.first = 47, .count = 3, .base = 15242, .wobble = 3, .phase = 47}; }

const QList<RangeRegister> kRanges = {{0x0053, Quantity::Voltage}, {0x0054, Quantity::Current}};

EnergyCounters energies() { return {.first = 16, .channels = 4, .perSecond = 40, .clearedBy = {{0x0010, 0}}}; }

// Wired modules with relay states in 45 and 46 (relay 1 bit 0 of 45, relay 2 bit 0 of 46).
Kind wired()
{
    Kind k{
        .name = "Safety3p",
        .panel = "frmSafety3p",
        .models = {"565795", "561795"},
        .live = threePhase(),
        .ce = kSafetyCalibration,
        .energy = {energies()},
        .relays = Relays{.count = 2, .firstControl = 0x0130, .closedValue = 0xFF00, .status = 45, .statusBits = {0, 16}},
        .ranges = kRanges,
        // Four-wire wiring (0x34), positive sequence (0).
        .settings = {{.first = 41, .values = {0x0034, 0x0000}}},
    };
    k.live += {{.first = 43, .count = 1, .base = 30, .wobble = 2, .phase = 43},
               {.first = 44, .count = 1, .base = 20, .wobble = 2, .phase = 44},
               {.first = 59, .count = 1, .base = 500, .wobble = 1, .phase = 59},
               lineVoltages()};
    return k;
}

// Wired modules with a fourth temperature in 41: the states move up by one register and 46 holds
// the switch inputs.
Kind fourTemperatures()
{
    Kind k{
        .name = "Safety3pT4",
        .panel = "frmSafety3p",
        .models = {"5657B5", "5657B9", "5617B5", "5617B9"},
        .live = threePhase(),
        .ce = kSafetyCalibration,
        .energy = {energies()},
        .relays = Relays{.count = 2, .firstControl = 0x0130, .closedValue = 0xFF00},
        .ranges = kRanges,
        .settings = {{.first = 42, .values = {0x0034, 0x0000}}, {.first = 46, .values = {0x0005}}},
    };
    k.live += {{.first = 41, .count = 1, .base = 265, .wobble = 2, .phase = 41},
               {.first = 44, .count = 1, .base = 30, .wobble = 2, .phase = 44},
               {.first = 45, .count = 1, .base = 20, .wobble = 2, .phase = 45},
               {.first = 59, .count = 1, .base = 500, .wobble = 1, .phase = 59},
               lineVoltages()};
    return k;
}

// The wireless multifunction module: no relays; switch inputs in 42, wiring 43, sequence 44.
Kind wireless()
{
    Kind k{
        .name = "Safety3pWireless",
        .panel = "frmSafety3pWireless",
        .models = {"065785"},
        .live = threePhase(),
        .ce = kSafetyCalibration,
        .energy = {energies()},
        .ranges = kRanges,
        .settings = {{.first = 42, .values = {0x0003, 0x0034, 0x0000}}},
    };
    // 4 to 9 (analog inputs, 0.001) and 100 to 130 Ω (0.01).
    k.live += {{.first = 41, .count = 1, .base = 265, .wobble = 2, .phase = 41},
               {.first = 45, .count = 1, .base = 30, .wobble = 2, .phase = 45},
               {.first = 46, .count = 1, .base = 20, .wobble = 2, .phase = 46},
               lineVoltages(),
               {.first = 59, .count = 6, .base = 4000, .step = 1000, .wobble = 3, .phase = 59},
               {.first = 65, .count = 4, .base = 10000, .step = 1000, .wobble = 3, .phase = 65}};
    return k;
}

} // namespace

const QList<Kind> &safetyKinds()
{
    static const QList<Kind> kinds = {wired(), fourTemperatures(), wireless()};
    return kinds;
}

} // namespace qv::sim
