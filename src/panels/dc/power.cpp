// The DC power panels: frmDcPower4 (4 channels with signed voltages and currents in a second
// read), frmDcPower8 (8 channels with the polarity switch and the automatic check) and
// frmDcPower3Signed (3 channels with signed readings, frequency and power factors). Voltages
// scale by Text1, currents by Text2, powers by both; energies are 32-bit counts of
// Text1 x Text2 / 1000 / 3600 kWh.
#include "bus/frame.h"
#include "core/prompter.h"
#include "core/session.h"
#include "panels/common/calibration.h"
#include "panels/common/commands.h"
#include "panels/common/controls.h"
#include "panels/common/counters.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/fields.h"
#include "panels/common/panel.h"
#include "panels/dc/common.h"
#include "panels/power/common.h"
#include "panels/registry.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QPointer>
#include <QTime>

namespace qv::dc {
namespace {

// ---------------------------------------------------------------------------------------------
// The readings of the DC power modules.

Field dcVoltage(int reg, int box, const QString &label) { return signedReading(reg, box, QStringLiteral("Text1"), 10000, Form::Fixed4, label); }

Field dcCurrent(int reg, int box, const QString &label) { return signedReading(reg, box, QStringLiteral("Text2"), 10000, Form::Fixed4, label); }

Field dcPower(int reg, int box, const QString &label)
{
    Field f = signedReading(reg, box, QStringLiteral("Text1"), 10000, Form::Fixed4, label);
    f.ranges = {QStringLiteral("Text1"), QStringLiteral("Text2")};
    return f;
}

Field dcEnergy(int reg, int box, const QString &label)
{
    // No sign: the count's top bit is dropped.
    return power::energy(power::Energy::A, reg, box, label);
}


QList<RangeBox> powerRanges(const QString &current)
{
    return {{kText1, QvTr::tr("电压量程:"), QStringLiteral("250"), RangeBox::FromVoltage},
            {kText2, QvTr::tr("电流量程:"), current, RangeBox::FromCurrent}};
}

// The channel buttons of the DC power modules: V1..V12 put the even numbers 2..24, I1..I12 the
// odd numbers 1..23.
QList<ChannelButton> powerChannelButtons()
{
    QList<ChannelButton> l;
    for (int i = 1; i <= 12; ++i)
        l.append({QStringLiteral("ComV%1").arg(i), QStringLiteral("V%1").arg(i), QString::number(2 * i)});
    for (int i = 1; i <= 12; ++i)
        l.append({QStringLiteral("ComI%1").arg(i), QStringLiteral("I%1").arg(i), QString::number(2 * i - 1)});
    return l;
}

// A button the window carries but never enables.
Command carried(const QString &name, const QString &caption)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.mode = Mode::Never;
    return c;
}

// A write whose outcome goes into Label4: "写入成功" when exactly eight bytes came, else "写入失败".
Command labelledWrite(const QString &name, const QString &caption, std::function<std::optional<QByteArray>(PanelHost &, std::uint8_t)> frame,
                      int limitMs, bool shown)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.mode = Mode::Always;
    c.send = Action([frame, limitMs, shown](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        QPointer<ui::Widget> self(host.root());
        const auto addr = host.address();
        if (!addr)
            co_return false;
        const std::optional<QByteArray> f = frame(host, *addr);
        if (!f)
            co_return false;
        const Request request{.frame = *f, .discard = true, .await = 8, .limitMs = limitMs, .accept = Accept::NotEmpty};
        const Reply r = co_await host.bus().exchange(request);
        if (!self)
            co_return false;
        const bool done = r.size() == 8 && r.failure != Failure::Exception;
        // A module that refused the write says why.
        const QString why = r.failure == Failure::Exception ? QLatin1Char(' ') + r.describe() : QString();
        host.setShown(QStringLiteral("Label4"), done ? QvTr::tr("写入成功") : QvTr::tr("写入失败") + why);
        // The range write also shows the reply's length and empties Text4.
        if (shown) {
            host.counters().set(QStringLiteral("Labfhzj"), r.size());
            host.display().clear();
        }
        co_return done;
    });
    return c;
}

