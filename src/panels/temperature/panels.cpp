// The temperature and resistance folder's families, registered one by one.
#include "panels/registry.h"
#include "panels/temperature/common.h"

namespace qv {

void registerTemperaturePanels()
{
    temperature::registerThermocouplePanels();
    temperature::registerResistancePanels();
}

} // namespace qv
