// The analog output panel frmAnalogOut10 against the simulated module: outputs and calibration
// values polled, the type from the model code, the Text2 bounds, the input dialogs and their
// refusals, the calibration enabled by the module's word, the automatic calibration, the type
// write and read, the pending commands in their order; and the panel over a pseudo-terminal.
#include "app/paneltools.h"
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "guihelpers.h"
#include "dumprun.h"
#include "panelhelpers.h"
#include "panels/registry.h"
#include "peers.h"
#include "sim/simbus.h"
#include "panels/common/ui.h"
#include <QJsonObject>
#include <QTemporaryDir>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

// Tests the frmAnalogOut10 panel of the analog output module through PanelRig, the simulator and a
// scripted Prompter. Most tests open the panel with its timers held and drive it tick by tick.
// Each rig.tick() is one poll: a read from register 0 for the outputs, a read from 0x0027 for the
// calibration block, then any pending commands in a fixed order. Sent records every frame the bus
// starts, and writes() keeps the non-read ones, so a test can count writes. Calibration commands
// need the module's word in 0x0027, which enableCalibration stores first. The last test repeats
// the checks through qvbench over pseudo-terminals.
constexpr int kWord = sim::analogOutCalibrationWord;

// The frames the panel sends, collected from the bus.
struct Sent {
    // Collection starts at construction, so frames exchanged before a Sent exists are not counted;
    // tests create it after their setup ticks. rig.p is the connection context, so collection ends
    // with the panel.
    explicit Sent(PanelRig &rig)
    {
        QObject::connect(&rig.f.bus, &Bus::exchangeStarted, rig.p, [this](const Request &r) { frames << r.frame; });
    }
    QList<QByteArray> writes() const
    {
        QList<QByteArray> l;
        // Byte 1 of a Modbus RTU frame is the function code. Anything but 0x03 (read holding
        // registers), such as 0x10, counts as a write, and frames of one byte or less are dropped.
        for (const QByteArray &f : frames)
            if (f.size() > 1 && f[1] != char(0x03))
                l << f;
        return l;
    }
    QList<QByteArray> frames;
};

void enableCalibration(PanelRig &rig)
{
    // Stores the word in the simulated module and ticks once, so the panel reads it and enables
    // its calibration buttons before the test clicks any of them.
    rig.regs({{0x0027, kWord}});
    rig.tick();
}

} // namespace

