// The AC panels with power and energy (frmAc8, frmAc16, frmAc6Harmonic) against the simulated
// modules (their way from the test action to signed powers, power factors and 32-bit energies is
// in tst_flow.cpp): frmAc8's channel grouping; failed blocks; energy clearing, range write and calibration.
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "core/session.h"
#include "panelhelpers.h"
#include "sim/simbus.h"
#include "testmain.h"

using namespace qv;
using namespace qv::test;

// Each slot builds a PanelRig on a simulated module of the given model code. Where more arguments
// are given, the second is the module address and the last two set the session's voltage and
// current ranges; rangeWrite reads these back as 250 and 5 when nothing is written.
class TestAcPower : public QObject {
    Q_OBJECT
private slots:
    // frmAc8's Check2: channels 1 and 5 by the first range, 2-4 and 6-8 by the second.
    void channelGrouping()
    {
        // With ranges 250 and 5, a full-scale count of 10000 reads as the range itself, so each
        // box shows which range scales its channel. Registers 0, 1, 4 and 5 feed boxes 1, 2, 5 and
        // 6.
        PanelRig rig("56621H", 1, 250, 5);
        rig.regs({{0, 10000}, {1, 10000}, {4, 10000}, {5, 10000}});
        QVERIFY(rig.openHeld());
        rig.tick();
        QCOMPARE((QStringList{rig.box(1), rig.box(2), rig.box(5), rig.box(6)}), (QStringList{"250", "250", "5", "5"}));
        // Gathers every label whose text holds the range caption, in findChildren order, so the
        // comparisons also pin the order of the two captions.
        auto captions = [&] {
            QStringList l;
            for (ui::Label *label : rig.p->findChildren<ui::Label *>())
                if (label->text().contains(QStringLiteral("路量程")))
                    l << label->text();
            return l;
        };
        // The captions at opening end in a colon. Once Check2 has been ticked and unticked they
        // come back without it, and the test holds both forms.
        QCOMPARE(captions(), (QStringList{"1-4路量程:", "5-8路量程:"}));
        // Ticking Check2 moves channel 2 to the second range and channel 5 to the first, so boxes
        // 2 and 5 swap scales on the next tick.
        rig.click("Check2");
        rig.tick();
        QCOMPARE((QStringList{rig.box(1), rig.box(2), rig.box(5), rig.box(6)}), (QStringList{"250", "5", "250", "5"}));
        QCOMPARE(captions(), (QStringList{"1,5路量程", "2-4,6-8路量程"}));
        // Unticking restores the default grouping, so channel 5 reads 5 again.
        rig.click("Check2");
        rig.tick();
        QCOMPARE(rig.box(5), QStringLiteral("5"));
        QCOMPARE(captions(), (QStringList{"1-4路量程", "5-8路量程"}));
    }

