// The windows on an operator's 1366x768 screen (every one opens wholly on the available area)
// and their keys: Enter starts the scan and confirms the dialogs, Esc cancels or closes them,
// the menus carry the desktop's shortcuts.
#include "core/modulelist.h"
#include "core/session.h"
#include "discovery/frmconfig.h"
#include "discovery/frmproper.h"
#include "discovery/frmsearch.h"
#include "discovery/frmsearching.h"
#include "guihelpers.h"
#include "options/frmoptions.h"
#include "app/language.h"
#include "app/paneltools.h"
#include "panels/common/panel.h"
#include "panels/registry.h"
#include <QAbstractButton>
#include <QAction>
#include <QHeaderView>
#include <QScrollArea>
#include <QComboBox>
#include <QDockWidget>
#include <QTableView>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryFile>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

// The frame geometry, decorations included, must lie inside the screen's available area. The
// client size must also reach the minimum size hint, so a window squeezed below its hint to fit
// fails too.
bool fullyOnScreen(QWidget *w)
{
    const QRect avail = w->screen()->availableGeometry();
    return avail.contains(w->frameGeometry()) && w->width() >= w->minimumSizeHint().width()
           && w->height() >= w->minimumSizeHint().height();
}

// A failure message: the window's object name, frame position and size, least size and available
// screen size.
QString where(QWidget *w)
{
    const QRect f = w->frameGeometry();
    return QStringLiteral("%1 at %2,%3 %4x%5 (least %6x%7) on %8x%9")
        .arg(w->objectName())
        .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())
        .arg(w->minimumSizeHint().width()).arg(w->minimumSizeHint().height())
        .arg(w->screen()->availableGeometry().width()).arg(w->screen()->availableGeometry().height());
}

// Shows the window under test and makes it the active one (keys go to the active window).
bool active(QWidget *w)
{
    // A null window from a show helper gives false, so the caller's QVERIFY fails instead of
    // crashing.
    if (!w)
        return false;
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

} // namespace

