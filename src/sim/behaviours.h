#pragma once
// What a module kind may do besides showing live values, each told as data in the kind's table
// (register addresses are the kind's own) and run by a small piece of module logic.
#include "sim/module.h"
#include <QList>
#include <QVector>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace qv::sim {

// A host write that sets `reg` to `value`.
struct RegisterWrite {
    int reg = 0;
    std::uint16_t value = 0;
};

// A 0xCE operation: its operation byte and first argument byte.
struct CeOperation {
    std::uint8_t op = 0;
    std::uint8_t arg = 0;
};

// 32-bit counters in register pairs (high register first; channel n at first + 2(n - 1)) that
// count up while the module is live, and fall to zero on the given writes or 0xCE operation.
// The count lives in the registers themselves, so a host that writes a pair sets the counter.
struct EnergyCounters {
    int first = 0;
    int channels = 0;
    int perSecond = 0; // counts added per second
    QList<RegisterWrite> clearedBy{};
    std::optional<CeOperation> clearedByOp{};
};

// Relay outputs, switched by coils (function 0x0F) or by control registers (a non-zero value
// closes, zero opens; the register keeps what was written). A coil write also sets the control
// register to `closedValue` or 0, and the status registers show every relay, relay n in bit
// (n - 1) % 16 of register status + (n - 1) / 16. -1: the module has no such registers.
struct Relays {
    int count = 0;
    int firstCoil = -1;
    int firstControl = -1;
    std::uint16_t closedValue = 0xFF00;
    int status = -1;
    // Where the status shows relay n: bit statusBits[n - 1] counted from bit 0 of register
    // `status`, 16 to a register; empty: bit n - 1.
    QList<int> statusBits{};
};

// A register whose written value becomes one of the module's rated ranges: the identity block
// (and 0x0024/0x0025 on four-character models) shows it afterwards.
enum class Quantity { Voltage, Current };
struct RangeRegister {
    int reg = 0;
    Quantity quantity = Quantity::Voltage;
};

// Settings registers with the values they hold when the module starts; they read back as written.
struct Settings {
    int first = 0;
    QList<std::uint16_t> values{};
};

// One alarm per channel: the channel's measured register (counts of full scale, 10000, bit 15
// dropped) is compared with a lower and an upper threshold in units of `countsPerUnit` counts
// (100: per cent of range) as the function code says: 0 off, 1 below the lower, 2 above the
// upper, 3 outside both, 4 between them. A channel whose function is not 0 drives relay n of the
// module's relays; `status` (bit per channel, as the relay status) shows which alarms are on.
struct Alarms {
    int channels = 0;
    int input = 0;
    int lower = 0;
    int upper = 0;
    int function = 0;
    int countsPerUnit = 100;
    int status = -1;
};

// The running logic of one behaviour on its module.
class Behaviour {
public:
    virtual ~Behaviour() = default;
    // Before a read is answered.
    virtual void refresh(Module &, qint64) {}
    virtual void registersWritten(Module &, int, int) {}
    virtual void coilsWritten(Module &, int, int) {}
    virtual void calibrated(Module &, const QByteArray &) {}
    // A host write to these registers is refused (Modbus exception) while this says so.
    virtual bool refusesWrite(const Module &, int, int) const { return false; }
};

class RelayBank final : public Behaviour {
public:
    explicit RelayBank(const Relays &relays);
    bool closed(int n) const { return n >= 1 && n <= m_closed.size() && m_closed[n - 1]; }
    // Relay n (from 1) closes or opens; the coil, control and status registers follow.
    void set(Module &m, int n, bool closed) { apply(m, n, closed, true); }
    void registersWritten(Module &m, int start, int count) override;
    void coilsWritten(Module &m, int first, int count) override;

private:
    void apply(Module &m, int n, bool closed, bool control);
    Relays m_d;
    QVector<bool> m_closed;
};

std::unique_ptr<Behaviour> energyBehaviour(const EnergyCounters &counters);
std::unique_ptr<Behaviour> rangeBehaviour(const RangeRegister &range);
// Relays may be null when the module has none: the alarms then only show in their status.
std::unique_ptr<Behaviour> alarmBehaviour(const Alarms &alarms, RelayBank *relays);
void applySettings(Module &m, const Settings &settings);

} // namespace qv::sim
