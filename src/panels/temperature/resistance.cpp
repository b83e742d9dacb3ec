// The resistance panels: frmResistance for the 8/16-channel modules with one range for all
// channels, and frmResistanceB for the new 8-channel series whose channels are each configured
// (range, RTD or thermistor type, off), given a line-resistance compensation behind the module's
// lock word, and combined with common-point, automatic-segment and speed settings read back on
// every tick.
#include "bus/frame.h"
#include "core/prompter.h"
#include "panels/common/counters.h"
#include "panels/common/decode.h"
#include "panels/common/fields.h"
#include "panels/registry.h"
#include "panels/temperature/common.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QLocale>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace qv::temperature {

namespace {

// Every block built here empties Text4 before its exchange and, when the read fails, puts the
// "通讯错误1" text into Text4.
Block read(quint16 start, quint16 count, int limitMs, int pauseMs = 0)
{
    Block b = readBlock(start, count, limitMs, pauseMs);
    b.clearText4 = true;
    b.failure = {BlockFailure::SetText4, QvTr::tr("Error! 通讯错误1 ")};
    return b;
}

// ---------------------------------------------------------------------------------------------
// frmResistance

SensorMember resistance()
{
    // The 8/16-channel resistance module, shown by the shared SensorPanel: one range code serves
    // all channels, and the four speed captions give each step's time at two channel counts.
    SensorMember m;
    m.name = QStringLiteral("frmResistance");
    m.caption = QvTr::tr("8路/16路电阻值采集模块产品测试窗口");
    m.resistance = true;
    m.debugBox = true;
    m.loadPauseMs = 50;
    m.readCaption = QvTr::tr("电阻量程规格读出");
    m.writeCaption = QvTr::tr("电阻量程设置");
    // Sixteen signed 32-bit resistances in 0.01 ohm, high register first; -1 is over range or open.
    Field r = field(0, 1, {});
    r.rule = Rule::Signed32;
    r.divisor = 100;
    r.minus = true;
    r.codes = {{0xFFFFFFFFLL, QvTr::tr("超量程或断线")}};
    r.unit = QStringLiteral("Ω");
    // Thirty-two registers, so each of the sixteen channels takes two consecutive registers for
    // its 32-bit value.
    m.poll = read(0x0000, 32, 1000);
    m.poll.storeAtLeast = m.poll.awaited();
    m.poll.requestLog = [](const QByteArray &request) { return QvTr::tr(" >>读电阻:") + requestText(request); };
    // The series labels the channels "1路阻值:" to "16路阻值:".
    m.poll.fields = series(r, 16, QvTr::tr("%1路阻值:"), 1, 2);
    m.speeds = QStringList{QvTr::tr("1档1.3s/1.4s"), QvTr::tr("2档0.6s/0.9s"), QvTr::tr("3档0.35s/0.6s"), QvTr::tr("4档0.2s/0.4s")};
    return m;
}

// ---------------------------------------------------------------------------------------------
// frmResistanceB

// The configurations of the OptR list and their codes.
const QList<std::pair<QString, int>> &configurations()
{
    // The strings are built inside the lambda passed to translatedTable, so the two entries given
    // through QvTr::tr come out in the current language. The codes are what the module stores per
    // channel at 0x0200 + channel - 1, and 255 switches a channel off.
    return translatedTable([] { return QList<std::pair<QString, int>>{
        {"0.02-25Ω", 200}, {"0.02-1kΩ", 201}, {"0.02-5kΩ", 202}, {"0.02-20kΩ", 203}, {"0.02-100kΩ", 204},
        {"0.02-1MΩ", 206}, {"0.02-10MΩ", 205}, {"0.02-40MΩ", 207}, {"PT100", 9}, {"PT1000", 10},
        {"NTC 10K B=3435", 11}, {"PTC", 12}, {QvTr::tr("电阻"), 13}, {"Cu50", 14}, {"Cu100", 15},
        {"NTC 100K B=3950", 16}, {"NTC 10K B=3950", 17}, {QvTr::tr("通道关闭"), 255},
    }; });
}

// The poll's blocks: readings, compensations, configurations, then the three settings.
enum { Readings, Compensations, Configurations, CommonPoint, Segments, Speed };

// The new 8-channel series, described for the shared Panel. Its extra editors come from
// ResistanceBPanel, which also reads back the last three blocks itself.
Description resistanceB()
{
    Description d;
    d.name = QStringLiteral("frmResistanceB");
    d.caption = QvTr::tr("新 8路/16路电阻值采集模块产品测试窗口");
    d.modes.reading = QvTr::tr("开始读数,停止设置");
    d.modes.debug = QvTr::tr("停止读数,开始设置");
    d.counters.clearCaption = QvTr::tr("清零");

    // Eight 32-bit resistances, bit 31 dropped, 0.01 ohm; all 31 bits set is an open circuit.
    Field r = field(0, 1, {});
    r.rule = Rule::Energy;
    r.divisor = 100;
    r.codes = {{0x7FFFFFFFLL, QvTr::tr("断线")}, {0xFFFFFFFFLL, QvTr::tr("断线")}};
    r.unit = QStringLiteral("Ω");
    // Sixteen registers hold the eight 32-bit readings. Both open-circuit codes show the same "断线"
    // text.
    Block readings = read(0x0000, 16, 1000);
    readings.storeAtLeast = readings.awaited();
    readings.requestLog = [](const QByteArray &request) { return QvTr::tr(" >>读电阻:") + requestText(request); };
    readings.fields = series(r, 8, QvTr::tr("%1路阻值:"), 1, 2);

    // The compensation in 0.001 ohm as the module holds it: a 16-bit two's-complement word, as
    // written, so a negative compensation shows with its minus sign.
    Field c = field(0, 1, {});
    // The Txt3 boxes show the eight compensations, for example the word 0xFFF4 becomes -12 and is
    // shown as -0.012 Ω.
    c.array = QStringLiteral("Txt3");
    c.rule = Rule::TwosComplement;
    c.divisor = 1000;
    c.minus = true;
    c.unit = QStringLiteral("Ω");
    // Compensations, configurations and settings each take a 50 ms pause or a 500 ms limit, unlike
    // the 1000 ms readings.
    Block compensations = read(0x02E0, 8, 1000, 50);
    compensations.fields = series(c, 8, QvTr::tr("%1路补偿:"));

    Field code = integer(0, 0, {});
    code.array = QStringLiteral("TXT_type");
    code.rule = Rule::Magnitude;
    // The raw configuration code of each channel lands in the TXT_type boxes, so 255 shows as
    // "255", not as "通道关闭".
    Block codes = read(0x0200, 8, 1000, 50);
    codes.fields = series(code, 8, QvTr::tr("%1路配置:"));

    // The order of these six blocks must match the enum above, because handleBlock picks its
    // branch by index. The three settings reads are single registers at 0x0089, 0x0085 and 0x0081,
    // which are the same registers the common-point, segment and speed writes target.
    d.blocks = {readings, compensations, codes, read(0x0089, 1, 500), read(0x0085, 1, 500), read(0x0081, 1, 500)};
    d.notes = {QvTr::tr("阻值单位：Ω；补偿单位：0.001Ω")};

    // The debug box offers channel buttons: ComV1 to ComV12 give 1 to 12, and ComI1 to ComI4 give
    // 13 to 16.
    QList<ChannelButton> channels;
    for (int i = 1; i <= 12; ++i)
        channels.append({QStringLiteral("ComV%1").arg(i), QString::number(i), QString::number(i)});
    for (int i = 1; i <= 4; ++i)
        channels.append({QStringLiteral("ComI%1").arg(i), QString::number(12 + i), QString::number(12 + i)});
    d.debugBox = ChannelBox{.defaultText = QStringLiteral("1"), .buttons = channels};
    d.portToggle = PortToggle{QStringLiteral("Command11"), Mode::Debug};
    const QList<std::pair<QString, QString>> inert{
        {"comi", QvTr::tr("零点调试1")}, {"Comv", QvTr::tr("零点调试2")}, {"comzbzj", QvTr::tr("额定值校正1")}, {"Command10", QvTr::tr("额定值校正2")}};
    for (const auto &[name, caption] : inert)
        d.commands.append(inertCommand(name, caption));
    return d;
}

// A subclass because the settings reads tick options and fill labels, uncounted (handleBlock), and the
// compensation write is open only between unlock and lock; the channel editors are its own.
class ResistanceBPanel final : public Panel {
public:
    // Lays out the configuration, compensation, common-point and segment, speed and error rows
    // under the shared panel. Then it closes Command8 and hooks Option2 so that ticking it closes
    // Command8 again.
    explicit ResistanceBPanel(Context &ctx) : Panel(ctx, resistanceB())
    {
        auto *area = new ui::Widget;
        auto *grid = new ui::GridLayout(area);
        grid->addWidget(configurationFrame(), 0, 0, 1, 2);
        grid->addWidget(compensationFrame(), 1, 0, 1, 2);
        // The common point uses Opt_gd(0) and Opt_gd(1), and the segments use Opt_gd(3) and
        // Opt_gd(2). So all four share one name pattern without clashing, and each pair sits in
        // its own group box.
        grid->addWidget(optionFrame(QvTr::tr("共点设置"), {{0, QT_TRANSLATE_NOOP("qvbench", "共点关")}, {1, QT_TRANSLATE_NOOP("qvbench", "共点开")}}, QStringLiteral("cmd_gd"),
                                    QvTr::tr("共点设置"), QStringLiteral("Lab_gd"), QString(), [this] { return writeCommonPoint(); }),
                        2, 0);
        grid->addWidget(optionFrame(QvTr::tr("自动分段设置"), {{3, QT_TRANSLATE_NOOP("qvbench", "分段开")}, {2, QT_TRANSLATE_NOOP("qvbench", "分段关")}}, QStringLiteral("Command19"),
                                    QvTr::tr("分段设置"), QStringLiteral("Label17"), QvTr::tr("读取自动分段结果"),
                                    [this] { return writeSegments(); }),
                        2, 1);
        grid->addWidget(speedFrame(), 3, 0, 1, 2);
        auto *errors = new ui::HBoxLayout;
        errors->addWidget(new ui::Label(QvTr::tr("错误类型:"), area));
        errors->addWidget(namedLabel(controls(), QStringLiteral("Laberr_type"), QStringLiteral("0"), area));
        errors->addStretch(1);
        grid->addLayout(errors, 4, 0, 1, 2);
        extraArea()->addWidget(area);

        // "写入" opens with an unlock attempt only, and closes with a lock attempt or on reading.
        setWriteOpen(false);
        // Only a tick closes the write button here; unticking Option2 leaves it as it is.
        connect(find<ui::RadioButton>(QStringLiteral("Option2")), &ui::RadioButton::toggled, this, [this](bool on) {
            if (on)
                setWriteOpen(false);
        });
    }

protected:
    bool handleBlock(int index, const Block &b, const Reply &r) override
    {
        // The readings, compensations and configurations go through the shared handling. A failed
        // one puts its block number, 1 to 3, into Laberr_type, and a whole reading is also dumped
        // into Text4, cut to the awaited length.
        if (index <= Configurations) {
            const bool go = Panel::handleBlock(index, b, r);
            if (!r.ok)
                label(QStringLiteral("Laberr_type"), QString::number(index + 1));
            else if (index == Readings)
                appendText4(QvTr::tr("返回数据：") + dumpText(r.bytes.left(b.awaited())));
            return go;
        }
        // The settings: the label tells the outcome; they count neither errors nor traffic.
        const int low = r.ok ? static_cast<std::uint8_t>(r.bytes[4]) : -1;
        switch (index) {
        case CommonPoint:
            // Values above 1 tick no option, so the previous tick stays and only the label reports
            // success.
            if (r.ok && low <= 1)
                option(QStringLiteral("Opt_gd(%1)").arg(low));
            label(QStringLiteral("Lab_gd"), r.ok ? QvTr::tr("共点读取成功") : QvTr::tr("共点读取错误"));
            break;
        case Segments:
            if (r.ok && low <= 1)
                option(QStringLiteral("Opt_gd(%1)").arg(low == 0 ? 3 : 2));
            label(QStringLiteral("Label17"), r.ok ? QvTr::tr("分段读取成功") : QvTr::tr("分段读取错误"));
            break;
        // Only the Speed block reaches this case.
        default: showSpeed(r); break;
        }
        // True is returned whatever the reply, unlike the first three blocks, whose result comes
        // from Panel::handleBlock.
        return true;
    }

private:
    void label(const QString &name, const QString &text) { setShown(name, text); }
    void option(const QString &name)
    {
        // A name with no radio button behind it is silently ignored.
        if (auto *o = find<ui::RadioButton>(name))
            o->setChecked(true);
    }
    bool checked(const QString &name) const
    {
        auto *o = find<ui::RadioButton>(name);
        return o && o->isChecked();
    }
    QString text(const QString &name) const
    {
        auto *e = find<ui::LineEdit>(name);
        return e ? e->text() : QString();
    }
    void setWriteOpen(bool open)
    {
        // Command8 is enabled only when it has been opened and the panel is not in reading mode.
        if (ui::Widget *w = control(QStringLiteral("Command8")))
            w->setEnabled(open && !readingMode());
    }
    ui::RadioButton *radio(const QString &name, const QString &caption, ui::Widget *parent)
    {
        auto *o = new ui::RadioButton(caption, parent);
        o->setObjectName(name);
        // Registered under Mode::Debug with controls(). Its first enabled state is set here to
        // match the mode in force when the window is built.
        controls().add(o, Mode::Debug);
        o->setEnabled(!readingMode());
        return o;
    }
    ui::LineEdit *edit(const QString &name, const QString &initial, ui::Widget *parent)
    {
        auto *e = new ui::LineEdit(initial, parent);
        e->setObjectName(name);
        e->setMaximumWidth(80);
        controls().add(e, Mode::Debug);
        e->setEnabled(!readingMode());
        return e;
    }
    ui::PushButton *action(const QString &name, const QString &caption, std::function<QCoro::Task<void>()> run)
    {
        // The button comes from addAction for the debug mode and is lifted out of the command
        // grid, so the frame can place it beside its own controls.
        return static_cast<ui::PushButton *>(moved(addAction(name, caption, Mode::Debug, std::move(run))));
    }

