// Field decoding without a window: register values in a reply store, the field's rule, scaling
// and form, the text a box shows.
#include "panels/common/fields.h"
#include "panels/power/common.h"
#include "testmain.h"

using namespace qv::panel;

namespace {

// Builds a field that reads register 0, the first two bytes of the store, with no ranges, codes or
// own format; sign stays off, so positive readings carry no plus unless a row sets it.
Field make(Rule rule, Form form, double divisor, bool sign = false)
{
    Field f;
    f.reg = 0;
    f.rule = rule;
    f.form = form;
    f.divisor = divisor;
    f.sign = sign;
    return f;
}

// Splits each value big-endian into two bytes, high byte first, so 0x1234 becomes 0x12 0x34, and
// hands the whole block to the store as one reply.
ReplyStore storeOf(std::initializer_list<int> regs)
{
    QByteArray b;
    for (int r : regs)
        b.append(char((r >> 8) & 0xFF)).append(char(r & 0xFF));
    ReplyStore s;
    s.store(b);
    return s;
}

} // namespace

// Registers Field with Qt's meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(Field)

class TestFields : public QObject {
    Q_OBJECT
private slots:
    void decode_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QList<int>>("regs");
        // The range column is what the number callback in decode() answers for every name except
        // Combo1, which always answers 10.
        QTest::addColumn<double>("range");
        QTest::addColumn<QString>("text");
        const Field magnitude = make(Rule::Magnitude, Form::Shortest, 10000);
        Field scaled = magnitude;
        // A range name multiplies the reading by that range's number: 10000 / 10000 × 250 gives
        // "250", and 0x7FFF, 32767 / 10000 × 250, gives "819.175".
        scaled.ranges = {QStringLiteral("Text1")};
        QTest::newRow("magnitude full scale") << scaled << QList<int>{10000} << 250.0 << "250";
        QTest::newRow("magnitude 0x7FFF") << scaled << QList<int>{0x7FFF} << 250.0 << "819.175";
        // Magnitude keeps only bits 0 to 14: 0x8000 + 5000 reads as 5000, so the row shows 125 and
        // no sign.
        QTest::newRow("magnitude drops bit 15") << scaled << QList<int>{0x8000 + 5000} << 250.0 << "125";
        // Without a range only the divisor applies: 0xFFFF loses bit 15, leaving 32767, and 32767
        // / 10000 is 3.2767.
        QTest::newRow("magnitude 0xFFFF") << magnitude << QList<int>{0xFFFF} << 1.0 << "3.2767";

        Field sm = make(Rule::SignMagnitude, Form::Fixed4, 1, true);
        // Sign-magnitude takes bit 15 as the sign of the low 15 bits, so 0x8005 is -5 and 0x8000 a
        // negative zero; with sign set, positives get a plus, as the 0x7FFF row shows.
        QTest::newRow("sign-magnitude 0x8005") << sm << QList<int>{0x8005} << 1.0 << "-5.0000";
        QTest::newRow("sign-magnitude 0x8000 is -0") << sm << QList<int>{0x8000} << 1.0 << "-0.0000";
        QTest::newRow("sign-magnitude 0x7FFF") << sm << QList<int>{0x7FFF} << 1.0 << "+32767.0000";
        Field tc = make(Rule::TwosComplement, Form::Fixed4, 1, true);
        QTest::newRow("two's complement 0xFFFB") << tc << QList<int>{0xFFFB} << 1.0 << "-5.0000";
        // Two's complement subtracts 65536 from values at or above 0x8000: 0x8005 is 32773 - 65536
        // = -32763.
        QTest::newRow("two's complement 0x8005") << tc << QList<int>{0x8005} << 1.0 << "-32763.0000";
        QTest::newRow("two's complement 0x8000") << tc << QList<int>{0x8000} << 1.0 << "-32768.0000";
        Field magOnly = tc;
        magOnly.sign = false;
        // With sign off the minus goes too and only the magnitude of -5 shows; minus alone, below,
        // brings back the minus for negatives without adding a plus to positives.
        QTest::newRow("magnitude only, no sign") << magOnly << QList<int>{0xFFFB} << 1.0 << "5.0000";
        Field minus = magOnly;
        minus.minus = true;
        QTest::newRow("minus only") << minus << QList<int>{0xFFFB} << 1.0 << "-5.0000";
        QTest::newRow("minus only, positive") << minus << QList<int>{5} << 1.0 << "5.0000";

