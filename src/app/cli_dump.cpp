#include "app/cli.h"
#include "app/cli_common.h"
#include "bus/bus.h"
#include "core/context.h"
#include "core/port.h"
#include "core/session.h"
#include "base/tr.h"
#include "panels/common/panel.h"
#include <QCommandLineParser>
#include <QJsonObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

namespace qv::cli {
namespace {

// The panel's run and the JSON of its controls. Exit statuses: 0 the panel ran, 1 no identity or
// no panel for the model, 2 bad arguments or a port that failed.
QCoro::Task<RunOutcome> run(Context *ctx, PanelChoice choice, int ticks)
{
    RunOutcome result;
    const OpenedPanel opened = co_await openPanel(ctx, std::move(choice));
    panel::Panel *p = opened.panel;
    if (!p) {
        result.code = opened.code;
        co_return result;
    }
    const QString name = opened.name;
    const QPointer<panel::Panel> guard(p);
    if (!co_await pollTicks(ctx, p, ticks)) {
        delete guard.data();
        co_return RunOutcome{portFailed(*ctx->bus), {}};
    }
    result.output = controlsJson(p, name) + '\n';
    delete p;
    co_return result;
}

} // namespace

int dump(const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QvTr::tr("不打开窗口运行模块的测试窗口：执行 N 次轮询，以一个 JSON 对象输出所有具名控件的状态。"));
    const CommonOptions c;
    const PanelOptions panelOptions;
    const QCommandLineOption ticks(QStringLiteral("ticks"), QvTr::tr("轮询次数（默认 1）。"), QStringLiteral("N"),
                                   QStringLiteral("1"));
    panelOptions.addTo(p);
    p.addOption(ticks);
    const QString usage = QvTr::tr("用法：qvbench dump --port PORT --address A [--model M [--voltage V] [--current I]] [--ticks N] [--extended|--battery]");
    if (const int code = parse(p, c, QStringLiteral("dump"), args, usage, {&panelOptions.address}); code >= 0)
        return code;
    const auto choice = panelChoice(p, panelOptions);
    if (!choice)
        return 2;
    bool ok = false;
    const int n = p.value(ticks).toInt(&ok);
    if (!ok || n < 0 || n > 100000) {
        err(QvTr::tr("--ticks 应为 0 到 100000 的整数"));
        return 2;
    }
    Session session;
    Bus bus;
    bus.setReconnect(false); // a network link that drops ends the run: the panel's state would be stale
    Port thePort(&bus);
    StderrPrompter prompter;
    if (const QString why = openPort(p, c, bus, thePort); !why.isEmpty()) {
        err(why);
        return 2;
    }
    Context ctx;
    ctx.session = &session;
    ctx.bus = &bus;
    ctx.port = &thePort;
    ctx.prompter = &prompter;

    RunOutcome outcome;
    RunLoop loop;
    // The run may end before it waits for anything (a given model without a panel, no ticks).
    QCoro::connect(run(&ctx, *choice, n),
                   loop.context(), [&](RunOutcome o) {
                       outcome = std::move(o);
                       loop.finish();
                   });
    loop.exec();
    out(outcome.output);
    bus.close();
    return outcome.code;
}

} // namespace qv::cli
