/*
 * Helpers the headless subcommands share: writing to standard output and error, a compact JSON
 * writer safe for line-based readers, argument parsing with the common checks, opening the port,
 * and bringing up one module's panel. A subcommand calls parse() or parseArguments(), then
 * openPort() or preparePort(), then panelChoice() and openPanel(). It then drives the panel with
 * pollTicks() and prints with json(). openPanel() writes the module's address, kind and ranges
 * into the session before it creates the panel with the same context.
 */
#include "app/paneltools.h"
#include "app/cli_common.h"
#include "app/dispatch.h"
#include "app/language.h"
#include "app/simport.h"
#include "bus/bus.h"
#include "bus/frame.h"
#include "bus/seriallink.h"
#include "core/context.h"
#include "core/port.h"
#include "core/session.h"
#include "base/tr.h"
#include "discovery/scanner.h"
#include "panels/common/inspect.h"
#include "panels/common/panel.h"
#include "panels/common/view.h"
#include "panels/registry.h"
#include "tools/records/recorder.h"
#include <QTimer>
#include <qcoro/qcorotimer.h>
#include <QJsonDocument>
#include <QPointer>
#include <cmath>
#include <cstdio>

namespace qv::cli {

void err(const QString &s)
{
    // Flushed at once, so each line is written out before the call returns.
    std::fprintf(stderr, "%s\n", s.toLocal8Bit().constData());
    std::fflush(stderr);
}

void out(const QByteArray &bytes)
{
    // Writes the raw bytes with no newline added; callers append their own.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

namespace {

void escapeUnit(QByteArray &o, char16_t u)
{
    static const char digits[] = "0123456789abcdef";
    o += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        o += digits[(u >> shift) & 0xF];
}

void write(QByteArray &o, const QJsonValue &v);

void write(QByteArray &o, const QJsonArray &a)
{
    o += '[';
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (i > 0)
            o += ',';
        write(o, a.at(i));
    }
    o += ']';
}

// Keys follow the object's iteration order, and each key goes through jsonString() like any string
// value.
void write(QByteArray &o, const QJsonObject &obj)
{
    o += '{';
    for (auto it = obj.constBegin(); it != obj.constEnd(); ++it) {
        if (it != obj.constBegin())
            o += ',';
        o += jsonString(it.key());
        o += ':';
        write(o, it.value());
    }
    o += '}';
}

void write(QByteArray &o, const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool: o += v.toBool() ? "true" : "false"; break;
    case QJsonValue::Double: {
        // Qt's own number form (shortest text that reads back the same value).
        const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
        o += a.mid(1, a.size() - 2);
        break;
    }
    case QJsonValue::String: o += jsonString(v.toString()); break;
    case QJsonValue::Array: write(o, v.toArray()); break;
    case QJsonValue::Object: write(o, v.toObject()); break;
    // Undefined has no JSON form, so it is written as null, like Null.
    case QJsonValue::Null:
    case QJsonValue::Undefined: o += "null"; break;
    }
}

} // namespace

QByteArray jsonString(const QString &s)
{
    QByteArray o;
    // The reserve is only a starting size; escapes and multi-byte UTF-8 grow the array beyond it.
    o.reserve(s.size() + 2);
    o += '"';
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // The quote, the backslash and five control characters get their short JSON escapes.
        switch (c.unicode()) {
        case u'"': o += "\\\""; continue;
        case u'\\': o += "\\\\"; continue;
        case u'\b': o += "\\b"; continue;
        case u'\f': o += "\\f"; continue;
        case u'\n': o += "\\n"; continue;
        case u'\r': o += "\\r"; continue;
        case u'\t': o += "\\t"; continue;
        default: break;
        }
        // One code point: a surrogate pair counts as one, an unpaired surrogate stands alone.
        qsizetype n = 1;
        char32_t cp = c.unicode();
        // A high surrogate followed by a low one is read as one code point; a half on its own
        // keeps its own value and, not being printable, is escaped below.
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, s.at(i + 1));
            n = 2;
        }
        if (QChar::isPrint(cp) && cp != 0x2028 && cp != 0x2029) {
            o += QStringView(s).mid(i, n).toUtf8();
        } else {
            for (qsizetype k = 0; k < n; ++k)
                escapeUnit(o, s.at(i + k).unicode());
        }
        // Skips the low surrogate already written as part of a pair.
        i += n - 1;
    }
    o += '"';
    return o;
}

