/*
 * A widget model without a screen: each widget keeps its own text, colour, enabled and hidden
 * flags, calls touch() only when a value really changes and reads enabled and visible state up its
 * parent chain. Buttons check themselves and clear an auto-exclusive sibling, combos track a
 * current index and an edit line, and layouts own their items, handing each widget to the widget
 * the layout belongs to once that is known, so parenthood follows the layout tree.
 */
#include "panels/common/ui.h"

namespace qv::ui {

// ---------------------------------------------------------------------------------------------
// Widget

Widget::Widget(Widget *parent) : QObject(parent) {}

Widget::~Widget() = default;

void Widget::setParent(Widget *parent)
{
    if (QObject::parent() != parent)
        QObject::setParent(parent);
}

// A widget counts as enabled only when it and every ancestor are, so disabling a frame disables
// all its buttons, and click() on them does nothing.
bool Widget::isEnabled() const
{
    for (const Widget *w = this; w; w = w->parentWidget())
        if (!w->m_enabled)
            return false;
    return true;
}

// Hidden flags are checked from this widget up to, but not including, the ancestor; with a null
// ancestor the whole chain counts.
bool Widget::isVisibleTo(const Widget *ancestor) const
{
    for (const Widget *w = this; w && w != ancestor; w = w->parentWidget())
        if (w->m_hidden)
            return false;
    return true;
}

void Widget::setEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    touch();
}

void Widget::setVisible(bool on)
{
    if (m_hidden == !on)
        return;
    m_hidden = !on;
    touch();
}

void Widget::setTextColor(const QColor &c)
{
    if (m_color == c)
        return;
    m_color = c;
    touch();
}

void Widget::setToolTip(const QString &t)
{
    if (m_toolTip == t)
        return;
    m_toolTip = t;
    touch();
}

void Widget::setLayout(Layout *l)
{
    if (!l || m_layout.get() == l)
        return;
    // The layout is owned from here on: a new one deletes the one before, and adopt() hands every
    // widget it already holds to this widget.
    m_layout.reset(l);
    l->adopt(this);
}

QList<Widget *> Widget::childWidgets() const { return findChildren<Widget *>(QString(), Qt::FindDirectChildrenOnly); }

void Label::setText(const QString &t)
{
    if (m_text == t)
        return;
    m_text = t;
    touch();
}

// setText announces only textChanged, while edit() stands for the operator typing and emits
// textEdited before textChanged.
void LineEdit::setText(const QString &t)
{
    if (m_text == t)
        return;
    m_text = t;
    touch();
    emit textChanged(m_text);
}

void LineEdit::setReadOnly(bool on)
{
    if (m_readOnly == on)
        return;
    m_readOnly = on;
    touch();
}

void LineEdit::edit(const QString &t)
{
    if (m_text == t)
        return;
    m_text = t;
    touch();
    emit textEdited(m_text);
    emit textChanged(m_text);
}

void PlainTextEdit::setPlainText(const QString &t)
{
    if (m_text == t)
        return;
    m_text = t;
    touch();
}

void PlainTextEdit::insertAtEnd(const QString &t)
{
    // Text is appended with no separator; an empty piece changes nothing and does not touch the
    // widget.
    if (t.isEmpty())
        return;
    m_text += t;
    touch();
}

// ---------------------------------------------------------------------------------------------
// Buttons

void AbstractButton::setText(const QString &t)
{
    if (m_text == t)
        return;
    m_text = t;
    touch();
}

AbstractButton *AbstractButton::checkedSibling() const
{
    // Only the parent's direct children are searched, so options without a parent never exclude
    // each other.
    const Widget *p = parentWidget();
    if (!p)
        return nullptr;
    for (QObject *o : p->children())
        if (auto *b = qobject_cast<AbstractButton *>(o); b && b != this && b->m_autoExclusive && b->m_checked)
            return b;
    return nullptr;
}

