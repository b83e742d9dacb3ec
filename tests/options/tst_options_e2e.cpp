// From the main window: scan, click the row, "参数设置", change the model code and the ranges,
// scan again and see the module as it now is.
#include "guihelpers.h"
#include "core/session.h"
#include "options/frmoptions.h"
#include <QLineEdit>
#include <QtTest>

using namespace qv;
using namespace qv::test;

class TestOptionsEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void noSelection()
    {
        Gui g;
        click(&g.main, "Command5");
        QCOMPARE(g.f.prompter.shown.size(), 1);
        QCOMPARE(g.f.prompter.shown[0].text, QStringLiteral("请先选中需要设定的传感器！"));
        QCOMPARE(g.f.prompter.shown[0].title, QStringLiteral("提示"));
        QCOMPARE(g.f.prompter.shown[0].icon, Prompter::Icon::Information);
        QVERIFY(!window("frmOptions"));
    }

    void changeModelAndRanges()
    {
        Gui g;
        g.f.add(4, "569519")->setRanges(250, 5);
        scanFromMain(g, "3", "5");
        QCOMPARE(rowTexts(g.main.list(), 0), (QStringList{"4(04H)", "569519", " 250V", " 5A"}));
        clickRow(g.main.list(), 0);
        QCOMPARE(g.f.session.SelectedIndex, 1);
        QCOMPARE(g.f.session.modAddress, QStringLiteral("4"));

        click(&g.main, "Command5");
        auto *dlg = qobject_cast<FrmOptions *>(window("frmOptions"));
        QVERIFY(dlg);
        QVERIFY(g.main.isEnabled());
        QCOMPARE(g.f.session.SelectedIndex, 0);
        QVERIFY(waitUntil([&] { return dlg->isLoaded(); }));
        QCOMPARE(child<QLineEdit>(dlg, "Text1")->text(), QStringLiteral("569519"));
        QCOMPARE(child<QLineEdit>(dlg, "Text2")->text(), QStringLiteral("250"));

        child<QLineEdit>(dlg, "Text1")->setText("565915");
        g.f.prompter.answer(Prompter::Ok);
        click(dlg, "Command1");
        QVERIFY(waitUntil([&] { return !dlg->isBusy(); }));
        child<QLineEdit>(dlg, "Text2")->setText("40000");
        child<QLineEdit>(dlg, "Text3")->setText("10");
        click(dlg, "Command2");
        QVERIFY(waitUntil([&] { return !dlg->isBusy(); }));
        QCOMPARE(g.f.prompter.shown.size(), 3);
        QCOMPARE(g.f.prompter.shown[1].text, QStringLiteral("模块配置成功!"));
        QCOMPARE(g.f.prompter.shown[2].text, QStringLiteral("模块配置成功!"));
        QCOMPARE(g.f.session.Voltage, 40000);
        QCOMPARE(g.f.session.Current, 10);
        click(dlg, "cmdCancel");
        QVERIFY(waitUntil([] { return !window("frmOptions"); }));

        scanFromMain(g, "3", "5");
        QCOMPARE(g.main.list()->topLevelItemCount(), 1);
        QCOMPARE(rowTexts(g.main.list(), 0), (QStringList{"4(04H)", "565915", " 40000V", " 10A"}));
        clickRow(g.main.list(), 0);
        QCOMPARE(g.f.session.CurrentModel, QStringLiteral("565915"));
    }
};

QTEST_MAIN(TestOptionsEndToEnd)
#include "tst_options_e2e.moc"
