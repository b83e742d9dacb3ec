/*
 * Builds the command, field and channel-button descriptions that the AC panels share. cmd wraps a
 * CalFrame in a Command, and frameOf reaches back into that frame so builders such as initialPhase
 * can set operand details after construction. echoedWrite stores a coroutine Action instead of a
 * frame. That Action reads the host's address, shows the request line, exchanges the built frame
 * on the bus, then appends and counts the reply.
 */
#include "panels/ac/common.h"
#include "panels/common/commands.h"
#include "panels/common/counters.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/host.h"
#include "base/tr.h"
#include <QPointer>
#include "panels/common/ui.h"

namespace qv::ac {

QString kRangeHint() { return QvTr::tr("请在文本框中输入实际量程(量程值详见产品标签)"); }
QString kRated() { return QvTr::tr("你确定要校准额定值吗？按ENTER确认"); }
QString kClearEnergy() { return QvTr::tr("你确定要将电量清零吗？按ENTER确认"); }

Command cmd(const QString &name, const QString &caption, QByteArray op, Echo echo, const QString &echoText, int await, int limitMs,
            HexForm form, bool addCount, const QString &confirm)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.confirm = confirm;
    c.send = CalFrame{.op = std::move(op),
                      .echo = echo,
                      .echoText = echoText,
                      .await = await,
                      .limitMs = limitMs,
                      .form = form,
                      .addCount = addCount};
    return c;
}

// Valid only on commands whose send holds a CalFrame, as cmd builds them; on an Action-based
// command such as echoedWrite's, std::get throws std::bad_variant_access.
CalFrame &frameOf(Command &c) { return std::get<CalFrame>(c.send); }

Command inert(const QString &name, const QString &caption)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.mode = Mode::Never;
    return c;
}

Command initialPhase()
{
    Command c = cmd(QStringLiteral("Command7"), QvTr::tr("置初始相位值"), ops({0x1A, 0x37, 0x00, 0x53}), Echo::None, {}, 8, 500);
    // Index 2 is the 0x00 byte between 0x37 and 0x53.
    frameOf(c).operandAt = 2;
    frameOf(c).operandBox = QStringLiteral("Txt_Phase");
    return c;
}

InputBox kTxtPhase() { return InputBox{QStringLiteral("Txt_Phase"), QvTr::tr("初始相位值:"), QStringLiteral("20")}; }

const PhaseSection kPhaseUnused{Mode::Never, {}};

ChannelBox channelBox(QList<ChannelButton> buttons, SingleChannel single)
{
    ChannelBox b;
    b.buttons = std::move(buttons);
    b.single = single;
    return b;
}

QList<ChannelButton> channelButtons(int voltage, int current)
{
    QList<ChannelButton> l;
    // Example: channelButtons(2, 1) gives ComV1 "1", ComV2 "2", then ComI1 "13"; current numbers
    // always start at 13, whatever the voltage count.
    for (int i = 1; i <= voltage; ++i)
        l.append({QStringLiteral("ComV%1").arg(i), QString::number(i), QString::number(i)});
    for (int i = 1; i <= current; ++i)
        l.append({QStringLiteral("ComI%1").arg(i), QString::number(12 + i), QString::number(12 + i)});
    return l;
}

QList<Insert> groupMarks() { return {{25, QvTr::tr(" 2路=>")}, {49, QvTr::tr(" 3路=>")}, {73, QvTr::tr(" 4路=>")}}; }
QList<Insert> threeBlanks() { return {{12, QStringLiteral("   ")}, {24, QStringLiteral("   ")}, {36, QStringLiteral("   ")}}; }

Field energy32(int reg, int box, const QString &label)
{
    Field f = field(reg, box, label);
    f.rule = Rule::Unsigned32;
    // Example: a raw 123456 divided by 1000 and shown in Fixed4 form reads 123.4560.
    f.divisor = 1000;
    f.form = Form::Fixed4;
    return f;
}

Command echoedWrite(const QString &name, const QString &caption, Mode mode, std::function<QByteArray(std::uint8_t)> frame,
                    const QString &echo, int await, int limitMs, const QString &confirm, const QString &confirmTitle)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.mode = mode;
    c.confirm = confirm;
    if (!confirmTitle.isEmpty())
        c.confirmTitle = confirmTitle;
    c.send = Action([frame, echo, await, limitMs](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        // The guard tracks the root widget across the co_await; if the window is destroyed
        // meanwhile, self becomes null and the host is not touched again.
        QPointer<ui::Widget> self(host.root());
        const auto addr = host.address();
        // Without an address nothing is sent and the display is left unchanged.
        if (!addr)
            co_return false;
        const Request write{.frame = frame(*addr), .discard = true, .await = await, .limitMs = limitMs, .accept = Accept::NotEmpty};
        // The request is shown before the exchange, so it stays even when no reply arrives.
        host.display().set(decode::blankNumber(*addr) + echo);
        const Reply r = co_await host.bus().exchange(write);
        if (!self)
            co_return false;
        if (r.bytes.isEmpty())
            co_return false; // the request line stays
        Counters &counters = host.counters();
        // The reply size is counted even when the module refused the write.
        counters.bump(QStringLiteral("Labfhzj"), r.size());
        host.display().append(showReply(r.bytes, HexForm::LeadingBlank));
        // A module that refused the write says why.
        if (!r.ok)
            host.display().append(QLatin1Char(' ') + r.describe());
        co_return r.ok;
    });
    return c;
}

} // namespace qv::ac
