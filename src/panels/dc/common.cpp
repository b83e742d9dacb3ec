/*
 * Shared pieces for the DC panels: conversion of register bytes to text and numbers, builders for
 * reading fields, range-dependent decimal scaling, and the translated tables of measurement
 * options, setting registers, sample rates and calibration codes. The command builders here all
 * send through exchangeShown. It writes an optional echo, exchanges the frame on the panel's bus,
 * shows the reply in the display, updates the Labfhzj counter and turns a module exception into
 * failure. Each command action checks the module address first and sends nothing without one.
 */
#include "panels/dc/common.h"
#include "bus/frame.h"
#include "core/prompter.h"
#include "panels/common/commands.h"
#include "panels/common/controls.h"
#include "panels/common/counters.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/fields.h"
#include "panels/common/host.h"
#include "panels/common/panel.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QPointer>

namespace qv::dc {

const QString kText1 = QStringLiteral("Text1");
const QString kText2 = QStringLiteral("Text2");

QString kRated() { return QvTr::tr("你确定要校准额定值吗？按ENTER确认"); }
QString kRangeHint() { return QvTr::tr("请在文本框中输入实际量程(量程值详见产品标签)"); }
QString kCommError() { return QvTr::tr("Error! 通讯错误 "); }
QString kCommError2() { return QvTr::tr("Error! 通讯错误2 "); }

// ---------------------------------------------------------------------------------------------

QStringList cells(const ReplyStore &store, int count)
{
    // Cells are numbered from 1, so count cells give cell(1)..cell(count).
    QStringList l;
    for (int k = 1; k <= count; ++k)
        l.append(store.cell(k));
    return l;
}

namespace {
// Converts hex text to a byte value; text that does not parse gives 0, as QString::toInt does.
int byteOf(const QString &cell) { return decode::pad2(cell).toInt(nullptr, 16); }
} // namespace

QString signedText(const QString &hi, const QString &lo, double range, double divisor, Form form)
{
    const QString h = decode::pad2(hi).toUpper();
    const bool negative = decode::fuhao(h) == QLatin1String("-");
    // When fuhao gives "-", the magnitude is the two's complement. For example, hi FF and lo 38
    // are 65336, so the magnitude is 200; with range 250 and divisor 10000 that shows as -
    // followed by 5 in the chosen form.
    const int magnitude = negative ? 65536 - (byteOf(h) * 256 + byteOf(lo)) : unsignedValue(h, lo);
    return decode::fuhao(h) + formatNumber(double(magnitude) * range / divisor, form);
}

int unsignedValue(const QString &hi, const QString &lo)
{
    // The high byte goes through hextobyte before being weighted by 256; the low byte is added as
    // parsed.
    return decode::hextobyte(decode::pad2(hi).toUpper()).toInt(nullptr, 16) * 256 + byteOf(lo);
}

Field signedReading(int reg, int box, const QString &range, double divisor, Form form, const QString &label)
{
    Field f = field(reg, box, label);
    f.rule = Rule::TwosComplement; // bit 15 set: 65536 - raw, shown after "-"
    f.sign = true;
    f.ranges = {range};
    f.divisor = divisor;
    f.form = form;
    return f;
}

Field unsignedReading(int reg, int box, const QString &range, double divisor, const QString &label)
{
    Field f = field(reg, box, label); // Rule::Magnitude: bit 15 dropped
    // An empty range name leaves the field's ranges as field() set them.
    if (!range.isEmpty())
        f.ranges = {range};
    f.divisor = divisor;
    return f;
}

// ---------------------------------------------------------------------------------------------

namespace {
std::optional<double> pointDivisor(int range, int finer)
{
    // Ranges 1..6553 get a divisor, others none. Larger ranges keep fewer decimals: 250 gives 100,
    // 1000 gives 10, 20 gives 1000 and 5 gives 10000; finer multiplies the result.
    if (range < 1 || range >= 6554)
        return std::nullopt;
    double d = 10000;
    if (range >= 656)
        d = 10;
    else if (range >= 66)
        d = 100;
    else if (range >= 7)
        d = 1000;
    return d * finer;
}
} // namespace

std::optional<double> pointScaled16(int range, double coefficient, int reg)
{
    const auto d = pointDivisor(range, 1);
    if (!d)
        return std::nullopt;
    // The coefficient applies only at range 1. For example, range 250 and register 12345 give
    // 12345 / 100 = 123.45.
    return double(reg) * (range == 1 ? coefficient : 1) / *d;
}

std::optional<double> pointScaled32(int range, double coefficient, qint64 value)
{
    const auto d = pointDivisor(range, 10);
    if (!d)
        return std::nullopt;
    // Divisors are ten times the 16-bit ones, so range 250 and value 123456 give 123.456.
    return double(value) * (range == 1 ? coefficient : 1) / *d;
}

qint64 signed32(std::uint16_t high, std::uint16_t low)
{
    const qint64 v = (qint64(high) << 16) | low;
    // Only a high word above 65530 counts as negative. For example, 0xFFFF, 0xFFFE is 4294967294,
    // so -2; a high word of 0x8000 stays positive.
    return high > 65530 ? -(4294967296LL - v) : v;
}

// ---------------------------------------------------------------------------------------------

const QList<MeasureOption> &dc32Options()
{
    // Each option's register start is what block 0 reads when that radio is selected.
    return translatedTable([] { return QList<MeasureOption>{
        {QStringLiteral("OptReadRms"), QvTr::tr("有效值读取"), 0x0100},
        {QStringLiteral("OptReadPjz"), QvTr::tr("平均值读取"), 0x0120},
        {QStringLiteral("Option3"), QvTr::tr("占空比读取"), 0x0140},
        {QStringLiteral("Option5"), QvTr::tr("脉宽读取"), 0x0080},
        {QStringLiteral("Option6"), QvTr::tr("频率读取"), 0x0060},
    }; });
}

const QList<SettingRegister> &dc32Settings()
{
    // Each combo has three items whose index is the register value, both when written and when
    // read back; the 0x00EE entry has no combo and uses Text7 instead.
    return translatedTable([] { return QList<SettingRegister>{
        {0x00E9, QStringLiteral("Combo3"), {QvTr::tr("正常时间"), QvTr::tr("时间减半"), QvTr::tr("四分之一时间")},
         QStringLiteral("Command13"), QvTr::tr("响应时间设置"), QvTr::tr("响应时间:")},
        {0x00EA, QStringLiteral("Combo1"), {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100")}, QStringLiteral("Command4"),
         QvTr::tr("脉宽值周期单位修改"), QStringLiteral("us")},
        {0x00EB, QStringLiteral("Combo2"), {QStringLiteral("0.01"), QStringLiteral("0.1"), QStringLiteral("1")},
         QStringLiteral("Command7"), QvTr::tr("频率分辨率设置"), QStringLiteral("Hz")},
        {0x00ED, QStringLiteral("Combo5"), {QvTr::tr("不滤波"), QvTr::tr("5Hz高通滤波"), QvTr::tr("10Hz高通滤波")},
         QStringLiteral("Command15"), QvTr::tr("滤波器设置"), QvTr::tr("滤波器:")},
        {0x00EE, QString(), {}, QStringLiteral("Command16"), QvTr::tr("确认"), QvTr::tr("零点屏蔽值")},
    }; });
}

const QStringList &sampleRates()
{
    // A rate's index in this list is its kSampleRateReg value.
    static const QStringList l = {QStringLiteral("1ksps"),  QStringLiteral("2ksps"),  QStringLiteral("4ksps"), QStringLiteral("5ksps"),
                                  QStringLiteral("10ksps"), QStringLiteral("20ksps"), QStringLiteral("40ksps")};
    return l;
}

QString adStatusText(std::uint8_t low)
{
    // A nonzero status shows as two uppercase hex digits; for example, 10 shows as 0A.
    return low == 0 ? QvTr::tr("AD状态：正常")
                    : QvTr::tr("AD状态异常(8421码6-1位):") + QStringLiteral("%1").arg(low, 2, 16, QLatin1Char('0')).toUpper();
}

int itemValue(const QStringList &items, const QString &text)
{
    // Text not in the list counts as the first item, 0.
    const int i = items.indexOf(text);
    return i < 0 ? 0 : i;
}

const QList<CalCode> &dc32Calibration()
{
    return translatedTable([] {
        // Each entry gives name, caption and operation bytes, then the awaited reply length and
        // time limit in ms, the echo kind and text, and the confirm and failText flags. The
        // single-channel codes also give the op byte that takes the channel.
        QList<CalCode> c = {
            {QStringLiteral("comvi"), QvTr::tr("交直流零点调试"), ops({0x30, 0x0A, 0x52, 0x53}), 8, 5000, Echo::Address,
             QStringLiteral("30 0A =>")},
            {QStringLiteral("Comv"), QvTr::tr("直流平均值零点调"), ops({0x30, 0x1A, 0x52, 0x53}), 8, 13000, Echo::Address,
             QStringLiteral(" CE 0A 31 =>")},
            {QStringLiteral("Comjl"), QvTr::tr("交流有效值零点调"), ops({0x30, 0x2A, 0x52, 0x53}), 8, 13000, Echo::Address,
             QStringLiteral(" CE 0A 31 =>")},
            {QStringLiteral("comzbzj"), QvTr::tr("额定值校正"), ops({0x31, 0x1A, 0x52, 0x53}), 8, 1000, Echo::Address,
             QStringLiteral(" 31 1A=>"), true, true},
            {QStringLiteral("Command10"), QvTr::tr("平均值额定校正"), ops({0x33, 0x1A, 0x52, 0x53}), 8, 3000, Echo::Byte2,
             QStringLiteral(" 33 1A=>"), true, true},
        };
        const QStringList groups{QStringLiteral("1-8"), QStringLiteral("9-16"), QStringLiteral("17-24"), QStringLiteral("25-32")};
        const QStringList names{QStringLiteral("8"), QStringLiteral("16"), QStringLiteral("24"), QStringLiteral("32")};
        // Group g's second op byte is 0xE0 + g, and its names end in 8, 16, 24 or 32. For example,
        // 17-24 is g = 2, so Com24rms sends 0x32 0xE2.
        for (int g = 0; g < 4; ++g)
            c.append({QStringLiteral("Com%1rms").arg(names[g]), groups[g] + QvTr::tr("额定值校正"), ops({0x32, 0xE0 + g, 0x52, 0x53}),
                      8, 1000, Echo::None, {}, false, true});
        for (int g = 0; g < 4; ++g)
            c.append({QStringLiteral("Com%1pjz").arg(names[g]), groups[g] + QvTr::tr("平均值校正"), ops({0x34, 0xE0 + g, 0x52, 0x53}),
                      8, 1000, Echo::None, {}, false, true});
        // These three carry channel position 1: the 0 there is replaced by the typed channel
        // before sending.
        c.append({QStringLiteral("ComOneRange"), QvTr::tr("单路额定值校正"), ops({0x32, 0, 0x52, 0x53}), 8, 1000, Echo::None, {}, false,
                  true, 1});
        c.append({QStringLiteral("ComOneRms"), QvTr::tr("单路有效值校正"), ops({0x36, 0, 0x52, 0x53}), 8, 1000, Echo::None, {}, false,
                  true, 1});
        c.append({QStringLiteral("ComOnepjz"), QvTr::tr("单路平均值校正"), ops({0x34, 0, 0x52, 0x53}), 8, 1000, Echo::None, {}, false,
                  true, 1});
        return c;
    });
}

// ---------------------------------------------------------------------------------------------

std::optional<std::uint8_t> typedChannel(PanelHost &host, int channels)
{
    // Channels count from 1; anything outside 1..channels is refused with a message and no value.
    const Operand channel = wholeOperand(host, QStringLiteral("checkoutsendtxt"), 1, channels);
    if (!channel.value) {
        host.prompter().message(host.window(), Prompter::Icon::Critical, QvTr::tr("错误提示"), channel.refusal);
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*channel.value);
}

QCoro::Task<bool> exchangeShown(PanelHost &host, Shown s)
{
    // The exchange is awaited, so the host's root widget is watched; a reply arriving after it is
    // gone returns false with nothing shown.
    QPointer<ui::Widget> self(host.root());
    Display &display = host.display();
    // The echo is shown before the frame is sent.
    if (!s.echo.isEmpty())
        display.set(s.echo);
    const Request request{.frame = s.frame, .discard = true, .await = s.await, .limitMs = s.limitMs, .accept = Accept::NotEmpty};
    const Reply r = co_await host.bus().exchange(request);
    if (!self)
        co_return false;
    if (r.bytes.isEmpty()) {
        // With no reply, the silence text replaces or follows the display text, and the command
        // fails.
        if (s.silenceReplaces)
            display.set(s.silence);
        else if (!s.silence.isEmpty())
            display.append(s.silence);
        co_return false;
    }
    // The bytes that came, never more than shown: nothing is invented for a short reply.
    const QString shown = showReply(r.bytes.left(s.showAtMost >= 0 ? s.showAtMost : s.await), s.form);
    if (s.replaceText4)
        display.set(shown);
    else
        display.append(shown);
    Counters &c = host.counters();
    // Labfhzj is set to or raised by the reply size, or is otherwise left alone.
    if (s.count == Count::Set)
        c.set(QStringLiteral("Labfhzj"), r.size());
    else if (s.count == Count::Add)
        c.bump(QStringLiteral("Labfhzj"), r.size());
    // A module that refused says why: the exception by its name after the bytes, and no success.
    if (r.failure == Failure::Exception) {
        display.append(QLatin1Char(' ') + r.describe());
        co_return false;
    }
    co_return true;
}

Command calCommand(const QString &name, const QString &caption, QByteArray op, int await, int limitMs, Echo echo,
                   const QString &echoText, const QString &confirm, const QString &silence)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.confirm = confirm;
    // Without a silence text the command is a plain CalFrame. With one, an Action builds the
    // calibration frame itself so a missing reply can show that text.
    if (silence.isEmpty()) {
        c.send = CalFrame{.op = std::move(op), .echo = echo, .echoText = echoText, .await = await, .limitMs = limitMs};
        return c;
    }
    c.send = Action([op, await, limitMs, echo, echoText, silence](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        const auto addr = host.address();
        if (!addr)
            co_return false;
        const QByteArray frame = frame::calibration(*addr, op);
        QString shownEcho;
        // The echo starts with the module address or, for Echo::Byte2, frame byte 2, followed by
        // echoText.
        if (echo != Echo::None)
            shownEcho = decode::blankNumber(echo == Echo::Address ? *addr : std::uint8_t(frame[2])) + echoText;
        const Shown s{.frame = frame, .await = await, .limitMs = limitMs, .echo = shownEcho, .silence = silence};
        co_return co_await exchangeShown(host, s);
    });
    return c;
}

Command shownWrite(const QString &name, const QString &caption, quint16 reg, std::function<std::optional<int>(PanelHost &)> value,
                   int await, int limitMs, const QString &echoText, const QString &confirm, const QString &confirmTitle)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.confirm = confirm;
    c.confirmTitle = confirmTitle;
    c.send = Action([reg, value, await, limitMs, echoText](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        // A refused value sends nothing and fails the command.
        const std::optional<int> v = value(host);
        if (!v)
            co_return false;
        const auto addr = host.address();
        if (!addr)
            co_return false;
        const Shown s{.frame = frame::writeSingle(*addr, reg, static_cast<std::uint16_t>(*v)),
                      .await = await,
                      .limitMs = limitMs,
                      .echo = echoText.isEmpty() ? QString() : decode::blankNumber(*addr) + echoText};
        co_return co_await exchangeShown(host, s);
    });
    return c;
}

