/*
 * Runs a window-less test session driven by JSON requests read one per line from standard input,
 * each answered with one JSON line on standard output. A QSocketNotifier feeds onReadable, which
 * splits the input into lines and queues them. serveLines answers the queue one request at a time
 * through handle, which dispatches on "op" to an automation::Driver holding the open panel. A
 * PanelRecording may be attached to that panel by record requests, and it is written out whenever
 * the panel closes, the port fails or the session ends.
 */
#include "app/automation/driver.h"
#include "app/cli.h"
#include "app/cli_common.h"
#include "base/tr.h"
#include "bus/bus.h"
#include "bus/frame.h"
#include "core/context.h"
#include "core/port.h"
#include "core/session.h"
#include "panels/common/panel.h"
#include "tools/records/panelrecording.h"
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QQueue>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cmath>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>
#include <unistd.h>

namespace qv::cli {
namespace {

using tools::records::PanelRecording;
using tools::records::Recorder;
using tools::records::Target;

// A whole number in a request, within bounds.
std::optional<int> whole(const QJsonValue &v, int min, int max)
{
    // JSON numbers are doubles: 3.0 passes, while 3.5, strings, booleans and out-of-range values
    // give nullopt.
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (d != std::floor(d) || d < min || d > max)
        return std::nullopt;
    return int(d);
}

// The session: requests read from standard input one line at a time, answered in order.
class Server : public QObject {
public:
    // The driver writes its prompt and exchange lines straight to standard output, between the
    // answers.
    Server(Context &ctx, RunLoop &loop) : m_ctx(ctx), m_loop(loop), m_driver(ctx, [](const QByteArray &line) { out(line); })
    {
        // Parented to the server, so it is deleted along with it.
        m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &Server::onReadable);
    }
    // Stops a recording only synchronously, because a destructor cannot await the write-out that
    // stopRecording waits for.
    ~Server() override { stopRecordingNow(); }

private:
    void onReadable()
    {
        char buf[4096];
        // At most 4096 bytes per activation; any remaining input activates the notifier again.
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        // Interrupted or would-block reads leave the state unchanged and wait for the next
        // activation.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (n > 0) {
            m_buffer.append(buf, n);
        } else {
            // The end of the input (or an input that cannot be read) ends the session once the
            // requests before it are answered; a last line without its end is still one.
            m_eof = true;
            m_notifier->setEnabled(false);
            if (!m_buffer.isEmpty())
                m_buffer.append('\n');
        }
        // Each complete line is trimmed and queued, and blank lines are dropped. A partial line
        // stays in m_buffer until its newline arrives, so "a\n\nb" queues "a" and keeps "b".
        for (qsizetype at = m_buffer.indexOf('\n'); at >= 0; at = m_buffer.indexOf('\n')) {
            QByteArray line = m_buffer.left(at).trimmed();
            m_buffer.remove(0, at + 1);
            if (!line.isEmpty())
                m_lines.enqueue(line);
        }
        // Only one serveLines loop runs at a time; lines that arrive while it awaits a request are
        // picked up by that same loop.
        if (!m_busy)
            serveLines();
    }

    QCoro::Task<void> serveLines()
    {
        m_busy = true;
        // After a quit the loop stops, and any lines still queued are never answered.
        while (!m_lines.isEmpty() && !m_quit) {
            const QByteArray line = m_lines.dequeue();
            QJsonParseError e;
            const QJsonDocument doc = QJsonDocument::fromJson(line, &e);
            QJsonObject answer;
            // Invalid JSON and non-object values get an error answer that quotes at most 80 bytes
            // of the line.
            if (!doc.isObject()) {
                answer = failed(QvTr::tr("请求应为一个 JSON 对象：%1").arg(QString::fromUtf8(line.left(80))));
            } else {
                const QJsonObject request = doc.object();
                answer = co_await handle(request);
                // Each answer to an object echoes its "op", and its "id" when given, so a client
                // can match answers to requests.
                answer.insert(QStringLiteral("op"), request.value(QStringLiteral("op")));
                if (request.contains(QStringLiteral("id")))
                    answer.insert(QStringLiteral("id"), request.value(QStringLiteral("id")));
            }
            out(json(answer) + '\n');
        }
        m_busy = false;
        // End of input ends the session only once the queue is empty; the recording is written out
        // before the panel closes and the loop stops.
        if (m_quit || (m_eof && m_lines.isEmpty())) {
            co_await stopRecording();
            m_driver.close();
            m_loop.finish();
        }
    }

    // Error answers carry "error"; successful ones carry "ok": true merged into their payload.
    static QJsonObject failed(const QString &why) { return QJsonObject{{QStringLiteral("error"), why}}; }
    static QJsonObject done(QJsonObject o = {})
    {
        o.insert(QStringLiteral("ok"), true);
        return o;
    }

