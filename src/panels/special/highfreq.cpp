// The 8-channel high-frequency acquisition panel frmHighFreq8: eleven reads per tick (the
// settings, the readings, duty cycles, periods, DC/AC components and RMS values), the settings
// written from their combos in the "更改设置" mode, and the module's own calibrations.
#include "bus/frame.h"
#include "core/prompter.h"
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
#include <QRegularExpression>

namespace qv::special {
namespace {

const QString kRange = QStringLiteral("Text1");
const QString kChannelBox = QStringLiteral("checkoutsendtxt");

// A setting of the module: its combo, register, write button and entries ("code=meaning").
struct Setting {
    QString combo;
    QString label;
    QString initial;
    quint16 reg;
    QString button;
    QString caption;
    QString tag;
    QString question;
    QString title;
    int limitMs;
    QStringList entries;
};

const QList<Setting> &settings()
{
    return translatedTable([] { return QList<Setting>{
        {"Combo1", QvTr::tr("FFT计算滤波"), QvTr::tr("FFT计算滤波设置"), 0x00E8, "Command13", QvTr::tr("写入"), " 00 E8 =>", QvTr::tr("你确定要更改FFT滤波设置吗？按ENTER确认"),
         QvTr::tr("更改FFT滤波设置"), 13000,
         {QvTr::tr("2=10Hz 高通(默认)"), QvTr::tr("0=不滤波"), QvTr::tr("1=5Hz 高通"), QvTr::tr("3=20Hz 高通"), QvTr::tr("4=40Hz 高通"), QvTr::tr("5=100Hz 高通"), QvTr::tr("6=200Hz 高通"), QvTr::tr("7=500Hz 高通"),
          QvTr::tr("8=1kHz 高通"), QvTr::tr("9=2kHz 高通"), QvTr::tr("10=5kHz 高通"), QvTr::tr("11=10kHz 高通"), QvTr::tr("12=20kHz 高通"), QvTr::tr("13=30kHz 高通"), QvTr::tr("14=15Hz~35Hz 带通"),
          QvTr::tr("15=40Hz~60Hz 带通"), QvTr::tr("16=50Hz~70Hz 带通"), QvTr::tr("17=1650Hz~1750Hz 带通"), QvTr::tr("18=1950Hz~2050Hz 带通"), QvTr::tr("19=2250Hz~2350Hz 带通"),
          QvTr::tr("20=2550Hz~2650Hz 带通")}},
        {"Combo2", QvTr::tr("更新时间设置"), QvTr::tr("正常时间"), 0x00E9, "Command14", QvTr::tr("更改"), " 00 E9 =>", QvTr::tr("你确定要更新时间设置吗？按ENTER确认"),
         QvTr::tr("更新时间设置"), 13000, {QvTr::tr("0=正常时间"), QvTr::tr("1=时间减半"), QvTr::tr("2=四分之一时间")}},
        {"Combo3", QvTr::tr("脉宽,周期单位"), QvTr::tr("单位"), 0x00EA, "Command15", QvTr::tr("更改"), " 00 EA=>", QvTr::tr("你确定要更新脉宽,周期单位吗？按ENTER确认"),
         QvTr::tr("更新脉宽,周期单位"), 13000, {"0=0.1us", "1=1us", "2=10us"}},
        {"Combo4", QvTr::tr("频率分辨率设置"), QvTr::tr("分辨率"), 0x00EB, "Command16", QvTr::tr("更改"), " 00 EA=>", QvTr::tr("你确定要更新频率分辨率吗？按ENTER确认"),
         QvTr::tr("更新频率分辨率"), 13000, {"0=0.01Hz", "1=0.1Hz", "2=1Hz", "3=10Hz"}},
        {"Combo5", QvTr::tr("滤波器设置"), QvTr::tr("滤波器"), 0x00ED, "Command17", QvTr::tr("更改"), " 00 EA=>", QvTr::tr("你确定要更新滤波器设置吗？按ENTER确认"),
         QvTr::tr("更新滤波器设置"), 13000, {QvTr::tr("0=不滤波"), QvTr::tr("1=5Hz高通滤波"), QvTr::tr("2=10Hz高通滤波")}},
        {"Combo6", QvTr::tr("更新采样率设置"), "1ksps", 0x00EF, "Command4", QvTr::tr("更改"), " 00 E9 =>", QvTr::tr("你确定要更新采样率吗？按ENTER确认"), QvTr::tr("更新采样率"),
         20000,
         {"0=100sps", "1=500sps", "2=1ksps", "3=2ksps", "4=4ksps", "5=5ksps", "6=10ksps", "7=20ksps", "8=40ksps", "9=50ksps",
          "10=100ksps", "11=150ksps"}},
    }; });
}

// The code a combo text names: an entry, the code of an entry alone (as the poll leaves it in
// Combo1) or the meaning of an entry alone (as the poll leaves it in Combo2); nullopt for any
// other text.
std::optional<int> settingCode(const Setting &s, const QString &text)
{
    const QString t = text.trimmed();
    for (const QString &e : s.entries) {
        const int eq = e.indexOf(QLatin1Char('='));
        const QString code = e.left(eq), meaning = e.mid(eq + 1);
        if (t == e || t == code || t == meaning)
            return code.toInt();
    }
    return std::nullopt;
}

// The entry of a code read from the module; empty when the code has none.
QString entryOf(const Setting &s, int code)
{
    for (const QString &e : s.entries)
        if (e.startsWith(QString::number(code) + QLatin1Char('=')))
            return e;
    return {};
}

void showInCombo(ui::ComboBox *c, const QString &text)
{
    const int i = c->findText(text);
    if (i >= 0)
        c->setCurrentIndex(i);
    c->setEditText(text);
}

Block read(quint16 start, quint16 count, int limitMs, int pause = 50) { return readBlock(start, count, limitMs, pause); }

// The boxes of a group of eight: `proto` on registers reg.. into boxes box.. labelled "name1:"..
QList<Field> eight(Field proto, const QString &label) { return series(proto, 8, label); }

Field rangeScaled(int reg, int box)
{
    return scaled(reg, box, kRange, {});
}

// The blocks of a tick, in order: 0-3 settings, 4 readings, 5 duty cycles, 6 periods, 7 DC and
// AC components, 8 RMS values, 9-10 settings.
enum { UnitRead, FilterRead, ResolutionRead, RateRead, Readings, Duty, Periods, Components, Rms, FftRead, UpdateRead };

QList<Block> blocks()
{
    Block readings = read(0x0000, 56, 3000);
    Field signedReading = signedScaled(0, 0, {kRange}, {});
    readings.fields = eight(signedReading, QvTr::tr("%1路:")) + eight(rangeScaled(40, 24), QvTr::tr("峰峰%1:"))
        + eight(rangeScaled(8, 72), QvTr::tr("峰值%1:"));
    Block duty = read(0x0040, 8, 3000);
    Field percent = field(0, 40, {});
    percent.divisor = 100;
    duty.fields = eight(percent, QvTr::tr("占空比%1:"));
    // Eight 32-bit periods in 0.1 us, each from its own two registers (bit 31 dropped), in us.
    Block periods = read(0x0068, 16, 3000);
    Field period = field(0, 16, {});
    period.rule = Rule::Energy;
    period.divisor = 10;
    period.form = Form::Fixed4;
    periods.fields = series(period, 8, QvTr::tr("周期%1:"), 1, 2);
    Block components = read(0x0110, 16, 2000);
    components.fields = eight(rangeScaled(0, 48), QvTr::tr("直流%1:")) + eight(rangeScaled(8, 56), QvTr::tr("交流%1:"));
    Block rms = read(0x0108, 8, 2000);
    rms.fields = eight(rangeScaled(0, 64), QvTr::tr("有效值%1:"));
    return {read(0x00EA, 1, 2000, 0), read(0x00ED, 1, 2000), read(0x00EB, 1, 2000), read(0x00EF, 1, 2000), readings, duty, periods,
            components, rms, read(0x00E8, 1, 2000), read(0x00E9, 1, 2000)};
}

// The frequency and pulse-width boxes: their scale depends on the resolution and unit combos.
QList<ExtraBox> timingBoxes()
{
    QList<ExtraBox> l;
    for (int i = 0; i < 8; ++i) {
        l.append({8 + i, QvTr::tr("频率%1:").arg(i + 1)});
        l.append({32 + i, QvTr::tr("脉宽%1:").arg(i + 1)});
    }
    return l;
}

const QStringList kCalibration{"Comfzjz", "ComPhaseAngle", "Command7", "comzbzj", "Command10", "Comv", "comi", "FraOrder"};

// A subclass because the settings read back go into their combos, which scale the frequencies and pulse
// widths (decodeBlock); Option4 polls too (readingMode) and 单路校正 sends CE 32 for the channel (correct).
class HighFreqPanel final : public Panel {
public:
    HighFreqPanel(Context &ctx, Description d) : Panel(ctx, std::move(d))
    {
        auto *g = new ui::GroupBox(QvTr::tr("设置"));
        auto *grid = new ui::GridLayout(g);
        int row = 0;
        for (const Setting &s : settings()) {
            grid->addWidget(new ui::Label(s.label, g), row, 0);
            auto *c = new ui::ComboBox(g);
            c->setObjectName(s.combo);
            c->setEditable(true);
            c->setInsertPolicy(ui::ComboBox::NoInsert);
            c->addItems(s.entries);
            c->setEditText(s.initial);
            c->setMinimumWidth(200);
            controls().add(c);
            grid->addWidget(c, row, 1);
            ++row;
        }
        // The settings' write buttons sit beside their combos.
        for (int i = 0; i < settings().size(); ++i)
            if (ui::Widget *b = control(settings()[i].button))
                grid->addWidget(b, i, 2);
        extraArea()->addWidget(g);

        // The frame "通讯": Option3 stops the poll for the settings, Option4 polls again.
        auto *comm = new ui::GroupBox(QvTr::tr("通讯"));
        auto *v = new ui::VBoxLayout(comm);
        for (const char *name : {"Option3", "Option4"}) {
            ui::Widget *o = control(QLatin1String(name));
            o->setParent(comm);
            v->addWidget(o);
            o->show();
        }
        if (ui::Widget *port = control(QStringLiteral("Command5")))
            v->addWidget(port);
        extraArea()->addWidget(comm);

        for (const char *name : {"Option1", "Option2", "Option3", "Option4"})
            connect(find<ui::RadioButton>(QLatin1String(name)), &ui::RadioButton::toggled, this, [this, name](bool on) {
                if (on)
                    chosen(QLatin1String(name));
            });
    }