        // Frequencies, harmonics and phase sequences are unsigned: 0x8000 and above stay large.
        Field freq = make(Rule::Unsigned, Form::Shortest, 100);
        QTest::newRow("frequency 50.00") << freq << QList<int>{5000} << 1.0 << "50";
        // Unsigned keeps bit 15: 0x8000 is 32768, and over 100 that is 327.68; Shortest drops
        // trailing zeros, so 5000 shows "50".
        QTest::newRow("frequency 0x8000") << freq << QList<int>{0x8000} << 1.0 << "327.68";
        QTest::newRow("harmonic 0xFFFF") << freq << QList<int>{0xFFFF} << 1.0 << "655.35";
        Field seq = make(Rule::Unsigned, Form::Integer, 1);
        QTest::newRow("phase sequence 0x8001") << seq << QList<int>{0x8001} << 1.0 << "32769";

        Field fixed2 = make(Rule::Unsigned, Form::Fixed2, 100);
        QTest::newRow("0.00") << fixed2 << QList<int>{4999} << 1.0 << "49.99";
        Field fixed3 = make(Rule::Unsigned, Form::Fixed3, 1000);
        QTest::newRow("0.000") << fixed3 << QList<int>{1} << 1.0 << "0.001";
        Field fixed5 = make(Rule::Unsigned, Form::Fixed5, 100000);
        QTest::newRow("0.00000") << fixed5 << QList<int>{12345} << 1.0 << "0.12345";

        Field energy = make(Rule::Energy, Form::Fixed4, 1000);
        // Energy joins two registers, the first one high: 0x0001 0x0000 is 65536, over 1000 gives
        // 65.536, padded to four places.
        QTest::newRow("energy 32 bits") << energy << QList<int>{0x0001, 0x0000} << 1.0 << "65.5360";
        // Bit 31 is cleared before scaling: 0x80010002 becomes 0x00010002, 65538, hence 65.538.
        QTest::newRow("energy top bit dropped") << energy << QList<int>{0x8001, 0x0002} << 1.0 << "65.5380";
        Field u32 = make(Rule::Unsigned32, Form::Integer, 1);
        QTest::newRow("unsigned 32 bits") << u32 << QList<int>{0xFFFF, 0xFFFE} << 1.0 << "4294967294";
        Field s32 = make(Rule::Signed32, Form::Shortest, 10);
        s32.minus = true;
        // Signed32 reads the pair as two's complement: 0xFFFFFFF6 is -10, and over 10 that is -1.
        QTest::newRow("signed 32 bits negative") << s32 << QList<int>{0xFFFF, 0xFFF6} << 1.0 << "-1";
        QTest::newRow("signed 32 bits positive") << s32 << QList<int>{0x0001, 0x0000} << 1.0 << "6553.6";

        Field coded = make(Rule::Unsigned, Form::Shortest, 10);
        // Code texts are matched on the raw register value before any scaling; a value that is no
        // code, like 253, is scaled as usual to 25.3.
        coded.codes = {{0xFFFF, QStringLiteral("断线")}, {0xFFFE, QStringLiteral("故障")}};
        QTest::newRow("code 0xFFFF") << coded << QList<int>{0xFFFF} << 1.0 << "断线";
        QTest::newRow("code 0xFFFE") << coded << QList<int>{0xFFFE} << 1.0 << "故障";
        QTest::newRow("not a code") << coded << QList<int>{253} << 1.0 << "25.3";
        Field sentinel32 = u32;
        // The key is a 64-bit literal so it can match the full 32-bit raw value 0xFFFFFFFF.
        sentinel32.codes = {{0xFFFFFFFFLL, QStringLiteral("断线")}};
        QTest::newRow("32-bit sentinel") << sentinel32 << QList<int>{0xFFFF, 0xFFFF} << 1.0 << "断线";
        Field state = seq;
        state.codes = {{0, QStringLiteral("正序")}, {1, QStringLiteral("错序")}};
        QTest::newRow("state code") << state << QList<int>{1} << 1.0 << "错序";

