// The power panels with relay and alarm parameters: frmPower1pRelay, and what frmPower3pRelay adds
// to its three-phase poll (the line voltages, the second frequency, the alarm block from register
// 300 with its "参数设置" write, the deferred relay pulse and the closed-port ticks).
#include "bus/crc.h"
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "core/prompter.h"
#include "core/session.h"
#include "panels/common/calibration.h"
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

constexpr quint16 kAlarmStart = 0x012C; // register 300
constexpr quint16 kPulseRegister = 0x0130; // register 304, the relay state

// One register of the alarm block as "参数设置" writes it: the low byte alone, or all 16 bits.
struct AlarmRegister {
    int index = 0; // Text7(index), register 300 + index
    bool wide = false;
};

// The alarm block of a panel: its boxes, the registers "参数设置" writes and the notes beside them.
struct AlarmBlock {
    QStringList defaults{};
    QList<AlarmRegister> written{};
    QStringList notes{};
    bool pulseBox = true; // Txtmc with its label "脉冲值:"
    QString pulseButton{}; // the button whose pulse a tick sends
};

QStringList kAlarmCaptions() { return QStringList{QvTr::tr("报警参数:"), QvTr::tr("报警阀值1:"), QvTr::tr("报警阀值2:"),
                                 QvTr::tr("报警功能:"), QvTr::tr("继电器状态:"), QvTr::tr("报警回差:")}; }

// The alarm block, the parameter write and the deferred relay pulse, as both panels have them.
class AlarmRelay {
public:
    AlarmRelay(PanelHost &host, AlarmBlock block, ui::VBoxLayout *area) : m_host(host), m_block(std::move(block))
    {
        auto *g = new ui::GroupBox(QvTr::tr("报警与继电器参数"));
        auto *grid = new ui::GridLayout(g);
        for (int i = 0; i < m_block.defaults.size(); ++i) {
            grid->addWidget(new ui::Label(kAlarmCaptions()[i], g), 0, 2 * i);
            auto *e = new ui::LineEdit(m_block.defaults[i], g);
            e->setObjectName(QStringLiteral("Text7(%1)").arg(i));
            e->setMaximumWidth(70);
            m_host.controls().add(e);
            m_alarmBoxes.append(e);
            grid->addWidget(e, 0, 2 * i + 1);
        }
        if (m_block.pulseBox)
            grid->addWidget(new ui::Label(QvTr::tr("脉冲值:"), g), 1, 0);
        auto *pulse = new ui::LineEdit(QStringLiteral("20"), g);
        pulse->setObjectName(QStringLiteral("Txtmc"));
        pulse->setMaximumWidth(70);
        m_host.controls().add(pulse);
        grid->addWidget(pulse, 1, 1);
        int row = 2;
        for (const QString &n : m_block.notes)
            grid->addWidget(new ui::Label(n, g), row++, 0, 1, 12);
        area->addWidget(g);
    }

    int boxes() const { return int(m_block.defaults.size()); }

    // The pulse button only raises the flag; two clicks within one tick give one pulse. The number
    // in Txtmc is taken at the click: one that cannot be written is refused there.
    void raisePulse()
    {
        const auto value = typedWhole(m_host, QStringLiteral("Txtmc"), QvTr::tr("脉冲值:"), 0, 65535);
        if (!value)
            return;
        m_pulse = *value == 62580 ? 0xFF00 : *value;
    }
    bool pulsePending() const { return m_pulse.has_value(); }

    // Registers 300 on into Text7 as plain 15-bit numbers, with at least the awaited bytes; a
    // short reply changes nothing and is not counted.
    QCoro::Task<void> readAlarms(std::uint8_t addr)
    {
        QPointer<ui::Widget> self(m_host.root());
        const auto n = static_cast<std::uint16_t>(boxes());
        const Request read{.frame = frame::readHolding(addr, kAlarmStart, n),
                           .discard = true,
                           .await = 5 + 2 * n,
                           .limitMs = 300,
                           .accept = Accept::AtLeast,
                           .poll = true}; // one of the tick's own reads
        const Reply r = co_await m_host.bus().exchange(read);
        if (!self || !r.ok)
            co_return;
        for (int i = 0; i < n; ++i)
            setBoxText(m_alarmBoxes[i], QString::number(decode::magnitude(std::uint8_t(r.bytes[3 + 2 * i]), std::uint8_t(r.bytes[4 + 2 * i]))));
    }

