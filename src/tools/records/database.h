#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include <QByteArray>

class QIODevice;
class QSqlDatabase;

namespace qv::tools::records {

// Where test records go: an SQLite file (the default, in the user's data folder) or a
// PostgreSQL server shared by the benches of a line. The setting "records/database" holds a
// file path or "postgresql://user[:password]@host[:port]/dbname[?host=/socket/dir&...]".
struct Target {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    QString path;     // SQLite file
    QString host;     // PostgreSQL: host name, or the directory of a local socket
    int port = 5432;
    QString user;
    QString password;
    QString database;
    QString options;  // further libpq options, "key='value';key='value'" (values quoted for libpq)
    int timeoutS = 5; // PostgreSQL: connect_timeout, also how long a write may go unanswered

    // The connection as it may be shown or logged: the password is never part of it.
    QString shown() const;

    // A setting's text: empty gives the default file; a "postgresql://" or "postgres://"
    // address a server; a "file:" address or anything else a file path (made absolute).
    // nullopt with *error for what cannot be kept or expressed: SQLite's ":memory:" (and any
    // name with a leading colon, a Qt resource), a "file:" address without a file, options
    // that are unknown, repeated or malformed (a whole number that is not one, a value with a
    // ';' Qt would turn into a blank).
    static std::optional<Target> parse(const QString &text, QString *error = nullptr);
    // The default file: records.sqlite in the application's data folder.
    static QString defaultPath();
    // The target the settings name ("records/database"); the default file when unset.
    static std::optional<Target> fromSettings(QString *error = nullptr);
    static QString settingsKey() { return QStringLiteral("records/database"); }
};

// Opens a connection of that name in the calling thread (Qt SQL connections belong to the
// thread that made them) and creates the schema when missing. A file's folder is created on
// first use. On failure the connection is removed again and *error tells why (no password).
bool open(const Target &t, const QString &connection, QString *error);
// Closes and removes the connection of that name (call with no QSqlDatabase left in scope).
void close(const QString &connection);

// The schema, the same columns on both servers, made in one transaction. A database whose
// tables of those names lack the columns, or an SQLite file holding another program's tables,
// is refused untouched.
bool createSchema(QSqlDatabase &db, QString *error);

// One test session as listed.
struct SessionInfo {
    qint64 id = 0;
    QDateTime started;
    QString panel;
    QString title; // the panel's window title (empty in sessions an earlier version wrote)
    QString model;
    int address = 0;
    QString port;
    QString host;
    qint64 entries = 0;
};
// Newest first.
QList<SessionInfo> sessions(QSqlDatabase &db, QString *error = nullptr);

// One session's entries as CSV (UTF-8 with a byte-order mark, so spreadsheets read Chinese
// text right; RFC 4180 quoting, CRLF lines): the session's columns on every row, then time,
// kind, name, value, request, reply, verdict, the panel's title, the reading's caption, unit and
// number, and a checked value's reference and tolerance.
bool exportCsv(QSqlDatabase &db, qint64 session, QIODevice &out, QString *error = nullptr);
// The same into a file, written whole or not at all.
bool exportCsv(QSqlDatabase &db, qint64 session, const QString &path, QString *error = nullptr);

// One CSV field: quoted (quotes doubled) when it holds a comma, a quote or a line break.
QByteArray csvField(const QString &s);

} // namespace qv::tools::records