    QCoro::Task<QJsonObject> handle(const QJsonObject &r)
    {
        const QString op = r.value(QStringLiteral("op")).toString();
        // open, quit and close work without a panel; every other known request needs one.
        if (op == QLatin1String("open"))
            co_return co_await open(r);
        // Only sets the flag; serveLines answers this request and then ends the session.
        if (op == QLatin1String("quit")) {
            m_quit = true;
            co_return done();
        }
        if (op == QLatin1String("close")) {
            co_await stopRecording();
            m_driver.close();
            co_return done();
        }
        const QStringList known{QStringLiteral("mode"), QStringLiteral("set"), QStringLiteral("press"), QStringLiteral("read"),
                                QStringLiteral("dump"), QStringLiteral("tick"), QStringLiteral("record")};
        // Unknown requests are refused before the panel check, so a misspelled op gets its own
        // message.
        if (!known.contains(op))
            co_return failed(op.isEmpty() ? QvTr::tr("请求缺少 \"op\"") : QvTr::tr("未知的请求：%1").arg(op));
        panel::Panel *p = m_driver.panel();
        if (!p)
            co_return failed(QvTr::tr("没有打开的测试窗口，请先发送 open 请求"));
        const QString name = r.value(QStringLiteral("name")).toString();
        if (op == QLatin1String("read"))
            co_return done(m_driver.read());
        if (op == QLatin1String("dump")) {
            QJsonObject o = QJsonDocument::fromJson(controlsJson(p, m_driver.panelName())).object();
            co_return done(o);
        }
        if (op == QLatin1String("mode")) {
            const QString mode = r.value(QStringLiteral("mode")).toString();
            if (mode != QLatin1String("reading") && mode != QLatin1String("debug"))
                co_return failed(QvTr::tr("\"mode\" 应为 \"reading\" 或 \"debug\""));
            const QString why = m_driver.chooseMode(mode == QLatin1String("reading"));
            co_return why.isEmpty() ? done() : failed(why);
        }
        if (op == QLatin1String("set")) {
            if (name.isEmpty() || !r.value(QStringLiteral("text")).isString())
                co_return failed(QvTr::tr("set 请求应有 \"name\" 和 \"text\"（字符串）"));
            const QString why = m_driver.set(name, r.value(QStringLiteral("text")).toString());
            co_return why.isEmpty() ? done() : failed(why);
        }
        if (op == QLatin1String("press"))
            co_return co_await press(r, name);
        if (op == QLatin1String("tick")) {
            // A missing count means one tick; a fractional or out-of-range count is refused before
            // any polling.
            const auto n = r.contains(QStringLiteral("count")) ? whole(r.value(QStringLiteral("count")), 1, 100000) : 1;
            if (!n)
                co_return failed(QvTr::tr("\"count\" 应为 1 到 100000 的整数"));
            int good = 0;
            // A port failure here closes the panel and the port through portLost.
            if (!co_await m_driver.ticks(*n, &good))
                co_return co_await portLost();
            co_return done({{QStringLiteral("ticks"), *n}, {QStringLiteral("good"), good}});
        }
        // record is the only known request left at this point.
        co_return co_await record(r);
    }

