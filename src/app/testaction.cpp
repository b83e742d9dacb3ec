#include "app/testaction.h"
#include "app/paneltools.h"
#include "app/dispatch.h"
#include "core/modulelist.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/windowguard.h"
#include "panels/registry.h"
#include "base/tr.h"

namespace qv {

QWidget *runTestAction(Context &ctx, bool fromMenu)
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
    QWidget *panel = createPanel(name, ctx);
    if (!panel)
        return nullptr;
    holdDisabled(ctx.mainWindow, panel); // until the panel closes, however it closes
    panel->show();
    return panel;
}

} // namespace qv
