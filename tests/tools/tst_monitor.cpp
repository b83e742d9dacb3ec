// The traffic monitor: what it shows for each way an exchange can end (through the bus, from the
// simulator's faults or from scripted bytes), the ring bound, the filter, saving, listening only
// while open, the menu entry and the panel button, and one path over a real pseudo-terminal.
#include "app/testaction.h"
#include "bus/crc.h"
#include "bus/frame.h"
#include "bus/seriallink.h"
#include "guihelpers.h"
#include "panels/common/panel.h"
#include "peers.h"
#include "scriptlink.h"
#include "sim/simbus.h"
#include "tools/monitor/monitor.h"
#include "tools/monitor/monitorwindow.h"
#include <QAbstractItemModelTester>
#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include "testmain.h"
#include <qcoro/qcorotask.h>

using namespace qv;
using namespace qv::test;
using qv::tools::ExchangeModel;
using qv::tools::ExchangeFilter;
using qv::tools::MonitorWindow;
using qv::tools::Outcome;

Q_DECLARE_METATYPE(qv::sim::Fault)
Q_DECLARE_METATYPE(qv::Accept)

namespace {

QString hex(const QByteArray &b) { return QString::fromLatin1(b.toHex(' ').toUpper()); }

ExchangeRecord record(qint64 id, const QByteArray &request, Failure failure, bool broadcast = false)
{
    ExchangeRecord r;
    r.startedMs = id;
    r.request = request;
    r.failure = failure;
    r.broadcast = broadcast;
    return r;
}

// The ids (startedMs) of the rows the filter lets through, in order.
QList<qint64> shownIds(MonitorWindow &w)
{
    QList<qint64> ids;
    for (int r = 0; r < w.filter().rowCount(); ++r)
        ids << w.model().row(w.filter().mapToSource(w.filter().index(r, 0)).row()).record.startedMs;
    return ids;
}

// True when somebody listens to the bus's records (and drops them: call it when none should).
bool anyListener(Bus &bus) { return QObject::disconnect(&bus, &Bus::exchanged, nullptr, nullptr); }

} // namespace

