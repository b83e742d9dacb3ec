// The DC folder's families, registered one by one.
#include "panels/dc/common.h"
#include "panels/registry.h"

namespace qv {

void registerDcPanels()
{
    dc::registerAcquisitionPanels();
    dc::registerIsolatedPanels();
    dc::registerGainPanels();
    dc::registerPowerPanels();
    dc::registerRelayPanels();
}

} // namespace qv
