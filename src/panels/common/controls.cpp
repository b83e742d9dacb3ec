/*
 * Keeps every registered widget by object name and, for widgets given one, a Mode that decides
 * when the widget may be enabled. applyLoad enables only Always widgets at load. applyMode
 * switches Debug and Reading widgets with the reading flag and disables Never ones. enabledIn
 * answers the same question for one name. The helpers read and write the text or text colour of
 * line edits and labels uniformly.
 */
#include "panels/common/controls.h"
#include "panels/common/ui.h"
#include <QtDebug>

namespace qv::panel {

bool ControlMap::add(ui::Widget *w, std::optional<Mode> mode)
{
    const QString name = w->objectName();
    // The first widget under a name keeps it; later ones are logged, listed in m_duplicates and
    // refused.
    if (m_controls.contains(name)) {
        qWarning("control %s built twice; the second is refused", qPrintable(name));
        m_duplicates.append(name);
        return false;
    }
    m_controls.insert(name, w);
    if (mode)
        m_modes.insert(name, *mode);
    // onAdd is called only for widgets that were accepted.
    if (onAdd)
        onAdd(w);
    return true;
}

void ControlMap::applyLoad()
{
    for (auto it = m_modes.cbegin(); it != m_modes.cend(); ++it)
        if (ui::Widget *w = get(it.key()))
            w->setEnabled(it.value() == Mode::Always);
}

void ControlMap::applyMode(bool reading)
{
    for (auto it = m_modes.cbegin(); it != m_modes.cend(); ++it) {
        ui::Widget *w = get(it.key());
        if (!w)
            continue;
        switch (it.value()) {
        case Mode::Debug: w->setEnabled(!reading); break;
        case Mode::Reading: w->setEnabled(reading); break;
        case Mode::Never: w->setEnabled(false); break;
        case Mode::Always: break;
        }
    }
}

std::optional<bool> ControlMap::enabledIn(const QString &name, bool reading) const
{
    const auto it = m_modes.constFind(name);
    if (it == m_modes.cend())
        return std::nullopt;
    switch (it.value()) {
    case Mode::Debug: return !reading;
    case Mode::Reading: return reading;
    case Mode::Never: return std::nullopt; // the window's own code switches it
    case Mode::Always: return true;
    }
    return std::nullopt;
}

QColor textColor(const ui::Widget *w)
{
    const QColor c = w->textColor();
    // An invalid colour reads as black.
    return c.isValid() ? c : QColor(0, 0, 0);
}

void setTextColor(ui::Widget *w, const QColor &color) { w->setTextColor(color); }

void setBoxText(ui::Widget *w, const QString &text)
{
    // Widgets other than line edits and labels are ignored here, and boxText returns an empty
    // string for them.
    if (auto *e = qobject_cast<ui::LineEdit *>(w))
        e->setText(text);
    else if (auto *l = qobject_cast<ui::Label *>(w))
        l->setText(text);
}

QString boxText(const ui::Widget *w)
{
    if (auto *e = qobject_cast<const ui::LineEdit *>(w))
        return e->text();
    if (auto *l = qobject_cast<const ui::Label *>(w))
        return l->text();
    return {};
}

} // namespace qv::panel
