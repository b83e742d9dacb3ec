/*
 * Simulates the AC acquisition modules. A table maps each model code to one of five register
 * layouts, and makeAcModule builds an AcModule only for codes in that table. The module fills its
 * registers once at construction and again on every refresh while live, using fixed bases plus a
 * small wobble from the simulated time, so repeated reads differ slightly. Calibration frames pass
 * through the base class for logging and tester replies, then get an echo block whose length
 * depends on layout, operation byte and argument byte.
 */
#include "sim/models.h"
#include <QHash>
#include <cmath>

namespace qv::sim {
namespace {

enum class AcKind { Ac6, Ac14, Ac16A, Ac24, Ac24H };

const QHash<QString, AcKind> &acModels()
{
    // Built once on first use. Lookups are exact and case-sensitive, so an unknown or differently
    // cased code finds nothing and makeAcModule returns nullptr.
    static const QHash<QString, AcKind> m = {
        {"566079", AcKind::Ac6},   {"566099", AcKind::Ac6},   {"566019", AcKind::Ac6},   {"569519", AcKind::Ac14},
        {"56905A", AcKind::Ac16A}, {"56907A", AcKind::Ac16A}, {"567519", AcKind::Ac24},  {"567517", AcKind::Ac24},
        {"569079", AcKind::Ac24},  {"56977A", AcKind::Ac24},  {"569779", AcKind::Ac24},  {"577599", AcKind::Ac24},
        {"36751H", AcKind::Ac24H}, {"56751H", AcKind::Ac24H}, {"56757H", AcKind::Ac24H}, {"56757W", AcKind::Ac24H},
        {"56759H", AcKind::Ac24H},
    };
    return m;
}

// A multi-channel AC acquisition module: per-channel RMS magnitudes in counts of full scale
// (10000), the mains frequency of each converter in 0.01 Hz, harmonic content in 0.01 %, phase
// sequence, and on the 14-channel module a block of signed values at 0x0024.
class AcModule final : public Module {
public:
    // Sets the 250 V and 5 A ranges in the identity block, then fills at time zero so the
    // registers hold readings before the first refresh.
    AcModule(std::uint8_t address, const QString &model, Block block, AcKind kind) : Module(address, model, block), m_kind(kind)
    {
        setRanges(250, 5);
        fill(0);
    }

    void setLive(bool live) { m_live = live; }

    // A frozen module skips fill, so values written by the host or a test stay put until it goes
    // live again.
    void refresh(qint64 nowMs) override
    {
        if (m_live)
            fill(nowMs);
    }

    std::optional<QByteArray> calibration(const QByteArray &request) override
    {
        // The base logs the request and answers a block the tester set, if any.
        const auto base = Module::calibration(request);
        // A base reply that differs from the plain six-byte echo must be a tester-chosen block, so
        // it wins; otherwise the kind's own reply length decides.
        if (base && *base != echoBlock(request, 6))
            return base;
        const int length = replyLength(request);
        // Operations the kind does not list, and frames shorter than six bytes, keep the base
        // six-byte echo.
        if (length <= 0)
            return base;
        return echoBlock(request, length);
    }

private:
    // Slow wobble of a few counts, different per register, so readings look alive.
    static std::uint16_t around(int base, qint64 nowMs, int index)
    {
        // The wobble stays within ±3 counts, and each index shifts the phase by 0.9 rad so
        // neighbouring registers do not move together. At nowMs 0 and index 0 the sine is 0 and
        // the base comes back unchanged.
        const double w = 3.0 * std::sin(double(nowMs) / 1700.0 + index * 0.9);
        return static_cast<std::uint16_t>(std::clamp(base + int(std::lround(w)), 0, 0x7FFF));
    }

    void channels(int count, int first, int step, qint64 now)
    {
        // Register i reads first + step × i before wobble; Ac14 channel 13 is 5000 + 100 × 13 =
        // 6300.
        for (int i = 0; i < count; ++i)
            setReg(i, around(first + step * i, now, i));
    }

    void frequencies(int reg, int count, qint64 now)
    {
        // 5000 is 50.00 Hz. The wobble indices start at 40 so these registers drift apart from the
        // channel registers.
        for (int i = 0; i < count; ++i)
            setReg(reg + i, around(5000, now, 40 + i));
    }

    void harmonics(int count, qint64 now)
    {
        // Harmonics start at 0x023C and rise 0.05 % per register from 1.50 %; the 24th reads 150 +
        // 5 × 23 = 265, that is 2.65 %.
        for (int i = 0; i < count; ++i)
            setReg(0x023C + i, around(150 + 5 * i, now, 80 + i));
    }

