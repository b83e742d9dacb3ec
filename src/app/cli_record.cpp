#include "app/cli.h"
#include "app/cli_common.h"
#include "bus/bus.h"
#include "core/context.h"
#include "core/port.h"
#include "core/session.h"
#include "panels/common/panel.h"
#include "tools/records/panelrecording.h"
#include "base/tr.h"
#include <QCommandLineParser>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

namespace qv::cli {
namespace {

using tools::records::PanelRecording;
using tools::records::Recorder;
using tools::records::Target;

// The recorded run and its line. Exit statuses: 0 recorded, every row committed; 1 no identity,
// no panel for the model or no good poll; 2 bad arguments or a port that failed (a network link
// that dropped and came back is no failed port: its failed polls count as such); 3 the database
// failed or did not answer.
QCoro::Task<RunOutcome> run(Context *ctx, PanelChoice choice, int ticks, Target target)
{
    RunOutcome result;
    const int address = choice.address;
    const OpenedPanel opened = co_await openPanel(ctx, std::move(choice));
    if (!opened.panel) {
        result.code = opened.code;
        co_return result;
    }
    QPointer<panel::Panel> p(opened.panel);
    auto *rec = new PanelRecording(p->model(), p->bus(), target, tools::records::checkPlan(*p));
    QString dbFailure;
    QObject::connect(rec, &PanelRecording::failed, rec, [&dbFailure](const QString &m) { dbFailure = m; });
    Recorder *recorder = &rec->recorder();
    // The session first: a database that cannot be opened ends the run before the module is polled.
    co_await recorderSettled(recorder, true);
    bool portOk = true;
    if (recorder->session() != 0 && dbFailure.isEmpty())
        portOk = co_await pollTicks(ctx, p, ticks, [&dbFailure] { return dbFailure.isEmpty(); });
    if (!p) {
        err(QvTr::tr("测试窗口已关闭"));
        result.code = 2;
        co_return result;
    }
    const int good = rec->goodTicks();
    rec->stop();
    // What was collected is written before the summary tells how much.
    co_await recorderSettled(recorder, false);
    const qint64 session = recorder->session();
    const qint64 rows = recorder->written();
    const qint64 collected = recorder->collected();
    if (dbFailure.isEmpty() && session == 0)
        dbFailure = QvTr::tr("测试记录数据库 %1 没有应答").arg(target.shown());
    else if (dbFailure.isEmpty() && (!recorder->closed() || rows != collected))
        dbFailure = QvTr::tr("测试记录数据库 %1 只保存了 %2 条记录中的 %3 条").arg(target.shown()).arg(collected).arg(rows);
    delete p.data();
    // The line tells the rows committed; with a failed database the status says not all were.
    if (session != 0)
        result.output = json(QJsonObject{{QStringLiteral("session"), session},
                                       {QStringLiteral("rows"), rows},
                                       {QStringLiteral("ticks"), ticks},
                                       {QStringLiteral("good"), good},
                                       {QStringLiteral("panel"), opened.name},
                                       {QStringLiteral("database"), target.shown()}})
            + '\n';
    if (!dbFailure.isEmpty()) {
        err(dbFailure);
        result.code = 3;
        co_return result;
    }
    if (!portOk) {
        err(ctx->bus->lastError().isEmpty() ? QvTr::tr("串口已关闭") : ctx->bus->lastError());
        result.output.clear();
        result.code = 2;
        co_return result;
    }
    if (ticks > 0 && good == 0) {
        err(QvTr::tr("地址%1的模块没有一次轮询成功").arg(address));
        result.code = 1;
    }
    co_return result;
}

} // namespace

int record(const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QvTr::tr("不打开窗口运行模块的测试窗口并记录：执行 N 次轮询，每次成功轮询的数值记入测试记录数据库，"
        "最后输出一行 JSON（会话编号、已保存的条数）。退出码：0 成功且全部保存，1 模块无应答或没有测试窗口，"
        "2 参数或串口错误，3 数据库错误或没有全部保存。"));
    const CommonOptions c;
    const PanelOptions panelOptions;
    const QCommandLineOption ticks(QStringLiteral("ticks"), QvTr::tr("轮询次数。"), QStringLiteral("N"));
    const QCommandLineOption db(QStringLiteral("db"),
                                QvTr::tr("测试记录数据库：SQLite 文件路径，或 postgresql://用户@主机:端口/数据库名"
                                               "（默认取设置 records/database，未设置时为用户数据文件夹中的 records.sqlite）。"),
                                QStringLiteral("FILE|URL"));
    panelOptions.addTo(p);
    p.addOptions({ticks, db});
    const QString usage = QvTr::tr("用法：qvbench record --port PORT --address A --ticks N [--db FILE|postgresql://…] "
                                   "[--model M [--voltage V] [--current I]] [--extended|--battery]");
    if (const int code = parse(p, c, QStringLiteral("record"), args, usage, {&panelOptions.address, &ticks}); code >= 0)
        return code;
    const auto choice = panelChoice(p, panelOptions);
    if (!choice)
        return 2;
    bool ok = false;
    const int n = p.value(ticks).toInt(&ok);
    if (!ok || n < 1 || n > 1000000) {
        err(QvTr::tr("--ticks 应为 1 到 1000000 的整数"));
        return 2;
    }
    QString why;
    if (p.isSet(db) && p.value(db).trimmed().isEmpty()) {
        err(QvTr::tr("--db 不能为空"));
        return 2;
    }
    const auto target = p.isSet(db) ? Target::parse(p.value(db), &why) : Target::fromSettings(&why);
    if (!target) {
        err(why);
        return 2;
    }
    Session session;
    Bus bus;
    Port thePort(&bus);
    StderrPrompter prompter;
    if (const QString whyPort = openPort(p, c, bus, thePort); !whyPort.isEmpty()) {
        err(whyPort);
        return 2;
    }
    // A network link that drops comes back by itself: the polls meanwhile fail and are counted,
    // the recording goes on. Standard error tells when.
    QObject::connect(&bus, &Bus::reconnecting, &bus, [](const QString &why) { err(why); });
    QObject::connect(&bus, &Bus::reconnected, &bus, [&bus] {
        err(QvTr::tr("网络连接 %1 已恢复").arg(bus.link() ? bus.link()->description() : QString()));
    });
    Context ctx;
    ctx.session = &session;
    ctx.bus = &bus;
    ctx.port = &thePort;
    ctx.prompter = &prompter;

    RunOutcome outcome;
    RunLoop loop;
    QCoro::connect(run(&ctx, *choice, n, *target), loop.context(), [&](RunOutcome o) {
        outcome = std::move(o);
        loop.finish();
    });
    loop.exec();
    out(outcome.output);
    bus.close();
    return outcome.code;
}

} // namespace qv::cli
