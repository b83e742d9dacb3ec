#include "bus/hexlog.h"

namespace qv::hexlog {
namespace {

constexpr char16_t kDigits[] = u"0123456789ABCDEF";

// Every form is one pass over the bytes into a string reserved once: the display boxes of some
// panels log a reply on every poll tick.
enum class Blank { None, Before, After };

QString render(const QByteArray &bytes, Blank blank, bool padded)
{
    QString s(bytes.size() * 3, Qt::Uninitialized);
    QChar *out = s.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (blank == Blank::Before)
            *out++ = QLatin1Char(' ');
        if (padded || b >= 0x10)
            *out++ = QChar(kDigits[b >> 4]);
        *out++ = QChar(kDigits[b & 0x0F]);
        if (blank == Blank::After)
            *out++ = QLatin1Char(' ');
    }
    s.truncate(out - s.constData());
    return s;
}

} // namespace

QString cell(unsigned char byte) { return render(QByteArray(1, static_cast<char>(byte)), Blank::None, false); }

QString spaced(const QByteArray &bytes) { return render(bytes, Blank::After, true); }

QString leadingBlank(const QByteArray &bytes) { return render(bytes, Blank::Before, true); }

QString leadingBlankUnpadded(const QByteArray &bytes) { return render(bytes, Blank::Before, false); }

QString packed(const QByteArray &bytes) { return render(bytes, Blank::None, true); }

} // namespace qv::hexlog
