#pragma once
// A module kind as a table: the model codes it answers for, the window that tests it, its live
// values, its 0xCE reply lengths and the behaviours it is composed of. The family files
// (sim/ac/, later sim/power/, sim/dc/, sim/special/) hold the tables.
#include "sim/behaviours.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qv::sim {

// Live values of a run of registers: register first + i shows base + step x i, moving by up to
// `wobble` counts on a slow sine whose phase is (phase + i) x 0.9, so neighbours differ. With
// Alternating signs the 2nd, 4th, ... register shows its value negative (two's complement).
struct LiveBlock {
    enum Sign { Positive, Alternating };
    int first = 0;
    int count = 1;
    int base = 0;
    int step = 0;
    int wobble = 0;
    int phase = 0;
    Sign sign = Positive;
};

// Reply length of the 0xCE operations with operation byte `op` and a first argument byte from
// argFrom to argTo.
struct CeReply {
    std::uint8_t op = 0;
    std::uint8_t argFrom = 0;
    std::uint8_t argTo = 0;
    int length = 6;
    // The request byte (0-based, the address is byte 0) that argFrom..argTo name: 3, the first
    // argument byte, unless the operation's code comes later (0xCE 0xAA 0x55 code).
    int argByte = 3;
    // The shortest request body (address and 0xCE included) the row answers: the dialects
    // without the trailing 0x52 0x53 send five bytes, some frames four before their CRC.
    int shortest = 6;
    // The byte after the argument, for dialects that name the channel there.
    std::uint8_t nextFrom = 0;
    std::uint8_t nextTo = 0xFF;
};

// A 0xCE operation whose reply carries a reading: the two bytes after the address and 0xCE
// hold register first + the request's byte `argByte` (0-based, the address is byte 0).
struct CeReading {
    std::uint8_t op = 0;
    std::uint8_t arg = 0;
    int argByte = 0;
    int first = 0;
};

struct Kind {
    QString name{};
    QString panel{};     // the window that tests it ("frmAc6")
    QStringList models{};
    int voltageRange = 250;
    int currentRange = 5;
    QList<LiveBlock> live{};
    // First matching row wins; any other operation (and a request shorter than the row asks for)
    // is answered with the six-byte echo.
    QList<CeReply> ce{};
    QList<EnergyCounters> energy{};
    std::optional<Relays> relays{};
    QList<RangeRegister> ranges{};
    QList<Settings> settings{};
    std::optional<Alarms> alarms{};
    // The family's own module logic beyond the behaviours above, made afresh for each module.
    QList<std::function<std::unique_ptr<Behaviour>()>> own{};
    QList<CeReading> ceReadings{};
};

// A module that runs its kind's table.
class KindModule final : public Module {
public:
    KindModule(std::uint8_t address, const QString &model, Block block, const Kind &kind);

    const Kind &kind() const { return m_kind; }
    QString panel() const override { return m_kind.panel; }
    void refresh(qint64 nowMs) override;
    void afterWrite(int start, int count) override;
    bool writable(int start, int count) const override;
    // Bytes of the block the kind answers this 0xCE request with.
    int replyLength(const QByteArray &request) const;

protected:
    std::optional<QByteArray> calibrate(const QByteArray &request) override;

private:
    void fill(qint64 nowMs);

    const Kind &m_kind;
    std::vector<std::unique_ptr<Behaviour>> m_behaviours; // relays first, alarms last
};

// The module of the kind among `kinds` that knows the model code; nullptr when none does.
std::unique_ptr<Module> makeKindModule(const QList<Kind> &kinds, std::uint8_t address, const QString &model, Block block);

} // namespace qv::sim
