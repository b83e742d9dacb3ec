// The acquisition panels with alarms and relays: frmAlarm6 and frmAlarm24.
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "core/prompter.h"
#include "panels/ac/common.h"
#include "panels/common/commands.h"
#include "panels/common/controls.h"
#include "panels/common/counters.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/panel.h"
#include "panels/registry.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QPointer>
#include <algorithm>
#include <optional>

namespace qv::ac {
namespace {

const QString kStatus = QStringLiteral("Label3(5)");
QString kFault() { return QvTr::tr("通讯错误!"); }
QString kGood() { return QvTr::tr("通讯正常!"); }
QString kNoSignal() { return QvTr::tr("未读到信号，校准停止"); }
QString kThresholdTitle() { return QvTr::tr("报警阀值错误"); }
QString kFunctionTitle() { return QvTr::tr("报警功能码错误"); }
// The function codes of the legend, 0 to 4, hold for every relay.
QString kFunctionRefusal() { return QvTr::tr("写入的功能代码不正确,请重新输入!功能代码范围为0-4!"); }
QString kWordRefusal() { return QvTr::tr("请输入0～65535之间的数!"); }
// The signal of a calibrated channel is taken away by hand: this many reads, 200 ms apart (a
// minute and more), before the sweep gives up waiting.
constexpr int kSignalOffTries = 300;


// A setting editor: its value box, its channel box, the first registers of its two groups and
// of its single writes (relay n at single + n), and how its value is checked (the group and the
// single writes alike).
struct Editor {
    enum Check { Threshold, Function };
    QString valueBox{};
    QString channelBox{};
    QString groupButtons[2];
    QString singleButton{};
    quint16 groupStart[2]{};
    int groupCount[2]{};
    int groupWaitMs[2]{2000, 2000};
    quint16 singleBase = 0;
    Check check = Threshold;
};

struct Member {
    int relays = 7;               // relays and channels addressed by number
    int thresholdMin = 1;         // the threshold bound the refusal message names
    int thresholdMax = 110;
    QString thresholdRefusal{};
    QStringList calibration{};    // controls that Option3 leaves as they were
    QList<Block> reads{};
    QList<Editor> editors{};
};

Field measured(int reg, int box, const QString &label, const QStringList &ranges)
{
    Field f = field(reg, box, label);
    f.ranges = ranges;
    f.form = Form::Fixed4;
    return f;
}

Field energyPair(int reg, int box, const QString &label)
{
    Field f = field(reg, box, label);
    f.rule = Rule::Energy; // top bit of the high register dropped, no sign shown
    f.divisor = 1000;
    f.form = Form::Fixed4;
    return f;
}

Field setting(int reg, int box, const QString &label)
{
    Field f = field(reg, box, label);
    f.divisor = 1;
    f.form = Form::Integer;
    return f;
}

// A read of these panels: a failure shows nothing in Text4 (the status label tells).
Block read(quint16 start, quint16 count, int limitMs, int pauseMs, Accept accept = Accept::Exactly)
{
    Block b = readBlock(start, count, limitMs, pauseMs, accept);
    b.failure = {BlockFailure::Nothing, {}};
    return b;
}

// A read of the measurements: the status label says "通讯正常!" after it, "通讯错误!" in red
// when it fails, and the given boxes are emptied then.
Block measuring(Block b, QList<int> blank)
{
    b.status = BlockStatus{kStatus, kGood(), kFault()};
    b.failure.blank = std::move(blank);
    return b;
}

QList<Field> settings(int n, int box, const QString &label) { return series(setting(0, box, {}), n, label); }

// A read of n settings (900 ms) into the boxes from `box` on: they show a red "X" when it fails;
// the status label says "通讯正常!" after it.
Block settingsRead(quint16 start, int n, int pauseMs, int box, const QString &label)
{
    Block b = read(static_cast<quint16>(start), static_cast<quint16>(n), 900, pauseMs);
    b.fields = settings(n, box, label);
    b.status = BlockStatus{kStatus, kGood(), {}};
    b.failure = {BlockFailure::MarkBoxes, QStringLiteral("X"), {}, Qt::red};
    return b;
}

// A read whose one register goes into a setting box as a whole number.
Block wordRead(Block b, const QString &box)
{
    b.wordBox = box;
    return b;
}


// ---------------------------------------------------------------------------------------------

// A subclass because Option3 leaves the calibration buttons as they were and the commands written
// in code (setting editors, relays, the calibration sweep) end in reading mode again.
// The frame of both windows: the status label instead of a clock, the setting editors, relays and
// the calibration sweep.
class AlarmPanel : public Panel {
public:
    AlarmPanel(Context &ctx, Description d, Member m) : Panel(ctx, std::move(d)), m_member(std::move(m))
    {
        setShown(kStatus, QvTr::tr("通讯正常"));
        // Option3 leaves the calibration buttons as they were: on after debug mode, off after reading.
        auto *o1 = find<ui::RadioButton>(QStringLiteral("Option1"));
        auto *o2 = find<ui::RadioButton>(QStringLiteral("Option2"));
        connect(o1, &ui::RadioButton::toggled, this, [this](bool on) {
            if (on)
                m_calibrationOn = true;
        });
        connect(o2, &ui::RadioButton::toggled, this, [this](bool on) {
            if (on)
                m_calibrationOn = false;
        });
        if (auto *o3 = find<ui::RadioButton>(QStringLiteral("Option3"))) {
            connect(o3, &ui::RadioButton::toggled, this, [this](bool on) {
                if (!on)
                    return;
                for (const QString &n : m_member.calibration)
                    if (ui::Widget *w = control(n))
                        w->setEnabled(m_calibrationOn);
            });
        }
    }

