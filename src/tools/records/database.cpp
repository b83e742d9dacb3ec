/*
 * Turns a database address text into a Target (an SQLite file or a PostgreSQL server), opens a
 * named Qt SQL connection to it, and makes or upgrades the tables that hold the test records. The
 * usual path is parse or fromSettings, then open, which calls createSchema, which first asks
 * fitForRecords whether the database may be touched at all. On an open connection, sessions lists
 * what was recorded and exportCsv writes one session out; close ends the connection and frees its
 * name. Every error text that could echo the connection has the password masked.
 */
#include "tools/records/database.h"
#include "base/tr.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace qv::tools::records {

namespace {

// Every occurrence of the password becomes "****", so a driver message that repeats the connection
// string does not show it. An empty password is skipped rather than used as a search text.
QString withoutSecret(QString text, const Target &t)
{
    if (!t.password.isEmpty())
        text.replace(t.password, QStringLiteral("****"));
    return text;
}

// The driver's message, trimmed, or a fixed text when the driver gave none; the password is always
// masked.
QString why(const QSqlError &e, const Target &t)
{
    QString s = e.text().trimmed();
    if (s.isEmpty())
        s = QvTr::tr("未知错误");
    return withoutSecret(s, t);
}

// Fills in the error only when the caller asked for one, and returns nullopt so each parser check
// can end with a single return.
std::optional<Target> refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

// A text that cannot stand in a libpq value as Qt hands it over: Qt turns every ';' of the
// options into a blank, and control characters have no place in an address.
bool inexpressible(const QString &v)
{
    // "a;b" is refused here, because after Qt turns the ';' into a blank it would read as two
    // options.
    return v.contains(QLatin1Char(';')) || std::any_of(v.cbegin(), v.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// A libpq value in single quotes, its backslashes and quotes escaped: blanks stay inside it.
QString quoted(QString v)
{
    // Backslashes are doubled before quotes are escaped; the other order would double the
    // backslash just added before a quote. Example: it's becomes 'it\'s'.
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// The libpq options a line database may need beside the address, each with its check (empty
// when the value will do); anything else is refused.
QString checkOption(const QString &key, const QString &value, bool *known)
{
    *known = true;
    // Only the plain decimal form passes. "30" for connect_timeout passes; "030" is refused
    // because it differs from QString::number(30), and "0" or "601" is refused for falling outside
    // 1 to 600.
    const auto whole = [&](int low, int high) {
        bool ok = false;
        const int n = value.toInt(&ok);
        return ok && n >= low && n <= high && value == QString::number(n)
                   ? QString()
                   : QvTr::tr("数据库地址中的选项 %1 应为 %2 到 %3 的整数：%4").arg(key).arg(low).arg(high).arg(value);
    };
    if (key == QLatin1String("connect_timeout"))
        return whole(1, 600);
    if (key == QLatin1String("keepalives_idle"))
        return whole(1, 86400);
    // The value must be one of the six libpq sslmode words, spelled exactly.
    if (key == QLatin1String("sslmode")) {
        static const QStringList modes{QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                       QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
        return modes.contains(value) ? QString() : QvTr::tr("数据库地址中的选项 sslmode 无法识别：%1").arg(value);
    }
    // These two take any value here; parse still refuses a ';' or a control character in them.
    if (key == QLatin1String("application_name") || key == QLatin1String("options"))
        return {};
    *known = false;
    return {};
}

} // namespace

// A display form that never carries the password, because none is set on the URL. A host starting
// with '/' is a socket folder and cannot stand as a URL host, so it goes after the path as a host
// query.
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
    // Only the file name is made here; open creates the folder when it is missing.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("records.sqlite"));
}

namespace {

// An SQLite file named on the command line or in the settings, made absolute.
std::optional<Target> sqliteFile(const QString &name, QString *error)
{
    // A step shared by file: URLs and bare paths, so both pass the same checks.
    if (name.isEmpty())
        return refuse(error, QvTr::tr("数据库地址没有给出文件"));
    // SQLite keeps ":memory:" in memory only, and Qt reads a leading colon as one of its own
    // resources: neither is a file the records could be kept in.
    if (name.startsWith(QLatin1Char(':')))
        return refuse(error, name == QLatin1String(":memory:")
                                 ? QvTr::tr("SQLite 内存数据库 :memory: 不保存任何记录，请给出文件路径")
                                 : QvTr::tr("数据库文件名不能以冒号开头：%1").arg(name));
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return refuse(error, QvTr::tr("数据库文件名含有控制字符"));
    Target t;
    // A relative name is resolved against the current directory at parse time, then cleaned. For
    // example, data/../rec.db in /work becomes /work/rec.db.
    t.path = QDir::cleanPath(QDir::isAbsolutePath(name) ? name : QDir::currentPath() + QLatin1Char('/') + name);
    // An existing folder is refused; a file that does not exist yet is fine, because open creates
    // it.
    if (QFileInfo(t.path).isDir())
        return refuse(error, QvTr::tr("数据库地址 %1 是一个文件夹，请给出文件路径").arg(t.path));
    return t;
}

} // namespace

std::optional<Target> Target::parse(const QString &text, QString *error)
{
    const QString s = text.trimmed();
    if (s.isEmpty()) {
        Target t;
        t.path = defaultPath();
        return t;
    }
    if (s.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl u(s, QUrl::StrictMode);
        if (!u.isValid())
            return refuse(error, QvTr::tr("数据库地址无法识别"));
        if (u.hasQuery() || u.hasFragment())
            return refuse(error, QvTr::tr("SQLite 文件地址不能带选项：%1").arg(s));
        // A file URL may name no host or localhost; any other host is refused.
        if (!u.host().isEmpty() && u.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
            return refuse(error, QvTr::tr("SQLite 文件须在本机：%1").arg(s));
        return sqliteFile(u.path(), error);
    }
    if (!s.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        && !s.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive))
        return sqliteFile(s, error);
    const QUrl u(s, QUrl::StrictMode);
    if (!u.isValid())
        return refuse(error, QvTr::tr("数据库地址无法识别"));
    if (u.hasFragment())
        return refuse(error, QvTr::tr("数据库地址不能带“#”部分"));
    Target t;
    t.kind = Kind::Postgres;
    t.user = u.userName();
    t.password = u.password();
    t.host = u.host();
    // 5432 is used when the URL gives no port.
    t.port = u.port(5432);
    // The path "/rec" gives the database "rec". An empty path, or "/a/b", is refused as having no
    // single database name.
    t.database = u.path().mid(1);
    if (t.database.isEmpty() || t.database.contains(QLatin1Char('/')))
        return refuse(error, QvTr::tr("数据库地址缺少数据库名（postgresql://用户@主机:端口/数据库名）"));
    // The connection is built from these parts alone: each value goes to libpq quoted, so a
    // blank inside one never starts another option.
    QStringList options;
    QStringList seen;
    // Values arrive fully decoded. A key that appears twice is refused, not overwritten.
    for (const auto &[key, value] : QUrlQuery(u).queryItems(QUrl::FullyDecoded)) {
        if (seen.contains(key))
            return refuse(error, QvTr::tr("数据库地址中的选项 %1 给出了两次").arg(key));
        seen << key;
        // A host option replaces the URL's host and does not go into the option string. A comma (a
        // list of hosts) is refused.
        if (key == QLatin1String("host")) {
            if (value.isEmpty() || value.contains(QLatin1Char(',')) || inexpressible(value))
                return refuse(error, QvTr::tr("数据库地址中的 host 应为一个主机名或套接字文件夹：%1").arg(value));
            t.host = value;
            continue;
        }
        bool known = false;
        const QString wrong = checkOption(key, value, &known);
        if (!known)
            return refuse(error, QvTr::tr("数据库地址中的选项 %1 不受支持").arg(key));
        if (!wrong.isEmpty())
            return refuse(error, wrong);
        // Checked after the option's own check, so even accepted free-form values cannot break the
        // joined option string.
        if (inexpressible(value))
            return refuse(error, QvTr::tr("数据库地址中的选项 %1 含有分号或控制字符，无法传给数据库").arg(key));
        // The timeout is kept in the Target too, besides being passed on as an option.
        if (key == QLatin1String("connect_timeout"))
            t.timeoutS = value.toInt();
        options << key + QLatin1Char('=') + quoted(value);
    }
    // A NUL character in any part that goes to the driver outside the option string is refused.
    for (const QString &part : {t.user, t.password, t.database, t.host})
        if (part.contains(QChar(0)))
            return refuse(error, QvTr::tr("数据库地址含有控制字符"));
    // A server that does not answer must not hold a bench for long.
    if (!seen.contains(QStringLiteral("connect_timeout")))
        options << QStringLiteral("connect_timeout='%1'").arg(t.timeoutS);
    // The options are joined with ';', which is why ';' is refused in any value.
    t.options = options.join(QLatin1Char(';'));
    return t;
}

std::optional<Target> Target::fromSettings(QString *error)
{
    // A missing key reads as empty text, which parse turns into the default SQLite file.
    QSettings store(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    return parse(store.value(settingsKey()).toString(), error);
}

// On success the named connection stays registered and open, with the schema ready. On any failure
// the name is removed again, so a later open may reuse it.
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
        // The SQLite driver does not make folders, so the file's folder is created first.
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
            // Another connection holding a lock makes writes wait up to 2000 ms instead of failing
            // at once.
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
            // A database that opened but failed the schema is closed before its name is removed.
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
        // Passing false fetches the handle without opening a closed connection just to close it.
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

namespace {

// The columns each table of the records must have.
const struct {
    // The columns the records' tables first had. Columns added later are not required here, so an
    // older database passes and createSchema upgrades it.
    const char *table;
    QStringList columns;
} kTables[] = {
    {"sessions", {QStringLiteral("id"), QStringLiteral("started"), QStringLiteral("panel"), QStringLiteral("model"),
                  QStringLiteral("address"), QStringLiteral("port"), QStringLiteral("host")}},
    {"entries", {QStringLiteral("id"), QStringLiteral("session"), QStringLiteral("time"), QStringLiteral("kind"),
                 QStringLiteral("name"), QStringLiteral("value"), QStringLiteral("request"), QStringLiteral("reply"),
                 QStringLiteral("verdict")}},
};

// Whether the database may hold the records: a table of the records' name must have their
// columns, and an SQLite file that holds tables of its own but none of the records belongs to
// another program. Nothing is changed before this has said yes.
bool fitForRecords(QSqlDatabase &db, bool pg, QString *error)
{
    const QStringList tables = db.tables(QSql::Tables);
    // db.tables has no failure return of its own; lastError is the only sign that the list could
    // not be read.
    if (db.lastError().isValid()) {
        *error = db.lastError().text();
        return false;
    }
    bool ours = false;
    for (const auto &t : kTables) {
        const QString name = QString::fromLatin1(t.table);
        if (!tables.contains(name))
            continue;
        ours = true;
        const QSqlRecord r = db.record(name);
        QStringList missing;
        for (const QString &c : t.columns)
            if (!r.contains(c))
                missing << c;
        if (!missing.isEmpty()) {
            *error = QvTr::tr("数据库中已有的表 %1 不是测试记录的表（缺少列 %2）").arg(name, missing.join(QLatin1String(", ")));
            return false;
        }
    }
    // A PostgreSQL database may hold other programs' tables beside the records. An SQLite file
    // passes only if it holds records tables, or no tables besides SQLite's own sqlite_ ones.
    if (pg || ours)
        return true;
    QStringList foreign;
    for (const QString &t : tables)
        if (!t.startsWith(QLatin1String("sqlite_")))
            foreign << t;
    if (foreign.isEmpty())
        return true;
    *error = QvTr::tr("这个 SQLite 文件属于别的程序（含有表 %1），不是测试记录数据库").arg(foreign.join(QLatin1String(", ")));
    return false;
}

} // namespace

bool createSchema(QSqlDatabase &db, QString *error)
{
    // The check runs before any statement, so a refused database is left exactly as it was.
    QString why;
    const bool pg = db.driverName() == QLatin1String("QPSQL");
    if (!fitForRecords(db, pg, &why)) {
        if (error)
            *error = why;
        return false;
    }
    // The same columns on both: times as timestamps (SQLite keeps them as ISO 8601 text, UTC).
    const QString key = pg ? QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                           : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    const QString stamp = pg ? QStringLiteral("TIMESTAMPTZ") : QStringLiteral("TEXT");
    const QString ref = pg ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
    const QString real = pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS sessions (id %1, started %2 NOT NULL, panel TEXT NOT NULL, "
                       "model TEXT NOT NULL, address INTEGER, port TEXT NOT NULL, host TEXT NOT NULL, title TEXT, "
                       "ended %2, username TEXT, voltage_range %3, current_range %3)")
            .arg(key, stamp, real),
        QStringLiteral("CREATE TABLE IF NOT EXISTS entries (id %1, session %3 NOT NULL REFERENCES sessions(id), "
                       "time %2 NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, value TEXT, request TEXT, "
                       "reply TEXT, verdict TEXT, caption TEXT, unit TEXT, number %4, reference %4, tolerance %4, passed INTEGER)")
            .arg(key, stamp, ref, real),
        QStringLiteral("CREATE INDEX IF NOT EXISTS entries_session ON entries (session, time)"),
    };
    // The columns later versions added, added to a database an earlier one made (its rows keep
    // them empty).
    const QList<std::pair<QString, QString>> later{{QStringLiteral("sessions"), QStringLiteral("title TEXT")},
                                                   {QStringLiteral("entries"), QStringLiteral("caption TEXT")},
                                                   {QStringLiteral("entries"), QStringLiteral("unit TEXT")},
                                                   {QStringLiteral("entries"), QStringLiteral("number ") + real},
                                                   {QStringLiteral("sessions"), QStringLiteral("ended ") + stamp},
                                                   {QStringLiteral("sessions"), QStringLiteral("username TEXT")},
                                                   {QStringLiteral("sessions"), QStringLiteral("voltage_range ") + real},
                                                   {QStringLiteral("sessions"), QStringLiteral("current_range ") + real},
                                                   {QStringLiteral("entries"), QStringLiteral("reference ") + real},
                                                   {QStringLiteral("entries"), QStringLiteral("tolerance ") + real},
                                                   {QStringLiteral("entries"), QStringLiteral("passed INTEGER")}};
    // The column name is the text before the first blank: "number REAL" looks for "number". The
    // table list is read before any CREATE runs, so a table made in this same call gets no ALTER;
    // its CREATE already has every column.
    for (const auto &[table, column] : later)
        if (db.tables(QSql::Tables).contains(table) && !db.record(table).contains(column.section(QLatin1Char(' '), 0, 0)))
            statements.append(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, column));
    QSqlQuery q(db);
    // "already exists, skipping" is no news on every start.
    if (pg)
        q.exec(QStringLiteral("SET client_min_messages = warning"));
    // All of it or nothing: a schema that cannot be made whole leaves no table behind.
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    for (const QString &s : statements) {
        if (!q.exec(s)) {
            if (error)
                *error = q.lastError().text();
            // The query is finished before rollback so that no statement stays active on the
            // connection.
            q.finish();
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

// Newest first by id, each with its entry count from a subquery. On failure the list comes back
// empty with the error set, so an empty list alone does not tell failure from no sessions.
QList<SessionInfo> sessions(QSqlDatabase &db, QString *error)
{
    QList<SessionInfo> list;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT s.id, s.started, s.panel, s.model, s.address, s.port, s.host, "
                               "(SELECT COUNT(*) FROM entries e WHERE e.session = s.id), s.title "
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
        // A NULL address reads as 0.
        s.address = q.value(4).toInt();
        s.port = q.value(5).toString();
        s.host = q.value(6).toString();
        s.entries = q.value(7).toLongLong();
        s.title = q.value(8).toString();
        list << s;
    }
    return list;
}

// Quoted only when needed, with inner quotes doubled. Example: He said "hi", becomes "He said
// ""hi"",".
QByteArray csvField(const QString &s)
{
    QByteArray b = s.toUtf8();
    if (b.contains(',') || b.contains('"') || b.contains('\n') || b.contains('\r')) {
        b.replace("\"", "\"\"");
        b = '"' + b + '"';
    }
    return b;
}

namespace {

QByteArray csvLine(const QStringList &fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += csvField(fields[i]);
    }
    // CRLF ends each line, as CSV files usually have.
    return line + "\r\n";
}

QString timeText(const QVariant &v)
{
    // Stored times are shown in local time, to the millisecond.
    return v.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace

// Streams one session's entries, in id order, as CSV. The output starts with a UTF-8 byte order
// mark, then a header of 20 names, then one line per entry. Text is buffered and written whenever
// it reaches 1 MiB, so a large session is never held whole.
bool exportCsv(QSqlDatabase &db, qint64 session, QIODevice &out, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT s.id, s.started, s.panel, s.model, s.address, s.port, s.host, "
                             "e.time, e.kind, e.name, e.value, e.request, e.reply, e.verdict, s.title, e.caption, e.unit, e.number, "
                             "e.reference, e.tolerance "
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
                     QStringLiteral("reply"), QStringLiteral("verdict"), QStringLiteral("title"), QStringLiteral("caption"),
                     QStringLiteral("unit"), QStringLiteral("number"), QStringLiteral("reference"), QStringLiteral("tolerance")});
    while (q.next()) {
        QStringList row;
        // Columns 0 to 16 go out as text; 1 and 7 are the session start and entry times, shown
        // through timeText.
        for (int c = 0; c < 17; ++c)
            row << ((c == 1 || c == 7) ? timeText(q.value(c)) : q.value(c).toString());
        // The numbers as written, in the C locale's shortest form.
        for (int c = 17; c < 20; ++c)
            row << (q.value(c).isNull() ? QString() : QString::number(q.value(c).toDouble(), 'g', 15));
        data += csvLine(row);
        // 1 << 20 is 1,048,576 bytes.
        if (data.size() < (1 << 20))
            continue;
        if (out.write(data) != data.size()) {
            if (error)
                *error = out.errorString();
            return false;
        }
        data.clear();
    }
    // The rest of the buffer, including the header alone when the session has no entries.
    if (out.write(data) != data.size()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

bool exportCsv(QSqlDatabase &db, qint64 session, const QString &path, QString *error)
{
    // With QSaveFile the file at path changes only on commit; any failure before that leaves an
    // existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // The error is already filled in by the stream version; the partial output is only discarded
    // here.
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
