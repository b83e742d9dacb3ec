/*
 * Builds the power-meter panels' field descriptions, their device commands and the Meter panel's
 * phase calibration. The field helpers take the generic `field`, `scaled` and `signedScaled`
 * results and add a unit, a divisor or range scaling. Each command factory returns a `Command`
 * whose `send` coroutine reads operands from named text boxes, looks up the module address and
 * exchanges a frame over the host's bus. It then updates the `Labfhzj` counter, the display and
 * the message boxes, and re-checks a `QPointer` to the root widget after each await. `Meter` sends
 * `ComPhaseAngle` presses to a single-channel adjust, an automatic run over all channels or the
 * base `Panel`. The automatic run shares `m_autoRunning`, `m_stopAsked` and `m_autoCaption` with
 * `phaseAngle`, which uses them to stop a run in progress.
 */
#include "panels/power/common.h"

namespace qv::power {

namespace {
// Takes the field by value and returns the changed copy, so the builders below can chain it
// directly onto `scaled`.
Field withUnit(Field f, const QString &unit)
{
    f.unit = unit;
    return f;
}
} // namespace

Field voltage(int reg, int box, const QString &label, const Ranges &r)
{
    // Scaled by the voltage range alone; `current` below is the same with the current range and
    // unit A.
    return withUnit(scaled(reg, box, r.voltage, label), QStringLiteral("V"));
}

Field current(int reg, int box, const QString &label, const Ranges &r)
{
    return withUnit(scaled(reg, box, r.current, label), QStringLiteral("A"));
}

Field frequency(int reg, int box, const QString &label)
{
    // A frequency takes no range scaling, only the fixed divisor of 100.
    Field f = field(reg, box, label);
    f.divisor = 100;
    f.unit = QStringLiteral("Hz");
    return f;
}

Field power(int reg, int box, const QString &label, const Ranges &r)
{
    // Signed, and scaled by both the voltage and the current range.
    Field f = signedScaled(reg, box, {r.voltage, r.current}, label);
    f.keepColorWhenNegative = true;
    // Range volts times range amps: watts, or var and VA for the reactive and apparent powers.
    const bool reactive = label.startsWith(QLatin1Char('Q')) || label.contains(QStringLiteral("无功"));
    const bool apparent = label.startsWith(QLatin1Char('S')) || label.contains(QStringLiteral("视在"));
    f.unit = reactive ? QStringLiteral("var") : apparent ? QStringLiteral("VA") : QStringLiteral("W");
    return f;
}

Field powerFactor(int reg, int box, const QString &label)
{
    // An empty range list: the power factor is signed but not range-scaled.
    Field f = signedScaled(reg, box, {}, label);
    f.keepColorWhenNegative = true;
    return f;
}

// Kind A scales by both ranges and divides by 1000 × 3600 = 3,600,000; any other kind divides by
// 1000 alone. Both kinds are marked to update on every tick and are shown with `Fixed4`.
Field energy(Energy kind, int reg, int box, const QString &label, const Ranges &r)
{
    Field f = field(reg, box, label);
    f.rule = Rule::Energy;
    f.form = Form::Fixed4;
    f.everyTick = true;
    if (kind == Energy::A) {
        f.ranges = {r.voltage, r.current};
        f.divisor = 1000.0 * 3600;
    } else {
        f.divisor = 1000;
    }
    // The `var` test ignores case, so "kVar" or "VAR" also gives kvarh; any other label gives kWh.
    f.unit = label.contains(QStringLiteral("var"), Qt::CaseInsensitive) || label.contains(QStringLiteral("无功"))
        ? QStringLiteral("kvarh")
        : QStringLiteral("kWh");
    return f;
}

} // namespace qv::power

// ---------------------------------------------------------------------------------------------

#include "bus/frame.h"
#include "bus/hexlog.h"
#include "core/prompter.h"
#include "core/session.h"
#include "panels/common/calibration.h"
#include "panels/common/commands.h"
#include "panels/common/counters.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QLocale>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace qv::power {

// These are functions rather than stored strings, so each call goes through `QvTr::tr` at the time
// it is used.
QString kRangeHint() { return QvTr::tr("请在文本框中输入实际量程(量程值详见产品标签)"); }
QString kRangeNote() { return QvTr::tr("注:量程参数请对照产品标签上的输入量程填入"); }
QString kRated() { return QvTr::tr("你确定要校准额定值吗？按ENTER确认"); }
QString kAngle60() { return QvTr::tr("请输入电压电流的满量程,相位角在60度时调试校准！"); }
QString kAngle45() { return QvTr::tr("请输入电压电流的满量程,相位角在45度时调试校准！"); }

