// The power panels with relay and alarm parameters against the simulated modules (their way from
// the test action to live values is in tst_flow.cpp): frmPower1pRelay's alarm block, parameter
// write, relay pulse and calibration frames; frmPower3pRelay's extra requests, pulse and
// closed-port ticks.
#include "bus/crc.h"
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "panelhelpers.h"
#include "peers.h"
#include "sim/simbus.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

using NamedTexts = QList<std::pair<QString, QString>>;

} // namespace

class TestPowerRelay : public QObject {
    Q_OBJECT
private slots:
    // Label16 counts every tick (two on frmPower3pRelay), LabErr the failed main requests; short
    // or missing replies to the extra requests change nothing; a long main reply is no reading but
    // refreshes the kept energies.
    void failures_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("perTick");
        QTest::newRow("frmPower1pRelay") << "569996" << 1;
        QTest::newRow("frmPower3pRelay") << "565999" << 2;
    }
    void failures()
    {
        QFETCH(QString, model);
        QFETCH(int, perTick);
        PanelRig rig(model);
        const int energy = model == QLatin1String("569996") ? 6 : 16;
        rig.regs({{0, 4000}, {energy, 0}, {energy + 1, 3600}, {300, 4}});
        QVERIFY(rig.openHeld());
        rig.tick();
        QCOMPARE(rig.text("Text3(0)"), QStringLiteral("100"));
        QCOMPARE(rig.text("Text7(0)"), QStringLiteral("4"));
        rig.f.sim.setFault(sim::Fault::Silence);
        rig.regs({{0, 8000}, {300, 5}});
        rig.p->find<ui::LineEdit>("Text2")->setText("10");
        rig.tick();
        QCOMPARE(rig.text("Text3(0)"), QStringLiteral("100"));
        QCOMPARE(rig.text("Text7(0)"), QStringLiteral("4"));
        QCOMPARE(rig.text(QStringLiteral("Text3(%1)").arg(energy)), QStringLiteral("2.5000")); // follows Text2 from the image
        QCOMPARE(rig.text("LabErr"), QStringLiteral("1"));
        QCOMPARE(rig.text("Label16"), QString::number(2 * perTick));
        QVERIFY(rig.p->text4().contains(QStringLiteral("Error! 通讯错误 ")));
        rig.f.sim.setFault(sim::Fault::None);
        rig.regs({{energy + 1, 7200}});
        rig.f.sim.setFault(sim::Fault::Long, 1);
        rig.tick();
        QCOMPARE(rig.text("Text3(0)"), QStringLiteral("100"));
        QCOMPARE(rig.text(QStringLiteral("Text3(%1)").arg(energy)), QStringLiteral("5.0000"));
        QCOMPARE(rig.text("Text7(0)"), QStringLiteral("5")); // the alarm read takes a longer reply
        QCOMPARE(rig.text("LabErr"), QStringLiteral("2"));
        rig.tick();
        QCOMPARE(rig.text("Text3(0)"), QStringLiteral("200"));
    }

    // What each mode enables.
    void modes()
    {
        PanelRig rig("569996");
        QVERIFY(rig.open());
        QCOMPARE(rig.text("Option1"), QStringLiteral("停止读数,进入配置"));
        QCOMPARE(rig.text("Option2"), QStringLiteral("开始读数,关闭设置"));
        const QStringList debugOnly{"comi", "Command7", "Command8"};
        const QStringList never{"Comv", "comzbzj", "Comfzjz", "ComPhaseAngle"};
        const QStringList always{"Command4", "Command5", "Command10"};
        for (const QString &n : debugOnly + never)
            QVERIFY2(!rig.enabled(n), qPrintable(n));
        for (const QString &n : always)
            QVERIFY2(rig.enabled(n), qPrintable(n));
        QVERIFY(rig.enabled("CheAutodata"));
        rig.debugMode();
        for (const QString &n : debugOnly + always)
            QVERIFY2(rig.enabled(n), qPrintable(n));
        for (const QString &n : never)
            QVERIFY2(!rig.enabled(n), qPrintable(n));
        rig.click("Com6C");
        QVERIFY(rig.enabled("Comfzjz"));
        rig.click("ComN");
        QVERIFY(rig.enabled("ComPhaseAngle"));
        QVERIFY(!rig.enabled("Comfzjz"));
    }

    // The commands: the frames as sent, the reply shown, the count, and what the module then holds.
    void commands_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("button");
        QTest::addColumn<NamedTexts>("typed");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QString>("text4");
        QTest::addColumn<QString>("labfhzj");
        const auto crc = [](const char *h) { return withCrc(bytes(h)); };
        QTest::newRow("1p 参数设置") << "569996" << "Command8"
                                     << NamedTexts{{"Text7(0)", "3"}, {"Text7(1)", "1200"}, {"Text7(2)", "300"}, {"Text7(3)", "8"}, {"Text7(5)", "100"}}
                                     << QList<QByteArray>{crc("0106012C0003"), crc("0106012D04B0"), crc("0106012E012C"), crc("0106012F0008"),
                                                          crc("010601310064")}
                                     << hexlog::leadingBlank(crc("0106012C0003")) + hexlog::leadingBlank(crc("0106012D04B0"))
                                            + hexlog::leadingBlank(crc("0106012E012C")) + hexlog::leadingBlank(crc("0106012F0008"))
                                            + hexlog::leadingBlank(crc("010601310064"))
                                     << "8";
        QTest::newRow("3p 参数设置") << "565999" << "Command8" << NamedTexts{{"Text7(1)", "20"}, {"Text7(2)", "255"}}
                                     << QList<QByteArray>{crc("0106012C0001"), crc("0106012D0014"), crc("0106012E00FF"), crc("0106012F0001")}
                                     << hexlog::leadingBlank(crc("0106012C0001")) + hexlog::leadingBlank(crc("0106012D0014"))
                                            + hexlog::leadingBlank(crc("0106012E00FF")) + hexlog::leadingBlank(crc("0106012F0001"))
                                     << "8";
        QTest::newRow("1p energy") << "569996" << "Command4" << NamedTexts{} << QList<QByteArray>{crc("011000800001020000")}
                                   << hexlog::packed(crc("011000800001")) << "8";
        QTest::newRow("1p ranges") << "569996" << "Command10" << NamedTexts{{"Text1", "400"}, {"Text2", "20"}}
                                   << QList<QByteArray>{crc("0110005300020401900014")} << "" << "8";
        QTest::newRow("1p zero") << "569996" << "comi" << NamedTexts{} << QList<QByteArray>{crc("01CE0A305253")}
                                 << QStringLiteral(" 10 0A 30 =>") + hexlog::spaced(ceReply(bytes("01CE0A305253"), 16)) << "16";
        // Nine bytes: the CRC after 0x1A 0x40, then the neutral code and 0x53 0x53.
        QTest::newRow("1p initial phase") << "569996" << "Command7" << NamedTexts{} << QList<QByteArray>{crc("01CE1A40") + bytes("185353")}
                                          << hexlog::spaced(ceReply(bytes("01CE1A40185353"), 8)) << "8";
    }
    void commands()
    {
        QFETCH(QString, model);
        QFETCH(QString, button);
        QFETCH(NamedTexts, typed);
        QFETCH(QList<QByteArray>, frames);
        PanelRig rig(model);
        SentCommands sent(rig);
        QVERIFY(rig.openHeld());
        rig.debugMode();
        for (const auto &[name, text] : typed)
            rig.p->find<ui::LineEdit>(name)->setText(text);
        QVERIFY(rig.command(button));
        QCOMPARE(sent.frames, frames);
        QTEST(rig.p->text4(), "text4");
        QTEST(rig.text("Labfhzj"), "labfhzj");
        // The module holds what was written.
        if (button == QLatin1String("Command8"))
            for (const QByteArray &f : frames)
                QCOMPARE(int(rig.module->reg(be16(f, 2))), be16(f, 4));
    }

    // The pulse button only raises the flag; the next tick sends one frame to register 304 after
    // its reads, whatever the clicks; the relay state box then shows the module's state.
    void pulse_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("1p 20") << "569996" << "Command5" << "20" << withCrc(bytes("010601300014"));
        QTest::newRow("1p 300") << "569996" << "Command5" << "300" << withCrc(bytes("01060130012C"));
        QTest::newRow("1p 62580") << "569996" << "Command5" << "62580" << withCrc(bytes("01060130FF00"));
        QTest::newRow("3p 20") << "565999" << "Command10" << "20" << withCrc(bytes("010601300014"));
        QTest::newRow("1p 65536 refused") << "569996" << "Command5" << "65536" << QByteArray();
        QTest::newRow("1p 1.5 refused") << "569996" << "Command5" << "1.5" << QByteArray();
    }
    void pulse()
    {
        QFETCH(QString, button);
        QFETCH(QString, value);
        QFETCH(QByteArray, frame);
        QFETCH(QString, model);
        PanelRig rig(model);
        SentCommands sent(rig);
        QVERIFY(rig.openHeld());
        QStringList origins;
        QObject::connect(&rig.f.bus, &Bus::exchanged, rig.p, [&](const ExchangeRecord &r) {
            if (r.request.size() > 1 && r.request[1] == char(0x06))
                origins.append(r.origin);
        });
        rig.p->find<ui::LineEdit>("Txtmc")->setText(value);
        QVERIFY(rig.command(button));
        QVERIFY(rig.command(button));
        QVERIFY(sent.frames.isEmpty());
        rig.tick();
        if (frame.isEmpty()) {
            QVERIFY(sent.frames.isEmpty());
            QCOMPARE(rig.f.prompter.shown.size(), 2);
            QVERIFY2(rig.f.prompter.lastText().startsWith(QStringLiteral("“脉冲值”")), qPrintable(rig.f.prompter.lastText()));
            return;
        }
        QCOMPARE(sent.frames, QList<QByteArray>{frame});
        // Sent by the tick, named after the button pressed.
        QCOMPARE(origins, QStringList{button});
        QCOMPARE(rig.p->text4(), hexlog::leadingBlank(frame));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
        QCOMPARE(int(rig.module->reg(304)), 1); // the relay is closed
        rig.tick();
        QCOMPARE(sent.frames.size(), 1);
        QCOMPARE(rig.text("Text7(4)"), QStringLiteral("1"));
    }

    // The values "参数设置" cannot write are refused before anything is sent.
    void parameterBounds_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message"); // names the box by its caption
        QTest::newRow("1p low byte 256") << "569996" << "Text7(0)" << "256" << "“报警参数”应在0～255之间！";
        QTest::newRow("1p 16 bits 65536") << "569996" << "Text7(1)" << "65536" << "“报警阀值1”应在0～65535之间！";
        QTest::newRow("1p hysteresis -1") << "569996" << "Text7(5)" << "-1" << "“报警回差”应在0～255之间！";
        QTest::newRow("1p empty") << "569996" << "Text7(2)" << "" << "请在“报警阀值2”中输入数值！";
        QTest::newRow("3p threshold 1200") << "565999" << "Text7(1)" << "1200" << "“报警阀值1”应在0～255之间！";
        QTest::newRow("3p text") << "565999" << "Text7(3)" << "abc" << "“报警功能”中的“abc”不是数，请输入0～255之间的整数！";
    }
    void parameterBounds()
    {
        QFETCH(QString, model);
        QFETCH(QString, box);
        QFETCH(QString, value);
        PanelRig rig(model);
        SentCommands sent(rig);
        QVERIFY(rig.openHeld());
        rig.debugMode();
        rig.p->find<ui::LineEdit>(box)->setText(value);
        QVERIFY(rig.command("Command8"));
        QVERIFY(sent.frames.isEmpty());
        QCOMPARE(rig.f.prompter.shown.size(), 1);
        QTEST(rig.f.prompter.lastText(), "message");
    }

    // The alarm the module drives: a threshold written with "参数设置" shows in the relay state.
    void alarmDrivesRelay()
    {
        PanelRig rig("569996");
        rig.regs({{1, 9000}});
        QVERIFY(rig.openHeld());
        rig.tick();
        QCOMPARE(rig.text("Text7(4)"), QStringLiteral("0"));
        rig.debugMode();
        rig.p->find<ui::LineEdit>("Text7(0)")->setText("2");  // current
        rig.p->find<ui::LineEdit>("Text7(3)")->setText("2");  // above the upper threshold
        QVERIFY(rig.command("Command8"));
        rig.p->chooseReading();
        rig.p->holdTimers();
        rig.tick();
        QCOMPARE(rig.text("Text7(4)"), QStringLiteral("1"));
    }

    // ComPhaseAngle of frmPower1pRelay: nine bytes with the code of the power factor in Text3(4),
    // or typed by hand.
    void phaseAngle_data()
    {
        QTest::addColumn<int>("pf");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");
        QTest::newRow("0.7071") << 7071 << "" << 24;
        QTest::newRow("0.7083") << 7083 << "" << 18;
        QTest::newRow("manual 2A") << 7071 << "2A" << 0x2A;
    }
    void phaseAngle()
    {
        QFETCH(int, pf);
        QFETCH(QString, typed);
        QFETCH(int, code);
        PanelRig rig("569996");
        SentCommands sent(rig);
        rig.regs({{4, pf}});
        QVERIFY(rig.openHeld());
        rig.tick();
        rig.debugMode();
        rig.click("ComN");
        if (!typed.isEmpty()) {
            rig.p->find<ui::CheckBox>("Check_Phase")->setChecked(true);
            rig.p->find<ui::LineEdit>("checkoutsendtxt")->setText(typed);
        }
        QVERIFY(rig.command("ComPhaseAngle"));
        QCOMPARE(sent.frames, QList<QByteArray>{withCrc(bytes("01CE1A40")) + QByteArray(1, char(code)) + bytes("5353")});
        // The module takes the whole frame (its CRC covers the first four bytes) and echoes it.
        QCOMPARE(rig.p->text4(), hexlog::spaced(ceReply(bytes("01CE1A40"), 8).replace(4, 3, QByteArray(1, char(code)) + bytes("5353"))));
    }

    // frmPower3pRelay with its port closed by Command11: the ticks send nothing and count nothing,
    // the boxes keep their values, a pending pulse waits; opened again, polling goes on.
    void closedPort()
    {
        PanelRig rig("565999");
        SentCommands sent(rig);
        rig.regs({{0, 4000}});
        QVERIFY(rig.openHeld());
        rig.tick();
        rig.debugMode();
        rig.click("Command11");
        QCOMPARE(rig.text("Command11"), QStringLiteral("打开串口"));
        QVERIFY(!rig.f.ctx.bus->isOpen());
        QVERIFY(rig.command("Command10"));
        rig.regs({{0, 8000}});
        const QString label16 = rig.text("Label16");
        for (int i = 0; i < 3; ++i)
            rig.tick();
        QCOMPARE(rig.text("Label16"), label16);
        QCOMPARE(rig.text("LabErr"), QStringLiteral("0"));
        QCOMPARE(rig.text("Text3(0)"), QStringLiteral("100"));
        QVERIFY(sent.frames.isEmpty());
        rig.click("Command11");
        QCOMPARE(rig.text("Command11"), QStringLiteral("关闭串口"));
        rig.tick();
        QCOMPARE(rig.text("Text3(0)"), QStringLiteral("200"));
        QCOMPARE(sent.frames, QList<QByteArray>{withCrc(bytes("010601300014"))});
    }

    // Label25 "非网络版程序" shows on every code but the network version 565915.
    void networkLabel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("shown");
        QTest::newRow("565999") << "565999" << true;
        QTest::newRow("565915") << "565915" << false;
    }
    void networkLabel()
    {
        QFETCH(QString, model);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        QVERIFY(!rig.p->control("Label25")->isVisibleTo(rig.p));
        rig.tick();
        QCOMPARE(rig.text("Label25"), QStringLiteral("非网络版程序"));
        QTEST(rig.p->control("Label25")->isVisibleTo(rig.p), "shown");
    }
    // Over a pseudo-terminal, qvbench press against qvsim: the pulse frmPower3pRelay's tick sends
    // is listed as Command10's own; a parameter write the module refuses ends with the bus's words.
    void overPseudoTerminal_data()
    {
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("request"); // the one exchange listed
        QTest::addColumn<QString>("message"); // title and text of the message, if any
        QTest::newRow("pulse") << QStringList{} << QStringList{"--set", "Txtmc=20", "--press", "Command10"} << "01 06 01 30 00 14 88 36"
                               << "";
        QTest::newRow("refused") << QStringList{"--fault", "exception"} << QStringList{"--ticks", "0", "--mode", "debug", "--press", "Command8"}
                                 << "01 06 01 2C 00 01 88 3F" << "参数设置模块拒绝执行(异常码04 从站设备故障)";
    }
    void overPseudoTerminal()
    {
        QFETCH(QStringList, simOptions);
        QFETCH(QStringList, args);
        Child sim;
        const QString device = startQvsim(sim, {QStringLiteral("1:565999")}, simOptions);
        QVERIFY(!device.isEmpty());
        QProcess press;
        press.start(qvbenchPath(), QStringList{"press", "--port", device, "--address", "1", "--model", "565999", "--voltage", "250",
                                               "--current", "5", "--time-scale", "0.01"}
                                       + args);
        QVERIFY(press.waitForFinished(30000));
        QStringList requests, messages;
        for (const QByteArray &line : press.readAllStandardOutput().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.contains("exchange"))
                requests << o.value("exchange").toObject().value("request").toString();
            if (o.contains("message"))
                messages << o.value("message").toObject().value("title").toString() + o.value("message").toObject().value("text").toString();
        }
        QFETCH(QString, request);
        QFETCH(QString, message);
        QCOMPARE(requests, QStringList{request});
        QCOMPARE(messages, message.isEmpty() ? QStringList{} : QStringList{message});
    }
};

QV_TEST_MAIN(TestPowerRelay)
#include "tst_power_relay.moc"
