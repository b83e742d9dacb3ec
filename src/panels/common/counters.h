#pragma once
#include "panels/common/ui.h"
#include "panels/common/description.h"
#include <QString>





namespace qv::panel {
class ControlMap;
class PanelModel;

// The counters of the debug frame: Labfhzj (reply bytes), LabErr (communication errors), the
// traffic counter (LabTX or Label16) and, where the panel has it, Labtx1. They are the model's;
// their labels show them.
class Counters {
public:
    Counters(const CounterSection &section, ControlMap &controls, PanelModel &model, ui::Widget *parent, ui::HBoxLayout *row);

    qint64 value(const QString &label) const;
    void set(const QString &label, qint64 v);
    void bump(const QString &label, qint64 by = 1) { set(label, value(label) + by); }

    QString traffic() const { return m_section.traffic == Counter::LabTX ? QStringLiteral("LabTX") : QStringLiteral("Label16"); }
    Counter trafficKind() const { return m_section.traffic; }
    void error() { bump(QStringLiteral("LabErr")); }
    // Command9: errors and traffic back to 0.
    void zero();

private:
    // A count label of the panel's own becomes a counter of the model the first time it is used.
    bool known(const QString &label) const;

    CounterSection m_section;
    ControlMap &m_controls;
    PanelModel &m_model;
};

} // namespace qv::panel