// Name of the debug command send box, from which `singlePhase` and `autoPhase` read the channel
// number.
const QString kBox = QStringLiteral("checkoutsendtxt");

// Fills `%1` with 1 to n. For example, ("U%1", 3) gives U1, U2, U3, and n of 0 or less gives an
// empty list.
QStringList numbered(const QString &pattern, int n)
{
    QStringList l;
    for (int k = 1; k <= n; ++k)
        l.append(pattern.arg(k));
    return l;
}

// Registers and boxes advance together from their starts. For example, reg 10, box 20 and two
// labels give fields at (10, 20) and (11, 21).
QList<Field> factors(int reg, int box, const QStringList &labels)
{
    QList<Field> l;
    for (int k = 0; k < labels.size(); ++k)
        l.append(powerFactor(reg + k, box + k, labels[k]));
    return l;
}

// The value must lie in [min, max]. The refusal box appears only when `tell` is set, but a refusal
// returns nullopt either way.
std::optional<int> typedWhole(PanelHost &host, const QString &box, const QString &caption, int min, int max, const QString &outside,
                              bool tell)
{
    const Operand o = wholeOperand(host, box, min, max, outside, caption);
    if (!o.value && tell)
        host.prompter().message(host.window(), Prompter::Icon::Critical, QvTr::tr("错误提示"), o.refusal);
    return o.value ? std::optional<int>(*o.value) : std::nullopt;
}

void tellNotTaken(PanelHost &host, const QString &caption, const Reply &r)
{
    host.prompter().message(host.window(), Prompter::Icon::Critical, caption, r.describe());
}

QString failedBecause(const QString &message, const Reply &r)
{
    // An empty reply (nothing came back) gives the plain message; otherwise the reply's
    // description goes on a new line.
    return r.bytes.isEmpty() ? message : message + QLatin1Char('\n') + r.describe();
}

namespace {

QString shown(const QByteArray &bytes, Shown form)
{
    // Maps each display form to its hexlog layout; a value outside the three cases yields an empty
    // string.
    switch (form) {
    case Shown::Packed: return hexlog::packed(bytes);
    case Shown::Blanked: return hexlog::leadingBlank(bytes);
    case Shown::Trailed: return hexlog::spaced(bytes);
    }
    return {};
}

// One exchange of a register command: the reply (whatever came) shown and counted.
QCoro::Task<Reply> exchangeShown(PanelHost &host, QByteArray frame, int await, int limitMs, Shown form, int showAtMost = 8,
                                 bool countNothing = true)
{
    // Taken before the await: if the panel is gone when the reply arrives, the reply is returned
    // without touching the counters or the display.
    QPointer<ui::Widget> self(host.root());
    const Request request{.frame = frame, .discard = true, .await = await, .limitMs = limitMs, .accept = Accept::NotEmpty};
    const Reply r = co_await host.bus().exchange(request);
    if (!self)
        co_return r;
    // With `countNothing` false, the counter keeps its old value when nothing came back;
    // `rangeSwitch` relies on this.
    if (countNothing || !r.bytes.isEmpty())
        host.counters().set(QStringLiteral("Labfhzj"), r.size());
    // At most `showAtMost` bytes are shown (8 by default, 64 for reset). The `Trailed` form
    // appends to the display; the other forms replace it.
    if (!r.bytes.isEmpty()) {
        const QString text = shown(r.bytes.left(showAtMost), form);
        if (form == Shown::Trailed)
            host.display().append(text);
        else
            host.display().set(text);
    }
    co_return r;
}

Command action(const QString &name, const QString &caption, Mode mode, Action a)
{
    // Only name, caption, mode and send are set; every other command field keeps its default.
    Command c;
    c.name = name;
    c.caption = caption;
    c.mode = mode;
    c.send = std::move(a);
    return c;
}

} // namespace

Command cal(const QString &name, const QString &caption, QByteArray op, int await, int limitMs, Echo echo, const QString &echoText,
            HexForm form, bool addCount, const QString &confirm)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.confirm = confirm;
    // The command carries the calibration frame description as data rather than as a coroutine,
    // and the mode is left at its default.
    c.send = CalFrame{.op = std::move(op), .echo = echo, .echoText = echoText, .await = await, .limitMs = limitMs, .form = form,
                      .addCount = addCount};
    return c;
}

