#pragma once
#include "panels/common/model.h"
#include "panels/common/ui.h"
#include <QObject>
#include <QPointer>
#include <QVector>

namespace qv::panel {
class ControlMap;

// The controls as a view of their panel's model, bound in this one place: readings go to their
// value boxes once per publication (a poll tick's changes at its end), counters to their labels,
// the communication status to the status line; what the operator types or chooses in a box,
// combo or option goes into the model as it changes, and an input set from code goes to its box.
class PanelView : public QObject {
    Q_OBJECT
public:
    PanelView(PanelModel &model, ControlMap &controls, QObject *parent);

    // A control just built: an editable box, a combo or a checkable button becomes an input; a
    // reading's box tells the model what is written into it directly.
    void bind(ui::Widget *w, const QString &caption = {});
    void setStatusLabel(ui::Label *label) { m_status = label; }

private:
    void apply(const QVector<int> &indexes);
    void applyCounter(const QString &name, qint64 value);
    void applyStatus(const QString &text, bool good);
    void applyInput(const QString &name, const QString &text);
    ui::Widget *boxOf(int reading);

    PanelModel &m_model;
    ControlMap &m_controls;
    QPointer<ui::Label> m_status;
    QVector<QPointer<ui::Widget>> m_boxes; // by reading
};

} // namespace qv::panel
