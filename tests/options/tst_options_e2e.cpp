// From the main window: scan, click the row, "参数设置", change the model code and the ranges,
// scan again and see the module as it now is.
#include "guihelpers.h"
#include "core/session.h"
#include "discovery/frmsearch.h"
#include "options/frmoptions.h"
#include <QLabel>
#include <QLineEdit>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

// Each slot builds its own Gui and drives the real main window and frmOptions through it. It
// checks the results in the fixture g.f: the modules added to the simulator, the prompts the
// prompter recorded, the session fields and the frames the simulator received.
class TestOptionsEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void noSelection()
    {
        Gui g;
        click(&g.main, "Command5");
        // Exactly one prompt is expected, so any second message raised on the way fails the test.
        QCOMPARE(g.f.prompter.shown.size(), 1);
        QCOMPARE(g.f.prompter.shown[0].text, QStringLiteral("请先选中需要设定的传感器！"));
        QCOMPARE(g.f.prompter.shown[0].title, QStringLiteral("提示"));
        QCOMPARE(g.f.prompter.shown[0].icon, Prompter::Icon::Information);
        QVERIFY(!window("frmOptions"));
    }

    // The dialog is a window of its own: the main window disabled (here by the search dialog)
    // leaves it working. A second press raises the open dialog, which keeps its module.
    void whileMainDisabled()
    {
        Gui g;
        // Two modules are added. The scan from 4 to 5 lists both, and row 0 is the module at
        // address 4, as the label check below confirms.
        g.f.add(4, "569519");
        g.f.add(5, "566079");
        scanFromMain(g, "4", "5");
        clickRow(g.main.list(), 0);
        click(&g.main, "Command5");
        auto *dlg = qobject_cast<FrmOptions *>(window("frmOptions"));
        QVERIFY(dlg);
        // Without a parent the dialog is a top-level window, so disabling the main window does not
        // disable it.
        QVERIFY(!dlg->parent());
        // The dialog reads the module after it opens, so the test waits for that load to end
        // before reading its labels.
        QVERIFY(waitUntil([&] { return dlg->isLoaded(); }));
        QCOMPARE(child<QLabel>(dlg, "LabAddress")->text(), QStringLiteral("模块地址：4"));

        // Row 1 is the module at address 5. The frame checked further down still goes to address
        // 4, so the second press did not switch the dialog's module.
        clickRow(g.main.list(), 1);
        click(&g.main, "Command5");
        QCOMPARE(window("frmOptions"), dlg);
        int open = 0;
        // Counts only visible top-level windows with that name, so a hidden leftover window is not
        // counted.
        for (QWidget *w : QApplication::topLevelWidgets())
            open += w->objectName() == "frmOptions" && w->isVisible();
        QCOMPARE(open, 1);

        showSearchDialog(g.f.ctx);
        QVERIFY(!g.main.isEnabled());
        QVERIFY(dlg->isEnabled());
        // Cleared so that the count below sees only the frame Command8 sends.
        g.f.sim.clearReceived();
        click(dlg, "Command8");
        QVERIFY(waitUntil([&] { return !dlg->isBusy(); }));
        QCOMPARE(g.f.sim.received().size(), 1);
        // The first byte of a frame is the module address.
        QCOMPARE(static_cast<int>(g.f.sim.received()[0][0]), 4); // the module it opened for
        QVERIFY(child<QLabel>(dlg, "Label6(1)")->text().endsWith(QStringLiteral("版")));
    }

    // On a closed port the dialog opens it and reads; on a port that cannot open it says so
    // once at opening and once per command, and never reports a write as failed by the module.
    void closedPort()
    {
        Gui g;
        g.f.add(4, "569519");
        // These session fields are set by hand, as clicking a row would set them. No scan has run,
        // so the port is still closed.
        g.f.session.modAddress = "4";
        g.f.session.CurrentModel = "569519";
        g.f.session.SelectedIndex = 1;
        QVERIFY(!g.f.bus.isOpen());
        click(&g.main, "Command5");
        auto *dlg = qobject_cast<FrmOptions *>(window("frmOptions"));
        QVERIFY(waitUntil([&] { return dlg->isLoaded(); }));
        QVERIFY(g.f.bus.isOpen());
        QCOMPARE(g.f.sim.received().size(), 1); // the zero-suppression read
        QVERIFY(g.f.prompter.shown.isEmpty());
        click(dlg, "cmdCancel");

        QVERIFY(g.f.port.select(QStringLiteral("/nonexistent/qv-tty")));
        // Pressing Command5 resets SelectedIndex to 0 (see changeModelAndRanges), so it must be
        // set again before the second press.
        g.f.session.SelectedIndex = 1;
        click(&g.main, "Command5");
        dlg = qobject_cast<FrmOptions *>(window("frmOptions"));
        QVERIFY(waitUntil([&] { return dlg->isLoaded(); }));
        QCOMPARE(g.f.prompter.shown.size(), 1);
        QCOMPARE(g.f.prompter.shown[0].title, QStringLiteral("错误提示"));
        // The message also names the port that failed to open, which the next line checks.
        QVERIFY(g.f.prompter.shown[0].text.startsWith(QStringLiteral("串口打开失败，未能读取模块参数：")));
        QVERIFY(g.f.prompter.shown[0].text.contains(QStringLiteral("qv-tty")));
        click(dlg, "Command2");
        QVERIFY(waitUntil([&] { return !dlg->isBusy(); }));
        QCOMPARE(g.f.prompter.shown.size(), 2);
        // The write reports that the port did not open, never that the module refused the command.
        QVERIFY(g.f.prompter.shown[1].text.startsWith(QStringLiteral("串口打开失败，命令未发送：")));
    }

    void changeModelAndRanges()
    {
        Gui g;
        g.f.add(4, "569519")->setRanges(250, 5);
        scanFromMain(g, "3", "5");
        // The columns are the address with its hex form, the model code, the voltage range and the
        // current range; both ranges carry a leading blank.
        QCOMPARE(rowTexts(g.main.list(), 0), (QStringList{"4(04H)", "569519", " 250V", " 5A"}));
        clickRow(g.main.list(), 0);
        QCOMPARE(g.f.session.SelectedIndex, 1);
        QCOMPARE(g.f.session.modAddress, QStringLiteral("4"));

        click(&g.main, "Command5");
        auto *dlg = qobject_cast<FrmOptions *>(window("frmOptions"));
        QVERIFY(dlg);
        QVERIFY(g.main.isEnabled());
        // Opening the dialog clears the selection.
        QCOMPARE(g.f.session.SelectedIndex, 0);
        QVERIFY(waitUntil([&] { return dlg->isLoaded(); }));
        QCOMPARE(child<QLineEdit>(dlg, "Text1")->text(), QStringLiteral("569519"));
        QCOMPARE(child<QLineEdit>(dlg, "Text2")->text(), QStringLiteral("250"));

        child<QLineEdit>(dlg, "Text1")->setText("565915");
        // The answer is set to Ok before the click, so the prompt Command1 raises lets the model
        // write go ahead.
        g.f.prompter.answer(Prompter::Ok);
        click(dlg, "Command1");
        QVERIFY(waitUntil([&] { return !dlg->isBusy(); }));
        child<QLineEdit>(dlg, "Text2")->setText("40000");
        child<QLineEdit>(dlg, "Text3")->setText("10");
        click(dlg, "Command2");
        QVERIFY(waitUntil([&] { return !dlg->isBusy(); }));
        // There are three prompts: one before the model write, whose answer was Ok, and one
        // success message each for the model write and the range write.
        QCOMPARE(g.f.prompter.shown.size(), 3);
        QCOMPARE(g.f.prompter.shown[1].text, QStringLiteral("模块配置成功!"));
        QCOMPARE(g.f.prompter.shown[2].text, QStringLiteral("模块配置成功!"));
        // The range write also updates the session's Voltage and Current.
        QCOMPARE(g.f.session.Voltage, 40000);
        QCOMPARE(g.f.session.Current, 10);
        click(dlg, "cmdCancel");
        // The dialog must be gone before the next scan from the main window.
        QVERIFY(waitUntil([] { return !window("frmOptions"); }));

        scanFromMain(g, "3", "5");
        // The rescan reads the module's new model code and ranges. It is still one module, so
        // there is one row.
        QCOMPARE(g.main.list()->topLevelItemCount(), 1);
        QCOMPARE(rowTexts(g.main.list(), 0), (QStringList{"4(04H)", "565915", " 40000V", " 10A"}));
        clickRow(g.main.list(), 0);
        QCOMPARE(g.f.session.CurrentModel, QStringLiteral("565915"));
    }
};

QV_TEST_MAIN(TestOptionsEndToEnd)
#include "tst_options_e2e.moc"
