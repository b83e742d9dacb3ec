// The trend chart: value boxes join it from their context menu on a real panel, the model's
// readings arrive after each poll tick under their captions and units, each line keeps one hour,
// the axis names the units, and the chart saves as CSV and PNG (failures reported).
#include "../panels/panelhelpers.h"
#include "guihelpers.h"
#include "tools/trend/trend.h"
#include "tools/trend/trendwindow.h"
#include "panels/common/model.h"
#include <cmath>
#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include "panels/common/valuebox.h"
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QXYSeries>
#include "testmain.h"

using namespace qv;
using namespace qv::test;
using qv::tools::TrendWindow;

namespace {

// Right-clicks a box as the operator does and picks the menu entry named `entry`; returns the
// names of the entries the menu offered.
QStringList pick(QWidget *box, const QString &entry)
{
    QStringList offered;
    QTimer::singleShot(0, box, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                offered << (a->objectName().isEmpty() ? a->text() : a->objectName());
        if (auto *a = menu->findChild<QAction *>(entry))
            a->trigger();
        menu->close();
    });
    const QPoint at(4, 4);
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &e);
    return offered;
}

TrendWindow *openChart()
{
    return qobject_cast<TrendWindow *>(window(QStringLiteral("qvTrend")));
}

QList<double> values(const TrendWindow *w, int line)
{
    QList<double> v;
    for (const auto &[t, x] : w->points(line))
        v << x;
    return v;
}

} // namespace