Command energyClearPacked(const QString &name)
{
    Command c;
    c.name = name;
    c.caption = QvTr::tr("电量清零");
    c.mode = Mode::Always;
    c.holdsTimer = true;
    c.opensPort = true;
    c.send = Action([](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        const auto addr = host.address();
        if (!addr)
            co_return false;
        // Writes one zero to 0x00E0 with a multiple-register write; the reply is shown packed,
        // replaces the display text and leaves the counter unchanged.
        const Shown s{.frame = frame::writeMultiple(*addr, 0x00E0, {0}),
                      .await = 8,
                      .limitMs = 500,
                      .form = HexForm::Packed,
                      .replaceText4 = true,
                      .count = Count::Keep};
        co_return co_await exchangeShown(host, s);
    });
    return c;
}

QList<ChannelButton> channelButtons(int voltage, int current, int more)
{
    QList<ChannelButton> l;
    // Numbers below 10 are captioned V1..V9, and others by the number alone. With (12, 12, 8) this
    // gives ComV1..ComV12, ComI1..ComI12 captioned 13..24, and ComOne25..ComOne32.
    auto caption = [](int n) { return n < 10 ? QStringLiteral("V%1").arg(n) : QString::number(n); };
    for (int i = 1; i <= voltage; ++i)
        l.append({QStringLiteral("ComV%1").arg(i), caption(i), QString::number(i)});
    for (int i = 1; i <= current; ++i)
        l.append({QStringLiteral("ComI%1").arg(i), caption(voltage + i), QString::number(voltage + i)});
    for (int i = 1; i <= more; ++i) {
        const int n = voltage + current + i;
        l.append({QStringLiteral("ComOne%1").arg(n), caption(n), QString::number(n)});
    }
    return l;
}

void followPort(Panel &p, const QString &toggle)
{
    // Option1 and Option2 are enabled when the port is open and disabled when it closes, applied
    // now and on every openChanged.
    auto apply = [&p](bool open) {
        for (const char *o : {"Option1", "Option2"})
            if (ui::Widget *w = p.control(QLatin1String(o)))
                w->setEnabled(open);
    };
    // The connection is tied to p, so it ends with the panel.
    QObject::connect(&p.bus(), &Bus::openChanged, &p, apply);
    apply(p.bus().isOpen());
    if (auto *b = p.button(toggle))
        QObject::connect(b, &ui::PushButton::clicked, &p, [&p] {
            // The frame has switched the port already: an open port reads, a closed one waits.
            if (p.bus().isOpen())
                p.chooseReading();
            else
                p.chooseDebug();
        });
}

} // namespace qv::dc
