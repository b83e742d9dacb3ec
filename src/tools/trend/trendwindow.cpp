/*
 * Shows a live chart of chosen numeric readings of one panel model against a time axis, one line
 * series per reading. Each poll tick of the model reaches onTick, which appends every line's
 * current number to its deque and trims points older than kKeepMs. A single-shot timer then
 * gathers redraws, so at most one happens per kRedrawMs. redraw cuts each deque to the chosen
 * window, ending at the latest sample or at the frozen end while paused, and fits the value axis
 * to what is shown. The kept points save as CSV and the chart as PNG, both through QSaveFile, and
 * failures go to the Prompter.
 */
#include "tools/trend/trendwindow.h"
#include "core/prompter.h"
#include "core/prompter.h"
#include "panels/common/model.h"
#include "tools/trend/trend.h"
#include "base/tr.h"
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSaveFile>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <map>

namespace qv::tools {

namespace {

// Window lengths in ms, indexed by the combo box: 1 min, 10 min, 1 h. The last equals kKeepMs, so
// the longest window never asks for points that were already dropped.
constexpr qint64 kWindows[] = {60 * 1000, 10 * 60 * 1000, 60 * 60 * 1000};

// Quotes a field only when it holds a comma, a double quote or a newline, and doubles inner
// quotes: a"b becomes "a""b".
QString csvField(const QString &s)
{
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')))
        return s;
    return QLatin1Char('"') + QString(s).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Formats ms since the epoch in local time with a QDateTime format string; used for CSV time cells
// and for suggested file names.
QString stamp(qint64 ms, const QString &format)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(format);
}

} // namespace

// A top-level window with no parent. The model is held through a QPointer, so a model destroyed
// first leaves m_model null, which addReading and sampleAt check.
TrendWindow::TrendWindow(panel::PanelModel &model, Prompter &prompter)
    : QWidget(nullptr, Qt::Window), m_model(&model), m_prompter(prompter)
{
    setObjectName(QStringLiteral("qvTrend"));
    // Closing destroys the window, and with it the tickFinished connection and every kept point.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QvTr::tr("趋势图 - %1").arg(model.title));

    // The QChartView takes the chart. The axes are added once here, and every series added later
    // attaches to both.
    auto *chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    m_time = new QDateTimeAxis;
    m_time->setFormat(QStringLiteral("HH:mm:ss"));
    m_time->setTitleText(QvTr::tr("时间"));
    m_values = new QValueAxis;
    chart->addAxis(m_time, Qt::AlignBottom);
    chart->addAxis(m_values, Qt::AlignLeft);
    m_view = new QChartView(chart, this);
    m_view->setObjectName(QStringLiteral("qvTrendChart"));
    m_view->setRenderHint(QPainter::Antialiasing);

    m_window = new QComboBox(this);
    m_window->setObjectName(QStringLiteral("qvTrendWindow"));
    // Item order must match kWindows: index 0, 1, 2.
    m_window->addItems({QvTr::tr("1 分钟"), QvTr::tr("10 分钟"), QvTr::tr("1 小时")});
    auto *pause = new QPushButton(QvTr::tr("暂停"), this);
    pause->setObjectName(QStringLiteral("qvTrendPause"));
    // Checkable, so toggled(bool) hands the pause state straight to setPaused.
    pause->setCheckable(true);
    auto *png = new QPushButton(QvTr::tr("保存图片..."), this);
    png->setObjectName(QStringLiteral("qvTrendPng"));
    auto *csvButton = new QPushButton(QvTr::tr("保存数据..."), this);
    csvButton->setObjectName(QStringLiteral("qvTrendCsv"));
    m_info = new QLabel(QvTr::tr("在测试窗口的数值框上单击右键，选“加入趋势图”可添加曲线。"), this);
    m_info->setObjectName(QStringLiteral("qvTrendInfo"));
    // Selectable, so a saved path shown here can be copied.
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_info->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // a long path widens nothing

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QvTr::tr("时间范围："), this));
    bar->addWidget(m_window);
    bar->addWidget(pause);
    bar->addStretch(1);
    bar->addWidget(png);
    bar->addWidget(csvButton);
    auto *v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addWidget(m_view, 1);
    v->addWidget(m_info);
    resize(820, 480);

    // Single-shot: scheduleRedraw starts it only when it is idle, so samples arriving within
    // kRedrawMs share one redraw.
    m_redraw.setSingleShot(true);
    m_redraw.setInterval(kRedrawMs);
    connect(&m_redraw, &QTimer::timeout, this, &TrendWindow::redraw);
    // A new window re-cuts the points already kept at once, without waiting for a new sample.
    connect(m_window, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    connect(pause, &QPushButton::toggled, this, &TrendWindow::setPaused);
    connect(png, &QPushButton::clicked, this, &TrendWindow::askSavePng);
    connect(csvButton, &QPushButton::clicked, this, &TrendWindow::askSaveCsv);
    // Readings are taken only while the chart is open: the connection goes with the window.
    connect(&model, &panel::PanelModel::tickFinished, this, &TrendWindow::onTick);
    // Gives the axis its empty-chart title and draws an empty chart ending now, since m_last is
    // still 0.
    updateAxisTitle();
    redraw();
}

