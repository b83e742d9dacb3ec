// The acquisition panels with alarms and relays (frmAlarm6, frmAlarm24) against the simulated
// modules: readings and settings read back on every tick, the failure forms of each read, the
// three modes, setting writes with their checks, relays, energy clearing and the calibration sweep.
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "core/session.h"
#include "panelhelpers.h"
#include "sim/simbus.h"
#include <QRadioButton>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

using NamedTexts = QList<std::pair<QString, QString>>;
using Registers = QList<std::pair<int, int>>;

} // namespace

// Qt Test case class; each test opens a panel on the simulated bus through PanelRig and drives it
// by control name. Every `_data` method feeds the test slot of the same name row by row, and a
// `QTEST` call compares against a column that the slot never fetches itself.
class TestAcAlarm : public QObject {
    Q_OBJECT
private slots:
    // The failure form of each read: a short first read blanks the reactive powers only, the
    // later reads put the status right again; a silent module marks the settings and turns the
    // status red.
    void failures_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("faults");
        // The blank, kept and marked columns hold box indices as read by rig.box(); a row may
        // leave any of them empty, and then its loop checks nothing.
        QTest::addColumn<QList<int>>("blank");
        QTest::addColumn<QList<int>>("kept");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QString>("status");
        // A faults value of 1 selects a single short read, and the status text and colour stay
        // normal.
        QTest::newRow("frmAlarm6, first read short") << "566021" << 1 << QList<int>{20, 25} << QList<int>{19, 26, 31, 32, 44}
                                                     << QList<int>{} << "通讯正常!";
        // Any value other than 1 selects Silence, and the value itself (-1 here) goes to setFault
        // unchanged as the count.
        QTest::newRow("frmAlarm6, silent") << "566021" << -1 << QList<int>{20, 25, 32, 37, 44, 49}
                                           << QList<int>{0, 19, 26, 31, 38, 43} << QList<int>{50, 56, 57, 63, 64, 70, 71, 77}
                                           << "通讯错误!";
        QTest::newRow("frmAlarm24, silent") << "H56750" << -1 << QList<int>{0, 23} << QList<int>{} << QList<int>{24, 47, 48, 95}
                                            << "通讯错误!";
    }
    // Takes one healthy tick so the boxes hold readings, snapshots the kept boxes, injects the
    // fault, then takes a second tick and checks each index list against it.
    void failures()
    {
        QFETCH(QString, model);
        QFETCH(int, faults);
        QFETCH(QList<int>, blank);
        QFETCH(QList<int>, kept);
        QFETCH(QList<int>, marked);
        PanelRig rig(model, 1, 400, 5);
        QVERIFY(rig.openHeld());
        // Without this first tick the kept boxes would be empty before and after the fault, so the
        // comparison below would prove nothing.
        rig.tick();
        QStringList before;
        // The before list is filled in the same order as kept, so before[k] pairs with kept[k] in
        // the comparison below.
        for (int i : kept)
            before << rig.box(i);
        // Only faults == 1 picks Short; every other row gets Silence with its faults value as the
        // count.
        rig.f.sim.setFault(faults == 1 ? sim::Fault::Short : sim::Fault::Silence, faults);
        rig.tick();
        for (int i : blank)
            QVERIFY2(rig.box(i).isEmpty(), qPrintable(QString::number(i)));
        for (int k = 0; k < kept.size(); ++k)
            QCOMPARE(rig.box(kept[k]), before[k]);
        for (int i : marked) {
            QCOMPARE(rig.box(i), QStringLiteral("X"));
            // Each marked box must both read "X" and be painted red, so the text alone is not
            // enough.
            QCOMPARE(rig.boxColor(i), QColor(Qt::red));
        }
        QTEST(rig.text("Label3(5)"), "status");
        // The status label's colour follows the same split as the fault: black after a short read,
        // red after silence.
        QCOMPARE(panel::textColor(rig.p->control("Label3(5)")), QColor(faults == 1 ? Qt::black : Qt::red));
    }

    // Option3 stops reading and enables the setting and relay commands; the calibration buttons
    // stay as they were.
    void modes()
    {
        PanelRig rig("566021");
        QVERIFY(rig.open());
        // These are the setting and relay commands; the lambda below treats the list as a group,
        // so one stray control fails the whole check.
        const QStringList settings{"Command2", "Command1", "Command15", "Command13", "Comv", "Command10", "Cmd2"};
        const QStringList calibration{"comi", "comzbzj", "Comfzjz", "Command19"};
        // Returns false at the first control whose enabled state differs from on; an empty list
        // returns true.
        auto all = [&](const QStringList &names, bool on) {
            for (const QString &n : names)
                if (rig.enabled(n) != on)
                    return false;
            return true;
        };
        QVERIFY(all(settings, false) && all(calibration, false));
        // The energy-clear button is usable in reading mode, which the energyClear test relies on.
        QVERIFY(rig.enabled("Command22"));
        // Option3 stops the poll and enables the settings, but leaves the calibration buttons
        // disabled.
        rig.click("Option3");
        QVERIFY(!rig.p->polling());
        QVERIFY(all(settings, true) && all(calibration, false));
        // Option1 enables the calibration buttons as well.
        rig.click("Option1");
        QVERIFY(all(settings, true) && all(calibration, true));
        // Going back to Option3 leaves the calibration buttons enabled: this mode never turns them
        // off.
        rig.click("Option3");
        QVERIFY(all(settings, true) && all(calibration, true));
        // Option2 restarts polling and is the only mode here that disables both groups again.
        rig.click("Option2");
        QVERIFY(rig.p->polling());
        QVERIFY(all(settings, false) && all(calibration, false));
        PanelRig rig24("H56750");
        QVERIFY(rig24.open());
        // frmAlarm24 has no Option3, so control() must return null for it.
        QVERIFY(!rig24.p->control("Option3"));
    }

    // Every write the setting and relay boxes name: group and single frames alike checked before
    // anything goes out, a refusal naming the box by its caption (or the editor's own bounds);
    // the setting writes end in reading mode, refused or sent; a refused relay write leaves the
    // window as it was.
    void settings_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<NamedTexts>("boxes");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("request"); // empty: nothing sent
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("reading");
        // Builds a write-multiple frame for unit 1 with n copies of v starting at start; for
        // example, many(0x0133, 3, 20) writes 20 to registers 0x0133, 0x0134 and 0x0135.
        const auto many = [](int start, int n, int v) {
            return frame::writeMultiple(1, static_cast<std::uint16_t>(start), QList<std::uint16_t>(n, static_cast<std::uint16_t>(v)));
        };
        // Builds a write-single frame for unit 1.
        const auto one = [](int reg, int v) { return frame::writeSingle(1, static_cast<std::uint16_t>(reg), static_cast<std::uint16_t>(v)); };
        // These rows expect the frame to go out, no prompt at all, and the panel back in reading
        // mode.
        const auto sent = [](const char *row, const char *model, const NamedTexts &boxes, const char *button, const QByteArray &request) {
            QTest::newRow(row) << model << boxes << button << request << "" << "" << true;
        };
        // These rows expect no frame and a prompt with this text and title. reading defaults to
        // true because setting writes end in reading mode even when refused; the relay, pulse and
        // hysteresis rows pass false.
        const auto refused = [](const char *row, const char *model, const NamedTexts &boxes, const char *button, const QString &message,
                                const char *title, bool reading = true) {
            QTest::newRow(row) << model << boxes << button << QByteArray() << message << title << reading;
        };
        // Threshold bounds differ by model: 1-110 on frmAlarm6 and 5-110 on frmAlarm24. The
        // function code is 0-4 on both.
        const QString threshold6 = QStringLiteral("写入的报警阀值不正确,请重新输入!阀值范围为1-110!");
        const QString threshold24 = QStringLiteral("写入的报警阀值不正确,请重新输入!阀值范围为5-110!");
        const QString function = QStringLiteral("写入的功能代码不正确,请重新输入!功能代码范围为0-4!");
        sent("6: threshold 1, 1-3", "566021", {{"Text1(1)", "20"}}, "Command2", many(0x0133, 3, 20));
        sent("6: threshold 1, 4-7", "566021", {{"Text1(1)", "110"}}, "Command4", many(0x0136, 4, 110));
        sent("6: threshold 2, 4-7", "566021", {{"Text1(3)", "1"}}, "Command9", many(0x013D, 4, 1));
        sent("6: function 4, 4-7", "566021", {{"Text1(2)", "4"}}, "Command5", many(0x0144, 4, 4));
        // The single threshold-1 write lands inside the block of the group write: relay 3 is
        // 0x0133 + (3 - 1) = 0x0135.
        sent("6: single threshold 1, relay 3", "566021", {{"Text1(1)", "50"}, {"Text2", "3"}}, "Command1", one(0x0135, 50));
        sent("6: single relay parameter, relay 7", "566021", {{"Text1(4)", "110"}, {"Text14", "7"}}, "Command17", one(0x0132, 110));
        sent("24: upper, 1-12", "H56750", {{"Text1(1)", "40"}}, "Command2", many(0x0064, 12, 40));
        sent("24: threshold 2, 13-24", "H56750", {{"Text1(3)", "5"}}, "Command9", many(0x00A0, 12, 5));
        sent("24: function, 13-24", "H56750", {{"Text1(2)", "3"}}, "Command5", many(0x0088, 12, 3));
        // The same addressing holds on frmAlarm24: the 13-24 block starts at 0x00A0, so channel 24
        // is 0x00A0 + (24 - 13) = 0x00AB.
        sent("24: single threshold 2, channel 24", "H56750", {{"Text1(3)", "50"}, {"Text6", "24"}}, "Command12", one(0x00AB, 50));
        refused("6: threshold 1 of 111", "566021", {{"Text1(1)", "111"}}, "Command2", threshold6, "报警阀值错误");
        refused("6: negative threshold 2", "566021", {{"Text1(3)", "-5"}}, "Command11", threshold6, "报警阀值错误");
        // Text1(1) holds a valid 20 here, so the refusal can only come from the 200 in Text1(4).
        refused("6: relay parameter 4-7 above the bound", "566021", {{"Text1(4)", "200"}, {"Text1(1)", "20"}}, "Command21", threshold6,
                "报警阀值错误");
        refused("6: function 5, 1-3", "566021", {{"Text1(2)", "5"}}, "Command8", function, "报警功能码错误");
        refused("6: function 5, 4-7", "566021", {{"Text1(2)", "5"}}, "Command5", function, "报警功能码错误");
        // An empty or non-integer box is refused with a prompt naming the box's caption, not with
        // the range message.
        refused("6: empty threshold", "566021", {{"Text1(1)", ""}}, "Command4", "请在“报警阀值1设定(%)”中输入数值！", "提示");
        refused("6: fraction", "566021", {{"Text1(3)", "1.5"}}, "Command9", "“报警阀值2设定(%)”应为整数，请输入1～110之间的整数！", "提示");
        refused("6: single threshold 1 out of bounds", "566021", {{"Text1(1)", "500"}, {"Text2", "3"}}, "Command1", threshold6,
                "报警阀值错误");
        refused("6: single function 5", "566021", {{"Text1(2)", "5"}, {"Text5", "1"}}, "Command7", function, "报警功能码错误");
        refused("6: single function not a number", "566021", {{"Text1(2)", "abc"}, {"Text5", "1"}}, "Command7",
                "“报警功能设定”中的“abc”不是数，请输入0～4之间的整数！", "提示");
        refused("6: single relay parameter out of bounds", "566021", {{"Text1(4)", "500"}, {"Text14", "7"}}, "Command17", threshold6,
                "报警阀值错误");
        // The relay number box is checked as well: 8 is past frmAlarm6's seven relays, and an
        // empty box is refused by its caption.
        refused("6: single, relay 8", "566021", {{"Text1(1)", "50"}, {"Text2", "8"}}, "Command1", "请输入1～7之间的路号!", "提示");
        refused("6: single, no relay", "566021", {{"Text1(1)", "50"}, {"Text2", ""}}, "Command1", "请在“单路,第”中输入数值！", "提示");
        // Refused relay, pulse and hysteresis writes keep debug mode, hence reading false.
        refused("6: relay 0", "566021", {{"Text7", "0"}}, "Command15", "请输入1～7之间的路号!", "提示", false);
        refused("6: empty pulse", "566021", {{"Text7", "2"}, {"Txtbjys", ""}}, "Command20", "请在“1代表闭合100ms”中输入数值！", "提示", false);
        refused("6: negative hysteresis", "566021", {{"Text13", "-1"}}, "Cmd2", "请输入0～65535之间的数!", "提示", false);
        refused("24: upper 4", "H56750", {{"Text1(1)", "4"}}, "Command4", threshold24, "报警阀值错误");
        refused("24: single threshold 2 of 200", "H56750", {{"Text1(3)", "200"}, {"Text6", "24"}}, "Command12", threshold24,
                "报警阀值错误");
        refused("24: single function 5", "H56750", {{"Text1(2)", "5"}, {"Text5", "2"}}, "Command7", function, "报警功能码错误");
        refused("24: empty function", "H56750", {{"Text1(2)", ""}}, "Command8", "请在“报警功能设定”中输入数值！", "提示");
        // frmAlarm24's relay numbers run 1-24, so 25 is refused.
        refused("24: relay 25", "H56750", {{"Text7", "25"}}, "Command16", "请输入1～24之间的路号!", "提示", false);
        refused("24: delay fraction", "H56750", {{"Txtbjys", "2.5"}}, "Command20", "“1代表50mS”应为整数，请输入0～65535之间的整数！", "提示",
                false);
    }
    void settings()
    {
        QFETCH(QString, model);
        QFETCH(NamedTexts, boxes);
        QFETCH(QString, button);
        QFETCH(QByteArray, request);
        QFETCH(QString, message);
        PanelRig rig(model);
        QVERIFY(rig.open());
        // Debug mode comes first so the command buttons are enabled before the boxes are filled.
        rig.debugMode();
        for (const auto &[name, text] : boxes)
            rig.p->find<ui::LineEdit>(name)->setText(text);
        // Clears the simulator's record so only frames caused by the command are checked below.
        rig.f.sim.clearReceived();
        // The command ends in reading mode; the poll it restarts is held for the test.
        connect(rig.p.data(), &panel::Panel::commandFinished, rig.p.data(), [&] { rig.p->holdTimers(); });
        QVERIFY(rig.command(button));
        QTEST(rig.p->readingMode(), "reading");
        const QList<QByteArray> sent = rig.f.sim.received();
        // For refused rows the poll may still run, so any frame is allowed as long as its function
        // code is 0x03, a read.
        if (request.isEmpty()) {
            for (const QByteArray &f : sent)
                QVERIFY(static_cast<std::uint8_t>(f[1]) == 0x03);
        } else {
            QVERIFY(!sent.isEmpty());
            QCOMPARE(sent.first(), request);
            // The log must show the request: all 8 bytes for a write-single (function 0x06,
            // including its CRC), or the first 6 bytes (address, function, start, quantity) for a
            // write-multiple.
            QVERIFY(rig.p->text4().contains(hexlog::spaced(request.left(request[1] == 0x06 ? 8 : 6))));
        }
        // For sent rows the message is "", so any prompt shown would fail this.
        QCOMPARE(rig.f.prompter.lastText(), message);
        // The title is checked only when a prompt is expected, since shown.last() needs at least
        // one entry.
        if (!message.isEmpty()) {
            QTEST(rig.f.prompter.shown.last().title, "title");
        }
    }

    // A write the module refused or never answered is a failure: the exception by its name (or
    // that nothing came) where the write shows its reply; a relay or parameter write that got no
    // answer leaves the window in debug mode for another try.
    void writeFailures_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("text4"); // empty: told by a message instead
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("reading");
        // The exception text the panels print for exception code 04.
        const QString refusal = QStringLiteral("模块拒绝执行(异常码04 从站设备故障)");
        // 0x90 is the Modbus exception form of function 0x10 (0x10 | 0x80), with code 04. The log
        // must end with that reply in spaced hex followed by the refusal text.
        QTest::newRow("6: group write") << "566021" << QStringList{"Option1", "Text1(1)=20"} << "Command2" << false
                                        << hexlog::spaced(withCrc(bytes("019004"))) + " " + refusal << "" << true;
        // 0x86 is the exception form of the write-single 0x06 that a relay write uses.
        QTest::newRow("6: relay, refused") << "566021" << QStringList{"Option1", "Text7=3"} << "Command15" << false
                                           << " 1 FF 00 =>" + hexlog::spaced(withCrc(bytes("018604"))) + " " + refusal << "" << true;
        // Silent rows expect no-answer text after the tag and reading false: an unanswered relay
        // or parameter write keeps debug mode.
        QTest::newRow("6: relay, no answer") << "566021" << QStringList{"Option1", "Text7=3"} << "Command15" << true
                                             << " 1 FF 00 => 模块无应答" << "" << false;
        QTest::newRow("6: hysteresis, no answer") << "566021" << QStringList{"Option1", "Text13=25"} << "Cmd2" << true
                                                  << " 1 01 2B => 模块无应答" << "" << false;
        QTest::newRow("24: special relay, no answer") << "H56750" << QStringList{"Option1"} << "Command17" << true
                                                      << " 1 00 FF => 模块无应答" << "" << false;
        // frmAlarm6's energy clear logs the exception reply in packed hex rather than spaced hex.
        QTest::newRow("6: energy clear") << "566021" << QStringList{} << "Command22" << false
                                         << hexlog::packed(withCrc(bytes("019004"))) + " " + refusal << "" << true;
        // No text4 entry, so this failure is checked only through the prompt.
        QTest::newRow("24: all relays") << "H56750" << QStringList{"Option1"} << "Command13" << false << "" << refusal << true;
        // Other acquisition panels share the same failure path; frmAc8 logs the reply with
        // hexlog::leadingBlank.
        QTest::newRow("frmAc8: energy clear") << "56621H" << QStringList{} << "Command5" << false
                                              << " 101 06 00 DF 00 00 =>" + hexlog::leadingBlank(withCrc(bytes("018604"))) + " " + refusal
                                              << "" << true;
        // frmAc6Harmonic reports the refusal as a prompt under its own leading line.
        QTest::newRow("frmAc6Harmonic: range write") << "566091" << QStringList{} << "Command5" << false << ""
                                                     << "模块配置失败!\n" + refusal << true;
    }
    void writeFailures()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, steps);
        QFETCH(QString, button);
        QFETCH(bool, silent);
        QFETCH(QString, text4);
        QFETCH(QString, message);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        // The steps hold control names to click and name=text pairs, applied before the fault is
        // armed.
        prepare(rig, steps);
        // The timers are held and any tick already running is awaited, so the one-shot fault below
        // hits the command's exchange and not a poll read.
        rig.p->holdTimers();
        QVERIFY(waitUntil([&] { return !rig.p->tickRunning(); }));
        connect(rig.p.data(), &panel::Panel::commandFinished, rig.p.data(), [&] { rig.p->holdTimers(); });
        // A count of 1 makes only the next exchange fail; later reads see a healthy module.
        rig.f.sim.setFault(silent ? sim::Fault::Silence : sim::Fault::Exception, 1);
        QVERIFY(rig.command(button));
        if (!text4.isEmpty())
            QVERIFY2(rig.p->text4().endsWith(text4), qPrintable(rig.p->text4()));
        if (!message.isEmpty())
            QCOMPARE(rig.f.prompter.lastText(), message);
        // The reading mode is checked only when Option1 put the panel in debug mode; other rows
        // start and stay in reading mode.
        if (steps.contains(QStringLiteral("Option1")))
            QTEST(rig.p->readingMode(), "reading");
    }

    // The group writes that change many relays wait 8 s for the reply, the others 2 s.
    void groupWaits_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("limitMs");
        QTest::newRow("6 Command2") << "566021" << "Command2" << 2000;
        // Command4 and Command8 change many relays, so they get the 8 s limit.
        QTest::newRow("6 Command4") << "566021" << "Command4" << 8000;
        QTest::newRow("6 Command8") << "566021" << "Command8" << 8000;
        QTest::newRow("24 Command2") << "H56750" << "Command2" << 2000;
        QTest::newRow("24 Command4") << "H56750" << "Command4" << 8000;
        QTest::newRow("24 Command8") << "H56750" << "Command8" << 8000;
        // On frmAlarm24 Command5 also waits 8 s, while Command9 waits 2 s.
        QTest::newRow("24 Command5") << "H56750" << "Command5" << 8000;
        QTest::newRow("24 Command9") << "H56750" << "Command9" << 2000;
    }
    void groupWaits()
    {
        QFETCH(QString, model);
        QFETCH(QString, button);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        rig.click("Option1");
        connect(rig.p.data(), &panel::Panel::commandFinished, rig.p.data(), [&] { rig.p->holdTimers(); });
        QList<int> limits;
        // Records the time limit of every exchange whose function byte is 0x10. The size check
        // keeps frame[1] in range for a short frame.
        connect(&rig.f.bus, &Bus::exchangeStarted, &rig.f.bus, [&](const Request &r) {
            if (r.frame.size() > 1 && r.frame[1] == char(0x10))
                limits << r.limitMs;
        });
        QVERIFY(rig.command(button));
        // Each button must send exactly one group write, so a second or missing write fails before
        // the limit is compared.
        QCOMPARE(limits.size(), 1);
        QTEST(limits.first(), "limitMs");
    }

    // Single relays and the tagged writes: tag, reply, count; the relay follows.
    void relays_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<NamedTexts>("boxes");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("request");
        // tag is the text the log puts before the hex of the request.
        QTest::addColumn<QString>("tag");
        // statusReg is read back from the simulated module after the write, and status is the
        // value it must hold.
        QTest::addColumn<int>("statusReg");
        QTest::addColumn<int>("status");
        // On frmAlarm6, relay n is coil 0x0148 + n - 1 (relay 3 → 0x014A) and bit n - 1 of 0x004A
        // (relay 3 → 0x0004).
        QTest::newRow("6: relay 3 closes") << "566021" << NamedTexts{{"Text7", "3"}} << "Command15"
                                           << frame::writeSingle(1, 0x014A, 0xFF00) << " 1 FF 00 =>" << 0x004A << 0x0004;
        // The pulse row writes its width to relay 7's coil address 0x014E, and relay 7 then shows
        // as bit 6, 0x0040.
        QTest::newRow("6: relay 7 pulse") << "566021" << NamedTexts{{"Text7", "7"}, {"Txtbjys", "5"}} << "Command20"
                                          << frame::writeSingle(1, 0x014E, 5) << " 1 06 01 =>" << 0x004A << 0x0040;
        // Parameter writes send the box value to a single register and read back the same
        // register.
        QTest::newRow("6: over-range delay") << "566021" << NamedTexts{{"Text12", "3"}} << "Command10" << frame::writeSingle(1, 0x012A, 3)
                                             << " 1 01 2A =>" << 0x012A << 3;
        QTest::newRow("6: hysteresis") << "566021" << NamedTexts{{"Text13", "25"}} << "Cmd2" << frame::writeSingle(1, 0x012B, 25)
                                       << " 1 01 2B =>" << 0x012B << 25;
        // On frmAlarm24 the coils start at 0x00C8 (relay 9 → 0x00D0). Relays 1-8 sit in the high
        // byte of 0x0018 and 9-16 in its low byte, so relay 9 is 0x0001 and relay 1 is 0x0100.
        QTest::newRow("24: relay 9 closes") << "H56750" << NamedTexts{{"Text7", "9"}} << "Command15"
                                            << frame::writeSingle(1, 0x00D0, 0xFF00) << " 1 FF 00 =>" << 0x0018 << 0x0001;
        QTest::newRow("24: relay 1 closes") << "H56750" << NamedTexts{{"Text7", "1"}} << "Command15"
                                            << frame::writeSingle(1, 0x00C8, 0xFF00) << " 1 FF 00 =>" << 0x0018 << 0x0100;
        QTest::newRow("24: alarm delay") << "H56750" << NamedTexts{{"Txtbjys", "9"}} << "Command20" << frame::writeSingle(1, 0x0061, 9)
                                         << " 1 00 61 =>" << 0x0061 << 9;
    }
    void relays()
    {
        QFETCH(QString, model);
        QFETCH(NamedTexts, boxes);
        QFETCH(QString, button);
        QFETCH(QByteArray, request);
        QFETCH(QString, tag);
        QFETCH(int, statusReg);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        // Option1 switches to debug mode so the relay buttons are enabled.
        rig.click("Option1");
        for (const auto &[name, text] : boxes)
            rig.p->find<ui::LineEdit>(name)->setText(text);
        rig.f.sim.clearReceived();
        connect(rig.p.data(), &panel::Panel::commandFinished, rig.p.data(), [&] { rig.p->holdTimers(); });
        QVERIFY(rig.command(button));
        QCOMPARE(rig.f.sim.received().first(), request);
        QCOMPARE(rig.p->text4(), tag + hexlog::spaced(request));
        // The label shows 8 after the write; Command6 resets it to 0.
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
        rig.click("Command6");
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("0"));
        QTEST(int(rig.module->reg(statusReg)), "status");
        // The write returns the panel to reading mode.
        QVERIFY(rig.p->readingMode());
    }

    // frmAlarm6's relay status: the low byte of 0x004A, relays 7 to 1.
    void relayStatus()
    {
        // The second argument makes the leading number of the status text read 12.
        PanelRig rig("566021", 12);
        QVERIFY(rig.openHeld());
        rig.click("Option1");
        rig.p->find<ui::LineEdit>(QStringLiteral("Text7"))->setText(QStringLiteral("3"));
        // Closing relay 3 sets 0x04 in the low byte of 0x004A, which the status text below shows
        // as 4 for relays 7-1.
        QVERIFY(rig.command("Command15"));
        // The relay command ended in reading mode, so Option1 is clicked again before Comv can be
        // used.
        rig.click("Option1");
        QVERIFY(rig.command("Comv"));
        QCOMPARE(rig.p->text4(), QStringLiteral(" 12号;地址继电器状态代码:7-1路4; "));
        // 7 is the size of a one-register read reply: address, function, byte count, two data
        // bytes and two CRC bytes.
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("7"));
    }

    // All relays on frmAlarm6 wait for the next poll tick; frmAlarm24 sends them at once; a
    // reply of the wrong length is the one reported with a message.
    void allRelays()
    {
        PanelRig rig("566021");
        QVERIFY(rig.openHeld());
        rig.click("Option1");
        rig.f.sim.clearReceived();
        // No tick runs while the timers are held: the click itself must not send.
        QVERIFY(rig.clickSendsNothing("Command13"));
        QVERIFY(rig.f.sim.received().isEmpty());
        // The click is queued for the next poll tick instead of being sent.
        QVERIFY(rig.p->pending("Command13"));
        // Option2 restores reading mode; the timers are held again so only the single manual tick
        // below runs, and that tick sends the queued write.
        rig.click("Option2");
        rig.p->holdTimers();
        rig.tick();
        // A write-multiple-coils frame for 24 coils from 0x00C8 with every bit set. Both models
        // must send exactly this frame.
        const QByteArray coils = frame::writeCoils(1, 0x00C8, 24, bytes("FFFFFF"));
        QCOMPARE(rig.f.sim.received().last(), coils);
        // frmAlarm6 has seven relays, so all on is bits 0-6 of 0x004A, which is 0x007F.
        QCOMPARE(rig.module->reg(0x004A), 0x007F);
        // The log shows the request and then the reply, which is the request's first 6 bytes with
        // a new CRC.
        QVERIFY(rig.p->text4().endsWith(hexlog::leadingBlank(coils) + QStringLiteral("返回") + hexlog::spaced(withCrc(coils.left(6)))));

        PanelRig rig24("H56750");
        QVERIFY(rig24.openHeld());
        rig24.click("Option1");
        rig24.f.sim.clearReceived();
        QVERIFY(rig24.command("Command13"));
        QCOMPARE(rig24.f.sim.received().first(), coils);
        // frmAlarm24 holds relays 1-16 in 0x0018 and relays 17-24 in the low byte of 0x0019.
        QCOMPARE(rig24.module->reg(0x0018), 0xFFFF);
        QCOMPARE(rig24.module->reg(0x0019), 0x00FF);
        rig24.tick();
        QCOMPARE(rig24.p->text4(), QStringLiteral("继电器状态代码:1-8路FF 9-16路FF 17-24路FF "));
        rig24.debugMode();
        // A short reply to Command14 is the case reported with a prompt and its own title.
        rig24.f.sim.setFault(sim::Fault::Short, 1);
        QVERIFY(rig24.command("Command14"));
        QCOMPARE(rig24.f.prompter.lastText(), QStringLiteral("读取与发送命令冲突，命令发送不成功,请重新发送"));
        QCOMPARE(rig24.f.prompter.shown.last().title, QStringLiteral("返回提示"));
    }

    // frmAlarm6's energy clearing in reading mode: the poll is held and resumes; counters at 0.
    void energyClear()
    {
        PanelRig rig("566021");
        // Non-zero counters are preset so that zeros afterwards prove the clear reached the
        // module.
        rig.regs({{0x1B, 500}, {0x49, 7}});
        QVERIFY(rig.open());
        QVERIFY(rig.command("Command22"));
        QCOMPARE(rig.module->reg(0x1B), 0);
        QCOMPARE(rig.module->reg(0x49), 0);
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
        // A write-multiple of one register at 0x00E0 with value 0 must be among the frames sent.
        QVERIFY(rig.f.sim.received().contains(withCrc(bytes("011000E00001020000"))));
        // The poll held during the clear resumes afterwards.
        QVERIFY(rig.p->polling());
    }

    // The sweep of frmAlarm6: frame 1A 32 00 ch-1 until the reading in the reply passes 80 % of
    // Text1(0); a channel without signal ends the sweep after 200 tries.
    void sweep6()
    {
        PanelRig rig("566021", 1, 400, 5);
        // Channel 6 gets a strong reading and channel 7 a weak one, so the first passes on its
        // first try and the second never does.
        rig.regs({{6, 9000}, {7, 1000}});
        QVERIFY(rig.openHeld());
        rig.click("Option1");
        rig.p->find<ui::LineEdit>(QStringLiteral("Text8"))->setText(QStringLiteral("6"));
        // The 20 s limit covers the 201 tries on channel 7.
        QVERIFY(rig.command("Command19", 20000));
        // The sweep asks for confirmation before it sends anything.
        QCOMPARE(rig.f.prompter.shown.first().text, QStringLiteral("你确定要执行自动校准额定值吗？按ENTER确认"));
        const QList<QByteArray> log = rig.module->calibrationLog();
        QCOMPARE(log.first(), bytes("01CE1A320005"));
        // The channel byte is ch - 1, so channel 6 is 05 and needs one frame; channel 7 is 06 and
        // gets one try plus the 200 retries.
        QCOMPARE(log.count(bytes("01CE1A320005")), 1);
        QCOMPARE(log.count(bytes("01CE1A320006")), 201);
        QCOMPARE(rig.box(5), QStringLiteral("360.0000"));
        QCOMPARE(rig.box(6), QStringLiteral("40.0000"));
        // The sweep stops on channel 7, and the try counter in Label12 stops at 201.
        QCOMPARE(rig.text("Text8"), QStringLiteral("7"));
        QCOMPARE(rig.text("Label12"), QStringLiteral("201"));
        QCOMPARE(rig.p->text4(), QStringLiteral("未读到信号，校准停止"));
        QVERIFY(rig.enabled("Command19"));
    }

    // The sweep of frmAlarm24: wait for the signal, calibrate the channel, wait until it is gone.
    void sweep24()
    {
        PanelRig rig("H56750");
        // Only channel 23 has a signal when the sweep starts.
        rig.regs({{22, 9000}, {23, 100}});
        QVERIFY(rig.openHeld());
        rig.click("Option1");
        rig.p->find<ui::LineEdit>(QStringLiteral("Text8"))->setText(QStringLiteral("23"));
        QSignalSpy done(rig.p.data(), &panel::Panel::commandFinished);
        rig.click("Command19");
        QVERIFY(waitUntil([&] { return rig.module->calibrationLog().size() == 1; }));
        // frmAlarm24's channel byte is the channel number itself: 23 is 0x17 and 24 is 0x18.
        QCOMPARE(rig.lastCalibration(), bytes("01CE1A175253"));
        // Removing the signal from 23 lets the sweep move on, and channel 24 already has its
        // signal, so it is calibrated next.
        rig.regs({{22, 600}, {23, 9500}}); // signal off channel 23, on channel 24
        QVERIFY(done.wait(10000));
        // Exactly two calibrations: channel 23 and then channel 24.
        QCOMPARE(rig.module->calibrationLog().size(), 2);
        QCOMPARE(rig.lastCalibration(), bytes("01CE1A185253"));
        QCOMPARE(rig.p->text4(), QStringLiteral(" 1 1A  => 24") + hexlog::leadingBlank(ceReply(1, bytes("1A185253"), 5)));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("10"));
        // Box 23 is channel 24's reading after the last poll.
        QCOMPARE(rig.box(23), QStringLiteral("9500.0000"));
    }

    // The sweeps are stoppable: while one runs its button reads 停止, a click (or leaving debug
    // mode) ends it before the next read or frame and says how many channels were done; a signal
    // never taken away ends frmAlarm24's sweep after its bound.
    void sweepStops_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<Registers>("regs");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("calibrations"); // calibration frames sent before the stop (frmAlarm6: tries on the second channel)
        QTest::addColumn<QString>("message");  // empty: the sweep ends by itself
        QTest::addColumn<QString>("text4");
        QTest::addColumn<QString>("stop");
        // frmAlarm6 is stopped after three tries on channel 7, with channel 6 already done.
        QTest::newRow("6: on the second channel") << "566021" << Registers{{6, 9000}, {7, 1000}} << "6" << 3
                                                  << "“自动校准”已停止：完成 1/2 步。" << "" << "Command19";
        QTest::newRow("24: waiting for the signal") << "H56750" << Registers{{22, 100}} << "23" << 0
                                                    << "“自动校准”已停止：完成 0/2 步。" << "" << "Command19";
        // Leaving debug mode through Option2 stops the sweep the same way a second click does.
        QTest::newRow("24: back to reading") << "H56750" << Registers{{22, 100}} << "23" << 0 << "“自动校准”已停止：完成 0/2 步。" << ""
                                             << "Option2";
        QTest::newRow("24: waiting for the signal to go") << "H56750" << Registers{{22, 9000}} << "23" << 1
                                                          << "“自动校准”已停止：完成 1/2 步。" << "" << "Command19";
        // No stop column is needed here; the sweep ends by itself at its bound.
        QTest::newRow("24: signal never taken away") << "H56750" << Registers{{22, 9000}} << "23" << 1 << ""
                                                     << "信号未撤除，校准停止" << "";
    }
    void sweepStops()
    {
        QFETCH(QString, model);
        QFETCH(Registers, regs);
        QFETCH(QString, from);
        QFETCH(int, calibrations);
        QFETCH(QString, message);
        PanelRig rig(model);
        rig.regs(regs);
        QVERIFY(rig.openHeld());
        rig.click("Option1");
        setText(rig, "Text8", from);
        QSignalSpy done(rig.p.data(), &panel::Panel::commandFinished);
        rig.click("Command19");
        // While the sweep runs, the button's caption changes to the stop text and the button
        // itself stops the sweep.
        QCOMPARE(rig.text("Command19"), QStringLiteral("停止"));
        const bool six = model == QLatin1String("566021");
        // Under way: the first channel done and tries on the second (frmAlarm6); reads of the
        // channel before its calibration, or after it.
        QVERIFY(waitUntil([&] {
            // For frmAlarm6 the tries on the second channel are counted. For frmAlarm24 the
            // calibration count must match, and with no calibration yet at least two reads must
            // have happened.
            return six ? rig.module->calibrationLog().count(bytes("01CE1A320006")) >= calibrations
                       : rig.module->calibrationLog().size() == calibrations && (calibrations > 0 || rig.text("Label12").toInt() >= 2);
        }));
        if (!message.isEmpty()) {
            // The stop column is fetched only in this branch; the self-ending row never uses it.
            QFETCH(QString, stop);
            rig.click(stop);
            // The timers are held after the stop so a resumed poll cannot run during the checks.
            rig.p->holdTimers();
            // The finish signal may already have fired during the click, so a recorded count is
            // accepted before waiting.
            QVERIFY(done.count() > 0 || done.wait(5000));
            QCOMPARE(rig.f.prompter.lastText(), message);
            // Ended before its bounds: no channel further, no try more than asked for.
            if (six)
                QVERIFY(rig.module->calibrationLog().count(bytes("01CE1A320006")) < 201);
            else
                QCOMPARE(rig.module->calibrationLog().size(), qsizetype(calibrations));
        } else {
            QVERIFY(done.wait(10000));
            QTEST(rig.p->text4(), "text4");
            QCOMPARE(rig.module->calibrationLog().size(), qsizetype(calibrations));
        }
        // The original caption returns however the sweep ended.
        QCOMPARE(rig.text("Command19"), QStringLiteral("自动校准"));
        // The button stays enabled only if the stop left the panel in debug mode.
        QCOMPARE(rig.enabled("Command19"), !rig.p->readingMode());
    }

    // Calibration buttons of the alarm panels.
    void calibration_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("op");
        QTest::addColumn<QString>("echo");
        QTest::addColumn<int>("length");
        // Each row gives the op bytes after 01 CE, the log tag, and the reply length passed to
        // ceReply.
        QTest::newRow("6 comi") << "566021" << "comi" << bytes("0A305253") << " 1 0A 30 =>" << 38;
        QTest::newRow("6 comzbzj") << "566021" << "comzbzj" << bytes("1A315253") << " 1 1A 31 =>" << 16;
        QTest::newRow("24 Comv") << "H56750" << "Comv" << bytes("0A315253") << " 1 CE 0A 31 =>" << 38;
        QTest::newRow("24 Command10") << "H56750" << "Command10" << bytes("1A335253") << " 26 1A 33 =>" << 38;
    }
    void calibration()
    {
        QFETCH(QString, model);
        QFETCH(QString, button);
        QFETCH(QByteArray, op);
        QFETCH(QString, echo);
        QFETCH(int, length);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        rig.click("Option1");
        QVERIFY(rig.command(button));
        // The calibration frame is unit 1, then 0xCE, then the row's op bytes.
        QCOMPARE(rig.lastCalibration(), QByteArray(1, char(1)) + char(0xCE) + op);
        const QByteArray r = ceReply(1, op, length);
        // Panels differ in how they log the reply, so either hex form is accepted.
        QVERIFY(rig.p->text4() == echo + hexlog::spaced(r) || rig.p->text4() == echo + hexlog::leadingBlank(r));
        // The label must equal the row's reply length.
        QCOMPARE(rig.text("Labfhzj").toInt(), length);
    }
};

// Generates main for this test; the moc include after it is needed because the Q_OBJECT class is
// defined in this .cpp.
QV_TEST_MAIN(TestAcAlarm)
#include "tst_ac_alarm.moc"
