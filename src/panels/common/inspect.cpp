/*
 * Lists the state of every named control under a root widget. For each control it gives the name,
 * whether it is enabled, the text that belongs to its kind and the text colour as "#rrggbb".
 * Controls with no object name and container widgets are left out. The result depends only on the
 * widgets as they stand.
 */
#include "panels/common/inspect.h"

namespace qv::panel {

QList<ControlState> controlStates(const ui::Widget *root)
{
    QList<ControlState> out;
    const auto hex = [](const QColor &c) { return c.name(QColor::HexRgb); };
    for (ui::Widget *w : root->findChildren<ui::Widget *>()) {
        const QString name = w->objectName();
        // Unnamed widgets cannot be matched by name, so they are skipped.
        if (name.isEmpty())
            continue;
        ControlState s;
        s.name = name;
        s.enabled = w->isEnabled();
        switch (w->kind()) {
        // This continue leaves the loop body, so containers are never appended.
        case ui::Widget::Kind::Container: continue;
        case ui::Widget::Kind::LineEdit: s.text = static_cast<ui::LineEdit *>(w)->text(); break;
        case ui::Widget::Kind::PlainTextEdit: s.text = static_cast<ui::PlainTextEdit *>(w)->toPlainText(); break;
        case ui::Widget::Kind::ComboBox: s.text = static_cast<ui::ComboBox *>(w)->currentText(); break;
        case ui::Widget::Kind::PushButton:
        case ui::Widget::Kind::CheckBox:
        case ui::Widget::Kind::RadioButton: s.text = static_cast<ui::AbstractButton *>(w)->text(); break;
        case ui::Widget::Kind::GroupBox: s.text = static_cast<ui::GroupBox *>(w)->title(); break;
        case ui::Widget::Kind::Label: s.text = static_cast<ui::Label *>(w)->text(); break;
        }
        // The colour the window shows: black, grey while disabled, unless the panel chose one
        // (a button's caption keeps the window's own).
        const bool own = w->textColor().isValid() && w->kind() != ui::Widget::Kind::PushButton;
        // A disabled control with no colour of its own is reported as the grey "#bebebe".
        s.color = own ? hex(w->textColor()) : (s.enabled ? QStringLiteral("#000000") : QStringLiteral("#bebebe"));
        out.append(s);
    }
    return out;
}

} // namespace qv::panel