    // The setting and relay commands select reading mode when they are done.
    void backToReading()
    {
        if (auto *o3 = find<ui::RadioButton>(QStringLiteral("Option3")))
            o3->setChecked(false);
        chooseReading();
    }

protected:
    // A relay or channel number typed in `box`, 1 to the member's count; anything else is refused.
    std::optional<int> channel(const QString &box)
    {
        const Operand o = wholeOperand(*this, box, 1, m_member.relays, QvTr::tr("请输入1～%1之间的路号!").arg(m_member.relays));
        if (!o.value) {
            prompter().message(window(), Prompter::Icon::Information, QvTr::tr("提示"), o.refusal);
            return std::nullopt;
        }
        return int(*o.value);
    }

    // A 16-bit value typed in `box`; refused with a message when it is no whole number a register holds.
    std::optional<std::uint16_t> word(const QString &box)
    {
        const Operand o = wholeOperand(*this, box, 0, 65535, kWordRefusal());
        if (!o.value)
            prompter().message(window(), Prompter::Icon::Information, QvTr::tr("提示"), o.refusal);
        return o.value;
    }

    // The value an editor writes, group or single: a threshold within the member's bounds, a
    // function code of the legend. An empty box, text that is no number and a fraction are refused
    // naming the box; a number outside with the editor's own message.
    std::optional<std::uint16_t> editorValue(const Editor &e)
    {
        const bool threshold = e.check == Editor::Threshold;
        const QString outside = threshold ? m_member.thresholdRefusal : kFunctionRefusal();
        const Operand o = threshold ? wholeOperand(*this, e.valueBox, m_member.thresholdMin, m_member.thresholdMax, outside)
                                    : wholeOperand(*this, e.valueBox, 0, 4, outside);
        if (o.value)
            return o.value;
        if (o.refusal == outside)
            prompter().message(window(), Prompter::Icon::Warning, threshold ? kThresholdTitle() : kFunctionTitle(), outside,
                               Prompter::Ok | Prompter::Cancel, Prompter::Ok);
        else
            prompter().message(window(), Prompter::Icon::Information, QvTr::tr("提示"), o.refusal);
        return std::nullopt;
    }

    // One write, the reply appended to Text4 (two-digit hex, each followed by a blank); a write
    // that failed says why after it (a module that refused it by the exception's name).
    QCoro::Task<Reply> write(QByteArray frame, int await, int limitMs, bool discard = true)
    {
        const Request req{.frame = std::move(frame), .discard = discard, .await = await, .limitMs = limitMs, .accept = Accept::NotEmpty};
        QPointer<Panel> self(this);
        const Reply r = co_await bus().exchange(req);
        if (self && !r.bytes.isEmpty())
            appendText4(hexlog::spaced(r.bytes));
        if (self && !r.ok)
            appendText4(QLatin1Char(' ') + r.describe());
        co_return r;
    }

    // Group write of an editor: the same value into 3/4 (or 12/12) registers.
    QCoro::Task<void> groupWrite(int editor, int group)
    {
        QPointer<Panel> self(this);
        const Editor &e = m_member.editors[editor];
        const auto v = editorValue(e);
        const auto addr = v ? address() : std::nullopt;
        if (addr) {
            const QList<std::uint16_t> values(e.groupCount[group], *v);
            co_await write(frame::writeMultiple(*addr, e.groupStart[group], values), 8, e.groupWaitMs[group]);
            if (!self)
                co_return;
        }
        backToReading();
    }

    // Single write of an editor: relay n's register, its value checked as the group writes check it.
    QCoro::Task<void> singleWrite(int editor)
    {
        QPointer<Panel> self(this);
        const Editor &e = m_member.editors[editor];
        const auto n = channel(e.channelBox);
        const auto v = n ? editorValue(e) : std::nullopt;
        const auto addr = v ? address() : std::nullopt;
        if (addr) {
            co_await write(frame::writeSingle(*addr, static_cast<std::uint16_t>(e.singleBase + *n), *v), 8, 3000);
            if (!self)
                co_return;
        }
        backToReading();
    }

    // A register write with a short request tag first: the address and `tag` in Text4; when
    // anything came, the reply and its count, and reading mode again. A write that failed says
    // why after the tag or the reply; with nothing back the window stays as it is, for another try.
    QCoro::Task<void> taggedWrite(quint16 reg, std::optional<std::uint16_t> value, QString tag, int limitMs,
                                  bool onlyExact = false)
    {
        QPointer<Panel> self(this);
        const auto addr = value ? address() : std::nullopt;
        if (!addr)
            co_return;
        setText4(decode::blankNumber(*addr) + tag);
        const Request req{.frame = frame::writeSingle(*addr, reg, *value), .await = 8, .limitMs = limitMs, .accept = Accept::NotEmpty};
        const Reply r = co_await bus().exchange(req);
        if (!self)
            co_return;
        if (!r.bytes.isEmpty() && (!onlyExact || r.ok)) {
            appendText4(hexlog::spaced(r.bytes));
            counters().set(QStringLiteral("Labfhzj"), r.size());
        }
        if (!r.ok)
            appendText4(QLatin1Char(' ') + r.describe());
        if (!r.bytes.isEmpty())
            backToReading();
    }

