#include "panels/common/window.h"
#include "core/windowguard.h"
#include "panels/common/panel.h"
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>

namespace qv::panel {

namespace {

Panel::BuiltHook &builtHook()
{
    static Panel::BuiltHook hook;
    return hook;
}

} // namespace

void Panel::setBuiltHook(BuiltHook hook) { builtHook() = std::move(hook); }

PanelWindow::PanelWindow(Panel &panel) : QWidget(nullptr, Qt::Window), m_panel(panel)
{
    setObjectName(panel.objectName());
    setWindowTitle(panel.description().caption);
    // Every box of a panel holds plain figures, hex bytes and short captions that need no
    // complex shaping; text laid out without it costs a fraction as the poll rewrites the boxes.
    QFont plain = font();
    plain.setStyleStrategy(QFont::PreferNoShaping);
    setFont(plain);
    m_mirror.build(&panel, this);
    // A tick's changes are shown together as it ends; others on the next turn of the event loop.
    connect(&panel, &Panel::tickFinished, &m_mirror, &ui::Mirror::flush);
}

void PanelWindow::fitToScreen()
{
    // The whole window fits the screen's free area (title bar and frame included), as wide and
    // tall as its content wants; what does not fit scrolls. Centred, but never with the title
    // bar above the free area's top.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QScrollArea *scroll = m_mirror.scrollArea();
    if (!screen || !scroll || !scroll->widget() || !layout() || layout()->count() == 0)
        return;
    const QRect a = screen->availableGeometry();
    const QWidget *content = scroll->widget();
    const QSize wanted = content->sizeHint().expandedTo(content->minimumSizeHint());
    const int statusRow = layout()->itemAt(0)->sizeHint().height();
    resize((wanted + QSize(24, 24 + statusRow)).boundedTo(a.size() - QSize(16, 48)));
    const QPoint c = a.center() - rect().center();
    move(std::max(c.x(), a.left()), std::max(c.y(), a.top() + 32));
}

void PanelWindow::showEvent(QShowEvent *e)
{
    // A family adds its own rows after the frame is built: the first showing sizes the window
    // for all of them.
    if (!m_fitted) {
        m_fitted = true;
        m_mirror.flush();
        fitToScreen();
    }
    QWidget::showEvent(e);
}

void PanelWindow::closeEvent(QCloseEvent *e)
{
    m_panel.release();
    QWidget::closeEvent(e);
    m_panel.deleteLater();
}

QWidget *Panel::show()
{
    if (!m_window) {
        m_window = new PanelWindow(*this);
        // The main window stays disabled while the panel lives, however it is closed.
        holdDisabled(m_ctx.mainWindow, m_window);
        if (builtHook())
            builtHook()(*this, m_ctx);
    }
    m_window->mirror().flush();
    m_window->show();
    return m_window;
}

QWidget *Panel::window() { return m_window; }

bool Panel::isShown() const { return m_window && m_window->isVisible(); }

QHBoxLayout *Panel::toolStrip() const
{
    return m_window ? qobject_cast<QHBoxLayout *>(m_window->mirror().layoutOf(m_tools)) : nullptr;
}

QWidget *Panel::widgetOf(const QString &name) const
{
    const ui::Widget *u = control(name);
    return m_window && u ? m_window->mirror().widgetOf(u) : nullptr;
}

void Panel::close()
{
    if (m_window) {
        m_window->close();
        return;
    }
    release();
    deleteLater();
}

} // namespace qv::panel