void AbstractButton::setChecked(bool on)
{
    if (!m_checkable || m_checked == on)
        return;
    // The chosen one of options that exclude each other stays chosen until another is.
    if (!on && m_autoExclusive)
        return;
    m_checked = on;
    touch();
    // The sibling is cleared and its toggled(false) is emitted before this button's toggled(true):
    // checking Option1 first reports Option2 off, then Option1 on.
    if (on && m_autoExclusive)
        if (AbstractButton *other = checkedSibling()) {
            other->m_checked = false;
            other->touch();
            emit other->toggled(false);
        }
    emit toggled(on);
}

void AbstractButton::click()
{
    if (!isEnabled())
        return;
    // A checked auto-exclusive button stays checked on click, yet clicked is still emitted with
    // its check state.
    if (m_checkable)
        setChecked(!m_checked);
    emit clicked(m_checked);
}

// ---------------------------------------------------------------------------------------------
// Combo

void ComboBox::addItem(const QString &text)
{
    m_items.append(text);
    touch();
    // The first item added to an empty combo becomes current and is announced.
    if (m_index < 0)
        setIndex(0, true);
}

void ComboBox::addItems(const QStringList &texts)
{
    if (texts.isEmpty())
        return;
    m_items += texts;
    touch();
    if (m_index < 0)
        setIndex(0, true);
}

void ComboBox::clear()
{
    m_items.clear();
    touch();
    setIndex(-1, true);
}

void ComboBox::setIndex(int i, bool announce)
{
    // Any index outside the items becomes -1, no item.
    if (i < -1 || i >= count())
        i = -1;
    if (i == m_index) {
        // The same item chosen again puts its text back into an editable combo's edit line.
        if (m_editable && i >= 0 && m_editText != m_items.value(i))
            setEditText(m_items.value(i));
        return;
    }
    m_index = i;
    const QString text = m_items.value(i);
    // A non-editable combo reports its text as changed on every index change, even when two items
    // share the same text.
    const bool textChanged = m_editable ? m_editText != text : true;
    if (m_editable)
        m_editText = text;
    touch();
    // With announce false, the index and edit text change silently.
    if (!announce)
        return;
    emit currentIndexChanged(m_index);
    if (textChanged) {
        if (m_editable)
            emit editTextChanged(text);
        emit currentTextChanged(text);
    }
}

void ComboBox::setCurrentIndex(int i) { setIndex(i, true); }

// An editable combo reports its edit line, which can differ from the current item.
QString ComboBox::currentText() const { return m_editable ? m_editText : m_items.value(m_index); }

void ComboBox::setCurrentText(const QString &text)
{
    if (m_editable) {
        setEditText(text);
        return;
    }
    // A non-editable combo changes only when the text is found; otherwise its choice stays.
    if (const int at = findText(text); at >= 0)
        setCurrentIndex(at);
}

void ComboBox::setEditText(const QString &text)
{
    if (!m_editable || m_editText == text)
        return;
    m_editText = text;
    touch();
    emit editTextChanged(text);
    emit currentTextChanged(text);
}

void ComboBox::setEditable(bool on)
{
    if (m_editable == on)
        return;
    m_editable = on;
    // Turning editing on copies the current item's text into the edit line; turning it off keeps
    // the old edit text, which currentText no longer shows.
    if (on)
        m_editText = m_items.value(m_index);
    touch();
}

void ComboBox::activate(int i)
{
    // Out of range does nothing; activated follows setCurrentIndex and is emitted even when the
    // index did not change.
    if (i < 0 || i >= count())
        return;
    setCurrentIndex(i);
    emit activated(i);
}

void GroupBox::setTitle(const QString &t)
{
    if (m_title == t)
        return;
    m_title = t;
    touch();
}

// ---------------------------------------------------------------------------------------------
// Layouts

Layout::Layout(Kind kind, Widget *parent) : m_kind(kind)
{
    // With a parent the layout installs itself as that widget's layout, which then owns it.
    if (parent)
        parent->setLayout(this);
}

Layout::~Layout() = default;

LayoutItem &Layout::append(LayoutItem item)
{
    // Until the layout has an owner its widgets keep their parents; adopt() later hands them all
    // over.
    if (m_owner) {
        if (item.w)
            item.w->setParent(m_owner);
        if (item.layout)
            item.layout->adopt(m_owner);
    }
    m_items.push_back(std::move(item));
    return m_items.back();
}

