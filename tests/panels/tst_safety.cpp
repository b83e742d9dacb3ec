// The three-phase electrical-safety panels against the simulated modules (their way from the test
// action to live values is in tst_flow.cpp): the decoding of the safety quantities; the register layout by
// model; the deferred commands served after the poll in their fixed order; the calibration set;
// the wireless panel's port button; failure handling.
#include "bus/crc.h"
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "panelhelpers.h"
#include "sim/simbus.h"
#include <QRadioButton>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

// The frames the module got (without their CRC) that are not poll reads.
struct SafetyFrames {
    explicit SafetyFrames(PanelRig &rig)
    {
        QObject::connect(&rig.f.sim, &sim::SimBus::frameReceived, &rig.f.sim, [this](const QByteArray &fr) {
            if (fr.size() >= 2 && fr[1] != char(0x03))
                commands.append(fr.left(fr.size() - 2));
        });
    }
    QList<QByteArray> commands;
};

} // namespace

class TestSafety : public QObject {
    Q_OBJECT
private slots:
    // The safety quantities' rules, register by register (250 V, 5 A).
    void decode_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("reg");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        const struct {
            const char *name, *model;
            int reg, value;
            const char *box, *text;
        } rows[] = {
            {"temperature negative", "565795", 38, 0xFF9C, "TxtP(14)", "-10"},
            {"temperature positive", "565795", 40, 0x00FA, "TxtP(16)", "25"},
            {"temperature fraction", "565795", 39, 0xFFFB, "TxtP(15)", "-0.5"},
            {"wiring three-wire", "565795", 41, 0x0033, "TxtP(17)", "三相三线"},
            {"wiring four-wire", "565795", 41, 0x0034, "TxtP(17)", "三相四线"},
            {"wiring low byte only", "565795", 41, 0x1233, "TxtP(17)", "三相三线"},
            {"sequence wrong", "565795", 42, 0x0001, "TxtP(18)", "错序"},
            {"sequence right", "565795", 42, 0x0002, "TxtP(18)", "正序"},
            {"reactive two's complement", "565795", 26, 0xFF38, "TxtP(2)", "-25.0000"},
            {"apparent sign-magnitude", "565795", 27, 0x8000 + 200, "TxtP(3)", "-25.0000"},
            {"apparent total", "565795", 30, 4000, "TxtP(6)", "+1500.0000"},
            {"residual current", "565795", 31, 10000, "TxtP(7)", "5"},
            {"distortion bit 15 dropped", "565795", 32, 0x8019, "TxtP(8)", "2.5"},
            {"voltage vector sum", "565795", 43, 400, "TxtP(19)", "10"},
            {"relay state", "565795", 45, 1, "TxtP(21)", "1"},
            {"line voltage", "565795", 49, 8000, "TxtP(25)", "200"},
            {"second frequency", "565795", 59, 0xC350, "TxtP(26)", "5000"},
            {"first frequency unsigned", "565795", 15, 0xC350, "Text3(15)", "500"},
            {"energy kind B", "565795", 22, 0x8001, "Text3(19)", "65.5360"},
            {"wireless negative energy kind B", "065785", 20, 0x8001, "Text3(18)", "65.5360"},
            {"wireless positive energy kind A", "065785", 16, 0x0001, "Text3(16)", "22.7556"},
            {"fourth temperature", "5617B9", 41, 0xFF9C, "TxtP(17)", "-10"},
            {"switch inputs", "5617B9", 46, 0x8003, "TxtP(22)", "3"},
        };
        for (const auto &r : rows)
            QTest::newRow(r.name) << r.model << r.reg << r.value << r.box << r.text;
    }
    void decode()
    {
        QFETCH(QString, model);
        QFETCH(int, reg);
        QFETCH(int, value);
        QFETCH(QString, box);
        PanelRig rig(model);
        rig.regs({{reg, value}});
        if (reg == 20 || reg == 22 || reg == 16)
            rig.regs({{reg + 1, 0}});
        QVERIFY(rig.openHeld());
        rig.tick();
        QTEST(rig.text(box), "text");
        QCOMPARE(rig.text("LabErr"), QStringLiteral("0"));
    }

    // A poll that fails (silent, short, long): the error line and count, the boxes keep their
    // values, Label16 counts the tick, the energies follow the range boxes from the kept image.
    void failure_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("silent") << int(sim::Fault::Silence);
        QTest::newRow("short") << int(sim::Fault::Short);
        QTest::newRow("long") << int(sim::Fault::Long);
    }
    void failure()
    {
        QFETCH(int, fault);
        PanelRig rig("065785");
        rig.regs({{0, 4000}, {38, 100}, {16, 0}, {17, 36000}});
        QVERIFY(rig.openHeld());
        rig.tick();
        QCOMPARE(rig.box(16), QStringLiteral("12.5000"));
        QCOMPARE(rig.text("TxtP(14)"), QStringLiteral("10"));
        rig.regs({{0, 8000}, {38, 200}});
        rig.f.sim.setFault(sim::Fault(fault));
        rig.p->find<ui::LineEdit>("Text2")->setText("10");
        rig.tick();
        QCOMPARE(rig.text("LabErr"), QStringLiteral("1"));
        QCOMPARE(rig.text("Label16"), QStringLiteral("2"));
        QCOMPARE(rig.p->text4(), QStringLiteral("Error! 通讯错误 "));
        QCOMPARE(rig.box(0), QStringLiteral("100"));
        QCOMPARE(rig.text("TxtP(14)"), QStringLiteral("10"));
        QCOMPARE(rig.box(16), QStringLiteral("25.0000"));
    }

    // The deferred commands: clicks only raise flags; the next tick serves them after its read in
    // the order range write, energy clearing, relay 1, relay 2; two clicks send one frame.
    void deferredOrder()
    {
        PanelRig rig("565795");
        SafetyFrames frames(rig);
        rig.regs({{16, 0}, {17, 5000}});
        QVERIFY(rig.openHeld());
        for (const char *b : {"Command10", "Command8", "Command4", "Command5", "Command8"})
            rig.click(b);
        QVERIFY(frames.commands.isEmpty());
        rig.tick();
        QCOMPARE(frames.commands, (QList<QByteArray>{bytes("0110005300020400FA0005"), bytes("01100010000810") + QByteArray(16, 0),
                                                     bytes("01060130FF00"), bytes("01060131FF00")}));
        QCOMPARE(rig.text("Command8"), QStringLiteral("继电器1分"));
        QCOMPARE(rig.text("Command10"), QStringLiteral("继电器2分"));
        QCOMPARE(rig.p->text4(), hexlog::leadingBlank(withCrc(bytes("01060131FF00"))));
        QStringList messages;
        for (const auto &s : rig.f.prompter.shown)
            messages << s.title + s.text;
        QCOMPARE(messages, (QStringList{"成功!模块配置成功!", "成功!电量清零成功!"}));
        QCOMPARE(rig.f.session.Voltage, 250);
        // The module took them: counters zero, both relays closed and reported.
        rig.tick();
        QCOMPARE(rig.box(16), QStringLiteral("0.0000"));
        QCOMPARE(rig.text("TxtP(21)"), QStringLiteral("1"));
        QCOMPARE(rig.text("TxtP(22)"), QStringLiteral("1"));
        QCOMPARE(frames.commands.size(), 4);
        // Opening again writes 0.
        rig.click("Command8");
        rig.tick();
        QCOMPARE(frames.commands.last(), bytes("010601300000"));
        QCOMPARE(rig.text("Command8"), QStringLiteral("继电器1合"));
        rig.tick();
        QCOMPARE(rig.text("TxtP(21)"), QStringLiteral("0"));
    }

    // A flag raised in debug mode waits until reading resumes.
    void deferredWaitsForReading()
    {
        PanelRig rig("565795");
        SafetyFrames frames(rig);
        QVERIFY(rig.open());
        rig.debugMode();
        // The debug mode stops the poll timer, so no tick comes to serve the flag; the click
        // itself must not send.
        QVERIFY(!rig.p->polling());
        QVERIFY(rig.clickSendsNothing("Command8"));
        QVERIFY(frames.commands.isEmpty());
        QVERIFY(rig.p->pending("Command8"));
        rig.click("Option2");
        QVERIFY(waitUntil([&] { return !frames.commands.isEmpty(); }));
        QCOMPARE(frames.commands, QList<QByteArray>{bytes("01060130FF00")});
    }

    // Commands without a full reply or refused by the module, and the range write's bound.
    void commandFailures_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("voltage");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("frames");
        QTest::addColumn<QString>("text4");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("refused"); // the module answers every request with exception 04
        const QString refusal = QStringLiteral("模块拒绝执行(异常码04 从站设备故障)");
        QTest::newRow("energy") << "Command4" << "250" << true << 1 << "" << "失败!电量清零失败!" << "电量清零" << false;
        QTest::newRow("relay") << "Command8" << "250" << true << 1 << "失败" << "" << "继电器1分" << false;
        QTest::newRow("range write silent") << "Command5" << "250" << true << 1 << "Error! 通讯错误 " << "失败!模块配置失败!"
                                            << "量程值写入" << false;
        QTest::newRow("range write bound") << "Command5" << "65536" << false << 0 << "" << "失败!数据超范围，应小于65536!"
                                           << "量程值写入" << false;
        // A refusal is a failure, named as the bus names it; a relay the module refused keeps its caption.
        QTest::newRow("energy refused") << "Command4" << "250" << false << 1 << "" << "失败!电量清零失败!\n" + refusal << "电量清零"
                                        << true;
        QTest::newRow("relay refused") << "Command8" << "250" << false << 1 << "失败 " + refusal << "" << "继电器1合" << true;
        QTest::newRow("range write refused") << "Command5" << "250" << false << 1 << "Error! 通讯错误 " << "失败!模块配置失败!\n" + refusal
                                             << "量程值写入" << true;
    }
    void commandFailures()
    {
        QFETCH(QString, button);
        QFETCH(QString, voltage);
        QFETCH(bool, silent);
        QFETCH(int, frames);
        QFETCH(QString, message);
        QFETCH(bool, refused);
        PanelRig rig("565795");
        SafetyFrames sent(rig);
        QVERIFY(rig.openHeld());
        rig.p->find<ui::LineEdit>("Text1")->setText(voltage);
        if (silent)
            rig.f.sim.setFault(sim::Fault::Silence);
        if (refused)
            rig.f.sim.setFault(sim::Fault::Exception);
        rig.click(button);
        rig.tick();
        QCOMPARE(sent.commands.size(), frames);
        QTEST(rig.p->text4(), "text4");
        QTEST(rig.text(button), "caption");
        if (message.isEmpty())
            QVERIFY(rig.f.prompter.shown.isEmpty());
        else
            QCOMPARE(rig.f.prompter.shown.last().title + rig.f.prompter.lastText(), message);
        QVERIFY(!rig.p->pending(button));
    }

    // The calibration set in debug mode: frame, echo, reply shown and its count.
    void calibration_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("op");
        QTest::addColumn<QString>("echo");
        QTest::addColumn<int>("shown"); // reply bytes shown
        QTest::addColumn<int>("length");
        QTest::newRow("comi") << "comi" << bytes("AA5555") << " 1 55 55 =>" << 24 << 24;
        QTest::newRow("comzbzj") << "comzbzj" << bytes("AA55AA") << " 1 55 AA =>" << 80 << 80;
        QTest::newRow("ComPT0") << "ComPT0" << bytes("AA5520") << " 1 AA 55 20 =>" << 1 << 3;
        QTest::newRow("ComPT3") << "ComPT3" << bytes("AA5550") << " 1 AA 55 20 =>" << 1 << 3;
        QTest::newRow("ComPT0_1") << "ComPT0_1" << bytes("AA552F") << " 1 AA 55 20 =>" << 1 << 3;
        QTest::newRow("ComPT3_1") << "ComPT3_1" << bytes("AA555F") << " 1 AA 55 20 =>" << 1 << 3;
        QTest::newRow("ComPTALL") << "ComPTALL" << bytes("AA5500") << " 1 AA 55 20 =>" << 3 << 3;
        QTest::newRow("ComPTALL_1") << "ComPTALL_1" << bytes("AA5501") << " 1 AA 55 21 =>" << 3 << 3;
    }
    void calibration()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, op);
        QFETCH(QString, echo);
        QFETCH(int, shown);
        QFETCH(int, length);
        for (const char *model : {"565795", "065785"}) {
            PanelRig rig(model);
            QVERIFY(rig.open());
            rig.debugMode();
            QVERIFY(rig.command(button));
            const QByteArray request = QByteArray(1, char(1)) + char(0xCE) + op;
            QCOMPARE(rig.lastCalibration(), request);
            QCOMPARE(rig.text("Labfhzj").toInt(), length);
            // The module echoes the request at the head of its reply.
            const QByteArray reply = (request + QByteArray(80, 0)).left(shown);
            const QString form = button == QLatin1String("comzbzj") ? hexlog::leadingBlank(reply.left(5)) : hexlog::spaced(reply.left(5));
            QVERIFY2(rig.p->text4().startsWith(echo + form.left(3 * std::min(shown, 5))), qPrintable(rig.p->text4()));
            QCOMPARE(rig.p->text4().size(), echo.size() + 3 * shown);
            if (button == QLatin1String("comzbzj"))
                QCOMPARE(rig.f.prompter.shown.first().text, QStringLiteral("你确定要校准额定值吗？按ENTER确认"));
        }
    }

    // No reply to a temperature point: the echo stays, nothing more.
    void temperatureSilent()
    {
        PanelRig rig("565795");
        QVERIFY(rig.open());
        rig.debugMode();
        rig.f.sim.setFault(sim::Fault::Silence);
        QVERIFY(rig.command("ComPT1"));
        QCOMPARE(rig.p->text4(), QStringLiteral(" 1 AA 55 20 =>"));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("0"));
    }

    // The single-channel correction in its three-phase form, on the phase voltages of Text3.
    void singleChannel()
    {
        PanelRig rig("565795");
        QVERIFY(rig.open());
        rig.debugMode();
        rig.p->box(1)->setText("240");
        rig.click("Com6F");
        QVERIFY(rig.command("Comfzjz"));
        QCOMPARE(rig.lastCalibration(), bytes("01CE1A6F42AA"));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("6"));
    }

    // What each mode enables.
    void modes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("debugOnly");
        QTest::addColumn<QStringList>("never");
        QTest::addColumn<QStringList>("always");
        const QStringList calibration{"comi",     "comzbzj",  "ComPT0",   "ComPT1",   "ComPT2",   "ComPT3",
                                      "ComPT0_1", "ComPT1_1", "ComPT2_1", "ComPT3_1", "ComPTALL", "ComPTALL_1"};
        QTest::newRow("frmSafety3p") << "565795" << calibration << QStringList{} << QStringList{"Command4", "Command5", "Command8", "Command10"};
        QTest::newRow("frmSafety3pWireless") << "065785" << calibration + QStringList{"Command7"} << QStringList{"Command5"}
                                             << QStringList{"Command4", "Command8", "Command10"};
    }
    void modes()
    {
        QFETCH(QStringList, debugOnly);
        QFETCH(QStringList, never);
        QFETCH(QStringList, always);
        QFETCH(QString, model);
        PanelRig rig(model);
        QVERIFY(rig.open());
        for (const QString &n : debugOnly + never + QStringList{"Comfzjz"})
            QVERIFY2(!rig.enabled(n), qPrintable(n));
        for (const QString &n : always + QStringList{"CheAutodata"})
            QVERIFY2(rig.enabled(n), qPrintable(n));
        rig.debugMode();
        for (const QString &n : debugOnly + always)
            QVERIFY2(rig.enabled(n), qPrintable(n));
        for (const QString &n : never + QStringList{"CheAutodata"})
            QVERIFY2(!rig.enabled(n), qPrintable(n));
        // The check box refuses debug mode while ticked; it does not change the decoding.
        rig.click("Option2");
        rig.p->find<ui::CheckBox>("CheAutodata")->setChecked(true);
        rig.click("Option1");
        QVERIFY(rig.p->readingMode());
        rig.p->holdTimers();
        rig.regs({{0, 4000}});
        rig.tick();
        QCOMPARE(rig.box(0), QStringLiteral("100"));
    }

    // frmSafety3pWireless's port button: closing selects debug mode, stops both timers, closes
    // the port and locks reading mode; opening reverses all of it.
    void portButton()
    {
        PanelRig rig("065785");
        QVERIFY(rig.open());
        rig.debugMode();
        QCOMPARE(rig.text("Command7"), QStringLiteral("关闭串口"));
        rig.click("Command7");
        QCOMPARE(rig.text("Command7"), QStringLiteral("打开串口"));
        QVERIFY(!rig.f.bus.isOpen());
        QVERIFY(!rig.enabled("Option2"));
        QVERIFY(!rig.p->polling());
        QVERIFY(!rig.p->clockRunning());
        rig.click("Command7");
        QVERIFY(rig.f.bus.isOpen());
        QCOMPARE(rig.text("Command7"), QStringLiteral("关闭串口"));
        QVERIFY(rig.enabled("Option2"));
        QVERIFY(rig.p->readingMode());
        QVERIFY(rig.p->polling());
        QVERIFY(rig.p->clockRunning());
        QVERIFY(!rig.enabled("Command7"));
        const int before = rig.text("Label16").toInt();
        QVERIFY(waitUntil([&] { return rig.text("Label16").toInt() > before; }));
        QCOMPARE(rig.text("LabErr"), QStringLiteral("0"));
    }
};

QV_TEST_MAIN(TestSafety)
#include "tst_safety.moc"