// Energy clearing "电量清零": 10 00 E0 00 01 02 00 00 with Timer1 held and a closed port
// opened first; the reply packed in Text4 and its length in Labfhzj.
Command powerEnergyClear()
{
    Command c = energyClearPacked(QStringLiteral("Command4"));
    c.send = Action([](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        const auto addr = host.address();
        if (!addr)
            co_return false;
        const Shown s{.frame = frame::writeMultiple(*addr, 0x00E0, {0}),
                      .await = 8,
                      .limitMs = 500,
                      .form = HexForm::Packed,
                      .replaceText4 = true};
        co_return co_await exchangeShown(host, s);
    });
    return c;
}

// ---------------------------------------------------------------------------------------------
// frmDcPower4

Description power4()
{
    Description d;
    d.name = QStringLiteral("frmDcPower4");
    d.caption = QvTr::tr("QV-55655/55659/55657 4路单相直流功率产品测试－Velmora");
    d.modes.reading = QvTr::tr("开始读数,停止设置");
    d.modes.debug = QvTr::tr("停止读数,开始设置");
    d.ranges.boxes = powerRanges(QStringLiteral("10"));
    d.ranges.notes = {QvTr::tr("请在量程框中输入产品的实际量程，量程见产品标签:")};
    d.notes = {QvTr::tr("4路电压产品可读电流寄存器")};

    Block first;
    first.count = 56;
    first.limitMs = 3000;
    first.clearText4 = true;
    // A longer reply still feeds the energies from its first 112 data bytes.
    first.storeAtLeast = 117;
    first.fields = series(dcVoltage(0, 0, {}), 4, QStringLiteral("V%1:")) + series(dcCurrent(4, 4, {}), 4, QStringLiteral("I%1:"))
        + series(dcPower(8, 8, {}), 4, QStringLiteral("P%1:")) + series(dcEnergy(12, 12, {}), 4, QStringLiteral("kWH%1:"), 1, 2)
        + series(dcEnergy(20, 16, {}), 4, QStringLiteral("-kWH%1:"), 1, 2);
    Block sign;
    sign.start = 0x0038;
    sign.count = 8;
    sign.limitMs = 300;
    sign.accept = Accept::AtLeast;
    sign.fields = series(dcVoltage(0, 20, {}), 4, QvTr::tr("符号型V%1:")) + series(dcCurrent(4, 24, {}), 4, QvTr::tr("符号型I%1:"));
    d.blocks = {first, sign};

    ChannelBox box;
    box.buttons = powerChannelButtons();
    d.debugBox = box;
    // The single-channel phase command would read power factors from Text3(n + 25), which on
    // this window hold signed currents or do not exist: the button stays inactive.
    d.phase = PhaseSection{Mode::Never, {}};
    d.inputs = {{QStringLiteral("Text7"), QString(), QStringLiteral("1")}};

    Command ranges = labelledWrite(
        QStringLiteral("Command8"), QvTr::tr("量程值写入"),
        [](PanelHost &host, std::uint8_t addr) -> std::optional<QByteArray> {
            // Both ranges whole numbers a register holds, or refused by the box's caption.
            const auto ranges = rangeOperands(host, kText1, kText2);
            if (!ranges)
                return std::nullopt;
            return frame::writeMultiple(addr, 0x0053, {ranges->voltage, ranges->current});
        },
        1000, true);
    ranges.holdsTimer = true;
    ranges.opensPort = true;
    Command model = labelledWrite(
        QStringLiteral("Command5"), QvTr::tr("4路电压型号写入"),
        [](PanelHost &, std::uint8_t addr) -> std::optional<QByteArray> { return frame::writeSingle(addr, 0x0057, 0x3939); }, 500,
        false);
    d.commands = {
        ranges,
        model,
        powerEnergyClear(),
        calCommand(QStringLiteral("comzbzj"), QvTr::tr("额定值校正1"), ops({0x1A, 0x32, 0x52, 0x53}), 26, 13000, Echo::Address,
                   QStringLiteral(" 1A 32 =>"), kRated()),
        carried(QStringLiteral("comi"), QvTr::tr("零点调试1")),
        carried(QStringLiteral("Comv"), QvTr::tr("零点调试2")),
        carried(QStringLiteral("Command10"), QvTr::tr("额定值校正2")),
        carried(QStringLiteral("Command7"), QvTr::tr("置初始相位值")),
    };
    d.portToggle = PortToggle{QStringLiteral("Command11"), Mode::Debug};
    return d;
}