    // The pending pulse: 0x06 to register 304 with the number of Txtmc (62580: 0xFF00); the reply
    // shown when exactly 8 bytes came. The flag is cleared once the frame has gone.
    QCoro::Task<void> servePulse(std::uint8_t addr)
    {
        if (!m_pulse)
            co_return;
        QPointer<ui::Widget> self(m_host.root());
        const auto value = static_cast<std::uint16_t>(*m_pulse);
        m_pulse.reset();
        // The pulse is the button's, though a tick sends it.
        const Bus::OriginScope origin(m_host.bus(), m_block.pulseButton);
        const Request write{.frame = frame::writeSingle(addr, kPulseRegister, value),
                            .discard = true,
                            .await = 8,
                            .limitMs = 500,
                            .accept = Accept::NotEmpty};
        const Reply r = co_await m_host.bus().exchange(write);
        if (!self)
            co_return;
        m_host.counters().set(QStringLiteral("Labfhzj"), r.size());
        if (r.size() == 8)
            m_host.display().set(hexlog::leadingBlank(r.bytes));
        if (!r.ok && !r.bytes.isEmpty())
            tellNotTaken(m_host, QvTr::tr("继电器脉冲输出"), r);
    }

    // "参数设置": one 0x06 per register in register order, each waited for (8 bytes or 0.5 s);
    // a reply of exactly 8 bytes is shown, the first replacing Text4 and the others appended.
    // Every box is checked before anything is sent; a write the module refuses ends the run
    // there, told in the bus's words.
    QCoro::Task<bool> writeParameters()
    {
        QList<std::uint16_t> values;
        for (const AlarmRegister &a : m_block.written) {
            const auto v = typedWhole(m_host, QStringLiteral("Text7(%1)").arg(a.index), kAlarmCaptions()[a.index], 0, a.wide ? 65535 : 255);
            if (!v)
                co_return false;
            values.append(static_cast<std::uint16_t>(*v));
        }
        const auto addr = m_host.address();
        if (!addr)
            co_return false;
        QPointer<ui::Widget> self(m_host.root());
        for (int k = 0; k < m_block.written.size(); ++k) {
            const auto reg = static_cast<std::uint16_t>(kAlarmStart + m_block.written[k].index);
            const Request write{.frame = frame::writeSingle(*addr, reg, values[k]),
                                .discard = true,
                                .await = 8,
                                .limitMs = 500,
                                .accept = Accept::NotEmpty};
            const Reply r = co_await m_host.bus().exchange(write);
            if (!self)
                co_return false;
            m_host.counters().set(QStringLiteral("Labfhzj"), r.size());
            if (r.size() == 8) {
                const QString shown = hexlog::leadingBlank(r.bytes);
                if (k == 0)
                    m_host.display().set(shown);
                else
                    m_host.display().append(shown);
            }
            if (!r.ok && !r.bytes.isEmpty()) {
                tellNotTaken(m_host, QvTr::tr("参数设置"), r);
                co_return false;
            }
        }
        co_return true;
    }

private:
    PanelHost &m_host;
    AlarmBlock m_block;
    QList<ui::LineEdit *> m_alarmBoxes; // Text7(i), children of the window
    std::optional<int> m_pulse;
};

QString kFunctions() { return QvTr::tr("报警功能：0-关闭；1-下限报警；2-上限报警；3-上下限报警;4-区域"); }

// ---------------------------------------------------------------------------------------------
// frmPower1pRelay

// The frames of Command7 and ComPhaseAngle: address, 0xCE, 0x1A, 0x40, the CRC of these four
// bytes, then the code and 0x53 0x53 (nine bytes, no CRC at the end).
QByteArray phaseFrame(std::uint8_t addr, int code)
{
    QByteArray head;
    head.append(char(addr));
    head.append(char(0xCE));
    head.append(char(0x1A));
    head.append(char(0x40));
    QByteArray f = withCrc(head);
    f.append(char(code));
    f.append(char(0x53));
    f.append(char(0x53));
    return f;
}

