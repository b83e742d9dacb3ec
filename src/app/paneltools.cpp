/*
 * Registers all panels, then sets one built hook that attaches the traffic monitor, trend chart
 * and test records to each built panel.
 */
#include "app/paneltools.h"
#include "panels/common/panel.h"
#include "panels/registry.h"
#include "tools/monitor/monitor.h"
#include "tools/records/panelrecording.h"
#include "tools/trend/trend.h"

namespace qv {

void registerPanelsWithTools()
{
    registerAllPanels();
    panel::Panel::setBuiltHook([](panel::Panel &p, Context &ctx) {
        tools::attachMonitor(p, ctx);
        tools::attachTrend(p);
        tools::records::attachRecords(p);
    });
}

} // namespace qv
