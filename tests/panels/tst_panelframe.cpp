// The frame every panel shares, on a small description of its own: field decodings, the clock,
// the polling period, deferred commands, the port toggle, phase codes and closing while a reply
// is awaited.
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "panelhelpers.h"
#include "panels/common/calibration.h"
#include "sim/simbus.h"
#include "panels/common/ui.h"
#include "testmain.h"

using namespace qv;
using namespace qv::test;
using namespace qv::panel;

namespace {

// Builds the description the frame tests use. It has one eight-register block at 0 and a
// one-register block at 0x10. The range boxes Text1 and Text2 both start at 100. Boxes 10–12 feed
// the phase section, comi is a slow calibration command and Command4 is the port toggle. Box
// numbers are the indices that box() takes and that appear in names such as Text3(2).
Description frameDescription()
{
    Description d;
    d.name = QStringLiteral("frmFrame");
    d.caption = QStringLiteral("测试窗口");
    // Both ranges start at 100. The fields test shows how a scaled field uses them: 2500 in
    // register 0 with the Text1 range at 100 shows as 25, which is 2500 / 10000 × 100.
    d.ranges.boxes = {{QStringLiteral("Text1"), QStringLiteral("电压量程:"), QStringLiteral("100"), RangeBox::Keep},
                {QStringLiteral("Text2"), QStringLiteral("电流量程:"), QStringLiteral("100"), RangeBox::Keep}};
    // In sign-magnitude the top bit is the sign and the low 15 bits are the value in
    // ten-thousandths. So 0x8005 shows -0.0005 and 0x1388 (5000) shows +0.5000, with sign putting
    // a plus on positive values.
    Field sm;
    sm.reg = 1;
    sm.box = 1;
    sm.rule = Rule::SignMagnitude;
    sm.form = Form::Fixed4;
    sm.sign = true;
    // The power factor on register 3 has no range and is read in two's complement ten-thousandths:
    // 0x2710 (10000) gives +1.0000 and 0xD8F0 (-10000) gives -1.0000.
    Field pf = signedScaled(3, 3, {}, QStringLiteral("COS:"));
    // The energy spans registers 4 (high) and 5 (low), so the next field starts at register 6. The
    // 32-bit count is divided by 1000, so 0x0001:0x86A0 = 100000 shows 100.0000. The high word's
    // top bit is dropped, so 0x8001:0x0000 decodes as 65536.
    Field energy;
    energy.reg = 4;
    energy.box = 4;
    energy.rule = Rule::Energy;
    energy.divisor = 1000;
    energy.form = Form::Fixed4;
    // Reads the same two registers into box 7, multiplied by both ranges and divided by 1000 ×
    // 3600. With ranges 220 and 30: 100000 × 220 × 30 / 3600000 = 183.3333.
    Field energyA = energy;
    energyA.box = 7;
    energyA.ranges = {QStringLiteral("Text1"), QStringLiteral("Text2")};
    energyA.divisor = 1000.0 * 3600;
    Block a;
    a.start = 0x0000;
    a.count = 8;
    a.limitMs = 300;
    // Each helper takes the register offset inside the block first and the box second, so
    // hundredths(6, 5) puts register 6 into box 5, where 4999 reads 49.99.
    a.fields = {scaled(0, 0, QStringLiteral("Text1"), QStringLiteral("U:")),
                sm,
                signedScaled(2, 2, {QStringLiteral("Text1"), QStringLiteral("Text2")}, QStringLiteral("P:")),
                pf,
                energy,
                energyA,
                hundredths(6, 5, QStringLiteral("F:")),
                integer(7, 6, QStringLiteral("N:"))};
    // The offset is relative to start, so register 0x10 lands in box 8. When this block fails, its
    // own failure text replaces the generic one in Text4.
    Block b;
    b.start = 0x0010;
    b.count = 1;
    b.pauseBeforeMs = 80;
    b.failure.text = QStringLiteral("Error! 电量读取通讯错误 ");
    b.fields = {integer(0, 8, QStringLiteral("B:"))};
    d.blocks = {a, b};
    OpCodeBox box;
    box.codes = {{QStringLiteral("Com6C"), QStringLiteral("Ua"), QStringLiteral("6C"), 0, QStringLiteral("Text1")}};
    d.debugBox = box;
    // Boxes 10–12 hold the three power factors that the phase section reads, and only in the debug
    // mode.
    d.extraBoxes = {{10, QStringLiteral("COSA:")}, {11, QStringLiteral("COSB:")}, {12, QStringLiteral("COSC:")}};
    d.phase = PhaseSection{Mode::Debug, {10, 11, 12}};
    Command slow;
    slow.name = QStringLiteral("comi");
    slow.caption = QStringLiteral("零点调试");
    // The 10 s reply limit is longer than the 5 s delay injected in closeWhileWaiting. So this
    // command's reply still reaches the exchange that is under way after the window is gone.
    slow.send = CalFrame{.op = QByteArray::fromHex("0A305253"), .await = 16, .limitMs = 10000};
    d.commands = {slow};
    d.portToggle = PortToggle{QStringLiteral("Command4")};
    return d;
}

// A family panel with two deferred relay commands, each writing one register.
class RelayPanel final : public Panel {
public:
    explicit RelayPanel(Context &ctx) : Panel(ctx, frameDescription())
    {
        // The trailing true defers the action: a click only marks it pending. The deferred test
        // shows the next poll sends Command8 before Command11, whatever order they were clicked
        // in.
        addAction(QStringLiteral("Command8"), QStringLiteral("继电器1合"), Mode::Always, [this] { return relay(0x00E8, QStringLiteral("Command8")); },
                  true);
        addAction(QStringLiteral("Command11"), QStringLiteral("继电器2合"), Mode::Always,
                  [this] { return relay(0x00E9, QStringLiteral("Command11")); }, true);
    }
    // Names of the relay actions whose write exchange finished while the panel still existed, in
    // the order they finished.
    QStringList done;

private:
    // Writes 0x000F to the given register of module 1 and waits for an 8-byte reply within 1 s.
    QCoro::Task<void> relay(int reg, QString name)
    {
        // Taken before the await because the panel can be deleted while the exchange runs. The
        // QPointer then reads null and the coroutine returns without touching the destroyed
        // object.
        QPointer<Panel> self(this);
        const Request write{.frame = frame::writeSingle(1, static_cast<std::uint16_t>(reg), 0x000F), .await = 8, .limitMs = 1000};
        co_await m_bus.exchange(write);
        if (!self)
            co_return;
        done.append(name);
    }
};

// Builds one simulated module at address 1 and a plain widget as the main window, which a shown
// panel window disables. It also creates a RelayPanel whose timers are held, so polls happen only
// through tick().
struct Rig {
    Rig()
    {
        module = f.add(1, QStringLiteral("566079"));
        module->setLive(false);
        f.ctx.mainWindow = &main;
        // Matches the module's address, so the panel's frames reach it.
        f.session.modAddress = QStringLiteral("1");
        p = new RelayPanel(f.ctx);
        // Stops the panel's own poll and clock timers, so every poll and clock step in a test is
        // explicit.
        p->holdTimers();
    }
    // data() is null when the panel has already gone, as in closeWhileWaiting, and deleting null
    // does nothing.
    ~Rig() { delete p.data(); }
    // Blocks until one complete poll of every block has finished.
    void tick() { QCoro::waitFor(p->pollOnce()); }
    // Tries a line edit, then a label, then any button. An unknown name gives an empty string.
    QString text(const QString &name) const
    {
        if (auto *e = p->find<ui::LineEdit>(name))
            return e->text();
        if (auto *l = p->find<ui::Label>(name))
            return l->text();
        if (auto *b = p->find<ui::AbstractButton>(name))
            return b->text();
        return {};
    }
    SimFixture f;
    QWidget main;
    sim::Module *module = nullptr;
    QPointer<RelayPanel> p;
};

// A window of the later families' kind: no clock, no debug box, a third mode option and no mode
// chosen at load, its own error caption and a second counter, other value-box arrays, blocks with
// other failure forms, traffic logging, energies kept on every tick, a deferred port toggle and
// an after-load hook.
Description sectionsDescription()
{
    // A separate window built from the optional sections, exercised only by the sections test.
    Description d;
    d.name = QStringLiteral("frmSections");
    d.caption = QStringLiteral("窗口");
    // With no clock, Label20 and Command1 are never built.
    d.clock.reset();
    d.debugBox = NoDebugBox{};
    // No mode is chosen at load, so the panel neither reads nor polls until Option3 is checked.
    d.modes.start = ModeSection::None;
    d.modes.more = {{QStringLiteral("Option3"), QStringLiteral("只读数据"), true}};
    d.counters.errorCaption = QStringLiteral("通讯错误次数：");
    d.counters.second = true;
    // Extra box 0 is the label LabState(0), where the first block writes its failure text.
    d.extraBoxes = {{0, QStringLiteral("状态:"), QStringLiteral("LabState"), true}};
    Block a;
    a.count = 4;
    a.limitMs = 300;
    // Divisor 1 and no ranges, so 0xFF9C (-100) shows -100.0000. keepColorWhenNegative leaves a
    // negative reading in whatever colour the box had, while a positive one turns black.
    Field p = signedScaled(0, 0, {}, QStringLiteral("P:"));
    p.array = QStringLiteral("TxtP");
    p.keepColorWhenNegative = true;
    p.divisor = 1;
    // Registers 1–2 divided by 100 give 0x0001:0x0000 = 65536, shown as 655.36. everyTick keeps
    // the value and writes it again on every tick, so a cleared box is refilled even when the
    // block fails.
    Field e = field(1, 0, QStringLiteral("E:"));
    e.array = QStringLiteral("Text7");
    e.rule = Rule::Energy;
    e.divisor = 100;
    e.everyTick = true;
    Field lab = integer(3, 1, QStringLiteral("L:"));
    lab.array = QStringLiteral("LabP");
    lab.asLabel = true;
    a.fields = {p, e, lab};
    // On failure, this block writes its text into LabState(0). Its good reads are counted in
    // Labtx1, and the second block's go to LabTX.
    a.failure = {BlockFailure::StatusLabel, QStringLiteral("读数失败"), QStringLiteral("LabState(0)")};
    a.successCounter = QStringLiteral("Labtx1");
    Block b;
    b.start = 0x0010;
    b.count = 1;
    // Each exchange of this block is logged to Text4 as request and reply. On failure its boxes
    // show "--".
    b.logTraffic = true;
    b.failure = {BlockFailure::MarkBoxes, QStringLiteral("--"), {}};
    Field t = integer(0, 0, QStringLiteral("T:"));
    t.array = QStringLiteral("Txt3");
    b.fields = {t};
    d.blocks = {a, b};
    // The toggle is usable in every mode and deferred: a click only flags it, and the next poll
    // closes the port.
    d.portToggle = PortToggle{QStringLiteral("Command4"), Mode::Always, true};
    // Runs once the panel is built. The tooltip lets the sections test see that the hook ran.
    d.afterLoad = [](Panel &panel) -> QCoro::Task<void> {
        panel.find<ui::PushButton>(QStringLiteral("Command4"))->setToolTip(QStringLiteral("loaded"));
        co_return;
    };
    return d;
}

} // namespace

