// The main window: start-up, list, row click, toolbar and menu actions, about/usage, fonts.
#include "guihelpers.h"
#include "core/session.h"
#include "core/uiutil.h"
#include "discovery/frmsearch.h"
#include "discovery/scanner.h"
#include "sim/simbus.h"
#include <QAction>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

// A module as the scan adds it to the found modules (the list shows them).
void addModule(SimFixture &f, int address, const QString &model, int voltage, int current)
{
    f.modules.add({address, model, voltage, current, scanRow(address, model, voltage, current)});
}

QAction *action(MainWindow &w, const QString &name) { return w.findChild<QAction *>(name); }

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startUp()
    {
        SimFixture f;
        MainWindow w(f.ctx);
        f.ctx.mainWindow = &w;
        w.startUp();
        QVERIFY(w.isVisible());
        QCOMPARE(w.objectName(), QStringLiteral("frmComm"));
        QCOMPARE(w.windowTitle(), QStringLiteral("QV系列采集器通用测试软件(V25.03.14)-Velmora"));
        QVERIFY(!w.isEnabled());
        QWidget *search = window("frmSearch");
        QVERIFY(search);
        QVERIFY(search->isEnabled()); // not disabled along with the main window
        QVERIFY(!f.bus.isOpen());     // the main window does not open the port
        search->close();
        QVERIFY(w.isEnabled());
        closeOthers(&w);
    }

    // The first run: the search dialog over the main window, OK, the demonstration modules
    // listed; a row selected and its address changed; the next scan finds it there.
    void firstRun()
    {
        SimFixture f;
        sim::populateDemo(f.sim);
        MainWindow w(f.ctx);
        f.ctx.mainWindow = &w;
        w.startUp();
        QWidget *search = window("frmSearch");
        QVERIFY(search);
        child<QLineEdit>(search, "Text1")->setText("5");
        click(search, "OK");
        QVERIFY(waitUntil([] { return !window("frmSearching"); }));
        QCOMPARE(w.list()->topLevelItemCount(), 5);
        QCOMPARE(w.list()->topLevelItem(0)->text(1), QStringLiteral("566079"));

        clickRow(w.list(), 1);
        click(&w, "Command3");
        QWidget *config = window("frmConfig");
        QVERIFY(config);
        child<QLineEdit>(config, "Text1")->setText("40");
        click(config, "Command1");
        QVERIFY(waitUntil([] { return !window("frmConfig"); }));
        QCOMPARE(f.prompter.lastText(), QStringLiteral("模块配置成功!"));

        click(&w, "Command1");
        search = window("frmSearch");
        QCOMPARE(child<QLineEdit>(search, "Text2")->text(), QStringLiteral("40"));
        child<QLineEdit>(search, "Text1")->setText("40");
        click(search, "OK");
        QVERIFY(waitUntil([] { return !window("frmSearching"); }));
        QCOMPARE(w.list()->topLevelItemCount(), 1);
        QCOMPARE(w.list()->topLevelItem(0)->text(0), QStringLiteral("40(028H)"));
        QCOMPARE(w.list()->topLevelItem(0)->text(1), QStringLiteral("569519"));
        closeOthers(&w);
    }

    void layout()
    {
        Gui g;
        QTreeWidget *lv = g.main.list();
        QCOMPARE(lv->objectName(), QStringLiteral("LV"));
        QCOMPARE(lv->columnCount(), 7);
        const QStringList headers{"地址", "模块型号", "电压量程", "电流量程", "版本", "Alarm", "Remark"};
        const QStringList keys{"Address", "Model", "HighLimit", "LowLimit", "Format", "Alarm", "Remark"};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(lv->headerItem()->text(i), headers[i]);
            QCOMPARE(lv->headerItem()->data(i, Qt::UserRole).toString(), keys[i]);
        }
        g.main.resize(880, 400);
        QApplication::processEvents();
        const int width = lv->viewport()->width();
        QCOMPARE(lv->columnWidth(0), width * 3 / 22);
        QCOMPARE(lv->columnWidth(3), width / 7);
        QCOMPARE(lv->header()->length(), width); // the header spans the list
        // Also when the list alone narrows (a scroll bar, a docked window beside it).
        for (int i = 0; i < 40; ++i)
            addModule(g.f, i + 1, "566079", 250, 5);
        QVERIFY(waitUntil([lv] { return lv->verticalScrollBar()->isVisible(); }));
        QCOMPARE(lv->header()->length(), lv->viewport()->width());
        QCOMPARE(lv->columnWidth(0), lv->viewport()->width() * 3 / 22);
        const QStringList buttons{"Command1", "Command2", "Command3", "Command4", "Command5", "Command6"};
        const QStringList captions{"搜索", "通讯参数", "配置通讯", "测试", "参数设置"};
        const QStringList labels{"Label1", "Label2", "Label3", "Label4", "Label6"};
        for (const QString &b : buttons)
            QVERIFY2(g.main.findChild<QToolButton *>(b), qPrintable(b));
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(g.main.findChild<QLabel *>(labels[i])->text(), captions[i]);
        const QList<QPair<QString, QString>> menus{{"File", "文件(&F)"}, {"Configueation", "配置操作(&C)"}, {"Help", "帮助(&H)"}};
        for (const auto &[name, text] : menus)
            QCOMPARE(g.main.findChild<QMenu *>(name)->title(), text);
        const QList<QPair<QString, QString>> actions{{"Exit", "退出(&x)"},      {"ComPort", "串口通讯设置(&C)"},
                                                     {"Address", "地址设置(&A)"}, {"Search", "搜索(&S)"},
                                                     {"Diagnostic", "测试(&D)"},  {"content", "使用说明(C)"},
                                                     {"About", "联系我们(&A)"}};
        for (const auto &[name, text] : actions)
            QCOMPARE(action(g.main, name)->text(), text);
    }

    void rowClick_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("model");
        QTest::newRow("first") << 0 << "12" << "566079";
        QTest::newRow("second, hexadecimal letters") << 1 << "250" << "VLMA";
        QTest::newRow("third") << 2 << "1" << "QW62R";
    }
    void rowClick()
    {
        QFETCH(int, row);
        QFETCH(QString, address);
        QFETCH(QString, model);
        Gui g;
        g.f.session.Voltage = 100;
        g.f.session.Current = 7;
        addModule(g.f, 12, "566079", 250, 5);
        addModule(g.f, 250, "VLMA", 256, 5);
        addModule(g.f, 1, "QW62R", 10, 1);
        QCOMPARE(rowTexts(g.main.list(), 1), (QStringList{"250(0FAH)", "VLMA", " 256V", " 5A"}));
        clickRow(g.main.list(), row);
        QCOMPARE(g.f.session.SelectedIndex, row + 1);
        QCOMPARE(g.f.session.modAddress, address);
        QCOMPARE(g.f.session.CurrentModel, model);
        // Nothing else changes: the ranges stay those of the module found last.
        QCOMPARE(g.f.session.Voltage, 100);
        QCOMPARE(g.f.session.Current, 7);
    }

    // The test window starts from the selected module's own ranges, not from those of the
    // module the scan found last; ranges a window wrote stay with the module in the list.
    void panelRanges()
    {
        Gui g;
        g.f.add(3, "556519");
        g.f.add(9, "566079");
        addModule(g.f, 3, "556519", 100, 10);
        addModule(g.f, 9, "566079", 250, 5);
        g.f.session.Voltage = 250; // as the scan leaves them
        g.f.session.Current = 5;
        clickRow(g.main.list(), 0);
        click(&g.main, "Command4");
        QWidget *panel = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QStringLiteral("frmDcPower4"))
                panel = w;
        QVERIFY(panel);
        QCOMPARE(child<QLineEdit>(panel, "Text1")->text(), QStringLiteral("100"));
        QCOMPARE(child<QLineEdit>(panel, "Text2")->text(), QStringLiteral("10"));
        g.f.session.Voltage = 120; // a range command of the window
        QPointer<QWidget> closing(panel);
        panel->close();
        QVERIFY(waitUntil([&] { return closing.isNull(); }));
        QCOMPARE(rowTexts(g.main.list(), 0), (QStringList{"3(03H)", "556519", " 120V", " 10A"}));
        QCOMPARE(rowTexts(g.main.list(), 1), (QStringList{"9(09H)", "566079", " 250V", " 5A"}));
    }

    // The status bar tells how the last scan ended until the next one starts.
    void statusOfLastScan()
    {
        Gui g;
        g.f.add(3, "566079");
        scanFromMain(g, "3", "4");
        QVERIFY(!g.main.statusBar()->currentMessage().isEmpty());
        click(&g.main, "Command1");
        click(window("frmSearch"), "OK");
        QVERIFY(window("frmSearching"));
        QCOMPARE(g.main.statusBar()->currentMessage(), QString());
        QVERIFY(waitUntil([] { return !window("frmSearching"); }, 10000));
        QVERIFY(!g.main.statusBar()->currentMessage().isEmpty());
    }

    // Without a selection: the test action and the options say so; configuration and the test
    // menu entry do nothing. The main window stays enabled.
    void noSelection_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text"); // empty: nothing shown
        QTest::newRow("test button") << "Command4" << "请确认已搜索到模块并已选中需要测试的模块地址！";
        QTest::newRow("options button") << "Command5" << "请先选中需要设定的传感器！";
        QTest::newRow("configuration button") << "Command3" << "";
        QTest::newRow("test menu entry") << "Diagnostic" << "";
    }
    void noSelection()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        Gui g;
        if (auto *b = g.main.findChild<QToolButton *>(control))
            b->click();
        else
            action(g.main, control)->trigger();
        if (text.isEmpty()) {
            QVERIFY(g.f.prompter.shown.isEmpty());
        } else {
            QCOMPARE(g.f.prompter.shown.size(), 1);
            QCOMPARE(g.f.prompter.shown[0].icon, Prompter::Icon::Information);
            QCOMPARE(g.f.prompter.shown[0].title, QStringLiteral("提示"));
            QCOMPARE(g.f.prompter.shown[0].text, text);
        }
        QVERIFY(g.main.isEnabled());
        QVERIFY(!window("frmConfig"));
    }

    // Each action needs a fresh row click: a second press finds no selection.
    void selectionUsedOnce_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("test") << "Command4" << "请确认已搜索到模块并已选中需要测试的模块地址！";
        QTest::newRow("options") << "Command5" << "请先选中需要设定的传感器！";
    }
    void selectionUsedOnce()
    {
        QFETCH(QString, button);
        QFETCH(QString, message);
        Gui g;
        g.f.add(12, "566079");
        addModule(g.f, 12, "566079", 250, 5);
        clickRow(g.main.list(), 0);
        g.main.findChild<QToolButton *>(button)->click();
        QCOMPARE(g.f.session.SelectedIndex, 0);
        closeOthers(&g.main);
        g.main.setEnabled(true);
        g.f.prompter.clear();
        g.main.findChild<QToolButton *>(button)->click();
        QCOMPARE(g.f.prompter.lastText(), message);
    }

    // The row shown selected and SelectedIndex are one thing: actions that clear the selection
    // clear the highlight, a new scan (even from the menu entry that keeps the selection)
    // leaves nothing selected, a row chosen with the keyboard selects its module.
    void visibleSelection()
    {
        Gui g;
        g.f.add(3, "566079");
        g.f.add(4, "569519");
        scanFromMain(g, "3", "4");
        QTreeWidget *lv = g.main.list();
        auto shown = [lv] { return lv->selectedItems().size() == 1 ? lv->indexOfTopLevelItem(lv->selectedItems()[0]) + 1 : 0; };
        clickRow(lv, 1);
        QCOMPARE(g.f.session.SelectedIndex, 2);
        QCOMPARE(shown(), 2);
        g.f.session.SelectedIndex = 0; // as the options, test and address actions do
        QCOMPARE(shown(), 0);
        QCOMPARE(g.f.session.modAddress, QStringLiteral("4")); // the address stays

        clickRow(lv, 1);
        action(g.main, "Search")->trigger(); // keeps the selection while the dialog is open
        QCOMPARE(shown(), 2);
        QWidget *search = window("frmSearch");
        child<QLineEdit>(search, "Text2")->setText("3");
        child<QLineEdit>(search, "Text1")->setText("3");
        click(search, "OK");
        QVERIFY(waitUntil([] { return !window("frmSearching"); }));
        QCOMPARE(lv->topLevelItemCount(), 1);
        QCOMPARE(g.f.session.SelectedIndex, 0);
        QCOMPARE(shown(), 0);

        lv->setFocus();
        QTest::keyClick(lv, Qt::Key_Down);
        QCOMPARE(shown(), 1);
        QCOMPARE(g.f.session.SelectedIndex, 1);
        QCOMPARE(g.f.session.modAddress, QStringLiteral("3"));
        QCOMPARE(g.f.session.CurrentModel, QStringLiteral("566079"));
    }

    void searchActions()
    {
        Gui g;
        g.f.session.SelectedIndex = 2;
        action(g.main, "Search")->trigger(); // the menu entry keeps the selection
        QVERIFY(window("frmSearch"));
        QCOMPARE(g.f.session.SelectedIndex, 2);
        window("frmSearch")->close();
        g.main.findChild<QToolButton *>("Command1")->click(); // the button clears it
        QVERIFY(window("frmSearch"));
        QCOMPARE(g.f.session.SelectedIndex, 0);
        QVERIFY(!g.main.isEnabled());
        window("frmSearch")->close();
        QVERIFY(g.main.isEnabled());
    }

    void aboutAndUsage()
    {
        Gui g;
        action(g.main, "About")->trigger();
        QWidget *about = window("frmabout");
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("关于我们!"));
        QCOMPARE(child<QLabel>(about, "Label1(0)")->text(), QStringLiteral("QV系列采集模块"));
        QCOMPARE(child<QLabel>(about, "Label1(1)")->text(), QStringLiteral("测试软件V22.9"));
        QVERIFY(QRegularExpression(QStringLiteral("^程序版本：\\d+\\.\\d+\\.\\d+$")).match(child<QLabel>(about, "LabBuild")->text()).hasMatch());
        QVERIFY(child<QLabel>(about, "Label6")->text().contains(QStringLiteral("Velmora")));
        for (int i = 0; i < 5; ++i)
            QVERIFY(!child<QLabel>(about, QStringLiteral("Label2(%1)").arg(i))->text().isEmpty());
        action(g.main, "content")->trigger();
        QWidget *usage = window("Form1");
        QVERIFY(usage);
        QCOMPARE(usage->windowTitle(), QStringLiteral("软件使用说明"));
        QCOMPARE(child<QLabel>(usage, "Label1")->text(),
                 QStringLiteral("1、第一步先执行搜索，搜索到相应的模块后在主窗口会弹出相应的模块地址号；此时可停止搜索；"));
        QCOMPARE(child<QLabel>(usage, "Label2")->text(), QStringLiteral("2、选中搜索到的模块单击对应的测试即可测试模块参数"));
        QVERIFY(g.main.isEnabled()); // neither window disables the main window
        QVERIFY(g.f.sim.received().isEmpty());
    }

    // Chinese text is set in an installed Simplified Chinese family.
    void chineseFont()
    {
        const QString family = applyChineseFont();
        QVERIFY2(!family.isEmpty(), "no Simplified Chinese font installed");
        QVERIFY(chineseFontCandidates().contains(family));
        QVERIFY(!family.contains(QStringLiteral(" JP")) && !family.contains(QStringLiteral(" KR")));
        QLabel l(QStringLiteral("搜索"));
        QCOMPARE(QFontInfo(l.font()).family(), family);
    }
};

QV_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