    bool readingMode() const override
    {
        return Panel::readingMode() || find<ui::RadioButton>(QStringLiteral("Option4"))->isChecked();
    }

protected:
    void decodeBlock(int index) override
    {
        Panel::decodeBlock(index);
        const int code = store().hi(0) * 256 + store().lo(0);
        switch (index) {
        case UnitRead: fromModule(2, code); break;
        case FilterRead: fromModule(4, code); break;
        case ResolutionRead: fromModule(3, code); break;
        case RateRead: fromModule(5, code); break;
        case FftRead: showInCombo(find<ui::ComboBox>(QStringLiteral("Combo1")), QString::number(code)); break;
        case UpdateRead: {
            const QString e = entryOf(settings()[1], code);
            if (!e.isEmpty())
                showInCombo(find<ui::ComboBox>(QStringLiteral("Combo2")), e.mid(e.indexOf(QLatin1Char('=')) + 1));
            break;
        }
        case Readings: timings(); break;
        default: break;
        }
    }

    // Comfzjz "单路有效值与平均值校正".
    QCoro::Task<void> correct() override
    {
        QPointer<ui::Widget> self(this);
        if (co_await channelCommand(*this, 0x32, QStringLiteral(" CE 32 %1 >= "), 1000) && self)
            emit commandFinished(QStringLiteral("Comfzjz"));
    }

public:
    // A calibration of one channel: the channel is the number in the first two characters of
    // the debug box (the box is cut to them); %1 in the tag is the channel text. Returns whether
    // the request went out.
    static QCoro::Task<bool> channelCommand(Panel &p, int op, const QString &tag, int limitMs)
    {
        auto *box = p.find<ui::LineEdit>(kChannelBox);
        const QString channel = box->text().left(2);
        box->setText(channel);
        // Only the channels the window's buttons name (1-24) are calibrated.
        static const QRegularExpression digits(QStringLiteral("^\\d{1,2}$"));
        if (!digits.match(channel).hasMatch() || channel.toInt() < 1 || channel.toInt() > 24) {
            p.prompter().message(p.window(), Prompter::Icon::Critical, QvTr::tr("错误提示"), QvTr::tr("请在校验值栏内输入准确的校验值！"));
            co_return false;
        }
        const auto addr = p.address();
        if (!addr)
            co_return false;
        const QByteArray request = frame::calibration(*addr, ops({op, channel.toInt(), 0x52, 0x53}));
        co_await loggedExchange(p, request, tag.arg(channel), 8, limitMs, QvTr::tr(" 空"));
        co_return true;
    }

private:
    // A setting code read from the module shows its entry in the combo; an unknown code leaves it.
    void fromModule(int setting, int code)
    {
        const QString e = entryOf(settings()[setting], code);
        if (!e.isEmpty())
            showInCombo(find<ui::ComboBox>(settings()[setting].combo), e);
    }

