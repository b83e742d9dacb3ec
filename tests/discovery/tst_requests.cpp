// The exchanges of the scan, the address dialog and the options dialog, checked as the bus
// receives them: frame, discard first, awaited count, time limit, deadline and acceptance.
// A changed limit or a lost discard fails here even when the simulator would not notice.
#include "core/session.h"
#include "discovery/frmconfig.h"
#include "discovery/scanner.h"
#include "guihelpers.h"
#include "options/frmoptions.h"
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

// The requests the bus starts, in order.
struct Recorder {
    explicit Recorder(Bus &bus)
    {
        // The recorder's own QObject is the connection's context, so Qt drops the connection when
        // the recorder is destroyed and the lambda never runs with a dangling this.
        QObject::connect(&bus, &Bus::exchangeStarted, &context, [this](const Request &r) { requests.append(r); });
    }
    QObject context;
    // Filled as the bus emits exchangeStarted, so the order is the order in which exchanges began.
    QList<Request> requests;
};

// Drops the last two bytes (the CRC) and spaces the hex in upper case, giving the form of the
// frame column, e.g. "01 03 00 50 00 08".
QString hexNoCrc(const QByteArray &frame) { return QString::fromLatin1(frame.left(frame.size() - 2).toHex(' ').toUpper()); }

// Maps a request's acceptance to the accept column's text, so a failing row prints a readable
// mismatch.
QString acceptName(const Request &r)
{
    // A broadcast reads as "none" whatever its accept field holds; the broadcast row relies on
    // this.
    if (r.broadcast)
        return QStringLiteral("none");
    switch (r.accept) {
    case Accept::Exactly: return QStringLiteral("exactly");
    case Accept::AtLeast: return QStringLiteral("at least");
    case Accept::NotEmpty: return QStringLiteral("not empty");
    }
    // Any value outside the three cases yields an empty string, which matches no row.
    return {};
}

// Used together with the dialogs' own flags, so a check runs only once no exchange is still under
// way.
bool idle(Gui &g) { return !g.f.bus.busy(); }

} // namespace

