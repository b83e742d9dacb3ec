// The AC voltage/current acquisition panels: frmAc6, frmAc14, frmAc16A, frmAc24, frmAc24H.
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "panels/ac/common.h"
#include "panels/common/commands.h"
#include "panels/common/counters.h"
#include "panels/common/display.h"
#include "panels/common/panel.h"
#include "panels/registry.h"
#include "base/tr.h"
#include <QPointer>

namespace qv::ac {
namespace {

QString kFirstBoxHint() { return QvTr::tr("根据产品标签在量程框中输入实际量程值"); }
QString kHarmonicNote() { return QvTr::tr("以上测量的谐波为每个通道的谐波总含量"); }
QString kHarmonicError() { return QvTr::tr("Error! 谐波读取通讯错误 "); }

// The range boxes of the two channel groups, Text1(0) and Text1(1), 10000 until changed.
QList<RangeBox> groupRanges(const QString &first, const QString &second, RangeBox::Load firstLoad = RangeBox::Keep,
                            RangeBox::Load secondLoad = RangeBox::Keep)
{
    // Each range box starts at 10000 and keeps its typed value unless a load mode is passed;
    // frmAc16A passes FromVoltage and FromCurrent for its two groups.
    return {{QStringLiteral("Text1(0)"), first, QStringLiteral("10000"), firstLoad},
            {QStringLiteral("Text1(1)"), second, QStringLiteral("10000"), secondLoad}};
}

// The harmonic contents of n channels at 0x023C, read 50 ms after the first block, in 0.01 %.
Block harmonics(int n, const QString &label)
{
    // The block always reads 24 registers from 0x023C, whatever n is. frmAc16A (n = 16) leaves the
    // last eight unshown, and frmAc24H (n = 24) uses them all.
    Block b;
    b.start = 0x023C;
    b.count = 24;
    // The block waits 50 ms after the first block before its request goes out.
    b.pauseBeforeMs = 50;
    // A failed harmonic read shows this text instead of the values.
    b.failure.text = kHarmonicError();
    b.fields = series(hundredths(0, 33, {}), n, label);
    return b;
}

// Channel magnitudes of two range groups: first half scaled by Text1(0), second by Text1(1).
QList<Field> channels(int n, const QString &label)
{
    // Integer halving splits the channels into two range groups. For n = 14, half = 7: fields 1-7
    // are scaled by Text1(0) and 8-14 by Text1(1). An odd n would give the extra channel to the
    // second group (n - half).
    const int half = n / 2;
    return series(scaled(0, 1, QStringLiteral("Text1(0)"), {}), half, label, 1)
        + series(scaled(half, half + 1, QStringLiteral("Text1(1)"), {}), n - half, label, half + 1);
}

// Command8 of frmAc6: re-declares the module as a three-phase power module, "6159" into
// 0x0056-0x0057, the last four characters of the model code 566159.
Command rewriteModel()
{
    // Unlike the other commands of the panel, this one is written in code because it writes ASCII
    // bytes, not calibration opcodes.
    Command c;
    c.name = QStringLiteral("Command8");
    c.caption = QvTr::tr("修改566159");
    // Mode::Always keeps the button usable outside debug mode, so the model can be rewritten while
    // reading.
    c.mode = Mode::Always;
    c.send = Action([](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        // The panel may be closed while the exchange is awaited; the guard stops the reply from
        // touching a destroyed window.
        QPointer<ui::Widget> self(host.root());
        const auto addr = host.address();
        // Without a framable address nothing is sent and the command counts as failed.
        if (!addr)
            co_return false;
        // Stale input is kept here. The reply must be exactly 8 bytes within 500 ms to count as
        // success.
        const Request write{.frame = frame::writeMultipleBytes(*addr, 0x0056, QByteArrayLiteral("6159")),
                            .discard = false,
                            .await = 8,
                            .limitMs = 500,
                            .accept = Accept::Exactly};
        const Reply r = co_await host.bus().exchange(write);
        if (!self)
            co_return false;
        // The reply count is set even when the write failed, so a short or empty reply shows its
        // length.
        host.counters().set(QStringLiteral("Labfhzj"), r.size());
        // A good reply is shown as hex. A module exception shows its reason. A timeout or other
        // failure leaves the display as it was.
        if (r.ok)
            host.display().set(hexlog::leadingBlank(r.bytes));
        else if (r.failure == Failure::Exception)
            host.display().set(r.describe()); // the module refused it: why
        co_return r.ok;
    });
    return c;
}

Description ac6()
{
    Description d;
    d.name = QStringLiteral("frmAc6");
    d.caption = QvTr::tr("QV-56609/56607/56601 6路交流采集模块产品测试窗口");
    d.counters.traffic = Counter::Label16;
    // Channels 1-3 are voltages scaled by Text1 (default 250). Channels 4-6 are currents scaled by
    // Text2 (default 5).
    d.ranges.boxes = {{QStringLiteral("Text1"), QvTr::tr("1－3量程:"), QStringLiteral("250"), RangeBox::FromVoltage},
                {QStringLiteral("Text2"), QvTr::tr("4－6量程:"), QStringLiteral("5"), RangeBox::FromCurrent}};
    d.ranges.unit = QStringLiteral("V/A");
    d.ranges.notes = {kRangeHint()};
    Block a;
    a.start = 0x0000;
    a.count = 7;
    a.limitMs = 300;
    a.fields = QList<Field>{scaled(0, 0, QStringLiteral("Text1"), QStringLiteral("Ua:")),
                            scaled(1, 1, QStringLiteral("Text1"), QStringLiteral("Ub:")),
                            scaled(2, 2, QStringLiteral("Text1"), QStringLiteral("Uc:")),
                            scaled(3, 3, QStringLiteral("Text2"), QStringLiteral("Ia:")),
                            scaled(4, 4, QStringLiteral("Text2"), QStringLiteral("Ib:")),
                            scaled(5, 5, QStringLiteral("Text2"), QStringLiteral("Ic:")),
                            hundredths(6, 6, QvTr::tr("频率:"))};
    // Units go by field index: 0-2 are V, 3-5 are A, 6 is Hz (the frequency in hundredths).
    for (int k = 0; k < 7; ++k)
        a.fields[k].unit = k < 3 ? QStringLiteral("V") : k < 6 ? QStringLiteral("A") : QStringLiteral("Hz");
    d.blocks = {a};
    // Text4 is emptied on each poll tick, so it shows only the latest output.
    d.clearText4EachTick = true;
    OpCodeBox box;
    box.single = {6, 500, HexForm::LeadingBlank, false};
    const QStringList captions{"Ua", "Ub", "Uc", "Ia", "Ib", "Ic"};
    for (int k = 0; k < 6; ++k) {
        // The opcode of channel k is 0x6C + 3k in upper-case hex. k = 0 gives "6C", k = 1 gives
        // "6F", and k = 5 gives "7B". Every value is two digits, so the padding never applies. The
        // button is then named Com6C, Com6F and so on.
        const QString code = QStringLiteral("%1").arg(0x6C + 3 * k, 2, 16).toUpper();
        // Each code entry is tied to its channel index and to the range box that scales it: Text1
        // for voltages, Text2 for currents.
        box.codes.append({QStringLiteral("Com") + code, captions[k], code, k, k < 3 ? QStringLiteral("Text1") : QStringLiteral("Text2")});
    }
    d.debugBox = box;
    // No power-factor boxes here: the phase codes are typed with "相位手动".
    d.phase = PhaseSection{};
    d.commands = {
        cmd(QStringLiteral("comi"), QvTr::tr("零点调试"), ops({0x0A, 0x30, 0x52, 0x53}), Echo::Byte2, QStringLiteral(" 0A 30 =>"), 16,
            10000),
        cmd(QStringLiteral("Comv"), QvTr::tr("交直流电压零点调试"), ops({0x0A, 0x31, 0x52, 0x53}), Echo::Address,
            QStringLiteral(" CE 0A 31 =>"), 22, 8000),
        cmd(QStringLiteral("comzbzj"), QvTr::tr("额定值校正"), ops({0x1A, 0x31, 0x52, 0x53}), Echo::Address, QStringLiteral(" 0A 37 =>"),
            16, 10000, HexForm::LeadingBlank, true, kRated()),
        cmd(QStringLiteral("Command7"), QvTr::tr("置初始相位值"), ops({0x2A, 0x18, 0x18, 0x18}), Echo::None, {}, 6, 500),
        rewriteModel(),
    };
    d.notes = {QvTr::tr("三路电压电流组合产品可当三路功率产品测量显示，请把产品软件型号改为566159")};
    LinearPoints linear;
    linear.check = LinearPoints::Ac;
    // The fields are taken after the unit loop, so the linear-point copies carry their V and A
    // units.
    linear.voltages = a.fields.mid(0, 3);
    linear.currents = a.fields.mid(3, 3);
    d.linear = linear;
    return d;
}

Description ac14()
{
    Description d;
    d.name = QStringLiteral("frmAc14");
    d.caption = QvTr::tr("QV-56951 14路产品测试窗口");
    d.ranges.boxes = groupRanges(QvTr::tr("1-7路量程:"), QvTr::tr("8-14路量程:"));
    d.ranges.notes = {kRangeHint()};
    Block a;
    a.start = 0x0000;
    // 21 registers hold 14 channel magnitudes (registers 0-13) and seven frequencies (14-20).
    a.count = 21;
    a.clearText4 = true;
    // The frequency series starts at register 14, right after the 14 channels.
    a.fields = channels(14, QStringLiteral("D%1:")) + series(hundredths(14, 15, {}), 7, QvTr::tr("频率%1:"));
    Block b;
    b.start = 0x0024;
    b.count = 13;
    b.pauseBeforeMs = 50;
    b.clearText4 = true;
    // Fourteen signed value boxes from a 13-register block: the fourteenth has no register in
    // this reply and stays blank.
    b.fields = series(signedScaled(0, 22, {QStringLiteral("Text1(0)")}, {}), 7, QStringLiteral("%1:"), 22)
        + series(signedScaled(7, 29, {QStringLiteral("Text1(1)")}, {}), 7, QStringLiteral("%1:"), 29);
    d.blocks = {a, b};
    d.debugBox = channelBox(channelButtons(12, 2), {5, 13000, HexForm::LeadingBlank, true});
    d.phase = kPhaseUnused;
    d.inputs = {kTxtPhase()};
    d.commands = {
        cmd(QStringLiteral("comi"), QvTr::tr("零点调试1"), ops({0x0A, 0x30, 0x52, 0x53}), Echo::Address, QStringLiteral(" 0A 30 =>"), 42,
            10000),
        inert(QStringLiteral("Comv"), QvTr::tr("零点调试2")),
        cmd(QStringLiteral("comzbzj"), QvTr::tr("额定值校正1-7"), ops({0x1A, 0x32, 0x52, 0x53}), Echo::Address,
            QStringLiteral(" 1A 32 =>"), 21, 13000, HexForm::LeadingBlank, true, kRated()),
        cmd(QStringLiteral("Command10"), QvTr::tr("额定值校正8-14"), ops({0x1A, 0x33, 0x52, 0x53}), Echo::Byte2,
            QStringLiteral(" 1A 33 =>"), 21, 13000, HexForm::LeadingBlank, true, kRated()),
        initialPhase(),
    };
    d.linear = LinearPoints{};
    // The Command4 button toggles the port in reading mode and is listed in loadOff as well.
    d.portToggle = PortToggle{QStringLiteral("Command4"), Mode::Reading};
    d.loadOff = {QStringLiteral("Command4")};
    return d;
}

Description ac16A()
{
    Description d;
    d.name = QStringLiteral("frmAc16A");
    d.caption = QvTr::tr("QV-56907A 16路交流产品测试窗口");
    d.ranges.boxes = groupRanges(QvTr::tr("1-8路量程:"), QvTr::tr("9-16路量程:"), RangeBox::FromVoltage, RangeBox::FromCurrent);
    d.firstBoxHint = kFirstBoxHint();
    d.notes = {kHarmonicNote()};
    Block a;
    a.start = 0x0000;
    // The 32 registers are 16 channels, the unshown 16-23, and three frequencies at 24-26.
    a.count = 32; // registers 16-23 are read but not shown
    // The three frequency fields are labelled AD1 to AD3.
    a.fields = channels(16, QvTr::tr("%1路:")) + series(hundredths(24, 25, {}), 3, QvTr::tr("AD%1频率:"));
    const Block b = harmonics(16, QvTr::tr("%1谐波含量:"));
    d.blocks = {a, b};
    d.debugBox = channelBox(channelButtons(12, 4), {4, 16000, HexForm::LeadingBlank, true});
    d.phase = kPhaseUnused;
    // A rated calibration of all 16 channels sends 1A 31 52 53 and waits up to 16 s for a 72-byte
    // reply.
    Command rated = cmd(QStringLiteral("comzbzj"), QvTr::tr("所有额定值校正"), ops({0x1A, 0x31, 0x52, 0x53}), Echo::Address,
                           QStringLiteral("01 CE 1A 31 52 53 =>"), 72, 16000, HexForm::LeadingBlank, true, kRated());
    frameOf(rated).inserts = groupMarks();
    d.commands = {
        cmd(QStringLiteral("Comv"), QvTr::tr("置初始相位值(不保存)"), ops({0x1A, 0x30, 0x52, 0x53}), Echo::Address,
            QStringLiteral(" CE 1A 30 52 53 =>"), 30, 16000),
        rated,
    };
    d.linear = LinearPoints{};
    d.portToggle = PortToggle{QStringLiteral("Command4"), Mode::Debug};
    return d;
}

Description ac24()
{
    Description d;
    d.name = QStringLiteral("frmAc24");
    d.caption = QvTr::tr("QV-56751 12路/24路产品测试窗口");
    d.ranges.boxes = groupRanges(QvTr::tr("1-12路量程:"), QvTr::tr("13-24路量程:"));
    d.ranges.notes = {QvTr::tr("注:量程参数请对照产品标签上的输入量程填入")};
    Block a;
    a.start = 0x0000;
    // One register per channel, 24 in all.
    a.count = 24;
    // A failed read of this single block ends the poll tick.
    a.endTickOnError = true;
    a.fields = channels(24, QvTr::tr("%1路:"));
    d.blocks = {a};
    d.clearText4EachTick = true;
    d.debugBox = channelBox(channelButtons(12, 12), {5, 13000, HexForm::LeadingBlank, true});
    d.phase = kPhaseUnused;
    d.inputs = {kTxtPhase()};
    d.commands = {
        cmd(QStringLiteral("comi"), QvTr::tr("零点调试1"), ops({0x0A, 0x30, 0x52, 0x53}), Echo::Address, QStringLiteral(" 0A 30 =>"), 38,
            13000),
        cmd(QStringLiteral("Comv"), QvTr::tr("零点调试2"), ops({0x0A, 0x31, 0x52, 0x53}), Echo::Address, QStringLiteral(" CE 0A 31 =>"),
            38, 13000),
        cmd(QStringLiteral("comzbzj"), QvTr::tr("额定值校正1"), ops({0x1A, 0x32, 0x52, 0x53}), Echo::Address, QStringLiteral(" 1A 32 =>"),
            38, 13000, HexForm::LeadingBlank, true, kRated()),
        cmd(QStringLiteral("Command10"), QvTr::tr("额定值校正2"), ops({0x1A, 0x33, 0x52, 0x53}), Echo::Byte2,
            QStringLiteral(" 1A 33 =>"), 38, 13000, HexForm::LeadingBlank, true, kRated()),
        initialPhase(),
    };
    d.linear = LinearPoints{};
    return d;
}

Description ac24H()
{
    Description d;
    d.name = QStringLiteral("frmAc24H");
    d.caption = QvTr::tr("QV-56759H/56757H/56759H 12路/24路交流产品测试窗口");
    d.ranges.boxes = groupRanges(QvTr::tr("1-12路量程:"), QvTr::tr("13-24路量程:"));
    d.firstBoxHint = kFirstBoxHint();
    d.notes = {kHarmonicNote()};
    Block a;
    a.start = 0x0000;
    // 32 registers hold 24 channels, four frequencies (24-27) and four phase-sequence values
    // (28-31).
    a.count = 32;
    a.fields = channels(24, QvTr::tr("%1路:")) + series(hundredths(24, 25, {}), 4, QvTr::tr("AD%1频率"))
        + series(integer(28, 29, {}), 4, QvTr::tr("AD%1相序"));
    const Block b = harmonics(24, QvTr::tr("%1谐波含量"));
    d.blocks = {a, b};
    d.debugBox = channelBox(channelButtons(12, 12), {5, 16000, HexForm::LeadingBlank, true});
    d.phase = kPhaseUnused;
    // This calibrates all 24 channels at once with a 96-byte reply. The two half commands that
    // follow each expect 48 bytes.
    Command all = cmd(QStringLiteral("comzbzj"), QvTr::tr("所有额定值校正"), ops({0x1A, 0x31, 0x52, 0x53}), Echo::Address,
                         QStringLiteral("01 CE 1A 31 52 53 =>"), 96, 16000, HexForm::LeadingBlank, true, kRated());
    frameOf(all).inserts = groupMarks();
    Command first = cmd(QStringLiteral("Command11"), QvTr::tr("额定值校正1-12路"), ops({0x1A, 0x32, 0x52, 0x53}), Echo::Address,
                           QStringLiteral("01 CE 1A 32 52 53 =>"), 48, 16000, HexForm::LeadingBlank, true,
                           QvTr::tr("你确定要校准1-12路额定值吗？按ENTER确认"));
    frameOf(first).inserts = threeBlanks();
    // Only this half-calibration is usable outside debug mode; Command10 keeps the mode that cmd
    // gives it.
    first.mode = Mode::Always;
    Command second = cmd(QStringLiteral("Command10"), QvTr::tr("额定值校正13-24路"), ops({0x1A, 0x33, 0x52, 0x53}), Echo::Address,
                            QStringLiteral("CE 1A 33 52 53 =>"), 48, 19000, HexForm::LeadingBlank, true, kRated());
    frameOf(second).inserts = threeBlanks();
    d.commands = {
        inert(QStringLiteral("comi"), QvTr::tr("零点调试1")),
        cmd(QStringLiteral("Comv"), QvTr::tr("额定置初值(不保存)"), ops({0x1A, 0x30, 0x52, 0x53}), Echo::Address,
            QStringLiteral(" CE 1A 30 52 53 =>"), 30, 16000),
        all,
        first,
        second,
        inert(QStringLiteral("Command7"), QvTr::tr("置初始相位值")),
    };
    d.linear = LinearPoints{};
    return d;
}

// Each creation builds a fresh Description and a plain Panel. These windows need no subclass,
// because the description carries all their reads and commands.
template <Description (*D)()> Panel *plain(Context &ctx) { return new Panel(ctx, D()); }

} // namespace

// Each registered name matches the name field of the description it builds.
void registerAcquisitionPanels()
{
    registerPanel(QStringLiteral("frmAc6"), plain<ac6>);
    registerPanel(QStringLiteral("frmAc14"), plain<ac14>);
    registerPanel(QStringLiteral("frmAc16A"), plain<ac16A>);
    registerPanel(QStringLiteral("frmAc24"), plain<ac24>);
    registerPanel(QStringLiteral("frmAc24H"), plain<ac24H>);
}

} // namespace qv::ac
