#pragma once
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <optional>

class QSqlDatabase;

namespace qv::tools::records {

// A session's outcome: it passed when, at every point its automatic check ran, the last tick
// there passed (the summary of the check point, and each value held against its reference);
// a session whose check never ran is unchecked, neither passed nor failed.
enum class Verdict { Unchecked, Passed, Failed };
QString verdictText(Verdict v); // "合格", "不合格", "未检验"
// A check row's verdict: its recorded flag, or (rows written before it) the verdict's text.
bool passedOf(const QVariant &passed, const QString &verdict);

// One recorded session as its report shows it.
struct Report {
    qint64 id = 0;
    QDateTime started; // UTC
    QDateTime ended;   // when the recording closed; else the last entry's time
    QString panel;
    QString title;
    QString model;
    int address = 0;
    QString port;
    QString host;
    QString user;
    double voltage = 0; // ranges; 0 when not recorded
    double current = 0;

    // One value of the automatic check at one reference: its last reading there.
    struct Point {
        QString name;
        QString caption;
        QString unit;
        QString text; // as shown
        std::optional<double> reference;
        std::optional<double> tolerance;
        bool passed = true;
        int ticks = 0;  // ticks it was held against this reference
        int failed = 0; // of them, off the tolerance
    };
    QList<Point> points;
    // One check point (the points the check showed, "ComVolt=50 ComCurren=100"): its last verdict.
    struct Check {
        QString points;
        QString verdict;
        bool passed = true;
        int ticks = 0;
        int failed = 0;
    };
    QList<Check> checks;
    struct Command {
        QDateTime time;
        QString name;
        QString request; // hex
        QString reply;
        QString result;
    };
    QList<Command> commands;
    // The readings of the last good poll, in the panel's order.
    struct Reading {
        QString name;
        QString caption;
        QString unit;
        QString text;
    };
    QList<Reading> readings;
    // The main readings over the session (the first kTrendSeries that show numbers): time in ms
    // since the start, value.
    static constexpr int kTrendSeries = 4;
    struct Series {
        QString caption;
        QString unit;
        QList<QPointF> samples;
    };
    QList<Series> trend;

    Verdict verdict() const;
};

enum class LoadResult { Loaded, NoSession, Failed };
// Reads a session whole; Failed with *error when the database did.
LoadResult loadReport(QSqlDatabase &db, qint64 session, Report *report, QString *error = nullptr);

// The report as A4 PDF pages (real text, in the tool's language), written whole or not at
// all.
bool writePdf(const Report &report, const QString &path, QString *error = nullptr);

} // namespace qv::tools::records
