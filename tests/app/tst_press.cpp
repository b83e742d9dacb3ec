// Bench automation end to end: `qvbench press` and `qvbench serve` driving panels of several
// families over a pseudo-terminal, against qvsim (which logs the frames it hears) and against an
// independent pymodbus server; the worked example of docs/automation.md run against qvsim.
#include "bus/crc.h"
#include "fixture.h"
#include "peers.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

// Handed as --time-scale to every qvbench process started here, including the one the
// documentation's script starts, so press, serve and the example all run at the same scale.
const QString kScale = QStringLiteral("0.05");

// The outcome of one `qvbench press` run: stdout parsed as one JSON object per nonempty line, and
// stderr kept whole so that a failed check can print the bench's own reason.
struct PressRun {
    // Stays false when the process did not end within 30 s; the other fields then keep their
    // defaults, so code stays -1 and lines stays empty.
    bool finished = false;
    // The exit code, or -1 when the process crashed or never finished, so neither can match an
    // expected 0 or 3.
    int code = -1;
    QList<QJsonObject> lines;
    QString err;
    // Builds one string per line that holds a "message" object, in print order: title and text
    // joined by '|', with the answer added only when the line has one. A question answered Yes
    // gives "title|text|Yes", and a plain notice gives "title|text".
    QStringList messages() const // "title|text|answer"
    {
        QStringList out;
        for (const QJsonObject &o : lines)
            if (o.contains(QStringLiteral("message"))) {
                const QJsonObject m = o.value(QStringLiteral("message")).toObject();
                QString s = m.value(QStringLiteral("title")).toString() + QLatin1Char('|') + m.value(QStringLiteral("text")).toString();
                if (m.contains(QStringLiteral("answer")))
                    s += QLatin1Char('|') + m.value(QStringLiteral("answer")).toString();
                out << s;
            }
        return out;
    }
    // Decodes the request of every "exchange" line from the hex text the bench prints, in print
    // order. The panel's polls are included, so callers filter by function code or compare the
    // whole list.
    QList<QByteArray> requests() const
    {
        QList<QByteArray> out;
        for (const QJsonObject &o : lines)
            if (o.contains(QStringLiteral("exchange")))
                out << QByteArray::fromHex(o.value(QStringLiteral("exchange")).toObject().value(QStringLiteral("request")).toString().toLatin1());
        return out;
    }
};

// Puts the port and time scale ahead of the case's own arguments and waits up to 30 s. On a
// timeout it kills the child and returns with finished false, so the test fails on that flag
// instead of hanging.
PressRun runPress(const QString &port, const QStringList &args)
{
    QProcess p;
    p.start(qvbenchPath(), QStringList{QStringLiteral("press"), QStringLiteral("--port"), port, QStringLiteral("--time-scale"), kScale} + args);
    PressRun r;
    r.finished = p.waitForFinished(30000);
    if (!r.finished) {
        p.kill();
        p.waitForFinished(3000);
        return r;
    }
    // A crash gives -1 rather than whatever exitCode() reports after an abnormal exit.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Output is read only after the process has ended. A line that is not a JSON object becomes an
    // empty object instead of being dropped, so the count and order of lines are kept.
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            r.lines << QJsonDocument::fromJson(line).object();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// The frames qvsim --verbose heard that are no register reads (the panel's polls).
QList<QByteArray> commandsHeard(QProcess &sim)
{
    // Reads whatever qvsim has written to stderr. The caller stops the simulator first, so the log
    // is complete.
    QList<QByteArray> out;
    for (const QByteArray &line : sim.readAllStandardError().split('\n'))
        if (line.startsWith("<- ")) {
            const QByteArray frame = QByteArray::fromHex(line.mid(3));
            // Byte 1 of a Modbus RTU frame is the function code, and 0x03 is a holding-register
            // read. Only frames with other codes are kept. Frames shorter than two bytes are
            // skipped so the index stays in range.
            if (frame.size() > 1 && frame[1] != char(0x03))
                out << frame;
        }
    return out;
}

// Expected frames are written without their checksum. withCrc appends it, so they compare byte for
// byte with what the bench sent and qvsim heard.
QByteArray frame(const char *hex) { return withCrc(QByteArray::fromHex(hex)); }

// A serve session over a pseudo-terminal, one request at a time.
struct Serve {
    QProcess p;
    // Starts serve on the given port at the shared time scale. Nothing is read here; the first
    // answer is awaited by ask.
    explicit Serve(const QString &port)
    {
        p.start(qvbenchPath(), {QStringLiteral("serve"), QStringLiteral("--port"), port, QStringLiteral("--time-scale"), kScale});
    }
    // Closing stdin gives serve the end of its input first. If it has not exited within 5 s it is
    // killed, and the second wait lets the kill take effect before the QProcess goes away.
    ~Serve()
    {
        p.closeWriteChannel();
        if (!p.waitForFinished(5000))
            p.kill();
        p.waitForFinished(3000);
    }
    // The answer to one request (the event lines before it in *events).
    QJsonObject ask(const QByteArray &request, QList<QJsonObject> *events = nullptr)
    {
        // Requests are sent one per line, so a request's text must not itself hold a newline.
        p.write(request + '\n');
        while (true) {
            // Waits for a whole line. 20 s with no new data gives an empty object, which fails
            // every later check on ok, error or id.
            while (!p.canReadLine())
                if (!p.waitForReadyRead(20000))
                    return {};
            const QJsonObject o = QJsonDocument::fromJson(p.readLine()).object();
            // The first line that holds neither a message nor an exchange is taken as the answer.
            // Event lines before it are appended in order, or dropped when events is null.
            if (!o.contains(QStringLiteral("message")) && !o.contains(QStringLiteral("exchange")))
                return o;
            if (events)
                events->append(o);
        }
    }
};

} // namespace

