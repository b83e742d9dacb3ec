// Test records: the schema written and read back on SQLite and on a throw-away PostgreSQL
// cluster, a panel's good polls, commands and automatic check landing in the database, a
// database that goes away mid-session, and `qvbench record` over a pseudo-terminal.
#include "../panels/panelhelpers.h"
#include "guihelpers.h"
#include "peers.h"
#include "tools/records/database.h"
#include "tools/records/panelrecording.h"
#include "tools/records/recorder.h"
#include "tools/records/recordswindow.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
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
#include <QtTest>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

using namespace qv;
using namespace qv::test;
using namespace qv::tools::records;

namespace {

const QString kSecret = QStringLiteral("s3cret-Pw");

// A PostgreSQL cluster of its own in a temporary folder, reached through a socket there only.
// PostgreSQL refuses to run as root: as root the cluster belongs to the `postgres` user.
class PgCluster {
public:
    // Empty when it runs, otherwise why it cannot run here.
    QString start()
    {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            return QStringLiteral("Qt's PostgreSQL driver QPSQL is not installed (Debian package libqt6sql6-psql)");
        QDir lib(QStringLiteral("/usr/lib/postgresql"));
        QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
        for (const QString &v : versions)
            if (QFileInfo::exists(lib.filePath(v + QStringLiteral("/bin/initdb")))) {
                m_bin = lib.filePath(v + QStringLiteral("/bin/"));
                break;
            }
        if (m_bin.isEmpty())
            return QStringLiteral("the PostgreSQL server binaries are not installed (Debian package postgresql)");
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        if (geteuid() == 0) {
            const passwd *pw = getpwnam("postgres");
            if (!pw)
                return QStringLiteral("running as root and there is no postgres user to own the cluster");
            if (::chown(QFile::encodeName(m_dir.path()).constData(), pw->pw_uid, pw->pw_gid) != 0)
                return QStringLiteral("cannot hand the temporary folder to the postgres user");
            m_asUser = QStringLiteral("postgres");
        }
        QString out;
        if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), data(), QStringLiteral("-A"), QStringLiteral("trust"),
                                            QStringLiteral("-U"), QStringLiteral("qv"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                                            QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
                 &out))
            return QStringLiteral("initdb failed: ") + out;
        return up();
    }
    QString up()
    {
        QString out;
        if (!run(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), data(), QStringLiteral("-l"), m_dir.filePath(QStringLiteral("log")), QStringLiteral("-w"),
                  QStringLiteral("-o"), QStringLiteral("-k %1 -p 5432 -c listen_addresses='' -c fsync=off").arg(m_dir.path()),
                  QStringLiteral("start")},
                 &out))
            return QStringLiteral("pg_ctl start failed: ") + out;
        m_running = true;
        return {};
    }
    void down()
    {
        if (m_running)
            run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("fast"),
                                           QStringLiteral("-w"), QStringLiteral("stop")});
        m_running = false;
    }
    ~PgCluster() { down(); }

    // The line database's address, with a password that must never be shown.
    QString url() const
    {
        return QStringLiteral("postgresql://qv:%1@/postgres?host=%2").arg(kSecret, m_dir.path());
    }

private:
    QString data() const { return m_dir.filePath(QStringLiteral("data")); }
    bool run(const QString &tool, const QStringList &args, QString *output = nullptr)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(m_dir.path());
        if (m_asUser.isEmpty())
            p.start(m_bin + tool, args);
        else
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), m_asUser, QStringLiteral("--"), m_bin + tool} + args);
        const bool done = p.waitForFinished(60000);
        if (output)
            *output = QString::fromLocal8Bit(p.readAll());
        return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_asUser;
    bool m_running = false;
};

// The rows of one session: kind, name, value, request, reply, verdict.
QList<QStringList> entries(const Target &t, qint64 session)
{
    static int serial = 0;
    const QString c = QStringLiteral("check-%1").arg(++serial);
    QList<QStringList> rows;
    QString why;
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
            for (int i = 0; i < 6; ++i)
                r << q.value(i).toString();
            rows << r;
        }
    }
    close(c);
    return rows;
}

QList<QStringList> ofKind(const QList<QStringList> &rows, const QString &kind)
{
    QList<QStringList> out;
    for (const QStringList &r : rows)
        if (r[0] == kind)
            out << r;
    return out;
}

QString hex(const QByteArray &b) { return QString::fromLatin1(b.toHex(' ').toUpper()); }

PanelRecording *recording(panel::Panel *p)
{
    return p->findChild<PanelRecording *>(QStringLiteral("qvRecording"), Qt::FindDirectChildrenOnly);
}

