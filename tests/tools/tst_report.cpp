// Test reports: a session recorded from a panel on the built-in bus written as a PDF whose
// text reads back (model, decimal address, captions, numbers, each check value's reference,
// tolerance and verdict, commands), a failed check failing the session, `qvbench report` and its
// exit statuses, and the line's yield from a database of known sessions on SQLite and on a
// throw-away PostgreSQL cluster, in the records window too.
#include "../panels/panelhelpers.h"
#include "guihelpers.h"
#include "pgcluster.h"
#include "sim/module.h"
#include "tools/records/database.h"
#include "tools/records/panelrecording.h"
#include "tools/records/recorder.h"
#include "tools/records/recordswindow.h"
#include "tools/records/report.h"
#include "tools/records/yield.h"
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include "testmain.h"

using namespace qv;
using namespace qv::test;
using namespace qv::tools::records;

namespace {

// Outcome of one external program run: `code` stays -1 when the program timed out or did not exit
// normally; `out` and `err` hold its captured streams.
struct Tool {
    int code = -1;
    QString out;
    QString err;
};
// Runs `program` to completion and captures its output. It waits at most 60 s; on a timeout it
// kills the process, waits up to 3 s more and returns the default `Tool` with code -1 and no
// output. A crash also gives code -1, but the output is still read.
Tool runTool(const QString &program, const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Tool t;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(3000);
        return t;
    }
    t.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    t.out = QString::fromUtf8(p.readAllStandardOutput());
    // Standard output is read as UTF-8, because the callers parse JSON and Chinese report text
    // from it. Standard error is read in the local 8-bit encoding.
    t.err = QString::fromLocal8Bit(p.readAllStandardError());
    return t;
}

// The text of a PDF as a reader extracts it, its runs of blanks made one.
QString pdfText(const QString &path)
{
    // `-layout` keeps table cells on one line in their order, and "-" sends the text to standard
    // output. Collapsing the blanks afterwards lets the expected strings use single spaces between
    // columns.
    const Tool t = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    return t.out.simplified();
}
// "Pages" and "Page size" as pdfinfo tells them.
QString pdfInfo(const QString &path, const QString &key)
{
    const Tool t = runTool(QStringLiteral("pdfinfo"), {path});
    // The colon is part of the match, so the key "Pages" cannot match the line "Page size:". A key
    // that is not present gives an empty string, and `toInt` turns that into 0.
    for (const QString &line : t.out.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

// Noon local time on the given day of March 2024, stored as UTC. The minute offsets order the
// sessions within one day.
QDateTime localNoon(int day, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(12, minute)).toUTC();
}

// A session of known check rows: each a summary (name "CheAutodata", its points, passed) or a
// value at a reference. `flagless` leaves the verdict flag out, as earlier versions wrote.
struct Known {
    // When the recorder's session starts. The poll entry and the check entries are timed from it.
    QDateTime started;
    QString model;
    // Each pair is a points string, such as `kPass50`, and whether that check passed. Rows are
    // written in list order, so the last pair is the session's last check.
    QList<std::pair<QString, bool>> checks{}; // points, passed
    // When set, the check rows carry no `passed` value. Their verdict must then come from the
    // verdict text alone.
    bool flagless = false;
};
// Writes `k` as one recorded session and returns the session id the recorder assigned. It uses
// fixed panel, address, port and host values.
qint64 write(const Target &t, const Known &k)
{
    Recorder r(t, {k.started, QStringLiteral("frmAc6"), k.model, 5, QStringLiteral("sim"), QStringLiteral("bench")});
    // Each check gets `++ms`, so its entry time is strictly after the poll entry and after the
    // check before it. This keeps the order of rows unambiguous.
    qint64 ms = k.started.toMSecsSinceEpoch();
    // One poll reading comes first. It makes even a session without checks hold an entry.
    r.add({.ms = ms, .kind = Entry::Kind::Poll, .name = QStringLiteral("Text3(0)"), .value = QStringLiteral("220"),
           .caption = QStringLiteral("Ua"), .unit = QStringLiteral("V"), .number = 220});
    for (const auto &[points, passed] : k.checks)
        r.add({.ms = ++ms, .kind = Entry::Kind::Check, .name = QStringLiteral("CheAutodata"), .value = points,
               .verdict = passed ? QStringLiteral("合格") : QStringLiteral("A相电压超标"),
               .passed = k.flagless ? std::nullopt : std::optional<bool>(passed)});
    r.stop();
    // The id is read only once the recorder has closed, after at most 10 s of waiting, so every
    // row is on disk before any caller opens the database.
    waitUntil([&] { return r.closed(); }, 10000);
    return r.session();
}

const QString kPass50 = QStringLiteral("ComVolt=50 ComCurren=100");
const QString kPass100 = QStringLiteral("ComVolt=100 ComCurren=100");

// The known sessions: on 1 March model 566079 passed (the point failed once, then passed), failed
// (a second point failed last) and unchecked, model 566080 passed on a row without a flag; on
// 2 March 566079 failed on a row without a flag.
QList<Known> knownSessions()
{
    // Sessions are returned in time order. The `yield` test relies on this, because it pairs each
    // returned id with the expected verdict at the same index.
    return {
        {localNoon(1, 0), QStringLiteral("566079"), {{kPass50, false}, {kPass50, true}}},
        {localNoon(1, 10), QStringLiteral("566079"), {{kPass50, true}, {kPass100, false}}},
        {localNoon(1, 20), QStringLiteral("566079")},
        {localNoon(1, 30), QStringLiteral("566080"), {{kPass50, true}}, true},
        {localNoon(2, 0), QStringLiteral("566079"), {{kPass50, false}}, true},
    };
}
// The file starts with the UTF-8 byte-order mark and uses CRLF line endings. Rows list the newest
// day first. The 50.0 on 1 March matches passed over passed plus failed, 1 / (1 + 1), with the
// unchecked session left out; 1 of 3 sessions would give 33.3.
const QByteArray kYieldCsv = "\xEF\xBB\xBF"
                             "day,model,sessions,passed,failed,unchecked,yield\r\n"
                             "2024-03-02,566079,1,0,1,0,0.0\r\n"
                             "2024-03-01,566079,3,1,1,1,50.0\r\n"
                             "2024-03-01,566080,1,1,0,0,100.0\r\n";

} // namespace

