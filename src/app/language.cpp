/*
 * Chooses, stores and installs the user-interface language. The choice lives in QSettings under
 * the application's organization and name, so those must be set before savedLanguage or
 * saveLanguage run. installLanguage replaces the translators a previous call installed, tracked in
 * a module-level list, and records the language that installedLanguage reports.
 */
#include "app/language.h"
#include "base/tr.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QSettings>
#include <QTranslator>

namespace qv {
namespace {

const char kKey[] = "ui/language";

// Guarded pointers: a translator already deleted with its parent application reads as null here
// and is skipped.
QList<QPointer<QTranslator>> &installed()
{
    static QList<QPointer<QTranslator>> l;
    return l;
}

Language g_installed = Language::Chinese;

QSettings store() { return QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName()); }

} // namespace

Language languageForLocale(const QString &name)
{
    // Prefix test only: "en_US.UTF-8" and "EN" give English; "C", "POSIX", "zh_CN" and "" give
    // Chinese.
    return name.startsWith(QLatin1String("en"), Qt::CaseInsensitive) ? Language::English : Language::Chinese;
}

bool parseLanguage(const QString &text, Language *l)
{
    // Trimmed and lowercased first, so " EN_us " is English. "en-US" matches nothing and returns
    // false with *l left untouched, which callers rely on to keep a default.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("en") || t.startsWith(QLatin1String("en_")) || t == QLatin1String("english")) {
        *l = Language::English;
        return true;
    }
    if (t == QLatin1String("zh") || t.startsWith(QLatin1String("zh_")) || t == QLatin1String("cn")
        || t == QLatin1String("chinese")) {
        *l = Language::Chinese;
        return true;
    }
    return false;
}

QString languageCode(Language l) { return l == Language::English ? QStringLiteral("en") : QStringLiteral("zh_CN"); }

Language savedLanguage()
{
    Language l;
    if (parseLanguage(store().value(QLatin1String(kKey)).toString(), &l))
        return l;
    // QLocale::system() says "C" for LANG=C and POSIX; its name is "en_US" only for English.
    const QLocale sys = QLocale::system();
    return sys.language() == QLocale::English ? Language::English : Language::Chinese;
}

void saveLanguage(Language l) { store().setValue(QLatin1String(kKey), languageCode(l)); }

bool loadEnglish(QTranslator &t) { return t.load(QStringLiteral(":/i18n/qvbench_en.qm")); }

bool installLanguage(Language l)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    for (const QPointer<QTranslator> &t : std::as_const(installed()))
        if (t) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    installed().clear();
    // Recorded before loading, so installedLanguage reports the requested language even when its
    // translation failed to load.
    g_installed = l;
    bool ok = false;
    if (l == Language::English) {
        auto *t = new QTranslator(app);
        ok = loadEnglish(*t) && QCoreApplication::installTranslator(t);
        if (ok)
            installed().append(t);
        else
            delete t;
        translationIndex = ok ? 1 : 0;
        return ok;
    }
    translationIndex = 0;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &catalog : {QStringLiteral("qtbase"), QStringLiteral("qtserialport")}) {
        auto *t = new QTranslator(app);
        if (t->load(catalog + QStringLiteral("_zh_CN"), dir) && QCoreApplication::installTranslator(t)) {
            installed().append(t);
            // Only qtbase decides the result; a missing qtserialport catalog is skipped without
            // failing the call.
            ok = ok || catalog == QLatin1String("qtbase");
        } else {
            delete t;
        }
    }
    return ok;
}

Language installedLanguage() { return g_installed; }

} // namespace qv
