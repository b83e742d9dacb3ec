#include "bus/bus.h"
#include "bus/frame.h"
#include "fixture.h"
#include <QtTest>
#include <qcoro/qcorotask.h>

using namespace qv;
using namespace qv::test;

class TestBus : public QObject {
    Q_OBJECT
private slots:
    void identityRead()
    {
        SimFixture f;
        f.add(7, "566079");
        QVERIFY(f.bus.open());
        const Reply r = QCoro::waitFor(f.bus.exchange({.frame = frame::readHolding(7, 0x50, 8), .discard = false, .await = 21}));
        QVERIFY(r.ok);
        QCOMPARE(r.size(), 21);
        QCOMPARE(int(r.bytes[4]), 7);
    }
};

QTEST_GUILESS_MAIN(TestBus)
#include "tst_bus.moc"
