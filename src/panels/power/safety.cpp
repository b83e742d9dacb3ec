// The three-phase electrical-safety panels: frmSafety3p (wired modules) and frmSafety3pWireless
// (wireless multifunction modules). Besides the three-phase block they show, in the second
// value-box array TxtP with its labels LabP, the per-phase reactive and apparent powers, the
// residual current, the harmonic distortions, up to four temperatures, wiring, phase sequence,
// vector sums, line voltages and relay or switch states. Their range write, energy clearing and
// relay buttons only raise a flag that the next poll tick serves after its read.
#include "bus/frame.h"
#include "bus/hexlog.h"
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
#include <optional>

namespace qv::power {

namespace {

const QString kTxtP = QStringLiteral("TxtP");
QString kClosePort() { return QvTr::tr("关闭串口"); }
QString kOpenPort() { return QvTr::tr("打开串口"); }

// The modules whose registers 41 to 46 carry a fourth temperature and the switch inputs.
const QStringList kFourTemperatures{QStringLiteral("5617B5"), QStringLiteral("5617B9"), QStringLiteral("5657B5"),
                                    QStringLiteral("5657B9")};

Field inP(Field f)
{
    f.array = kTxtP;
    return f;
}

// Apparent power: the 15-bit magnitude x Vr x Ir / 10000 with the sign of the top bit in front.
Field apparent(int reg, int box, const QString &label, double factor = 1)
{
    Field f = power(reg, box, label);
    f.rule = Rule::SignMagnitude;
    f.factor = factor;
    return inP(f);
}

// Signed 16-bit / 10 degrees: "-" in front of a negative value, no sign on a positive one.
Field temperature(int reg, int box, const QString &label)
{
    Field f = field(reg, box, label);
    f.rule = Rule::TwosComplement;
    f.divisor = 10;
    f.minus = true;
    return inP(f);
}

// A state from the register's low byte.
Field lowByte(int reg, int box, const QString &label, int code, const QString &when, const QString &otherwise)
{
    Field f = field(reg, box, label);
    f.rule = Rule::Unsigned;
    f.format = [code, when, otherwise](const Decoded &d) { return (d.raw & 0xFF) == code ? when : otherwise; };
    return inP(f);
}

Field wiring(int reg, int box, const QString &label)
{
    return lowByte(reg, box, label, 0x33, QvTr::tr("三相三线"), QvTr::tr("三相四线"));
}

Field sequence(int reg, int box) { return lowByte(reg, box, QvTr::tr("相序:"), 0x01, QvTr::tr("错序"), QvTr::tr("正序")); }

// A plain 15-bit number (relay states, switch inputs).
Field plainInP(int reg, int box, const QString &label)
{
    Field f = integer(reg, box, label);
    f.rule = Rule::Magnitude;
    return inP(f);
}

// Unsigned 16-bit / divisor, general form.
Field unsignedBy(int reg, int box, const QString &label, double divisor)
{
    Field f = hundredths(reg, box, label);
    f.divisor = divisor;
    return inP(f);
}

// Registers 0 to 40, common to both panels: the three-phase block of the relay meter into Text3,
// the energies (positive of kind `positive`, negative of kind B), then the safety quantities.
QList<Field> common(Energy positive)
{
    QList<Field> l{
        voltage(0, 0, QvTr::tr("A相电压:")), voltage(1, 1, QvTr::tr("B相电压:")), voltage(2, 2, QvTr::tr("C相电压:")),
        current(3, 3, QvTr::tr("A相电流:")), current(4, 4, QvTr::tr("B相电流:")), current(5, 5, QvTr::tr("C相电流:")),
        power(6, 6, QStringLiteral("Pa:")),        power(7, 7, QStringLiteral("Pb:")),        power(8, 8, QStringLiteral("Pc:")),
        powerFactor(9, 9, QStringLiteral("COSA:")), powerFactor(10, 10, QStringLiteral("COSB:")),
        powerFactor(11, 11, QStringLiteral("COSC:")),
    };
    for (const auto &[reg, label] : {std::pair{12, QT_TRANSLATE_NOOP("qvbench", "总有功:")}, std::pair{13, QT_TRANSLATE_NOOP("qvbench", "总无功:")}}) {
        Field f = power(reg, reg, QvTr::tr(label));
        f.factor = 3;
        l.append(f);
    }
    l += {powerFactor(14, 14, QvTr::tr("功率因数:")), hundredths(15, 15, QvTr::tr("频率1:")),
          energy(positive, 16, 16, QStringLiteral("+kWH:")), energy(positive, 18, 17, QStringLiteral("+kVarH:")),
          energy(Energy::B, 20, 18, QStringLiteral("-kWH:")), energy(Energy::B, 22, 19, QStringLiteral("-kVarH:"))};
    const char *reactive[] = {QT_TRANSLATE_NOOP("qvbench", "无功A:"), QT_TRANSLATE_NOOP("qvbench", "无功B:"), QT_TRANSLATE_NOOP("qvbench", "无功C:")};
    for (int k = 0; k < 3; ++k)
        l.append(inP(power(24 + k, k, QvTr::tr(reactive[k]))));
    const char *phases[] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k)
        l.append(apparent(27 + k, 3 + k, QvTr::tr("视在功率%1:").arg(QLatin1String(phases[k]))));
    l.append(apparent(30, 6, QvTr::tr("总视在:"), 3));
    l.append(inP(current(31, 7, QvTr::tr("零序I:"))));
    const char *thd[] = {"UA", "UB", "UC", "IA", "IB", "IC"};
    for (int k = 0; k < 6; ++k) {
        Field f = field(32 + k, 8 + k, QvTr::tr("总谐波%1:").arg(QLatin1String(thd[k])));
        f.divisor = 10;
        l.append(inP(f));
    }
    for (int k = 0; k < 3; ++k)
        l.append(temperature(38 + k, 14 + k, QvTr::tr("温度%1:").arg(k + 1)));
    return l;
}

QList<Field> lineVoltages()
{
    return {inP(voltage(47, 23, QStringLiteral("UAB:"))), inP(voltage(48, 24, QStringLiteral("UBC:"))),
            inP(voltage(49, 25, QStringLiteral("UCA:")))};
}

// frmSafety3p registers 41 to 46 on the ordinary modules.
QList<Field> ordinaryStates()
{
    return {wiring(41, 17, QvTr::tr("接线:")),
            sequence(42, 18),
            inP(voltage(43, 19, QvTr::tr("电压矢量和:"))),
            inP(current(44, 20, QvTr::tr("电流矢量和:"))),
            plainInP(45, 21, QvTr::tr("继电器1:")),
            plainInP(46, 22, QvTr::tr("继电器2:"))};
}

// The same registers on the modules with a fourth temperature.
QList<Field> fourTemperatureStates()
{
    return {temperature(41, 17, QvTr::tr("温度4:")),
            wiring(42, 18, QvTr::tr("接线方式:")),
            sequence(43, 19),
            inP(voltage(44, 20, QvTr::tr("电压矢量和:"))),
            inP(current(45, 21, QvTr::tr("电流矢量和:"))),
            plainInP(46, 22, QvTr::tr("开关量:"))};
}

Block pollBlock(quint16 count, QList<Field> fields)
{
    Block b;
    b.start = 0;
    b.count = count;
    b.limitMs = 500;
    // A reply of at least the awaited length refreshes the image the energies come from.
    b.storeAtLeast = b.awaited();
    b.fields = std::move(fields);
    return b;
}

// The calibration set: CE AA 55 with a code byte.
QList<Command> calibrationSet()
{
    auto op = [](int code) { return ops({0xAA, 0x55, code}); };
    QList<Command> l{
        cal(QStringLiteral("comi"), QvTr::tr("零序电流校正"), op(0x55), 24, 10000, Echo::Address, QStringLiteral(" 55 55 =>")),
        cal(QStringLiteral("comzbzj"), QvTr::tr("额定值校正"), op(0xAA), 80, 30000, Echo::Address, QStringLiteral(" 55 AA =>"),
            HexForm::LeadingBlank, true, kRated()),
    };
    // One temperature channel: the first reply byte is all that is awaited and shown.
    for (int k = 0; k < 4; ++k)
        l.append(cal(QStringLiteral("ComPT%1").arg(k), QvTr::tr("%1路温度零点").arg(k + 1), op(0x20 + 0x10 * k), 1, 3000, Echo::Address,
                     QStringLiteral(" AA 55 20 =>")));
    for (int k = 0; k < 4; ++k)
        l.append(cal(QStringLiteral("ComPT%1_1").arg(k), QvTr::tr("%1路温度额定").arg(k + 1), op(0x2F + 0x10 * k), 1, 3000,
                     Echo::Address, QStringLiteral(" AA 55 20 =>")));
    l.append(cal(QStringLiteral("ComPTALL"), QvTr::tr("全部温度零点"), op(0x00), 3, 3000, Echo::Address, QStringLiteral(" AA 55 20 =>")));
    l.append(cal(QStringLiteral("ComPTALL_1"), QvTr::tr("全部温度校正"), op(0x01), 3, 3000, Echo::Address,
                 QStringLiteral(" AA 55 21 =>")));
    return l;
}

Command actionCommand(const QString &name, const QString &caption, Mode mode, Action a)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.mode = mode;
    c.deferred = true;
    c.send = std::move(a);
    return c;
}

