// The DC power panels against the simulated modules (their way from the test action to live
// readings is in tst_flow.cpp): the decoding of every box kind; the commands with their frames,
// echoes, replies and messages; the automatic checks; the nine-byte correction; the address box;
// silent modules and replies of the wrong length.
#include "app/paneltools.h"
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "core/session.h"
#include "panelhelpers.h"
#include <QLineEdit>
#include "panels/dc/common.h"
#include "panels/registry.h"
#include "sim/simbus.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

using Pairs = QList<std::pair<int, int>>;
using Named = QList<std::pair<QString, QString>>;

// Turns hex text into bytes and appends the CRC with withCrc, so each expected request compares
// byte for byte with what the simulated bus received, CRC included.
QByteArray request(const char *hex) { return withCrc(bytes(hex)); }

} // namespace

// Drives the DC power panels of five model codes against simulated modules through PanelRig. Each
// slot opens a panel, applies typed steps, sets registers or faults on the simulated bus, runs
// poll ticks or commands, and then compares box texts, sent frames, prompter messages and
// counters. The data functions hold the expectations. Each row names a model code, and its values
// are traced by hand in the comments below.
class TestDcPower : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase once, before every other slot, so the registration here is in
    // place for every PanelRig opened below.
    void initTestCase() { registerPanelsWithTools(); }

    // ------------------------------------------------------------------------------------------
    // Every box kind of every member, from register values (ranges: 250 and 10 unless the row
    // types others).
    void decode_data()
    {
        // The model code picks the panel; the rows use 556559 (4), 556259 (8), 556019 (3S), 577199
        // (1R) and 5771H9 (1RH).
        QTest::addColumn<QString>("model");
        // Steps go to prepare(): "Name=value" types into a box, and a bare name presumably clicks
        // that control.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<Pairs>("registers");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        // Returns the QTestData so a whole row can be chained with << on one line.
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
        // A range of 250 spread over 10000 counts gives 0.025 per count, so 0xFFFF read as signed
        // -1 shows -0.0250.
        row("4: voltage 0xFFFF") << "556559" << QStringList{} << Pairs{{0, 0xFFFF}} << "Text3(0)" << "-0.0250";
        // 0x8000 is -32768 as signed, and -32768 × 0.025 gives -819.2000.
        row("4: voltage 0x8000") << "556559" << QStringList{} << Pairs{{3, 0x8000}} << "Text3(3)" << "-819.2000";
        // Current uses range 10 over 10000 counts: 32767 × 0.001 gives +32.7670.
        row("4: current 0x7FFF") << "556559" << QStringList{} << Pairs{{7, 0x7FFF}} << "Text3(7)" << "+32.7670";
        // Power full scale is 250 × 10 = 2500 over 10000 counts, 0.25 per count, so -1 shows
        // -0.2500.
        row("4: power 0xFFFF") << "556559" << QStringList{} << Pairs{{8, 0xFFFF}} << "Text3(8)" << "-0.2500";
        // Two registers form 0x00010000 = 65536, and 65536 / 1440 gives 45.5111. Energy boxes show
        // no sign.
        row("4: energy 65536") << "556559" << QStringList{} << Pairs{{12, 1}, {13, 0}} << "Text3(12)" << "45.5111";
        // 0x80010000 without bit 31 is 65536 again, so it gives the same 45.5111 as the row above.
        row("4: energy, top bit dropped") << "556559" << QStringList{} << Pairs{{18, 0x8001}, {19, 0}} << "Text3(15)" << "45.5111";
        // 3600 / 1440 gives 2.5000.
        row("4: reverse energy 3600") << "556559" << QStringList{} << Pairs{{26, 0}, {27, 3600}} << "Text3(19)" << "2.5000";
        row("4: signed current") << "556559" << QStringList{} << Pairs{{0x3F, 0xFFFF}} << "Text3(27)" << "-0.0010";
        // The typed range replaces the 250 the rig was opened with: 10000 counts is full scale, so
        // it shows +300.0000.
        row("4: range typed") << "556559" << QStringList{"Text1=300"} << Pairs{{0, 10000}} << "Text3(0)" << "+300.0000";
        // 10000 counts at 0.25 W per count gives +2500.0000.
        row("8: power 10000") << "556259" << QStringList{} << Pairs{{23, 10000}} << "Text3(23)" << "+2500.0000";
        // 36 / 1440 gives 0.0250.
        row("8: reverse energy") << "556259" << QStringList{} << Pairs{{54, 0}, {55, 36}} << "Text3(39)" << "0.0250";
        // 0x8FA0 loses bit 15 and leaves 4000, and 4000 × 0.025 gives 100. This member prints no
        // sign or decimals here.
        row("3S: voltage unsigned, bit 15 dropped") << "556019" << QStringList{} << Pairs{{0, 0x8000 + 4000}} << "Text3(0)" << "100";
        row("3S: current plain") << "556019" << QStringList{} << Pairs{{5, 2000}} << "Text3(5)" << "2";
        // This member still decodes power as signed 16 bits, so 0xFFFF is -1 × 0.25.
        row("3S: power 0xFFFF") << "556019" << QStringList{} << Pairs{{6, 0xFFFF}} << "Text3(6)" << "-0.2500";
        row("3S: signed current") << "556019" << QStringList{} << Pairs{{14, 100}} << "Text3(14)" << "+0.1000";
        row("3S: signed power") << "556019" << QStringList{} << Pairs{{17, 0xFFFE}} << "Text3(17)" << "-0.5000";
        // Frequency is read in hundredths: 4998 shows 49.98.
        row("3S: frequency") << "556019" << QStringList{} << Pairs{{18, 4998}} << "Text3(18)" << "49.98";
        // Power factor is signed in ten-thousandths: 0xFFFF gives -0.0001.
        row("3S: power factor negative") << "556019" << QStringList{} << Pairs{{21, 0xFFFF}} << "Text3(21)" << "-0.0001";
        // Range 500 over 10000 counts gives 0.05 per count, and 0xFFFF as signed is -1.
        row("1R: voltage 0xFFFF on 500") << "577199" << QStringList{"Text1=500"} << Pairs{{0, 0xFFFF}} << "Text3(1)" << "-0.0500";
        // 500 × 20 over 10000 counts gives 1 W per count.
        row("1R: power") << "577199" << QStringList{"Text1=500", "Text2=20"} << Pairs{{2, 100}} << "Text3(3)" << "+100.0000";
        // Bit 31 is a sign over the remaining magnitude, not two's complement: 65536 / 360 =
        // 182.0444, made negative.
        row("1R: forward energy, sign of bit 31") << "577199" << QStringList{"Text1=500", "Text2=20"} << Pairs{{3, 0x8001}, {4, 0}}
                                                  << "Text3(4)" << "-182.0444";
        // This member divides energy by 360: 360 shows +1.0000.
        row("1R: reverse energy") << "577199" << QStringList{"Text1=500", "Text2=20"} << Pairs{{5, 0}, {6, 360}} << "Text3(5)" << "+1.0000";
        row("1R: parameter, bit 15 dropped") << "577199" << QStringList{} << Pairs{{0x12D, 0x8000 + 12}} << "Text7(1)" << "12";
        row("1R: hysteresis") << "577199" << QStringList{} << Pairs{{0x131, 30}} << "Text7(5)" << "30";
        // This member takes bit 15 as the sign and scales the range over 50000 counts: magnitude
        // 0x7FFF = 32767 × 500 / 50000 gives -327.6700.
        row("1RH: voltage 0xFFFF on 500") << "5771H9" << QStringList{"Text1=500"} << Pairs{{0, 0xFFFF}} << "Text3(1)" << "-327.6700";
        // 25000 × 20 / 50000 gives +10.0000.
        row("1RH: current") << "5771H9" << QStringList{"Text2=20"} << Pairs{{1, 25000}} << "Text3(2)" << "+10.0000";
        // Magnitude 5000 with the sign bit set, × (500 × 20) / 50000, gives -1000.0000.
        row("1RH: power negative") << "5771H9" << QStringList{"Text1=500", "Text2=20"} << Pairs{{2, 0x8000 + 5000}} << "Text3(3)"
                                   << "-1000.0000";
        // 3600 / 360 gives 10, printed with three decimals.
        row("1RH: energy, three decimals") << "5771H9" << QStringList{"Text1=500", "Text2=20"} << Pairs{{3, 0}, {4, 3600}} << "Text3(4)"
                                           << "+10.000";
    }
    // The steps are applied before the registers are set and the tick runs, so typed ranges are in
    // force when the reply is decoded.
    void decode()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, steps);
        QFETCH(Pairs, registers);
        QFETCH(QString, box);
        // The rig passes address 1 and ranges 250 and 10, which is where the 0.025 and 0.001 per
        // count in the rows come from.
        PanelRig rig(model, 1, 250, 10);
        QVERIFY(rig.openHeld());
        prepare(rig, steps);
        rig.regs(registers);
        rig.tick();
        // QTEST takes the expected value from the row's "text" column, so it needs no QFETCH.
        QTEST(rig.text(box), "text");
    }

    // ------------------------------------------------------------------------------------------
    // The commands: frame sent, Text4, Labfhzj (3 before), the first message and further texts.
    void commands_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("sent");
        // Expected Text4 after the command. Four 'x' is a marker that commands() replaces with the
        // echoes of the four parameter writes.
        QTest::addColumn<QString>("text4");
        QTest::addColumn<QString>("labfhzj");
        QTest::addColumn<QString>("message"); // the first message box's text, empty: none
        QTest::addColumn<Named>("after");
        const QString rated = QStringLiteral("你确定要校准额定值吗？按ENTER确认");
        // Builds the simulated 0xCE calibration reply of the given length for a request. The
        // hexlog helpers then format it as the panel prints it.
        auto cal = [](const char *hex, int length) { return ceReply(bytes(hex), length); };
        // A write's echo is compared as a CRC-framed request made from the echoed head.
        auto echo8 = [](const char *hex) { return request(hex); };
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
        // 0x012C = 300 and 0x0014 = 20 go into two registers from 0x53 with function 0x10.
        row("4 range write 300/20") << "556559" << QStringList{"Text1=300", "Text2=20"} << "Command8" << request("01100053000204012C0014")
                                    << "" << "8" << "" << Named{{"Label4", "写入成功"}};
        row("4 model write") << "556559" << QStringList{} << "Command5" << request("010600573939") << "" << "3" << ""
                             << Named{{"Label4", "写入成功"}};
        // Clears one register at 0xE0 with 0. Text4 shows the packed echo of the 0x10 reply head.
        row("4 energy clear") << "556559" << QStringList{} << "Command4" << request("011000E00001020000")
                              << hexlog::packed(echo8("011000E00001")) << "8" << "" << Named{};
        // The confirming message comes first because the rig's prompter answers it before the
        // frame goes out. confirmations() shows that a Cancel sends nothing.
        row("4 comzbzj") << "556559" << QStringList{"Option1"} << "comzbzj" << request("01CE1A325253")
                         << " 1 1A 32 =>" + hexlog::spaced(cal("01CE1A325253", 26)) << "26" << rated << Named{};
        row("8 comi") << "556259" << QStringList{"Option1"} << "comi" << request("01CE0A305253")
                      << " 1 0A 30 =>" + hexlog::spaced(cal("01CE0A305253", 26)) << "26" << "" << Named{};
        // The Comv rows of 8 and 3S print the CE byte in the prefix, while comi prints none.
        row("8 Comv") << "556259" << QStringList{"Option1"} << "Comv" << request("01CE0A315253")
                      << " 1 CE 0A 31 =>" + hexlog::spaced(cal("01CE0A315253", 26)) << "26" << "" << Named{};
        row("8 Command10") << "556259" << QStringList{"Option1"} << "Command10" << request("01CE1A335253")
                           << " 1 1A 33 =>" + hexlog::spaced(cal("01CE1A335253", 26)) << "26" << rated << Named{};
        // The third byte, 0x18, is the 24 in the row name, taken from Txt_Phase with no step
        // typing it.
        row("8 Command7, Txt_Phase 24") << "556259" << QStringList{"Option1"} << "Command7" << request("01CE1A371853")
                                        << hexlog::spaced(cal("01CE1A371853", 8)) << "8" << "" << Named{};
        // ComV3 changes the second code byte to 0x06. The reply is five bytes long, but Labfhzj
        // still reads 8.
        row("8 Comfzjz, V3") << "556259" << QStringList{"Option1", "ComV3"} << "Comfzjz" << request("01CE1A065253")
                             << hexlog::leadingBlank(cal("01CE1A065253", 5)) << "8" << "" << Named{};
        row("8 polarity 0") << "556259" << QStringList{"Text7=0"} << "Command5" << request("0106004E0000") << hexlog::spaced(echo8("0106004E0000"))
                            << "8" << "量程切换在以下文本框中输入1时代表为正负极性测量；在文本框中输入0切换单极性测量！" << Named{};
        row("8 energy clear") << "556259" << QStringList{} << "Command4" << request("011000E00001020000")
                              << hexlog::packed(echo8("011000E00001")) << "8" << "" << Named{};
        row("3S comi") << "556019" << QStringList{"Option1"} << "comi" << request("01CE0A305253")
                       << " 1 0A 30 =>" + hexlog::spaced(cal("01CE0A305253", 16)) << "16" << "" << Named{};
        row("3S Comv") << "556019" << QStringList{"Option1"} << "Comv" << request("01CE0A315253")
                       << " 1 CE 0A 31 =>" + hexlog::spaced(cal("01CE0A315253", 22)) << "22" << "" << Named{};
        row("3S comzbzj") << "556019" << QStringList{"Option1"} << "comzbzj" << request("01CE1A315253")
                          << " 1 0A 37 =>" + hexlog::spaced(cal("01CE1A315253", 16)) << "16" << rated << Named{};
        row("3S Command7") << "556019" << QStringList{"Option1"} << "Command7" << request("01CE2A181818")
                           << hexlog::spaced(cal("01CE2A181818", 6)) << "6" << "" << Named{};
        // Com6C and Com40 build "6C4000" in the send box. After sending, the box keeps only the
        // lower-case code "6c".
        row("3S Comfzjz 6C4000") << "556019" << QStringList{"Option1", "Com6C", "Com40"} << "Comfzjz" << request("01CE1A6C4000")
                                 << hexlog::leadingBlank(cal("01CE1A6C4000", 6)) << "6" << "" << Named{{"checkoutsendtxt", "6c"}};
        row("3S ComPhaseAngle 0.7071") << "556019" << QStringList{"tick", "Option1", "ComN"} << "ComPhaseAngle" << request("01CE2A191818")
                                       << hexlog::spaced(cal("01CE2A191818", 6)) << "6" << "" << Named{};
        // With Chk_56675 ticked, the last byte becomes 00 instead of 18.
        row("3S ComPhaseAngle, 56675") << "556019" << QStringList{"tick", "Option1", "ComN", "Chk_56675"} << "ComPhaseAngle"
                                       << request("01CE2A191800") << hexlog::spaced(cal("01CE2A191800", 6)) << "6" << "" << Named{};
        row("3S range write") << "556019" << QStringList{"Text1=300", "Text2=20"} << "Command5" << request("01100053000204012C0014") << ""
                              << "8" << "模块配置成功!" << Named{};
        // Text4 begins with the function, address and register of the write, here "06 01 32>", and
        // then the echo.
        row("1R delay 3") << "577199" << QStringList{"Text7(6)=3"} << "Command5" << request("010601320003")
                          << "06 01 32>" + hexlog::spaced(echo8("010601320003")) << "8" << "" << Named{};
        row("1R 5799") << "577199" << QStringList{"Option1"} << "Command10" << request("011000560001023939")
                       << hexlog::spaced(echo8("011000560001")) << "8" << "" << Named{};
        row("1R range write") << "577199" << QStringList{"Text1=500", "Text2=20"} << "Command7" << request("0110005300020401F40014") << ""
                              << "8" << "模块配置成功!" << Named{};
        row("1R energy clear") << "577199" << QStringList{} << "Command4" << request("011000800001020000")
                               << hexlog::packed(echo8("011000800001")) << "8" << "" << Named{};
        row("1R comi") << "577199" << QStringList{"Option1"} << "comi" << request("01CE0A305253") << hexlog::spaced(cal("01CE0A305253", 18))
                       << "18" << "" << Named{};
        row("1R Comv") << "577199" << QStringList{"Option1"} << "Comv" << request("01CE0A315253") << hexlog::spaced(cal("01CE0A315253", 18))
                       << "18" << "" << Named{};
        row("1R comzbzj") << "577199" << QStringList{"Option1"} << "comzbzj" << request("01CE0A375253")
                          << hexlog::spaced(cal("01CE0A375253", 18)) << "18" << "你确定要置标准数吗？按ENTER确认" << Named{};
        // The relay member sends the nine-byte frame from relayCorrectionFrame rather than a
        // CRC-framed request. Its eight-byte reply is printed with a leading blank.
        row("1R Comfzjz 75400000") << "577199" << QStringList{"Option1", "Com54", "checkoutsendtxt=75400000"} << "Comfzjz"
                                   << dc::relayCorrectionFrame(1, 0x75, bytes("400000"))
                                   << hexlog::leadingBlank(cal("01CE1A75400000", 8)) << "8" << "" << Named{{"checkoutsendtxt", "75"}};
        // With Com57 and Com40, the code sent and left in the box is 6c.
        row("1R Comfzjz 6c, Com40") << "577199" << QStringList{"Option1", "Com57", "Com40"} << "Comfzjz"
                                    << dc::relayCorrectionFrame(1, 0x6C, bytes("400000"))
                                    << hexlog::leadingBlank(cal("01CE1A6C400000", 8)) << "8" << "" << Named{{"checkoutsendtxt", "6c"}};
        // The typed lower-case data "ab" goes out as 0xAB. The box keeps the code as typed, "7A".
        row("1R Comfzjz typed") << "577199" << QStringList{"Option1", "Com54", "checkoutsendtxt=7A12ab56"} << "Comfzjz"
                                << dc::relayCorrectionFrame(1, 0x7A, bytes("12AB56")) << hexlog::leadingBlank(cal("01CE1A7A12AB56", 8))
                                << "8" << "" << Named{{"checkoutsendtxt", "7A"}};
        // Five parameters exist, but here only four registers, 0x12C to 0x12F, are written, with 4
        // typed into Text7(3) for the last one.
        row("1RH parameters, last write") << "5771H9" << QStringList{"Option1", "Text7(3)=4"} << "Command8" << request("0106012F0004")
                                          << QString(4, QLatin1Char('x')) << "8" << "" << Named{};
    }
    // Each row opens the panel, applies its steps, and fires one command. It then checks the last
    // frame sent, Text4, Labfhzj, the first prompter message and any named boxes.
    void commands()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, steps);
        QFETCH(QString, button);
        QFETCH(QByteArray, sent);
        QFETCH(QString, text4);
        QFETCH(QString, message);
        QFETCH(Named, after);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        prepare(rig, steps);
        rig.click("Command2");
        // Labfhzj is preset to 3, so a row expecting another value shows that the command set it.
        rig.p->counters().set(QStringLiteral("Labfhzj"), 3);
        // Clearing the sent frames and the shown messages leaves only this command's traffic to
        // compare. received().size() below relies on this.
        rig.f.sim.clearReceived();
        rig.f.prompter.clear();
        // command() is expected to report that the command finished, so the checks below do not
        // run mid-exchange.
        QVERIFY(rig.command(button));
        QCOMPARE(rig.f.sim.received().last(), sent);
        if (text4 == QString(4, QLatin1Char('x'))) {
            // The parameter set shows each echo: the first replaces Text4, the others follow it.
            QString all;
            // Builds the four echoes with their values: 1, 10, 0x50, and the 4 typed into
            // Text7(3).
            for (const char *w : {"0106012C0001", "0106012D000A", "0106012E0050", "0106012F0004"})
                all += hexlog::leadingBlank(request(w));
            QCOMPARE(rig.p->text4(), all);
            QCOMPARE(rig.f.sim.received().size(), 4);
        } else {
            QCOMPARE(rig.p->text4(), text4);
        }
        QTEST(rig.text("Labfhzj"), "labfhzj");
        if (message.isEmpty())
            QVERIFY(rig.f.prompter.shown.isEmpty());
        else
            QCOMPARE(rig.f.prompter.shown.value(0).text, message);
        // Structured binding over the (box, expected text) pairs. Rows with an empty Named check
        // nothing more.
        for (const auto &[name, text] : after)
            QCOMPARE(rig.text(name), text);
    }

    // Confirmations: anything but OK sends nothing.
    void confirmations_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("4 comzbzj") << "556559" << "comzbzj" << "产品校准";
        QTest::newRow("8 Command10") << "556259" << "Command10" << "产品校准";
        QTest::newRow("1R comzbzj") << "577199" << "comzbzj" << "产品复位";
    }
    // The prompter answers Cancel. Waiting until the bus is idle makes sure any send the click
    // started would already be recorded before received() is checked.
    void confirmations()
    {
        QFETCH(QString, model);
        QFETCH(QString, button);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        rig.click("Option1");
        rig.f.sim.clearReceived();
        rig.f.prompter.answer(Prompter::Cancel);
        rig.click(button);
        QVERIFY(waitUntil([&] { return !rig.f.bus.busy(); }));
        QCOMPARE(rig.f.prompter.shown.size(), 1);
        // The 1R row expects a different title from the other two members.
        QTEST(rig.f.prompter.shown[0].title, "title");
        QCOMPARE(rig.f.prompter.shown[0].icon, Prompter::Icon::Warning);
        QVERIFY(rig.f.sim.received().isEmpty());
    }

    // Refusals before anything is sent.
    void refusals_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        // 70000 is above the 65535 a register holds, so the range write is refused.
        QTest::newRow("4 range 70000") << "556559" << QStringList{"Text1=70000"} << "Command8" << "数据超范围，应小于65536!";
        QTest::newRow("4 range empty") << "556559" << QStringList{"Text1="} << "Command8" << "请在“电压量程”中输入数值！";
        QTest::newRow("4 range 2.5") << "556559" << QStringList{"Text2=2.5"} << "Command8" << "“电流量程”应为整数，请输入1～65535之间的整数！";
        QTest::newRow("3S range 70000") << "556019" << QStringList{"Text2=70000"} << "Command5" << "数据超范围，应小于65536!";
        // The send box on 8 accepts only 1 to 24, so 25 is refused.
        QTest::newRow("8 Comfzjz 25") << "556259" << QStringList{"Option1", "checkoutsendtxt=25"} << "Comfzjz"
                                      << "“调试命令发送框”应在1～24之间！";
        QTest::newRow("8 polarity 2") << "556259" << QStringList{"Text7=2"} << "Command5"
                                      << "极性值“2”无效，请输入1(正负极性)或0(单极性)！";
        // A five-character code such as "75400" is refused. The typed correction needs code plus
        // three data bytes, eight hex characters as in "75400000".
        QTest::newRow("1R code of 5") << "577199" << QStringList{"Option1", "Com54", "checkoutsendtxt=75400"} << "Comfzjz"
                                      << "请在校验值栏内输入准确的校验值！";
        QTest::newRow("1R other two-character code") << "577199" << QStringList{"Option1", "Com54", "checkoutsendtxt=12"} << "Comfzjz"
                                                     << "请在校验值栏内输入准确的校验值！";
        QTest::newRow("1R not hex") << "577199" << QStringList{"Option1", "Com54", "checkoutsendtxt=75zz0000"} << "Comfzjz"
                                    << "请在校验值栏内输入准确的校验值！";
        QTest::newRow("1R parameter 300") << "577199" << QStringList{"Option1", "Text7(0)=300"} << "Command8"
                                          << "报警参数“300”无效，请输入0～255之间的整数！";
        // A second Com40 after the data was already added is refused, with the text to add quoted:
        // six hex characters on 1R and four on 3S.
        QTest::newRow("1R Com40 twice") << "577199" << QStringList{"Option1", "Com54", "Com40"} << "Com40"
                                        << "文本框中字符有错或已经输入“400000”！";
        QTest::newRow("3S Com40 twice") << "556019" << QStringList{"Option1", "Com6C", "Com40"} << "Com40"
                                        << "文本框中字符有错或已经输入“4000”！";
    }
    // The send box is saved before the click, so a refusal is also shown to leave the box
    // unchanged, besides sending nothing.
    void refusals()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, steps);
        QFETCH(QString, button);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        prepare(rig, steps);
        const QString box = rig.text("checkoutsendtxt");
        rig.f.sim.clearReceived();
        rig.f.prompter.clear();
        rig.click(button);
        // The message is awaited first, then an idle bus, so a late send would still show up in
        // received().
        QVERIFY(waitUntil([&] { return !rig.f.prompter.shown.isEmpty(); }));
        QTEST(rig.f.prompter.shown.last().text, "message");
        QVERIFY(waitUntil([&] { return !rig.f.bus.busy(); }));
        QVERIFY(rig.f.sim.received().isEmpty());
        QCOMPARE(rig.text("checkoutsendtxt"), box);
    }

    // The nine-byte correction from the shown voltage: 480 V on 500 is gain 500/480.
    void relayCorrectionFromReading()
    {
        // 9600 counts × 500 / 10000 gives the +480.0000 read below. The correction data is then
        // worked out from that reading, not typed.
        PanelRig rig(QStringLiteral("577199"), 1, 500, 20);
        QVERIFY(rig.openHeld());
        rig.regs({{0, 9600}});
        rig.tick();
        QCOMPARE(rig.box(1), QStringLiteral("+480.0000"));
        rig.click("Option1");
        rig.click("Com54");
        rig.f.sim.clearReceived();
        QVERIFY(rig.command("Comfzjz"));
        QCOMPARE(rig.f.sim.received().last(), dc::relayCorrectionFrame(1, 0x75, bytes("42AAAA")));
        // lastCalibration holds the 0xCE request that the correction was built from, without the
        // extra framing.
        QCOMPARE(rig.lastCalibration(), bytes("01CE1A7542AAAA"));
        // Unlike comzbzj, the correction asks for no confirmation.
        QVERIFY(rig.f.prompter.shown.isEmpty());
    }

    // Over a serial line the simulated module takes the nine-byte frame whole, also when the next
    // request follows at once, and answers it with eight bytes.
    void relayCorrectionOnTheLine()
    {
        sim::SimBus bus;
        bus.add(sim::makeModule(1, QStringLiteral("577199")));
        const QByteArray correction = dc::relayCorrectionFrame(1, 0x75, bytes("400000"));
        const QByteArray read = request("010300000009");
        // feed() splits the byte stream back into the two frames it came from, so the nine-byte
        // frame does not swallow the read that follows it.
        QCOMPARE(bus.feed(correction + read), (QList<QByteArray>{correction, read}));
        QByteArray reply;
        // The reply may come in several chunks, and they are joined before comparing.
        for (const sim::Chunk &c : bus.handle(correction).chunks)
            reply += c.bytes;
        QCOMPARE(reply, ceReply(bytes("01CE1A75400000"), 8));
    }

    // The relay pulse is served by the next poll tick.
    void relayPulse_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("20") << "20" << request("010601300014");
        QTest::newRow("200") << "200" << request("0106013000C8");
        // 62580 goes out as 0xFF00, not as its own value.
        QTest::newRow("62580") << "62580" << request("01060130FF00");
    }
    // Command9 only marks itself pending and sends nothing. The next tick sends the write to 0x130
    // in place of, or with, its poll, and the tick after that reads the value back into Text7(4).
    void relayPulse()
    {
        QFETCH(QString, value);
        PanelRig rig(QStringLiteral("577199"));
        QVERIFY(rig.openHeld());
        setText(rig, QStringLiteral("Txtmc"), value);
        rig.click("Command9");
        QVERIFY(rig.p->pending(QStringLiteral("Command9")));
        QVERIFY(rig.f.sim.received().isEmpty());
        rig.tick();
        QVERIFY(!rig.p->pending(QStringLiteral("Command9")));
        QTEST(rig.f.sim.received().last(), "sent");
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
        rig.tick();
        // The readback loses bit 15: 0xFF00 shows 32512, while smaller values come back unchanged.
        QCOMPARE(rig.text("Text7(4)"), value == QLatin1String("62580") ? QStringLiteral("32512") : value); // 0xFF00, bit 15 dropped
    }

    // The parameter set of frmDcPower1Relay: five writes in order, read back by the next poll.
    void parameterSet()
    {
        PanelRig rig(QStringLiteral("577199"));
        QVERIFY(rig.openHeld());
        rig.click("Option1");
        // Values 8, 300, 90, 2 and 5. Text7(4) is skipped because register 0x130 belongs to the
        // pulse of Command9.
        prepare(rig, {"Text7(0)=8", "Text7(1)=300", "Text7(2)=90", "Text7(3)=2", "Text7(5)=5"});
        rig.f.sim.clearReceived();
        QVERIFY(rig.command("Command8"));
        // 300 = 0x012C and 90 = 0x5A. The writes go in box order to 0x12C to 0x12F and 0x131.
        QCOMPARE(rig.f.sim.received(), (QList<QByteArray>{request("0106012C0008"), request("0106012D012C"), request("0106012E005A"),
                                                          request("0106012F0002"), request("010601310005")}));
        rig.click("Option2");
        // Timers are held so that only the explicit tick below polls. The two boxes are emptied so
        // their refill can only come from the readback.
        rig.p->holdTimers();
        prepare(rig, {"Text7(0)=", "Text7(1)="});
        rig.tick();
        QCOMPARE(rig.text("Text7(0)"), QStringLiteral("8"));
        QCOMPARE(rig.text("Text7(1)"), QStringLiteral("300"));
    }

    // Typing an address into Text8(0) readdresses every later frame.
    void addressBox()
    {
        // The rig's own module sits at address 1, and a second one is added at 3 with register 0
        // at 5000.
        PanelRig rig(QStringLiteral("577199"));
        sim::Module *other = rig.f.add(3, QStringLiteral("577199"));
        other->setLive(false);
        other->setReg(0, 5000);
        QVERIFY(rig.openHeld());
        QCOMPARE(rig.text("Text8(0)"), QStringLiteral("1"));
        auto *e = qobject_cast<QLineEdit *>(rig.p->widgetOf(QStringLiteral("Text8(0)")));
        QVERIFY(e);
        e->selectAll();
        // Each keystroke updates session.modAddress at once, with no confirming button.
        QTest::keyClicks(e, QStringLiteral("3"));
        QCOMPARE(rig.f.session.modAddress, QStringLiteral("3"));
        rig.f.sim.clearReceived();
        rig.tick();
        // The first frame of the tick now goes to address 3. The box then shows 5000 × 250 / 10000
        // = +125.0000 from the second module.
        QCOMPARE(rig.f.sim.received().first(), request("030300000009"));
        QCOMPARE(rig.box(1), QStringLiteral("+125.0000"));
        // A text that is no address leaves modAddress as it was.
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("x"));
        QCOMPARE(rig.f.session.modAddress, QStringLiteral("3"));
    }

    // The address box shows the module the panel was opened for; the correction's exchange is
    // named after its button.
    void addressAndOrigin()
    {
        // The second argument is the module address, which the address box shows as 7.
        PanelRig rig(QStringLiteral("577199"), 7);
        QVERIFY(rig.openHeld());
        QCOMPARE(rig.text("Text8(0)"), QStringLiteral("7"));
        rig.debugMode();
        prepare(rig, {"Com54", "checkoutsendtxt=75400000"});
        QStringList origins;
        // Collects the origin of every exchange on the bus from here on. There is exactly one
        // exchange, and it carries the button's name.
        QObject::connect(&rig.f.bus, &Bus::exchanged, rig.p, [&](const ExchangeRecord &r) { origins.append(r.origin); });
        QVERIFY(rig.command("Comfzjz"));
        QCOMPARE(origins, QStringList{QStringLiteral("Comfzjz")});
    }

    // A module that refuses a write (a Modbus exception) has it shown as a failure, by name.
    void exceptions_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("where");
        QTest::newRow("4 range write") << "556559" << QStringList{} << "Command8" << "Label4";
        QTest::newRow("8 polarity") << "556259" << QStringList{"Text7=1"} << "Command5" << "Text4";
        QTest::newRow("1R 5799") << "577199" << QStringList{"Option1"} << "Command10" << "Text4";
        QTest::newRow("1R parameters") << "577199" << QStringList{"Option1"} << "Command8" << "Text4";
    }
    void exceptions()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, steps);
        QFETCH(QString, button);
        QFETCH(QString, where);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        prepare(rig, steps);
        // Fault count 1: only the next exchange gets an exception reply.
        rig.f.sim.setFault(sim::Fault::Exception, 1);
        QVERIFY(rig.command(button));
        // Expected failure text for an exception reply, built by failureText with the same
        // arguments the panel is expected to use.
        const QString why = failureText(Failure::Exception, 4);
        // The 4 member reports its range write in Label4. The others append the failure to Text4
        // after a blank.
        if (where == QLatin1String("Label4"))
            QCOMPARE(rig.text("Label4"), QStringLiteral("写入失败 ") + why);
        else
            QVERIFY2(rig.p->text4().contains(QLatin1Char(' ') + why), qPrintable(rig.p->text4()));
    }

    // ------------------------------------------------------------------------------------------
    // The automatic checks.
    void autoCheckPower8()
    {
        // Registers 0 to 7 are voltages, 8 to 15 currents and 16 to 23 powers. With ranges 250 and
        // 10, 5000 counts is 125 V and 5 A, and 2500 counts is 625 W.
        PanelRig rig(QStringLiteral("556259"), 1, 250, 10);
        QVERIFY(rig.openHeld());
        Pairs regs;
        for (int c = 0; c < 8; ++c)
            regs += Pairs{{c, 5000}, {8 + c, 5000}, {16 + c, 2500}};
        // Channel 3's voltage becomes 127.5 V, channel 2's current 2 A and its power 650 W. Only
        // the voltage and the power are flagged in the boxes and in Text5.
        regs += Pairs{{2, 5100}, {9, 2000}, {17, 2600}};
        rig.regs(regs);
        rig.click("CheAutodata");
        QVERIFY(rig.enabled("Fravolt"));
        QVERIFY(rig.enabled("Fraphase"));
        rig.tick();
        QCOMPARE(rig.box(0), QStringLiteral("+125.0000"));
        QCOMPARE(rig.boxColor(0), QColor(Qt::black));
        // A flagged value gets "超标" appended and turns red, while values in range stay black.
        QCOMPARE(rig.box(2), QStringLiteral("+127.5000超标"));
        QCOMPARE(rig.boxColor(2), QColor(Qt::red));
        QCOMPARE(rig.box(9), QStringLiteral("+2.0000"));
        QCOMPARE(rig.box(17), QStringLiteral("+650.0000超标"));
        QCOMPARE(rig.text("Text5"), QStringLiteral("3路电压超标 P2有功功率超标"));
        QCOMPARE(rig.text("ComCurren"), QStringLiteral("50"));
        // Debug mode is refused while the check runs.
        rig.click("Option1");
        // Clicking Option1 during the automatic check leaves reading mode on and shows the message
        // below instead.
        QVERIFY(rig.p->readingMode());
        QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("请先停止'自动检验数据'再进行调试！"));
    }

    void autoCheckRelay_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("text");
        // 5040 counts × 20 / 10000 gives 10.08 A.
        QTest::newRow("10.08 A within 0.9 %") << 5040 << "+10.0800";
        QTest::newRow("10.2 A beyond 0.9 %") << 5100 << "+10.2000超标";
        QTest::newRow("2.01 A within 0.6 % at 10 %") << 1005 << "+2.0100";
        QTest::newRow("2.14 A beyond 0.6 % at 10 %") << 1070 << "+2.1400超标";
    }
    // Voltage 5000 × 500 / 10000 = 250 V, power 2500 counts at 1 W each, and energy 360 / 360 =
    // 1.0000. Only the current changes between rows.
    void autoCheckRelay()
    {
        QFETCH(int, current);
        PanelRig rig(QStringLiteral("577199"), 1, 500, 20);
        QVERIFY(rig.openHeld());
        rig.regs({{0, 5000}, {1, current}, {2, 2500}, {3, 0}, {4, 360}});
        rig.click("CheAutodata");
        rig.tick();
        QCOMPARE(rig.box(1), QStringLiteral("+250.0000"));
        QTEST(rig.box(2), "text");
        // The colour follows the flag: red exactly when the text ends with "超标".
        QCOMPARE(rig.boxColor(2), rig.box(2).endsWith(QStringLiteral("超标")) ? QColor(Qt::red) : QColor(Qt::black));
        QCOMPARE(rig.box(4), QStringLiteral("+1.0000"));
    }

    // ------------------------------------------------------------------------------------------
    // What each mode enables, per member.
    void modes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("debugOnly");
        QTest::addColumn<QStringList>("never");
        QTest::addColumn<QStringList>("always");
        QTest::newRow("frmDcPower4") << "556559" << QStringList{"Command11", "Command12", "comzbzj", "FraOrder"}
                                     << QStringList{"comi", "Comv", "Command10", "Comfzjz", "Command7", "ComPhaseAngle"}
                                     << QStringList{"Command8", "Command5", "Command4"};
        QTest::newRow("frmDcPower8") << "556259"
                                     << QStringList{"comi", "Comv", "comzbzj", "Command10", "Comfzjz", "Command7", "FraOrder"}
                                     << QStringList{"ComPhaseAngle"} << QStringList{"Command5", "Command4"};
        QTest::newRow("frmDcPower3Signed") << "556019" << QStringList{"comi", "Comv", "comzbzj", "Command7", "Comfzjz"} << QStringList{}
                                           << QStringList{"Command5", "Com6C", "Com40"};
        QTest::newRow("frmDcPower1Relay") << "577199"
                                          << QStringList{"comi", "Comv", "comzbzj", "Comajfw", "Command8", "Command10", "FraDebugSet"}
                                          << QStringList{"Comfzjz"} << QStringList{"Command5", "Command9", "Command7", "Command4"};
        QTest::newRow("frmDcPower1RelayH") << "5771H9" << QStringList{"comi", "Comv", "comzbzj", "Comajfw", "Command8", "Command10"}
                                           << QStringList{"Comfzjz"} << QStringList{"Command9", "Command7", "Command4", "ComHide"};
    }
    // Two rounds, so that going back with Option2 must restore the reading-mode state. debugOnly
    // is enabled only in debug mode, never in neither mode, and always in both.
    void modes()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, debugOnly);
        QFETCH(QStringList, never);
        QFETCH(QStringList, always);
        PanelRig rig(model);
        // open() rather than openHeld(), since the timers must be running for polling() and
        // clockRunning() to mean anything.
        QVERIFY(rig.open());
        for (int round = 0; round < 2; ++round) {
            QVERIFY(rig.p->readingMode());
            QVERIFY(rig.p->polling());
            for (const QString &n : debugOnly + never)
                QVERIFY2(!rig.enabled(n), qPrintable(n));
            for (const QString &n : always)
                QVERIFY2(rig.enabled(n), qPrintable(n));
            rig.debugMode();
            QVERIFY(!rig.p->polling());
            QVERIFY(!rig.p->clockRunning());
            for (const QString &n : debugOnly + always)
                QVERIFY2(rig.enabled(n), qPrintable(n));
            for (const QString &n : never)
                QVERIFY2(!rig.enabled(n), qPrintable(n));
            rig.click("Option2");
        }
    }

    // frmDcPower4: Command12 and Option2 only while the port is open; Command12 is one tick.
    void power4Port()
    {
        PanelRig rig(QStringLiteral("556559"));
        QVERIFY(rig.openHeld());
        rig.debugMode();
        rig.f.sim.clearReceived();
        // One Command12 sends two frames and leaves LabTX at 2.
        QVERIFY(rig.command("Command12"));
        QCOMPARE(rig.f.sim.received().size(), 2);
        QCOMPARE(rig.text("LabTX"), QStringLiteral("2"));
        // The first click closes the port, after which the button offers "打开串口". The second click
        // opens it again.
        rig.click("Command11");
        QCOMPARE(rig.text("Command11"), QStringLiteral("打开串口"));
        QVERIFY(!rig.enabled("Command12"));
        QVERIFY(!rig.enabled("Option2"));
        rig.click("Command11");
        QVERIFY(rig.enabled("Command12"));
        QVERIFY(rig.enabled("Option2"));
    }

    // ------------------------------------------------------------------------------------------
    // A silent module: each failed read counts once, the boxes keep their values.
    void silentModule_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("errorsPerTick");
        QTest::addColumn<QString>("traffic"); // after the good tick and two silent ones
        QTest::addColumn<QString>("text4");
        // The relay members list each unanswered request in decimal bytes, one per tick, instead
        // of an error text.
        const QString request = QStringLiteral(" 1 3 0 0 0 9 133 204");
        // The 4 member reads twice per tick and counts both failures, so two silent ticks make
        // LabErr 4.
        QTest::newRow("frmDcPower4") << "556559" << "Text3(0)" << 2 << "2" << "Error! 通讯错误 ";
        QTest::newRow("frmDcPower8") << "556259" << "Text3(0)" << 1 << "1" << "Error! 通讯错误 ";
        QTest::newRow("frmDcPower3Signed") << "556019" << "Text3(0)" << 1 << "3" << "Error! 通讯错误 ";
        QTest::newRow("frmDcPower1Relay") << "577199" << "Text3(1)" << 1 << "1" << request + QLatin1Char('\n') + request;
        QTest::newRow("frmDcPower1RelayH") << "5771H9" << "Text3(1)" << 1 << "1" << request + QLatin1Char('\n') + request;
    }
    void silentModule()
    {
        QFETCH(QString, model);
        QFETCH(QString, box);
        QFETCH(int, errorsPerTick);
        PanelRig rig(model);
        rig.regs({{0, 4000}});
        // Registers are set before opening, so the first tick already reads 4000.
        QVERIFY(rig.openHeld());
        rig.tick();
        const QString value = rig.text(box);
        QVERIFY(!value.isEmpty());
        QCOMPARE(rig.text("LabErr"), QStringLiteral("0"));
        rig.f.sim.setFault(sim::Fault::Silence);
        // The new register value is never read while the fault is active, so the box must keep the
        // first tick's text.
        rig.regs({{0, 1000}});
        rig.tick();
        rig.tick();
        QCOMPARE(rig.text("LabErr").toInt(), 2 * errorsPerTick);
        QCOMPARE(rig.text(box), value);
        // The 3S member counts traffic in Label16, the others in LabTX.
        QTEST(rig.text(model == QLatin1String("556019") ? "Label16" : "LabTX"), "traffic");
        QTEST(rig.p->text4(), "text4");
    }

    // A reply of the wrong length keeps the readings; frmDcPower4 and frmDcPower8 still show the
    // energies of a reply long enough to hold them.
    void wrongLength_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("energyBox");
        QTest::addColumn<QString>("energy"); // after the faulty tick
        QTest::newRow("4 long") << "556559" << int(sim::Fault::Long) << "Text3(12)" << "91.0222";
        QTest::newRow("4 short") << "556559" << int(sim::Fault::Short) << "Text3(12)" << "45.5111";
        QTest::newRow("8 long") << "556259" << int(sim::Fault::Long) << "Text3(24)" << "91.0222";
        QTest::newRow("3S short") << "556019" << int(sim::Fault::Short) << "" << "";
        QTest::newRow("1R long") << "577199" << int(sim::Fault::Long) << "" << "";
        QTest::newRow("1RH short") << "5771H9" << int(sim::Fault::Short) << "" << "";
    }
    void wrongLength()
    {
        QFETCH(QString, model);
        QFETCH(int, fault);
        QFETCH(QString, energyBox);
        // Energy starts at register 24 on 8 and at register 12 on the others. Writing 1 and 0
        // gives 65536, that is 45.5111.
        const int energyReg = model == QLatin1String("556259") ? 24 : 12;
        PanelRig rig(model, 1, 250, 10);
        rig.regs({{0, 4000}, {energyReg, 1}, {energyReg + 1, 0}});
        QVERIFY(rig.openHeld());
        rig.tick();
        // The relay members (model codes starting "57") put the first reading in Text3(1), the
        // others in Text3(0).
        const QString before = rig.text(model.startsWith(QLatin1String("57")) ? QStringLiteral("Text3(1)") : QStringLiteral("Text3(0)"));
        rig.regs({{0, 2000}, {energyReg, 2}});
        // The faulty reply applies to the next exchange only.
        rig.f.sim.setFault(sim::Fault(fault), 1);
        rig.tick();
        QCOMPARE(rig.text("LabErr"), QStringLiteral("1"));
        QCOMPARE(rig.text(model.startsWith(QLatin1String("57")) ? QStringLiteral("Text3(1)") : QStringLiteral("Text3(0)")), before);
        if (!energyBox.isEmpty())
            QTEST(rig.text(energyBox), "energy");
    }

    // frmDcPower4 with a whole first reply and no answer to the second read.
    void power4SecondReadSilent()
    {
        // 4000 counts on range 250 gives +100.0000, from the first read. Register 0x38 is set, but
        // box 20 stays empty because the second read is never answered.
        PanelRig rig(QStringLiteral("556559"), 1, 250, 10);
        rig.regs({{0, 4000}, {0x38, 4000}});
        QVERIFY(rig.openHeld());
        int reads = 0;
        // The counter silences the bus from inside frameReceived when the second frame arrives, so
        // the first read is still answered.
        connect(&rig.f.sim, &sim::SimBus::frameReceived, &rig.f.sim, [&](const QByteArray &) {
            if (++reads == 2)
                rig.f.sim.setFault(sim::Fault::Silence, 1);
        });
        rig.tick();
        QCOMPARE(rig.box(0), QStringLiteral("+100.0000"));
        QCOMPARE(rig.box(20), QString());
        // Only the answered read counts as traffic, and the silent one counts once in LabErr.
        QCOMPARE(rig.text("LabTX"), QStringLiteral("1"));
        QCOMPARE(rig.text("LabErr"), QStringLiteral("1"));
        QCOMPARE(rig.p->text4(), QStringLiteral("Error! 通讯错误 "));
    }

    // ------------------------------------------------------------------------------------------
    // The simulated modules act on the writes: energy clear, ranges, the model code characters.
    void moduleWrites()
    {
        PanelRig rig(QStringLiteral("577199"), 1, 500, 20);
        QVERIFY(rig.openHeld());
        rig.regs({{3, 0}, {4, 1000}});
        // Energy clear on the relay member zeroes the simulated register 4.
        QVERIFY(rig.command("Command4"));
        QCOMPARE(rig.module->reg(4), 0);
        rig.click("Option1");
        // Command10 needs debug mode, so Option1 is clicked first. The simulated module then
        // reports the new model code.
        QVERIFY(rig.command("Command10"));
        QCOMPARE(rig.module->model(), QStringLiteral("579999"));
        prepare(rig, {"Text1=300", "Text2=5"});
        QVERIFY(rig.command("Command7"));
        QCOMPARE(rig.module->reg(0x53), 300);
        // The range write updates both register 0x53 of the module and session.Voltage.
        QCOMPARE(rig.f.session.Voltage, 300);
    }
};

QV_TEST_MAIN(TestDcPower)
#include "tst_dcpower.moc"
