#pragma once
#include "panels/common/description.h"
#include <QPointer>
#include <QString>
#include <vector>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace qv::panel {
class ControlMap;

// The counters of the debug frame: Labfhzj (reply bytes), LabErr (communication errors), the
// traffic counter (LabTX or Label16) and, where the panel has it, Labtx1. Counters live in their
// label texts: read as a number, add, write back.
class Counters {
public:
    Counters(const CounterSection &section, ControlMap &controls, QWidget *parent, QHBoxLayout *row);

    qint64 value(const QString &label) const;
    void set(const QString &label, qint64 v);
    void bump(const QString &label, qint64 by = 1) { set(label, value(label) + by); }

    QString traffic() const { return m_section.traffic == Counter::LabTX ? QStringLiteral("LabTX") : QStringLiteral("Label16"); }
    Counter trafficKind() const { return m_section.traffic; }
    void error() { bump(QStringLiteral("LabErr")); }
    // Command9: errors and traffic back to 0.
    void zero();

private:
    // Each counter label asked for, found once by name, with the last text it showed and its
    // number: a label that still shows that text is not parsed again.
    struct Shown {
        QString name;
        QPointer<QLabel> label;
        QString text;
        qint64 value;
    };
    Shown *shown(const QString &name) const; // nullptr: no such label

    CounterSection m_section;
    ControlMap &m_controls;
    mutable std::vector<Shown> m_shown;
};

} // namespace qv::panel
