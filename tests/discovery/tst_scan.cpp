// The search dialog, the scan window and the scan engine on the in-process simulated bus.
#include "core/session.h"
#include "bus/crc.h"
#include "bus/frame.h"
#include "discovery/frmsearch.h"
#include "discovery/frmsearching.h"
#include "discovery/scanner.h"
#include "app/testaction.h"
#include "guihelpers.h"
#include "scriptlink.h"
#include "sim/module.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

// Fills the search dialog's range and presses OK.
void startScan(Gui &g, const QString &from, const QString &to)
{
    QWidget *search = showSearchDialog(g.f.ctx);
    child<QLineEdit>(search, "Text2")->setText(from);
    child<QLineEdit>(search, "Text1")->setText(to);
    click(search, "OK");
}

bool scanDone() { return !window("frmSearching"); }

// The start registers and addresses of the identity reads the bus received.
QList<QPair<int, int>> identityReads(const sim::SimBus &bus)
{
    QList<QPair<int, int>> reads;
    for (const QByteArray &f : bus.received())
        if (f.size() == 8 && f[1] == 0x03)
            reads.append({static_cast<std::uint8_t>(f[0]), be16(f, 2)});
    return reads;
}

} // namespace

class TestScan : public QObject {
    Q_OBJECT
private slots:
    void formatRow_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("voltage");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("12") << 12 << 250 << 5 << QStringList{"12(0CH)", "566079", " 250V", " 5A"};
        QTest::newRow("250") << 250 << 256 << 5 << QStringList{"250(0FAH)", "566079", " 256V", " 5A"};
        QTest::newRow("1") << 1 << 0 << 65535 << QStringList{"1(01H)", "566079", " 0V", " 65535A"};
        QTest::newRow("0") << 0 << 100 << 1 << QStringList{"0(00H)", "566079", " 100V", " 1A"};
    }
    void formatRow()
    {
        QFETCH(int, address);
        QFETCH(int, voltage);
        QFETCH(int, current);
        QFETCH(QStringList, row);
        QCOMPARE(scanRow(address, QStringLiteral("566079"), voltage, current), row);
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<bool>("battery");
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("row"); // empty: no module
        QTest::newRow("six characters") << QByteArray("566079", 6) << false << 21 << QStringList{"7(07H)", "566079", " 256V", " 5A"};
        QTest::newRow("NUL padded") << QByteArray("VLMA\0\0", 6) << false << 21 << QStringList{"7(07H)", "VLMA", " 256V", " 5A"};
        QTest::newRow("battery") << QByteArray("ABCDEF", 6) << true << 21 << QStringList{"7(07H)", "517519", " 1V", " 1A"};
        QTest::newRow("20 bytes") << QByteArray("566079", 6) << false << 20 << QStringList{};
        QTest::newRow("22 bytes") << QByteArray("566079", 6) << false << 22 << QStringList{};
    }
    void decode()
    {
        QFETCH(QByteArray, model);
        QFETCH(bool, battery);
        QFETCH(int, length);
        QFETCH(QStringList, row);
        QByteArray r("\x07\x03\x10\x00\x07\x00\x01\x00\x00\x01\x00\x00\x05", 13); // ranges 0x0100, 0x0005
        r += model;
        r = withCrc(r);
        r = r.leftJustified(length, '\0', true);
        const auto hit = decodeIdentity(7, r, battery);
        QCOMPARE(hit.has_value(), !row.isEmpty());
        if (hit)
            QCOMPARE(hit->row, row);
    }

    // Two modules in the range: two rows, the ranges of the last found in the session, one read
    // per address in order although every reply comes later than the next tick, no message.
    void scanTwoModules()
    {
        Gui g;
        g.f.add(3, "566079")->setRanges(250, 5);
        g.f.add(7, "569519")->setRanges(0x0100, 0x0005);
        g.f.sim.setFault(sim::Fault::Delay, -1, 150); // each reply 1.5 ms late, the tick is 1 ms
        startScan(g, "0", "10");
        QVERIFY(window("frmSearching"));
        QVERIFY(!g.main.isEnabled());
        QVERIFY(waitUntil(scanDone, 10000));
        QCOMPARE(g.main.list()->topLevelItemCount(), 2);
        QCOMPARE(rowTexts(g.main.list(), 0), (QStringList{"3(03H)", "566079", " 250V", " 5A"}));
        QCOMPARE(rowTexts(g.main.list(), 1), (QStringList{"7(07H)", "569519", " 256V", " 5A"}));
        QCOMPARE(g.f.session.Voltage, 256);
        QCOMPARE(g.f.session.Current, 5);
        QCOMPARE(g.f.session.ScanStartAddress, QStringLiteral("0"));
        QCOMPARE(g.f.session.ScanEndAddress, QStringLiteral("10"));
        QVERIFY(g.f.prompter.shown.isEmpty());
        QVERIFY(g.main.isEnabled());
        QList<QPair<int, int>> expected;
        for (int a = 0; a <= 10; ++a)
            expected.append({a, 0x0050});
        QCOMPARE(identityReads(g.f.sim), expected);
        // How the scan ended, kept with the found modules and shown under the list.
        QCOMPARE(g.f.modules.summary(), QStringLiteral("搜索结束：地址0～10共11个，找到2个模块"));
        QCOMPARE(g.main.statusBar()->currentMessage(), g.f.modules.summary());
    }

    // Replies the scan must not list, each before a module that answers properly: the module
    // after them is still found. The stray row is a module that answers twice: its second
    // reply waits on the line when the next address is asked.
    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("21 bytes with a bad CRC") << "badcrc" << QList<int>{6};
        QTest::newRow("21 bytes from another address") << "address" << QList<int>{6};
        QTest::newRow("stray bytes before the probe") << "twice" << QList<int>{5, 6};
    }
    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(QList<int>, found);
        SimFixture f(0.5); // a tick of 50 ms, the wait 150 ms
        auto link = std::make_unique<ScriptLink>([&](const QByteArray &frame) -> QList<Piece> {
            const int a = static_cast<std::uint8_t>(frame[0]);
            if (a == 6)
                return {{identityReply(6, 250, 5, "566079"), 1}};
            if (a != 5)
                return {};
            QByteArray r = identityReply(5, 250, 5, "569519");
            if (fault == "badcrc")
                r[20] = static_cast<char>(r[20] ^ 0x5A);
            if (fault == "address")
                return {{identityReply(9, 250, 5, "569519"), 1}};
            if (fault == "twice")
                return {{r, 1}, {r, 25}};
            return {{r, 1}};
        });
        ScriptLink *l = link.get();
        f.bus.setLink(std::move(link));
        QVERIFY(f.bus.open());
        Scanner scan(f.bus, ScanOptions{5, 7, false, false});
        QList<int> listed;
        connect(&scan, &Scanner::found, this, [&](const ScanHit &h) { listed.append(h.address); });
        QSignalSpy done(&scan, &Scanner::finished);
        scan.start();
        QVERIFY(done.wait(5000));
        QCOMPARE(listed, found);
        QCOMPARE(l->written.size(), 3); // one probe per address
        f.bus.setLink(nullptr);
    }

    // While a scan runs the test action opens nothing: the bus is the scan's.
    void testActionWhileScanning()
    {
        Gui g(1.0);
        g.f.add(2, "566079");
        startScan(g, "0", "250");
        QVERIFY(window("frmSearching"));
        QVERIFY(g.f.modules.scanning());
        g.f.session.SelectedIndex = 1;
        g.f.session.CurrentModel = "566079";
        QCOMPARE(runTestAction(g.f.ctx), nullptr);
        QCOMPARE(g.f.prompter.lastText(), QStringLiteral("正在搜索模块，总线忙，请搜索结束后再测试！"));
        window("frmSearching")->close();
        QVERIFY(!g.f.modules.scanning());
        QVERIFY(g.main.isEnabled());
    }

    void emptyBus()
    {
        Gui g;
        startScan(g, "0", "3");
        QVERIFY(waitUntil(scanDone));
        QCOMPARE(g.main.list()->topLevelItemCount(), 0);
        QCOMPARE(g.f.prompter.shown.size(), 1);
        QCOMPARE(g.f.prompter.shown[0].icon, Prompter::Icon::Warning);
        QCOMPARE(g.f.prompter.shown[0].title, QStringLiteral("搜索模块失败!"));
        QCOMPARE(g.f.prompter.shown[0].text, QStringLiteral("没有找到模块,请查明原因!"));
        QVERIFY(g.main.isEnabled());
    }

    void scanClearsList()
    {
        Gui g;
        g.f.add(2, "566079");
        startScan(g, "0", "3");
        QVERIFY(waitUntil(scanDone));
        startScan(g, "0", "3");
        QVERIFY(waitUntil(scanDone));
        QCOMPARE(g.main.list()->topLevelItemCount(), 1);
    }

    void stop_data()
    {
        QTest::addColumn<bool>("module");
        QTest::newRow("after a find") << true;
        QTest::newRow("nothing found") << false;
    }
    void stop()
    {
        QFETCH(bool, module);
        Gui g;
        if (module)
            g.f.add(2, "566079");
        startScan(g, "0", "250");
        QWidget *scan = window("frmSearching");
        QVERIFY(scan);
        QVERIFY(waitUntil([&] { return child<QLabel>(scan, "Label3")->text().toInt() >= 4; }));
        QCOMPARE(child<QLabel>(scan, "Label4")->isVisible(), module);
        // Progress over the range: addresses done of all, modules found so far.
        auto *bar = child<QProgressBar>(scan, "ProgressBar1");
        QCOMPARE(bar->maximum(), 251);
        QVERIFY(bar->value() >= 3);
        QVERIFY(child<QLabel>(scan, "LabProgress")->text().endsWith(QStringLiteral("找到 %1 个模块").arg(module ? 1 : 0)));
        QPointer<Scanner> scanner = scan->findChild<Scanner *>();
        QVERIFY(scanner);
        // One exchange may still be under way when the button is clicked: it is counted already
        // (the bus counts an exchange when it starts).
        const quint64 started = g.f.bus.exchanges();
        click(scan, "Command1");
        QVERIFY(waitUntil(scanDone));
        QVERIFY(g.main.isEnabled());
        QCOMPARE(g.main.list()->topLevelItemCount(), module ? 1 : 0);
        if (module) {
            QVERIFY(g.f.prompter.shown.isEmpty());
        } else {
            QCOMPARE(g.f.prompter.shown.size(), 1);
            QCOMPARE(g.f.prompter.shown[0].icon, Prompter::Icon::Warning);
            QCOMPARE(g.f.prompter.shown[0].title, QStringLiteral("停止搜索!"));
            QCOMPARE(g.f.prompter.shown[0].text, QStringLiteral("没有搜索到模块!"));
        }
        QVERIFY(g.f.modules.summary().startsWith(QStringLiteral("搜索已停止：地址0～250共251个，已扫描")));
        QVERIFY(g.f.modules.summary().endsWith(QStringLiteral("找到%1个模块").arg(module ? 1 : 0)));
        // Nothing more is sent once the window is gone: the scan engine goes with it, the exchange
        // under way ends, and none started after the click.
        QVERIFY(waitUntil([&] { return !scanner && !g.f.bus.busy(); }));
        QCOMPARE(g.f.bus.exchanges(), started);
    }

    // Ticking the battery box sets the start to 110 and reads the battery block; the row shows
    // the battery monitor's model and 1V/1A whatever its registers hold.
    void batteryScan()
    {
        Gui g;
        g.f.add(110, "517519")->setRanges(48, 20);
        QWidget *search = showSearchDialog(g.f.ctx);
        child<QCheckBox>(search, "dianchi")->click();
        QCOMPARE(g.f.session.BatteryScan, 1);
        QCOMPARE(child<QLineEdit>(search, "Text2")->text(), QStringLiteral("110"));
        child<QLineEdit>(search, "Text1")->setText("111");
        click(search, "OK");
        QVERIFY(waitUntil(scanDone));
        QCOMPARE(g.main.list()->topLevelItemCount(), 1);
        QCOMPARE(rowTexts(g.main.list(), 0), (QStringList{"110(06EH)", "517519", " 1V", " 1A"}));
        QCOMPARE(identityReads(g.f.sim), (QList<QPair<int, int>>{{110, 0x0203}, {111, 0x0203}}));
        // The flag stays: the next search dialog opens with the box ticked and the start at 110.
        search = showSearchDialog(g.f.ctx);
        QVERIFY(child<QCheckBox>(search, "dianchi")->isChecked());
        QCOMPARE(child<QLineEdit>(search, "Text2")->text(), QStringLiteral("110"));
        child<QCheckBox>(search, "dianchi")->click();
        QCOMPARE(g.f.session.BatteryScan, 0);
    }

    void extendedScan()
    {
        Gui g;
        g.f.add(5, "571799", sim::Block::Extended)->setRanges(100, 10);
        QWidget *search = showSearchDialog(g.f.ctx);
        child<QCheckBox>(search, "CheckUP")->click();
        QCOMPARE(g.f.session.UPProduct, 1);
        child<QLineEdit>(search, "Text2")->setText("5");
        child<QLineEdit>(search, "Text1")->setText("5");
        click(search, "OK");
        QVERIFY(waitUntil(scanDone));
        QCOMPARE(rowTexts(g.main.list(), 0), (QStringList{"5(05H)", "571799", " 100V", " 10A"}));
        QCOMPARE(identityReads(g.f.sim), (QList<QPair<int, int>>{{5, 0x00F0}}));
    }

    void rangeRefused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("not a number") << "abc" << "250";
        QTest::newRow("empty") << "" << "250";
        QTest::newRow("end above 255") << "0" << "256";
        QTest::newRow("negative") << "-1" << "5";
        QTest::newRow("start above end") << "10" << "5";
        QTest::newRow("fraction") << "1.5" << "5";
    }
    void rangeRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        Gui g;
        startScan(g, from, to);
        QCOMPARE(g.f.prompter.shown.size(), 1);
        QCOMPARE(g.f.prompter.shown[0].title, QStringLiteral("提示"));
        QCOMPARE(g.f.prompter.shown[0].icon, Prompter::Icon::Warning);
        QVERIFY(!g.f.prompter.shown[0].text.isEmpty());
        QVERIFY(window("frmSearch"));     // the dialog stays for a correction
        QVERIFY(!window("frmSearching")); // no scan
        QVERIFY(g.f.sim.received().isEmpty());
        QCOMPARE(g.f.session.ScanEndAddress, QStringLiteral("250"));
    }

    void rangeChecks()
    {
        int a = -1, b = -1;
        QVERIFY(checkScanRange(" 7 ", "255", &a, &b).isEmpty());
        QCOMPARE(a, 7);
        QCOMPARE(b, 255);
        QVERIFY(checkScanRange("9", "9").isEmpty());
        QVERIFY(!checkScanRange("0", "300").isEmpty());
    }

    // The window may close while an exchange still waits: nothing happens afterwards.
    void closeWhileWaiting()
    {
        Gui g;
        g.f.add(1, "566079");
        g.f.sim.setFault(sim::Fault::Silence);
        g.f.bus.setTimeScale(1.0); // the real 0.3 s wait, long enough to close the window in it
        startScan(g, "1", "5");
        QWidget *scan = window("frmSearching");
        QVERIFY(scan);
        QVERIFY(waitUntil([&] { return g.f.bus.busy(); }));
        QPointer<Scanner> scanner = scan->findChild<Scanner *>();
        QVERIFY(scanner);
        scan->close();
        // The exchange under way ends on its time limit and the scan engine goes with the window:
        // nothing can send after that.
        QVERIFY(waitUntil([&] { return !g.f.bus.busy() && !scanner; }, 3000));
        QVERIFY(g.main.isEnabled());
        QCOMPARE(g.main.list()->topLevelItemCount(), 0);
        QCOMPARE(identityReads(g.f.sim).size(), 1);
        QVERIFY(g.f.prompter.shown.isEmpty());
    }

    // A port that cannot open ends the scan at once with the port's own message.
    void portFails()
    {
        Gui g;
        QVERIFY(g.f.port.select(QStringLiteral("/nonexistent/qv-tty")));
        startScan(g, "0", "3");
        QVERIFY(waitUntil(scanDone));
        QCOMPARE(g.f.prompter.shown.size(), 1);
        QCOMPARE(g.f.prompter.shown[0].title, QStringLiteral("错误提示"));
        QVERIFY(g.f.prompter.shown[0].text.contains(QStringLiteral("qv-tty")));
        QVERIFY(g.main.isEnabled());
    }

    void searchDialogLoad()
    {
        Gui g;
        FrmSearch *search = showSearchDialog(g.f.ctx);
        QCOMPARE(search->windowTitle(), QStringLiteral("搜索"));
        QCOMPARE(child<QLineEdit>(search, "Text2")->text(), QStringLiteral("0"));
        QCOMPARE(child<QLineEdit>(search, "Text1")->text(), QStringLiteral("250"));
        QCOMPARE(child<QLabel>(search, "Label2(2)")->text(), QStringLiteral("sim"));
        QCOMPARE(child<QLabel>(search, "Label2(3)")->text(), QStringLiteral("9600"));
        QVERIFY(!g.main.isEnabled());
        click(search, "Cancel");
        QVERIFY(g.main.isEnabled());
        QVERIFY(waitUntil([] { return !window("frmSearch"); }));
    }
};

QV_TEST_MAIN(TestScan)
#include "tst_scan.moc"
