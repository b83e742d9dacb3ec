/*
 * Turns calibration readings into what a module is sent or shown: a gain as hex digits after the
 * user confirms an out-of-band signal, and phase codes from power factors packed into an A/B
 * operation. It also gives the linear point a reading falls on and tests a reading against it. The
 * point texts are matched verbatim against AutoCheck's combo items, trailing spaces included.
 */
#include "panels/common/calibration.h"
#include "core/prompter.h"
#include "panels/common/decode.h"
#include "base/tr.h"
#include <QPointer>
#include <cmath>

namespace qv::calib {

QString gainDigits(double measured, double rating)
{
    if (!(measured > 0) || !(rating > 0))
        return {};
    // The gain is rating/measured scaled by 2^22: measured 240 at rating 250 gives 4369066,
    // 0x42AAAA.
    const double g = std::floor(rating / measured * 0.5 * 32768 * 256);
    if (!std::isfinite(g) || g > 1e15)
        return {};
    return decode::hexDigits(qint64(g));
}

QString VItoverifyhex(Prompter &prompter, QWidget *parent, const QString &VIvalue, const QString &VRating)
{
    const QPointer<QWidget> owner(parent); // the window may close while a box is open
    const double v = decode::val(VIvalue);
    const double r = decode::val(VRating);
    const QString title = QvTr::tr("提示");
    // Retry repeats the same prompt, as v and r stay fixed; between 90% and 110% but outside
    // ±0.07%, no box appears and the gain is computed at once.
    for (;;) {
        int answer = Prompter::Ignore;
        if (v < 0.9 * r) {
            answer = prompter.message(owner.data(), Prompter::Icon::Information, title, QvTr::tr("请确认输入信号是否正确？信号值偏低！"),
                                      Prompter::Abort | Prompter::Retry | Prompter::Ignore, Prompter::Abort);
        } else if (v > 1.1 * r) {
            answer = prompter.message(owner.data(), Prompter::Icon::Information, title, QvTr::tr("请确认输入信号是否正确？信号值偏高！"),
                                      Prompter::Abort | Prompter::Retry | Prompter::Ignore, Prompter::Abort);
        } else if (0.9993 * r < v && v < 1.0007 * r) {
            prompter.message(owner.data(), Prompter::Icon::Information, title, QvTr::tr("满量程无需校正,在0.2级精度范围内"));
            answer = Prompter::Abort;
        }
        if (answer == Prompter::Retry)
            continue;
        if (answer != Prompter::Ignore)
            return QStringLiteral("0");
        // The module takes the gain as four hex digits in units of 1/16384: only gains from
        // 0.25 up to 4 (six digits here) can be sent; anything else would send a wrong gain.
        const QString digits = gainDigits(v, r);
        // A zero reading and rating pass all three tests silently and are refused here.
        if (digits.size() != 6) {
            prompter.message(owner.data(), Prompter::Icon::Warning, title,
                             QvTr::tr("信号值与量程相差过大，校正系数超出范围，无法校正！"));
            return QStringLiteral("0");
        }
        return digits;
    }
}

std::optional<int> phaseCode(double pf, double reference, int neutral)
{
    if (!std::isfinite(pf))
        return std::nullopt;
    // x counts 0.000225 steps from the reference: 0.0009 above gives x = 4 and code neutral - 4.
    const qint64 x = decode::roundHalfEven((pf - reference) / 0.00045 * 2);
    qint64 code = neutral - x;
    if (pf > reference && x > neutral)
        code += 255;
    // Odd codes drop to the even one below, so -1 becomes -2 and is refused.
    if (code % 2 != 0)
        code -= 1;
    if (code < 0 || code > 255)
        return std::nullopt;
    return int(code);
}

QString phaseCodeRefusal(const QString &phase, const QString &pfText)
{
    return QvTr::tr("%1相功率因数%2偏离0.7071过多，相位码超出0～255，无法进行相位调试！请检查输入信号。").arg(phase, pfText);
}

std::optional<QByteArray> phaseABOperation(const QString &pfA, const QString &pfB, QString *refusal)
{
    // The bytes are 0x2A, A's code plus one (so odd), B's code, then 0.
    QByteArray op(1, char(0x2A));
    const QString texts[2] = {pfA, pfB};
    for (int i = 0; i < 2; ++i) {
        const auto code = phaseCode(decode::val(texts[i]));
        if (!code || (i == 0 && *code + 1 > 255)) {
            *refusal = phaseCodeRefusal(i == 0 ? QStringLiteral("A") : QStringLiteral("B"), texts[i]);
            return std::nullopt;
        }
        op.append(char(i == 0 ? *code + 1 : *code));
    }
    op.append(char(0));
    return op;
}

namespace {
// The digits after the decimal point of the ratio's text (".45" -> "45"), at most `n`.
QString fractionDigits(const QString &text, int n)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : text.mid(dot + 1, n);
}

QString ratioText(double reading, double range) { return decode::bare(range == 0 ? 0 : reading / range); }

// Compared as text, a one-digit fraction still fits: "5" sorts between "48" and "52".
bool between(const QString &d, const char *lo, const char *hi) { return d >= QLatin1String(lo) && d <= QLatin1String(hi); }
} // namespace

QString voltagePoint(double reading, double range)
{
    const QString q = ratioText(reading, range);
    const QString d = fractionDigits(q, 1);
    // Only the first decimal decides: reading 125 at range 250 gives point 50.
    if (d == QLatin1String("4") || d == QLatin1String("5"))
        return QStringLiteral("50");
    if (d == QLatin1String("1") || d == QLatin1String("2"))
        return QStringLiteral("20");
    if (d == QLatin1String("9"))
        return QStringLiteral("100");
    return q.startsWith(QLatin1Char('1')) ? QStringLiteral("100") : QStringLiteral("0 ");
}

QString currentPoint(double reading, double range)
{
    const QString q = ratioText(reading, range);
    const QString d = fractionDigits(q, 2);
    if (between(d, "68", "72"))
        return QStringLiteral("70");
    if (between(d, "48", "52"))
        return QStringLiteral("50");
    if (between(d, "18", "22"))
        return QStringLiteral("20");
    if (between(d, "08", "12"))
        return QStringLiteral("10");
    if (between(d, "04", "05"))
        return QStringLiteral("5   ");
    if (q.startsWith(QLatin1Char('1')) || d >= QLatin1String("98"))
        return QStringLiteral("100");
    return QStringLiteral("0");
}

bool withinPoint(double reading, double range, double percent)
{
    // Range 5 at point 50 accepts 2.492 to 2.508.
    const double c = range * 0.16 / 100;
    const double centre = range * percent / 100;
    return centre - c <= reading && reading <= centre + c;
}

} // namespace qv::calib
