#pragma once
// What the AC folder's panels share: their 0xCE command builder, the channel buttons of the
// multi-channel windows, the initial-phase command and its box, reply marks and common texts.
#include "panels/common/description.h"
#include <functional>

namespace qv::ac {

using namespace panel;

QString kRangeHint();
QString kRated();
// The question before energy clearing.
QString kClearEnergy();
InputBox kTxtPhase();
// The multi-channel windows show the phase button, but their phase runs through Command7.
extern const PhaseSection kPhaseUnused;

// A 0xCE command: operation bytes, echo, awaited length, limit, hex form, count mode, confirmation.
Command cmd(const QString &name, const QString &caption, QByteArray op, Echo echo, const QString &echoText, int await, int limitMs,
            HexForm form = HexForm::Spaced, bool addCount = false, const QString &confirm = {});
CalFrame &frameOf(Command &c);
// A button the window carries that stays disabled throughout.
Command inert(const QString &name, const QString &caption);
// Command7 of the multi-channel panels: 0x1A 0x37, the number in Txt_Phase, 0x53.
Command initialPhase();
// ComV1.. (numbers 1..) and ComI1.. (numbers 13..) of FraOrder.
QList<ChannelButton> channelButtons(int voltage, int current);
ChannelBox channelBox(QList<ChannelButton> buttons, SingleChannel single);
// Marks between the groups of a long calibration reply.
QList<Insert> groupMarks();
QList<Insert> threeBlanks();

// A 32-bit energy of the power-type AC modules: two registers, high first, all 32 bits
// unsigned, / 1000, "0.0000", no sign.
Field energy32(int reg, int box, const QString &label);

// Energy clearing that shows its request and the reply: the frame, then the address (decimal,
// leading blank) and `echo` in Text4, the reply (leading-blank hex) appended and its count added
// to Labfhzj; the confirmation first when given (under `confirmTitle`, or the calibration's); a
// write the module refused says why after the reply. The poll is not stopped.
Command echoedWrite(const QString &name, const QString &caption, Mode mode, std::function<QByteArray(std::uint8_t)> frame,
                    const QString &echo, int await, int limitMs, const QString &confirm = {}, const QString &confirmTitle = {});

// The folder's families.
void registerAcquisitionPanels();
void registerPowerPanels();
void registerAlarmPanels();

} // namespace qv::ac
