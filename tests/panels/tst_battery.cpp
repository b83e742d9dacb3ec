// The battery-monitor panel frmBattery24 against the simulated monitor: both layouts decoded
// into their boxes, the current range read and written in units of 10 A, the baud-rate change,
// the pending commands in their order, failures; and the panel over a pseudo-terminal.
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "guihelpers.h"
#include "dumprun.h"
#include "panelhelpers.h"
#include "peers.h"
#include "sim/simbus.h"
#include "panels/common/ui.h"
#include <QJsonObject>
#include <QTemporaryDir>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

using Pairs = QList<std::pair<int, int>>;
using Texts = QList<std::pair<int, QString>>;

// Model number that every rig opens and the main-window scan lists; opening it gives the
// frmBattery24 panel.
const QString kModel = QStringLiteral("517519");

} // namespace

class TestBattery : public QObject {
    Q_OBJECT
private slots:
    // From the test action to the 24-cell layout's boxes; the 54-cell frame hidden.
    void flow24()
    {
        PanelRig rig(kModel, 1, 1, 1);
        // Worked decoding, register to box: 0x01FF=0xFF38 is -200, shown as "-2.0000" in box 1;
        // 0x0200=8880 gives "88.8" in box 2; 0x0201=125 gives "+12.5000" in box 3; 0x0202=2450
        // gives "24.5" in box 4. Cells start at 0x0203 in box 5, so 0x0204=3700 gives "+3.7000" in
        // box 6, 0x0205=0xFFF6 (-10) gives "-0.0100" in box 7, and 0x021A, 23 registers past
        // 0x0203, lands in box 28.
        rig.regs({{0x01FF, 0xFF38}, {0x0200, 8880}, {0x0201, 125}, {0x0202, 2450}, {0x0204, 0x0E74}, {0x0205, 0xFFF6}, {0x021A, 4200}});
        QVERIFY(rig.open());
        QCOMPARE(rig.p->objectName(), QStringLiteral("frmBattery24"));
        QCOMPARE(rig.p->description().caption, QStringLiteral("QV-51751 24路电池巡检仪测试窗口"));
        QVERIFY(rig.p->find<ui::RadioButton>("Option1")->isChecked());
        QVERIFY(!rig.p->find<ui::RadioButton>("Option2")->isChecked());
        QCOMPARE(rig.text("Option1"), QStringLiteral("51751 24路巡检仪"));
        QCOMPARE(rig.text("Option2"), QStringLiteral("51851 54路巡检仪"));
        QVERIFY(rig.p->polling());
        QVERIFY(rig.p->clockRunning());
        QVERIFY(rig.p->find<ui::GroupBox>("Frame54")->isHidden());
        QCOMPARE(rig.text("Txt_Currnet"), QStringLiteral("1")); // the battery scan's range
        QVERIFY(!rig.enabled("Check1"));
        // The boxes are compared only once the transmit counter reaches 2, so the polls have had
        // time to fill them.
        QVERIFY(waitUntil([&] { return rig.text("LabTX").toInt() >= 2; }));
        const Texts expected{{1, "-2.0000"}, {2, "88.8"},    {3, "+12.5000"}, {4, "24.5"},
                             // cell 1 is the register the simulated monitor keeps its address in
                             {5, "+3.5850"}, {6, "+3.7000"}, {7, "-0.0100"},  {28, "+4.2000"}};
        for (const auto &[i, t] : expected)
            QCOMPARE(rig.box(i), t);
        // No exchange failed during those polls.
        QCOMPARE(rig.text("LabErr"), QStringLiteral("0"));
        rig.p->close();
        // Closing the panel leaves the main window enabled again.
        QVERIFY(rig.main.isEnabled());
    }

