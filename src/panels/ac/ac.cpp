#include "panels/registry.h"

namespace qv {

void registerAcPanels() {}

} // namespace qv
