#include "core/uiutil.h"
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace qv {

QStringList chineseFontCandidates()
{
    return {QStringLiteral("Noto Sans CJK SC"),   QStringLiteral("Source Han Sans SC"),
            QStringLiteral("Microsoft YaHei"),    QStringLiteral("SimSun"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei")};
}

QString applyChineseFont()
{
    const QStringList installed = QFontDatabase::families();
    QString chosen;
    for (const QString &c : chineseFontCandidates())
        if (installed.contains(c, Qt::CaseInsensitive)) {
            chosen = c;
            break;
        }
    if (chosen.isEmpty())
        return {};
    QFont f = QApplication::font();
    f.setFamilies({chosen});
    QApplication::setFont(f);
    // Text set in a generic family (or one of the Windows Chinese families where they are
    // missing) resolves to the chosen Simplified Chinese family instead of a Japanese one.
    for (const char *generic : {"Sans Serif", "sans-serif", "Sans", "SimSun", "Microsoft YaHei", "MS Shell Dlg 2"}) {
        const QString g = QString::fromLatin1(generic);
        if (g != chosen && !installed.contains(g, Qt::CaseInsensitive))
            QFont::insertSubstitution(g, chosen);
    }
    return chosen;
}

void centreOnScreen(QWidget *w)
{
    QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect avail = s->availableGeometry();
    const QSize size = w->frameGeometry().size().isValid() ? w->frameGeometry().size() : w->sizeHint();
    w->move(avail.center() - QPoint(size.width() / 2, size.height() / 2));
}

void showOver(QWidget *w, QWidget *below)
{
    if (below && below->isWindow()) {
        below->winId();
        w->winId();
        if (below->windowHandle() && w->windowHandle())
            w->windowHandle()->setTransientParent(below->windowHandle());
    }
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace qv
