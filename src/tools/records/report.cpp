#include "tools/records/report.h"
#include "base/tr.h"
#include "core/uiutil.h"
#include <QCoreApplication>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace qv::tools::records {

// The trailing empty return is reached only by a value outside the three enumerators.
QString verdictText(Verdict v)
{
    switch (v) {
    case Verdict::Passed: return QvTr::tr("合格");
    case Verdict::Failed: return QvTr::tr("不合格");
    case Verdict::Unchecked: return QvTr::tr("未检验");
    }
    return {};
}

// A non-null recorded flag decides alone, and any nonzero int passes. Only a null flag falls back
// to the text, compared with the literal, "Pass" and the current translation of that literal; any
// other wording counts as failed.
bool passedOf(const QVariant &passed, const QString &verdict)
{
    if (!passed.isNull())
        return passed.toInt() != 0;
    // Rows of earlier versions carry the verdict's text only, in the language of the bench.
    return verdict == QStringLiteral("合格") /* i18n: keep */ || verdict == QLatin1String("Pass") || verdict == QvTr::tr("合格");
}

// One failing point or check fails the whole report, however many passed; with neither list
// filled, the check never ran.
Verdict Report::verdict() const
{
    if (points.isEmpty() && checks.isEmpty())
        return Verdict::Unchecked;
    const bool failed = std::any_of(points.cbegin(), points.cend(), [](const Point &p) { return !p.passed; })
        || std::any_of(checks.cbegin(), checks.cend(), [](const Check &c) { return !c.passed; });
    return failed ? Verdict::Failed : Verdict::Passed;
}

