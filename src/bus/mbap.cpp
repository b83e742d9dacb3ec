/*
 * Translates between RTU frames and Modbus TCP (MBAP) frames, and cuts MBAP frames out of a TCP
 * byte stream. encode writes the 7-byte header high byte first, then the PDU. fromRtu and toRtu
 * map an RTU address to the unit id and back, dropping or adding the CRC. Reader buffers fed bytes
 * and next() yields frames; a bad length stays until reset() or takeRest().
 */
#include "bus/mbap.h"
#include "bus/crc.h"

namespace qv::mbap {

namespace {

void put16(QByteArray &out, std::uint16_t v)
{
    out.append(static_cast<char>(v >> 8));
    out.append(static_cast<char>(v & 0xFF));
}

std::uint16_t get16(const QByteArray &b, qsizetype at)
{
    return static_cast<std::uint16_t>((static_cast<std::uint8_t>(b[at]) << 8) | static_cast<std::uint8_t>(b[at + 1]));
}

} // namespace

QByteArray encode(const Frame &frame)
{
    QByteArray out;
    out.reserve(headerSize + frame.pdu.size());
    put16(out, frame.transaction);
    put16(out, frame.protocol);
    // The length counts the unit id and the PDU: a 5-byte PDU gives 6.
    put16(out, static_cast<std::uint16_t>(frame.pdu.size() + 1));
    out.append(static_cast<char>(frame.unit));
    out += frame.pdu;
    return out;
}

QByteArray fromRtu(std::uint16_t transaction, const QByteArray &rtu)
{
    Frame f;
    f.transaction = transaction;
    f.unit = rtu.isEmpty() ? 0 : static_cast<std::uint8_t>(rtu[0]);
    // An 8-byte read request 01 03 00 00 00 02 plus its CRC gives a 5-byte PDU; an empty or short
    // frame keeps every byte after its address.
    f.pdu = rtu.size() > 3 && crcValid(rtu) ? rtu.mid(1, rtu.size() - 3) : rtu.mid(1);
    return encode(f);
}

QByteArray toRtu(std::uint8_t unit, const QByteArray &pdu)
{
    QByteArray rtu;
    rtu.reserve(pdu.size() + 3);
    rtu.append(static_cast<char>(unit));
    rtu += pdu;
    return withCrc(rtu);
}

std::optional<Frame> Reader::next()
{
    for (;;) {
        if (m_broken || m_buffer.size() < 6)
            return std::nullopt;
        const int length = get16(m_buffer, 4);
        // Under 2 there is no room for unit id and function code; the flag stays set, so next()
        // yields nothing until reset().
        if (length < 2 || length > maxLength) {
            m_broken = true;
            return std::nullopt;
        }
        if (m_buffer.size() < 6 + length)
            return std::nullopt;
        Frame f;
        f.transaction = get16(m_buffer, 0);
        f.protocol = get16(m_buffer, 2);
        f.unit = static_cast<std::uint8_t>(m_buffer[6]);
        f.pdu = m_buffer.mid(headerSize, length - 1);
        m_buffer.remove(0, 6 + length);
        // Skips the one frame that was only partly in hand when discard() ran.
        if (m_dropFirst) {
            m_dropFirst = false;
            continue;
        }
        return f;
    }
}

void Reader::discard()
{
    while (next()) {
    }
    if (m_broken)
        reset(); // nothing in hand can be framed: the next bytes start afresh
    else
        m_dropFirst = !m_buffer.isEmpty();
}

void Reader::reset()
{
    m_buffer.clear();
    m_broken = false;
    m_dropFirst = false;
}

QByteArray Reader::takeRest()
{
    const QByteArray rest = m_buffer;
    reset();
    return rest;
}

} // namespace qv::mbap