    // A failed energy block: its own text, one error, the boxes keep their values; the first
    // block failing still lets the energy block run. frmAc6Harmonic's four energies follow the
    // kept reply on every tick, also when the read fails.
    void failedBlocks_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("faults");     // failing requests from the next tick on
        QTest::addColumn<int>("errors");
        QTest::addColumn<QString>("text4");
        QTest::addColumn<int>("traffic");    // traffic counter added by the tick
        // One fault fails only the first block; the energy block still answers and the traffic
        // counter rises by one. Two faults fail both blocks, the text names the energy read, and
        // the counter stays put.
        QTest::newRow("frmAc8 first block") << "56621H" << 1 << 1 << "Error! 通讯错误 " << 1;
        QTest::newRow("frmAc8 both blocks") << "56621H" << 2 << 2 << "Error! 电量读取通讯错误 " << 0;
        QTest::newRow("frmAc16 both blocks") << "569099" << 2 << 2 << "Error! 电量读取通讯错误 " << 0;
        QTest::newRow("frmAc6Harmonic") << "566091" << 1 << 1 << "Error! 通讯错误 " << 1;
    }
    void failedBlocks()
    {
        QFETCH(QString, model);
        QFETCH(int, faults);
        PanelRig rig(model, 1, 100, 100);
        // One register set serves all three models because each reads only its own energy pair:
        // 0x1C-0x1D, 0x2B-0x2C or 18-19. Each pair holds high word 0 and low word 5000, which the
        // box shows as 5.0000.
        rig.regs({{1, 4000}, {0x1C, 0}, {0x1D, 5000}, {0x2B, 0}, {0x2C, 5000}, {18, 0}, {19, 5000}});
        QVERIFY(rig.openHeld());
        rig.tick();
        // frmAc6Harmonic keeps its traffic count in a differently named label.
        const QString counter = model == QLatin1String("566091") ? QStringLiteral("Label16") : QStringLiteral("LabTX");
        const int traffic = rig.text(counter).toInt();
        const QString channel = rig.box(1);
        // The energy box index depends on the model: 18 for frmAc6Harmonic, 35 for frmAc8 and 44
        // for frmAc16.
        const QString energy = rig.box(model == QLatin1String("566091") ? 18 : model == QLatin1String("56621H") ? 35 : 44);
        QCOMPARE(energy, QStringLiteral("5.0000"));
        // Changing channel 1's register means any read that got through would alter box 1. An
        // unchanged box therefore shows the failed block left it alone.
        rig.regs({{1, 1000}});
        // The short fault hits the given number of requests, starting with the next tick.
        rig.f.sim.setFault(sim::Fault::Short, faults);
        rig.tick();
        QTEST(rig.text("LabErr").toInt(), "errors");
        QTEST(rig.p->text4(), "text4");
        QTEST(rig.text(counter).toInt() - traffic, "traffic");
        QCOMPARE(rig.box(1), channel);
        QCOMPARE(rig.box(model == QLatin1String("566091") ? 18 : model == QLatin1String("56621H") ? 35 : 44), energy);
    }

    // What each mode enables.
    void modes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("debugOnly");
        QTest::addColumn<QStringList>("never");
        QTest::addColumn<QStringList>("always");
        QTest::newRow("frmAc8") << "56621H" << QStringList{"Comv", "comzbzj", "Comfzjz", "FraOrder", "Command4"}
                                << QStringList{"ComPhaseAngle"} << QStringList{"Command5", "Check2"};
        QTest::newRow("frmAc16") << "569099" << QStringList{"Comv", "comzbzj", "Comfzjz", "FraOrder", "Command4", "Command5"}
                                 << QStringList{"ComPhaseAngle"} << QStringList{};
        QTest::newRow("frmAc6Harmonic") << "566091" << QStringList{"comzbzj", "Comfzjz", "ComPhaseAngle"}
                                        << QStringList{"comi", "Command7"} << QStringList{"Command4", "Command5", "Com6C"};
    }
    void modes()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, debugOnly);
        QFETCH(QStringList, never);
        QFETCH(QStringList, always);
        PanelRig rig(model);
        QVERIFY(rig.open());
        // Two rounds check that Option2 returns the panel to reading mode with the same enable
        // state it had at opening.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(rig.p->readingMode());
            for (const QString &n : debugOnly + never)
                QVERIFY2(!rig.enabled(n), qPrintable(n));
            for (const QString &n : always)
                QVERIFY2(rig.enabled(n), qPrintable(n));
            // Option1 enters debug mode and stops polling. The "never" buttons stay disabled there
            // too.
            rig.click("Option1");
            QVERIFY(!rig.p->polling());
            for (const QString &n : debugOnly + always)
                QVERIFY2(rig.enabled(n), qPrintable(n));
            for (const QString &n : never)
                QVERIFY2(!rig.enabled(n), qPrintable(n));
            rig.click("Option2");
        }
    }

    // frmAc6Harmonic: debug mode is refused while CheAutodata is ticked, which checks nothing:
    // the readings go on as before.
    void harmonicAutoCheck()
    {
        // With the voltage range 250, register 0 at 5040 reads 5040 / 10000 × 250 = 126.
        PanelRig rig("566091", 1, 250, 5);
        rig.regs({{0, 5040}, {6, 5000}});
        QVERIFY(rig.openHeld());
        // CheAutodata is ticked before the first tick, yet box 0 stays black, since no value is
        // checked.
        rig.click("CheAutodata");
        rig.tick();
        QCOMPARE(rig.box(0), QStringLiteral("126"));
        QCOMPARE(rig.boxColor(0), QColor(Qt::black));
        QCOMPARE(rig.box(6), QStringLiteral("50"));
        // The refusal leaves the panel in reading mode and shows the prompt titled 提示！.
        rig.click("Option1");
        QVERIFY(rig.p->readingMode());
        QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("请先停止'自动检验数据'再进行调试！"));
        QCOMPARE(rig.f.prompter.shown.last().title, QStringLiteral("提示！"));
    }

    // Calibration frames, echoes, reply forms and counts ("5" shown before).
    void calibration_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("op");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("labfhzj");
        // Renders bytes [from, to) of a reply in the leading-blank hex form used by the echo
        // lines.
        const auto lb = [](const QByteArray &r, int from, int to) { return hexlog::leadingBlank(r.mid(from, to - from)); };
        // These are simulated CE replies of 30, 48 and 60 bytes from address 1. The length is what
        // the panel waits for and counts.
        const QByteArray r30 = ceReply(1, bytes("1A305253"), 30);
        const QByteArray r48 = ceReply(1, bytes("1A315253"), 48);
        const QByteArray r60 = ceReply(1, bytes("1A315253"), 60);
        // Comv shows the reply length, 30, in place of the preset 5. comzbzj adds instead: 5 + 48
        // = 53, and 5 + 60 = 65 for frmAc6Harmonic.
        QTest::newRow("frmAc8 Comv") << "56621H" << "Comv" << bytes("1A305253") << " 1 CE 1A 30 52 53 =>" + hexlog::spaced(r30)
                                     << "30";
        // frmAc8 and frmAc16 log a 48-byte reply on two lines: bytes 0-24, then bytes 25-47 after
        // " 2路=>".
        QTest::newRow("frmAc8 comzbzj") << "56621H" << "comzbzj" << bytes("1A315253")
                                        << " 101 CE 1A 31 52 53 =>" + lb(r48, 0, 25) + " 2路=>" + lb(r48, 25, 48) << "53";
        QTest::newRow("frmAc16 comzbzj") << "569099" << "comzbzj" << bytes("1A315253")
                                         << " 101 CE 1A 31 52 53 =>" + lb(r48, 0, 25) + " 2路=>" + lb(r48, 25, 48) << "53";
        QTest::newRow("frmAc6Harmonic comzbzj") << "566091" << "comzbzj" << bytes("1A315253")
                                                << " 26 1A 31 =>" + hexlog::leadingBlank(r60) << "65";
    }
    void calibration()
    {
        QFETCH(QString, model);
        QFETCH(QString, button);
        QFETCH(QByteArray, op);
        PanelRig rig(model);
        QVERIFY(rig.open());
        rig.debugMode();
        rig.click("Command2");
        // Presetting the counter to 5 tells a panel that adds the reply length apart from one that
        // replaces the count.
        rig.p->counters().set(QStringLiteral("Labfhzj"), 5);
        QVERIFY(rig.command(button));
        // Each calibration frame here is the address byte 1, then 0xCE, then the four op bytes.
        QCOMPARE(rig.lastCalibration(), QByteArray(1, char(1)) + char(0xCE) + op);
        QTEST(rig.p->text4(), "expected");
        QTEST(rig.text("Labfhzj"), "labfhzj");
    }

    // The channel buttons of frmAc8 and frmAc16 and the single channel (4 bytes awaited).
    void singleChannel()
    {
        PanelRig rig("569099");
        QVERIFY(rig.open());
        rig.debugMode();
        // ComV8 writes the channel number into checkoutsendtxt, and Comfzjz then sends it as the
        // second op byte: 1A 08 52 53.
        rig.click("ComV8");
        QCOMPARE(rig.text("checkoutsendtxt"), QStringLiteral("8"));
        QVERIFY(rig.command("Comfzjz"));
        QCOMPARE(rig.lastCalibration(), bytes("01CE1A085253"));
        QCOMPARE(rig.p->text4(), QStringLiteral(" 1 1A  =>8") + hexlog::leadingBlank(ceReply(1, bytes("1A085253"), 4)));
        // The count is 4, the length of the awaited single-channel reply.
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("4"));
    }

    // Energy clearing: frame, echo, reply, count, and the module's counters at zero; Cancel sends nothing.
    void energyClear_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("text4");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("energyReg");
        // frmAc8 clears with a single-register write (function 06) of 0 to 0x00DF. frmAc16 and
        // frmAc6Harmonic write one register of 0 with function 0x10, at 0x00E0 and 0x0080. r16 and
        // h16 are the 6-byte echoes plus CRC that the module sends back.
        const QByteArray r6 = withCrc(bytes("010600DF0000"));
        const QByteArray r16 = withCrc(bytes("011000E00001"));
        const QByteArray h16 = withCrc(bytes("011000800001"));
        QTest::newRow("frmAc8") << "56621H" << false << "Command5" << r6 << " 101 06 00 DF 00 00 =>" + hexlog::leadingBlank(r6) << true
                                << 0x1D;
        QTest::newRow("frmAc16") << "569099" << true << "Command5" << withCrc(bytes("011000E00001020000"))
                                 << " 110 E0 00 01 02 00 00=>" + hexlog::leadingBlank(r16) << true << 0x2C;
        // frmAc6Harmonic asks for no confirmation and logs only the echoed reply without its CRC.
        QTest::newRow("frmAc6Harmonic") << "566091" << true << "Command4" << withCrc(bytes("011000800001020000"))
                                        << hexlog::packed(h16.left(6)) << false << 19;
    }
    void energyClear()
    {
        QFETCH(QString, model);
        QFETCH(bool, debug);
        QFETCH(QString, button);
        QFETCH(bool, confirm);
        QFETCH(int, energyReg);
        PanelRig rig(model);
        rig.regs({{energyReg, 1234}});
        QVERIFY(rig.open());
        if (debug)
            rig.debugMode();
        // Cancel must leave the register at 1234. Only then is the prompter switched to Ok for the
        // real run.
        if (confirm) {
            rig.f.prompter.answer(Prompter::Cancel);
            rig.click(button);
            QCOMPARE(rig.module->reg(energyReg), 1234);
            QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("你确定要将电量清零吗？按ENTER确认"));
            QCOMPARE(rig.f.prompter.shown.last().title, QStringLiteral("电量清零"));
            rig.f.prompter.answer(Prompter::Ok);
        }
        QVERIFY(rig.command(button));
        QFETCH(QByteArray, request);
        QVERIFY(rig.f.sim.received().contains(request));
        QTEST(rig.p->text4(), "text4");
        // The count is 8, the length of the echoed reply with its CRC.
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
        QCOMPARE(rig.module->reg(energyReg), 0);
        // frmAc8 clears from reading mode and keeps polling. The other two clear in debug mode,
        // where polling is stopped.
        QCOMPARE(rig.p->polling(), !debug);
    }

    // frmAc6Harmonic's range write: the register pair of the identity block, the shared ranges
    // after a module that took it; refusals before anything is sent; no answer.
    void rangeWrite_data()
    {
        QTest::addColumn<QString>("voltage");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("upProduct");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QByteArray>("request"); // empty: nothing sent
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // The frame writes two registers at 0x0053: 0x0190 = 400 V and 0x0014 = 20 A. With
        // UPProduct 1 the same pair goes to 0x00F3 instead, as the next row shows with 0xFFFF =
        // 65535.
        QTest::newRow("400 V, 20 A") << "400" << "20" << 0 << false << withCrc(bytes("0110005300020401900014")) << "模块配置成功!" << "成功!";
        QTest::newRow("extended block") << "65535" << "1" << 1 << false << withCrc(bytes("011000F3000204FFFF0001")) << "模块配置成功!"
                                        << "成功!";
        // 70000 fails the panel's own upper-limit check, whose message names no caption.
        QTest::newRow("70000 refused") << "70000" << "5" << 0 << false << QByteArray() << "数据超范围，应小于65536!" << "失败!";
        // Refusals other than the window's own name the box by its caption.
        QTest::newRow("negative refused") << "250" << "-5" << 0 << false << QByteArray() << "“电流量程”应在1～65535之间！" << "失败!";
        QTest::newRow("empty refused") << "" << "5" << 0 << false << QByteArray() << "请在“电压量程”中输入数值！" << "失败!";
        QTest::newRow("no number refused") << "250" << "abc" << 0 << false << QByteArray()
                                           << "“电流量程”中的“abc”不是数，请输入1～65535之间的整数！" << "失败!";
        QTest::newRow("fraction refused") << "250.5" << "5" << 0 << false << QByteArray() << "“电压量程”应为整数，请输入1～65535之间的整数！"
                                          << "失败!";
        QTest::newRow("zero refused") << "0" << "5" << 0 << false << QByteArray() << "“电压量程”应在1～65535之间！" << "失败!";
        // In the silent row the frame is still sent but gets no answer, so the session keeps its
        // 250 and 5.
        QTest::newRow("no answer") << "400" << "20" << 0 << true << withCrc(bytes("0110005300020401900014")) << "模块配置失败!\n模块无应答" << "失败!";
    }
    void rangeWrite()
    {
        QFETCH(QString, voltage);
        QFETCH(QString, current);
        QFETCH(int, upProduct);
        QFETCH(bool, silent);
        QFETCH(QByteArray, request);
        PanelRig rig("566091", 1, 250, 5);
        QVERIFY(rig.openHeld());
        // UPProduct is set after opening and picks which register block the write goes to.
        rig.f.session.UPProduct = upProduct;
        rig.p->find<ui::LineEdit>(QStringLiteral("Text1"))->setText(voltage);
        rig.p->find<ui::LineEdit>(QStringLiteral("Text2"))->setText(current);
        // Dropping what the open sent makes the last received frame the range write, or nothing if
        // the write was refused.
        rig.f.sim.clearReceived();
        if (silent)
            rig.f.sim.setFault(sim::Fault::Silence);
        QVERIFY(rig.command("Command5"));
        QCOMPARE(rig.f.sim.received().isEmpty() ? QByteArray() : rig.f.sim.received().last(), request);
        QTEST(rig.f.prompter.lastText(), "message");
        QTEST(rig.f.prompter.shown.last().title, "title");
        // The session ranges change only when a frame was both sent and answered.
        const bool done = !silent && !request.isEmpty();
        QCOMPARE(rig.f.session.Voltage, done ? voltage.toInt() : 250);
        QCOMPARE(rig.f.session.Current, done ? current.toInt() : 5);
        // Only the plain block lands at register 0x53 of the module; the extended block writes at
        // 0xF3.
        if (done && upProduct == 0)
            QCOMPARE(int(rig.module->reg(0x53)), voltage.toInt());
    }
};

QV_TEST_MAIN(TestAcPower)
#include "tst_ac_power.moc"
