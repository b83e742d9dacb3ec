#include "app/testaction.h"
#include "app/paneltools.h"
#include "app/dispatch.h"
#include "core/modulelist.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/windowguard.h"
#include "panels/common/panel.h"
#include "panels/registry.h"
#include "base/tr.h"
#include <QPointer>

namespace qv {

panel::Panel *runTestAction(Context &ctx, bool fromMenu)
{
    Session &s = *ctx.session;
    if (ctx.modules && ctx.modules->scanning()) {
        // The scan owns the bus until it ends; a panel would only fight it for the line.
        ctx.prompter->info(ctx.mainWindow, QvTr::tr("提示"), QvTr::tr("正在搜索模块，总线忙，请搜索结束后再测试！"));
        return nullptr;
    }
    if (s.SelectedIndex == 0) {
        if (fromMenu)
            return nullptr;
        ctx.prompter->info(ctx.mainWindow, QvTr::tr("提示"),
                           QvTr::tr("请确认已搜索到模块并已选中需要测试的模块地址！"));
        return nullptr;
    }
    registerPanelsWithTools();
    const QString name = panelForModel(s.CurrentModel);
    if (!panelAvailable(name)) {
        s.SelectedIndex = 0;
        ctx.prompter->info(ctx.mainWindow, QvTr::tr("提示"),
                           QvTr::tr("型号%1对应的测试窗口%2尚未提供，无法打开。").arg(s.CurrentModel, name));
        return nullptr;
    }
    s.SelectedIndex = 0;
    // The panel starts from the selected module's own ranges as the list knows them, not from
    // those of the module the scan found last.
    const int address = s.modAddress.toInt();
    const int listed = ctx.modules ? ctx.modules->indexOfAddress(address) : -1;
    if (listed >= 0) {
        s.Voltage = ctx.modules->at(listed).voltage;
        s.Current = ctx.modules->at(listed).current;
    }
    panel::Panel *panel = createPanel(name, ctx);
    if (!panel)
        return nullptr;
    // A range write from the panel gave the module new ranges: the list keeps them for the
    // next window opened on it.
    if (listed >= 0)
        QObject::connect(panel, &QObject::destroyed, ctx.modules,
                         [modules = ctx.modules, session = QPointer<Session>(&s), address, v = s.Voltage, c = s.Current] {
                             if (!session || (session->Voltage == v && session->Current == c))
                                 return;
                             const int voltage = session->Voltage, current = session->Current;
                             modules->amend(address, [&](FoundModule &m) {
                                 m.voltage = voltage;
                                 m.current = current;
                             });
                         });
    panel->show(); // the main window stays disabled until the panel closes, however it closes
    return panel;
}

} // namespace qv
