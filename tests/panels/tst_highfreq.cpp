// The high-frequency acquisition panel frmHighFreq8 against the simulated module (the eleven
// reads of a tick into their boxes and combos are in tst_flow.cpp): the scales that follow the
// resolution and unit settings, the three modes, the setting writes and the module's
// calibrations; and the panel from the main window and over a pseudo-terminal.
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "guihelpers.h"
#include "highfreqknown.h"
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

using Texts = QList<std::pair<int, QString>>;

// Model number every rig here is built for; the pseudo-terminal test passes the same number in its
// qvsim argument.
const QString kModel = QStringLiteral("156299");

// Reads the current text of a combo found by object name; the lookup result is used unchecked, so
// the name must exist on the panel.
QString combo(PanelRig &rig, const char *name) { return rig.p->find<ui::ComboBox>(QLatin1String(name))->currentText(); }

// Known registers of every read of the tick, and the texts they show.
const QList<std::pair<int, int>> &kRegisters = kHighFreqRegisters;
// References into the tables from highfreqknown.h, so the presets and expected box texts here
// match that shared data.
const Texts &kExpected = kHighFreqTexts;

} // namespace

// Every slot builds its own rig, Gui or child processes, so registers, faults and prompter answers
// do not carry over from one test to the next.
class TestHighFreq : public QObject {
    Q_OBJECT
private slots:
    // Frequencies follow the resolution read back, pulse widths the unit; a combo that holds
    // none of its entries leaves the boxes as they are.
    void scales_data()
    {
        // The resolution code in 0x00EB scales the raw 5000 of 0x0018 shown in box 8: code 0 shows
        // 50, 1 shows 500, 2 shows 5000 and 3 shows 50000, ten times per step.
        QTest::addColumn<int>("resolution");
        // The unit code in 0x00EA scales the raw 123 of 0x0030 shown in box 32: code 0 shows 12.3,
        // 1 shows 123 and 2 shows 1230.
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("width");
        QTest::newRow("0.01 Hz, 0.1 us") << 0 << 0 << "50" << "12.3";
        QTest::newRow("0.1 Hz, 1 us") << 1 << 1 << "500" << "123";
        QTest::newRow("1 Hz, 10 us") << 2 << 2 << "5000" << "1230";
        // The 10 Hz row reuses unit 2, so its width repeats 1230.
        QTest::newRow("10 Hz") << 3 << 2 << "50000" << "1230";
    }
    void scales()
    {
        QFETCH(int, resolution);
        QFETCH(int, unit);
        PanelRig rig(kModel);
        // Registers are preset before the panel opens so the first tick reads them.
        rig.regs({{0x0018, 5000}, {0x0030, 123}, {0x00EB, resolution}, {0x00EA, unit}});
        QVERIFY(rig.openHeld());
        rig.tick();
        QTEST(rig.box(8), "frequency");
        QTEST(rig.box(32), "width");
        // Combo texts that match no entry, together with codes 9 that have no entry, must leave
        // both boxes at the first tick's values although the raw registers become 7000 and 7; the
        // same columns are compared again.
        rig.p->find<ui::ComboBox>("Combo4")->setEditText(QStringLiteral("分辨率"));
        rig.p->find<ui::ComboBox>("Combo3")->setEditText(QStringLiteral("单位"));
        rig.regs({{0x0018, 7000}, {0x0030, 7}, {0x00EB, 9}, {0x00EA, 9}}); // codes without an entry
        rig.tick();
        QTEST(rig.box(8), "frequency");
        QTEST(rig.box(32), "width");
    }

    // The simulated module reports in the units of its settings: the boxes stay the same.
    void liveUnits()
    {
        PanelRig rig(kModel);
        // In live mode the module computes readings in the units of its current settings, so boxes
        // 8 and 32 keep 200 and 2500 when the resolution and unit registers change to 1 and 2.
        rig.module->setLive(true);
        QVERIFY(rig.openHeld());
        rig.tick();
        QCOMPARE(rig.box(8), QStringLiteral("200"));
        QCOMPARE(rig.box(32), QStringLiteral("2500"));
        QCOMPARE(rig.box(16), QStringLiteral("5000.0000"));
        rig.regs({{0x00EB, 1}, {0x00EA, 2}});
        rig.tick();
        QCOMPARE(rig.box(8), QStringLiteral("200"));
        QCOMPARE(rig.box(32), QStringLiteral("2500"));
    }