Description relay1p()
{
    Description d;
    d.name = QStringLiteral("frmPower1pRelay");
    d.caption = QvTr::tr("QV-5671/5699/5697产品测试窗口");
    d.counters.traffic = Counter::Label16;
    d.counters.errorCaption = QvTr::tr("通讯错误次数：");
    d.counters.clearCaption = QvTr::tr("清零计数");
    d.modes.reading = QvTr::tr("开始读数,关闭设置");
    d.modes.debug = QvTr::tr("停止读数,进入配置");
    d.ranges.boxes = {{QStringLiteral("Text1"), QvTr::tr("电压量程:"), QStringLiteral("400"), RangeBox::FromVoltage},
                      {QStringLiteral("Text2"), QvTr::tr("电流量程:"), QStringLiteral("50"), RangeBox::FromCurrent}};
    d.ranges.notes = {kRangeNote()};
    d.notes = {QvTr::tr("频率：Hz　功率：W　单位：有功电量：kWH 　无功电量：Kvar/h")};
    Block b;
    b.start = 0;
    b.count = 0x0016;
    b.limitMs = 300;
    b.storeAtLeast = b.awaited();
    b.fields = {voltage(0, 0, QvTr::tr("A相电压:")),
                current(1, 1, QvTr::tr("A相电流:")),
                power(2, 2, QvTr::tr("总有功:")),
                power(3, 3, QvTr::tr("总无功:")),
                powerFactor(4, 4, QvTr::tr("功率因数:")),
                hundredths(5, 5, QvTr::tr("频率:")),
                energy(Energy::A, 6, 6, QStringLiteral("+kWH:")),
                energy(Energy::A, 8, 7, QStringLiteral("-kWH:")),
                energy(Energy::A, 10, 8, QStringLiteral("+kVarH:")),
                energy(Energy::A, 12, 9, QStringLiteral("-kVarH:")),
                power(14, 10, QvTr::tr("视在功率:")),
                power(15, 11, QvTr::tr("谐波有功:")),
                power(16, 12, QvTr::tr("基波有功:")),
                power(17, 13, QvTr::tr("基波无功:"))};
    d.blocks = {b};
    // The selectors: 6C is the current channel ("I"), 75 the voltage channel ("U"); the other
    // codes follow the operation-code rule.
    OpCodeBox box;
    box.single = {8, 500, HexForm::LeadingBlank, false};
    box.codes = {{QStringLiteral("Com6C"), QStringLiteral("I"), QStringLiteral("6C"), 1, QStringLiteral("Text2")},
                 {QStringLiteral("Com6F"), QStringLiteral("6F"), QStringLiteral("6F"), 0, QStringLiteral("Text1")},
                 {QStringLiteral("Com72"), QStringLiteral("72"), QStringLiteral("72"), 0, QStringLiteral("Text1")},
                 {QStringLiteral("Com75"), QStringLiteral("U"), QStringLiteral("75"), 0, QStringLiteral("Text1")},
                 {QStringLiteral("Com78"), QStringLiteral("78"), QStringLiteral("78"), 1, QStringLiteral("Text2")},
                 {QStringLiteral("Com7B"), QStringLiteral("7B"), QStringLiteral("7B"), 1, QStringLiteral("Text2")}};
    d.debugBox = box;
    d.phase = PhaseSection{.mode = Mode::Never, .powerFactorBoxes = {4}, .await = 8, .limitMs = 500};
    Command comv = cal(QStringLiteral("Comv"), QvTr::tr("交流零点调试"), ops({0x0A, 0x31, 0x52, 0x53}), 22, 8000, Echo::Address,
                       QStringLiteral(" CE 0A 31 =>"));
    comv.mode = Mode::Never;
    Command rated = cal(QStringLiteral("comzbzj"), QvTr::tr("额定值校正"), ops({0x0A, 0x37, 0x52, 0x53}), 22, 10000, Echo::Address,
                        QStringLiteral(" 0A 37 =>"), HexForm::LeadingBlank, true, kRated());
    rated.mode = Mode::Never;
    d.commands = {cal(QStringLiteral("comi"), QvTr::tr("零点调试"), ops({0x0A, 0x30, 0x52, 0x53}), 16, 10000, Echo::Byte2,
                      QStringLiteral(" 0A 30 =>")),
                  comv, rated, clearEnergy(0x0080, 6), writeRanges(QStringLiteral("Command10"), QvTr::tr("量程写入"), 0x0053)};
    // CheAutodata is carried (reading mode only, and debug mode is refused while it is ticked);
    // this window's poll decodes as usual whatever it shows.
    LinearPoints hold;
    hold.check = LinearPoints::Hold;
    d.linear = hold;
    return d;
}