    // Option2: the 54-cell block from 0x0200 into its own boxes; Option1 again hides the frame.
    void flow54()
    {
        PanelRig rig(kModel);
        // The 54-cell layout orders the first four registers differently: 0x0200=2500 goes to box
        // 4 as "25", 0x0201=2400 to box 1 as "24", 0x0202=1234 to box 3 as "12.34", and 0x0203
        // (3585 in the simulator) to box 2 as "358.5". Cells begin at 0x0204 in box 5, so 0x0239,
        // 53 registers on, fills box 58.
        rig.regs({{0x0200, 2500}, {0x0201, 2400}, {0x0202, 1234}, {0x0204, 3700}, {0x0239, 0xFFF6}});
        QVERIFY(rig.openHeld());
        rig.click("Option2");
        QVERIFY(!rig.p->find<ui::GroupBox>("Frame54")->isHidden());
        QVERIFY(rig.p->polling());
        // Choosing Option2 leaves polling on, so the timers are held again and a poll runs only
        // when the test ticks.
        rig.p->holdTimers();
        rig.tick();
        const Texts expected{{4, "25"}, {1, "24"}, {3, "12.34"}, {2, "358.5"}, {5, "+3.7000"}, {58, "-0.0100"}};
        for (const auto &[i, t] : expected)
            QCOMPARE(rig.box(i), t);
        // A reply of the wrong length counts, and the boxes keep their values.
        rig.regs({{0x0204, 3800}});
        rig.f.sim.setFault(sim::Fault::Short, 1);
        rig.tick();
        QCOMPARE(rig.text("LabErr"), QStringLiteral("1"));
        QCOMPARE(rig.p->text4(), QStringLiteral("Error! 通讯错误 "));
        QCOMPARE(rig.box(5), QStringLiteral("+3.7000"));
        // Returning to Option1 hides the frame without stopping the poll.
        rig.click("Option1");
        QVERIFY(rig.p->find<ui::GroupBox>("Frame54")->isHidden());
        QVERIFY(rig.p->polling());
    }