    // Option1 calibrates, Option3 changes the settings with the port toggle, Option4 and
    // Option2 read.
    void modes()
    {
        PanelRig rig(kModel);
        QVERIFY(rig.open());
        const QStringList calibration{"Comfzjz", "ComPhaseAngle", "Command7", "comzbzj", "Command10", "Comv", "comi", "FraOrder"};
        const QStringList setting{"Command13", "Command14", "Command15", "Command16", "Command17", "Command4", "Command5"};
        // Polling and the clock must agree in every mode; calibration buttons are enabled only in
        // debug mode and setting buttons only in setting mode, and a failing button is named.
        auto check = [&](bool polls, bool calibrates, bool sets) {
            QCOMPARE(rig.p->polling(), polls);
            QCOMPARE(rig.p->clockRunning(), polls);
            for (const QString &n : calibration)
                QVERIFY2(rig.enabled(n) == calibrates, qPrintable(n));
            for (const QString &n : setting)
                QVERIFY2(rig.enabled(n) == sets, qPrintable(n));
        };
        // Freshly opened, the panel polls with both button groups disabled.
        check(true, false, false);
        // Debug mode stops polling and enables only the calibration group.
        rig.debugMode();
        check(false, true, false);
        // Option3 clears both Option1 and Option2, stops polling and enables only the setting
        // group.
        rig.click("Option3");
        QVERIFY(!rig.p->find<ui::RadioButton>("Option1")->isChecked());
        QVERIFY(!rig.p->find<ui::RadioButton>("Option2")->isChecked());
        check(false, false, true);
        QCOMPARE(rig.text("Command5"), QStringLiteral("关闭串口"));
        // Command5 toggles the port: the first click closes the bus, the second reopens it.
        rig.click("Command5");
        QVERIFY(!rig.f.bus.isOpen());
        rig.click("Command5");
        QVERIFY(rig.f.bus.isOpen());
        // Option4 restarts polling in reading mode; Option2 then clears Option4 while polling goes
        // on.
        rig.click("Option4");
        QVERIFY(rig.p->readingMode());
        check(true, false, false);
        rig.click("Option2");
        QVERIFY(!rig.p->find<ui::RadioButton>("Option4")->isChecked());
        check(true, false, false);
    }

