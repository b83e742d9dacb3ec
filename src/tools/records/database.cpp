#include "tools/records/database.h"
#include "core/tr.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace qv::tools::records {

namespace {

// libpq options a line database may need beside the address; anything else is refused.
const QStringList kPgOptions{QStringLiteral("connect_timeout"), QStringLiteral("sslmode"),
                             QStringLiteral("application_name"), QStringLiteral("keepalives_idle"),
                             QStringLiteral("options")};

QString withoutSecret(QString text, const Target &t)
{
    if (!t.password.isEmpty())
        text.replace(t.password, QStringLiteral("****"));
    return text;
}

QString why(const QSqlError &e, const Target &t)
{
    QString s = e.text().trimmed();
    if (s.isEmpty())
        s = QvTr::tr("未知错误");
    return withoutSecret(s, t);
}

} // namespace

QString Target::shown() const
{
    if (kind == Kind::Sqlite)
        return path;
    QUrl u;
    u.setScheme(QStringLiteral("postgresql"));
    u.setUserName(user);
    const bool socket = host.startsWith(QLatin1Char('/'));
    if (!socket)
        u.setHost(host);
    u.setPort(port);
    u.setPath(QLatin1Char('/') + database);
    QString s = u.toString();
    if (socket)
        s += QStringLiteral("?host=") + host;
    return s;
}

QString Target::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("records.sqlite"));
}

std::optional<Target> Target::parse(const QString &text, QString *error)
{
    const QString s = text.trimmed();
    Target t;
    if (s.isEmpty()) {
        t.path = defaultPath();
        return t;
    }
    if (s.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        t.path = QUrl(s).toLocalFile();
        return t;
    }
    if (!s.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        && !s.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)) {
        t.path = QDir::cleanPath(QFileInfo(s).absoluteFilePath());
        return t;
    }
    const QUrl u(s, QUrl::StrictMode);
    auto refuse = [&](const QString &why) -> std::optional<Target> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!u.isValid())
        return refuse(QvTr::tr("数据库地址无法识别"));
    t.kind = Kind::Postgres;
    t.user = u.userName();
    t.password = u.password();
    t.host = u.host();
    t.port = u.port(5432);
    t.database = u.path().mid(1);
    if (t.database.isEmpty() || t.database.contains(QLatin1Char('/')))
        return refuse(QvTr::tr("数据库地址缺少数据库名（postgresql://用户@主机:端口/数据库名）"));
    QStringList options;
    for (const auto &[key, value] : QUrlQuery(u).queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host"))
            t.host = value;
        else if (kPgOptions.contains(key) && !value.contains(QLatin1Char(';')))
            options << key + QLatin1Char('=') + value;
        else
            return refuse(QvTr::tr("数据库地址中的选项 %1 不受支持").arg(key));
    }
    // A server that does not answer must not hold a bench for long.
    if (!QUrlQuery(u).hasQueryItem(QStringLiteral("connect_timeout")))
        options << QStringLiteral("connect_timeout=5");
    t.options = options.join(QLatin1Char(';'));
    return t;
}

std::optional<Target> Target::fromSettings(QString *error)
{
    QSettings store(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    return parse(store.value(settingsKey()).toString(), error);
}

bool open(const Target &t, const QString &connection, QString *error)
{
    const bool pg = t.kind == Target::Kind::Postgres;
    const QString driver = pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        if (error)
            *error = QvTr::tr("Qt SQL 驱动 %1 未安装").arg(driver);
        return false;
    }
    if (!pg) {
        const QFileInfo fi(t.path);
        if (!QDir().mkpath(fi.absolutePath())) {
            if (error)
                *error = QvTr::tr("无法创建文件夹 %1").arg(fi.absolutePath());
            return false;
        }
    }
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection);
        if (pg) {
            db.setHostName(t.host);
            db.setPort(t.port);
            db.setUserName(t.user);
            db.setPassword(t.password);
            db.setDatabaseName(t.database);
            db.setConnectOptions(t.options);
        } else {
            db.setDatabaseName(t.path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        }
        if (!db.open()) {
            if (error)
                *error = why(db.lastError(), t);
        } else {
            QString schemaError;
            ok = createSchema(db, &schemaError);
            if (!ok && error)
                *error = withoutSecret(schemaError, t);
            if (!ok)
                db.close();
        }
    }
    if (!ok)
        QSqlDatabase::removeDatabase(connection);
    return ok;
}

