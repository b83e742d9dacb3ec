#pragma once
// Small helpers for the window tests: find windows and controls by their names, click them.
#include "app/mainwindow.h"
#include "fixture.h"
#include "panels/common/panel.h"
#include "panels/common/window.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

namespace qv::test {

// The visible top-level window of that name, or nullptr.
inline QWidget *window(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

template <class T = QWidget> T *child(QWidget *w, const QString &name)
{
    return w ? w->findChild<T *>(name) : nullptr;
}

// A panel's control (not its widget) by name.
template <class T = ui::Widget> T *child(ui::Widget *w, const QString &name)
{
    static_assert(std::is_base_of_v<ui::Widget, T>, "a panel's controls are ui:: controls, not widgets");
    return w ? w->findChild<T *>(name) : nullptr;
}

// The panel a window shows, or nullptr.
inline panel::Panel *panelOf(QWidget *window)
{
    auto *w = qobject_cast<panel::PanelWindow *>(window);
    return w ? &w->panel() : nullptr;
}

inline void click(QWidget *w, const QString &button)
{
    auto *b = child<QAbstractButton>(w, button);
    QVERIFY2(b, qPrintable(QStringLiteral("no button %1").arg(button)));
    QVERIFY2(b->isEnabled(), qPrintable(QStringLiteral("button %1 is disabled").arg(button)));
    b->click();
}

// Clicks a panel's button (its control, as the window's click does).
inline void click(ui::Widget *w, const QString &button)
{
    auto *b = child<ui::AbstractButton>(w, button);
    QVERIFY2(b, qPrintable(QStringLiteral("no button %1").arg(button)));
    QVERIFY2(b->isEnabled(), qPrintable(QStringLiteral("button %1 is disabled").arg(button)));
    b->click();
}

// Closes and deletes every top-level window but `keep` (also prepared, hidden ones), and waits
// until they are gone.
inline void closeOthers(QWidget *keep = nullptr)
{
    QList<QPointer<QWidget>> closing;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != keep && !w->parent() && w->objectName().size() > 0) {
            closing << w;
            w->close();
            w->deleteLater();
        }
    waitUntil([&] {
        for (const auto &w : closing)
            if (w)
                return false;
        return true;
    });
}

// Clicks a row of a module list as the operator would.
inline void clickRow(QTreeWidget *lv, int row)
{
    const QRect r = lv->visualItemRect(lv->topLevelItem(row));
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, r.center());
}

inline QStringList rowTexts(QTreeWidget *lv, int row)
{
    QStringList t;
    for (int c = 0; c < 4; ++c)
        t << lv->topLevelItem(row)->text(c);
    return t;
}

// A main window on a simulated bus, shown; every other window goes when the test ends.
struct Gui {
    explicit Gui(double scale = 0.01) : f(scale)
    {
        f.ctx.mainWindow = &main;
        main.show();
    }
    ~Gui() { closeOthers(&main); }
    SimFixture f;
    MainWindow main{f.ctx};
};

// Scans FROM..TO from the main window's search button and waits for the scan window to close.
inline void scanFromMain(Gui &g, const QString &from, const QString &to)
{
    click(&g.main, "Command1");
    QWidget *search = window("frmSearch");
    QVERIFY(search);
    search->findChild<QLineEdit *>("Text2")->setText(from);
    search->findChild<QLineEdit *>("Text1")->setText(to);
    click(search, "OK");
    QVERIFY(waitUntil([] { return !window("frmSearching"); }, 10000));
}

} // namespace qv::test
