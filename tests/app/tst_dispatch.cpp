// The model-code dispatch table and the test action.
#include "app/paneltools.h"
#include "app/dispatch.h"
#include "app/testaction.h"
#include "fixture.h"
#include "panels/common/panel.h"
#include "panels/registry.h"
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

// The whole model table as the modules' documentation gives it: row, codes, panel.
struct TableRow {
    // Row number as listed.
    int row;
    QStringList models;
    const char *panel;
};
// 47 rows. A code may stand in two rows (569079 in rows 13 and 28), and a panel may stand in
// several (frmDcPower1Relay in rows 15, 35 and 37).
const QList<TableRow> kTable = {
    {1, {"H56750", "H56970"}, "frmAlarm24"},
    {2, {"H56915", "H56605"}, "frmPower1p12"},
    {3, {"566029"}, "frmAlarm6"},
    {4, {"56975A", "56915A"}, "frmPower1p12A"},
    {5, {"56355A"}, "frmPower1p12C"},
    {6, {"36751H"}, "frmAc24H"},
    {7, {"H56755", "567557", "59655J"}, "frmPower1p12B"},
    {8, {"561915", "561995"}, "frmPower3pLine"},
    {9, {"569996"}, "frmPower1pRelay"},
    {10, {"55971D", "55977D", "55979D", "559719", "559779", "559799"}, "frmDcIso12"},
    {11, {"159793", "159799"}, "frmDcIso12A"},
    {12, {"559076", "559096", "559016", "559019", "559099", "559079"}, "frmDc16"},
    {13, {"567519", "567517", "569079", "56977A", "569779", "577599"}, "frmAc24"},
    {14, {"56751H", "56757H", "56757W", "56759H"}, "frmAc24H"},
    {15, {"VLMA"}, "frmDcPower1Relay"},
    {16, {"571799", "571779", "571719", "591799", "591779", "591719"}, "frmDc32"},
    {17, {"55651D", "556559", "556599", "556519", "556579"}, "frmDcPower4"},
    {18, {"556019"}, "frmDcPower3Signed"},
    {19, {"556259", "556299", "556279", "556219"}, "frmDcPower8"},
    {20, {"156299", "156297", "156291", "156295"}, "frmHighFreq8"},
    {21, {"557599", "557519", "55751G", "55757A"}, "frmDcIso24"},
    {22, {"55791A"}, "frmDcIso24A"},
    {23, {"566079", "566099", "566019"}, "frmAc6"},
    {24, {"566017", "566159"}, "frmPower3pPerPhase"},
    {25, {"566011", "566091", "566071", "266011", "266091", "266071"}, "frmAc6Harmonic"},
    {26, {"56621H", "566299", "566279", "566219", "56605H", "56601H"}, "frmAc8"},
    {27, {"56905A", "56907A"}, "frmAc16A"},
    {28, {"569099", "569079", "569019", "56901H"}, "frmAc16"},
    {29, {"065785"}, "frmSafety3pWireless"},
    {30, {"5657B5", "5657B9", "565795", "5617B5", "5617B9", "561795"}, "frmSafety3p"},
    {31, {"565959", "36595H", "56595H"}, "frmPower3pLoop4"},
    {32, {"566021"}, "frmAlarm6"},
    {33, {"569729"}, "frmPower1pMulti"},
    {34, {"563729", "563529", "563589"}, "frmPower3pLoop"},
    {35, {"577199", "5771A9", "577195", "579995", "579795"}, "frmDcPower1Relay"},
    {36, {"5771H9", "5799H9"}, "frmDcPower1RelayH"},
    {37, {"576711", "576791"}, "frmDcPower1Relay"},
    {38, {"569519"}, "frmAc14"},
    {39, {"566359"}, "frmPower1p7"},
    {40, {"567199", "567195", "5671A9"}, "frmPower1pRelay"},
    {41, {"H87969", "H87967", "H87961", "H87965"}, "frmAnalogOut10"},
    {42, {"QW62TC", "QW90TC"}, "frmThermocouple"},
    {43, {"QW62TI"}, "frmThermocoupleI"},
    {44, {"QW62PT", "T62NTC", "QW90PT"}, "frmRtd"},
    {45, {"QW62R", "QW62RB", "QW62RP", "QW65RI"}, "frmResistanceB"},
    {46, {"QW90R"}, "frmResistance"},
    {47, {"517519"}, "frmBattery24"},
};

} // namespace

