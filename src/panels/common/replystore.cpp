/*
 * Keeps poll reply bytes in a buffer that only grows, each reply overwriting it from the first
 * cell, and reads them back by 1-based cell, with 0 or empty text outside it.
 */
#include "panels/common/replystore.h"
#include "bus/hexlog.h"
#include <algorithm>

namespace qv::panel {

void ReplyStore::store(const QByteArray &data)
{
    if (m_bytes.size() < data.size())
        m_bytes.resize(data.size(), '\0');
    std::copy(data.begin(), data.end(), m_bytes.begin());
}

std::uint8_t ReplyStore::byte(int k) const
{
    return k >= 1 && k <= m_bytes.size() ? static_cast<std::uint8_t>(m_bytes[k - 1]) : 0;
}

QString ReplyStore::cell(int k) const
{
    return k >= 1 && k <= m_bytes.size() ? hexlog::cell(byte(k)) : QString();
}

} // namespace qv::panel
