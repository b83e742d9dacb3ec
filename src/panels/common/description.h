#pragma once
#include "bus/bus.h"
#include "base/tr.h"
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <qcoro/qcorotask.h>

// What a panel family fills in: the frame (panel.h) builds the widgets from it and runs it.
// Every section is typed; a panel leaves out what it does not have.
namespace qv::panel {

class Panel;
struct Decoded;

// ---------------------------------------------------------------------------------------------
// Values

// How a register (or a register pair) becomes a number.
enum class Rule {
    Magnitude,      // bit 15 dropped: (hi AND 0x7F) * 256 + lo
    Unsigned,       // hi * 256 + lo
    SignMagnitude,  // bit 15 is the sign, the rest the magnitude
    TwosComplement, // bit 15 set: the magnitude is 65536 - raw, shown with "-"
    Energy,         // two registers, high first, top bit of the first byte dropped (sign from it)
    Unsigned32,     // two registers, high first, all 32 bits
    Signed32,       // two registers, high first, two's complement
};

enum class Form { Shortest, Fixed4, Fixed2, Integer, Fixed3, Fixed5 };

// One value box fed from the reply store:
// value = rule(register) * factor * ranges / divisor (/ the number shown in `divisorFrom`).
struct Field {
    int reg = 0;          // register of the block, counted from its start (0-based)
    int box = 0;          // index in the value-box array
    QString array = QStringLiteral("Text3"); // value-box array: Text3, Txt3, TxtP, Text7 ...
    bool asLabel = false; // the box is a label (LabP ...) rather than a text box
    QString label{};        // caption beside the box
    QString unit{};         // the reading's unit, where the panel names one ("V", "kWh")
    Rule rule = Rule::Magnitude;
    QStringList ranges{};   // range boxes whose values multiply the reading
    double divisor = 10000;
    QString divisorFrom{};  // a combo or box whose number divides the reading as well
    double factor = 1;
    Form form = Form::Shortest;
    bool sign = false;    // "+" or "-" in front, the number after it without sign
    bool minus = false;   // "-" in front of negative values only (without either: the magnitude)
    // Raw register values (16 or 32 bits, before any sign) shown as a text: sentinels such as
    // 0xFFFF -> "断线", state codes such as 1 -> "正序".
    QMap<qint64, QString> codes{};
    // Decoded from the kept store on every tick, whatever the block's reply (energies).
    bool everyTick = false;
    // A negative value keeps the colour the box had (only positive values turn it black).
    bool keepColorWhenNegative = false;
    // Escape hatch: the text from the decoded value, for a box no rule above describes.
    std::function<QString(const Decoded &)> format;