    // Every relay closed (FF FF FF) or opened (00 00 00) through the 24 coils from 0x00C8.
    QCoro::Task<void> allRelays(bool close)
    {
        QPointer<Panel> self(this);
        const auto addr = address();
        if (!addr)
            co_return;
        const QByteArray f = frame::writeCoils(*addr, 0x00C8, 24, QByteArray(3, close ? '\xFF' : '\x00'));
        appendText4(hexlog::leadingBlank(f));
        const Request req{.frame = f, .await = 8, .limitMs = 1000};
        const Reply r = co_await bus().exchange(req);
        if (!self)
            co_return;
        // A module that refused the coils says why; any other wrong length is a clash with a read.
        if (r.failure == Failure::Exception) {
            prompter().message(window(), Prompter::Icon::Warning, QvTr::tr("返回提示"), r.describe(), Prompter::Ok | Prompter::Cancel,
                               Prompter::Ok);
            co_return;
        }
        if (r.size() != 8) {
            prompter().message(window(), Prompter::Icon::Warning, QvTr::tr("返回提示"),
                               QvTr::tr("读取与发送命令冲突，命令发送不成功,请重新发送"), Prompter::Ok | Prompter::Cancel,
                               Prompter::Ok);
            co_return;
        }
        appendText4(QvTr::tr("返回") + hexlog::spaced(r.bytes));
    }

    // The sweep's channels: Text8 up to Text9, within the module's channels; refused, naming the
    // box, unless both are whole numbers, the last not before the first, and the full scale in
    // Text1(0) is one as well (an empty or negative one would pass or fail every channel alike).
    std::optional<std::pair<int, int>> sweepChannels()
    {
        const auto from = channel(QStringLiteral("Text8"));
        if (!from)
            return std::nullopt;
        for (const auto &[box, min] : {std::pair{QStringLiteral("Text9"), *from}, std::pair{QStringLiteral("Text1(0)"), 1}}) {
            const Operand o = wholeOperand(*this, box, min, 65535);
            if (!o.value) {
                prompter().message(window(), Prompter::Icon::Information, QvTr::tr("提示"), o.refusal);
                return std::nullopt;
            }
        }
        const int to = std::min<int>(m_member.relays, int(number(QStringLiteral("Text9"))));
        return std::pair{*from, to};
    }

    // A sweep as a stoppable command "自动校准" (Command19) after its question.
    void addSweep(std::function<QCoro::Task<bool>(CommandRunner &)> sweep)
    {
        Command c;
        c.name = QStringLiteral("Command19");
        c.caption = QvTr::tr("自动校准");
        c.confirm = QvTr::tr("你确定要执行自动校准额定值吗？按ENTER确认");
        c.stoppable = true;
        c.send = Action(std::move(sweep));
        addCommand(c);
    }

    // Ends a sweep the operator stopped, or whose debug mode he left (the poll runs again and the
    // button is off then), telling how many of its channels were done.
    bool stopped(CommandRunner &run, int done, int total)
    {
        if (!run.stopRequested(QStringLiteral("Command19")) && !readingMode())
            return false;
        run.tellStopped(QStringLiteral("Command19"), done, total);
        return true;
    }

    // One reading of a channel shown in its box (Text3 number ch - 1): counts x Text1(0) / 10000.
    double showReading(int ch, int raw)
    {
        const double v = double(raw & 0x7FFF) * number(QStringLiteral("Text1(0)")) / 10000;
        setBoxText(ch - 1, decode::fixed4(v), Qt::black);
        return v;
    }

    void countTry(int tries)
    {
        if (auto *l = find<ui::Label>(QStringLiteral("Label12")))
            l->setText(QString::number(tries));
    }

