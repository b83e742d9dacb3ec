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
#include <QCommandLineParser>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <cstdio>
#include <qcoro/qcorotask.h>

namespace qv::cli {
namespace {

// Without a screen no one can answer a box: its text goes to standard error and it takes its
// safe answer (Cancel or Abort where offered, otherwise OK).
class StderrPrompter final : public Prompter {
public:
    int message(QWidget *, Icon, const QString &title, const QString &text, int buttons, int) override
    {
        err(QStringLiteral("[%1] %2").arg(title, text));
        return (buttons & Cancel) ? Cancel : (buttons & Abort) ? Abort : (buttons & No) ? No : Ok;
    }
    std::optional<QString> input(QWidget *, const QString &title, const QString &label, const QString &) override
    {
        err(QStringLiteral("[%1] %2").arg(title, label));
        return std::nullopt;
    }
};

struct Outcome {
    int code = 0;
    QByteArray json;
};

QCoro::Task<Outcome> run(Context *ctx, int address, QString model, bool extended, int ticks)
{
    Outcome out;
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
        const auto hit = r.ok ? decodeIdentity(address, r.bytes, false) : std::nullopt;
        if (!hit) {
            err(QStringLiteral("地址%1的模块没有应答身份信息（%2）").arg(address).arg(r.describe()));
            out.code = 1;
            co_return out;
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
        err(QStringLiteral("型号%1的测试窗口%2尚未提供").arg(model, name));
        out.code = 1;
        co_return out;
    }
    p->holdTimers();
    for (int i = 0; i < ticks; ++i) {
        if (i > 0)
            co_await pause(ctx->bus->scaled(p->pollInterval()));
        co_await p->pollOnce();
    }
    QJsonObject controls;
    for (const panel::ControlState &c : panel::controlStates(p))
        controls.insert(c.name, QJsonObject{{QStringLiteral("text"), c.text},
                                            {QStringLiteral("color"), c.color},
                                            {QStringLiteral("enabled"), c.enabled}});
    out.json = QJsonDocument(QJsonObject{{QStringLiteral("panel"), name}, {QStringLiteral("controls"), controls}})
                   .toJson(QJsonDocument::Compact)
        + '\n';
    delete p;
    co_return out;
}

} // namespace

int dump(const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Opens a module's test panel without a window, runs N poll ticks and prints every "
                                               "named control as one JSON object."));
    const CommonOptions c;
    const QCommandLineOption address(QStringLiteral("address"), QStringLiteral("Bus address of the module (0..255)."),
                                     QStringLiteral("A"));
    const QCommandLineOption model(QStringLiteral("model"),
                                   QStringLiteral("Model code; without it the module's identity block is read first."),
                                   QStringLiteral("M"));
    const QCommandLineOption ticks(QStringLiteral("ticks"), QStringLiteral("Poll ticks to run (default 1)."), QStringLiteral("N"),
                                   QStringLiteral("1"));
    const QCommandLineOption voltage(QStringLiteral("voltage"),
                                     QStringLiteral("With --model: the voltage range global (default 0, as before any scan)."),
                                     QStringLiteral("V"), QStringLiteral("0"));
    const QCommandLineOption current(QStringLiteral("current"),
                                     QStringLiteral("With --model: the current range global (default 0, as before any scan)."),
                                     QStringLiteral("I"), QStringLiteral("0"));
    const QCommandLineOption extended(QStringLiteral("extended"),
                                      QStringLiteral("Module of the extended register block (identity at 0x00F0)."));
    p.addOptions({address, model, voltage, current, ticks, extended});
    const QString usage = QStringLiteral("usage: qvbench dump --port PORT --address A [--model M [--voltage V] [--current I]] [--ticks N]");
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
        err(QStringLiteral("--ticks must be a whole number from 0 to 100000"));
        return 2;
    }
    if (p.isSet(model) && (p.value(model).isEmpty() || p.value(model).size() > 6)) {
        err(QStringLiteral("--model must be 1 to 6 characters"));
        return 2;
    }
    // The range globals hold unsigned 16-bit values.
    const int voltageRange = p.value(voltage).toInt(&ok);
    const bool voltageOk = ok && voltageRange >= 0 && voltageRange <= 65535;
    const int currentRange = p.value(current).toInt(&ok);
    if (!voltageOk || !ok || currentRange < 0 || currentRange > 65535) {
        err(QStringLiteral("--voltage and --current must be whole numbers from 0 to 65535"));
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
    QEventLoop loop;
    QCoro::connect(run(&ctx, *a.address, p.isSet(model) ? p.value(model) : QString(), p.isSet(extended), n), &loop,
                   [&](Outcome o) {
                       outcome = std::move(o);
                       loop.quit();
                   });
    loop.exec();
    std::fwrite(outcome.json.constData(), 1, static_cast<size_t>(outcome.json.size()), stdout);
    std::fflush(stdout);
    bus.close();
    return outcome.code;
}

} // namespace qv::cli
