#pragma once
#include "panels/common/ui.h"
#include <QHash>
#include <QObject>
#include <QScrollArea>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QLayout;

namespace qv::ui {

// The widgets of a tree of controls, made once and kept as a view of it: a control's change
// reaches its widget once per turn of the event loop (a poll tick's many changes are laid out
// together), and what the operator does in a widget (types, clicks, chooses) is done to its
// control, whose signals the panel's code listens to.
class Mirror : public QObject {
    Q_OBJECT
public:
    explicit Mirror(QObject *parent = nullptr) : QObject(parent) {}

    // Makes the widgets of `root`'s children into `window` (which stands for `root`).
    void build(Widget *root, QWidget *window);
    QWidget *widgetOf(const Widget *w) const { return m_widgets.value(w); }
    QLayout *layoutOf(const Layout *l) const { return m_layouts.value(l); }
    QScrollArea *scrollArea() const { return m_scroll; }
    // Every pending change into its widget now.
    void flush();

protected:
    // The wheel over a combo the operator has not clicked into scrolls the panel instead of
    // changing the setting.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *make(Widget *u, QWidget *parent);
    QLayout *makeLayout(const Layout *l, QWidget *owner);
    void watch(Widget *u, QWidget *w);
    void apply(Widget *u, QWidget *w);
    void changed(Widget *u);

    QHash<const Widget *, QPointer<QWidget>> m_widgets;
    QHash<const Layout *, QLayout *> m_layouts;
    QSet<Widget *> m_dirty;
    bool m_queued = false;
    bool m_applying = false; // a change made here is not the operator's
    QPointer<QScrollArea> m_scroll;
};

// Text colour of a widget, set only when it differs (a palette change re-polishes).
void setWidgetTextColor(QWidget *w, const QColor &color);

} // namespace qv::ui