    Member m_member;
    bool m_calibrationOn = false;
};

// ---------------------------------------------------------------------------------------------
// frmAlarm6

Member alarm6Member()
{
    Member m;
    m.relays = 7;
    m.thresholdMin = 1;
    m.thresholdMax = 110;
    m.thresholdRefusal = QvTr::tr("写入的报警阀值不正确,请重新输入!阀值范围为1-110!");
    m.calibration = {QStringLiteral("comi"), QStringLiteral("comzbzj"), QStringLiteral("Comfzjz"), QStringLiteral("Command19")};
    const QStringList u{QStringLiteral("Text10")};
    const QStringList i{QStringLiteral("Text11")};
    const QStringList ui{QStringLiteral("Text10"), QStringLiteral("Text11")};

    Block measurements = read(0x0000, 26, 900, 0);
    Field frequency = field(0, 0, QvTr::tr("频率:"));
    frequency.divisor = 100;
    frequency.form = Form::Fixed2;
    measurements.fields = QList<Field>{frequency, measured(1, 1, QvTr::tr("总电压:"), u)}
        + series(measured(2, 2, {}, i), 6, QvTr::tr("%1路电流:")) + series(measured(8, 8, {}, ui), 6, QvTr::tr("%1路有功功率:"))
        + series(measured(14, 14, {}, {}), 6, QvTr::tr("%1路功率因素:"))
        + series(measured(20, 20, {}, ui), 6, QvTr::tr("%1路无功功率:"));
    measurements = measuring(measurements, {20, 21, 22, 23, 24, 25});

    Block forward = read(0x001A, 24, 900, 50, Accept::AtLeast);
    forward.fields = series(energyPair(0, 26, {}), 6, QvTr::tr("%1路正有功电度:"), 1, 2)
        + series(energyPair(12, 32, {}), 6, QvTr::tr("%1路正无功电度:"), 1, 2);
    forward = measuring(forward, {32, 33, 34, 35, 36, 37});
    Block reverse = read(0x0032, 24, 900, 50, Accept::AtLeast);
    reverse.fields = series(energyPair(0, 38, {}), 6, QvTr::tr("%1路反有功电度:"), 1, 2)
        + series(energyPair(12, 44, {}), 6, QvTr::tr("%1路反无功电度:"), 1, 2);
    reverse = measuring(reverse, {44, 45, 46, 47, 48, 49});

    const Block threshold1 = settingsRead(0x0133, 7, 50, 50, QvTr::tr("继电器%1阈值:"));
    const Block functions = settingsRead(0x0141, 7, 50, 57, QvTr::tr("继电器%1功能:"));
    const Block threshold2 = settingsRead(0x013A, 7, 50, 64, QvTr::tr("继电器%1阈值2:"));
    Block delay = read(0x012A, 1, 500, 50);
    delay = wordRead(delay, QStringLiteral("Text12"));
    Block hysteresis = read(0x012B, 1, 500, 0);
    hysteresis = wordRead(hysteresis, QStringLiteral("Text13"));
    const Block parameters = settingsRead(0x012C, 7, 50, 71, QvTr::tr("继电器%1报警:"));
    m.reads = {measurements, forward, reverse, threshold1, functions, threshold2, delay, hysteresis, parameters};

    auto editor = [](const QString &value, const QString &channel, const QString &g1, const QString &g2, const QString &single,
                     quint16 start, quint16 singleBase, Editor::Check check) {
        Editor e;
        e.valueBox = value;
        e.channelBox = channel;
        e.groupButtons[0] = g1;
        e.groupButtons[1] = g2;
        e.singleButton = single;
        e.groupStart[0] = start;
        e.groupStart[1] = static_cast<quint16>(start + 3);
        e.groupCount[0] = 3;
        e.groupCount[1] = 4;
        e.singleBase = singleBase;
        e.check = check;
        return e;
    };
    Editor t1 = editor(QStringLiteral("Text1(1)"), QStringLiteral("Text2"), QStringLiteral("Command2"), QStringLiteral("Command4"),
                       QStringLiteral("Command1"), 0x0133, 0x0132, Editor::Threshold);
    t1.groupWaitMs[1] = 8000;
    Editor t2 = editor(QStringLiteral("Text1(3)"), QStringLiteral("Text6"), QStringLiteral("Command11"), QStringLiteral("Command9"),
                       QStringLiteral("Command12"), 0x013A, 0x0139, Editor::Threshold);
    Editor fn = editor(QStringLiteral("Text1(2)"), QStringLiteral("Text5"), QStringLiteral("Command8"), QStringLiteral("Command5"),
                       QStringLiteral("Command7"), 0x0141, 0x0140, Editor::Function);
    fn.groupWaitMs[0] = fn.groupWaitMs[1] = 8000;
    Editor rp = editor(QStringLiteral("Text1(4)"), QStringLiteral("Text14"), QStringLiteral("Command18"), QStringLiteral("Command21"),
                       QStringLiteral("Command17"), 0x012C, 0x012B, Editor::Threshold);
    m.editors = {t1, t2, fn, rp};
    return m;
}

QList<InputBox> editorInputs(const Member &m, const QStringList &captions, const QStringList &defaults)
{
    QList<InputBox> l;
    for (int k = 0; k < m.editors.size(); ++k) {
        l << InputBox{m.editors[k].valueBox, captions[k], defaults[k]};
        l << InputBox{m.editors[k].channelBox, QvTr::tr("单路,第"), QStringLiteral("1")};
    }
    return l;
}

Description alarmFrame(const QString &name, const QString &caption, const Member &m)
{
    Description d;
    d.name = name;
    d.caption = caption;
    d.clock = std::nullopt;
    // No counters: the status label tells how the poll goes; Command2 and Command9 are editors'.
    d.counters.shown = false;
    d.clearButton = false;
    d.blocks = m.reads;
    d.extraBoxes = {ExtraBox{5, QString(), QStringLiteral("Label3"), true}};
    d.debugBox = channelBox({}, {5, 13000, HexForm::LeadingBlank, true});
    d.notes = {QvTr::tr("0:自动报警关闭"), QvTr::tr("1:下限报警"), QvTr::tr("2:上限报警"), QvTr::tr("3:区域外报警"),
               QvTr::tr("4:区域内报警")};
    return d;
}

Description alarm6(const Member &m)
{
    Description d = alarmFrame(QStringLiteral("frmAlarm6"), QvTr::tr("QV-56602 6路采集报警控制模块测试-Velmora测试软件"), m);
    d.modes.more = {{QStringLiteral("Option3"), QvTr::tr("停止读数，发送命令"), false}};
    d.ranges.boxes = {{QStringLiteral("Text10"), QvTr::tr("电压量程:"), QStringLiteral("400"), RangeBox::FromVoltage},
                      {QStringLiteral("Text11"), QvTr::tr("电流量程:"), QStringLiteral("500"), RangeBox::FromCurrent},
                      {QStringLiteral("Text1(0)"), QvTr::tr("自动校准满量程:"), QStringLiteral("500"), RangeBox::FromVoltage}};
    d.ranges.notes = {QvTr::tr("（更改设置前请先停止读数）")};
    d.inputs = editorInputs(m, {QvTr::tr("报警阀值1设定(%):"), QvTr::tr("报警阀值2设定(%):"), QvTr::tr("报警功能设定:"),
                                QvTr::tr("继电器报警参数设定:")},
                            {QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("10")})
        + QList<InputBox>{{QStringLiteral("Text7"), QvTr::tr("手动输入需控制继电器的路号:"), QStringLiteral("1")},
                          {QStringLiteral("Txtbjys"), QvTr::tr("1代表闭合100ms"), QStringLiteral("1")},
                          {QStringLiteral("Text12"), QvTr::tr("继电器报警超范围设置:"), QString()},
                          {QStringLiteral("Text13"), QvTr::tr("继电器报警回差设置:"), QString()},
                          {QStringLiteral("Text8"), QvTr::tr("自动校准从"), QStringLiteral("1")},
                          {QStringLiteral("Text9"), QvTr::tr("到"), QStringLiteral("24")}};
    d.commands = {
        cmd(QStringLiteral("comi"), QvTr::tr("零点调试1"), ops({0x0A, 0x30, 0x52, 0x53}), Echo::Address, QStringLiteral(" 0A 30 =>"),
            38, 13000),
        cmd(QStringLiteral("comzbzj"), QvTr::tr("额定值校正"), ops({0x1A, 0x31, 0x52, 0x53}), Echo::Address, QStringLiteral(" 1A 31 =>"),
            16, 10000, HexForm::LeadingBlank, true, kRated()),
    };
    return d;
}

// A subclass for its commands written in code: the setting editors, relay writes and state, energy
// clearing, and the sweep that repeats 1A 32 on each channel until it reads above 80 % of full scale.
class Alarm6 final : public AlarmPanel {
public:
    explicit Alarm6(Context &ctx) : Alarm6(ctx, alarm6Member()) {}

private:
    Alarm6(Context &ctx, Member m) : AlarmPanel(ctx, alarm6(m), m)
    {
        addNote(QvTr::tr("1代表超范围100ms之后报警"));
        addNote(QvTr::tr("10代表报警回差为1%,出厂默认"));
        addNote(QStringLiteral("0"), QStringLiteral("Label12"));
        const QStringList groupCaptions{QvTr::tr("1-3路设定"), QvTr::tr("4-7路设定")};
        for (int k = 0; k < m_member.editors.size(); ++k) {
            const Editor &e = m_member.editors[k];
            for (int g = 0; g < 2; ++g)
                addAction(e.groupButtons[g], groupCaptions[g], Mode::Debug, [this, k, g] { return groupWrite(k, g); });
            addAction(e.singleButton, QvTr::tr("设定"), Mode::Debug, [this, k] { return singleWrite(k); });
        }
        addAction(QStringLiteral("Command13"), QvTr::tr("所有继电器闭合"), Mode::Debug, [this] { return allRelays(true); }, true);
        addAction(QStringLiteral("Command14"), QvTr::tr("所有继电器断开"), Mode::Debug, [this] { return allRelays(false); }, true);
        addAction(QStringLiteral("Command15"), QvTr::tr("单路继电器闭合"), Mode::Debug, [this] { return relay(0xFF00, QStringLiteral(" FF 00 =>")); });
        addAction(QStringLiteral("Command16"), QvTr::tr("单路继电器断开"), Mode::Debug, [this] { return relay(0x0000, QStringLiteral(" 00 00 =>")); });
        addAction(QStringLiteral("Command20"), QvTr::tr("确认"), Mode::Debug, [this]() -> QCoro::Task<void> {
            const auto n = channel(QStringLiteral("Text7"));
            const auto v = n ? word(QStringLiteral("Txtbjys")) : std::nullopt;
            return taggedWrite(static_cast<quint16>(0x0147 + n.value_or(0)), v, QStringLiteral(" 06 01 =>"), 1000);
        });
        addAction(QStringLiteral("Command10"), QvTr::tr("确认"), Mode::Debug,
                  [this] { return taggedWrite(0x012A, word(QStringLiteral("Text12")), QStringLiteral(" 01 2A =>"), 1000); });
        addAction(QStringLiteral("Cmd2"), QvTr::tr("确认"), Mode::Debug,
                  [this] { return taggedWrite(0x012B, word(QStringLiteral("Text13")), QStringLiteral(" 01 2B =>"), 1000); });
        addAction(QStringLiteral("Comv"), QvTr::tr("继电器状态"), Mode::Debug, [this] { return relayStatus(); });
        Command clear;
        clear.name = QStringLiteral("Command22");
        clear.caption = QvTr::tr("电量清零");
        clear.mode = Mode::Always;
        clear.holdsTimer = true;
        clear.send = Action([this](CommandRunner &) -> QCoro::Task<bool> { co_return co_await clearEnergy(); });
        addCommand(clear);
        addSweep([this](CommandRunner &run) { return sweep(run); });
    }

