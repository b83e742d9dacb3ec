/*
 * Adds a bilingual, mutually exclusive language menu to the main window. Choosing an entry stores
 * it, installs its translators and tells the operator, through ctx's prompter, when the change
 * takes effect.
 */
#include "app/languagemenu.h"
#include "app/language.h"
#include "core/context.h"
#include "core/prompter.h"
#include "base/tr.h"
#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace qv {

QMenu *addLanguageMenu(QMainWindow &window, Context &ctx)
{
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("语言/Language")); // i18n: keep
    menu->setObjectName(QStringLiteral("qvLanguage"));
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    const struct {
        Language language;
        const char *name;
        QString text;
    } entries[] = {{Language::Chinese, "qvLanguageZh", QStringLiteral("中文")}, // i18n: keep
                   {Language::English, "qvLanguageEn", QStringLiteral("English")}};
    for (const auto &e : entries) {
        QAction *a = menu->addAction(e.text);
        a->setObjectName(QString::fromLatin1(e.name));
        a->setCheckable(true);
        // Ticked from the installed language, not the saved one, so a --lang override shows here.
        a->setChecked(installedLanguage() == e.language);
        group->addAction(a);
        const Language l = e.language;
        // The lambda holds window and ctx by reference, so both must outlive the action. Picking
        // the language already installed does nothing, not even the message.
        QObject::connect(a, &QAction::triggered, &window, [&window, &ctx, l] {
            if (l == installedLanguage())
                return;
            saveLanguage(l);
            installLanguage(l);
            ctx.prompter->info(&window, QvTr::tr("语言"),
                               QvTr::tr("新打开的窗口立即使用所选语言，已打开的窗口在程序重新启动后切换。"));
        });
    }
    return menu;
}

} // namespace qv
