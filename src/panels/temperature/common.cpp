/*
 * Holds the helpers and the panel shared by the thermocouple, RTD and resistance temperature
 * modules. sensorDescription builds the Description from a SensorMember: block 0 is the poll, with
 * an optional cold-junction block after it. SensorPanel adds the settings frame: per-channel
 * sensor types, or the resistance range, plus the sampling speed. It reads these once at
 * construction through loadReads and writes them on the operator's buttons. Reads and writes go
 * through readSetting/settingRead and writeSetting, which share the Text4 log and the status
 * labels. typeName and sensorCode convert between type codes and the texts in the type boxes.
 */
#include "panels/temperature/common.h"
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "core/prompter.h"
#include "panels/common/counters.h"
#include "panels/common/display.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QPointer>
#include <charconv>

namespace qv::temperature {

namespace {
const QString kLabel4 = QStringLiteral("Label4");
const QString kSpeed = QStringLiteral("Lab_speed");
const QString kErrType = QStringLiteral("Laberr_type");
const QStringList kLetters{"B", "C", "E", "J", "K", "N", "R", "S", "T"};
} // namespace

QString requestText(const QByteArray &frame)
{
    // Logged on every poll: built in one buffer ("1  3  0  0  0 10 44 6 ": the address and the CRC in
    // hex, the four bytes between them in decimal, each with a leading blank).
    QByteArray s;
    // Five characters per byte is the bound: a decimal byte takes a blank, at most three digits
    // and a blank, and a hex byte takes at most three characters.
    s.reserve(frame.size() * 5);
    // Four characters hold the longest digit run, "255".
    char digits[4];
    for (qsizetype i = 0; i < frame.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(frame[i]);
        // Bytes 1 to 4 are decimal and take a leading blank; the others are hex with only the
        // trailing blank, so the address 1 yields "1 ".
        const bool decimal = i >= 1 && i <= 4;
        if (decimal)
            s += ' ';
        // No zero padding is applied, so 0x06 is written "6"; to_chars emits lowercase hex digits,
        // which the next loop raises to uppercase.
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, b, decimal ? 10 : 16);
        for (const char *c = digits; c != end; ++c)
            s += (*c >= 'a' && *c <= 'f') ? static_cast<char>(*c - 'a' + 'A') : *c;
        s += ' ';
    }
    return QString::fromLatin1(s);
}

// Reply bytes are logged in the hex form that the other panels' logs use.
QString dumpText(const QByteArray &bytes) { return hexlog::leadingBlank(bytes); }

// Returns the type text for a register code. Codes 0 to 8 index kLetters for thermocouples. For
// RTDs, 0 to 2 name PT100, Cu100 and Cu50, and 3 to 8 give two blanks. Any other code gives an
// empty string, which readTypes skips.
QString typeName(bool rtd, int code)
{
    if (code < 0 || code > 8)
        return {};
    if (!rtd)
        return kLetters[code];
    static const QStringList names{"PT100", "Cu100", "Cu50"};
    return code < 3 ? names[code] : QStringLiteral("  ");
}

int sensorCode(bool rtd, const QString &text)
{
    // Matching ignores case and surrounding blanks, so " k " finds "K" at index 4.
    const QString t = text.trimmed().toUpper();
    if (rtd) {
        // The digits the RTD window's routine takes, and the names a read shows (so a type read
        // and written back stays what it was).
        static const QStringList digits{"0", "1", "2"}, names{"PT100", "CU100", "CU50"};
        if (const int i = digits.indexOf(t); i >= 0)
            return i;
        if (const int i = names.indexOf(t); i >= 0)
            return i;
        const int letter = kLetters.indexOf(t);
        // In RTD mode the letters J to T give their kLetters index, 3 to 8. Any other text,
        // including B, C and E, falls back to code 0.
        return letter >= 3 ? letter : 0;
    }
    const int i = kLetters.indexOf(t);
    // An unknown thermocouple text becomes code 0, the same code as "B".
    return i >= 0 ? i : 0;
}

QString failureWithReason(const QString &text, const Reply &r)
{
    // Only a Modbus exception gets its description appended; a timeout or empty reply keeps the
    // bare text.
    return r.failure == Failure::Exception ? text + QvTr::tr("：") + r.describe() : text;
}

