// The special-purpose folder's families, registered one by one.
#include "panels/registry.h"
#include "panels/special/common.h"

namespace qv {

void registerSpecialPanels()
{
    special::registerHighFreqPanels();
    special::registerAnalogOutPanels();
    special::registerBatteryPanels();
}

} // namespace qv
