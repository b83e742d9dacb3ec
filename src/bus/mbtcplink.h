#pragma once
#include "bus/mbap.h"
#include "bus/tcplink.h"
#include <optional>

namespace qv {

// A bus behind a Modbus TCP gateway ("mbtcp://HOST[:PORT]", port 502 unless given): the
// gateway speaks Modbus TCP on the network and RTU on its RS-485 side. The bus goes on writing
// and reading RTU frames; the link translates.
//
// A request goes out as an MBAP frame with the next transaction id, the frame's address as unit
// id and the bytes between address and CRC as PDU. A reply is handed back as the RTU frame the
// bus expects: unit id, PDU and a CRC computed over them, so the bus judges it as it judges a
// reply off the line. A reply that answers another transaction or another unit is handed back
// with its CRC spoilt: the bus fails it (Corrupt), and it is never taken for a good one. A
// broadcast (address 0 or 250) awaits nothing; a gateway's word on it is dropped.
class MbtcpLink final : public NetLink {
    Q_OBJECT
public:
    explicit MbtcpLink(const Address &address, int connectMs = defaultConnectMs, QObject *parent = nullptr)
        : NetLink(address, connectMs, parent) {}

    void write(const QByteArray &bytes) override;
    qint64 bytesAvailable() const override { return m_out.size(); } // RTU bytes ready to read
    QByteArray readAll() override;
    void discard() override;
    void collect() override { peek(); }

    // The transaction id the next request gets.
    quint16 nextTransaction() const { return m_next; }

protected:
    void arrived() override;
    void restart() override;

private:
    // Reads the socket and turns every whole MBAP frame into RTU bytes; true when some came.
    bool takeIn();
    struct Awaited {
        quint16 transaction;
        std::uint8_t unit;
    };
    QByteArray m_out;
    mbap::Reader m_reader;
    quint16 m_next = 1;
    std::optional<Awaited> m_awaited;
    std::optional<quint16> m_broadcast; // the transaction of the last broadcast
};

} // namespace qv
