/*
 * Keeps one process-wide table from window name to panel factory. registerPanel fills it,
 * panelAvailable and createPanel look names up, registeredPanels lists them sorted, and
 * registerAllPanels runs each family's registration once.
 */
#include "panels/registry.h"
#include <QHash>
#include <algorithm>

namespace qv {
namespace {
QHash<QString, PanelFactory> &factories()
{
    // Built on first call, so registering never depends on the order in which static objects are
    // constructed.
    static QHash<QString, PanelFactory> r;
    return r;
}
} // namespace

// Registering a name a second time replaces its earlier factory.
void registerPanel(const QString &name, PanelFactory factory) { factories().insert(name, std::move(factory)); }

bool panelAvailable(const QString &name) { return factories().contains(name); }

QStringList registeredPanels()
{
    QStringList l = factories().keys();
    std::sort(l.begin(), l.end());
    return l;
}

panel::Panel *createPanel(const QString &name, Context &ctx)
{
    const auto it = factories().constFind(name);
    return it == factories().constEnd() ? nullptr : (*it)(ctx);
}

void registerAllPanels()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerAcPanels();
    registerDcPanels();
    registerSpecialPanels();
    registerPowerPanels();
    registerTemperaturePanels();
}

} // namespace qv
