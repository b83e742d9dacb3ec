// The panel's model: a poll decodes into readings that carry their caption, unit, number and
// text, the window shows them, and what the operator types reaches the model (and from there the
// next decoding).
#include "panelhelpers.h"
#include <QComboBox>
#include "panels/common/model.h"
#include "panels/common/valuebox.h"
#include "panels/registry.h"
#include <QLineEdit>
#include "panels/common/view.h"
#include "panels/common/ui.h"
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {
using Regs = QList<std::pair<int, int>>;
}

class TestModel : public QObject {
    Q_OBJECT
private slots:
    void readings_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<Regs>("regs");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number"); // NaN: the text shows no number
        const double none = std::nan("");
        // AC acquisition: 250 V range, 8804 of 10000.
        QTest::newRow("ac voltage") << "566079" << Regs{{1, 8804}} << "Text3(1)" << "Ub" << "V" << "220.1" << 220.1;
        QTest::newRow("ac frequency") << "566079" << Regs{{6, 5000}} << "Text3(6)" << "频率" << "Hz" << "50" << 50.0;
        // Single-phase power meter: 220 V and 30 A ranges.
        QTest::newRow("power current") << "H56915" << Regs{{3, 5000}} << "Text3(3)" << "I2" << "A" << "15" << 15.0;
        QTest::newRow("power, negative") << "H56915" << Regs{{14, 0xFF38}} << "Text3(14)" << "P1" << "W"
                                         << "-132.0000" << -132.0;
        QTest::newRow("power factor") << "H56915" << Regs{{26, 0x2710}} << "Text3(26)" << "COS1" << "" << "+1.0000" << 1.0;
        // Resistance: 32-bit hundredths of an ohm; all bits set is an open circuit.
        QTest::newRow("resistance") << "QW62RB" << Regs{{2, 0}, {3, 12345}} << "Text3(2)" << "2路阻值" << "Ω" << "123.45"
                                    << 123.45;
        QTest::newRow("open circuit") << "QW62RB" << Regs{{0, 0x7FFF}, {1, 0xFFFF}} << "Text3(1)" << "1路阻值" << "Ω" << "断线"
                                      << none;
    }
    // One tick decodes the registers into the reading; its box shows the same text.
    void readings()
    {
        QFETCH(QString, model);
        QFETCH(QString, control);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        QFETCH(Regs, regs);
        rig.regs(regs);
        rig.tick();
        const panel::PanelModel &m = rig.p->model();
        const int at = m.readingIndex(control);
        QVERIFY2(at >= 0, qPrintable(control));
        const panel::Reading &r = m.reading(at);
        QTEST(r.caption, "caption");
        QTEST(r.unit, "unit");
        QTEST(r.text, "text");
        QFETCH(double, number);
        if (std::isnan(number))
            QVERIFY(!r.hasNumber());
        else
            QCOMPARE(r.number, number);
        QCOMPARE(rig.text(control), r.text);
    }

    // The binding both ways: a reading set in the model reaches its box with its colour; what
    // the operator types in a range box is the model's input and scales the next tick; an input
    // set from code shows in its box.
    void binding()
    {
        PanelRig rig("566079");
        QVERIFY(rig.openHeld());
        rig.regs({{0, 8000}});
        panel::PanelModel &m = rig.p->model();
        rig.p->setShown(QStringLiteral("Text3(0)"), QStringLiteral("1.5超标"), Qt::red);
        QCOMPARE(rig.box(0), QStringLiteral("1.5超标"));
        QCOMPARE(rig.boxColor(0), QColor(Qt::red));
        QCOMPARE(m.reading(m.readingIndex(QStringLiteral("Text3(0)"))).number, 1.5);

        auto *range = qobject_cast<QLineEdit *>(rig.p->widgetOf(QStringLiteral("Text1")));
        QVERIFY(range);
        range->selectAll();
        QTest::keyClicks(range, QStringLiteral("100"));
        QCOMPARE(m.input(QStringLiteral("Text1")), QStringLiteral("100"));
        QCOMPARE(m.inputNumber(QStringLiteral("Text1")), 100.0);
        rig.tick();
        QCOMPARE(rig.box(0), QStringLiteral("80"));
        QCOMPARE(rig.boxColor(0), QColor(Qt::black));

        m.setInput(QStringLiteral("Text2"), QStringLiteral("10"));
        QCOMPARE(rig.text(QStringLiteral("Text2")), QStringLiteral("10"));
        // The input's caption is the one beside its box.
        for (const panel::Input &in : m.inputs())
            if (in.name == QLatin1String("Text1"))
                QCOMPARE(in.caption, QStringLiteral("1－3量程"));
    }

    // The wheel over a setting the operator has not clicked into scrolls the panel and leaves
    // the setting as it was; clicked into, the wheel changes it.
    void wheel()
    {
        PanelRig rig("569729"); // 相位角测试点 of a single-phase meter
        QVERIFY(rig.openHeld());
        auto *setting = rig.p->find<ui::ComboBox>(QStringLiteral("Comphase"));
        QVERIFY(setting && setting->count() > 2);
        setting->setCurrentIndex(1);
        QWidget *window = rig.p->show();
        auto *combo = qobject_cast<QComboBox *>(rig.p->widgetOf(QStringLiteral("Comphase")));
        QVERIFY(combo);
        const auto turn = [combo] {
            const QPointF at(combo->width() / 2.0, combo->height() / 2.0);
            QWheelEvent e(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
            QApplication::sendEvent(combo, &e);
        };
        QCOMPARE(combo->currentIndex(), 1);
        turn();
        QCOMPARE(setting->currentIndex(), 1);
        QCOMPARE(rig.p->model().input(QStringLiteral("Comphase")), setting->itemText(1));
        QApplication::setActiveWindow(window);
        combo->setFocus();
        QVERIFY(waitUntil([combo] { return combo->hasFocus(); }));
        turn();
        QCOMPARE(setting->currentIndex(), 2);
        QCOMPARE(rig.p->model().input(QStringLiteral("Comphase")), setting->itemText(2));
    }

    // A command runs once at a time: pressed again while it waits for its reply, nothing more
    // is sent; its button is disabled meanwhile and usable again afterwards.
    void onceAtATime()
    {
        PanelRig rig("566079");
        QVERIFY(rig.openHeld());
        rig.debugMode();
        QList<QByteArray> sent;
        connect(&rig.f.bus, &Bus::exchangeStarted, rig.p, [&sent](const Request &r) { sent << r.frame; });
        rig.f.sim.setFault(sim::Fault::Silence);
        QSignalSpy finished(rig.p.data(), &panel::Panel::commandFinished);
        auto *comi = rig.p->find<ui::PushButton>(QStringLiteral("comi"));
        comi->click();
        QVERIFY(!comi->isEnabled());
        QMetaObject::invokeMethod(comi, &ui::PushButton::click); // a second press, as a script would
        QVERIFY(finished.wait(5000) || finished.count() > 0);
        QTest::qWait(50);
        QCOMPARE(sent.size(), 1);
        QVERIFY(comi->isEnabled());
    }

    // A panel nobody shows (a run without an operator) makes no widget at all; its controls and
    // its model hold the readings, and a window made later shows them.
    void withoutWindow()
    {
        PanelRig rig("566079");
        rig.p = createPanel(QStringLiteral("frmAc6"), rig.f.ctx);
        QVERIFY(rig.p);
        rig.p->holdTimers();
        rig.regs({{1, 8804}});
        rig.tick();
        const panel::PanelModel &m = rig.p->model();
        QCOMPARE(m.reading(m.readingIndex(QStringLiteral("Text3(1)"))).text, QStringLiteral("220.1"));
        QCOMPARE(rig.box(1), QStringLiteral("220.1"));
        QVERIFY(!rig.p->window());
        QVERIFY(rig.f.ctx.mainWindow->isEnabled());
        auto *shown = rig.p->show()->findChild<ui::ValueBox *>(QStringLiteral("Text3(1)"));
        QVERIFY(shown);
        QCOMPARE(shown->text(), QStringLiteral("220.1"));
        QVERIFY(!rig.f.ctx.mainWindow->isEnabled());
    }
};

QV_TEST_MAIN(TestModel)
#include "tst_model.moc"