    // Frequencies by the resolution in Combo4, pulse widths by the unit in Combo3; a combo that
    // holds none of its entries leaves the boxes as they are.
    void timings()
    {
        static const QMap<QString, double> resolution{{"0=0.01Hz", 0.01}, {"1=0.1Hz", 0.1}, {"2=1Hz", 1}, {"3=10Hz", 10}};
        static const QMap<QString, double> unit{{"0=0.1us", 0.1}, {"1=1us", 1}, {"2=10us", 10}};
        const QString res = find<ui::ComboBox>(QStringLiteral("Combo4"))->currentText();
        const QString un = find<ui::ComboBox>(QStringLiteral("Combo3"))->currentText();
        for (int i = 0; i < 8; ++i) {
            if (resolution.contains(res))
                setBoxText(8 + i, decode::shortest(decode::magnitude(store().hi(24 + i), store().lo(24 + i)) * resolution[res]), Qt::black);
            if (unit.contains(un))
                setBoxText(32 + i, decode::shortest(decode::magnitude(store().hi(48 + i), store().lo(48 + i)) * unit[un]), Qt::black);
        }
    }

    // The settings are changed with Option3 only; the calibrations with Option1 only.
    void chosen(const QString &option)
    {
        const bool settingMode = option == QLatin1String("Option3");
        if (settingMode) {
            for (const char *name : {"Option1", "Option2"})
                uncheck(QLatin1String(name));
            for (const QString &n : kCalibration)
                if (ui::Widget *w = control(n))
                    w->setEnabled(false);
        } else if (option == QLatin1String("Option1") || option == QLatin1String("Option2")) {
            for (const char *name : {"Option3", "Option4"})
                uncheck(QLatin1String(name));
        }
        for (const Setting &s : settings())
            if (ui::Widget *w = control(s.button))
                w->setEnabled(settingMode);
        if (ui::Widget *w = control(QStringLiteral("Command5")))
            w->setEnabled(settingMode);
    }