    // The channel configuration editor "电阻量程值修改".
    ui::Widget *configurationFrame()
    {
        auto *g = new ui::GroupBox(QvTr::tr("电阻量程值修改"));
        auto *grid = new ui::GridLayout(g);
        grid->addWidget(new ui::Label(QvTr::tr("已选路数"), g), 0, 0);
        grid->addWidget(edit(QStringLiteral("Text5"), QStringLiteral("1"), g), 0, 1);
        auto *combo = new ui::ComboBox(g);
        combo->setObjectName(QStringLiteral("OptR"));
        // The list is editable but NoInsert, so typed text is never added as an entry.
        // writeConfiguration only accepts text that equals one of the listed names.
        combo->setEditable(true);
        combo->setInsertPolicy(ui::ComboBox::NoInsert);
        for (const auto &[text, code] : configurations())
            combo->addItem(text);
        // This prompt text matches no configuration, so a write with it untouched is refused
        // unless OptR0 is ticked.
        combo->setEditText(QvTr::tr("型号或量程"));
        combo->setMinimumWidth(160);
        controls().add(combo, Mode::Debug);
        combo->setEnabled(!readingMode());
        grid->addWidget(combo, 0, 2, 1, 2);
        // The fallback option on its own, apart from the channel options.
        auto *off = new ui::Widget(g);
        auto *offLayout = new ui::HBoxLayout(off);
        offLayout->setContentsMargins(0, 0, 0, 0);
        offLayout->addWidget(radio(QStringLiteral("OptR0"), QvTr::tr("通道关闭 "), off));
        grid->addWidget(off, 0, 4);
        grid->addWidget(action(QStringLiteral("Comd2"), QvTr::tr("电阻量程设置"), [this] { return writeConfiguration(); }), 0, 5);
        grid->addWidget(namedLabel(controls(), QStringLiteral("Label4"), QvTr::tr("读取状态"), g), 0, 6);
        grid->addWidget(new ui::Label(QvTr::tr("需先从下方选择路数"), g), 1, 0, 1, 8);
        // The channel's option and its button: both put the number into Text5 and tick the option,
        // so the two always name the same channel.
        const QStringList buttons{"Command4", "Command5", "Comman8", "Command12", "Command13", "Command14", "Command15", "Command16"};
        for (int k = 1; k <= 8; ++k) {
            // Channel k's option is named Option(k+2), so channels 1 to 8 use Option3 to Option10.
            ui::RadioButton *o = radio(QStringLiteral("Option%1").arg(k + 2), QvTr::tr("%1路").arg(k), g);
            grid->addWidget(o, 2, k - 1);
            connect(o, &ui::RadioButton::clicked, this, [this, k] { selectChannel(k); });
            // The button does the same as clicking the option and finishes at once, with no bus
            // traffic.
            ui::PushButton *b = action(buttons[k - 1], QvTr::tr("%1路").arg(k), [this, k]() -> QCoro::Task<void> {
                selectChannel(k);
                co_return;
            });
            grid->addWidget(b, 3, k - 1);
        }
        return g;
    }
    void selectChannel(int k)
    {
        // Text5 exists by now, because configurationFrame creates it before any channel option or
        // button can call this.
        find<ui::LineEdit>(QStringLiteral("Text5"))->setText(QString::number(k));
        option(QStringLiteral("Option%1").arg(k + 2));
    }