Command initialPhase()
{
    return action(QStringLiteral("Command7"), QvTr::tr("置初始相位值"), Mode::Debug, [](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        QPointer<ui::Widget> self(host.root());
        // A code from 0 to 255 must be typed first; the address is looked up only when the code
        // was accepted, and either failure ends the command with false.
        const auto code = typedWhole(host, QStringLiteral("Txt_Phase"), txtPhase({}).caption, 0, 255);
        const auto addr = code ? host.address() : std::nullopt;
        if (!addr)
            co_return false;
        const QByteArray frame = frame::calibration(*addr, ops({0x1A, 0x37, *code, 0x53}));
        const Request request{.frame = frame, .discard = true, .await = 8, .limitMs = 500, .accept = Accept::NotEmpty};
        const Reply r = co_await host.bus().exchange(request);
        // Unlike `exchangeShown`, an empty reply leaves both the display and the counter
        // untouched. Any non-empty reply counts as success without looking at `r.ok`.
        if (!self || r.bytes.isEmpty())
            co_return false;
        host.display().append(showReply(r.bytes.left(8), HexForm::Spaced));
        host.counters().set(QStringLiteral("Labfhzj"), r.size());
        co_return true;
    });
}

InputBox txtPhase(const QString &defaultText) { return {QStringLiteral("Txt_Phase"), QvTr::tr("初始相位值:"), defaultText}; }

Command clearEnergy(quint16 reg, int await, bool single)
{
    Command c = action(QStringLiteral("Command4"), QvTr::tr("电量清零"), Mode::Always,
                       [reg, await, single](CommandRunner &run) -> QCoro::Task<bool> {
                           PanelHost &host = run.host();
                           QPointer<ui::Widget> self(host.root());
                           const auto addr = host.address();
                           if (!addr)
                               co_return false;
                           // Writes a single 0 at `reg`, either as a single-register write or as a
                           // multiple write of one value.
                           const QByteArray frame = single ? frame::writeSingle(*addr, reg, 0) : frame::writeMultiple(*addr, reg, {0});
                           const Reply r = co_await exchangeShown(host, frame, await, 500, Shown::Packed);
                           if (!self)
                               co_return false;
                           // Runs after every exchange, answered or not, so the bus is open for
                           // whatever runs next.
                           if (!host.bus().isOpen())
                               host.bus().open();
                           // Silence only returns false; a refusal box appears only when the
                           // module answered and did not accept.
                           if (!r.ok && !r.bytes.isEmpty())
                               tellNotTaken(host, QvTr::tr("电量清零"), r);
                           co_return r.ok;
                       });
    // The command is marked as holding the timer; `resetModule` below does the same.
    c.holdsTimer = true;
    return c;
}

Command resetModule(bool extended)
{
    Command c = action(QStringLiteral("Command8"), QvTr::tr("复位"), Mode::Always,
                       [extended](CommandRunner &run) -> QCoro::Task<bool> {
                           PanelHost &host = run.host();
                           QPointer<ui::Widget> self(host.root());
                           const auto addr = host.address();
                           if (!addr)
                               co_return false;
                           // Extended form: 0xFE, then the address as a 16-bit number, then the write.
                           const QByteArray frame = extended
                               ? frame::raw(0xFE, 0x00, QByteArray(1, char(*addr)) + QByteArray::fromHex("1000820001020000"))
                               : frame::writeMultiple(*addr, 0x0082, {0});
                           // A reset reply may be long, so up to 64 bytes are shown instead of the
                           // usual 8.
                           const Reply r = co_await exchangeShown(host, frame, 8, 1000, Shown::Blanked, 64);
                           if (!self)
                               co_return false;
                           if (!host.bus().isOpen())
                               host.bus().open();
                           if (!r.ok && !r.bytes.isEmpty())
                               tellNotTaken(host, QvTr::tr("复位"), r);
                           co_return r.ok;
                       });
    c.holdsTimer = true;
    return c;
}

namespace {
QString rangeSwitchCaption() { return QvTr::tr("量程切换(1:五分之一量程,0:额定量程):"); }
} // namespace

