#pragma once
#include "panels/common/ui.h"
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

// A panel's controls without widgets: what each control holds (text, items, checked, enabled,
// colour, visible) and how the window lays them out. The panels build and drive these; a run
// without an operator (dump, record, scripts) needs nothing more, and the window is made from
// them only when somebody looks at it (uiwindow.h). The names and signals are those of the Qt
// widgets they stand for, so a panel's code reads as it would with widgets.
namespace qv::ui {

class Layout;

class Widget : public QObject {
    Q_OBJECT
public:
    enum class Kind { Container, Label, LineEdit, PushButton, CheckBox, RadioButton, ComboBox, GroupBox, PlainTextEdit };

    explicit Widget(Widget *parent = nullptr);
    ~Widget() override;
    virtual Kind kind() const { return Kind::Container; }

    Widget *parentWidget() const { return qobject_cast<Widget *>(parent()); }
    void setParent(Widget *parent);

    // Enabled as the window would have it: the control's own flag and every container's above it.
    bool isEnabled() const;
    bool isEnabledSelf() const { return m_enabled; }
    void setEnabled(bool on);
    void setDisabled(bool off) { setEnabled(!off); }

    bool isHidden() const { return m_hidden; }
    bool isVisible() const { return !m_hidden; }
    // Not hidden, nor any container up to `ancestor`.
    bool isVisibleTo(const Widget *ancestor) const;
    void setVisible(bool on);
    void setHidden(bool off) { setVisible(!off); }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // Text colour; invalid: the window's own.
    QColor textColor() const { return m_color; }
    void setTextColor(const QColor &c);

    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &t);

    // Size hints for the window (0: none).
    void setMinimumWidth(int w) { m_minWidth = w; }
    void setMaximumWidth(int w) { m_maxWidth = w; }
    void setFixedWidth(int w) { m_minWidth = m_maxWidth = w; }
    void setMaximumHeight(int h) { m_maxHeight = h; }
    int minimumWidth() const { return m_minWidth; }
    int maximumWidth() const { return m_maxWidth; }
    int maximumHeight() const { return m_maxHeight; }
    // As wide as `text` in the window's font, plus `extra` pixels (the window works it out).
    void setWidthForText(const QString &text, int extra) { m_widthText = text; m_widthExtra = extra; }
    const QString &widthText() const { return m_widthText; }
    int widthExtra() const { return m_widthExtra; }
    // The content scrolls in the window (the panel's body below its status line).
    void setScrolls(bool on) { m_scrolls = on; }
    bool scrolls() const { return m_scrolls; }

    Layout *layout() const { return m_layout.get(); }
    void setLayout(Layout *l);

    // Child controls in the order they were made.
    QList<Widget *> childWidgets() const;

signals:
    // Anything the window shows of it changed.
    void changed();

protected:
    void touch() { emit changed(); }

private:
    std::unique_ptr<Layout> m_layout;
    QColor m_color;
    QString m_toolTip;
    bool m_enabled = true;
    bool m_hidden = false;
    bool m_scrolls = false;
    int m_minWidth = 0, m_maxWidth = 0, m_maxHeight = 0;
    QString m_widthText;
    int m_widthExtra = 0;
};

class Label : public Widget {
    Q_OBJECT
public:
    explicit Label(Widget *parent = nullptr) : Widget(parent) {}
    explicit Label(const QString &text, Widget *parent = nullptr) : Widget(parent), m_text(text) {}
    Kind kind() const override { return Kind::Label; }
    QString text() const { return m_text; }
    void setText(const QString &t);
    Qt::Alignment alignment() const { return m_align; }
    void setAlignment(Qt::Alignment a) { m_align = a; }
    // A count: room for this many digits, so that a new count does not move its row.
    void setFixedDigits(int n) { m_digits = n; }
    int fixedDigits() const { return m_digits; }

private:
    QString m_text;
    Qt::Alignment m_align = Qt::AlignLeft | Qt::AlignVCenter;
    int m_digits = 0;
};