    // The compensation editor "线阻补偿操作部分".
    ui::Widget *compensationFrame()
    {
        auto *g = new ui::GroupBox(QvTr::tr("线阻补偿操作部分"));
        auto *h = new ui::HBoxLayout(g);
        h->addWidget(new ui::Label(QvTr::tr("路数:"), g));
        // Text2 holds the channel and Text1 holds the compensation. Both start empty, so a write
        // without input is refused.
        h->addWidget(edit(QStringLiteral("Text2"), QString(), g));
        h->addWidget(new ui::Label(QvTr::tr("补偿值:"), g));
        h->addWidget(edit(QStringLiteral("Text1"), QString(), g));
        h->addWidget(action(QStringLiteral("Command17"), QvTr::tr("解锁"), [this] { return lockWord(true); }));
        // Command8 is added for Mode::Always, so its enabled state is governed only by
        // setWriteOpen.
        h->addWidget(moved(addAction(QStringLiteral("Command8"), QvTr::tr("写入"), Mode::Always, [this] { return writeCompensation(); })));
        h->addWidget(action(QStringLiteral("Command18"), QvTr::tr("加锁"), [this] { return lockWord(false); }));
        h->addWidget(new ui::Label(QvTr::tr("写入状态："), g));
        h->addWidget(namedLabel(controls(), QStringLiteral("Label6"), QString(), g));
        h->addWidget(new ui::Label(QvTr::tr("写入前先解锁，选择路数后再写入，写入后请加锁"), g));
        h->addStretch(1);
        return g;
    }