        Field byCombo = make(Rule::Unsigned, Form::Shortest, 1);
        // divisorFrom names a control whose number divides the reading: the callback answers 10
        // for Combo1, so 500 / 10 shows "50".
        byCombo.divisorFrom = QStringLiteral("Combo1");
        QTest::newRow("divisor from a combo") << byCombo << QList<int>{500} << 1.0 << "50";
        Field formatted = magnitude;
        // An own format gets the decoded values and replaces the scaled text: the raw 42 appears
        // even though the divisor is 10000.
        formatted.format = [](const Decoded &d) { return QStringLiteral("%1 mΩ").arg(d.raw); };
        QTest::newRow("own format") << formatted << QList<int>{42} << 1.0 << "42 mΩ";
        Field factor = magnitude;
        factor.factor = 2;
        // The factor and each named range multiply once, so a name listed twice counts twice: 5000
        // / 10000 × 2 × 10 × 10 gives 100.
        factor.ranges = {QStringLiteral("Text1"), QStringLiteral("Text1")};
        QTest::newRow("factor and two ranges") << factor << QList<int>{5000} << 10.0 << "100";
    }
    void decode()
    {
        QFETCH(Field, field);
        QFETCH(QList<int>, regs);
        QFETCH(double, range);
        ReplyStore store;
        QByteArray b;
        for (int r : regs)
            b.append(char((r >> 8) & 0xFF)).append(char(r & 0xFF));
        store.store(b);
        // Combo1 always answers 10 so the divisorFrom row has a fixed divisor; every other name
        // answers the row's range.
        const auto number = [range](const QString &name) { return name == QLatin1String("Combo1") ? 10.0 : range; };
        QTEST(decodeField(field, store, number).text, "text");
    }

    // The power meters' encodings on 220 V / 30 A ranges.
    void power_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QList<int>>("regs");
        QTest::addColumn<QString>("text");
        using namespace qv::power;
        // power() answers 220 for Text1 and 30 for every other name; 0x8000 + 10000 drops bit 15,
        // and full scale 10000 gives 220.
        QTest::newRow("voltage") << voltage(0, 0, {}) << QList<int>{0x8000 + 10000} << "220";
        QTest::newRow("current") << current(0, 0, {}) << QList<int>{5000} << "15";
        QTest::newRow("frequency") << frequency(0, 0, {}) << QList<int>{4999} << "49.99";
        // 0xFFFF is -1 here, and the expected -0.6600 equals -1 × 220 × 30 / 10000.
        QTest::newRow("power negative") << qv::power::power(0, 0, {}) << QList<int>{0xFFFF} << "-0.6600";
        QTest::newRow("power factor") << powerFactor(0, 0, {}) << QList<int>{7071} << "+0.7071";
        // After bit 31 is cleared the pair is 65536, and 65536 × 220 × 30 / 3600000 rounds to
        // 120.1493; energy B is plain 65536 / 1000.
        QTest::newRow("energy A, top bit ignored") << energy(Energy::A, 0, 0, {}) << QList<int>{0x8001, 0x0000} << "120.1493";
        QTest::newRow("energy B") << energy(Energy::B, 0, 0, {}) << QList<int>{0x8001, 0x0000} << "65.5360";
    }
    void power()
    {
        QFETCH(Field, field);
        QFETCH(QList<int>, regs);
        ReplyStore store;
        QByteArray b;
        for (int r : regs)
            b.append(char((r >> 8) & 0xFF)).append(char(r & 0xFF));
        store.store(b);
        const auto number = [](const QString &name) { return name == QLatin1String("Text1") ? 220.0 : 30.0; };
        QTEST(decodeField(field, store, number).text, "text");
    }

    // A division by a combo showing 0 gives 0, not infinity.
    void zeroDivisor()
    {
        Field f = make(Rule::Unsigned, Form::Shortest, 1);
        f.divisorFrom = QStringLiteral("Combo1");
        QCOMPARE(decodeField(f, storeOf({500}), [](const QString &) { return 0.0; }).text, QStringLiteral("0"));
    }

    // The store keeps cells a shorter block does not reach.
    void storeKeepsCells()
    {
        ReplyStore s = storeOf({0x1234, 0x5678});
        // The second reply is one register long and overwrites only bytes 0 and 1; bytes 2 and 3
        // keep 0x56 and 0x78 from the first.
        s.store(QByteArray::fromHex("ABCD"));
        QCOMPARE(s.hi(0), std::uint8_t(0xAB));
        QCOMPARE(s.lo(1), std::uint8_t(0x78));
        // cell() gives a byte as two hex digits and, as the "56" of the third byte shows, counts
        // from 1; a cell past the stored bytes is a null string.
        QCOMPARE(s.cell(3), QStringLiteral("56"));
        QCOMPARE(s.cell(9), QString());
    }
};

QV_TEST_APPLESS_MAIN(TestFields)
#include "tst_fields.moc"
