#pragma once
#include <QByteArray>
#include <QList>
#include <cstdint>
#include <optional>

namespace qv::mbap {

// Modbus TCP framing (the MBAP header): transaction id, protocol id 0, the count of the bytes
// that follow, unit id, then the PDU (function code and data), all 16-bit fields high byte
// first. An RTU frame maps onto it one to one: its address is the unit id, the bytes between
// address and CRC are the PDU.

inline constexpr int headerSize = 7;   // transaction, protocol, length, unit
inline constexpr int maxLength = 254;  // unit id and a PDU of at most 253 bytes

struct Frame {
    std::uint16_t transaction = 0;
    std::uint16_t protocol = 0;
    std::uint8_t unit = 0;
    QByteArray pdu;
};

// The MBAP frame carrying an RTU frame (address, PDU, CRC): the CRC is left out. A frame that
// does not end in its CRC (one of the modules' own 0xCE frames carries it inside, with value
// bytes after it) goes whole after its address: no byte of it is lost.
QByteArray fromRtu(std::uint16_t transaction, const QByteArray &rtu);
// The RTU frame for a unit id and a PDU: address, PDU and their CRC.
QByteArray toRtu(std::uint8_t unit, const QByteArray &pdu);
QByteArray encode(const Frame &frame);

// Cuts whole frames out of a byte stream: a frame is whole once 6 + length bytes are in.
class Reader {
public:
    void feed(const QByteArray &bytes) { m_buffer += bytes; }
    // The next whole frame, or nullopt when the rest has not come yet or the stream is broken.
    std::optional<Frame> next();
    // The stream cannot be framed: a length outside 2..254. What remains is unusable.
    bool broken() const { return m_broken; }
    // Bytes in hand that make no whole frame yet.
    qsizetype pending() const { return m_buffer.size(); }
    // Drops every whole frame in hand; the frame still coming in is dropped once it is whole,
    // so the stream keeps its framing.
    void discard();
    // Forgets everything (a new connection).
    void reset();
    // Takes what remains of a broken stream, and starts afresh.
    QByteArray takeRest();

private:
    QByteArray m_buffer;
    bool m_broken = false;
    bool m_dropFirst = false;
};

} // namespace qv::mbap
