/*
 * Turns a tree of ui controls into real Qt widgets and keeps the two in step. build walks the
 * root's layout and children once: make creates one widget per control and makeLayout one Qt
 * layout per Layout, and both are recorded in maps keyed by the control. A control's changed
 * signal marks it dirty and queues a single flush, which applies each dirty control's state to its
 * widget. While apply runs, m_applying is set, so the widget signals it provokes are not sent back
 * as the operator's input. What the operator does in an editable widget flows the other way, into
 * the control's edit, click, activate or setEditText.
 */
#include "panels/common/uiwindow.h"
#include "panels/common/valuebox.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace qv::ui {

void setWidgetTextColor(QWidget *w, const QColor &color)
{
    const QPalette &shown = w->palette();
    // Editable boxes draw with Text and labels with WindowText, so both are set, and the palette
    // is left alone when both already match.
    if (shown.color(QPalette::Text) == color && shown.color(QPalette::WindowText) == color)
        return;
    QPalette p = shown;
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

namespace {

// A log that grows every tick: only the differing tail is replaced, so the document is not laid
// out again from the start.
void setPlainText(QPlainTextEdit *box, const QString &text)
{
    const QString now = box->toPlainText();
    if (now == text)
        return;
    // Length of the common prefix. For now "ab\ncd" and text "ab\ncdef" it stops at 5, so only
    // "ef" is inserted. When text is shorter than now, the selected rest is replaced by an empty
    // string and so removed.
    qsizetype same = 0;
    const qsizetype n = std::min(now.size(), text.size());
    while (same < n && now[same] == text[same])
        ++same;
    QTextCursor tail(box->document());
    tail.setPosition(static_cast<int>(same));
    tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    tail.insertText(text.mid(same));
}

} // namespace

bool Mirror::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    // Only wheel events over an unfocused widget are taken; a combo the operator clicked into
    // keeps the wheel.
    if (event->type() != QEvent::Wheel || !w || w->hasFocus())
        return QObject::eventFilter(watched, event);
    // Handed to the parent, the wheel reaches the scrolling area around the panel.
    if (QWidget *parent = w->parentWidget())
        QApplication::sendEvent(parent, event);
    // Returning true keeps the combo's value unchanged, even when there is no parent to pass the
    // wheel to.
    return true;
}

void Mirror::build(Widget *root, QWidget *window)
{
    m_widgets.insert(root, window);
    watch(root, window);
    // The layout is built first, so the children it places are made there; the loop below makes
    // only the children no layout holds, skipping those already in m_widgets.
    if (root->layout())
        window->setLayout(makeLayout(root->layout(), window));
    for (Widget *c : root->childWidgets())
        if (!m_widgets.contains(c))
            make(c, window);
    flush();
}

QLayout *Mirror::makeLayout(const Layout *l, QWidget *owner)
{
    QBoxLayout *box = nullptr;
    QGridLayout *grid = nullptr;
    QLayout *q = nullptr;
    switch (l->kind()) {
    case Layout::Kind::HBox: q = box = new QHBoxLayout; break;
    case Layout::Kind::VBox: q = box = new QVBoxLayout; break;
    case Layout::Kind::Grid: q = grid = new QGridLayout; break;
    }
    m_layouts.insert(l, q);
    // Margins and spacing of -1 mean unset, leaving the Qt layout's style defaults.
    if (l->hasMargins()) {
        const int *m = l->margins();
        q->setContentsMargins(m[0], m[1], m[2], m[3]);
    }
    if (l->spacing() >= 0)
        q->setSpacing(l->spacing());
    for (const LayoutItem &i : l->items()) {
        switch (i.kind) {
        // make registers the widget and applies its state; for a scrolling control it returns the
        // scroll area, which is what gets placed.
        case LayoutItem::Kind::Widget: {
            QWidget *w = make(i.w, owner);
            if (grid)
                grid->addWidget(w, i.row, i.column, i.rowSpan, i.columnSpan, i.alignment);
            else
                box->addWidget(w, i.stretch, i.alignment);
            break;
        }
        case LayoutItem::Kind::Layout: {
            QLayout *sub = makeLayout(i.layout.get(), owner);
            if (grid)
                grid->addLayout(sub, i.row, i.column, i.rowSpan, i.columnSpan);
            else
                box->addLayout(sub, i.stretch);
            break;
        }
        // A grid has no place for a stretch or spacing item, so these are dropped there. For
        // spacing, the pixel size is stored in the stretch field.
        case LayoutItem::Kind::Stretch:
            if (box)
                box->addStretch(i.stretch);
            break;
        case LayoutItem::Kind::Spacing:
            if (box)
                box->addSpacing(i.stretch);
            break;
        }
    }
    return q;
}