class TestPanelFrame : public QObject {
    Q_OBJECT
private slots:
    void fields_data()
    {
        QTest::addColumn<int>("reg");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        // The sign bit is removed and 2500 at range 100 shows 25.
        QTest::newRow("magnitude drops the sign bit") << 0 << 0x8000 + 2500 << 0 << "25";
        QTest::newRow("sign-magnitude negative") << 1 << 0x8005 << 1 << "-0.0005";
        QTest::newRow("sign-magnitude positive") << 1 << 0x1388 << 1 << "+0.5000";
        QTest::newRow("power, two's complement") << 2 << 0xFF9C << 2 << "-100.0000";
        QTest::newRow("power factor +1") << 3 << 0x2710 << 3 << "+1.0000";
        // 0xD8F0 is -10000 in two's complement, hence -1.0000.
        QTest::newRow("power factor -1") << 3 << 0xD8F0 << 3 << "-1.0000";
        QTest::newRow("frequency") << 6 << 4999 << 5 << "49.99";
        QTest::newRow("integer") << 7 << 3 << 6 << "3";
        QTest::newRow("second block") << 0x10 << 77 << 8 << "77";
    }
    void fields()
    {
        QFETCH(int, reg);
        QFETCH(int, value);
        QFETCH(int, box);
        // A fresh rig for each row, so each row's register write is the only one made in that rig.
        Rig r;
        r.module->setReg(reg, static_cast<std::uint16_t>(value));
        r.tick();
        QTEST(r.p->box(box)->text(), "text");
    }

