#include "tools/monitor/monitor.h"
#include "bus/bus.h"
#include "core/context.h"
#include "core/modulelist.h"
#include "core/session.h"
#include "panels/common/panel.h"
#include "tools/monitor/monitorwindow.h"
#include "base/tr.h"
#include <QAction>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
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

// A docked monitor takes a part of the window under the module list, not most of it. A window
// that is not maximized grows towards the screen's height first (the list keeps its rows); then
// the dock gets at most two fifths of the window.
void sizeDock(QMainWindow *main, QDockWidget *dock)
{
    constexpr int kWanted = 280;
    if (!(main->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && main->screen()) {
        const QRect avail = main->screen()->availableGeometry();
        const int frame = main->frameGeometry().height() - main->height();
        const int height = std::min(avail.height() - frame, main->height() + kWanted);
        if (height > main->height()) {
            main->resize(main->width(), height);
            const QRect f = main->frameGeometry();
            if (f.bottom() > avail.bottom())
                main->move(f.x(), std::max(avail.top(), avail.bottom() + 1 - f.height()));
        }
    }
    main->resizeDocks({dock}, {std::min(kWanted, main->height() * 2 / 5)}, Qt::Vertical);
}

// The address of the module selected in the main window's list, or -1 (every address).
int selectedAddress(const Context &ctx, int index)
{
    if (index > 0 && ctx.modules && index <= ctx.modules->count())
        return ctx.modules->at(index - 1).address;
    return -1;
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
        sizeDock(main, dock);
    }
    w->show();
    dock->show();
    dock->raise();
}

void standAlone(MonitorWindow *w)
{
    if (auto *dock = qobject_cast<QDockWidget *>(w->parentWidget())) {
        const QSize size = w->size().expandedTo(w->sizeHint()).expandedTo(QSize(900, 380));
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
    // Opened from the main window, the monitor shows the module selected there (every module
    // when none is), and follows the selection while it is open.
    QObject::connect(a, &QAction::triggered, &main, [&main, &ctx] {
        if (ctx.bus)
            showMonitor(*ctx.bus, ctx.prompter, &main, selectedAddress(ctx, ctx.session ? int(ctx.session->SelectedIndex) : 0));
    });
    if (ctx.session)
        QObject::connect(ctx.session, &Session::selectedIndexChanged, &main, [&ctx](int index) {
            MonitorWindow *w = ctx.bus ? monitorOf(*ctx.bus) : nullptr;
            if (w && index > 0)
                w->setAddressFilter(selectedAddress(ctx, index));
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