    // A frame of two options of Opt_gd with its write button and result label.
    ui::Widget *optionFrame(const QString &caption, const QList<std::pair<int, const char *>> &options, const QString &button,
                         const QString &buttonCaption, const QString &result, const QString &resultCaption,
                         std::function<QCoro::Task<void>()> run)
    {
        auto *g = new ui::GroupBox(caption);
        auto *h = new ui::HBoxLayout(g);
        for (const auto &[index, text] : options)
            h->addWidget(radio(QStringLiteral("Opt_gd(%1)").arg(index), QvTr::tr(text), g));
        h->addWidget(action(button, buttonCaption, std::move(run)));
        h->addWidget(namedLabel(controls(), result, resultCaption, g));
        h->addStretch(1);
        return g;
    }

    ui::Widget *speedFrame()
    {
        auto *g = new ui::GroupBox(QvTr::tr("采样速度"));
        auto *h = new ui::HBoxLayout(g);
        const QStringList captions{QvTr::tr("1档低速"), QvTr::tr("2档中低速"), QvTr::tr("3档中快速"), QvTr::tr("4档快速")};
        for (int i = 0; i < captions.size(); ++i)
            h->addWidget(radio(QStringLiteral("Opt_spd(%1)").arg(i), captions[i], g));
        h->addWidget(action(QStringLiteral("Command7"), QvTr::tr("速度值读取"), [this] { return readSpeed(); }));
        h->addWidget(action(QStringLiteral("Comd13"), QvTr::tr("速度修改"), [this] { return writeSpeed(); }));
        h->addWidget(namedLabel(controls(), QStringLiteral("Lab_speed"), QString(), g));
        h->addStretch(1);
        return g;
    }