class TestScreenAndKeys : public QObject {
    Q_OBJECT
private slots:
    // operatorScreen sets up this size before the application is made. This check shows the
    // offscreen plugin took that configuration, so the fit tests below run at it.
    void screenIsTheOperators()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1366, 768));
    }

    void windowsFit_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *w : {"frmComm", "frmSearch", "frmSearching", "frmConfig unicast", "frmConfig broadcast",
                              "frmProper", "frmOptions"})
            QTest::newRow(w) << w;
    }
    void windowsFit()
    {
        QFETCH(QString, window);
        Gui g(1.0);
        g.f.session.modAddress = "1";
        g.f.session.CurrentModel = "565915"; // every frame of the options dialog enabled
        g.f.sim.setFault(sim::Fault::Silence);
        QWidget *w = nullptr;
        if (window == "frmComm") {
            w = &g.main;
        } else if (window == "frmSearch") {
            w = showSearchDialog(g.f.ctx);
        } else if (window == "frmSearching") {
            w = showScanWindow(g.f.ctx);
        } else if (window.startsWith("frmConfig")) {
            // The unicast row opens the dialog with SelectedIndex 1, and the broadcast row with 0.
            g.f.session.SelectedIndex = window.endsWith("unicast") ? 1 : 0;
            w = showConfigDialog(g.f.ctx);
        } else if (window == "frmProper") {
            w = showSerialDialog(g.f.ctx);
        } else {
            // The options dialog is opened with a selected row, like the unicast configuration
            // dialog.
            g.f.session.SelectedIndex = 1;
            w = showOptionsDialog(g.f.ctx);
        }
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY2(fullyOnScreen(w), qPrintable(where(w)));
    }

    // Enter in the range box starts the scan; Esc in the scan window stops it.
    void searchKeys()
    {
        Gui g;
        // One module at address 2, inside the range 1 to 3 set below, so the scan finds exactly
        // one.
        g.f.add(2, "566079");
        FrmSearch *search = showSearchDialog(g.f.ctx);
        QVERIFY(active(search));
        auto *end = child<QLineEdit>(search, "Text1");
        end->setFocus();
        end->setText("3");
        QTest::keyClick(end, Qt::Key_Return);
        // Return closes the range dialog and starts the scan; both windows must be gone before the
        // list is counted.
        QVERIFY(waitUntil([] { return !window("frmSearch"); }));
        QVERIFY(waitUntil([] { return !window("frmSearching"); }));
        QCOMPARE(g.main.list()->topLevelItemCount(), 1);

        // The second scan runs at scale 1.0 and is still running when Esc reaches its window.
        g.f.bus.setTimeScale(1.0);
        search = showSearchDialog(g.f.ctx);
        QVERIFY(active(search));
        QTest::keyClick(child<QLineEdit>(search, "Text2"), Qt::Key_Enter); // the keypad's Enter
        QWidget *scan = window("frmSearching");
        QVERIFY(active(scan));
        QTest::keyClick(scan, Qt::Key_Escape);
        QVERIFY(waitUntil([] { return !window("frmSearching"); }));
        // After cancelling, the main window must be enabled again.
        QVERIFY(g.main.isEnabled());

        search = showSearchDialog(g.f.ctx);
        QVERIFY(active(search));
        // Esc in the range dialog closes it without scanning, and the main window is enabled
        // again.
        QTest::keyClick(child<QLineEdit>(search, "Text2"), Qt::Key_Escape);
        QVERIFY(waitUntil([] { return !window("frmSearch"); }));
        QVERIFY(g.main.isEnabled());
    }

    // Enter in an editable combo confirms the serial settings; Esc cancels without applying.
    void serialKeys()
    {
        Gui g;
        FrmProper *d = showSerialDialog(g.f.ctx);
        QVERIFY(active(d));
        auto *speed = child<QComboBox>(d, "cboSpeed");
        // The speed is changed and then cancelled; the port keeps its default settings.
        speed->setCurrentIndex(speed->findText("19200"));
        QTest::keyClick(speed, Qt::Key_Escape);
        QVERIFY(waitUntil([] { return !window("frmProper"); }));
        QCOMPARE(g.f.port.settingsString(), QStringLiteral("9600,n,8,1"));

        d = showSerialDialog(g.f.ctx);
        QVERIFY(active(d));
        speed = child<QComboBox>(d, "cboSpeed");
        // The combo gets focus first, so Return goes to it and confirms the dialog.
        speed->setFocus();
        speed->setCurrentIndex(speed->findText("19200"));
        QTest::keyClick(speed, Qt::Key_Return);
        QVERIFY(waitUntil([] { return !window("frmProper"); }));
        QCOMPARE(g.f.port.settingsString(), QStringLiteral("19200,n,8,1"));
    }

    // Enter sends the group the cursor is in; Esc closes the address dialog.
    void configKeys()
    {
        Gui g;
        g.f.add(12, "566079");
        g.f.session.SelectedIndex = 1;
        g.f.session.modAddress = "12";
        // The configuration dialog opens for the selected module at address 12.
        g.main.configure();
        QWidget *d = window("frmConfig");
        QVERIFY(active(d));
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(waitUntil([] { return !window("frmConfig"); }));
        // Cancelling with Esc must send nothing at all to the simulator.
        QVERIFY(g.f.sim.received().isEmpty());
        QVERIFY(g.main.isEnabled());

        g.f.session.SelectedIndex = 1;
        g.main.configure();
        d = window("frmConfig");
        QVERIFY(active(d));
        auto *box = child<QLineEdit>(d, "Text1");
        box->setFocus();
        // A new address of 7 is typed and confirmed with Return. The success message appears, and
        // the module now answers at 7.
        box->setText("7");
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(waitUntil([] { return !window("frmConfig"); }));
        QCOMPARE(g.f.prompter.lastText(), QStringLiteral("模块配置成功!"));
        QCOMPARE(g.f.sim.module(7) != nullptr, true);
    }

    // Enter in a box of the options dialog presses that frame's button; Esc closes it.
    void optionsKeys()
    {
        Gui g;
        g.f.add(1, "566079");
        g.f.session.modAddress = "1";
        g.f.session.CurrentModel = "566079";
        g.f.session.SelectedIndex = 1;
        auto *d = qobject_cast<FrmOptions *>(showOptionsDialog(g.f.ctx));
        // The dialog is checked only after it reports being loaded, and before it is activated or
        // edited.
        QVERIFY(waitUntil([&] { return d->isLoaded(); }));
        QVERIFY(active(d));
        auto *zero = child<QLineEdit>(d, "Text4");
        zero->setFocus();
        zero->setText("30");
        QTest::keyClick(zero, Qt::Key_Return);
        // Waits for both the dialog and the bus to be idle, so the write is finished before the
        // message and register are checked.
        QVERIFY(waitUntil([&] { return !d->isBusy() && !g.f.bus.busy(); }));
        QCOMPARE(g.f.prompter.lastText(), QStringLiteral("模块配置成功!"));
        // The value typed in the box must reach the module's register as 30.
        QCOMPARE(g.f.sim.module(1)->reg(0x004E), 30);
        QTest::keyClick(zero, Qt::Key_Escape);
        QVERIFY(waitUntil([] { return !window("frmOptions"); }));
    }

    // The traffic monitor docked in the main window leaves the module list most of its rows,
    // and the window stays on the screen.
    void monitorDocked()
    {
        Gui g;
        // Thirty modules fill the list beyond what the window can show, so its visible rows depend
        // on the space the dock leaves.
        for (int a = 1; a <= 30; ++a)
            g.f.modules.add({a, QStringLiteral("566079"), 250, 5, scanRow(a, QStringLiteral("566079"), 250, 5)});
        QVERIFY(QTest::qWaitForWindowExposed(&g.main));
        g.main.findChild<QAction *>("qvMonitorAction")->trigger();
        auto *dock = g.main.findChild<QDockWidget *>("qvMonitorDock");
        QVERIFY(dock && dock->isVisible());
        QTreeWidget *lv = g.main.list();
        QVERIFY(waitUntil([&] { return lv->viewport()->height() != 0 && dock->height() > 0; }));
        QApplication::processEvents();
        // Rows that fit are the viewport height divided by one row's height; for example, 300 px
        // over 20 px gives 15, which passes.
        const int rows = lv->viewport()->height() / lv->visualItemRect(lv->topLevelItem(0)).height();
        QVERIFY2(rows >= 10, qPrintable(QStringLiteral("%1 rows; %2").arg(rows).arg(where(&g.main))));
        QVERIFY2(dock->widget()->findChild<QTableView *>("qvMonitorTable")->height() >= 100, qPrintable(where(dock)));
        QVERIFY2(fullyOnScreen(&g.main), qPrintable(where(&g.main)));
    }

    // Every panel on the operator's screen, in both languages: the window lies on the screen,
    // its content needs no sideways scrolling, and the status line with the operator's tools
    // (monitor, records) stays in view above the part that scrolls.
    void panelsFit_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Chinese") << false;
        QTest::newRow("English") << true;
    }
    void panelsFit()
    {
        QFETCH(bool, english);
        QVERIFY(installLanguage(english ? Language::English : Language::Chinese));
        registerPanelsWithTools();
        SimFixture f;
        f.session.modAddress = QStringLiteral("1");
        QStringList wide, pinned;
        // Failures are gathered over all panels instead of stopping at the first, so one run names
        // every panel that does not fit.
        for (const QString &name : registeredPanels()) {
            std::unique_ptr<panel::Panel> panel(createPanel(name, f.ctx));
            QVERIFY(panel);
            QWidget *w = panel->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QVERIFY2(fullyOnScreen(w), qPrintable(where(w)));
            auto *scroll = w->findChild<QScrollArea *>();
            QVERIFY(scroll && scroll->widget());
            // The content counts as wide when its minimum width is larger than the scroll area's
            // viewport, which would need sideways scrolling.
            if (scroll->widget()->minimumSizeHint().width() > scroll->viewport()->width())
                wide << QStringLiteral("%1 (%2 > %3)").arg(name).arg(scroll->widget()->minimumSizeHint().width()).arg(scroll->viewport()->width());
            for (const char *n : {"LabStatus", "qvRecord", "qvMonitor"})
                if (QWidget *c = w->findChild<QWidget *>(QLatin1String(n)); !c || scroll->isAncestorOf(c))
                    pinned << name + QLatin1Char(' ') + QLatin1String(n);
        }
        // Chinese is installed again before the checks, so a failure does not leave English for
        // the tests that follow.
        installLanguage(Language::Chinese);
        QVERIFY2(wide.isEmpty(), qPrintable(wide.join(QStringLiteral(", "))));
        QVERIFY2(pinned.isEmpty(), qPrintable(pinned.join(QStringLiteral(", "))));
    }

    // The monitor a panel opens shows every column, the reply time included.
    void panelMonitorWide()
    {
        registerPanelsWithTools();
        SimFixture f;
        f.session.modAddress = QStringLiteral("1");
        std::unique_ptr<panel::Panel> panel(createPanel(QStringLiteral("frmAc6"), f.ctx));
        QVERIFY(panel);
        QWidget *p = panel->show();
        auto *button = p->findChild<QAbstractButton *>(QStringLiteral("qvMonitor"));
        QVERIFY(button);
        button->click();
        QWidget *monitor = nullptr;
        // Looks for a visible top-level widget named qvMonitorWindow until waitUntil gives up.
        QVERIFY(waitUntil([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String("qvMonitorWindow"))
                    monitor = w;
            return monitor != nullptr;
        }));
        auto *table = monitor->findChild<QTableView *>(QStringLiteral("qvMonitorTable"));
        QVERIFY(table);
        QApplication::processEvents();
        // The header's total length must not exceed the viewport width, so every column, the last
        // included, is shown without scrolling.
        QVERIFY2(table->horizontalHeader()->length() <= table->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(table->horizontalHeader()->length()).arg(table->viewport()->width())));
        QVERIFY2(fullyOnScreen(monitor), qPrintable(where(monitor)));
        // The monitor is deleted, so it does not remain among the top-level windows of later
        // tests.
        delete monitor;
    }

    void menuShortcuts()
    {
        Gui g;
        QCOMPARE(g.main.findChild<QAction *>("Exit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(g.main.findChild<QAction *>("Search")->shortcut(), QKeySequence(QKeySequence::Find));
        QCOMPARE(g.main.findChild<QAction *>("content")->shortcut(), QKeySequence(QKeySequence::HelpContents));
    }
};

namespace {

// An offscreen screen of the operator's size (the plugin's configuration file), set before the
// application is made.
void operatorScreen()
{
    // Static, so the file lives until the program ends and the plugin can still read it when the
    // application starts.
    static QTemporaryFile config(QDir::tempPath() + QStringLiteral("/qv-screen-XXXXXX.json"));
    if (!config.open())
        qFatal("cannot write the offscreen screen's configuration");
    // windowFrameMargins gives windows frame margins, so frameGeometry is larger than the client
    // area, as fullyOnScreen checks.
    config.write(R"({"windowFrameMargins": true, "screens": [{"name": "operator", "x": 0, "y": 0,
                    "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    // The platform variable must be set before the application object is made; the prepared main
    // runs this first.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
}

} // namespace

QV_TEST_MAIN_PREPARED(TestScreenAndKeys, operatorScreen)

#include "tst_screen_keys.moc"
