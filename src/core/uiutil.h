#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace qv {

// Simplified Chinese font families, most wanted first.
QStringList chineseFontCandidates();
// Picks the first installed candidate, makes it the application font (and the substitute for
// the generic families) so Chinese text never falls back to boxes or Japanese glyph forms.
// Returns the family chosen, or an empty string when none is installed.
QString applyChineseFont();

// Centres a top-level window on the screen it is on (or the primary screen).
void centreOnScreen(QWidget *w);
// Shows a modeless window above another one without making it its child, so that disabling
// the window below does not disable this one.
void showOver(QWidget *w, QWidget *below);

} // namespace qv
