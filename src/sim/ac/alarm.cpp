// The acquisition modules with alarm relays. Each relay's alarm watches a channel against two
// thresholds in per cent of range as its function code says; the settings read back as written,
// relays follow their coils and control registers and show in the relay status.
#include "sim/models.h"

namespace qv::sim {

namespace {

QList<std::uint16_t> repeat(int n, std::uint16_t v) { return QList<std::uint16_t>(n, v); }

// Relays 1-8 in the high byte of the first status register, 9-16 in its low byte, 17-24 in the
// low byte of the second.
QList<int> groupedStatusBits()
{
    QList<int> l;
    for (int n = 1; n <= 24; ++n)
        l << (n <= 8 ? n + 7 : n <= 16 ? n - 9 : n - 1);
    return l;
}

} // namespace

const QList<Kind> &acAlarmKinds()
{
    static const QList<Kind> kinds = {
        {
            // Frequency, total voltage, six currents and their loops; energies in four groups of
            // six pairs; seven relays watching the total voltage and the six currents.
            .name = "Alarm6",
            .panel = "frmAlarm6",
            .models = {"566029", "566021"},
            .voltageRange = 400,
            .currentRange = 5,
            .live = {{.first = 0, .count = 1, .base = 5000, .wobble = 2, .phase = 40},
                     {.first = 1, .count = 1, .base = 8800, .wobble = 3, .phase = 1},
                     {.first = 2, .count = 6, .base = 8500, .step = 50, .wobble = 3, .phase = 2},
                     {.first = 8, .count = 6, .base = 3800, .wobble = 4, .phase = 8},
                     {.first = 14, .count = 6, .base = 9000, .wobble = 2, .phase = 14},
                     {.first = 20, .count = 6, .base = 1500, .wobble = 4, .phase = 20}},
            // The sweep's frame 1A 32 00 ch-1 answers 65 bytes with channel ch's reading after
            // the address and 0xCE.
            .ce = {{0x0A, 0x30, 0x30, 38}, {0x1A, 0x31, 0x31, 16}, {0x1A, 0x32, 0x32, 65}, {0x1A, 0x01, 0x18, 5}},
            .energy = {{.first = 0x001A, .channels = 6, .perSecond = 100, .clearedBy = {{0x00E0, 0x0000}}},
                       {.first = 0x0026, .channels = 6, .perSecond = 40, .clearedBy = {{0x00E0, 0x0000}}},
                       {.first = 0x0032, .channels = 6, .perSecond = 3, .clearedBy = {{0x00E0, 0x0000}}},
                       {.first = 0x003E, .channels = 6, .perSecond = 1, .clearedBy = {{0x00E0, 0x0000}}}},
            .relays = Relays{.count = 7, .firstCoil = 0x00C8, .firstControl = 0x0148, .closedValue = 0xFF00, .status = 0x004A},
            // Over-range delay 1, hysteresis 10, relay parameters 10, thresholds 10 % and 90 %,
            // alarms off.
            .settings = {{.first = 0x012A, .values = QList<std::uint16_t>{1, 10} + repeat(7, 10) + repeat(7, 10) + repeat(7, 90) + repeat(7, 0)}},
            .alarms = Alarms{.channels = 7, .input = 1, .lower = 0x0133, .upper = 0x013A, .function = 0x0141},
            .ceReadings = {{.op = 0x1A, .arg = 0x32, .argByte = 5, .first = 1}},
        },
        {
            // 24 channels, each with an upper threshold, a function code and a second (lower)
            // threshold, and a relay; relay status in two registers at 0x0018.
            .name = "Alarm24",
            .panel = "frmAlarm24",
            .models = {"H56750", "H56970"},
            .live = {{.first = 0, .count = 24, .base = 6000, .step = 100, .wobble = 3, .phase = 0}},
            .ce = {{0x0A, 0x30, 0x31, 38}, {0x1A, 0x32, 0x33, 38}, {0x1A, 0x01, 0x18, 5}},
            .relays = Relays{.count = 24, .firstCoil = 0x00C8, .firstControl = 0x00C8, .closedValue = 0xFF00, .status = 0x0018,
                             .statusBits = groupedStatusBits()},
            .settings = {{.first = 0x0061, .values = {2}},
                         {.first = 0x0064, .values = repeat(24, 90) + repeat(24, 0) + repeat(24, 10)}},
            .alarms = Alarms{.channels = 24, .input = 0, .lower = 0x0094, .upper = 0x0064, .function = 0x007C},
        },
    };
    return kinds;
}

} // namespace qv::sim