    QCoro::Task<QJsonObject> open(const QJsonObject &r)
    {
        PanelChoice c;
        const QJsonValue a = r.value(QStringLiteral("address"));
        // A numeric address is turned back into text for parseAddress. 'g' with 17 digits keeps
        // fractions, so 3.5 becomes "3.5" and is judged there instead of being rounded.
        const AddressResult address = parseAddress(a.isDouble() ? QString::number(a.toDouble(), 'g', 17) : a.toString());
        if (!address.address)
            co_return failed(address.error);
        c.address = *address.address;
        const QJsonValue model = r.value(QStringLiteral("model"));
        if (!model.isUndefined()) {
            c.model = model.toString();
            // A non-string model converts to an empty string and gets the same refusal.
            if (!model.isString() || c.model.isEmpty() || c.model.size() > 6)
                co_return failed(QvTr::tr("\"model\" 应为 1 到 6 个字符"));
        }
        // voltage and current are accepted only with a model; c.model stays null when "model" is
        // absent, which is what isNull tests.
        for (const auto &[key, into] : {std::pair{QStringLiteral("voltage"), &c.voltage}, std::pair{QStringLiteral("current"), &c.current}}) {
            if (!r.contains(key))
                continue;
            if (c.model.isNull())
                co_return failed(QvTr::tr("\"voltage\" 和 \"current\" 只与 \"model\" 同用"));
            const auto v = whole(r.value(key), 0, 65535);
            if (!v)
                co_return failed(QvTr::tr("\"voltage\" 和 \"current\" 应为 0 到 65535 的整数"));
            *into = *v;
        }
        // Absent or non-boolean values count as false.
        c.extended = r.value(QStringLiteral("extended")).toBool();
        c.battery = r.value(QStringLiteral("battery")).toBool();
        if (c.extended && c.battery)
            co_return failed(QvTr::tr("\"extended\" 和 \"battery\" 不能同时使用"));
        // Opening replaces any current panel: its recording is written out first, then the panel
        // closes.
        co_await stopRecording();
        m_driver.close();
        // The port opens with the first panel, and again after it failed.
        Bus &bus = *m_ctx.bus;
        // Opens the bus if it is not open, including after portLost closed it.
        if (!bus.isOpen() && !bus.open())
            co_return failed(bus.lastError());
        const OpenedPanel opened = co_await m_driver.open(c);
        if (!opened.panel) {
            if (!bus.isOpen())
                bus.close();
            co_return failed(opened.why);
        }
        const panel::PanelModel &m = opened.panel->model();
        co_return done({{QStringLiteral("panel"), opened.name},
                        {QStringLiteral("title"), m.title},
                        {QStringLiteral("model"), m.module.model},
                        {QStringLiteral("voltage"), m.module.voltage},
                        {QStringLiteral("current"), m.module.current}});
    }

    QCoro::Task<QJsonObject> press(const QJsonObject &r, const QString &name)
    {
        // Checked before the prompter is set up, so a refused press never touches the answers.
        if (const QString why = m_driver.pressable(name); !why.isEmpty())
            co_return failed(why);
        QStringList answers;
        for (const QJsonValue &v : r.value(QStringLiteral("answers")).toArray())
            answers.append(v.isString() ? v.toString() : QString::number(v.toDouble()));
        // Restores the prompter when press returns on any path, including a lost port.
        ScriptPrompterScope scope(m_driver.prompter(), r.value(QStringLiteral("yes")).toBool(), answers);
        if (!co_await m_driver.press(name))
            co_return co_await portLost();
        co_return done();
    }

    // The answers of one press, given back to No once it is done.
    struct ScriptPrompterScope {
        // Refers to the driver's prompter, so the scope must not outlive the driver.
        automation::ScriptPrompter &prompter;
        ScriptPrompterScope(automation::ScriptPrompter &p, bool yes, const QStringList &answers) : prompter(p)
        {
            prompter.yes = yes;
            prompter.answers = answers;
        }
        ~ScriptPrompterScope()
        {
            prompter.yes = false;
            prompter.answers.clear();
        }
    };

    // "on": true starts a recording on the open panel; false stops it and reports the rows
    // committed.
    QCoro::Task<QJsonObject> record(const QJsonObject &r)
    {
        const QJsonValue on = r.value(QStringLiteral("on"));
        if (!on.isBool())
            co_return failed(QvTr::tr("record 请求应有 \"on\"：true 或 false"));
        if (!on.toBool()) {
            if (!m_recording)
                co_return failed(QvTr::tr("没有正在进行的记录"));
            // The session and the database name are read before stopRecording clears m_recording.
            const qint64 session = m_recording->recorder().session();
            const QString shown = m_target.shown();
            const qint64 rows = co_await stopRecording();
            // A failure reported by the recording, or fewer rows written than collected, turns the
            // stop into an error answer without the row count.
            if (!m_recordFailure.isEmpty())
                co_return failed(m_recordFailure);
            co_return done({{QStringLiteral("session"), session}, {QStringLiteral("rows"), rows}, {QStringLiteral("database"), shown}});
        }
        if (m_recording)
            co_return failed(QvTr::tr("已在记录中"));
        QString why;
        const QJsonValue db = r.value(QStringLiteral("db"));
        const auto target = db.isString() ? Target::parse(db.toString(), &why) : Target::fromSettings(&why);
        // A blank "db" string is refused as well; when no reason was given, the empty-db message
        // is used.
        if (!target || (db.isString() && db.toString().trimmed().isEmpty()))
            co_return failed(why.isEmpty() ? QvTr::tr("\"db\" 不能为空") : why);
        m_target = *target;
        m_recordFailure.clear();
        panel::Panel *p = m_driver.panel();
        m_recording = new PanelRecording(p->model(), p->bus(), *target, tools::records::checkPlan(*p));
        // Connected to the server, so a failure is still stored after the recording has left
        // m_recording.
        connect(m_recording, &PanelRecording::failed, this, [this](const QString &m) { m_recordFailure = m; });
        // Waits until the database session is settled before answering; m_recording may have
        // become null during the wait.
        co_await recorderSettled(&m_recording->recorder(), true);
        // No recording, a session of 0 (the database did not answer) or a reported failure each
        // undo the start.
        if (!m_recording || m_recording->recorder().session() == 0 || !m_recordFailure.isEmpty()) {
            const QString failure = m_recordFailure.isEmpty() ? QvTr::tr("测试记录数据库 %1 没有应答").arg(m_target.shown()) : m_recordFailure;
            co_await stopRecording();
            co_return failed(failure);
        }
        co_return done({{QStringLiteral("session"), m_recording->recorder().session()}, {QStringLiteral("database"), m_target.shown()}});
    }