QWidget *Mirror::make(Widget *u, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (u->kind()) {
    // A plain container is made without a parent and is given one near the end, before its state
    // is applied.
    case Widget::Kind::Container: w = new QWidget; break;
    case Widget::Kind::Label: {
        auto *l = new QLabel(parent);
        const auto *ul = static_cast<Label *>(u);
        l->setAlignment(ul->alignment());
        // fixedDigits of 5 gives the width of "00000" in the label's font and the height of one
        // line.
        if (ul->fixedDigits() > 0) {
            // A count changes on every read: its label keeps one size, so that a new count neither
            // moves the row nor has the window's layout worked out again.
            l->setTextFormat(Qt::PlainText);
            l->setFixedSize(l->fontMetrics().horizontalAdvance(QString(ul->fixedDigits(), QLatin1Char('0'))),
                            l->sizeHint().height());
        }
        w = l;
        break;
    }
    case Widget::Kind::LineEdit: {
        auto *ue = static_cast<LineEdit *>(u);
        // Chosen once, at creation. A ValueBox only shows text and sends nothing back, while a
        // line edit made here gets its read-only flag from apply.
        if (ue->isReadOnly()) {
            // What the operator only reads: a box that is cheap to rewrite every period.
            w = new ValueBox(parent);
            break;
        }
        auto *e = new QLineEdit(parent);
        // textEdited fires for the operator's typing, not for setText; the m_applying guard also
        // drops anything that arrives while apply writes to widgets.
        connect(e, &QLineEdit::textEdited, ue, [this, ue](const QString &t) {
            if (!m_applying)
                ue->edit(t);
        });
        connect(e, &QLineEdit::editingFinished, ue, &LineEdit::finishEditing);
        w = e;
        break;
    }
    case Widget::Kind::PlainTextEdit: {
        auto *p = new QPlainTextEdit(parent);
        p->setUndoRedoEnabled(false); // no undo history, which would keep every tick's change
        w = p;
        break;
    }
    case Widget::Kind::PushButton:
    case Widget::Kind::CheckBox:
    case Widget::Kind::RadioButton: {
        QAbstractButton *b = nullptr;
        if (u->kind() == Widget::Kind::PushButton)
            b = new QPushButton(parent);
        else if (u->kind() == Widget::Kind::CheckBox)
            b = new QCheckBox(parent);
        else
            b = new QRadioButton(parent);
        // The control decides what a click does (options that exclude each other included); the
        // widget then shows what the control holds.
        b->setAutoExclusive(false);
        auto *ub = static_cast<AbstractButton *>(u);
        // Flushing right away shows the new check state, and that of any sibling the click
        // changed, before the next event rather than on the queued turn.
        connect(b, &QAbstractButton::clicked, ub, [this, ub] {
            ub->click();
            flush();
        });
        w = b;
        break;
    }
    case Widget::Kind::ComboBox: {
        auto *c = new QComboBox(parent);
        auto *uc = static_cast<ComboBox *>(u);
        c->setFocusPolicy(Qt::StrongFocus); // a click focuses it, the wheel alone does not
        c->installEventFilter(this);
        // clear, addItems and setCurrentIndex in apply all emit currentIndexChanged; m_applying
        // keeps those from counting as the operator's choice, and -1 (an emptied list) is never
        // activated.
        connect(c, &QComboBox::currentIndexChanged, uc, [this, uc](int i) {
            if (!m_applying && i >= 0)
                uc->activate(i);
        });
        connect(c, &QComboBox::editTextChanged, uc, [this, uc](const QString &t) {
            if (!m_applying)
                uc->setEditText(t);
        });
        w = c;
        break;
    }
    case Widget::Kind::GroupBox: w = new QGroupBox(parent); break;
    }
    w->setObjectName(u->objectName());
    if (u->minimumWidth() > 0)
        w->setMinimumWidth(u->minimumWidth());
    if (u->maximumWidth() > 0)
        w->setMaximumWidth(u->maximumWidth());
    if (u->maximumHeight() > 0)
        w->setMaximumHeight(u->maximumHeight());
    // A widthText of "000.00" with a widthExtra of 10 fixes the width at that text's advance in
    // the widget's font plus 10 pixels, overriding any minimum or maximum set above.
    if (!u->widthText().isEmpty())
        w->setFixedWidth(w->fontMetrics().horizontalAdvance(u->widthText()) + u->widthExtra());
    m_widgets.insert(u, w);
    watch(u, w);
    if (u->layout())
        w->setLayout(makeLayout(u->layout(), w));
    for (Widget *c : u->childWidgets())
        if (!m_widgets.contains(c))
            make(c, w);
    // A scrolling control goes inside a frameless, resizable scroll area, which is returned in its
    // place so that the parent's layout holds the area. m_scroll keeps the last one made.
    if (u->scrolls()) {
        auto *scroll = new QScrollArea(parent);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(w);
        m_scroll = scroll;
        apply(u, w);
        return scroll;
    }
    if (parent && w->parentWidget() != parent)
        w->setParent(parent);
    apply(u, w);
    return w;
}

