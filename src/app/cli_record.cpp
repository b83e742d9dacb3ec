#include "app/cli.h"
#include "app/cli_common.h"
#include "app/dispatch.h"
#include "bus/bus.h"
#include "bus/frame.h"
#include "core/context.h"
#include "core/port.h"
#include "core/session.h"
#include "panels/common/panel.h"
#include "tools/records/panelrecording.h"
#include "core/tr.h"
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

// Exit statuses: 0 recorded, 1 no identity, no panel for the model or no good poll, 2 bad
// arguments or a port that failed, 3 the database failed.
struct Outcome {
    int code = 0;
    QByteArray line;
};

// Waits until `signal` of `sender` comes or `limitMs` passes.
template <class Sender, class Signal> QCoro::Task<void> until(Sender *sender, Signal signal, int limitMs)
{
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(limitMs);
    QObject::connect(sender, signal, &wake, [&wake] { wake.start(0); });
    co_await wake;
}

QCoro::Task<Outcome> run(Context *ctx, int address, QString model, bool extended, int ticks, Target target)
{
    Outcome result;
    const OpenedPanel opened = co_await openPanel(ctx, address, model, extended);
    if (!opened.panel) {
        result.code = opened.code;
        co_return result;
    }
    QPointer<panel::Panel> p(opened.panel);
    auto *rec = new PanelRecording(*p, target);
    QString dbFailure;
    QObject::connect(rec, &PanelRecording::failed, rec, [&dbFailure](const QString &m) { dbFailure = m; });
    Recorder *recorder = &rec->recorder();
    // The session first: a database that cannot be opened ends the run before the module is polled.
    if (!recorder->hasFailed() && recorder->session() == 0) {
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(30000);
        QObject::connect(recorder, &Recorder::opened, &wake, [&wake] { wake.start(0); });
        QObject::connect(recorder, &Recorder::failed, &wake, [&wake] { wake.start(0); });
        co_await wake;
    }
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
    if (!recorder->closed())
        co_await until(recorder, &Recorder::finished, 30000);
    if (dbFailure.isEmpty() && recorder->session() == 0)
        dbFailure = QvTr::tr("测试记录数据库 %1 没有应答").arg(target.shown());
    const qint64 session = recorder->session();
    const qint64 rows = recorder->written();
    delete p.data();
    if (!dbFailure.isEmpty()) {
        err(dbFailure);
        result.code = 3;
        co_return result;
    }
    if (!portOk) {
        err(ctx->bus->lastError().isEmpty() ? QvTr::tr("串口已关闭") : ctx->bus->lastError());
        result.code = 2;
        co_return result;
    }
    result.line = json(QJsonObject{{QStringLiteral("session"), session},
                                   {QStringLiteral("rows"), rows},
                                   {QStringLiteral("ticks"), ticks},
                                   {QStringLiteral("good"), good},
                                   {QStringLiteral("panel"), opened.name},
                                   {QStringLiteral("database"), target.shown()}})
        + '\n';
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
        "最后输出一行 JSON（会话编号、写入条数）。退出码：0 成功，1 模块无应答或没有测试窗口，"
        "2 参数或串口错误，3 数据库错误。"));
    const CommonOptions c;
    const QCommandLineOption address(QStringLiteral("address"), QvTr::tr("模块的总线地址（0..255）。"),
                                     QStringLiteral("A"));
    const QCommandLineOption ticks(QStringLiteral("ticks"), QvTr::tr("轮询次数。"), QStringLiteral("N"));
    const QCommandLineOption db(QStringLiteral("db"),
                                QvTr::tr("测试记录数据库：SQLite 文件路径，或 postgresql://用户@主机:端口/数据库名"
                                               "（默认取设置 records/database，未设置时为用户数据文件夹中的 records.sqlite）。"),
                                QStringLiteral("FILE|URL"));
    const QCommandLineOption model(QStringLiteral("model"), QvTr::tr("型号；不给出时先读取模块的身份信息。"),
                                   QStringLiteral("M"));
    const QCommandLineOption extended(QStringLiteral("extended"),
                                      QvTr::tr("扩展寄存器区的模块（身份信息在 0x00F0）。"));
    p.addOptions({address, ticks, db, model, extended});
    const QString usage = QvTr::tr("用法：qvbench record --port PORT --address A --ticks N [--db FILE|postgresql://…] [--model M] [--extended]");
    if (const int code = parse(p, c, QStringLiteral("record"), args, usage, {&address, &ticks}); code >= 0)
        return code;
    const AddressResult a = parseAddress(p.value(address));
    if (!a.address) {
        err(a.error);
        return 2;
    }
    bool ok = false;
    const int n = p.value(ticks).toInt(&ok);
    if (!ok || n < 1 || n > 1000000) {
        err(QvTr::tr("--ticks 应为 1 到 1000000 的整数"));
        return 2;
    }
    if (p.isSet(model) && (p.value(model).isEmpty() || p.value(model).size() > 6)) {
        err(QvTr::tr("--model 应为 1 到 6 个字符"));
        return 2;
    }
    QString why;
    const auto target = p.isSet(db) ? Target::parse(p.value(db), &why) : Target::fromSettings(&why);
    if (!target || (p.isSet(db) && p.value(db).trimmed().isEmpty())) {
        err(why.isEmpty() ? QvTr::tr("--db 不能为空") : why);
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
    Context ctx;
    ctx.session = &session;
    ctx.bus = &bus;
    ctx.port = &thePort;
    ctx.prompter = &prompter;

    Outcome outcome;
    RunLoop loop;
    QCoro::connect(run(&ctx, *a.address, p.isSet(model) ? p.value(model) : QString(), p.isSet(extended), n, *target),
                   loop.context(), [&](Outcome o) {
                       outcome = std::move(o);
                       loop.finish();
                   });
    loop.exec();
    out(outcome.line);
    bus.close();
    return outcome.code;
}

} // namespace qv::cli