QByteArray json(const QJsonObject &o)
{
    QByteArray a;
    write(a, o);
    return a;
}

QByteArray json(const QJsonArray &arr)
{
    QByteArray a;
    write(a, arr);
    return a;
}

namespace {

// The time scale of --time-scale: a number above 0 and at most 100 (not NaN).
std::optional<double> timeScale(const QString &text)
{
    bool ok = false;
    const double s = text.toDouble(&ok);
    // The negated range test also refuses NaN, for which every comparison is false; "0" and "150"
    // are refused, while "0.5" and "100" pass.
    if (!ok || !std::isfinite(s) || !(s > 0 && s <= 100))
        return std::nullopt;
    return s;
}

} // namespace

int parseArguments(QCommandLineParser &p, const CommonOptions &c, const QString &name, const QStringList &args,
                   const QString &usage, const QList<const QCommandLineOption *> &required)
{
    const auto refuse = [&usage](const QString &why) {
        err(why);
        err(usage);
        return 2;
    };
    // QCommandLineParser takes the first element as the program name, so "qvbench" and the
    // subcommand's name go there, ahead of its arguments.
    if (!p.parse(QStringList{QStringLiteral("qvbench ") + name} + args))
        return refuse(p.errorText());
    if (p.isSet(c.help)) {
        // The parser heads its help with the program's own name; the subcommand's usage line
        // takes that place.
        const QString text = p.helpText();
        // The help text from its first newline onward follows the usage line, which takes the
        // place of the parser's own first line.
        out((usage + text.mid(text.indexOf(QLatin1Char('\n')))).toLocal8Bit() + '\n');
        return 0;
    }
    // Positional arguments are refused, and only the first one is named in the message.
    if (!p.positionalArguments().isEmpty())
        return refuse(QvTr::tr("多余的参数：%1").arg(p.positionalArguments().first()));
    // Given twice, only one would count: the other is refused rather than dropped unseen.
    const QStringList given = p.optionNames();
    // optionNames() lists each occurrence, so indexOf from i + 1 finds a later one under the same
    // name; a single-letter name is shown with one dash (-h), a longer one with two.
    for (qsizetype i = 0; i < given.size(); ++i)
        if (given.indexOf(given[i], i + 1) > i)
            return refuse(QvTr::tr("选项 %1 只能给出一次").arg((given[i].size() > 1 ? QStringLiteral("--") : QStringLiteral("-")) + given[i]));
    QStringList missing;
    for (const QCommandLineOption *o : required)
        if (!p.isSet(*o))
            missing << QStringLiteral("--") + o->names().constLast();
    if (!missing.isEmpty())
        return refuse(QvTr::tr("缺少选项 %1").arg(missing.join(QvTr::tr("、"))));
    // The language is parsed here only so that a bad value is refused; the parsed result is not
    // kept.
    Language l = Language::Chinese;
    if (p.isSet(c.lang) && !parseLanguage(p.value(c.lang), &l))
        return refuse(QvTr::tr("--lang 应为 zh 或 en：%1").arg(p.value(c.lang)));
    return -1;
}

int parse(QCommandLineParser &p, const CommonOptions &c, const QString &name, const QStringList &args,
          const QString &usage, const QList<const QCommandLineOption *> &required)
{
    p.addOptions({c.help, c.port, c.settings, c.scale, c.lang});
    // --port is always required; a code of 0 or 2 stops, and -1 goes on to the time-scale check.
    if (const int code = parseArguments(p, c, name, args, usage, QList<const QCommandLineOption *>{&c.port} + required); code >= 0)
        return code;
    // The default "1" passes, so only a --time-scale that was given can be refused here.
    if (!timeScale(p.value(c.scale))) {
        err(QvTr::tr("--time-scale 应为大于 0、不大于 100 的数：%1").arg(p.value(c.scale)));
        err(usage);
        return 2;
    }
    return -1;
}

QString openPort(const QCommandLineParser &p, const CommonOptions &c, Bus &bus, Port &port)
{
    // preparePort() does every step up to opening, so both callers share the same checks and
    // messages.
    if (QString why = preparePort(p, c, bus, port); !why.isEmpty())
        return why;
    // A failed open is reported with the bus's own error text.
    if (!bus.open())
        return bus.lastError();
    return {};
}

