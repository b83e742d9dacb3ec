// The battery-string monitor of 24 cells: the string block at 0x01FF (temperature 2 and the
// string current signed, total voltage and temperature 1), the cell voltages in mV from 0x0203,
// the current range at 0x5006 in units of 10 A and the baud-rate code at 0x1016, both reading
// back as written.
#include "sim/models.h"

namespace qv::sim {

namespace {

constexpr int kFirstCell = 0x0203;

// The monitor answers the battery scan's identity read from its first cell register on; it
// keeps its bus address in that register's low byte, under a high byte of 0x0E, so cell 1 reads
// a plausible 3.584 to 3.839 V and the module stays at its address.
class FirstCellAddress final : public Behaviour {
public:
    void refresh(Module &m, qint64) override
    {
        m.setReg(kFirstCell, static_cast<std::uint16_t>(0x0E00 | (m.reg(kFirstCell) & 0xFF)));
    }
};

} // namespace

const QList<Kind> &batteryKinds()
{
    static const QList<Kind> kinds = {
        {
            .name = "Battery24",
            .panel = "frmBattery24",
            .models = {"517519"},
            // 25 °C and 24.5 °C, 88.8 V over the string, 12.5 A, cells 2-24 near 3.7 V.
            .live = {{.first = 0x01FF, .count = 1, .base = 2500, .wobble = 20, .phase = 0},
                     {.first = 0x0200, .count = 1, .base = 8880, .wobble = 5, .phase = 1},
                     {.first = 0x0201, .count = 1, .base = 125, .wobble = 2, .phase = 2},
                     {.first = 0x0202, .count = 1, .base = 2450, .wobble = 20, .phase = 3},
                     {.first = kFirstCell + 1, .count = 23, .base = 3690, .step = 1, .wobble = 4, .phase = 4}},
            .settings = {{.first = 0x5006, .values = {20}}, {.first = 0x1016, .values = {3}}},
            .own = {[] { return std::unique_ptr<Behaviour>(std::make_unique<FirstCellAddress>()); }},
        },
    };
    return kinds;
}

} // namespace qv::sim
