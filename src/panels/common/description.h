#pragma once
#include "bus/bus.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// What a panel family fills in: the frame (panel.h) builds the widgets from it and runs it.
namespace qv::panel {

// The traffic counter: `LabTX` (beside "发送:") counts every good block; `Label16` (beside
// "收发:") counts every tick, good or not.
enum class Counter { LabTX, Label16 };

// How a register (or a register pair) becomes a number.
enum class Rule {
    Magnitude,      // bit 15 dropped: (hi AND 0x7F) * 256 + lo
    Unsigned,       // hi * 256 + lo
    SignMagnitude,  // bit 15 is the sign, the rest the magnitude
    TwosComplement, // bit 15 set: raw - 65536
    Energy,         // two registers, high first, top bit of the first byte dropped
};

enum class Form { Shortest, Fixed4, Fixed2, Integer };

// One value box fed from the reply store: value = rule(register) * factor * ranges / divisor.
struct Field {
    int reg = 0;         // register of the block, counted from its start (0-based)
    int box = 0;         // Text3 index
    QString label;       // caption beside the box
    Rule rule = Rule::Magnitude;
    QStringList ranges;  // range boxes whose values multiply the reading
    double divisor = 10000;
    double factor = 1;
    Form form = Form::Shortest;
    bool sign = false;   // "+" or "-" in front, the number after it without sign
};

// One read of the poll tick.
struct Block {
    quint16 start = 0;
    quint16 count = 1;
    int limitMs = 1000;
    Accept accept = Accept::Exactly;
    QString errorText = QStringLiteral("Error! 通讯错误 ");
    int pauseBeforeMs = 0;     // pause before this request
    bool clearText4 = false;   // Text4 emptied before this request
    bool endTickOnError = false;
    QList<Field> fields;
    int awaited() const { return 5 + 2 * count; }
};

// A range box: the channel group's full scale as printed on the module's label.
struct RangeBox {
    enum Load { Keep, FromVoltage, FromCurrent };
    QString name;     // "Text1", "Text1(0)"
    QString caption;  // "1－3量程:"
    QString defaultText;
    Load load = Keep;
};

enum class Echo { None, Address, Byte2 };
enum class HexForm { Spaced, LeadingBlank, LeadingBlankUnpadded, Packed };

// When a button may be pressed.
enum class Mode {
    Debug,   // enabled in debug mode, disabled in reading mode and at load
    Reading, // enabled in reading mode only
    Always,  // never switched
    Never,   // carried by the window, disabled throughout
};

// Text put into the shown reply after a given byte (1-based count of bytes shown).
struct Insert {
    int after = 0;
    QString text;
};

// One function-0xCE command: address, 0xCE, the operation bytes, CRC.
struct CalCommand {
    QString name;
    QString caption;
    QByteArray op;
    QString confirm;               // OK/Cancel question with a warning icon, title "产品校准"
    Echo echo = Echo::None;
    QString echoText;
    int await = 6;
    int limitMs = 500;
    HexForm form = HexForm::Spaced;
    QList<Insert> inserts;
    bool addCount = false;         // Labfhzj: add the reply's count instead of setting it
    bool replaceText4 = false;     // the reply replaces Text4 instead of following the echo
    int operandAt = -1;            // this operation byte is the number typed in operandBox
    QString operandBox;
    Mode mode = Mode::Debug;
};

// The debug box: two-hex-digit channel codes (with gain digits) or decimal channel numbers.
enum class DebugBox { OperationCodes, ChannelNumbers };

// A channel-code button of the operation-code panels: puts its code into the box; the channel's
// reading is value box `box`, its rating the range box `range`.
struct OpCode {
    QString button;
    QString caption;
    QString code;
    int box = 0;
    QString range;
};

// A channel button of the frame "单路校准命令": puts its number into the box.
struct ChannelButton {
    QString name;
    QString caption;
    QString value;
};

struct SingleChannel {
    int await = 6;
    int limitMs = 500;
    HexForm form = HexForm::LeadingBlank;
    bool addCount = false;
};

struct Description {
    QString name;     // frmAc6
    QString caption;  // window caption
    int intervalMs = 200;
    Counter counter = Counter::LabTX;
    QString readingCaption = QStringLiteral("开始读数,停止调试");
    QString debugCaption = QStringLiteral("停止读数,开始调试");
    QString clearCountersCaption = QStringLiteral("计数清零");

    QList<RangeBox> ranges;
    QString rangeUnit;         // unit label beside the range boxes
    QStringList rangeNotes;    // hint labels beside the range boxes
    QString firstBoxHint;      // text of Text3(0), when the window uses it as a hint
    QStringList notes;         // labels under the value boxes

    QList<Block> blocks;
    bool clearText4EachTick = false;
    // Value boxes written by the family's own code rather than by a block's fields.
    QList<std::pair<int, QString>> extraBoxes;

    DebugBox debugBox = DebugBox::ChannelNumbers;
    QString debugDefault = QStringLiteral("1");
    SingleChannel single;
    QList<OpCode> opCodes;               // operation-code panels: Com6C ... with Com40 and ComN
    QList<ChannelButton> channelButtons; // channel-number panels: FraOrder
    bool phaseControls = false;          // ComPhaseAngle "相位调试" and Check_Phase "相位手动"
    QList<int> powerFactorBoxes;         // phases A, B, C for the computed phase codes
    QString txtPhaseDefault;             // Txt_Phase box, when not empty

    QList<CalCommand> commands;

    bool linearPoints = false; // frames Fravolt/Fraline with their combos
    bool autoCheck = false;    // CheAutodata and the summary box Text5
    QString portToggle;        // name of the "关闭串口" button, when present
    Mode portToggleMode = Mode::Always;

    // Further controls by name: enabled in debug mode only, enabled in reading mode only,
    // disabled once more at the end of loading.
    QStringList debugOn;
    QStringList readOn;
    QStringList loadOff;
};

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
    QList<Field> l;
    for (int i = 0; i < n; ++i) {
        Field f = proto;
        f.reg += i * regStep;
        f.box += i;
        f.label = labelPattern.contains(QLatin1String("%1")) ? labelPattern.arg(labelFrom + i) : labelPattern;
        l.append(f);
    }
    return l;
}

} // namespace qv::panel