    void energies_data()
    {
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::addColumn<QString>("kindB");
        QTest::addColumn<QString>("kindA"); // x 220 V x 30 A / 3600
        // 0x0001:0x86A0 is 100000; kind A is 100000 × 220 × 30 / 3600000.
        QTest::newRow("100000") << 0x0001 << 0x86A0 << "100.0000" << "183.3333";
        // 0x8001 loses its top bit, leaving 65536, which shows 65.5360 and 120.1493.
        QTest::newRow("top bit dropped") << 0x8001 << 0x0000 << "65.5360" << "120.1493";
    }
    void energies()
    {
        QFETCH(int, high);
        QFETCH(int, low);
        Rig r;
        // The ranges are set before the tick, so box 7 is scaled by 220 and 30 rather than the
        // defaults.
        r.p->find<ui::LineEdit>(QStringLiteral("Text1"))->setText(QStringLiteral("220"));
        r.p->find<ui::LineEdit>(QStringLiteral("Text2"))->setText(QStringLiteral("30"));
        r.module->setReg(4, static_cast<std::uint16_t>(high));
        r.module->setReg(5, static_cast<std::uint16_t>(low));
        r.tick();
        QTEST(r.p->box(4)->text(), "kindB");
        QTEST(r.p->box(7)->text(), "kindA");
    }