// A subclass because each tick also reads the alarm block and serves the relay pulse (afterBlocks),
// and the phase code goes out in the nine-byte phase frame (phaseAngle); decoding ignores CheAutodata.
class Relay1p final : public Meter {
public:
    explicit Relay1p(Context &ctx) : Meter(ctx, relay1p())
    {
        AlarmBlock block;
        block.defaults = {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("80"), QStringLiteral("1"), QString(),
                          QStringLiteral("1")};
        block.written = {{0, false}, {1, true}, {2, true}, {3, false}, {5, false}};
        block.notes = {kFunctions(), QvTr::tr("特殊报警功能：5-下限报警；6-上限报警；7-上下限报警;8-区域"),
                       QvTr::tr("报警功能1-4时阀值设置为1-120(对应量程1-120%); ") + QvTr::tr("5-8时阀值为1-1200(对应量程0.1-120%); "),
                       QvTr::tr("报警阀值设置为量程的%比关系;  报警回差设置范围为1-100(代表量程的0.1-10%)"), QStringLiteral("62580")};
        block.pulseButton = QStringLiteral("Command5");
        m_alarm = std::make_unique<AlarmRelay>(*this, block, extraArea());
        addAction(QStringLiteral("Command8"), QvTr::tr("参数设置"), Mode::Debug, [this]() -> QCoro::Task<void> {
            co_await m_alarm->writeParameters();
        });
        addAction(QStringLiteral("Command5"), QvTr::tr("继电器脉冲输出"), Mode::Always, [this]() -> QCoro::Task<void> {
            m_alarm->raisePulse();
            co_return;
        });
        // Command7 sends the nine-byte frame with the neutral code 0x18.
        addAction(QStringLiteral("Command7"), QvTr::tr("置初始相位值"), Mode::Debug, [this]() { return sendPhase(0x18, false); });
        // Comfzjz and ComPhaseAngle are enabled only by the selectors and ComN.
        controls().setMode(QStringLiteral("Comfzjz"), Mode::Never);
    }

    bool pulsePending() const { return m_alarm->pulsePending(); }

protected:
    // The poll decodes whatever CheAutodata shows.
    void decodeBlock(int index) override
    {
        for (const Field &f : block(index).fields)
            applyField(f);
    }

    QCoro::Task<void> afterBlocks() override
    {
        QPointer<Relay1p> self(this);
        const auto addr = address(false);
        if (!addr)
            co_return;
        co_await m_alarm->readAlarms(*addr);
        if (!self)
            co_return;
        co_await m_alarm->servePulse(*addr);
    }

    // ComPhaseAngle: the code from the power factor Text3(4) by the phase-code rule (0.7071,
    // neutral 24, made even); with Check_Phase ticked the two hex digits at the head of the box.
    QCoro::Task<void> phaseAngle() override
    {
        std::optional<int> code;
        auto *manual = find<ui::CheckBox>(QStringLiteral("Check_Phase"));
        if (manual && manual->isChecked()) {
            std::uint8_t b = 0;
            if (decode::parseHexByte(find<ui::LineEdit>(kBox)->text().trimmed().left(2), &b))
                code = b;
            if (!code) {
                m_prompter.message(window(), Prompter::Icon::Critical, QvTr::tr("错误提示"),
                                   QvTr::tr("请在校验值栏内输入准确的校验值！"));
                co_return;
            }
        } else {
            const QString text = shown(QStringLiteral("Text3(4)"));
            code = calib::phaseCode(decode::val(text));
            if (!code) {
                m_prompter.message(window(), Prompter::Icon::Critical, QvTr::tr("错误提示"), calib::phaseCodeRefusal(QStringLiteral("A"), text));
                co_return;
            }
        }
        co_await sendPhase(*code, true);
    }

private:
    // The nine-byte phase frame; 8 bytes or 0.5 s; the reply in the spaced form, appended to
    // Text4 (Command7) or replacing it (ComPhaseAngle).
    QCoro::Task<void> sendPhase(int code, bool replace)
    {
        QPointer<Relay1p> self(this);
        const auto addr = address();
        if (!addr)
            co_return;
        const Request request{.frame = phaseFrame(*addr, code), .discard = true, .await = 8, .limitMs = 500, .accept = Accept::NotEmpty};
        const Reply r = co_await m_bus.exchange(request);
        if (!self || r.bytes.isEmpty())
            co_return;
        const QString shown = showReply(r.bytes.left(8), HexForm::Spaced);
        if (replace)
            setText4(shown);
        else
            appendText4(shown);
        counters().set(QStringLiteral("Labfhzj"), r.size());
        if (replace)
            emit commandFinished(QStringLiteral("ComPhaseAngle"));
    }

