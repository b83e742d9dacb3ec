#pragma once
#include <QString>
#include <QStringList>

namespace qv::panel {
class Panel;
}

namespace qv::automation {

// The one place where a script's steps touch a panel's controls by name: what kind a control
// is, whether the operator could use it now, typing into a box, choosing an entry or an option,
// and a click. Everything else a script does goes through the panel and its model.
enum class ControlKind {
    Missing, // no control of that name
    Button,  // a push button: pressed
    Option,  // an option (radio) button: selected
    Check,   // a check box or another checkable button: ticked or unticked
    Box,     // a box the operator types into
    Combo,   // a list to choose from (typed into when editable)
    Other    // a label, a value box, a frame: nothing to set or press
};
ControlKind kindOf(const panel::Panel *p, const QString &name);

// The operator could use it now: enabled (its frame too) and not hidden in the window.
bool usable(const panel::Panel *p, const QString &name);
bool checked(const panel::Panel *p, const QString &name);

// Sets an input as the operator would: types the text into a box (an empty text empties it),
// picks a combo's entry by its text (or types it into an editable combo), and for an option or a
// check box "1" selects or ticks it and "0" unticks it (a click when it changes). Returns why it
// cannot be done, or an empty string.
QString setInput(panel::Panel *p, const QString &name, const QString &text);

// Clicks the control (a button, an option or a check box) as the operator does.
void click(panel::Panel *p, const QString &name);

// The names of the window's controls, as dump lists them.
QStringList controlNames(const panel::Panel *p);

} // namespace qv::automation