    void fill(qint64 now)
    {
        switch (m_kind) {
        case AcKind::Ac6:
            // 220 V on a 250 V range, 2.5 A on a 5 A range, 50.00 Hz.
            for (int i = 0; i < 3; ++i)
                setReg(i, around(8800, now, i));
            for (int i = 3; i < 6; ++i)
                setReg(i, around(5000, now, i));
            frequencies(6, 1, now);
            break;
        case AcKind::Ac14:
            // Fourteen channels at 0-13, then seven frequencies at 14-20.
            channels(14, 5000, 100, now);
            frequencies(14, 7, now);
            // Signed values, alternately positive and negative (two's complement).
            for (int i = 0; i < 13; ++i) {
                const int v = around(2000 + 10 * i, now, 20 + i);
                // Odd entries store 65536 − v, the 16-bit form of −v: with v = 2010 at i = 1 the
                // register reads 63526.
                setReg(0x0024 + i, static_cast<std::uint16_t>(i % 2 ? 65536 - v : v));
            }
            break;
        case AcKind::Ac16A:
            channels(16, 6000, 50, now);
            // Registers 16-23 are held at zero, between the sixteen channels and the three
            // frequencies at 24-26.
            for (int i = 16; i < 24; ++i)
                setReg(i, 0);
            frequencies(24, 3, now);
            harmonics(24, now);
            break;
        case AcKind::Ac24:
            channels(24, 7000, 20, now);
            break;
        case AcKind::Ac24H:
            channels(24, 7000, 20, now);
            frequencies(24, 4, now);
            for (int i = 28; i < 32; ++i)
                setReg(i, 1); // phase sequence A-B-C
            harmonics(24, now);
            break;
        }
    }

    // Bytes of the reply block each calibration operation answers with, by module.
    int replyLength(const QByteArray &request) const
    {
        // Byte 2 is the operation and byte 3 its argument, so a frame under six bytes gets no
        // length of its own.
        if (request.size() < 6)
            return 0;
        const auto op = static_cast<std::uint8_t>(request[2]);
        const auto arg = static_cast<std::uint8_t>(request[3]);
        // Per-channel operation: 0x1A with argument 1 to 24. It is tested only after the kind's
        // named arguments fail to match, and Ac6 never uses it.
        const bool channel = op == 0x1A && arg >= 1 && arg <= 24;
        switch (m_kind) {
        case AcKind::Ac6:
            if (op == 0x0A)
                return arg == 0x30 ? 16 : arg == 0x31 ? 22 : 0;
            if (op == 0x1A)
                return arg == 0x31 ? 16 : (arg >= 0x6C && arg <= 0x7B) ? 6 : 0;
            return op == 0x2A ? 6 : 0;
        case AcKind::Ac14:
            if (op == 0x0A && arg == 0x30)
                return 42;
            if (op == 0x1A)
                return (arg == 0x32 || arg == 0x33) ? 21 : arg == 0x37 ? 8 : channel ? 5 : 0;
            return 0;
        case AcKind::Ac16A:
            if (op == 0x1A)
                return arg == 0x30 ? 30 : arg == 0x31 ? 72 : channel ? 4 : 0;
            return 0;
        case AcKind::Ac24:
            if (op == 0x0A)
                return (arg == 0x30 || arg == 0x31) ? 38 : 0;
            if (op == 0x1A)
                return (arg == 0x32 || arg == 0x33) ? 38 : arg == 0x37 ? 8 : channel ? 5 : 0;
            return 0;
        case AcKind::Ac24H:
            if (op == 0x1A)
                return arg == 0x30 ? 30 : arg == 0x31 ? 96 : (arg == 0x32 || arg == 0x33) ? 48 : channel ? 5 : 0;
            return 0;
        }
        return 0;
    }

    AcKind m_kind;
    bool m_live = true;
};

} // namespace

std::unique_ptr<Module> makeAcModule(std::uint8_t address, const QString &model, Block block)
{
    const auto it = acModels().constFind(model);
    if (it == acModels().constEnd())
        return nullptr;
    return std::make_unique<AcModule>(address, model, block, *it);
}

bool setAcLive(Module *module, bool live)
{
    // dynamic_cast yields null for a null or non-AC module, which reports false and changes
    // nothing.
    auto *ac = dynamic_cast<AcModule *>(module);
    if (!ac)
        return false;
    ac->setLive(live);
    return true;
}

} // namespace qv::sim