Command rangeSwitch()
{
    return action(QStringLiteral("Command5"), QvTr::tr("量程切换"), Mode::Always, [](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        QPointer<ui::Widget> self(host.root());
        host.prompter().message(host.window(), Prompter::Icon::Information, QvTr::tr("调试错误提示"),
                                QvTr::tr("量程切换在以下文本框中输入1时代表切换为小电流测量，此时量程为额定量程的五分之一；"
                                               "在文本框中输入0切换为原额定量程！"));
        // `self` is checked again after the message box and before any text box is read.
        if (!self)
            co_return false;
        // 1 or 0 and nothing else: the window tells no other setting.
        const auto n = typedWhole(host, QStringLiteral("Text7"), rangeSwitchCaption(), 0, 1, QvTr::tr("请在文本框中输入1或0！"));
        const auto addr = n ? host.address() : std::nullopt;
        if (!addr)
            co_return false;
        const QByteArray frame = frame::writeSingle(*addr, 0x004F, static_cast<std::uint16_t>(*n));
        // Labfhzj counts a reply that came; the current range box follows a switch the module took.
        const Reply r = co_await exchangeShown(host, frame, 8, 500, Shown::Trailed, 8, false);
        if (!self)
            co_return false;
        if (!r.ok) {
            if (!r.bytes.isEmpty())
                tellNotTaken(host, QvTr::tr("量程切换"), r);
            co_return false;
        }
        // Runs only after the module accepted the switch. Switching to 1 divides Text2 by 5 and
        // switching to 0 multiplies it by 5, so "10" becomes "2" and back to "10".
        if (auto *text2 = host.controls().find<ui::LineEdit>(QStringLiteral("Text2")))
            text2->setText(decode::shortest(*n == 1 ? host.number(QStringLiteral("Text2")) / 5 : host.number(QStringLiteral("Text2")) * 5));
        co_return true;
    });
}

Command writeRanges(const QString &name, const QString &caption, quint16 start, int extendedStart)
{
    return action(name, caption, Mode::Always, [start, extendedStart](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        QPointer<ui::Widget> self(host.root());
        // Voltage and current come from Text1 and Text2. The address is only looked up when both
        // are accepted.
        const auto ranges = rangeOperands(host, QStringLiteral("Text1"), QStringLiteral("Text2"));
        const auto addr = ranges ? host.address() : std::nullopt;
        if (!addr)
            co_return false;
        Session &s = host.session();
        // The extended start register is used only when it is non-negative and the session's
        // `UPProduct` is 1; passing −1 always selects `start`.
        const quint16 reg = extendedStart >= 0 && s.UPProduct == 1 ? quint16(extendedStart) : start;
        const QByteArray frame = frame::writeMultiple(*addr, reg, {ranges->voltage, ranges->current});
        const Request request{.frame = frame, .discard = true, .await = 8, .limitMs = 200, .accept = Accept::NotEmpty};
        const Reply r = co_await host.bus().exchange(request);
        if (!self)
            co_return false;
        // Unlike `exchangeShown`, the counter is set even when nothing came back.
        host.counters().set(QStringLiteral("Labfhzj"), r.size());
        if (r.ok) {
            // The accepted ranges are handed on only on success, before the success box.
            rangesTaken(host, *ranges);
            host.prompter().message(host.window(), Prompter::Icon::Information, QvTr::tr("成功!"), QvTr::tr("模块配置成功!"));
        } else
            host.prompter().message(host.window(), Prompter::Icon::Critical, QvTr::tr("失败!"),
                                    failedBecause(QvTr::tr("模块配置失败!"), r));
        co_return r.ok;
    });
}

Command relay(const QString &name, int n, quint16 reg)
{
    const QString close = QvTr::tr("继电器%1合").arg(n);
    const QString open = QvTr::tr("继电器%1分").arg(n);
    // The command's caption is the close text. The lambda captures both texts so it can compare
    // and swap the button caption.
    Command c = action(name, close, Mode::Always, [name, close, open, reg](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        const auto addr = host.address();
        if (!addr)
            co_return false;
        auto *b = host.controls().find<ui::PushButton>(name);
        // With no button found, every press is taken as a close.
        const bool closing = !b || b->text() == close;
        // The caption is the state as last commanded: the module is not read back.
        if (b)
            b->setText(closing ? open : close);
        QPointer<ui::Widget> self(host.root());
        // Closing writes 0x000F and opening writes 0x0000 to the same register.
        const QByteArray frame = frame::writeSingle(*addr, reg, closing ? 0x000F : 0x0000);
        const Reply r = co_await exchangeShown(host, frame, 8, 1000, Shown::Blanked);
        if (!self)
            co_return false;
        // A module that answered and refused did not switch: the caption goes back.
        if (!r.ok && !r.bytes.isEmpty()) {
            if (b)
                b->setText(closing ? close : open);
            tellNotTaken(host, closing ? close : open, r);
        }
        co_return r.ok;
    });
    // The relay command is marked deferred, unlike the other factories here.
    c.deferred = true;
    return c;
}