// A subclass for 手动读数 (one whole poll tick on a click), which with Option2 is usable only on an open port.
class Power4Panel final : public Panel {
public:
    explicit Power4Panel(Context &ctx) : Panel(ctx, power4())
    {
        addNote(QvTr::tr("写入"), QStringLiteral("Label4"));
        // "手动读数": one whole poll tick, in setting mode while the port is open.
        addAction(QStringLiteral("Command12"), QvTr::tr("手动读数"), Mode::Debug, [this]() -> QCoro::Task<void> {
            co_await pollOnce();
        });
        // The single-channel correction is carried but never enabled on this window.
        controls().setMode(QStringLiteral("Comfzjz"), Mode::Never);
        button(QStringLiteral("Comfzjz"))->setEnabled(false);
        connect(&m_bus, &Bus::openChanged, this, [this] { followPort(); });
        connect(find<ui::RadioButton>(QStringLiteral("Option1")), &ui::RadioButton::toggled, this, [this] { followPort(); });
        followPort();
    }

private:
    // Command12 and Option2 are usable only while the port is open.
    void followPort()
    {
        const bool open = m_bus.isOpen();
        find<ui::RadioButton>(QStringLiteral("Option2"))->setEnabled(open);
        button(QStringLiteral("Command12"))->setEnabled(open && !readingMode());
    }
};

// ---------------------------------------------------------------------------------------------
// frmDcPower8

Description power8()
{
    Description d;
    d.name = QStringLiteral("frmDcPower8");
    d.caption = QvTr::tr("QV-55625/55629/55627 8路单相直流功率产品测试－Velmora");
    d.ranges.boxes = powerRanges(QStringLiteral("10"));
    d.ranges.notes = {kRangeHint()};
    d.clearText4EachTick = true;
    Block b;
    b.count = 56;
    b.limitMs = 3000;
    b.storeAtLeast = 117;
    b.fields = series(dcVoltage(0, 0, {}), 8, QStringLiteral("V%1:")) + series(dcCurrent(8, 8, {}), 8, QStringLiteral("I%1:"))
        + series(dcPower(16, 16, {}), 8, QStringLiteral("P%1:")) + series(dcEnergy(24, 24, {}), 8, QStringLiteral("kWH%1:"), 1, 2)
        + series(dcEnergy(40, 32, {}), 8, QStringLiteral("-kWH%1:"), 1, 2);
    d.blocks = {b};

    ChannelBox box;
    box.buttons = powerChannelButtons();
    box.single = SingleChannel{5, 5000, HexForm::LeadingBlank, true};
    d.debugBox = box;
    // As on frmDcPower4: Text3(n + 25) holds energies, not power factors; the button stays inactive.
    d.phase = PhaseSection{Mode::Never, {}};
    d.inputs = {{QStringLiteral("Txt_Phase"), QvTr::tr("初始相位值:"), QStringLiteral("24")},
                {QStringLiteral("Text7"), QString(), QStringLiteral("1")}};

    Command phase = calCommand(QStringLiteral("Command7"), QvTr::tr("置初始相位值"), ops({0x1A, 0x37, 0x00, 0x53}), 8, 500, Echo::None, {});
    auto &pf = std::get<CalFrame>(phase.send);
    pf.operandAt = 2;
    pf.operandBox = QStringLiteral("Txt_Phase");

    Command polarity = shownWrite(
        QStringLiteral("Command5"), QvTr::tr("极性切换"), 0x004E,
        [](PanelHost &host) -> std::optional<int> {
            host.prompter().message(host.window(), Prompter::Icon::Information, QvTr::tr("提示"),
                                    QvTr::tr("量程切换在以下文本框中输入1时代表为正负极性测量；在文本框中输入0切换单极性测量！"));
            auto *e = host.controls().find<ui::LineEdit>(QStringLiteral("Text7"));
            const QString t = e ? e->text().trimmed() : QString();
            // Only the two measurements exist: 1 bipolar, 0 unipolar.
            if (t != QLatin1String("0") && t != QLatin1String("1")) {
                host.prompter().message(host.window(), Prompter::Icon::Critical, QvTr::tr("错误提示"),
                                        QvTr::tr("极性值“%1”无效，请输入1(正负极性)或0(单极性)！").arg(t));
                return std::nullopt;
            }
            return t.toInt();
        },
        8, 500);
    polarity.mode = Mode::Always;

    d.commands = {
        calCommand(QStringLiteral("comi"), QvTr::tr("零点调试1"), ops({0x0A, 0x30, 0x52, 0x53}), 26, 13000, Echo::Address,
                   QStringLiteral(" 0A 30 =>")),
        calCommand(QStringLiteral("Comv"), QvTr::tr("零点调试2"), ops({0x0A, 0x31, 0x52, 0x53}), 26, 13000, Echo::Address,
                   QStringLiteral(" CE 0A 31 =>")),
        calCommand(QStringLiteral("comzbzj"), QvTr::tr("额定值校正1"), ops({0x1A, 0x32, 0x52, 0x53}), 26, 13000, Echo::Address,
                   QStringLiteral(" 1A 32 =>"), kRated()),
        calCommand(QStringLiteral("Command10"), QvTr::tr("额定值校正2"), ops({0x1A, 0x33, 0x52, 0x53}), 26, 13000, Echo::Address,
                   QStringLiteral(" 1A 33 =>"), kRated()),
        phase,
        polarity,
        powerEnergyClear(),
    };
    LinearPoints hold;
    hold.check = LinearPoints::Hold; // the check itself is the window's own (eight channels)
    d.linear = hold;
    return d;
}