    // Blocks run in order, the second also after a failed first one, each with its own error text.
    void blocks()
    {
        Rig r;
        r.f.sim.clearReceived();
        // Only the first exchange goes unanswered. Both requests are still sent, the error and
        // success counters each reach 1, and Text4 holds the generic text because block a has none
        // of its own.
        r.f.sim.setFault(sim::Fault::Silence, 1);
        r.tick();
        QCOMPARE(r.f.sim.received().size(), 2);
        QCOMPARE(r.f.sim.received()[0], frame::readHolding(1, 0x0000, 8));
        QCOMPARE(r.f.sim.received()[1], frame::readHolding(1, 0x0010, 1));
        QCOMPARE(r.text("LabErr"), QStringLiteral("1"));
        QCOMPARE(r.text("LabTX"), QStringLiteral("1"));
        QCOMPARE(r.p->text4(), QStringLiteral("Error! 通讯错误 "));
        // Both blocks now fail: LabErr goes from 1 to 3, and Text4 ends with block b's own text.
        r.f.sim.setFault(sim::Fault::Silence, 2);
        r.tick();
        QCOMPARE(r.p->text4(), QStringLiteral("Error! 电量读取通讯错误 "));
        QCOMPARE(r.text("LabErr"), QStringLiteral("3"));
    }

