#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace qv {
class Prompter;
}
namespace qv::panel {
class PanelModel;
}

namespace qv::tools {

// The trend chart of one panel (趋势图): some of its readings over time, one line each, named by
// caption and unit ("I1 (A)"). The model's numbers are taken after each poll tick; the chart shows the chosen
// time window (1 min, 10 min, 1 h) and is redrawn at most twice a second. Each line keeps the
// last hour of points, older ones are dropped. Pausing freezes the picture while the readings
// go on being kept. The chart saves as PNG and the readings as CSV.
class TrendWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kKeepMs = 3600 * 1000; // the longest window: what each line keeps
    static constexpr int kRedrawMs = 500;

    TrendWindow(panel::PanelModel &model, Prompter &prompter);
    ~TrendWindow() override;

    // Adds a reading, by its control name, as a line of its own (a reading already on the chart,
    // or a name that is no reading, is not added).
    bool addReading(const QString &name);
    bool addBox(QLineEdit *box);
    int seriesCount() const { return static_cast<int>(m_lines.size()); }
    QStringList seriesNames() const; // "I1 (A)"
    QString valueAxisTitle() const;

    // The time window in ms (60 000, 600 000 or 3 600 000), as chosen in the combo.
    qint64 windowMs() const;
    void setWindowIndex(int index);
    bool paused() const { return m_paused; }
    void setPaused(bool paused);

    // Takes a reading of every box, at `ms` since the epoch (after a poll tick: now).
    void sampleAt(qint64 ms);
    // The readings kept for a line (time in ms since the epoch, value).
    std::vector<std::pair<qint64, double>> points(int line) const;
    // The points the chart draws for a line (those in the time window).
    int shownPoints(int line) const;
    // Redraws now instead of at the next redraw turn.
    void redraw();

    // Time, then one column per line headed by its title and control name ("I1 (A) [Text3(1)]").
    // True when written; a failure is reported to the operator
    // (and error() tells why).
    bool saveCsv(const QString &path);
    QByteArray csv() const;
    bool savePng(const QString &path); // the chart as it shows, like saveCsv
    QString error() const { return m_error; }

    QChartView *chartView() const { return m_view; }

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    struct Line {
        int reading = -1;
        QString name;  // the control
        QString title; // caption and unit
        QString unit;
        QLineSeries *series = nullptr;
        std::deque<std::pair<qint64, double>> points;
    };
    void onTick();
    void scheduleRedraw();
    void updateAxisTitle();
    void askSavePng();
    void askSaveCsv();
    void report(const QString &path);

    QPointer<panel::PanelModel> m_model;
    Prompter &m_prompter;
    std::vector<Line> m_lines;
    QChartView *m_view = nullptr;
    QDateTimeAxis *m_time = nullptr;
    QValueAxis *m_values = nullptr;
    QComboBox *m_window = nullptr;
    QCheckBox *m_pause = nullptr;
    QLabel *m_info = nullptr;
    QTimer m_redraw;
    bool m_paused = false;
    bool m_dirty = false;
    qint64 m_last = 0; // time of the latest reading
    qint64 m_frozenEnd = 0; // where the picture ends while paused
    QString m_error;
};

} // namespace qv::tools
