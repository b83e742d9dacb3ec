#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// Register decodings and number forms shared by every test panel. Pure functions: tests feed
// them register values and compare texts.
namespace qv::decode {

// A byte written as two upper-case hex digits with its top bit cleared: "80" -> "00",
// "FF" -> "7F", "7F" -> "7F". Texts below "80" (also shorter ones) come back unchanged.
QString hextobyte(const QString &hexdata);
// "-" when the byte text compares at or above "80", otherwise "+".
QString fuhao(const QString &hexdata);
// One register cell padded to two digits ("A" -> "0A").
QString pad2(const QString &cell);

// (high AND 0x7F) * 256 + low: 0 .. 32767.
int magnitude(std::uint8_t hi, std::uint8_t lo);
// The top bit is the sign, the rest the magnitude: 0x8005 -> -5.
int signMagnitude(std::uint8_t hi, std::uint8_t lo);
// Two's complement: 0xFFFB -> -5, 0x8005 -> -32763.
int twosComplement(std::uint8_t hi, std::uint8_t lo);
// Full unsigned 16-bit value.
inline int unsigned16(std::uint8_t hi, std::uint8_t lo) { return hi * 256 + lo; }
// 32-bit quantities from four bytes: ((b1 AND 0x7F) * 256 + b2) * 65536 + b3 * 256 + b4.
qint64 magnitude32(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4);

// Number forms. "0.0000" and "0.00" round to 4 and 2 decimals with a leading zero;
// shortest() is the plain decimal form without trailing zeros (62.5, 0.617, 125).
QString fixed4(double v);
QString fixed2(double v);
QString shortest(double v);
// The same forms appended to a text (whose buffer a caller may keep from one reading to the next).
void appendFixed4(QString &out, double v);
void appendFixed2(QString &out, double v);
void appendShortest(QString &out, double v);
// The decimal text without the leading zero of a fraction: 0.45 -> ".45", -0.5 -> "-.5", 1.5 -> "1.5".
QString bare(double v);
// A whole number with one leading blank for non-negative values (" 1", "-3"): the echo form.
QString blankNumber(qint64 v);

// Lenient numeric parse of a typed text: the leading number (blanks skipped, "&H"/"&O"
// prefixes honoured), 0 when the text does not begin with one.
double val(const QString &text);

// Round half to even, as the phase-code rule asks.
qint64 roundHalfEven(double v);

// Hex digits of one value, upper case: 0x42AAAA -> "42AAAA".
QString hexDigits(qint64 v);
// Two hex digits (any case) as one byte; false when the text is not exactly two hex digits.
bool parseHexByte(const QString &two, std::uint8_t *out);

} // namespace qv::decode