    std::unique_ptr<AlarmRelay> m_alarm;
};

// ---------------------------------------------------------------------------------------------
// frmPower3pRelay

// A subclass because each tick adds its own reads, the alarm block and the relay pulse (afterBlocks),
// and while the port is closed a tick ends at once, counting nothing (handleBlock).
class Relay3p final : public PhaseAB {
public:
    Relay3p(Context &ctx, Description d) : PhaseAB(ctx, std::move(d))
    {
        AlarmBlock block;
        block.defaults = {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("80"), QStringLiteral("1"), QString()};
        block.written = {{0, false}, {1, false}, {2, false}, {3, false}};
        block.notes = {kFunctions(), QvTr::tr("报警阀值设置为量程的%比;")};
        block.pulseBox = false;
        block.pulseButton = QStringLiteral("Command10");
        m_alarm = std::make_unique<AlarmRelay>(*this, block, extraArea());
        // The write of boxes that every tick refreshes from the module: usable with polling stopped.
        addAction(QStringLiteral("Command8"), QvTr::tr("参数设置"), Mode::Debug, [this]() -> QCoro::Task<void> {
            co_await m_alarm->writeParameters();
        });
        addAction(QStringLiteral("Command10"), QvTr::tr("继电器脉冲输出"), Mode::Always, [this]() -> QCoro::Task<void> {
            m_alarm->raisePulse();
            co_return;
        });
        m_network = addNote(QvTr::tr("非网络版程序"), QStringLiteral("Label25"));
        m_network->setVisible(false);
    }

protected:
    // While the port button has closed the port the tick sends nothing and counts nothing: the
    // boxes keep their values and a pending pulse waits for the port.
    bool handleBlock(int index, const Block &b, const Reply &r) override
    {
        if (!m_bus.isOpen())
            return false;
        return PhaseAB::handleBlock(index, b, r);
    }

    QCoro::Task<void> afterBlocks() override
    {
        QPointer<Relay3p> self(this);
        const auto addr = address(false);
        if (!addr)
            co_return;
        // The line voltages, registers 31 to 33, with at least 11 bytes.
        const Reply lines = co_await read(*addr, 0x001F, 3);
        if (!self)
            co_return;
        if (lines.ok)
            show(lines, {voltage(0, 20, {}), voltage(1, 21, {}), voltage(2, 22, {})});
        co_await m_alarm->servePulse(*addr);
        if (!self)
            co_return;
        // Register 47, the 15-bit value / 10.
        const Reply second = co_await read(*addr, 0x002F, 1);
        if (!self)
            co_return;
        if (second.ok) {
            Field f = field(0, 23, {});
            f.divisor = 10;
            show(second, {f});
        }
        co_await m_alarm->readAlarms(*addr);
        if (!self)
            co_return;
        bump(QStringLiteral("Label16"));
        co_await m_alarm->servePulse(*addr);
        if (!self)
            co_return;
        if (m_session.CurrentModel != QLatin1String("565915"))
            m_network->setVisible(true);
    }

private:
    QCoro::Task<Reply> read(std::uint8_t addr, quint16 start, quint16 count)
    {
        const Request request{.frame = frame::readHolding(addr, start, count),
                              .discard = true,
                              .await = 5 + 2 * count,
                              .limitMs = 300,
                              .accept = Accept::AtLeast,
                              .poll = true}; // the tick's own reads
        co_return co_await m_bus.exchange(request);
    }

    // Fields decoded from this reply alone: the kept image of the main request stays as it is.
    void show(const Reply &r, const QList<Field> &fields)
    {
        ReplyStore store;
        store.store(r.bytes.mid(3, r.size() - 5));
        for (const Field &f : fields) {
            const Decoded d = decodeField(f, store, [this](const QString &n) { return number(n); });
            setBoxText(f.box, d.text, Qt::black);
        }
    }

    std::unique_ptr<AlarmRelay> m_alarm;
    ui::Label *m_network = nullptr;
};

Panel *makeRelay1p(Context &ctx) { return new Relay1p(ctx); }

} // namespace

Panel *makePower3pRelay(Context &ctx, Description d) { return new Relay3p(ctx, std::move(d)); }

void registerRelayPanels() { registerPanel(QStringLiteral("frmPower1pRelay"), makeRelay1p); }

} // namespace qv::power
