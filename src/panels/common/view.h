#pragma once
#include "panels/common/model.h"
#include <QObject>
#include <QPointer>
#include <QVector>

class QWidget;

namespace qv::panel {
class ControlMap;

// The window as a view of its panel's model, bound in this one place: readings go to their
// value boxes once per publication (a poll tick's changes at its end), counters to their labels,
// the communication status to the status line; what the operator types or chooses in a box,
// combo or option goes into the model as it changes, and an input set from code goes to its box.
//
// Not live (a run without an operator: dump, record), nothing is laid out as the model changes;
// sync() brings every control up to date before somebody reads them.
class PanelView : public QObject {
    Q_OBJECT
public:
    PanelView(PanelModel &model, ControlMap &controls, QObject *parent);

    // A control just built: an editable box, a combo or a checkable button becomes an input; a
    // reading's box tells the model what is written into it directly.
    void bind(QWidget *w, const QString &caption = {});
    void setStatusLabel(QWidget *label) { m_status = label; }

    void setLive(bool live);
    bool live() const { return m_live; }
    void sync();

protected:
    // The wheel over a combo or spin box that the operator has not clicked into scrolls the
    // panel instead of changing the setting.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(const QVector<int> &indexes);
    void applyCounter(const QString &name, qint64 value);
    void applyStatus(const QString &text, bool good);
    void applyInput(const QString &name, const QString &text);
    QWidget *boxOf(int reading);

    PanelModel &m_model;
    ControlMap &m_controls;
    QPointer<QWidget> m_status;
    QVector<QPointer<QWidget>> m_boxes; // by reading
    bool m_live = true;
    bool m_stale = false; // not live and the model changed since the last sync
};

} // namespace qv::panel