namespace {

// Keeps a database NULL apart from zero, so a missing reference, tolerance or number does not read
// as 0.
std::optional<double> optionalNumber(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

} // namespace

// r must not be null; error may be. r is reset first, so NoSession leaves a default Report, while
// Failed after the session row may leave it partly filled.
LoadResult loadReport(QSqlDatabase &db, qint64 session, Report *r, QString *error)
{
    // Shared by both queries: copies the failing query's error text when the caller asked for it
    // and yields Failed.
    const auto failed = [&](const QSqlQuery &q) {
        if (error)
            *error = q.lastError().text();
        return LoadResult::Failed;
    };
    *r = Report{};
    QSqlQuery s(db);
    s.prepare(QStringLiteral("SELECT id, started, panel, title, model, address, port, host, ended, username, "
                             "voltage_range, current_range FROM sessions WHERE id = ?"));
    s.addBindValue(session);
    if (!s.exec())
        return failed(s);
    // A query that succeeds but returns no row means the id is absent, which is NoSession rather
    // than Failed.
    if (!s.next())
        return LoadResult::NoSession;
    r->id = s.value(0).toLongLong();
    r->started = s.value(1).toDateTime().toUTC();
    r->panel = s.value(2).toString();
    r->title = s.value(3).toString();
    r->model = s.value(4).toString();
    r->address = s.value(5).toInt();
    r->port = s.value(6).toString();
    r->host = s.value(7).toString();
    // A NULL end becomes an invalid QDateTime, which is replaced by the last entry's time at the
    // end.
    r->ended = s.value(8).isNull() ? QDateTime() : s.value(8).toDateTime().toUTC();
    r->user = s.value(9).toString();
    r->voltage = s.value(10).toDouble();
    r->current = s.value(11).toDouble();
    // Releases the session query's result before the entries query runs on the same connection.
    s.finish();

    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT time, kind, name, value, request, reply, verdict, caption, unit, number, reference, "
                             "tolerance, passed FROM entries WHERE session = ? ORDER BY id"));
    q.addBindValue(session);
    if (!q.exec())
        return failed(q);
    // last starts at started, so a session without entries still gets an end no earlier than its
    // start.
    QDateTime last = r->started;
    QDateTime tick;
    // Map each grouping key to the index of the point, check or series already appended, so
    // repeated entries update one item.
    QHash<QString, int> pointAt, checkAt, seriesAt;
    bool seriesChosen = false;
    while (q.next()) {
        const QDateTime time = q.value(0).toDateTime().toUTC();
        last = std::max(last, time);
        const QString kind = q.value(1).toString();
        const QString name = q.value(2).toString();
        const QString value = q.value(3).toString();
        if (kind == QLatin1String("poll")) {
            // Entries of one poll share a timestamp, and rows arrive in id order, so a change of
            // time marks the next tick.
            if (time != tick) {
                // A new tick: its readings replace the last one's. The main readings are the
                // first that show numbers in the first tick.
                seriesChosen = seriesChosen || !tick.isNull();
                tick = time;
                r->readings.clear();
            }
            r->readings.append({name, q.value(7).toString(), q.value(8).toString(), value});
            const auto number = optionalNumber(q.value(9));
            // Series are made only during the first tick, only for entries with a number, once per
            // name, at most kTrendSeries of them. E.g. a first tick with numeric A, text B and
            // numeric C gives series A and C; a name first seen in tick two never gets one.
            if (!seriesChosen && number && seriesAt.size() < Report::kTrendSeries && !seriesAt.contains(name)) {
                seriesAt.insert(name, int(r->trend.size()));
                r->trend.append({q.value(7).toString().isEmpty() ? name : q.value(7).toString(), q.value(8).toString(), {}});
            }
            // Every tick, the first included, adds a sample for a chosen name, with x in ms since
            // the session's start.
            if (number && seriesAt.contains(name))
                r->trend[seriesAt[name]].samples.append(QPointF(double(r->started.msecsTo(time)), *number));
        } else if (kind == QLatin1String("command")) {
            r->commands.append({time, name, q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
        } else if (kind == QLatin1String("check")) {
            // The separator 0x1f keeps name and value apart in the key, so pairs such as "ab","c"
            // and "a","bc" stay distinct.
            const QString key = name + QChar(0x1f) + value;
            if (!checkAt.contains(key)) {
                checkAt.insert(key, int(r->checks.size()));
                r->checks.append({value, {}, true, 0, 0});
            }
            // Later entries with the same key overwrite verdict and passed, so the last tick wins,
            // while ticks and failed count every entry.
            Report::Check &c = r->checks[checkAt[key]];
            c.verdict = q.value(6).toString();
            c.passed = passedOf(q.value(12), c.verdict);
            ++c.ticks;
            c.failed += c.passed ? 0 : 1;
        } else if (kind == QLatin1String("point")) {
            const auto reference = optionalNumber(q.value(10));
            // Seventeen significant digits give distinct references distinct keys. A NULL
            // reference keys as an empty string, which groups all such entries of that name.
            const QString key = name + QChar(0x1f) + (reference ? QString::number(*reference, 'g', 17) : QString());
            if (!pointAt.contains(key)) {
                pointAt.insert(key, int(r->points.size()));
                r->points.append({name, q.value(7).toString(), q.value(8).toString(), {}, reference, {}, true, 0, 0});
            }
            Report::Point &p = r->points[pointAt[key]];
            // Text, tolerance and flag come from the latest entry at this reference; the verdict
            // text only serves passedOf when the flag is NULL.
            p.text = value;
            p.tolerance = optionalNumber(q.value(11));
            p.passed = passedOf(q.value(12), q.value(6).toString());
            ++p.ticks;
            p.failed += p.passed ? 0 : 1;
        }
    }
    // An error while stepping through the rows fails the load rather than returning a truncated
    // report.
    if (q.lastError().isValid())
        return failed(q);
    // Only a session whose end was never recorded takes the latest entry's time.
    if (!r->ended.isValid())
        r->ended = last;
    return LoadResult::Loaded;
}

namespace {

// Every text placed in the HTML passes through here, so names and replies containing markup
// characters show literally.
QString esc(const QString &s) { return s.toHtmlEscaped(); }

// The fixed format puts the clock time from index 11 on, which trendPicture's clock relies on.
QString local(const QDateTime &t) { return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Seven significant digits, in fixed or exponent form, whichever is shorter.
QString num(double v) { return QString::number(v, 'g', 7); }

// Latin letters and digits from a TrueType face, Chinese from the Chinese face: the text of
// the file then reads back as written (the Chinese faces' own digits are alternates a reader
// cannot map back to characters).
QStringList families()
{
    // DejaVu Sans comes first, then the first installed candidate, matched case-insensitively;
    // with none installed the list holds only DejaVu Sans.
    QStringList f{QStringLiteral("DejaVu Sans")};
    const QStringList installed = QFontDatabase::families();
    for (const QString &c : chineseFontCandidates())
        if (installed.contains(c, Qt::CaseInsensitive)) {
            f << c;
            break;
        }
    return f;
}

QFont reportFont(double points)
{
    QFont font;
    font.setFamilies(families());
    font.setPointSizeF(points);
    return font;
}

// The main readings, each in a small chart of its own, two a row.
QImage trendPicture(const Report &r)
{
    // Rows round up: three series need (3+1)/2 = 2 rows of 950×430 cells, a 1900×860 image.
    const int columns = 2;
    const int rows = int(r.trend.size() + 1) / columns;
    const QSize cell(950, 430);
    QImage image(cell.width() * columns, cell.height() * rows, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = reportFont(8);
    // The pixel size replaces reportFont's point size, so text keeps its size relative to the
    // fixed-pixel image.
    font.setPixelSize(26);
    p.setFont(font);
    for (int i = 0; i < r.trend.size(); ++i) {
        const Report::Series &s = r.trend[i];
        const QRect box(QPoint((i % columns) * cell.width(), (i / columns) * cell.height()), cell);
        // 150 px on the left leave room for the value labels right-aligned in 140 px; 50 px above
        // hold the title and 50 px below the clock times.
        const QRect plot = box.adjusted(150, 50, -20, -50);
        p.setPen(Qt::black);
        const QString title = s.unit.isEmpty() ? s.caption : QStringLiteral("%1 (%2)").arg(s.caption, s.unit);
        p.drawText(box.adjusted(150, 5, -20, 0), Qt::AlignLeft | Qt::AlignTop, title);
        p.setPen(QPen(QColor(160, 160, 160), 2));
        p.drawRect(plot);
        // A series without samples still shows its title and empty frame.
        if (s.samples.isEmpty())
            continue;
        double low = s.samples.first().y(), high = low;
        for (const QPointF &v : s.samples) {
            low = std::min(low, v.y());
            high = std::max(high, v.y());
        }
        // A flat series would divide by zero. The span then becomes the value's magnitude, at
        // least 1, and the bottom sits half a span lower, so the line lies mid-height. E.g. all
        // samples 5 give an axis of 2.5 to 7.5; all 0 give -0.5 to 0.5.
        const double span = high > low ? high - low : std::max(std::abs(high), 1.0);
        const double bottom = high > low ? low : low - span / 2;
        // The time axis from the first sample to the last, their clock times beneath.
        const double first = s.samples.first().x();
        // At least 1 ms, so samples that all share one time do not divide by zero.
        const double end = std::max(1.0, s.samples.last().x() - first);
        p.setPen(Qt::black);
        p.drawText(QRect(box.left(), plot.top() - 15, 140, 30), Qt::AlignRight | Qt::AlignVCenter, num(bottom + span));
        p.drawText(QRect(box.left(), plot.bottom() - 15, 140, 30), Qt::AlignRight | Qt::AlignVCenter, num(bottom));
        // Turns ms since the start back into a local clock time; mid(11) drops the date and its
        // space.
        const auto clock = [&r](double ms) { return local(r.started.addMSecs(qint64(ms))).mid(11); };
        p.drawText(QRect(plot.left(), plot.bottom() + 5, plot.width(), 40), Qt::AlignLeft | Qt::AlignTop, clock(first));
        p.drawText(QRect(plot.left(), plot.bottom() + 5, plot.width(), 40), Qt::AlignRight | Qt::AlignTop, clock(first + end));
        QPainterPath path;
        for (int k = 0; k < s.samples.size(); ++k) {
            const QPointF &v = s.samples[k];
            // x scales elapsed time across the plot's width and y the value up from its bottom; a
            // lone sample sits at mid-width.
            const QPointF at(plot.left() + (s.samples.size() == 1 ? plot.width() / 2.0 : (v.x() - first) / end * plot.width()),
                             plot.bottom() - (v.y() - bottom) / span * plot.height());
            if (k == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        p.setPen(QPen(QColor(0, 80, 200), 4));
        p.drawPath(path);
        // A single sample makes a path of no length, so a dot marks it.
        if (s.samples.size() == 1)
            p.drawEllipse(path.currentPosition(), 5, 5);
    }
    return image;
}

// kRed is inserted into a row or span tag to colour failures; the other two open every table and
// its heading row.
const char *kTable = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" style=\"border-color:#888;\">";
const char *kHead = "<tr style=\"background-color:#e8e8e8; font-weight:bold;\">";
const char *kRed = " style=\"color:#c00000;\"";

QString headRow(const QStringList &cells)
{
    QString h = QString::fromLatin1(kHead);
    for (const QString &c : cells)
        h += QStringLiteral("<td>%1</td>").arg(esc(c));
    return h + QStringLiteral("</tr>");
}

QString row(const QStringList &cells, bool red = false)
{
    QString h = QStringLiteral("<tr%1>").arg(red ? QString::fromLatin1(kRed) : QString());
    for (const QString &c : cells)
        h += QStringLiteral("<td>%1</td>").arg(esc(c));
    return h + QStringLiteral("</tr>");
}

// Only positive ranges are shown; with both at zero the cell gives the not-recorded text.
QString ranges(const Report &r)
{
    QStringList parts;
    if (r.voltage > 0)
        parts << num(r.voltage) + QStringLiteral(" V");
    if (r.current > 0)
        parts << num(r.current) + QStringLiteral(" A");
    return parts.isEmpty() ? QvTr::tr("未记录") : parts.join(QStringLiteral(" / "));
}

QString html(const Report &r, bool withTrend)
{
    QString h = QStringLiteral("<html><body>");
    // A set title stands in for the panel's name; the facts show both when they differ.
    const QString name = r.title.isEmpty() ? r.panel : r.title;
    h += QStringLiteral("<h2>%1</h2>").arg(esc(QvTr::tr("测试报告：%1 %2").arg(r.model, name)));
    const Verdict v = r.verdict();
    h += QStringLiteral("<p style=\"font-size:large;\"><b>%1</b> <span%2><b>%3</b></span></p>")
             .arg(esc(QvTr::tr("结论：")), v == Verdict::Failed ? QString::fromLatin1(kRed) : QString(), esc(verdictText(v)));

    // The module and the session.
    h += QString::fromLatin1(kTable);
    const QList<std::pair<QString, QString>> facts{
        {QvTr::tr("型号"), r.model},
        {QvTr::tr("测试窗口"), name == r.panel ? r.panel : QStringLiteral("%1 (%2)").arg(name, r.panel)},
        {QvTr::tr("地址"), QString::number(r.address)},
        {QvTr::tr("量程"), ranges(r)},
        {QvTr::tr("串口"), r.port},
        {QvTr::tr("测试台"), r.host},
        {QvTr::tr("测试员"), r.user},
        {QvTr::tr("会话"), QString::number(r.id)},
        {QvTr::tr("开始时间"), local(r.started)},
        {QvTr::tr("结束时间"), local(r.ended)},
    };
    // Ten facts, two label and value pairs a row, make five rows; the inner bound also covers an
    // odd count.
    for (int i = 0; i < facts.size(); i += 2) {
        h += QStringLiteral("<tr>");
        for (int k = i; k < i + 2 && k < facts.size(); ++k)
            h += QStringLiteral("<td style=\"background-color:#f4f4f4;\">%1</td><td>%2</td>").arg(esc(facts[k].first), esc(facts[k].second));
        h += QStringLiteral("</tr>");
    }
    h += QStringLiteral("</table>");

    // The automatic check.
    h += QStringLiteral("<h3>%1</h3>").arg(esc(QvTr::tr("自动检验")));
    if (r.points.isEmpty() && r.checks.isEmpty()) {
        h += QStringLiteral("<p>%1</p>").arg(esc(QvTr::tr("本次测试没有执行自动检验。")));
    } else {
        h += QStringLiteral("<p>%1</p>").arg(esc(QvTr::tr("每个检验点以该点最后一次轮询的读数为准；次数为在该点检验的轮询次数及其中超差的次数。")));
        if (!r.points.isEmpty()) {
            h += QString::fromLatin1(kTable)
                + headRow({QvTr::tr("读数"), QvTr::tr("测量值"), QvTr::tr("参考值"), QvTr::tr("允差(±)"), QvTr::tr("次数"), QvTr::tr("结论")});
            for (const Report::Point &p : r.points) {
                const QString unit = p.unit.isEmpty() ? QString() : QLatin1Char(' ') + p.unit;
                // The row turns red when the point's last tick failed; the count cell gives its
                // ticks and the failures among them.
                h += row({p.caption.isEmpty() ? p.name : p.caption, p.text + unit, p.reference ? num(*p.reference) + unit : QString(),
                          p.tolerance ? num(*p.tolerance) + unit : QString(),
                          QvTr::tr("%1（超差 %2）").arg(p.ticks).arg(p.failed), p.passed ? QvTr::tr("合格") : QvTr::tr("超标")},
                         !p.passed);
            }
            h += QStringLiteral("</table><br/>");
        }
        h += QString::fromLatin1(kTable) + headRow({QvTr::tr("检验点"), QvTr::tr("次数"), QvTr::tr("结论")});
        for (const Report::Check &c : r.checks)
            h += row({c.points, QvTr::tr("%1（不合格 %2）").arg(c.ticks).arg(c.failed), c.verdict}, !c.passed);
        h += QStringLiteral("</table>");
    }

    // Commands.
    h += QStringLiteral("<h3>%1</h3>").arg(esc(QvTr::tr("命令")));
    if (r.commands.isEmpty()) {
        h += QStringLiteral("<p>%1</p>").arg(esc(QvTr::tr("本次测试没有发送命令。")));
    } else {
        h += QString::fromLatin1(kTable) + headRow({QvTr::tr("时间"), QvTr::tr("命令"), QvTr::tr("发送"), QvTr::tr("应答"), QvTr::tr("结果")});
        // A command turns red when it has a result other than "成功" or "广播"; an empty result shows
        // as not sent and stays black.
        for (const Report::Command &c : r.commands)
            h += row({c.time.toLocalTime().toString(QStringLiteral("HH:mm:ss")), c.name, c.request, c.reply,
                      c.result.isEmpty() ? QvTr::tr("未发送") : c.result},
                     !c.result.isEmpty() && c.result != QvTr::tr("成功") && c.result != QvTr::tr("广播"));
        h += QStringLiteral("</table>");
    }

    // The last readings, three a row.
    h += QStringLiteral("<h3>%1</h3>").arg(esc(QvTr::tr("最终读数")));
    if (r.readings.isEmpty()) {
        h += QStringLiteral("<p>%1</p>").arg(esc(QvTr::tr("没有成功的轮询。")));
    } else {
        h += QString::fromLatin1(kTable);
        for (int i = 0; i < r.readings.size(); i += 3) {
            h += QStringLiteral("<tr>");
            // A short last row is padded with empty cells, so every row keeps six columns.
            for (int k = i; k < i + 3; ++k) {
                if (k >= r.readings.size()) {
                    h += QStringLiteral("<td></td><td></td>");
                    continue;
                }
                const Report::Reading &x = r.readings[k];
                h += QStringLiteral("<td style=\"background-color:#f4f4f4;\">%1</td><td>%2</td>")
                         .arg(esc(x.caption.isEmpty() ? x.name : x.caption),
                              esc(x.unit.isEmpty() ? x.text : QStringLiteral("%1 %2").arg(x.text, x.unit)));
            }
            h += QStringLiteral("</tr>");
        }
        h += QStringLiteral("</table>");
    }
    if (withTrend) {
        // The heading in the picture's paragraph, so that a page never ends between them. The text
        // is 17 cm wide: 600 of the document's 96 dpi units fill most of it.
        const int rows = int(r.trend.size() + 1) / 2;
        h += QStringLiteral("<p style=\"margin-top:12px;\"><span style=\"font-size:large; font-weight:bold;\">%1</span><br/>"
                            "<img src=\"qv://trend\" width=\"600\" height=\"%2\"/></p>")
                 .arg(esc(QvTr::tr("趋势")))
                 .arg(rows * 136);
    }
    h += QStringLiteral("<p style=\"color:#666;\">%1</p>")
             .arg(esc(QvTr::tr("QV Bench %1 于 %2 生成").arg(QCoreApplication::applicationVersion(), local(QDateTime::currentDateTime()))));
    return h + QStringLiteral("</body></html>");
}

} // namespace

// On any failure the file at path stays as it was, since QSaveFile writes elsewhere and only
// commit replaces the target.
bool writePdf(const Report &r, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // QTextDocument::print() keeps 2 cm of each edge free itself (and puts the page's number
        // in the bottom one).
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        pdf.setResolution(300);
        pdf.setTitle(QvTr::tr("测试报告：%1 %2").arg(r.model, r.title.isEmpty() ? r.panel : r.title));
        pdf.setCreator(QStringLiteral("QV Bench"));
        QTextDocument doc;
        doc.setDefaultFont(reportFont(9));
        const bool withTrend = !r.trend.isEmpty();
        // The image is registered before setHtml, so the img tag resolves to it when the document
        // is laid out.
        if (withTrend)
            doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("qv://trend")), trendPicture(r));
        doc.setHtml(html(r, withTrend));
        doc.print(&pdf);
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace qv::tools::records
