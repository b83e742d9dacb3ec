#pragma once
#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace qv::panel {

// One reading of an open panel: a value box that the poll (or the panel's own code) fills.
struct Reading {
    QString name;    // the control it is shown in: "Text3(2)"
    QString caption; // what the operator reads beside it, without the colon: "I1", "A相电压"
    QString unit;    // "A", "kWh"; empty where the panel names none
    QString text;    // as shown
    double number = std::numeric_limits<double>::quiet_NaN(); // NaN: the text is no number
    QColor color = QColor(0, 0, 0);
    bool hasNumber() const { return !std::isnan(number); }
    // "I1 (A)", "I1" without a unit, the control name when the panel gives no caption.
    QString title() const;
};

// Something the operator types or chooses: a range, an operand, a threshold, a channel number,
// a combo's choice.
struct Input {
    QString name;
    QString caption;
    QString text;
    QString unit{};
};

// The module the panel serves.
struct Module {
    std::optional<std::uint8_t> address; // nullopt: the address given cannot be framed
    QString addressText;                  // as the operator gave it
    QString model;
    double voltage = 0;
    double current = 0;
};

// The automatic check: the control that runs it, whether it runs, its points as the operator
// sees them ("ComVolt=100") and the verdict of its last tick.
struct CheckState {
    QString control;
    bool running = false;
    QStringList points;
    QString verdict; // empty: every value within its tolerance
    // Values the check held this tick against references it worked out itself (a three-phase
    // meter's powers, power factor and frequency at the phase-angle point): the reading's name,
    // the reference, the tolerance either side, and whether the reading is within it.
    struct Value {
        QString name;
        // What the value is, where the check writes it into a box captioned for another reading
        // (the check reads every power meter's reply as one three-phase block).
        QString caption;
        QString unit;
        double reference = 0;
        double tolerance = 0;
        bool passed = true;
    };
    QList<Value> values;
};

// The one truth of an open panel's state: readings, inputs, counters, mode, communication
// status and the module. Poll decoding and commands write it; the window is a view bound to it
// (panelview), and the tools, the records and the subcommands read it.
//
// Readings change in bulk: while held (a poll tick) their changes collect and reach the view
// once, when the hold ends; outside a hold each change is published at once.
class PanelModel : public QObject {
    Q_OBJECT
public:
    explicit PanelModel(QObject *parent = nullptr);

    QString name;  // the panel's form name: frmPower1p12C
    QString title; // its window title as the operator sees it

    // ---- readings
    // `unit` empty: the one the caption names, if any.
    int addReading(const QString &name, const QString &caption, const QString &unit = {});
    int readingIndex(const QString &name) const { return m_readingAt.value(name, -1); }
    const QVector<Reading> &readings() const { return m_readings; }
    const Reading &reading(int index) const { return m_readings[index]; }
    // Text and number (NaN: the number the text shows, if any, is parsed).
    void setReading(int index, const QString &text, double number = std::numeric_limits<double>::quiet_NaN());
    void setReadingColor(int index, const QColor &color);
    void hold();
    void release(); // publishes what changed while held

    // ---- inputs
    void addInput(const QString &name, const QString &caption, const QString &text);
    bool hasInput(const QString &name) const { return m_inputAt.contains(name); }
    const QVector<Input> &inputs() const { return m_inputs; }
    QString input(const QString &name) const;
    // The input's leading number (0 when it has none), parsed once per text.
    double inputNumber(const QString &name) const;
    // From code: the view shows it. From the view: `fromView` keeps it from being sent back.
    void setInput(const QString &name, const QString &text, bool fromView = false);
    void setInputCaption(const QString &name, const QString &caption, const QString &unit = {});

    // ---- counters (LabErr, LabTX, Label16, Labtx1, Labfhzj)
    qint64 counter(const QString &name) const { return m_counters.value(name, 0); }
    void setCounter(const QString &name, qint64 value);
    bool hasCounter(const QString &name) const { return m_counters.contains(name); }
    QStringList counterNames() const { return m_counters.keys(); }

    // ---- mode, status, module, check
    bool readingMode() const { return m_reading; }
    void setReadingMode(bool reading);
    QString status() const { return m_status; }
    bool statusGood() const { return m_statusGood; }
    void setStatus(const QString &text, bool good);
    Module module;
    CheckState check;

signals:
    void readingsChanged(const QVector<int> &indexes);
    void inputChanged(const QString &name, const QString &text);
    void counterChanged(const QString &name, qint64 value);
    void modeChanged(bool reading);
    void statusChanged(const QString &text, bool good);
    // A poll tick ended (`good`: every read came back), a command ended: the tools act on them.
    void tickFinished(bool good);
    void commandFinished(const QString &name);

private:
    void touched(int index);

    QVector<Reading> m_readings;
    QHash<QString, int> m_readingAt;
    QVector<int> m_dirty;
    QVector<bool> m_isDirty;
    int m_holds = 0;

    QVector<Input> m_inputs;
    QHash<QString, int> m_inputAt;
    struct Parsed {
        QString text;
        double value = 0;
        bool fresh = false;
    };
    mutable QVector<Parsed> m_parsed;

    QHash<QString, qint64> m_counters;
    bool m_reading = false;
    QString m_status;
    bool m_statusGood = true;
};

// The caption of a label as a reading's name: "A相电压:" -> "A相电压".
QString captionOf(const QString &label);
// The number a reading's text shows ("220.1", "+1.5", "50.00Hz"); NaN for "断线", "", "0x1A".
double numberIn(const QString &text);
// The unit a caption names ("电压(V):" gives V, "kWH1:" gives kWh), or an empty string.
QString unitInCaption(const QString &caption);

} // namespace qv::panel