    QCoro::Task<void> relay(std::uint16_t value, const QString &tag)
    {
        const auto n = channel(QStringLiteral("Text7"));
        const std::optional<std::uint16_t> v = n ? std::optional<std::uint16_t>(value) : std::nullopt;
        return taggedWrite(static_cast<quint16>(0x0147 + n.value_or(0)), v, tag, 1000);
    }

    // Relay status: register 0x004A holds relay n in bit n - 1, so its low byte shows relays 7-1.
    QCoro::Task<void> relayStatus()
    {
        QPointer<Panel> self(this);
        const auto addr = address();
        if (!addr)
            co_return;
        const Request req{.frame = frame::readHolding(*addr, 0x004A, 1), .await = 7, .limitMs = 500};
        setText4(decode::blankNumber(*addr) + QvTr::tr("号;地址继电器状态代码:"));
        const Reply r = co_await bus().exchange(req);
        if (!self)
            co_return;
        if (r.ok)
            appendText4(QvTr::tr("7-1路") + hexlog::cell(static_cast<unsigned char>(r.bytes[4])) + QStringLiteral("; "));
        counters().set(QStringLiteral("Labfhzj"), r.size());
    }

    QCoro::Task<bool> clearEnergy()
    {
        QPointer<Panel> self(this);
        const auto addr = address();
        if (!addr)
            co_return false;
        const Request req{.frame = frame::writeMultiple(*addr, 0x00E0, {0x0000}), .await = 8, .limitMs = 500, .accept = Accept::NotEmpty};
        const Reply r = co_await bus().exchange(req);
        if (!self)
            co_return false;
        counters().set(QStringLiteral("Labfhzj"), r.size());
        setText4(hexlog::packed(r.bytes));
        if (!r.ok)
            appendText4(QLatin1Char(' ') + r.describe());
        co_return r.ok;
    }