class LineEdit : public Widget {
    Q_OBJECT
public:
    explicit LineEdit(Widget *parent = nullptr) : Widget(parent) {}
    explicit LineEdit(const QString &text, Widget *parent = nullptr) : Widget(parent), m_text(text) {}
    Kind kind() const override { return Kind::LineEdit; }
    QString text() const { return m_text; }
    void setText(const QString &t);
    void clear() { setText({}); }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    // What the operator typed: textEdited and textChanged, as typing in the window does.
    void edit(const QString &t);
    // The operator finished typing (Return or leaving the box).
    void finishEditing() { emit editingFinished(); }

signals:
    void textChanged(const QString &text);
    void textEdited(const QString &text);
    void editingFinished();

private:
    QString m_text;
    bool m_readOnly = false;
};

class PlainTextEdit : public Widget {
    Q_OBJECT
public:
    explicit PlainTextEdit(Widget *parent = nullptr) : Widget(parent) {}
    Kind kind() const override { return Kind::PlainTextEdit; }
    QString toPlainText() const { return m_text; }
    void setPlainText(const QString &t);
    void insertAtEnd(const QString &t);
    void clear() { setPlainText({}); }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }

private:
    QString m_text;
    bool m_readOnly = false;
};

class AbstractButton : public Widget {
    Q_OBJECT
public:
    using Widget::Widget;
    QString text() const { return m_text; }
    void setText(const QString &t);
    bool isCheckable() const { return m_checkable; }
    void setCheckable(bool on) { m_checkable = on; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool on);
    bool autoExclusive() const { return m_autoExclusive; }
    void setAutoExclusive(bool on) { m_autoExclusive = on; }
    // A click as the operator's: nothing when disabled; a checkable button changes state first.
    void click();

signals:
    void clicked(bool checked = false);
    void toggled(bool checked);

protected:
    AbstractButton(const QString &text, Widget *parent, bool checkable, bool exclusive)
        : Widget(parent), m_text(text), m_checkable(checkable), m_autoExclusive(exclusive)
    {
    }

private:
    AbstractButton *checkedSibling() const;
    QString m_text;
    bool m_checkable = false;
    bool m_checked = false;
    bool m_autoExclusive = false;
};

class PushButton : public AbstractButton {
    Q_OBJECT
public:
    explicit PushButton(Widget *parent = nullptr) : AbstractButton(QString(), parent, false, false) {}
    explicit PushButton(const QString &text, Widget *parent = nullptr) : AbstractButton(text, parent, false, false) {}
    Kind kind() const override { return Kind::PushButton; }
};

class CheckBox : public AbstractButton {
    Q_OBJECT
public:
    explicit CheckBox(Widget *parent = nullptr) : AbstractButton(QString(), parent, true, false) {}
    explicit CheckBox(const QString &text, Widget *parent = nullptr) : AbstractButton(text, parent, true, false) {}
    Kind kind() const override { return Kind::CheckBox; }
};

// Options under one container exclude each other, as in the window.
class RadioButton : public AbstractButton {
    Q_OBJECT
public:
    explicit RadioButton(Widget *parent = nullptr) : AbstractButton(QString(), parent, true, true) {}
    explicit RadioButton(const QString &text, Widget *parent = nullptr) : AbstractButton(text, parent, true, true) {}
    Kind kind() const override { return Kind::RadioButton; }
};

class ComboBox : public Widget {
    Q_OBJECT
public:
    enum InsertPolicy { NoInsert, InsertAtBottom };
    explicit ComboBox(Widget *parent = nullptr) : Widget(parent) {}
    Kind kind() const override { return Kind::ComboBox; }

    void addItem(const QString &text);
    void addItems(const QStringList &texts);
    void clear();
    int count() const { return int(m_items.size()); }
    QString itemText(int i) const { return m_items.value(i); }
    const QStringList &items() const { return m_items; }
    int findText(const QString &text) const { return int(m_items.indexOf(text)); }

