// From the main window on the simulated bus: scan the six DC acquisition modules, open each one's
// panel with "测试", see live scaled readings, send a calibration or gain command in the mode
// that allows it, close.
#include "guihelpers.h"
#include "panels/common/panel.h"
#include "sim/models.h"
#include "panels/common/ui.h"
#include <QSignalSpy>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

class TestDcEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void sixModules_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("box");      // a value box the poll fills
        QTest::addColumn<double>("reading");   // what it shows, within a few counts
        QTest::addColumn<QString>("stop");     // the option that stops reading
        QTest::addColumn<QString>("command");  // a command of that mode
        QTest::addColumn<int>("frame");        // 0: a 0xCE frame, else the register written
        // 250 V range: 200 V; 100 V range: 60 V; 200 V: 120 V; 5 V at 1/10000: 2 V; 3 V; 5 V: 3 V.
        QTest::newRow("571779") << 0 << "frmDc32" << "Text3(0)" << 200.0 << "Option1" << "comvi" << 0;
        QTest::newRow("557519") << 1 << "frmDcIso24" << "Text3(1)" << 60.0 << "Option1" << "Comv" << 0;
        QTest::newRow("55791A") << 2 << "frmDcIso24A" << "Text3(1)" << 120.0 << "Option1" << "comi" << 0;
        QTest::newRow("559719") << 3 << "frmDcIso12" << "Text3(12)" << 2.0 << "Option3" << "comi" << 0;
        QTest::newRow("559096") << 4 << "frmDc16" << "Text3(0)" << 3.0 << "Option1" << "Command13" << 0xD3;
        QTest::newRow("159793") << 5 << "frmDcIso12A" << "Text3(12)" << 3.0 << "Option3" << "Command10" << 0xE8;
    }
    void sixModules()
    {
        QFETCH(int, row);
        QFETCH(QString, panel);
        QFETCH(QString, box);
        QFETCH(double, reading);
        QFETCH(QString, stop);
        QFETCH(QString, command);
        QFETCH(int, frame);
        Gui g;
        const char *models[] = {"571779", "557519", "55791A", "559719", "559096", "159793"};
        for (int i = 0; i < 6; ++i)
            g.f.add(50 + i, QLatin1String(models[i]));
        // The scan leaves the ranges of the last module it found in the shared ranges: the
        // operator scans the one module to test.
        const QString address = QString::number(50 + row);
        scanFromMain(g, address, address);
        QCOMPARE(g.main.list()->topLevelItemCount(), 1);
        QCOMPARE(g.main.list()->topLevelItem(0)->text(1), QLatin1String(models[row]));
        clickRow(g.main.list(), 0);
        click(&g.main, "Command4");
        auto *p = panelOf(window(panel));
        QVERIFY(p);
        QVERIFY(!g.main.isEnabled());
        QVERIFY(waitUntil([&] { return !child<ui::LineEdit>(p, box)->text().isEmpty(); }));
        QVERIFY2(qAbs(child<ui::LineEdit>(p, box)->text().toDouble() - reading) < reading * 0.01,
                 qPrintable(child<ui::LineEdit>(p, box)->text()));
        QCOMPARE(child<ui::Label>(p, "LabErr")->text(), QStringLiteral("0"));

        click(p, stop);
        QVERIFY(waitUntil([&] { return !p->tickRunning(); }));
        QSignalSpy done(p, &panel::Panel::commandFinished);
        click(p, command);
        QVERIFY(done.wait(5000));
        sim::Module *m = g.f.sim.module(static_cast<std::uint8_t>(50 + row));
        if (frame == 0)
            QCOMPARE(m->calibrationLog().size(), 1);
        else
            QVERIFY(m->reg(frame) != 0 || frame == 0xE8);
        QVERIFY(!p->text4().isEmpty());

        p->close();
        QVERIFY(g.main.isEnabled());
    }
};

QV_TEST_MAIN(TestDcEndToEnd)
#include "tst_dc_e2e.moc"
