// From the main window on the simulated bus: scan five AC modules, open each one's panel with
// "测试", see live scaled readings, calibrate in debug mode, close; then re-declare a 6-channel
// module as a three-phase power module and find it so on the next scan.
#include "guihelpers.h"
#include "core/session.h"
#include "panels/common/panel.h"
#include "sim/models.h"
#include "panels/common/ui.h"
#include <QSignalSpy>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

class TestAcEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void fiveModules_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("box");      // a value box the poll fills
        QTest::addColumn<double>("reading");   // what it shows, within a few counts
        QTest::addColumn<QString>("command");  // a calibration button of debug mode
        QTest::newRow("566079") << 0 << "frmAc6" << "Text3(0)" << 220.0 << "comi";
        QTest::newRow("569519") << 1 << "frmAc14" << "Text3(1)" << 5000.0 << "comi";
        QTest::newRow("56907A") << 2 << "frmAc16A" << "Text3(1)" << 150.0 << "Comv";
        QTest::newRow("569079") << 3 << "frmAc24" << "Text3(1)" << 7000.0 << "Comv";
        QTest::newRow("56759H") << 4 << "frmAc24H" << "Text3(25)" << 50.0 << "Comv";
    }
    void fiveModules()
    {
        QFETCH(int, row);
        QFETCH(QString, panel);
        QFETCH(QString, box);
        QFETCH(double, reading);
        QFETCH(QString, command);
        Gui g;
        const char *models[] = {"566079", "569519", "56907A", "569079", "56759H"};
        for (int i = 0; i < 5; ++i)
            g.f.add(i + 1, QLatin1String(models[i]));
        scanFromMain(g, "1", "5");
        QCOMPARE(g.main.list()->topLevelItemCount(), 5);
        clickRow(g.main.list(), row);
        click(&g.main, "Command4");
        auto *p = panelOf(window(panel));
        QVERIFY(p);
        QVERIFY(!g.main.isEnabled());
        QVERIFY(waitUntil([&] { return !child<ui::LineEdit>(p, box)->text().isEmpty(); }));
        QVERIFY(qAbs(child<ui::LineEdit>(p, box)->text().toDouble() - reading) < reading * 0.002);
        QCOMPARE(child<ui::Label>(p, "LabErr")->text(), QStringLiteral("0"));

        click(p, "Option1");
        QVERIFY(waitUntil([&] { return !p->tickRunning(); }));
        QSignalSpy done(p, &panel::Panel::commandFinished);
        click(p, command);
        QVERIFY(done.wait(5000));
        QVERIFY(child<ui::Label>(p, "Labfhzj")->text().toInt() > 0);
        QCOMPARE(g.f.sim.module(static_cast<std::uint8_t>(row + 1))->calibrationLog().size(), 1);

        p->close();
        QVERIFY(g.main.isEnabled());
        // The selection went with the first press.
        click(&g.main, "Command4");
        QCOMPARE(g.f.prompter.lastText(), QStringLiteral("请确认已搜索到模块并已选中需要测试的模块地址！"));
    }

    void rewriteModelCode()
    {
        Gui g;
        g.f.add(3, "566079");
        scanFromMain(g, "3", "3");
        clickRow(g.main.list(), 0);
        click(&g.main, "Command4");
        auto *p = panelOf(window("frmAc6"));
        QVERIFY(p);
        QSignalSpy done(p, &panel::Panel::commandFinished);
        click(p, "Command8");
        QVERIFY(done.wait(5000));
        p->close();
        scanFromMain(g, "3", "3");
        QCOMPARE(rowTexts(g.main.list(), 0), (QStringList{"3(03H)", "566159", " 250V", " 5A"}));
    }
};

QV_TEST_MAIN(TestAcEndToEnd)
#include "tst_ac_e2e.moc"