    void uncheck(const QString &name)
    {
        auto *o = find<ui::RadioButton>(name);
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
};

// A setting's write button: asked first, then the code of the combo's text to its register.
Command settingWrite(const Setting &s)
{
    Command c;
    c.name = s.button;
    c.caption = s.caption;
    c.mode = Mode::Never; // switched by Option3
    c.confirm = s.question;
    c.confirmTitle = s.title;
    c.send = Action([s](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        const auto code = settingCode(s, host.controls().find<ui::ComboBox>(s.combo)->currentText());
        if (!code) {
            // A text that names no entry (a bare code the poll left, a typing slip) would write
            // code 0, a setting the operator did not choose: refused, naming the combo.
            host.prompter().message(host.window(), Prompter::Icon::Information, s.title,
                                    QvTr::tr("“%1”中的“%2”不是列表中的设置，请在下拉列表中选择要写入的设置！")
                                        .arg(s.label, host.controls().find<ui::ComboBox>(s.combo)->currentText()));
            co_return false;
        }
        const auto addr = host.address();
        if (!addr)
            co_return false;
        const QByteArray request = frame::writeSingle(*addr, s.reg, std::uint16_t(*code));
        co_return co_await loggedExchange(host, request, QString::number(*addr) + s.tag, 8, s.limitMs);
    });
    return c;
}

// A calibration of the whole module: fixed operation bytes.
Command moduleCalibration(const QString &name, const QString &caption, int op, int arg, const QString &tag, int limitMs,
                          const QString &confirm = {})
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.confirm = confirm;
    c.send = Action([op, arg, tag, limitMs](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        const auto addr = host.address();
        if (!addr)
            co_return false;
        const QByteArray request = frame::calibration(*addr, ops({op, arg, 0x52, 0x53}));
        co_return co_await loggedExchange(host, request, tag, 8, limitMs, QvTr::tr(" 空"));
    });
    return c;
}

Command channelCalibration(const QString &name, const QString &caption, int op, const QString &tag, int limitMs)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.send = Action([op, tag, limitMs](CommandRunner &run) -> QCoro::Task<bool> {
        co_return co_await HighFreqPanel::channelCommand(static_cast<Panel &>(*run.host().root()), op, tag, limitMs);
    });
    return c;
}

Description highFreq8()
{
    const QString rated = QvTr::tr("你确定要校准额定值吗？按ENTER确认");
    Description d;
    d.name = QStringLiteral("frmHighFreq8");
    d.caption = QvTr::tr("QV-15627/15629/15621 8路高频采集器产品测试－Velmora");
    d.ranges.boxes = {{kRange, QvTr::tr("量程值:"), QStringLiteral("250"), RangeBox::FromVoltage}};
    d.ranges.unit = QStringLiteral("V/A");
    d.ranges.notes = {QvTr::tr("请在文本框中输入实际量程(量程值详见产品标签)")};
    d.modes.more = {{QStringLiteral("Option3"), QvTr::tr("停止读数,更改设置"), false},
                    {QStringLiteral("Option4"), QvTr::tr("开始读数,停止设置"), true}};
    d.blocks = blocks();
    d.clearText4EachTick = true;
    d.extraBoxes = timingBoxes();
    ChannelBox box;
    for (int i = 1; i <= 12; ++i) {
        const QString v = QString::number(i <= 8 ? i : 18 + 2 * (i - 9));
        box.buttons.append({QStringLiteral("ComV%1").arg(i), v, v});
    }
    for (int i = 1; i <= 12; ++i) {
        const QString v = QString::number(2 * i - 1);
        box.buttons.append({QStringLiteral("ComI%1").arg(i), v, v});
    }
    d.debugBox = box;
    d.commands = {
        channelCalibration(QStringLiteral("ComPhaseAngle"), QvTr::tr("单路有效值校正"), 0x36, QStringLiteral(" CE 36 "), 500),
        channelCalibration(QStringLiteral("Command7"), QvTr::tr("单路平均值校正"), 0x34, QStringLiteral(" CE 34 "), 500),
        moduleCalibration(QStringLiteral("comzbzj"), QvTr::tr("额定值校正"), 0x31, 0x1A, QStringLiteral("CE 31 1A =>"), 1000, rated),
        moduleCalibration(QStringLiteral("Command10"), QvTr::tr("直流平均额定校正"), 0x33, 0x1A, QStringLiteral(" CE 33 1A =>"), 1000,
                          rated),
        moduleCalibration(QStringLiteral("Comv"), QvTr::tr("交流零点校准"), 0x30, 0x1A, QStringLiteral(" CE 30 1A =>"), 13000),
        moduleCalibration(QStringLiteral("comi"), QvTr::tr("直流零点校准"), 0x30, 0x0A, QStringLiteral("CE 30 0A =>"), 5000),
    };
    for (const Setting &s : settings())
        d.commands.append(settingWrite(s));
    d.portToggle = PortToggle{QStringLiteral("Command5"), Mode::Never};
    return d;
}

Panel *makeHighFreq(Context &ctx)
{
    auto *p = new HighFreqPanel(ctx, highFreq8());
    if (auto *b = p->button(QStringLiteral("Comfzjz")))
        b->setText(QvTr::tr("单路有效值与平均值校正"));
    return p;
}

} // namespace

void registerHighFreqPanels() { registerPanel(QStringLiteral("frmHighFreq8"), makeHighFreq); }

} // namespace qv::special
