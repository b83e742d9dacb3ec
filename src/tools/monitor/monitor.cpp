#include "tools/monitor/monitor.h"
#include "bus/bus.h"
#include "core/context.h"
#include "panels/common/panel.h"
#include "tools/monitor/monitorwindow.h"
#include "base/tr.h"
#include <QAction>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace qv::tools {

namespace {

// Keeps the bus's one monitor; lives as a child of the bus, so the monitor (and its dock)
// goes with the bus it watches.
class MonitorHub final : public QObject {
public:
    using QObject::QObject;
    ~MonitorHub() override
    {
        if (!window)
            return;
        if (auto *dock = qobject_cast<QDockWidget *>(window->parentWidget()))
            delete dock;
        else
            delete window.data();
    }
    QPointer<MonitorWindow> window;
};

MonitorHub *hubOf(Bus &bus, bool make)
{
    auto *hub = bus.findChild<MonitorHub *>(QString(), Qt::FindDirectChildrenOnly);
    if (!hub && make)
        hub = new MonitorHub(&bus);
    return hub;
}

void dockIn(MonitorWindow *w, QMainWindow *main)
{
    auto *dock = qobject_cast<QDockWidget *>(w->parentWidget());
    if (dock && dock->parentWidget() != main) {
        w->setParent(nullptr);
        delete dock;
        dock = nullptr;
    }
    if (!dock) {
        dock = new QDockWidget(MonitorWindow::title(), main);
        dock->setObjectName(QStringLiteral("qvMonitorDock"));
        dock->setAttribute(Qt::WA_DeleteOnClose); // closed, the monitor costs nothing
        dock->setWidget(w);
        main->addDockWidget(Qt::BottomDockWidgetArea, dock);
    }
    w->show();
    dock->show();
    dock->raise();
}

void standAlone(MonitorWindow *w)
{
    if (auto *dock = qobject_cast<QDockWidget *>(w->parentWidget())) {
        const QSize size = w->size().expandedTo(QSize(900, 380));
        w->setParent(nullptr, Qt::Window);
        delete dock;
        w->resize(size);
        w->setEnabled(true); // it was disabled along with the main window
    } else if (!w->isWindow()) {
        w->setParent(nullptr, Qt::Window);
    }
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

MonitorWindow *monitorOf(Bus &bus)
{
    MonitorHub *hub = hubOf(bus, false);
    return hub ? hub->window.data() : nullptr;
}

MonitorWindow *showMonitor(Bus &bus, Prompter *prompter, QWidget *mainWindow, std::optional<int> address)
{
    MonitorHub *hub = hubOf(bus, true);
    MonitorWindow *w = hub->window;
    if (!w) {
        w = new MonitorWindow(bus, prompter);
        w->setAttribute(Qt::WA_DeleteOnClose); // on its own, closing it ends it
        hub->window = w;
    }
    if (address)
        w->setAddressFilter(*address);
    auto *main = qobject_cast<QMainWindow *>(mainWindow);
    if (main && main->isEnabled())
        dockIn(w, main);
    else
        standAlone(w);
    return w;
}

QAction *addMonitorEntry(QMainWindow &main, QMenu &tools, Context &ctx)
{
    QAction *a = tools.addAction(QvTr::tr("通讯监视(&M)"));
    a->setObjectName(QStringLiteral("qvMonitorAction"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    a->setStatusTip(QvTr::tr("查看总线上的每一次通讯：请求、应答、结果和应答时间"));
    QObject::connect(a, &QAction::triggered, &main, [&main, &ctx] {
        if (ctx.bus)
            showMonitor(*ctx.bus, ctx.prompter, &main);
    });
    return a;
}

void attachMonitor(panel::Panel &panel, Context &ctx)
{
    auto *b = new QToolButton;
    b->setObjectName(QStringLiteral("qvMonitor"));
    b->setText(QvTr::tr("通讯监视"));
    b->setToolTip(QvTr::tr("查看这个模块的每一次通讯"));
    panel.toolStrip()->addWidget(b);
    QObject::connect(b, &QToolButton::clicked, &panel, [&panel, &ctx] {
        const std::optional<std::uint8_t> a = panel.address(false);
        showMonitor(panel.bus(), ctx.prompter, ctx.mainWindow, a ? std::optional<int>(*a) : std::optional<int>(-1));
    });
}

} // namespace qv::tools