class TestTrend : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeOthers(); }

    // Two boxes from their context menus on one chart; a reading of each after every tick.
    void boxesFromTheMenu()
    {
        PanelRig rig("566079");
        rig.regs({{0, 8800}, {1, 8804}});
        QVERIFY(rig.openHeld());
        auto *v0 = qobject_cast<ui::ValueBox *>(rig.p->widgetOf(QStringLiteral("Text3(0)")));
        auto *v1 = qobject_cast<ui::ValueBox *>(rig.p->widgetOf(QStringLiteral("Text3(1)")));
        QVERIFY(v0 && v1 && v0->isReadOnly());
        QVERIFY(!openChart());

        const QStringList offered = pick(v0, "qvAddTrend");
        // The box's own entry (copy) stays; the chart's comes after it.
        QStringList own;
        std::unique_ptr<QMenu> standard(v0->createStandardContextMenu());
        for (QAction *a : standard->actions())
            if (!a->isSeparator())
                own << a->text();
        QCOMPARE(own, QStringList{QStringLiteral("复制")});
        QCOMPARE(offered, own + QStringList{"qvAddTrend"});
        TrendWindow *w = openChart();
        QVERIFY(w);
        pick(v1, "qvAddTrend");
        pick(v1, "qvAddTrend"); // already on the chart
        QCOMPARE(openChart(), w);
        QCOMPARE(w->seriesNames(), (QStringList{"Ua (V)", "Ub (V)"}));

        rig.tick();
        rig.tick();
        rig.module->setReg(1, 8900);
        rig.tick();
        QCOMPARE(v1->text(), QStringLiteral("222.5"));
        QCOMPARE(values(w, 0), (QList<double>{220, 220, 220}));
        QCOMPARE(values(w, 1), (QList<double>{220.1, 220.1, 222.5}));
        // Drawn at the next redraw turn, not per reading.
        QVERIFY(waitUntil([w] { return w->shownPoints(1) == 3; }, 3000));

        // A box without a reading adds nothing; closing the chart stops the readings.
        rig.p->setShown(QStringLiteral("Text3(0)"), QStringLiteral("超标"));
        w->sampleAt(QDateTime::currentMSecsSinceEpoch());
        QCOMPARE(w->points(0).size(), std::size_t(3));
        QCOMPARE(w->points(1).size(), std::size_t(4));
        QPointer<TrendWindow> gone(w);
        w->close();
        QVERIFY(waitUntil([&] { return !gone; }));
        rig.tick();
        pick(v0, "qvAddTrend");
        QVERIFY(openChart() && openChart()->points(0).empty());
    }

    void readings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reading");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "220.1" << true << 220.1;
        QTest::newRow("signed") << "+100.0000" << true << 100.0;
        QTest::newRow("negative") << "-5.0000" << true << -5.0;
        QTest::newRow("with unit") << "50.00Hz" << true << 50.0;
        QTest::newRow("over range") << "超标" << false << 0.0;
        QTest::newRow("blank") << "" << false << 0.0;
        QTest::newRow("hex code") << "0x1A" << false << 0.0;
        QTest::newRow("time") << "12:30" << false << 0.0;
    }
    void readings()
    {
        QFETCH(QString, text);
        QFETCH(bool, reading);
        QFETCH(double, value);
        const double v = panel::numberIn(text);
        QCOMPARE(!std::isnan(v), reading);
        if (reading)
            QCOMPARE(v, value);
    }

    // The value axis names the unit the panel puts in a box's caption; several units say so.
    void units_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << QStringList{"Ua:"} << "数值";
        QTest::newRow("energy") << QStringList{"kWH1:", "-KWh2:"} << "kWh";
        QTest::newRow("bracketed") << QStringList{"电压(V):", "温度（℃）:"} << "数值（多种单位：V、℃）";
        QTest::newRow("with and without") << QStringList{"电流(A):", "Ub:"} << "数值（多种单位：A、无单位）";
    }
    void units()
    {
        QFETCH(QStringList, captions);
        panel::PanelModel model;
        ScriptedPrompter prompter;
        TrendWindow w(model, prompter);
        for (int i = 0; i < captions.size(); ++i) {
            model.addReading(QStringLiteral("Box%1").arg(i), captions[i]);
            QVERIFY(w.addReading(QStringLiteral("Box%1").arg(i)));
        }
        QVERIFY(!w.addReading(QStringLiteral("Box0"))); // once
        QVERIFY(!w.addReading(QStringLiteral("Text4"))); // no reading
        QTEST(w.valueAxisTitle(), "title");
    }

    // Each line keeps the last hour; the window shows its own span; pause freezes the picture.
    void window()
    {
        panel::PanelModel model;
        ScriptedPrompter prompter;
        TrendWindow w(model, prompter);
        const int box = model.addReading(QStringLiteral("Text3(0)"), QStringLiteral("Ua:"), QStringLiteral("V"));
        QVERIFY(w.addReading(QStringLiteral("Text3(0)")));
        const qint64 t0 = 1'700'000'000'000;
        for (int minute = 0; minute <= 70; ++minute) {
            model.setReading(box, QString::number(minute));
            w.sampleAt(t0 + minute * 60'000);
        }
        const auto kept = w.points(0);
        QCOMPARE(kept.size(), std::size_t(61)); // minutes 10..70
        QCOMPARE(kept.front().second, 10.0);
        w.redraw();
        const int shown[] = {2, 11, 61};
        for (int i = 0; i < 3; ++i) {
            w.setWindowIndex(i);
            QCOMPARE(w.shownPoints(0), shown[i]);
        }
        w.setWindowIndex(0);
        w.setPaused(true);
        model.setReading(box, QStringLiteral("99"));
        w.sampleAt(t0 + 71 * 60'000);
        // Any redraw while paused, a timed one or not, keeps the picture where it stopped.
        w.redraw();
        auto *series = qobject_cast<QXYSeries *>(w.chartView()->chart()->series().value(0));
        QVERIFY(series);
        QCOMPARE(series->points().last().y(), 70.0);
        QCOMPARE(w.points(0).back().second, 99.0); // still kept while paused
        w.setPaused(false);
        QCOMPARE(series->points().last().y(), 99.0);
        QCOMPARE(w.shownPoints(0), 2); // minutes 70 and 71
        QCOMPARE(w.points(0).size(), std::size_t(61));
    }

    // CSV: time, one column per line, an empty cell where a box had no reading; PNG: the chart.
    void save()
    {
        PanelRig rig("566079");
        QVERIFY(rig.openHeld());
        TrendWindow w(rig.p->model(), rig.f.prompter);
        w.show();
        QVERIFY(w.addReading(QStringLiteral("Text3(0)")));
        QVERIFY(w.addReading(QStringLiteral("Text3(1)")));
        const QDateTime t1(QDate(2025, 3, 14), QTime(9, 30, 0, 125));
        rig.p->setShown("Text3(0)", "1.5");
        rig.p->setShown("Text3(1)", "-2");
        w.sampleAt(t1.toMSecsSinceEpoch());
        rig.p->setShown("Text3(0)", "2.25");
        rig.p->setShown("Text3(1)", "超标");
        w.sampleAt(t1.toMSecsSinceEpoch() + 200);

        QTemporaryDir dir;
        QVERIFY(w.saveCsv(dir.filePath("t.csv")));
        QCOMPARE(w.findChild<QLabel *>("qvTrendInfo")->text(), QStringLiteral("数据已保存到 %1").arg(dir.filePath("t.csv")));
        QFile f(dir.filePath("t.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // UTF-8 with a byte-order mark (spreadsheets then read the Chinese header right).
        QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("时间,Ua (V) [Text3(0)],Ub (V) [Text3(1)]\r\n"
                                                                            "2025-03-14 09:30:00.125,1.5,-2\r\n"
                                                                            "2025-03-14 09:30:00.325,2.25,\r\n")
                                                                .toUtf8());
        QVERIFY(w.savePng(dir.filePath("t.png")));
        QCOMPARE(w.findChild<QLabel *>("qvTrendInfo")->text(), QStringLiteral("图片已保存到 %1").arg(dir.filePath("t.png")));
        const QImage png(dir.filePath("t.png"));
        QVERIFY(!png.isNull());
        QCOMPARE(png.size(), w.chartView()->grab().size());
        QVERIFY(rig.f.prompter.shown.isEmpty());

        // A folder that is not there: nothing written, the operator is told.
        QVERIFY(!w.saveCsv(dir.filePath("none/t.csv")));
        QVERIFY(!w.savePng(dir.filePath("none/t.png")));
        QCOMPARE(rig.f.prompter.shown.size(), 2);
        for (const auto &s : rig.f.prompter.shown) {
            QCOMPARE(s.title, QStringLiteral("保存失败"));
            QVERIFY(s.text.contains("none"));
        }
        QVERIFY(!QFileInfo::exists(dir.filePath("none")));
    }
};

QV_TEST_MAIN(TestTrend)
#include "tst_trend.moc"
