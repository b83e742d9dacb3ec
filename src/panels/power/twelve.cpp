// The twelve-channel power panels that read in several requests per poll: frmPower1p12A (two
// requests) and frmPower1p12C (three), with their own calibration dialect (0xCE 0x55 ...).
#include "bus/frame.h"
#include "core/prompter.h"
#include "core/session.h"
#include "panels/common/commands.h"
#include "panels/common/counters.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/fields.h"
#include "panels/power/common.h"
#include "panels/registry.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QPointer>
#include <cmath>

namespace qv::power {
namespace {

QString kNoReply() { return QvTr::tr("数据无返回,请确认输入信号是否正常"); }

// Group-major names of four three-phase groups: IA1, IB1, IC1, IA2 ...
QStringList perGroup(const QString &prefix, const QString &suffix = QStringLiteral(":"))
{
    QStringList l;
    for (int group = 1; group <= 4; ++group)
        for (const char *p : {"A", "B", "C"})
            l.append(QStringLiteral("%1%2%3%4").arg(prefix, QLatin1String(p)).arg(group).arg(suffix));
    return l;
}

QList<Field> each(Field (*make)(int, int, const QString &, const Ranges &), int reg, int box, const QStringList &labels)
{
    QList<Field> l;
    for (int k = 0; k < labels.size(); ++k)
        l.append(make(reg + k, box + k, labels[k], {}));
    return l;
}

// Energies of kind B (count / 1000), decoded from the kept image on every tick when `always`.
QList<Field> energies(int reg, int box, const QStringList &labels, bool always)
{
    QList<Field> l;
    for (int k = 0; k < labels.size(); ++k) {
        Field f = energy(Energy::B, reg + 2 * k, box + k, labels[k]);
        f.everyTick = always;
        l.append(f);
    }
    return l;
}

Block request(quint16 start, quint16 count, int limitMs, Accept accept, const QString &counter, int pause = 0)
{
    Block b = readBlock(start, count, limitMs, pause, accept);
    b.successCounter = counter;
    return b;
}

// The calibration dialect: 0xCE 0x55 ... (0xCE 0xAA 0x55 0xAA), no trailing 0x52 0x53, each
// echoed with its fixed text and shown in the spaced form.
Command dialect(const QString &name, const QString &caption, QByteArray op, int await, int limitMs, const QString &echo, bool confirm,
                Mode mode = Mode::Debug)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.mode = mode;
    if (confirm)
        c.confirm = kRated();
    c.send = CalFrame{.op = std::move(op), .echo = echo.isEmpty() ? Echo::None : Echo::Text, .echoText = echo, .await = await, .limitMs = limitMs};
    return c;
}

QList<Command> dialectSet(bool c)
{
    QList<Command> l{
        dialect(QStringLiteral("comzbzj"), QvTr::tr("A相电压校准"), ops({0x55, 0x01, 0x00}), 12, 5000, QStringLiteral(" 01 ce 55 01 00=>"), true),
        dialect(QStringLiteral("Command10"), QvTr::tr("B相电压校准"), ops({0x55, 0x01, 0x01}), 12, 5000, QStringLiteral("01 ce 55 01 01=>"), true),
        dialect(QStringLiteral("Command12"), QvTr::tr("C相电压校准"), ops({0x55, 0x01, 0x02}), 160, 5000, QStringLiteral("01 ce  55 01 02=>"), true),
        c ? dialect(QStringLiteral("Command11"), QvTr::tr("所有额定值校准"), ops({0xAA, 0x55, 0xAA}), 144, 25000, QStringLiteral(" ce aa 55 aa=>"), true)
          : dialect(QStringLiteral("Command11"), QvTr::tr("所有额定值校准"), ops({0xAA, 0x55, 0xAA}), 160, 16000, QStringLiteral("01 ce aa 55 aa=>"), true),
    };
    for (int k = 0; k < 4; ++k) {
        const int channel = 3 + 4 * k;
        l.append(dialect(QStringLiteral("Command%1").arg(13 + k), QvTr::tr("I%1扩展").arg(k + 1), ops({0x55, 0x02, channel}), 12, 5000,
                         QStringLiteral("01 ce  55 02 %1=>").arg(QStringLiteral("%1").arg(channel, 2, 16, QLatin1Char('0')).toUpper()),
                         true, Mode::Always));
    }
    l.append(c ? dialect(QStringLiteral("Command7"), QvTr::tr("所有值置初始值"), ops({0x55, 0x03, 0x00}), 80, 10000, {}, false)
               : dialect(QStringLiteral("Command7"), QvTr::tr("置初始相位值"), ops({0x55, 0x04, 0x00}), 8, 500, {}, false));
    // The zero commands of the multi-channel panels, carried and never enabled.
    Command zero1 = cal(QStringLiteral("comi"), QvTr::tr("零点调试1"), ops({0x0A, 0x30, 0x52, 0x53}), 38, 13000, Echo::Address,
                        QStringLiteral(" 0A 30 =>"));
    Command zero2 = cal(QStringLiteral("Comv"), QvTr::tr("零点调试2"), ops({0x0A, 0x31, 0x52, 0x53}), 38, 13000, Echo::Address,
                        QStringLiteral(" CE 0A 31 =>"));
    zero1.mode = zero2.mode = Mode::Never;
    l += {zero1, zero2};
    return l;
}

void twelveFrame(Description &d)
{
    d.intervalMs = 300;
    d.counters.second = true;
    d.ranges.boxes = {{QStringLiteral("Text1"), QvTr::tr("电压量程:"), QStringLiteral("250"), RangeBox::FromVoltage},
                      {QStringLiteral("Text2"), QvTr::tr("电流量程:"), QStringLiteral("10"), RangeBox::FromCurrent}};
    d.ranges.notes = {kRangeNote()};
    QList<std::pair<QString, QString>> channels;
    for (int k = 1; k <= 12; ++k)
        channels.append({QStringLiteral("I%1").arg(k), QString::number(k - 1)});
    ChannelBox box;
    box.defaultText = QStringLiteral("0");
    box.buttons = channelButtons({}, channels);
    box.below = 16;
    d.debugBox = box;
    d.phase = PhaseSection{};
}

Description power1p12A()
{
    Description d;
    d.name = QStringLiteral("frmPower1p12A");
    d.caption = QvTr::tr("QV-56975A 12路单相功率产品测试窗口");
    twelveFrame(d);
    d.notes = {QvTr::tr("频率：Hz　功率：W　无功电量：Kvar/h　单位：有功电量：kWH ")};
    Block a = request(0x0000, 0x006E, 5000, Accept::Exactly, QStringLiteral("Labtx1"));
    a.storeAtLeast = a.awaited();
    // Voltage and frequency: see Twelve::block().
    d.extraBoxes = {{0, QStringLiteral("F:")}, {1, QStringLiteral("V:")}};
    a.fields = each(current, 2, 2, numbered(QStringLiteral("I%1:"), 12)) + each(power, 14, 14, numbered(QStringLiteral("P%1:"), 12))
        + factors(26, 26, numbered(QStringLiteral("COS%1:"), 12)) + energies(38, 38, numbered(QStringLiteral("KWH%1:"), 12), true)
        + energies(62, 50, numbered(QStringLiteral("-KWH%1:"), 12), true) + energies(86, 62, numbered(QStringLiteral("KVarh%1:"), 12), true);
    Block b = request(0x006E, 0x0034, 5000, Accept::AtLeast, QStringLiteral("LabTX"), 50);
    b.fields = energies(0, 74, numbered(QStringLiteral("-KVarh%1:"), 12), false) + each(power, 24, 86, numbered(QStringLiteral("Q%1:"), 12))
        + each(power, 36, 98, numbered(QStringLiteral("S%1:"), 12)) + each(current, 48, 110, numbered(QvTr::tr("I%1扩展:"), 4));
    d.blocks = {a, b};
    d.inputs = {{QStringLiteral("Text7"), QvTr::tr("量程切换(1:五分之一量程,0:额定量程):"), QStringLiteral("1")}};
    d.commands = dialectSet(false);
    d.commands += {clearEnergy(0x00DF, 8, true), resetModule(), rangeSwitch()};
    return d;
}

// Register 0 of frmPower1p12C: the voltage phase sequence.
QString sequenceText(const Decoded &d)
{
    if (d.raw == 1)
        return QvTr::tr("正序");
    if (d.raw == 2)
        return QvTr::tr("错序");
    return QvTr::tr("无信号");
}

// 15-bit x Vr x Ir x 3 / 10000 in general form, no sign: the group totals.
Field groupTotal(int reg, int box, const QString &label)
{
    Field f = current(reg, box, label);
    f.ranges = {QStringLiteral("Text1"), QStringLiteral("Text2")};
    f.factor = 3;
    return f;
}

// Signed x range / 10000, sign and "0.0000": the line voltages and the vector sums.
Field signedRange(int reg, int box, const QString &range, const QString &label) { return signedScaled(reg, box, {range}, label); }

Description power1p12C()
{
    Description d;
    d.name = QStringLiteral("frmPower1p12C");
    d.caption = QvTr::tr("QV-56355A 12路单相功率产品测试窗口");
    twelveFrame(d);
    d.notes = {QvTr::tr("频率：Hz　单位：功率：W　无功电量：Kvar/h　单位：有功电量：kWH ")};
    Block a = request(0x0000, 0x0068, 5000, Accept::AtLeast, QStringLiteral("Labtx1"));
    Field seq = integer(0, 0, QvTr::tr("电压相序:"));
    seq.format = sequenceText;
    a.fields = QList<Field>{seq, frequency(1, 1, QStringLiteral("F:"))}
        + each(voltage, 2, 2, {QStringLiteral("UAV:"), QStringLiteral("UBV:"), QStringLiteral("UCV:")}) + each(current, 5, 5, perGroup(QStringLiteral("I")));
    for (int k = 0; k < 8; ++k)
        a.fields.append(groupTotal(17 + k, 17 + k, k < 4 ? QStringLiteral("P%1:").arg(k + 1) : QStringLiteral("Q%1:").arg(k - 3)));
    for (int k = 0; k < 4; ++k) {
        Field cos = field(25 + k, 25 + k, QStringLiteral("COS%1:").arg(k + 1));
        a.fields.append(cos);
    }
    for (int k = 0; k < 4; ++k)
        a.fields.append(groupTotal(29 + k, 29 + k, QStringLiteral("S%1:").arg(k + 1)));
    a.fields += energies(33, 33,
                         numbered(QStringLiteral("KWH%1:"), 4) + numbered(QStringLiteral("-KWH%1:"), 4) + numbered(QStringLiteral("KVarh%1:"), 4)
                             + numbered(QStringLiteral("-KVarh%1:"), 4),
                         false)
        + each(power, 65, 49, perGroup(QStringLiteral("P"))) + factors(77, 61, perGroup(QStringLiteral("C")))
        + each(power, 89, 73, perGroup(QStringLiteral("Q")));
    a.fields += {signedRange(101, 85, QStringLiteral("Text1"), QStringLiteral("UAB:")), signedRange(102, 86, QStringLiteral("Text1"), QStringLiteral("UBC:")),
                 signedRange(103, 87, QStringLiteral("Text1"), QStringLiteral("UCA:"))};
    Block b = request(0x0068, 0x0065, 3000, Accept::AtLeast, QStringLiteral("LabTX"), 50);
    b.fields = energies(0, 88,
                        perGroup(QStringLiteral("KWH")) + perGroup(QStringLiteral("-KWH")) + perGroup(QStringLiteral("KVarh"))
                            + perGroup(QStringLiteral("-KVarh")),
                        false);
    // The current vector sums are scaled by the current range like every other current.
    b.fields.append(signedRange(96, 136, QStringLiteral("Text1"), QvTr::tr("电压矢量和:")));
    for (int k = 1; k <= 4; ++k)
        b.fields.append(signedRange(96 + k, 136 + k, QStringLiteral("Text2"), QvTr::tr("%1组电流矢量和:").arg(k)));
    Block c = request(0x0100, 0x0012, 5000, Accept::AtLeast, QString(), 50);
    const QStringList angles = QStringList{QvTr::tr("A1相电压角度:"), QvTr::tr("B1相电压角度:"), QvTr::tr("C1相电压角度:")}
        + [] {
              QStringList l;
              for (int group = 1; group <= 4; ++group)
                  for (const char *p : {"A", "B", "C"})
                      l.append(QvTr::tr("%1%2相电流角度:").arg(QLatin1String(p)).arg(group));
              return l;
          }();
    for (int k = 0; k < angles.size(); ++k) {
        Field f = signedScaled(k, 141 + k, {}, angles[k]);
        f.divisor = 100;
        f.form = Form::Fixed2;
        c.fields.append(f);
    }
    d.blocks = {a, b, c};
    d.commands = dialectSet(true);
    d.commands += {clearEnergy(0x00E0, 8), resetModule()};
    return d;
}

// A subclass because later reads must not overwrite the kept reply (handleBlock), voltage and frequency
// swap by model (block()), and the corrections send 55 02/55 03 with the channel (correct, phaseAngle).
// The twelve-channel panels: each request keeps its own reply; the image of the first request
// (its energies follow the range boxes on every tick) is not overwritten by the later ones.
class Twelve final : public Panel {
public:
    Twelve(Context &ctx, Description d, bool modelRule = false) : Panel(ctx, std::move(d)), m_modelRule(modelRule)
    {
        // The dialect has no manual phase codes.
        if (ui::Widget *w = control(QStringLiteral("Check_Phase")))
            w->setVisible(false);
    }

protected:
    // frmPower1p12A: voltage and frequency change places with CurrentModel: on 56975A register 1
    // is the voltage and register 0 the frequency, on 56915A the other way round; the voltage
    // goes to Text3(1) and the frequency to Text3(0). Other codes leave both boxes alone.
    Block block(int index) const override
    {
        Block b = Panel::block(index);
        if (!m_modelRule || index != 0)
            return b;
        if (m_session.CurrentModel == QLatin1String("56975A"))
            b.fields += {voltage(1, 1, QStringLiteral("V:")), frequency(0, 0, QStringLiteral("F:"))};
        else if (m_session.CurrentModel == QLatin1String("56915A"))
            b.fields += {voltage(0, 1, QStringLiteral("V:")), frequency(1, 0, QStringLiteral("F:"))};
        return b;
    }

