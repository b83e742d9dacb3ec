// holdDisabled: the window below stays disabled while any window holding it lives, however
// that window goes.
#include "core/windowguard.h"
#include <QDialog>
#include <QPointer>
#include "testmain.h"

using namespace qv;

class TestWindowGuard : public QObject {
    Q_OBJECT
private slots:
    void endings_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("closed") << "close";
        QTest::newRow("closed, deleted on close") << "close+delete";
        QTest::newRow("hidden") << "hide";
        QTest::newRow("deleted while shown") << "delete";
        QTest::newRow("dialog rejected (Esc)") << "reject";
    }
    void endings()
    {
        QFETCH(QString, ending);
        QWidget below;
        below.show();
        auto *w = new QDialog;
        QPointer<QDialog> guard(w);
        if (ending == "close+delete")
            w->setAttribute(Qt::WA_DeleteOnClose);
        holdDisabled(&below, w);
        w->show();
        QVERIFY(!below.isEnabled());
        if (ending.startsWith("close"))
            w->close();
        else if (ending == "hide")
            w->hide();
        else if (ending == "reject")
            w->reject();
        else
            delete w;
        QVERIFY(below.isEnabled());
        QCOMPARE(holdCount(&below), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(guard.isNull(), ending == "close+delete" || ending == "delete");
        delete guard.data();
    }

    // Two windows over one: enabled again only when the second goes.
    void twoHolders()
    {
        QWidget below;
        below.show();
        QWidget a, b;
        holdDisabled(&below, &a);
        holdDisabled(&below, &b);
        a.show();
        b.show();
        QCOMPARE(holdCount(&below), 2);
        a.close();
        QVERIFY(!below.isEnabled());
        b.close();
        QVERIFY(below.isEnabled());
    }

    // The window below may go first: the hold lets go of it and goes when the window closes,
    // leaving the window as it was; a null window below holds nothing.
    void belowGoesFirst()
    {
        auto *below = new QWidget;
        QWidget w;
        const QObjectList before = w.children();
        holdDisabled(below, &w);
        QCOMPARE(w.children().size(), before.size() + 1);
        QPointer<QObject> hold = w.children().last();
        w.show();
        QVERIFY(!below->isEnabled());
        delete below;
        QVERIFY(hold); // still there, with nothing below it any more
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(hold.isNull());
        QCOMPARE(w.children(), before);
        QVERIFY(w.isEnabled());
        holdDisabled(nullptr, &w); // nothing to hold: no effect
        QCOMPARE(w.children(), before);
        QCOMPARE(holdCount(nullptr), 0);
        // The window still holds a window below as any other does.
        QWidget other;
        holdDisabled(&other, &w);
        w.show();
        QVERIFY(!other.isEnabled());
        QCOMPARE(holdCount(&other), 1);
        w.close();
        QVERIFY(other.isEnabled());
        QCOMPARE(holdCount(&other), 0);
    }

    // Releasing a window's holds in code enables the window below at once and leaves the
    // window's other children alone.
    void releaseInCode()
    {
        QWidget below;
        QWidget window;
        auto *child = new QObject(&window);
        QPointer<QObject> guard(child);
        holdDisabled(&below, &window);
        holdDisabled(&below, &window);
        QVERIFY(!below.isEnabled());
        releaseHolds(&window);
        QVERIFY(below.isEnabled());
        QCOMPARE(holdCount(&below), 0);
        QVERIFY(!guard.isNull());
    }
};

QV_TEST_MAIN(TestWindowGuard)
#include "tst_windowguard.moc"
