// Register decodings, number forms, the correction value, phase codes and linear test points.
#include "panels/common/calibration.h"
#include "panels/common/decode.h"
#include "scriptedprompter.h"
#include "testmain.h"
#include <cstdio>

using namespace qv;
using namespace qv::test;

// Checks the decode and calib helpers directly, without starting processes. Prompts go to a
// ScriptedPrompter, which records each message shown and answers from a queue filled in advance.
class TestDecode : public QObject {
    Q_OBJECT
private slots:
    // hextobyte clears the top bit of a two-digit hex byte ("C5" gives "45"). fuhao gives "-" for
    // any value at or above "80". Both accept lower case.
    void hextobyteAndFuhao_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("cleared");
        QTest::addColumn<QString>("sign");
        QTest::newRow("80") << "80" << "00" << "-";
        QTest::newRow("FF") << "FF" << "7F" << "-";
        QTest::newRow("7F") << "7F" << "7F" << "+";
        QTest::newRow("C5") << "C5" << "45" << "-";
        QTest::newRow("00") << "00" << "00" << "+";
        QTest::newRow("short") << "9" << "9" << "+"; // fewer than two digits lie below "80"
        QTest::newRow("lower case") << "c5" << "45" << "-";
    }
    void hextobyteAndFuhao()
    {
        QFETCH(QString, hex);
        QFETCH(QString, cleared);
        QFETCH(QString, sign);
        QCOMPARE(decode::hextobyte(hex), cleared);
        QCOMPARE(decode::fuhao(hex), sign);
        // pad2 left-pads a single digit with a zero, whatever row is running.
        QCOMPARE(decode::pad2(QStringLiteral("9")), QStringLiteral("09"));
    }

    // One register read three ways. magnitude drops the top bit. signMagnitude negates the rest
    // when that bit is set. twosComplement subtracts 65536, so 0x8005 gives 32773 - 65536 =
    // -32763. For 0x8000, sign-magnitude gives 0, never a negative zero.
    void signedRegisters_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("magnitude");
        QTest::addColumn<int>("signMagnitude");
        QTest::addColumn<int>("twos");
        QTest::newRow("0x8005") << 0x8005 << 5 << -5 << -32763;
        QTest::newRow("0xFFFB") << 0xFFFB << 32763 << -32763 << -5;
        QTest::newRow("0x7FFF") << 0x7FFF << 32767 << 32767 << 32767;
        QTest::newRow("0x8000") << 0x8000 << 0 << 0 << -32768;
        QTest::newRow("0x1388") << 0x1388 << 5000 << 5000 << 5000;
    }
    void signedRegisters()
    {
        QFETCH(int, raw);
        // Splits the register into its high and low bytes, the order in which the helpers take
        // them.
        const auto hi = static_cast<std::uint8_t>(raw >> 8), lo = static_cast<std::uint8_t>(raw & 0xFF);
        QTEST(decode::magnitude(hi, lo), "magnitude");
        QTEST(decode::signMagnitude(hi, lo), "signMagnitude");
        QTEST(decode::twosComplement(hi, lo), "twos");
    }

    void energies()
    {
        QCOMPARE(decode::magnitude32(0x80, 0x01, 0x00, 0x00), qint64(65536)); // the top bit is dropped
        // 0x0186A0 is 100000, with the first byte zero.
        QCOMPARE(decode::magnitude32(0x00, 0x01, 0x86, 0xA0), qint64(100000));
        QCOMPARE(decode::magnitude32(0x7F, 0xFF, 0xFF, 0xFF), qint64(0x7FFFFFFF));
    }

    // shortest has no trailing zeros. fixed4 always has four places and drops the sign when the
    // value rounds to zero. bare is the shortest form without the zero before the point (".617",
    // "-.45").
    void numberForms_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<QString>("shortest");
        QTest::addColumn<QString>("fixed4");
        QTest::addColumn<QString>("bare");
        // 2500 * 250 / 10000 = 62.5. The table computes the same products a scaled register would
        // give, rather than using literals.
        QTest::newRow("62.5") << 2500 * 250 / 10000.0 << "62.5" << "62.5000" << "62.5";
        QTest::newRow("0.617") << 1234 * 5 / 10000.0 << "0.617" << "0.6170" << ".617";
        QTest::newRow("125") << 125.0 << "125" << "125.0000" << "125";
        QTest::newRow("0") << 0.0 << "0" << "0.0000" << "0";
        QTest::newRow("tiny") << 0.00001 << "0.00001" << "0.0000" << ".00001";
        QTest::newRow("negative") << -0.45 << "-0.45" << "-0.4500" << "-.45";
        QTest::newRow("-0.00001") << -0.00001 << "-0.00001" << "0.0000" << "-.00001";
        QTest::newRow("819.175") << 32767 * 250 / 10000.0 << "819.175" << "819.1750" << "819.175";
    }
    void numberForms()
    {
        QFETCH(double, v);
        QTEST(decode::shortest(v), "shortest");
        QTEST(decode::fixed4(v), "fixed4");
        QTEST(decode::bare(v), "bare");
        // fixed2 gives two places. blankNumber puts a blank where the minus sign would stand, so "
        // 5" and "-5" have the same width.
        QCOMPARE(decode::fixed2(50.0), QStringLiteral("50.00"));
        QCOMPARE(decode::blankNumber(5), QStringLiteral(" 5"));
        QCOMPARE(decode::blankNumber(-5), QStringLiteral("-5"));
    }

    // Every reading a 16-bit register gives under the usual scalings shows as the fifteen-digit
    // general form would show it.
    void shortestMatchesFifteenDigits()
    {
        // 20001 raw values (step 7 over -70000..70000) times 6 ranges times 7 divisors: 840042
        // readings, including non-terminating quotients from the divisor 3.
        const double ranges[] = {1, 5, 250, 600, 1000, 0.1};
        const double divisors[] = {1, 10, 100, 1000, 10000, 32768, 3};
        for (int raw = -70000; raw <= 70000; raw += 7)
            for (double range : ranges)
                for (double divisor : divisors) {
                    const double v = raw * range / divisor;
                    char buf[64];
                    // The reference is C's fifteen-significant-digit general form. A negative zero
                    // is taken as "0", and exponent forms are skipped, so shortest is not held to
                    // them.
                    std::snprintf(buf, sizeof buf, "%.15g", v);
                    QString want = QString::fromLatin1(buf);
                    if (want == QLatin1String("-0"))
                        want = QStringLiteral("0");
                    if (want.contains(QLatin1Char('e')))
                        continue;
                    if (decode::shortest(v) != want)
                        QFAIL(qPrintable(QStringLiteral("%1: %2, not %3").arg(v, 0, 'g', 17).arg(decode::shortest(v), want)));
                }
    }

    // The fixed forms write what Qt's 'f' formatting writes, ties (odd multiples of 1/32 at four
    // places, of 1/8 at two) included.
    void fixedMatchesQtFormatting()
    {
        const double ranges[] = {1, 5, 250, 600, 1000, 0.1};
        // The divisors 32, 8 and 2 add exact binary ties at four and at two places.
        const double divisors[] = {1, 10, 100, 1000, 10000, 32768, 3, 32, 8, 2};
        auto check = [](double v) {
            for (int places : {2, 4}) {
                QString want = QString::number(v, 'f', places);
                // In "-0.00" only the sign and the point are not zeros, so the zero count plus 2
                // equals its size of 5. Any other negative fails this test.
                if (want.startsWith(QLatin1Char('-')) && want.count(QLatin1Char('0')) + 2 == want.size())
                    want.remove(0, 1); // a value that rounds to zero shows without its sign
                const QString got = places == 2 ? decode::fixed2(v) : decode::fixed4(v);
                if (got != want)
                    return QStringLiteral("%1 at %2 places: %3, not %4").arg(v, 0, 'g', 17).arg(places).arg(got, want);
            }
            return QString();
        };
        for (int raw = -70000; raw <= 70000; raw += 7)
            for (double range : ranges)
                for (double divisor : divisors)
                    if (const QString fault = check(raw * range / divisor); !fault.isEmpty())
                        QFAIL(qPrintable(fault));
        // Exact halves and eighths, values just short of a rounding step, and a large value with
        // an exact half.
        for (double v : {0.5, -0.5, 0.125, -0.125, 0.03125, 9.99995, 99.995, 0.99999, 1e14 + 0.5, 123456.78125})
            if (const QString fault = check(v); !fault.isEmpty())
                QFAIL(qPrintable(fault));
        // Decimal halves are no binary ties: the double lies a little above or below, and its
        // scaled product may land on the half exactly.
        for (int k = -3000; k <= 3000; ++k)
            for (double scale : {1e2, 1e4, 1e6, 1e10})
                if (const QString fault = check((k + 0.5) / scale); !fault.isEmpty())
                    QFAIL(qPrintable(fault));
    }

    // val skips blanks anywhere ("1 2" gives 12). It stops at the first character that cannot
    // continue a number ("1.2.3" gives 1.2, "126超标" gives 126). It reads "&H" as hex and gives 0
    // when nothing numeric leads.
    void lenientParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "250" << 250.0;
        QTest::newRow("blanks") << "  12.5V" << 12.5;
        QTest::newRow("inner blank") << "1 2" << 12.0;
        QTest::newRow("text") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign") << "-3.5" << -3.5;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("two dots") << "1.2.3" << 1.2;
        QTest::newRow("hex") << "&H1A" << 26.0;
        QTest::newRow("with marker") << "126超标" << 126.0;
        QTest::newRow("fraction") << ".45" << 0.45;
    }
    void lenientParse()
    {
        QFETCH(QString, text);
        QTEST(decode::val(text), "value");
    }

    void gain()
    {
        // The measured value comes first and the rating second: at full scale the digits are
        // "400000". A zero measurement gives an empty string, not digits.
        QCOMPARE(calib::gainDigits(240, 250), QStringLiteral("42AAAA"));
        QCOMPARE(calib::gainDigits(250, 250), QStringLiteral("400000"));
        QCOMPARE(calib::gainDigits(0, 250), QString());
    }

    // 240 on 250 lies within +-10 %: no dialog, six digits.
    void correctionWithinWindow()
    {
        // No answers are queued, so any prompt here would fail the isEmpty check that follows.
        ScriptedPrompter p;
        QCOMPARE(calib::VItoverifyhex(p, nullptr, QStringLiteral("240"), QStringLiteral("250")), QStringLiteral("42AAAA"));
        QVERIFY(p.shown.isEmpty());
    }

    // 249.9 on 250 is within 0.07 %: the message, nothing to send.
    void correctionNotNeeded()
    {
        ScriptedPrompter p;
        // "0" is a string meaning nothing to send. The notice text and title are compared exactly.
        QCOMPARE(calib::VItoverifyhex(p, nullptr, QStringLiteral("249.9"), QStringLiteral("250")), QStringLiteral("0"));
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(p.shown[0].text, QStringLiteral("满量程无需校正,在0.2级精度范围内"));
        QCOMPARE(p.shown[0].title, QStringLiteral("提示"));
    }

    // Signals outside the window ask Abort/Retry/Ignore until the operator aborts or ignores.
    void correctionAskLoop_data()
    {
        // 220 on 250 lies 12 % low and 280 lies 12 % high, both outside the ±10 % window. Retry
        // asks the same question again. Ignore sends the correction anyway. Abort, or any other
        // answer such as Ok, gives "0".
        QTest::addColumn<QString>("measured");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("asked");
        QTest::newRow("low, abort") << "220" << QList<int>{Prompter::Abort} << "0" << "请确认输入信号是否正确？信号值偏低！" << 1;
        // Two Retries and then Ignore: three prompts, and then the same digits an in-window
        // correction would give.
        QTest::newRow("low, retry, ignore") << "220" << QList<int>{Prompter::Retry, Prompter::Retry, Prompter::Ignore} << "48BA2E"
                                            << "请确认输入信号是否正确？信号值偏低！" << 3;
        QTest::newRow("high, ignore") << "280" << QList<int>{Prompter::Ignore} << "392492" << "请确认输入信号是否正确？信号值偏高！" << 1;
        QTest::newRow("high, closed") << "280" << QList<int>{Prompter::Ok} << "0" << "请确认输入信号是否正确？信号值偏高！" << 1;
    }
    void correctionAskLoop()
    {
        QFETCH(QString, measured);
        QFETCH(QList<int>, answers);
        QFETCH(QString, question);
        QFETCH(int, asked);
        ScriptedPrompter p;
        for (int a : answers)
            p.answer(a);
        QTEST(calib::VItoverifyhex(p, nullptr, measured, QStringLiteral("250")), "result");
        // The number of prompts must match exactly, so the loop neither asks again after Abort or
        // Ignore nor stops early on Retry.
        QCOMPARE(p.shown.size(), asked);
        for (const auto &s : p.shown) {
            QCOMPARE(s.text, question);
            QCOMPARE(s.title, QStringLiteral("提示"));
            // Every question uses the Information icon and offers exactly the three buttons.
            QCOMPARE(s.icon, Prompter::Icon::Information);
            QCOMPARE(s.buttons, Prompter::Abort | Prompter::Retry | Prompter::Ignore);
        }
    }

    // A gain the module's four digits cannot carry (signal far off, or none) is refused rather
    // than sent wrong.
    void correctionOutOfReach_data()
    {
        // A quarter of the rating, ten times it, no signal, and no rating at all. The queued
        // Ignore lets the outside-window question pass on, so the refusal must be the last text
        // shown.
        QTest::addColumn<QString>("measured");
        QTest::addColumn<QString>("rating");
        QTest::newRow("quarter") << "50" << "250";
        QTest::newRow("ten times") << "2500" << "250";
        QTest::newRow("no signal") << "0" << "250";
        QTest::newRow("no rating") << "0" << "0";
    }
    void correctionOutOfReach()
    {
        QFETCH(QString, measured);
        QFETCH(QString, rating);
        ScriptedPrompter p;
        p.answer(Prompter::Ignore);
        QCOMPARE(calib::VItoverifyhex(p, nullptr, measured, rating), QStringLiteral("0"));
        QCOMPARE(p.lastText(), QStringLiteral("信号值与量程相差过大，校正系数超出范围，无法校正！"));
    }

    void phaseCodes_data()
    {
        QTest::addColumn<double>("pf");
        QTest::addColumn<int>("code");
        // The row comments give the step x away from 0.7071. The code is 24 - x, an odd code drops
        // to the even number below, and a negative code wraps by adding 255: 0.7131 gives 24 - 27
        // + 255 = 252.
        QTest::newRow("0.7071") << 0.7071 << 24;
        QTest::newRow("0.7083") << 0.7083 << 18; // x = 5, code 19 made even
        QTest::newRow("0.7131") << 0.7131 << 252; // x = 27, 24 - 27 + 255
        QTest::newRow("0.7050") << 0.7050 << 32;  // x = -9, code 33 made even
        QTest::newRow("0.70755") << 0.70755 << 22; // x = 2 exactly: no rounding
    }
    void phaseCodes()
    {
        QFETCH(double, pf);
        // An empty result means the code was refused, so the row checks that a value is present
        // before reading it.
        const auto code = calib::phaseCode(pf);
        QVERIFY(code);
        QTEST(*code, "code");
    }

    // A power factor far below 0.7071 (or far above) gives a code that does not fit one byte.
    void phaseCodeRefused()
    {
        QVERIFY(!calib::phaseCode(0.60));
        QVERIFY(!calib::phaseCode(0.80));
        // 24 + 209 = 233 still fits one byte, while 0.60 and 0.80 give codes that do not.
        QVERIFY(calib::phaseCode(0.66)); // x = -209: code 233 still fits
        // The refusal message quotes the power-factor text it was given.
        QVERIFY(calib::phaseCodeRefusal(QStringLiteral("A"), QStringLiteral("+0.6000")).contains(QStringLiteral("+0.6000")));
    }

    // The texts are compared exactly, trailing blanks included ("0 ", "5   "). 125.1 on 250 is
    // 50.04 %, giving "50". At 10 % the voltage point is "20" and the current point "10". At 60 %
    // there is no current point, while 70 % gives "70".
    void linearPoints_data()
    {
        QTest::addColumn<double>("reading");
        QTest::addColumn<double>("range");
        QTest::addColumn<QString>("voltage");
        QTest::addColumn<QString>("current");
        QTest::newRow("half") << 125.1 << 250.0 << "50" << "50";
        QTest::newRow("half, exact") << 2.5 << 5.0 << "50" << "50";
        QTest::newRow("70 %") << 3.5 << 5.0 << "0 " << "70";
        QTest::newRow("20 %") << 50.0 << 250.0 << "20" << "20";
        QTest::newRow("10 %") << 0.5 << 5.0 << "20" << "10";
        QTest::newRow("5 %") << 0.25 << 5.0 << "0 " << "5   ";
        QTest::newRow("full") << 250.0 << 250.0 << "100" << "100";
        QTest::newRow("99 %") << 4.95 << 5.0 << "100" << "100";
        QTest::newRow("nothing") << 0.0 << 250.0 << "0 " << "0";
        QTest::newRow("60 %") << 3.0 << 5.0 << "0 " << "0";
    }
    void linearPoints()
    {
        QFETCH(double, reading);
        QFETCH(double, range);
        QTEST(calib::voltagePoint(reading, range), "voltage");
        QTEST(calib::currentPoint(reading, range), "current");
    }

    // The 50 % point of 250 is 125. Readings 0.3 away pass and readings 0.5 away fail, so the
    // allowed deviation lies between 0.12 % and 0.2 % of the range.
    void tolerance_data()
    {
        QTest::addColumn<double>("reading");
        QTest::addColumn<bool>("passes");
        QTest::newRow("125.1") << 125.1 << true;
        QTest::newRow("125.3") << 125.3 << true;
        QTest::newRow("124.7") << 124.7 << true;
        QTest::newRow("125.5") << 125.5 << false;
        QTest::newRow("126") << 126.0 << false;
        QTest::newRow("124.5") << 124.5 << false;
    }
    void tolerance()
    {
        QFETCH(double, reading);
        QTEST(calib::withinPoint(reading, 250, 50), "passes");
    }
};

QV_TEST_GUILESS_MAIN(TestDecode)
#include "tst_decode.moc"