// cmd5HS: the range boxes into the identity block's range registers (0x00F3 on modules of the
// extended block); the reply is shown before "模块配置成功!".
Command rangeWriting(Mode mode)
{
    return actionCommand(QStringLiteral("Command5"), QvTr::tr("量程值写入"), mode, [](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        QPointer<ui::Widget> self(host.root());
        const auto ranges = rangeOperands(host, QStringLiteral("Text1"), QStringLiteral("Text2"));
        const auto addr = ranges ? host.address() : std::nullopt;
        if (!addr)
            co_return false;
        Session &s = host.session();
        const quint16 reg = s.UPProduct == 1 ? 0x00F3 : 0x0053;
        const Request write{.frame = frame::writeMultiple(*addr, reg, {ranges->voltage, ranges->current}),
                            .discard = true,
                            .await = 8,
                            .limitMs = 200,
                            .accept = Accept::NotEmpty};
        const Reply r = co_await host.bus().exchange(write);
        if (!self)
            co_return false;
        host.counters().set(QStringLiteral("Labfhzj"), r.size());
        if (r.ok) {
            rangesTaken(host, *ranges);
            host.display().set(hexlog::leadingBlank(r.bytes.left(8)));
            host.prompter().message(host.window(), Prompter::Icon::Information, QvTr::tr("成功!"), QvTr::tr("模块配置成功!"));
            co_return true;
        }
        host.prompter().message(host.window(), Prompter::Icon::Critical, QvTr::tr("失败!"),
                                failedBecause(QvTr::tr("模块配置失败!"), r));
        co_return false;
    });
}

