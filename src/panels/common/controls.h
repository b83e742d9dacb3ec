#pragma once
#include "panels/common/ui.h"
#include "panels/common/description.h"
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

namespace qv::panel {

// The named controls of one window, with the mode that switches each of them. A name is taken
// once: a second control under a name already taken is refused (the first stays, the name is
// listed in duplicates()).
class ControlMap {
public:
    bool add(ui::Widget *w, std::optional<Mode> mode = std::nullopt);
    ui::Widget *get(const QString &name) const { return m_controls.value(name); }
    template <class T> T *find(const QString &name) const
    {
        static_assert(std::is_base_of_v<ui::Widget, T>, "a panel's controls are ui:: controls, not widgets");
        return qobject_cast<T *>(get(name));
    }
    const QStringList &duplicates() const { return m_duplicates; }

    void setMode(const QString &name, Mode mode) { m_modes.insert(name, mode); }
    // Load: every switched control disabled but the Always ones.
    void applyLoad();
    // A mode change: Debug controls follow !reading, Reading controls follow reading.
    void applyMode(bool reading);
    // Whether the mode leaves the control enabled; nullopt for a control no mode switches (or
    // the window's own code does).
    std::optional<bool> enabledIn(const QString &name, bool reading) const;

    // Called with every control taken (the view binds the operator's inputs to the model).
    std::function<void(ui::Widget *)> onAdd;

private:
    QHash<QString, ui::Widget *> m_controls;
    QHash<QString, Mode> m_modes;
    QStringList m_duplicates;
};

// Text colour of a box or label, set only when it differs (a palette change re-polishes).
void setTextColor(ui::Widget *w, const QColor &color);
QColor textColor(const ui::Widget *w);
// Text of a line edit or label, set only when it differs.
void setBoxText(ui::Widget *w, const QString &text);
QString boxText(const ui::Widget *w);

} // namespace qv::panel
