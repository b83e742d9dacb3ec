#include "panels/common/fields.h"
#include "panels/common/decode.h"

namespace qv::panel {

QString formatNumber(double v, Form form)
{
    switch (form) {
    case Form::Shortest: return decode::shortest(v);
    case Form::Fixed4: return decode::fixed4(v);
    case Form::Fixed2: return decode::fixed2(v);
    case Form::Fixed3: return QString::number(v, 'f', 3);
    case Form::Fixed5: return QString::number(v, 'f', 5);
    case Form::Integer: return QString::number(qint64(v));
    }
    return {};
}

int fieldWidth(const Field &f)
{
    return f.rule == Rule::Energy || f.rule == Rule::Unsigned32 || f.rule == Rule::Signed32 ? 2 : 1;
}

Decoded decodeField(const Field &f, const ReplyStore &store, const NumberLookup &number)
{
    const std::uint8_t hi = store.hi(f.reg), lo = store.lo(f.reg);
    const std::uint8_t hi2 = store.hi(f.reg + 1), lo2 = store.lo(f.reg + 1);
    const qint64 raw16 = decode::unsigned16(hi, lo);
    const qint64 raw32 = (raw16 << 16) | decode::unsigned16(hi2, lo2);
    Decoded d;
    double magnitude = 0;
    switch (f.rule) {
    case Rule::Magnitude:
        d.raw = raw16;
        magnitude = decode::magnitude(hi, lo);
        break;
    case Rule::Unsigned:
        d.raw = raw16;
        magnitude = double(raw16);
        break;
    case Rule::SignMagnitude:
        d.raw = raw16;
        magnitude = decode::magnitude(hi, lo);
        d.negative = hi & 0x80;
        break;
    case Rule::TwosComplement:
        d.raw = raw16;
        d.negative = hi & 0x80;
        magnitude = d.negative ? double(65536 - raw16) : double(raw16);
        break;
    case Rule::Energy:
        d.raw = raw32;
        magnitude = double(decode::magnitude32(hi, lo, hi2, lo2));
        d.negative = hi & 0x80;
        break;
    case Rule::Unsigned32:
        d.raw = raw32;
        magnitude = double(raw32);
        break;
    case Rule::Signed32: {
        d.raw = raw32;
        const qint64 s = raw32 >= 0x80000000LL ? raw32 - 0x100000000LL : raw32;
        d.negative = s < 0;
        magnitude = double(d.negative ? -s : s);
        break;
    }
    }
    if (const auto it = f.codes.constFind(d.raw); it != f.codes.constEnd()) {
        d.negative = false;
        d.text = *it;
        return d;
    }
    double v = magnitude * f.factor;
    for (const QString &r : f.ranges)
        v *= number(r);
    v /= f.divisor;
    if (!f.divisorFrom.isEmpty()) {
        const double by = number(f.divisorFrom);
        v = by != 0 ? v / by : 0;
    }
    d.value = v;
    if (f.format) {
        d.text = f.format(d);
        return d;
    }
    const QString text = formatNumber(v, f.form);
    if (f.sign)
        d.text = (d.negative ? QStringLiteral("-") : QStringLiteral("+")) + text;
    else
        d.text = f.minus && d.negative ? QStringLiteral("-") + text : text;
    return d;
}

} // namespace qv::panel
