#pragma once
// A throw-away PostgreSQL cluster for the tests of the records, and where the records go.
#include "tools/records/database.h"
#include <QCoreApplication>
#include <QSettings>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace qv::test {

// The records go to this database (a file or a postgresql:// address), as the settings say.
inline void useDatabase(const QString &setting)
{
    QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName())
        .setValue(tools::records::Target::settingsKey(), setting);
}

// A PostgreSQL cluster of its own in a temporary folder, reached through a socket there only.
// PostgreSQL refuses to run as root: as root the cluster belongs to the `postgres` user.
class PgCluster {
public:
    // `password` is part of the address only (the cluster trusts its socket): an address that
    // must never be shown.
    explicit PgCluster(QString password) : m_password(std::move(password)) {}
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

    // Stops (SIGSTOP) or resumes (SIGCONT) the server and every process it started: the
    // connections stay open and nothing answers on them.
    void signalAll(int sig)
    {
        QFile pidFile(data() + QStringLiteral("/postmaster.pid"));
        if (!pidFile.open(QIODevice::ReadOnly))
            return;
        const pid_t server = pid_t(pidFile.readLine().trimmed().toInt());
        if (server <= 0)
            return;
        QList<pid_t> pids{server};
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (entry.toInt() <= 0 || !stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) state ppid ...": the name may hold blanks and brackets.
            const QByteArray line = stat.readAll();
            const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (rest.size() > 1 && rest[1].toInt() == server)
                pids << pid_t(entry.toInt());
        }
        for (const pid_t p : pids)
            ::kill(p, sig);
    }

    // The line database's address, with a password that must never be shown.
    QString url() const
    {
        return QStringLiteral("postgresql://qv:%1@/postgres?host=%2").arg(m_password, m_dir.path());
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

    QString m_password;
    QTemporaryDir m_dir;
    QString m_bin;
    QString m_asUser;
    bool m_running = false;
};

} // namespace qv::test