// Cmd4HS: registers 16 to 23 set to 0 in one write, Timer1 held meanwhile.
Command energyClearing()
{
    Command c = actionCommand(QStringLiteral("Command4"), QvTr::tr("电量清零"), Mode::Always, [](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        QPointer<ui::Widget> self(host.root());
        const auto addr = host.address();
        if (!addr)
            co_return false;
        const Request write{.frame = frame::writeMultiple(*addr, 0x0010, QList<std::uint16_t>(8, 0)),
                            .discard = true,
                            .await = 8,
                            .limitMs = 500,
                            .accept = Accept::NotEmpty};
        const Reply r = co_await host.bus().exchange(write);
        if (!self)
            co_return false;
        host.counters().set(QStringLiteral("Labfhzj"), r.size());
        const bool done = r.ok;
        if (done) {
            host.display().set(hexlog::leadingBlank(r.bytes.left(8)));
            host.prompter().message(host.window(), Prompter::Icon::Information, QvTr::tr("成功!"), QvTr::tr("电量清零成功!"));
        } else {
            host.display().set({});
            host.prompter().message(host.window(), Prompter::Icon::Critical, QvTr::tr("失败!"),
                                    failedBecause(QvTr::tr("电量清零失败!"), r));
        }
        if (self && !host.bus().isOpen())
            host.bus().open();
        co_return done;
    });
    c.holdsTimer = true;
    return c;
}

// cmdRealy: 0xFF00 (close) or 0 (open) to the relay's control register; the caption is the state
// as commanded and toggles unless the module answered with a refusal, which Text4 then names.
Command relayCommand(const QString &name, int n, quint16 reg)
{
    const QString close = QvTr::tr("继电器%1合").arg(n);
    const QString open = QvTr::tr("继电器%1分").arg(n);
    return actionCommand(name, close, Mode::Always, [name, close, open, reg](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        QPointer<ui::Widget> self(host.root());
        const auto addr = host.address();
        if (!addr)
            co_return false;
        const bool closing = host.controls().find<ui::PushButton>(name)->text() == close;
        const Request write{.frame = frame::writeSingle(*addr, reg, closing ? 0xFF00 : 0x0000),
                            .discard = true,
                            .await = 8,
                            .limitMs = 200,
                            .accept = Accept::NotEmpty};
        const Reply r = co_await host.bus().exchange(write);
        if (!self)
            co_return false;
        const bool refused = !r.ok && !r.bytes.isEmpty();
        host.display().set(r.ok ? hexlog::leadingBlank(r.bytes.left(8))
                                : refused ? QvTr::tr("失败") + QLatin1Char(' ') + r.describe() : QvTr::tr("失败"));
        if (!refused)
            host.controls().find<ui::PushButton>(name)->setText(closing ? open : close);
        co_return r.ok;
    });
}

