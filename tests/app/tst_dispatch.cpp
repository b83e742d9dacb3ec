// The model-code dispatch table and the test action.
#include "app/dispatch.h"
#include "app/testaction.h"
#include "fixture.h"
#include "panels/common/panel.h"
#include "panels/registry.h"
#include <QPointer>
#include <QtTest>

using namespace qv;
using namespace qv::test;

class TestDispatch : public QObject {
    Q_OBJECT
private slots:
    void table_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("panel");
        QTest::newRow("569079 stands twice: first row wins") << "569079" << "frmAc24";
        QTest::newRow("569099") << "569099" << "frmAc16";
        QTest::newRow("566079") << "566079" << "frmAc6";
        QTest::newRow("569519") << "569519" << "frmAc14";
        QTest::newRow("56907A") << "56907A" << "frmAc16A";
        QTest::newRow("36751H row 6") << "36751H" << "frmAc24H";
        QTest::newRow("56759H row 14") << "56759H" << "frmAc24H";
        QTest::newRow("QW62RB") << "QW62RB" << "frmResistanceB";
        QTest::newRow("QW62R padded code") << "QW62R" << "frmResistanceB";
        QTest::newRow("QW90R") << "QW90R" << "frmResistance";
        QTest::newRow("VLMA") << "VLMA" << "frmDcPower1Relay";
        QTest::newRow("566021 row 32") << "566021" << "frmAlarm6";
        QTest::newRow("566159 after the rewrite") << "566159" << "frmPower3pPerPhase";
        QTest::newRow("517519") << "517519" << "frmBattery24";
        QTest::newRow("lower case") << "qw62rb" << "frmPower3pRelay";
        QTest::newRow("lower-case letter in a code") << "56907a" << "frmPower3pRelay";
        QTest::newRow("prefix only") << "5660" << "frmPower3pRelay";
        QTest::newRow("trailing blank") << "566079 " << "frmPower3pRelay";
        QTest::newRow("empty") << "" << "frmPower3pRelay";
    }
    void table()
    {
        QFETCH(QString, model);
        QTEST(panelForModel(model), "panel");
    }

    void panelsOfTheTable()
    {
        const QStringList all = allPanels();
        QCOMPARE(all.size(), 43);
        QCOMPARE(all.first(), QStringLiteral("frmAlarm24"));
        QCOMPARE(all.last(), fallbackPanel());
        registerAllPanels();
        for (const char *p : {"frmAc6", "frmAc14", "frmAc16A", "frmAc24", "frmAc24H"})
            QVERIFY2(panelAvailable(QLatin1String(p)), p);
    }

    void noSelection()
    {
        SimFixture f;
        QWidget main;
        f.ctx.mainWindow = &main;
        QVERIFY(!runTestAction(f.ctx));
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown[0].text, QStringLiteral("请确认已搜索到模块并已选中需要测试的模块地址！"));
        QCOMPARE(f.prompter.shown[0].title, QStringLiteral("提示"));
        QCOMPARE(f.prompter.shown[0].icon, Prompter::Icon::Information);
        QVERIFY(main.isEnabled());
        // The menu entry does nothing at all without a selection.
        QVERIFY(!runTestAction(f.ctx, true));
        QCOMPARE(f.prompter.shown.size(), 1);
    }

    // One row click, two presses: the panel opens over the disabled main window, the second press
    // finds no selection; closing the panel enables the main window again.
    void secondPressNeedsNewClick()
    {
        SimFixture f;
        f.add(1, "566079");
        QWidget main;
        f.ctx.mainWindow = &main;
        f.session.SelectedIndex = 1;
        f.session.modAddress = QStringLiteral("1");
        f.session.CurrentModel = QStringLiteral("566079");
        QPointer<QWidget> panel = runTestAction(f.ctx);
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), QStringLiteral("frmAc6"));
        QVERIFY(panel->isVisible());
        QVERIFY(!main.isEnabled());
        QCOMPARE(f.session.SelectedIndex, 0);
        QVERIFY(f.prompter.shown.isEmpty());

        QVERIFY(!runTestAction(f.ctx));
        QCOMPARE(f.prompter.lastText(), QStringLiteral("请确认已搜索到模块并已选中需要测试的模块地址！"));

        panel->close();
        QVERIFY(main.isEnabled());
        QVERIFY(waitUntil([&] { return panel.isNull(); }));
    }

    // A row whose panel is not built yet opens nothing and says so.
    void panelNotBuilt()
    {
        SimFixture f;
        QWidget main;
        f.ctx.mainWindow = &main;
        f.session.SelectedIndex = 1;
        f.session.modAddress = QStringLiteral("3");
        f.session.CurrentModel = QStringLiteral("QW90R");
        if (panelAvailable(QStringLiteral("frmResistance")))
            QSKIP("frmResistance is built now");
        QVERIFY(!runTestAction(f.ctx));
        QCOMPARE(f.prompter.lastText(), QStringLiteral("型号QW90R对应的测试窗口frmResistance尚未提供，无法打开。"));
        QVERIFY(main.isEnabled());
        QCOMPARE(f.session.SelectedIndex, 0);
    }
};

QTEST_MAIN(TestDispatch)
#include "tst_dispatch.moc"
