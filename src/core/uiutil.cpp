/*
 * Small helpers shared by the windows: choosing a Chinese font for the whole application, fitting
 * and centring a top-level window on its screen, showing a window above another without parenting
 * it, and wiring Enter and Esc for a plain widget used as a dialog. None keeps state of its own
 * beyond the font, substitutions and shortcuts it installs.
 */
#include "core/uiutil.h"
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QScreen>
#include <QWidget>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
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
    // Candidates are tried in list order, and each is matched against the installed families
    // without regard to case.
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
        // A name is substituted only when it is not installed itself and is not the chosen family,
        // so an installed family keeps its own glyphs.
        if (g != chosen && !installed.contains(g, Qt::CaseInsensitive))
            QFont::insertSubstitution(g, chosen);
    }
    return chosen;
}

void centreOnScreen(QWidget *w)
{
    // A widget may have no screen before it is shown, so the primary screen stands in; with
    // neither, nothing is moved.
    QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect avail = s->availableGeometry();
    // The frame around the client area: known once the window is shown, otherwise allow for a
    // usual title bar and border.
    const QMargins frame = w->isVisible() ? QMargins(w->geometry().left() - w->frameGeometry().left(),
                                                     w->geometry().top() - w->frameGeometry().top(),
                                                     w->frameGeometry().right() - w->geometry().right(),
                                                     w->frameGeometry().bottom() - w->geometry().bottom())
                                          : QMargins(8, 31, 8, 8);
    // A window already resized in code keeps that size as the start; otherwise its size hint is
    // used.
    QSize size = w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
    const QSize room(avail.width() - frame.left() - frame.right(), avail.height() - frame.top() - frame.bottom());
    // The minimum size wins over the room, so a window whose minimum exceeds the screen area stays
    // larger, and the max(0, ...) below then puts it at the area's top-left.
    size = size.boundedTo(room).expandedTo(w->minimumSize());
    w->resize(size);
    const QSize outer = w->size().grownBy(frame);
    // With a 1920-wide area and an 800-wide client in the assumed frame, the outer width is 816
    // and x is 552.
    const int x = avail.left() + std::max(0, (avail.width() - outer.width()) / 2);
    const int y = avail.top() + std::max(0, (avail.height() - outer.height()) / 2);
    w->move(x, y); // the position of a window is that of its frame
}

void showOver(QWidget *w, QWidget *below)
{
    if (below && below->isWindow()) {
        // winId() makes native windows exist, so windowHandle() is non-null and the transient
        // parent can be set.
        below->winId();
        w->winId();
        if (below->windowHandle() && w->windowHandle())
            w->windowHandle()->setTransientParent(below->windowHandle());
    }
    w->show();
    w->raise();
    w->activateWindow();
}

void dialogKeys(QWidget *window, std::function<QAbstractButton *()> accept, QAbstractButton *cancel)
{
    auto enter = [window, accept] {
        // A focused push button of this window takes Enter and ends it there; if that button is
        // disabled, nothing is pressed.
        if (auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
            focused && focused->window() == window) {
            if (focused->isEnabled())
                focused->click();
            return;
        }
        if (QAbstractButton *b = accept ? accept() : nullptr; b && b->isEnabled() && b->isVisible())
            b->click();
    };
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *s = new QShortcut(key, window);
        QObject::connect(s, &QShortcut::activated, window, enter);
    }
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    // The cancel button is watched through a QPointer, so a button deleted after setup counts as
    // none and Esc then closes the window; a disabled cancel button leaves Esc doing nothing.
    QObject::connect(esc, &QShortcut::activated, window, [window, cancel = QPointer<QAbstractButton>(cancel)] {
        if (cancel && cancel->isEnabled())
            cancel->click();
        else if (!cancel)
            window->close();
    });
}

} // namespace qv