void safetyFrame(Description &d)
{
    d.counters.traffic = Counter::Label16;
    d.counters.errorCaption = QvTr::tr("通讯错误次数：");
    d.counters.clearCaption = QvTr::tr("清零计数");
    d.ranges.boxes = {{QStringLiteral("Text1"), QvTr::tr("电压量程值:"), QStringLiteral("250"), RangeBox::FromVoltage},
                      {QStringLiteral("Text2"), QvTr::tr("电流量程值:"), QStringLiteral("5"), RangeBox::FromCurrent}};
    d.ranges.notes = {QvTr::tr("量程值不可随意更改,只能按产品铭牌标签上的值写入.")};
    d.notes = {QvTr::tr("零点样准100欧0度；   额定校准200欧266.3度；"), QvTr::tr("线性点测试300欧558度； 80欧-50.77度；")};
    d.debugBox = threePhaseOpCodes();
    // The check box and its linear points are carried; this poll has no check of its own.
    LinearPoints hold;
    hold.check = LinearPoints::Hold;
    d.linear = hold;
}

Description wired()
{
    Description d;
    d.name = QStringLiteral("frmSafety3p");
    d.caption = QvTr::tr("QV-5657 三相用电安全产品测试窗口");
    safetyFrame(d);
    d.blocks = {pollBlock(0x003C, common(Energy::B) + ordinaryStates() + lineVoltages()
                                      + QList<Field>{unsignedBy(59, 26, QvTr::tr("频率2:"), 10)})};
    d.commands = calibrationSet();
    // Served in this order after a poll: range write, energy clearing, relay 1, relay 2.
    d.commands += {rangeWriting(Mode::Always), energyClearing(), relayCommand(QStringLiteral("Command8"), 1, 0x0130),
                   relayCommand(QStringLiteral("Command10"), 2, 0x0131)};
    return d;
}

Description wireless()
{
    Description d;
    d.name = QStringLiteral("frmSafety3pWireless");
    d.caption = QvTr::tr("QV-0657 无线多功能三相用电安全产品测试窗口");
    safetyFrame(d);
    QList<Field> f = common(Energy::A);
    f += {temperature(41, 17, QvTr::tr("温度4:")),
          plainInP(42, 18, QvTr::tr("开关量:")),
          wiring(43, 19, QvTr::tr("输入接线方式:")),
          sequence(44, 20),
          inP(voltage(45, 21, QvTr::tr("电压矢量和:"))),
          inP(current(46, 22, QvTr::tr("电流矢量和:")))};
    f += lineVoltages();
    for (int k = 0; k < 6; ++k)
        f.append(unsignedBy(59 + k, 26 + k, QvTr::tr("模拟量%1:").arg(k + 1), 1000));
    for (int k = 0; k < 4; ++k)
        f.append(unsignedBy(65 + k, 32 + k, QvTr::tr("电阻值%1:").arg(k + 1), 100));
    d.blocks = {pollBlock(0x0045, f)};
    d.commands = calibrationSet();
    // Reading mode disables the range write and nothing enables it again. The port button and
    // the other deferred commands follow it (in the window's order) once it is added.
    d.commands += rangeWriting(Mode::Never);
    return d;
}

