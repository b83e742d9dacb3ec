#pragma once

class QWidget;

namespace qv {

// Keeps `below` (the main window) disabled while `window` lives: disables it now and enables
// it again when `window` is closed, hidden or destroyed, however that happens (its own
// buttons, the window frame, Esc, deletion). Several windows may hold the same window below;
// it is enabled again when the last of them is gone. Either pointer may be null (nothing
// happens then).
void holdDisabled(QWidget *below, QWidget *window);

// Releases at once every hold `window` has (a window closing in code, before it is destroyed).
void releaseHolds(QWidget *window);

// How many windows hold `below` disabled now.
int holdCount(const QWidget *below);

} // namespace qv
