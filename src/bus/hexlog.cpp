#include "bus/hexlog.h"

namespace qv::hexlog {
namespace {
QString two(unsigned char b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }
} // namespace

QString cell(unsigned char byte) { return QString::number(byte, 16).toUpper(); }

QString spaced(const QByteArray &bytes)
{
    QString s;
    for (char c : bytes)
        s += two(static_cast<unsigned char>(c)) + QLatin1Char(' ');
    return s;
}

QString leadingBlank(const QByteArray &bytes)
{
    QString s;
    for (char c : bytes)
        s += QLatin1Char(' ') + two(static_cast<unsigned char>(c));
    return s;
}

QString leadingBlankUnpadded(const QByteArray &bytes)
{
    QString s;
    for (char c : bytes)
        s += QLatin1Char(' ') + cell(static_cast<unsigned char>(c));
    return s;
}

QString packed(const QByteArray &bytes)
{
    QString s;
    for (char c : bytes)
        s += two(static_cast<unsigned char>(c));
    return s;
}

} // namespace qv::hexlog