    void showSpeed(const Reply &r)
    {
        // Speed codes 0 to 3 tick the matching option. Any other code only sets the label.
        if (r.ok && static_cast<std::uint8_t>(r.bytes[4]) < 4)
            option(QStringLiteral("Opt_spd(%1)").arg(static_cast<std::uint8_t>(r.bytes[4])));
        label(QStringLiteral("Lab_speed"), r.ok ? QvTr::tr("速度读取成功") : QvTr::tr("速度读取错误"));
    }

    // One register write; the reply judged by its length.
    QCoro::Task<std::optional<Reply>> write(quint16 reg, quint16 value, bool discard, int limitMs)
    {
        // Without a module address nothing is sent, and callers see nullopt just as when the
        // window has gone.
        const auto addr = address();
        if (!addr)
            co_return std::nullopt;
        // A single-register write echo is 8 bytes: address, function, register, value and two CRC
        // bytes.
        const Request request{.frame = frame::writeSingle(*addr, reg, value), .discard = discard, .await = 8, .limitMs = limitMs};
        const Reply r = co_await m_bus.exchange(request);
        co_return r;
    }

    QCoro::Task<void> writeConfiguration()
    {
        QPointer<ResistanceBPanel> self(this);
        // For example, Text5 "3" with Option5 ticked targets register 0x0202.
        const QString selected = text(QStringLiteral("Text5")).trimmed();
        bool whole = false;
        const int k = selected.toInt(&whole);
        // A configuration goes to the channel both Text5 and the ticked option name, never to one
        // the operator did not choose.
        if (!whole || k < 1 || k > 8 || !checked(QStringLiteral("Option%1").arg(k + 2))) {
            prompter().message(window(), Prompter::Icon::Information, QvTr::tr("提示"), QvTr::tr("需先从下方选择路数"));
            co_return;
        }
        const QString chosen = find<ui::ComboBox>(QStringLiteral("OptR"))->currentText().trimmed();
        int code = -1;
        // The loop does not stop at a match. A text that equals no entry leaves code at -1.
        for (const auto &[text, c] : configurations())
            if (text == chosen)
                code = c;
        // The combo text takes precedence: OptR0 only decides when the text names nothing.
        if (code < 0 && checked(QStringLiteral("OptR0")))
            code = 255;
        if (code < 0) {
            // A text that names no configuration would put an undefined code into the channel.
            prompter().message(window(), Prompter::Icon::Information, QvTr::tr("提示"), QvTr::tr("请先选择型号或量程！"));
            co_return;
        }
        const auto r = co_await write(static_cast<quint16>(0x0200 + k - 1), static_cast<quint16>(code), false, 1000);
        if (!self || !r)
            co_return;
        // The reply size is counted in Labfhzj before the outcome is shown in both Label4 and
        // Text4.
        counters().set(QStringLiteral("Labfhzj"), r->size());
        const QString outcome = r->ok ? QvTr::tr("修改成功") : failureWithReason(QvTr::tr("修改不成功"), *r);
        label(QStringLiteral("Label4"), outcome);
        setText4(outcome);
    }

