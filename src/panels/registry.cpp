#include "panels/registry.h"

namespace qv {

void registerAllPanels()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerAcPanels();
}

} // namespace qv