void Mirror::watch(Widget *u, QWidget *w)
{
    connect(u, &Widget::changed, this, [this, u] { changed(u); });
    // A destroyed control is dropped from both maps, so a later flush never applies it.
    connect(u, &QObject::destroyed, this, [this, u] {
        m_dirty.remove(u);
        m_widgets.remove(u);
    });
    Q_UNUSED(w);
}

void Mirror::changed(Widget *u)
{
    // Because m_dirty is a set, a control changed many times in one tick is applied once, and
    // m_queued lets only one flush be queued per turn of the event loop: thirty changes in a tick
    // cost one flush.
    m_dirty.insert(u);
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(this, &Mirror::flush, Qt::QueuedConnection);
}

void Mirror::flush()
{
    // Both are reset first, so changes made while applying go into a fresh set and queue a new
    // flush. After a direct call from build or a click, the flush already queued finds an empty
    // set.
    m_queued = false;
    const QSet<Widget *> dirty = std::exchange(m_dirty, {});
    for (Widget *u : dirty)
        if (QWidget *w = m_widgets.value(u))
            apply(u, w);
}

void Mirror::apply(Widget *u, QWidget *w)
{
    const bool was = std::exchange(m_applying, true);
    // WA_ForceDisabled is set only when this widget itself is disabled, so it disagrees with the
    // control if it is set while the control is enabled, or clear while the control is disabled.
    // Disabled ancestors are left to Qt, which passes them down the mirrored tree.
    if (w->testAttribute(Qt::WA_ForceDisabled) == u->isEnabledSelf())
        w->setEnabled(u->isEnabledSelf());
    // A parentless widget would open as its own window when shown, so its visibility is left
    // alone.
    if (u->isHidden() != w->isHidden() && w->parentWidget())
        w->setVisible(!u->isHidden());
    if (u->textColor().isValid())
        setWidgetTextColor(w, u->textColor());
    if (w->toolTip() != u->toolTip())
        w->setToolTip(u->toolTip());
    switch (u->kind()) {
    case Widget::Kind::Container: break;
    case Widget::Kind::Label: {
        auto *l = static_cast<QLabel *>(w);
        const QString &t = static_cast<Label *>(u)->text();
        if (l->text() != t)
            l->setText(t);
        break;
    }
    case Widget::Kind::LineEdit: {
        auto *ue = static_cast<LineEdit *>(u);
        if (auto *v = qobject_cast<ValueBox *>(w)) {
            v->setText(ue->text());
            break;
        }
        auto *e = static_cast<QLineEdit *>(w);
        if (e->text() != ue->text())
            e->setText(ue->text());
        e->setReadOnly(ue->isReadOnly());
        break;
    }
    case Widget::Kind::PlainTextEdit: {
        auto *p = static_cast<QPlainTextEdit *>(w);
        setPlainText(p, static_cast<PlainTextEdit *>(u)->toPlainText());
        p->setReadOnly(static_cast<PlainTextEdit *>(u)->isReadOnly());
        break;
    }
    case Widget::Kind::PushButton:
    case Widget::Kind::CheckBox:
    case Widget::Kind::RadioButton: {
        auto *b = static_cast<QAbstractButton *>(w);
        auto *ub = static_cast<AbstractButton *>(u);
        if (b->text() != ub->text())
            b->setText(ub->text());
        if (b->isCheckable() != ub->isCheckable())
            b->setCheckable(ub->isCheckable());
        if (b->isChecked() != ub->isChecked())
            b->setChecked(ub->isChecked());
        break;
    }
    case Widget::Kind::ComboBox: {
        auto *c = static_cast<QComboBox *>(w);
        auto *uc = static_cast<ComboBox *>(u);
        if (c->isEditable() != uc->isEditable())
            c->setEditable(uc->isEditable());
        c->setInsertPolicy(uc->insertPolicy() == ComboBox::NoInsert ? QComboBox::NoInsert : QComboBox::InsertAtBottom);
        // Items are compared one by one, and the list is rebuilt only on a difference, because
        // clear and addItems reset the current index.
        bool same = c->count() == uc->count();
        for (int i = 0; same && i < c->count(); ++i)
            same = c->itemText(i) == uc->itemText(i);
        if (!same) {
            c->clear();
            c->addItems(uc->items());
        }
        if (c->currentIndex() != uc->currentIndex())
            c->setCurrentIndex(uc->currentIndex());
        // Only an editable combo has edit text of its own; on a plain one, the current text
        // follows the index set above.
        if (uc->isEditable() && c->currentText() != uc->currentText())
            c->setEditText(uc->currentText());
        break;
    }
    case Widget::Kind::GroupBox: {
        auto *g = static_cast<QGroupBox *>(w);
        if (g->title() != static_cast<GroupBox *>(u)->title())
            g->setTitle(static_cast<GroupBox *>(u)->title());
        break;
    }
    }
    m_applying = was;
}

} // namespace qv::ui