class TestMonitor : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeOthers(); }

    // Each way an exchange ends, and the outcome the monitor shows for it. With `script` empty
    // the simulated module at 7 answers (with the fault injected); otherwise a scripted line
    // answers these bytes, for what the simulator never sends.
    void outcomes_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("await");
        QTest::addColumn<Accept>("accept");
        QTest::addColumn<sim::Fault>("fault");
        QTest::addColumn<int>("faultDelay");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("shown");

        using F = sim::Fault;
        const QByteArray id7 = frame::readHolding(7, 0x50, 8);
        const auto ex = Accept::Exactly;
        const QByteArray none;
        QTest::newRow("good") << id7 << 21 << ex << F::None << 0 << none << true << "成功";
        QTest::newRow("reply in two pieces") << id7 << 21 << ex << F::Split << 50 << none << true << "成功";
        QTest::newRow("stray bytes after the reply") << id7 << 21 << ex << F::Trailing << 200 << none << true << "成功";
        QTest::newRow("module silent") << id7 << 21 << ex << F::Silence << 0 << none << true << "模块无应答";
        QTest::newRow("nobody at the address") << frame::readHolding(9, 0x50, 8) << 21 << ex << F::None << 0 << none << true << "模块无应答";
        QTest::newRow("late past the limit") << id7 << 21 << ex << F::Delay << 5000 << none << true << "模块无应答";
        QTest::newRow("short") << id7 << 21 << ex << F::Short << 0 << none << true << "应答不完整";
        QTest::newRow("long") << id7 << 21 << ex << F::Long << 0 << none << true << "应答长度错误";
        QTest::newRow("noise first, exact rule") << id7 << 21 << ex << F::Garbage << 0 << none << true << "应答校验错误（CRC错误）";
        QTest::newRow("noise first, at-least rule") << id7 << 21 << Accept::AtLeast << F::Garbage << 0 << none << true << "应答校验错误（CRC错误）";
        QTest::newRow("bad CRC") << id7 << 21 << ex << F::BadCrc << 0 << none << true << "应答校验错误（CRC错误）";
        QTest::newRow("0x06 echo, bad CRC") << frame::writeSingle(7, 0x60, 1) << 8 << Accept::AtLeast << F::BadCrc << 0 << none << true << "应答校验错误（CRC错误）";
        QTest::newRow("device failure") << id7 << 21 << ex << F::Exception << 0 << none << true << "模块拒绝执行(异常码04 从站设备故障)";
        QTest::newRow("too many registers") << frame::readHolding(7, 0, 126) << 257 << ex << F::None << 0 << none << true << "模块拒绝执行(异常码03 非法数据值)";
        QTest::newRow("register not readable") << frame::readHolding(7, 0xFFFF, 2) << 9 << ex << F::None << 0 << none << true << "模块拒绝执行(异常码02 非法数据地址)";
        QTest::newRow("link dies") << id7 << 21 << ex << F::Die << 50 << none << true << "串口出错";
        QTest::newRow("port closed") << id7 << 21 << ex << F::None << 0 << none << false << "串口未打开";
        QTest::newRow("broadcast") << frame::writeSingle(250, 0x60, 1) << 0 << ex << F::None << 0 << none << true << "广播";

        // Scripted replies to the identity read of 7 (sound frames unless said otherwise).
        auto reply7 = [](int address, int function, const QByteArray &data) {
            return withCrc(QByteArray(1, char(address)) + char(function) + data);
        };
        const QByteArray data16 = QByteArray(1, char(16)) + QByteArray(16, '\x01');
        QTest::newRow("another address answers") << id7 << 21 << ex << F::None << 0 << reply7(8, 0x03, data16) << true << "应答校验错误（地址不符）";
        QTest::newRow("another function answers") << id7 << 21 << ex << F::None << 0 << reply7(7, 0x04, data16) << true << "应答校验错误（功能码不符）";
        QTest::newRow("byte count lies") << id7 << 21 << ex << F::None << 0
                                         << reply7(7, 0x03, QByteArray(1, char(14)) + QByteArray(16, '\x01')) << true << "应答校验错误（字节数不符）";
        QTest::newRow("noise, wrong CRC") << id7 << 21 << ex << F::None << 0 << QByteArray(21, '\x55') << true << "应答校验错误（CRC错误）";
        QTest::newRow("illegal function") << id7 << 21 << ex << F::None << 0 << reply7(7, 0x83, "\x01") << true << "模块拒绝执行(异常码01 非法功能)";
        QTest::newRow("device busy") << id7 << 21 << ex << F::None << 0 << reply7(7, 0x83, "\x06") << true << "模块拒绝执行(异常码06 从站设备忙)";
        QTest::newRow("unknown exception code") << id7 << 21 << ex << F::None << 0 << reply7(7, 0x83, "\x0C") << true << "模块拒绝执行(异常码0C)";
    }
    void outcomes()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, await);
        QFETCH(Accept, accept);
        QFETCH(sim::Fault, fault);
        QFETCH(int, faultDelay);
        QFETCH(QByteArray, script);
        QFETCH(bool, open);
        QFETCH(QString, shown);

        SimFixture f;
        f.add(7, "566079");
        f.sim.setFault(fault, 1, faultDelay);
        if (!script.isEmpty())
            f.bus.setLink(std::make_unique<ScriptLink>([script](const QByteArray &) { return QList<Piece>{{script, 1}}; }));
        if (open)
            QVERIFY(f.bus.open());
        MonitorWindow w(f.bus, &f.prompter);
        const Request request{.frame = frame, .await = await, .limitMs = 1000, .accept = accept,
                              .broadcast = static_cast<std::uint8_t>(frame[0]) == BroadcastAddress};
        const Reply reply = QCoro::waitFor(f.bus.exchange(request));
        w.model().flush();

        QCOMPARE(w.model().rowCount(), 1);
        QCOMPARE(w.model().cell(0, ExchangeModel::Result), shown);
        QCOMPARE(w.model().cell(0, ExchangeModel::Request), open ? hex(frame) : QString());
        QCOMPARE(w.model().cell(0, ExchangeModel::Address), open ? QString::number(static_cast<std::uint8_t>(frame[0])) : QString());
        QCOMPARE(w.model().cell(0, ExchangeModel::Reply), hex(reply.bytes));
        // A failure is drawn in red, a good exchange and a broadcast are not.
        const bool red = w.model().data(w.model().index(0, 0), Qt::ForegroundRole).isValid();
        QCOMPARE(red, shown != QStringLiteral("成功") && shown != QStringLiteral("广播"));
    }

    // The ring keeps the last 10,000: the oldest go, whether a batch overflows the ring on its
    // own or tops up a full one.
    void ringBound()
    {
        ExchangeModel m;
        QCOMPARE(m.capacity(), 10000);
        for (int i = 0; i < 10050; ++i)
            m.add(record(i, frame::readHolding(1, 0, 1), Failure::None));
        m.flush();
        QCOMPARE(m.rowCount(), 10000);
        QCOMPARE(m.row(0).record.startedMs, 50);
        QCOMPARE(m.row(9999).record.startedMs, 10049);
        for (int i = 10050; i < 10057; ++i)
            m.add(record(i, frame::readHolding(1, 0, 1), Failure::None));
        m.flush();
        QCOMPARE(m.rowCount(), 10000);
        QCOMPARE(m.row(0).record.startedMs, 57);
        QCOMPARE(m.row(9999).record.startedMs, 10056);
    }

    // Filtering by address and by outcome; a record refused on a closed port has no address and
    // shows under every address.
    void filter_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QList<qint64>>("ids");
        const int all = ExchangeFilter::AllOutcomes;
        QTest::newRow("everything") << -1 << all << QList<qint64>{1, 2, 3, 4, 5, 6};
        QTest::newRow("address 7") << 7 << all << QList<qint64>{1, 2, 5};
        QTest::newRow("failures") << -1 << int(ExchangeFilter::Failures) << QList<qint64>{2, 4, 5};
        QTest::newRow("failures of 9") << 9 << int(ExchangeFilter::Failures) << QList<qint64>{4, 5};
        QTest::newRow("good ones") << -1 << int(Outcome::Good) << QList<qint64>{1, 3};
        QTest::newRow("exceptions") << -1 << int(Outcome::Exception) << QList<qint64>{4};
        QTest::newRow("broadcasts") << 250 << int(Outcome::Broadcast) << QList<qint64>{6};
    }
    void filter()
    {
        QFETCH(int, address);
        QFETCH(int, outcome);
        QFETCH(QList<qint64>, ids);
        SimFixture f;
        MonitorWindow w(f.bus, &f.prompter);
        ExchangeRecord ex = record(4, frame::readHolding(9, 0, 1), Failure::Exception);
        ex.exceptionCode = 2;
        for (const ExchangeRecord &r : {record(1, frame::readHolding(7, 0, 1), Failure::None),
                                        record(2, frame::readHolding(7, 0, 1), Failure::NoReply),
                                        record(3, frame::readHolding(9, 0, 1), Failure::None), ex,
                                        record(5, {}, Failure::PortClosed),
                                        record(6, frame::writeSingle(250, 0x60, 1), Failure::None, true)})
            w.model().add(r);
        w.model().flush();
        w.setAddressFilter(address);
        w.setOutcomeFilter(outcome);
        QCOMPARE(shownIds(w), ids);
        QCOMPARE(w.findChild<QSpinBox *>("qvMonitorAddress")->value(), address);
    }

    // The filter follows the ring as rows come at its end and leave its front, also when one
    // batch is more than the ring holds: after each flush it shows exactly the rows it accepts,
    // in order, and its signals keep any view in step. The rows keep their bytes, short and
    // long, as their places in the ring are used again.
    void filterFollowsRing_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("outcome");
        QTest::newRow("every row") << -1 << int(ExchangeFilter::AllOutcomes);
        QTest::newRow("address 7") << 7 << int(ExchangeFilter::AllOutcomes);
        QTest::newRow("failures of 7") << 7 << int(ExchangeFilter::Failures);
    }
    void filterFollowsRing()
    {
        QFETCH(int, address);
        QFETCH(int, outcome);
        ExchangeModel m(nullptr, 5);
        ExchangeFilter f(&m);
        QAbstractItemModelTester tester(&f, QAbstractItemModelTester::FailureReportingMode::QtTest);
        f.setAddress(address);
        f.setOutcome(outcome);
        auto replyOf = [](qint64 id) { return QByteArray(id % 2 ? 60 + int(id) : 3, char('a' + id % 26)); };
        qint64 id = 0;
        for (int batch : {7, 2, 3, 9, 1, 4}) {
            for (int i = 0; i < batch; ++i, ++id) {
                ExchangeRecord r = record(id, frame::readHolding(id % 3 ? 7 : 9, 0, 1), id % 4 ? Failure::None : Failure::NoReply);
                r.reply = replyOf(id);
                m.add(r);
            }
            m.flush();
            QList<qint64> expected, shown;
            for (int r = 0; r < m.rowCount(); ++r) {
                const tools::MonitorRow row = m.row(r);
                QCOMPARE(row.record.reply, replyOf(row.record.startedMs));
                if ((address < 0 || row.address() == address) && (outcome == ExchangeFilter::AllOutcomes || row.verdict.failed()))
                    expected << row.record.startedMs;
            }
            for (int r = 0; r < f.rowCount(); ++r)
                shown << m.row(f.mapToSource(f.index(r, 0)).row()).record.startedMs;
            QCOMPARE(m.rowCount(), std::min<int>(5, static_cast<int>(id)));
            QCOMPARE(m.row(m.rowCount() - 1).record.startedMs, id - 1);
            QCOMPARE(shown, expected);
        }
    }

    // Save writes the header and the rows shown; a file that cannot be written is reported and
    // the file that was there stays as it was.
    void save()
    {
        QTemporaryDir dir;
        SimFixture f;
        f.add(7, "566079");
        f.add(9, "566079");
        QVERIFY(f.bus.open());
        MonitorWindow w(f.bus, &f.prompter);
        // Each row carries the origin its request named.
        const int origin = f.bus.originId(QStringLiteral("Command5"));
        for (int a : {7, 9, 7})
            QCoro::waitFor(f.bus.exchange(frame::readHolding(a, 0x50, 8), {.await = 21, .limitMs = 1000, .origin = origin}));
        w.model().flush();
        w.setAddressFilter(7);

        const QString path = dir.filePath("monitor.txt");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier\n");
        old.close();
        w.chooseFile = [&](QWidget *) { return path; };
        click(&w, "qvMonitorSave");
        QVERIFY(f.prompter.shown.isEmpty());
        QCOMPARE(child<QLabel>(&w, "qvMonitorSaved")->text(), QStringLiteral("已保存到 %1").arg(path));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(saved.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("时间\t地址\t功能\t请求\t应答\t结果\t应答时间\t来源"));
        for (int i = 1; i < 3; ++i) {
            const QStringList cells = lines[i].split('\t');
            QCOMPARE(cells.size(), 8);
            QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$").match(cells[0]).hasMatch(), qPrintable(cells[0]));
            QCOMPARE(cells.mid(1, 3), (QStringList{"7", "03", hex(frame::readHolding(7, 0x50, 8))}));
            QCOMPARE(cells[4].split(' ').size(), 21);
            QCOMPARE(cells[5], QStringLiteral("成功"));
            QVERIFY(cells[6].endsWith(" ms"));
            QCOMPARE(cells[7], QStringLiteral("Command5"));
        }

        // Into a folder that is not there: reported, and nothing else touched.
        const QString nowhere = dir.filePath("missing/monitor.txt");
        w.chooseFile = [&](QWidget *) { return nowhere; };
        click(&w, "qvMonitorSave");
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown[0].title, QStringLiteral("保存失败"));
        QVERIFY(f.prompter.shown[0].text.contains(QDir::toNativeSeparators(nowhere)));
        QVERIFY(!QFile::exists(nowhere));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"monitor.txt"});
    }

    // The monitor listens while it is open, also paused where it can be seen (it counts what
    // passes); paused and hidden, or closed, the bus has nobody to build records for.
    void listensOnlyWhileOpen()
    {
        SimFixture f;
        f.add(7, "566079");
        QVERIFY(f.bus.open());
        auto once = [&] { QCoro::waitFor(f.bus.exchange(frame::readHolding(7, 0x50, 8), {.await = 21, .limitMs = 1000})); };
        QPointer<MonitorWindow> w = tools::showMonitor(f.bus, &f.prompter, nullptr);
        QVERIFY(w && w->isVisible() && w->isWindow());
        QCOMPARE(tools::showMonitor(f.bus, &f.prompter, nullptr), w.data()); // one monitor per bus
        once();
        w->model().flush();
        QCOMPARE(w->model().rowCount(), 1);

        click(w, "qvMonitorPause");
        QVERIFY(w->paused());
        once();
        w->model().flush();
        QCOMPARE(w->model().rowCount(), 1);
        QCOMPARE(w->skipped(), quint64(1));

        w->hide();
        QVERIFY(!anyListener(f.bus));
        w->show();
        once();
        QCOMPARE(w->skipped(), quint64(2));

        w->close();
        QVERIFY(waitUntil([&] { return w.isNull(); }));
        QVERIFY(!tools::monitorOf(f.bus));
        QVERIFY(!anyListener(f.bus));
    }

    // The tools menu docks the monitor in the main window, once; a panel's button shows the same
    // monitor as a window of its own (the panel holds the main window disabled), filtered to the
    // panel's module, which its poll then fills.
    void menuAndPanel()
    {
        Gui g;
        g.f.add(7, "566079")->setLive(false);
        auto *entry = g.main.findChild<QAction *>("qvMonitorAction");
        QVERIFY(entry);
        QCOMPARE(entry->text(), QStringLiteral("通讯监视(&M)"));
        QCOMPARE(entry->parent(), g.main.findChild<QMenu *>("Tools"));
        entry->trigger();
        entry->trigger();
        QCOMPARE(g.main.findChildren<QDockWidget *>("qvMonitorDock").size(), 1);
        auto *dock = g.main.findChild<QDockWidget *>("qvMonitorDock");
        QVERIFY(dock->isVisible());
        QPointer<MonitorWindow> w = qobject_cast<MonitorWindow *>(dock->widget());
        QVERIFY(w);
        QCOMPARE(w->filter().address(), -1);

        g.f.session.SelectedIndex = 1;
        g.f.session.modAddress = "7";
        g.f.session.CurrentModel = "566079";
        QPointer<panel::Panel> p = qobject_cast<panel::Panel *>(runTestAction(g.f.ctx));
        QVERIFY(p);
        QVERIFY(!g.main.isEnabled());
        click(p->window(), "qvMonitor");
        QCOMPARE(tools::monitorOf(g.f.bus), w.data());
        QVERIFY(w->isWindow());
        QVERIFY(w->isVisible());
        QVERIFY(w->isEnabled());
        QVERIFY(waitUntil([&] { return !g.main.findChild<QDockWidget *>("qvMonitorDock"); }));
        QCOMPARE(w->filter().address(), 7);
        QVERIFY(waitUntil([&] {
            w->model().flush();
            return w->filter().rowCount() > 0;
        }));
        QCOMPARE(w->model().cell(w->filter().mapToSource(w->filter().index(0, 0)).row(), ExchangeModel::Address), "7");
        delete p.data();
        w->close();
        QVERIFY(waitUntil([&] { return w.isNull(); }));
    }

    // Opened from the main window the monitor shows the module selected there (every module
    // when none is), not the one a panel's button filtered it to, and follows the selection.
    void followsSelection()
    {
        Gui g;
        for (int a : {7, 9})
            g.f.modules.add({a, QStringLiteral("566079"), 250, 5, scanRow(a, QStringLiteral("566079"), 250, 5)});
        MonitorWindow *w = tools::showMonitor(g.f.bus, &g.f.prompter, nullptr, 9); // as a panel's button
        auto *entry = g.main.findChild<QAction *>("qvMonitorAction");
        entry->trigger();
        QCOMPARE(tools::monitorOf(g.f.bus), w);
        QCOMPARE(w->filter().address(), -1);
        clickRow(g.main.list(), 0);
        QCOMPARE(w->filter().address(), 7);
        g.f.session.SelectedIndex = 0; // an action used the selection: the filter stays
        QCOMPARE(w->filter().address(), 7);
        clickRow(g.main.list(), 1);
        QCOMPARE(w->filter().address(), 9);
        tools::showMonitor(g.f.bus, &g.f.prompter, nullptr, 3);
        entry->trigger();
        QCOMPARE(w->filter().address(), 9);
    }

    // Over a real pseudo-terminal: qvsim corrupts its first reply, answers the second, and
    // nobody answers at 9.
    void overPty()
    {
        if (qvsimPath().isEmpty())
            QSKIP("QVSIM is not set: qvsim was not built alongside this test");
        Child sim;
        const QString device = startQvsim(sim, {"7:566079"}, {"--fault", "badcrc:1"});
        QVERIFY(!device.isEmpty());
        Bus bus;
        bus.setLink(std::make_unique<SerialLink>(device));
        QVERIFY2(bus.open(), qPrintable(bus.lastError()));
        MonitorWindow w(bus, nullptr);
        for (int a : {7, 7, 9})
            QCoro::waitFor(bus.exchange(frame::readHolding(a, 0x50, 8), {.await = 21, .limitMs = a == 9 ? 200 : 2000}));
        w.model().flush();
        QCOMPARE(w.model().rowCount(), 3);
        QCOMPARE(w.model().cell(0, ExchangeModel::Result), QStringLiteral("应答校验错误（CRC错误）"));
        QCOMPARE(w.model().cell(1, ExchangeModel::Result), QStringLiteral("成功"));
        QCOMPARE(w.model().cell(2, ExchangeModel::Result), QStringLiteral("模块无应答"));
        QCOMPARE(w.model().cell(1, ExchangeModel::Reply).split(' ').size(), 21);
        bus.close();
    }
};

QV_TEST_MAIN(TestMonitor)
#include "tst_monitor.moc"
