#pragma once
// What the AC folder's panels share: their 0xCE command builder, the channel buttons of the
// multi-channel windows, the initial-phase command and its box, reply marks and common texts.
#include "panels/common/description.h"

namespace qv::ac {

using namespace panel;

extern const QString kRangeHint;
extern const QString kRated;
extern const InputBox kTxtPhase;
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

// The folder's families.
void registerAcquisitionPanels();

} // namespace qv::ac
