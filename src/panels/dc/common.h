#pragma once
// What the DC folder's panels share: the register text cells and the two decoding rules of the
// DC acquisition modules, the decimal-point rule of the programmable-gain modules, the settings
// registers and calibration codes of the 32-channel module, and the command exchanges whose
// replies the DC windows show as they came.
#include "panels/common/description.h"
#include "panels/common/replystore.h"
#include "base/tr.h"
#include <QStringList>
#include <optional>

namespace qv::panel {
class Panel;
class PanelHost;
} // namespace qv::panel

namespace qv::dc {

// The voltage and current range boxes of the power panels.
extern const QString kText1;
extern const QString kText2;

using namespace panel;

QString kRated();       // "你确定要校准额定值吗？按ENTER确认"
QString kRangeHint();   // "请在文本框中输入实际量程(量程值详见产品标签)"
QString kCommError();   // "Error! 通讯错误 "
QString kCommError2();  // "Error! 通讯错误2 "

// ---------------------------------------------------------------------------------------------
// Register text cells: each data byte of the last good reply as its hex text, numbered from 1.

QStringList cells(const ReplyStore &store, int count);

// The signed rule, from a register's two cell texts: bit 15 set ("-" from fuhao) gives the
// magnitude 65536 - (H*256 + L), otherwise hextobyte(H)*256 + L; the text is the sign followed
// by magnitude * range / divisor in `form`. 0xFFFF on range 250 / 10000 reads "-0.0250".
QString signedText(const QString &hi, const QString &lo, double range, double divisor, Form form);
// The unsigned 15-bit rule: hextobyte(H)*256 + L, bit 15 dropped, no sign.
int unsignedValue(const QString &hi, const QString &lo);

// The two rules as value-box fields: channel `reg` into box `box`, times the range box `range`.
Field signedReading(int reg, int box, const QString &range, double divisor = 10000, Form form = Form::Fixed4,
                    const QString &label = {});
Field unsignedReading(int reg, int box, const QString &range, double divisor = 10000, const QString &label = {});

// ---------------------------------------------------------------------------------------------
// The decimal-point rule of the programmable-gain modules: the module's rated range R (the
// shared Voltage or Current) says where the point of a reading lies; a range of 1 makes the
// range box a coefficient. nullopt: the channel is not shown (R below 1, or too large).

// 16-bit readings (bit 15 dropped before): 1 -> reg * coefficient / 10000, 2-6 -> /10000,
// 7-65 -> /1000, 66-655 -> /100, 656-6553 -> /10.
std::optional<double> pointScaled16(int range, double coefficient, int reg);
// 32-bit readings, one decade finer: 1 -> value * coefficient / 100000, 2-6 -> /100000 ...
// 656-6553 -> /100.
std::optional<double> pointScaled32(int range, double coefficient, qint64 value);
// A range whose 16-bit readings cannot be shown (6554 and above).
inline bool rangeTooLarge(int range) { return range >= 6554; }
// The signed 32-bit reading of the 16-channel module: a high word above 65530 is negative,
// -(4294967296 - value); otherwise the value as it is.
qint64 signed32(std::uint16_t high, std::uint16_t low);
// The unsigned 32-bit reading: bit 31 dropped.
inline qint64 unsigned31(std::uint16_t high, std::uint16_t low) { return (qint64(high & 0x7FFF) << 16) | low; }

// ---------------------------------------------------------------------------------------------
// The 32-channel module's measurement options, settings registers and calibration codes.

struct MeasureOption {
    QString name;     // OptReadRms ...
    QString caption;
    quint16 start;    // the 32 registers the option reads
};
// OptReadRms 0x0100, OptReadPjz 0x0120, Option3 0x0140, Option5 0x0080, Option6 0x0060; with
// none selected (or Option7 "停止读数再修改") the poll reads 0x0000 and shows nothing.
const QList<MeasureOption> &dc32Options();

// A setting register with its combo (the value is the item's index) and its write button.
struct SettingRegister {
    quint16 reg;
    QString combo;    // Combo3 ...; empty: the zero mask box Text7
    QStringList items;
    QString button;
    QString caption;
    QString label;    // label beside the combo
};
// 0x00E9 response time, 0x00EA pulse-width unit, 0x00EB frequency resolution, 0x00ED filter,
// 0x00EE zero mask: in the order the poll reads them back.
const QList<SettingRegister> &dc32Settings();
// Register of the sample-rate index (0..6 for 1, 2, 4, 5, 10, 20, 40 ksps) and of the AD status.
constexpr quint16 kSampleRateReg = 0x00EF;
constexpr quint16 kAdStatusReg = 0x00FF;
const QStringList &sampleRates();
// Label4 for an AD status low byte: "AD状态：正常" or "AD状态异常(8421码6-1位):" and the byte.
QString adStatusText(std::uint8_t low);
// The index of `text` among `items`, 0 when it is none of them (what a combo sends).
int itemValue(const QStringList &items, const QString &text);

// A 0xCE code of the 32-channel module: operation bytes after 0xCE, with `channelAt` the byte
// the channel number n of checkoutsendtxt takes.
struct CalCode {
    QString name;
    QString caption;
    QByteArray op;
    int await = 8;
    int limitMs = 1000;
    Echo echo = Echo::None;
    QString echoText{};
    bool confirm = false;
    bool failText = false; // no reply at all appends "校准不成功"
    int channelAt = -1;
};
const QList<CalCode> &dc32Calibration();

// ---------------------------------------------------------------------------------------------
// Exchanges whose reply the DC windows show as it came.

// How the reply's count goes into Labfhzj.
enum class Count { Set, Add, Keep };

struct Shown {
    QByteArray frame;        // with CRC
    int await = 8;
    int limitMs = 500;
    QString echo{};          // Text4 <- echo before the wait (nothing when empty)
    HexForm form = HexForm::Spaced;
    int showAtMost = -1;     // bytes of the reply shown (default: the awaited count)
    bool replaceText4 = false;
    Count count = Count::Set;
    QString silence{};       // appended to Text4 when nothing came
    bool silenceReplaces = false; // ... or put in its place
};
// Writes the frame, waits, and shows what came. True when a reply came.
QCoro::Task<bool> exchangeShown(PanelHost &host, Shown s);

// The channel 1..channels typed in the debug box for 单路校正, or nullopt once the operator has
// been told why it cannot be sent.
std::optional<std::uint8_t> typedChannel(PanelHost &host, int channels);

// A command that sends a 0xCE frame (the operation bytes after 0xCE) with the given display.
Command calCommand(const QString &name, const QString &caption, QByteArray op, int await, int limitMs, Echo echo,
                   const QString &echoText, const QString &confirm = {}, const QString &silence = {});
// A single register write 06 00 reg hi lo whose value comes from `value` (nullopt: refused,
// nothing sent), with an echo (address first) and the reply appended.
Command shownWrite(const QString &name, const QString &caption, quint16 reg, std::function<std::optional<int>(PanelHost &)> value,
                   int await, int limitMs, const QString &echoText = {}, const QString &confirm = {},
                   const QString &confirmTitle = QvTr::tr("产品校准"));
// Energy clearing "电量清零" of the gain and isolated modules: 10 00 E0 00 01 02 00 00, the poll
// held while it runs, a closed port opened first, the reply shown packed in Text4.
Command energyClearPacked(const QString &name);
// The 32-channel and isolated channel buttons: "V1".."V9", then "10" ...; values "1" ...
QList<ChannelButton> channelButtons(int voltage, int current, int more = 0);

// The automatic single-channel correction of the 24-channel isolated module for channel n
// (1-24) from the value shown and its group's range: a reading above the range goes out as code
// n + 24 with the excess, otherwise code n with the shortfall; channels 1, 5, 9, 13, 17, 21 get
// code n and 0. nullopt: no such channel, or a difference beyond 16 bits.
struct Correction {
    int code = 0;
    int value = 0;
};
std::optional<Correction> iso24Correction(int n, double shown, double range);

// The port toggles of the gain and isolated modules: an open port selects reading mode, a
// closed one debug mode, and the two mode options are usable only while the port is open.
void followPort(Panel &p, const QString &toggle);

} // namespace qv::dc

namespace qv::dc {
// The folder's families.
void registerAcquisitionPanels(); // frmDc32
void registerIsolatedPanels();    // frmDcIso24, frmDcIso24A, frmDcIso12
void registerGainPanels();        // frmDc16, frmDcIso12A
void registerPowerPanels();       // frmDcPower4, frmDcPower8, frmDcPower3Signed
void registerRelayPanels();       // frmDcPower1Relay, frmDcPower1RelayH

// The single-channel correction of the DC power modules with relay: address, 0xCE, 0x1A, the
// channel code, the CRC of these four bytes (low byte first), then the three value bytes.
QByteArray relayCorrectionFrame(std::uint8_t address, std::uint8_t code, const QByteArray &value);
} // namespace qv::dc