    // Deferred commands: a click only raises the flag; the next tick sends them after its reads,
    // in their fixed order, once each.
    void deferred()
    {
        Rig r;
        // The debug mode stops polling. The relay actions stay enabled because they are in
        // Mode::Always.
        r.p->chooseDebug();
        r.f.sim.clearReceived();
        QVERIFY(r.p->button(QStringLiteral("Command11"))->isEnabled());
        // Nothing until reading resumes: no tick comes in the debug mode, and the clicks
        // themselves send nothing.
        QVERIFY(!r.p->polling());
        // The clicks only raise flags. Clicking Command8 twice still leaves a single flag.
        QVERIFY(sendsNothing(r.f.bus, [&] {
            r.p->button(QStringLiteral("Command11"))->click();
            r.p->button(QStringLiteral("Command8"))->click();
            r.p->button(QStringLiteral("Command8"))->click();
        }));
        QVERIFY(r.f.sim.received().isEmpty());
        QVERIFY(r.p->pending(QStringLiteral("Command8")));
        r.tick();
        // Two reads plus two writes, with the writes after the reads and Command8's register 0xE8
        // first.
        QCOMPARE(r.f.sim.received().size(), 4);
        QCOMPARE(r.f.sim.received()[2], frame::writeSingle(1, 0x00E8, 0x000F));
        QCOMPARE(r.f.sim.received()[3], frame::writeSingle(1, 0x00E9, 0x000F));
        QCOMPARE(r.p->done, (QStringList{"Command8", "Command11"}));
        QVERIFY(!r.p->pending(QStringLiteral("Command8")));
        // The flags were cleared, so this tick sends only the two reads.
        r.tick();
        QCOMPARE(r.f.sim.received().size(), 6);
    }

    void clock()
    {
        Rig r;
        // The initial text is "0:00:00". After any step the display uses the " h: m: s" form, so
        // 65 steps give " 0: 1: 5".
        QCOMPARE(r.text("Label20"), QStringLiteral("0:00:00"));
        QCOMPARE(r.text("Label19"), QStringLiteral("累积时间:"));
        for (int i = 0; i < 65; ++i)
            r.p->clockTick();
        QCOMPARE(r.text("Label20"), QStringLiteral(" 0: 1: 5"));
        // Command1 starts the real clock and disables itself. holdTimers then stops the real
        // timer, so 3600 manual steps make exactly one hour.
        r.p->button(QStringLiteral("Command1"))->click();
        QVERIFY(r.p->clockRunning());
        QVERIFY(!r.p->button(QStringLiteral("Command1"))->isEnabled());
        r.p->holdTimers();
        for (int i = 0; i < 3600; ++i)
            r.p->clockTick();
        QCOMPARE(r.text("Label20"), QStringLiteral(" 1: 0: 0"));
        // Going to the debug mode and back leaves the clock running.
        r.p->chooseDebug();
        r.p->chooseReading();
        QVERIFY(r.p->clockRunning());
        r.p->button(QStringLiteral("Command3"))->click();
        QVERIFY(!r.p->clockRunning());
        QVERIFY(r.p->button(QStringLiteral("Command1"))->isEnabled());
        QVERIFY(!r.p->button(QStringLiteral("Command3"))->isEnabled());
        // The running clock moves the display by itself.
        r.p->button(QStringLiteral("Command1"))->click();
        // A restart counts from zero again, so the running clock soon shows " 0: 0:".
        QVERIFY(waitUntil([&] { return r.text("Label20").startsWith(QStringLiteral(" 0: 0:")); }));
    }