// The automatic check of the eight-channel module: each channel's voltage against the voltage
// point, its current against the current point, and its power against the product of both
// points (DC: power factor 1); 0.16 % of the range (of Text1 x Text2 for powers) either way.
void checkPower8(Panel &p)
{
    ControlMap &controls = p.controls();
    for (const QString &name : {kText1, kText2}) {
        auto *e = controls.find<ui::LineEdit>(name);
        if (e && (e->text().isEmpty() || decode::val(e->text()) == 0))
            e->setText(QStringLiteral("1"));
    }
    const double vr = p.number(kText1), ir = p.number(kText2);
    const NumberLookup number = [&p](const QString &n) { return p.number(n); };
    auto *volt = controls.find<ui::ComboBox>(QStringLiteral("ComVolt"));
    auto *curr = controls.find<ui::ComboBox>(QStringLiteral("ComCurren"));
    QString summary, failedVoltages, failedCurrents, failedPowers;
    QStringList currents;
    auto mark = [&](const QString &box, const QString &text, bool pass) {
        p.setShown(box, pass ? text : text + QvTr::tr("超标"), pass ? QColor(Qt::black) : QColor(Qt::red));
    };
    auto channel = [](QString &list, int c) { list += (list.isEmpty() ? QString() : QStringLiteral(" ")) + QvTr::tr("%1路").arg(c); };
    for (int c = 1; c <= 8; ++c) {
        const Field fv = dcVoltage(c - 1, c - 1, {}), fi = dcCurrent(7 + c, 7 + c, {}), fp = dcPower(15 + c, 15 + c, {});
        const QString tv = decodeField(fv, p.store(), number).text;
        const QString ti = decodeField(fi, p.store(), number).text;
        const QString tp = decodeField(fp, p.store(), number).text;
        const double v = decode::val(tv), i = decode::val(ti), w = decode::val(tp);
        const QString pv = calib::voltagePoint(v, vr), pi = calib::currentPoint(i, ir);
        volt->setCurrentIndex(volt->findText(pv));
        curr->setCurrentIndex(curr->findText(pi));
        currents.append(ti);
        const bool okV = calib::withinPoint(v, vr, decode::val(pv));
        const bool okI = calib::withinPoint(i, ir, decode::val(pi));
        // The power point: the product of both points on the product of both ranges.
        const double pp = decode::val(pv) * decode::val(pi) / 100;
        const bool okP = calib::withinPoint(w, vr * ir, pp);
        mark(fv.boxName(), tv, okV);
        mark(fi.boxName(), ti, okI);
        mark(fp.boxName(), tp, okP);
        if (!okV)
            channel(failedVoltages, c);
        if (!okI)
            channel(failedCurrents, c);
        if (!okP)
            failedPowers += QvTr::tr(" P%1有功功率超标").arg(c);
    }
    if (!failedVoltages.isEmpty())
        summary += failedVoltages + QvTr::tr("电压超标");
    if (!failedCurrents.isEmpty())
        summary += (summary.isEmpty() ? QString() : QStringLiteral(" ")) + failedCurrents + QvTr::tr("电流超标");
    summary += failedPowers;
    auto *t5 = controls.find<ui::LineEdit>(QStringLiteral("Text5"));
    t5->setVisible(true);
    t5->setText(summary);
    if (!failedCurrents.isEmpty()) {
        QString line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        for (int c = 0; c < currents.size(); ++c)
            line += QStringLiteral(" I%1:").arg(c + 1) + currents[c];
        p.appendText4(p.text4().isEmpty() ? line : QLatin1Char('\n') + line);
    }
}