    QString boxName() const { return QStringLiteral("%1(%2)").arg(array).arg(box); }
};

// A box the family writes itself (not fed by a block's field).
struct ExtraBox {
    int index = 0;
    QString label{};
    QString array = QStringLiteral("Text3");
    bool asLabel = false;
    QString unit{};
};

// ---------------------------------------------------------------------------------------------
// Poll blocks

// What a failed block shows.
struct BlockFailure {
    enum Form {
        SetText4,    // Text4 <- text
        AppendText4, // text appended to Text4
        StatusLabel, // label `label` <- text
        BlankBoxes,  // the block's boxes emptied
        MarkBoxes,   // the block's boxes <- text, in `color`
        Nothing,     // none of these (the boxes below and the block's status line may still tell)
    };
    Form form = SetText4;
    QString text = QvTr::tr("Error! 通讯错误 ");
    QString label{};
    QColor color = QColor(0, 0, 0);
    QList<int> blank{}; // Text3 boxes emptied (in black) besides what the form shows
};

// A label that tells how a block's reads go: `good` in black after a good reply, `bad` in red
// after a failed one (empty: a failure leaves it as it is).
struct BlockStatus {
    QString label{};
    QString good{};
    QString bad{};
};

// One read of the poll tick.
struct Block {
    quint16 start = 0;
    quint16 count = 1;
    int limitMs = 1000;
    Accept accept = Accept::Exactly;
    int pauseBeforeMs = 0;     // pause before this request
    bool clearText4 = false;   // Text4 emptied before this request
    bool endTickOnError = false;
    BlockFailure failure;
    // A reply of at least this many bytes is kept in the store even when it is not the exact
    // length that decodes, provided it begins with a whole, sound reply to this read (CRC over its
    // expected length, address, function, byte count) and nothing followed it on the line
    // (Reply::sound): a reply that fails those checks is never kept, whatever its length, nor is
    // a short one, which cannot be checked. 0: only a reply that decodes is kept.
    int storeAtLeast = 0;
    // The traffic counter a good reply adds to; nullopt: the panel's own (LabTX panels only).
    std::optional<QString> successCounter;
    // Request and reply written into Text4 in the spaced hex form.
    bool logTraffic = false;
    // Text appended to Text4 just before the request goes out (a window's own request log).
    std::function<QString(const QByteArray &request)> requestLog;
    std::optional<BlockStatus> status;
    // A setting box the read fills with its first register as a whole number (the operator may
    // edit it before writing it back).
    QString wordBox{};
    QList<Field> fields{};
    int awaited() const { return 5 + 2 * count; }
    // The data bytes of a failed reply that storeAtLeast still keeps; empty: nothing is kept.
    QByteArray keptData(const Reply &r) const
    {
        return storeAtLeast > 0 && r.sound && r.size() >= storeAtLeast ? r.bytes.mid(3, 2 * count) : QByteArray();
    }
};

// ---------------------------------------------------------------------------------------------
// Frame sections

// The traffic counter: `LabTX` (beside "发送:") counts every good block; `Label16` (beside
// "收发:") counts every tick, good or not.
enum class Counter { LabTX, Label16 };

struct CounterSection {
    Counter traffic = Counter::LabTX;
    QString errorCaption = QvTr::tr("通讯错误:");
    QString clearCaption = QvTr::tr("计数清零");
    // false: no counter-zeroing button (the window's own Command9 is another command).
    bool clearButton = true;
    bool second = false; // a second traffic counter Labtx1, zeroed with the others
    // false: a window without the error and traffic counters and their Command9 (it reports its
    // polls otherwise); Labfhzj and Command6 stay.
    bool shown = true;
};

// Frame2: the elapsed-time clock and, with `periodBox`, the polling period box.
struct ClockSection {
    bool periodBox = true;
};

// When a control may be used.
enum class Mode {
    Debug,   // enabled in debug mode, disabled in reading mode and at load
    Reading, // enabled in reading mode only
    Always,  // never switched
    Never,   // carried by the window, disabled throughout
};

// A further option of Frame1 beside Option2/Option1: it polls or not like one of them.
struct ModeOption {
    QString name{};
    QString caption{};
    bool reading = false;
};

struct ModeSection {
    QString reading = QvTr::tr("开始读数,停止调试");
    QString debug = QvTr::tr("停止读数,开始调试");
    enum Start { Reading, Debug, None } start = Reading; // the option selected at load
    QList<ModeOption> more{};
    QString frame = QvTr::tr("读数据与调试"); // caption of Frame1
    // Option1 polls as well: windows whose two options choose what is read, not a mode.
    bool bothPoll = false;
};

// A range box: the channel group's full scale as printed on the module's label.
struct RangeBox {
    enum Load { Keep, FromVoltage, FromCurrent };
    QString name{};     // "Text1", "Text1(0)"
    QString caption{};  // "1－3量程:"
    QString defaultText{};
    Load load = Keep;
};

struct RangeSection {
    QList<RangeBox> boxes{};
    QString unit{};       // unit label beside the range boxes
    QStringList notes{};  // hint labels beside the range boxes
};

// A typed input box of the command area (Txt_Phase, thresholds ...), with its unit shown beside
// it (in a label of the given name, when the window names it).
struct InputBox {
    QString name{};
    QString caption{};
    QString defaultText{};
    QString unit{};
    QString unitLabel{};
};

enum class HexForm { Spaced, LeadingBlank, LeadingBlankUnpadded, Packed };

// The single-channel correction Comfzjz: what it awaits and how the reply is shown.
struct SingleChannel {
    int await = 6;
    int limitMs = 500;
    HexForm form = HexForm::LeadingBlank;
    bool addCount = false;
};

// A channel-code button of the operation-code box: puts its code into the box; the channel's
// reading is value box `box`, its rating the range box `range`.
struct OpCode {
    QString button{};
    QString caption{};
    QString code{};
    int box = 0;
    QString range{};
};

// The debug box with two-hex-digit channel codes (Com6C ... with Com40 and ComN).
struct OpCodeBox {
    QString defaultText = QStringLiteral("6C");
    QList<OpCode> codes{};
    SingleChannel single;
};

// A channel button of the frame "单路校准命令": puts its number into the box.
struct ChannelButton {
    QString name{};
    QString caption{};
    QString value{};
};

// The debug box with decimal channel numbers (FraOrder with its buttons).
struct ChannelBox {
    QString defaultText = QStringLiteral("1");
    QList<ChannelButton> buttons{};
    SingleChannel single{5, 13000, HexForm::LeadingBlank, true};
    int below = 25; // numbers from this one on are ignored
};

// A window without the single-channel correction: the debug frame holds the display box and
// the counters only.
struct NoDebugBox {};

using DebugBox = std::variant<OpCodeBox, ChannelBox, NoDebugBox>;

// ComPhaseAngle "相位调试" with Check_Phase "相位手动". The codes come from the three
// power-factor boxes or, ticked, from the debug box.
struct PhaseSection {
    Mode mode = Mode::Debug;
    QList<int> powerFactorBoxes{}; // phases A, B, C
    int await = 6;                 // reply awaited, and its limit
    int limitMs = 500;
};

// The linear-point frames Fravolt/Fraline and, with `check`, the automatic check CheAutodata
// with its summary box Text5: each poll, the phase A, B, C voltages and currents (fields of the
// first block) are held against the point their ratio to the range selects.
struct LinearPoints {
    // Hold: the check box only; while it is ticked a poll decodes nothing but the every-tick
    // fields (no check runs).
    enum Check { None, Ac, ThreePhase, Hold };
    Check check = None;
    QList<Field> voltages{}; // phases A, B, C
    QList<Field> currents{};
    QString voltageRange = QStringLiteral("Text1");
    QString currentRange = QStringLiteral("Text2");
    // The three-phase form adds the phase-angle points of its combo Comphase; with them the check
    // also judges the powers, the power factor and the frequency of the power meters.
    QStringList phasePoints{};
};

// The port toggle "关闭串口"/"打开串口".
struct PortToggle {
    QString name{};
    Mode mode = Mode::Always;
    bool deferred = false; // the click is served by the next poll tick
};

// ---------------------------------------------------------------------------------------------
// Commands

// The echo written into Text4 before the reply: none, a byte of the request in decimal followed by
// the echo text, or the echo text alone.
enum class Echo { None, Address, Byte2, Text };

// Text put into the shown reply after a given byte (1-based count of bytes shown).
struct Insert {
    int after = 0;
    QString text{};
};

// A function-0xCE frame: address, 0xCE, the operation bytes, CRC; the reply is shown as it came.
struct CalFrame {
    QByteArray op{};
    Echo echo = Echo::None;
    QString echoText{};
    int await = 6;
    int limitMs = 500;
    HexForm form = HexForm::Spaced;
    QList<Insert> inserts{};
    bool addCount = false;      // Labfhzj: add the reply's count instead of setting it
    bool replaceText4 = false;  // the reply replaces Text4 instead of following the echo
    int operandAt = -1;         // this operation byte is the whole number 0-255 typed in operandBox
    QString operandBox{};
};

// A number written to the module: a constant or the number typed in a box (times `scale`),
// refused with `refusal` outside [min, max].
struct WriteValue {
    int constant = 0;
    QString box{};
    double scale = 1;
    double min = 0;
    double max = 65535;
    QString refusal{};
};

// A register write: 0x06 for one value (unless `multiple`), 0x10 otherwise.
struct RegisterWrite {
    quint16 start = 0;
    QList<WriteValue> values{};
    QList<WriteValue> toggledValues{}; // written instead while the button shows its toggled caption
    bool multiple = false;
    int await = 8;
    int limitMs = 1000;
};

// A coil write (0x0F, one coil): on, or off while the button shows its toggled caption.
struct CoilWrite {
    quint16 coil = 0;
    bool on = true;
    int await = 8;
    int limitMs = 1000;
};

class CommandRunner;
// A command written in code: gets the runner (bus, address, display, counters ...).
using Action = std::function<QCoro::Task<bool>(CommandRunner &)>;

struct Command {
    QString name{};
    QString caption{};
    Mode mode = Mode::Debug;
    bool deferred = false;   // the click raises a flag; the next poll tick runs it after its reads
    bool holdsTimer = false; // Timer1 stopped while it runs, restarted afterwards
    bool opensPort = false;  // a closed port is opened first
    QString confirm{};         // OK/Cancel question with a warning icon
    QString confirmTitle = QvTr::tr("产品校准");
    // What it sends; monostate: a button the window carries without an action.
    std::variant<std::monostate, CalFrame, RegisterWrite, CoilWrite, Action> send;
    // Message boxes after the exchange (information icon / critical icon).
    QString success{};
    QString failure{};
    QString messageTitle = QvTr::tr("提示");
    // The caption swaps between `caption` and this one after each successful exchange.
    QString toggledCaption{};
    // Runs after a successful exchange (range write: the shared ranges).
    std::function<void(CommandRunner &)> afterSuccess;
    // A sequence of steps: while it runs its button reads "停止" and stays usable; a click then
    // asks it to stop, which it does between two steps (CommandRunner::stopRequested).
    bool stoppable = false;
};

// ---------------------------------------------------------------------------------------------

struct Description {
    QString name{};     // frmAc6
    QString caption{};  // window caption
    int intervalMs = 200;