    // The pending commands, served by the next tick: frames, module registers, texts.
    void commands_data()
    {
        QTest::addColumn<bool>("layout54");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");     // Txt_Currnet
        QTest::addColumn<QString>("baud");      // option ticked
        QTest::addColumn<int>("reg");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("title");
        // Worked rows: a typed range of 300 is written as 300 / 10 = 30 to 0x5006 in the 24-cell
        // layout, and 50 becomes 5 at 0x17F9 in the 54-cell one. The baud options write code 2
        // (Option4) to 0x1016 and code 4 (Option6) to 0x14F9. The echo tag depends only on the
        // command, not on the layout.
        QTest::newRow("24 range write") << false << "Command7" << "300" << "" << 0x5006 << 30 << " 1 50 06 =>"
                                        << "你确定要写入吗？按ENTER确认" << "量程写入";
        QTest::newRow("54 range write") << true << "Command7" << "50" << "" << 0x17F9 << 5 << " 1 50 06 =>"
                                        << "你确定要写入吗？按ENTER确认" << "量程写入";
        QTest::newRow("24 baud 4800") << false << "Command4" << "" << "Option4" << 0x1016 << 2 << " 1 10 16 =>"
                                      << "你确定要修改波特率吗？按ENTER确认" << "波特率修改";
        QTest::newRow("54 baud 19200") << true << "Command4" << "" << "Option6" << 0x14F9 << 4 << " 1 10 16 =>"
                                       << "你确定要修改波特率吗？按ENTER确认" << "波特率修改";
    }
    void commands()
    {
        QFETCH(bool, layout54);
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, baud);
        QFETCH(int, reg);
        QFETCH(int, value);
        PanelRig rig(kModel);
        QVERIFY(rig.openHeld());
        if (layout54) {
            rig.click("Option2");
            rig.p->holdTimers();
        }
        if (!typed.isEmpty())
            rig.p->find<ui::LineEdit>("Txt_Currnet")->setText(typed);
        if (!baud.isEmpty())
            rig.click(baud);
        rig.click(button);
        QVERIFY(rig.p->pending(button));
        // The click only queues the command. The register keeps the simulator's starting value (20
        // for 0x5006, 3 for 0x1016, 0 for the 54-cell registers) until the next tick serves it.
        QCOMPARE(int(rig.module->reg(reg)), layout54 ? 0 : (reg == 0x5006 ? 20 : 3));
        rig.tick();
        QVERIFY(!rig.p->pending(button));
        // One warning confirmation with OK and Cancel is shown per write, and the write still goes
        // through, so the prompter's default answer accepts it.
        QCOMPARE(rig.f.prompter.shown.size(), 1);
        QTEST(rig.f.prompter.shown[0].text, "confirm");
        QTEST(rig.f.prompter.shown[0].title, "title");
        QCOMPARE(rig.f.prompter.shown[0].icon, Prompter::Icon::Warning);
        QCOMPARE(rig.f.prompter.shown[0].buttons, Prompter::Ok | Prompter::Cancel);
        QCOMPARE(int(rig.module->reg(reg)), value);
        // A single-register write is echoed unchanged, so the expected status text is the tag
        // followed by the request frame built the same way.
        const QByteArray echo = frame::writeSingle(1, std::uint16_t(reg), std::uint16_t(value));
        QFETCH(QString, tag);
        QCOMPARE(rig.p->text4(), tag + hexlog::leadingBlank(echo));
        // 8 is the byte count of that echo: address, function, two-byte register, two-byte value
        // and two-byte CRC.
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
    }

    // Range read: the register times 10 (units of 10 A); write then read in one tick, in that order.
    void rangeReadAfterWrite()
    {
        PanelRig rig(kModel);
        // 25 in the register reads back as 25 × 10 = 250.
        rig.regs({{0x5006, 25}});
        QVERIFY(rig.openHeld());
        rig.click("Command5");
        rig.tick();
        QCOMPARE(rig.text("Txt_Currnet"), QStringLiteral("250"));
        // The tick made two exchanges: the poll's read and the range read.
        QCOMPARE(rig.text("LabTX"), QStringLiteral("2"));
        rig.p->find<ui::LineEdit>("Txt_Currnet")->setText(QStringLiteral("1200"));
        // The read is clicked before the write, yet the tick sends the write first. 1200 is stored
        // as 120, and the read that follows shows 120 × 10 = "1200" again and empties the echo
        // text.
        rig.click("Command5");
        rig.click("Command7");
        rig.tick();
        QCOMPARE(int(rig.module->reg(0x5006)), 120);
        QCOMPARE(rig.text("Txt_Currnet"), QStringLiteral("1200"));
        QCOMPARE(rig.p->text4(), QString()); // the read clears the write's echo
        // A silent module: the read counts an error.
        rig.f.sim.setFault(sim::Fault::Silence);
        rig.click("Command5");
        rig.tick();
        QCOMPARE(rig.text("LabErr"), QStringLiteral("2"));
        QCOMPARE(rig.p->text4(), QStringLiteral("Error! 通讯错误 "));
        QCOMPARE(rig.text("Txt_Currnet"), QStringLiteral("1200"));
    }

    // What cannot be written is refused before anything is sent; Cancel sends nothing either.
    void refusals_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        // Each row is refused before sending: 205 is not a multiple of 10, 0 and -100 are below
        // 10, abc is not a number, Command4 needs a baud option ticked first, and Cancel on the
        // confirmation drops the write.
        QTest::newRow("range not a multiple of 10") << "Command7" << "205" << int(Prompter::Ok) << "“实际量程”须为10的整数倍（10～327670），请重新输入！";
        QTest::newRow("range 0") << "Command7" << "0" << int(Prompter::Ok) << "“实际量程”须为10的整数倍（10～327670），请重新输入！";
        QTest::newRow("range negative") << "Command7" << "-100" << int(Prompter::Ok) << "“实际量程”须为10的整数倍（10～327670），请重新输入！";
        QTest::newRow("range text") << "Command7" << "abc" << int(Prompter::Ok) << "“实际量程”须为10的整数倍（10～327670），请重新输入！";
        QTest::newRow("no baud rate chosen") << "Command4" << "200" << int(Prompter::Ok) << "请先选择要修改的波特率！";
        QTest::newRow("range cancelled") << "Command7" << "300" << int(Prompter::Cancel) << "你确定要写入吗？按ENTER确认";
    }
    void refusals()
    {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        PanelRig rig(kModel);
        QVERIFY(rig.openHeld());
        rig.p->find<ui::LineEdit>("Txt_Currnet")->setText(typed);
        QList<QByteArray> sent;
        // Every frame the bus starts is recorded, so the count below shows whether anything went
        // out beyond the poll.
        QObject::connect(&rig.f.bus, &Bus::exchangeStarted, rig.p, [&](const Request &r) { sent << r.frame; });
        rig.f.prompter.answer(answer);
        rig.click(button);
        rig.tick();
        QTEST(rig.f.prompter.lastText(), "message");
        QCOMPARE(sent.size(), 1); // the poll's read only
        // These are the simulator's starting values, untouched by any refused attempt.
        QCOMPARE(int(rig.module->reg(0x5006)), 20);
        QCOMPARE(int(rig.module->reg(0x1016)), 3);
    }

    // A module that refuses the range write: its exception reply, named.
    void refusedByModule()
    {
        PanelRig rig(kModel);
        QVERIFY(rig.openHeld());
        rig.p->find<ui::LineEdit>("Txt_Currnet")->setText(QStringLiteral("300"));
        // The fault is armed only when a write (function 0x06) arrives, so reads are answered
        // normally and only the write's reply becomes an exception.
        QObject::connect(&rig.f.sim, &sim::SimBus::frameReceived, &rig.f.sim, [&](const QByteArray &fr) {
            if (fr.size() > 1 && fr[1] == char(0x06))
                rig.f.sim.setFault(sim::Fault::Exception, 1);
        });
        rig.click("Command7");
        rig.tick();
        // The exception reply sets the high bit of the function code, 0x06 | 0x80 = 0x86, followed
        // by exception code 04, which the panel names as a slave device failure.
        QVERIFY2(rig.p->text4().startsWith(QStringLiteral(" 1 50 06 => 01 86 04")), qPrintable(rig.p->text4()));
        QVERIFY2(rig.p->text4().endsWith(QStringLiteral("  模块拒绝执行(异常码04 从站设备故障)")), qPrintable(rig.p->text4()));
    }

    // From the main window: the battery scan finds the monitor at 110, "测试" opens its panel
    // with live cell voltages.
    void fromMainWindow()
    {
        Gui g;
        g.f.add(110, kModel, sim::Block::Battery);
        g.f.session.BatteryScan = 1;
        scanFromMain(g, "110", "110");
        // The scan lists the address in decimal and hex: 110 = 0x6E.
        QCOMPARE(rowTexts(g.main.list(), 0), (QStringList{"110(06EH)", "517519", " 1V", " 1A"}));
        clickRow(g.main.list(), 0);
        click(&g.main, "Command4");
        auto *p = panelOf(window("frmBattery24"));
        QVERIFY(p);
        // Waiting on box 28, far into the cell block, lets the cell boxes compared next be filled
        // first.
        QVERIFY(waitUntil([&] { return !child<ui::LineEdit>(p, "Text3(28)")->text().isEmpty(); }));
        QVERIFY(qAbs(child<ui::LineEdit>(p, "Text3(6)")->text().toDouble() - 3.691) < 0.01);
        QCOMPARE(child<ui::LineEdit>(p, "Text3(5)")->text(), QStringLiteral("+3.6940")); // 0x0E6E: address 110
        QVERIFY(qAbs(child<ui::LineEdit>(p, "Text3(2)")->text().toDouble() - 88.8) < 0.1);
        QCOMPARE(child<ui::Label>(p, "LabErr")->text(), QStringLiteral("0"));
        p->close();
        QVERIFY(g.main.isEnabled());
    }

    // qvbench dump over a pseudo-terminal: qvsim's monitor, and an independent server with known
    // registers.
    void overPseudoTerminal()
    {
        Child sim;
        // qvsim runs a battery monitor at address 110 with this model behind the device path it
        // returns; an empty path means it did not start.
        const QString device = startQvsim(sim, {QStringLiteral("110:517519:battery")});
        QVERIFY(!device.isEmpty());
        QString err;
        // dumpControls runs qvbench for two ticks and returns the controls by name, each with its
        // text. When the result is empty, err holds the reason.
        QJsonObject c = dumpControls({"--port", device, "--address", "110", "--model", "517519", "--ticks", "2"}, &err);
        QVERIFY2(!c.isEmpty(), qPrintable(err));
        QCOMPARE(c.value("Text3(5)").toObject().value("text").toString(), QStringLiteral("+3.6940"));
        QCOMPARE(c.value("LabTX").toObject().value("text").toString(), QStringLiteral("2"));

        // The second half needs external peers; without them the test is skipped after the qvsim
        // half has passed.
        if (const QString why = missingPeers(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        Child socat, server;
        // ttyA and ttyB are the two ends of one pseudo-terminal pair in the temporary directory:
        // the server serves one and qvbench dumps from the other.
        QVERIFY(startPtyPair(socat, dir.path()));
        // Registers from 0x01FF at address 3: 65336 is 0xFF38 (-200) and 65526 is 0xFFF6 (-10).
        QVERIFY(startPymodbus(server, dir.filePath("ttyA"), 3, {"0x01FF=65336,8880,125,2450,3700,65526"}));
        c = dumpControls({"--port", dir.filePath("ttyB"), "--address", "3", "--model", "517519", "--ticks", "2"}, &err);
        QVERIFY2(!c.isEmpty(), qPrintable(err));
        // This server puts its own value in 0x0203, so 3700 lands in box 5, -10 from 0x0204 in box
        // 6, and the unset 0x0205 shows as "+0.0000" in box 7.
        const QStringList expected{"-2.0000", "88.8", "+12.5000", "24.5", "+3.7000", "-0.0100", "+0.0000"};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(c.value(QStringLiteral("Text3(%1)").arg(i + 1)).toObject().value("text").toString(), expected[i]);
        QCOMPARE(c.value("LabTX").toObject().value("text").toString(), QStringLiteral("2"));
        QCOMPARE(c.value("LabErr").toObject().value("text").toString(), QStringLiteral("0"));
    }
};

QV_TEST_MAIN(TestBattery)
#include "tst_battery.moc"
