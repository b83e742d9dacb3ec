// Test records: the schema written and read back on SQLite and on a throw-away PostgreSQL
// cluster, a panel's good polls, commands and automatic check landing in the database, a
// database that goes away mid-session or fails after the toggle went off, addresses that are
// refused or passed on whole, and `qvbench record` over a pseudo-terminal, on every panel of
// the built-in bus, with arguments it refuses and with a server that stops answering.
#include "../panels/panelhelpers.h"
#include "app/dispatch.h"
#include "discovery/scanner.h"
#include "guihelpers.h"
#include "panels/registry.h"
#include "peers.h"
#include "pgcluster.h"
#include "sim/module.h"
#include "sim/simbus.h"
#include "tools/records/database.h"
#include "tools/records/panelrecording.h"
#include "tools/records/recorder.h"
#include "tools/records/recordswindow.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include "testmain.h"
#include <csignal>
#include <grp.h>
#include <map>
#include <memory>
#include <pwd.h>
#include <unistd.h>

using namespace qv;
using namespace qv::test;
using namespace qv::tools::records;

namespace {

// Exercises the test-records tool end to end: a Recorder writing sessions into SQLite or into a
// throw-away PostgreSQL cluster, a panel's record toggle feeding it, the records window listing
// and exporting sessions, and `qvbench record` run as a child process. The helpers in the
// anonymous namespace each open a named connection with open(), run one query and close it again,
// so every check reads the database from outside the code under test. initTestCase points settings
// at a temporary home and starts the cluster once; tests that need PostgreSQL skip when it could
// not start, and cleanup waits for pending writes so none runs on into the next test. kSecret is
// the cluster's password, and several tests check that it never shows in a shown target, a message
// or stderr.
const QString kSecret = QStringLiteral("s3cret-Pw");

// The rows of one session: kind, name, value, request, reply, verdict.
// A reading's rows: its text, caption, unit and number (numeric column, read back as a number).
QList<QStringList> readings(const Target &t, qint64 session, const QString &control)
{
    // Stays empty when the connection cannot open; unlike entries(), the reason is not warned.
    QList<QStringList> rows;
    QString why;
    // One fixed connection name serves every call, which works because each call closes it before
    // returning.
    if (!open(t, QStringLiteral("readings"), &why))
        return rows;
    {
        // The inner block destroys the query before close(), so the connection is no longer in use
        // when it is removed.
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("readings")));
        q.prepare(QStringLiteral("SELECT value, caption, unit, number FROM entries WHERE session = ? AND name = ? ORDER BY id"));
        q.addBindValue(session);
        q.addBindValue(control);
        q.exec();
        // A null number becomes an empty string; any other is printed through QString::number, so
        // 220.1 reads back as "220.1" and 220.0 as "220".
        while (q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).isNull() ? QString() : QString::number(q.value(3).toDouble())};
    }
    close(QStringLiteral("readings"));
    return rows;
}

QList<QStringList> entries(const Target &t, qint64 session)
{
    // A fresh connection name per call (check-1, check-2, …) keeps calls from reusing a name that
    // might still be registered.
    static int serial = 0;
    const QString c = QStringLiteral("check-%1").arg(++serial);
    QList<QStringList> rows;
    QString why;
    // On failure the reason is warned and an empty list returned, so a test sees zero rows rather
    // than stopping here.
    if (!open(t, c, &why)) {
        qWarning("%s", qPrintable(why));
        return rows;
    }
    {
        QSqlQuery q(QSqlDatabase::database(c));
        q.prepare(QStringLiteral("SELECT kind, name, value, request, reply, verdict FROM entries WHERE session = ? ORDER BY id"));
        q.addBindValue(session);
        q.exec();
        while (q.next()) {
            QStringList r;
            // The six columns in SELECT order; a NULL column's toString() is an empty string,
            // which is why the poll rows below compare against "".
            for (int i = 0; i < 6; ++i)
                r << q.value(i).toString();
            rows << r;
        }
    }
    // The query of the inner block is gone by now, so removing the connection leaves no handle
    // behind.
    close(c);
    return rows;
}

// The first column of the first row of a query, or -1.
qint64 number(const Target &t, const QString &sql)
{
    // A counter of its own, separate from entries(), naming connections number-1, number-2, ….
    static int serial = 0;
    const QString c = QStringLiteral("number-%1").arg(++serial);
    // -1 is left when the connection, the query or its first row fails, so a COUNT of zero and a
    // failure stay distinguishable.
    qint64 n = -1;
    QString why;
    if (!open(t, c, &why)) {
        qWarning("%s", qPrintable(why));
        return n;
    }
    {
        QSqlQuery q(QSqlDatabase::database(c));
        // Only the first column of the first row is read; any further rows are ignored.
        if (q.exec(sql) && q.next())
            n = q.value(0).toLongLong();
    }
    close(c);
    return n;
}

// qvbench with these arguments in `dir` (its settings and data folders there too).
struct Run {
    // Stays -1 when the run timed out or did not exit normally.
    int code = -1;
    QByteArray out;
    QString err;
};
// The caller owns the process; every test here passes a null parent and keeps it in a unique_ptr.
QProcess *startQvbench(const QStringList &args, const QString &dir, QObject *parent)
{
    auto *p = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets qvbench start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Settings and data go under `dir`, so a run never touches the user's folders, and refused()
    // can see anything a run created.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir + QStringLiteral("/.data"));
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(dir);
    // qvbenchPath() is made absolute because the working folder is changed and a relative path
    // would be resolved against it.
    p->start(QFileInfo(qvbenchPath()).absoluteFilePath(), args); // the working folder is another
    return p;
}
Run finish(QProcess *p, int limitMs = 60000)
{
    Run r;
    // On timeout the process is killed and given three more seconds; the Run keeps code -1 and
    // empty output.
    if (!p->waitForFinished(limitMs)) {
        p->kill();
        p->waitForFinished(3000);
        return r;
    }
    // A crash counts as -1 too, so only a normal exit yields its own status.
    r.code = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    // Read only after the process has finished, so all of its output is in the buffers.
    r.out = p->readAllStandardOutput();
    r.err = QString::fromLocal8Bit(p->readAllStandardError());
    return r;
}

