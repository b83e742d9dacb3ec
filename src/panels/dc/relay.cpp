// The single-channel DC power panels with relay and alarm: frmDcPower1Relay (readings in two's
// complement of 10000 counts) and frmDcPower1RelayH (sign and magnitude of 50000 counts). Both
// show voltage, current, power and the two energies, read the alarm parameters back, set them,
// drive the relay pulse and calibrate with the nine-byte single-channel correction. The address
// box Text8(0) readdresses the shared modAddress.
#include "bus/crc.h"
#include "bus/frame.h"
#include "core/prompter.h"
#include "core/session.h"
#include "panels/common/calibration.h"
#include "panels/common/commands.h"
#include "panels/common/controls.h"
#include "panels/common/counters.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/fields.h"
#include "panels/common/panel.h"
#include "panels/dc/common.h"
#include "panels/power/common.h"
#include "panels/registry.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QPointer>
#include <cmath>

namespace qv::dc {

namespace {

const QString kBox = QStringLiteral("checkoutsendtxt");
constexpr int kFailLines = 20; // request lines of failed reads kept in Text4

// The two variants' readings.
struct Variant {
    bool high = false; // the H modules: sign and magnitude, full scale 50000
};

Field reading(const Variant &v, int reg, const QStringList &ranges, const QString &label)
{
    Field f = field(reg, reg + 1, label);
    f.rule = v.high ? Rule::SignMagnitude : Rule::TwosComplement;
    f.sign = true;
    f.ranges = ranges;
    f.divisor = v.high ? 50000 : 10000;
    f.form = Form::Fixed4;
    return f;
}

// Energies: the sign of bit 31 in front of the lower 31 bits x Text1 x Text2 / 1000 / 3600.
Field energy(const Variant &v, int reg, int box, const QString &label)
{
    Field f = field(reg, box, label);
    f.rule = Rule::Energy;
    f.sign = true;
    f.ranges = {kText1, kText2};
    f.divisor = 1000.0 * 3600;
    f.form = v.high ? Form::Fixed3 : Form::Fixed4;
    return f;
}

// A register written from a box: the typed whole number within [0, max], or nullopt with the
// refusal shown.
std::optional<std::uint16_t> typed(PanelHost &host, const QString &box, const QString &what, int max)
{
    auto *e = host.controls().find<ui::LineEdit>(box);
    const QString t = e ? e->text().trimmed() : QString();
    bool whole = false;
    const int n = t.toInt(&whole);
    if (!whole || n < 0 || n > max) {
        host.prompter().message(host.window(), Prompter::Icon::Critical, QvTr::tr("错误提示"),
                                QvTr::tr("%1“%2”无效，请输入0～%3之间的整数！").arg(what, t).arg(max));
        return std::nullopt;
    }
    return std::uint16_t(n);
}

// A module that refused a write says why: the exception by its name after the reply's bytes.
void tellRefusal(PanelHost &host, const Reply &r)
{
    if (r.failure == Failure::Exception)
        host.display().append(QLatin1Char(' ') + r.describe());
}

// Command8 "参数设置": the alarm parameters one register at a time, 8 bytes or 0.5 s each.
Command parameterSet(const Variant &v)
{
    Command c;
    c.name = QStringLiteral("Command8");
    c.caption = QvTr::tr("参数设置");
    c.send = Action([v](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        QPointer<ui::Widget> self(host.root());
        struct Item {
            quint16 reg;
            int box;
            const char *what;
            int max;
        };
        QList<Item> items{{0x012C, 0, QT_TRANSLATE_NOOP("qvbench", "报警参数"), 255}, {0x012D, 1, QT_TRANSLATE_NOOP("qvbench", "报警阀值1"), v.high ? 255 : 65535},
                          {0x012E, 2, QT_TRANSLATE_NOOP("qvbench", "报警阀值2"), v.high ? 255 : 65535}, {0x012F, 3, QT_TRANSLATE_NOOP("qvbench", "报警功能"), 255}};
        if (!v.high)
            items.append({0x0131, 5, QT_TRANSLATE_NOOP("qvbench", "回差"), 255});
        // Every value is checked before the first write: a set is sent whole or not at all.
        QList<std::uint16_t> values;
        for (const Item &i : items) {
            const auto n = typed(host, QStringLiteral("Text7(%1)").arg(i.box), QvTr::tr(i.what), i.max);
            if (!n)
                co_return false;
            values.append(*n);
        }
        const auto addr = host.address();
        if (!addr)
            co_return false;
        bool all = true;
        for (int k = 0; k < items.size(); ++k) {
            const Request write{.frame = frame::writeSingle(*addr, items[k].reg, values[k]),
                                .discard = true,
                                .await = 8,
                                .limitMs = 500,
                                .accept = Accept::NotEmpty};
            const Reply r = co_await host.bus().exchange(write);
            if (!self)
                co_return false;
            host.counters().set(QStringLiteral("Labfhzj"), r.size());
            if (r.size() == 8) {
                const QString shown = showReply(r.bytes, HexForm::LeadingBlank);
                if (k == 0)
                    host.display().set(shown);
                else
                    host.display().append(shown);
            } else {
                all = false;
                if (r.failure == Failure::Exception) {
                    const QString shown = showReply(r.bytes, HexForm::LeadingBlank);
                    if (k == 0)
                        host.display().set(shown);
                    else
                        host.display().append(shown);
                    tellRefusal(host, r);
                }
            }
        }
        co_return all;
    });
    return c;
}

// Command5 "延时设置": 06 01 32 with the delay in Text7(6), 8 bytes or 10 s.
Command delaySet()
{
    Command c;
    c.name = QStringLiteral("Command5");
    c.caption = QvTr::tr("延时设置");
    c.mode = Mode::Always;
    c.send = Action([](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        const auto n = typed(host, QStringLiteral("Text7(6)"), QvTr::tr("延时报警"), 65535);
        if (!n)
            co_return false;
        const auto addr = host.address();
        if (!addr)
            co_return false;
        const Shown s{.frame = frame::writeSingle(*addr, 0x0132, *n), .await = 8, .limitMs = 10000, .echo = QStringLiteral("06 01 32>")};
        co_return co_await exchangeShown(host, s);
    });
    return c;
}

// Command9 "继电器脉冲输出": served by the next poll tick; 0x0130 <- the number in Txtmc (62580
// goes out as FF 00).
Command relayPulse()
{
    Command c;
    c.name = QStringLiteral("Command9");
    c.caption = QvTr::tr("继电器脉冲输出");
    c.mode = Mode::Always;
    c.deferred = true;
    c.send = Action([](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        QPointer<ui::Widget> self(host.root());
        const auto n = typed(host, QStringLiteral("Txtmc"), QvTr::tr("脉冲值"), 65535);
        if (!n)
            co_return false;
        const auto addr = host.address();
        if (!addr)
            co_return false;
        const std::uint16_t value = *n == 62580 ? 0xFF00 : *n;
        const Request write{.frame = frame::writeSingle(*addr, 0x0130, value), .discard = true, .await = 8, .limitMs = 500,
                            .accept = Accept::NotEmpty};
        const Reply r = co_await host.bus().exchange(write);
        if (!self)
            co_return false;
        host.counters().set(QStringLiteral("Labfhzj"), r.size());
        if (r.size() == 8 || r.failure == Failure::Exception)
            host.display().set(showReply(r.bytes, HexForm::LeadingBlank));
        tellRefusal(host, r);
        co_return r.size() == 8 && r.failure != Failure::Exception;
    });
    return c;
}

// Command10 "5799写入": characters 3 and 4 of the model code <- "99".
Command modelWrite()
{
    Command c;
    c.name = QStringLiteral("Command10");
    c.caption = QvTr::tr("5799写入");
    c.send = Action([](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        QPointer<ui::Widget> self(host.root());
        const auto addr = host.address();
        if (!addr)
            co_return false;
        const Request write{.frame = frame::writeMultiple(*addr, 0x0056, {0x3939}), .discard = true, .await = 8, .limitMs = 500,
                            .accept = Accept::NotEmpty};
        const Reply r = co_await host.bus().exchange(write);
        if (!self)
            co_return false;
        host.counters().set(QStringLiteral("Labfhzj"), r.size());
        host.display().set(showReply(r.bytes.left(8), HexForm::Spaced));
        tellRefusal(host, r);
        co_return r.size() == 8 && r.failure != Failure::Exception;
    });
    return c;
}

Command carried(const QString &name, const QString &caption, Mode mode)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.mode = mode;
    return c;
}

Description relayPanel(const Variant &v)
{
    Description d;
    d.name = v.high ? QStringLiteral("frmDcPower1RelayH") : QStringLiteral("frmDcPower1Relay");
    d.caption = v.high ? QString() : QvTr::tr("5771/5799/5797产品测试窗口");
    d.counters.errorCaption = QvTr::tr("通讯错误：");
    d.counters.clearButton = false; // Command9 is the relay pulse here
    d.ranges.boxes = {{kText1, QvTr::tr("电压量程:"), v.high ? QStringLiteral("200") : QStringLiteral("500"), RangeBox::FromVoltage},
                      {kText2, QvTr::tr("电流量程:"), QStringLiteral("20"), RangeBox::FromCurrent}};

    Block first;
    first.count = 9;
    first.limitMs = 300;
    first.storeAtLeast = 23;
    first.fields = {reading(v, 0, {kText1}, QvTr::tr("直流电压:")), reading(v, 1, {kText2}, QvTr::tr("直流电流：")),
                   reading(v, 2, {kText1, kText2}, QvTr::tr("直流功率：")), energy(v, 3, 4, QvTr::tr("正向电度：")),
                   energy(v, 5, 5, QvTr::tr("反向电度："))};
    Block params;
    params.start = 0x012C;
    params.count = v.high ? 5 : 6;
    params.limitMs = 300;
    params.accept = Accept::AtLeast;
    params.successCounter = QString(); // not counted either way
    const QStringList labels{QvTr::tr("报警参数"), QvTr::tr("报警阀值1"), QvTr::tr("报警阀值2"),
                             QvTr::tr("报警功能"), QvTr::tr("脉冲值"),   QvTr::tr("回差")};
    for (int r = 0; r < params.count; ++r) {
        Field f = field(r, r, labels[r]);
        f.array = QStringLiteral("Text7");
        f.divisor = 1;
        f.form = Form::Integer;
        params.fields.append(f);
    }
    d.blocks = {first, params};
    if (!v.high)
        d.extraBoxes = {{6, QvTr::tr("延时报警"), QStringLiteral("Text7")}};
    d.debugBox = NoDebugBox{};
    d.inputs = {{QStringLiteral("Txtmc"), QvTr::tr("脉冲值"), QStringLiteral("20")}};
    d.commands = {
        parameterSet(v),
    };
    if (!v.high)
        d.commands.append(delaySet());
    d.commands += {
        relayPulse(),
        modelWrite(),
        power::writeRanges(QStringLiteral("Command7"), QvTr::tr("量程写入"), 0x0053, 0x00F3),
        power::clearEnergy(0x0080),
        calCommand(QStringLiteral("comi"), QvTr::tr("交流零点调试"), ops({0x0A, 0x30, 0x52, 0x53}), 18, 10000, Echo::None, {}),
        calCommand(QStringLiteral("Comv"), QvTr::tr("直流零点调试"), ops({0x0A, 0x31, 0x52, 0x53}), 18, 10000, Echo::None, {}),
        calCommand(QStringLiteral("comzbzj"), QvTr::tr("额定值校准"), ops({0x0A, 0x37, 0x52, 0x53}), 18, 8000, Echo::None, {},
                   QvTr::tr("你确定要置标准数吗？按ENTER确认")),
        carried(QStringLiteral("Comajfw"), QvTr::tr("产品复位"), Mode::Debug),
    };
    for (Command &c : d.commands)
        if (c.name == QLatin1String("comzbzj"))
            c.confirmTitle = QvTr::tr("产品复位");
    if (v.high)
        d.commands.append(carried(QStringLiteral("ComHide"), QvTr::tr("隐藏调试窗口"), Mode::Always));
    LinearPoints hold;
    hold.check = LinearPoints::Hold; // the check itself is the window's own (voltage, current, power)
    d.linear = hold;
    if (v.high) {
        d.notes = {QvTr::tr("报警功能：0-关闭；1-下限报警；2-上限报警；3-上下限报警;4-区域"), QvTr::tr("报警阀值设置为量程的%比; "),
                   QvTr::tr("报警功能1-4时阀值设置为1-120(对应量程1-120%); "),
                   QvTr::tr("报警参数;7电压 8电流,其它对应说明书寄存器； ")};
    } else {
        d.notes = {QvTr::tr("报警功能：0-关闭；1-下限报警；2-上限报警；3-上下限报警;4-区域;"),
                   QvTr::tr("特殊报警功能：5-下限报警；6-上限报警；7-上下限报警;8-区域"),
                   QvTr::tr("报警阀值设置为量程的%比关系; "),
                   QvTr::tr("报警功能1-4时阀值设置为1-120(对应量程1-120%); "),
                   QvTr::tr("5-8时阀值为1-1200(对应量程0.1-120%); "),
                   QvTr::tr("报警参数;7电压 8电流,其它对应说明书寄存器； "),
                   QvTr::tr("延时报警;1 代表持续 100ms")};
    }
    return d;
}

} // namespace

