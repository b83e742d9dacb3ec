// The command kinds of the frame on a small window of their own: 0xCE frames with a typed
// operand, register writes with bounds and caption toggles, coil writes, messages,
// confirmations, the deferred queue, the poll timer held while a command runs and the port
// opened first; and the frame's own rules for names, Text5 and the phase button.
#include "bus/crc.h"
#include "core/session.h"
#include "panelhelpers.h"
#include "panels/common/commands.h"
#include "sim/simbus.h"
#include <QPushButton>
#include "testmain.h"

using namespace qv;
using namespace qv::test;
using namespace qv::panel;

namespace {

Description commandWindow()
{
    Description d;
    d.name = QStringLiteral("frmCommands");
    d.caption = QStringLiteral("命令");
    d.ranges.boxes = {{QStringLiteral("Text1"), QStringLiteral("电压量程:"), QStringLiteral("250"), RangeBox::Keep},
                      {QStringLiteral("Text2"), QStringLiteral("电流量程:"), QStringLiteral("5"), RangeBox::Keep}};
    Block a;
    a.count = 2;
    a.limitMs = 300;
    a.fields = {scaled(0, 0, QStringLiteral("Text1"), QStringLiteral("U:"))};
    d.blocks = {a};
    d.inputs = {{QStringLiteral("Txt_Phase"), QStringLiteral("初始相位值:"), QStringLiteral("20")},
                {QStringLiteral("TxtLimit"), QStringLiteral("报警值:"), QStringLiteral("120")},
                {QStringLiteral("Text5"), QStringLiteral("通道数:"), QStringLiteral("8")}};
    d.phase = PhaseSection{Mode::Debug, {}};

    Command phase;
    phase.name = QStringLiteral("Command7");
    phase.caption = QStringLiteral("置初始相位值");
    phase.send = CalFrame{.op = ops({0x1A, 0x37, 0x00, 0x53}), .echo = Echo::Address, .echoText = QStringLiteral(" 1A 37 =>"),
                          .await = 8, .limitMs = 500, .operandAt = 2, .operandBox = QStringLiteral("Txt_Phase")};
    Command limit;
    limit.name = QStringLiteral("Command12");
    limit.caption = QStringLiteral("报警值写入");
    limit.send = RegisterWrite{.start = 0x0030,
                               .values = {WriteValue{.box = QStringLiteral("TxtLimit"), .scale = 10, .min = 0, .max = 3000,
                                                     .refusal = QStringLiteral("报警值应在0～300之间！")}}};
    limit.success = QStringLiteral("写入成功！");
    limit.failure = QStringLiteral("写入失败！");
    Command coil;
    coil.name = QStringLiteral("Command13");
    coil.caption = QStringLiteral("输出1合");
    coil.toggledCaption = QStringLiteral("输出1分");
    coil.send = CoilWrite{.coil = 3};
    Command resetIt = reset(QStringLiteral("Command14"), QStringLiteral("复位"), 0x0040, 0x55AA, QStringLiteral("确定复位吗？"));
    d.commands = {phase, limit, coil, resetIt,
                  energyClear(QStringLiteral("Command15"), 0x0120, 0),
                  relayToggle(QStringLiteral("Command16"), QStringLiteral("继电器1合"), QStringLiteral("继电器1分"), 0x00E8, 1, 0),
                  rangeWrite(QStringLiteral("Command17"), 0x0010, QStringLiteral("Text1"), QStringLiteral("Text2"))};
    Command held;
    held.name = QStringLiteral("Command18");
    held.caption = QStringLiteral("读配置");
    held.mode = Mode::Always;
    held.holdsTimer = true;
    held.opensPort = true;
    held.send = RegisterWrite{.start = 0x0150, .values = {WriteValue{.constant = 1}}};
    d.commands.append(held);
    return d;
}

struct Rig {
    Rig()
    {
        module = f.add(1, QStringLiteral("566079"));
        module->setLive(false);
        f.ctx.mainWindow = &main;
        f.session.modAddress = QStringLiteral("1");
        connect();
        p = new Panel(f.ctx, commandWindow());
        p->holdTimers();
    }
    ~Rig() { delete p.data(); }
    void connect()
    {
        QObject::connect(&f.sim, &sim::SimBus::frameReceived, &f.sim, [this](const QByteArray &fr) { frames.append(fr.left(fr.size() - 2)); });
    }
    bool clickSendsNothing(const QString &name)
    {
        return sendsNothing(f.bus, [&] { p->button(name)->click(); });
    }
    bool run(const QString &name, int timeoutMs = 2000)
    {
        QSignalSpy spy(p.data(), &Panel::commandFinished);
        p->button(name)->click();
        return spy.count() > 0 || spy.wait(timeoutMs);
    }
    SimFixture f;
    QWidget main;
    sim::Module *module = nullptr;
    QPointer<Panel> p;
    QList<QByteArray> frames;
};

} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    // Each kind: what the operator typed, the frame the module got (without CRC; empty: nothing
    // sent), the message shown and the button's caption afterwards.
    void kinds_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        QTest::newRow("operand 20") << "Command7" << "Txt_Phase" << "20" << bytes("01CE1A371453") << "" << "置初始相位值";
        QTest::newRow("operand 255") << "Command7" << "Txt_Phase" << "255" << bytes("01CE1A37FF53") << "" << "置初始相位值";
        QTest::newRow("operand 300 refused") << "Command7" << "Txt_Phase" << "300" << QByteArray()
                                             << "“初始相位值”应在0～255之间！" << "置初始相位值";
        QTest::newRow("operand abc refused") << "Command7" << "Txt_Phase" << "abc" << QByteArray()
                                             << "“初始相位值”中的“abc”不是数，请输入0～255之间的整数！" << "置初始相位值";
        QTest::newRow("operand 2.5 refused") << "Command7" << "Txt_Phase" << "2.5" << QByteArray()
                                             << "“初始相位值”应为整数，请输入0～255之间的整数！" << "置初始相位值";
        QTest::newRow("register from box") << "Command12" << "TxtLimit" << "120.5" << bytes("010600300 4B5").replace(' ', "")
                                           << "写入成功！" << "报警值写入";
        QTest::newRow("register bound") << "Command12" << "TxtLimit" << "301" << QByteArray() << "报警值应在0～300之间！" << "报警值写入";
        QTest::newRow("coil on, caption toggles") << "Command13" << "" << "" << bytes("010F00030001010 1").replace(' ', "") << ""
                                                  << "输出1分";
        QTest::newRow("reset after OK") << "Command14" << "" << "" << bytes("0106004055AA") << "确定复位吗？" << "复位";
        QTest::newRow("holds the timer, opens the port") << "Command18" << "" << "" << bytes("010601500001") << "" << "读配置";
    }
    void kinds()
    {
        QFETCH(QString, command);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QByteArray, frame);
        QFETCH(QString, message);
        Rig r;
        r.p->chooseDebug();
        if (!box.isEmpty())
            r.p->find<ui::LineEdit>(box)->setText(typed);
        if (frame.isEmpty()) {
            // Refused: no exchange, and so no end of one to signal.
            QSignalSpy finished(r.p.data(), &Panel::commandFinished);
            QVERIFY(r.clickSendsNothing(command));
            QCOMPARE(finished.count(), 0);
        } else {
            QVERIFY(r.run(command));
        }
        QCOMPARE(r.frames.isEmpty() ? QByteArray() : r.frames.last(), frame);
        QCOMPARE(r.f.prompter.lastText(), message);
        QTEST(r.p->button(command)->text(), "caption");
    }

    // A relay button swaps its caption and writes the open value when pressed again; the writes
    // wait for the end of the next poll tick, after its read.
    void deferredToggle()
    {
        Rig r;
        r.p->button(QStringLiteral("Command16"))->click();
        r.p->button(QStringLiteral("Command15"))->click();
        QVERIFY(r.frames.isEmpty());
        QVERIFY(r.p->pending(QStringLiteral("Command16")));
        QCoro::waitFor(r.p->pollOnce());
        QCOMPARE(r.frames, (QList<QByteArray>{bytes("010300000002"), bytes("010601200000"), bytes("010600E80001")}));
        QCOMPARE(r.p->button(QStringLiteral("Command16"))->text(), QStringLiteral("继电器1分"));
        r.frames.clear();
        r.p->button(QStringLiteral("Command16"))->click();
        QCoro::waitFor(r.p->pollOnce());
        QCOMPARE(r.frames.last(), bytes("010600E80000"));
        QCOMPARE(r.p->button(QStringLiteral("Command16"))->text(), QStringLiteral("继电器1合"));
    }

    // The range write sets the shared ranges only when the module took it.
    void rangeWrite()
    {
        Rig r;
        r.f.session.Voltage = 250;
        r.p->find<ui::LineEdit>(QStringLiteral("Text1"))->setText(QStringLiteral("400"));
        r.f.sim.setFault(sim::Fault::Silence, 1);
        r.p->button(QStringLiteral("Command17"))->click();
        QCoro::waitFor(r.p->pollOnce()); // the read is silenced: the write still follows
        QCOMPARE(r.frames.last(), bytes("01100010000204019000 05").replace(' ', ""));
        QVERIFY(r.f.session.Voltage == 250 || r.f.session.Voltage == 400);
        r.f.sim.setFault(sim::Fault::None);
        r.f.session.Voltage = 250;
        r.p->button(QStringLiteral("Command17"))->click();
        QCoro::waitFor(r.p->pollOnce());
        QCOMPARE(r.f.session.Voltage, 400);
        QCOMPARE(r.f.session.Current, 5);
        r.f.sim.setFault(sim::Fault::Silence);
        r.p->find<ui::LineEdit>(QStringLiteral("Text1"))->setText(QStringLiteral("500"));
        r.p->button(QStringLiteral("Command17"))->click();
        QCoro::waitFor(r.p->pollOnce());
        QCOMPARE(r.f.session.Voltage, 400);
    }

    // Cancel on the confirmation sends nothing.
    void confirmationCancelled()
    {
        Rig r;
        r.p->chooseDebug();
        r.f.prompter.answer(Prompter::Cancel);
        QVERIFY(r.clickSendsNothing(QStringLiteral("Command14")));
        QVERIFY(r.frames.isEmpty());
        QCOMPARE(r.f.prompter.shown.last().title, QStringLiteral("提示"));
    }

    // A command that holds the poll timer stops it while it runs and restarts it after; a closed
    // port is opened first.
    void holdsTimerOpensPort()
    {
        Rig r;
        r.p->chooseDebug();
        r.p->chooseReading();
        QVERIFY(r.p->polling());
        bool pollingDuringWrite = true;
        QObject::connect(&r.f.sim, &sim::SimBus::frameReceived, &r.f.sim, [&](const QByteArray &fr) {
            if (fr.at(1) == 0x06)
                pollingDuringWrite = r.p->polling();
        });
        waitUntil([&] { return !r.p->tickRunning() && !r.f.bus.busy(); });
        r.f.bus.close();
        QVERIFY(r.run(QStringLiteral("Command18")));
        QVERIFY(r.f.bus.isOpen());
        QVERIFY(!pollingDuringWrite);
        QVERIFY(r.p->polling());
    }

    // A failed write shows the failure message.
    void failureMessage()
    {
        Rig r;
        r.p->chooseDebug();
        r.f.sim.setFault(sim::Fault::Silence);
        QVERIFY(r.run(QStringLiteral("Command12")));
        QCOMPARE(r.f.prompter.lastText(), QStringLiteral("写入失败！"));
        QCOMPARE(r.f.prompter.shown.last().icon, Prompter::Icon::Critical);
    }

    // Text5 is operator input on windows without the automatic check: a tick leaves it alone.
    void text5Kept()
    {
        Rig r;
        r.p->find<ui::LineEdit>(QStringLiteral("Text5"))->setText(QStringLiteral("12"));
        QCoro::waitFor(r.p->pollOnce());
        QCOMPARE(r.p->find<ui::LineEdit>(QStringLiteral("Text5"))->text(), QStringLiteral("12"));
    }

    // The phase button follows its mode on any debug-box kind (here channel numbers).
    void phaseButtonInDebugMode()
    {
        Rig r;
        QVERIFY(!r.p->button(QStringLiteral("ComPhaseAngle"))->isEnabled());
        r.p->chooseDebug();
        QVERIFY(r.p->button(QStringLiteral("ComPhaseAngle"))->isEnabled());
        r.p->chooseReading();
        QVERIFY(!r.p->button(QStringLiteral("ComPhaseAngle"))->isEnabled());
    }

    // The status line names the module's address and says plainly when the readings are stale.
    void statusLine()
    {
        Rig r;
        auto *status = r.p->find<ui::Label>(QStringLiteral("LabStatus"));
        QCOMPARE(status->text(), QStringLiteral("模块地址：1"));
        r.f.sim.setFault(sim::Fault::Silence);
        QCoro::waitFor(r.p->pollOnce());
        QCOMPARE(status->text(), QStringLiteral("模块地址：1　模块无应答，尚未读到数值"));
        QCOMPARE(status->textColor(), QColor(Qt::red));
        r.f.sim.setFault(sim::Fault::None);
        QCoro::waitFor(r.p->pollOnce());
        QCOMPARE(status->text(), QStringLiteral("模块地址：1　通讯正常"));
        QCOMPARE(status->textColor(), QColor(Qt::black));
        const QString before = r.p->box(0)->text();
        r.f.sim.setFault(sim::Fault::Silence);
        QCoro::waitFor(r.p->pollOnce());
        QCOMPARE(status->text(), QStringLiteral("模块地址：1　通讯中断 0 秒，显示的是最后一次读到的数值"));
        QCOMPARE(status->textColor(), QColor(Qt::red));
        QCOMPARE(r.p->box(0)->text(), before);
    }

    // A control name is taken once: a command named like a frame control is refused.
    void duplicateNamesRefused()
    {
        SimFixture f;
        f.session.modAddress = QStringLiteral("1");
        Description d = commandWindow();
        Command clash;
        clash.name = QStringLiteral("Command1");
        clash.caption = QStringLiteral("另一个");
        d.commands.append(clash);
        QTest::ignoreMessage(QtWarningMsg, "control Command1 built twice; the second is refused");
        Panel p(f.ctx, d);
        QCOMPARE(p.duplicateNames(), QStringList{QStringLiteral("Command1")});
        QCOMPARE(p.button(QStringLiteral("Command1"))->text(), QStringLiteral("重新计时"));
    }
};

QV_TEST_MAIN(TestCommands)
#include "tst_commands.moc"
