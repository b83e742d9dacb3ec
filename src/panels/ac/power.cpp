// The AC panels with power and energy: frmAc8, frmAc16 and frmAc6Harmonic.
#include "bus/frame.h"
#include "core/prompter.h"
#include "core/session.h"
#include "panels/ac/common.h"
#include "panels/common/commands.h"
#include "panels/common/controls.h"
#include "panels/common/counters.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/fields.h"
#include "panels/common/panel.h"
#include "panels/power/common.h"
#include "panels/registry.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QPointer>
#include <algorithm>

namespace qv::ac {
namespace {

QString kEnergyError() { return QvTr::tr("Error! 电量读取通讯错误 "); }
const QString kFirstRange = QStringLiteral("Text1(0)");
const QString kSecondRange = QStringLiteral("Text1(1)");
// Powers scale by both range boxes: the first group's range and the second group's.
const power::Ranges kGroupRanges{kFirstRange, kSecondRange};

// The power loops of one block: active powers, power factors and reactive powers, each `loops`
// registers long, into the boxes given.
QList<Field> loopFields(int loops, int activeReg, int activeBox, int cosReg, int cosBox, int reactiveReg, int reactiveBox)
{
    QList<Field> l;
    for (int i = 0; i < loops; ++i)
        l << power::power(activeReg + i, activeBox + i, QvTr::tr("%1路有功:").arg(i + 1), kGroupRanges);
    for (int i = 0; i < loops; ++i)
        l << power::powerFactor(cosReg + i, cosBox + i, QStringLiteral("COS%1:").arg(i + 1));
    for (int i = 0; i < loops; ++i)
        l << power::power(reactiveReg + i, reactiveBox + i, QvTr::tr("%1路无功:").arg(i + 1), kGroupRanges);
    return l;
}

// Forward and reverse energies of n loops: pairs from register 0 into `forwardBox`.., then n
// more pairs into `reverseBox`..
QList<Field> energies(int n, int forwardBox, int reverseBox, const QString &forwardLabel, const QString &reverseLabel)
{
    QList<Field> l;
    for (int i = 0; i < n; ++i)
        l << energy32(2 * i, forwardBox + i, forwardLabel.arg(i + 1));
    for (int i = 0; i < n; ++i)
        l << energy32(2 * (n + i), reverseBox + i, reverseLabel.arg(i + 1));
    return l;
}

// The rated-value calibration of all channels, the second group marked after the 25th byte.
Command allRated()
{
    Command c = cmd(QStringLiteral("comzbzj"), QvTr::tr("所有额定值校正"), ops({0x1A, 0x31, 0x52, 0x53}), Echo::Address,
                    QStringLiteral("01 CE 1A 31 52 53 =>"), 48, 16000, HexForm::LeadingBlank, true, kRated());
    frameOf(c).inserts = {{25, QvTr::tr(" 2路=>")}};
    return c;
}

Command initialValues()
{
    return cmd(QStringLiteral("Comv"), QvTr::tr("置初始相位值(不保存)"), ops({0x1A, 0x30, 0x52, 0x53}), Echo::Address,
               QStringLiteral(" CE 1A 30 52 53 =>"), 30, 16000);
}

// What frmAc8 and frmAc16 share: two range boxes set from the shared ranges, the channel
// buttons ComV1..ComV8, the single channel awaiting 4 bytes for 16 s, the port toggle of debug mode.
Description loopPanel(const QString &name, const QString &caption, const QString &first, const QString &second)
{
    Description d;
    d.name = name;
    d.caption = caption;
    d.ranges.boxes = {{kFirstRange, first, QStringLiteral("10000"), RangeBox::FromVoltage},
                      {kSecondRange, second, QStringLiteral("10000"), RangeBox::FromCurrent}};
    d.ranges.notes = {kRangeHint()};
    d.debugBox = channelBox(channelButtons(8, 0), {4, 16000, HexForm::LeadingBlank, true});
    d.phase = kPhaseUnused;
    d.linear = LinearPoints{};
    d.portToggle = PortToggle{QStringLiteral("Command4"), Mode::Debug};
    return d;
}

Description ac8()
{
    Description d = loopPanel(QStringLiteral("frmAc8"), QvTr::tr("QV-56621 8路交流产品测试窗口"), QvTr::tr("1-4路量程:"),
                              QvTr::tr("5-8路量程:"));
    Block a;
    a.start = 0x0000;
    a.count = 28;
    a.fields = series(scaled(0, 1, kFirstRange, {}), 4, QvTr::tr("%1路:"), 1)
        + series(scaled(4, 5, kSecondRange, {}), 4, QvTr::tr("%1路:"), 5)
        + series(hundredths(8, 9, {}), 2, QvTr::tr("AD%1频率:")) + loopFields(6, 10, 11, 16, 19, 22, 27);
    Block b;
    b.start = 0x001C;
    b.count = 24;
    b.pauseBeforeMs = 50;
    b.failure.text = kEnergyError();
    b.fields = energies(6, 35, 43, QStringLiteral("KWh%1:"), QStringLiteral("-KWh%1:"));
    d.blocks = {a, b};
    Command clear = echoedWrite(
        QStringLiteral("Command5"), QvTr::tr("电量清零"), Mode::Always,
        [](std::uint8_t addr) { return frame::writeSingle(addr, 0x00DF, 0x0000); }, QStringLiteral("01 06 00 DF 00 00 =>"), 8, 16000,
        kClearEnergy(), QvTr::tr("电量清零"));
    d.commands = {initialValues(), allRated(), clear};
    return d;
}

Description ac16()
{
    Description d = loopPanel(QStringLiteral("frmAc16"), QvTr::tr("QV-56901 16路交流产品测试窗口"), QvTr::tr("1-8路量程:"),
                              QvTr::tr("9-16路量程:"));
    Block a;
    a.start = 0x0000;
    a.count = 43;
    a.fields = series(scaled(0, 1, kFirstRange, {}), 8, QvTr::tr("%1路:"), 1)
        + series(scaled(8, 9, kSecondRange, {}), 8, QvTr::tr("%1路:"), 9)
        + series(hundredths(16, 17, {}), 3, QvTr::tr("AD%1频率")) + loopFields(8, 19, 20, 27, 28, 35, 36);
    Block b;
    b.start = 0x002B;
    b.count = 32;
    b.pauseBeforeMs = 50;
    b.failure.text = kEnergyError();
    b.fields = energies(8, 44, 52, QStringLiteral("Kwh%1:"), QStringLiteral("-Kwh%1:"));
    d.blocks = {a, b};
    Command clear = echoedWrite(
        QStringLiteral("Command5"), QvTr::tr("电量清零"), Mode::Debug,
        [](std::uint8_t addr) { return frame::writeMultiple(addr, 0x00E0, {0x0000}); }, QStringLiteral("10 E0 00 01 02 00 00=>"), 8,
        16000, kClearEnergy(), QvTr::tr("电量清零"));
    d.commands = {initialValues(), allRated(), clear};
    return d;
}

// A subclass for Check2, a tick no description has: block() regroups the channels' range boxes by it.
// frmAc8's Check2 "56605H勾选": ticked, channels 1 and 5 scale by Text1(0) and channels 2-4 and
// 6-8 by Text1(1), and the range captions say so; the grouping follows the tick on every poll.
class Ac8 final : public Panel {
public:
    explicit Ac8(Context &ctx) : Panel(ctx, ac8())
    {
        for (ui::Label *l : findChildren<ui::Label *>()) {
            if (l->text() == QvTr::tr("1-4路量程:"))
                m_firstCaption = l;
            else if (l->text() == QvTr::tr("5-8路量程:"))
                m_secondCaption = l;
        }
        m_check = new ui::CheckBox(QvTr::tr("56605H勾选"), this);
        m_check->setObjectName(QStringLiteral("Check2"));
        controls().add(m_check);
        extraArea()->addWidget(m_check);
        connect(m_check, &ui::CheckBox::toggled, this, [this](bool on) {
            if (m_firstCaption)
                m_firstCaption->setText(on ? QvTr::tr("1,5路量程") : QvTr::tr("1-4路量程"));
            if (m_secondCaption)
                m_secondCaption->setText(on ? QvTr::tr("2-4,6-8路量程") : QvTr::tr("5-8路量程"));
        });
    }

protected:
    Block block(int index) const override
    {
        Block b = Panel::block(index);
        if (index != 0 || !m_check || !m_check->isChecked())
            return b;
        for (Field &f : b.fields)
            if (f.reg < 8)
                f.ranges = {f.reg == 0 || f.reg == 4 ? kFirstRange : kSecondRange};
        return b;
    }

private:
    ui::CheckBox *m_check = nullptr;
    QPointer<ui::Label> m_firstCaption;
    QPointer<ui::Label> m_secondCaption;
};

// ---------------------------------------------------------------------------------------------
// frmAc6Harmonic

// Range write "量程值写入": both ranges as two registers at the identity block's range
// registers; refused before sending when either does not fit one register.
Command harmonicRangeWrite()
{
    Command c;
    c.name = QStringLiteral("Command5");
    c.caption = QvTr::tr("量程值写入");
    c.mode = Mode::Always;
    c.send = Action([](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        QPointer<ui::Widget> self(host.root());
        const auto ranges = rangeOperands(host, QStringLiteral("Text1"), QStringLiteral("Text2"));
        const auto addr = ranges ? host.address() : std::nullopt;
        if (!addr)
            co_return false;
        const std::uint16_t voltage = ranges->voltage, current = ranges->current;
        const std::uint16_t reg = host.session().UPProduct == 1 ? 0x00F3 : 0x0053;
        const Request write{.frame = frame::writeMultiple(*addr, reg, {voltage, current}),
                            .discard = false,
                            .await = 8,
                            .limitMs = 200,
                            .accept = Accept::AtLeast};
        const Reply r = co_await host.bus().exchange(write);
        if (!self)
            co_return false;
        if (!r.ok) {
            // Why: no answer, or the module's refusal by the exception's name.
            host.prompter().message(host.window(), Prompter::Icon::Critical, QvTr::tr("失败!"),
                                    QvTr::tr("模块配置失败!") + QLatin1Char('\n') + r.describe());
            co_return false;
        }
        rangesTaken(host, *ranges);
        host.prompter().message(host.window(), Prompter::Icon::Information, QvTr::tr("成功!"), QvTr::tr("模块配置成功!"));
        co_return true;
    });
    return c;
}

// Energy clearing "电量清零" of frmAc6Harmonic: no question; the poll is held while 0x0080 is
// written; the count and the first six reply bytes (packed hex) are shown.
Command harmonicEnergyClear()
{
    Command c;
    c.name = QStringLiteral("Command4");
    c.caption = QvTr::tr("电量清零");
    c.mode = Mode::Always;
    c.holdsTimer = true;
    c.opensPort = true;
    c.send = Action([](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        QPointer<ui::Widget> self(host.root());
        const auto addr = host.address();
        if (!addr)
            co_return false;
        const Request write{.frame = frame::writeMultiple(*addr, 0x0080, {0x0000}),
                            .discard = false,
                            .await = 6,
                            .limitMs = 500,
                            .accept = Accept::NotEmpty};
        const Reply r = co_await host.bus().exchange(write);
        if (!self)
            co_return false;
        host.counters().set(QStringLiteral("Labfhzj"), r.size());
        host.display().set(showReply(r.bytes.left(6), HexForm::Packed));
        // A module that refused it says why.
        if (r.failure == Failure::Exception)
            host.display().append(QLatin1Char(' ') + r.describe());
        co_return !r.bytes.isEmpty() && r.failure != Failure::Exception;
    });
    return c;
}

Description ac6Harmonic()
{
    Description d;
    d.name = QStringLiteral("frmAc6Harmonic");
    d.caption = QvTr::tr("56601H 6路谐波型产品测试窗口");
    d.counters.traffic = Counter::Label16;
    d.ranges.boxes = {{QStringLiteral("Text1"), QvTr::tr("电压量程:"), QStringLiteral("250"), RangeBox::FromVoltage},
                      {QStringLiteral("Text2"), QvTr::tr("电流量程:"), QStringLiteral("5"), RangeBox::FromCurrent}};
    d.ranges.notes = {QStringLiteral("V"), QStringLiteral("A"), kRangeHint()};
    const power::Ranges r{};
    Block a;
    a.start = 0x0000;
    a.count = 38;
    a.limitMs = 400;
    Field totalP = power::power(15, 15, QvTr::tr("总有功功率:"), r);
    Field totalQ = power::power(16, 16, QvTr::tr("总无功功率:"), r);
    totalP.factor = totalQ.factor = 3;
    QList<Field> kept;
    const QStringList energyLabels{"+kWH:", "-kWH:", "+kVarH:", "-kVarH:"};
    for (int k = 0; k < 4; ++k) {
        Field e = energy32(18 + 2 * k, 18 + k, energyLabels[k]);
        e.everyTick = true; // rewritten from the kept reply on every tick
        kept << e;
    }
    a.fields = QList<Field>{power::voltage(0, 0, QvTr::tr("A相电压:"), r), power::voltage(1, 1, QvTr::tr("B相电压:"), r),
                            power::voltage(2, 2, QvTr::tr("C相电压:"), r), power::current(3, 3, QvTr::tr("A相电流:"), r),
                            power::current(4, 4, QvTr::tr("B相电流:"), r), power::current(5, 5, QvTr::tr("C相电流:"), r),
                            hundredths(6, 6, QvTr::tr("频率A:")), hundredths(7, 7, QvTr::tr("频率B:")),
                            hundredths(8, 8, QvTr::tr("频率C:")), power::power(9, 9, QStringLiteral("Pa:"), r),
                            power::power(10, 10, QStringLiteral("Pb:"), r), power::power(11, 11, QStringLiteral("Pc:"), r),
                            power::powerFactor(12, 12, QStringLiteral("COSA:")), power::powerFactor(13, 13, QStringLiteral("COSB:")),
                            power::powerFactor(14, 14, QStringLiteral("COSC:")), totalP, totalQ,
                            power::powerFactor(17, 17, QvTr::tr("功率因数:"))}
        + kept
        + QList<Field>{power::power(26, 22, QStringLiteral("QA:"), r), power::power(27, 23, QStringLiteral("QB:"), r),
                       power::power(28, 24, QStringLiteral("QC:"), r), power::power(29, 25, QvTr::tr("视在功率A:"), r),
                       power::power(30, 26, QvTr::tr("视在功率B:"), r), power::power(31, 27, QvTr::tr("视在功率C:"), r),
                       energy32(32, 28, QStringLiteral("+kWHA:")), energy32(34, 29, QStringLiteral("+kWHB:")),
                       energy32(36, 30, QStringLiteral("+kWHC:"))};
    d.blocks = {a};
    d.clearText4EachTick = true;
    d.notes = {QvTr::tr("单位：有功电量：kWH "), QvTr::tr("无功电量：Kvar/h"), QvTr::tr("功率：W"), QvTr::tr("频率：Hz")};
    OpCodeBox box;
    box.single = {6, 500, HexForm::LeadingBlank, false};
    const QStringList captions{"Ua", "Ub", "Uc", "Ia", "Ib", "Ic"};
    for (int k = 0; k < 6; ++k) {
        const QString code = QStringLiteral("%1").arg(0x6C + 3 * k, 2, 16).toUpper();
        box.codes.append({QStringLiteral("Com") + code, captions[k], code, k, k < 3 ? QStringLiteral("Text1") : QStringLiteral("Text2")});
    }
    d.debugBox = box;
    d.phase = PhaseSection{};
    d.commands = {
        inert(QStringLiteral("comi"), QvTr::tr("零点调试")),
        cmd(QStringLiteral("comzbzj"), QvTr::tr("额定值校正"), ops({0x1A, 0x31, 0x52, 0x53}), Echo::Byte2, QStringLiteral(" 1A 31 =>"),
            60, 10000, HexForm::LeadingBlank, true, kRated()),
        inert(QStringLiteral("Command7"), QvTr::tr("置初始相位值")),
        harmonicRangeWrite(),
        harmonicEnergyClear(),
    };
    // CheAutodata holds debug mode off while ticked; it checks no reading here.
    LinearPoints linear;
    linear.check = LinearPoints::Ac;
    d.linear = linear;
    return d;
}

// A subclass because CheAutodata must not stop the decoding (decodeBlock) and 相位调试 sends nothing here.
class Ac6Harmonic final : public Panel {
public:
    explicit Ac6Harmonic(Context &ctx) : Panel(ctx, ac6Harmonic()) {}

protected:
    // The readings are decoded whether CheAutodata is ticked or not: it checks nothing here.
    void decodeBlock(int index) override
    {
        for (const Field &f : block(index).fields)
            applyField(f);
    }
    // "相位调试" is enabled in debug mode but sends nothing on this window.
    QCoro::Task<void> phaseAngle() override { co_return; }
};

Panel *makeAc16(Context &ctx) { return new Panel(ctx, ac16()); }

} // namespace

void registerPowerPanels()
{
    registerPanel(QStringLiteral("frmAc8"), makePanel<Ac8>);
    registerPanel(QStringLiteral("frmAc16"), makeAc16);
    registerPanel(QStringLiteral("frmAc6Harmonic"), makePanel<Ac6Harmonic>);
}

} // namespace qv::ac