// Each test builds its own PanelRig, so register contents and queued prompter answers never carry
// from one test to the next.
class TestAnalogOut : public QObject {
    Q_OBJECT
private slots:
    // The type from the model code's last character, with its default in Text2.
    void typeAtLoad_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text2");
        QTest::newRow("H87969") << "H87969" << "0-10V" << "10000";
        QTest::newRow("H87967") << "H87967" << "0-20mA" << "20000";
        QTest::newRow("H87961") << "H87961" << "0-5V" << "5000";
        QTest::newRow("H87965") << "H87965" << "4-20MA" << "20000";
        // An unrecognised last character leaves the combo's placeholder text and a Text2 of "0".
        QTest::newRow("none of the digits") << "H8796X" << "输出规格" << "0";
    }
    void typeAtLoad()
    {
        QFETCH(QString, model);
        PanelRig rig(model);
        if (model == QLatin1String("H8796X")) {
            // No dispatch row opens the panel for such a code: built directly.
            registerPanelsWithTools();
            rig.p = qobject_cast<panel::Panel *>(createPanel(QStringLiteral("frmAnalogOut10"), rig.f.ctx));
        } else {
            QVERIFY(rig.open());
        }
        QVERIFY(rig.p);
        // Timers are held right after loading, so the checked texts are the ones set at load.
        rig.p->holdTimers();
        QTEST(rig.text("Combo1"), "type");
        QTEST(rig.text("Text2"), "text2");
    }

    // Command11 asks, the next tick writes the module's word, the tick after enables the
    // calibration buttons; Cancel writes nothing.
    void calibrationEnable()
    {
        PanelRig rig("H87969");
        QVERIFY(rig.openHeld());
        // The first question is answered Cancel: nothing is pending, the tick writes nothing, and
        // 0x0027 stays 0.
        rig.f.prompter.answer(Prompter::Cancel);
        rig.click("Command11");
        rig.tick();
        QVERIFY(!rig.p->pending("Command11"));
        QCOMPARE(int(rig.module->reg(0x0027)), 0);
        rig.click("Command11");
        // The second question has no queued answer and is accepted, since the command becomes
        // pending; shown[1] is that question.
        QCOMPARE(rig.f.prompter.shown.size(), 2);
        QCOMPARE(rig.f.prompter.shown[1].text, QStringLiteral("你确定要执行输出校准吗？按ENTER确认"));
        QCOMPARE(rig.f.prompter.shown[1].title, QStringLiteral("请在技术人员指导下操作"));
        QCOMPARE(rig.f.prompter.shown[1].icon, Prompter::Icon::Warning);
        QVERIFY(rig.p->pending("Command11"));
        rig.tick();
        QCOMPARE(int(rig.module->reg(0x0027)), kWord);
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
        // text4 shows the write frame: unit 1, function 0x10, start 0x0027, one register, followed
        // by its CRC.
        QCOMPARE(rig.p->text4(), hexlog::spaced(withCrc(bytes("011000270001"))));
        // The buttons stay off right after the write. They follow the word as read back on the
        // next tick, shown in box 10 as 5AA5.
        QVERIFY(!rig.enabled("Command4"));
        rig.tick();
        QCOMPARE(rig.box(10), QStringLiteral("5AA5"));
        for (const char *b : {"Command4", "Command5", "Command7"})
            QVERIFY2(rig.enabled(QLatin1String(b)), b);
        // Another word in the register disables them again.
        rig.regs({{0x0027, 0x1234}});
        rig.tick();
        QVERIFY(!rig.enabled("Command5"));
    }

    // Text2 above the selected type's maximum: the message, and the reset value.
    void text2Bounds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");
        // Combo indices 0 to 3 are 0-5V, 0-20mA, 0-10V and 4-20mA. Under 0-5V, 7000 exceeds 6000,
        // so it gets the message and is reset to 6000. Exactly 6000 passes without a message, so
        // the bound is inclusive.
        QTest::newRow("0-5V 7000") << 0 << "7000" << "0-5V输出，数据最大6000" << "6000";
        QTest::newRow("0-5V 6000") << 0 << "6000" << "" << "6000";
        QTest::newRow("0-20mA 24001") << 1 << "24001" << "0-20mA输出，数据最大24000" << "20000";
        QTest::newRow("0-10V 13000") << 2 << "13000" << "0-10V输出，数据最大12000" << "5000";
        QTest::newRow("4-20mA 30000") << 3 << "30000" << "4-20mA输出，数据最大24000" << "20000";
    }
    void text2Bounds()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        PanelRig rig("H87969");
        QVERIFY(rig.openHeld());
        rig.p->find<ui::ComboBox>("Combo1")->setCurrentIndex(type);
        // Setting the text alone triggers the check; no click is needed.
        rig.p->find<ui::LineEdit>("Text2")->setText(typed);
        if (message.isEmpty()) {
            QVERIFY(rig.f.prompter.shown.isEmpty());
        } else {
            QCOMPARE(rig.f.prompter.shown.size(), 1);
            QCOMPARE(rig.f.prompter.shown[0].text, message);
            QCOMPARE(rig.f.prompter.shown[0].title, QStringLiteral("数据超范围提示"));
        }
        QTEST(rig.text("Text2"), "after");
    }

    // Command12: the channel and the value through their dialogs; one register written, up to
    // the output type's maximum.
    void singleOutput_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("value");
        QTest::newRow("0-10V") << "H87969" << 1234;
        // 24000 equals the 0-20mA maximum and is accepted.
        QTest::newRow("0-20mA at its maximum") << "H87967" << 24000;
    }
    void singleOutput()
    {
        QFETCH(QString, model);
        QFETCH(int, value);
        PanelRig rig(model);
        QVERIFY(rig.open());
        // Answers are consumed in order: first the channel (3), then the value.
        rig.f.prompter.answerInput(QStringLiteral("3"));
        rig.f.prompter.answerInput(QString::number(value));
        QVERIFY(rig.command("Command12"));
        QCOMPARE(rig.f.prompter.inputs.size(), 2);
        QCOMPARE(rig.f.prompter.inputs[0].title, QStringLiteral("DA输出控制-路号"));
        QCOMPARE(rig.f.prompter.inputs[0].text, QStringLiteral("请输入需要修改的数号"));
        QCOMPARE(rig.f.prompter.inputs[1].title, QStringLiteral("DA输出值修改"));
        QCOMPARE(rig.f.prompter.inputs[1].text, QStringLiteral("请输入DA输出值"));
        // Channel 3 lands in register 2: channels 1 to 10 map to registers 0 to 9, as the refusals
        // of 0 and 11 below confirm.
        QCOMPARE(int(rig.module->reg(2)), value);
        QCOMPARE(rig.p->text4(), hexlog::spaced(withCrc(bytes("011000020001"))));
        // Polling runs again once the command is done.
        QVERIFY(rig.p->polling());
    }

    // What the dialogs refuse: a message, and nothing sent.
    void dialogRefusals_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("message");
        const QString range = QStringLiteral("输入值超范围!");
        // Channels outside 1 to 10 are refused by every command, but the value limits differ. A
        // single output takes 0 up to the type's maximum, while manual calibration refuses both 0
        // and 24001. The empty-value message also differs between Command12/Command5 and Command4.
        QTest::newRow("single, channel 11") << "Command12" << QStringList{"11", "100"} << range;
        QTest::newRow("single, channel 0") << "Command12" << QStringList{"0", "100"} << range;
        QTest::newRow("single, channel -1") << "Command12" << QStringList{"-1", "100"} << range;
        QTest::newRow("single, value negative") << "Command12" << QStringList{"3", "-5"} << range;
        QTest::newRow("single, value 12001 on 0-10V") << "Command12" << QStringList{"3", "12001"} << "0-10V输出，数据最大12000";
        QTest::newRow("single, value text") << "Command12" << QStringList{"3", "abc"} << range;
        QTest::newRow("single, value empty") << "Command12" << QStringList{"3", ""} << "输入值不能为空!";
        QTest::newRow("manual, value 0") << "Command4" << QStringList{"2", "0"} << range;
        QTest::newRow("manual, value 24001") << "Command4" << QStringList{"2", "24001"} << range;
        QTest::newRow("manual, value negative") << "Command4" << QStringList{"2", "-3"} << range;
        QTest::newRow("manual, channel 11") << "Command4" << QStringList{"11", "5004"} << range;
        QTest::newRow("manual, channel 0") << "Command4" << QStringList{"0", "5004"} << range;
        QTest::newRow("manual, value empty") << "Command4" << QStringList{"2", ""} << "输入值为空!";
        QTest::newRow("automatic, reading negative") << "Command5" << QStringList{"1", "-9990", "11"} << range;
        QTest::newRow("automatic, channel 0") << "Command5" << QStringList{"0", "9990", "11"} << range;
        QTest::newRow("automatic, reading empty") << "Command5" << QStringList{"1", "", "11"} << "输入值不能为空!";
    }
    void dialogRefusals()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, answers);
        PanelRig rig("H87969");
        QVERIFY(rig.openHeld());
        enableCalibration(rig);
        Sent sent(rig);
        for (const QString &a : answers)
            rig.f.prompter.answerInput(a);
        rig.click(button);
        // Command4 is a pending command, so its dialogs open only during the next tick.
        if (button == QLatin1String("Command4"))
            rig.tick();
        // Waits until every queued answer has been used, then until the refusal message appears.
        QVERIFY(waitUntil([&] { return rig.f.prompter.inputs.size() >= answers.size(); }));
        QVERIFY(waitUntil([&] { return !rig.f.prompter.shown.isEmpty(); }));
        QTEST(rig.f.prompter.shown.last().text, "message");
        QCOMPARE(rig.f.prompter.shown.last().title, QStringLiteral("输入错误"));
        QCOMPARE(rig.f.prompter.shown.last().icon, Prompter::Icon::Critical);
        // Sent is created after enableCalibration, so its write is not counted; any write here
        // would come from the refused command.
        QVERIFY(sent.writes().isEmpty());
    }

    // Command4 (pending): the typed value into the channel's calibration register.
    void manualCalibration()
    {
        PanelRig rig("H87969");
        QVERIFY(rig.openHeld());
        enableCalibration(rig);
        rig.click("Command4");
        // Command4 asks nothing on the click itself.
        QCOMPARE(rig.f.prompter.inputs.size(), 0);
        // Only the channel answer, 10, is queued, and the value 5004 arrives without a queued
        // answer. Register 0x0031 is channel 10's calibration value, at 0x0027 plus the channel.
        rig.f.prompter.answerInput(QStringLiteral("10"));
        rig.tick();
        QCOMPARE(rig.f.prompter.inputs[1].title, QStringLiteral("手动校准DA输出"));
        QCOMPARE(int(rig.module->reg(0x0031)), 5004);
    }

    // Command5: measured outputs into calibration values by the type's formula, channel after
    // channel, until 11.
    void automaticCalibration_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("reading");
        QTest::addColumn<int>("value");
        // Channels 1 and 2 get the same reading, stored at 0x0028 and 0x0029: 9990 mV on 0-10V
        // gives 4995. The 9991 row pins how a halfway result rounds, to even, as its name says.
        QTest::newRow("0-10V 9990 mV") << "H87969" << 9990 << 4995;
        QTest::newRow("0-10V 9991 mV, half to even") << "H87969" << 9991 << 4996;
        QTest::newRow("0-20mA 19990 uA") << "H87967" << 19990 << 10005;
        QTest::newRow("4-20mA 20010 uA") << "H87965" << 20010 << 9995;
        QTest::newRow("0-5V 4998 mV") << "H87961" << 4998 << 4998;
    }
    void automaticCalibration()
    {
        QFETCH(QString, model);
        QFETCH(int, reading);
        QFETCH(int, value);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        enableCalibration(rig);
        // Answers alternate channel and reading; the fifth answer, 11, ends the loop, hence five
        // inputs.
        for (const QString &a : {QStringLiteral("1"), QString::number(reading), QStringLiteral("2"), QString::number(reading)})
            rig.f.prompter.answerInput(a);
        rig.f.prompter.answerInput(QStringLiteral("11"));
        QVERIFY(rig.command("Command5"));
        QCOMPARE(int(rig.module->reg(0x0028)), value);
        QCOMPARE(int(rig.module->reg(0x0029)), value);
        QCOMPARE(rig.f.prompter.inputs.size(), 5);
        QCOMPARE(rig.f.prompter.inputs[0].text, QStringLiteral("请输入需要修改的数号,输入11结束！"));
        QCOMPARE(rig.f.prompter.inputs[1].title, QStringLiteral("输出实际值mV/uA"));
        QCOMPARE(rig.f.prompter.inputs[1].text, QStringLiteral("请输入输出读到的实际值(电压为mV/电流为uA),输入0不校准"));
        QVERIFY(rig.f.prompter.shown.isEmpty());
    }

    // A reading of 0 leaves the channel as it is and asks for the next; 停止 ends the loop between
    // two channels and says how far it got, a second press does not start it again.
    void automaticCalibrationSkipsAndStops()
    {
        PanelRig rig("H87969");
        QVERIFY(rig.openHeld());
        enableCalibration(rig);
        // Channel 1's value is preset so the skip is visible: a reading of 0 leaves 4321 in place.
        rig.regs({{0x0028, 4321}});
        // Answers for four channels are queued, but only the first four are consumed: channel 1,
        // its 0, channel 2, its 9990.
        for (const char *a : {"1", "0", "2", "9990", "3", "9990", "4", "9990"})
            rig.f.prompter.answerInput(QString::fromLatin1(a));
        Sent sent(rig);
        rig.click("Command5");
        QCOMPARE(rig.text("Command5"), QStringLiteral("停止"));
        // Stop is clicked once channel 2's write has gone out. The loop finishes that channel and
        // ends before asking for channel 3.
        QVERIFY(waitUntil([&] { return sent.writes().size() == 1; }));
        rig.click("Command5"); // 停止, while channel 2 is written
        QVERIFY(waitUntil([&] { return rig.text("Command5") == QStringLiteral("自动输出校准"); }));
        QCOMPARE(sent.writes().size(), 1);
        QCOMPARE(int(rig.module->reg(0x0028)), 4321);
        QCOMPARE(int(rig.module->reg(0x0029)), 4995);
        QCOMPARE(rig.f.prompter.inputs.size(), 4);
        // The message reports 2 of 10 steps done.
        QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("“自动输出校准”已停止：完成 2/10 步。"));
        QCOMPARE(rig.text("Command5"), QStringLiteral("自动输出校准"));
    }

    // The boxes for all outputs and all calibration values: refused, naming the box, before
    // anything goes out; a module that refuses the write says why.
    void writeAllRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        // Comd3 writes all outputs from Text2, and Command7 writes all calibration values from
        // Text1. Each refusal names the box and the allowed range: 0 to 12000 for outputs on
        // 0-10V, 0 to 65535 for calibration values.
        QTest::newRow("outputs empty") << "Text2" << "" << "Comd3" << "请在“1-10路输出同步设置”中输入数值！";
        QTest::newRow("outputs text") << "Text2" << "abc" << "Comd3" << "“1-10路输出同步设置”中的“abc”不是数，请输入0～12000之间的整数！";
        QTest::newRow("calibration fraction") << "Text1" << "12.5" << "Command7" << "“置数值”应为整数，请输入0～65535之间的整数！";
        // An empty message marks the row where the module answers the write with a Modbus
        // exception.
        QTest::newRow("module refuses") << "Text2" << "100" << "Comd3" << "";
    }
    void writeAllRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QString, message);
        PanelRig rig("H87969");
        QVERIFY(rig.openHeld());
        enableCalibration(rig);
        rig.p->find<ui::LineEdit>(box)->setText(typed);
        Sent sent(rig);
        rig.click(button);
        // The hook is installed after the click but before the tick, so only the write frame
        // (function 0x10) in that tick triggers the exception fault; reads pass normally.
        if (message.isEmpty())
            QObject::connect(&rig.f.sim, &sim::SimBus::frameReceived, &rig.f.sim, [&](const QByteArray &fr) {
                if (fr.size() > 1 && fr[1] == char(0x10))
                    rig.f.sim.setFault(sim::Fault::Exception, 1);
            });
        rig.tick();
        if (message.isEmpty()) {
            QCOMPARE(sent.writes().size(), 1);
            // The panel reports the module's refusal with exception code 04 instead of success.
            QCOMPARE(rig.p->text4(), QStringLiteral("模块拒绝执行(异常码04 从站设备故障)"));
            return;
        }
        QCOMPARE(rig.f.prompter.lastText(), message);
        QCOMPARE(rig.f.prompter.shown.last().title, QStringLiteral("输入错误"));
        QVERIFY(sent.writes().isEmpty());
    }

    // The loop ends by itself after channel 10.
    void automaticCalibrationEndsAtTen()
    {
        PanelRig rig("H87969");
        QVERIFY(rig.openHeld());
        enableCalibration(rig);
        // Channel 10 with 10000 mV: after channel 10 the loop asks for no further channel, so only
        // two inputs are used. On 0-10V, 10000 mV gives 5000 at 0x0031.
        rig.f.prompter.answerInput(QStringLiteral("10"));
        rig.f.prompter.answerInput(QStringLiteral("10000"));
        QVERIFY(rig.command("Command5"));
        QCOMPARE(rig.f.prompter.inputs.size(), 2);
        QCOMPARE(int(rig.module->reg(0x0031)), 5000);
    }

    // Comd2 writes "6" and the type digit into 0x0057 (the model code changes with it); the
    // type read it queues shows the type on the next tick. A silent module: "修改不成功".
    void typeWriteAndRead()
    {
        PanelRig rig("H87969");
        QVERIFY(rig.openHeld());
        rig.p->find<ui::ComboBox>("Combo1")->setCurrentIndex(1);
        // Comd2 is clicked before Sent exists. Its write runs on the first tick, and the type read
        // it queues runs on the second.
        rig.click("Comd2");
        Sent sent(rig);
        rig.tick();
        // The type read it queues runs on the next tick, after that tick's reads.
        const QByteArray typeRead = bytes("01030057");
        auto typeReads = [&] {
            int n = 0;
            for (const QByteArray &f : sent.frames)
                n += f.left(4) == typeRead;
            return n;
        };
        // After the first tick there is no type read yet.
        QCOMPARE(typeReads(), 0);
        rig.tick();
        QCOMPARE(typeReads(), 1);
        QCOMPARE(sent.frames.last().left(4), typeRead);
        QCOMPARE(int(rig.module->reg(0x0057)), 0x3637);
        // H87967 is the code of index 1, 0-20mA, as in typeAtLoad.
        QCOMPARE(rig.module->model(), QStringLiteral("H87967"));
        QVERIFY(rig.p->text4().endsWith(QStringLiteral("修改成功")));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
        // The type read it queued ran after it and shows what the module holds now.
        rig.p->find<ui::ComboBox>("Combo1")->setCurrentIndex(3);
        rig.regs({{0x0057, 0x3637}});
        rig.click("Comd13");
        rig.tick();
        QCOMPARE(rig.text("Combo1"), QStringLiteral("0-20mA"));
        QCOMPARE(rig.text("Text2"), QStringLiteral("20000"));
        // With a silent module, Comd2 gets no answer: text4 reports failure and Labfhzj falls from
        // 8 to 0.
        rig.f.sim.setFault(sim::Fault::Silence);
        rig.click("Comd2");
        rig.tick();
        QCOMPARE(rig.p->text4(), QStringLiteral("修改不成功"));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("0"));
    }

    // The pending commands run in their fixed order, after the tick's reads.
    void pendingOrder()
    {
        PanelRig rig("H87969");
        QVERIFY(rig.openHeld());
        enableCalibration(rig);
        rig.p->find<ui::LineEdit>("Text2")->setText(QStringLiteral("4321"));
        rig.p->find<ui::LineEdit>("Text1")->setText(QStringLiteral("5100"));
        Sent sent(rig);
        // Clicked in the reverse of the order they run. The tick runs Command11 (write 0x0027),
        // Comd3 (outputs at 0x0000), Command7 (calibration values at 0x0028), then Comd13's type
        // read, all after the two reads.
        for (const char *b : {"Comd13", "Command7", "Comd3", "Command11"})
            rig.click(QLatin1String(b));
        rig.tick();
        // Sent starts after enableCalibration, so it sees exactly this tick: two reads plus four
        // commands, six frames.
        QCOMPARE(sent.frames.size(), 6);
        QCOMPARE(sent.frames[0].left(4), bytes("01030000"));
        QCOMPARE(sent.frames[1].left(4), bytes("01030027"));
        QCOMPARE(sent.frames[2].left(4), bytes("01100027"));
        QCOMPARE(sent.frames[3].left(4), bytes("01100000"));
        QCOMPARE(sent.frames[4].left(4), bytes("01100028"));
        QCOMPARE(sent.frames[5].left(4), bytes("01030057"));
        // Comd3 spreads Text2 over registers 0 to 9, and Command7 spreads Text1 over 0x28 to 0x31.
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(int(rig.module->reg(i)), 4321);
            QCOMPARE(int(rig.module->reg(0x28 + i)), 5100);
        }
    }

    // Outputs and calibration values fail apart: LabErr with the text, LabERR1 without.
    void silentModule()
    {
        PanelRig rig("H87969");
        QVERIFY(rig.openHeld());
        rig.tick();
        QCOMPARE(rig.box(0), QStringLiteral("1000"));
        // In this tick both the outputs read and the calibration read fail, so LabErr and LabERR1
        // each become 1.
        rig.f.sim.setFault(sim::Fault::Silence, 2);
        rig.tick();
        QCOMPARE(rig.text("LabErr"), QStringLiteral("1"));
        QCOMPARE(rig.text("LabERR1"), QStringLiteral("1"));
        QCOMPARE(rig.p->text4(), QStringLiteral("Error! 通讯错误 "));
        QCOMPARE(rig.box(0), QString()); // the outputs are cleared before their read
        // Box 11 keeps the value from the earlier good read, because calibration boxes are not
        // cleared before their read.
        QCOMPARE(rig.box(11), QStringLiteral("5000"));
        // Command9 resets LabErr to 0.
        rig.click("Command9");
        QCOMPARE(rig.text("LabErr"), QStringLiteral("0"));
    }

    // The module takes only its own word as the calibration enable.
    void moduleWord()
    {
        PanelRig rig("H87969");
        rig.module->setReg(0x0027, 0);
        // Frames go straight to the simulator, with no panel: 0x1234 is ignored, and only kWord is
        // stored.
        rig.f.sim.handle(frame::writeMultiple(1, 0x0027, {0x1234}));
        QCOMPARE(int(rig.module->reg(0x0027)), 0);
        rig.f.sim.handle(frame::writeMultiple(1, 0x0027, {std::uint16_t(kWord)}));
        QCOMPARE(int(rig.module->reg(0x0027)), kWord);
    }

    // From the main window: scan, "测试", live outputs, calibration enabled and one channel
    // calibrated by hand.
    void fromMainWindow()
    {
        Gui g;
        g.f.add(20, "H87969");
        // Row 0 is the single module at address 20, and Command4 in the main window opens its
        // panel.
        scanFromMain(g, "20", "20");
        clickRow(g.main.list(), 0);
        click(&g.main, "Command4");
        auto *p = panelOf(window("frmAnalogOut10"));
        QVERIFY(p);
        // Text3(20) is the last calibration box (channel 10, register 0x0031); once it is filled,
        // a full poll has been shown.
        QVERIFY(waitUntil([&] { return !child<ui::LineEdit>(p, "Text3(20)")->text().isEmpty(); }));
        QCOMPARE(child<ui::LineEdit>(p, "Text3(9)")->text(), QStringLiteral("10000"));
        click(p, "Command11");
        // The buttons are enabled only after the word is written and read back, which takes more
        // than one poll.
        QVERIFY(waitUntil([&] { return child<ui::PushButton>(p, "Command4")->isEnabled(); }));
        // Channel 1 and value 5010; channel 1's calibration value shows in box 11.
        g.f.prompter.answerInput(QStringLiteral("1"));
        g.f.prompter.answerInput(QStringLiteral("5010"));
        click(p, "Command4");
        QVERIFY(waitUntil([&] { return child<ui::LineEdit>(p, "Text3(11)")->text() == QStringLiteral("5010"); }));
        p->close();
        QVERIFY(g.main.isEnabled());
    }

    void overPseudoTerminal()
    {
        Child sim;
        // qvsim comes first because it needs no peers; the same panel is then dumped against
        // pymodbus.
        const QString device = startQvsim(sim, {QStringLiteral("20:H87969")});
        QVERIFY(!device.isEmpty());
        QString err;
        // dumpControls returns an empty object on failure and sets err.
        QJsonObject c = dumpControls({"--port", device, "--address", "20", "--ticks", "2"}, &err);
        QVERIFY2(!c.isEmpty(), qPrintable(err));
        QCOMPARE(c.value("Text3(9)").toObject().value("text").toString(), QStringLiteral("10000"));
        QCOMPARE(c.value("Combo1").toObject().value("text").toString(), QStringLiteral("0-10V"));

        if (const QString why = missingPeers(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        Child socat, modbus;
        QVERIFY(startPtyPair(socat, dir.path()));
        // Unit 4 serves outputs 0, 100, 20000 and 32768 from register 0, and 23205, 5000 and 10005
        // from 0x0027. The type comes out as 0-20mA, with its default Text2 of 20000.
        QVERIFY(startPymodbus(modbus, dir.filePath("ttyA"), 4,
                              {"0x50=4,1,0,10,20,0x4838,0x3739,0x3637", "0=0,100,20000,32768", "0x27=23205,5000,10005"}));
        c = dumpControls({"--port", dir.filePath("ttyB"), "--address", "4", "--ticks", "2"}, &err);
        QVERIFY2(!c.isEmpty(), qPrintable(err));
        // Box 10 shows 23205 in hex as 5AA5, and Command5 is enabled, so the panel took it as the
        // calibration word. Boxes 11 and 12 show the calibration values as read.
        const QList<std::pair<int, QString>> expected{{0, "0"}, {1, "100"}, {2, "20000"}, {3, "0"}, {10, "5AA5"}, {11, "5000"}, {12, "10005"}};
        for (const auto &[i, t] : expected)
            QCOMPARE(c.value(QStringLiteral("Text3(%1)").arg(i)).toObject().value("text").toString(), t);
        QCOMPARE(c.value("Combo1").toObject().value("text").toString(), QStringLiteral("0-20mA"));
        QCOMPARE(c.value("Text2").toObject().value("text").toString(), QStringLiteral("20000"));
        QVERIFY(c.value("Command5").toObject().value("enabled").toBool());
        QCOMPARE(c.value("LabErr").toObject().value("text").toString(), QStringLiteral("0"));
    }
};

QV_TEST_MAIN(TestAnalogOut)
#include "tst_analogout.moc"