    bool handleBlock(int index, const Block &b, const Reply &r) override
    {
        if (index == 0)
            return Panel::handleBlock(index, b, r);
        const ReplyStore kept = store();
        const bool go = Panel::handleBlock(index, b, r);
        store() = kept;
        return go;
    }

    QCoro::Task<void> correct() override { co_await single(QStringLiteral("Comfzjz"), 0x02, QStringLiteral(" ce 55 02 =>")); }
    QCoro::Task<void> phaseAngle() override { co_await single(QStringLiteral("ComPhaseAngle"), 0x03, QStringLiteral(" ce 55 03 =>")); }

private:
    // Comfzjz and ComPhaseAngle: the channel (0 to 15) from the box, refused otherwise; 4 bytes or 5 s; an empty
    // reply is reported, a reply's first four bytes appended and its count added to Labfhzj.
    QCoro::Task<void> single(QString name, int op, QString echo)
    {
        QPointer<Twelve> self(this);
        const QString text = find<ui::LineEdit>(kBox)->text().trimmed();
        // A channel 0 to 15 and nothing else: the box is refused by its caption before anything goes out.
        const auto channel = typedWhole(*this, kBox, QvTr::tr("调试命令发送框:"), 0, 15);
        if (!channel)
            co_return;
        const auto addr = address();
        if (!addr)
            co_return;
        setText4(decode::blankNumber(*addr) + echo + text);
        const Request request{.frame = frame::calibration(*addr, ops({0x55, op, *channel})),
                              .discard = true,
                              .await = 4,
                              .limitMs = 5000,
                              .accept = Accept::NotEmpty};
        const Reply r = co_await m_bus.exchange(request);
        if (!self)
            co_return;
        if (r.bytes.isEmpty()) {
            setText4(kNoReply());
        } else {
            appendText4(showReply(r.bytes.left(4), HexForm::Spaced));
            bump(QStringLiteral("Labfhzj"), r.size());
        }
        emit commandFinished(name);
    }

    bool m_modelRule = false;
};

Panel *makePower1p12A(Context &ctx) { return new Twelve(ctx, power1p12A(), true); }
Panel *makePower1p12C(Context &ctx) { return new Twelve(ctx, power1p12C()); }

} // namespace

void registerTwelvePanels()
{
    registerPanel(QStringLiteral("frmPower1p12A"), makePower1p12A);
    registerPanel(QStringLiteral("frmPower1p12C"), makePower1p12C);
}

} // namespace qv::power
