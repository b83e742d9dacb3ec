// From the main window on the simulated bus: scan the power and alarm AC modules, open each
// one's panel with "测试", see live scaled readings, run a command of its mode, close.
#include "guihelpers.h"
#include "core/session.h"
#include "panels/common/panel.h"
#include "sim/models.h"
#include "panels/common/ui.h"
#include <QSignalSpy>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

// Drives the main window against simulated modules to check each AC power or alarm panel end to
// end. Five modules at addresses 41 to 45 are scanned, and one row is opened with Command4. Its
// value box must fill with a reading near the expected one, a debug-mode calibration command must
// finish and reach the simulator, and closing the panel must give the main window back. Each data
// row supplies the list row, panel, box, reading and command.
class TestAcPowerEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void fiveModules_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("box");     // a value box the poll fills
        QTest::addColumn<double>("reading");  // what it shows, within a few counts
        QTest::addColumn<QString>("command"); // a calibration button of debug mode
        // Readings must fall within 0.3%: 476.375 accepts about 474.95 to 477.80.
        QTest::newRow("56621H") << 0 << "frmAc8" << "Text3(11)" << 476.375 << "Comv";
        QTest::newRow("569099") << 1 << "frmAc16" << "Text3(1)" << 220.0 << "comzbzj";
        QTest::newRow("566091") << 2 << "frmAc6Harmonic" << "Text3(15)" << 1429.125 << "comzbzj";
        QTest::newRow("566021") << 3 << "frmAlarm6" << "Text3(0)" << 50.0 << "comi";
        QTest::newRow("H56750") << 4 << "frmAlarm24" << "Text3(1)" << 6100.0 << "Comv";
    }
    void fiveModules()
    {
        QFETCH(int, row);
        QFETCH(QString, panel);
        QFETCH(QString, box);
        QFETCH(double, reading);
        QFETCH(QString, command);
        Gui g;
        // The modules are added in this order, so list row i is address 41+i, which the
        // calibrationLog check relies on.
        const char *models[] = {"56621H", "569099", "566091", "566021", "H56750"};
        for (int i = 0; i < 5; ++i)
            g.f.add(41 + i, QLatin1String(models[i]));
        scanFromMain(g, "41", "45");
        QCOMPARE(g.main.list()->topLevelItemCount(), 5);
        clickRow(g.main.list(), row);
        click(&g.main, "Command4");
        auto *p = panelOf(window(panel));
        QVERIFY(p);
        // The main window stays disabled while the panel is open.
        QVERIFY(!g.main.isEnabled());
        QVERIFY(waitUntil([&] { return !child<ui::LineEdit>(p, box)->text().isEmpty(); }));
        QVERIFY2(qAbs(QString(child<ui::LineEdit>(p, box)->text()).remove(QLatin1Char('+')).toDouble() - reading) < reading * 0.003,
                 qPrintable(child<ui::LineEdit>(p, box)->text()));
        // Panels without a LabErr label prove communication through their Label3(5) text instead.
        if (auto *errors = p->findChild<ui::Label *>(QStringLiteral("LabErr")))
            QCOMPARE(errors->text(), QStringLiteral("0"));
        else
            QVERIFY(waitUntil([&] { return child<ui::Label>(p, "Label3(5)")->text() == QStringLiteral("通讯正常!"); }));

        click(p, "Option1");
        // Per the data column, command belongs to the mode Option1 selects. The test waits for any
        // running tick to end before clicking it.
        QVERIFY(waitUntil([&] { return !p->tickRunning(); }));
        // The spy is created before the click so that commandFinished cannot be missed.
        QSignalSpy done(p, &panel::Panel::commandFinished);
        click(p, command);
        QVERIFY(done.wait(5000));
        QVERIFY(child<ui::Label>(p, "Labfhzj")->text().toInt() > 0);
        // Exactly one entry on the opened row's module shows the command reached it once.
        QCOMPARE(g.f.sim.module(static_cast<std::uint8_t>(41 + row))->calibrationLog().size(), 1);

        p->close();
        QVERIFY(g.main.isEnabled());
    }
};

QV_TEST_MAIN(TestAcPowerEndToEnd)
#include "tst_ac_power_e2e.moc"