QList<ChannelButton> channelButtons(const QList<std::pair<QString, QString>> &voltage, const QList<std::pair<QString, QString>> &current)
{
    QList<ChannelButton> l;
    // Voltage buttons come first as ComV1, ComV2 and so on; current buttons are numbered again
    // from 1 as ComI1 and onward.
    for (int k = 0; k < voltage.size(); ++k)
        l.append({QStringLiteral("ComV%1").arg(k + 1), voltage[k].first, voltage[k].second});
    for (int k = 0; k < current.size(); ++k)
        l.append({QStringLiteral("ComI%1").arg(k + 1), current[k].first, current[k].second});
    return l;
}

QStringList phasePoints()
{
    // Seven phase-angle points, used as given and in this order.
    return {QStringLiteral("0 "), QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60"), QStringLiteral("135"),
            QStringLiteral("225"), QStringLiteral("315")};
}

LinearPoints powerCheck()
{
    LinearPoints l;
    l.check = LinearPoints::ThreePhase;
    // Voltages sit at registers 0, 2, 4 and currents at 1, 3, 5, each with box number register + 1
    // and an empty label.
    l.voltages = {voltage(0, 1, {}), voltage(2, 3, {}), voltage(4, 5, {})};
    l.currents = {current(1, 2, {}), current(3, 4, {}), current(5, 6, {})};
    l.phasePoints = phasePoints();
    return l;
}

// ---------------------------------------------------------------------------------------------

Meter::Meter(Context &ctx, Description d, std::optional<PhaseAdjust> single, std::optional<AutoPhase> automatic, QString phaseCaption)
    : Panel(ctx, std::move(d)), m_single(std::move(single)), m_auto(std::move(automatic))
{
    // A non-empty caption relabels the `ComPhaseAngle` button.
    if (!phaseCaption.isEmpty())
        if (auto *b = button(QStringLiteral("ComPhaseAngle")))
            b->setText(phaseCaption);
    // An automatic run on a button of its own gets its own stoppable Debug command; one named
    // `ComPhaseAngle` is instead started from `phaseAngle`.
    if (m_auto && m_auto->name != QLatin1String("ComPhaseAngle")) {
        Command c;
        c.name = m_auto->name;
        c.caption = m_auto->caption;
        c.mode = Mode::Debug;
        c.stoppable = true;
        // The action captures `this`, so it goes straight to `autoPhase` with the runner it is
        // given.
        c.send = Action([this](CommandRunner &run) { return autoPhase(run); });
        addCommand(c);
    }
}

