// holdDisabled: the window below stays disabled while any window holding it lives, however
// that window goes.
#include "core/windowguard.h"
#include <QDialog>
#include <QPointer>
#include <QtTest>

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

    // The window below may go first; nothing is touched afterwards.
    void belowGoesFirst()
    {
        auto *below = new QWidget;
        QWidget w;
        holdDisabled(below, &w);
        w.show();
        delete below;
        w.close();
        holdDisabled(nullptr, &w); // nothing to hold: no effect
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

QTEST_MAIN(TestWindowGuard)
#include "tst_windowguard.moc"
