#pragma once
#include "core/context.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {
namespace panel {
class Panel;
}

// The panels that are built, by window name. Each family folder registers its panels
// explicitly (registerAcPanels() and so on); registerAllPanels() calls every folder once.
using PanelFactory = std::function<panel::Panel *(Context &)>;
void registerPanel(const QString &name, PanelFactory factory);
// The factory of a panel class built from the context alone.
template <class P> panel::Panel *makePanel(Context &ctx) { return new P(ctx); }
bool panelAvailable(const QString &name);
// Every registered panel name, sorted.
QStringList registeredPanels();
// Creates the panel (not shown yet); nullptr when no panel of that name is built.
panel::Panel *createPanel(const QString &name, Context &ctx);

// Registers every built panel family (idempotent; called at start-up).
void registerAllPanels();

// One per family folder.
void registerAcPanels();
void registerDcPanels();
void registerSpecialPanels();
void registerPowerPanels();
void registerTemperaturePanels();

} // namespace qv
