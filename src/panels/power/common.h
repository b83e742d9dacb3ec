#pragma once
// The power meters' register encodings and energy kinds, shared by every power panel.
// Vr and Ir are the range boxes (Text1, Text2 unless a panel names others).
#include "panels/common/ui.h"
#include "panels/common/description.h"

namespace qv::power {

using namespace panel;

struct Ranges {
    QString voltage = QStringLiteral("Text1");
    QString current = QStringLiteral("Text2");
};

// 15-bit x Vr / 10000, general form.
Field voltage(int reg, int box, const QString &label, const Ranges &r = {});
// 15-bit x Ir / 10000, general form.
Field current(int reg, int box, const QString &label, const Ranges &r = {});
// 15-bit / 100 Hz, general form.
Field frequency(int reg, int box, const QString &label);
// Active, reactive or apparent power: signed (two's complement) x Vr x Ir / 10000, sign and
// "0.0000"; a negative value keeps the colour the box had.
Field power(int reg, int box, const QString &label, const Ranges &r = {});
// Power factor: signed / 10000, sign and "0.0000"; a negative value keeps its colour.
Field powerFactor(int reg, int box, const QString &label);

// Energy counters: two registers, the top bit of the first ignored.
enum class Energy {
    A, // count x Vr x Ir / 1000 / 3600 kWh
    B, // count / 1000 kWh or kvarh
};
// An energy box, decoded from the kept reply on every tick whatever the reply (it follows the
// range boxes even without traffic).
Field energy(Energy kind, int reg, int box, const QString &label, const Ranges &r = {});

// `pattern` numbered from 1 to n: numbered("V%1:", 3) gives V1:, V2:, V3:.
QStringList numbered(const QString &pattern, int n);
// Power factors of consecutive registers into consecutive boxes, one per label.
QList<Field> factors(int reg, int box, const QStringList &labels);

} // namespace qv::power

// ---------------------------------------------------------------------------------------------
// What every power panel shares besides its encodings: the texts, the recurring commands, the
// calibration sets, the phase adjustments and the automatic check.

#include "panels/common/panel.h"
#include <functional>