    // The automatic calibration: per channel, the frame 1A 32 00 ch-1 again and again until the
    // channel's reading in the reply passes 80 % of full scale. The 65-byte reply carries the
    // reading in the word after the address and 0xCE (bytes 2 and 3 counted from 0): the two
    // bytes before it never change, and read as a reading they would pass every channel at once.
    // Stoppable between two tries; a channel without signal ends it after 200 tries.
    QCoro::Task<bool> sweep(CommandRunner &run)
    {
        QPointer<Panel> self(this);
        const auto range = sweepChannels();
        const auto addr = range ? address() : std::nullopt;
        if (!addr)
            co_return false;
        const int total = std::max(0, range->second - range->first + 1);
        for (int ch = range->first; ch <= range->second; ++ch) {
            setBoxText(ch - 1, QStringLiteral("0"), Qt::black);
            find<ui::LineEdit>(QStringLiteral("Text8"))->setText(QString::number(ch));
            for (int tries = 1;; ++tries) {
                if (stopped(run, ch - range->first, total))
                    co_return false;
                const Request req{.frame = frame::calibration(*addr, ops({0x1A, 0x32, 0x00, ch - 1})),
                                  .await = 65,
                                  .limitMs = 900,
                                  .accept = Accept::NotEmpty};
                const Reply r = co_await bus().exchange(req);
                if (!self)
                    co_return false;
                double value = 0;
                if (r.size() == 65)
                    value = showReading(ch, (std::uint8_t(r.bytes[2]) << 8) | std::uint8_t(r.bytes[3]));
                countTry(tries);
                co_await pause(bus().pauseMs(300));
                if (!self)
                    co_return false;
                if (value > 0.8 * number(QStringLiteral("Text1(0)")))
                    break;
                if (tries > 200) {
                    setText4(kNoSignal());
                    co_return false;
                }
            }
            co_await pause(bus().pauseMs(300));
            if (!self)
                co_return false;
        }
        co_return true;
    }
};

// ---------------------------------------------------------------------------------------------
// frmAlarm24

Member alarm24Member()
{
    Member m;
    m.relays = 24;
    m.thresholdMin = 5;
    m.thresholdMax = 110;
    m.thresholdRefusal = QvTr::tr("写入的报警阀值不正确,请重新输入!阀值范围为5-110!");
    m.calibration = {QStringLiteral("comi"),      QStringLiteral("Comv"),      QStringLiteral("comzbzj"),
                     QStringLiteral("Command10"), QStringLiteral("Comfzjz"),   QStringLiteral("Command19")};
    Block channels = read(0x0000, 24, 900, 0);
    channels.fields = series(measured(0, 0, {}, {QStringLiteral("Text1(0)")}), 24, QvTr::tr("%1路:"));
    QList<int> all;
    for (int i = 0; i < 24; ++i)
        all << i;
    channels = measuring(channels, all);
    const Block upper = settingsRead(0x0064, 24, 0, 24, QvTr::tr("%1路上限阀值:"));
    const Block functions = settingsRead(0x007C, 24, 0, 48, QvTr::tr("%1路功能:"));
    const Block second = settingsRead(0x0094, 24, 0, 72, QvTr::tr("%1路阀值2:"));
    Block status = read(0x0018, 2, 500, 0);
    Block delay = read(0x0061, 1, 500, 0);
    delay = wordRead(delay, QStringLiteral("Txtbjys"));
    m.reads = {channels, upper, functions, second, status, delay};
    auto editor = [](const QString &value, const QString &channel, const QString &g1, const QString &g2, const QString &single,
                     quint16 start, quint16 singleBase, Editor::Check check) {
        Editor e;
        e.valueBox = value;
        e.channelBox = channel;
        e.groupButtons[0] = g1;
        e.groupButtons[1] = g2;
        e.singleButton = single;
        e.groupStart[0] = start;
        e.groupStart[1] = static_cast<quint16>(start + 12);
        e.groupCount[0] = e.groupCount[1] = 12;
        e.singleBase = singleBase;
        e.check = check;
        return e;
    };
    Editor limit = editor(QStringLiteral("Text1(1)"), QStringLiteral("Text2"), QStringLiteral("Command2"), QStringLiteral("Command4"),
                          QStringLiteral("Command1"), 0x0064, 0x0063, Editor::Threshold);
    limit.groupWaitMs[1] = 8000;
    Editor fn = editor(QStringLiteral("Text1(2)"), QStringLiteral("Text5"), QStringLiteral("Command8"), QStringLiteral("Command5"),
                       QStringLiteral("Command7"), 0x007C, 0x007B, Editor::Function);
    fn.groupWaitMs[0] = fn.groupWaitMs[1] = 8000;
    m.editors = {limit,
                 editor(QStringLiteral("Text1(3)"), QStringLiteral("Text6"), QStringLiteral("Command11"), QStringLiteral("Command9"),
                        QStringLiteral("Command12"), 0x0094, 0x0093, Editor::Threshold),
                 fn};
    return m;
}

Description alarm24(const Member &m)
{
    Description d = alarmFrame(QStringLiteral("frmAlarm24"),
                               QvTr::tr("QV-56750/56758/57758/57750 24路采集报警控制模块测试-Velmora测试软件"), m);
    d.ranges.boxes = {{QStringLiteral("Text1(0)"), QvTr::tr("电压量程:"), QStringLiteral("10000"), RangeBox::Keep}};
    d.inputs = editorInputs(m, {QvTr::tr("上限报警阀值设定(%):"), QvTr::tr("报警阀值2设定(%):"), QvTr::tr("报警功能设定:")},
                            {QStringLiteral("40"), QStringLiteral("10"), QStringLiteral("1")})
        + QList<InputBox>{{QStringLiteral("Text7"), QvTr::tr("手动输入需控制继电器的路号:"), QStringLiteral("1")},
                          {QStringLiteral("Txtbjys"), QvTr::tr("1代表50mS"), QString()},
                          {QStringLiteral("Text8"), QvTr::tr("自动校准从"), QStringLiteral("1")},
                          {QStringLiteral("Text9"), QvTr::tr("到"), QStringLiteral("24")}};
    d.commands = {
        cmd(QStringLiteral("comi"), QvTr::tr("零点调试1"), ops({0x0A, 0x30, 0x52, 0x53}), Echo::Address, QStringLiteral(" 0A 30 =>"),
            38, 13000),
        cmd(QStringLiteral("Comv"), QvTr::tr("零点调试2"), ops({0x0A, 0x31, 0x52, 0x53}), Echo::Address, QStringLiteral(" CE 0A 31 =>"),
            38, 13000),
        cmd(QStringLiteral("comzbzj"), QvTr::tr("额定值校正1"), ops({0x1A, 0x32, 0x52, 0x53}), Echo::Address, QStringLiteral(" 1A 32 =>"),
            38, 13000, HexForm::LeadingBlank, true, kRated()),
        cmd(QStringLiteral("Command10"), QvTr::tr("额定值校正2"), ops({0x1A, 0x33, 0x52, 0x53}), Echo::Byte2,
            QStringLiteral(" 1A 33 =>"), 38, 13000, HexForm::LeadingBlank, true, kRated()),
    };
    return d;
}

// A subclass because the relay-state read goes into Text4 as its bytes (handleBlock), and for its
// commands in code: editor and relay writes, AD reset, a sweep that waits for each signal on, then off.
class Alarm24 final : public AlarmPanel {
public:
    explicit Alarm24(Context &ctx) : Alarm24(ctx, alarm24Member()) {}

private:
    Alarm24(Context &ctx, Member m) : AlarmPanel(ctx, alarm24(m), m)
    {
        addNote(QStringLiteral("0"), QStringLiteral("Label12"));
        const QStringList groupCaptions{QvTr::tr("1-12路设定"), QvTr::tr("13-24路设定")};
        for (int k = 0; k < m_member.editors.size(); ++k) {
            const Editor &e = m_member.editors[k];
            for (int g = 0; g < 2; ++g)
                addAction(e.groupButtons[g], groupCaptions[g], Mode::Debug, [this, k, g] { return groupWrite(k, g); });
            addAction(e.singleButton, QvTr::tr("设定"), Mode::Debug, [this, k] { return singleWrite(k); });
        }
        addAction(QStringLiteral("Command13"), QvTr::tr("所有继电器闭合"), Mode::Debug, [this] { return allRelaysNow(true); });
        addAction(QStringLiteral("Command14"), QvTr::tr("所有继电器断开"), Mode::Debug, [this] { return allRelaysNow(false); });
        addAction(QStringLiteral("Command15"), QvTr::tr("单路继电器闭合"), Mode::Debug, [this] { return relay(0xFF00, QStringLiteral(" FF 00 =>")); });
        addAction(QStringLiteral("Command16"), QvTr::tr("单路继电器断开"), Mode::Debug, [this] { return relay(0x0000, QStringLiteral(" 00 00 =>")); });
        addAction(QStringLiteral("Command17"), QvTr::tr("继电器闭合(特殊)"), Mode::Debug,
                  [this] { return taggedWrite(0x00FF, 0xFF00, QStringLiteral(" 00 FF =>"), 1000); });
        addAction(QStringLiteral("Command18"), QvTr::tr("启动检测报警"), Mode::Debug,
                  [this] { return taggedWrite(0x00FA, 0x00FF, QStringLiteral(" 00 FA =>"), 1000); });
        addAction(QStringLiteral("Command20"), QvTr::tr("报警延时设置"), Mode::Debug,
                  [this] { return taggedWrite(0x0061, word(QStringLiteral("Txtbjys")), QStringLiteral(" 00 61 =>"), 500, true); });
        // The AD reset is written by the next poll tick, after its reads.
        addAction(QStringLiteral("Command21"), QvTr::tr("AD手动复位"), Mode::Debug, [this] { return resetAd(); }, true);
        addSweep([this](CommandRunner &run) { return sweep(run); });
    }

protected:
    bool handleBlock(int index, const Block &b, const Reply &r) override
    {
        if (index != 4)
            return AlarmPanel::handleBlock(index, b, r);
        // Relay status: relays 1-8 in the first data byte, 9-16 in the second, 17-24 in the fourth.
        QString text = QvTr::tr("继电器状态代码:");
        if (r.ok && r.size() == 9) {
            auto byte = [&](int k) { return hexlog::cell(static_cast<unsigned char>(r.bytes[2 + k])); };
            text += QvTr::tr("1-8路") + byte(1) + QLatin1Char(' ') + QvTr::tr("9-16路") + byte(2) + QLatin1Char(' ')
                + QvTr::tr("17-24路") + byte(4) + QLatin1Char(' ');
        }
        setText4(text);
        return true;
    }

private:
    QCoro::Task<void> relay(std::uint16_t value, const QString &tag)
    {
        const auto n = channel(QStringLiteral("Text7"));
        const std::optional<std::uint16_t> v = n ? std::optional<std::uint16_t>(value) : std::nullopt;
        return taggedWrite(static_cast<quint16>(0x00C7 + n.value_or(0)), v, tag, 3000);
    }

