// The AC folder's families, registered one by one.
#include "panels/ac/common.h"
#include "panels/registry.h"

namespace qv {

void registerAcPanels()
{
    ac::registerAcquisitionPanels();
    ac::registerPowerPanels();
    ac::registerAlarmPanels();
}

} // namespace qv