void Layout::adopt(Widget *owner)
{
    m_owner = owner;
    for (LayoutItem &i : m_items) {
        if (i.w)
            i.w->setParent(owner);
        if (i.layout)
            i.layout->adopt(owner);
    }
}

int Layout::indexOf(const Widget *w) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].w == w)
            return int(i);
    return -1;
}

// Only the layout item is dropped; the widget keeps its parent.
void Layout::removeWidget(Widget *w)
{
    if (const int at = indexOf(w); at >= 0)
        m_items.erase(m_items.begin() + at);
}

void Layout::addWidget(Widget *w, int stretch, Qt::Alignment alignment)
{
    if (!w)
        return;
    LayoutItem i;
    i.w = w;
    i.stretch = stretch;
    i.alignment = alignment;
    // On a grid a plain addWidget goes to column 0 of the next free row, and the stretch is
    // dropped.
    if (m_kind == Kind::Grid)
        static_cast<GridLayout *>(this)->addWidget(w, static_cast<GridLayout *>(this)->rowCount(), 0, alignment);
    else
        append(std::move(i));
}

void Layout::addLayout(Layout *l, int stretch)
{
    if (!l)
        return;
    if (m_kind == Kind::Grid) {
        static_cast<GridLayout *>(this)->addLayout(l, static_cast<GridLayout *>(this)->rowCount(), 0);
        return;
    }
    LayoutItem i;
    i.kind = LayoutItem::Kind::Layout;
    i.layout.reset(l);
    i.stretch = stretch;
    append(std::move(i));
}

void Layout::addStretch(int stretch)
{
    LayoutItem i;
    i.kind = LayoutItem::Kind::Stretch;
    i.stretch = stretch;
    append(std::move(i));
}

void Layout::addSpacing(int size)
{
    LayoutItem i;
    i.kind = LayoutItem::Kind::Spacing;
    // The spacing size is kept in the item's stretch field.
    i.stretch = size;
    append(std::move(i));
}

void Layout::setContentsMargins(int left, int top, int right, int bottom)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
}

void GridLayout::place(LayoutItem &item, int row, int column, int rowSpan, int columnSpan)
{
    item.row = row;
    item.column = column;
    item.rowSpan = rowSpan;
    item.columnSpan = columnSpan;
    // A span below 1 counts as 1 for the grid's extent: a widget at row 100 makes the row count at
    // least 101.
    m_rows = std::max(m_rows, row + std::max(1, rowSpan));
    m_columns = std::max(m_columns, column + std::max(1, columnSpan));
}

void GridLayout::addWidget(Widget *w, int row, int column, Qt::Alignment alignment)
{
    addWidget(w, row, column, 1, 1, alignment);
}

void GridLayout::addWidget(Widget *w, int row, int column, int rowSpan, int columnSpan, Qt::Alignment alignment)
{
    if (!w)
        return;
    LayoutItem i;
    i.w = w;
    i.alignment = alignment;
    place(i, row, column, rowSpan, columnSpan);
    append(std::move(i));
}

void GridLayout::addLayout(Layout *l, int row, int column, int rowSpan, int columnSpan)
{
    if (!l)
        return;
    LayoutItem i;
    i.kind = LayoutItem::Kind::Layout;
    i.layout.reset(l);
    place(i, row, column, rowSpan, columnSpan);
    append(std::move(i));
}

const LayoutItem *GridLayout::itemAtPosition(int row, int column) const
{
    // The first item whose span covers the cell is returned; an item with a span of 0 never
    // matches.
    for (const LayoutItem &i : items())
        if (row >= i.row && row < i.row + i.rowSpan && column >= i.column && column < i.column + i.columnSpan)
            return &i;
    return nullptr;
}

void GridLayout::getItemPosition(int index, int *row, int *column, int *rowSpan, int *columnSpan) const
{
    const LayoutItem &i = items().at(size_t(index));
    *row = i.row;
    *column = i.column;
    *rowSpan = i.rowSpan;
    *columnSpan = i.columnSpan;
}

} // namespace qv::ui
