/*
 * Builds Modbus RTU request frames and reads typed bus addresses. The fixed eight-byte reads and
 * single writes are laid out in one stack buffer by twoWords; the other builders grow a QByteArray
 * from head and put16 and finish with withCrc. replyLength and isStandard tell the bus how long a
 * reply to a built request should be and whether its frame can be checked.
 */
#include "bus/frame.h"
#include "bus/crc.h"
#include "base/tr.h"

namespace qv {

// Only the trimmed text is parsed, as base-10; e.g. " 300 " parses but fails the range check with
// 300, while "abc" fails quoting the text as given.
AddressResult parseAddress(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (t.isEmpty() || !ok)
        return {std::nullopt, QvTr::tr("地址“%1”不是有效的数字，地址应为0～255之间的整数！").arg(text)};
    if (v < 0 || v > 255)
        return {std::nullopt, QvTr::tr("地址%1超出范围，地址应为0～255之间的整数！").arg(v)};
    return {static_cast<std::uint8_t>(v), {}};
}

namespace frame {
namespace {
// Registers and counts go high byte first, unlike the CRC, which withCrc appends low byte first.
void put16(QByteArray &f, std::uint16_t v)
{
    f.append(static_cast<char>(v >> 8));
    f.append(static_cast<char>(v & 0xFF));
}
QByteArray head(std::uint8_t address, std::uint8_t function)
{
    QByteArray f;
    f.reserve(16);
    f.append(static_cast<char>(address));
    f.append(static_cast<char>(function));
    return f;
}
} // namespace

namespace {
// Address, function, two 16-bit words and the CRC: the eight bytes of a read or a single write,
// built in place (a poll tick builds one per read).
QByteArray twoWords(std::uint8_t address, std::uint8_t function, std::uint16_t first, std::uint16_t second)
{
    // The last two slots are left for the CRC over the first six bytes, written low byte (c[1])
    // then high byte (c[0]).
    char b[8] = {static_cast<char>(address), static_cast<char>(function),
                 static_cast<char>(first >> 8), static_cast<char>(first & 0xFF),
                 static_cast<char>(second >> 8), static_cast<char>(second & 0xFF)};
    const auto c = crc16(QByteArrayView(b, 6));
    b[6] = static_cast<char>(c[1]);
    b[7] = static_cast<char>(c[0]);
    return QByteArray(b, 8);
}
} // namespace

QByteArray readHolding(std::uint8_t address, std::uint16_t start, std::uint16_t count)
{
    return twoWords(address, ReadHolding, start, count);
}

QByteArray writeSingle(std::uint8_t address, std::uint16_t reg, std::uint16_t value)
{
    return twoWords(address, WriteSingle, reg, value);
}

QByteArray writeMultiple(std::uint8_t address, std::uint16_t start, const QList<std::uint16_t> &values)
{
    QByteArray data;
    for (auto v : values)
        put16(data, v);
    return writeMultipleBytes(address, start, data);
}

QByteArray writeMultipleBytes(std::uint8_t address, std::uint16_t start, const QByteArray &bytes)
{
    QByteArray f = head(address, WriteMultiple);
    put16(f, start);
    // The register count is the byte count halved, then the byte count itself follows as one byte;
    // e.g. 4 data bytes give count 2 and byte count 4.
    put16(f, static_cast<std::uint16_t>(bytes.size() / 2));
    f.append(static_cast<char>(bytes.size()));
    f.append(bytes);
    return withCrc(f);
}

QByteArray writeCoils(std::uint8_t address, std::uint16_t first, std::uint16_t count, const QByteArray &coilBytes)
{
    QByteArray f = head(address, WriteCoils);
    put16(f, first);
    put16(f, count);
    f.append(static_cast<char>(coilBytes.size()));
    f.append(coilBytes);
    return withCrc(f);
}

QByteArray calibration(std::uint8_t address, const QByteArray &operation)
{
    return raw(address, Calibration, operation);
}

QByteArray raw(std::uint8_t address, std::uint8_t function, const QByteArray &payload)
{
    QByteArray f = head(address, function);
    f.append(payload);
    return withCrc(f);
}

bool isStandard(std::uint8_t function)
{
    return function == ReadHolding || function == WriteSingle || function == WriteMultiple || function == WriteCoils;
}

int replyLength(const QByteArray &request)
{
    // A frame this short has no function byte to go by.
    if (request.size() < 2)
        return 0;
    switch (static_cast<std::uint8_t>(request[1])) {
    case ReadHolding:
        // Address, function, byte count, two bytes per register and two CRC bytes; e.g. a read of
        // 8 registers expects 5 + 16 = 21 bytes. The count sits at offset 4, so at least six bytes
        // are needed.
        return request.size() >= 6 ? 5 + 2 * be16(request, 4) : 0;
    case WriteSingle:
    case WriteMultiple:
    case WriteCoils:
        // These replies echo address, function and two 16-bit words, plus the CRC.
        return 8;
    default:
        return 0;
    }
}

} // namespace frame
} // namespace qv
