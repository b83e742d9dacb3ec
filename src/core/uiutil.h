#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QWidget;

namespace qv {

// Simplified Chinese font families, most wanted first.
QStringList chineseFontCandidates();
// Picks the first installed candidate, makes it the application font (and the substitute for
// the generic families) so Chinese text never falls back to boxes or Japanese glyph forms.
// Returns the family chosen, or an empty string when none is installed.
QString applyChineseFont();

// Places a top-level window wholly on the available area of its screen (the primary screen
// before it is shown): shrunk to fit if it is larger, then centred.
void centreOnScreen(QWidget *w);
// Shows a modeless window above another one without making it its child, so that disabling
// the window below does not disable this one.
void showOver(QWidget *w, QWidget *below);

// The keys of a dialog that is not a QDialog: Enter presses the focused push button, or else
// the button `accept` returns (nothing when it returns null or a disabled button); Esc
// presses `cancel`, or closes the window when `cancel` is null.
void dialogKeys(QWidget *window, std::function<QAbstractButton *()> accept, QAbstractButton *cancel);

} // namespace qv
