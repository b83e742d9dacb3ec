#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace qv::panel {

// The data bytes of the last good poll reply, numbered from 1, kept between ticks. Every block
// writes its bytes from cell 1 on; cells it does not reach keep what an earlier block left.
class ReplyStore {
public:
    void store(const QByteArray &data);
    void clear() { m_bytes.clear(); }
    std::uint8_t byte(int k) const; // 1-based; 0 for a cell never filled
    std::uint8_t hi(int reg) const { return byte(2 * reg + 1); }
    std::uint8_t lo(int reg) const { return byte(2 * reg + 2); }
    bool has(int reg, int count = 1) const { return 2 * (reg + count) <= m_bytes.size(); }
    QString cell(int k) const;      // hex text without leading zero, as the windows keep it
    int size() const { return int(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace qv::panel
