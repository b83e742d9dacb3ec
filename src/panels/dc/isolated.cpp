// The isolated DC acquisition panels: frmDcIso24 (24 channels with an automatic single-channel
// correction), frmDcIso24A (a total voltage and 20 channels, with a range write) and frmDcIso12
// (12 channels read three ways).
#include "bus/frame.h"
#include "core/prompter.h"
#include "core/session.h"
#include "panels/common/commands.h"
#include "panels/common/counters.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/panel.h"
#include "panels/dc/common.h"
#include "panels/registry.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QLocale>
#include <QPointer>

namespace qv::dc {
namespace {

// Each call builds a fresh box; frmDcIso24 and frmDcIso24A both carry it. It feeds Command7's
// operand, and on frmDcIso24 it also holds the correction value typed when "手动" is ticked.
InputBox kTxtPhase() { return InputBox{QStringLiteral("Txt_Phase"), QvTr::tr("初始相位值:"), QStringLiteral("20")}; }
// The comparison is an exact string match against the session's model. Any other model gets the
// layout with a total voltage and 20 channels.
const QString kModel24 = QStringLiteral("55757A"); // the 24-channel member of frmDcIso24A

// Command7 "置初始相位值": 0x1A 0x37, the number in Txt_Phase, 0x53.
Command initialPhase()
{
    Command c = calCommand(QStringLiteral("Command7"), QvTr::tr("置初始相位值"), ops({0x1A, 0x37, 0x00, 0x53}), 8, 500, Echo::None, {});
    // The frame to patch lives in the command's send variant, and std::get requires it to hold a
    // CalFrame.
    auto &f = std::get<CalFrame>(c.send);
    // Index 2 is the 0x00 placeholder in the operation bytes, so the Txt_Phase number takes its
    // place between 0x37 and 0x53.
    f.operandAt = 2;
    f.operandBox = QStringLiteral("Txt_Phase");
    return c;
}

// Text1(0) is always filled from the voltage range and Text1(1) from the current range. Only the
// captions and defaults change: frmDcIso24 uses them as the 1-12 and 13-24 groups, and frmDcIso24A
// as the voltage and current ranges.
QList<RangeBox> groupRanges(const QString &first, const QString &second, const QString &firstDefault, const QString &secondDefault)
{
    return {{QStringLiteral("Text1(0)"), first, firstDefault, RangeBox::FromVoltage},
            {QStringLiteral("Text1(1)"), second, secondDefault, RangeBox::FromCurrent}};
}

// ---------------------------------------------------------------------------------------------
// frmDcIso24

Description iso24()
{
    Description d;
    d.name = QStringLiteral("frmDcIso24");
    d.caption = QvTr::tr("QV-55759/55757/55751 24路全隔离直流产品测试窗口");
    d.ranges.boxes = groupRanges(QvTr::tr("1-12路量程:"), QvTr::tr("13-24路量程:"), QStringLiteral("10000"),
                                 QStringLiteral("10000"));
    d.ranges.notes = {QvTr::tr("注:量程参数请对照产品标签上的输入量程填入")};
    Block a;
    a.count = 24;
    a.limitMs = 1000;
    // Channel n (1-24) reads register n-1 into box n, which is the Text3(n) that correct() reads
    // back. Channels 1-12 scale by Text1(0) and 13-24 by Text1(1), the same split correct() uses
    // for the range.
    for (int c = 0; c < 24; ++c)
        a.fields.append(unsignedReading(c, c + 1, c < 12 ? QStringLiteral("Text1(0)") : QStringLiteral("Text1(1)"), 10000,
                                        QvTr::tr("%1路:").arg(c + 1)));
    d.blocks = {a};
    ChannelBox box;
    box.buttons = channelButtons(12, 12);
    box.below = 49;
    d.debugBox = box;
    // The phase button carries the multi-channel phase command, which reads power factors this
    // window does not show: it stays inactive.
    d.phase = PhaseSection{Mode::Never, {}};
    d.inputs = {kTxtPhase()};
    d.notes = {QvTr::tr("25-48为偏高减少命令"), QvTr::tr("单路校准修正值"), QvTr::tr("对应单路校准路号:")};
    d.commands = {
        calCommand(QStringLiteral("comi"), QvTr::tr("零点调试1"), ops({0x0A, 0x30, 0x52, 0x53}), 18, 13000, Echo::Address,
                   QStringLiteral(" 0A 30 =>")),
        calCommand(QStringLiteral("comzbzj"), QvTr::tr("额定值校正1"), ops({0x1A, 0x32, 0x52, 0x53}), 18, 13000, Echo::Address,
                   QStringLiteral(" 1A 32 =>"), kRated()),
        calCommand(QStringLiteral("Command10"), QvTr::tr("额定值校正2"), ops({0x1A, 0x33, 0x52, 0x53}), 48, 5000, Echo::Byte2,
                   QStringLiteral(" 1A 33 =>"), kRated()),
        calCommand(QStringLiteral("Comv"), QvTr::tr("额定2置初值"), ops({0x1A, 0x34, 0x52, 0x53}), 5, 13000, Echo::Address,
                   QStringLiteral(" CE 1A 34 =>")),
        initialPhase(),
    };
    d.linear = LinearPoints{};
    return d;
}

} // namespace

// A channel outside 1-24 gives none. Otherwise the code is n when the reading is at or below the
// range, and n+24 when it is above. The value is the rounded gap. Example: n=2, range 10000, shown
// 10012.5 gives a gap of 12.5, rounded to 12, so the result is code 26, value 12. With shown 9990
// the result is code 2, value 10.
std::optional<Correction> iso24Correction(int n, double shown, double range)
{
    if (n < 1 || n > 24)
        return std::nullopt;
    // These are exactly the channels with (n-1)%4 == 0, the test correct() uses to skip the range
    // and reading lookups. They always get value 0, whatever is passed.
    if (n == 1 || n == 5 || n == 9 || n == 13 || n == 17 || n == 21)
        return Correction{n, 0};
    const bool high = shown > range;
    // Half-even rounding sends 12.5 to 12 and 13.5 to 14. A reading equal to the range gives value
    // 0 with code n.
    const qint64 v = decode::roundHalfEven(high ? shown - range : range - shown);
    // The value is later split into two frame bytes, so anything above 16 bits gives no correction
    // instead of being truncated.
    if (v > 65535)
        return std::nullopt;
    return Correction{high ? n + 24 : n, int(v)};
}

namespace {

// A subclass because 单路校正 computes its correction from the shown reading and its group's range (correct).
class Iso24Panel final : public Panel {
    // Every refusal in correct() ends here as a critical message titled 错误提示.
    void refuse(const QString &text)
    {
        m_prompter.message(window(), Prompter::Icon::Critical, QvTr::tr("错误提示"), text);
    }

public:
    explicit Iso24Panel(Context &ctx) : Panel(ctx, iso24())
    {
        // The phase section is inactive on this window, so Check_Phase is relabelled "手动" and
        // serves as correct()'s switch to a typed correction value.
        find<ui::CheckBox>(QStringLiteral("Check_Phase"))->setText(QvTr::tr("手动"));
        model().setInputCaption(QStringLiteral("checkoutsendtxt"), QvTr::tr("调试命令发送框:"));
    }

protected:
    // Comfzjz of this window computes its correction from the display.
    QCoro::Task<void> correct() override
    {
        // The panel may be destroyed during the exchange, so the guard is checked before emitting.
        QPointer<Iso24Panel> self(this);
        // The channel: 1-24, or 25-48 (the "reading high" codes) typed with "手动".
        const Operand channel = wholeOperand(*this, QStringLiteral("checkoutsendtxt"), 1, 48);
        if (!channel.value) {
            refuse(channel.refusal);
            co_return;
        }
        const int n = *channel.value;
        int code = n, value = 0;
        // In manual mode the typed channel number is sent as the code unchanged, so 25-48 go out
        // as the "reading high" codes with the Txt_Phase value.
        if (find<ui::CheckBox>(QStringLiteral("Check_Phase"))->isChecked()) {
            const Operand typedValue = wholeOperand(*this, QStringLiteral("Txt_Phase"), 0, 65535);
            if (!typedValue.value) {
                refuse(typedValue.refusal);
                co_return;
            }
            value = *typedValue.value;
        } else {
            // Numbers 25-48 are the "reading high" codes: only typed with "手动".
            if (n > 24) {
                refuse(QvTr::tr("第%1路无法由显示值计算修正值，请勾选“手动”并输入修正值！").arg(n));
                co_return;
            }
            // The correction is the difference between a reading shown and the group's range: a
            // channel without a reading yet, or a group without a range, gives none (channels 1,
            // 5, 9, 13, 17 and 21 take none at all).
            double reading = 0, range = 0;
            if ((n - 1) % 4 != 0) {
                // The range must be a whole number from 1 to 65535. Channels 1-12 take it from
                // Text1(0) and 13-24 from Text1(1).
                const Operand r = wholeOperand(*this, n <= 12 ? QStringLiteral("Text1(0)") : QStringLiteral("Text1(1)"), 1, 65535);
                if (!r.value) {
                    refuse(r.refusal);
                    co_return;
                }
                range = *r.value;
                bool isNumber = false;
                // The C locale makes '.' the decimal point whatever the system locale is. Trimming
                // keeps padding spaces from failing the parse. An empty box fails the parse and is
                // refused.
                reading = QLocale::c().toDouble(shown(QStringLiteral("Text3(%1)").arg(n)).trimmed(), &isNumber);
                if (!isNumber) {
                    refuse(QvTr::tr("第%1路没有读数，请先读数再校正！").arg(n));
                    co_return;
                }
            }
            const auto c = iso24Correction(n, reading, range);
            // For these channels a missing result only happens when the gap exceeds 65535.
            if (!c) {
                refuse(QvTr::tr("第%1路无法由显示值计算修正值，请勾选“手动”并输入修正值！").arg(n));
                co_return;
            }
            code = c->code;
            value = c->value;
        }
        // When there is no address, correct() returns without a prompt of its own.
        const auto addr = address();
        if (!addr)
            co_return;
        // The frame carries 0x1A, the code, then the value's high and low bytes. Example: code 26
        // with value 300 gives 1A 1A 01 2C. The echo names the typed channel n, not the code.
        const Shown s{.frame = frame::calibration(*addr, ops({0x1A, code, value >> 8, value & 0xFF})),
                      .await = 5,
                      .limitMs = 13000,
                      .echo = decode::blankNumber(*addr) + QvTr::tr(" 1A  =>第%1路返回:").arg(n),
                      .form = HexForm::LeadingBlank,
                      .count = Count::Add};
        co_await exchangeShown(*this, s);
        if (self)
            emit commandFinished(QStringLiteral("Comfzjz"));
    }
};

// ---------------------------------------------------------------------------------------------
// frmDcIso24A

Description iso24A(const QString &model)
{
    // The layout is chosen once, from the model the constructor passes in.
    const bool all24 = model == kModel24;
    Description d;
    d.name = QStringLiteral("frmDcIso24A");
    d.caption = QvTr::tr("QV-55767A/55967A/55791A/56757A 24路/10直流全隔离产品测试窗口");
    d.ranges.boxes = groupRanges(QvTr::tr("电压量程:"), QvTr::tr("1-24路电流量程:"), QStringLiteral("200"), QStringLiteral("5"));
    d.ranges.notes = {kRangeHint()};
    Block a;
    a.count = 24;
    a.limitMs = 1000;
    // On the 24-channel model, register r goes to box r+2, so box 1 stays unused, and every
    // channel scales by the current range. Otherwise register 0 is the total voltage in box 1,
    // scaled by Text1(0), and registers 1-20 go to boxes 2-21. Both layouts read 24 registers.
    if (all24) {
        for (int r = 0; r < 24; ++r)
            a.fields.append(unsignedReading(r, r + 2, QStringLiteral("Text1(1)"), 10000, QvTr::tr("%1路:").arg(r + 1)));
    } else {
        a.fields.append(unsignedReading(0, 1, QStringLiteral("Text1(0)"), 10000, QvTr::tr("总电压:")));
        for (int r = 1; r <= 20; ++r)
            a.fields.append(unsignedReading(r, r + 1, QStringLiteral("Text1(1)"), 10000, QvTr::tr("%1路:").arg(r)));
    }
    d.blocks = {a};
    ChannelBox box;
    box.buttons = channelButtons(12, 12);
    d.debugBox = box;
    d.phase = PhaseSection{Mode::Never, {}};
    d.inputs = {kTxtPhase()};
    Command range;
    range.name = QStringLiteral("Command5");
    range.caption = QvTr::tr("量程写入");
    range.mode = Mode::Always;
    range.holdsTimer = true;
    range.send = Action([](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        // The guard is on the root widget. After the exchange, a destroyed window ends the action
        // with false and no message.
        QPointer<ui::Widget> self(host.root());
        const auto ranges = rangeOperands(host, QStringLiteral("Text1(0)"), QStringLiteral("Text1(1)"));
        // The address is looked up only after both ranges pass, so a refused range stops the
        // action before any address lookup.
        const auto addr = ranges ? host.address() : std::nullopt;
        if (!addr)
            co_return false;
        Session &s = host.session();
        // Session's UPProduct selects the register: 1 writes the pair at 0x00F3, any other value
        // at 0x0053.
        const auto reg = std::uint16_t(s.UPProduct == 1 ? 0x00F3 : 0x0053);
        // Voltage goes first and current second, matching the order of the two range boxes.
        const QList<std::uint16_t> values{ranges->voltage, ranges->current};
        const Request write{.frame = frame::writeMultiple(*addr, reg, values), .discard = true, .await = 8, .limitMs = 200,
                            .accept = Accept::AtLeast};
        const Reply r = co_await host.bus().exchange(write);
        if (!self)
            co_return false;
        // Any reply of 8 or more bytes counts as success. Only then are the ranges taken over by
        // the panel through rangesTaken.
        if (r.size() >= 8) {
            rangesTaken(host, *ranges);
            host.prompter().message(host.window(), Prompter::Icon::Information, QvTr::tr("成功!"), QvTr::tr("模块配置成功!"));
            co_return true;
        }
        // A module that refused the write says why.
        const QString why = r.failure == Failure::Exception ? QLatin1Char('\n') + r.describe() : QString();
        host.prompter().message(host.window(), Prompter::Icon::Critical, QvTr::tr("失败!"), QvTr::tr("模块配置失败!") + why);
        co_return false;
    });
    d.commands = {
        calCommand(QStringLiteral("comi"), QvTr::tr("零点调试1"), ops({0x0A, 0x30, 0x52, 0x53}), 38, 13000, Echo::Address,
                   QStringLiteral(" 0A 30 =>")),
        calCommand(QStringLiteral("Comv"), QvTr::tr("零点调试2"), ops({0x0A, 0x31, 0x52, 0x53}), 38, 13000, Echo::Address,
                   QStringLiteral(" CE 0A 31 =>")),
        calCommand(QStringLiteral("comzbzj"), all24 ? QvTr::tr("额定值校正1") : QvTr::tr("额定值校正1-10"),
                   ops({0x1A, 0x32, 0x52, 0x53}), 38, 13000, Echo::Address, QStringLiteral(" 1A 32 =>"), kRated()),
        calCommand(QStringLiteral("Command10"), all24 ? QvTr::tr("额定值校正2") : QvTr::tr("额定值校正11-20"),
                   ops({0x1A, 0x33, 0x52, 0x53}), 38, 13000, Echo::Byte2, QStringLiteral(" 1A 33 =>"), kRated()),
        initialPhase(),
        range,
    };
    d.linear = LinearPoints{};
    return d;
}

// A subclass because 单路校正 takes only a channel of the module's own (correct).
class Iso24APanel final : public Panel {
public:
    // The model is read when the panel is built, so a later change of CurrentModel does not alter
    // this panel's layout.
    explicit Iso24APanel(Context &ctx) : Panel(ctx, iso24A(ctx.session->CurrentModel))
    {
        model().setInputCaption(QStringLiteral("checkoutsendtxt"), QvTr::tr("调试命令发送框:"));
    }

protected:
    // CE 1A n 52 53 for a channel 1-24 typed as a whole number; the echo " 1A  =>" and the box's
    // text, then up to five reply bytes, their count added to Labfhzj.
    QCoro::Task<void> correct() override
    {
        QPointer<Iso24APanel> self(this);
        // The address is asked for only when the typed channel is valid.
        const auto channel = typedChannel(*this, 24);
        const auto addr = channel ? address() : std::nullopt;
        if (!addr)
            co_return;
        const Shown s{.frame = frame::calibration(*addr, ops({0x1A, *channel, 0x52, 0x53})),
                      .await = 5,
                      .limitMs = 13000,
                      .echo = decode::blankNumber(*addr) + QStringLiteral(" 1A  =>") + find<ui::LineEdit>(QStringLiteral("checkoutsendtxt"))->text(),
                      .form = HexForm::LeadingBlank,
                      .count = Count::Add};
        co_await exchangeShown(*this, s);
        if (self)
            emit commandFinished(QStringLiteral("Comfzjz"));
    }
};

// ---------------------------------------------------------------------------------------------
// frmDcIso12

Description iso12()
{
    Description d;
    d.name = QStringLiteral("frmDcIso12");
    d.caption = QvTr::tr("QV-5597 12路全隔离直流产品测试窗口");
    // Polling runs every 100 ms.
    d.intervalMs = 100;
    d.counters.second = true;
    d.modes.start = ModeSection::None;
    // Option4 is the reading mode, flagged true, and afterLoad checks it on load.
    d.modes.more = {{QStringLiteral("Option3"), QvTr::tr("停止读数,开始修改"), false},
                    {QStringLiteral("Option4"), QvTr::tr("开始读数,停止修改"), true}};
    d.ranges.boxes = {{QStringLiteral("Text1"), QvTr::tr("1-6计算数据:"), QStringLiteral("5"), RangeBox::FromVoltage},
                      {QStringLiteral("Text2"), QvTr::tr("7-12计算数据:"), QStringLiteral("5"), RangeBox::FromCurrent}};
    // Channels 1-6 scale by Text1 and 7-12 by Text2, in both the polarity block and the resolution
    // block.
    auto range = [](int c) { return c < 6 ? QStringLiteral("Text1") : QStringLiteral("Text2"); };
    // The first read asks for 24 registers and waits for their whole reply (53 bytes).
    Block polar;
    // Each of the 12 channels reads register c of this block into box c, as a signed value with
    // divisor 100000 shown with five decimals.
    polar.start = 0x0036;
    polar.count = 24;
    polar.limitMs = 5000;
    polar.successCounter = QStringLiteral("Labtx1");
    for (int c = 0; c < 12; ++c)
        polar.fields.append(signedReading(c, c, range(c), 100000, Form::Fixed5, QvTr::tr("极性%1:").arg(c + 1)));
    // The fine block's 12 registers fill boxes 12-23, one per channel, from the same two ranges.
    Block fine;
    fine.start = 0x0000;
    fine.count = 12;
    fine.limitMs = 3000;
    fine.successCounter = QStringLiteral("Labtx1");
    for (int c = 0; c < 12; ++c)
        fine.fields.append(unsignedReading(c, 12 + c, range(c), 10000, QvTr::tr("%1路:").arg(c + 1)));
    // The raw converter values: two registers per channel, high word first, two's complement.
    Block raw;
    raw.start = 0x2000;
    raw.count = 24;
    raw.limitMs = 5000;
    raw.successCounter = QStringLiteral("Labtx1");
    for (int c = 0; c < 12; ++c) {
        // Channel c takes register pair 2c and 2c+1 into box 24+c. Example: 0xFFFF then 0xFFFE
        // form 0xFFFFFFFE, which is shown as -2, with divisor 1 and no decimals.
        Field f = field(2 * c, 24 + c, QStringLiteral("AD%1:").arg(c + 1));
        f.rule = Rule::Signed32;
        f.divisor = 1;
        f.form = Form::Integer;
        f.minus = true;
        raw.fields.append(f);
    }
    // The three blocks are listed in this order: polarity, fine, raw. All three count successes in
    // Labtx1.
    d.blocks = {polar, fine, raw};
    d.debugBox = NoDebugBox{};
    // Texta starts at 10, with "%" as its unit and LabTexta as its label.
    d.inputs = {{QStringLiteral("Texta"), QvTr::tr("零点值写入值:"), QStringLiteral("10"), QStringLiteral("%"), QStringLiteral("LabTexta")}};
    d.notes = {QvTr::tr("极性十万分之一: 1-12   万分之一分辨率: 13-24   AD原始数值: 25-36")};
    Command zero = shownWrite(
        QStringLiteral("Command25"), QvTr::tr("零点屏蔽设定"), 0x00EE,
        [](PanelHost &host) -> std::optional<int> {
            // Only a whole number from 0 to 65535 is accepted. Anything else is shown as an
            // information prompt, and no value is returned.
            const Operand o = wholeOperand(host, QStringLiteral("Texta"), 0, 65535);
            if (!o.value) {
                host.prompter().message(host.window(), Prompter::Icon::Information, QvTr::tr("提示"), o.refusal);
                return std::nullopt;
            }
            return int(*o.value);
        },
        8, 13000, QStringLiteral(" 00 EE=>"), QvTr::tr("你确定要更新RS485是否主动上传吗？按ENTER确认"), QvTr::tr("更新是否主动上传"));
    d.commands = {
        calCommand(QStringLiteral("Command11"), QvTr::tr("额定值校准"), ops({0x1A, 0x32, 0x52, 0x53}), 8, 25000, Echo::Address,
                   QStringLiteral(" CE 1A 32 52 53=>"), kRated()),
        calCommand(QStringLiteral("comi"), QvTr::tr("零点调试"), ops({0x0A, 0x30, 0x52, 0x53}), 8, 25000, Echo::Address,
                   QStringLiteral(" 30 1A=>")),
        zero,
        energyClearPacked(QStringLiteral("Command4")),
    };
    d.portToggle = PortToggle{QStringLiteral("Command16"), Mode::Always};
    // The mode options follow the port.
    d.afterLoad = [](Panel &p) -> QCoro::Task<void> {
        // Checking Option4 before following the port makes reading the mode the window starts in.
        p.find<ui::RadioButton>(QStringLiteral("Option4"))->setChecked(true);
        followPort(p, QStringLiteral("Command16"));
        co_return;
    };
    return d;
}

} // namespace

// frmDcIso12 needs no subclass, so it is built as a plain Panel from its description. The two
// 24-channel windows use their own correct().
void registerIsolatedPanels()
{
    registerPanel(QStringLiteral("frmDcIso24"), [](Context &ctx) -> Panel * { return new Iso24Panel(ctx); });
    registerPanel(QStringLiteral("frmDcIso24A"), [](Context &ctx) -> Panel * { return new Iso24APanel(ctx); });
    registerPanel(QStringLiteral("frmDcIso12"), [](Context &ctx) -> Panel * { return new Panel(ctx, iso12()); });
}

} // namespace qv::dc
