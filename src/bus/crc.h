#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>

namespace qv {

// Modbus CRC-16 (reflected polynomial 0xA001, start 0xFFFF, no final XOR).
// Returns {high byte, low byte}; on the wire the low byte goes first.
std::array<std::uint8_t, 2> crc16(QByteArrayView data);

// The table bytes of the table-driven routine, index 0..255.
std::uint8_t crcTableHi(int index);
std::uint8_t crcTableLo(int index);

// Appends the CRC to a frame, low byte first.
QByteArray withCrc(QByteArray frame);

// True when the last two bytes of the frame are the CRC of the bytes before them.
bool crcValid(QByteArrayView frame);

} // namespace qv
