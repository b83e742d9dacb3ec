/*
 * Adds the entry "加入趋势图" to the context menus of a panel's value boxes and keeps that panel's
 * chart. attachTrend makes a TrendHook a child of the panel and installs it as the event filter of
 * each reading's box. The hook replaces the box's menu with trendMenu, whose action opens or
 * reuses the chart through trendWindow and adds the box's reading to it.
 */
#include "tools/trend/trend.h"
#include "base/tr.h"
#include "panels/common/panel.h"
#include "panels/common/valuebox.h"
#include "tools/trend/trendwindow.h"
#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

namespace qv::tools {

namespace {

// Lives with the panel: gives its value boxes the menu entry and keeps the panel's chart.
class TrendHook : public QObject {
    Q_OBJECT
public:
    explicit TrendHook(panel::Panel &panel) : QObject(&panel), m_panel(panel) {}
    // The QPointer is null once the chart was deleted elsewhere, and deleting null does nothing.
    ~TrendHook() override { delete m_window.data(); } // the chart goes with its panel

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::ContextMenu)
            return false;
        auto *box = qobject_cast<ui::ValueBox *>(o);
        if (!box)
            return false;
        QMenu *menu = trendMenu(m_panel, box);
        menu->exec(static_cast<QContextMenuEvent *>(e)->globalPos());
        delete menu;
        // Returning true consumes the event, so the box does not also show its own menu.
        return true;
    }

    panel::Panel &m_panel;
    QPointer<TrendWindow> m_window;
};

// Only a direct child counts; a panel that attachTrend never saw has none.
TrendHook *hookOf(panel::Panel &panel) { return panel.findChild<TrendHook *>(QString(), Qt::FindDirectChildrenOnly); }

} // namespace

void attachTrend(panel::Panel &panel)
{
    auto *hook = new TrendHook(panel);
    // The boxes of the model's readings (labels get no entry).
    for (const panel::Reading &r : panel.model().readings())
        if (auto *e = qobject_cast<ui::ValueBox *>(panel.widgetOf(r.name)))
            e->installEventFilter(hook);
}

TrendWindow *trendWindow(panel::Panel &panel, bool create)
{
    TrendHook *hook = hookOf(panel);
    // Without a hook there is no chart, whatever create says.
    if (!hook)
        return nullptr;
    if (!hook->m_window && create) {
        hook->m_window = new TrendWindow(panel.model(), panel.prompter());
        hook->m_window->show();
    }
    return hook->m_window;
}

QMenu *trendMenu(panel::Panel &panel, ui::ValueBox *box)
{
    QMenu *menu = box->createStandardContextMenu();
    menu->addSeparator();
    QAction *add = menu->addAction(QvTr::tr("加入趋势图"));
    add->setObjectName(QStringLiteral("qvAddTrend"));
    QPointer<panel::Panel> p(&panel);
    QPointer<ui::ValueBox> b(box);
    // The pointers are guarded because the action may fire after the panel or the box is gone; the
    // action is the connection's context, so the connection ends with the menu.
    QObject::connect(add, &QAction::triggered, add, [p, b] {
        if (!p || !b)
            return;
        TrendWindow *w = trendWindow(*p);
        if (!w)
            return;
        w->addReading(b->objectName());
        w->raise();
        w->activateWindow();
    });
    return menu;
}

} // namespace qv::tools

#include "trend.moc"
