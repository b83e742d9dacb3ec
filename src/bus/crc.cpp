#include "bus/crc.h"

namespace qv {
namespace {

struct Tables {
    std::array<std::uint8_t, 256> hi{};
    std::array<std::uint8_t, 256> lo{};
};

// The two tables of the table-driven routine are generated from the polynomial: entry i is the
// bitwise CRC step of i, split into the byte that goes to the running low byte (hi table) and
// the byte that becomes the new high byte (lo table).
const Tables &tables()
{
    static const Tables t = [] {
        Tables r;
        for (int i = 0; i < 256; ++i) {
            std::uint16_t c = static_cast<std::uint16_t>(i);
            for (int b = 0; b < 8; ++b)
                c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0xA001) : static_cast<std::uint16_t>(c >> 1);
            r.hi[i] = static_cast<std::uint8_t>(c & 0xFF);
            r.lo[i] = static_cast<std::uint8_t>(c >> 8);
        }
        return r;
    }();
    return t;
}

} // namespace

std::uint8_t crcTableHi(int index) { return tables().hi[static_cast<std::size_t>(index & 0xFF)]; }
std::uint8_t crcTableLo(int index) { return tables().lo[static_cast<std::size_t>(index & 0xFF)]; }

std::array<std::uint8_t, 2> crc16(QByteArrayView data)
{
    const Tables &t = tables();
    std::uint8_t hi = 0xFF, lo = 0xFF;
    for (char ch : data) {
        const std::uint8_t i = lo ^ static_cast<std::uint8_t>(ch);
        lo = hi ^ t.hi[i];
        hi = t.lo[i];
    }
    // The running "lo" register holds the low-order byte of the CRC value.
    return {hi, lo};
}

QByteArray withCrc(QByteArray frame)
{
    const auto c = crc16(frame);
    frame.append(static_cast<char>(c[1]));
    frame.append(static_cast<char>(c[0]));
    return frame;
}

bool crcValid(QByteArrayView frame)
{
    if (frame.size() < 3)
        return false;
    const auto c = crc16(frame.first(frame.size() - 2));
    return static_cast<std::uint8_t>(frame[frame.size() - 2]) == c[1]
        && static_cast<std::uint8_t>(frame[frame.size() - 1]) == c[0];
}

} // namespace qv