void useDatabase(const QString &setting)
{
    QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName()).setValue(Target::settingsKey(), setting);
}

} // namespace

class TestRecords : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    PgCluster m_pg;
    QString m_pgMissing;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("qvtest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_records"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_home.filePath(QStringLiteral("settings")));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.filePath(QStringLiteral("settings")));
        m_pgMissing = m_pg.start();
    }
    void cleanupTestCase() { m_pg.down(); }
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
        if (postgres && !m_pgMissing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("PostgreSQL cannot run here: ") + m_pgMissing));
        QTemporaryDir dir;
        const auto target = Target::parse(postgres ? m_pg.url() : dir.filePath(QStringLiteral("new/records.sqlite")));
        QVERIFY(target);
        QVERIFY(!target->shown().contains(kSecret));
        const qint64 t0 = QDateTime::currentMSecsSinceEpoch() / 1000 * 1000 + 123;
        const QByteArray request = QByteArray::fromHex("01CE0A305253");
        const QByteArray reply = QByteArray::fromHex("01CE0A30000102");
        QList<qint64> ids;
        for (int n = 0; n < 2; ++n) {
            const SessionHeader h{QDateTime::currentDateTimeUtc(), QStringLiteral("frmAc6"), QStringLiteral("566079"), 7 + n,
                                  QStringLiteral("/dev/ttyUSB0"), QStringLiteral("bench-%1").arg(n)};
            Recorder r(*target, h);
            QSignalSpy done(&r, &Recorder::finished);
            r.add({.ms = t0, .kind = Entry::Kind::Poll, .name = QStringLiteral("Text3(1)"), .value = QStringLiteral("220.1")});
            r.add({.ms = t0 + 1, .kind = Entry::Kind::Command, .name = QStringLiteral("comi"), .request = request, .reply = reply,
                   .verdict = QStringLiteral("成功")});
            r.add({.ms = t0 + 2, .kind = Entry::Kind::Check, .name = QStringLiteral("CheAutodata"),
                   .value = QStringLiteral("a,\"b\""), .verdict = QStringLiteral("A相电压超标")});
            r.stop();
            QVERIFY(done.wait(10000));
            QVERIFY(!r.hasFailed());
            QCOMPARE(r.written(), 3);
            QVERIFY(r.session() > 0);
            ids << r.session();
        }
        QVERIFY(ids[1] != ids[0]);

        QString why;
        QVERIFY2(open(*target, QStringLiteral("read"), &why), qPrintable(why));
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("read"));
            const QList<SessionInfo> list = sessions(db);
            QCOMPARE(list.size(), postgres ? list.size() : 2);
            QCOMPARE(list[0].id, ids[1]); // newest first
            QCOMPARE(list[1].id, ids[0]);
            QCOMPARE(list[1].panel, QStringLiteral("frmAc6"));
            QCOMPARE(list[1].model, QStringLiteral("566079"));
            QCOMPARE(list[1].address, 7);
            QCOMPARE(list[1].port, QStringLiteral("/dev/ttyUSB0"));
            QCOMPARE(list[1].host, QStringLiteral("bench-0"));
            QCOMPARE(list[1].entries, 3);
            QVERIFY(qAbs(list[1].started.secsTo(QDateTime::currentDateTimeUtc())) < 60);

            QBuffer csv;
            csv.open(QIODevice::WriteOnly);
            QVERIFY(exportCsv(db, ids[0], csv, &why));
            const QStringList lines = QString::fromUtf8(csv.data()).split(QStringLiteral("\r\n"));
            QVERIFY(csv.data().startsWith("\xEF\xBB\xBFsession,")); // the mark lets spreadsheets read UTF-8
            QCOMPARE(lines.size(), 5); // header, three entries, the empty rest after the last CRLF
            QCOMPARE(lines[0], QStringLiteral("session,started,panel,model,address,port,host,time,kind,name,value,request,reply,verdict"));
            const QString head = QStringLiteral("%1,%2,frmAc6,566079,7,/dev/ttyUSB0,bench-0,")
                                     .arg(ids[0])
                                     .arg(list[1].started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
            const auto at = [&](int ms) {
                return QDateTime::fromMSecsSinceEpoch(t0 + ms).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            };
            QCOMPARE(lines[1], head + at(0) + QStringLiteral(",poll,Text3(1),220.1,,,"));
            QCOMPARE(lines[2], head + at(1) + QStringLiteral(",command,comi,,01 CE 0A 30 52 53,01 CE 0A 30 00 01 02,成功"));
            QCOMPARE(lines[3], head + at(2) + QStringLiteral(",check,CheAutodata,\"a,\"\"b\"\"\",,,A相电压超标"));
        }
        close(QStringLiteral("read"));
    }

    // The toggle records good polls (every value box by name), a command's exchange under its
    // name, and the automatic check's verdict; off, nothing more lands.
    void panelRecords()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("records.sqlite"));
        useDatabase(file);
        PanelRig rig(QStringLiteral("566079"));
        QVERIFY(rig.openHeld());
        rig.regs({{0, 8800}, {1, 8804}, {6, 5000}});
        auto *toggle = rig.p->findChild<QToolButton *>(QStringLiteral("qvRecord"));
        QVERIFY(toggle);
        QCOMPARE(toggle->text(), QStringLiteral("记录"));
        QVERIFY(!recording(rig.p));
        toggle->click();
        QVERIFY(toggle->isChecked());
        PanelRecording *rec = recording(rig.p);
        QVERIFY(rec);
        QVERIFY(waitUntil([&] { return rec->recorder().session() > 0; }));
        const qint64 session = rec->recorder().session();

        rig.tick();
        rig.tick();
        // A tick whose read fails is no good poll.
        rig.f.sim.setFault(sim::Fault::Silence, 1);
        rig.tick();
        // The automatic check: 125.5 V is off the 50 % point of 250 V.
        rig.click(QStringLiteral("CheAutodata"));
        rig.regs({{0, 5020}, {1, 5012}, {2, 5004}, {3, 5000}, {4, 7000}, {5, 10000}});
        rig.tick();
        rig.click(QStringLiteral("CheAutodata"));
        rig.debugMode();
        QVERIFY(rig.command(QStringLiteral("comi")));
        toggle->click();
        QVERIFY(!toggle->isChecked());
        rig.p->chooseReading();
        rig.p->holdTimers();
        rig.tick();
        Recorder::waitForWriters(5000);

        const QList<QStringList> rows = entries(*Target::parse(file), session);
        const QList<QStringList> polls = ofKind(rows, QStringLiteral("poll"));
        const int boxes = [&] {
            int n = 0;
            for (const auto &list : rig.p->valueBoxes())
                for (QWidget *w : list)
                    n += w != nullptr;
            return n;
        }();
        QVERIFY(boxes >= 7);
        QCOMPARE(polls.size(), 3 * boxes); // two ticks and the check's tick; not the silent one
        QVERIFY(polls.contains(QStringList{"poll", "Text3(0)", "220", "", "", ""}));
        QVERIFY(polls.contains(QStringList{"poll", "Text3(1)", "220.1", "", "", ""}));
        QVERIFY(polls.contains(QStringList{"poll", "Text3(0)", "125.5超标", "", "", ""}));
        QCOMPARE(ofKind(rows, QStringLiteral("check")),
                 (QList<QStringList>{{"check", "CheAutodata", "ComVolt=50 ComCurren=100", "", "", "A相电压超标"}}));
        const QList<QStringList> commands = ofKind(rows, QStringLiteral("command"));
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands[0][1], QStringLiteral("comi"));
        QVERIFY2(commands[0][3].startsWith(hex(rig.lastCalibration())), qPrintable(commands[0][3]));
        QVERIFY2(commands[0][4].startsWith(QStringLiteral("01 CE 0A 30")), qPrintable(commands[0][4]));
        QCOMPARE(QByteArray::fromHex(commands[0][4].toLatin1()).size(), 16);
        QCOMPARE(commands[0][5], QStringLiteral("成功"));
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
        rig.p->findChild<QToolButton *>(QStringLiteral("qvRecord"))->click();
        PanelRecording *rec = recording(rig.p);
        QVERIFY(rec);
        rig.p->find<QLineEdit>(QStringLiteral("Txtmc"))->setText(QStringLiteral("20"));
        QVERIFY(rig.command(QStringLiteral("Command5")));
        rig.tick();
        rig.tick();
        rig.tick();
        QVERIFY(waitUntil([&] { return rec->recorder().session() > 0; }));
        const qint64 session = rec->recorder().session();
        rig.p->findChild<QToolButton *>(QStringLiteral("qvRecord"))->click();
        Recorder::waitForWriters(5000);
        const QList<QStringList> commands = ofKind(entries(*Target::parse(file), session), QStringLiteral("command"));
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
            Recorder r(*Target::parse(file), {QDateTime::currentDateTimeUtc(), panel, QStringLiteral("566079"), 3,
                                              QStringLiteral("sim"), QStringLiteral("bench")});
            r.add({.ms = QDateTime::currentMSecsSinceEpoch(), .kind = Entry::Kind::Poll, .name = panel, .value = QStringLiteral("1")});
            r.stop();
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
        QCOMPARE(w->list()->topLevelItemCount(), 2);
        QCOMPARE(w->list()->topLevelItem(0)->text(0), QString::number(ids[1]));
        QCOMPARE(w->list()->topLevelItem(0)->text(2), QStringLiteral("frmAc14"));
        w->list()->setCurrentItem(w->list()->topLevelItem(1));
        const QString csv = dir.filePath(QStringLiteral("out.csv"));
        QVERIFY(w->exportSelected(csv));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QCOMPARE(lines.size(), 3);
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
        const QString setting = postgres ? m_pg.url() : folder + QStringLiteral("/records.sqlite");
        useDatabase(setting);
        PanelRig rig(QStringLiteral("566079"));
        QVERIFY(rig.openHeld());
        auto *toggle = rig.p->findChild<QToolButton *>(QStringLiteral("qvRecord"));
        toggle->click();
        QPointer<PanelRecording> rec = recording(rig.p);
        QVERIFY(rec);
        rig.tick();
        rig.tick();
        QVERIFY(waitUntil([&] { return rec->recorder().written() > 0; }));
        const qint64 session = rec->recorder().session();
        const qint64 written = rec->recorder().written();

        if (postgres)
            m_pg.down();
        else
            QVERIFY(QDir().rename(folder, folder + QStringLiteral(".gone")));
        rig.tick();
        rig.tick();
        QVERIFY(waitUntil([&] { return !rig.f.prompter.shown.isEmpty(); }));
        QVERIFY(!toggle->isChecked());
        rig.tick();
        rig.tick();
        waitUntil([] { return false; }, 1200); // two flush periods: nothing more is tried
        QCOMPARE(rig.f.prompter.shown.size(), 1);
        const auto &m = rig.f.prompter.shown[0];
        QCOMPARE(m.title, QStringLiteral("测试记录"));
        QVERIFY2(m.text.startsWith(QStringLiteral("测试记录已停止：无法写入数据库 ")), qPrintable(m.text));
        QVERIFY2(!m.text.contains(kSecret), qPrintable(m.text));
        QVERIFY(!rec || !rec->recorder().recording());

        if (postgres)
            QCOMPARE(m_pg.up(), QString());
        const auto kept = Target::parse(postgres ? m_pg.url() : folder + QStringLiteral(".gone/records.sqlite"));
        QCOMPARE(entries(*kept, session).size(), written);
    }

    void command_data()
    {
        QTest::addColumn<QString>("db");    // "FILE" for a file in a temporary folder
        QTest::addColumn<bool>("module");   // qvsim serves the module
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QString() << false << 0 << QString();
        QTest::newRow("SQLite file") << QStringLiteral("FILE") << true << 0 << QString();
        QTest::newRow("server not there")
            << QStringLiteral("postgresql://qv:%1@/line?host=/nonexistent-qv-socket-dir").arg(kSecret) << true << 3
            << QStringLiteral("postgresql://qv@");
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
        const QString file = dir.filePath(QStringLiteral("cli/records.sqlite"));
        QStringList args{QStringLiteral("record")};
        Child sim;
        if (db.isNull()) {
            args << QStringLiteral("--help");
        } else {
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
        QCOMPARE(p.exitCode(), code);
        QVERIFY2(stderrText.contains(err), qPrintable(stderrText));
        QVERIFY2(!stderrText.contains(kSecret), qPrintable(stderrText));
        if (db.isNull()) {
            QVERIFY2(out.startsWith("用法：qvbench record --port PORT --address A --ticks N"), out.constData());
            return;
        }
        if (code != 0 && code != 1) {
            QVERIFY(out.isEmpty());
            return;
        }
        QCOMPARE(out.count('\n'), 1);
        const QJsonObject o = QJsonDocument::fromJson(out).object();
        QCOMPARE(o.value(QStringLiteral("ticks")).toInt(), 3);
        QCOMPARE(o.value(QStringLiteral("good")).toInt(), module ? 3 : 0);
        QCOMPARE(o.value(QStringLiteral("panel")).toString(), QStringLiteral("frmAc6"));
        const qint64 session = o.value(QStringLiteral("session")).toInteger();
        QVERIFY(session > 0);
        const QList<QStringList> rows = entries(*Target::parse(file), session);
        QCOMPARE(rows.size(), o.value(QStringLiteral("rows")).toInteger());
        QCOMPARE(rows.isEmpty(), !module);
        if (module) {
            QCOMPARE(ofKind(rows, QStringLiteral("poll")).size(), rows.size());
            QCOMPARE(rows.size() % 3, 0);
            QVERIFY(std::any_of(rows.cbegin(), rows.cend(), [](const QStringList &r) { return r[1] == QLatin1String("Text3(0)"); }));
        }
    }
};

QTEST_MAIN(TestRecords)
#include "tst_records.moc"