class TestRequests : public QObject {
    Q_OBJECT
private slots:
    void requests_data()
    {
        QTest::addColumn<QString>("where");   // scan, config, options:MODEL
        QTest::addColumn<QString>("command"); // the button pressed; empty: the options dialog's opening reads
        QTest::addColumn<QString>("frame");   // without its CRC
        QTest::addColumn<bool>("discard");
        QTest::addColumn<int>("await");
        QTest::addColumn<int>("limit");
        // True when the time limit is counted from the end of the write rather than from the start
        // of the exchange.
        QTest::addColumn<bool>("afterWrite"); // deadline taken after the write
        QTest::addColumn<QString>("accept");

        // The scan: every probe empties the line first (a late or repeated reply of the address
        // before must not be read with this one).
        QTest::newRow("scan probe") << "scan" << "" << "01 03 00 50 00 08" << true << 21 << 300 << false << "exactly";
        // The written values come from the fields requests() fills in before clicking.
        QTest::newRow("address and baud") << "config" << "Command1" << "0C 10 00 50 00 02 04 00 05 00 01" << true << 8 << 1000 << true << "at least";
        QTest::newRow("parity") << "config" << "Command5" << "0C 10 00 52 00 01 02 00 02" << true << 8 << 500 << true << "at least";
        // A broadcast expects no reply, so its await, limit and afterWrite values are never
        // compared.
        QTest::newRow("broadcast") << "config" << "Command3" << "FA 10 00 20 00 01 02 05 04" << true << 0 << 300 << false << "none";
        // The options dialog discards before every read and write.
        QTest::newRow("opening: ranges of a four-character model") << "options:VLMA" << "" << "01 03 00 24 00 02" << true << 9 << 500 << true << "exactly";
        // A one-register read awaits 7 bytes: address, function and count (3), two data bytes, and
        // the CRC (2); the two-register reads above and below await 9.
        QTest::newRow("opening: zero suppression") << "options:065915" << "" << "01 03 00 4E 00 01" << true << 7 << 300 << true << "exactly";
        QTest::newRow("opening: upload settings") << "options:065915" << "" << "01 03 00 58 00 02" << true << 9 << 300 << true << "exactly";
        QTest::newRow("model") << "options:065915" << "Command1" << "01 10 00 55 00 03 06 30 36 35 39 31 35" << true << 8 << 100 << true << "at least";
        QTest::newRow("ranges") << "options:065915" << "Command2" << "01 10 00 53 00 02 04 00 FA 00 05" << true << 8 << 200 << true << "at least";
        QTest::newRow("response time") << "options:065915" << "Command3" << "01 10 00 4F 00 01 02 00 00" << true << 8 << 100 << true << "at least";
        QTest::newRow("measurement mode") << "options:565915" << "Command4" << "01 10 00 55 00 03 06 35 36 35 39 31 35" << true << 8 << 100 << true << "at least";
        QTest::newRow("zero suppression") << "options:065915" << "Command5" << "01 10 00 4E 00 01 02 00 14" << true << 8 << 100 << true << "at least";
        QTest::newRow("upload interval") << "options:065915" << "Command6" << "01 06 00 58 00 C8" << true << 6 << 200 << true << "at least";
        QTest::newRow("upload count") << "options:065915" << "Command7" << "01 06 00 59 00 1F" << true << 6 << 200 << true << "at least";
        QTest::newRow("version") << "options:065915" << "Command8" << "01 03 00 58 00 01" << true << 7 << 300 << true << "exactly";
        QTest::newRow("response-time read") << "options:065915" << "Command9" << "01 03 00 4F 00 01" << true << 7 << 2000 << true << "exactly";
    }
    // Drives one of three scenarios, records every request the bus starts, then checks the one
    // whose frame matches the row.
    void requests()
    {
        QFETCH(QString, where);
        QFETCH(QString, command);
        QFETCH(QString, frame);
        QFETCH(bool, discard);
        QFETCH(int, await);
        QFETCH(int, limit);
        QFETCH(bool, afterWrite);
        QFETCH(QString, accept);

        Gui g;
        // Made before any dialog opens, so requests sent while a dialog loads are captured too.
        Recorder rec(g.f.bus);
        // Declared outside the branches so the options dialog stays alive until the checks at the
        // end.
        std::unique_ptr<FrmOptions> options;
        if (where == "scan") {
            g.f.add(1, "566079");
            QVERIFY(g.f.bus.open());
            Scanner scan(g.f.bus, ScanOptions{1, 1, false, false});
            QSignalSpy done(&scan, &Scanner::finished);
            scan.start();
            QVERIFY(done.wait(5000));
        } else if (where == "config") {
            g.f.add(12, "566079");
            // Command3 needs SelectedIndex 0; every other config row uses 1.
            g.f.session.SelectedIndex = command == "Command3" ? 0 : 1;
            g.f.session.modAddress = "12";
            g.f.session.CurrentModel = "566079";
            g.main.menuAddress();
            QWidget *d = window("frmConfig");
            QVERIFY(d);
            child<QLineEdit>(d, "Text1")->setText("5");
            child<QComboBox>(d, "Cbospeed1")->setCurrentIndex(1);
            child<QRadioButton>(d, "Option1(2)")->setChecked(true);
            child<QLineEdit>(d, "Text2")->setText("5");
            // Queued before the click, since the confirmation is asked during it.
            g.f.prompter.answer(Prompter::Ok); // the broadcast's confirmation
            click(d, command);
            QVERIFY(waitUntil([] { return !window("frmConfig"); }));
        } else {
            // Skips "options:" (eight characters), e.g. "options:065915" gives "065915".
            const QString model = where.mid(8);
            g.f.add(1, model);
            g.f.session.modAddress = "1";
            g.f.session.CurrentModel = model;
            g.f.session.SelectedIndex = 1;
            g.f.session.Voltage = 250;
            g.f.session.Current = 5;
            options = std::make_unique<FrmOptions>(g.f.ctx);
            // The opening reads must finish first; a click while the bus is busy would mix them
            // with the button's request.
            QVERIFY(waitUntil([&] { return options->isLoaded() && idle(g); }));
            if (!command.isEmpty()) {
                // Clearing here leaves only what the button sends, and the next check demands
                // exactly one request.
                rec.requests.clear();
                child<QRadioButton>(options.get(), "Option2")->setChecked(true); // 三相四线
                g.f.prompter.answer(Prompter::Ok); // the model write's confirmation
                click(options.get(), command);
                QVERIFY(waitUntil([&] { return !options->isBusy() && idle(g); }));
                QCOMPARE(rec.requests.size(), 1);
            }
        }
        const Request *r = nullptr;
        // When the same frame occurs more than once, the last occurrence is the one checked.
        for (const Request &q : rec.requests)
            if (hexNoCrc(q.frame) == frame)
                r = &q;
        // Fails with the expected frame when nothing matched, e.g. after a changed register or
        // count.
        QVERIFY2(r, qPrintable(QStringLiteral("no request %1").arg(frame)));
        QCOMPARE(r->discard, discard);
        QCOMPARE(acceptName(*r), accept);
        if (!r->broadcast) {
            QCOMPARE(r->await, await);
            QCOMPARE(r->limitMs, limit);
            QCOMPARE(r->deadlineAfterWrite, afterWrite);
        }
    }
};

QV_TEST_MAIN(TestRequests)
#include "tst_requests.moc"
