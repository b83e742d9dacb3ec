// The three-phase power panels: frmPower3pLine, frmPower3pPerPhase, frmPower3pRelay (also the
// panel of model codes the dispatch does not know), frmPower3pLoop, frmPower3pLoop4.
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "core/prompter.h"
#include "panels/common/commands.h"
#include "panels/common/counters.h"
#include "panels/common/display.h"
#include "panels/common/calibration.h"
#include "panels/common/decode.h"
#include "panels/power/common.h"
#include "panels/registry.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QPointer>

namespace qv::power {
namespace {

// Builds a read block and sets its storeAtLeast to the block's own awaited() value. The value
// comes from the same start, count and limit passed to readBlock, not from a separate constant.
Block block(quint16 start, quint16 count, int limitMs)
{
    Block b = readBlock(start, count, limitMs);
    b.storeAtLeast = b.awaited();
    return b;
}

// A three-phase total: signed x Vr x Ir x 3 / 10000.
Field total(int reg, int box, const QString &label)
{
    Field f = power(reg, box, label);
    // The factor of 3 is the only difference from power(). Register, box, label and the signed
    // decoding are all left as power() sets them.
    f.factor = 3;
    return f;
}

Field plain(int reg, int box, const QString &label)
{
    Field f = integer(reg, box, label);
    // Same as integer(), with the rule switched to Rule::Magnitude. Both loop panels use it for
    // their register 0.
    f.rule = Rule::Magnitude;
    return f;
}

// Maps consecutive registers to consecutive boxes: label k goes to register reg + k and box box +
// k, and make receives an empty range list. For example, labelled(power, 6, 6, {Pa, Pb, Pc}) gives
// registers 6, 7, 8 in boxes 6, 7, 8. An empty label list gives an empty list.
QList<Field> labelled(Field (*make)(int, int, const QString &, const Ranges &), int reg, int box, const QStringList &labels)
{
    QList<Field> l;
    for (int k = 0; k < labels.size(); ++k)
        l.append(make(reg + k, box + k, labels[k], {}));
    return l;
}

// Same stepping as labelled(), but each entry is built by total(), so each one carries the factor
// of 3.
QList<Field> totals(int reg, int box, const QStringList &labels)
{
    QList<Field> l;
    for (int k = 0; k < labels.size(); ++k)
        l.append(total(reg + k, box + k, labels[k]));
    return l;
}

QList<Field> energies(int reg, int box, const QStringList &labels)
{
    QList<Field> l;
    // Each energy spans two registers, so the register steps by 2 while the box steps by 1. For
    // example, energies(16, 16, kEnergy4) reads registers 16, 18, 20 and 22 into boxes 16 to 19,
    // covering registers 16 to 23.
    for (int k = 0; k < labels.size(); ++k)
        l.append(energy(Energy::A, reg + 2 * k, box + k, labels[k]));
    return l;
}

// Phase-major names of four loops: PA1, PB1, PC1, PA2 ...
QStringList perPhase(const QString &prefix)
{
    QStringList l;
    // The loop number is the outer counter, so the list always holds 12 names. Where it is used,
    // they fill 12 consecutive registers and boxes.
    for (int loop = 1; loop <= 4; ++loop)
        for (const char *p : {"A", "B", "C"})
            l.append(QStringLiteral("%1%2%3").arg(prefix, QLatin1String(p)).arg(loop));
    return l;
}

// The list is taken by value, so only the returned copy gets the colons; the caller's list is
// unchanged.
QStringList withColon(QStringList l)
{
    for (QString &s : l)
        s += QLatin1Char(':');
    return l;
}

const QStringList kEnergy4{QStringLiteral("+kWH:"), QStringLiteral("+kVarH:"), QStringLiteral("-kWH:"), QStringLiteral("-kVarH:")};

// Text1 is the voltage range box and Text2 the current range box, filled with the defaults v and
// i. fromGlobals switches both boxes together from Keep to FromVoltage/FromCurrent. line() passes
// false; every other panel here passes true.
QList<RangeBox> ranges(const QString &v, const QString &i, bool fromGlobals)
{
    return {{QStringLiteral("Text1"), QvTr::tr("电压量程:"), v, fromGlobals ? RangeBox::FromVoltage : RangeBox::Keep},
            {QStringLiteral("Text2"), QvTr::tr("电流量程:"), i, fromGlobals ? RangeBox::FromCurrent : RangeBox::Keep}};
}

// The operation-code box Com6C ... Com7B of the one-circuit panels.
// The calibration set of the one-circuit panels.
QList<Command> oneCircuitSet()
{
    // Shared by line(), perPhaseDesc() and relayDesc(). Only the third entry passes kRated() and
    // the extra LeadingBlank/true arguments. The last entry has no echo arguments.
    return {
        cal(QStringLiteral("comi"), QvTr::tr("零点调试"), ops({0x0A, 0x30, 0x52, 0x53}), 16, 10000, Echo::Byte2,
            QStringLiteral(" 0A 30 =>")),
        cal(QStringLiteral("Comv"), QvTr::tr("交直流电压零点调试"), ops({0x0A, 0x31, 0x52, 0x53}), 22, 8000, Echo::Address,
            QStringLiteral(" CE 0A 31 =>")),
        cal(QStringLiteral("comzbzj"), QvTr::tr("额定值校正"), ops({0x1A, 0x31, 0x52, 0x53}), 16, 10000, Echo::Address,
            QStringLiteral(" 0A 37 =>"), HexForm::LeadingBlank, true, kRated()),
        cal(QStringLiteral("Command7"), QvTr::tr("置初始相位值"), ops({0x2A, 0x18, 0x18, 0x18}), 6, 500),
    };
}

// The calibration set of the loop panels (that of frmPower1pMulti).
QList<Command> loopSet()
{
    // Shared by loop() and loop4(). All four cal entries use 38 and 13000, and the list ends with
    // initialPhase().
    return {
        cal(QStringLiteral("comi"), QvTr::tr("零点调试1"), ops({0x0A, 0x30, 0x52, 0x53}), 38, 13000, Echo::Address,
            QStringLiteral(" 0A 30 =>")),
        cal(QStringLiteral("Comv"), QvTr::tr("零点调试2"), ops({0x0A, 0x31, 0x52, 0x53}), 38, 13000, Echo::Address,
            QStringLiteral(" CE 0A 31 =>")),
        cal(QStringLiteral("comzbzj"), QvTr::tr("额定值校正1"), ops({0x1A, 0x32, 0x52, 0x53}), 38, 13000, Echo::Address,
            QStringLiteral(" 1A 32 =>"), HexForm::LeadingBlank, true, kRated()),
        cal(QStringLiteral("Command10"), QvTr::tr("额定值校正2"), ops({0x1A, 0x33, 0x52, 0x53}), 38, 13000, Echo::Byte2,
            QStringLiteral(" 1A 33 =>"), HexForm::LeadingBlank, true, kRated()),
        initialPhase(),
    };
}

// Voltage codes are 2k and current codes 2k − 1, so the codes interleave: I1 = 1, V1 = 2, I2 = 3,
// V2 = 4, up to I12 = 23 and V12 = 24.
ChannelBox loopChannels()
{
    QList<std::pair<QString, QString>> v, i;
    for (int k = 1; k <= 12; ++k) {
        v.append({QStringLiteral("V%1").arg(k), QString::number(2 * k)});
        i.append({QStringLiteral("I%1").arg(k), QString::number(2 * k - 1)});
    }
    ChannelBox box;
    box.buttons = channelButtons(v, i);
    box.single = {5, 13000, HexForm::LeadingBlank, true};
    return box;
}

// Only the three one-circuit panels call this. The loop panels skip it, so they keep the
// Description defaults for counters, clearText4EachTick and debugBox.
void oneCircuitFrame(Description &d)
{
    d.counters.traffic = Counter::Label16;
    d.counters.errorCaption = QvTr::tr("通讯错误次数：");
    d.counters.clearCaption = QvTr::tr("清零计数");
    d.clearText4EachTick = true;
    d.debugBox = threePhaseOpCodes();
}

Description line()
{
    Description d;
    d.name = QStringLiteral("frmPower3pLine");
    d.caption = QvTr::tr("5619产品测试窗口");
    oneCircuitFrame(d);
    d.ranges.boxes = ranges(QStringLiteral("400"), QStringLiteral("50"), false);
    d.ranges.notes = {kRangeNote()};
    d.notes = {QvTr::tr("频率：Hz　功率：W　单位：有功电量：kWH ")};
    // 0x0018 is 24 registers. The fields below use registers 0 to 15, then four energies in 16 to
    // 23, filling boxes 0 to 19.
    Block b = block(0, 0x0018, 300);
    // The two totals here come from labelled(power, ...), so unlike relayDesc() and perPhaseDesc()
    // they carry no factor of 3.
    b.fields = labelled(voltage, 0, 0, {QvTr::tr("AB相电压:"), QvTr::tr("B相电压:"), QvTr::tr("CA相电压:")})
        + labelled(current, 3, 3, {QvTr::tr("A相电流:"), QvTr::tr("B相电流:"), QvTr::tr("C相电流:")})
        + labelled(power, 6, 6, {QStringLiteral("Pa:"), QStringLiteral("Pb:"), QStringLiteral("Pc:")})
        + factors(9, 9, {QStringLiteral("COSA:"), QStringLiteral("COSB:"), QStringLiteral("COSC:")})
        + labelled(power, 12, 12, {QvTr::tr("总有功:"), QvTr::tr("总无功:")})
        + QList<Field>{powerFactor(14, 14, QvTr::tr("功率因数:")), hundredths(15, 15, QvTr::tr("频率:"))}
        + energies(16, 16, kEnergy4);
    d.blocks = {b};
    // Boxes 9 to 11 are the three COS fields filled just above.
    d.phase = PhaseSection{.mode = Mode::Debug, .powerFactorBoxes = {9, 10, 11}};
    d.commands = oneCircuitSet();
    d.commands += {clearEnergy(0x0080, 6), resetModule(true)};
    d.linear = powerCheck();
    return d;
}

Description perPhaseDesc()
{
    Description d;
    d.name = QStringLiteral("frmPower3pPerPhase");
    d.caption = QvTr::tr("56615产品测试窗口");
    oneCircuitFrame(d);
    d.ranges.boxes = ranges(QStringLiteral("250"), QStringLiteral("5"), true);
    d.ranges.notes = {kRangeNote()};
    d.notes = {QvTr::tr("有功电量：kWH 无功电量：Kvar/h功率：W频率：Hz")};
    // 0x0024 is 36 registers. From register 24 on, boxes and registers diverge: QA to QC come from
    // registers 24 to 26 into boxes 20 to 22, and the per-phase energies from registers 30 to 35
    // into boxes 23 to 25. Registers 27 to 29 are not decoded.
    Block b = block(0, 0x0024, 400);
    b.fields = labelled(voltage, 0, 0, {QvTr::tr("A相电压:"), QvTr::tr("B相电压:"), QvTr::tr("C相电压:")})
        + labelled(current, 3, 3, {QvTr::tr("A相电流:"), QvTr::tr("B相电流:"), QvTr::tr("C相电流:")})
        + QList<Field>{hundredths(6, 6, QvTr::tr("频率:"))}
        + labelled(power, 7, 7, {QStringLiteral("Pa:"), QStringLiteral("Pb:"), QStringLiteral("Pc:")})
        + factors(10, 10, {QStringLiteral("COSA:"), QStringLiteral("COSB:"), QStringLiteral("COSC:")})
        + totals(13, 13, {QvTr::tr("总有功:"), QvTr::tr("总无功:")}) + factors(15, 15, {QvTr::tr("功率因数:")})
        + energies(16, 16, kEnergy4) + labelled(power, 24, 20, {QStringLiteral("QA:"), QStringLiteral("QB:"), QStringLiteral("QC:")})
        + energies(30, 23, {QStringLiteral("+kWHA:"), QStringLiteral("+kWHB:"), QStringLiteral("+kWHC:")});
    d.blocks = {b};
    // Boxes 10 to 12 are this panel's COS fields. PhaseAB::phaseAngle reads the first two of them.
    d.phase = PhaseSection{.mode = Mode::Debug, .powerFactorBoxes = {10, 11, 12}};
    d.commands = oneCircuitSet();
    Command model;
    model.name = QStringLiteral("Command8");
    model.caption = QvTr::tr("写入型号566019");
    model.mode = Mode::Always;
    // The last four characters of the model code go to the identity block's 0x0056-0x0057.
    model.send = Action([](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        // The QPointer lets the coroutine tell, after the await, whether the window was destroyed.
        // host is used again only after that check.
        QPointer<ui::Widget> self(host.root());
        const auto addr = host.address();
        // With no address, nothing is sent and the command reports failure.
        if (!addr)
            co_return false;
        const Request write{.frame = frame::writeMultipleBytes(*addr, 0x0056, QByteArrayLiteral("6019")),
                            .discard = true,
                            .await = 8,
                            .limitMs = 500,
                            .accept = Accept::NotEmpty};
        const Reply r = co_await host.bus().exchange(write);
        if (!self)
            co_return false;
        // The reply size goes into Labfhzj even for an empty reply. The display gets at most the
        // first 8 bytes.
        host.counters().set(QStringLiteral("Labfhzj"), r.size());
        if (!r.bytes.isEmpty())
            host.display().set(hexlog::leadingBlank(r.bytes.left(8)));
        // The refusal message appears only when bytes came back but were not accepted. An empty
        // reply just returns false.
        if (!r.ok && !r.bytes.isEmpty())
            tellNotTaken(host, QvTr::tr("写入型号566019"), r);
        co_return r.ok;
    });
    d.commands += {clearEnergy(0x0080, 6), writeRanges(QStringLiteral("Command5"), QvTr::tr("量程写入"), 0x0053, 0x00F3), model};
    return d;
}

Description relayDesc()
{
    Description d;
    d.name = QStringLiteral("frmPower3pRelay");
    d.caption = QvTr::tr("5659产品测试窗口");
    oneCircuitFrame(d);
    d.ranges.boxes = ranges(QStringLiteral("250"), QStringLiteral("5"), true);
    d.ranges.notes = {kRangeNote()};
    d.notes = {QvTr::tr("频率：Hz　功率：W　单位：有功电量：kWH 　无功电量：Kvar/h")};
    // Same 24-register layout as line(), but with phase voltages and totals() carrying the factor
    // of 3. The block fills boxes 0 to 19.
    Block b = block(0, 0x0018, 300);
    b.fields = labelled(voltage, 0, 0, {QvTr::tr("A相电压:"), QvTr::tr("B相电压:"), QvTr::tr("C相电压:")})
        + labelled(current, 3, 3, {QvTr::tr("A相电流:"), QvTr::tr("B相电流:"), QvTr::tr("C相电流:")})
        + labelled(power, 6, 6, {QStringLiteral("Pa:"), QStringLiteral("Pb:"), QStringLiteral("Pc:")})
        + factors(9, 9, {QStringLiteral("COSA:"), QStringLiteral("COSB:"), QStringLiteral("COSC:")})
        + totals(12, 12, {QvTr::tr("总有功:"), QvTr::tr("总无功:")}) + factors(14, 14, {QvTr::tr("功率因数:")})
        + QList<Field>{hundredths(15, 15, QvTr::tr("频率:"))} + energies(16, 16, kEnergy4);
    d.blocks = {b};
    d.phase = PhaseSection{.mode = Mode::Debug, .powerFactorBoxes = {9, 10, 11}};
    d.commands = oneCircuitSet();
    d.commands += {clearEnergy(0x0080, 6), writeRanges(QStringLiteral("Command5"), QvTr::tr("量程写入"), 0x0053, 0x00F3)};
    LinearPoints hold;
    hold.check = LinearPoints::Hold;
    d.linear = hold;
    d.portToggle = PortToggle{QStringLiteral("Command11"), Mode::Debug};
    // Filled by the extra requests of each tick.
    d.extraBoxes = {{20, QvTr::tr("AB线电压:")}, {21, QvTr::tr("BC线电压:")}, {22, QvTr::tr("CA线电压:")},
                    {23, QvTr::tr("频率2:")}};
    return d;
}

Description loop()
{
    Description d;
    d.name = QStringLiteral("frmPower3pLoop");
    d.caption = QvTr::tr("QV-56355/56375   2路/4回路三相功率产品测试窗口");
    d.ranges.boxes = ranges(QStringLiteral("36"), QStringLiteral("5"), true);
    d.ranges.notes = {kRangeNote()};
    d.notes = {QvTr::tr("频率：Hz　功率：W　单位：有功电量：kWH ")};
    // 0x0041 is 65 registers. Registers 0 to 32 fill boxes 0 to 32, and the sixteen energies take
    // registers 33 to 64 and boxes 33 to 48.
    Block a = block(0, 0x0041, 2000);
    a.clearText4 = true;
    a.fields = QList<Field>{plain(0, 0, QvTr::tr("开关量")), frequency(1, 1, QStringLiteral("F"))}
        + labelled(voltage, 2, 2, {QStringLiteral("VA"), QStringLiteral("VB"), QStringLiteral("VC")})
        + labelled(current, 5, 5, numbered(QStringLiteral("I%1"), 12))
        + totals(17, 17, numbered(QvTr::tr("P%1总"), 4) + numbered(QvTr::tr("Q%1总"), 4))
        + factors(25, 25, numbered(QvTr::tr("C%1总"), 4)) + totals(29, 29, numbered(QvTr::tr("S%1总"), 4))
        + energies(33, 33,
                   numbered(QStringLiteral("kWH%1"), 4) + numbered(QStringLiteral("kVarH%1"), 4) + numbered(QStringLiteral("NkWH%1"), 4)
                       + numbered(QStringLiteral("NkVarH%1"), 4));
    // Field registers in this block count from its start, 0x0041. P and COS take registers 0 to 23
    // of its 36 and fill boxes 49 to 72.
    Block b = block(0x0041, 0x0024, 1000);
    b.fields = labelled(power, 0, 49, perPhase(QStringLiteral("P"))) + factors(12, 61, perPhase(QStringLiteral("COS")));
    d.blocks = {a, b};
    d.debugBox = loopChannels();
    d.phase = PhaseSection{};
    d.inputs = {txtPhase(QStringLiteral("24"))};
    d.commands = loopSet();
    d.commands += {clearEnergy(0x00E0), relay(QStringLiteral("Command8"), 1, 0x00E8), relay(QStringLiteral("Command11"), 2, 0x00E9)};
    return d;
}

// A subclass because the second read must not overwrite the kept reply (handleBlock restores the store).
// frmPower3pLoop: the second request's reply is decoded and not kept, so the energies of the
// first request are still there for the ticks whose first request fails.
class Loop final : public Meter {
public:
    using Meter::Meter;

protected:
    bool handleBlock(int index, const Block &b, const Reply &r) override
    {
        if (index == 0)
            return Meter::handleBlock(index, b, r);
        // The copy must be taken before the base call, because that call replaces the store.
        // Restoring afterwards undoes the replacement while keeping whatever boxes the call
        // filled, and the base call's result is still passed on.
        const ReplyStore kept = store();
        const bool go = Meter::handleBlock(index, b, r);
        store() = kept;
        return go;
    }
};

Description loop4()
{
    Description d;
    d.name = QStringLiteral("frmPower3pLoop4");
    d.caption = QvTr::tr("QV-56595 4回路三相组合功率采集器测试窗口");
    d.ranges.boxes = ranges(QStringLiteral("36"), QStringLiteral("5"), true);
    d.ranges.notes = {kRangeNote()};
    d.notes = {QvTr::tr("单位:有功电量:kWH ,功率:W,频率:Hz")};
    // One 73-register block. For channel n (1 to 12), the current lands in box 2n − 1 and the
    // voltage in box 2n, and the per-phase powers fill boxes 33 to 44. makeLoop4's lambdas read
    // these boxes.
    Block a = block(0, 0x0049, 3000);
    a.clearText4 = true;
    a.fields = {plain(0, 0, QvTr::tr("开关量"))};
    for (int k = 0; k < 12; ++k) {
        a.fields.append(current(2 * k, 2 * k + 1, QStringLiteral("I%1:").arg(k + 1)));
        a.fields.append(voltage(2 * k + 1, 2 * k + 2, QStringLiteral("V%1:").arg(k + 1)));
    }
    a.fields += totals(24, 25, numbered(QvTr::tr("P%1总"), 4)) + energies(28, 29, numbered(QStringLiteral("kWH%1:"), 4))
        + labelled(power, 36, 33, withColon(perPhase(QStringLiteral("P"))))
        + QList<Field>{frequency(48, 45, QStringLiteral("F:"))} + totals(49, 46, numbered(QvTr::tr("Q总%1:"), 4))
        + factors(53, 50, numbered(QvTr::tr("COS总%1:"), 4));
    d.blocks = {a};
    d.debugBox = loopChannels();
    d.phase = PhaseSection{};
    d.inputs = {txtPhase(QStringLiteral("24"))};
    d.commands = loopSet();
    Command r1, r2;
    r1.name = QStringLiteral("Command8");
    r1.caption = QvTr::tr("继电器1合");
    r1.mode = Mode::Always;
    r2.name = QStringLiteral("Command11");
    r2.caption = QvTr::tr("继电器2合");
    r2.mode = Mode::Always;
    d.commands += {clearEnergy(0x00E0), r1, r2};
    return d;
}

// Both callers pass a base one below the first of their 12 per-channel boxes: 60 against the COS
// boxes 61 to 72 of loop(), and 32 against the power boxes 33 to 44 of loop4(). Only the
// precondition flag adds the precondition strings and the kAngle60 refusal.
PhaseAdjust loopAdjust(int pfBase, bool precondition)
{
    PhaseAdjust a;
    a.pfBase = pfBase;
    a.reference = 0.5;
    a.neutral = 24;
    a.await = 8;
    a.limitMs = 500;
    if (precondition) {
        a.precondition = {QStringLiteral("0.5"), QStringLiteral("+0.5"), QStringLiteral("+0.4")};
        a.refusal = kAngle60();
    }
    a.channels = 12;
    return a;
}

Panel *makeLine(Context &ctx) { return new Meter(ctx, line()); }
Panel *makePerPhase(Context &ctx) { return new PhaseAB(ctx, perPhaseDesc()); }
// The relay panel's class is built by makePower3pRelay, not directly here.
Panel *makeRelay(Context &ctx) { return makePower3pRelay(ctx, relayDesc()); }

Panel *makeLoop(Context &ctx)
{
    // The manual frame carries the number in Txt_Phase as its code byte.
    PhaseAdjust manual = loopAdjust(60, true);
    AutoPhase automatic{loopAdjust(60, true), QStringLiteral("ComPhaseAngle"), {}, 12, true};
    auto *p = new Loop(ctx, loop(), manual, automatic, QvTr::tr("相位调试(60度)"));
    // Both renames are skipped when findChild finds no control of that name and type.
    if (auto *c = p->findChild<ui::CheckBox *>(QStringLiteral("Check_Phase")))
        c->setText(QvTr::tr("相位手动"));
    if (auto *b = p->findChild<ui::PushButton *>(QStringLiteral("Comfzjz")))
        b->setText(QvTr::tr("单路校正"));
    return p;
}

Panel *makeLoop4(Context &ctx)
{
    PhaseAdjust manual = loopAdjust(32, false);
    AutoPhase automatic{loopAdjust(32, false), QStringLiteral("ComPhaseAngle"), {}, 12, false};
    // The window shows no per-channel power factor: it is taken as the channel's active power over
    // the product of its voltage and current.
    automatic.powerFactor = [](PanelHost &host, int k) {
        const double p = host.number(QStringLiteral("Text3(%1)").arg(32 + k));
        const double v = host.number(QStringLiteral("Text3(%1)").arg(2 * k));
        const double i = host.number(QStringLiteral("Text3(%1)").arg(2 * k - 1));
        return v * i > 0 ? decode::fixed4(p / (v * i)) : QStringLiteral("0");
    };
    automatic.include = [](PanelHost &host, int k) {
        // The channel's voltage must be strictly above half of Text1. For example, with Text1 = 36
        // a channel needs more than 18, so 18 itself is left out.
        return host.number(QStringLiteral("Text3(%1)").arg(2 * k)) > host.number(QStringLiteral("Text1")) / 2;
    };
    auto *p = new Meter(ctx, loop4(), manual, automatic, QvTr::tr("自动与手动相位调试  (输入60度相位角)"));
    if (auto *c = p->findChild<ui::CheckBox *>(QStringLiteral("Check_Phase")))
        c->setText(QvTr::tr("相位单路手动校准"));
    if (auto *b = p->findChild<ui::PushButton *>(QStringLiteral("Comfzjz")))
        b->setText(QvTr::tr("单路额定校正"));
    return p;
}

} // namespace

PhaseAB::PhaseAB(Context &ctx, Description d) : Meter(ctx, std::move(d))
{
    // The checkbox is registered with controls() so it can be found by name later. It joins the
    // layout of ComPhaseAngle's parent only when both that button and a layout exist.
    auto *chk = new ui::CheckBox(QvTr::tr("56675选中调相位"), this);
    chk->setObjectName(QStringLiteral("Chk_56675"));
    controls().add(chk);
    if (auto *pa = button(QStringLiteral("ComPhaseAngle")))
        if (auto *layout = pa->parentWidget()->layout())
            layout->addWidget(chk);
}

QCoro::Task<void> PhaseAB::phaseAngle()
{
    auto *chk = find<ui::CheckBox>(QStringLiteral("Chk_56675"));
    auto *manual = find<ui::CheckBox>(QStringLiteral("Check_Phase"));
    // An unchecked Chk_56675 falls back to the base phase adjustment. So does a ticked
    // Check_Phase; a missing Check_Phase counts as unticked.
    if (!chk->isChecked() || (manual && manual->isChecked())) {
        co_await Meter::phaseAngle();
        co_return;
    }
    // Only the first two configured boxes are read. For frmPower3pPerPhase these are Text3(10) and
    // Text3(11), taken as the text shown rather than a parsed number.
    const QList<int> boxes = description().phase->powerFactorBoxes;
    auto pf = [&](int i) { return shown(QStringLiteral("Text3(%1)").arg(boxes[i])); };
    QString refusal;
    const auto op = calib::phaseABOperation(pf(0), pf(1), &refusal);
    // When no operation comes back, the refusal text filled in by phaseABOperation is shown and
    // nothing is sent.
    if (!op) {
        m_prompter.message(window(), Prompter::Icon::Critical, QvTr::tr("错误提示"), refusal);
        co_return;
    }
    Command c;
    c.name = QStringLiteral("ComPhaseAngle");
    // The frame is sent under ComPhaseAngle's name, so it runs through the same command runner as
    // the button's other commands.
    c.send = CalFrame{.op = *op, .await = 6, .limitMs = 500, .replaceText4 = true};
    co_await commands().run(c);
}

void registerThreePhasePanels()
{
    // Each registered name matches the d.name of the description its factory builds.
    registerPanel(QStringLiteral("frmPower3pLine"), makeLine);
    registerPanel(QStringLiteral("frmPower3pPerPhase"), makePerPhase);
    registerPanel(QStringLiteral("frmPower3pRelay"), makeRelay);
    registerPanel(QStringLiteral("frmPower3pLoop"), makeLoop);
    registerPanel(QStringLiteral("frmPower3pLoop4"), makeLoop4);
}

} // namespace qv::power
