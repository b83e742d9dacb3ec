/*
 * A read-only value display that paints its own text instead of running a line edit, so a value
 * rewritten every period costs at most one repaint. setText stores the text and asks for an update
 * only when it changes; paintEvent fills the base and draws a one-pixel frame and the text. The
 * widget takes focus so that the copy key works, and its context menu offers only copying.
 */
#include "panels/common/valuebox.h"
#include "base/tr.h"
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace qv::ui {

ValueBox::ValueBox(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole rect, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ValueBox::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    update();
}

QSize ValueBox::sizeHint() const
{
    // As tall and as wide as a line edit showing a figure would be.
    QStyleOptionFrame opt;
    opt.initFrom(this);
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
    const QFontMetrics fm = fontMetrics();
    const QSize text(fm.horizontalAdvance(QLatin1Char('x')) * 17 + 4, std::max(fm.height(), 14) + 2);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &opt, text, this);
}

// Layouts may narrow it to the set minimum width, or to 40 pixels when none is set, but the height
// stays at the hint.
QSize ValueBox::minimumSizeHint() const { return QSize(minimumWidth() > 0 ? minimumWidth() : 40, sizeHint().height()); }

void ValueBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    const QRect r = rect();
    p.fillRect(r, pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base));
    p.setPen(pal.color(hasFocus() ? QPalette::Highlight : QPalette::Mid));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

void ValueBox::copy() const
{
    if (QClipboard *c = QApplication::clipboard())
        c->setText(m_text);
}

void ValueBox::keyPressEvent(QKeyEvent *e)
{
    if (e->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    QWidget::keyPressEvent(e);
}

QMenu *ValueBox::createStandardContextMenu()
{
    auto *menu = new QMenu(this);
    QAction *c = menu->addAction(QvTr::tr("复制"));
    // The shortcut only labels the entry; the key itself is handled in keyPressEvent.
    c->setShortcut(QKeySequence::Copy);
    c->setEnabled(!m_text.isEmpty());
    connect(c, &QAction::triggered, this, &ValueBox::copy);
    return menu;
}

void ValueBox::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu *menu = createStandardContextMenu();
    menu->exec(e->globalPos());
    delete menu;
}

} // namespace qv::ui
