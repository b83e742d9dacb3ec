#pragma once
// What the special-purpose panels share: the logged exchange of their setting and calibration
// commands, and the folder's families.
#include "bus/bus.h"
#include "panels/common/description.h"

namespace qv::panel {
class PanelHost;
}

namespace qv::special {

using namespace panel;

// A command exchange shown in Text4: the tag first, then, when any reply came, its bytes in the
// leading-blank hex form appended and its count added to Labfhzj; when none came, `noReply` is
// appended; a Modbus exception is named after its bytes. Returns whether a reply came that is no
// exception (nothing is sent without an address).
QCoro::Task<bool> loggedExchange(PanelHost &host, QByteArray frame, QString tag, int await, int limitMs, QString noReply = {});

void registerHighFreqPanels();
void registerAnalogOutPanels();
void registerBatteryPanels();

} // namespace qv::special