std::optional<int> Meter::channelCode(PanelHost &host, const PhaseAdjust &a, int n, bool tell, const QString &pfText)
{
    // Refusals return nullopt in every case; the box appears only when `tell` is set.
    auto refuse = [&](const QString &title, const QString &text) -> std::optional<int> {
        if (tell)
            host.prompter().message(host.window(), Prompter::Icon::Critical, title, text);
        return std::nullopt;
    };
    // The power-factor box is offset by `pfBase`. For example, pfBase 0 and channel 2 give
    // "Text3(2)".
    const QString pfBox = QStringLiteral("Text3(%1)").arg(a.pfBase + n);
    // A null `pfText` (not merely an empty one) means the power factor must come from that box,
    // which then has to exist.
    if (n < 1 || n > a.channels || (!host.controls().find<ui::LineEdit>(pfBox) && pfText.isNull()))
        return refuse(QvTr::tr("调试错误提示"), QvTr::tr("请在调试命令发送框中输入1～%1的通道号！").arg(a.channels));
    const QString pf = pfText.isNull() ? host.shown(pfBox) : pfText;
    // With prefixes listed, the power factor text must start with one of them; an empty list
    // accepts any text.
    if (!a.precondition.isEmpty()
        && std::none_of(a.precondition.begin(), a.precondition.end(), [&](const QString &p) { return pf.startsWith(p); }))
        return refuse(QvTr::tr("调试错误提示"), a.refusal);
    auto *manual = host.controls().find<ui::CheckBox>(QStringLiteral("Check_Phase"));
    // Txt_Phase is the code itself (manual) or the neutral code: a byte either way.
    const bool typedCode = a.manual && manual && manual->isChecked();
    std::optional<int> typed;
    // When `neutral` is negative, the typed value stands in for the neutral code, so it is
    // required even without manual mode.
    if (typedCode || a.neutral < 0) {
        typed = typedWhole(host, QStringLiteral("Txt_Phase"), txtPhase({}).caption, 0, 255, {}, tell);
        if (!typed)
            return std::nullopt;
    }
    std::optional<int> code;
    if (typedCode) {
        code = *typed;
    } else {
        // The code is computed from the power factor, the reference and the neutral value.
        code = calib::phaseCode(decode::val(pf), a.reference, a.neutral >= 0 ? a.neutral : *typed);
        // `lessBy` is subtracted afterwards. For example, a computed 130 with lessBy 2 gives 128;
        // a result below 0 is refused just after.
        if (code)
            *code -= a.lessBy;
    }
    if (!code || *code < 0 || *code > 255)
        return refuse(QvTr::tr("错误提示"),
                      QvTr::tr("第%1路功率因数%2偏离%3过多，相位码超出0～255，无法进行相位调试！请检查输入信号。")
                          .arg(n)
                          .arg(pf)
                          .arg(a.reference));
    return code;
}

QCoro::Task<void> Meter::phaseAngle()
{
    // Only when the automatic run is bound to this button does a press toggle between starting and
    // stopping it.
    if (m_auto && m_auto->name == QLatin1String("ComPhaseAngle")) {
        // Pressed while the automatic run goes: the run ends before its next channel.
        if (m_autoRunning) {
            m_stopAsked = true;
            if (auto *b = button(QStringLiteral("ComPhaseAngle")))
                b->setEnabled(false);
            co_return;
        }
        auto *manual = find<ui::CheckBox>(QStringLiteral("Check_Phase"));
        // A checked manual box sends a single-channel adjust instead of a run.
        if (manual && manual->isChecked()) {
            co_await singlePhase();
            co_return;
        }
        Command c;
        c.name = m_auto->name;
        // The caption is read from the button before the run, because the run changes the button's
        // text.
        c.caption = button(c.name) ? button(c.name)->text() : QString();
        m_autoCaption = c.caption; // the button reads 停止 while the run goes
        c.stoppable = true;
        c.send = Action([this](CommandRunner &run) { return autoPhase(run); });
        // Goes through the command runner like any other command, so the runner can stop the run.
        co_await commands().run(c);
        co_return;
    }
    // With no single-channel adjust configured, the base panel's handling applies.
    if (!m_single) {
        co_await Panel::phaseAngle();
        co_return;
    }
    co_await singlePhase();
}

QCoro::Task<void> Meter::singlePhase()
{
    if (!m_single)
        co_return;
    const PhaseAdjust a = *m_single;
    // The channel must be a whole number from 1 to `channels` in the send box.
    const auto n = typedWhole(*this, kBox, QvTr::tr("调试命令发送框:"), 1, a.channels,
                              QvTr::tr("请在调试命令发送框中输入1～%1的通道号！").arg(a.channels));
    if (!n)
        co_return;
    const auto code = channelCode(*this, a, *n, true);
    if (!code)
        co_return;
    Command c;
    c.name = QStringLiteral("ComPhaseAngle");
    // The second op byte is 0x40 plus the channel, so channel 3 gives 0x43; the reply replaces
    // Text4.
    c.send = CalFrame{.op = ops({0x2A, 0x40 + *n, *code, a.lastByte}), .await = a.await, .limitMs = a.limitMs, .replaceText4 = true};
    co_await commands().run(c);
}

