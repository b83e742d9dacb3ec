// The multi-channel AC acquisition modules: per-channel RMS magnitudes in counts of full scale
// (10000), the mains frequency of each converter in 0.01 Hz, harmonic content in 0.01 %, the
// phase sequence, and on the 14-channel module a block of signed values at 0x0024. Readings
// wobble by three counts.
#include "sim/models.h"

namespace qv::sim {

namespace {
// The single-channel calibration of channels 1 to 24.
constexpr std::uint8_t FirstChannel = 0x01, LastChannel = 0x18;
} // namespace

const QList<Kind> &acKinds()
{
    static const QList<Kind> kinds = {
        {
            .name = "Ac6",
            .panel = "frmAc6",
            .models = {"566079", "566099", "566019"},
            // 220 V on a 250 V range, 2.5 A on a 5 A range, 50.00 Hz.
            .live = {{.first = 0, .count = 3, .base = 8800, .wobble = 3, .phase = 0},
                     {.first = 3, .count = 3, .base = 5000, .wobble = 3, .phase = 3},
                     {.first = 6, .count = 1, .base = 5000, .wobble = 3, .phase = 40}},
            .ce = {{0x0A, 0x30, 0x30, 16},
                   {0x0A, 0x31, 0x31, 22},
                   {0x1A, 0x31, 0x31, 16},
                   {0x1A, 0x6C, 0x7B, 6},
                   {0x2A, 0x00, 0xFF, 6}},
        },
        {
            .name = "Ac14",
            .panel = "frmAc14",
            .models = {"569519"},
            .live = {{.first = 0, .count = 14, .base = 5000, .step = 100, .wobble = 3, .phase = 0},
                     {.first = 14, .count = 7, .base = 5000, .wobble = 3, .phase = 40},
                     {.first = 0x0024, .count = 13, .base = 2000, .step = 10, .wobble = 3, .phase = 20,
                      .sign = LiveBlock::Alternating}},
            .ce = {{0x0A, 0x30, 0x30, 42},
                   {0x1A, 0x32, 0x33, 21},
                   {0x1A, 0x37, 0x37, 8},
                   {0x1A, FirstChannel, LastChannel, 5}},
        },
        {
            .name = "Ac16A",
            .panel = "frmAc16A",
            .models = {"56905A", "56907A"},
            .live = {{.first = 0, .count = 16, .base = 6000, .step = 50, .wobble = 3, .phase = 0},
                     {.first = 16, .count = 8, .base = 0},
                     {.first = 24, .count = 3, .base = 5000, .wobble = 3, .phase = 40},
                     {.first = 0x023C, .count = 24, .base = 150, .step = 5, .wobble = 3, .phase = 80}},
            .ce = {{0x1A, 0x30, 0x30, 30}, {0x1A, 0x31, 0x31, 72}, {0x1A, FirstChannel, LastChannel, 4}},
        },
        {
            .name = "Ac24",
            .panel = "frmAc24",
            .models = {"567519", "567517", "569079", "56977A", "569779", "577599"},
            .live = {{.first = 0, .count = 24, .base = 7000, .step = 20, .wobble = 3, .phase = 0}},
            .ce = {{0x0A, 0x30, 0x31, 38},
                   {0x1A, 0x32, 0x33, 38},
                   {0x1A, 0x37, 0x37, 8},
                   {0x1A, FirstChannel, LastChannel, 5}},
        },
        {
            .name = "Ac24H",
            .panel = "frmAc24H",
            .models = {"36751H", "56751H", "56757H", "56757W", "56759H"},
            .live = {{.first = 0, .count = 24, .base = 7000, .step = 20, .wobble = 3, .phase = 0},
                     {.first = 24, .count = 4, .base = 5000, .wobble = 3, .phase = 40},
                     {.first = 28, .count = 4, .base = 1}, // phase sequence A-B-C
                     {.first = 0x023C, .count = 24, .base = 150, .step = 5, .wobble = 3, .phase = 80}},
            .ce = {{0x1A, 0x30, 0x30, 30},
                   {0x1A, 0x31, 0x31, 96},
                   {0x1A, 0x32, 0x33, 48},
                   {0x1A, FirstChannel, LastChannel, 5}},
        },
    };
    return kinds;
}

std::unique_ptr<Module> makeAcModule(std::uint8_t address, const QString &model, Block block)
{
    return makeKindModule(acKinds(), address, model, block);
}

} // namespace qv::sim