QString preparePort(const QCommandLineParser &p, const CommonOptions &c, Bus &bus, Port &port)
{
    QString why;
    // The line settings are checked first; the option's default applies when --settings is absent.
    const auto line = LineSettings::parse(p.value(c.settings), &why);
    if (!line)
        return why;
    const auto s = timeScale(p.value(c.scale));
    if (!s)
        return QvTr::tr("--time-scale 应为大于 0、不大于 100 的数：%1").arg(p.value(c.scale));
    bus.setTimeScale(*s);
    useSimulator(port, nullptr, *s);
    if (!port.select(p.value(c.port), &why) || !port.applyLine(*line, &why))
        return why;
    return {};
}

std::optional<PanelChoice> panelChoice(const QCommandLineParser &p, const PanelOptions &o)
{
    const auto refuse = [](const QString &why) -> std::optional<PanelChoice> {
        err(why);
        return std::nullopt;
    };
    PanelChoice c;
    const AddressResult a = parseAddress(p.value(o.address));
    if (!a.address)
        return refuse(a.error);
    c.address = *a.address;
    if (p.isSet(o.model)) {
        c.model = p.value(o.model);
        // A null model (the option absent) means the identity will be read; an empty model, or one
        // longer than six characters, is refused.
        if (c.model.isEmpty() || c.model.size() > 6)
            return refuse(QvTr::tr("--model 应为 1 到 6 个字符"));
    } else if (p.isSet(o.voltage) || p.isSet(o.current)) {
        // Without a model the identity block gives the ranges: these would be dropped.
        return refuse(QvTr::tr("--voltage 和 --current 只与 --model 同用"));
    }
    // The range globals hold unsigned 16-bit values.
    bool ok = false;
    // Unset --voltage and --current default to "0" and so parse to 0; voltageOk is taken before ok
    // is reused for the current.
    c.voltage = p.value(o.voltage).toInt(&ok);
    const bool voltageOk = ok && c.voltage >= 0 && c.voltage <= 65535;
    c.current = p.value(o.current).toInt(&ok);
    if (!voltageOk || !ok || c.current < 0 || c.current > 65535)
        return refuse(QvTr::tr("--voltage 和 --current 应为 0 到 65535 的整数"));
    c.extended = p.isSet(o.extended);
    c.battery = p.isSet(o.battery);
    // An extended module and a battery module cannot both be chosen.
    if (c.extended && c.battery)
        return refuse(QvTr::tr("--extended 和 --battery 不能同时使用"));
    return c;
}

int portFailed(const Bus &bus, const Reply *r)
{
    // The bus's error is preferred; without one, the reply describes the failure, and without a
    // reply the port is reported closed.
    QString why = bus.lastError();
    if (why.isEmpty())
        why = r ? r->describe() : QvTr::tr("串口已关闭");
    err(why);
    return 2;
}

namespace {

// A closed or failed port, as opposed to a module that did not answer.
bool portLost(const Reply &r) { return r.failure == Failure::PortClosed || r.failure == Failure::PortError; }

} // namespace

QCoro::Task<OpenedPanel> openPanel(Context *ctx, PanelChoice choice)
{
    OpenedPanel result;
    Session &s = *ctx->session;
    // The session gets the address as text, and the extended and battery choices as 1 or 0, before
    // the panel is built.
    s.modAddress = QString::number(choice.address);
    s.UPProduct = choice.extended ? 1 : 0;
    s.BatteryScan = choice.battery ? 1 : 0;
    QString model = choice.model;
    // Null, not empty: panelChoice() refuses an empty model, so null means --model was not given.
    if (model.isNull()) {
        // Like a scan of this one address: the identity block gives the model and the ranges.
        ScanOptions o;
        o.extended = choice.extended;
        o.battery = choice.battery;
        // Eight holding registers from the identity register; 21 is the size of a Modbus reply
        // carrying them: 3 header bytes, 16 data bytes and a 2-byte CRC.
        const Request read{.frame = frame::readHolding(static_cast<std::uint8_t>(choice.address),
                                                       static_cast<std::uint16_t>(identityRegister(o)), 8),
                           .discard = true,
                           .await = 21,
                           .limitMs = 300};
        const Reply r = co_await ctx->bus->exchange(read);
        // Only a lost port on a bus that is now closed ends with code 2; any other failure falls
        // through to the identity check and code 1.
        if (portLost(r) && !ctx->bus->isOpen()) { // a network link that is coming back is no port error
            const QString why = ctx->bus->lastError().isEmpty() ? r.describe() : ctx->bus->lastError();
            co_return OpenedPanel{portFailed(*ctx->bus, &r), nullptr, {}, why};
        }
        // Decoding runs only on a good reply; a failed reply leaves hit empty.
        const auto hit = r.ok ? decodeIdentity(choice.address, r.bytes, choice.battery) : std::nullopt;
        if (!hit) {
            result.why = QvTr::tr("地址%1的模块没有应答身份信息（%2）").arg(choice.address).arg(r.describe());
            err(result.why);
            result.code = 1;
            co_return result;
        }
        model = hit->model;
        s.Voltage = hit->voltage;
        s.Current = hit->current;
    } else {
        // With a given model, the ranges come from the options, which default to 0.
        s.Voltage = choice.voltage;
        s.Current = choice.current;
    }
    s.CurrentModel = model;
    registerPanelsWithTools();
    const QString name = panelForModel(model);
    // A null panel for that name ends with code 1, reported with the model and the panel name.
    panel::Panel *p = createPanel(name, *ctx);
    if (!p) {
        result.why = QvTr::tr("型号%1的测试窗口%2尚未提供").arg(model, name);
        err(result.why);
        result.code = 1;
        co_return result;
    }
    // Timers are held so that the caller runs the ticks, for example through pollTicks().
    p->holdTimers();
    result.panel = p;
    result.name = name;
    co_return result;
}

