#include "app/cli.h"
#include "app/cli_common.h"
#include "core/context.h"
#include "app/dispatch.h"
#include "core/port.h"
#include "core/prompter.h"
#include "core/session.h"
#include "bus/bus.h"
#include "bus/frame.h"
#include "discovery/scanner.h"
#include "panels/common/panel.h"
#include "panels/registry.h"
#include "core/tr.h"
#include <QCommandLineParser>
#include <QJsonObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

namespace qv::cli {
namespace {

struct Outcome {
    int code = 0;
    QByteArray json;
};

// Exit statuses: 0 the panel ran, 1 no identity or no panel for the model, 2 bad arguments or a
// port that failed.
Outcome portFailed(const Bus &bus, const Reply *r = nullptr)
{
    QString why = bus.lastError();
    if (why.isEmpty())
        why = r ? r->describe() : QvTr::tr("串口已关闭");
    err(why);
    return {2, {}};
}

bool portLost(const Reply &r) { return r.failure == Failure::PortClosed || r.failure == Failure::PortError; }

} // namespace

QCoro::Task<OpenedPanel> openPanel(Context *ctx, int address, QString model, bool extended)
{
    OpenedPanel result;
    Session &s = *ctx->session; // Voltage and Current preset from the command line
    s.modAddress = QString::number(address);
    s.UPProduct = extended ? 1 : 0;
    if (model.isNull()) {
        // Like a scan of this one address: the identity block gives the model and the ranges.
        ScanOptions o;
        o.extended = extended;
        const Request read{.frame = frame::readHolding(static_cast<std::uint8_t>(address),
                                                       static_cast<std::uint16_t>(identityRegister(o)), 8),
                           .discard = true,
                           .await = 21,
                           .limitMs = 300};
        const Reply r = co_await ctx->bus->exchange(read);
        if (portLost(r))
            co_return OpenedPanel{portFailed(*ctx->bus, &r).code};
        const auto hit = r.ok ? decodeIdentity(address, r.bytes, false) : std::nullopt;
        if (!hit) {
            err(QvTr::tr("地址%1的模块没有应答身份信息（%2）").arg(address).arg(r.describe()));
            result.code = 1;
            co_return result;
        }
        model = hit->model;
        s.Voltage = hit->voltage;
        s.Current = hit->current;
    }
    s.CurrentModel = model;
    registerAllPanels();
    const QString name = panelForModel(model);
    QPointer<QWidget> w = createPanel(name, *ctx);
    auto *p = qobject_cast<panel::Panel *>(w.data());
    if (!p) {
        delete w;
        err(QvTr::tr("型号%1的测试窗口%2尚未提供").arg(model, name));
        result.code = 1;
        co_return result;
    }
    p->holdTimers();
    result.panel = p;
    result.name = name;
    co_return result;
}

QCoro::Task<bool> pollTicks(Context *ctx, panel::Panel *p, int ticks, std::function<bool()> more)
{
    QPointer<panel::Panel> self(p);
    // A port that fails (an unplugged adapter, the far end of a pseudo-terminal gone) closes
    // itself: the run ends there, the panel's counts would only tell of a dead line.
    for (int i = 0; i < ticks && ctx->bus->isOpen() && (!more || more()); ++i) {
        if (i > 0) {
            co_await pause(ctx->bus->scaled(p->pollInterval()));
            if (!self)
                co_return false;
            if (!ctx->bus->isOpen())
                break;
        }
        co_await p->pollOnce();
        if (!self)
            co_return false;
    }
    co_return ctx->bus->isOpen();
}

namespace {

QCoro::Task<Outcome> run(Context *ctx, int address, QString model, bool extended, int ticks)
{
    Outcome result;
    const OpenedPanel opened = co_await openPanel(ctx, address, model, extended);
    panel::Panel *p = opened.panel;
    if (!p) {
        result.code = opened.code;
        co_return result;
    }
    const QString name = opened.name;
    const QPointer<panel::Panel> guard(p);
    if (!co_await pollTicks(ctx, p, ticks)) {
        delete guard.data();
        co_return portFailed(*ctx->bus);
    }
    QJsonObject controls;
    for (const panel::ControlState &c : panel::controlStates(p))
        if (!c.name.startsWith(QLatin1String("qv"))) // the operator's tools are no part of the window's state
            controls.insert(c.name, QJsonObject{{QStringLiteral("text"), c.text},
                                                {QStringLiteral("color"), c.color},
                                                {QStringLiteral("enabled"), c.enabled}});
    result.json = json(QJsonObject{{QStringLiteral("panel"), name}, {QStringLiteral("controls"), controls}}) + '\n';
    delete p;
    co_return result;
}

} // namespace

int dump(const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QvTr::tr("不打开窗口运行模块的测试窗口：执行 N 次轮询，以一个 JSON 对象输出所有具名控件的状态。"));
    const CommonOptions c;
    const QCommandLineOption address(QStringLiteral("address"), QvTr::tr("模块的总线地址（0..255）。"),
                                     QStringLiteral("A"));
    const QCommandLineOption model(QStringLiteral("model"),
                                   QvTr::tr("型号；不给出时先读取模块的身份信息。"),
                                   QStringLiteral("M"));
    const QCommandLineOption ticks(QStringLiteral("ticks"), QvTr::tr("轮询次数（默认 1）。"), QStringLiteral("N"),
                                   QStringLiteral("1"));
    const QCommandLineOption voltage(QStringLiteral("voltage"),
                                     QvTr::tr("与 --model 同用：电压量程（默认 0，如同尚未搜索）。"),
                                     QStringLiteral("V"), QStringLiteral("0"));
    const QCommandLineOption current(QStringLiteral("current"),
                                     QvTr::tr("与 --model 同用：电流量程（默认 0，如同尚未搜索）。"),
                                     QStringLiteral("I"), QStringLiteral("0"));
    const QCommandLineOption extended(QStringLiteral("extended"),
                                      QvTr::tr("扩展寄存器区的模块（身份信息在 0x00F0）。"));
    p.addOptions({address, model, voltage, current, ticks, extended});
    const QString usage = QvTr::tr("用法：qvbench dump --port PORT --address A [--model M [--voltage V] [--current I]] [--ticks N] [--extended]");
    if (const int code = parse(p, c, QStringLiteral("dump"), args, usage, {&address}); code >= 0)
        return code;
    const AddressResult a = parseAddress(p.value(address));
    if (!a.address) {
        err(a.error);
        return 2;
    }
    bool ok = false;
    const int n = p.value(ticks).toInt(&ok);
    if (!ok || n < 0 || n > 100000) {
        err(QvTr::tr("--ticks 应为 0 到 100000 的整数"));
        return 2;
    }
    if (p.isSet(model) && (p.value(model).isEmpty() || p.value(model).size() > 6)) {
        err(QvTr::tr("--model 应为 1 到 6 个字符"));
        return 2;
    }
    // The range globals hold unsigned 16-bit values.
    const int voltageRange = p.value(voltage).toInt(&ok);
    const bool voltageOk = ok && voltageRange >= 0 && voltageRange <= 65535;
    const int currentRange = p.value(current).toInt(&ok);
    if (!voltageOk || !ok || currentRange < 0 || currentRange > 65535) {
        err(QvTr::tr("--voltage 和 --current 应为 0 到 65535 的整数"));
        return 2;
    }
    Session session;
    session.Voltage = voltageRange;
    session.Current = currentRange;
    Bus bus;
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

    Outcome outcome;
    RunLoop loop;
    // The run may end before it waits for anything (a given model without a panel, no ticks).
    QCoro::connect(run(&ctx, *a.address, p.isSet(model) ? p.value(model) : QString(), p.isSet(extended), n),
                   loop.context(), [&](Outcome o) {
                       outcome = std::move(o);
                       loop.finish();
                   });
    loop.exec();
    out(outcome.json);
    bus.close();
    return outcome.code;
}

} // namespace qv::cli
