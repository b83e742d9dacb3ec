#pragma once

namespace qv {
struct Context;

// Chooses Qt's own event loop over the GLib one, before the application object exists: every
// poll tick turns the loop several times (the reply, the read's extra turn, the repaint), and
// a GLib turn costs a good deal more CPU; the tool needs nothing of GLib's. An operator who sets
// QT_NO_GLIB keeps their choice.
void chooseEventLoop();

// Loads Qt's own Simplified Chinese translations into the running application, so that the
// standard buttons (确定, 取消, 重试, ...), the command-line parser and the serial port's errors
// speak the tool's language. The translators belong to the application object. Returns false
// when there is no application yet or Qt's base translation is not installed (Qt then speaks
// English; the tool's own texts are Chinese in any case).
bool installQtTranslations();

// Opens the chosen port at start so that a port that cannot be opened is told at once, in a box
// over the main window, rather than first at the scan. A port that opens stays open for the scan.
// Returns whether the port is open.
bool openPortAtStart(Context &ctx);

} // namespace qv