class TestDispatch : public QObject {
    Q_OBJECT
private slots:
    // Lookups are exact and case-sensitive: lower case, a prefix, a trailing blank and an empty
    // code all fall back to frmPower3pRelay.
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
        // QTEST compares the result with the row's "panel" column.
        QTEST(panelForModel(model), "panel");
    }

    // Every code of every row opens the panel of the first row that lists it; every panel of
    // the table is known, in table order, the fallback last.
    void wholeTable()
    {
        // first maps each code to the panel of the first row listing it, which is the expected
        // answer. panels collects distinct panels in order of first appearance.
        QHash<QString, QString> first;
        QStringList panels;
        for (const TableRow &r : kTable) {
            for (const QString &m : r.models)
                if (!first.contains(m))
                    first.insert(m, QLatin1String(r.panel));
            if (!panels.contains(QLatin1String(r.panel)))
                panels.append(QLatin1String(r.panel));
        }
        // Guards the table's length, so a dropped row fails here.
        QCOMPARE(kTable.size(), 47);
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            QVERIFY2(panelForModel(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" -> ") + panelForModel(it.key())));
        // The fallback is expected once, after all the table's panels.
        panels.append(QStringLiteral("frmPower3pRelay"));
        QCOMPARE(allPanels(), panels);
        QCOMPARE(fallbackPanel(), QStringLiteral("frmPower3pRelay"));
    }

    // Every built panel opens with each control name taken once and closes cleanly.
    void registeredPanelsBuild()
    {
        // Panels are registered before any is created.
        registerPanelsWithTools();
        SimFixture f;
        f.session.modAddress = QStringLiteral("1");
        // Each panel is built with session address 1.
        for (const QString &name : registeredPanels()) {
            panel::Panel *p = createPanel(name, f.ctx);
            QVERIFY2(p, qPrintable(name));
            QCOMPARE(p->objectName(), name);
            // duplicateNames lists control names used more than once; the list must be empty.
            QVERIFY2(p->duplicateNames().isEmpty(), qPrintable(name + QStringLiteral(": ") + p->duplicateNames().join(QLatin1Char(' '))));
            // The window opens inside the screen's free area (offscreen: 800x600, smaller than
            // the 1366x768 screens the tool must fit).
            const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
            QVERIFY2(room.contains(p->show()->geometry()), qPrintable(name));
            // Each panel is deleted before the next one is built.
            delete p;
        }
    }

    void panelsOfTheTable()
    {
        const QStringList all = allPanels();
        // 43 distinct panels: the 42 of the table plus the fallback.
        QCOMPARE(all.size(), 43);
        QCOMPARE(all.first(), QStringLiteral("frmAlarm24"));
        QCOMPARE(all.last(), fallbackPanel());
        // Every panel of the model table is built.
        registerPanelsWithTools();
        for (const QString &p : all)
            QVERIFY2(panelAvailable(p), qPrintable(p));
    }

    // With no module selected, the action returns null, shows one information message and leaves
    // the main window enabled.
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
        // Module 566079 is added at address 1, and the session fields are set as a row click would
        // set them.
        SimFixture f;
        f.add(1, "566079");
        QWidget main;
        f.ctx.mainWindow = &main;
        f.session.SelectedIndex = 1;
        f.session.modAddress = QStringLiteral("1");
        f.session.CurrentModel = QStringLiteral("566079");
        QPointer<panel::Panel> panel = runTestAction(f.ctx);
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), QStringLiteral("frmAc6"));
        QVERIFY(panel->isShown());
        QVERIFY(!main.isEnabled());
        // Opening the panel consumes the selection: SelectedIndex drops to 0.
        QCOMPARE(f.session.SelectedIndex, 0);
        QVERIFY(f.prompter.shown.isEmpty());

        QVERIFY(!runTestAction(f.ctx));
        QCOMPARE(f.prompter.lastText(), QStringLiteral("请确认已搜索到模块并已选中需要测试的模块地址！"));

        // Closing re-enables the main window at once. The panel object is destroyed later, so the
        // QPointer is waited on.
        panel->close();
        QVERIFY(main.isEnabled());
        QVERIFY(waitUntil([&] { return panel.isNull(); }));
    }
};

QV_TEST_MAIN(TestDispatch)
#include "tst_dispatch.moc"