    CounterSection counters;
    std::optional<ClockSection> clock = ClockSection{};
    ModeSection modes;
    RangeSection ranges;
    QString firstBoxHint{};      // text of Text3(0), when the window uses it as a hint
    QStringList notes{};         // labels under the value boxes

    QList<Block> blocks{};
    bool clearText4EachTick = false;
    // false: the debug frame has no "清空显示" button (Command2 is the window's own control).
    bool clearButton = true;
    QList<ExtraBox> extraBoxes{};

    DebugBox debugBox = ChannelBox{};
    std::optional<PhaseSection> phase;
    QList<InputBox> inputs{};
    QList<Command> commands{};
    std::optional<LinearPoints> linear;
    std::optional<PortToggle> portToggle;
    QStringList loadOff{}; // controls disabled once more at the end of loading

    // Runs once the window is loaded (configuration reads, controls hidden by model).
    std::function<QCoro::Task<void>(Panel &)> afterLoad;
};

// ---------------------------------------------------------------------------------------------
// A poll read of `count` registers from `start`, its limit and the pause before it.
inline Block readBlock(quint16 start, quint16 count, int limitMs, int pauseMs = 0, Accept accept = Accept::Exactly)
{
    Block b;
    b.start = start;
    b.count = count;
    b.limitMs = limitMs;
    b.pauseBeforeMs = pauseMs;
    b.accept = accept;
    return b;
}

// ---------------------------------------------------------------------------------------------
// Builders for the common field kinds.

inline Field field(int reg, int box, const QString &label)
{
    Field f;
    f.reg = reg;
    f.box = box;
    f.label = label;
    return f;
}

inline Field scaled(int reg, int box, const QString &range, const QString &label)
{
    Field f = field(reg, box, label);
    f.ranges = QStringList{range};
    return f;
}

inline Field hundredths(int reg, int box, const QString &label)
{
    Field f = field(reg, box, label);
    f.rule = Rule::Unsigned;
    f.divisor = 100;
    return f;
}

inline Field integer(int reg, int box, const QString &label)
{
    Field f = hundredths(reg, box, label);
    f.divisor = 1;
    f.form = Form::Integer;
    return f;
}

inline Field signedScaled(int reg, int box, const QStringList &ranges, const QString &label)
{
    Field f = field(reg, box, label);
    f.rule = Rule::TwosComplement;
    f.ranges = ranges;
    f.form = Form::Fixed4;
    f.sign = true;
    return f;
}

// n fields like `proto` on consecutive boxes, `regStep` registers apart (2 for energies); the
// label pattern's %1 counts from labelFrom.
inline QList<Field> series(Field proto, int n, const QString &labelPattern, int labelFrom = 1, int regStep = 1)
{
    QList<Field> l{};
    for (int i = 0; i < n; ++i) {
        Field f = proto;
        f.reg += i * regStep;
        f.box += i;
        f.label = labelPattern.contains(QLatin1String("%1")) ? labelPattern.arg(labelFrom + i) : labelPattern;
        l.append(f);
    }
    return l;
}

// Operation bytes from numbers: ops({0x0A, 0x30, 0x52, 0x53}).
inline QByteArray ops(std::initializer_list<int> bytes)
{
    QByteArray b{};
    for (int v : bytes)
        b.append(static_cast<char>(v));
    return b;
}

} // namespace qv::panel