TrendWindow::~TrendWindow() = default;

// A null box adds nothing. Otherwise the box's object name is taken as the reading's control name.
bool TrendWindow::addBox(QLineEdit *box) { return box && addReading(box->objectName()); }

// Returns false when the model is gone, the name is no reading (readingIndex below 0) or the
// reading is already charted, so each reading has at most one line. The new series starts empty
// and gets its points from later ticks.
bool TrendWindow::addReading(const QString &name)
{
    const int at = m_model ? m_model->readingIndex(name) : -1;
    if (at < 0)
        return false;
    for (const Line &l : m_lines)
        if (l.reading == at)
            return false;
    const panel::Reading &r = m_model->reading(at);
    Line l;
    l.reading = at;
    l.name = r.name;
    l.title = r.title();
    l.unit = r.unit;
    l.series = new QLineSeries;
    l.series->setName(l.title);
    l.series->setObjectName(l.name);
    // The series has to be in the chart before it can attach to the chart's axes.
    QChart *chart = m_view->chart();
    chart->addSeries(l.series);
    l.series->attachAxis(m_time);
    l.series->attachAxis(m_values);
    // The series pointer is owned by the chart, not by Line, so the vector may move its Lines when
    // it grows.
    m_lines.push_back(std::move(l));
    // A new unit can change the axis title.
    updateAxisTitle();
    return true;
}

QStringList TrendWindow::seriesNames() const
{
    QStringList names;
    for (const Line &l : m_lines)
        names << l.title;
    return names;
}

QString TrendWindow::valueAxisTitle() const { return m_values->titleText(); }

// Collects the distinct non-empty units in line order. With no lines, or only unitless ones, the
// title is the generic value title. Lines all in A give A. Lines in A and V give the multi-unit
// title listing A、V. A plus a unitless line lists A followed by the unitless note.
void TrendWindow::updateAxisTitle()
{
    QStringList units;
    for (const Line &l : m_lines)
        if (!l.unit.isEmpty() && !units.contains(l.unit))
            units << l.unit;
    bool someWithout = std::any_of(m_lines.begin(), m_lines.end(), [](const Line &l) { return l.unit.isEmpty(); });
    QString title;
    if (units.isEmpty())
        title = QvTr::tr("数值");
    else if (units.size() == 1 && !someWithout)
        title = units.first();
    else
        title = QvTr::tr("数值（多种单位：%1%2）")
                    .arg(units.join(QStringLiteral("、")), someWithout ? QvTr::tr("、无单位") : QString());
    m_values->setTitleText(title);
}

// Clamped, so index -1 (nothing chosen) or any out-of-range index still picks an entry of
// kWindows.
qint64 TrendWindow::windowMs() const { return kWindows[std::clamp(m_window->currentIndex(), 0, 2)]; }

// A different index fires currentIndexChanged, which redraws.
void TrendWindow::setWindowIndex(int index) { m_window->setCurrentIndex(index); }

