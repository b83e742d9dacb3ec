#pragma once
#include "tools/records/report.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class QIODevice;
class QSqlDatabase;

namespace qv::tools::records {

// A session's outcome as the line's yield counts it.
struct SessionVerdict {
    qint64 id = 0;
    QDateTime started; // UTC
    QString model;
    Verdict verdict = Verdict::Unchecked;
};
// Every session of the database with its verdict (the rule of Report::verdict()), oldest first.
QList<SessionVerdict> sessionVerdicts(QSqlDatabase &db, QString *error = nullptr);

// A day's sessions of one model (the day of the bench's local time the session started).
struct YieldRow {
    QDate day;
    QString model;
    int passed = 0;
    int failed = 0;
    int unchecked = 0; // sessions whose automatic check never ran: counted, but in no yield
    QList<qint64> sessions; // newest first
    int total() const { return passed + failed + unchecked; }
    // Passed among the checked, in percent; nullopt with none checked.
    std::optional<double> yield() const;
};
// Newest day first, models in order within a day.
QList<YieldRow> yieldRows(const QList<SessionVerdict> &sessions);

// The rows as CSV (UTF-8 with a byte-order mark, RFC 4180, CRLF lines): day, model, sessions,
// passed, failed, unchecked, yield (percent with one decimal, empty with none checked).
QByteArray yieldCsv(const QList<YieldRow> &rows);
bool exportYieldCsv(const QList<YieldRow> &rows, const QString &path, QString *error = nullptr);

} // namespace qv::tools::records
