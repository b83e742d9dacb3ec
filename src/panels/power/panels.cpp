// The power folder's families, registered one by one.
#include "panels/power/common.h"
#include "panels/registry.h"

namespace qv {

void registerPowerPanels()
{
    power::registerSinglePhasePanels();
    power::registerThreePhasePanels();
    power::registerRelayPanels();
    power::registerTwelvePanels();
}

} // namespace qv