// A call with the current state does nothing. The picture's end is pinned at the latest sample
// time; redraw reads m_frozenEnd only while paused.
void TrendWindow::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    m_paused = paused;
    m_frozenEnd = m_last;
    // Keeps the button in step when pausing comes from code. setChecked emits toggled, which
    // re-enters here but returns at once because m_paused already matches.
    if (auto *b = findChild<QPushButton *>(QStringLiteral("qvTrendPause")); b && b->isChecked() != paused)
        b->setChecked(paused);
    // Stopping the timer drops a pending redraw, while sampleAt goes on keeping points.
    if (paused)
        m_redraw.stop();
    else
        redraw(); // catch up with what came while paused
}

// Samples at wall-clock time; sampleAt takes the time as an argument, so callers can choose it.
void TrendWindow::onTick() { sampleAt(QDateTime::currentMSecsSinceEpoch()); }

// A line whose reading has no number this tick gets no point but is still trimmed. Trimming keeps
// points no older than kKeepMs before ms: with ms = 4 000 000, points before 400 000 go. Points
// are appended in call order, so a deque stays sorted by time only if times never go back, and
// redraw's binary search relies on that.
void TrendWindow::sampleAt(qint64 ms)
{
    bool any = false;
    for (Line &l : m_lines) {
        // Once the model is gone, no line is sampled, but m_last still advances.
        if (!m_model)
            break;
        if (const panel::Reading &r = m_model->reading(l.reading); r.hasNumber()) {
            l.points.emplace_back(ms, r.number);
            any = true;
        }
        // Each line keeps the longest window, no more.
        while (!l.points.empty() && l.points.front().first < ms - kKeepMs)
            l.points.pop_front();
    }
    // max keeps the picture's end from moving back when an earlier time is sampled.
    m_last = std::max(m_last, ms);
    // Only a tick that gave at least one number asks for a redraw.
    if (any)
        scheduleRedraw();
}

// While paused, only the flag is set; resuming calls redraw directly.
void TrendWindow::scheduleRedraw()
{
    m_dirty = true;
    if (!m_paused && !m_redraw.isActive())
        m_redraw.start();
}

// Fills each series with the points in [end - window, end] and tracks the min and max over the
// shown points of all lines together.
void TrendWindow::redraw()
{
    // Paused, the picture ends where it ended (a change of window re-cuts it at that end).
    m_dirty = false;
    qint64 end = m_paused ? m_frozenEnd : m_last;
    // With no sample yet (m_last 0), the end falls back to now, so an empty chart still shows a
    // current range.
    if (end <= 0)
        end = QDateTime::currentMSecsSinceEpoch();
    const qint64 start = end - windowMs();
    double lo = 0, hi = 0;
    bool first = true;
    for (Line &l : m_lines) {
        QList<QPointF> shown;
        // lower_bound needs the deque ordered by time; it gives the first point at or after start.
        auto from = std::lower_bound(l.points.begin(), l.points.end(), start,
                                     [](const std::pair<qint64, double> &p, qint64 t) { return p.first < t; });
        // Points after end are left out; while paused, this hides samples taken since the pause.
        for (auto it = from; it != l.points.end() && it->first <= end; ++it) {
            shown.append(QPointF(static_cast<qreal>(it->first), it->second));
            lo = first ? it->second : std::min(lo, it->second);
            hi = first ? it->second : std::max(hi, it->second);
            first = false;
        }
        // replace swaps in the whole point list in one call.
        l.series->replace(shown);
    }
    m_time->setRange(QDateTime::fromMSecsSinceEpoch(start), QDateTime::fromMSecsSinceEpoch(end));
    // With no point in view, the range is fixed at 0..1.
    if (first) {
        m_values->setRange(0, 1);
    } else {
        // Pads 5% of the span on each side: lo 10 and hi 20 give 9.5..20.5. A flat line has no
        // span, so the pad is 5% of its value but at least 1: all at 100 gives 95..105, all at 0
        // gives -1..1.
        const double pad = hi > lo ? (hi - lo) * 0.05 : std::max(1.0, std::abs(hi) * 0.05);
        m_values->setRange(lo - pad, hi + pad);
    }
}

// Copies a line's kept points. at throws std::out_of_range for an index outside the lines.
std::vector<std::pair<qint64, double>> TrendWindow::points(int line) const
{
    const auto &p = m_lines.at(static_cast<std::size_t>(line)).points;
    return {p.begin(), p.end()};
}

