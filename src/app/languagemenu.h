#pragma once

class QMainWindow;
class QMenu;

namespace qv {
struct Context;

// The menu "语言/Language" (objectName "qvLanguage") of the main window: 中文 and English,
// checkable, the one in force ticked. Its title and entries read alike in both languages, so an
// operator who cannot read the current one still finds theirs. A choice is kept in the settings
// and takes effect at once for the windows opened afterwards; the windows already open (the main
// window among them) change at the next start, which a message says.
QMenu *addLanguageMenu(QMainWindow &window, Context &ctx);

} // namespace qv