    // The setting writes: asked first, then the code of the combo's text to its register.
    void settings_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("comboName");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("reg");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("title");
        QTest::newRow("Command13") << "Command13" << "Combo1" << "17=1650Hz~1750Hz 带通" << 0xE8 << 17 << "1 00 E8 =>"
                                   << "你确定要更改FFT滤波设置吗？按ENTER确认" << "更改FFT滤波设置";
        QTest::newRow("Command13, the bare code the poll left") << "Command13" << "Combo1" << "5" << 0xE8 << 5 << "1 00 E8 =>"
                                                                << "你确定要更改FFT滤波设置吗？按ENTER确认" << "更改FFT滤波设置";
        QTest::newRow("Command14") << "Command14" << "Combo2" << "2=四分之一时间" << 0xE9 << 2 << "1 00 E9 =>"
                                   << "你确定要更新时间设置吗？按ENTER确认" << "更新时间设置";
        QTest::newRow("Command14, the meaning the poll left") << "Command14" << "Combo2" << "时间减半" << 0xE9 << 1 << "1 00 E9 =>"
                                                              << "你确定要更新时间设置吗？按ENTER确认" << "更新时间设置";
        QTest::newRow("Command15") << "Command15" << "Combo3" << "2=10us" << 0xEA << 2 << "1 00 EA=>"
                                   << "你确定要更新脉宽,周期单位吗？按ENTER确认" << "更新脉宽,周期单位";
        QTest::newRow("Command16") << "Command16" << "Combo4" << "3=10Hz" << 0xEB << 3 << "1 00 EA=>"
                                   << "你确定要更新频率分辨率吗？按ENTER确认" << "更新频率分辨率";
        QTest::newRow("Command17") << "Command17" << "Combo5" << "1=5Hz高通滤波" << 0xED << 1 << "1 00 EA=>"
                                   << "你确定要更新滤波器设置吗？按ENTER确认" << "更新滤波器设置";
        QTest::newRow("Command4") << "Command4" << "Combo6" << "8=40ksps" << 0xEF << 8 << "1 00 E9 =>"
                                  << "你确定要更新采样率吗？按ENTER确认" << "更新采样率";
    }
    void settings()
    {
        QFETCH(QString, button);
        QFETCH(QString, comboName);
        QFETCH(QString, choice);
        QFETCH(int, reg);
        QFETCH(int, code);
        QFETCH(QString, tag);
        PanelRig rig(kModel);
        QVERIFY(rig.open());
        rig.click("Option3");
        // The write waits until any tick in flight has ended, so the only traffic compared is the
        // setting write.
        QVERIFY(waitUntil([&] { return !rig.p->tickRunning(); }));
        auto *c = rig.p->find<ui::ComboBox>(comboName);
        // A text found in the list is selected by index; setEditText then runs for every row, so a
        // bare code or a meaning without its number still becomes the text the button reads.
        if (c->findText(choice) >= 0)
            c->setCurrentIndex(c->findText(choice));
        c->setEditText(choice);
        // Starting the count at 3 shows that a write adds to it: 3 becomes 11.
        rig.p->counters().set(QStringLiteral("Labfhzj"), 3);
        QVERIFY(rig.command(button));
        // Exactly one warning prompt, with the row's question and title, comes before the write.
        QCOMPARE(rig.f.prompter.shown.size(), 1);
        QTEST(rig.f.prompter.shown[0].text, "question");
        QTEST(rig.f.prompter.shown[0].title, "title");
        QCOMPARE(rig.f.prompter.shown[0].icon, Prompter::Icon::Warning);
        // The register must now hold the row's code, and text4 the row's tag followed by the hex
        // of the single-register write frame for address 1.
        QCOMPARE(int(rig.module->reg(reg)), code);
        QCOMPARE(rig.p->text4(), tag + hexlog::leadingBlank(frame::writeSingle(1, std::uint16_t(reg), std::uint16_t(code))));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("11"));
    }

    // A text that names no setting, and Cancel, write nothing.
    void settingRefused()
    {
        PanelRig rig(kModel);
        QVERIFY(rig.openHeld());
        rig.tick();
        rig.click("Option3");
        // After one tick Combo6 shows the module's current rate entry, code 2 held in 0xEF.
        QCOMPARE(combo(rig, "Combo6"), QStringLiteral("2=1ksps"));
        // Appending a character leaves a text that matches no entry, so the command stops at a
        // prompt quoting that text and writes nothing.
        rig.p->find<ui::ComboBox>("Combo6")->setEditText(QStringLiteral("1ksps?"));
        QVERIFY(rig.command("Command4"));
        QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("“更新采样率设置”中的“1ksps?”不是列表中的设置，请在下拉列表中选择要写入的设置！"));
        // A valid entry answered with Cancel also writes nothing, so 0xEF still holds 2.
        rig.p->find<ui::ComboBox>("Combo6")->setCurrentIndex(0);
        rig.f.prompter.answer(Prompter::Cancel);
        rig.click("Command4");
        QCOMPARE(int(rig.module->reg(0xEF)), 2);
    }

    // A module that refuses a setting: its exception reply, named.
    void settingRefusedByModule()
    {
        PanelRig rig(kModel);
        QVERIFY(rig.openHeld());
        rig.click("Option3");
        rig.p->find<ui::ComboBox>("Combo6")->setCurrentIndex(0);
        // One exception reply: text4 starts with the tag and the reply 01 86 04, which is function
        // 6 with its high bit set and exception code 04, and ends with the named reason.
        rig.f.sim.setFault(sim::Fault::Exception, 1);
        QVERIFY(rig.command("Command4"));
        QVERIFY2(rig.p->text4().startsWith(QStringLiteral("1 00 E9 => 01 86 04")), qPrintable(rig.p->text4()));
        QVERIFY2(rig.p->text4().endsWith(QStringLiteral("  模块拒绝执行(异常码04 从站设备故障)")), qPrintable(rig.p->text4()));
    }

    // The module's calibrations in debug mode: frame, tag, reply or " 空", count.
    void calibration_data()
    {
        QTest::addColumn<QString>("button");
        // Text put into checkoutsendtxt before the click; in the first three rows its leading
        // number becomes the second op byte: 12 as 0C, 3 as 03 and 24 as 18.
        QTest::addColumn<QString>("box");   // checkoutsendtxt before
        QTest::addColumn<QByteArray>("op");
        QTest::addColumn<QString>("tag");
        // Whether the command shows a confirmation prompt first; only comzbzj and Command10 do.
        QTest::addColumn<bool>("asks");
        QTest::newRow("Comfzjz") << "Comfzjz" << "12abc" << bytes("320C5253") << " CE 32 12 >= " << false;
        QTest::newRow("ComPhaseAngle") << "ComPhaseAngle" << "3" << bytes("36035253") << " CE 36 " << false;
        QTest::newRow("Command7") << "Command7" << "24" << bytes("34185253") << " CE 34 " << false;
        QTest::newRow("comzbzj") << "comzbzj" << "1" << bytes("311A5253") << "CE 31 1A =>" << true;
        QTest::newRow("Command10") << "Command10" << "1" << bytes("331A5253") << " CE 33 1A =>" << true;
        QTest::newRow("Comv") << "Comv" << "1" << bytes("301A5253") << " CE 30 1A =>" << false;
        QTest::newRow("comi") << "comi" << "1" << bytes("300A5253") << "CE 30 0A =>" << false;
    }
    void calibration()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QByteArray, op);
        QFETCH(QString, tag);
        QFETCH(bool, asks);
        PanelRig rig(kModel);
        QVERIFY(rig.open());
        rig.debugMode();
        rig.p->find<ui::LineEdit>("checkoutsendtxt")->setText(box);
        QVERIFY(rig.command(button));
        // The expected request is address 1, byte 0xCE, then the four op bytes, six bytes in all.
        const QByteArray request = QByteArray(1, char(1)) + char(0xCE) + op;
        QCOMPARE(rig.lastCalibration(), request);
        // The simulated reply echoes the request and pads it to eight bytes with each byte's own
        // index, so a six-byte request gains 06 and 07.
        QByteArray reply = request;
        while (reply.size() < 8)
            reply.append(char(reply.size()));
        // text4 shows the row's tag and then the reply in hex, and the count label reads 8 after
        // one calibration.
        QCOMPARE(rig.p->text4(), tag + hexlog::leadingBlank(reply));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
        QCOMPARE(rig.f.prompter.shown.size(), asks ? 1 : 0);
        if (asks) {
            QCOMPARE(rig.f.prompter.shown[0].text, QStringLiteral("你确定要校准额定值吗？按ENTER确认"));
            QCOMPARE(rig.f.prompter.shown[0].title, QStringLiteral("产品校准"));
        }
        // A silent module: the tag and " 空"; the count stays.
        rig.f.sim.setFault(sim::Fault::Silence);
        QVERIFY(rig.command(button));
        QCOMPARE(rig.p->text4(), tag + QStringLiteral(" 空"));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
    }

    // The channel buttons and a box that holds no channel number.
    void channels()
    {
        PanelRig rig(kModel);
        QVERIFY(rig.open());
        rig.debugMode();
        // Each button puts its channel number in the box: ComV8 gives 8, ComV9 18, ComV12 24,
        // ComI1 1 and ComI12 23.
        const QList<std::pair<QString, QString>> buttons{{"ComV8", "8"}, {"ComV9", "18"}, {"ComV12", "24"}, {"ComI1", "1"}, {"ComI12", "23"}};
        for (const auto &[b, v] : buttons) {
            rig.click(b);
            QCOMPARE(rig.text("checkoutsendtxt"), v);
        }
        // Text, 0 and a channel beyond the 24 of the buttons are refused; nothing is sent.
        for (const char *typed : {"x1", "0", "25"}) {
            rig.f.prompter.clear();
            rig.p->find<ui::LineEdit>("checkoutsendtxt")->setText(QLatin1String(typed));
            rig.click("Comfzjz");
            // The refusal prompt is waited for, and clearing the prompter first keeps an earlier
            // prompt from ending the wait.
            QVERIFY(waitUntil([&] { return !rig.f.prompter.shown.isEmpty(); }));
            QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("请在校验值栏内输入准确的校验值！"));
        }
        // None of the three refused inputs sent a calibration frame to the module.
        QVERIFY(rig.module->calibrationLog().isEmpty());
    }

    // A silent module: every read counts once, the boxes keep their values.
    void silentModule()
    {
        PanelRig rig(kModel);
        // All known registers are preset so the first tick fills every box; box 0 shows -5.0000.
        rig.regs(kRegisters);
        QVERIFY(rig.openHeld());
        rig.tick();
        // Eleven reads per tick give LabTX 11.
        QCOMPARE(rig.text("LabTX"), QStringLiteral("11"));
        rig.f.sim.setFault(sim::Fault::Silence);
        // With the module silent each of the eleven reads fails once: LabErr reaches 11, LabTX
        // stays 11 and box 0 keeps -5.0000.
        rig.tick();
        QCOMPARE(rig.text("LabErr"), QStringLiteral("11"));
        QCOMPARE(rig.text("LabTX"), QStringLiteral("11"));
        QCOMPARE(rig.p->text4(), QStringLiteral("Error! 通讯错误 "));
        QCOMPARE(rig.box(0), QStringLiteral("-5.0000"));
        // One over-long reply counts as the twelfth error, while the other ten reads succeed and
        // take LabTX from 11 to 21.
        rig.f.sim.setFault(sim::Fault::Long, 1);
        rig.tick();
        QCOMPARE(rig.text("LabErr"), QStringLiteral("12"));
        QCOMPARE(rig.text("LabTX"), QStringLiteral("21"));
    }

    // From the main window with the extended block ticked: live readings, a calibration.
    void fromMainWindow()
    {
        Gui g;
        // A module at address 19 that answers the extended block, with UPProduct set to 1 before
        // the scan.
        g.f.add(19, kModel, sim::Block::Extended);
        g.f.session.UPProduct = 1;
        scanFromMain(g, "19", "19");
        clickRow(g.main.list(), 0);
        // Command4 of the main window opens the panel for the selected row.
        click(&g.main, "Command4");
        auto *p = panelOf(window("frmHighFreq8"));
        QVERIFY(p);
        // Waits for a first tick to fill Text3(71) before the other boxes are read.
        QVERIFY(waitUntil([&] { return !child<ui::LineEdit>(p, "Text3(71)")->text().isEmpty(); }));
        QCOMPARE(child<ui::LineEdit>(p, "Text3(8)")->text(), QStringLiteral("200"));
        // Text3(64) is compared as a number within 0.2 of 125 rather than as text.
        QVERIFY(qAbs(child<ui::LineEdit>(p, "Text3(64)")->text().toDouble() - 125) < 0.2);
        QCOMPARE(child<ui::Label>(p, "LabErr")->text(), QStringLiteral("0"));
        // Option1 stops the tick; comi is clicked only after that, and the spy waits up to five
        // seconds for commandFinished.
        click(p, "Option1");
        QVERIFY(waitUntil([&] { return !p->tickRunning(); }));
        QSignalSpy done(p, &panel::Panel::commandFinished);
        click(p, "comi");
        QVERIFY(done.wait(5000));
        QCOMPARE(child<ui::Label>(p, "Labfhzj")->text(), QStringLiteral("8"));
        // Closing the panel must leave the main window enabled.
        p->close();
        QVERIFY(g.main.isEnabled());
    }

    // qvbench dump over a pseudo-terminal, against qvsim and against known registers.
    void overPseudoTerminal()
    {
        Child sim;
        // Starts qvsim with a module at address 19 of this model using the extended block; an
        // empty device path means it did not start.
        const QString device = startQvsim(sim, {QStringLiteral("19:156299:ext")});
        QVERIFY(!device.isEmpty());
        QString err;
        // One tick is dumped as a JSON object of controls keyed by name, each with a text field;
        // an empty object leaves the reason in err.
        QJsonObject c = dumpControls({"--port", device, "--address", "19", "--extended", "--ticks", "1"}, &err);
        QVERIFY2(!c.isEmpty(), qPrintable(err));
        QCOMPARE(c.value("Text3(8)").toObject().value("text").toString(), QStringLiteral("200"));
        QCOMPARE(c.value("LabTX").toObject().value("text").toString(), QStringLiteral("11"));

        // The second half needs external peers; if any is missing the test is skipped with the
        // reason, after the qvsim half has passed.
        if (const QString why = missingPeers(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        Child socat, server;
        // The pair links ttyA and ttyB in dir: pymodbus serves address 5 on ttyA and qvbench reads
        // through ttyB.
        QVERIFY(startPtyPair(socat, dir.path()));
        // The 0xF0 block is preset as written, then each known register is added as decimal
        // address=value.
        QStringList presets{"0xF0=5,1,0,250,5,0x3135,0x3632,0x3939"};
        for (const auto &[r, v] : kRegisters)
            presets << QStringLiteral("%1=%2").arg(r).arg(v);
        QVERIFY(startPymodbus(server, dir.filePath("ttyA"), 5, presets));
        c = dumpControls({"--port", dir.filePath("ttyB"), "--address", "5", "--extended", "--ticks", "1"}, &err);
        QVERIFY2(!c.isEmpty(), qPrintable(err));
        for (const auto &[i, t] : kExpected)
            QCOMPARE(c.value(QStringLiteral("Text3(%1)").arg(i)).toObject().value("text").toString(), t);
        // Combo6 must show the entry of the preset rate code, and no read may fail.
        QCOMPARE(c.value("Combo6").toObject().value("text").toString(), QStringLiteral("11=150ksps"));
        QCOMPARE(c.value("LabErr").toObject().value("text").toString(), QStringLiteral("0"));
    }
};

QV_TEST_MAIN(TestHighFreq)
#include "tst_highfreq.moc"
