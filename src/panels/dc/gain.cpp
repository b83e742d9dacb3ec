// The DC acquisition panels with programmable amplifier gain: frmDc16 (16 channels, gain per
// channel, readings placed by the decimal-point rule) and frmDcIso12A (12 isolated channels with
// six kinds of reading, module gain, active upload and sampling settings).
#include "bus/frame.h"
#include "core/prompter.h"
#include "core/session.h"
#include "panels/common/commands.h"
#include "panels/common/counters.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/host.h"
#include "panels/common/model.h"
#include "panels/common/panel.h"
#include "panels/dc/common.h"
#include "panels/registry.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QPointer>

namespace qv::dc {
namespace {

// The text that takes the place of Text4 when a single-channel command of frmDc16 gets no reply at
// all; it is that command's silence, with silenceReplaces set.
QString kNoReply() { return QvTr::tr("数据无返回,请确认输入值是否正常"); }

// The caption the operator sees beside a box (its name when it has none).
QString inputCaption(PanelHost &host, const QString &box)
{
    // The first model input with this name and a non-empty caption wins. Dc16Panel sets one for
    // Text7 and Iso12APanel one for each of its combos, so a refusal names the box the way the
    // operator sees it.
    for (const Input &in : host.model().inputs())
        if (in.name == box && !in.caption.isEmpty())
            return in.caption;
    return box;
}

// Ranges that act as coefficients only on modules whose rated ranges are both 1.
void coefficientBoxes(Panel &p, const Session &s)
{
    // Both rated ranges must equal 1: with Voltage 1 and Current 5, both Text1 and Text2 are
    // disabled. The check runs only when called, here from the panel constructors, against the
    // session as it is at that moment.
    const bool coefficients = s.Voltage == 1 && s.Current == 1;
    for (const char *n : {"Text1", "Text2"})
        p.control(QLatin1String(n))->setEnabled(coefficients);
}

// 06 00 reg 00 value with its echo after the address, the reply appended.
Command gainWrite(const QString &name, const QString &caption, quint16 reg, int value, const QString &echo)
{
    // The value is fixed when the command is built, so this write is never refused. It waits up to
    // 25 s for an 8-byte reply.
    return shownWrite(name, caption, reg, [value](PanelHost &) -> std::optional<int> { return value; }, 8, 25000, echo);
}

// A 0xCE command whose long reply is shown up to its first 256 bytes.
Command longCal(const QString &name, const QString &caption, QByteArray op, int await, const QString &echo, const QString &confirm = {})
{
    // Nothing is sent when the host has no address. The wait is always 25 s. Although 358 or 359
    // bytes are awaited, only the first 256 bytes of the reply are shown, and the echo starts with
    // the address.
    Command c;
    c.name = name;
    c.caption = caption;
    c.confirm = confirm;
    c.send = Action([op, await, echo](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        const auto addr = host.address();
        if (!addr)
            co_return false;
        const Shown s{.frame = frame::calibration(*addr, op),
                      .await = await,
                      .limitMs = 25000,
                      .echo = decode::blankNumber(*addr) + echo,
                      .showAtMost = 256};
        co_return co_await exchangeShown(host, s);
    });
    return c;
}

// ---------------------------------------------------------------------------------------------
// frmDc16

const QList<int> kGains{1, 2, 4, 8};
// Parallel to kGains: Option3 to Option6 stand for gains 1, 2, 4 and 8. Option7 ("无") is not in
// the list, so choosing it leaves the gain at 0.
const QStringList kGainOptions{QStringLiteral("Option3"), QStringLiteral("Option4"), QStringLiteral("Option5"), QStringLiteral("Option6")};

// Channel 1 is Command5, and any channel n above 1 is Command(12 + n): channel 2 is Command14 and
// channel 16 is Command28.
QString channelButton(int n) { return n == 1 ? QStringLiteral("Command5") : QStringLiteral("Command%1").arg(12 + n); }

Description dc16()
{
    Description d;
    d.name = QStringLiteral("frmDc16");
    d.caption = QvTr::tr("QV-5590 16路直流产品测试窗口");
    d.intervalMs = 300;
    d.counters.second = true;
    d.ranges.boxes = {{QStringLiteral("Text1"), QvTr::tr("1-8量程系数:"), QStringLiteral("5"), RangeBox::FromVoltage},
                      {QStringLiteral("Text2"), QvTr::tr("9-16量程系数:"), QStringLiteral("5"), RangeBox::FromCurrent}};
    d.clearText4EachTick = true;
    // Five reads per poll. The first two take 16 registers of 16-bit readings each, from 0x0000
    // and 0x0010. The next two take 32 registers each, from 0x0020 and 0x0040, two words per
    // channel. The last takes the 16 gain registers from 0x00D7.
    const struct {
        quint16 start;
        quint16 count;
        int limitMs;
    } reads[] = {{0x0000, 16, 5000}, {0x0010, 16, 3000}, {0x0020, 32, 3000}, {0x0040, 32, 3000}, {0x00D7, 16, 3000}};
    // Only the first read goes out without a pause and without a success counter. Each later read
    // waits 50 ms first and counts its good replies in Labtx1.
    for (int i = 0; i < 5; ++i) {
        Block b;
        b.start = reads[i].start;
        b.count = reads[i].count;
        b.limitMs = reads[i].limitMs;
        b.accept = Accept::AtLeast;
        b.pauseBeforeMs = i ? 50 : 0;
        if (i)
            b.successCounter = QStringLiteral("Labtx1");
        d.blocks.append(b);
    }
    // The gain block is decoded by the base class: register c of the block is shown as an unscaled
    // integer in the Text5 array, labelled AD1 to AD16.
    for (int c = 0; c < 16; ++c) {
        Field gain = field(c, c, QStringLiteral("AD%1:").arg(c + 1));
        gain.array = QStringLiteral("Text5");
        gain.rule = Rule::Unsigned;
        gain.divisor = 1;
        gain.form = Form::Integer;
        d.blocks[4].fields.append(gain);
    }
    // Box 16 * g + c holds channel c + 1 of group g, and decodeBlock fills group g from read g.
    // Box 35, for example, is channel 4 of the hundred-thousandth readings.
    const QStringList labels{QvTr::tr("%1路:"), QvTr::tr("%1路最大:"), QvTr::tr("%1路十万分之一:"), QvTr::tr("%1路极性:")};
    for (int g = 0; g < 4; ++g)
        for (int c = 0; c < 16; ++c)
            d.extraBoxes.append({16 * g + c, labels[g].arg(c + 1)});
    d.notes = {QvTr::tr("万分之一分辨率: 1-16   最大值: 17-32   十万分之一分辨率: 33-48   极性测量: 49-64"),
               QvTr::tr("单位：功率：W")};
    d.debugBox = NoDebugBox{};

    // Command7 "单路放大" and Command29 "单路校准": the target in Text7 is one of this module's
    // own: a channel's gain register 0x00D7-0x00E6 (215-230) for the gain, a channel number 1-16
    // for the calibration. Anything else (the identity block lies just below) is refused.
    auto target = [](PanelHost &host, bool gain) -> std::optional<int> {
        // The gain target must be a register from 0x00D7 to 0x00E6, the calibration target a
        // channel from 1 to 16. A refused value is reported with wholeOperand's refusal text as a
        // critical message.
        const Operand o = gain ? wholeOperand(host, QStringLiteral("Text7"), 0x00D7, 0x00D7 + 15)
                               : wholeOperand(host, QStringLiteral("Text7"), 1, 16);
        if (!o.value) {
            host.prompter().message(host.window(), Prompter::Icon::Critical, QvTr::tr("错误提示"), o.refusal);
            return std::nullopt;
        }
        return int(*o.value);
    };
    // Both single-channel commands share this builder. `gain` chooses between writing a gain
    // register and sending the 0xCE channel calibration.
    auto single = [target](const QString &name, const QString &caption, const QString &echo, bool gain) {
        Command c;
        c.name = name;
        c.caption = caption;
        c.send = Action([target, echo, gain](CommandRunner &run) -> QCoro::Task<bool> {
            PanelHost &host = run.host();
            // Takes the gain from whichever of Option3 to Option6 is checked. With Option7 or no
            // option checked, g stays 0.
            int g = 0;
            for (int i = 0; i < kGainOptions.size(); ++i)
                if (auto *o = host.controls().find<ui::RadioButton>(kGainOptions[i]); o && o->isChecked())
                    g = kGains[i];
            // A gain register takes 1, 2, 4 or 8 only: without one of them chosen nothing is sent.
            if (gain && g == 0) {
                host.prompter().message(host.window(), Prompter::Icon::Information, QvTr::tr("提示"),
                                        QvTr::tr("请先选择放大倍数1、2、4或8！"));
                co_return false;
            }
            // The target is checked only after the gain, so a missing gain is reported first and
            // Text7 is not looked at.
            const std::optional<int> t = target(host, gain);
            if (!t)
                co_return false;
            const auto addr = host.address();
            if (!addr)
                co_return false;
            // The gain command writes the chosen gain into the typed register, e.g. gain 4 into
            // 217 for channel 3. The calibration sends 1A 31 52 followed by the channel number.
            const QByteArray frame = gain ? frame::writeSingle(*addr, std::uint16_t(*t), std::uint16_t(g))
                                          : frame::calibration(*addr, ops({0x1A, 0x31, 0x52, *t}));
            // Each reply's count is added to Labfhzj. When nothing comes back, Text4 is replaced
            // by kNoReply instead of having it appended.
            const Shown s{.frame = frame,
                          .await = 8,
                          .limitMs = 5000,
                          .echo = decode::blankNumber(*addr) + echo + decode::blankNumber(*t),
                          .count = Count::Add,
                          .silence = kNoReply(),
                          .silenceReplaces = true};
            co_return co_await exchangeShown(host, s);
        });
        return c;
    };
    // The four gain buttons each write a single register from 0x00D0 to 0x00D3, with the values 1,
    // 2, 4 and 8 respectively.
    d.commands = {
        single(QStringLiteral("Command7"), QvTr::tr("单路放大"), QStringLiteral(" ce 1A 37 =>"), true),
        single(QStringLiteral("Command29"), QvTr::tr("单路校准"), QStringLiteral(" ce 1A 31 =>"), false),
        gainWrite(QStringLiteral("Command8"), QStringLiteral("1"), 0x00D0, 1, QStringLiteral(" D0 01 =>")),
        gainWrite(QStringLiteral("Command10"), QStringLiteral("2"), 0x00D1, 2, QStringLiteral(" D1 02 =>")),
        gainWrite(QStringLiteral("Command12"), QStringLiteral("4"), 0x00D2, 4, QStringLiteral(" D2 04 =>")),
        gainWrite(QStringLiteral("Command13"), QStringLiteral("8"), 0x00D3, 8, QStringLiteral(" D3 08 =>")),
        longCal(QStringLiteral("Command11"), QvTr::tr("所有额定值校准"), ops({0x1A, 0x31, 0x52, 0x53}), 359,
                QStringLiteral(" ce 1a 31 52 53=>"), kRated()),
        longCal(QStringLiteral("comi"), QvTr::tr("零点调试"), ops({0x1A, 0x37, 0x52, 0x53}), 358, QStringLiteral(" 1A 37=>")),
        energyClearPacked(QStringLiteral("Command4")),
    };
    // Command30 is the port toggle that followPort watches from the constructor.
    d.portToggle = PortToggle{QStringLiteral("Command30"), Mode::Always};
    return d;
}

// A subclass because the decimal-point rule places the readings by the module's rated range (decodeBlock)
// and the first read's failures go uncounted (handleBlock); the gain options and channel row are its own.
class Dc16Panel final : public Panel {
public:
    explicit Dc16Panel(Context &ctx) : Panel(ctx, dc16())
    {
        auto *g = new ui::GroupBox(QvTr::tr("放大倍数设置(1,2,4,8)"));
        g->setObjectName(QStringLiteral("FraGain"));
        auto *v = new ui::VBoxLayout(g);
        auto *row = new ui::HBoxLayout;
        const QStringList captions{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"), QvTr::tr("无")};
        for (int i = 0; i < 5; ++i) {
            auto *o = new ui::RadioButton(captions[i], g);
            // The captions 1, 2, 4, 8 and 无 go to Option3 to Option7 in that order. This matches
            // kGainOptions and pickChannel's check for Option7.
            o->setObjectName(QStringLiteral("Option%1").arg(3 + i));
            controls().add(o);
            row->addWidget(o);
        }
        row->addWidget(new ui::Label(QvTr::tr("目标:"), g));
        auto *t7 = new ui::LineEdit(g);
        t7->setObjectName(QStringLiteral("Text7"));
        t7->setMaximumWidth(60);
        controls().add(t7);
        // This caption is what inputCaption returns when a refusal names Text7.
        model().setInputCaption(QStringLiteral("Text7"), QvTr::tr("目标:"));
        row->addWidget(t7);
        row->addStretch(1);
        v->addLayout(row);
        auto *channels = new ui::HBoxLayout;
        for (int n = 1; n <= 16; ++n) {
            auto *b = new ui::PushButton(QStringLiteral("%1·").arg(n), g);
            b->setObjectName(channelButton(n));
            // Sixteen in a row: as wide as their numbers, so that the window fits a 1366 px screen.
            b->setWidthForText(QStringLiteral("16·"), 24);
            controls().add(b);
            channels->addWidget(b);
            // Each button captures its own channel number, so a click fills Text7 for that channel
            // only.
            connect(b, &ui::PushButton::clicked, this, [this, n] { pickChannel(n); });
        }
        v->addLayout(channels);
        extraArea()->addWidget(g);
        coefficientBoxes(*this, m_session);
        followPort(*this, QStringLiteral("Command30"));
    }

    // Channel n into Text7: its gain register with a gain chosen, its number with "无".
    void pickChannel(int n)
    {
        // Channel 3, for instance, gives 217 when any gain is checked and 3 when "无" is checked.
        // With no option checked, Text7 keeps its text.
        auto *t7 = find<ui::LineEdit>(QStringLiteral("Text7"));
        for (const QString &o : kGainOptions)
            if (find<ui::RadioButton>(o)->isChecked())
                t7->setText(QString::number(0x00D7 + n - 1));
        if (find<ui::RadioButton>(QStringLiteral("Option7"))->isChecked())
            t7->setText(QString::number(n));
    }

protected:
    bool handleBlock(int index, const Block &b, const Reply &r) override
    {
        // This runs before the first read of every poll, so a coefficient box the operator empties
        // is refilled with 1 within one interval.
        if (index == 0) {
            // An emptied coefficient box counts as 1.
            for (const char *n : {"Text1", "Text2"})
                if (auto *e = find<ui::LineEdit>(QLatin1String(n)); e->text().isEmpty())
                    e->setText(QStringLiteral("1"));
            if (!r.ok)
                return true; // the first read's failures are not counted
        }
        return Panel::handleBlock(index, b, r);
    }

    void decodeBlock(int index) override
    {
        // The gain block goes through the base class and its Text5 fields. Reads 0 to 3 are placed
        // here by the decimal-point rule.
        if (index == 4) {
            Panel::decodeBlock(index);
            return;
        }
        const ReplyStore &s = store();
        for (int c = 0; c < 16; ++c) {
            // Channels 1 to 8 take the rated Voltage and the Text1 coefficient; channels 9 to 16
            // take the rated Current and Text2.
            const int range = c < 8 ? m_session.Voltage : m_session.Current;
            const double coefficient = number(c < 8 ? QStringLiteral("Text1") : QStringLiteral("Text2"));
            std::optional<double> v;
            QString text;
            if (index <= 1) {
                // Only the first read reports a range that is too large. Each channel in that half
                // sets kCommError and counts one error, so a Voltage of 7000 adds eight errors per
                // poll. For the same range the second read gets nullopt from pointScaled16 and
                // shows nothing.
                if (index == 0 && rangeTooLarge(range)) {
                    setText4(kCommError());
                    counters().error();
                    continue;
                }
                // With range 5, a register of 25000 is divided by 10000 and shown as "2.5000".
                // With range 100, the same register is divided by 100 instead.
                v = pointScaled16(range, coefficient, decode::magnitude(s.hi(c), s.lo(c)));
                if (v)
                    text = decode::fixed4(*v);
            } else {
                // Channel c takes registers 2c (the high word) and 2c + 1 (the low word) of its
                // block.
                const auto high = std::uint16_t(decode::unsigned16(s.hi(2 * c), s.lo(2 * c)));
                const auto low = std::uint16_t(decode::unsigned16(s.hi(2 * c + 1), s.lo(2 * c + 1)));
                // Read 2 drops bit 31. Read 3 treats a high word above 65530 as negative, so
                // 0xFFFF, 0xFFFE gives -2. With range 5, a value of 250000 becomes 2.5.
                v = pointScaled32(range, coefficient, index == 2 ? unsigned31(high, low) : signed32(high, low));
                if (v)
                    text = decode::shortest(*v);
            }
            // A channel with no value keeps whatever its box showed before.
            if (v)
                setBoxText(16 * index + c, text, Qt::black);
        }
    }
};

// ---------------------------------------------------------------------------------------------
// frmDcIso12A

QStringList kUpload485() { return QStringList{QvTr::tr("0 不上传"), QvTr::tr("1 上传")}; }
// The CAN items run the other way from the RS485 ones: here 0 means automatic upload. Each item
// starts with the number the register holds.
QStringList kUploadCan() { return QStringList{QvTr::tr("0 自动上传"), QvTr::tr("1 不上传")}; }
const QStringList &uploadCounts()
{
    // Built once, on first use: "0" to "12". These items have no space, so decodeBlock takes their
    // whole text as the number.
    static const QStringList l = [] {
        QStringList c;
        for (int i = 0; i <= 12; ++i)
            c.append(QString::number(i));
        return c;
    }();
    return l;
}
// Eleven sampling rates, each starting with a number equal to its position, 0 to 10.
const QStringList kSampling{QStringLiteral("0 2.5Hz"), QStringLiteral("1 5Hz"),   QStringLiteral("2 10Hz"),  QStringLiteral("3 15Hz"),
                            QStringLiteral("4 25Hz"),  QStringLiteral("5 30Hz"),  QStringLiteral("6 50Hz"),  QStringLiteral("7 60Hz"),
                            QStringLiteral("8 100Hz"), QStringLiteral("9 500Hz"), QStringLiteral("10 1000Hz")};
QString kAsk485() { return QvTr::tr("你确定要更新RS485是否主动上传吗？按ENTER确认"); }
QString kAskCan() { return QvTr::tr("你确定要更新CAN是否主动上传吗？按ENTER确认"); }
QString kAskTitle() { return QvTr::tr("更新是否主动上传"); }

// The settings read back after the readings: register, combo (or box) and its items.
struct Iso12ASetting {
    quint16 reg;
    QString box;
    QStringList items;
    QString label;
};
// The order here is the order of the setting reads: entry i is decoded from block
// kIso12ASettingsFirst + i. Inserting or moving an entry changes which box each reply fills.
const QList<Iso12ASetting> &iso12ASettings()
{
    return translatedTable([] { return QList<Iso12ASetting>{
        {0x00E8, QStringLiteral("Text5"), {}, QvTr::tr("AD放大倍数:")},
        {0x00E4, QStringLiteral("Combo1"), kUpload485(), QvTr::tr("RS485主动上传:")},
        {0x00E5, QStringLiteral("Combo2"), uploadCounts(), QvTr::tr("主动上传个数:")},
        {0x00E6, QStringLiteral("Combo3"), kUploadCan(), QvTr::tr("CAN主动上传:")},
        {0x00EE, QStringLiteral("Texta"), {}, QvTr::tr("零点屏蔽设定")},
        {0x00EF, QStringLiteral("Combo4"), kSampling, QvTr::tr("采样率设置")},
    }; });
}
// The six reading blocks (instant, RMS, average, frequency, peak, voltage) come before the
// settings.
constexpr int kIso12ASettingsFirst = 6;

// The value written is the index of the current text among items. Every item list here starts each
// item with its own index, so the number sent is the one decodeBlock later reads back.
Command comboWrite(const QString &name, quint16 reg, const QString &combo, const QStringList &items, const QString &echo,
                   const QString &confirm)
{
    return shownWrite(
        name, QvTr::tr("确认"), reg,
        [combo, items](PanelHost &host) -> std::optional<int> {
            // The combo shows a value the module holds that no item stands for as its number, and
            // the operator may type: only an item's own text is sent.
            const QString text = host.controls().find<ui::ComboBox>(combo)->currentText();
            // Only an exact item text counts: "3" typed into Combo4 is refused, while "3 15Hz"
            // sends 3.
            const int at = items.indexOf(text);
            if (at < 0) {
                host.prompter().message(host.window(), Prompter::Icon::Critical, QvTr::tr("错误提示"),
                                        QvTr::tr("“%1”中的“%2”不是可选的设定值，请从列表中选择！").arg(inputCaption(host, combo), text));
                return std::nullopt;
            }
            return at;
        },
        8, 13000, echo, confirm, kAskTitle());
}

Description iso12A()
{
    Description d;
    d.name = QStringLiteral("frmDcIso12A");
    d.caption = QvTr::tr("QV-1597 12路全隔离直流产品测试窗口");
    d.intervalMs = 300;
    d.counters.second = true;
    d.ranges.boxes = {{QStringLiteral("Text1"), QvTr::tr("1-6系数量程:"), QStringLiteral("5"), RangeBox::FromVoltage},
                      {QStringLiteral("Text2"), QvTr::tr("7-12系数量程:"), QStringLiteral("5"), RangeBox::FromCurrent}};
    d.ranges.notes = {kRangeHint()};
    // Channels 1 to 6 use Text1 as their range box, channels 7 to 12 use Text2.
    auto range = [](int c) { return c < 6 ? QStringLiteral("Text1") : QStringLiteral("Text2"); };
    // Every read, the first included, counts its good replies in Labtx1.
    auto read = [](quint16 start, quint16 count, int limitMs, int pause) {
        Block b;
        b.start = start;
        b.count = count;
        b.limitMs = limitMs;
        b.pauseBeforeMs = pause;
        b.accept = Accept::AtLeast;
        b.successCounter = QStringLiteral("Labtx1");
        return b;
    };
    // Boxes follow the notes: instant 0-11, RMS 12-23, average 24-35, frequency 36-47 (divided by
    // 100 rather than 10000), peak 48-59, voltage 60-71. Only the instant read waits 200 ms before
    // it.
    Block instant = read(0x0000, 12, 5000, 200);
    Block rms = read(0x000C, 12, 3000, 50);
    Block average = read(0x0018, 12, 3000, 50);
    Block frequency = read(0x0024, 12, 3000, 50);
    Block peak = read(0x0030, 12, 3000, 50);
    Block volts = read(0x00B0, 24, 3000, 50);
    for (int c = 0; c < 12; ++c) {
        instant.fields.append(signedReading(c, c, range(c), 10000, Form::Fixed4, QvTr::tr("瞬时%1:").arg(c + 1)));
        rms.fields.append(unsignedReading(c, 12 + c, range(c), 10000, QvTr::tr("有效值%1:").arg(c + 1)));
        average.fields.append(signedReading(c, 24 + c, range(c), 10000, Form::Fixed4, QvTr::tr("平均值%1:").arg(c + 1)));
        frequency.fields.append(unsignedReading(c, 36 + c, range(c), 100, QvTr::tr("频率%1:").arg(c + 1)));
        peak.fields.append(unsignedReading(c, 48 + c, range(c), 10000, QvTr::tr("峰值%1:").arg(c + 1)));
        // Two's complement: a value with bit 31 set is negative and shown after "-".
        Field v = field(2 * c, 60 + c, QvTr::tr("电压%1:").arg(c + 1));
        v.rule = Rule::Signed32;
        v.divisor = 100000;
        v.minus = true;
        volts.fields.append(v);
    }
    d.blocks = {instant, rms, average, frequency, peak, volts};
    for (const Iso12ASetting &s : iso12ASettings())
        d.blocks.append(read(s.reg, 1, 3000, s.reg == 0x00E8 ? 80 : 50));
    d.notes = {QvTr::tr("瞬时值: 1-12   电压有效值: 13-24   直流平均值: 25-36   频率: 37-48   峰值: 49-60   电压: 61-72")};
    d.debugBox = NoDebugBox{};
    d.modes.more = {{QStringLiteral("Option3"), QvTr::tr("停止读数,开始修改"), false},
                    {QStringLiteral("Option4"), QvTr::tr("开始读数,停止修改"), true}};
    // Texta starts at 10 and is what Command25 sends.
    d.inputs = {{QStringLiteral("Texta"), QvTr::tr("零点屏蔽设定"), QStringLiteral("10")}};
    // The register holds a gain code, not the gain: 1, 2, 4 … 64 write 0 to 6, and 复位 writes 0
    // just as gain 1 does. The echoes show the gain in hex, while Command5, for one, sends 4.
    const struct {
        const char *name, *caption, *echo;
        int code;
    } gains[] = {{"Command8", "1", " E8 01 =>", 0},   {"Command10", "2", " E8 02 =>", 1}, {"Command12", "4", " E8 04 =>", 2},
                 {"Command13", "8", " E8 08 =>", 3},  {"Command5", "16", " E8 10 =>", 4}, {"Command7", "32", " E8 20 =>", 5},
                 {"Command14", "64", " E8 40=>", 6},  {"Command15", QT_TRANSLATE_NOOP("qvbench", "复位"), " E8 00=>", 0}};
    // Every gain button writes register 0x00E8 and awaits an 8-byte reply for up to 25 s.
    for (const auto &g : gains)
        d.commands.append(gainWrite(QLatin1String(g.name), QvTr::tr(g.caption), 0x00E8, g.code, QString::fromUtf8(g.echo)));
    d.commands.append(comboWrite(QStringLiteral("Command29"), 0x00E4, QStringLiteral("Combo1"), kUpload485(), QStringLiteral(" 00 E4=>"), kAsk485()));
    d.commands.append(comboWrite(QStringLiteral("Command30"), 0x00E5, QStringLiteral("Combo2"), uploadCounts(), QStringLiteral(" 00 E5=>"),
                                 QvTr::tr("你确定要更新主动上传个数吗？按ENTER确认")));
    d.commands.append(comboWrite(QStringLiteral("Command31"), 0x00E6, QStringLiteral("Combo3"), kUploadCan(), QStringLiteral(" 00 E6=>"), kAskCan()));
    d.commands.append(comboWrite(QStringLiteral("Command28"), 0x00EF, QStringLiteral("Combo4"), kSampling, QStringLiteral(" 00 E6=>"), kAskCan()));
    Command zero = shownWrite(
        QStringLiteral("Command25"), QvTr::tr("零点屏蔽设定"), 0x00EE,
        [](PanelHost &host) -> std::optional<int> {
            // The zero mask is any whole number from 0 to 65535 typed in Texta. A refusal is shown
            // as information, not as an error.
            const Operand o = wholeOperand(host, QStringLiteral("Texta"), 0, 65535);
            if (!o.value) {
                host.prompter().message(host.window(), Prompter::Icon::Information, QvTr::tr("提示"), o.refusal);
                return std::nullopt;
            }
            return int(*o.value);
        },
        8, 13000, QStringLiteral(" 00 EE=>"), kAsk485(), kAskTitle());
    d.commands.append(zero);
    d.commands.append(longCal(QStringLiteral("Command11"), QvTr::tr("所有额定值校准"), ops({0x1A, 0x31, 0x52, 0x53}), 359,
                              QStringLiteral(" ce 1a 31 52 53=>"), kRated()));
    d.commands.append(longCal(QStringLiteral("comi"), QvTr::tr("零点调试"), ops({0x1A, 0x37, 0x52, 0x53}), 358, QStringLiteral(" 1A 37=>")));
    d.commands.append(energyClearPacked(QStringLiteral("Command4")));
    d.portToggle = PortToggle{QStringLiteral("Command16"), Mode::Always};
    return d;
}

// A subclass because the settings read after the readings go into its own combos and boxes (decodeBlock).
class Iso12APanel final : public Panel {
public:
    explicit Iso12APanel(Context &ctx) : Panel(ctx, iso12A())
    {
        auto *g = new ui::GroupBox(QvTr::tr("参数设置"));
        auto *row = new ui::HBoxLayout(g);
        // One label and one control per setting, Texta excepted. Text5 has no items and becomes a
        // read-only box; each combo is editable and takes its label as caption.
        for (const Iso12ASetting &s : iso12ASettings()) {
            if (s.box == QLatin1String("Texta"))
                continue; // the typed box of the command area
            row->addWidget(new ui::Label(s.label, g));
            if (s.items.isEmpty()) {
                auto *e = new ui::LineEdit(g);
                e->setObjectName(s.box);
                e->setReadOnly(true);
                e->setMaximumWidth(50);
                controls().add(e);
                row->addWidget(e);
                row->addWidget(new ui::Label(QvTr::tr("1,2,4,8,16,32,64倍  对应0-6"), g));
            } else {
                auto *c = new ui::ComboBox(g);
                c->setObjectName(s.box);
                // Editable so that a value no item stands for can be shown as its number, as
                // decodeBlock does.
                c->setEditable(true);
                c->addItems(s.items);
                controls().add(c);
                model().setInputCaption(s.box, s.label);
                row->addWidget(c);
            }
        }
        row->addStretch(1);
        extraArea()->addWidget(g);
        addNote(QvTr::tr("先暂停读数，再点击修改！"));
        coefficientBoxes(*this, m_session);
        followPort(*this, QStringLiteral("Command16"));
    }

protected:
    void decodeBlock(int index) override
    {
        // Reads below kIso12ASettingsFirst are the readings and go through the base class fields.
        if (index < kIso12ASettingsFirst) {
            Panel::decodeBlock(index);
            return;
        }
        const Iso12ASetting &s = iso12ASettings()[index - kIso12ASettingsFirst];
        // Each setting read asks for one register, so its value is always in the first cell pair.
        const int v = decode::unsigned16(store().hi(0), store().lo(0));
        if (auto *c = find<ui::ComboBox>(s.box)) {
            // The item that stands for the value; a value no item stands for shows as a number.
            int at = -1;
            // The number before the first space is the item's value, and with several matches the
            // last one wins. A sampling reply of 3 selects "3 15Hz"; a reply of 20 has no item, so
            // the combo shows "20".
            for (int i = 0; i < s.items.size(); ++i)
                if (QStringView(s.items[i]).left(s.items[i].indexOf(QLatin1Char(' '))).toInt() == v)
                    at = i;
            if (at < 0)
                c->setEditText(QString::number(v));
            else if (at != c->currentIndex() || c->currentText() != s.items[at])
                c->setCurrentIndex(at); // an operator's text in the box is replaced as well
        } else if (auto *e = find<ui::LineEdit>(s.box)) {
            panel::setBoxText(e, QString::number(v)); // only a new value is laid out again
        }
    }
};

} // namespace

void registerGainPanels()
{
    // Each window name maps to a factory that builds its subclass on the given context.
    registerPanel(QStringLiteral("frmDc16"), [](Context &ctx) -> Panel * { return new Dc16Panel(ctx); });
    registerPanel(QStringLiteral("frmDcIso12A"), [](Context &ctx) -> Panel * { return new Iso12APanel(ctx); });
}

} // namespace qv::dc