    QCoro::Task<void> lockWord(bool unlock)
    {
        QPointer<ResistanceBPanel> self(this);
        setText4({});
        // Both attempts write register 0x8000, the unlock word to open and the lock word to close.
        const auto r = co_await write(0x8000, unlock ? kUnlockWord : kLockWord, true, 500);
        if (!self || !r)
            co_return;
        const bool ok = r->ok;
        label(QStringLiteral("Label6"), unlock ? (ok ? QvTr::tr("解锁成功") : failureWithReason(QvTr::tr("解锁错误"), *r))
                                               : (ok ? QvTr::tr("加锁成功") : failureWithReason(QvTr::tr("加锁错误"), *r)));
        // Command8 follows the attempt whenever a reply came back, accepted or not. It stays
        // unchanged when there was no address or the window closed.
        setWriteOpen(unlock);
    }

    QCoro::Task<void> writeCompensation()
    {
        QPointer<ResistanceBPanel> self(this);
        // The value as the whole number of 0.001 Ω the register holds: an empty box, text that is
        // no number and a fraction are refused before anything goes out.
        const QString typed = text(QStringLiteral("Text1")).trimmed();
        const QString caption = QvTr::tr("补偿值");
        bool number = false;
        // The C locale reads a decimal point whatever the system language, so "1,5" is not a
        // number here.
        const double v = QLocale::c().toDouble(typed, &number);
        QString refusal;
        if (typed.isEmpty())
            refusal = QvTr::tr("请在“%1”中输入数值！").arg(caption);
        else if (!number)
            refusal = QvTr::tr("“%1”中的“%2”不是数，请输入%3～%4之间的整数！").arg(caption, typed).arg(-370).arg(370);
        else if (v != std::floor(v))
            refusal = QvTr::tr("“%1”应为整数，请输入%2～%3之间的整数！").arg(caption).arg(-370).arg(370);
        if (!refusal.isEmpty()) {
            prompter().message(window(), Prompter::Icon::Information, QvTr::tr("线性校准"), refusal);
            co_return;
        }
        // Clamping before the cast keeps the conversion to int defined for huge inputs. Any value
        // beyond ±370 then triggers the warning.
        int value = static_cast<int>(std::clamp(v, -1e6, 1e6));
        if (value > 370 || value < -370) {
            // For example, typing 500 asks for confirmation. Either answer resets Text1 to "0",
            // and only OK goes on to write a compensation of 0.
            const int answer = prompter().message(window(), Prompter::Icon::Warning, QvTr::tr("线性校准"),
                                                  QvTr::tr("线性校准超出范围，按ENTER确认"), Prompter::Ok | Prompter::Cancel,
                                                  Prompter::Ok);
            if (!self)
                co_return;
            find<ui::LineEdit>(QStringLiteral("Text1"))->setText(QStringLiteral("0"));
            if (answer != Prompter::Ok)
                co_return; // cancelled: the channel keeps its compensation
            value = 0;
        }
        bool whole = false;
        // The channel is checked after the value, so a value warning can appear before the channel
        // refusal.
        const int channel = text(QStringLiteral("Text2")).trimmed().toInt(&whole);
        if (!whole || channel < 1 || channel > 8) {
            // Any other number would write a register outside the eight compensations.
            prompter().message(window(), Prompter::Icon::Information, QvTr::tr("提示"), QvTr::tr("路数应为1到8！"));
            co_return;
        }
        setText4({});
        // Negative values become their 16-bit two's complement, for example -12 → 65524 (0xFFF4),
        // which the Txt3 field reads back as -12.
        const quint16 word = static_cast<quint16>(value < 0 ? 65536 + value : value);
        // The register for channel n is 0x02E0 + n - 1, the same range the compensation block
        // reads.
        const auto r = co_await write(static_cast<quint16>(0x02E0 + channel - 1), word, true, 500);
        if (!self || !r)
            co_return;
        label(QStringLiteral("Label6"), r->ok ? QvTr::tr("补偿写入成功") : failureWithReason(QvTr::tr("补偿写入错误"), *r));
    }

