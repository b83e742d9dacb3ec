// The 10-channel analog output panel frmAnalogOut10: output values and calibration values
// polled, outputs written one by one or all at once, the output type read and written (the
// model code's last register), and the outputs calibrated by hand or against measured values
// once the module's calibration is enabled.
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "core/prompter.h"
#include "core/session.h"
#include "panels/common/commands.h"
#include "panels/common/counters.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/fields.h"
#include "panels/common/panel.h"
#include "panels/registry.h"
#include "panels/special/common.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QPointer>
#include <cmath>

namespace qv::special {
namespace {

// The word the module takes at kEnableRegister to enable its calibration (the module's own).
constexpr quint16 kCalibrationWord = 0x5AA5;
constexpr quint16 kEnableRegister = 0x0027;
constexpr quint16 kTypeRegister = 0x0057;
constexpr int kChannels = 10;

QString kInputError() { return QvTr::tr("输入错误"); }
QString kOutOfRange() { return QvTr::tr("输入值超范围!"); }
QString kChannelTitle() { return QvTr::tr("DA输出控制-路号"); }

// The output types in the order of Combo1.
struct OutputType {
    const char *name;
    char digit; // the model code's last character
    int defaultValue;
    int maximum;
    const char *tooHigh;
    int resetTo;
};
const OutputType kTypes[] = {
    {"0-5V", '1', 5000, 6000, QT_TRANSLATE_NOOP("qvbench", "0-5V输出，数据最大6000"), 6000},
    {"0-20mA", '7', 20000, 24000, QT_TRANSLATE_NOOP("qvbench", "0-20mA输出，数据最大24000"), 20000},
    {"0-10V", '9', 10000, 12000, QT_TRANSLATE_NOOP("qvbench", "0-10V输出，数据最大12000"), 5000},
    {"4-20MA", '5', 20000, 24000, QT_TRANSLATE_NOOP("qvbench", "4-20mA输出，数据最大24000"), 20000},
};

int typeOfDigit(QChar c)
{
    for (int i = 0; i < 4; ++i)
        if (c == QLatin1Char(kTypes[i].digit))
            return i;
    return -1;
}

// A whole number typed into an input box; nullopt for anything else.
std::optional<int> whole(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The calibration value of a measured reading m (mV or uA) for a type whose default value is
// given: current outputs count 2 uA per step around 10000, the 0-10 V output 2 mV around 5000,
// the 0-5 V output 1 mV.
std::optional<int> calibrationValue(int defaultValue, int m)
{
    switch (defaultValue) {
    case 20000: return int(decode::roundHalfEven((20000.0 - m) / 2 + 10000));
    case 5000: return m;
    case 10000: return int(decode::roundHalfEven((m - 10000.0) / 2 + 5000));
    default: return std::nullopt;
    }
}

// A subclass because the poll always runs (readingMode), the calibration read counts failures in LabERR1
// and its enable word switches the calibration buttons (handleBlock, decodeBlock); Combo1 sets the reference.
class AnalogOutPanel final : public Panel {
public:
    AnalogOutPanel(Context &ctx, Description d) : Panel(ctx, std::move(d))
    {
        auto *typeRow = new ui::GroupBox;
        auto *h = new ui::HBoxLayout(typeRow);
        h->addWidget(new ui::Label(QvTr::tr("输出规格设置:"), typeRow));
        m_type = new ui::ComboBox(typeRow);
        m_type->setObjectName(QStringLiteral("Combo1"));
        m_type->setEditable(true);
        m_type->setInsertPolicy(ui::ComboBox::NoInsert);
        for (const OutputType &t : kTypes)
            m_type->addItem(QLatin1String(t.name));
        m_type->setEditText(QvTr::tr("输出规格"));
        controls().add(m_type);
        h->addWidget(m_type);
        h->addSpacing(24);
        auto *cal = new ui::GroupBox(QvTr::tr("DA输出校准值"), typeRow);
        auto *ch = new ui::HBoxLayout(cal);
        ch->addWidget(new ui::Label(QvTr::tr("通讯错误:"), cal));
        auto *err1 = new ui::Label(QStringLiteral("0"), cal);
        err1->setObjectName(QStringLiteral("LabERR1"));
        controls().add(err1);
        ch->addWidget(err1);
        h->addWidget(cal);
        h->addStretch(1);
        extraArea()->addWidget(typeRow);

        // Command9 also gives the calibration button back.
        connect(button(QStringLiteral("Command9")), &ui::PushButton::clicked, this,
                [this] { button(QStringLiteral("Command11"))->setEnabled(true); });
        // Command11 asks first; on OK its flag waits for the next tick.
        auto *c11 = button(QStringLiteral("Command11"));
        disconnect(c11, &ui::PushButton::clicked, nullptr, nullptr);
        connect(c11, &ui::PushButton::clicked, this, [this] {
            if (prompter().message(window(), Prompter::Icon::Warning, QvTr::tr("请在技术人员指导下操作"),
                                   QvTr::tr("你确定要执行输出校准吗？按ENTER确认"), Prompter::Ok | Prompter::Cancel, Prompter::Ok)
                == Prompter::Ok)
                raise(QStringLiteral("Command11"));
        });
        connect(find<ui::LineEdit>(QStringLiteral("Text2")), &ui::LineEdit::textChanged, this, &AnalogOutPanel::checkAll);

        // Load: the type from the model code's last character and its default output value.
        const QString model = session().CurrentModel;
        const int type = model.isEmpty() ? -1 : typeOfDigit(model.back());
        if (type >= 0)
            m_type->setCurrentIndex(type);
        setReference(type);
        // The options do nothing here: the poll runs from load.
        holdPolling(false);
    }

    // No debug mode: the poll runs while the window is open, but while a command holds it.
    bool readingMode() const override { return true; }

    int typeIndex() const { return m_type->findText(m_type->currentText()); }
    int reference() const { return m_reference; }

    // The type's default value becomes the calibration reference and the value for all outputs.
    void setReference(int type)
    {
        m_reference = type >= 0 ? kTypes[type].defaultValue : 0;
        find<ui::LineEdit>(QStringLiteral("Text2"))->setText(QString::number(m_reference));
    }
    void selectType(int type)
    {
        m_type->setCurrentIndex(type);
        setReference(type);
    }
    // The output type is read back at the end of the next tick, once the module has taken the write.
    void readTypeNextTick() { m_readTypeNext = true; }

protected:
    QCoro::Task<void> afterBlocks() override
    {
        if (m_readTypeNext) {
            m_readTypeNext = false;
            raise(QStringLiteral("Comd13"));
        }
        co_return;
    }

    bool handleBlock(int index, const Block &b, const Reply &r) override
    {
        if (index == 0 && !r.ok)
            for (int i = 0; i < kChannels; ++i)
                setBoxText(i, {}, Qt::black);
        if (index == 1 && !r.ok) {
            // The calibration values count their failures apart and show no text.
            bump(QStringLiteral("LabERR1"));
            return true;
        }
        return Panel::handleBlock(index, b, r);
    }

    void decodeBlock(int index) override
    {
        Panel::decodeBlock(index);
        if (index != 1)
            return;
        const bool enabled = store().hi(0) * 256 + store().lo(0) == kCalibrationWord && button(QStringLiteral("Command11"))->isEnabled();
        for (const char *name : {"Command5", "Command4", "Command7"})
            button(QLatin1String(name))->setEnabled(enabled);
    }

private:
    // Text2 above the selected type's maximum: told, and reset.
    void checkAll(const QString &text)
    {
        const int type = typeIndex();
        if (type < 0 || decode::val(text) <= kTypes[type].maximum)
            return;
        prompter().message(window(), Prompter::Icon::Information, QvTr::tr("数据超范围提示"), QvTr::tr(kTypes[type].tooHigh));
        find<ui::LineEdit>(QStringLiteral("Text2"))->setText(QString::number(kTypes[type].resetTo));
    }

    ui::ComboBox *m_type = nullptr;
    int m_reference = 0;
    bool m_readTypeNext = false;
};

// A write's failure text: a Modbus exception adds its name.
QString failedWith(const QString &text, const Reply &r)
{
    return r.failure == Failure::Exception ? text + QvTr::tr("：") + r.describe() : text;
}

AnalogOutPanel &panelOf(CommandRunner &run) { return static_cast<AnalogOutPanel &>(*run.host().root()); }

// A write of function 16; its reply's count in Labfhzj and, when exactly 8 bytes came, the
// reply in Text4 (two-digit hex, each followed by a blank).
QCoro::Task<bool> write(AnalogOutPanel &p, quint16 start, const QList<std::uint16_t> &values, int limitMs, bool showCount = true)
{
    QPointer<ui::Widget> self(&p);
    const auto addr = p.address();
    if (!addr)
        co_return false;
    const Request request{.frame = frame::writeMultiple(*addr, start, values), .discard = true, .await = 8, .limitMs = limitMs};
    const Reply r = co_await p.bus().exchange(request);
    if (!self)
        co_return false;
    if (showCount)
        p.counters().set(QStringLiteral("Labfhzj"), r.size());
    if (r.ok)
        p.setText4(hexlog::spaced(r.bytes));
    else if (r.failure == Failure::Exception)
        p.setText4(r.describe());
    co_return r.ok;
}

void reopenPort(AnalogOutPanel &p)
{
    if (!p.bus().isOpen())
        p.bus().open();
}

void refuse(AnalogOutPanel &p, const QString &text)
{
    p.prompter().message(p.window(), Prompter::Icon::Critical, kInputError(), text);
}

// A channel typed into its dialog: 1 to 10, anything else refused.
std::optional<int> channelOf(const QString &text)
{
    const auto n = whole(text);
    return n && *n >= 1 && *n <= kChannels ? n : std::nullopt;
}

// A value typed into a box for every output or calibration register: a whole number from 0 to
// `maximum`, else refused naming the box.
std::optional<int> boxValue(AnalogOutPanel &p, const QString &box, int maximum)
{
    const Operand o = wholeOperand(p, box, 0, maximum);
    if (!o.value) {
        refuse(p, o.refusal);
        return std::nullopt;
    }
    return int(*o.value);
}

Command command(const QString &name, const QString &caption, bool deferred, Action action)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.mode = Mode::Always;
    c.deferred = deferred;
    c.send = std::move(action);
    return c;
}

// Command11 "校准" (flag): the module's enable word into 0x0027.
Command calibrationEnable()
{
    return command(QStringLiteral("Command11"), QvTr::tr("校准"), true, [](CommandRunner &run) -> QCoro::Task<bool> {
        const QList<std::uint16_t> word{kCalibrationWord};
        co_return co_await write(panelOf(run), kEnableRegister, word, 1000);
    });
}

// Comd13 "规格读出" (flag): the type digit in the low byte of 0x0057.
Command typeRead()
{
    return command(QStringLiteral("Comd13"), QvTr::tr("规格读出"), true, [](CommandRunner &run) -> QCoro::Task<bool> {
        AnalogOutPanel &p = panelOf(run);
        QPointer<ui::Widget> self(&p);
        co_await pause(p.bus().pauseMs(50));
        const auto addr = self ? p.address() : std::nullopt;
        if (!addr)
            co_return false;
        const Request read{.frame = frame::readHolding(*addr, kTypeRegister, 1), .discard = true, .await = 7, .limitMs = 1000,
                           .accept = Accept::AtLeast};
        const Reply r = co_await p.bus().exchange(read);
        if (!self || !r.ok)
            co_return false;
        const int type = typeOfDigit(QChar(r.bytes[4]));
        if (type >= 0)
            p.selectType(type);
        co_return type >= 0;
    });
}

// Comd2 "输出规格设置" (flag): "6" and the selected type's digit into 0x0057.
Command typeWrite()
{
    return command(QStringLiteral("Comd2"), QvTr::tr("输出规格设置"), true, [](CommandRunner &run) -> QCoro::Task<bool> {
        AnalogOutPanel &p = panelOf(run);
        QPointer<ui::Widget> self(&p);
        const int type = p.typeIndex();
        if (type < 0) {
            p.prompter().message(p.window(), Prompter::Icon::Information, QvTr::tr("提示"), QvTr::tr("请先选择输出规格！"));
            co_return false;
        }
        co_await pause(p.bus().pauseMs(50));
        const auto addr = self ? p.address() : std::nullopt;
        if (!addr)
            co_return false;
        const std::uint16_t word = std::uint16_t(('6' << 8) | kTypes[type].digit);
        const Request request{.frame = frame::writeMultiple(*addr, kTypeRegister, {word}), .discard = true, .await = 8, .limitMs = 500};
        const Reply r = co_await p.bus().exchange(request);
        if (!self)
            co_return false;
        p.counters().set(QStringLiteral("Labfhzj"), r.size());
        if (!r.ok) {
            p.setText4(failedWith(QvTr::tr("修改不成功"), r));
            co_return false;
        }
        p.setText4(hexlog::packed(r.bytes) + QvTr::tr("修改成功"));
        p.setReference(type);
        p.readTypeNextTick();
        co_return true;
    });
}

// Comd3 "同步输出设置" and Command7 "同步输出置数" (flags): one box's value into ten registers.
Command writeAll(const QString &name, const QString &caption, quint16 start, const QString &box, Mode mode)
{
    Command c = command(name, caption, true, [start, box](CommandRunner &run) -> QCoro::Task<bool> {
        AnalogOutPanel &p = panelOf(run);
        QPointer<ui::Widget> self(&p);
        // The outputs take no more than the output type's maximum.
        const int type = p.typeIndex();
        const int maximum = box == QLatin1String("Text2") && type >= 0 ? kTypes[type].maximum : 65535;
        const auto value = boxValue(p, box, maximum);
        if (!value)
            co_return false;
        co_await pause(p.bus().pauseMs(50));
        if (!self)
            co_return false;
        const QList<std::uint16_t> values(kChannels, std::uint16_t(*value));
        const bool ok = co_await write(p, start, values, 1000);
        if (self)
            reopenPort(p);
        co_return ok;
    });
    c.holdsTimer = true;
    c.mode = mode;
    return c;
}

// Command12 "单路输出设置": one channel's output value.
Command singleOutput()
{
    Command c = command(QStringLiteral("Command12"), QvTr::tr("单路输出设置"), false, [](CommandRunner &run) -> QCoro::Task<bool> {
        AnalogOutPanel &p = panelOf(run);
        QPointer<ui::Widget> self(&p);
        const auto channelText = p.prompter().input(p.window(), kChannelTitle(), QvTr::tr("请输入需要修改的数号"), QStringLiteral("1"));
        if (!self || !channelText)
            co_return false;
        const auto valueText = p.prompter().input(p.window(), QvTr::tr("DA输出值修改"), QvTr::tr("请输入DA输出值"));
        if (!self || !valueText)
            co_return false;
        if (valueText->trimmed().isEmpty()) {
            refuse(p, QvTr::tr("输入值不能为空!"));
            co_return false;
        }
        const auto channel = channelOf(*channelText);
        const auto value = whole(*valueText);
        const QString model = p.session().CurrentModel;
        // The bound is the output type's own maximum (6000 on 0-5V, 12000 on 0-10V, 24000 on the
        // current outputs), not one figure for all.
        const int type = p.typeIndex();
        if (channel && value && type >= 0 && *value > kTypes[type].maximum) {
            refuse(p, QvTr::tr(kTypes[type].tooHigh));
            co_return false;
        }
        if (!channel || !value || *value < 0 || type < 0 || model.isEmpty() || typeOfDigit(model.back()) < 0) {
            refuse(p, kOutOfRange());
            co_return false;
        }
        const QList<std::uint16_t> one{std::uint16_t(*value)};
        const bool ok = co_await write(p, quint16(*channel - 1), one, 1500, false);
        if (self)
            reopenPort(p);
        co_return ok;
    });
    c.holdsTimer = true;
    return c;
}

// Command4 "手动输出校准" (flag): a typed calibration value into one channel's register.
Command manualCalibration()
{
    Command c = command(QStringLiteral("Command4"), QvTr::tr("手动输出校准"), true, [](CommandRunner &run) -> QCoro::Task<bool> {
        AnalogOutPanel &p = panelOf(run);
        QPointer<ui::Widget> self(&p);
        const auto channelText = p.prompter().input(p.window(), kChannelTitle(), QvTr::tr("请输入需要修改的数号"), QStringLiteral("1"));
        if (!self || !channelText)
            co_return false;
        const auto valueText =
            p.prompter().input(p.window(), QvTr::tr("手动校准DA输出"), QvTr::tr("请输入需要写入的输出DA值"), QStringLiteral("5004"));
        if (!self || !valueText)
            co_return false;
        if (valueText->trimmed().isEmpty()) {
            refuse(p, QvTr::tr("输入值为空!"));
            co_return false;
        }
        const auto channel = channelOf(*channelText);
        const auto value = whole(*valueText);
        if (!channel || !value || *value <= 0 || *value > 24000) {
            refuse(p, kOutOfRange());
            co_return false;
        }
        const QList<std::uint16_t> one{std::uint16_t(*value)};
        co_return co_await write(p, quint16(kEnableRegister + *channel), one, 1000, false);
    });
    c.mode = Mode::Never; // enabled by the poll once the module's calibration is enabled
    return c;
}

// Command5 "自动输出校准": channel after channel, the measured output into its calibration value.
Command automaticCalibration()
{
    Command c = command(QStringLiteral("Command5"), QvTr::tr("自动输出校准"), false, [](CommandRunner &run) -> QCoro::Task<bool> {
        AnalogOutPanel &p = panelOf(run);
        QPointer<ui::Widget> self(&p);
        int next = 1;
        for (int pass = 0; pass < kChannels; ++pass) {
            if (pass > 0 && run.stopRequested(QStringLiteral("Command5"))) {
                run.tellStopped(QStringLiteral("Command5"), pass, kChannels);
                break;
            }
            const auto channelText = p.prompter().input(p.window(), kChannelTitle(), QvTr::tr("请输入需要修改的数号,输入11结束！"),
                                                        QString::number(next));
            if (!self || !channelText || whole(*channelText) == 11)
                break;
            p.setText4({});
            const auto readingText = p.prompter().input(p.window(), QvTr::tr("输出实际值mV/uA"),
                                                        QvTr::tr("请输入输出读到的实际值(电压为mV/电流为uA),输入0不校准"));
            if (!self || !readingText)
                break;
            const auto channel = channelOf(*channelText);
            const auto reading = whole(*readingText);
            if (readingText->trimmed().isEmpty()) {
                refuse(p, QvTr::tr("输入值不能为空!"));
            } else if (channel && reading == 0) {
                // "输入0不校准": the channel keeps its calibration value and the next one is asked.
            } else if (!channel || !reading || *reading < 0 || *reading > 24000) {
                refuse(p, kOutOfRange());
            } else if (const auto value = calibrationValue(p.reference(), *reading); !value || *value < 0 || *value > 65535) {
                // Without a known output type there is no reference to calibrate against.
                refuse(p, QvTr::tr("输出规格未知，请先读出输出规格！"));
                break;
            } else {
                const QList<std::uint16_t> one{std::uint16_t(*value)};
                co_await write(p, quint16(kEnableRegister + *channel), one, 1000, false);
                if (!self)
                    co_return false;
            }
            const int typed = whole(*channelText).value_or(0);
            if (typed >= kChannels)
                break;
            next = std::max(1, typed + 1);
        }
        if (self)
            reopenPort(p);
        co_return true;
    });
    c.holdsTimer = true;
    c.stoppable = true;
    c.mode = Mode::Never; // enabled by the poll once the module's calibration is enabled
    return c;
}

QString chineseNumber(int n)
{
    // A word in Chinese ("第三路"), a numeral in translation ("Output 3").
    static const char *const words[] = {
        QT_TRANSLATE_NOOP("qvbench", "一"), QT_TRANSLATE_NOOP("qvbench", "二"), QT_TRANSLATE_NOOP("qvbench", "三"),
        QT_TRANSLATE_NOOP("qvbench", "四"), QT_TRANSLATE_NOOP("qvbench", "五"), QT_TRANSLATE_NOOP("qvbench", "六"),
        QT_TRANSLATE_NOOP("qvbench", "七"), QT_TRANSLATE_NOOP("qvbench", "八"), QT_TRANSLATE_NOOP("qvbench", "九"),
        QT_TRANSLATE_NOOP("qvbench", "十")};
    return n >= 1 && n <= 10 ? QvTr::tr(words[n - 1]) : QString();
}

Description analogOut10()
{
    Description d;
    d.name = QStringLiteral("frmAnalogOut10");
    d.caption = QvTr::tr("QV-87969/87967/87961/87965 10路DA输出模块测试软件－Velmora");
    d.modes.reading = QvTr::tr("开始读数,停止设置");
    d.modes.debug = QvTr::tr("停止读数,开始设置");
    d.modes.start = ModeSection::None;
    Block outputs;
    outputs.start = 0x0000;
    outputs.count = kChannels;
    outputs.limitMs = 200;
    outputs.storeAtLeast = 25;
    for (int i = 0; i < kChannels; ++i) {
        Field f = field(i, i, QvTr::tr("第%1路输出:").arg(chineseNumber(i + 1)));
        f.form = Form::Integer;
        f.divisor = 1;
        outputs.fields.append(f);
    }
    Block calibration;
    calibration.start = kEnableRegister;
    calibration.count = 11;
    calibration.limitMs = 200;
    calibration.pauseBeforeMs = 30;
    calibration.successCounter = QString();
    Field enable = field(0, 10, QvTr::tr("校准使能:"));
    enable.rule = Rule::Unsigned;
    enable.format = [](const Decoded &v) { return QStringLiteral("%1").arg(v.raw, 4, 16, QLatin1Char('0')).toUpper(); };
    calibration.fields.append(enable);
    for (int i = 1; i <= kChannels; ++i) {
        Field f = field(i, 10 + i, QvTr::tr("第%1路校准值%2").arg(chineseNumber(i), i == 1 ? QvTr::tr("：") : QStringLiteral(":")));
        f.form = Form::Integer;
        f.divisor = 1;
        calibration.fields.append(f);
    }
    d.blocks = {outputs, calibration};
    d.debugBox = NoDebugBox{};
    d.notes = {QvTr::tr("校准:电流输出1个字代表2uA；电压输出1个字代表1mV(分辩率2.4mv)")};
    d.inputs = {{QStringLiteral("Text2"), QvTr::tr("1-10路输出同步设置:"), QStringLiteral("5000")},
                {QStringLiteral("Text1"), QvTr::tr("置数值 :"), QStringLiteral("5000")}};
    // The flags in the order the tick serves them, then the commands that run at once.
    d.commands = {calibrationEnable(),
                  typeWrite(),
                  writeAll(QStringLiteral("Comd3"), QvTr::tr("同步输出设置"), 0x0000, QStringLiteral("Text2"), Mode::Always),
                  manualCalibration(),
                  // Command7 is enabled by the poll once the module's calibration is enabled.
                  writeAll(QStringLiteral("Command7"), QvTr::tr("同步输出置数"), 0x0028, QStringLiteral("Text1"), Mode::Never),
                  typeRead(),
                  singleOutput(),
                  automaticCalibration()};
    d.loadOff = {QStringLiteral("Option1"), QStringLiteral("Option2")};
    return d;
}

Panel *makeAnalogOut(Context &ctx) { return new AnalogOutPanel(ctx, analogOut10()); }

} // namespace

void registerAnalogOutPanels() { registerPanel(QStringLiteral("frmAnalogOut10"), makeAnalogOut); }

} // namespace qv::special
