#include "bus/mbtcplink.h"
#include "bus/frame.h"
#include <utility>

namespace qv {

void MbtcpLink::write(const QByteArray &bytes)
{
    if (!isUp() || bytes.isEmpty())
        return;
    const quint16 transaction = m_next++;
    const auto unit = static_cast<std::uint8_t>(bytes[0]);
    if (unit == 0 || unit == BroadcastAddress) {
        m_awaited.reset();
        m_broadcast = transaction;
    } else {
        m_awaited = Awaited{transaction, unit};
    }
    send(mbap::fromRtu(transaction, bytes));
}

bool MbtcpLink::takeIn()
{
    if (!isUp())
        return false;
    m_reader.feed(m_socket.readAll());
    const qsizetype before = m_out.size();
    while (const auto f = m_reader.next()) {
        if (m_broadcast && f->transaction == *m_broadcast)
            continue; // nobody awaits a reply to a broadcast
        QByteArray rtu = mbap::toRtu(f->unit, f->pdu);
        const bool answers = m_awaited && f->protocol == 0 && f->transaction == m_awaited->transaction
                             && f->unit == m_awaited->unit;
        if (!answers)
            rtu[rtu.size() - 1] = static_cast<char>(rtu[rtu.size() - 1] ^ 0xFF);
        m_out += rtu;
    }
    // A length no frame can have: the stream cannot be framed any more. Its bytes go to the bus
    // as they are (they fail its checks), and framing starts afresh with the next bytes.
    if (m_reader.broken())
        m_out += m_reader.takeRest();
    return m_out.size() > before;
}

void MbtcpLink::arrived()
{
    if (takeIn())
        emit readyRead();
}

QByteArray MbtcpLink::readAll()
{
    takeIn();
    return std::exchange(m_out, {});
}

void MbtcpLink::discard()
{
    if (!isUp())
        return;
    peek();
    m_reader.feed(m_socket.readAll());
    m_reader.discard(); // a reply still coming in is dropped once whole: the framing holds
    m_out.clear();
}

void MbtcpLink::restart()
{
    m_reader.reset();
    m_out.clear();
    m_awaited.reset();
    m_broadcast.reset();
}

} // namespace qv
