// The single-phase multi-channel power panels that answer one read per poll: frmPower1p12,
// frmPower1pMulti, frmPower1p12B, frmPower1p7.
#include "panels/common/calibration.h"
#include "panels/common/commands.h"
#include "panels/power/common.h"
#include "panels/registry.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QPointer>
#include <QWidget>

namespace qv::power {
namespace {

// The reply is kept on at least the awaited length and decoded on exactly it.
Block block(quint16 count, int limitMs)
{
    Block b = readBlock(0x0000, count, limitMs);
    b.storeAtLeast = b.awaited();
    return b;
}

QList<Field> voltages(int reg, int box, int n, const QString &label) { return series(voltage(reg, box, {}), n, label); }
QList<Field> currents(int reg, int box, int n, const QString &label) { return series(current(reg, box, {}), n, label); }
QList<Field> powers(int reg, int box, int n, const QString &label) { return series(power(reg, box, {}), n, label); }
QList<Field> factorSeries(int reg, int box, int n, const QString &label) { return series(powerFactor(reg, box, {}), n, label); }
// Each energy takes two registers, so the series steps the register by 2 while the box steps by
// one. In frmPower1p7, energies(36, 37, 7) covers registers 36 to 49 in boxes 37 to 43. labelFrom
// is the first number put into the label.
QList<Field> energies(int reg, int box, int n, const QString &label, int labelFrom = 1)
{
    return series(energy(Energy::A, reg, box, {}), n, label, labelFrom, 2);
}

// Keep is passed through to both boxes. Any other load becomes FromVoltage for Text1 and
// FromCurrent for Text2, so frmPower1pMulti and frmPower1p7 pass FromVoltage only to mean "not
// Keep".
QList<RangeBox> ranges(const QString &v, const QString &i, RangeBox::Load load)
{
    return {{QStringLiteral("Text1"), QvTr::tr("电压量程:"), v, load == RangeBox::Keep ? RangeBox::Keep : RangeBox::FromVoltage},
            {QStringLiteral("Text2"), QvTr::tr("电流量程:"), i, load == RangeBox::Keep ? RangeBox::Keep : RangeBox::FromCurrent}};
}

// The zero and rated-value commands of the multi-channel power panels: 38 bytes or 13 s.
QList<Command> zeroAndRated(const QString &rated1 = QvTr::tr("额定值校正1"), const QString &rated2 = QvTr::tr("额定值校正2"))
{
    // Four commands. Only Command10 echoes with Echo::Byte2 instead of Echo::Address, and only the
    // two rated commands pass true and kRated().
    return {
        cal(QStringLiteral("comi"), QvTr::tr("零点调试1"), ops({0x0A, 0x30, 0x52, 0x53}), 38, 13000, Echo::Address,
            QStringLiteral(" 0A 30 =>")),
        cal(QStringLiteral("Comv"), QvTr::tr("零点调试2"), ops({0x0A, 0x31, 0x52, 0x53}), 38, 13000, Echo::Address,
            QStringLiteral(" CE 0A 31 =>")),
        cal(QStringLiteral("comzbzj"), rated1, ops({0x1A, 0x32, 0x52, 0x53}), 38, 13000, Echo::Address, QStringLiteral(" 1A 32 =>"),
            HexForm::LeadingBlank, true, kRated()),
        cal(QStringLiteral("Command10"), rated2, ops({0x1A, 0x33, 0x52, 0x53}), 38, 13000, Echo::Byte2, QStringLiteral(" 1A 33 =>"),
            HexForm::LeadingBlank, true, kRated()),
    };
}

QString kUnits() { return QvTr::tr("频率：Hz　功率：W　单位：有功电量：kWH "); }

Description power1p12()
{
    Description d;
    d.name = QStringLiteral("frmPower1p12");
    d.caption = QvTr::tr("QV-56915 12路单相功率产品测试窗口");
    d.ranges.boxes = ranges(QStringLiteral("220"), QStringLiteral("30"), RangeBox::Keep);
    d.ranges.notes = {kRangeHint()};
    d.notes = {kUnits()};
    // 0x003E is 62 registers: V and F (0, 1), I1 to I12 (2 to 13), P1 to P12 (14 to 25), COS1 to
    // COS12 (26 to 37), then twelve two-register energies from 38 to 61.
    Block b = block(0x003E, 3000);
    b.fields = QList<Field>{voltage(0, 0, QStringLiteral("V:")), frequency(1, 1, QStringLiteral("F:"))}
        + currents(2, 2, 12, QStringLiteral("I%1:")) + powers(14, 14, 12, QStringLiteral("P%1:"))
        + factorSeries(26, 26, 12, QStringLiteral("COS%1:")) + energies(38, 38, 12, QStringLiteral("kWH%1:"));
    d.blocks = {b};
    d.clearText4EachTick = true;
    // The three-phase selectors of this window put channel numbers into the box.
    OpCodeBox box;
    box.single = {8, 500, HexForm::LeadingBlank, false};
    const struct {
        const char *button, *caption, *code;
        int box;
        const char *range;
    } codes[] = {{"Com6C", "Ua", "2", 0, "Text1"}, {"Com6F", "Ub", "4", 0, "Text1"}, {"Com72", "Uc", "6", 0, "Text1"},
                 {"Com75", "Ia", "1", 2, "Text2"}, {"Com78", "Ib", "3", 3, "Text2"}, {"Com7B", "Ic", "5", 4, "Text2"}};
    for (const auto &c : codes)
        box.codes.append({QString::fromLatin1(c.button), QString::fromLatin1(c.caption), QString::fromLatin1(c.code), c.box,
                          QString::fromLatin1(c.range)});
    d.debugBox = box;
    // Boxes 26 to 28 are COS1 to COS3 of the poll block.
    d.phase = PhaseSection{.mode = Mode::Debug, .powerFactorBoxes = {26, 27, 28}, .await = 8, .limitMs = 500};
    d.commands = zeroAndRated();
    d.commands.append(cal(QStringLiteral("Command7"), QvTr::tr("置初始相位值"), ops({0x2A, 0x18, 0x18, 0x18}), 8, 500));
    d.commands.append(clearEnergy(0x0090));
    d.commands.append(resetModule());
    d.linear = powerCheck();
    return d;
}

Description power1pMulti()
{
    Description d;
    d.name = QStringLiteral("frmPower1pMulti");
    d.caption = QvTr::tr("QV-56602/56972 多功能6路/12路单相功率产品测试窗口");
    d.ranges.boxes = ranges(QStringLiteral("250"), QStringLiteral("10"), RangeBox::FromVoltage);
    d.ranges.notes = {kRangeNote()};
    d.notes = {kUnits() + QvTr::tr("　无功电量：Kvar/h")};
    // 0x004B is 75 registers: switch inputs, F and V (0 to 2), then four twelve-channel series
    // from 3 to 50, then twelve energies of two registers from 51 to 74.
    Block b = block(0x004B, 2000);
    b.fields = QList<Field>{integer(0, 0, QvTr::tr("开关量:")), frequency(1, 1, QStringLiteral("F:")),
                            voltage(2, 2, QStringLiteral("V:"))}
        + currents(3, 3, 12, QStringLiteral("I%1:")) + powers(15, 15, 12, QStringLiteral("P%1:"))
        + factorSeries(27, 27, 12, QStringLiteral("COS%1:")) + powers(39, 39, 12, QStringLiteral("Q%1:"))
        + energies(51, 51, 12, QStringLiteral("kWH%1:"));
    // fields[0] is the switch-input field built by integer() in the list above.
    b.fields[0].rule = Rule::Magnitude; // the switch inputs: the plain 15-bit number
    d.blocks = {b};
    d.clearText4EachTick = true;
    QList<std::pair<QString, QString>> v, i;
    // Voltage buttons carry even channel numbers and current buttons odd ones: V1 is "2" and I1 is
    // "1", up to V12 "24" and I12 "23".
    for (int k = 1; k <= 12; ++k) {
        v.append({QStringLiteral("V%1").arg(k), QString::number(2 * k)});
        i.append({QStringLiteral("I%1").arg(k), QString::number(2 * k - 1)});
    }
    ChannelBox box;
    box.buttons = channelButtons(v, i);
    // The single-channel correction of the channel-number form: Labfhzj adds the reply's count.
    box.single = {8, 500, HexForm::LeadingBlank, true};
    d.debugBox = box;
    d.phase = PhaseSection{};
    d.inputs = {txtPhase(QStringLiteral("24")),
                {QStringLiteral("Text7"), QvTr::tr("量程切换(1:五分之一量程,0:额定量程):"), QStringLiteral("1")}};
    d.commands = zeroAndRated();
    d.commands += {initialPhase(), clearEnergy(0x00E0), rangeSwitch(), relay(QStringLiteral("Command8"), 1, 0x00E8),
                   relay(QStringLiteral("Command11"), 2, 0x00E9)};
    d.linear = powerCheck();
    return d;
}

Description power1p12B()
{
    Description d;
    d.name = QStringLiteral("frmPower1p12B");
    d.caption = QvTr::tr("QV-56755 12路单相功率产品测试窗口");
    d.ranges.boxes = ranges(QStringLiteral("250"), QStringLiteral("32"), RangeBox::Keep);
    d.ranges.notes = {kRangeHint()};
    d.notes = {QvTr::tr("单位:有功电量:kWH ,功率:W,频率:Hz")};
    // 0x0049 is 73 registers: F at 0, five twelve-channel series from 1 to 48, and twelve
    // two-register energies from 49 to 72.
    Block b = block(0x0049, 3000);
    b.fields = QList<Field>{frequency(0, 0, QStringLiteral("F:"))} + voltages(1, 1, 12, QStringLiteral("V%1:"))
        + currents(13, 13, 12, QStringLiteral("I%1:")) + powers(25, 25, 12, QStringLiteral("P%1:"))
        + factorSeries(37, 37, 12, QStringLiteral("COS%1:")) + energies(49, 49, 12, QStringLiteral("kWH%1:"));
    d.blocks = {b};
    d.clearText4EachTick = true;
    QList<std::pair<QString, QString>> v, i;
    for (int k = 1; k <= 12; ++k) {
        v.append({QStringLiteral("V%1").arg(k), QString::number(2 * k)});
        i.append({QStringLiteral("I%1").arg(k), QString::number(2 * k - 1)});
    }
    ChannelBox box;
    box.buttons = channelButtons(v, i);
    // Unlike frmPower1pMulti's 8 and 500, this window's single-channel correction uses 5 and
    // 13000.
    box.single = {5, 13000, HexForm::LeadingBlank, true};
    d.debugBox = box;
    d.phase = PhaseSection{};
    d.inputs = {txtPhase(QStringLiteral("20"))};
    d.commands = zeroAndRated();
    d.commands += {initialPhase(), clearEnergy(0x00E0)};
    Command toggle;
    toggle.name = QStringLiteral("Command5");
    toggle.caption = QvTr::tr("隐藏调试窗口");
    toggle.mode = Mode::Always;
    // The button's own caption picks the direction, so every press alternates the two heights.
    // Only the height changes and the width is kept. Without a window, just the caption flips.
    toggle.send = Action([](CommandRunner &run) -> QCoro::Task<bool> {
        auto *b = run.host().controls().find<ui::PushButton>(QStringLiteral("Command5"));
        // 3700 and 7965 twips at 15 twips to the pixel.
        const bool hide = b->text() == QvTr::tr("隐藏调试窗口");
        if (QWidget *w = run.host().window())
            w->resize(w->width(), hide ? 3700 / 15 : 7965 / 15);
        b->setText(hide ? QvTr::tr("打开调试窗口") : QvTr::tr("隐藏调试窗口"));
        co_return true;
    });
    d.commands.append(toggle);
    return d;
}

Description power1p7()
{
    Description d;
    d.name = QStringLiteral("frmPower1p7");
    d.caption = QvTr::tr("QV-56635 7路单相功率产品测试窗口");
    // frmPower1p7 sets its own poll interval of 100 ms.
    d.intervalMs = 100;
    d.ranges.boxes = ranges(QStringLiteral("10000"), QStringLiteral("10000"), RangeBox::FromVoltage);
    d.ranges.notes = {kRangeNote()};
    d.notes = {kUnits() + QvTr::tr("　无功电量：Kvar/h")};
    Block b = block(0x0040, 1000);
    b.endTickOnError = true;
    // Boxes here start at 1, one above the registers: voltages 0 to 6 go to boxes 1 to 7 and
    // frequency 14 to box 15. The negative energies, registers 50 to 63, follow the positive ones
    // in boxes 44 to 50, which fills the 0x40 = 64 registers read.
    b.fields = voltages(0, 1, 7, QvTr::tr("%1路电压:")) + currents(7, 8, 7, QvTr::tr("%1路电流:"))
        + QList<Field>{hundredths(14, 15, QvTr::tr("频率:"))} + powers(15, 16, 7, QvTr::tr("%1路有功:"))
        + factorSeries(22, 23, 7, QStringLiteral("COS%1:")) + powers(29, 30, 7, QStringLiteral("Q%1:"))
        + energies(36, 37, 7, QStringLiteral("kWh%1:")) + energies(50, 44, 7, QStringLiteral("-kWh%1:"));
    d.blocks = {b};
    d.clearText4EachTick = true;
    QList<std::pair<QString, QString>> v, i;
    // The current channels are split over both lists: I1 to I5 (8 to 12) go with the voltages, and
    // I6 and I7 (13 and 14) open the current list. That list then holds C1 to C7 (1 to 7) and the
    // plain numbers 22 to 24.
    for (int k = 1; k <= 7; ++k)
        v.append({QStringLiteral("V%1").arg(k), QString::number(k)});
    for (int k = 1; k <= 5; ++k)
        v.append({QStringLiteral("I%1").arg(k), QString::number(7 + k)});
    for (int k = 6; k <= 7; ++k)
        i.append({QStringLiteral("I%1").arg(k), QString::number(7 + k)});
    for (int k = 1; k <= 7; ++k)
        i.append({QStringLiteral("C%1").arg(k), QString::number(k)});
    for (int k = 22; k <= 24; ++k)
        i.append({QString::number(k), QString::number(k)});
    ChannelBox box;
    box.buttons = channelButtons(v, i);
    box.single = {5, 13000, HexForm::LeadingBlank, true};
    d.debugBox = box;
    d.phase = PhaseSection{};
    d.inputs = {txtPhase(QStringLiteral("24"))};
    d.commands = zeroAndRated(QvTr::tr("额定值校正1-7"), QvTr::tr("额定值校正8-14"));
    // commands[0] is comi (零点调试1). It now awaits 42 bytes within 10 s, instead of the 38 bytes or
    // 13 s that zeroAndRated gives. std::get throws if its send is not a CalFrame.
    std::get<CalFrame>(d.commands[0].send).await = 42;
    std::get<CalFrame>(d.commands[0].send).limitMs = 10000;
    d.commands[1].mode = Mode::Never; // reading mode disables it and debug mode does not enable it
    // The range write goes to register 0x0053.
    d.commands += {initialPhase(), clearEnergy(0x00E0), writeRanges(QStringLiteral("Command8"), QvTr::tr("量程写入"), 0x0053)};
    return d;
}

PhaseAdjust at60(int pfBase, int channels)
{
    PhaseAdjust a;
    a.pfBase = pfBase;
    // 0.5 is the power factor at 60°. The precondition strings accept readings shown as 0.5, +0.5
    // or +0.4.
    a.reference = 0.5;
    a.neutral = 24;
    a.lessBy = 2;
    a.await = 6;
    a.limitMs = 300;
    a.precondition = {QStringLiteral("0.5"), QStringLiteral("+0.5"), QStringLiteral("+0.4")};
    a.refusal = kAngle60();
    a.channels = channels;
    return a;
}

// A subclass because its selectors put channel numbers into the box while Comfzjz still knows the
// operation codes of the three-phase form (correct()).
// A subclass because its 单路校正 knows channel codes the frame's does not (correct): "6c", "6f",
// "72" correct the voltage V: against Text1, "75", "78", "7b" the currents I1 to I3 against Text2,
// with the gain from the reading; the rest as the frame has it.
class Power1p12 final : public Meter {
public:
    explicit Power1p12(Context &ctx) : Meter(ctx, power1p12()) {}

protected:
    QCoro::Task<void> correct() override
    {
        // calib::VItoverifyhex is handed the prompter and window, so the panel is checked through
        // self before e is used again.
        QPointer<Power1p12> self(this);
        auto *e = find<ui::LineEdit>(kBox);
        // Codes are compared in lower case, so "6C" and "6c" match alike.
        const QString code = e->text().toLower();
        const struct {
            const char *code;
            int box;
            const char *range;
        } channels[] = {{"6c", 0, "Text1"}, {"6f", 0, "Text1"}, {"72", 0, "Text1"},
                        {"75", 2, "Text2"}, {"78", 3, "Text2"}, {"7b", 4, "Text2"}};
        for (const auto &c : channels) {
            if (code != QLatin1String(c.code))
                continue;
            // The gain comes from the shown reading in Text3(box) and the typed range in Text1 or
            // Text2.
            const QString gain = calib::VItoverifyhex(m_prompter, window(), shown(QStringLiteral("Text3(%1)").arg(c.box)),
                                                      find<ui::LineEdit>(QString::fromLatin1(c.range))->text());
            // On a gain of "0", or if the panel is gone, nothing is sent, not even through
            // Meter::correct.
            if (!self || gain == QLatin1String("0"))
                co_return;
            // Code and gain together: the frame sends them as typed.
            e->setText(code + gain.left(4));
            break;
        }
        co_await Meter::correct();
    }
};

Panel *makePower1p12(Context &ctx) { return new Power1p12(ctx); }

Panel *makePower1pMulti(Context &ctx)
{
    PhaseAdjust a;
    a.pfBase = 25;
    a.neutral = -1; // the number in Txt_Phase
    // Matches the 24 channel numbers the buttons of frmPower1pMulti use.
    a.channels = 24;
    return new Meter(ctx, power1pMulti(), a);
}

Panel *makePower1p12B(Context &ctx)
{
    PhaseAdjust a;
    a.pfBase = 36;
    // Unlike the other Meter panels here, frmPower1p12B also sets manual and lastByte.
    a.manual = false;
    a.lastByte = 0x00;
    a.await = 6;
    // A power factor near the 45° point 0.7071 (from 0.6 to below 0.8).
    a.precondition = {QStringLiteral("+0.7"), QStringLiteral("+0.6"), QStringLiteral("0.7"), QStringLiteral("0.6")};
    a.refusal = kAngle45();
    return new Meter(ctx, power1p12B(), a);
}

Panel *makePower1p7(Context &ctx)
{
    // at60(22, 7) is built twice: once inside the automatic phase bound to Command5 and once as
    // the Meter's own adjustment.
    AutoPhase automatic{at60(22, 7), QStringLiteral("Command5"), QvTr::tr("相位自动(60度)"), 7, true};
    return new Meter(ctx, power1p7(), at60(22, 7), automatic, QvTr::tr("单路相位调试"));
}

} // namespace

void registerSinglePhasePanels()
{
    // Each factory is registered under the same name its Description sets as d.name.
    registerPanel(QStringLiteral("frmPower1p12"), makePower1p12);
    registerPanel(QStringLiteral("frmPower1pMulti"), makePower1pMulti);
    registerPanel(QStringLiteral("frmPower1p12B"), makePower1p12B);
    registerPanel(QStringLiteral("frmPower1p7"), makePower1p7);
}

} // namespace qv::power
