// The 32-channel DC acquisition panel frmDc32: a measurement option chooses which 32 registers
// the poll reads; the settings registers are read back every tick; sample rate and AD status.
#include "bus/frame.h"
#include "bus/hexlog.h"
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
#include <QPointer>

namespace qv::dc {
namespace {

// One range box per group of eight channels: effective() picks kRangeBoxes[c / 8], so channel 17
// (c = 16) is scaled by Text8.
const QStringList kRangeBoxes{QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Text8"), QStringLiteral("Text9")};
// The models without pulse inputs: no duty cycle, pulse width, frequency or their settings.
const QStringList kNoPulse{QStringLiteral("571799"), QStringLiteral("571779"), QStringLiteral("571719")};
// Block indices follow dc32(): 0 is the measurement, then one block per dc32Settings() entry
// (five, so 1..5), then the AD status, which lands at 6.
constexpr int kSettingsFirst = 1; // blocks 1..5: the settings read-back
constexpr int kAdBlock = 6;

// Thirty-two signed readings, register c into box c, each scaled by its group's range box and
// divided by 10000, shown with four decimals and labelled 1·: to 32·:.
QList<Field> effective()
{
    QList<Field> l;
    for (int c = 0; c < 32; ++c)
        l.append(signedReading(c, c, kRangeBoxes[c / 8], 10000, Form::Fixed4, QStringLiteral("%1·:").arg(c + 1)));
    return l;
}

Description dc32()
{
    Description d;
    d.name = QStringLiteral("frmDc32");
    d.caption = QvTr::tr("QV-57179/57177/57171 32路直流产品测试－Velmora");
    // All four ranges start at 250; the first two groups take their range from voltage, the last
    // two from current.
    d.ranges.boxes = {{QStringLiteral("Text1"), QvTr::tr("1-8路量程值:"), QStringLiteral("250"), RangeBox::FromVoltage},
                      {QStringLiteral("Text2"), QvTr::tr("9-16路量程值:"), QStringLiteral("250"), RangeBox::FromVoltage},
                      {QStringLiteral("Text8"), QvTr::tr("17-24路量程值:"), QStringLiteral("250"), RangeBox::FromCurrent},
                      {QStringLiteral("Text9"), QvTr::tr("25-32路量程值:"), QStringLiteral("250"), RangeBox::FromCurrent}};
    Block main;
    // 0x0100 is the OptReadRms start; block() replaces start and fields for the option actually
    // selected at each tick.
    main.start = 0x0100;
    main.count = 32;
    main.limitMs = 3000;
    main.storeAtLeast = 64;
    main.fields = effective();
    d.blocks = {main};
    // One single-register read per setting, each with a 2 s limit and a 50 ms pause before it,
    // decoded into its combo or Text7 by decodeBlock.
    for (const SettingRegister &s : dc32Settings()) {
        Block b;
        b.start = s.reg;
        b.count = 1;
        b.limitMs = 2000;
        b.pauseBeforeMs = 50;
        d.blocks.append(b);
    }
    Block ad;
    ad.start = kAdStatusReg;
    ad.count = 1;
    ad.limitMs = 1000;
    ad.accept = Accept::AtLeast;
    ad.failure = {BlockFailure::AppendText4, kCommError2()};
    d.blocks.append(ad);
    ChannelBox box;
    // 12 voltage, 12 current and 8 further buttons, one per channel of the 32.
    box.buttons = channelButtons(12, 12, 8);
    d.debugBox = box;
    // Only codes without a channel position become description commands. A confirmation asks
    // kRated() when the code says so, and failText makes a silent reply show 校准不成功.
    for (const CalCode &k : dc32Calibration()) {
        if (k.channelAt >= 0)
            continue; // written in code: the channel comes from the box
        d.commands.append(calCommand(k.name, k.caption, k.op, k.await, k.limitMs, k.echo, k.echoText, k.confirm ? kRated() : QString(),
                                     k.failText ? QvTr::tr("校准不成功") : QString()));
    }
    d.portToggle = PortToggle{QStringLiteral("Command5"), Mode::Debug};
    d.notes = {QvTr::tr("要修改脉宽值周期单位等设置，请先停止读数，修改完再点击有效值读取或者其他数值读取,点击关闭串口后可以使用当前串口")};
    return d;
}

// A subclass because the measurement option chooses which registers block 0 reads (block() override)
// and the settings are read back into their combos (decodeBlock); the AD status goes to Label4.
class Dc32Panel final : public Panel {
public:
    // The option radios, setting controls and channel commands are built before anything below
    // looks them up by name. Checking OptReadRms inside buildOptions runs its handler while
    // m_stopped is still false, so no reading is chosen yet.
    Dc32Panel(Context &ctx) : Panel(ctx, dc32())
    {
        buildOptions();
        buildSettings();
        buildChannelCommands();
        model().setInputCaption(QStringLiteral("checkoutsendtxt"), QvTr::tr("调试命令发送框:"));
        // The single-channel commands of this module are its own (ComOne...): no Comfzjz.
        if (ui::Widget *w = control(QStringLiteral("Comfzjz"))) {
            w->hide();
            controls().setMode(QStringLiteral("Comfzjz"), Mode::Never);
            w->setEnabled(false);
        }
        // Editing the first range box sets all four; the others may be edited alone later.
        connect(find<ui::LineEdit>(QStringLiteral("Text1")), &ui::LineEdit::textEdited, this, [this](const QString &t) {
            // i starts at 1: Text1 keeps what was typed, and Text2, Text8 and Text9 receive the
            // same text.
            for (int i = 1; i < 4; ++i)
                find<ui::LineEdit>(kRangeBoxes[i])->setText(t);
        });
        // Choosing Option1 while CheAutodata is checked calls chooseReading and shows a message.
        connect(find<ui::RadioButton>(QStringLiteral("Option1")), &ui::RadioButton::toggled, this, [this](bool on) {
            if (on && autoCheck())
                refuseWhileChecking();
        });
        // Option2 can be chosen only while the port is open.
        connect(&m_bus, &Bus::openChanged, this, [this](bool open) { find<ui::RadioButton>(QStringLiteral("Option2"))->setEnabled(open); });
        // Models listed in kNoPulse lose the duty-cycle, pulse-width and frequency options and
        // every combo setting; the zero-mask setting stays.
        if (kNoPulse.contains(m_session.CurrentModel))
            hidePulseControls();
        // The sample-rate option is set from the module once at load.
        readSampleRate();
    }

protected:
    Block block(int index) const override
    {
        // Blocks other than 0 come from the description unchanged.
        Block b = Panel::block(index);
        if (index != 0)
            return b;
        // Start and fields are rebuilt from the selected option. With Option7 or nothing selected,
        // no table entry matches, so start stays 0x0000 and the block has no fields, which
        // handleBlock treats as store-only.
        const QString opt = selectedOption();
        b.start = 0x0000;
        b.fields.clear();
        for (const MeasureOption &o : dc32Options())
            if (o.name == opt)
                b.start = o.start;
        // RMS and average readings are signed and ranged like the default. Duty cycle (Option3) is
        // unsigned over 100, pulse width (Option5) takes its range from Combo1 with divisor 1, and
        // frequency (Option6) takes its divisor from Combo2. For example, Option5 reads from
        // 0x0080.
        if (opt == QLatin1String("OptReadRms") || opt == QLatin1String("OptReadPjz")) {
            b.fields = effective();
        } else if (opt == QLatin1String("Option3")) {
            for (int c = 0; c < 32; ++c)
                b.fields.append(unsignedReading(c, c, {}, 100));
        } else if (opt == QLatin1String("Option5")) {
            for (int c = 0; c < 32; ++c)
                b.fields.append(unsignedReading(c, c, QStringLiteral("Combo1"), 1));
        } else if (opt == QLatin1String("Option6")) {
            for (int c = 0; c < 32; ++c) {
                Field f = unsignedReading(c, c, {}, 1);
                f.divisorFrom = QStringLiteral("Combo2");
                b.fields.append(f);
            }
        }
        return b;
    }

    bool handleBlock(int index, const Block &b, const Reply &r) override
    {
        // Block 0 begins each tick, so it clears Text5 and the tick's failure flag before any
        // other block reports.
        if (index == 0) {
            find<ui::LineEdit>(QStringLiteral("Text5"))->clear();
            m_tickFailed = false;
            // The stored bytes are r.bytes.mid(3, 2 * count), which skips the address, function
            // and byte-count bytes of the reply; with 32 registers that is 64 data bytes.
            if (b.fields.isEmpty()) {
                // No measurement option: the registers are kept, nothing is shown or counted.
                if (r.ok)
                    store().store(r.bytes.mid(3, 2 * b.count));
                return true;
            }
        }
        if (index == kAdBlock) {
            // A failed AD read reports kCommError2 and counts an error but leaves Label4
            // unchanged.
            if (!r.ok) {
                appendText4(kCommError2());
                counters().error();
                return true;
            }
            // The status line follows the tick's error, if any, rather than wiping it out.
            const QString status = QvTr::tr("AD状态：") + hexlog::spaced(r.bytes.left(7));
            if (m_tickFailed)
                appendText4(status);
            else
                setText4(status);
            // Byte 4 is the low byte of the status register's value (after address, function, byte
            // count and high byte); 0 reads as normal.
            find<ui::Label>(QStringLiteral("Label4"))->setText(adStatusText(std::uint8_t(r.bytes[4])));
            return true;
        }
        // Any other failed read marks the tick, so the AD status is appended after its error
        // instead of replacing it.
        if (!r.ok && !(index == 0 && b.fields.isEmpty()))
            m_tickFailed = true;
        return Panel::handleBlock(index, b, r);
    }

    void decodeBlock(int index) override
    {
        // Only the settings blocks 1..5 are decoded here; block 0 and the AD block go to the base.
        if (index < kSettingsFirst || index >= kAdBlock) {
            Panel::decodeBlock(index);
            return;
        }
        // Block 1 maps to dc32Settings()[0] (0x00E9, Combo3), and so on; the value is the first
        // stored register, high byte first.
        const SettingRegister &s = dc32Settings()[index - kSettingsFirst];
        const int v = decode::unsigned16(store().hi(0), store().lo(0));
        if (s.combo.isEmpty()) {
            // A value the operator typed stays until it is written.
            if (!m_maskTyped)
                find<ui::LineEdit>(QStringLiteral("Text7"))->setText(QString::number(v));
        } else if (v >= 0 && v <= 2) {
            // Each combo has three items, so 0..2 is its index. For example, register 0x00EA
            // reading 1 selects 10 in Combo1; other values leave the combo as it is.
            find<ui::ComboBox>(s.combo)->setCurrentIndex(v);
        }
    }

private:
    QString selectedOption() const
    {
        // Returns the first checked of these names. Option7 is included, so stopping yields
        // Option7, which block() treats as no measurement. None checked gives an empty string.
        for (const char *n : {"OptReadRms", "OptReadPjz", "Option3", "Option5", "Option6", "Option7"})
            if (auto *o = find<ui::RadioButton>(QLatin1String(n)); o && o->isChecked())
                return QLatin1String(n);
        return {};
    }

    bool autoCheck() const { return find<ui::CheckBox>(QStringLiteral("CheAutodata"))->isChecked(); }

    void refuseWhileChecking()
    {
        chooseReading();
        m_prompter.message(window(), Prompter::Icon::Information, QvTr::tr("提示！"), QvTr::tr("请先停止'自动检验数据'再进行调试！"));
    }

    // Each radio is named, registered in the control map so find<> can locate it, and placed in
    // the row.
    ui::RadioButton *radio(ui::Widget *parent, ui::HBoxLayout *row, const QString &name, const QString &caption)
    {
        auto *o = new ui::RadioButton(caption, parent);
        o->setObjectName(name);
        controls().add(o);
        row->addWidget(o);
        return o;
    }

    void buildOptions()
    {
        auto *g = new ui::GroupBox(QvTr::tr("读数选择"));
        auto *row = new ui::HBoxLayout(g);
        for (const MeasureOption &o : dc32Options()) {
            auto *b = radio(g, row, o.name, o.caption);
            // Every measurement radio records itself as the last measure when checked, so
            // stopForSettings can go back to it.
            connect(b, &ui::RadioButton::toggled, this, [this, name = o.name](bool on) {
                if (!on)
                    return;
                m_lastMeasure = name;
                // Leaving "停止读数再修改" for a reading without a write: reading resumes.
                if (m_stopped) {
                    m_stopped = false;
                    chooseReading();
                }
            });
        }
        auto *stop = radio(g, row, QStringLiteral("Option7"), QvTr::tr("停止读数再修改"));
        connect(stop, &ui::RadioButton::toggled, this, [this](bool on) {
            if (on)
                stopForSettings();
        });
        // OptReadRms starts checked; m_stopped is still false, so its handler only records it.
        find<ui::RadioButton>(QStringLiteral("OptReadRms"))->setChecked(true);
        auto *check = new ui::CheckBox(QvTr::tr("执行自动检验数据"), g);
        check->setObjectName(QStringLiteral("CheAutodata"));
        controls().add(check);
        row->addWidget(check);
        row->addWidget(new ui::Label(QvTr::tr(" 线性测试为自动跟踪"), g));
        // Text5 is read-only and is cleared by handleBlock at the start of each tick.
        auto *t5 = new ui::LineEdit(g);
        t5->setObjectName(QStringLiteral("Text5"));
        t5->setReadOnly(true);
        t5->setMaximumWidth(120);
        controls().add(t5);
        row->addWidget(t5);
        row->addStretch(1);
        extraArea()->addWidget(g);
    }

    // Option7: reading and the clock stop, both mode options are cleared, the setting buttons
    // and the port toggle can be used.
    void stopForSettings()
    {
        // With automatic checking on, stopping is refused. The last measurement radio is checked
        // again (its handler sees m_stopped false and only records it), and the operator is told.
        if (autoCheck()) {
            QPointer<ui::RadioButton> back = find<ui::RadioButton>(m_lastMeasure.isEmpty() ? QStringLiteral("OptReadRms") : m_lastMeasure);
            back->setChecked(true);
            refuseWhileChecking();
            return;
        }
        // Otherwise the timers are held, and the flag lets the next measurement choice or a
        // setting write resume reading.
        holdTimers();
        m_stopped = true;
        for (const char *n : {"Option1", "Option2"}) {
            auto *o = find<ui::RadioButton>(QLatin1String(n));
            // Auto-exclusivity is lifted around setChecked(false) so a checked radio can be
            // cleared, leaving neither Option1 nor Option2 selected.
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        // Every setting button and the port toggle become usable while reading is stopped.
        for (const SettingRegister &s : dc32Settings())
            button(s.button)->setEnabled(true);
        button(QStringLiteral("Command5"))->setEnabled(true);
    }

    void buildSettings()
    {
        auto *g = new ui::GroupBox(QvTr::tr("参数设置"));
        auto *row = new ui::HBoxLayout(g);
        for (const SettingRegister &s : dc32Settings()) {
            // Copies of the table entry's fields are captured by the lambdas below.
            const quint16 reg = s.reg;
            const QString combo = s.combo;
            const QStringList items = s.items;
            std::function<std::optional<int>(PanelHost &)> value;
            if (combo.isEmpty()) {
                auto *f = new ui::GroupBox(QvTr::tr("零点屏蔽设置"), g);
                auto *h = new ui::HBoxLayout(f);
                h->addWidget(new ui::Label(QvTr::tr("零点屏蔽值"), f));
                auto *t7 = new ui::LineEdit(f);
                t7->setObjectName(QStringLiteral("Text7"));
                t7->setMaximumWidth(60);
                controls().add(t7);
                model().setInputCaption(QStringLiteral("Text7"), QvTr::tr("零点屏蔽值"));
                // Editing Text7 sets m_maskTyped, which stops decodeBlock from overwriting Text7
                // until a value is accepted for writing.
                connect(t7, &ui::LineEdit::textEdited, this, [this] { m_maskTyped = true; });
                h->addWidget(t7);
                h->addWidget(new ui::Label(QStringLiteral("(0-100)"), f));
                h->addWidget(new ui::Label(QvTr::tr("50=0.5%以下不测量,0则不屏蔽"), f));
                row->addWidget(f);
                // 0 to 100 goes out as the register's low byte; 101 or more (or below 0) is
                // refused and the box says so.
                value = [this](PanelHost &host) -> std::optional<int> {
                    // wholeOperand accepts 0..100, so 50 is sent as 50. For 150, inputNumber is at
                    // least 101 and Text7 shows 错误; any other refusal shows wholeOperand's refusal
                    // text in a message.
                    auto *box = host.controls().find<ui::LineEdit>(QStringLiteral("Text7"));
                    const Operand o = wholeOperand(host, QStringLiteral("Text7"), 0, 100);
                    if (o.value) {
                        m_maskTyped = false; // the next read-back shows what the module took
                        return int(*o.value);
                    }
                    // 101 and more: the box says so; anything else is refused by name.
                    if (host.model().inputNumber(QStringLiteral("Text7")) >= 101)
                        box->setText(QvTr::tr("错误"));
                    else
                        host.prompter().message(host.window(), Prompter::Icon::Critical, QvTr::tr("错误提示"), o.refusal);
                    return std::nullopt;
                };
            } else {
                auto *c = new ui::ComboBox(g);
                c->setObjectName(combo);
                c->addItems(items);
                controls().add(c);
                row->addWidget(c);
                auto *unit = new ui::Label(s.label, g);
                unit->setObjectName(QStringLiteral("Lab") + combo);
                row->addWidget(unit);
                // A combo writes the index of its current text among the table's items. For
                // example, 时间减半 in Combo3 writes 1 to 0x00E9; a text not among the items writes 0.
                value = [combo, items](PanelHost &host) -> std::optional<int> {
                    return itemValue(items, host.controls().find<ui::ComboBox>(combo)->currentText());
                };
            }
            // After the write transaction reading resumes, whatever came back; a refused value
            // sends nothing and changes nothing.
            Command c;
            c.name = s.button;
            c.caption = s.caption;
            // The zero-mask button is Mode::Always; combo setting buttons are Mode::Never and are
            // enabled by stopForSettings.
            c.mode = combo.isEmpty() ? Mode::Always : Mode::Never;
            c.send = Action([this, reg, value](CommandRunner &run) -> QCoro::Task<bool> {
                // The panel may be destroyed while the write is awaited; self guards
                // resumeAfterSetting.
                QPointer<Dc32Panel> self(this);
                const std::optional<int> v = value(*this);
                const auto addr = address();
                if (!v || !addr)
                    co_return false;
                // await 8 is the length of a write-single reply, which echoes address, function,
                // register and value, plus the CRC.
                const Shown shown{.frame = frame::writeSingle(*addr, reg, std::uint16_t(*v)), .await = 8, .limitMs = 500};
                const bool sent = co_await exchangeShown(run.host(), shown);
                if (self)
                    resumeAfterSetting();
                co_return sent;
            });
            addCommand(c);
        }
        row->addStretch(1);
        extraArea()->addWidget(g);

        auto *rates = new ui::GroupBox(QvTr::tr("采样率设置"));
        rates->setObjectName(QStringLiteral("FraRate"));
        auto *rr = new ui::HBoxLayout(rates);
        // Radios Option4(0)..Option4(6), one per sample rate; a rate's index is the value written
        // to and read from kSampleRateReg.
        for (int i = 0; i < sampleRates().size(); ++i)
            radio(rates, rr, QStringLiteral("Option4(%1)").arg(i), sampleRates()[i]);
        auto *l4 = new ui::Label(QvTr::tr("AD状态："), rates);
        l4->setObjectName(QStringLiteral("Label4"));
        controls().add(l4);
        rr->addWidget(l4);
        rr->addStretch(1);
        extraArea()->addWidget(rates);
        addAction(QStringLiteral("Command11"), QvTr::tr("采样率设置"), Mode::Always, [this] { return writeSampleRate(); }, true);
        addAction(QStringLiteral("Command12"), QvTr::tr("采样率读取"), Mode::Always, [this] { return readSampleRate(); }, true);
    }

    void resumeAfterSetting()
    {
        // Reading resumes, and Option3 is cleared the same way stopForSettings clears Option1 and
        // Option2.
        m_stopped = false;
        chooseReading();
        find<ui::RadioButton>(QStringLiteral("Option3"))->setAutoExclusive(false);
        find<ui::RadioButton>(QStringLiteral("Option3"))->setChecked(false);
        find<ui::RadioButton>(QStringLiteral("Option3"))->setAutoExclusive(true);
    }

    void buildChannelCommands()
    {
        for (const CalCode &k : dc32Calibration()) {
            // Only codes with a channel position are built here, because their frames carry the
            // typed channel.
            if (k.channelAt < 0)
                continue;
            Command c;
            c.name = k.name;
            c.caption = k.caption;
            // The code is copied into the lambda and its op copied again per send, so patching the
            // channel never alters the table.
            const CalCode code = k;
            c.send = Action([code](CommandRunner &run) -> QCoro::Task<bool> {
                PanelHost &host = run.host();
                // One of the module's 32 channels, nothing else.
                const Operand channel = wholeOperand(host, QStringLiteral("checkoutsendtxt"), 1, 32);
                if (!channel.value) {
                    host.prompter().message(host.window(), Prompter::Icon::Critical, QvTr::tr("错误提示"), channel.refusal);
                    co_return false;
                }
                const int n = *channel.value;
                const auto addr = host.address();
                if (!addr)
                    co_return false;
                QByteArray op = code.op;
                // The channel number replaces op byte channelAt. For example, ComOneRms {0x36, 0,
                // 0x52, 0x53} with channel 5 sends {0x36, 0x05, 0x52, 0x53}.
                op[code.channelAt] = char(int(n));
                const Shown s{.frame = frame::calibration(*addr, op),
                              .await = code.await,
                              .limitMs = code.limitMs,
                              .silence = QvTr::tr("校准不成功")};
                co_return co_await exchangeShown(host, s);
            });
            addCommand(c);
        }
    }

    // Step 7 of the tick: the selected sample rate into 0x00EF. With none selected (the module
    // reported a rate no option stands for) nothing is written: 0 would be a rate nobody chose.
    QCoro::Task<void> writeSampleRate()
    {
        QPointer<Dc32Panel> self(this);
        int index = -1;
        for (int i = 0; i < sampleRates().size(); ++i)
            if (find<ui::RadioButton>(QStringLiteral("Option4(%1)").arg(i))->isChecked())
                index = i;
        if (index < 0) {
            m_prompter.message(window(), Prompter::Icon::Information, QvTr::tr("提示"), QvTr::tr("请先选择采样率！"));
            co_return;
        }
        const auto addr = address();
        if (!addr)
            co_return;
        // The written value is the option's index: 5ksps, Option4(3), writes 3.
        const Shown s{.frame = frame::writeSingle(*addr, kSampleRateReg, std::uint16_t(index)), .await = 8, .limitMs = 500};
        co_await exchangeShown(*this, s);
    }

    // Step 8 of the tick (and once at load): the module's sample rate selects its option.
    QCoro::Task<void> readSampleRate()
    {
        QPointer<Dc32Panel> self(this);
        const auto addr = address(false);
        if (!addr)
            co_return;
        // A one-register read; the 7 bytes are address, function, byte count, two data bytes and
        // CRC.
        const Request read{.frame = frame::readHolding(*addr, kSampleRateReg, 1), .discard = true, .await = 7, .limitMs = 1000,
                           .accept = Accept::AtLeast};
        const Reply r = co_await m_bus.exchange(read);
        // The panel may have been closed during the exchange.
        if (!self)
            co_return;
        if (!r.ok) {
            appendText4(kCommError2());
            counters().error();
            co_return;
        }
        setText4(QvTr::tr("采样率返回：") + hexlog::spaced(r.bytes.left(7)));
        // Bytes 3 and 4 are the register value. Only the option at that index is checked, and a
        // value of 7 or more leaves all seven unchecked.
        const int v = decode::unsigned16(std::uint8_t(r.bytes[3]), std::uint8_t(r.bytes[4]));
        for (int i = 0; i < sampleRates().size(); ++i) {
            auto *o = find<ui::RadioButton>(QStringLiteral("Option4(%1)").arg(i));
            // Lifting auto-exclusivity lets the previous choice be cleared even when v matches no
            // option.
            o->setAutoExclusive(false);
            o->setChecked(i == v);
            o->setAutoExclusive(true);
        }
    }

    void hidePulseControls()
    {
        for (const char *n : {"Option3", "Option5", "Option6"})
            control(QLatin1String(n))->hide();
        for (const SettingRegister &s : dc32Settings()) {
            // The zero-mask entry has no combo and stays visible.
            if (s.combo.isEmpty())
                continue;
            button(s.button)->hide();
            control(s.combo)->hide();
            if (auto *l = findChild<ui::Label *>(QStringLiteral("Lab") + s.combo))
                l->hide();
        }
    }

    // The radio stopForSettings returns to when automatic checking refuses the stop.
    QString m_lastMeasure = QStringLiteral("OptReadRms");
    bool m_tickFailed = false;  // a read of this tick failed: its error stays in Text4
    bool m_stopped = false;     // Option7 stopped reading for the settings
    bool m_maskTyped = false;   // the operator typed a zero mask not written yet
};

} // namespace

// Panels named frmDc32 are built by this factory with the caller's context.
void registerAcquisitionPanels()
{
    registerPanel(QStringLiteral("frmDc32"), [](Context &ctx) -> Panel * { return new Dc32Panel(ctx); });
}

} // namespace qv::dc