void close(const QString &connection)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

bool createSchema(QSqlDatabase &db, QString *error)
{
    const bool pg = db.driverName() == QLatin1String("QPSQL");
    // The same columns on both: times as timestamps (SQLite keeps them as ISO 8601 text, UTC).
    const QString key = pg ? QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                           : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    const QString stamp = pg ? QStringLiteral("TIMESTAMPTZ") : QStringLiteral("TEXT");
    const QString ref = pg ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
    const QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS sessions (id %1, started %2 NOT NULL, panel TEXT NOT NULL, "
                       "model TEXT NOT NULL, address INTEGER, port TEXT NOT NULL, host TEXT NOT NULL)")
            .arg(key, stamp),
        QStringLiteral("CREATE TABLE IF NOT EXISTS entries (id %1, session %3 NOT NULL REFERENCES sessions(id), "
                       "time %2 NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, value TEXT, request TEXT, "
                       "reply TEXT, verdict TEXT)")
            .arg(key, stamp, ref),
        QStringLiteral("CREATE INDEX IF NOT EXISTS entries_session ON entries (session, time)"),
    };
    QSqlQuery q(db);
    // "already exists, skipping" is no news on every start.
    if (pg)
        q.exec(QStringLiteral("SET client_min_messages = warning"));
    for (const QString &s : statements) {
        if (!q.exec(s)) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

QList<SessionInfo> sessions(QSqlDatabase &db, QString *error)
{
    QList<SessionInfo> list;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT s.id, s.started, s.panel, s.model, s.address, s.port, s.host, "
                               "(SELECT COUNT(*) FROM entries e WHERE e.session = s.id) "
                               "FROM sessions s ORDER BY s.id DESC"))) {
        if (error)
            *error = q.lastError().text();
        return list;
    }
    while (q.next()) {
        SessionInfo s;
        s.id = q.value(0).toLongLong();
        s.started = q.value(1).toDateTime();
        s.panel = q.value(2).toString();
        s.model = q.value(3).toString();
        s.address = q.value(4).toInt();
        s.port = q.value(5).toString();
        s.host = q.value(6).toString();
        s.entries = q.value(7).toLongLong();
        list << s;
    }
    return list;
}

namespace {

QByteArray csvField(const QString &s)
{
    QByteArray b = s.toUtf8();
    if (b.contains(',') || b.contains('"') || b.contains('\n') || b.contains('\r')) {
        b.replace("\"", "\"\"");
        b = '"' + b + '"';
    }
    return b;
}

QByteArray csvLine(const QStringList &fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += csvField(fields[i]);
    }
    return line + "\r\n";
}

QString timeText(const QVariant &v)
{
    return v.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace

bool exportCsv(QSqlDatabase &db, qint64 session, QIODevice &out, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT s.id, s.started, s.panel, s.model, s.address, s.port, s.host, "
                             "e.time, e.kind, e.name, e.value, e.request, e.reply, e.verdict "
                             "FROM entries e JOIN sessions s ON s.id = e.session WHERE e.session = ? ORDER BY e.id"));
    q.addBindValue(session);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    QByteArray data("\xEF\xBB\xBF");
    data += csvLine({QStringLiteral("session"), QStringLiteral("started"), QStringLiteral("panel"), QStringLiteral("model"),
                     QStringLiteral("address"), QStringLiteral("port"), QStringLiteral("host"), QStringLiteral("time"),
                     QStringLiteral("kind"), QStringLiteral("name"), QStringLiteral("value"), QStringLiteral("request"),
                     QStringLiteral("reply"), QStringLiteral("verdict")});
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < 14; ++c)
            row << ((c == 1 || c == 7) ? timeText(q.value(c)) : q.value(c).toString());
        data += csvLine(row);
        if (data.size() < (1 << 20))
            continue;
        if (out.write(data) != data.size()) {
            if (error)
                *error = out.errorString();
            return false;
        }
        data.clear();
    }
    if (out.write(data) != data.size()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

bool exportCsv(QSqlDatabase &db, qint64 session, const QString &path, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (!exportCsv(db, session, f, error)) {
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace qv::tools::records
