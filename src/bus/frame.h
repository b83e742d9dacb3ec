#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace qv {

// Function codes in use on the bus.
enum Function : std::uint8_t {
    ReadHolding = 0x03,
    WriteSingle = 0x06,
    WriteCoils = 0x0F,
    WriteMultiple = 0x10,
    Calibration = 0xCE, // the modules' own function
};

// The address modules treat as "everyone listening".
inline constexpr std::uint8_t BroadcastAddress = 250;

// A bus address typed or stored as decimal text. Only 0..255 can be framed; anything else
// (empty, not a number, out of range) is refused with a message the operator can read.
struct AddressResult {
    std::optional<std::uint8_t> address;
    QString error;
};
AddressResult parseAddress(const QString &text);

namespace frame {

// Every builder returns the whole frame with its CRC appended (low byte first).
QByteArray readHolding(std::uint8_t address, std::uint16_t start, std::uint16_t count);
QByteArray writeSingle(std::uint8_t address, std::uint16_t reg, std::uint16_t value);
QByteArray writeMultiple(std::uint8_t address, std::uint16_t start, const QList<std::uint16_t> &values);
// 0x10 with the data bytes given as they go on the wire (count = bytes / 2).
QByteArray writeMultipleBytes(std::uint8_t address, std::uint16_t start, const QByteArray &bytes);
QByteArray writeCoils(std::uint8_t address, std::uint16_t first, std::uint16_t count, const QByteArray &coilBytes);
// Address, 0xCE, then the operation bytes as given.
QByteArray calibration(std::uint8_t address, const QByteArray &operation);
// Address, any function, payload, CRC.
QByteArray raw(std::uint8_t address, std::uint8_t function, const QByteArray &payload);

// Length a well-formed reply to this request has (0 when the function has no fixed reply shape).
int replyLength(const QByteArray &request);
// True for the standard functions whose replies are checked (CRC, address, function).
bool isStandard(std::uint8_t function);

} // namespace frame

// Big-endian 16-bit value at a byte offset of a reply.
inline std::uint16_t be16(const QByteArray &b, qsizetype offset)
{
    return static_cast<std::uint16_t>((static_cast<std::uint8_t>(b[offset]) << 8) | static_cast<std::uint8_t>(b[offset + 1]));
}

} // namespace qv