// A subclass because its automatic check is its own, over eight channels (decodeBlock), with a Comphase point.
class Power8Panel final : public Panel {
public:
    explicit Power8Panel(Context &ctx) : Panel(ctx, power8())
    {
        // The phase-angle point: a DC module measures at power factor 1 only.
        auto *check = find<ui::CheckBox>(QStringLiteral("CheAutodata"));
        auto *frame = new ui::GroupBox(QvTr::tr("相位角测试点"), check->parentWidget());
        frame->setObjectName(QStringLiteral("Fraphase"));
        controls().add(frame);
        auto *l = new ui::VBoxLayout(frame);
        auto *combo = new ui::ComboBox(frame);
        combo->setObjectName(QStringLiteral("Comphase"));
        combo->addItems(power::phasePoints());
        controls().add(combo);
        l->addWidget(combo);
        frame->setEnabled(false);
        check->parentWidget()->layout()->addWidget(frame);
        connect(check, &ui::CheckBox::toggled, frame, &ui::Widget::setEnabled);
        model().setInputCaption(QStringLiteral("checkoutsendtxt"), QvTr::tr("调试命令发送框:"));
    }

protected:
    // 单路校正: CE 1A n 52 53 for a channel 1-24, 5 bytes or 5 s; no echo, the reply in Text4
    // and its count added to Labfhzj.
    QCoro::Task<void> correct() override
    {
        QPointer<Power8Panel> self(this);
        const auto channel = typedChannel(*this, 24);
        const auto addr = channel ? address() : std::nullopt;
        if (!addr)
            co_return;
        const Shown s{.frame = frame::calibration(*addr, ops({0x1A, *channel, 0x52, 0x53})),
                      .await = 5,
                      .limitMs = 5000,
                      .form = HexForm::LeadingBlank,
                      .replaceText4 = true,
                      .count = Count::Add};
        co_await exchangeShown(*this, s);
        if (self)
            emit commandFinished(QStringLiteral("Comfzjz"));
    }

    void decodeBlock(int index) override
    {
        auto *check = find<ui::CheckBox>(QStringLiteral("CheAutodata"));
        if (!check || !check->isChecked()) {
            Panel::decodeBlock(index);
            return;
        }
        find<ui::ComboBox>(QStringLiteral("Comphase"))->setCurrentIndex(0);
        checkPower8(*this);
        // The energies are shown as usual while the check runs.
        for (const Field &f : block(index).fields)
            if (f.everyTick)
                applyField(f);
    }
};

// ---------------------------------------------------------------------------------------------
// frmDcPower3Signed

