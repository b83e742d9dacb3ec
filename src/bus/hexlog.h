#pragma once
#include <QByteArray>
#include <QString>

namespace qv::hexlog {

// The four ways frames and replies are written in a panel's display box (upper-case digits).
QString spaced(const QByteArray &bytes);              // "01 06 0A "
QString leadingBlank(const QByteArray &bytes);        // " 01 06 0A"
QString leadingBlankUnpadded(const QByteArray &bytes); // " 1 6 A"
QString packed(const QByteArray &bytes);              // "01060A"

// One byte as upper-case hex, without a leading zero ("A", "1F") — the register text cells.
QString cell(unsigned char byte);

} // namespace qv::hexlog