    QCoro::Task<void> writeCommonPoint()
    {
        QPointer<ResistanceBPanel> self(this);
        // Register 0x0089 gets 1 only when Opt_gd(1), "共点开", is ticked; otherwise it gets 0.
        const quint16 v = checked(QStringLiteral("Opt_gd(1)")) ? 1 : 0;
        const auto r = co_await write(0x0089, v, true, 1000);
        if (self && r)
            label(QStringLiteral("Lab_gd"), r->ok ? QvTr::tr("共点修改成功") : failureWithReason(QvTr::tr(" 共点修改出错"), *r));
    }

    QCoro::Task<void> writeSegments()
    {
        QPointer<ResistanceBPanel> self(this);
        // Register 0x0085 gets 1 when Opt_gd(2) is ticked and 0 otherwise, including when neither
        // option is ticked.
        const quint16 v = checked(QStringLiteral("Opt_gd(2)")) ? 1 : 0;
        const auto r = co_await write(0x0085, v, true, 1000);
        if (self && r)
            label(QStringLiteral("Label17"), r->ok ? QvTr::tr("分段修改成功") : failureWithReason(QvTr::tr(" 分段修改出错"), *r));
    }

    QCoro::Task<void> writeSpeed()
    {
        QPointer<ResistanceBPanel> self(this);
        quint16 v = 0;
        // If no option is ticked the speed written is 0, and if several were ticked the highest
        // index would win.
        for (int i = 0; i < 4; ++i)
            if (checked(QStringLiteral("Opt_spd(%1)").arg(i)))
                v = static_cast<quint16>(i);
        const auto r = co_await write(0x0081, v, true, 1000);
        if (self && r)
            label(QStringLiteral("Lab_speed"), r->ok ? QvTr::tr("速度修改成功") : failureWithReason(QvTr::tr(" 速度修改出错"), *r));
    }

    QCoro::Task<void> readSpeed()
    {
        QPointer<ResistanceBPanel> self(this);
        setText4({});
        const auto addr = address();
        if (!addr)
            co_return;
        // Reads the speed register on demand, outside the poll. The 7 awaited bytes are address,
        // function, byte count, the two value bytes and the CRC.
        const Request request{.frame = frame::readHolding(*addr, 0x0081, 1), .discard = true, .await = 7, .limitMs = 500};
        const Reply r = co_await m_bus.exchange(request);
        if (self)
            showSpeed(r);
    }
};

} // namespace

void registerResistancePanels()
{
    // Both windows are registered under the names their descriptions carry.
    registerPanel(QStringLiteral("frmResistance"), [](Context &ctx) -> Panel * { return new SensorPanel(ctx, resistance()); });
    registerPanel(QStringLiteral("frmResistanceB"), [](Context &ctx) -> Panel * { return new ResistanceBPanel(ctx); });
}

} // namespace qv::temperature
