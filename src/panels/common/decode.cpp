#include "panels/common/decode.h"
#include <charconv>
#include <algorithm>
#include <cmath>
#include <string>

namespace qv::decode {

namespace {
int hexValue(QChar c);
// A byte text at or above "80": two hex digits with the top bit set. Shorter texts lie below.
bool topBit(const QString &hexdata) { return hexdata.size() >= 2 && hexValue(hexdata[0]) >= 8; }
} // namespace

QString hextobyte(const QString &hexdata)
{
    if (!topBit(hexdata))
        return hexdata;
    return QString::number(hexValue(hexdata[0]) - 8) + hexdata.mid(1);
}

QString fuhao(const QString &hexdata) { return topBit(hexdata) ? QStringLiteral("-") : QStringLiteral("+"); }

QString pad2(const QString &cell) { return cell.size() >= 2 ? cell : QString(2 - cell.size(), QLatin1Char('0')) + cell; }

int magnitude(std::uint8_t hi, std::uint8_t lo) { return (hi & 0x7F) * 256 + lo; }

int signMagnitude(std::uint8_t hi, std::uint8_t lo)
{
    const int m = magnitude(hi, lo);
    return (hi & 0x80) ? -m : m;
}

int twosComplement(std::uint8_t hi, std::uint8_t lo)
{
    const int raw = hi * 256 + lo;
    return (hi & 0x80) ? raw - 65536 : raw;
}

qint64 magnitude32(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4)
{
    return qint64((b1 & 0x7F) * 256 + b2) * 65536 + b3 * 256 + b4;
}

namespace {
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// `decimals` places of the exact binary value, as Qt's 'f' formatting writes them: std::to_chars
// rounds the same way except at an exact tie, which Qt rounds away from zero and to_chars to even.
// A tie ends its exact expansion at the digit after the last place, so forty more places tell it
// from a value merely close to one (for the magnitudes the panels show).
QString fixedFast(double v, int decimals)
{
    if (!std::isfinite(v) || std::fabs(v) >= 1e15 || (v != 0 && std::fabs(v) < 1e-20))
        return QString::number(v, 'f', decimals);
    // A tie times 2 x 10^decimals is an odd whole number, and below 2^53 that product is exact:
    // any other product there shows the value is no tie (the usual case, without the longer
    // expansion).
    static constexpr double twice[] = {2, 2e1, 2e2, 2e3, 2e4, 2e5, 2e6, 2e7, 2e8, 2e9};
    char buf[128];
    if (decimals >= 0 && decimals < 10) {
        const double t = v * twice[decimals];
        if (std::fabs(t) < 0x1p53 && (t != std::nearbyint(t) || std::fmod(std::fabs(t), 2.0) != 1.0)) {
            const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
            if (ec == std::errc())
                return QString::fromLatin1(buf, end - buf);
        }
    }
    const int longer = decimals + 41;
    const auto [lend, lec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, longer);
    if (lec != std::errc())
        return QString::number(v, 'f', decimals);
    const char *end = lend;
    const char *point = std::find(static_cast<const char *>(buf), end, '.');
    const char *next = point + 1 + decimals; // the first place dropped
    const bool tie = *next == '5' && std::all_of(next + 1, end, [](char c) { return c == '0'; });
    if (!tie) {
        const auto [shortEnd, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        return QString::fromLatin1(buf, shortEnd - buf);
    }
    // Cut after the kept places and add one unit in the last of them to the magnitude.
    std::string s(static_cast<const char *>(buf), decimals > 0 ? next : point);
    int i = static_cast<int>(s.size()) - 1;
    for (; i >= 0 && s[i] != '-'; --i) {
        if (s[i] == '.')
            continue;
        if (s[i] != '9') {
            ++s[i];
            break;
        }
        s[i] = '0';
    }
    if (i < 0 || s[i] == '-')
        s.insert(static_cast<std::size_t>(i + 1), 1, '1');
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// The digits of the whole number r (|r| < 1e15) with a point set in before its last `decimals`
// digits and a minus sign when r is below zero, written backwards to end; their start.
char *wholeWithPoint(double r, int decimals, char *end)
{
    char *p = end;
    auto digits = static_cast<unsigned long long>(std::fabs(r));
    for (int i = 0; i < decimals; ++i, digits /= 10)
        *--p = char('0' + digits % 10);
    if (decimals)
        *--p = '.';
    do
        *--p = char('0' + digits % 10);
    while (digits /= 10);
    if (r < 0)
        *--p = '-';
    return p;
}

constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The usual reading: v x 10^decimals rounded to a whole number r, when the product lies clearly
// nearer to r than to any other whole number. The product is off the exact one by at most half a
// unit in its last place (|x| x 2^-53), so the exact value rounds to r as well; a product nearer
// to a half than that margin goes the long way. The digits of r with the point set in (a value
// that rounds to zero shows without a minus sign: -0.0 is not below zero).
bool appendFixedByWholeNumber(QString &out, double v, int decimals)
{
    if (decimals < 0 || decimals >= 10 || !std::isfinite(v))
        return false;
    const double x = v * kPowers[decimals];
    if (!(std::fabs(x) < 1e15))
        return false;
    const double r = std::nearbyint(x);
    if (!(std::fabs(x - r) < 0.5 - std::fabs(x) * 0x1p-50))
        return false;
    char buf[32];
    const char *p = wholeWithPoint(r, decimals, buf + sizeof buf);
    out.append(QLatin1StringView(p, buf + sizeof buf - p));
    return true;
}

void appendFixed(QString &out, double v, int decimals)
{
    if (appendFixedByWholeNumber(out, v, decimals))
        return;
    QString s = fixedFast(v, decimals);
    // A value that rounds to zero shows without a minus sign.
    if (s.startsWith(QLatin1Char('-')) && s.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        s.remove(0, 1);
    out.append(s);
}

// shortest() beyond the fast way: fifteen significant digits in plain decimal form.
QString shortestLong(double v)
{
    char buf[64];
    // std::to_chars writes the same %.15g text as QString::number(v, 'g', 15), many times faster.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    QString s = r.ec == std::errc() ? QString::fromLatin1(buf, int(r.ptr - buf)) : QString::number(v, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        const int exp10 = v == 0 ? 0 : int(std::floor(std::log10(std::fabs(v))));
        s = QString::number(v, 'f', std::clamp(14 - exp10, 0, 30));
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}
} // namespace

void appendFixed4(QString &out, double v) { appendFixed(out, v, 4); }
void appendFixed2(QString &out, double v) { appendFixed(out, v, 2); }
QString fixed4(double v)
{
    QString s;
    appendFixed(s, v, 4);
    return s;
}
QString fixed2(double v)
{
    QString s;
    appendFixed(s, v, 2);
    return s;
}

void appendShortest(QString &out, double v)
{
    if (!std::isfinite(v)) {
        out.append(QLatin1Char('0'));
        return;
    }
    // Fifteen significant digits hide the binary noise of the scalings (6170 * 5 / 10000 = 0.617).
    // The fast way, for the usual readings: the fewest decimals k (up to nine) for which an integer
    // r with r / 10^k == v exists. That text reads back as v, and with at most fifteen significant
    // digits it is the fifteen-digit rounding too (decimals of fifteen digits lie further apart than
    // a double's spacing), with no trailing zeros (one would have allowed k - 1).
    for (int k = 0; k < 10; ++k) {
        const double r = std::nearbyint(v * kPowers[k]);
        if (std::fabs(r) >= 1e15)
            break;
        if (r / kPowers[k] != v)
            continue;
        if (r == 0) {
            out.append(QLatin1Char('0'));
            return;
        }
        char buf[32];
        const char *p = wholeWithPoint(r, k, buf + sizeof buf);
        out.append(QLatin1StringView(p, buf + sizeof buf - p));
        return;
    }
    out.append(shortestLong(v));
}

QString shortest(double v)
{
    QString s;
    appendShortest(s, v);
    return s;
}

QString bare(double v)
{
    QString s = shortest(v);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

QString blankNumber(qint64 v) { return v >= 0 ? QLatin1Char(' ') + QString::number(v) : QString::number(v); }

double val(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    auto skipBlanks = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') || text[i] == QLatin1Char('\n')
                         || text[i] == QLatin1Char('\r')))
            ++i;
    };
    skipBlanks();
    if (i + 1 < n && text[i] == QLatin1Char('&')) {
        const QChar kind = text[i + 1].toUpper();
        const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (base) {
            i += 2;
            qint64 v = 0;
            int digits = 0;
            while (i < n) {
                const int d = hexValue(text[i]);
                if (d < 0 || d >= base)
                    break;
                v = v * base + d;
                ++digits;
                ++i;
            }
            // A 16-bit hex literal with its top bit set reads negative, as a typed &HFFFF does.
            if (base == 16 && digits <= 4 && v >= 0x8000)
                v -= 0x10000;
            return double(v);
        }
    }
    QString num;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        num += text[i];
        ++i;
    }
    bool dot = false, digit = false;
    while (i < n) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            num += c;
            digit = true;
        } else if (c == QLatin1Char('.') && !dot) {
            num += c;
            dot = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            // blanks inside a number are skipped
        } else {
            break;
        }
        ++i;
    }
    if (!digit)
        return 0;
    if (i < n && (text[i].toUpper() == QLatin1Char('E') || text[i].toUpper() == QLatin1Char('D'))) {
        int j = i + 1;
        QString e = QStringLiteral("e");
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            e += text[j++];
        bool any = false;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            e += text[j++];
            any = true;
        }
        if (any)
            num += e;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

qint64 roundHalfEven(double v) { return qint64(std::nearbyint(v)); }

QString hexDigits(qint64 v) { return QString::number(v, 16).toUpper(); }

bool parseHexByte(const QString &two, std::uint8_t *out)
{
    if (two.size() != 2 || hexValue(two[0]) < 0 || hexValue(two[1]) < 0)
        return false;
    *out = static_cast<std::uint8_t>(hexValue(two[0]) * 16 + hexValue(two[1]));
    return true;
}

} // namespace qv::decode