// A subclass because frmSafety3p swaps in the four-temperature fields by model (block() override),
// decoding ignores CheAutodata, and the wireless window's port button switches the mode with the port.
class Safety final : public Panel {
public:
    Safety(Context &ctx, Description d) : Panel(ctx, std::move(d))
    {
        nameLabels();
        if (panelName() == QLatin1String("frmSafety3pWireless")) {
            // The port button acts at once in debug mode (the only mode it is enabled in, with
            // nothing polling); a press while a tick is still running is served by that tick
            // between the range write and the energy clearing.
            commands().addDeferred(QStringLiteral("Command7"), [this]() -> QCoro::Task<void> {
                togglePortAndMode();
                co_return;
            });
            addAction(QStringLiteral("Command7"), m_bus.isOpen() ? kClosePort() : kOpenPort(), Mode::Debug, [this]() -> QCoro::Task<void> {
                if (tickRunning())
                    raise(QStringLiteral("Command7"));
                else
                    togglePortAndMode();
                co_return;
            });
            addCommand(energyClearing());
            addCommand(relayCommand(QStringLiteral("Command8"), 1, 0x0130));
            addCommand(relayCommand(QStringLiteral("Command10"), 2, 0x0131));
        }
    }

protected:
    Block block(int index) const override
    {
        if (index != 0 || !fourTemperatures())
            return Panel::block(index);
        // The one block with the fourth-temperature fields in place, built once and then handed
        // out as a shallow copy (its field list is shared).
        if (!m_fourTemperatureBlock) {
            Block b = Panel::block(index);
            const QList<Field> &states = fourTemperatureFields();
            for (Field &f : b.fields)
                if (f.array == kTxtP && f.box >= 17 && f.box <= 22)
                    f = states[f.box - 17];
            m_fourTemperatureBlock = std::move(b);
        }
        return *m_fourTemperatureBlock;
    }

    void decodeBlock(int index) override
    {
        // The check box CheAutodata changes nothing here: every field is decoded.
        const Block b = block(index);
        for (const Field &f : b.fields)
            applyField(f);
        if (!fourTemperatures())
            return;
        for (const Field &f : fourTemperatureFields())
            if (auto *l = find<ui::Label>(QStringLiteral("LabP(%1)").arg(f.box)))
                l->setText(f.label);
    }

private:
    // Built once: every tick of a four-temperature module asks for them twice.
    const QList<Field> &fourTemperatureFields() const
    {
        if (m_fourTemperatureFields.isEmpty())
            m_fourTemperatureFields = fourTemperatureStates();
        return m_fourTemperatureFields;
    }
    mutable QList<Field> m_fourTemperatureFields;
    mutable std::optional<Block> m_fourTemperatureBlock;

    // frmSafety3p takes the register layout from the selected model on every tick.
    bool fourTemperatures() const
    {
        return panelName() == QLatin1String("frmSafety3p") && kFourTemperatures.contains(m_session.CurrentModel);
    }

    // The labels beside the TxtP boxes are the array LabP.
    void nameLabels()
    {
        for (const Field &f : description().blocks.first().fields) {
            if (f.array != kTxtP)
                continue;
            ui::Widget *w = control(f.boxName());
            auto *grid = w ? dynamic_cast<ui::GridLayout *>(w->parentWidget()->layout()) : nullptr;
            const int at = grid ? grid->indexOf(w) : -1;
            if (at < 0)
                continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(at, &row, &column, &rows, &columns);
            const ui::LayoutItem *item = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
            if (auto *l = item ? qobject_cast<ui::Label *>(item->widget()) : nullptr) {
                l->setObjectName(QStringLiteral("LabP(%1)").arg(f.box));
                controls().add(l);
            }
        }
    }

    // Command7 "关闭串口": debug mode, both timers stopped, the port closed and reading mode
    // locked until "打开串口" opens the port and selects reading mode again.
    void togglePortAndMode()
    {
        auto *b = button(QStringLiteral("Command7"));
        auto *reading = find<ui::RadioButton>(QStringLiteral("Option2"));
        if (b->text() == kClosePort()) {
            chooseDebug();
            if (readingMode())
                return; // debug mode refused (the automatic check is ticked)
            holdTimers();
            m_bus.close();
            reading->setEnabled(false);
            b->setText(kOpenPort());
            return;
        }
        if (!m_bus.isOpen() && !m_bus.open()) {
            m_prompter.message(window(), Prompter::Icon::Critical, QvTr::tr("错误提示"),
                               QvTr::tr("串口打开失败：%1").arg(m_bus.lastError()));
            return;
        }
        reading->setEnabled(true);
        b->setText(kClosePort());
        chooseReading();
    }
};

Panel *makeWired(Context &ctx) { return new Safety(ctx, wired()); }
Panel *makeWireless(Context &ctx) { return new Safety(ctx, wireless()); }

} // namespace

void registerSafetyPanels()
{
    registerPanel(QStringLiteral("frmSafety3p"), makeWired);
    registerPanel(QStringLiteral("frmSafety3pWireless"), makeWireless);
}

} // namespace qv::power
