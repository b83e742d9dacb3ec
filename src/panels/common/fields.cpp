/*
 * Turns one Field of a poll block into a number and the text its box shows. Two registers are read
 * from the reply store, and the rule gives a raw value, a magnitude and a sign. A code matching
 * the raw value replaces everything else. Otherwise the magnitude is scaled by the factor, the
 * range boxes and the divisors, and then passed to the field's format hook or to its sign and
 * number form. decodeField is a copy-returning wrapper over decodeFieldInto.
 */
#include "panels/common/fields.h"
#include "panels/common/decode.h"

namespace qv::panel {

namespace {
void appendNumber(QString &out, double v, Form form)
{
    switch (form) {
    case Form::Shortest: decode::appendShortest(out, v); return;
    case Form::Fixed4: decode::appendFixed4(out, v); return;
    case Form::Fixed2: decode::appendFixed2(out, v); return;
    case Form::Fixed3: out.append(QString::number(v, 'f', 3)); return;
    case Form::Fixed5: out.append(QString::number(v, 'f', 5)); return;
    // The cast truncates toward zero, so 12.9 shows as "12".
    case Form::Integer: out.append(QString::number(qint64(v))); return;
    }
}
} // namespace

QString formatNumber(double v, Form form)
{
    QString s;
    appendNumber(s, v, form);
    return s;
}

int fieldWidth(const Field &f)
{
    return f.rule == Rule::Energy || f.rule == Rule::Unsigned32 || f.rule == Rule::Signed32 ? 2 : 1;
}

Decoded decodeField(const Field &f, const ReplyStore &store, const NumberLookup &number)
{
    Decoded d;
    decodeFieldInto(f, store, number, d);
    return d;
}

void decodeFieldInto(const Field &f, const ReplyStore &store, const NumberLookup &number, Decoded &d)
{
    d.raw = 0;
    d.value = 0;
    d.negative = false;
    d.text.resize(0); // keeps the buffer
    const std::uint8_t hi = store.hi(f.reg), lo = store.lo(f.reg);
    // The second register is read for every rule but only used by the 32-bit ones.
    const std::uint8_t hi2 = store.hi(f.reg + 1), lo2 = store.lo(f.reg + 1);
    const qint64 raw16 = decode::unsigned16(hi, lo);
    const qint64 raw32 = (raw16 << 16) | decode::unsigned16(hi2, lo2);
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
        // 0xFFFB gives 65536 - 65531 = 5, marked negative, so the sign is carried apart from the
        // magnitude.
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
        // 0xFFFFFFFE becomes -2, which gives magnitude 2 with negative set.
        const qint64 s = raw32 >= 0x80000000LL ? raw32 - 0x100000000LL : raw32;
        d.negative = s < 0;
        magnitude = double(d.negative ? -s : s);
        break;
    }
    }
    // Codes match the unscaled register value, so 0xFFFF can name a sentinel whatever the ranges
    // are. The negative flag is cleared so the code text takes no sign.
    if (const auto it = f.codes.constFind(d.raw); it != f.codes.constEnd()) {
        d.negative = false;
        d.text = *it;
        return;
    }
    // With magnitude 5000, factor 1, one range box holding 100 and divisor 10000, the value is
    // 5000 * 100 / 10000 = 50.
    double v = magnitude * f.factor;
    for (const QString &r : f.ranges)
        v *= number(r);
    v /= f.divisor;
    if (!f.divisorFrom.isEmpty()) {
        const double by = number(f.divisorFrom);
        // A zero or unparsable divisor box gives 0 instead of an infinite value.
        v = by != 0 ? v / by : 0;
    }
    d.value = v;
    // The hook sees value, raw and negative already set and an empty text.
    if (f.format) {
        d.text = f.format(d);
        return;
    }
    // The appended number is the unsigned magnitude, so the sign has to come from here.
    if (f.sign)
        d.text.append(QLatin1Char(d.negative ? '-' : '+'));
    else if (f.minus && d.negative)
        d.text.append(QLatin1Char('-'));
    appendNumber(d.text, v, f.form);
}

} // namespace qv::panel