    void period_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("interval");
        QTest::newRow("500") << "500" << true << 500;
        QTest::newRow("1") << "1" << true << 1;
        QTest::newRow("65535") << "65535" << true << 65535;
        // Rejected values leave the interval at 200.
        QTest::newRow("0") << "0" << false << 200;
        QTest::newRow("65536") << "65536" << false << 200;
        QTest::newRow("text") << "abc" << false << 200;
        QTest::newRow("negative") << "-5" << false << 200;
    }
    void period()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        Rig r;
        // Going to the debug mode and back puts the panel in the reading mode with polling on.
        r.p->chooseDebug();
        r.p->chooseReading();
        auto *check = r.p->find<ui::CheckBox>(QStringLiteral("Check1"));
        r.p->find<ui::LineEdit>(QStringLiteral("Text6"))->setText(typed);
        // Clicking Check1 applies the period in Text6. On rejection, the check stays off and the
        // prompter shows the message.
        check->click();
        QTEST(r.p->pollInterval(), "interval");
        QCOMPARE(check->isChecked(), accepted);
        QVERIFY(r.p->polling());
        if (accepted) {
            QVERIFY(r.f.prompter.shown.isEmpty());
            // Unchecking resets Text6 to "100" and the interval to 100.
            check->click();
            QCOMPARE(r.text("Text6"), QStringLiteral("100"));
            QCOMPARE(r.p->pollInterval(), 100);
        } else {
            QCOMPARE(r.f.prompter.lastText(), QStringLiteral("发送周期应为1～65535之间的毫秒数，请重新输入！"));
        }
    }

    // Phase codes from the three power-factor boxes: phase A travels as its code plus one.
    void phaseCodes_data()
    {
        QTest::addColumn<QStringList>("pfs");
        QTest::addColumn<QByteArray>("op");
        QTest::newRow("neutral") << QStringList{"+0.7071", "+0.7071", "+0.7071"} << QByteArray::fromHex("2A191818");
        QTest::newRow("mixed") << QStringList{"+0.7083", "+0.7131", "+0.7050"} << QByteArray::fromHex("2A13FC20");
    }
    void phaseCodes()
    {
        QFETCH(QStringList, pfs);
        QFETCH(QByteArray, op);
        Rig r;
        r.p->chooseDebug();
        r.p->button(QStringLiteral("ComN"))->click();
        for (int i = 0; i < 3; ++i)
            r.p->box(10 + i)->setText(pfs[i]);
        QSignalSpy spy(r.p.data(), &Panel::commandFinished);
        r.p->button(QStringLiteral("ComPhaseAngle"))->click();
        // commandFinished marks the end of the calibration exchange.
        QVERIFY(spy.wait(2000));
        // The module's last logged calibration frame is the fixed prefix followed by the expected
        // op.
        QCOMPARE(r.module->calibrationLog().last(), QByteArray::fromHex("01CE") + op);
        QCOMPARE(r.text("Labfhzj"), QStringLiteral("6"));
    }

    // A code that does not fit a byte is refused with a clear message; nothing is sent.
    void phaseCodeRefused()
    {
        Rig r;
        r.p->chooseDebug();
        r.p->button(QStringLiteral("ComN"))->click();
        r.p->box(10)->setText(QStringLiteral("+0.7071"));
        // Only phase B is out of range, so the message names B and its text.
        r.p->box(11)->setText(QStringLiteral("+0.6000"));
        r.p->box(12)->setText(QStringLiteral("+0.7071"));
        r.p->button(QStringLiteral("ComPhaseAngle"))->click();
        QCOMPARE(r.f.prompter.lastText(), calib::phaseCodeRefusal(QStringLiteral("B"), QStringLiteral("+0.6000")));
        // The refusal comes before any frame is sent.
        QVERIFY(r.module->calibrationLog().isEmpty());
    }

    // The port toggle follows the port, also when the link dies under it.
    void portToggle()
    {
        Rig r;
        QCOMPARE(r.text("Command4"), QStringLiteral("关闭串口"));
        r.p->button(QStringLiteral("Command4"))->click();
        QVERIFY(!r.f.bus.isOpen());
        QCOMPARE(r.text("Command4"), QStringLiteral("打开串口"));
        r.p->button(QStringLiteral("Command4"))->click();
        QVERIFY(r.f.bus.isOpen());
        // The link dies during the tick. The bus then closes, and the toggle's caption follows
        // with no prompt.
        r.f.sim.setFault(sim::Fault::Die, 1);
        r.tick();
        QVERIFY(waitUntil([&] { return !r.f.bus.isOpen(); }));
        QCOMPARE(r.text("Command4"), QStringLiteral("打开串口"));
        QVERIFY(r.f.prompter.shown.isEmpty());
    }

    // Closing the panel while a poll or a command waits for its reply: nothing touches the
    // destroyed window and the main window is enabled again.
    void closeWhileWaiting_data()
    {
        QTest::addColumn<bool>("command");
        QTest::newRow("poll") << false;
        QTest::newRow("calibration command") << true;
    }
    void closeWhileWaiting()
    {
        QFETCH(bool, command);
        Rig r;
        // The shown window disables the main window until it closes.
        r.p->show(); // its window holds the main window disabled
        // Every reply is held back 5 s, so the close lands while an exchange waits.
        r.f.sim.setFault(sim::Fault::Delay, -1, 5000);
        QByteArray replied; // what the exchange under way read
        // Records the reply of each exchange that completes, even after the panel is gone.
        QObject::connect(&r.f.bus, &Bus::exchanged, &r.f.bus, [&](const ExchangeRecord &e) { replied = e.reply; });
        if (command) {
            r.p->chooseDebug();
            r.p->button(QStringLiteral("comi"))->click();
        } else {
            // Started but not awaited, so this poll's coroutine outlives the panel.
            r.p->pollOnce();
        }
        // Closes only once a request is actually on the line.
        QVERIFY(waitUntil([&] { return r.f.bus.busy(); }));
        r.p->close();
        // The main window is enabled at close itself, before the panel is deleted.
        QVERIFY(r.main.isEnabled());
        QVERIFY(waitUntil([&] { return r.p.isNull(); }));
        QVERIFY(waitUntil([&] { return !r.f.bus.busy(); }));
        // The reply comes after the window is gone: to the exchange still under way when its
        // limit is long enough (the command's), else late, with nobody waiting, to stay on the line.
        QVERIFY(waitUntil([&] { return !replied.isEmpty() || r.f.bus.link()->bytesAvailable() > 0; }));
    }

    // The optional sections and the further poll rules, on one window.
    void sections()
    {
        // A separate fixture, because Rig always builds a RelayPanel from frameDescription.
        SimFixture f;
        QWidget main;
        f.ctx.mainWindow = &main;
        f.session.modAddress = QStringLiteral("1");
        sim::Module *m = f.add(1, QStringLiteral("566079"));
        m->setLive(false);
        QPointer<Panel> p = new Panel(f.ctx, sectionsDescription());
        // These are the controls of the clock (Label20, Command1), the poll period (Check1, Text6)
        // and the debug box, none of which this description builds.
        for (const char *absent : {"Frame2", "Timer2", "Label20", "Check1", "Text6", "checkoutsendtxt", "Comfzjz", "Command1"})
            QVERIFY2(!p->control(QLatin1String(absent)), absent);
        // Extra boxes and value-box arrays must not reuse a control name.
        QVERIFY(p->duplicateNames().isEmpty());
        QVERIFY(!p->readingMode() && !p->polling() && !p->clockRunning());
        QCOMPARE(p->button(QStringLiteral("Command4"))->toolTip(), QStringLiteral("loaded"));
        QVERIFY(p->control(QStringLiteral("Labtx1")));
        // Checking the third mode option starts polling.
        p->find<ui::RadioButton>(QStringLiteral("Option3"))->setChecked(true);
        QVERIFY(p->polling());
        p->holdTimers();
        // Waits out any tick that checking Option3 started, so the next poll reads the values set
        // below.
        waitUntil([&] { return !p->tickRunning(); });

        m->setReg(0, 0xFF9C); // -100
        m->setReg(1, 0x0001);
        m->setReg(2, 0x0000);
        m->setReg(3, 7);
        m->setReg(0x10, 42);
        // Cleared so that Text4 holds only this poll's logged traffic.
        p->setText4({});
        QCoro::waitFor(p->pollOnce());
        QCOMPARE(p->find<ui::LineEdit>(QStringLiteral("TxtP(0)"))->text(), QStringLiteral("-100.0000"));
        QCOMPARE(p->find<ui::LineEdit>(QStringLiteral("Text7(0)"))->text(), QStringLiteral("655.36"));
        QCOMPARE(p->find<ui::Label>(QStringLiteral("LabP(1)"))->text(), QStringLiteral("7"));
        QCOMPARE(p->find<ui::LineEdit>(QStringLiteral("Txt3(0)"))->text(), QStringLiteral("42"));
        QCOMPARE(p->find<ui::Label>(QStringLiteral("Labtx1"))->text(), QStringLiteral("1"));
        QCOMPARE(p->find<ui::Label>(QStringLiteral("LabTX"))->text(), QStringLiteral("1")); // second block
        // Only block b logs traffic, so this is its single request and reply.
        QCOMPARE(p->text4(), QStringLiteral("01 03 00 10 00 01 85 CF  => 01 03 02 00 2A 39 9B \n"));

        // A negative power keeps the colour it had; a positive one turns black.
        auto *pBox = p->find<ui::LineEdit>(QStringLiteral("TxtP(0)"));
        // The box was red before this negative reading and stays red after the poll.
        setTextColor(pBox, Qt::red);
        QCoro::waitFor(p->pollOnce());
        QCOMPARE(textColor(pBox), QColor(Qt::red));
        // A positive 100 turns the box black.
        m->setReg(0, 100);
        QCoro::waitFor(p->pollOnce());
        QCOMPARE(textColor(pBox), QColor(Qt::black));

        // Failures: the status label of the first block, the marked boxes of the second; the
        // energy is still shown from the kept store; the error caption is the window's own.
        p->find<ui::LineEdit>(QStringLiteral("Text7(0)"))->clear();
        f.sim.setFault(sim::Fault::Silence);
        QCoro::waitFor(p->pollOnce());
        QCOMPARE(p->find<ui::Label>(QStringLiteral("LabState(0)"))->text(), QStringLiteral("读数失败"));
        QCOMPARE(p->find<ui::LineEdit>(QStringLiteral("Txt3(0)"))->text(), QStringLiteral("--"));
        QCOMPARE(p->find<ui::LineEdit>(QStringLiteral("Text7(0)"))->text(), QStringLiteral("655.36"));
        // Both blocks failed in this one poll, so LabErr reads 2.
        QCOMPARE(p->find<ui::Label>(QStringLiteral("LabErr"))->text(), QStringLiteral("2"));
        bool captioned = false;
        // The caption is found by its text among all labels.
        for (ui::Label *l : p->findChildren<ui::Label *>())
            captioned = captioned || l->text() == QStringLiteral("通讯错误次数：");
        QVERIFY(captioned);
        f.sim.setFault(sim::Fault::None);

        // The deferred port toggle is served by the next tick.
        p->button(QStringLiteral("Command4"))->click();
        // The deferred click alone leaves the port open.
        QVERIFY(f.bus.isOpen());
        QCoro::waitFor(p->pollOnce());
        QVERIFY(!f.bus.isOpen());
        QCOMPARE(p->button(QStringLiteral("Command4"))->text(), QStringLiteral("打开串口"));

        // Zeroing the counters zeroes the second one too.
        p->button(QStringLiteral("Command9"))->click();
        // Command9 also clears the second counter Labtx1.
        QCOMPARE(p->find<ui::Label>(QStringLiteral("Labtx1"))->text(), QStringLiteral("0"));
        // The QPointer guards the delete in case the panel had already gone.
        delete p.data();
    }

    // Every named control, with its text, colour and state.
    void controlStates()
    {
        Rig r;
        // 0xFF9C in register 2 reads -100, shown as -100.0000 in black.
        r.module->setReg(2, 0xFF9C);
        r.tick();
        QHash<QString, ControlState> states;
        for (const ControlState &s : panel::controlStates(r.p))
            states.insert(s.name, s);
        QCOMPARE(states.value(QStringLiteral("Text3(2)")).text, QStringLiteral("-100.0000"));
        QCOMPARE(states.value(QStringLiteral("Text3(2)")).color, QStringLiteral("#000000"));
        QCOMPARE(states.value(QStringLiteral("Frame3")).text, QStringLiteral("调试框"));
        QCOMPARE(states.value(QStringLiteral("Option2")).text, QStringLiteral("开始读数,停止调试"));
        // Both blocks succeeded in one tick, and in this frame both count in LabTX.
        QCOMPARE(states.value(QStringLiteral("LabTX")).text, QStringLiteral("2"));
        // comi stays disabled because the rig is not in the debug mode.
        QVERIFY(!states.value(QStringLiteral("comi")).enabled);
        // These controls must appear in the state list even when they have no reading.
        for (const char *name : {"Label16", "LabErr", "Labfhzj", "checkoutsendtxt", "Text4", "Command9", "Command6",
                                 "Command2", "Check1", "Text6", "Frame1", "Frame2", "Option1", "Comfzjz"})
            QVERIFY2(states.contains(QLatin1String(name)), name);
    }
};

QV_TEST_MAIN(TestPanelFrame)
#include "tst_panelframe.moc"
