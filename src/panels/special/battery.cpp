// The battery-string monitor panel frmBattery24: the 24-cell and the 54-cell layouts chosen
// with Option1/Option2, the current range read and written, the module's baud rate changed.
#include "bus/frame.h"
#include "core/prompter.h"
#include "panels/common/commands.h"
#include "panels/common/counters.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/panel.h"
#include "panels/registry.h"
#include "panels/special/common.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QPointer>
#include <cmath>

namespace qv::special {
namespace {

const QString kRangeBox = QStringLiteral("Txt_Currnet");
// The range register holds the current range in units of 10 A: the read shows it times 10 and
// the write sends the typed range divided by 10.
constexpr int kRangeUnit = 10;

struct Layout {
    quint16 start;
    quint16 count;
    int limitMs;
    quint16 range;
    quint16 baud;
};
const Layout k24{0x01FF, 28, 1000, 0x5006, 0x1016};
const Layout k54{0x0200, 58, 900, 0x17F9, 0x14F9};

// The cell voltages in mV, signed, from register 4 of the block into Text3(5) on.
QList<Field> cells(int n)
{
    Field cell = field(4, 5, {});
    cell.rule = Rule::TwosComplement;
    cell.divisor = 1000;
    cell.form = Form::Fixed4;
    cell.sign = true;
    cell.unit = QStringLiteral("V");
    return series(cell, n, QvTr::tr("第%1节电压:"));
}

Field plain(int reg, int box, double divisor, const QString &label)
{
    Field f = field(reg, box, label);
    f.divisor = divisor;
    return f;
}

Field signedField(int reg, int box, double divisor, const QString &label)
{
    Field f = plain(reg, box, divisor, label);
    f.rule = Rule::TwosComplement;
    f.form = Form::Fixed4;
    f.sign = true;
    return f;
}

QString kTemp2() { return QvTr::tr("电池组温度2:"); }
QString kTotal() { return QvTr::tr("总电压:"); }
QString kCurrent() { return QvTr::tr("电池组电流:"); }
QString kTemp1() { return QvTr::tr("电池组温度1:"); }

Block block24()
{
    Block b;
    b.start = k24.start;
    b.count = k24.count;
    b.limitMs = k24.limitMs;
    b.clearText4 = true;
    b.storeAtLeast = 5 + 2 * k24.count;
    b.fields = QList<Field>{signedField(0, 1, 100, kTemp2()), plain(1, 2, 100, kTotal()), signedField(2, 3, 10, kCurrent()),
                            plain(3, 4, 100, kTemp1())}
        + cells(24);
    return b;
}

Block block54()
{
    Block b;
    b.start = k54.start;
    b.count = k54.count;
    b.limitMs = k54.limitMs;
    b.clearText4 = true;
    b.storeAtLeast = 5 + 2 * k54.count;
    b.fields = QList<Field>{plain(0, 4, 100, kTemp1()), plain(1, 1, 100, kTemp2()), plain(2, 3, 100, kCurrent()), plain(3, 2, 10, kTotal())}
        + cells(54);
    return b;
}

// A subclass because Option1/Option2 choose the 24- or 54-cell layout of the poll's read (block() override)
// and show cells 25-54 with it; the baud-rate options are its own.
class BatteryPanel final : public Panel {
public:
    BatteryPanel(Context &ctx, Description d) : Panel(ctx, std::move(d))
    {
        // Cells 25-54 in their own frame, shown with the 54-cell layout only.
        m_frame54 = new ui::GroupBox(QvTr::tr("25到54节电压"));
        m_frame54->setObjectName(QStringLiteral("Frame54"));
        controls().add(m_frame54);
        auto *g = new ui::GridLayout(m_frame54);
        for (int cell = 25; cell <= 54; ++cell) {
            const int i = cell - 25;
            g->addWidget(new ui::Label(QvTr::tr("第%1节电压:").arg(cell), m_frame54), i / 4, 2 * (i % 4));
            auto *e = new ui::LineEdit(m_frame54);
            e->setReadOnly(true);
            e->setObjectName(QStringLiteral("Text3(%1)").arg(cell + 4));
            model().addReading(e->objectName(), QvTr::tr("第%1节电压:").arg(cell), QStringLiteral("V"));
            controls().add(e);
            g->addWidget(e, i / 4, 2 * (i % 4) + 1);
        }
        extraArea()->addWidget(m_frame54);

        auto *baud = new ui::GroupBox;
        auto *h = new ui::HBoxLayout(baud);
        h->addWidget(new ui::Label(QvTr::tr("波特率修改:"), baud));
        const char *captions[] = {"2400bps", "4800bps", "9600bps", "19200bps"};
        for (int i = 0; i < 4; ++i) {
            auto *o = new ui::RadioButton(QString::fromLatin1(captions[i]), baud);
            o->setObjectName(QStringLiteral("Option%1").arg(i + 3));
            controls().add(o);
            h->addWidget(o);
        }
        h->addStretch(1);
        extraArea()->addWidget(baud);

        auto *o2 = find<ui::RadioButton>(QStringLiteral("Option2"));
        connect(o2, &ui::RadioButton::toggled, this, [this](bool on) { m_frame54->setVisible(on); });
        m_frame54->setVisible(o2->isChecked());
    }

    bool layout54() const { return find<ui::RadioButton>(QStringLiteral("Option2"))->isChecked(); }
    const Layout &layout() const { return layout54() ? k54 : k24; }