class TestPress : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the press arguments that follow --address, the expected exit status, the
    // frames other than reads that qvsim should hear, and the expected message lines. The
    // debug-mode frame is written whole rather than through frame().
    void press_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QStringList>("messages");
        // press() passes args[1] to qvsim as the model, so every row must begin with --model and
        // its value.
        const QStringList ac{"--model", "566079", "--voltage", "250", "--current", "5"};
        const QStringList dc{"--model", "55791A", "--voltage", "200", "--current", "5"};
        const QString rated = QStringLiteral("产品校准|你确定要校准额定值吗？按ENTER确认");
        QTest::newRow("ac, a question answered Yes")
            << ac + QStringList{"--mode", "debug", "--press", "comzbzj", "--yes"} << 0 << QList<QByteArray>{QByteArray::fromHex("01CE1A3152534390")}
            << QStringList{rated + "|Yes"};
        // The same press without --yes records the question with the answer No. No frame reaches
        // the module, yet the exit status is still 0.
        QTest::newRow("ac, answered No: nothing sent")
            << ac + QStringList{"--mode", "debug", "--press", "comzbzj"} << 0 << QList<QByteArray>{} << QStringList{rated + "|No"};
        QTest::newRow("ac, a write in reading mode") << ac + QStringList{"--press", "Command8"} << 0
                                                     << QList<QByteArray>{frame("0110005600020436313539")} << QStringList{};
        QTest::newRow("dc, range write from the boxes")
            << dc + QStringList{"--set", "Text1(0)=300", "--set", "Text1(1)=10", "--press", "Command5"} << 0
            << QList<QByteArray>{frame("01100053000204012C000A")} << QStringList{"成功!|模块配置成功!"};
        // 70000 is larger than 65535, the largest 16-bit register value. The panel refuses it with
        // a message, and nothing is sent.
        QTest::newRow("dc, range refused: nothing sent")
            << dc + QStringList{"--set", "Text1(0)=70000", "--press", "Command5"} << 0 << QList<QByteArray>{}
            << QStringList{"失败!|数据超范围，应小于65536!"};
        QTest::newRow("power, served by the next tick") << QStringList{"--model", "H56915", "--press", "Command4"} << 0
                                                        << QList<QByteArray>{frame("011000900001020000")} << QStringList{};
        QTest::newRow("dc relay, the pulse a tick sends")
            << QStringList{"--model", "577199", "--set", "Txtmc=5", "--press", "Command9"} << 0
            << QList<QByteArray>{frame("010601300005")} << QStringList{};
        QTest::newRow("port closed by its button") << QStringList{"--model", "559076", "--press", "Command30"} << 0
                                                   << QList<QByteArray>{} << QStringList{};
        // Rows that expect status 3 expect no frames and no messages; press() also requires stdout
        // to be empty and stderr not to be.
        QTest::newRow("disabled in reading mode") << ac + QStringList{"--press", "comi"} << 3 << QList<QByteArray>{} << QStringList{};
        QTest::newRow("no such control") << ac + QStringList{"--press", "Nope"} << 3 << QList<QByteArray>{} << QStringList{};
        QTest::newRow("not a button") << ac + QStringList{"--press", "Text1"} << 3 << QList<QByteArray>{} << QStringList{};
        QTest::newRow("a disabled box") << ac + QStringList{"--set", "ComVolt=1", "--press", "Command8"} << 3
                                        << QList<QByteArray>{} << QStringList{};
    }
    // What a press sends is what the module hears, with the window's messages and answers; a
    // refusal sends nothing; a control the operator could not use is exit status 3.
    void press()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(QStringList, messages);
        Child sim;
        // qvsim simulates one module at address 1 of the row's model, given as "1:" plus args[1].
        // --verbose makes it log the frames it hears, which commandsHeard reads.
        const QString device = startQvsim(sim, {QStringLiteral("1:") + args[1]}, {QStringLiteral("--verbose")});
        QVERIFY(!device.isEmpty());
        // The address matches the one module that qvsim was started with.
        const PressRun r = runPress(device, QStringList{"--address", "1"} + args);
        QVERIFY(r.finished);
        QVERIFY2(r.code == code, qPrintable(r.err));
        // The simulator is stopped before its stderr is read, so every frame it heard during the
        // run is in the log.
        sim.p.terminate();
        sim.p.waitForFinished(3000);
        QCOMPARE(commandsHeard(sim.p), frames);
        QCOMPARE(r.messages(), messages);
        if (code != 0) {
            QVERIFY(r.lines.isEmpty());
            QVERIFY(!r.err.isEmpty());
            return;
        }
        // Every exchange printed is one of the command's; the last line is dump's.
        for (const QByteArray &f : r.requests())
            QVERIFY(f[1] == char(0x03) || frames.contains(f));
        QVERIFY(r.lines.last().contains(QStringLiteral("controls")));
        QVERIFY(r.lines.last().value(QStringLiteral("panel")).toString().startsWith(QLatin1String("frm")));
    }

    // Against an independent Modbus server: the panel is chosen from the identity block the
    // server holds, and the command's exchange is answered by it.
    void pymodbus()
    {
        // Skips rather than fails when the external peers (socat, pymodbus) are not available.
        if (const QString why = missingPeers(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        Child socat, server;
        // Joins ttyA and ttyB in the temporary directory. pymodbus answers as unit 1 on one end,
        // and qvbench talks on the other.
        QVERIFY(startPtyPair(socat, dir.path()));
        QVERIFY(startPymodbus(server, dir.filePath(QStringLiteral("ttyA")), 1,
                              {QStringLiteral("0x50=1,1,0,250,5,0x3536,0x3630,0x3739")}));
        const PressRun r = runPress(dir.filePath(QStringLiteral("ttyB")), {"--address", "1", "--press", "Command8"});
        QVERIFY(r.finished);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The whole list must equal the one command frame, so no other exchange may be printed on
        // this run.
        QCOMPARE(r.requests(), QList<QByteArray>{frame("0110005600020436313539")});
        const QJsonObject e = r.lines.first().value(QStringLiteral("exchange")).toObject();
        QCOMPARE(e.value(QStringLiteral("outcome")).toString(), QStringLiteral("ok"));
        // The reply is compared with a frame built by withCrc, so the server's checksum is checked
        // as well.
        QCOMPARE(QByteArray::fromHex(e.value(QStringLiteral("reply")).toString().toLatin1()), frame("011000560002"));
        QCOMPARE(r.lines.last().value(QStringLiteral("panel")).toString(), QStringLiteral("frmAc6"));
    }

    void serve_data()
    {
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QStringList>("answers"); // "ok", or "error:" and a part of its text
        // "[1]" is valid JSON but not an object, and {"id":3} lacks an op, so each gets its own
        // error and not a JSON one.
        QTest::newRow("malformed, unknown, nothing open")
            << QStringList{"not json", "[1]", R"({"op":"fly"})", R"({"id":3})", R"({"op":"read"})"}
            << QStringList{"error:JSON", "error:JSON", "error:fly", "error:op", "error:open"};
        // An answer of "error:" with nothing after it only requires an error key, since any text
        // contains the empty remainder.
        QTest::newRow("open: bad values, then a module")
            << QStringList{R"({"op":"open","address":300})", R"({"op":"open","address":1,"voltage":5})",
                           R"({"op":"open","address":1,"model":"1234567"})", R"({"op":"open","address":9})",
                           R"({"op":"open","address":1})"}
            << QStringList{"error:", "error:model", "error:model", "error:9", "ok"};
        // The first press of comi is refused while the panel reads; after mode debug the same
        // press is answered ok. Stopping a recording that was never started gives an error.
        QTest::newRow("controls")
            << QStringList{R"({"op":"open","address":1})", R"({"op":"press","name":"comi"})", R"({"op":"press","name":"Text1"})",
                           R"({"op":"set","name":"Nope","text":"1"})", R"({"op":"set","name":"Text1"})",
                           R"({"op":"mode","mode":"sideways"})", R"({"op":"tick","count":0})", R"({"op":"record","on":false})",
                           R"({"op":"mode","mode":"debug"})", R"({"op":"press","name":"comi"})"}
            << QStringList{"ok", "error:comi", "error:Text1", "error:Nope", "error:text", "error:mode", "error:count",
                           "error:", "ok", "ok"};
    }
    // Every request gets one answer line; a request that cannot be served gets an error and the
    // session goes on.
    void serve()
    {
        QFETCH(QStringList, requests);
        QFETCH(QStringList, answers);
        Child sim;
        // No --verbose here: the simulator only has to answer, and its log is not read.
        const QString device = startQvsim(sim, {QStringLiteral("1:566079")});
        QVERIFY(!device.isEmpty());
        Serve s(device);
        for (int i = 0; i < requests.size(); ++i) {
            const QJsonObject a = s.ask(requests[i].toUtf8());
            // The answer in compact JSON, used only in failure messages.
            const QString shown = QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
            if (answers[i] == QLatin1String("ok")) {
                QVERIFY2(a.value(QStringLiteral("ok")).toBool(), qPrintable(requests[i] + " -> " + shown));
            } else {
                QVERIFY2(a.contains(QStringLiteral("error")), qPrintable(requests[i] + " -> " + shown));
                // mid(6) drops the "error:" prefix, and what remains must appear in the error
                // text.
                QVERIFY2(a.value(QStringLiteral("error")).toString().contains(answers[i].mid(6)), qPrintable(shown));
            }
        }
        // quit's answer must carry back the request's id. After it the process must exit with
        // status 0 within 5 s.
        QVERIFY(s.ask(R"({"op":"quit","id":"end"})").value(QStringLiteral("id")) == QStringLiteral("end"));
        QVERIFY(s.p.waitForFinished(5000));
        QCOMPARE(s.p.exitCode(), 0);
    }

    // A session reads the model by caption, presses with the window's question and the frame it
    // sent, records, and survives a port that is not there yet.
    void serveSession()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("tty"));
        // Nothing exists at the link path yet, so the first open must fail with an error that
        // names the path.
        Serve s(link);
        QVERIFY(s.ask(R"({"op":"open","address":1})").value(QStringLiteral("error")).toString().contains(link));
        Child sim;
        const QString device = startQvsim(sim, {QStringLiteral("1:566079")});
        QVERIFY(!device.isEmpty());
        // The link makes the simulated device appear at the path the session already holds, and
        // the same session then opens it.
        QVERIFY(QFile::link(device, link));
        // The model, voltage and current are given here, and the panel must be the one named in
        // the answer.
        const QJsonObject opened = s.ask(R"({"op":"open","address":1,"model":"566079","voltage":250,"current":5})");
        QCOMPARE(opened.value(QStringLiteral("panel")).toString(), QStringLiteral("frmAc6"));
        const QJsonObject ticks = s.ask(R"({"op":"tick","count":2})");
        // Both ticks must count as good, so the module answered each poll.
        QCOMPARE(ticks.value(QStringLiteral("good")).toInt(), 2);
        const QJsonObject read = s.ask(R"({"op":"read"})");
        QJsonObject frequency;
        // Picks the reading whose caption matches. If none matches, frequency stays empty and the
        // unit check fails.
        for (const QJsonValue &v : read.value(QStringLiteral("readings")).toArray())
            if (v.toObject().value(QStringLiteral("caption")) == QStringLiteral("频率"))
                frequency = v.toObject();
        QCOMPARE(frequency.value(QStringLiteral("unit")).toString(), QStringLiteral("Hz"));
        QVERIFY(frequency.value(QStringLiteral("number")).isDouble());
        // The text must equal the number in QString::number's default form; for example, 50.0
        // gives "50".
        QCOMPARE(QString::number(frequency.value(QStringLiteral("number")).toDouble()), frequency.value(QStringLiteral("text")).toString());
        // The database path is placed inside the JSON by plain concatenation, so it must hold no
        // quote or backslash.
        QVERIFY(s.ask(R"({"op":"record","on":true,"db":")" + dir.filePath(QStringLiteral("r.sqlite")).toUtf8() + R"("})")
                    .value(QStringLiteral("ok")).toBool());
        QVERIFY(s.ask(R"({"op":"mode","mode":"debug"})").value(QStringLiteral("ok")).toBool());
        QList<QJsonObject> events;
        QVERIFY(s.ask(R"({"op":"press","name":"comzbzj","yes":true})", &events).value(QStringLiteral("ok")).toBool());
        // Exactly two events come before the answer: the window's question, then the exchange of
        // the frame sent.
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].value(QStringLiteral("message")).toObject().value(QStringLiteral("answer")).toString(), QStringLiteral("Yes"));
        // serve prints requests as spaced hex, unlike the unspaced form that press() decodes.
        QCOMPARE(events[1].value(QStringLiteral("exchange")).toObject().value(QStringLiteral("request")).toString(),
                 QStringLiteral("01 CE 1A 31 52 53 43 90"));
        const QJsonObject stopped = s.ask(R"({"op":"record","on":false})");
        // Recording spanned the press, so at least one row must have been written.
        QVERIFY(stopped.value(QStringLiteral("rows")).toInt() > 0);
        const QJsonObject dump = s.ask(R"({"op":"dump"})");
        QVERIFY(dump.value(QStringLiteral("controls")).toObject().contains(QStringLiteral("comzbzj")));
    }

    // The worked example of docs/automation.md, as written there, against qvsim.
    void example()
    {
        QFile doc(QDir(sourceDir()).filePath(QStringLiteral("docs/automation.md")));
        QVERIFY(doc.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(doc.readAll());
        // The non-greedy match with DotMatchesEverythingOption takes the first python block only,
        // up to its closing fence.
        const auto m = QRegularExpression(QStringLiteral("```python\\n(.*?)```"), QRegularExpression::DotMatchesEverythingOption).match(text);
        QVERIFY(m.hasMatch());
        QTemporaryDir dir;
        QFile script(dir.filePath(QStringLiteral("zero_and_check.py")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(m.captured(1).toUtf8());
        script.close();
        Child sim;
        const QString device = startQvsim(sim, {QStringLiteral("1:566079")});
        QVERIFY(!device.isEmpty());
        QProcess py;
        // The script is given the qvbench path, the device, the address and the time-scale flag,
        // in that order.
        py.start(QStringLiteral("/usr/bin/python3"),
                 {script.fileName(), qvbenchPath(), device, QStringLiteral("1"), QStringLiteral("--time-scale"), kScale});
        QVERIFY(py.waitForFinished(60000));
        const QString out = QString::fromUtf8(py.readAllStandardOutput());
        QVERIFY2(py.exitCode() == 0, qPrintable(out + py.readAllStandardError()));
        QVERIFY2(out.contains(QStringLiteral("CE 0A 30 52 53")), qPrintable(out)); // the zero calibration's frame
        // The last line of the script's output must be PASS; any earlier text is allowed.
        QVERIFY2(out.trimmed().endsWith(QStringLiteral("PASS")), qPrintable(out));
    }
};

QV_TEST_MAIN(TestPress)
#include "tst_press.moc"
