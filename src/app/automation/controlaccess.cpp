/*
 * Gives automation access to a panel's named controls: it sorts each control by kind, checks
 * whether it can be used, and sets values or clicks through the widgets' own edit, activate and
 * click methods. setInput acts according to kindOf, so a control's kind decides which text it
 * accepts. Failures come back as translated messages rather than as errors.
 */
#include "app/automation/controlaccess.h"
#include "base/tr.h"
#include "panels/common/panel.h"
#include "panels/common/ui.h"

namespace qv::automation {

ControlKind kindOf(const panel::Panel *p, const QString &name)
{
    ui::Widget *w = p->control(name);
    if (!w)
        return ControlKind::Missing;
    // Radio buttons are tested before checkability, so they report Option rather than Check.
    if (auto *b = qobject_cast<ui::AbstractButton *>(w)) {
        if (qobject_cast<ui::RadioButton *>(b))
            return ControlKind::Option;
        if (b->isCheckable())
            return ControlKind::Check;
        return ControlKind::Button;
    }
    if (auto *e = qobject_cast<ui::LineEdit *>(w))
        return e->isReadOnly() || p->model().readingIndex(name) >= 0 ? ControlKind::Other : ControlKind::Box;
    if (qobject_cast<ui::ComboBox *>(w))
        return ControlKind::Combo;
    return ControlKind::Other;
}

bool usable(const panel::Panel *p, const QString &name)
{
    const ui::Widget *w = p->control(name);
    // Visibility is judged relative to the panel, so a control on a hidden page is unusable even
    // while the panel itself is not shown; the panel counts as visible to itself.
    return w && w->isEnabled() && (w == p || w->isVisibleTo(p));
}

bool checked(const panel::Panel *p, const QString &name)
{
    auto *b = qobject_cast<ui::AbstractButton *>(p->control(name));
    return b && b->isChecked();
}

// Returns an empty string on success. A combo activates an exact item match; other text is
// accepted only by an editable combo.
QString setInput(panel::Panel *p, const QString &name, const QString &text)
{
    ui::Widget *w = p->control(name);
    switch (kindOf(p, name)) {
    case ControlKind::Box: {
        static_cast<ui::LineEdit *>(w)->edit(text);
        return {};
    }
    case ControlKind::Combo: {
        auto *c = static_cast<ui::ComboBox *>(w);
        if (const int at = c->findText(text); at >= 0)
            c->activate(at);
        else if (c->isEditable())
            c->setEditText(text);
        else
            return QvTr::tr("“%1”中没有“%2”这一项").arg(name, text);
        return {};
    }
    case ControlKind::Option:
    case ControlKind::Check: {
        auto *b = static_cast<ui::AbstractButton *>(w);
        if (text != QLatin1String("1") && text != QLatin1String("0"))
            return QvTr::tr("“%1”应设为 1（选中）或 0（不选）").arg(name);
        const bool on = text == QLatin1String("1");
        // A checked radio button cannot be unset directly; one must select another button in its
        // group.
        if (!on && qobject_cast<ui::RadioButton *>(b) && b->isChecked())
            return QvTr::tr("选项“%1”只能通过选中同组的另一个选项取消").arg(name);
        // Clicks only when the state differs, so setting "1" on a checked box does nothing.
        if (b->isChecked() != on)
            b->click();
        return {};
    }
    case ControlKind::Missing: return QvTr::tr("测试窗口中没有控件“%1”").arg(name);
    case ControlKind::Button:
    case ControlKind::Other: break;
    }
    return QvTr::tr("控件“%1”不是输入框、选择框、选项或复选框").arg(name);
}

void click(panel::Panel *p, const QString &name)
{
    // Names that are missing or that are not buttons are ignored silently.
    if (auto *b = qobject_cast<ui::AbstractButton *>(p->control(name)))
        b->click();
}

QStringList controlNames(const panel::Panel *p)
{
    QStringList names;
    for (const ui::Widget *w : p->findChildren<ui::Widget *>()) {
        const QString n = w->objectName();
        // Only widgets whose name resolves back to themselves are listed, which leaves out unnamed
        // widgets and any widget shadowed by another with the same name.
        if (!n.isEmpty() && p->control(n) == w)
            names.append(n);
    }
    return names;
}

} // namespace qv::automation