    QCoro::Task<void> allRelaysNow(bool close)
    {
        QPointer<Panel> self(this);
        setText4({});
        co_await allRelays(close);
        if (self)
            backToReading();
    }

    // A module that did not take the reset says why.
    QCoro::Task<void> resetAd()
    {
        QPointer<Panel> self(this);
        const auto addr = address(false);
        if (!addr)
            co_return;
        const Request req{.frame = frame::writeSingle(*addr, 0x00FE, 0x0000), .await = 8, .limitMs = 500, .accept = Accept::NotEmpty};
        const Reply r = co_await bus().exchange(req);
        if (self && !r.ok)
            prompter().message(window(), Prompter::Icon::Warning, QvTr::tr("AD手动复位"), r.describe());
    }

    // Reads channel ch once (register ch - 1) and shows it; nullopt when the read failed.
    QCoro::Task<std::optional<double>> readChannel(std::uint8_t addr, int ch)
    {
        const Request req{.frame = frame::readHolding(addr, static_cast<std::uint16_t>(ch - 1), 1), .await = 7, .limitMs = 900};
        QPointer<Panel> self(this);
        const Reply r = co_await bus().exchange(req);
        if (!self || !r.ok)
            co_return std::nullopt;
        co_return showReading(ch, (std::uint8_t(r.bytes[3]) << 8) | std::uint8_t(r.bytes[4]));
    }

