#pragma once
#include <QString>

class QTranslator;

namespace qv {

// The language of the user interface. The texts are written in Chinese; English comes from the
// translation i18n/qvbench_en.ts, built into the program.
enum class Language { Chinese, English };

// The operator's choice kept in the settings (key "ui/language": "zh_CN" or "en"), or else the
// system's: an English locale speaks English, any other (C/POSIX included) Chinese.
Language savedLanguage();
void saveLanguage(Language l);
// The language a locale name such as "en_US.UTF-8", "C" or "zh_CN" asks for.
Language languageForLocale(const QString &name);
// "zh"/"zh_CN"/"cn" or "en"/"en_US"...; false for anything else.
bool parseLanguage(const QString &text, Language *l);
QString languageCode(Language l); // "zh_CN", "en"

// Installs the translators of `l` into the running application, replacing those a previous call
// installed: Chinese loads Qt's own zh_CN catalogs (standard buttons, the command-line parser,
// the serial port's errors), English loads the tool's English translation (Qt's own texts are
// English already). Windows created afterwards speak the language. Returns false when the
// translation could not be loaded (the source texts are shown then).
bool installLanguage(Language l);
Language installedLanguage();

// Loads the tool's English translation into `t` (the tests use it without the rest).
bool loadEnglish(QTranslator &t);

} // namespace qv
