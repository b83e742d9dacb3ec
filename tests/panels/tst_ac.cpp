// The five AC acquisition panels against the simulated modules (their way from the test action
// to live readings is in tst_flow.cpp): range boxes at load; silent modules; calibration in
// debug mode; the automatic check and the model-code rewrite of frmAc6.
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "panelhelpers.h"
#include "sim/simbus.h"
#include <QPlainTextEdit>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

// Each slot builds a PanelRig with the model code that picks the panel. The data rows pair them as
// 566079 frmAc6, 56907A frmAc16A, 569519 frmAc14, 569079 frmAc24 and 56759H frmAc24H. The rig's
// module is not live, so its registers hold exactly what the test sets.
class TestAc : public QObject {
    Q_OBJECT
private slots:
    // frmAc6 and frmAc16A take the range globals into their range boxes; the others keep theirs.
    void rangeBoxesAtLoad_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("secondText");
        // The rig below is built with voltage 400 and current 20 instead of its default 250 and 5,
        // so a panel that copies the globals shows 400 and 20. The members that keep their own
        // range boxes show 10000.
        QTest::newRow("frmAc6") << "566079" << "Text1" << "Text2" << "400" << "20";
        QTest::newRow("frmAc16A") << "56907A" << "Text1(0)" << "Text1(1)" << "400" << "20";
        QTest::newRow("frmAc14") << "569519" << "Text1(0)" << "Text1(1)" << "10000" << "10000";
        QTest::newRow("frmAc24") << "569079" << "Text1(0)" << "Text1(1)" << "10000" << "10000";
        QTest::newRow("frmAc24H") << "56759H" << "Text1(0)" << "Text1(1)" << "10000" << "10000";
    }
    void rangeBoxesAtLoad()
    {
        QFETCH(QString, model);
        QFETCH(QString, first);
        QFETCH(QString, second);
        PanelRig rig(model, 1, 400, 20);
        QVERIFY(rig.openHeld());
        QTEST(rig.text(first), "firstText");
        QTEST(rig.text(second), "secondText");
        // An edit takes effect on the next poll; text that is not a number scales by 0.
        rig.regs({{0, 5000}, {1, 5000}});
        // Both registers hold 5000, and the shown reading is register × range / 10000: 5000 × 100
        // / 10000 = 50.
        rig.p->find<ui::LineEdit>(first)->setText(QStringLiteral("100"));
        rig.tick();
        // frmAc6 shows this reading in box 0, the other members in box 1.
        const int box0 = model == QLatin1String("566079") ? 0 : 1;
        QCOMPARE(rig.box(box0), QStringLiteral("50"));
        rig.p->find<ui::LineEdit>(first)->setText(QStringLiteral("abc"));
        rig.tick();
        QCOMPARE(rig.box(box0), QStringLiteral("0"));
    }

    // A silent module: one error per failed block, the boxes keep their values, the traffic
    // counter grows on frmAc6 only (it counts ticks, the others count good blocks).
    void silentModule_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<QString>("lastError");
        // The blocks column is the number of failed exchanges per silent tick: 1 for frmAc6 and
        // frmAc24, 2 for the others. frmAc16A's and frmAc24H's last error names their second
        // block.
        QTest::newRow("frmAc6") << "566079" << 0 << "Label16" << 1 << "Error! 通讯错误 ";
        QTest::newRow("frmAc14") << "569519" << 1 << "LabTX" << 2 << "Error! 通讯错误 ";
        QTest::newRow("frmAc16A") << "56907A" << 1 << "LabTX" << 2 << "Error! 谐波读取通讯错误 ";
        QTest::newRow("frmAc24") << "569079" << 1 << "LabTX" << 1 << "Error! 通讯错误 ";
        QTest::newRow("frmAc24H") << "56759H" << 1 << "LabTX" << 2 << "Error! 谐波读取通讯错误 ";
    }
    void silentModule()
    {
        QFETCH(QString, model);
        QFETCH(int, box);
        QFETCH(QString, counter);
        QFETCH(int, blocks);
        PanelRig rig(model);
        // A non-zero register gives the first good tick a non-empty value to compare against
        // later.
        rig.regs({{0, 4000}});
        QVERIFY(rig.openHeld());
        rig.tick();
        const QString value = rig.box(box);
        QVERIFY(!value.isEmpty());
        const int traffic = rig.text(counter).toInt();
        // After one good tick, frmAc6's Label16 counts that tick (1), while the others' LabTX
        // counts the good blocks (1 or 2).
        QCOMPARE(traffic, 1 * (counter == QLatin1String("Label16") ? 1 : blocks));
        rig.f.sim.setFault(sim::Fault::Silence);
        // The register changes while the module is silent, so an unchanged box proves the panel
        // kept its old display rather than reading the new value.
        rig.regs({{0, 1000}});
        rig.tick();
        rig.tick();
        // Two silent ticks times the blocks per tick: for example, 2 × 2 = 4 errors on frmAc14.
        QCOMPARE(rig.text("LabErr").toInt(), 2 * blocks);
        QCOMPARE(rig.box(box), value);
        QTEST(rig.p->text4(), "lastError");
        // frmAc6's counter still advances by the two silent ticks; the others' counters stay where
        // they were.
        QCOMPARE(rig.text(counter).toInt(), counter == QLatin1String("Label16") ? traffic + 2 : traffic);
        // Counters clear together; the display box clears alone.
        rig.click("Command9");
        // Command9 has just cleared both counters; Command2, below, clears only text4.
        QCOMPARE(rig.text("LabErr"), QStringLiteral("0"));
        QCOMPARE(rig.text(counter), QStringLiteral("0"));
        rig.click("Command2");
        QCOMPARE(rig.p->text4(), QString());
    }

    // frmAc14 clears the display box before its second block: a failed first block leaves its
    // error count but not its text; frmAc24 stops at a failed block without counting.
    void failedFirstBlock()
    {
        PanelRig rig("569519");
        QVERIFY(rig.openHeld());
        // Silence is applied to one exchange only. The first block fails (LabErr 1), the second
        // succeeds (LabTX 1), and the second block's clearing leaves text4 empty.
        rig.f.sim.setFault(sim::Fault::Silence, 1);
        rig.tick();
        QCOMPARE(rig.text("LabErr"), QStringLiteral("1"));
        QCOMPARE(rig.text("LabTX"), QStringLiteral("1"));
        QCOMPARE(rig.p->text4(), QString());
    }

    // A reply one register's worth too long holds all the data but counts as an error.
    void wrongLength_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("box");
        QTest::newRow("frmAc6, 22 bytes for 19") << "566079" << 0;
        QTest::newRow("frmAc14, 50 bytes for 47") << "569519" << 1;
    }
    void wrongLength()
    {
        QFETCH(QString, model);
        QFETCH(int, box);
        PanelRig rig(model);
        rig.regs({{0, 4000}});
        QVERIFY(rig.openHeld());
        rig.tick();
        const QString before = rig.box(box);
        rig.regs({{0, 2000}});
        // The register now holds a new value, and the next single reply comes back too long. The
        // box keeps its earlier text even though that reply carries the new data.
        rig.f.sim.setFault(sim::Fault::Long, 1);
        rig.tick();
        QCOMPARE(rig.text("LabErr"), QStringLiteral("1"));
        QCOMPARE(rig.box(box), before);
    }

    // What each mode enables, per member.
    void modes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("debugOnly");
        QTest::addColumn<QStringList>("never");
        QTest::addColumn<QStringList>("always");
        // Each row lists buttons enabled only in debug mode, buttons never enabled, and buttons
        // enabled in both modes.
        QTest::newRow("frmAc6") << "566079" << QStringList{"comi", "Comv", "comzbzj", "Command7", "Comfzjz", "ComPhaseAngle"}
                                << QStringList{} << QStringList{"Command8", "Com6C", "Com40", "ComN"};
        QTest::newRow("frmAc14") << "569519" << QStringList{"comi", "comzbzj", "Command10", "Command7", "Comfzjz", "FraOrder"}
                                 << QStringList{"Comv", "ComPhaseAngle"} << QStringList{};
        QTest::newRow("frmAc16A") << "56907A" << QStringList{"Comv", "comzbzj", "Comfzjz", "FraOrder", "Command4"}
                                  << QStringList{"ComPhaseAngle"} << QStringList{};
        QTest::newRow("frmAc24") << "569079"
                                 << QStringList{"comi", "Comv", "comzbzj", "Command10", "Command7", "Comfzjz", "FraOrder"}
                                 << QStringList{"ComPhaseAngle"} << QStringList{};
        QTest::newRow("frmAc24H") << "56759H" << QStringList{"Comv", "comzbzj", "Command10", "Comfzjz", "FraOrder"}
                                  << QStringList{"comi", "Command7", "ComPhaseAngle"} << QStringList{"Command11"};
    }
    void modes()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, debugOnly);
        QFETCH(QStringList, never);
        QFETCH(QStringList, always);
        PanelRig rig(model);
        QVERIFY(rig.open());
        // Two rounds check that returning to reading mode with Option2 restores the state the
        // panel had at open.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(rig.p->readingMode());
            QVERIFY(rig.p->polling());
            QVERIFY(rig.p->clockRunning());
            for (const QString &n : debugOnly + never)
                QVERIFY2(!rig.enabled(n), qPrintable(n));
            for (const QString &n : always)
                QVERIFY2(rig.enabled(n), qPrintable(n));
            // Option1 is debug mode: polling and the clock stop.
            rig.click("Option1");
            QVERIFY(!rig.p->polling());
            QVERIFY(!rig.p->clockRunning());
            for (const QString &n : debugOnly + always)
                QVERIFY2(rig.enabled(n), qPrintable(n));
            for (const QString &n : never)
                QVERIFY2(!rig.enabled(n), qPrintable(n));
            rig.click("Option2");
        }
    }

    // frmAc14's port toggle is off at load and in debug mode and on once reading is chosen again.
    void ac14PortToggle()
    {
        PanelRig rig("569519");
        QVERIFY(rig.open());
        QVERIFY(!rig.enabled("Command4"));
        rig.click("Option1");
        QVERIFY(!rig.enabled("Command4"));
        rig.click("Option2");
        QVERIFY(rig.enabled("Command4"));
        // While the port is open the button offers to close it; clicking it closes the bus and
        // switches the label.
        QCOMPARE(rig.text("Command4"), QStringLiteral("关闭串口"));
        rig.click("Command4");
        QVERIFY(!rig.f.bus.isOpen());
        QCOMPARE(rig.text("Command4"), QStringLiteral("打开串口"));
        // With the port closed every block fails at once and counts.
        rig.p->holdTimers();
        // Timers are held so that the manual tick below is the only one. Both of frmAc14's blocks
        // fail on the closed port, so the tick adds 2.
        const int errors = rig.text("LabErr").toInt();
        rig.tick();
        QCOMPARE(rig.text("LabErr").toInt(), errors + 2);
        rig.click("Command4");
        QVERIFY(rig.f.bus.isOpen());
        QCOMPARE(rig.text("Command4"), QStringLiteral("关闭串口"));
    }

    // Calibration commands in debug mode: frame, echo, reply display and return-byte count.
    void calibration_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("op");
        QTest::addColumn<QString>("echo");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("form"); // 0 spaced, 1 leading blank
        QTest::addColumn<QString>("labfhzj"); // with "5" shown before
        QTest::addColumn<QString>("confirm");
        // op is the operation after the address and 0xCE, echo is the text4 prefix before the
        // reply, and length is the size of the simulator's reply. Rows with form 1 add the reply
        // length to the 5 shown before (16 + 5 = 21, 21 + 5 = 26, 38 + 5 = 43). Rows with form 0
        // replace it with the length. Every form 1 row also asks for confirmation.
        QTest::newRow("frmAc6 comi") << "566079" << "comi" << bytes("0A305253") << " 10 0A 30 =>" << 16 << 0 << "16" << "";
        QTest::newRow("frmAc6 Comv") << "566079" << "Comv" << bytes("0A315253") << " 1 CE 0A 31 =>" << 22 << 0 << "22" << "";
        QTest::newRow("frmAc6 comzbzj") << "566079" << "comzbzj" << bytes("1A315253") << " 1 0A 37 =>" << 16 << 1 << "21"
                                        << "你确定要校准额定值吗？按ENTER确认";
        QTest::newRow("frmAc6 Command7") << "566079" << "Command7" << bytes("2A181818") << "" << 6 << 0 << "6" << "";
        QTest::newRow("frmAc14 comi") << "569519" << "comi" << bytes("0A305253") << " 1 0A 30 =>" << 42 << 0 << "42" << "";
        QTest::newRow("frmAc14 comzbzj") << "569519" << "comzbzj" << bytes("1A325253") << " 1 1A 32 =>" << 21 << 1 << "26"
                                         << "你确定要校准额定值吗？按ENTER确认";
        QTest::newRow("frmAc14 Command10") << "569519" << "Command10" << bytes("1A335253") << " 26 1A 33 =>" << 21 << 1 << "26"
                                           << "你确定要校准额定值吗？按ENTER确认";
        QTest::newRow("frmAc14 Command7") << "569519" << "Command7" << bytes("1A371453") << "" << 8 << 0 << "8" << "";
        QTest::newRow("frmAc16A Comv") << "56907A" << "Comv" << bytes("1A305253") << " 1 CE 1A 30 52 53 =>" << 30 << 0 << "30" << "";
        QTest::newRow("frmAc24 Comv") << "569079" << "Comv" << bytes("0A315253") << " 1 CE 0A 31 =>" << 38 << 0 << "38" << "";
        QTest::newRow("frmAc24 Command10") << "569079" << "Command10" << bytes("1A335253") << " 26 1A 33 =>" << 38 << 1 << "43"
                                           << "你确定要校准额定值吗？按ENTER确认";
        QTest::newRow("frmAc24H Comv") << "56759H" << "Comv" << bytes("1A305253") << " 1 CE 1A 30 52 53 =>" << 30 << 0 << "30" << "";
    }
    void calibration()
    {
        QFETCH(QString, model);
        QFETCH(QString, button);
        QFETCH(QByteArray, op);
        QFETCH(QString, echo);
        QFETCH(int, length);
        QFETCH(int, form);
        QFETCH(QString, confirm);
        PanelRig rig(model);
        QVERIFY(rig.open());
        rig.debugMode();
        // Command2 clears text4 so that only this command's output is compared.
        rig.click("Command2");
        // The preset of 5 tells a count that adds the reply length apart from one that replaces
        // it.
        rig.p->counters().set(QStringLiteral("Labfhzj"), 5);
        QVERIFY(rig.command(button));
        // The simulator logs each calibration frame it received: address 1, 0xCE, then the
        // operation bytes.
        QCOMPARE(rig.lastCalibration(), QByteArray(1, char(1)) + char(0xCE) + op);
        // The expected reply is built the way the simulator answers: the request echoed, then
        // filler, cut to length.
        const QByteArray r = ceReply(1, op, length);
        QCOMPARE(rig.p->text4(), echo + (form == 0 ? hexlog::spaced(r) : hexlog::leadingBlank(r)));
        QTEST(rig.text("Labfhzj"), "labfhzj");
        if (confirm.isEmpty()) {
            QVERIFY(rig.f.prompter.shown.isEmpty());
        } else {
            QCOMPARE(rig.f.prompter.shown.size(), 1);
            QCOMPARE(rig.f.prompter.shown[0].text, confirm);
            QCOMPARE(rig.f.prompter.shown[0].title, QStringLiteral("产品校准"));
            QCOMPARE(rig.f.prompter.shown[0].icon, Prompter::Icon::Warning);
            QCOMPARE(rig.f.prompter.shown[0].buttons, Prompter::Ok | Prompter::Cancel);
        }
    }

    // The all-channel and group rated values mark the groups inside the shown reply.
    void groupedReplies_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        // lb formats the reply bytes from index from up to, but not including, to.
        const auto lb = [](const QByteArray &r, int from, int to) { return hexlog::leadingBlank(r.mid(from, to - from)); };
        const QByteArray r72 = ceReply(1, bytes("1A315253"), 72);
        // frmAc16A's 72-byte reply is shown in three groups of 25, 24 and 23 bytes, the second and
        // third marked "2路=>" and "3路=>".
        QTest::newRow("frmAc16A comzbzj") << "56907A" << "comzbzj"
                                          << " 101 CE 1A 31 52 53 =>" + lb(r72, 0, 25) + " 2路=>" + lb(r72, 25, 49) + " 3路=>"
                                                 + lb(r72, 49, 72);
        const QByteArray r96 = ceReply(1, bytes("1A315253"), 96);
        // frmAc24H's 96-byte reply is shown in four groups of 25, 24, 24 and 23 bytes.
        QTest::newRow("frmAc24H comzbzj") << "56759H" << "comzbzj"
                                          << " 101 CE 1A 31 52 53 =>" + lb(r96, 0, 25) + " 2路=>" + lb(r96, 25, 49) + " 3路=>"
                                                 + lb(r96, 49, 73) + " 4路=>" + lb(r96, 73, 96);
        const QByteArray r48 = ceReply(1, bytes("1A325253"), 48);
        // The 48-byte replies are shown in four groups of 12, separated by three blanks.
        QTest::newRow("frmAc24H Command11") << "56759H" << "Command11"
                                            << " 101 CE 1A 32 52 53 =>" + lb(r48, 0, 12) + "   " + lb(r48, 12, 24) + "   "
                                                   + lb(r48, 24, 36) + "   " + lb(r48, 36, 48);
        const QByteArray r48b = ceReply(1, bytes("1A335253"), 48);
        QTest::newRow("frmAc24H Command10") << "56759H" << "Command10"
                                            << " 1CE 1A 33 52 53 =>" + lb(r48b, 0, 12) + "   " + lb(r48b, 12, 24) + "   "
                                                   + lb(r48b, 24, 36) + "   " + lb(r48b, 36, 48);
    }
    void groupedReplies()
    {
        QFETCH(QString, model);
        QFETCH(QString, button);
        PanelRig rig(model);
        QVERIFY(rig.open());
        rig.debugMode();
        QVERIFY(rig.command(button));
        QTEST(rig.p->text4(), "expected");
        if (button == QLatin1String("Command11"))
            QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("你确定要校准1-12路额定值吗？按ENTER确认"));
    }

    // Cancel on the confirmation sends nothing; Command11 of frmAc24H works in reading mode too.
    void confirmationCancelled()
    {
        // No debugMode here: Command11 is clicked in reading mode. The Cancel answer means one
        // prompt is shown, nothing is logged and Labfhzj stays 0.
        PanelRig rig("56759H");
        QVERIFY(rig.open());
        rig.f.prompter.answer(Prompter::Cancel);
        rig.click("Command11");
        QCOMPARE(rig.f.prompter.shown.size(), 1);
        QVERIFY(rig.module->calibrationLog().isEmpty());
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("0"));
    }

    // No reply within the limit: the echo stays, the count is kept, no message.
    void calibrationWithoutReply()
    {
        PanelRig rig("569079");
        QVERIFY(rig.open());
        rig.debugMode();
        rig.f.sim.setFault(sim::Fault::Silence);
        // The command still finishes without a reply, so the wait for commandFinished succeeds.
        QVERIFY(rig.command("comi"));
        QCOMPARE(rig.p->text4(), QStringLiteral(" 1 0A 30 =>"));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("0"));
        QVERIFY(rig.f.prompter.shown.isEmpty());
    }

    // A short reply shows the bytes that came, nothing invented for the missing ones.
    void shortCalibrationReply()
    {
        PanelRig rig("569079");
        QVERIFY(rig.open());
        rig.debugMode();
        // A four-byte reply: text4 shows exactly those bytes and Labfhzj counts 4.
        rig.module->setCalibrationReply(bytes("01CE0A30"));
        QVERIFY(rig.command("comi"));
        QCOMPARE(rig.p->text4(), QStringLiteral(" 1 0A 30 =>01 CE 0A 30 "));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("4"));
    }

    // The channel buttons of the members put decimal channel numbers into the box; the
    // single-channel command sends that number and adds the reply's count.
    void channelNumbers_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("length");
        // channel is the decimal number the button puts into checkoutsendtxt. For example,
        // frmAc24's ComI1 gives 13, ComI12 gives 24 and frmAc16A's ComI4 gives 16. length is the
        // size of the reply.
        QTest::newRow("frmAc24 ComI1") << "569079" << "ComI1" << 13 << 5;
        QTest::newRow("frmAc24 ComI12") << "569079" << "ComI12" << 24 << 5;
        QTest::newRow("frmAc16A ComI4") << "56907A" << "ComI4" << 16 << 4;
        QTest::newRow("frmAc14 ComV7") << "569519" << "ComV7" << 7 << 5;
        QTest::newRow("frmAc24H ComV1") << "56759H" << "ComV1" << 1 << 5;
    }
    void channelNumbers()
    {
        QFETCH(QString, model);
        QFETCH(QString, button);
        QFETCH(int, channel);
        QFETCH(int, length);
        PanelRig rig(model);
        QVERIFY(rig.open());
        // The channel box starts at "1".
        QCOMPARE(rig.text("checkoutsendtxt"), QStringLiteral("1"));
        QVERIFY(!rig.enabled(button)); // the frame is off in reading mode
        rig.click("Option1");
        rig.click(button);
        QCOMPARE(rig.text("checkoutsendtxt"), QString::number(channel));
        // The count ends at 3 + length, so this command adds to the count rather than replacing
        // it.
        rig.p->counters().set(QStringLiteral("Labfhzj"), 3);
        QVERIFY(rig.command("Comfzjz"));
        // The operation is 0x1A, the channel as one byte, then 0x52 0x53. For example, channel 24
        // is sent as 0x18.
        const QByteArray op = QByteArray(1, char(0x1A)) + char(channel) + char(0x52) + char(0x53);
        QCOMPARE(rig.lastCalibration(), QByteArray(1, char(1)) + char(0xCE) + op);
        // The decimal channel appears right after "=>", before the reply bytes. For example,
        // channel 13 gives " 1 1A  =>13" followed by the reply.
        QCOMPARE(rig.p->text4(), QStringLiteral(" 1 1A  =>%1").arg(channel) + hexlog::leadingBlank(ceReply(1, op, length)));
        QCOMPARE(rig.text("Labfhzj").toInt(), 3 + length);
    }

    // Channel number 25 or more sends nothing.
    void channelNumberOutOfRange()
    {
        PanelRig rig("569079");
        QVERIFY(rig.open());
        rig.debugMode();
        // 24 is the highest channel a button produces (ComI12). At 25 the click must put nothing
        // on the bus.
        rig.p->find<ui::LineEdit>(QStringLiteral("checkoutsendtxt"))->setText(QStringLiteral("25"));
        QVERIFY(rig.clickSendsNothing("Comfzjz"));
        QVERIFY(rig.module->calibrationLog().isEmpty());
    }

    // frmAc6's single-channel correction from the channel-code box.
    void opCodeCorrection_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("reading");  // Text3(0) as shown, "" to keep
        QTest::addColumn<QByteArray>("sent");   // operation bytes, empty: nothing sent
        QTest::addColumn<QString>("message");   // last message, "" for none
        QTest::addColumn<QString>("boxAfter");
        // Com6C then Com40 builds 6C4000, which is sent as is; afterwards the box holds the code
        // in lower case.
        QTest::newRow("Ua, 400000: gain 1.0 without dialog") << QStringList{"Com6C", "Com40"} << "" << "" << bytes("1A6C4000") << ""
                                                             << "6c";
        QTest::newRow("Ib typed with its gain") << QStringList{} << "7B4000" << "" << bytes("1A7B4000") << "" << "7b";
        // The range is 250 and the reading 240. The sent gain 0x42AA = 17066 is 0x4000 × 250 / 240
        // = 17066.7 with the fraction dropped.
        QTest::newRow("Ua at 240 of 250") << QStringList{"Com6C"} << "" << "240" << bytes("1A6C42AA") << "" << "6C";
        // 249.9 is only 0.1 below the range of 250, so the panel answers with the message and
        // sends nothing.
        QTest::newRow("Ua at 249.9 of 250") << QStringList{"Com6C"} << "" << "249.9" << QByteArray() << "满量程无需校正,在0.2级精度范围内"
                                            << "6C";
        QTest::newRow("typed code and gain") << QStringList{} << "7B3FF0" << "" << bytes("1A7B3FF0") << "" << "7B";
        QTest::newRow("wrong length") << QStringList{} << "6C4" << "" << QByteArray() << "请在校验值栏内输入准确的校验值！" << "6C4";
        // The rejected text leaves only its first two characters in the box.
        QTest::newRow("not hex") << QStringList{} << "ZZ4000" << "" << QByteArray() << "请在校验值栏内输入准确的校验值！" << "ZZ";
        QTest::newRow("unknown code, no gain") << QStringList{} << "80" << "" << QByteArray() << "请在校验值栏内输入准确的校验值！" << "80";
    }
    void opCodeCorrection()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, boxText);
        QFETCH(QString, reading);
        QFETCH(QByteArray, sent);
        QFETCH(QString, message);
        PanelRig rig("566079");
        QVERIFY(rig.openHeld());
        rig.click("Option1");
        QCOMPARE(rig.text("checkoutsendtxt"), QStringLiteral("6C"));
        // 6F replaces the default 6C, so a row that clicks Com6C must put 6C back itself.
        rig.p->find<ui::LineEdit>(QStringLiteral("checkoutsendtxt"))->setText(QStringLiteral("6F"));
        for (const QString &c : clicks)
            rig.click(c);
        if (!boxText.isEmpty())
            rig.p->find<ui::LineEdit>(QStringLiteral("checkoutsendtxt"))->setText(boxText);
        if (!reading.isEmpty())
            rig.p->box(0)->setText(reading);
        if (sent.isEmpty()) {
            QVERIFY(rig.clickSendsNothing("Comfzjz"));
            QVERIFY(rig.module->calibrationLog().isEmpty());
        } else {
            QVERIFY(rig.command("Comfzjz"));
            QCOMPARE(rig.lastCalibration(), QByteArray(1, char(1)) + char(0xCE) + sent);
            // The six-byte reply is shown with leading blanks and counted as 6.
            QCOMPARE(rig.p->text4(), hexlog::leadingBlank(ceReply(1, sent, 6)));
            QCOMPARE(rig.text("Labfhzj"), QStringLiteral("6"));
        }
        QCOMPARE(rig.f.prompter.lastText(), message);
        QTEST(rig.text("checkoutsendtxt"), "boxAfter");
    }

    // A reply shorter than six bytes: the count and the bytes that came.
    void opCodeShortReply()
    {
        PanelRig rig("566079");
        QVERIFY(rig.openHeld());
        rig.click("Option1");
        rig.module->setCalibrationReply(bytes("01CE1A"));
        rig.p->find<ui::LineEdit>(QStringLiteral("checkoutsendtxt"))->setText(QStringLiteral("6C4000"));
        QVERIFY(rig.command("Comfzjz"));
        // Three bytes came back; they are shown each with a leading blank and counted as 3.
        QCOMPARE(rig.p->text4(), QStringLiteral(" 01 CE 1A"));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("3"));
        // Nothing at all: the count shows 0.
        rig.f.sim.setFault(sim::Fault::Silence);
        // After the command the box holds only the code part, in lower case. The module is silent
        // from here on.
        QCOMPARE(rig.text("checkoutsendtxt"), QStringLiteral("6c"));
        rig.p->find<ui::LineEdit>(QStringLiteral("checkoutsendtxt"))->setText(QStringLiteral("6C4000"));
        QVERIFY(rig.command("Comfzjz"));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("0"));
        QCOMPARE(rig.p->text4(), QString());
    }

    // The channel-code buttons act in debug mode only; "相位" switches to the phase command.
    void channelCodeButtons()
    {
        PanelRig rig("566079");
        QVERIFY(rig.openHeld());
        // In reading mode Com78 leaves the box at its default 6C.
        rig.click("Com78");
        QCOMPARE(rig.text("checkoutsendtxt"), QStringLiteral("6C"));
        rig.click("Option1");
        // ComN switches to the phase command: Comfzjz is disabled, ComPhaseAngle enabled, and
        // text4 shows the phase notice.
        rig.click("ComN");
        QVERIFY(!rig.enabled("Comfzjz"));
        QVERIFY(rig.enabled("ComPhaseAngle"));
        QVERIFY(rig.p->text4().startsWith(QStringLiteral("相位校准时需注意:电压电流信号必须输入满量程值")));
        rig.click("Com78");
        QCOMPARE(rig.text("checkoutsendtxt"), QStringLiteral("78"));
        QVERIFY(rig.enabled("Comfzjz"));
        QVERIFY(!rig.enabled("ComPhaseAngle"));
        rig.click("Com40");
        // Com40 appends "4000" to the code; the second press is refused with the message checked
        // below.
        QCOMPARE(rig.text("checkoutsendtxt"), QStringLiteral("784000"));
        rig.click("Com40");
        QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("文本框中字符有错或已经输入“4000”！"));
        QCOMPARE(rig.f.prompter.shown.last().title, QStringLiteral("输入提示！"));
    }

    // frmAc6 shows no power factors: phase codes are typed with "相位手动" ticked.
    void manualPhaseCodes()
    {
        PanelRig rig("566079");
        QVERIFY(rig.openHeld());
        rig.click("Option1");
        rig.click("ComN");
        rig.p->find<ui::LineEdit>(QStringLiteral("checkoutsendtxt"))->setText(QStringLiteral("191818"));
        rig.click("ComPhaseAngle");
        // Without Check_Phase the press only prompts and sends nothing.
        QCOMPARE(rig.f.prompter.shown.size(), 1); // no power factors to compute codes from
        QVERIFY(rig.module->calibrationLog().isEmpty());
        rig.p->find<ui::CheckBox>(QStringLiteral("Check_Phase"))->setChecked(true);
        QVERIFY(rig.command("ComPhaseAngle"));
        // With Check_Phase ticked, the typed code is sent after 0x2A: 01 CE 2A 19 18 18.
        QCOMPARE(rig.lastCalibration(), bytes("01CE2A191818"));
        QCOMPARE(rig.p->text4(), hexlog::spaced(ceReply(1, bytes("2A191818"), 6)));
    }

    // The automatic check against the linear points.
    void autoCheck()
    {
        PanelRig rig("566079");
        QVERIFY(rig.openHeld());
        QVERIFY(!rig.enabled("Fravolt"));
        // Before the check both points show their initial text, the voltage one with a trailing
        // blank.
        QCOMPARE(rig.text("ComVolt"), QStringLiteral("0 "));
        QCOMPARE(rig.text("ComCurren"), QStringLiteral("0"));
        // The frequency is register / 100: 5000 gives 50.
        rig.regs({{6, 5000}});
        rig.tick();
        QCOMPARE(rig.box(6), QStringLiteral("50"));
        rig.click("CheAutodata");
        QVERIFY(rig.enabled("Fravolt"));
        QVERIFY(rig.enabled("Fraline"));

        // 125.5 fails the 50 % point of 250 (125 +- 0.4); 125.3 and 125.1 pass; 2.5 A, 3.5 A, 5 A pass.
        rig.regs({{0, 5020}, {1, 5012}, {2, 5004}, {3, 5000}, {4, 7000}, {5, 10000}, {6, 4000}});
        // Worked readings: 5020 × 250 / 10000 = 125.5, off the 50 % point of 125 by more than 0.4.
        // Current 10000 × 5 / 10000 = 5 A, which is 100 % of the range of 5.
        rig.tick();
        QCOMPARE(rig.box(0), QStringLiteral("125.5超标"));
        QCOMPARE(rig.boxColor(0), QColor(Qt::red));
        QCOMPARE(rig.box(1), QStringLiteral("125.3"));
        QCOMPARE(rig.boxColor(1), QColor(Qt::black));
        QCOMPARE(rig.box(2), QStringLiteral("125.1"));
        QCOMPARE(rig.text("ComVolt"), QStringLiteral("50"));
        QCOMPARE(rig.box(5), QStringLiteral("5"));
        QCOMPARE(rig.text("ComCurren"), QStringLiteral("100"));
        QCOMPARE(rig.text("Text5"), QStringLiteral("A相电压超标"));
        // Register 6 now holds 4000, but box 6 still shows 50 until the check is unticked (see the
        // 40 below).
        QCOMPARE(rig.box(6), QStringLiteral("50")); // the frequency is not written during the check
        QCOMPARE(rig.p->text4(), QString());

        // A current off its point: named, logged with the three currents; colours stay red
        // from before while the check runs.
        rig.regs({{0, 5040}, {1, 5000}, {2, 5000}, {3, 5200}, {4, 7000}, {5, 10000}});
        // 5040 gives 126, which fails. 5200 × 5 / 10000 = 2.6 A, which misses its 2.5 A point.
        // Text5 gains the current message after the voltage message.
        rig.tick();
        QCOMPARE(rig.box(0), QStringLiteral("126超标"));
        QCOMPARE(rig.box(1), QStringLiteral("125"));
        QCOMPARE(rig.box(3), QStringLiteral("2.6超标"));
        QCOMPARE(rig.text("Text5"), QStringLiteral("A相电压超标 A相电流超标"));
        QVERIFY(rig.p->text4().endsWith(QStringLiteral(" A:2.6 B:3.5 C:5")));
        // The log line starts with the time as HH:MM:SS.
        QVERIFY(rig.p->text4().contains(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d A:"))));

        // Debug mode is refused while the check is ticked.
        rig.click("Option1");
        // Option1 is refused while the check runs, and the panel stays in reading mode.
        QVERIFY(rig.p->readingMode());
        QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("请先停止'自动检验数据'再进行调试！"));
        QCOMPARE(rig.f.prompter.shown.last().title, QStringLiteral("提示！"));
        QCOMPARE(rig.f.prompter.shown.last().icon, Prompter::Icon::Information);

        // A range box emptied during the check becomes "1" before the next reading is scaled.
        rig.p->find<ui::LineEdit>(QStringLiteral("Text1"))->clear();
        // With Text1 forced to "1", 5000 × 1 / 10000 = 0.5.
        rig.regs({{0, 5000}});
        rig.tick();
        QCOMPARE(rig.text("Text1"), QStringLiteral("1"));
        QVERIFY(rig.box(0).startsWith(QStringLiteral("0.5")));

        // Unticked: the normal decode turns everything black again.
        rig.click("CheAutodata");
        // Unticking disables the check frames. The next tick decodes normally: black text, and
        // frequency 4000 / 100 = 40.
        QVERIFY(!rig.enabled("Fravolt"));
        rig.tick();
        QCOMPARE(rig.boxColor(0), QColor(Qt::black));
        QCOMPARE(rig.box(6), QStringLiteral("40"));
        rig.click("Option1");
        // In debug mode the check box itself is disabled.
        QVERIFY(!rig.p->readingMode());
        QVERIFY(!rig.enabled("CheAutodata"));
    }

    // The simulated AC modules: readings move a few counts around their level unless frozen;
    // other model codes are not theirs.
    void simulatedModules()
    {
        auto m = sim::makeAcModule(1, QStringLiteral("566079"), sim::Block::Standard);
        QVERIFY(m);
        // 566159 is not an AC model code, so no module is made for it.
        QVERIFY(!sim::makeAcModule(1, QStringLiteral("566159"), sim::Block::Standard));
        QSet<int> seen;
        // Forty refreshes, from 0 to 19500 in steps of 500. Each stays within 3 counts of 8800 and
        // 5000, and more than one distinct value proves the readings move.
        for (qint64 t = 0; t < 20000; t += 500) {
            m->refresh(t);
            QVERIFY(qAbs(m->reg(0) - 8800) <= 3);
            QVERIFY(qAbs(m->reg(6) - 5000) <= 3);
            seen.insert(m->reg(0));
        }
        QVERIFY(seen.size() > 1);
        // A module that is not live keeps a value set by hand through refresh.
        m->setLive(false);
        m->setReg(0, 1234);
        m->refresh(777);
        QCOMPARE(m->reg(0), 1234);
        QCOMPARE(m->model(), QStringLiteral("566079"));
        QCOMPARE(m->reg(0x53), 250); // voltage range of the identity block
    }

    // Command8 writes "6159" at 0x0056 and the module becomes a 566159.
    void modelRewrite()
    {
        PanelRig rig("566079", 7);
        QVERIFY(rig.openHeld());
        rig.f.sim.clearReceived();
        QVERIFY(rig.command("Command8"));
        // A write frame for address 7: function 0x10, start 0x0056, two registers, four data bytes
        // "6159", then the CRC.
        const QByteArray expect = withCrc(bytes("0710005600020436313539"));
        QCOMPARE(rig.f.sim.received().last(), expect);
        QCOMPARE(rig.module->model(), QStringLiteral("566159"));
        // The reply echoes the six header bytes plus two CRC bytes, 8 in all.
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
        QCOMPARE(rig.p->text4(), hexlog::leadingBlank(withCrc(bytes("071000560002"))));
        // The rewrite changes the module but not the session's CurrentModel.
        QCOMPARE(rig.f.session.CurrentModel, QStringLiteral("566079"));
        QVERIFY(rig.f.prompter.shown.isEmpty());

        rig.f.sim.setFault(sim::Fault::Silence);
        rig.click("Command2");
        QVERIFY(rig.command("Command8"));
        // With the module silent, nothing comes back, so the count shows 0 and text4 stays empty.
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("0"));
        QCOMPARE(rig.p->text4(), QString());
    }
};

QV_TEST_MAIN(TestAc)
#include "tst_ac.moc"