    // The automatic calibration: per channel, wait for the signal (above 80 % of full scale, at
    // most 200 reads), calibrate the channel, then wait until the signal is taken away (below 7 %,
    // at most kSignalOffTries reads). Stoppable between two reads.
    QCoro::Task<bool> sweep(CommandRunner &run)
    {
        QPointer<Panel> self(this);
        const auto range = sweepChannels();
        const auto addr = range ? address() : std::nullopt;
        if (!addr)
            co_return false;
        const int total = std::max(0, range->second - range->first + 1);
        for (int ch = range->first; ch <= range->second; ++ch) {
            const int done = ch - range->first;
            find<ui::LineEdit>(QStringLiteral("Text8"))->setText(QString::number(ch));
            for (int tries = 1;; ++tries) {
                if (stopped(run, done, total))
                    co_return false;
                const auto v = co_await readChannel(*addr, ch);
                if (!self)
                    co_return false;
                countTry(tries);
                if (v && *v > 0.8 * number(QStringLiteral("Text1(0)")))
                    break;
                if (tries > 200) {
                    setText4(kNoSignal());
                    co_return false;
                }
                co_await pause(bus().pauseMs(300));
                if (!self)
                    co_return false;
            }
            if (stopped(run, done, total))
                co_return false;
            const Request cal{.frame = frame::calibration(*addr, ops({0x1A, ch, 0x52, 0x53})),
                              .await = 5,
                              .limitMs = 13000,
                              .accept = Accept::NotEmpty};
            setText4(decode::blankNumber(*addr) + QStringLiteral(" 1A  =>") + decode::blankNumber(ch));
            const Reply r = co_await bus().exchange(cal);
            if (!self)
                co_return false;
            if (!r.bytes.isEmpty()) {
                appendText4(hexlog::leadingBlank(r.bytes.left(5)));
                counters().bump(QStringLiteral("Labfhzj"), r.size());
            }
            if (ch >= 24)
                break;
            // The operator takes the signal away before the next channel.
            for (int tries = 1;; ++tries) {
                co_await pause(bus().pauseMs(200));
                if (!self)
                    co_return false;
                if (stopped(run, done + 1, total))
                    co_return false;
                const auto v = co_await readChannel(*addr, ch);
                if (!self)
                    co_return false;
                if (v && *v < 0.07 * number(QStringLiteral("Text1(0)")))
                    break;
                if (tries >= kSignalOffTries) {
                    setText4(QvTr::tr("信号未撤除，校准停止"));
                    co_return false;
                }
            }
        }
        co_return true;
    }
};

} // namespace

void registerAlarmPanels()
{
    registerPanel(QStringLiteral("frmAlarm6"), makePanel<Alarm6>);
    registerPanel(QStringLiteral("frmAlarm24"), makePanel<Alarm24>);
}

} // namespace qv::ac
