#include "app/testaction.h"
#include "app/dispatch.h"
#include "core/prompter.h"
#include "core/session.h"
#include "panels/registry.h"

namespace qv {

QWidget *runTestAction(Context &ctx, bool fromMenu)
{
    Session &s = *ctx.session;
    if (s.SelectedIndex == 0) {
        if (fromMenu)
            return nullptr;
        ctx.prompter->info(ctx.mainWindow, QStringLiteral("提示"),
                           QStringLiteral("请确认已搜索到模块并已选中需要测试的模块地址！"));
        return nullptr;
    }
    registerAllPanels();
    const QString name = panelForModel(s.CurrentModel);
    if (!panelAvailable(name)) {
        s.SelectedIndex = 0;
        ctx.prompter->info(ctx.mainWindow, QStringLiteral("提示"),
                           QStringLiteral("型号%1对应的测试窗口%2尚未提供，无法打开。").arg(s.CurrentModel, name));
        return nullptr;
    }
    if (ctx.mainWindow)
        ctx.mainWindow->setEnabled(false);
    s.SelectedIndex = 0;
    QWidget *panel = createPanel(name, ctx);
    if (!panel) {
        if (ctx.mainWindow)
            ctx.mainWindow->setEnabled(true);
        return nullptr;
    }
    panel->show();
    return panel;
}

} // namespace qv