// A command with mode Never and no send action: it only places a named button with its caption on
// the panel.
Command inertCommand(const QString &name, const QString &caption)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.mode = Mode::Never;
    return c;
}

// Takes the button out of its parent's layout so that it can be added to the settings frame's
// layouts instead.
ui::Widget *moved(ui::Widget *button)
{
    if (ui::Widget *parent = button->parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(button);
    return button;
}

// Registering the label in the control map lets setLabel and find reach it by its object name.
ui::Label *namedLabel(ControlMap &controls, const QString &name, const QString &text, ui::Widget *parent)
{
    auto *l = new ui::Label(text, parent);
    l->setObjectName(name);
    controls.add(l);
    return l;
}

Description sensorDescription(const SensorMember &m)
{
    Description d;
    d.name = m.name;
    d.caption = m.caption;
    d.modes.reading = QvTr::tr("开始读数,停止设置");
    d.modes.debug = QvTr::tr("停止读数,开始设置");
    // Block order matters: handleBlock treats index 0 as the poll and index 1 as the cold-junction
    // read.
    d.blocks = {m.poll};
    if (m.coldJunction)
        d.blocks.append(*m.coldJunction);
    if (m.resistance)
        d.notes = {QvTr::tr("阻值单位：Ω")};
    QList<ChannelButton> channels;
    for (int i = 1; i <= 12; ++i)
        channels.append({QStringLiteral("ComV%1").arg(i), QString::number(i), QString::number(i)});
    for (int i = 1; i <= 4; ++i)
        channels.append({QStringLiteral("ComI%1").arg(i), QString::number(12 + i), QString::number(12 + i)});
    if (m.debugBox) {
        d.debugBox = ChannelBox{.defaultText = QStringLiteral("1"), .buttons = channels};
        d.portToggle = PortToggle{QStringLiteral("Command11"), Mode::Debug};
        // Carried by the window without an action on these modules.
        const QList<std::pair<QString, QString>> inert{
            {"comi", QvTr::tr("零点调试1")}, {"Comv", QvTr::tr("零点调试2")}, {"comzbzj", QvTr::tr("额定值校正1")}, {"Command10", QvTr::tr("额定值校正2")}};
        for (const auto &[name, caption] : inert)
            d.commands.append(inertCommand(name, caption));
    } else {
        d.debugBox = NoDebugBox{};
        // frmRtd carries the channel buttons of the calibration frame; they have nothing to do on
        // its modules and stay disabled.
        if (m.rtd)
            for (const ChannelButton &b : channels)
                d.commands.append(inertCommand(b.name, b.caption));
    }
    return d;
}

// ---------------------------------------------------------------------------------------------

SensorPanel::SensorPanel(Context &ctx, const SensorMember &m) : Panel(ctx, sensorDescription(m)), m_member(m)
{
    // -1 marks a channel whose type has not been read; writeTypes then converts its box text
    // instead of reusing a read code.
    m_readCode.fill(-1);
    for (int i = 0; i < 16; ++i)
        m_readText.append(QString());
    auto *settings = new ui::GroupBox(QvTr::tr("设置"));
    auto *v = new ui::VBoxLayout(settings);

    // The sensor types, one box per channel (shown but unused on the resistance modules).
    auto *types = new ui::GroupBox(QvTr::tr("传感器类型"), settings);
    auto *tg = new ui::GridLayout(types);
    for (int i = 0; i < 16; ++i) {
        // Each block of eight channels uses two rows, labels above boxes. Channel 10 (i = 9) has
        // its label at row 2, column 1 and its box at row 3, column 1.
        tg->addWidget(new ui::Label(QvTr::tr("%1路").arg(i + 1), types), (i / 8) * 2, i % 8);
        auto *e = new ui::LineEdit(m.resistance ? QStringLiteral("0") : QStringLiteral("K"), types);
        e->setObjectName(QStringLiteral("TXT_type(%1)").arg(i));
        e->setMaximumWidth(70);
        controls().add(e);
        tg->addWidget(e, (i / 8) * 2 + 1, i % 8);
    }
    if (!m.rtd && !m.resistance)
        tg->addWidget(new ui::Label(QvTr::tr("支持B/C/E/J/K/N/R/S/T传感器类型修改！"), types), 4, 0, 1, 8);
    v->addWidget(types);

    if (m.resistance) {
        auto *ranges = new ui::GroupBox(QvTr::tr("电阻量程值修改"), settings);
        auto *rg = new ui::GridLayout(ranges);
        const QStringList captions{QvTr::tr("自动量程 "), "0.02-25Ω", "0.02-1kΩ", "0.02-5kΩ", "0.02-20kΩ", "0.02-100kΩ", "0.02-1MΩ", "0.02-10MΩ"};
        for (int i = 0; i < captions.size(); ++i) {
            auto *o = new ui::RadioButton(captions[i], ranges);
            o->setObjectName(QStringLiteral("OptR%1").arg(i));
            controls().add(o);
            // The eight range options fill two rows of four; the option index is the code that
            // writeRange sends.
            rg->addWidget(o, i / 4, i % 4);
        }
        v->addWidget(ranges);
    }

    auto *row = new ui::HBoxLayout;
    ui::PushButton *read = addAction(QStringLiteral("Command4"), m.readCaption, Mode::Always,
                                  [this] { return m_member.resistance ? readRange() : readTypes(); }, true);
    ui::PushButton *write = addAction(QStringLiteral("Comd2"), m.writeCaption, Mode::Always,
                                   [this] { return m_member.resistance ? writeRange() : writeTypes(); }, true);
    ui::PushButton *speedRead = addAction(QStringLiteral("Command7"), QvTr::tr("速度值读取"), Mode::Always, [this] { return readSpeed(); }, true);
    ui::PushButton *speedWrite = addAction(QStringLiteral("Comd13"), QvTr::tr("速度修改"), Mode::Always, [this] { return writeSpeed(); }, true);
    // The action buttons are taken out of their original layout and placed into this frame's rows.
    row->addWidget(moved(read));
    row->addWidget(moved(write));
    row->addWidget(new ui::Label(QvTr::tr("读取状态："), settings));
    row->addWidget(namedLabel(controls(), kLabel4, QvTr::tr("读取状态"), settings));
    row->addStretch(1);
    v->addLayout(row);
    // The read and write buttons blank the status at once; the poll does the rest.
    connect(read, &ui::PushButton::clicked, this, [this] { setLabel(kLabel4, {}); });
    connect(write, &ui::PushButton::clicked, this, [this] { setLabel(kLabel4, {}); });
    if (m.resistance)
        connect(speedRead, &ui::PushButton::clicked, this, [this] { setLabel(kSpeed, {}); });

    auto *speed = new ui::GroupBox(QvTr::tr("采样速度"), settings);
    auto *sh = new ui::HBoxLayout(speed);
    for (int i = 0; i < m.speeds.size(); ++i) {
        auto *o = new ui::RadioButton(m.speeds[i], speed);
        o->setObjectName(QStringLiteral("Opt_spd(%1)").arg(i));
        controls().add(o);
        sh->addWidget(o);
    }
    sh->addWidget(moved(speedRead));
    sh->addWidget(moved(speedWrite));
    sh->addWidget(namedLabel(controls(), kSpeed, QString(), speed));
    sh->addStretch(1);
    v->addWidget(speed);

    auto *errors = new ui::HBoxLayout;
    errors->addWidget(new ui::Label(QvTr::tr("错误类型:"), settings));
    errors->addWidget(namedLabel(controls(), kErrType, QStringLiteral("0"), settings));
    errors->addStretch(1);
    v->addLayout(errors);
    extraArea()->addWidget(settings);

    // The coroutine is started, not awaited: the constructor returns while the speed and type or
    // range reads are still running.
    loadReads();
}

void SensorPanel::setLabel(const QString &name, const QString &text) { setShown(name, text); }

int SensorPanel::selectedOption(const QString &pattern, int n) const
{
    // Returns the index of the first checked option among pattern.arg(0..n-1), or -1 when none is
    // checked or found.
    for (int i = 0; i < n; ++i)
        if (auto *o = find<ui::RadioButton>(pattern.arg(i)); o && o->isChecked())
            return i;
    return -1;
}

QCoro::Task<void> SensorPanel::loadReads()
{
    QPointer<SensorPanel> self(this);
    co_await readSpeed();
    // Each await may outlive the panel, so self is checked before any member is touched again.
    if (!self)
        co_return;
    // The member's pause goes through the bus first and separates the speed read from the next
    // read.
    co_await pause(m_bus.pauseMs(m_member.loadPauseMs));
    if (!self)
        co_return;
    if (m_member.resistance)
        co_await readRange();
    else
        co_await readTypes();
    // m_loaded is set only after both reads have finished on a live panel.
    if (self)
        m_loaded = true;
}

bool SensorPanel::handleBlock(int index, const Block &b, const Reply &r)
{
    const bool go = Panel::handleBlock(index, b, r);
    if (r.ok)
        appendText4((index == 0 ? QvTr::tr("返回数据：") : QvTr::tr("冷端返回：")) + dumpText(r.bytes.left(b.awaited())));
    else
        setLabel(kErrType, QString::number(index + 1));
    return go;
}

// Logs the request and exchanges it. On failure it sets the error label and counter and returns
// nullopt, which also covers a panel closed during the exchange.
QCoro::Task<std::optional<Reply>> SensorPanel::readSetting(Request read, QString caption)
{
    QPointer<SensorPanel> self(this);
    appendText4(caption + requestText(read.frame));
    const Reply r = co_await m_bus.exchange(read);
    if (!self)
        co_return std::nullopt;
    if (!r.ok) {
        setText4(QvTr::tr("Error! 通讯错误3 "));
        setLabel(kErrType, QStringLiteral("3"));
        counters().error();
        setLabel(kLabel4, QvTr::tr("读取失败"));
        co_return std::nullopt;
    }
    co_return r;
}

void SensorPanel::settingRead(const Reply &r, int length)
{
    // Callers log only the first `length` bytes, the size they awaited.
    counters().bump(QStringLiteral("LabTX"));
    appendText4(QvTr::tr("返回数据：") + dumpText(r.bytes.left(length)));
    setLabel(kLabel4, QvTr::tr("读取成功"));
}

QCoro::Task<void> SensorPanel::writeSetting(Request write)
{
    QPointer<SensorPanel> self(this);
    const Reply r = co_await m_bus.exchange(write);
    if (!self)
        co_return;
    // The counter is set to the reply size, not incremented, so it shows only the last write's
    // reply.
    counters().set(QStringLiteral("Labfhzj"), r.size());
    if (r.ok) {
        setLabel(kLabel4, QvTr::tr("修改成功"));
    } else {
        setText4(failureWithReason(QvTr::tr("修改不成功"), r));
        setLabel(kLabel4, QvTr::tr("修改不成功"));
    }
}

QCoro::Task<void> SensorPanel::readTypes()
{
    const auto addr = address(false);
    if (!addr)
        co_return;
    // 16 registers from 0x0200 need 37 bytes: address, function and count (3), data (32) and CRC
    // (2).
    const Request read{.frame = frame::readHolding(*addr, 0x0200, 16), .discard = true, .await = 37, .limitMs = 1000};
    const std::optional<Reply> r = co_await readSetting(read, QvTr::tr(" >>读类型:"));
    if (!r)
        co_return;
    // The type is the low byte of each register; the high byte is reserved (the modules keep it 0).
    for (int k = 0; k < 16; ++k) {
        // Byte 4 + 2k is the low byte of register k, since byte 3 is register 0's high byte.
        const int code = static_cast<std::uint8_t>(r->bytes[4 + 2 * k]);
        const QString name = typeName(m_member.rtd, code);
        if (name.isEmpty())
            continue;
        find<ui::LineEdit>(QStringLiteral("TXT_type(%1)").arg(k))->setText(name);
        m_readCode[k] = code;
        m_readText[k] = name;
    }
    settingRead(*r, 37);
}

QCoro::Task<void> SensorPanel::writeTypes()
{
    const auto addr = address(false);
    if (!addr)
        co_return;
    QList<std::uint16_t> codes;
    for (int k = 0; k < 16; ++k) {
        // A channel the operator left as read keeps its code, also one shown as blanks (the RTD
        // window names only the first three).
        const QString text = find<ui::LineEdit>(QStringLiteral("TXT_type(%1)").arg(k))->text();
        // For example, an RTD channel that reads code 5 shows two blanks. Left unchanged it writes
        // 5 back, while sensorCode on the blanks would give 0.
        const int code = m_readCode[k] >= 0 && text == m_readText[k] ? m_readCode[k] : sensorCode(m_member.rtd, text);
        codes.append(static_cast<std::uint16_t>(code));
    }
    const Request write{.frame = frame::writeMultiple(*addr, 0x0200, codes), .discard = false, .await = 8, .limitMs = 4000};
    co_await writeSetting(write);
}

QCoro::Task<void> SensorPanel::readRange()
{
    const auto addr = address(false);
    if (!addr)
        co_return;
    // One register at 0x0085: 7 bytes awaited (3 header, 2 data, 2 CRC), with the code in the low
    // byte at index 4.
    const Request read{.frame = frame::readHolding(*addr, 0x0085, 1), .discard = true, .await = 7, .limitMs = 1000};
    const std::optional<Reply> r = co_await readSetting(read, QvTr::tr(" >>读量程:"));
    if (!r)
        co_return;
    QList<ui::RadioButton *> options;
    for (int i = 0; i < 8; ++i)
        options.append(find<ui::RadioButton>(QStringLiteral("OptR%1").arg(i)));
    const int code = static_cast<std::uint8_t>(r->bytes[4]);
    // The code is an unsigned byte, so only codes 0 to 7 tick an option.
    if (code < 8)
        options[code]->setChecked(true);
    settingRead(*r, 7);
    // A range the window does not know: the last known choice stays ticked (unticking every
    // option would let the next write turn the range to automatic) and the label says so.
    if (code >= 8)
        setLabel(kLabel4, QvTr::tr("读取成功，量程代码%1未知").arg(code));
}

QCoro::Task<void> SensorPanel::writeRange()
{
    const auto addr = address(false);
    if (!addr)
        co_return;
    // The option index is the range code; index 0, the first option, is sent as 0.
    const int code = selectedOption(QStringLiteral("OptR%1"), 8);
    if (code < 0) {
        // No range chosen and none known: nothing is written in the operator's name.
        prompter().message(window(), Prompter::Icon::Information, QvTr::tr("提示"), QvTr::tr("请先选择电阻量程！"));
        co_return;
    }
    const Request write{.frame = frame::writeSingle(*addr, 0x0085, static_cast<std::uint16_t>(code)), .discard = true, .await = 8, .limitMs = 1000};
    co_await writeSetting(write);
}

QCoro::Task<void> SensorPanel::readSpeed()
{
    QPointer<SensorPanel> self(this);
    const auto addr = address(false);
    if (!addr)
        co_return;
    // Text4 is cleared before the speed read, which therefore starts each loadReads log.
    setText4({});
    const Request read{.frame = frame::readHolding(*addr, 0x0081, 1), .discard = true, .await = 7, .limitMs = 500};
    const Reply r = co_await m_bus.exchange(read);
    if (!self)
        co_return;
    if (!r.ok) {
        setLabel(kSpeed, QvTr::tr("速度读取错误"));
        co_return;
    }
    setLabel(kSpeed, QvTr::tr("速度读取成功"));
    const int code = static_cast<std::uint8_t>(r.bytes[4]);
    // Only codes 0 to 3 tick a speed option; any other code leaves the current choice as it is.
    if (code < 4)
        find<ui::RadioButton>(QStringLiteral("Opt_spd(%1)").arg(code))->setChecked(true);
}

QCoro::Task<void> SensorPanel::writeSpeed()
{
    QPointer<SensorPanel> self(this);
    const auto addr = address(false);
    if (!addr)
        co_return;
    // Four speed options are checked, the same range that readSpeed accepts.
    const int code = selectedOption(QStringLiteral("Opt_spd(%1)"), 4);
    if (code < 0) {
        prompter().message(window(), Prompter::Icon::Information, QvTr::tr("提示"), QvTr::tr("请先选择采样速度！"));
        co_return;
    }
    const Request write{.frame = frame::writeSingle(*addr, 0x0081, static_cast<std::uint16_t>(code)), .discard = true, .await = 8, .limitMs = 1000};
    const Reply r = co_await m_bus.exchange(write);
    if (!self)
        co_return;
    // The speed label reports success, or the failure text, with a Modbus exception named after
    // it.
    setLabel(kSpeed, r.ok ? QvTr::tr("速度修改成功") : failureWithReason(QvTr::tr(" 速度修改出错"), r));
}

} // namespace qv::temperature