    // Stops a recording (what was collected is written first); the rows committed.
    QCoro::Task<qint64> stopRecording()
    {
        // Returns 0 when nothing is recording, so callers may call it unconditionally.
        if (!m_recording)
            co_return 0;
        QPointer<PanelRecording> rec = m_recording;
        // Cleared before the wait, so a second call made meanwhile finds nothing to stop.
        m_recording = nullptr;
        rec->stop();
        co_await recorderSettled(&rec->recorder(), false);
        // If the recording was destroyed during the write-out, no count is known and 0 is
        // returned.
        if (!rec)
            co_return 0;
        const qint64 rows = rec->recorder().written();
        // An incomplete write sets the failure only when no earlier failure is already stored.
        if (m_recordFailure.isEmpty() && (!rec->recorder().closed() || rows != rec->recorder().collected()))
            m_recordFailure = QvTr::tr("测试记录数据库 %1 只保存了 %2 条记录中的 %3 条")
                                  .arg(m_target.shown())
                                  .arg(rec->recorder().collected())
                                  .arg(rows);
        // Released through the event loop once the counts have been read.
        rec->deleteLater();
        co_return rows;
    }
    void stopRecordingNow()
    {
        // Stops without waiting for the collected rows to be written.
        if (m_recording)
            m_recording->stop();
    }

    // The port failed during a request: the panel goes (its recording stopped), the error is the
    // answer, and a later open opens the port again.
    QCoro::Task<QJsonObject> portLost()
    {
        // An empty lastError gives the port-closed message instead.
        const QString why = m_ctx.bus->lastError().isEmpty() ? QvTr::tr("串口已关闭") : m_ctx.bus->lastError();
        co_await stopRecording();
        m_driver.close();
        // Leaves the bus shut, so the next open request reopens it.
        m_ctx.bus->close();
        co_return failed(why);
    }

    Context &m_ctx;
    RunLoop &m_loop;
    automation::Driver m_driver;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_buffer;
    QQueue<QByteArray> m_lines;
    // True while serveLines runs, including while it awaits a request.
    bool m_busy = false;
    // Set once standard input ends; the session finishes when the queue is empty as well.
    bool m_eof = false;
    bool m_quit = false;
    // A QPointer, so it reads null if the recording is destroyed elsewhere.
    QPointer<PanelRecording> m_recording;
    // Database of the current or last recording, used in answers and messages.
    Target m_target;
    // First failure of the current recording, cleared when a new recording starts.
    QString m_recordFailure;
};

} // namespace

// Parses the port options, prepares the port and runs a Server in a RunLoop until the session
// ends; the first open request opens the bus if it is not already open.
int serve(const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QvTr::tr(
        "不打开窗口的测试会话：从标准输入逐行读取 JSON 请求，每个请求在标准输出回答一行 JSON，其间输出提示框和收发的行。"
        "请求：open、mode、set、press、read、dump、tick、record、close、quit。输入结束或 quit 后退出，退出码 0；参数错误为 2。"));
    const CommonOptions c;
    const QString usage = QvTr::tr("用法：qvbench serve --port PORT [--settings 9600,n,8,1]");
    if (const int code = parse(p, c, QStringLiteral("serve"), args, usage, {}); code >= 0)
        return code;
    Session session;
    Bus bus;
    bus.setReconnect(false); // a dropped network link is a failed port: told, and opened again by the next open
    Port thePort(&bus);
    // Only an error here gives status 2; port failures after this point become error answers to
    // requests.
    if (const QString why = preparePort(p, c, bus, thePort); !why.isEmpty()) {
        err(why);
        return 2;
    }
    Context ctx;
    ctx.session = &session;
    ctx.bus = &bus;
    ctx.port = &thePort;
    RunLoop loop;
    {
        // Scoped so the server's destructor stops any recording before the bus closes.
        Server server(ctx, loop);
        loop.exec();
    }
    bus.close();
    // Once the session has run the status is always 0, since errors went into the answers.
    return 0;
}

} // namespace qv::cli