// The nine-byte correction frame: address, 0xCE, 0x1A, the channel code, the CRC of these four
// bytes (low byte first), then the three value bytes.
QByteArray relayCorrectionFrame(std::uint8_t address, std::uint8_t code, const QByteArray &value)
{
    QByteArray f;
    f.append(char(address));
    f.append(char(0xCE));
    f.append(char(0x1A));
    f.append(char(code));
    return withCrc(f) + value;
}

namespace {

// A subclass because a failed read logs its request in Text4 (handleBlock), the check is its own
// (decodeBlock) and 单路校正 sends the nine-byte relay frame (correct); the address box is its own too.
class RelayPanel final : public Panel {
public:
    RelayPanel(Context &ctx, Variant v) : Panel(ctx, relayPanel(v))
    {
        if (auto *l = find<ui::Label>(QStringLiteral("Label16")))
            l->setText(QvTr::tr("通讯次数："));
        // The parameter boxes are typed into (the poll shows what the module holds).
        const QStringList defaults{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("80"), QStringLiteral("1"),
                                   QString(),           QStringLiteral("20"), QStringLiteral("1")};
        for (int i = 0; i < (v.high ? 5 : 7); ++i)
            if (auto *e = find<ui::LineEdit>(QStringLiteral("Text7(%1)").arg(i))) {
                e->setReadOnly(i == 4);
                e->setText(defaults[i]);
            }
        buildDebugSet();
        buildAddressBox();
        addNote(QvTr::tr("继电器状态："));
        // Reading mode also disables the single-channel correction, which only the code buttons enable.
        connect(find<ui::RadioButton>(QStringLiteral("Option2")), &ui::RadioButton::toggled, this, [this](bool on) {
            if (on)
                button(QStringLiteral("Comfzjz"))->setEnabled(false);
        });
    }

protected:
    bool handleBlock(int index, const Block &b, const Reply &r) override
    {
        if (index == 1) {
            // A short parameter reply leaves Text7 as it is and is not counted.
            if (r.ok)
                return Panel::handleBlock(index, b, r);
            return true;
        }
        if (r.ok)
            return Panel::handleBlock(index, b, r);
        if (const QByteArray kept = b.keptData(r); !kept.isEmpty())
            store().store(kept);
        // The read request in decimal, one line per failed read; the last lines are kept.
        QString line;
        const auto addr = address(false);
        if (addr)
            for (char c : frame::readHolding(*addr, b.start, b.count))
                line += decode::blankNumber(std::uint8_t(c));
        QStringList lines = text4().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.append(line);
        while (lines.size() > kFailLines)
            lines.removeFirst();
        setText4(lines.join(QLatin1Char('\n')));
        counters().error();
        return true;
    }