QCoro::Task<bool> Meter::autoPhase(CommandRunner &run)
{
    // Each await below is followed by a check of this pointer, and the run ends with false if the
    // panel is gone.
    QPointer<Meter> self(this);
    const AutoPhase a = *m_auto;
    // An empty configured caption falls back to the button text saved in `phaseAngle`.
    const QString caption = a.caption.isEmpty() ? m_autoCaption : a.caption;
    m_stopAsked = false;
    m_autoRunning = true;
    // The guard clears `m_autoRunning` on every `co_return`, early failures included, but only if
    // the meter still exists.
    struct Running {
        QPointer<Meter> meter;
        ~Running()
        {
            if (meter)
                meter->m_autoRunning = false;
        }
    } running{self};
    // The selected channel is validated with its precondition, and the refusals are shown. The
    // code computed here is not kept.
    if (a.checkSelected) {
        const auto selected = typedWhole(*this, kBox, QvTr::tr("调试命令发送框:"), 1, a.adjust.channels,
                                         QvTr::tr("请在调试命令发送框中输入1～%1的通道号！").arg(a.adjust.channels));
        if (!selected || !channelCode(*this, a.adjust, *selected, true))
            co_return false;
    }
    // Every channel's code first: a code that does not fit a byte stops the run before anything is sent.
    PhaseAdjust each = a.adjust;
    // Precondition and manual mode are dropped so that every channel's code is computed from its
    // own power factor.
    each.precondition.clear();
    each.manual = false;
    QList<int> codes;
    for (int k = 1; k <= a.channels; ++k) {
        if (a.include && !a.include(*this, k)) {
            // A −1 placeholder keeps `codes[k - 1]` aligned with channel k.
            codes.append(-1);
            continue;
        }
        // A power-factor provider supplies the text; without one, the null string makes
        // `channelCode` read the channel's box.
        const auto code = channelCode(*this, each, k, true, a.powerFactor ? a.powerFactor(*this, k) : QString());
        if (!code)
            co_return false;
        codes.append(*code);
    }
    const auto addr = address();
    if (!addr)
        co_return false;
    // Counts only included channels. For example, 3 channels with channel 2 excluded give a total
    // of 2.
    const int total = int(std::count_if(codes.begin(), codes.end(), [](int c) { return c >= 0; }));
    int done = 0;
    for (int k = 1; k <= a.channels; ++k) {
        if (codes[k - 1] < 0) {
            // A skipped last channel still adds the end marker to Text4.
            if (k == a.channels)
                setText4(QvTr::tr("校准结束") + text4());
            continue;
        }
        // Between two channels: 停止 ends the run here.
        if (m_stopAsked || run.stopRequested(a.name)) {
            m_prompter.message(window(), Prompter::Icon::Information, QvTr::tr("提示"),
                               QvTr::tr("“%1”已停止：完成 %2/%3 步。").arg(caption).arg(done).arg(total));
            co_return true;
        }
        const QByteArray frame = frame::calibration(*addr, ops({0x2A, 0x40 + k, codes[k - 1], a.adjust.lastByte}));
        const Request request{.frame = frame, .discard = true, .await = 8, .limitMs = 1000, .accept = Accept::NotEmpty};
        const Reply r = co_await m_bus.exchange(request);
        if (!self)
            co_return false;
        // A step counts as done once the exchange returns, whatever the reply held.
        ++done;
        counters().set(QStringLiteral("Labfhzj"), r.size());
        // Text4 is replaced by each reply in turn; after the last channel it is prefixed with the
        // end text.
        setText4(showReply(r.bytes.left(8), HexForm::Spaced));
        if (k == a.channels)
            setText4(QvTr::tr("校准结束") + text4());
        // The pause also follows the last channel, before the run returns.
        co_await pause(m_bus.pauseMs(1000));
        if (!self)
            co_return false;
    }
    co_return true;
}

OpCodeBox threePhaseOpCodes()
{
    OpCodeBox box;
    box.single = {6, 500, HexForm::LeadingBlank, false};
    const QStringList captions{"Ua", "Ub", "Uc", "Ia", "Ib", "Ic"};
    for (int k = 0; k < 6; ++k) {
        // Codes start at 0x6C and step by 3: k = 0 gives "6C", k = 1 gives "6F" and k = 5 gives
        // "7B", each upper-cased as two hex digits.
        const QString code = QStringLiteral("%1").arg(0x6C + 3 * k, 2, 16).toUpper();
        // Each button is named "Com" plus its code; the first three (Ua to Uc) use Text1 and the
        // last three use Text2.
        box.codes.append({QStringLiteral("Com") + code, captions[k], code, k, k < 3 ? QStringLiteral("Text1") : QStringLiteral("Text2")});
    }
    return box;
}

} // namespace qv::power
