/*
 * Works out each session's verdict in SQL and groups the sessions into per-day, per-model yield
 * rows, then writes those rows as CSV. sessionVerdicts feeds yieldRows, whose rows yieldCsv
 * formats, and exportYieldCsv saves them whole or not at all.
 */
#include "tools/records/yield.h"
#include "tools/records/database.h"
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace qv::tools::records {

QList<SessionVerdict> sessionVerdicts(QSqlDatabase &db, QString *error)
{
    QList<SessionVerdict> list;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Each session with the last row of each of its check points: a check's summary per points
    // shown, a value per reference. A session without any has one row with no entry.
    if (!q.exec(QStringLiteral(
            "SELECT s.id, s.started, s.model, e.passed, e.verdict, e.id FROM sessions s LEFT JOIN entries e ON e.session = s.id "
            "AND e.id IN (SELECT MAX(id) FROM entries WHERE kind IN ('check', 'point') GROUP BY session, kind, name, "
            "CASE WHEN kind = 'point' THEN reference END, CASE WHEN kind = 'check' THEN value END) ORDER BY s.id"))) {
        // When the query fails, the list comes back empty.
        if (error)
            *error = q.lastError().text();
        return list;
    }
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        // ORDER BY s.id keeps one session's rows together, so a new entry starts only when the id
        // changes. Per session, the subquery keeps only the highest-id entry for each kind and
        // name, split further by reference for points and by shown value for checks.
        if (list.isEmpty() || list.last().id != id)
            list.append({id, q.value(1).toDateTime().toUTC(), q.value(2).toString(), Verdict::Unchecked});
        // A NULL entry id comes from the LEFT JOIN for a session without check or point entries,
        // which stays Unchecked.
        if (q.value(5).isNull())
            continue;
        SessionVerdict &s = list.last();
        // One failing last entry makes the session Failed for good; passing ones only lift
        // Unchecked to Passed.
        if (!passedOf(q.value(3), q.value(4).toString()))
            s.verdict = Verdict::Failed;
        else if (s.verdict == Verdict::Unchecked)
            s.verdict = Verdict::Passed;
    }
    // A stepping error is reported, but the sessions read so far are still returned.
    if (q.lastError().isValid() && error)
        *error = q.lastError().text();
    return list;
}

std::optional<double> YieldRow::yield() const
{
    // Unchecked sessions stay out: 3 passed and 1 failed give 75.0 whatever the unchecked count.
    if (passed + failed == 0)
        return std::nullopt;
    return 100.0 * passed / (passed + failed);
}

QList<YieldRow> yieldRows(const QList<SessionVerdict> &sessions)
{
    // The map orders groups by day, then by model, both ascending.
    QMap<std::pair<QDate, QString>, YieldRow> groups;
    for (const SessionVerdict &s : sessions) {
        const QDate day = s.started.toLocalTime().date();
        YieldRow &r = groups[{day, s.model}];
        r.day = day;
        r.model = s.model;
        switch (s.verdict) {
        case Verdict::Passed: ++r.passed; break;
        case Verdict::Failed: ++r.failed; break;
        case Verdict::Unchecked: ++r.unchecked; break;
        }
        // Sessions arrive oldest first, so prepending leaves each group's ids newest first.
        r.sessions.prepend(s.id);
    }
    QList<YieldRow> rows;
    QDate day;
    qsizetype dayStart = 0;
    // The map runs oldest day first: each day's models go, in order, before the later days.
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        if (it.key().first != day) {
            day = it.key().first;
            dayStart = 0;
        }
        // Each new day inserts from position 0, ahead of the earlier days, and keeps its models
        // ascending. E.g. day 1 with models A and B, then day 2 with A, gives day 2 A, day 1 A,
        // day 1 B.
        rows.insert(dayStart++, it.value());
    }
    return rows;
}


QByteArray yieldCsv(const QList<YieldRow> &rows)
{
    // The three bytes are the UTF-8 byte-order mark ahead of the header line.
    QByteArray data("\xEF\xBB\xBF" "day,model,sessions,passed,failed,unchecked,yield\r\n");
    for (const YieldRow &r : rows) {
        const auto y = r.yield();
        data += r.day.toString(Qt::ISODate).toLatin1() + ',' + csvField(r.model) + ',' + QByteArray::number(r.total()) + ','
            + QByteArray::number(r.passed) + ',' + QByteArray::number(r.failed) + ',' + QByteArray::number(r.unchecked) + ','
            + (y ? QByteArray::number(*y, 'f', 1) : QByteArray()) + "\r\n";
    }
    return data;
}

bool exportYieldCsv(const QList<YieldRow> &rows, const QString &path, QString *error)
{
    QSaveFile f(path);
    const QByteArray data = yieldCsv(rows);
    // Stops at the first failure: open, a short write or commit; an uncommitted QSaveFile leaves
    // the target as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace qv::tools::records