// Counts the points of the last redraw, so a sample not yet redrawn is not included.
int TrendWindow::shownPoints(int line) const { return m_lines.at(static_cast<std::size_t>(line)).series->count(); }

QByteArray TrendWindow::csv() const
{
    // One row per reading time; a line without a reading at that time leaves its cell empty.
    std::map<qint64, QStringList> rows;
    const int n = static_cast<int>(m_lines.size());
    for (int i = 0; i < n; ++i)
        for (const auto &[t, v] : m_lines[static_cast<std::size_t>(i)].points) {
            QStringList &row = rows[t];
            if (row.isEmpty())
                row = QStringList(n, QString());
            row[i] = QString::number(v, 'g', 15);
        }
    QStringList header{QvTr::tr("时间")};
    for (const Line &l : m_lines)
        header << csvField(QStringLiteral("%1 [%2]").arg(l.title, l.name));
    QString text = header.join(QLatin1Char(',')) + QLatin1String("\r\n");
    for (const auto &[t, row] : rows)
        text += stamp(t, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char(',') + row.join(QLatin1Char(','))
              + QLatin1String("\r\n");
    // UTF-8 with a byte-order mark, so spreadsheet programs read the Chinese header right.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool TrendWindow::saveCsv(const QString &path)
{
    // QSaveFile replaces path only on commit, so a failed open, write or commit leaves the file at
    // path as it was. On failure the reason stays in m_error and is shown; on success m_error is
    // cleared and the label shows the path.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(csv()) < 0 || !f.commit()) {
        m_error = f.errorString();
        report(path);
        return false;
    }
    m_error.clear();
    m_info->setText(QvTr::tr("数据已保存到 %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

bool TrendWindow::savePng(const QString &path)
{
    // Redraws first, so the picture holds the latest points even if a timed redraw is still
    // pending.
    redraw();
    const QPixmap picture = m_view->grab();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        m_error = f.errorString();
        report(path);
        return false;
    }
    if (!picture.save(&f, "PNG")) {
        // An encoding failure with no device error still gets a reason.
        m_error = f.error() != QFileDevice::NoError ? f.errorString() : QvTr::tr("图片编码失败");
        // Discards the temporary file, so path keeps what it held.
        f.cancelWriting();
        report(path);
        return false;
    }
    if (!f.commit()) {
        m_error = f.errorString();
        report(path);
        return false;
    }
    m_error.clear();
    m_info->setText(QvTr::tr("图片已保存到 %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

void TrendWindow::report(const QString &path)
{
    // Shows m_error with the path in native separators, so every caller sets m_error first.
    m_prompter.error(this, QvTr::tr("保存失败"),
                                  QvTr::tr("无法保存文件 %1：%2").arg(QDir::toNativeSeparators(path), m_error));
}

void TrendWindow::askSavePng()
{
    // Suggests a name stamped with the local time to the second. An empty path means the dialog
    // was cancelled.
    const QString name = QvTr::tr("趋势图-%1.png").arg(stamp(QDateTime::currentMSecsSinceEpoch(), QStringLiteral("yyyyMMdd-HHmmss")));
    const QString path = QFileDialog::getSaveFileName(this, QvTr::tr("保存趋势图图片"), name, QvTr::tr("PNG 图片 (*.png)"));
    if (!path.isEmpty())
        savePng(path);
}

void TrendWindow::askSaveCsv()
{
    const QString name = QvTr::tr("趋势图-%1.csv").arg(stamp(QDateTime::currentMSecsSinceEpoch(), QStringLiteral("yyyyMMdd-HHmmss")));
    const QString path = QFileDialog::getSaveFileName(this, QvTr::tr("保存趋势图数据"), name, QvTr::tr("CSV 文件 (*.csv)"));
    if (!path.isEmpty())
        saveCsv(path);
}

void TrendWindow::closeEvent(QCloseEvent *e)
{
    // Stops a pending redraw before the close goes on; because of WA_DeleteOnClose, the window is
    // then deleted.
    m_redraw.stop();
    QWidget::closeEvent(e);
}

} // namespace qv::tools