    int currentIndex() const { return m_index; }
    void setCurrentIndex(int i);
    // The chosen item's text, or on an editable combo the text in its edit line.
    QString currentText() const;
    void setCurrentText(const QString &text);
    void setEditText(const QString &text);
    bool isEditable() const { return m_editable; }
    void setEditable(bool on);
    void setInsertPolicy(InsertPolicy p) { m_policy = p; }
    InsertPolicy insertPolicy() const { return m_policy; }
    // The operator's choice in the window's list.
    void activate(int i);

signals:
    void currentIndexChanged(int index);
    void currentTextChanged(const QString &text);
    void editTextChanged(const QString &text);
    void activated(int index);

private:
    void setIndex(int i, bool announce);
    QStringList m_items;
    int m_index = -1;
    QString m_editText;
    bool m_editable = false;
    InsertPolicy m_policy = InsertAtBottom;
};

class GroupBox : public Widget {
    Q_OBJECT
public:
    explicit GroupBox(Widget *parent = nullptr) : Widget(parent) {}
    explicit GroupBox(const QString &title, Widget *parent = nullptr) : Widget(parent), m_title(title) {}
    Kind kind() const override { return Kind::GroupBox; }
    QString title() const { return m_title; }
    void setTitle(const QString &t);

private:
    QString m_title;
};

// ---------------------------------------------------------------------------------------------
// Layouts: rows, columns and grids of controls, as the window arranges them.

class LayoutItem {
public:
    enum class Kind { Widget, Layout, Stretch, Spacing };
    Kind kind = Kind::Widget;
    ui::Widget *w = nullptr;
    std::unique_ptr<Layout> layout;
    int stretch = 0;  // stretch factor, or the spacing in pixels
    int row = -1, column = -1, rowSpan = 1, columnSpan = 1; // grids only
    Qt::Alignment alignment{};
    ui::Widget *widget() const { return w; }
};

class Layout {
public:
    enum class Kind { HBox, VBox, Grid };
    explicit Layout(Kind kind, Widget *parent = nullptr);
    virtual ~Layout();
    Kind kind() const { return m_kind; }

    void addWidget(Widget *w, int stretch = 0, Qt::Alignment alignment = {});
    void addLayout(Layout *l, int stretch = 0);
    void addStretch(int stretch = 0);
    void addSpacing(int size);
    void setContentsMargins(int left, int top, int right, int bottom);
    void setSpacing(int s) { m_spacing = s; }
    int count() const { return int(m_items.size()); }
    // The place of a control among the items, or -1.
    int indexOf(const Widget *w) const;
    // Takes a control out of the layout (it stays its container's child).
    void removeWidget(Widget *w);

    // The container the layout arranges (once it is set on one or put in a layout that is).
    Widget *parentWidget() const { return m_owner; }
    const std::vector<LayoutItem> &items() const { return m_items; }
    bool hasMargins() const { return m_margins[0] >= 0; }
    const int *margins() const { return m_margins; }
    int spacing() const { return m_spacing; }

protected:
    LayoutItem &append(LayoutItem item);

private:
    friend class Widget;
    void adopt(Widget *owner);
    Kind m_kind;
    Widget *m_owner = nullptr;
    std::vector<LayoutItem> m_items;
    int m_margins[4] = {-1, -1, -1, -1};
    int m_spacing = -1;
};

class HBoxLayout : public Layout {
public:
    explicit HBoxLayout(Widget *parent = nullptr) : Layout(Kind::HBox, parent) {}
};

class VBoxLayout : public Layout {
public:
    explicit VBoxLayout(Widget *parent = nullptr) : Layout(Kind::VBox, parent) {}
};

class GridLayout : public Layout {
public:
    explicit GridLayout(Widget *parent = nullptr) : Layout(Kind::Grid, parent) {}
    using Layout::addLayout;
    using Layout::addWidget;
    void addWidget(Widget *w, int row, int column, Qt::Alignment alignment = {});
    void addWidget(Widget *w, int row, int column, int rowSpan, int columnSpan, Qt::Alignment alignment = {});
    void addLayout(Layout *l, int row, int column, int rowSpan = 1, int columnSpan = 1);
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    const LayoutItem *itemAtPosition(int row, int column) const;
    void getItemPosition(int index, int *row, int *column, int *rowSpan, int *columnSpan) const;

private:
    void place(LayoutItem &item, int row, int column, int rowSpan, int columnSpan);
    int m_rows = 0, m_columns = 0;
};

} // namespace qv::ui