    // The baud-rate code of the selected option: 1 2400, 2 4800, 3 9600, 4 19200; 0 for none.
    int baudCode() const
    {
        for (int i = 0; i < 4; ++i)
            if (find<ui::RadioButton>(QStringLiteral("Option%1").arg(i + 3))->isChecked())
                return i + 1;
        return 0;
    }

protected:
    Block block(int index) const override { return index == 0 && layout54() ? block54() : Panel::block(index); }

private:
    ui::GroupBox *m_frame54 = nullptr;
};

BatteryPanel &batteryOf(CommandRunner &run) { return static_cast<BatteryPanel &>(*run.host().root()); }

// Command5 "量程读取": the range register, shown times 10.
Command rangeRead()
{
    Command c;
    c.name = QStringLiteral("Command5");
    c.caption = QvTr::tr("量程读取");
    c.mode = Mode::Always;
    c.deferred = true;
    c.send = Action([](CommandRunner &run) -> QCoro::Task<bool> {
        BatteryPanel &p = batteryOf(run);
        QPointer<ui::Widget> self(&p);
        p.setText4({});
        const auto addr = p.address();
        if (!addr)
            co_return false;
        const Request read{.frame = frame::readHolding(*addr, p.layout().range, 1), .discard = true, .await = 7, .limitMs = 1000};
        const Reply r = co_await p.bus().exchange(read);
        if (!self)
            co_return false;
        if (!r.ok) {
            p.setText4(QvTr::tr("Error! 通讯错误 "));
            p.counters().error();
            co_return false;
        }
        auto *box = p.find<ui::LineEdit>(kRangeBox);
        setBoxText(box, QString::number(decode::magnitude(std::uint8_t(r.bytes[3]), std::uint8_t(r.bytes[4])) * kRangeUnit));
        box->setTextColor(Qt::black);
        p.counters().bump(p.counters().traffic());
        co_return true;
    });
    return c;
}

// Command7 "写入量程": the typed range in units of 10 A; a range that is not a whole multiple
// of 10 A from 10 to 327670 A cannot be held by the register and is refused.
Command rangeWrite()
{
    Command c;
    c.name = QStringLiteral("Command7");
    c.caption = QvTr::tr("写入量程");
    c.mode = Mode::Always;
    c.deferred = true;
    c.confirm = QvTr::tr("你确定要写入吗？按ENTER确认");
    c.confirmTitle = QvTr::tr("量程写入");
    c.send = Action([](CommandRunner &run) -> QCoro::Task<bool> {
        BatteryPanel &p = batteryOf(run);
        const QString typed = p.find<ui::LineEdit>(kRangeBox)->text().trimmed();
        bool number = false;
        const double range = typed.toDouble(&number);
        const double units = range / kRangeUnit;
        if (!number || units < 1 || units > 32767 || units != std::floor(units)) {
            p.prompter().message(p.window(), Prompter::Icon::Information, QvTr::tr("量程写入"),
                                 QvTr::tr("“实际量程”须为10的整数倍（10～327670），请重新输入！"));
            co_return false;
        }
        const auto addr = p.address();
        if (!addr)
            co_return false;
        const QByteArray request = frame::writeSingle(*addr, p.layout().range, std::uint16_t(units));
        co_return co_await loggedExchange(p, request, decode::blankNumber(*addr) + QStringLiteral(" 50 06 =>"), 8, 13000);
    });
    return c;
}

// Command4 "修改": the module's baud-rate code; the panel's own port settings stay.
Command baudChange()
{
    Command c;
    c.name = QStringLiteral("Command4");
    c.caption = QvTr::tr("修改");
    c.mode = Mode::Always;
    c.deferred = true;
    c.confirm = QvTr::tr("你确定要修改波特率吗？按ENTER确认");
    c.confirmTitle = QvTr::tr("波特率修改");
    c.send = Action([](CommandRunner &run) -> QCoro::Task<bool> {
        BatteryPanel &p = batteryOf(run);
        const int code = p.baudCode();
        if (code == 0) {
            // Code 0 names no baud rate: the module could no longer be reached.
            p.prompter().message(p.window(), Prompter::Icon::Information, QvTr::tr("波特率修改"), QvTr::tr("请先选择要修改的波特率！"));
            co_return false;
        }
        const auto addr = p.address();
        if (!addr)
            co_return false;
        const QByteArray request = frame::writeSingle(*addr, p.layout().baud, std::uint16_t(code));
        co_return co_await loggedExchange(p, request, decode::blankNumber(*addr) + QStringLiteral(" 10 16 =>"), 8, 13000);
    });
    return c;
}

Description battery24()
{
    Description d;
    d.name = QStringLiteral("frmBattery24");
    d.caption = QvTr::tr("QV-51751 24路电池巡检仪测试窗口");
    d.modes.frame = QvTr::tr("读型号数据");
    d.modes.reading = QvTr::tr("51851 54路巡检仪");
    d.modes.debug = QvTr::tr("51751 24路巡检仪");
    d.modes.bothPoll = true;
    d.modes.start = ModeSection::Debug; // Option1, the 24-cell layout
    d.ranges.boxes = {{kRangeBox, QvTr::tr("实际量程:"), QStringLiteral("200"), RangeBox::FromCurrent}};
    d.ranges.notes = {QvTr::tr("注:量程参数请对照产品标签上的输入量程填入")};
    d.blocks = {block24()};
    d.debugBox = NoDebugBox{};
    // In the order the poll tick serves them.
    d.commands = {rangeWrite(), rangeRead(), baudChange()};
    // The period controls are carried but do nothing on this window.
    d.loadOff = {QStringLiteral("Check1"), QStringLiteral("Text6")};
    return d;
}

Panel *makeBattery(Context &ctx) { return new BatteryPanel(ctx, battery24()); }

} // namespace

void registerBatteryPanels() { registerPanel(QStringLiteral("frmBattery24"), makeBattery); }

} // namespace qv::special