QByteArray controlsJson(panel::Panel *p, const QString &name)
{
    QJsonObject controls;
    for (const panel::ControlState &c : panel::controlStates(p))
        if (!c.name.startsWith(QLatin1String("qv"))) // the operator's tools are no part of the window's state
            controls.insert(c.name, QJsonObject{{QStringLiteral("text"), c.text},
                                                {QStringLiteral("color"), c.color},
                                                {QStringLiteral("enabled"), c.enabled}});
    // The panel name and its controls go out as one compact object with no line end.
    return json(QJsonObject{{QStringLiteral("panel"), name}, {QStringLiteral("controls"), controls}});
}

// Waits until the recorder has opened (start) or closed (end), or failed; its own watch ends a
// database that does not answer, the limit here only keeps the session from hanging.
QCoro::Task<void> recorderSettled(QPointer<tools::records::Recorder> recorder, bool start)
{
    // Nothing to wait for when the recorder is gone, has failed, or is already there: a session
    // number for start, closed for end.
    if (!recorder || recorder->hasFailed() || (start ? recorder->session() != 0 : recorder->closed()))
        co_return;
    QTimer wake;
    wake.setSingleShot(true);
    // The single shot is the upper limit on the wait: the open limit plus the recorder's stall
    // time.
    wake.start(tools::records::Recorder::kOpenMs + recorder->stallMs());
    // Each signal restarts the timer with 0, so the wait ends on the next pass of the event loop;
    // the connections end with wake when the coroutine returns.
    const auto done = [&wake] { wake.start(0); };
    QObject::connect(recorder, &tools::records::Recorder::failed, &wake, done);
    if (start)
        QObject::connect(recorder, &tools::records::Recorder::opened, &wake, done);
    else
        QObject::connect(recorder, &tools::records::Recorder::finished, &wake, done);
    co_await wake;
}

QCoro::Task<bool> pollTicks(Context *ctx, panel::Panel *p, int ticks, std::function<bool()> more)
{
    // self detects a panel deleted while the coroutine is suspended; p is used only after self has
    // been checked.
    QPointer<panel::Panel> self(p);
    // A port that fails (an unplugged adapter, the far end of a pseudo-terminal gone) closes
    // itself: the run ends there, the panel's counts would only tell of a dead line. A network
    // link that dropped and is coming back stays open: its ticks fail at once, each a failed
    // poll, at the panel's period, and the run goes on.
    for (int i = 0; i < ticks && ctx->bus->isOpen() && (!more || more()); ++i) {
        // The pause comes between ticks, never before the first, and lasts the panel's interval
        // scaled by the time scale; 3 ticks give pollOnce, pause, pollOnce, pause, pollOnce.
        if (i > 0) {
            co_await pause(ctx->bus->scaled(p->pollInterval()));
            if (!self)
                co_return false;
            // A port that closed during the pause stops the run before another tick.
            if (!ctx->bus->isOpen())
                break;
        }
        co_await p->pollOnce();
        if (!self)
            co_return false;
    }
    // The result is the port's state; with a tick count of 0 the loop never runs and this returns
    // at once.
    co_return ctx->bus->isOpen();
}

} // namespace qv::cli