    void decodeBlock(int index) override
    {
        auto *check = find<ui::CheckBox>(QStringLiteral("CheAutodata"));
        if (index != 0 || !check || !check->isChecked()) {
            Panel::decodeBlock(index);
            return;
        }
        autoCheck();
        // The energies are shown as usual.
        for (const Field &f : block(0).fields)
            if (f.rule == Rule::Energy)
                applyField(f);
    }

    QCoro::Task<void> correct() override;

private:
    void autoCheck();
    void buildDebugSet();
    void buildAddressBox();
    void refuseCode()
    {
        m_prompter.message(window(), Prompter::Icon::Critical, QvTr::tr("错误提示"), QvTr::tr("请在校验值栏内输入准确的校验值！"));
    }
};

void RelayPanel::buildDebugSet()
{
    auto *row = new ui::HBoxLayout;
    row->addWidget(new ui::Label(QvTr::tr("调试命令发送框:"), this));
    auto *box = new ui::LineEdit(QStringLiteral("75"), this);
    box->setObjectName(kBox);
    box->setMaximumWidth(110);
    controls().add(box);
    model().setInputCaption(kBox, QvTr::tr("调试命令发送框:"));
    row->addWidget(box);
    auto *single = new ui::PushButton(QvTr::tr("单路校正"), this);
    single->setObjectName(QStringLiteral("Comfzjz"));
    controls().add(single);
    single->setEnabled(false);
    row->addWidget(single);
    connect(single, &ui::PushButton::clicked, this, [this] { correct(); });

    auto *set = new ui::GroupBox(QvTr::tr("调试命令集"), this);
    set->setObjectName(QStringLiteral("FraDebugSet"));
    controls().add(set, Mode::Debug);
    set->setEnabled(!readingMode());
    auto *h = new ui::HBoxLayout(set);
    auto code = [&](const QString &name, const QString &caption, const QString &value) {
        auto *b = new ui::PushButton(caption, set);
        b->setObjectName(name);
        controls().add(b);
        h->addWidget(b);
        connect(b, &ui::PushButton::clicked, this, [this, value] {
            find<ui::LineEdit>(kBox)->setText(value);
            button(QStringLiteral("Comfzjz"))->setEnabled(true);
        });
    };
    code(QStringLiteral("Com54"), QStringLiteral("U"), QStringLiteral("75"));
    code(QStringLiteral("Com57"), QStringLiteral("I"), QStringLiteral("6c"));
    auto *unity = new ui::PushButton(QStringLiteral("40 00 00"), set);
    unity->setObjectName(QStringLiteral("Com40"));
    controls().add(unity);
    h->addWidget(unity);
    connect(unity, &ui::PushButton::clicked, this, [this] {
        auto *e = find<ui::LineEdit>(kBox);
        if (e->text().size() == 2)
            e->setText(e->text() + QStringLiteral("400000"));
        else
            m_prompter.message(window(), Prompter::Icon::Information, QvTr::tr("输入提示！"),
                               QvTr::tr("文本框中字符有错或已经输入“400000”！"));
    });
    row->addWidget(set);
    row->addStretch(1);
    extraArea()->addLayout(row);
}

void RelayPanel::buildAddressBox()
{
    auto *row = new ui::HBoxLayout;
    row->addWidget(new ui::Label(QvTr::tr("地址:"), this));
    // It shows the address the panel was opened for.
    const auto current = address(false);
    auto *e = new ui::LineEdit(current ? QString::number(*current) : QStringLiteral("1"), this);
    e->setObjectName(QStringLiteral("Text8(0)"));
    e->setMaximumWidth(60);
    controls().add(e);
    row->addWidget(e);
    row->addStretch(1);
    extraArea()->addLayout(row);
    // The typed number becomes modAddress, and with it the address of every later frame of every
    // window; a text that is no address leaves modAddress as it was.
    connect(e, &ui::LineEdit::textEdited, this, [this](const QString &t) {
        const AddressResult a = parseAddress(t);
        if (a.address)
            m_session.modAddress = QString::number(*a.address);
    });
}

QCoro::Task<void> RelayPanel::correct()
{
    // What it sends is named after the button, as every command's exchanges are.
    const Bus::OriginScope origin(m_bus, QStringLiteral("Comfzjz"));
    QPointer<RelayPanel> self(this);
    auto *boxEdit = find<ui::LineEdit>(kBox);
    const QString t = boxEdit->text();
    if (t.size() != 2 && t.size() != 8) {
        refuseCode();
        co_return;
    }
    const QString low = t.toLower();
    QString code, digits;
    if (low == QLatin1String("75") || low == QLatin1String("6c")) {
        const bool voltage = low == QLatin1String("75");
        code = low;
        digits = calib::VItoverifyhex(m_prompter, window(), shown(QStringLiteral("Text3(%1)").arg(voltage ? 1 : 2)), find<ui::LineEdit>(voltage ? kText1 : kText2)->text());
        if (!self)
            co_return;
    } else if (t.size() == 8) {
        code = low.left(2);
        digits = low.mid(2, 6);
    } else {
        // A two-character box names no channel but the voltage (75) and the current (6c).
        refuseCode();
        co_return;
    }
    if (digits == QLatin1String("0"))
        co_return;
    std::uint8_t c = 0;
    QByteArray value;
    bool good = decode::parseHexByte(code, &c) && digits.size() == 6;
    for (int i = 0; good && i < 3; ++i) {
        std::uint8_t b = 0;
        good = decode::parseHexByte(digits.mid(2 * i, 2), &b);
        value.append(char(b));
    }
    if (!good) {
        refuseCode();
        co_return;
    }
    // The box keeps the channel code alone.
    if (t.size() == 8)
        boxEdit->setText(t.left(2));
    const auto addr = address();
    if (!addr)
        co_return;
    const Request request{.frame = relayCorrectionFrame(*addr, c, value), .discard = true, .await = 8, .limitMs = 8000,
                          .accept = Accept::NotEmpty};
    const Reply r = co_await m_bus.exchange(request);
    if (!self)
        co_return;
    counters().set(QStringLiteral("Labfhzj"), r.size());
    if (!r.bytes.isEmpty())
        setText4(showReply(r.bytes.left(8), HexForm::LeadingBlank));
    tellRefusal(*this, r);
    emit commandFinished(QStringLiteral("Comfzjz"));
}

// The automatic check: the voltage within 0.16 % of the voltage range of its point, the current
// within 0.9 % of the current range (0.6 % when its ratio lies from 0.08 to 0.12), the power
// within 0.9 % of the product of both ranges around the product of both points.
void RelayPanel::autoCheck()
{
    for (const QString &name : {kText1, kText2}) {
        auto *e = find<ui::LineEdit>(name);
        if (e->text().isEmpty() || decode::val(e->text()) == 0)
            e->setText(QStringLiteral("1"));
    }
    const double vr = number(kText1), ir = number(kText2);
    const QList<Field> fields = block(0).fields;
    const NumberLookup lookup = [this](const QString &n) { return number(n); };
    const QString tv = decodeField(fields[0], store(), lookup).text;
    const QString ti = decodeField(fields[1], store(), lookup).text;
    const QString tp = decodeField(fields[2], store(), lookup).text;
    const double v = decode::val(tv), i = decode::val(ti), w = decode::val(tp);
    const QString pv = calib::voltagePoint(v, vr), pi = calib::currentPoint(i, ir);
    auto *volt = find<ui::ComboBox>(QStringLiteral("ComVolt"));
    auto *curr = find<ui::ComboBox>(QStringLiteral("ComCurren"));
    volt->setCurrentIndex(volt->findText(pv));
    curr->setCurrentIndex(curr->findText(pi));
    const double ratio = ir != 0 ? i / ir : 0;
    const double ti9 = (ratio >= 0.08 && ratio <= 0.12 ? 0.6 : 0.9) / 100 * ir;
    const double expectedV = vr * decode::val(pv) / 100, expectedI = ir * decode::val(pi) / 100;
    const bool okV = std::abs(v - expectedV) <= 0.16 / 100 * vr;
    const bool okI = std::abs(i - expectedI) <= ti9;
    const bool okP = std::abs(w - expectedV * expectedI) <= 0.9 / 100 * vr * ir;
    auto mark = [this](const Field &f, const QString &text, bool pass) {
        setShown(f.boxName(), pass ? text : text + QvTr::tr("超标"), pass ? QColor(Qt::black) : QColor(Qt::red));
    };
    mark(fields[0], tv, okV);
    mark(fields[1], ti, okI);
    mark(fields[2], tp, okP);
}

} // namespace

void registerRelayPanels()
{
    registerPanel(QStringLiteral("frmDcPower1Relay"), [](Context &ctx) -> Panel * { return new RelayPanel(ctx, Variant{false}); });
    registerPanel(QStringLiteral("frmDcPower1RelayH"), [](Context &ctx) -> Panel * { return new RelayPanel(ctx, Variant{true}); });
}

} // namespace qv::dc