// `initTestCase` sets up the shared fixtures. The PostgreSQL cluster is started once and shut down
// in `cleanupTestCase`.
class TestReport : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    PgCluster m_pg{QStringLiteral("r3port-Pw")};
    // Empty when the cluster started. Otherwise it holds the reason it could not start, which
    // `yield` uses to skip its PostgreSQL row.
    QString m_pgMissing;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Test mode, the application names and the redirected QSettings paths keep every setting
        // these tests write inside `m_home`.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("qvtest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_report"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_home.filePath(QStringLiteral("settings")));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.filePath(QStringLiteral("settings")));
        // The PDF checks cannot run without pdftotext, so the whole test case fails here instead
        // of failing one check at a time later.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext is missing (Debian package poppler-utils, installed by scripts/setup.sh)");
        m_pgMissing = m_pg.start();
    }
    void cleanupTestCase() { m_pg.down(); }
    // Waits for any writer still finishing, so rows from one test cannot land after the next test
    // has started.
    void cleanup() { Recorder::waitForWriters(5000); }

    void panelReport_data()
    {
        QTest::addColumn<int>("phaseA"); // register of phase A's voltage at the 50 % point
        QTest::addColumn<bool>("passed");
        QTest::newRow("within") << 5012 << true; // 125.3 V: 0.3 V off 125 V, within 0.4 V
        // 5020 × 250 / 10000 = 125.5 V, which is 0.5 V off 125 V and outside the 0.4 V tolerance.
        QTest::newRow("off") << 5020 << false;   // 125.5 V
    }
    // A panel recorded through a good tick, its automatic check and a command; the report holds
    // them as text, on A4 pages, and says whether the module passed.
    void panelReport()
    {
        QFETCH(int, phaseA);
        QFETCH(bool, passed);
        QTemporaryDir dir;
        const auto target = Target::parse(dir.filePath(QStringLiteral("records.sqlite")));
        // The panel is at bus address 200, which the PDF must show as "地址 200".
        PanelRig rig(QStringLiteral("566079"), 200);
        QVERIFY(rig.openHeld());
        // Created with `new` because it must be destroyed explicitly once its recorder has closed.
        // The destruction happens before the database is opened for reading.
        auto *rec = new PanelRecording(rig.p->model(), rig.p->bus(), *target, checkPlan(*rig.p));
        // A positive session id means the session row exists, so the registers set below are
        // recorded under that session.
        QVERIFY(waitUntil([&] { return rec->recorder().session() > 0; }));
        const qint64 session = rec->recorder().session();
        // Register 0 = 8800 reads as 8800 × 250 / 10000 = 220 V. The first check is clicked on
        // these values.
        rig.regs({{0, 8800}, {1, 8804}, {6, 5000}});
        rig.tick();
        rig.click(QStringLiteral("CheAutodata"));
        // Register 1 = 5004 reads as 125.1 V, the "Ub 125.1 V" the PDF must contain.
        rig.regs({{0, phaseA}, {1, 5004}, {2, 5008}, {3, 5000}, {4, 7000}, {5, 10000}});
        rig.tick();
        // Two ticks here give `points[0].ticks == 2` and the "2" counts in the report.
        rig.tick();
        rig.click(QStringLiteral("CheAutodata"));
        rig.debugMode();
        QVERIFY(rig.command(QStringLiteral("comi")));
        rec->stop();
        QVERIFY(waitUntil([&] { return rec->recorder().closed(); }));
        QVERIFY(!rec->recorder().hasFailed());
        delete rec;

        QString why;
        QVERIFY2(open(*target, QStringLiteral("report"), &why), qPrintable(why));
        Report report;
        {
            // The `QSqlDatabase` handle lives in this block so it is released before `close`
            // removes the connection. Qt warns about removing a connection that is still in use.
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("report"));
            QCOMPARE(loadReport(db, session, &report, &why), LoadResult::Loaded);
            Report none;
            // The id one past the only session in this fresh database does not exist.
            QCOMPARE(loadReport(db, session + 1, &none, &why), LoadResult::NoSession);
        }
        close(QStringLiteral("report"));
        QCOMPARE(report.verdict(), passed ? Verdict::Passed : Verdict::Failed);
        QCOMPARE(report.points.size(), 6); // three voltages, three currents, each at one point
        QCOMPARE(report.points[0].ticks, 2);
        QCOMPARE(report.points[0].reference, std::optional<double>(125));
        QCOMPARE(report.points[0].tolerance, std::optional<double>(0.4));
        QVERIFY(report.ended >= report.started);

        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        QVERIFY2(writePdf(report, pdf, &why), qPrintable(why));
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
        const int pages = pdfInfo(pdf, QStringLiteral("Pages")).toInt();
        QVERIFY2(pages >= 1 && pages <= 3, qPrintable(QString::number(pages)));
        const QString text = pdfText(pdf);
        // With 5012 this gives 125.3, the same text `QString::number` puts in the expected string.
        const QString phaseAText = QString::number(phaseA * 250.0 / 10000);
        for (const QString &expected :
             {QStringLiteral("566079"), QStringLiteral("地址 200"), QStringLiteral("250 V / 5 A"),
              // The last reading before the check, and each check value with its reference and tolerance.
              QStringLiteral("Ub 125.1 V"), QStringLiteral("Ua %1 V 125 V 0.4 V").arg(phaseAText + (passed ? "" : "超标")),
              QStringLiteral("125.1 V 125 V 0.4 V 2（超差 0） 合格"), QStringLiteral("comi"),
              QStringLiteral("结论： %1").arg(passed ? QStringLiteral("合格") : QStringLiteral("不合格")),
              passed ? QStringLiteral("2（不合格 0） 合格") : QStringLiteral("2（不合格 2） A相电压超标")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
        // The over-limit marker must appear only in the failing row.
        QCOMPARE(text.contains(QStringLiteral("超标")), !passed);
    }

    // A database an earlier version wrote (no ranges, user, end, references or verdict flags)
    // gets the columns added; its sessions report and count by their verdicts' text.
    void earlierDatabase()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("old.sqlite"));
        {
            // Builds the older schema by hand: no verdict flag column, no range, user or end
            // columns, and a single passing check row.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            for (const char *sql :
                 {"CREATE TABLE sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, started TEXT NOT NULL, panel TEXT NOT NULL, "
                  "model TEXT NOT NULL, address INTEGER, port TEXT NOT NULL, host TEXT NOT NULL)",
                  "CREATE TABLE entries (id INTEGER PRIMARY KEY AUTOINCREMENT, session INTEGER NOT NULL REFERENCES sessions(id), "
                  "time TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, value TEXT, request TEXT, reply TEXT, verdict TEXT)",
                  "INSERT INTO sessions (started, panel, model, address, port, host) "
                  "VALUES ('2024-03-01T04:00:00.000Z', 'frmAc6', '566079', 12, 'COM3', 'bench')",
                  "INSERT INTO entries (session, time, kind, name, value, verdict) "
                  "VALUES (1, '2024-03-01T04:00:01.000Z', 'poll', 'Text3(0)', '220.1', NULL), "
                  "(1, '2024-03-01T04:05:00.000Z', 'check', 'CheAutodata', 'ComVolt=100 ComCurren=100', '合格')"})
                QVERIFY2(q.exec(QString::fromUtf8(sql)), qPrintable(q.lastError().text()));
        }
        // Removed only after the handle's block has closed, for the same reason as in
        // `panelReport`.
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
        QString why;
        // Opening through `open` adds the missing columns to the old file.
        QVERIFY2(open(*Target::parse(file), QStringLiteral("earlier"), &why), qPrintable(why));
        Report report;
        QList<SessionVerdict> verdicts;
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("earlier"));
            QCOMPARE(loadReport(db, 1, &report, &why), LoadResult::Loaded);
            verdicts = sessionVerdicts(db, &why);
        }
        close(QStringLiteral("earlier"));
        QCOMPARE(report.verdict(), Verdict::Passed);
        // With no end column, the report takes its end from the check entry at 04:05 UTC.
        QCOMPARE(report.ended, QDateTime(QDate(2024, 3, 1), QTime(4, 5), Qt::UTC)); // the last entry's time
        QCOMPARE(verdicts.size(), 1);
        QCOMPARE(verdicts[0].verdict, Verdict::Passed);
        const QString pdf = dir.filePath(QStringLiteral("old.pdf"));
        QVERIFY2(writePdf(report, pdf, &why), qPrintable(why));
        const QString text = pdfText(pdf);
        for (const QString &expected : {QStringLiteral("地址 12"), QStringLiteral("量程 未记录"), QStringLiteral("Text3(0) 220.1"),
                                        QStringLiteral("ComVolt=100 ComCurren=100 1（不合格 0） 合格")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    }

    void cli_data()
    {
        // `said` must appear in standard error. An empty `said`, used by the successful rows,
        // always matches.
        QTest::addColumn<QStringList>("args"); // "DB" and "OUT" stand for the database and the file
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        QTest::newRow("written") << QStringList{"--db", "DB", "--session", "1", "--out", "OUT"} << 0 << "";
        QTest::newRow("English") << QStringList{"--db", "DB", "--session", "1", "--out", "OUT", "--lang", "en"} << 0 << "";
        // Status 1 means the database opened but holds no such session.
        QTest::newRow("no session") << QStringList{"--db", "DB", "--session", "99", "--out", "OUT"} << 1 << "99";
        // Status 2 means the arguments themselves are invalid.
        QTest::newRow("no --out") << QStringList{"--db", "DB", "--session", "1"} << 2 << "--out";
        QTest::newRow("session no number") << QStringList{"--db", "DB", "--session", "x", "--out", "OUT"} << 2 << "--session";
        // Status 3 means the database could not be opened: a missing SQLite file here, and in the
        // next row a PostgreSQL socket directory that does not exist.
        QTest::newRow("no such file") << QStringList{"--db", "MISSING", "--session", "1", "--out", "OUT"} << 3 << "MISSING";
        QTest::newRow("no server") << QStringList{"--db", "postgresql://qv@/line?host=/nonexistent-qv-socket-dir", "--session", "1",
                                                  "--out", "OUT"}
                                   << 3 << "nonexistent-qv-socket-dir";
    }
    // qvbench report: a line of JSON and the file, or the status and why.
    void cli()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("records.sqlite"));
        const QString missing = dir.filePath(QStringLiteral("none.sqlite"));
        const QString out = dir.filePath(QStringLiteral("out.pdf"));
        // A fresh database holding one session whose only check failed. Its id is therefore 1 and
        // its verdict "failed".
        const qint64 id = write(*Target::parse(db), {QDateTime::currentDateTimeUtc(), QStringLiteral("566079"), {{kPass50, false}}});
        QCOMPARE(id, 1);
        args.replaceInStrings(QStringLiteral("MISSING"), missing);
        said.replace(QStringLiteral("MISSING"), missing);
        // Only whole arguments equal to "DB" or "OUT" are replaced. "MISSING" was already replaced
        // above, in the arguments and in `said`.
        for (QString &a : args)
            a = a == QLatin1String("DB") ? db : a == QLatin1String("OUT") ? out : a;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the tool run without a display. A private config home keeps
        // its settings inside the temporary directory.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral(".config")));
        const Tool t = runTool(QFileInfo(qvbenchPath()).absoluteFilePath(), QStringList{QStringLiteral("report")} + args, env);
        QCOMPARE(t.code, code);
        // The output file must exist exactly when the status is 0.
        QCOMPARE(QFileInfo::exists(out), code == 0);
        QVERIFY2(t.err.contains(said), qPrintable(t.err));
        if (code != 0)
            return;
        // On success, standard output is one JSON object naming the session and its verdict.
        const QJsonObject line = QJsonDocument::fromJson(t.out.toUtf8()).object();
        QCOMPARE(line.value(QStringLiteral("session")).toInteger(), id);
        QCOMPARE(line.value(QStringLiteral("verdict")).toString(), QStringLiteral("failed"));
        const QString text = pdfText(out);
        // "en" appears as an argument only in the English row.
        const bool english = args.contains(QStringLiteral("en"));
        QVERIFY2(text.contains(english ? QStringLiteral("Test report: 566079") : QStringLiteral("测试报告：566079")), qPrintable(text));
        QVERIFY2(text.contains(english ? QStringLiteral("Verdict: Fail") : QStringLiteral("结论： 不合格")), qPrintable(text));
    }

    void yield_data()
    {
        QTest::addColumn<bool>("postgres");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }
    // The yield of known sessions by day and model.
    void yield()
    {
        QFETCH(bool, postgres);
        if (postgres && !m_pgMissing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("PostgreSQL cannot run here: ") + m_pgMissing));
        QTemporaryDir dir;
        QString url = dir.filePath(QStringLiteral("records.sqlite"));
        if (postgres) {
            // A database of its own: the cluster's other tests leave sessions behind.
            QVERIFY(open(*Target::parse(m_pg.url()), QStringLiteral("make"), nullptr));
            // The `QSqlQuery` temporary is destroyed within this statement, so `close` below finds
            // the connection unused.
            QSqlQuery(QSqlDatabase::database(QStringLiteral("make"))).exec(QStringLiteral("CREATE DATABASE yield"));
            close(QStringLiteral("make"));
            // Swaps the cluster's default database in the URL for the new one.
            url = m_pg.url().replace(QStringLiteral("/postgres?"), QStringLiteral("/yield?"));
        }
        const auto target = Target::parse(url);
        QVERIFY(target);
        QList<qint64> ids;
        // `ids` follows `knownSessions()` order, so `ids[i]` pairs with `expected[i]`.
        for (const Known &k : knownSessions())
            ids << write(*target, k);
        QString why;
        QVERIFY2(open(*target, QStringLiteral("yield"), &why), qPrintable(why));
        QList<SessionVerdict> verdicts;
        Report second;
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("yield"));
            verdicts = sessionVerdicts(db, &why);
            QCOMPARE(loadReport(db, ids[1], &second, &why), LoadResult::Loaded);
        }
        close(QStringLiteral("yield"));
        // Both `sessionVerdicts` and `loadReport` must leave `why` empty when they succeed.
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(verdicts.size(), 5);
        // The fourth and fifth verdicts come from rows without a flag, so they are judged by
        // verdict text alone.
        const QList<Verdict> expected{Verdict::Passed, Verdict::Failed, Verdict::Unchecked, Verdict::Passed, Verdict::Failed};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(verdicts[i].id, ids[i]);
            QCOMPARE(verdicts[i].verdict, expected[i]);
        }
        // The report reads the same: the second point failed last.
        QCOMPARE(second.verdict(), Verdict::Failed);
        QCOMPARE(second.checks.size(), 2);
        QCOMPARE(second.started, knownSessions()[1].started);
        const QList<YieldRow> rows = yieldRows(verdicts);
        // There are three day-and-model groups: 2 March 566079, 1 March 566079 and 1 March 566080,
        // in the order of `kYieldCsv`.
        QCOMPARE(rows.size(), 3);
        // Sessions within a group are listed newest first: the ones at 12:20, 12:10 and 12:00.
        QCOMPARE(rows[1].sessions, (QList<qint64>{ids[2], ids[1], ids[0]}));
        QCOMPARE(yieldCsv(rows), kYieldCsv);
    }

    // 测试记录: the sessions' verdicts, the yield's tab with each group's sessions, a selected
    // session's report and the yield's CSV.
    void window()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("records.sqlite"));
        // Makes the records window read this file, the same one the sessions are written to below.
        useDatabase(file);
        for (const Known &k : knownSessions())
            write(*Target::parse(file), k);
        Gui g;
        auto *w = showRecords(g.f.prompter, &g.main);
        // The session list runs newest first. Row 0 is the 2 March failure, and row 2 is the 12:20
        // session that was never checked.
        QCOMPARE(w->list()->topLevelItem(0)->text(8), QStringLiteral("不合格"));
        QCOMPARE(w->list()->topLevelItem(2)->text(8), QStringLiteral("未检验"));
        auto *report = w->findChild<QPushButton *>(QStringLiteral("qvRecordsReport"));
        QVERIFY(report && report->isEnabled());
        w->tabs()->setCurrentWidget(w->yieldList());
        QCOMPARE(w->yieldList()->topLevelItemCount(), 3);
        // Row 1 is 1 March, model 566079. Its 50.0% matches the CSV.
        QTreeWidgetItem *day1 = w->yieldList()->topLevelItem(1);
        QCOMPARE(day1->text(6), QStringLiteral("50.0%"));
        QCOMPARE(day1->childCount(), 3);
        w->yieldList()->setCurrentItem(day1);
        QVERIFY(!report->isEnabled()); // a group is no session
        // Children run newest first, so child 1 is the second session, id 2 in this fresh file,
        // and the PDF says "会话 2".
        w->yieldList()->setCurrentItem(day1->child(1));
        QVERIFY(report->isEnabled());
        const QString pdf = dir.filePath(QStringLiteral("2.pdf"));
        QVERIFY(w->reportSelected(pdf));
        QVERIFY2(pdfText(pdf).contains(QStringLiteral("会话 2")), qPrintable(pdfText(pdf)));
        const QString csv = dir.filePath(QStringLiteral("yield.csv"));
        QVERIFY(w->exportYield(csv));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), kYieldCsv);
        // No prompt was shown: the report and the export both succeeded without telling the
        // operator of a failure.
        QVERIFY(g.f.prompter.shown.isEmpty());
        w->close();
    }
};

// Test entry point for `TestReport`.
QV_TEST_MAIN(TestReport)
#include "tst_report.moc"