Description power3Signed()
{
    Description d;
    d.name = QStringLiteral("frmDcPower3Signed");
    d.caption = QvTr::tr("55601产品测试窗口");
    d.counters.traffic = Counter::Label16;
    d.ranges.boxes = powerRanges(QStringLiteral("5"));
    d.ranges.notes = {QvTr::tr("量程值只代表软件上运算系数，不代表改变产品量程")};
    d.clearText4EachTick = true;
    Block b;
    b.count = 22;
    b.limitMs = 400;
    Field cos = field(19, 19, {});
    cos.rule = Rule::TwosComplement;
    cos.sign = true;
    cos.form = Form::Fixed4;
    b.fields = series(unsignedReading(0, 0, kText1), 3, QvTr::tr("%1路电压:")) + series(unsignedReading(3, 3, kText2), 3, QvTr::tr("%1路电流:"))
        + series(dcPower(6, 6, {}), 3, QvTr::tr("%1路功率:")) + series(dcVoltage(9, 9, {}), 3, QvTr::tr("正负V%1:"))
        + series(dcCurrent(12, 12, {}), 3, QvTr::tr("正负I%1:")) + series(dcPower(15, 15, {}), 3, QvTr::tr("正负功率%1:"))
        + QList<Field>{hundredths(18, 18, QvTr::tr("频率:"))} + series(cos, 3, QStringLiteral("COS%1:"));
    d.blocks = {b};

    OpCodeBox box;
    box.codes = {{QStringLiteral("Com6C"), QStringLiteral("Ua"), QStringLiteral("6C"), 0, kText1},
                 {QStringLiteral("Com6F"), QStringLiteral("Ub"), QStringLiteral("6F"), 1, kText1},
                 {QStringLiteral("Com72"), QStringLiteral("Uc"), QStringLiteral("72"), 2, kText1},
                 {QStringLiteral("Com75"), QStringLiteral("Ia"), QStringLiteral("75"), 3, kText2},
                 {QStringLiteral("Com78"), QStringLiteral("Ib"), QStringLiteral("78"), 4, kText2},
                 {QStringLiteral("Com7B"), QStringLiteral("Ic"), QStringLiteral("7B"), 5, kText2}};
    d.debugBox = box;
    // The phase codes come from the three power factors COS1..COS3.
    d.phase = PhaseSection{Mode::Debug, {19, 20, 21}};
    d.commands = {
        calCommand(QStringLiteral("comi"), QvTr::tr("零点调试"), ops({0x0A, 0x30, 0x52, 0x53}), 16, 10000, Echo::Address,
                   QStringLiteral(" 0A 30 =>")),
        calCommand(QStringLiteral("Comv"), QvTr::tr("交直流电压零点调试"), ops({0x0A, 0x31, 0x52, 0x53}), 22, 8000, Echo::Address,
                   QStringLiteral(" CE 0A 31 =>")),
        calCommand(QStringLiteral("comzbzj"), QvTr::tr("额定值校正"), ops({0x1A, 0x31, 0x52, 0x53}), 16, 10000, Echo::Address,
                   QStringLiteral(" 0A 37 =>"), kRated()),
        calCommand(QStringLiteral("Command7"), QvTr::tr("置初始相位值"), ops({0x2A, 0x18, 0x18, 0x18}), 6, 500, Echo::None, {}),
        power::writeRanges(QStringLiteral("Command5"), QvTr::tr("量程值写入"), 0x0053, 0x00F3),
    };
    return d;
}

// A subclass because Chk_56675, which no description has, turns the phase adjustment to A and B (phaseAngle).
// With Chk_56675 "56675选中调相位" ticked the phase adjustment computes phases A and B only and
// sends 0 as the third code.
class Power3SignedPanel final : public Panel {
public:
    explicit Power3SignedPanel(Context &ctx) : Panel(ctx, power3Signed())
    {
        auto *chk = new ui::CheckBox(QvTr::tr("56675选中调相位"), this);
        chk->setObjectName(QStringLiteral("Chk_56675"));
        controls().add(chk);
        if (auto *pa = button(QStringLiteral("ComPhaseAngle")))
            if (auto *layout = pa->parentWidget()->layout())
                layout->addWidget(chk);
    }

protected:
    QCoro::Task<void> phaseAngle() override
    {
        auto *chk = find<ui::CheckBox>(QStringLiteral("Chk_56675"));
        auto *manual = find<ui::CheckBox>(QStringLiteral("Check_Phase"));
        if (!chk->isChecked() || manual->isChecked()) {
            co_await Panel::phaseAngle();
            co_return;
        }
        QString refusal;
        const auto op = calib::phaseABOperation(shown(QStringLiteral("Text3(19)")), shown(QStringLiteral("Text3(20)")), &refusal);
        if (!op) {
            m_prompter.message(window(), Prompter::Icon::Critical, QvTr::tr("错误提示"), refusal);
            co_return;
        }
        Command c;
        c.name = QStringLiteral("ComPhaseAngle");
        c.send = CalFrame{.op = *op, .await = 6, .limitMs = 500, .replaceText4 = true};
        co_await commands().run(c);
    }
};

} // namespace

void registerPowerPanels()
{
    registerPanel(QStringLiteral("frmDcPower4"), [](Context &ctx) -> Panel * { return new Power4Panel(ctx); });
    registerPanel(QStringLiteral("frmDcPower8"), [](Context &ctx) -> Panel * { return new Power8Panel(ctx); });
    registerPanel(QStringLiteral("frmDcPower3Signed"), [](Context &ctx) -> Panel * { return new Power3SignedPanel(ctx); });
}

} // namespace qv::dc
