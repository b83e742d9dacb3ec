// The power folder's families, registered one by one.
#include "panels/power/common.h"
#include "panels/registry.h"

namespace qv {
namespace power {
void registerSafetyPanels(); // power/safety.cpp
}

void registerPowerPanels()
{
    power::registerSinglePhasePanels();
    power::registerThreePhasePanels();
    power::registerSafetyPanels();
    power::registerRelayPanels();
    power::registerTwelvePanels();
}

} // namespace qv