namespace qv::power {

// The debug box of the power panels.
extern const QString kBox;

QString kRangeHint(); // "请在文本框中输入实际量程(量程值详见产品标签)"
QString kRangeNote(); // "注:量程参数请对照产品标签上的输入量程填入"
QString kRated();     // the rated-value confirmation
QString kAngle60();   // the 60° precondition message
QString kAngle45();   // the 45° precondition message

// The whole number from `min` to `max` typed in `box`, or nullopt with the refusal shown (when
// `tell`), naming the box by `caption`, the label the operator sees beside it.
std::optional<int> typedWhole(PanelHost &host, const QString &box, const QString &caption, int min, int max,
                              const QString &outside = {}, bool tell = true);
// A write the module did not take: the bus's own words for what came back, under the button's caption.
void tellNotTaken(PanelHost &host, const QString &caption, const Reply &r);
// A write's failure message: as it stands when nothing came, followed by the bus's words for what
// did come (a refusal with the exception's name).
QString failedBecause(const QString &message, const Reply &r);

// How a command's reply is written into Text4.
enum class Shown {
    Packed,  // "01100090000101E4", replacing Text4
    Blanked, // a space before each byte, replacing Text4
    Trailed, // each byte followed by a space, appended to Text4
};

// A 0xCE command of a calibration set: operation bytes, echo, awaited length, limit, hex form.
Command cal(const QString &name, const QString &caption, QByteArray op, int await, int limitMs, Echo echo = Echo::None,
            const QString &echoText = {}, HexForm form = HexForm::Spaced, bool addCount = false, const QString &confirm = {});
// Command7 "置初始相位值": 0x1A 0x37, the number in Txt_Phase (0 to 255), 0x53; 8 bytes or 0.5 s.
Command initialPhase();
InputBox txtPhase(const QString &defaultText);

// Energy clearing "电量清零": Timer1 held while one register is written with 0 (0x10), the
// reply shown run together, Labfhzj its count; a closed port is opened afterwards. `single`:
// the write is 0x06 instead.
Command clearEnergy(quint16 reg, int await = 8, bool single = false);
// Reset "复位": 0x10 to 0x0082, value 0, 8 bytes or 1 s, the reply with a space before each
// byte. `extended`: the frame starts 0xFE and the address as a 16-bit number.
Command resetModule(bool extended = false);
// Range switch Command5 "量程切换" with its box Text7 (1 or 0): 0x06 to 0x004F; once the module
// took it, 1 takes Text2 down to a fifth, 0 back up five times.
Command rangeSwitch();
// Range write: Text1 and Text2 (whole numbers below 65536) into two registers with 0x10; the
// shared ranges follow; "模块配置成功!" or "模块配置失败!". With `extendedStart` the start
// register is that one on modules of the extended block (UPProduct 1).
Command writeRanges(const QString &name, const QString &caption, quint16 start, int extendedStart = -1);
// A relay button "继电器n合"/"继电器n分": deferred to the next poll tick; writes 0x000F (closing)
// or 0 (opening) to `reg`, swaps its caption and shows the reply with a space before each byte.
Command relay(const QString &name, int n, quint16 reg);

// The single-channel phase adjustment ComPhaseAngle: channel n from checkoutsendtxt, its power
// factor from Text3(pfBase + n), the code from the phase-code rule; frame 0xCE 0x2A 0x40+n code
// lastByte.
struct PhaseAdjust {
    int pfBase = 0;
    double reference = 0.7071;
    int neutral = 24;          // -1: the number in Txt_Phase
    int lessBy = 0;            // taken off the even code
    bool manual = true;        // Check_Phase "相位手动" ticked: the number in Txt_Phase is the code
    int lastByte = 0x53;
    int await = 8;
    int limitMs = 500;
    QStringList precondition{}; // the power factor text must begin with one of these
    QString refusal{};
    int channels = 12;
};

// The automatic phase adjustment over channels 1 to n (reference, neutral and reduction of
// `adjust`): one frame per channel, 8 bytes or 1 s each, 1 s apart, "校准结束" at the end. It runs
// once at a time; while it runs its button reads "停止", which ends it before the next channel.
struct AutoPhase {
    PhaseAdjust adjust;
    QString name{};
    QString caption{};
    int channels = 7;
    bool checkSelected = true; // the channel in the box must pass the precondition first
    // Channel k's power factor as text (default: the box Text3(pfBase + k)).
    std::function<QString(PanelHost &, int)> powerFactor{};
    // Channels left out of the run (default: none).
    std::function<bool(PanelHost &, int)> include{};
};

// Channel buttons of FraOrder: ComV1.. and ComI1.. with their captions and numbers.
QList<ChannelButton> channelButtons(const QList<std::pair<QString, QString>> &voltage, const QList<std::pair<QString, QString>> &current);

// The seven phase-angle test points of Comphase.
QStringList phasePoints();
// The automatic check of the power panels: phase A, B, C voltages in registers 0, 2, 4 and
// currents in 1, 3, 5 shown in Text3(1)-Text3(6), then powers, power factor and frequency.
LinearPoints powerCheck();

// A subclass because its phase adjustment works per channel by a rule, or as a run over channels (phaseAngle).
// A power panel: the frame with the single-channel or three-phase phase adjustments.
class Meter : public Panel {
public:
    Meter(Context &ctx, Description d, std::optional<PhaseAdjust> single = std::nullopt, std::optional<AutoPhase> automatic = std::nullopt,
          QString phaseCaption = {});

    // The code byte of channel n by the adjustment's rule, or nullopt with the refusal shown.
    static std::optional<int> channelCode(PanelHost &host, const PhaseAdjust &a, int n, bool tell, const QString &pfText = {});

protected:
    QCoro::Task<void> phaseAngle() override;

    // ComPhaseAngle with the AutoPhase named after it: Check_Phase ticked adjusts the channel in the
    // box alone, unticked runs the automatic sequence.
    QCoro::Task<void> singlePhase();
    // The automatic sequence as a stoppable command of the runner.
    QCoro::Task<bool> autoPhase(CommandRunner &run);

private:
    std::optional<PhaseAdjust> m_single;
    std::optional<AutoPhase> m_auto;
    QString m_autoCaption;    // the automatic run's button caption (before it reads 停止)
    bool m_autoRunning = false;
    bool m_stopAsked = false; // ComPhaseAngle, which the runner does not hold, pressed while its run goes
};

// A subclass because Chk_56675, which no description has, turns the phase adjustment to A and B (phaseAngle).
// frmPower3pPerPhase and frmPower3pRelay: with Chk_56675 "56675选中调相位" ticked the
// three-phase phase adjustment computes phases A and B only and sends 0 as the third code.
class PhaseAB : public Meter {
public:
    PhaseAB(Context &ctx, Description d);

protected:
    QCoro::Task<void> phaseAngle() override;
};

// frmPower3pRelay: the three-phase panel with the alarm block, the relay pulse and the extra
// requests of each tick (relay.cpp).
Panel *makePower3pRelay(Context &ctx, Description d);

// The three-phase debug box: the selectors Com6C..Com7B (Ua, Ub, Uc on Text1; Ia, Ib, Ic on
// Text2); its single-channel correction awaits 6 bytes within 0.5 s.
OpCodeBox threePhaseOpCodes();

// The folder's families.
void registerSinglePhasePanels();
void registerThreePhasePanels();
void registerRelayPanels();
void registerTwelvePanels();

} // namespace qv::power