// Filters on the first column, which holds the kind in rows from entries().
QList<QStringList> ofKind(const QList<QStringList> &rows, const QString &kind)
{
    QList<QStringList> out;
    for (const QStringList &r : rows)
        if (r[0] == kind)
            out << r;
    return out;
}

// Spaced, upper-case hex, the way the request and reply columns hold bytes: bytes 0x0A 0xFF give
// "0A FF".
QString hexText(const QByteArray &b) { return QString::fromLatin1(b.toHex(' ').toUpper()); }

PanelRecording *recording(panel::Panel *p)
{
    // Only a direct child of the model named qvRecording counts; null while recording is off, as
    // panelRecords checks before the toggle.
    return p->model().findChild<PanelRecording *>(QStringLiteral("qvRecording"), Qt::FindDirectChildrenOnly);
}

} // namespace

class TestRecords : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // Built with kSecret; the cluster starts in initTestCase and goes down in cleanupTestCase.
    PgCluster m_pg{kSecret};
    // Empty when the cluster runs, otherwise the reason, which the PostgreSQL tests put into their
    // skip message.
    QString m_pgMissing;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Test mode moves the standard locations away from the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("qvtest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_records"));
        // Both settings formats point into the temporary home, so useDatabase() in the tests never
        // writes the user's settings.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_home.filePath(QStringLiteral("settings")));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.filePath(QStringLiteral("settings")));
        m_pgMissing = m_pg.start();
    }
    void cleanupTestCase() { m_pg.down(); }
    // Runs after every test so a writer still busy from one test cannot write into the next one's
    // database.
    void cleanup() { Recorder::waitForWriters(5000); }

    void roundTrip_data()
    {
        QTest::addColumn<bool>("postgres");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }
    // Two sessions into one database (the schema made by the first, found by the second); each
    // reads back whole, and the CSV of one carries its header and entries.
    void roundTrip()
    {
        QFETCH(bool, postgres);
        // Only the PostgreSQL row skips; the SQLite row runs everywhere.
        if (postgres && !m_pgMissing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("PostgreSQL cannot run here: ") + m_pgMissing));
        QTemporaryDir dir;
        // The SQLite file sits in a folder "new" that does not exist yet, so the first session
        // also has to make the folder.
        const auto target = Target::parse(postgres ? m_pg.url() : dir.filePath(QStringLiteral("new/records.sqlite")));
        QVERIFY(target);
        // The shown form of the address hides the password.
        QVERIFY(!target->shown().contains(kSecret));
        // Whole seconds plus 123 ms, so the export's .zzz field is never zero: a time ending in
        // …000 becomes …123 and prints ".123".
        const qint64 t0 = QDateTime::currentMSecsSinceEpoch() / 1000 * 1000 + 123;
        const QByteArray request = QByteArray::fromHex("01CE0A305253");
        const QByteArray reply = QByteArray::fromHex("01CE0A30000102");
        QList<qint64> ids;
        // The first pass makes the schema and the second finds it in place; the address field is 7
        // and then 8.
        for (int n = 0; n < 2; ++n) {
            const SessionHeader h{QDateTime::currentDateTimeUtc(), QStringLiteral("frmAc6"), QStringLiteral("566079"), 7 + n,
                                  QStringLiteral("/dev/ttyUSB0"), QStringLiteral("bench-%1").arg(n), QStringLiteral("六路交流")};
            Recorder r(*target, h);
            // The spy exists before stop(), so the finished signal cannot be missed.
            QSignalSpy done(&r, &Recorder::finished);
            r.add({.ms = t0, .kind = Entry::Kind::Poll, .name = QStringLiteral("Text3(1)"), .value = QStringLiteral("220.1"),
                   .caption = QStringLiteral("B相电压"), .unit = QStringLiteral("V"), .number = 220.1});
            r.add({.ms = t0 + 1, .kind = Entry::Kind::Command, .name = QStringLiteral("comi"), .request = request, .reply = reply,
                   .verdict = QStringLiteral("成功")});
            r.add({.ms = t0 + 2, .kind = Entry::Kind::Check, .name = QStringLiteral("CheAutodata"),
                   .value = QStringLiteral("a,\"b\""), .verdict = QStringLiteral("A相电压超标")});
            // stop() ends the session; the results are read only after finished has arrived.
            r.stop();
            QVERIFY(done.wait(10000));
            QVERIFY(!r.hasFailed());
            QCOMPARE(r.written(), 3);
            QVERIFY(r.session() > 0);
            ids << r.session();
        }
        // Two sessions in one database must get different ids.
        QVERIFY(ids[1] != ids[0]);

        QString why;
        QVERIFY2(open(*target, QStringLiteral("read"), &why), qPrintable(why));
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("read"));
            const QList<SessionInfo> list = sessions(db);
            // The cluster is shared by several tests, so its session count is not fixed; only the
            // SQLite file must hold exactly two.
            QCOMPARE(list.size(), postgres ? list.size() : 2);
            // Nothing else writes during this test, so the two newest sessions are this test's,
            // the second first.
            QCOMPARE(list[0].id, ids[1]); // newest first
            QCOMPARE(list[1].id, ids[0]);
            QCOMPARE(list[1].panel, QStringLiteral("frmAc6"));
            QCOMPARE(list[1].title, QStringLiteral("六路交流"));
            QCOMPARE(list[1].model, QStringLiteral("566079"));
            QCOMPARE(list[1].address, 7);
            QCOMPARE(list[1].port, QStringLiteral("/dev/ttyUSB0"));
            QCOMPARE(list[1].host, QStringLiteral("bench-0"));
            QCOMPARE(list[1].entries, 3);
            // The start time is stored in UTC and lies within a minute of now.
            QVERIFY(qAbs(list[1].started.secsTo(QDateTime::currentDateTimeUtc())) < 60);

            QBuffer csv;
            csv.open(QIODevice::WriteOnly);
            QVERIFY(exportCsv(db, ids[0], csv, &why));
            // Lines end in CRLF, so splitting on CRLF leaves one empty piece after the last line.
            const QStringList lines = QString::fromUtf8(csv.data()).split(QStringLiteral("\r\n"));
            QVERIFY(csv.data().startsWith("\xEF\xBB\xBFsession,")); // the mark lets spreadsheets read UTF-8
            QCOMPARE(lines.size(), 5); // header, three entries, the empty rest after the last CRLF
            QCOMPARE(lines[0], QStringLiteral("session,started,panel,model,address,port,host,time,kind,name,value,request,reply,verdict,"
                                              "title,caption,unit,number,reference,tolerance"));
            // The session columns repeat on every row: the id, then the start in local time with
            // milliseconds, as the export prints it.
            const QString head = QStringLiteral("%1,%2,frmAc6,566079,7,/dev/ttyUSB0,bench-0,")
                                     .arg(ids[0])
                                     .arg(list[1].started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
            // The time column of an entry t0 + ms, in the same local format as the start.
            const auto at = [&](int ms) {
                return QDateTime::fromMSecsSinceEpoch(t0 + ms).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            };
            // A reading keeps its caption, unit and number beside its text and control.
            QCOMPARE(lines[1], head + at(0) + QStringLiteral(",poll,Text3(1),220.1,,,,六路交流,B相电压,V,220.1,,"));
            // Request and reply are written as spaced hex; a command has no caption, unit or
            // number.
            QCOMPARE(lines[2], head + at(1) + QStringLiteral(",command,comi,,01 CE 0A 30 52 53,01 CE 0A 30 00 01 02,成功,六路交流,,,,,"));
            // A value with a comma and quotes is quoted CSV-style: a,"b" becomes "a,""b""".
            QCOMPARE(lines[3], head + at(2) + QStringLiteral(",check,CheAutodata,\"a,\"\"b\"\"\",,,A相电压超标,六路交流,,,,,"));
        }
        // The connection handle `db` went out of scope with the block above, so close() removes an
        // unused connection.
        close(QStringLiteral("read"));
    }

    // The toggle records good polls (every value box by name), a command's exchange under its
    // name, and the automatic check's verdict; off, nothing more lands.
    void panelRecords()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("records.sqlite"));
        // Points the setting that the panel's toggle reads at this test's file.
        useDatabase(file);
        PanelRig rig(QStringLiteral("566079"));
        // With the timers held, the test drives each poll itself through tick().
        QVERIFY(rig.openHeld());
        rig.regs({{0, 8800}, {1, 8804}, {6, 5000}});
        auto *toggle = rig.p->window()->findChild<QToolButton *>(QStringLiteral("qvRecord"));
        QVERIFY(toggle);
        QCOMPARE(toggle->text(), QStringLiteral("记录"));
        // No recording object exists before the toggle is pressed.
        QVERIFY(!recording(rig.p));
        toggle->click();
        QVERIFY(toggle->isChecked());
        // On, it says so, and where the records go.
        QCOMPARE(toggle->text(), QStringLiteral("记录中"));
        auto *where = rig.p->window()->findChild<QLabel *>(QStringLiteral("qvRecordTarget"));
        QVERIFY(where && !where->isHidden());
        QVERIFY2(where->toolTip().endsWith(QStringLiteral("records.sqlite")), qPrintable(where->toolTip()));
        PanelRecording *rec = recording(rig.p);
        QVERIFY(rec);
        // The session id comes after the database has been opened, so it is waited for rather than
        // read at once.
        QVERIFY(waitUntil([&] { return rec->recorder().session() > 0; }));
        const qint64 session = rec->recorder().session();

        rig.tick();
        rig.tick();
        // A tick whose read fails is no good poll.
        rig.f.sim.setFault(sim::Fault::Silence, 1);
        rig.tick();
        // The automatic check: 125.5 V is off the 50 % point of 250 V.
        rig.click(QStringLiteral("CheAutodata"));
        // New register values for the automatic check, read on the next tick.
        rig.regs({{0, 5020}, {1, 5012}, {2, 5004}, {3, 5000}, {4, 7000}, {5, 10000}});
        rig.tick();
        rig.click(QStringLiteral("CheAutodata"));
        // Debug mode comes before the command is sent.
        rig.debugMode();
        QVERIFY(rig.command(QStringLiteral("comi")));
        // Turning off has to hide the target label and reset the button's text.
        toggle->click();
        QVERIFY(!toggle->isChecked());
        QCOMPARE(toggle->text(), QStringLiteral("记录"));
        QVERIFY(where->isHidden());
        // The tick after the toggle is off must add nothing; the poll count below leaves it out.
        rig.p->chooseReading();
        rig.p->holdTimers();
        rig.tick();
        // Every pending batch has to be written before the file is read from outside.
        Recorder::waitForWriters(5000);

        const QList<QStringList> rows = entries(*Target::parse(file), session);
        const QList<QStringList> polls = ofKind(rows, QStringLiteral("poll"));
        const int boxes = int(rig.p->model().readings().size());
        // At least seven value boxes, so 3 * boxes is a real count and not a coincidence of a few
        // rows.
        QVERIFY(boxes >= 7);
        QCOMPARE(polls.size(), 3 * boxes); // two ticks and the check's tick; not the silent one
        // A poll row carries no request, reply or verdict, so those columns read back empty.
        QVERIFY(polls.contains(QStringList{"poll", "Text3(0)", "220", "", "", ""}));
        QVERIFY(polls.contains(QStringList{"poll", "Text3(1)", "220.1", "", "", ""}));
        // A reading out of range keeps the marker that is appended to its text.
        QVERIFY(polls.contains(QStringList{"poll", "Text3(0)", "125.5超标", "", "", ""}));
        // Each reading as the operator reads it: caption, unit and the number in its own column.
        const QList<QStringList> text1 = readings(*Target::parse(file), session, QStringLiteral("Text3(1)"));
        QVERIFY(!text1.isEmpty());
        // The caption is the box's own caption, and the number column holds the same value as the
        // text.
        QCOMPARE(text1[0], (QStringList{"220.1", "Ub", "V", "220.1"}));
        QCOMPARE(ofKind(rows, QStringLiteral("check")),
                 (QList<QStringList>{{"check", "CheAutodata", "ComVolt=50 ComCurren=100", "", "", "A相电压超标"}}));
        const QList<QStringList> commands = ofKind(rows, QStringLiteral("command"));
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands[0][1], QStringLiteral("comi"));
        // The request begins with the calibration frame that the rig last sent.
        QVERIFY2(commands[0][3].startsWith(hexText(rig.lastCalibration())), qPrintable(commands[0][3]));
        QVERIFY2(commands[0][4].startsWith(QStringLiteral("01 CE 0A 30")), qPrintable(commands[0][4]));
        // fromHex skips the blanks in the spaced hex, so this counts the reply's bytes: 16.
        QCOMPARE(QByteArray::fromHex(commands[0][4].toLatin1()).size(), 16);
        QCOMPARE(commands[0][5], QStringLiteral("成功"));
        // Nothing was told to the operator: a recording that works raises no message.
        QVERIFY(rig.f.prompter.shown.isEmpty());
    }

    // A button that only raises a flag (the relay pulse) claims the write the next tick serves
    // for it; a later command does not.
    void raisedCommand()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("records.sqlite"));
        useDatabase(file);
        PanelRig rig(QStringLiteral("569996"));
        QVERIFY(rig.openHeld());
        // Recording is turned on before the button, so the flagged write is caught.
        rig.p->window()->findChild<QToolButton *>(QStringLiteral("qvRecord"))->click();
        PanelRecording *rec = recording(rig.p);
        QVERIFY(rec);
        // 20 goes to the field whose value the request carries, where it shows as "00 14", 20 in
        // two hex bytes.
        rig.p->find<ui::LineEdit>(QStringLiteral("Txtmc"))->setText(QStringLiteral("20"));
        QVERIFY(rig.command(QStringLiteral("Command5")));
        // Three ticks: the first serves the raised flag, and the later ones must not be counted as
        // the command again.
        rig.tick();
        rig.tick();
        rig.tick();
        // Waited for only after the ticks, since the session must exist by the time anything is
        // read.
        QVERIFY(waitUntil([&] { return rec->recorder().session() > 0; }));
        const qint64 session = rec->recorder().session();
        // Off again, so the last batch is written before waitForWriters returns.
        rig.p->window()->findChild<QToolButton *>(QStringLiteral("qvRecord"))->click();
        Recorder::waitForWriters(5000);
        const QList<QStringList> commands = ofKind(entries(*Target::parse(file), session), QStringLiteral("command"));
        // Exactly one command row: the write the next tick served, under the button's name.
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands[0][1], QStringLiteral("Command5"));
        QVERIFY2(commands[0][3].startsWith(QStringLiteral("01 06 01 30 00 14 ")), qPrintable(commands[0][3]));
    }

    // 工具 → 测试记录 lists the sessions of the database the setting names, newest first, and
    // exports the selected one.
    void window()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("records.sqlite"));
        useDatabase(file);
        QList<qint64> ids;
        for (const QString &panel : {QStringLiteral("frmAc6"), QStringLiteral("frmAc14")}) {
            // Written straight through a Recorder, with no panel, so the window has two known
            // sessions to list.
            Recorder r(*Target::parse(file), {QDateTime::currentDateTimeUtc(), panel, QStringLiteral("566079"), 3,
                                              QStringLiteral("sim"), QStringLiteral("bench")});
            r.add({.ms = QDateTime::currentMSecsSinceEpoch(), .kind = Entry::Kind::Poll, .name = panel, .value = QStringLiteral("1")});
            r.stop();
            // Waits until the recorder has closed its connection, so the window opens a database
            // no one else holds.
            QVERIFY(waitUntil([&] { return r.closed(); }));
            ids << r.session();
        }
        Gui g;
        auto *action = g.main.findChild<QAction *>(QStringLiteral("qvRecordsAction"));
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("测试记录(&R)…"));
        action->trigger();
        auto *w = qobject_cast<RecordsWindow *>(qv::test::window(QStringLiteral("qvRecords")));
        QVERIFY(w);
        // Column 0 holds the id and column 2 the panel; the newer session comes first.
        QCOMPARE(w->list()->topLevelItemCount(), 2);
        QCOMPARE(w->list()->topLevelItem(0)->text(0), QString::number(ids[1]));
        QCOMPARE(w->list()->topLevelItem(0)->text(2), QStringLiteral("frmAc14"));
        // The older session is selected, so the export has to follow the selection rather than the
        // top row.
        w->list()->setCurrentItem(w->list()->topLevelItem(1));
        const QString csv = dir.filePath(QStringLiteral("out.csv"));
        QVERIFY(w->exportSelected(csv));
        QCOMPARE(w->findChild<QLabel *>("qvRecordsSaved")->text(), QStringLiteral("已导出到 %1").arg(csv));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Split on '\n' alone, so the CRLF endings give three pieces: the header, the one entry,
        // and the empty rest.
        const QList<QByteArray> lines = f.readAll().split('\n');
        QCOMPARE(lines.size(), 3);
        // The session id opens each data row.
        QVERIFY2(lines[1].startsWith(QByteArray::number(ids[0]) + ','), lines[1].constData());
        QVERIFY(lines[1].contains(",poll,frmAc6,1,"));
        QVERIFY(g.f.prompter.shown.isEmpty());
    }

    void vanishes_data()
    {
        QTest::addColumn<bool>("postgres");
        QTest::newRow("SQLite: its folder goes") << false;
        QTest::newRow("PostgreSQL: the server stops") << true;
    }
    // The database goes away while recording: told once, the toggle goes off, nothing more is
    // tried, and everything written before is still there.
    void vanishes()
    {
        QFETCH(bool, postgres);
        if (postgres && !m_pgMissing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("PostgreSQL cannot run here: ") + m_pgMissing));
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("line"));
        // The SQLite file sits in its own folder "line", which the test renames to make it
        // disappear.
        const QString setting = postgres ? m_pg.url() : folder + QStringLiteral("/records.sqlite");
        useDatabase(setting);
        PanelRig rig(QStringLiteral("566079"));
        QVERIFY(rig.openHeld());
        auto *toggle = rig.p->window()->findChild<QToolButton *>(QStringLiteral("qvRecord"));
        toggle->click();
        // QPointer because the recording object may be deleted once recording stops; the checks
        // below allow for that.
        QPointer<PanelRecording> rec = recording(rig.p);
        QVERIFY(rec);
        rig.tick();
        rig.tick();
        // Waits for the first write, so the database holds rows that must survive the failure.
        QVERIFY(waitUntil([&] { return rec->recorder().written() > 0; }));
        const qint64 session = rec->recorder().session();
        // Taken before the failure: the count that has to be found again afterwards.
        const qint64 written = rec->recorder().written();

        // Either the server goes down, or the folder moves away under the open file.
        if (postgres)
            m_pg.down();
        else
            QVERIFY(QDir().rename(folder, folder + QStringLiteral(".gone")));
        rig.tick();
        rig.tick();
        // Waits for the message; the toggle must be off by the time it shows.
        QVERIFY(waitUntil([&] { return !rig.f.prompter.shown.isEmpty(); }));
        QVERIFY(!toggle->isChecked());
        // More ticks after the failure must neither write nor tell again.
        rig.tick();
        rig.tick();
        // A predicate that is never true just lets events run for 1200 ms.
        waitUntil([] { return false; }, 1200); // two flush periods: nothing more is tried
        QCOMPARE(rig.f.prompter.shown.size(), 1);
        const auto &m = rig.f.prompter.shown[0];
        QCOMPARE(m.title, QStringLiteral("测试记录"));
        QVERIFY2(m.text.startsWith(QStringLiteral("测试记录已停止：无法写入数据库 ")), qPrintable(m.text));
        QVERIFY2(!m.text.contains(kSecret), qPrintable(m.text));
        QVERIFY(!rec || !rec->recorder().recording());

        // up() returns an empty string when the cluster starts again.
        if (postgres)
            QCOMPARE(m_pg.up(), QString());
        // The SQLite file is read where the rename moved it.
        const auto kept = Target::parse(postgres ? m_pg.url() : folder + QStringLiteral(".gone/records.sqlite"));
        // Nothing written before the failure was lost, and nothing was added after it.
        QCOMPARE(entries(*kept, session).size(), written);
    }

    // The toggle goes off while the last batch still waits for a locked file: its failure is
    // told all the same, with what was kept and what was lost.
    void failsAfterOff()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("records.sqlite"));
        useDatabase(file);
        PanelRig rig(QStringLiteral("566079"));
        QVERIFY(rig.openHeld());
        auto *toggle = rig.p->window()->findChild<QToolButton *>(QStringLiteral("qvRecord"));
        toggle->click();
        QPointer<PanelRecording> rec = recording(rig.p);
        QVERIFY(rec);
        QVERIFY(waitUntil([&] { return rec->recorder().session() > 0; }));
        int boxes = 0;
        {
            // A second connection takes an exclusive lock, so the recorder's batch waits on the
            // file.
            QSqlDatabase lock = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock"));
            lock.setDatabaseName(file);
            QVERIFY(lock.open());
            QVERIFY(QSqlQuery(lock).exec(QStringLiteral("BEGIN EXCLUSIVE")));
            // One tick makes a single batch of one row per value box, which cannot be written
            // while the lock lasts.
            rig.tick();
            // Turned off while that batch waits: no message yet, and the toggle already reads off.
            toggle->click();
            QVERIFY(!toggle->isChecked());
            QVERIFY(rig.f.prompter.shown.isEmpty());
            boxes = int(rig.p->model().readings().size());
            QVERIFY(boxes > 0);
            // Up to 15 s for the waiting write to give up and tell its failure.
            QVERIFY(waitUntil([&] { return !rig.f.prompter.shown.isEmpty(); }, 15000));
            // Releasing the lock only after the message, so the batch never got in.
            QVERIFY(QSqlQuery(lock).exec(QStringLiteral("ROLLBACK")));
            lock.close();
        }
        // Removed after the block, once the handle `lock` is gone.
        QSqlDatabase::removeDatabase(QStringLiteral("lock"));
        QCOMPARE(rig.f.prompter.shown.size(), 1);
        const QString text = rig.f.prompter.shown[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("测试记录已停止：无法写入数据库 ")), qPrintable(text));
        // Nothing was saved before, and the one tick's rows, one per box, were lost.
        QVERIFY2(text.contains(QStringLiteral("此前写入的 0 条记录已保存，其后的 %1 条未能保存").arg(boxes)), qPrintable(text));
        QVERIFY(!toggle->isChecked());
    }

    void foreignFile_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("why");
        // Each row gives a schema for another program's file, and the words the refusal has to
        // contain.
        QTest::newRow("another program's table") << QStringLiteral("CREATE TABLE orders (id INTEGER, item TEXT)")
                                                 << QStringLiteral("属于别的程序（含有表 orders）");
        QTest::newRow("an entries table of its own") << QStringLiteral("CREATE TABLE entries (id INTEGER, note TEXT)")
                                                     << QStringLiteral("表 entries 不是测试记录的表（缺少列 session, time");
    }
    // Another program's SQLite file is refused and left as it was: no table is added to it.
    void foreignFile()
    {
        QFETCH(QString, schema);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("other.sqlite"));
        {
            // Makes the foreign file with just the one table.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(schema));
            db.close();
        }
        // Removed after the block has dropped the handle.
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        QString error;
        // open() has to refuse the file and give a reason.
        QVERIFY(!open(*Target::parse(file), QStringLiteral("foreign"), &error));
        QVERIFY2(error.contains(why), qPrintable(error));
        // A refused open leaves no connection registered under its name.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("foreign")));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        // The third word of the schema is the table's name ("orders" or "entries"), and it is the
        // file's only table, so nothing was added.
        QCOMPARE(db.tables(), QStringList{schema.section(QLatin1Char(' '), 2, 2)});
        db.close();
        // The handle is reset before removeDatabase, which would otherwise find the connection
        // still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("look"));
    }

    void pgOptions_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("value");
        // %20 is a blank and %3D an '=', so the value reads "x port=55432" and must not set a
        // port.
        QTest::newRow("a blank inside a name") << QStringLiteral("application_name=x%20port%3D55432")
                                               << QStringLiteral("application_name") << QStringLiteral("x port=55432");
        // The options value "-c statement_timeout=5000" must reach the server, which reports the
        // setting back as "5s".
        QTest::newRow("server options") << QStringLiteral("options=-c%20statement_timeout%3D5000")
                                        << QStringLiteral("statement_timeout") << QStringLiteral("5s");
        // %27 is a quote and %5C a backslash; both have to arrive unchanged.
        QTest::newRow("quotes and backslashes") << QStringLiteral("application_name=it%27s%20a%5Cb")
                                                << QStringLiteral("application_name") << QStringLiteral("it's a\\b");
    }
    // Each option reaches the server whole, as one value: a blank inside it starts no other.
    void pgOptions()
    {
        QFETCH(QString, query);
        QFETCH(QString, setting);
        QFETCH(QString, value);
        if (!m_pgMissing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("PostgreSQL cannot run here: ") + m_pgMissing));
        QString why;
        // Added with '&' because the cluster's address already carries a query.
        const auto target = Target::parse(m_pg.url() + QLatin1Char('&') + query, &why);
        QVERIFY2(target, qPrintable(why));
        QVERIFY2(open(*target, QStringLiteral("options"), &why), qPrintable(why));
        {
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("options")));
            // current_setting shows what the server received for the named setting.
            QVERIFY(q.exec(QStringLiteral("SELECT current_setting('%1')").arg(setting)));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), value);
        }
        close(QStringLiteral("options"));
    }

    // `qvbench record` of two ticks on the built-in bus, once for every registered panel (the
    // demonstration module that opens it, its identity read as a scan reads it): exit status 0,
    // and the rows it tells are the session's rows in the database, each with a name.
    void everyPanel()
    {
        registerAllPanels();
        sim::SimBus demo;
        // The built-in bus with its demonstration modules, from which each panel's opener is
        // taken.
        sim::populateDemo(demo);
        QMap<QString, sim::Module *> modules;
        for (sim::Module *m : demo.modules()) {
            // A battery monitor's model is what the battery scan names it.
            const QString model = m->block() == sim::Block::Battery
                                      ? decodeIdentity(m->address(), QByteArray(21, '\0'), true)->model
                                      : m->model();
            // The first module that maps to a panel is the one that opens it.
            if (!modules.contains(panelForModel(model)))
                modules.insert(panelForModel(model), m);
        }
        const QStringList panels = registeredPanels();
        QVERIFY(panels.size() >= 40);
        QTemporaryDir dir;
        // Keyed by panel name; each unique_ptr owns its process until check() erases it.
        std::map<QString, std::unique_ptr<QProcess>> running;
        QStringList failures;
        QSet<QString> origins;
        const auto check = [&](const QString panel) { // a copy: the key goes with its process
            // Waits up to 60 s; a timeout shows up as exit -1 in the failures.
            const Run r = finish(running.at(panel).get());
            running.erase(panel);
            // stdout is one JSON object giving the panel, the good polls, the session and its
            // rows.
            const QJsonObject o = QJsonDocument::fromJson(r.out).object();
            const auto target = Target::parse(dir.filePath(panel + QStringLiteral(".sqlite")));
            const qint64 session = o.value(QStringLiteral("session")).toInteger();
            // Each panel has a file of its own, so the unnamed count over the whole file concerns
            // only this run.
            const qint64 rows = number(*target, QStringLiteral("SELECT COUNT(*) FROM entries WHERE session = %1").arg(session));
            const qint64 unnamed = number(*target, QStringLiteral("SELECT COUNT(*) FROM entries WHERE name = '' OR name IS NULL"));
            // Failures are collected rather than asserted, so one bad panel does not hide the
            // rest.
            if (r.code != 0 || o.value(QStringLiteral("panel")).toString() != panel || o.value(QStringLiteral("good")).toInt() != 2
                || rows <= 0 || rows != o.value(QStringLiteral("rows")).toInteger() || unnamed != 0)
                failures << QStringLiteral("%1: exit %2, %3 rows kept, %4 unnamed: %5 %6")
                                .arg(panel).arg(r.code).arg(rows).arg(unnamed).arg(QString::fromUtf8(r.out.trimmed()), r.err.trimmed());
            // The names of all command rows are kept, for the check after the loop.
            for (const QStringList &e : ofKind(entries(*target, session), QStringLiteral("command")))
                origins << e[1];
        };
        for (const QString &panel : panels) {
            sim::Module *m = modules.value(panel);
            // Every registered panel must be opened by some module of the bus.
            QVERIFY2(m, qPrintable(QStringLiteral("no module of the built-in bus opens %1").arg(panel)));
            QStringList args{QStringLiteral("record"), QStringLiteral("--port"), QStringLiteral("sim"), QStringLiteral("--time-scale"),
                             QStringLiteral("0.01"), QStringLiteral("--address"), QString::number(m->address()), QStringLiteral("--ticks"),
                             QStringLiteral("2"), QStringLiteral("--db"), dir.filePath(panel + QStringLiteral(".sqlite"))};
            // Extended and battery modules need their flag, or the run would address the wrong
            // block.
            if (m->block() == sim::Block::Extended)
                args << QStringLiteral("--extended");
            else if (m->block() == sim::Block::Battery)
                args << QStringLiteral("--battery");
            // A few at a time: most of a run waits for the disk.
            if (running.size() >= 4)
                check(running.begin()->first);
            running[panel].reset(startQvbench(args, dir.path(), nullptr));
        }
        // Whatever is still running is finished after the last start.
        while (!running.empty())
            check(running.begin()->first);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        // What panels read when they open is kept under the panel's name.
        QVERIFY(origins.contains(QStringLiteral("frmRtd")));
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        // Valid apart from the option each row adds; --address 1 is already in it.
        const QStringList record{QStringLiteral("record"), QStringLiteral("--port"), QStringLiteral("sim"), QStringLiteral("--address"),
                                 QStringLiteral("1"), QStringLiteral("--ticks"), QStringLiteral("2")};
        // A relative file name, so a run that wrongly made it would leave it in the working
        // folder.
        const QStringList db{QStringLiteral("--db"), QStringLiteral("records.sqlite")};
        QTest::newRow("SQLite in memory") << record + QStringList{"--db", ":memory:"} << QStringLiteral(":memory: 不保存任何记录");
        QTest::newRow("a resource name") << record + QStringList{"--db", ":records"} << QStringLiteral("不能以冒号开头");
        QTest::newRow("file: without a file") << record + QStringList{"--db", "file:"} << QStringLiteral("没有给出文件");
        QTest::newRow("file: with options") << record + QStringList{"--db", "file:r.sqlite?mode=ro"} << QStringLiteral("不能带选项");
        QTest::newRow("a folder") << record + QStringList{"--db", "."} << QStringLiteral("是一个文件夹");
        // A blank in a number option is refused rather than split into a second option.
        QTest::newRow("a blank in a number option")
            << record + QStringList{"--db", "postgresql://qv@/line?host=/tmp&connect_timeout=5%20port%3D1"}
            << QStringLiteral("connect_timeout 应为 1 到 600 的整数");
        QTest::newRow("an option twice") << record + QStringList{"--db", "postgresql://qv@/line?sslmode=disable&sslmode=require"}
                                         << QStringLiteral("sslmode 给出了两次");
        QTest::newRow("a semicolon in an option") << record + QStringList{"--db", "postgresql://qv@/line?application_name=a%3Bb"}
                                                  << QStringLiteral("含有分号");
        QTest::newRow("time scale nan") << record + db + QStringList{"--time-scale", "nan"} << QStringLiteral("--time-scale 应为");
        QTest::newRow("time scale inf") << record + db + QStringList{"--time-scale", "inf"} << QStringLiteral("--time-scale 应为");
        // The base already gives --address, so this gives it twice.
        QTest::newRow("address twice") << record + db + QStringList{"--address", "2"} << QStringLiteral("选项 --address 只能给出一次");
        QTest::newRow("language xx") << record + db + QStringList{"--lang", "xx"} << QStringLiteral("--lang 应为 zh 或 en：xx");
        QTest::newRow("ranges without a model") << record + db + QStringList{"--voltage", "250"}
                                                << QStringLiteral("--voltage 和 --current 只与 --model 同用");
        QTest::newRow("extended and battery") << record + db + QStringList{"--extended", "--battery"}
                                              << QStringLiteral("不能同时使用");
        // dump refuses a repeated option just as record does.
        QTest::newRow("dump, address twice") << QStringList{"dump", "--port", "sim", "--address", "1", "--address", "2"}
                                             << QStringLiteral("选项 --address 只能给出一次");
    }
    // Arguments that cannot be kept to are refused with exit status 2 before anything is made:
    // the working folder stays empty.
    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        QTemporaryDir work;
        const std::unique_ptr<QProcess> p(startQvbench(args, work.path(), nullptr));
        const Run r = finish(p.get());
        // Status 2 is for arguments refused before anything is made.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // Hidden entries count too, so even the .config and .data folders must not have been made.
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // The server stops answering (SIGSTOP) during a long run: the run ends with exit status 3
    // once the address's connect_timeout has passed without a write done, and the rows its line
    // tells are exactly those the database kept.
    void frozenServer()
    {
        if (!m_pgMissing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("PostgreSQL cannot run here: ") + m_pgMissing));
        const auto target = Target::parse(m_pg.url());
        QVERIFY(target);
        // Checks that the cluster answers before anything depends on it.
        QVERIFY(number(*target, QStringLiteral("SELECT 1")) == 1);
        // Sessions above this id belong to this run, as the count below relies on.
        const qint64 before = number(*target, QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM sessions"));
        QTemporaryDir work;
        // A million ticks keep the run going until the server is frozen.
        const std::unique_ptr<QProcess> run(startQvbench({QStringLiteral("record"), QStringLiteral("--port"), QStringLiteral("sim"), QStringLiteral("--time-scale"),
                                    QStringLiteral("0.01"), QStringLiteral("--address"), QStringLiteral("1"), QStringLiteral("--ticks"),
                                    QStringLiteral("1000000"), QStringLiteral("--db"), m_pg.url() + QStringLiteral("&connect_timeout=1")},
                                   work.path(), nullptr));
        QProcess *p = run.get();
        const QString kept = QStringLiteral("SELECT COUNT(*) FROM entries WHERE session > %1").arg(before);
        // Up to 20 s for the first kept rows; a run that ended early is caught by the status check
        // below.
        QVERIFY(waitUntil([&] { return number(*target, kept) > 0 || p->state() == QProcess::NotRunning; }, 20000));
        // Stopping every cluster process makes the server stop answering without closing
        // connections.
        m_pg.signalAll(SIGSTOP);
        const Run r = finish(p);
        // Resumed at once, so the later tests and the teardown find a working server.
        m_pg.signalAll(SIGCONT);
        QCOMPARE(r.code, 3);
        // The 1 second in the message is the connect_timeout given in the address.
        QVERIFY2(r.err.contains(QStringLiteral("1 秒内没有完成写入")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(kSecret), qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        const qint64 rows = o.value(QStringLiteral("rows")).toInteger();
        QVERIFY(rows > 0);
        // The rows in the message are the same count as the JSON line's.
        QVERIFY2(r.err.contains(QStringLiteral("此前写入的 %1 条记录已保存，其后的").arg(rows)), qPrintable(r.err));
        // The database kept exactly the rows the line tells, no more and no fewer.
        QCOMPARE(number(*target, QStringLiteral("SELECT COUNT(*) FROM entries WHERE session = %1").arg(o.value(QStringLiteral("session")).toInteger())),
                 rows);
    }

    void command_data()
    {
        QTest::addColumn<QString>("db");    // "FILE" for a file in a temporary folder
        QTest::addColumn<bool>("module");   // qvsim serves the module
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QString() << false << 0 << QString();
        QTest::newRow("SQLite file") << QStringLiteral("FILE") << true << 0 << QString();
        // The password is in the address and the socket folder does not exist: status 3, and
        // stderr names the user without the password.
        QTest::newRow("server not there")
            << QStringLiteral("postgresql://qv:%1@/line?host=/nonexistent-qv-socket-dir").arg(kSecret) << true << 3
            << QStringLiteral("postgresql://qv@");
        // qvsim serves address 2 while the run asks address 1, so no poll succeeds and the status
        // is 1.
        QTest::newRow("no module") << QStringLiteral("FILE") << false << 1 << QStringLiteral("没有一次轮询成功");
    }
    // `qvbench record` over a pseudo-terminal: a line telling the session and its rows, which are
    // in the database; a database or module that fails ends it with a message and its status.
    void command()
    {
        QFETCH(QString, db);
        QFETCH(bool, module);
        QFETCH(int, code);
        QFETCH(QString, err);
        QTemporaryDir dir;
        // The folder cli does not exist yet, so the run has to make it.
        const QString file = dir.filePath(QStringLiteral("cli/records.sqlite"));
        QStringList args{QStringLiteral("record")};
        // The qvsim child providing the pseudo-terminal that the run reads.
        Child sim;
        if (db.isNull()) {
            args << QStringLiteral("--help");
        } else {
            // Returns the terminal's device path, or an empty string when qvsim could not start.
            const QString device = startQvsim(sim, {module ? QStringLiteral("1:566079") : QStringLiteral("2:566079")});
            QVERIFY2(!device.isEmpty(), sim.p.readAllStandardError().constData());
            args << QStringLiteral("--port") << device << QStringLiteral("--address") << QStringLiteral("1") << QStringLiteral("--model")
                 << QStringLiteral("566079") << QStringLiteral("--ticks") << QStringLiteral("3") << QStringLiteral("--db")
                 << (db == QLatin1String("FILE") ? file : db);
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        p.setProcessEnvironment(env);
        p.start(qvbenchPath(), args);
        QVERIFY(p.waitForFinished(60000));
        const QByteArray out = p.readAllStandardOutput();
        const QString stderrText = QString::fromLocal8Bit(p.readAllStandardError());
        // Compared even for the failing rows, whose status is the point of the check.
        QCOMPARE(p.exitCode(), code);
        QVERIFY2(stderrText.contains(err), qPrintable(stderrText));
        // The password never shows, not even in the server-not-there row's error.
        QVERIFY2(!stderrText.contains(kSecret), qPrintable(stderrText));
        if (db.isNull()) {
            QVERIFY2(out.startsWith("用法：qvbench record --port PORT --address A --ticks N"), out.constData());
            return;
        }
        // Here that is status 3: the database never opened, so no JSON line is printed.
        if (code != 0 && code != 1) {
            QVERIFY(out.isEmpty());
            // A database that never opened kept nothing, and is not said to have.
            QVERIFY2(!stderrText.contains(QStringLiteral("已保存")), qPrintable(stderrText));
            return;
        }
        // Exactly one line of output: the session's summary.
        QCOMPARE(out.count('\n'), 1);
        const QJsonObject o = QJsonDocument::fromJson(out).object();
        QCOMPARE(o.value(QStringLiteral("ticks")).toInt(), 3);
        // Every tick is good when the module answers, none when it does not.
        QCOMPARE(o.value(QStringLiteral("good")).toInt(), module ? 3 : 0);
        QCOMPARE(o.value(QStringLiteral("panel")).toString(), QStringLiteral("frmAc6"));
        const qint64 session = o.value(QStringLiteral("session")).toInteger();
        QVERIFY(session > 0);
        const QList<QStringList> rows = entries(*Target::parse(file), session);
        QCOMPARE(rows.size(), o.value(QStringLiteral("rows")).toInteger());
        // Without a module nothing is kept, and the session still exists.
        QCOMPARE(rows.isEmpty(), !module);
        if (module) {
            QCOMPARE(ofKind(rows, QStringLiteral("poll")).size(), rows.size());
            // Three ticks of good polls with the same boxes each time give a multiple of three
            // rows.
            QCOMPARE(rows.size() % 3, 0);
            QVERIFY(std::any_of(rows.cbegin(), rows.cend(), [](const QStringList &r) { return r[1] == QLatin1String("Text3(0)"); }));
        }
    }
};

// The test class is declared in this .cpp, so its moc output is included below it.
QV_TEST_MAIN(TestRecords)
#include "tst_records.moc"
