// The DC acquisition panels against the simulated modules (their way from the test action to
// live readings is in tst_flow.cpp): the decoding rules of the family; the commands with their
// frames, echoes and replies; the 32-channel module's settings, sample rate and AD status; the
// automatic correction of the 24-channel isolated module, the range write, the gain registers;
// silent modules.
#include "app/paneltools.h"
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "panelhelpers.h"
#include "peers.h"
#include "panels/common/fields.h"
#include "panels/dc/common.h"
#include "panels/registry.h"
#include "sim/simbus.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

using Pairs = QList<std::pair<int, int>>;
using Named = QList<std::pair<QString, QString>>;

} // namespace

// Qt Test cases for the DC panels, each built on a PanelRig over the simulated bus. Every
// data-driven case pairs a *_data slot, which adds columns and rows, with a slot of the same name
// that fetches them. QTEST compares against the current row's column by name, so a column name
// must match exactly between the two slots.
class TestDc : public QObject {
    Q_OBJECT
private slots:
    // ------------------------------------------------------------------------------------------
    // The decoding rules, from register text cells and register values.
    void signedCells_data()
    {
        // hi and lo are the two register cells as hexadecimal text, and range scales the signed
        // reading against a full scale of 10000.
        QTest::addColumn<QString>("hi");
        QTest::addColumn<QString>("lo");
        QTest::addColumn<double>("range");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("unsignedValue");
        // FF FF is -1 as a signed 16-bit value, and -1 × 250 / 10000 gives -0.0250. 80 00 is
        // -32768, which gives -819.2000, and 7F FF is 32767, which gives +819.1750. The
        // unsignedValue column expects the top bit dropped: FFFF and 7FFF both give 32767, and
        // 8000 gives 0.
        QTest::newRow("FFFF") << "FF" << "FF" << 250.0 << "-0.0250" << 32767;
        QTest::newRow("8000") << "80" << "0" << 250.0 << "-819.2000" << 0;
        QTest::newRow("7FFF") << "7F" << "FF" << 250.0 << "+819.1750" << 32767;
        // The cells need no zero padding: "1" and "A" form 0x010A, which is 266. At range 10000
        // that reads back unchanged as +266.0000.
        QTest::newRow("unpadded cells") << "1" << "A" << 10000.0 << "+266.0000" << 266;
    }
    void signedCells()
    {
        QFETCH(QString, hi);
        QFETCH(QString, lo);
        QFETCH(double, range);
        // Both text helpers decode the same cells; signedText is given the full scale of 10000 and
        // the four-decimal fixed form explicitly.
        QTEST(dc::signedText(hi, lo, range, 10000, panel::Form::Fixed4), "text");
        QTEST(dc::unsignedValue(hi, lo), "unsignedValue");
        // The field the panels use reads the same from the reply store's cells.
        panel::ReplyStore store;
        // Rebuilds the two raw bytes from the hex cells, so the reply store holds the same
        // register the text helpers decoded. toInt with base 16 accepts the unpadded "1" and "A".
        store.store(QByteArray(1, char(hi.toInt(nullptr, 16))) + char(lo.toInt(nullptr, 16)));
        // cells must give the texts back as they were entered, unpadded, so the store's rendering
        // matches the row.
        QCOMPARE(dc::cells(store, 2), (QStringList{hi, lo}));
        // signedReading(0, 0, "R") names a field at register 0. The lambda answers every range
        // lookup with the row's range, so decodeField's text must equal signedText's.
        const auto d = panel::decodeField(dc::signedReading(0, 0, QStringLiteral("R")), store, [&](const QString &) { return range; });
        QTEST(d.text, "text");
    }

    void decimalPoint_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<double>("coefficient");
        QTest::addColumn<int>("reg");
        QTest::addColumn<QString>("reading16"); // "-" not shown
        QTest::addColumn<QString>("reading32");
        // A range below 1 gives no reading at either width.
        QTest::newRow("below 1") << 0 << 5.0 << 30000 << "-" << "-";
        // Only range 1 uses the coefficient: 10000 / 10000 × 5 gives 5, and the 32-bit form gives
        // a tenth of that, 0.5.
        QTest::newRow("1: coefficient") << 1 << 5.0 << 10000 << "5" << "0.5";
        // From range 5 on, the coefficient is ignored (9 here changes nothing), and 30000 / 10000
        // gives 3 up to range 6.
        QTest::newRow("5") << 5 << 9.0 << 30000 << "3" << "0.3";
        QTest::newRow("6") << 6 << 1.0 << 30000 << "3" << "0.3";
        // The shown value grows tenfold at each step the rows mark: between 6 and 7 (3 to 30),
        // between 60 and 66 (30 to 300), and between 655 and 656 (300 to 3000). In every row the
        // 32-bit reading is a tenth of the 16-bit one.
        QTest::newRow("7") << 7 << 1.0 << 30000 << "30" << "3";
        QTest::newRow("60") << 60 << 1.0 << 30000 << "30" << "3";
        QTest::newRow("66") << 66 << 1.0 << 30000 << "300" << "30";
        QTest::newRow("655") << 655 << 1.0 << 30000 << "300" << "30";
        QTest::newRow("656") << 656 << 1.0 << 30000 << "3000" << "300";
        QTest::newRow("6553") << 6553 << 1.0 << 30000 << "3000" << "300";
        // From 6554 up both scalers return nothing, the same bound rangeTooLarge reports.
        QTest::newRow("6554") << 6554 << 1.0 << 30000 << "-" << "-";
    }
    void decimalPoint()
    {
        QFETCH(int, range);
        QFETCH(double, coefficient);
        QFETCH(int, reg);
        // Renders an empty optional as "-", so the rows can name the no-reading case as text.
        const auto show = [](std::optional<double> v) { return v ? QString::number(*v) : QStringLiteral("-"); };
        QTEST(show(dc::pointScaled16(range, coefficient, reg)), "reading16");
        QTEST(show(dc::pointScaled32(range, coefficient, reg)), "reading32");
        // rangeTooLarge is checked on every row against the 6554 bound, so it has to agree with
        // where both scalers stop.
        QCOMPARE(dc::rangeTooLarge(range), range >= 6554);
    }

    void thirtyTwoBit()
    {
        // Two words of 0xFFFF make the 32-bit two's-complement value -1.
        QCOMPARE(dc::signed32(0xFFFF, 0xFFFF), -1);
        // A high word above 65530, here 0xFFFB, makes the value negative: 0xFFFB0000 less 2^32.
        QCOMPARE(dc::signed32(0xFFFB, 0x0000), -(4294967296LL - 0xFFFB0000LL));
        // 0xFFFA is the largest high word that stays positive, so the value is 0xFFFA0000 as it
        // stands.
        QCOMPARE(dc::signed32(0xFFFA, 0x0000), 0xFFFA0000LL); // 65530 is not above 65530
        // The top bit of the high word is dropped: 0x0004 × 65536 + 0x93E0 is 262144 + 37856,
        // which is 300000.
        QCOMPARE(dc::unsigned31(0x8004, 0x93E0), 300000);
    }

    void iso24Correction_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<double>("shown");
        QTest::addColumn<double>("range");
        QTest::addColumn<int>("code"); // -1: nothing sent
        QTest::addColumn<int>("value");
        // With the display above the range, the code is the channel plus 0x18 (3 becomes 0x1B) and
        // the value is the excess, 10012 − 10000 = 12. With the display below the range, the code
        // is the plain channel and the value is the shortfall, 10.
        QTest::newRow("3 high") << 3 << 10012.0 << 10000.0 << 0x1B << 12;
        QTest::newRow("3 low") << 3 << 9990.0 << 10000.0 << 3 << 10;
        // A fractional gap rounds up to a whole count: 20 − 19.4 = 0.6 is sent as 1.
        QTest::newRow("14 low, fraction") << 14 << 19.4 << 20.0 << 14 << 1;
        // Channels 5 and 21 get a zero value even though the display is far from the range.
        // Channel 24 sitting exactly on its range also gets zero.
        QTest::newRow("5 no correction") << 5 << 20.0 << 10000.0 << 5 << 0;
        QTest::newRow("21 no correction") << 21 << 20.0 << 10000.0 << 21 << 0;
        QTest::newRow("24 exact") << 24 << 20.0 << 20.0 << 24 << 0;
        // A range of 70000 cannot fit a 16-bit register, so no correction comes back. Channels
        // outside 1 to 24 get none either.
        QTest::newRow("beyond 16 bits") << 2 << 0.0 << 70000.0 << -1 << 0;
        QTest::newRow("no channel 25") << 25 << 0.0 << 10000.0 << -1 << 0;
        QTest::newRow("no channel 0") << 0 << 0.0 << 10000.0 << -1 << 0;
    }
    void iso24Correction()
    {
        QFETCH(int, channel);
        QFETCH(double, shown);
        QFETCH(double, range);
        QFETCH(int, code);
        // iso24Correction returns an optional, and its code and value are only checked when a
        // correction came back.
        const auto c = dc::iso24Correction(channel, shown, range);
        QCOMPARE(c.has_value(), code >= 0);
        if (c) {
            QCOMPARE(c->code, code);
            QTEST(c->value, "value");
        }
    }

    // ------------------------------------------------------------------------------------------
    // The commands: frame sent, echo and reply shown, Labfhzj, confirmation.
    void commands_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("sent");   // frame without CRC
        QTest::addColumn<QString>("echo");
        QTest::addColumn<int>("shown");         // reply bytes shown (0xCE); -1: the write's echo
        QTest::addColumn<QString>("labfhzj");   // with "3" shown before
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("title");
        // Confirmation texts shared by several rows, compared in full against the prompter's
        // record.
        const QString rated = QStringLiteral("你确定要校准额定值吗？按ENTER确认");
        const QString ask485 = QStringLiteral("你确定要更新RS485是否主动上传吗？按ENTER确认");
        const QString askCan = QStringLiteral("你确定要更新CAN是否主动上传吗？按ENTER确认");
        const QString upload = QStringLiteral("更新是否主动上传");
        const QString cal = QStringLiteral("产品校准");
        // Shortens QTest::newRow so each row fits. The returned QTestData takes the column values
        // in the order the columns were added.
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
        // The 0xCE frames are address 01, function 0xCE, two command bytes and the 52 53 tail,
        // before the CRC. Echo is the text the panel writes before the reply bytes, and it differs
        // per model and command.
        row("Dc32 comvi") << "591799" << QStringList{"Option1"} << "comvi" << bytes("01CE300A5253") << " 130 0A =>" << 8 << "8" << "" << "";
        row("Dc32 Comv") << "591799" << QStringList{"Option1"} << "Comv" << bytes("01CE301A5253") << " 1 CE 0A 31 =>" << 8 << "8" << "" << "";
        row("Dc32 Comjl") << "591799" << QStringList{"Option1"} << "Comjl" << bytes("01CE302A5253") << " 1 CE 0A 31 =>" << 8 << "8" << ""
                          << "";
        row("Dc32 comzbzj") << "591799" << QStringList{"Option1"} << "comzbzj" << bytes("01CE311A5253") << " 1 31 1A=>" << 8 << "8" << rated
                            << cal;
        row("Dc32 Command10") << "591799" << QStringList{"Option1"} << "Command10" << bytes("01CE331A5253") << " 51 33 1A=>" << 8 << "8"
                              << rated << cal;
        row("Dc32 Com24rms") << "591799" << QStringList{"Option1"} << "Com24rms" << bytes("01CE32E25253") << "" << 8 << "8" << "" << "";
        row("Dc32 Com8pjz") << "591799" << QStringList{"Option1"} << "Com8pjz" << bytes("01CE34E05253") << "" << 8 << "8" << "" << "";
        // A chosen channel goes into the frame: ComV7 puts 0x07 after 0x36, ComOne31 puts 0x1F
        // after 0x32, and ComI1 selects channel 13, 0x0D.
        row("Dc32 ComOneRms, channel 7") << "591799" << QStringList{"Option1", "ComV7"} << "ComOneRms" << bytes("01CE36075253") << "" << 8
                                         << "8" << "" << "";
        row("Dc32 ComOneRange, channel 31") << "591799" << QStringList{"Option1", "ComOne31"} << "ComOneRange" << bytes("01CE321F5253")
                                            << "" << 8 << "8" << "" << "";
        row("Dc32 ComOnepjz, channel 13") << "591799" << QStringList{"Option1", "ComI1"} << "ComOnepjz" << bytes("01CE340D5253") << ""
                                          << 8 << "8" << "" << "";
        // The settings writes use function 06 on a single register: a zero mask of 100 is 0x0064
        // at 0xEE, and the filter combo's item writes 2 to 0xED. A shown count of -1 means the
        // module echoes the write's own frame.
        row("Dc32 zero mask 100") << "591799" << QStringList{"Text7=100"} << "Command16" << bytes("010600EE0064") << "" << -1 << "8" << ""
                                  << "";
        row("Dc32 filter") << "591799" << QStringList{"Option7", "Combo5=10Hz高通滤波"} << "Command15" << bytes("010600ED0002") << "" << -1
                           << "8" << "" << "";
        // The number of 0xCE reply bytes the panel shows is fixed per model and command: 18, 48, 5
        // or 38 on the isolated panels, 8 on frmDc32.
        row("Iso24 comi") << "557599" << QStringList{"Option1"} << "comi" << bytes("01CE0A305253") << " 1 0A 30 =>" << 18 << "18" << ""
                          << "";
        row("Iso24 comzbzj") << "557599" << QStringList{"Option1"} << "comzbzj" << bytes("01CE1A325253") << " 1 1A 32 =>" << 18 << "18"
                             << rated << cal;
        row("Iso24 Command10") << "557599" << QStringList{"Option1"} << "Command10" << bytes("01CE1A335253") << " 26 1A 33 =>" << 48
                               << "48" << rated << cal;
        row("Iso24 Comv") << "557599" << QStringList{"Option1"} << "Comv" << bytes("01CE1A345253") << " 1 CE 1A 34 =>" << 5 << "5" << ""
                          << "";
        // Txt_Phase=25 puts 0x19 in place of the first tail byte.
        row("Iso24 Command7") << "557599" << QStringList{"Option1", "Txt_Phase=25"} << "Command7" << bytes("01CE1A371953") << "" << 8 << "8"
                              << "" << "";
        row("Iso24A comi") << "55791A" << QStringList{"Option1"} << "comi" << bytes("01CE0A305253") << " 1 0A 30 =>" << 38 << "38" << ""
                           << "";
        row("Iso24A Comv") << "55791A" << QStringList{"Option1"} << "Comv" << bytes("01CE0A315253") << " 1 CE 0A 31 =>" << 38 << "38" << ""
                           << "";
        row("Iso24A comzbzj") << "55791A" << QStringList{"Option1"} << "comzbzj" << bytes("01CE1A325253") << " 1 1A 32 =>" << 38 << "38"
                              << rated << cal;
        row("Iso24A Command10") << "55791A" << QStringList{"Option1"} << "Command10" << bytes("01CE1A335253") << " 26 1A 33 =>" << 38
                                << "38" << rated << cal;
        row("Iso12 Command11") << "559719" << QStringList{"Option3"} << "Command11" << bytes("01CE1A325253") << " 1 CE 1A 32 52 53=>" << 8
                               << "8" << rated << cal;
        row("Iso12 comi") << "559719" << QStringList{"Option1"} << "comi" << bytes("01CE0A305253") << " 1 30 1A=>" << 8 << "8" << "" << "";
        row("Iso12 Command25") << "559719" << QStringList{"Option3", "Texta=15"} << "Command25" << bytes("010600EE000F") << " 1 00 EE=>"
                               << -1 << "8" << ask485 << upload;
        row("Dc16 Command8") << "559076" << QStringList{"Option1"} << "Command8" << bytes("010600D00001") << " 1 D0 01 =>" << -1 << "8" << ""
                             << "";
        row("Dc16 Command13") << "559076" << QStringList{"Option1"} << "Command13" << bytes("010600D30008") << " 1 D3 08 =>" << -1 << "8"
                              << "" << "";
        // frmDc16's 0xCE commands show 256 reply bytes, yet Labfhzj ends at 359 or 358 rather than
        // the shown count.
        row("Dc16 Command11") << "559076" << QStringList{"Option1"} << "Command11" << bytes("01CE1A315253") << " 1 ce 1a 31 52 53=>" << 256
                              << "359" << rated << cal;
        row("Dc16 comi") << "559076" << QStringList{"Option1"} << "comi" << bytes("01CE1A375253") << " 1 1A 37=>" << 256 << "358" << ""
                         << "";
        // Option5 with Command15 picks channel 3, which maps to gain register 214 + 3 = 217
        // (0xD9), and the gain value is 4. Labfhzj ends at 11, three plus the eight-byte echo,
        // where most rows expect the byte count itself.
        row("Dc16 Command7 gain 4 on channel 3") << "559076" << QStringList{"Option1", "Option5", "Command15"} << "Command7"
                                                 << bytes("010600D90004") << " 1 ce 1A 37 => 217" << -1 << "11" << "" << "";
        // Option7 with Command15 puts channel 3 in the last byte of the calibration frame.
        row("Dc16 Command29 channel 3") << "559076" << QStringList{"Option1", "Option7", "Command15"} << "Command29"
                                        << bytes("01CE1A315203") << " 1 ce 1A 31 => 3" << 8 << "362" << "" << "";
        row("Iso12A Command14") << "159793" << QStringList{"Option3"} << "Command14" << bytes("010600E80006") << " 1 E8 40=>" << -1 << "8"
                                << "" << "";
        row("Iso12A Command15") << "159793" << QStringList{"Option1"} << "Command15" << bytes("010600E80000") << " 1 E8 00=>" << -1 << "8"
                                << "" << "";
        // Combo4's item "7 60Hz" writes 7 to 0xEF, Combo1's "1 上传" writes 1 to 0xE4, and Combo2's
        // 12 writes 0x0C to 0xE5. Each write waits behind a confirmation prompt.
        row("Iso12A Command28") << "159793" << QStringList{"Option1", "Combo4=7 60Hz"} << "Command28" << bytes("010600EF0007")
                                << " 1 00 E6=>" << -1 << "8" << askCan << upload;
        row("Iso12A Command29") << "159793" << QStringList{"Option1", "Combo1=1 上传"} << "Command29" << bytes("010600E40001")
                                << " 1 00 E4=>" << -1 << "8" << ask485 << upload;
        row("Iso12A Command30") << "159793" << QStringList{"Option1", "Combo2=12"} << "Command30" << bytes("010600E5000C") << " 1 00 E5=>"
                                << -1 << "8" << QStringLiteral("你确定要更新主动上传个数吗？按ENTER确认") << upload;
        row("Iso12A Command11") << "159793" << QStringList{"Option1"} << "Command11" << bytes("01CE1A315253") << " 1 ce 1a 31 52 53=>"
                                << 256 << "359" << rated << cal;
    }
    void commands()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, steps);
        QFETCH(QString, button);
        QFETCH(QByteArray, sent);
        QFETCH(QString, echo);
        QFETCH(int, shown);
        QFETCH(QString, confirm);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        // The wait keeps frmDc32's sample-rate read at load from being taken for the command's
        // exchange.
        QVERIFY(waitUntil([&] { return !rig.f.bus.busy(); })); // frmDc32 reads its sample rate at load
        prepare(rig, steps);
        // Command2 is clicked before the counter is set to 3. A row's expected Labfhzj therefore
        // shows whether the command adds to that 3 or replaces it.
        rig.click("Command2");
        rig.p->counters().set(QStringLiteral("Labfhzj"), 3);
        // Clears the simulator's log, so the last frame received is the command's own.
        rig.f.sim.clearReceived();
        QVERIFY(rig.command(button));
        const QByteArray frame = withCrc(sent);
        QCOMPARE(rig.f.sim.received().last(), frame);
        // For a write (shown < 0) the expected reply is the frame itself. Otherwise it is the
        // simulator's 0xCE reply built from the frame's payload (mid(2) drops address and function
        // code), cut to the bytes the panel shows.
        const QByteArray reply = shown < 0 ? frame : ceReply(1, sent.mid(2), 1000).left(shown);
        // text4 must hold exactly the echo prefix followed by the spaced hex of that reply, with
        // nothing before or after.
        QCOMPARE(rig.p->text4(), echo + hexlog::spaced(reply));
        QTEST(rig.text("Labfhzj"), "labfhzj");
        // Rows without a confirmation text must raise no prompt at all. The others raise exactly
        // one warning with OK and Cancel, carrying the row's text and title.
        if (confirm.isEmpty()) {
            QVERIFY(rig.f.prompter.shown.isEmpty());
        } else {
            QCOMPARE(rig.f.prompter.shown.size(), 1);
            QCOMPARE(rig.f.prompter.shown[0].text, confirm);
            QTEST(rig.f.prompter.shown[0].title, "title");
            QCOMPARE(rig.f.prompter.shown[0].icon, Prompter::Icon::Warning);
            QCOMPARE(rig.f.prompter.shown[0].buttons, Prompter::Ok | Prompter::Cancel);
        }
    }

    // Silence: the zero commands leave their echo; the rated, group and single-channel commands
    // of frmDc32 append "校准不成功"; frmDc16's single-channel commands say no data came.
    void commandWithoutReply_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text4");
        QTest::newRow("Dc32 comvi") << "591799" << QStringList{"Option1"} << "comvi" << " 130 0A =>";
        QTest::newRow("Dc32 comzbzj") << "591799" << QStringList{"Option1"} << "comzbzj" << " 1 31 1A=>校准不成功";
        QTest::newRow("Dc32 Com16pjz") << "591799" << QStringList{"Option1"} << "Com16pjz" << "校准不成功";
        QTest::newRow("Dc32 ComOneRms") << "591799" << QStringList{"Option1"} << "ComOneRms" << "校准不成功";
        QTest::newRow("Iso24 comi") << "557599" << QStringList{"Option1"} << "comi" << " 1 0A 30 =>";
        // Text7=5 names a valid channel, so Command29 gets as far as sending before the silence is
        // noticed.
        QTest::newRow("Dc16 Command29") << "559076" << QStringList{"Option1", "Text7=5"} << "Command29" << "数据无返回,请确认输入值是否正常";
    }
    void commandWithoutReply()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, steps);
        QFETCH(QString, button);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        QVERIFY(waitUntil([&] { return !rig.f.bus.busy(); }));
        prepare(rig, steps);
        rig.click("Command2");
        // With no count given, the silence covers every exchange from here on, so the command
        // never gets a reply.
        rig.f.sim.setFault(sim::Fault::Silence);
        QVERIFY(rig.command(button));
        QTEST(rig.p->text4(), "text4");
        // Without a reply the counter ends at 0.
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("0"));
    }

    // ------------------------------------------------------------------------------------------
    // A silent module: each failed read counts once, the boxes keep their values.
    void silentModule_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("box");
        // errorsPerTick is how many failed reads one silent tick counts for that panel.
        QTest::addColumn<int>("errorsPerTick");
        QTest::addColumn<QString>("text4");
        QTest::newRow("frmDc32") << "591799" << "Text3(0)" << 7 << "Error! 通讯错误 Error! 通讯错误2 ";
        QTest::newRow("frmDcIso24") << "557599" << "Text3(1)" << 1 << "Error! 通讯错误 ";
        QTest::newRow("frmDcIso24A") << "55791A" << "Text3(1)" << 1 << "Error! 通讯错误 ";
        QTest::newRow("frmDcIso12") << "559719" << "Text3(12)" << 3 << "Error! 通讯错误 ";
        // frmDc16 expects four per tick, with its first read not counted.
        QTest::newRow("frmDc16 (first read not counted)") << "559076" << "Text3(0)" << 4 << "Error! 通讯错误 ";
        QTest::newRow("frmDcIso12A") << "159793" << "Text3(12)" << 12 << "Error! 通讯错误 ";
    }
    void silentModule()
    {
        QFETCH(QString, model);
        QFETCH(QString, box);
        QFETCH(int, errorsPerTick);
        PanelRig rig(model);
        // Puts 4000 in the registers the listed boxes read from, so the first tick leaves each box
        // non-empty.
        rig.regs({{0, 4000}, {0x100, 4000}, {0x0C, 4000}});
        QVERIFY(rig.openHeld());
        rig.tick();
        const QString value = rig.text(box);
        QVERIFY(!value.isEmpty());
        QCOMPARE(rig.text("LabErr"), QStringLiteral("0"));
        rig.f.sim.setFault(sim::Fault::Silence);
        // 1000 would show if any read still got through, so an unchanged box proves none did.
        rig.regs({{0, 1000}, {0x100, 1000}, {0x0C, 1000}});
        rig.tick();
        rig.tick();
        // Two silent ticks give exactly twice the per-tick count; each failed read counts once,
        // never twice.
        QCOMPARE(rig.text("LabErr").toInt(), 2 * errorsPerTick);
        QCOMPARE(rig.text(box), value);
        // text4 ends up holding the failure text, not a reading.
        QTEST(rig.p->text4(), "text4");
    }

    // A reply a register too long holds the data but counts as an error; so does a short one.
    void wrongLength_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("box");
        QTest::newRow("frmDc32 long") << "591799" << int(sim::Fault::Long) << "Text3(0)";
        QTest::newRow("frmDc32 short") << "591799" << int(sim::Fault::Short) << "Text3(0)";
        QTest::newRow("frmDcIso24 long") << "557599" << int(sim::Fault::Long) << "Text3(1)";
        QTest::newRow("frmDcIso12 short") << "559719" << int(sim::Fault::Short) << "Text3(0)";
    }
    void wrongLength()
    {
        QFETCH(QString, model);
        QFETCH(int, fault);
        QFETCH(QString, box);
        PanelRig rig(model);
        rig.regs({{0, 4000}, {0x100, 4000}, {0x36, 4000}});
        QVERIFY(rig.openHeld());
        rig.tick();
        const QString before = rig.text(box);
        rig.regs({{0, 2000}, {0x100, 2000}, {0x36, 2000}});
        // The fault covers only the next exchange (count 1), so exactly one error is expected.
        rig.f.sim.setFault(sim::Fault(fault), 1);
        rig.tick();
        QCOMPARE(rig.text("LabErr"), QStringLiteral("1"));
        // Neither a long nor a short reply updates the box, even though keptReplies shows a long,
        // well-framed reply still reaches the store.
        QCOMPARE(rig.text(box), before);
    }

    // A reply that fails its frame checks is never kept, however long it is; a longer one that
    // passes them is, but not one that a second reply follows, nor a short one (nothing to check).
    void keptReplies_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("kept");
        QTest::newRow("frmDc32 long") << "591799" << int(sim::Fault::Long) << true;
        QTest::newRow("frmDc32 noise first") << "591799" << int(sim::Fault::Garbage) << false;
        QTest::newRow("frmDc32 bad CRC") << "591799" << int(sim::Fault::BadCrc) << false;
        QTest::newRow("frmDc32 short") << "591799" << int(sim::Fault::Short) << false;
        QTest::newRow("frmDc32 twice") << "591799" << int(sim::Fault::Twice) << false;
        QTest::newRow("frmDcPower1Relay long") << "577199" << int(sim::Fault::Long) << true;
        QTest::newRow("frmDcPower1Relay noise first") << "577199" << int(sim::Fault::Garbage) << false;
    }
    void keptReplies()
    {
        QFETCH(QString, model);
        QFETCH(int, fault);
        QFETCH(bool, kept);
        PanelRig rig(model);
        rig.regs({{0, 4000}, {0x100, 4000}});
        QVERIFY(rig.openHeld());
        // The store's first register once the first read is handled (when the second goes out).
        int reads = 0, stored = -1;
        connect(&rig.f.sim, &sim::SimBus::frameReceived, &rig.f.sim, [&](const QByteArray &) {
            if (++reads == 2)
                stored = rig.p->store().hi(0) * 256 + rig.p->store().lo(0);
        });
        rig.tick();
        // Unfaulted, the first read stores the 4000 from register 0.
        QCOMPARE(stored, 4000);
        // Each later read of the tick overwrites the store. A rejected first reply next tick
        // therefore leaves this last value in place, not the 4000.
        const int before = rig.p->store().hi(0) * 256 + rig.p->store().lo(0); // the tick's last read
        rig.regs({{0, 2000}, {0x100, 2000}});
        rig.f.sim.setFault(sim::Fault(fault), 1);
        // Reset, so the second request of the faulted tick takes the sample again.
        reads = 0;
        rig.tick();
        QCOMPARE(rig.text("LabErr"), QStringLiteral("1"));
        // A long reply with valid framing stores the new 2000. A noise prefix, a bad CRC, a short
        // reply or a duplicated one leaves the earlier value.
        QCOMPARE(stored, kept ? 2000 : before);
    }

    // frmDcIso12A, a module that answers the first read twice: that read fails and is counted,
    // and the second answer never stands in for the next read's reply.
    void answeredTwice()
    {
        PanelRig rig(QStringLiteral("159793"));
        // Register 0 feeds box 0, the instant reading, and register 12 feeds box 12, the RMS
        // reading.
        rig.regs({{0, 1000}, {12, 3000}});
        QVERIFY(rig.openHeld());
        rig.tick();
        const QString instant = rig.box(0), rms = rig.box(12);
        rig.regs({{0, 2000}, {12, 4000}});
        // Only the tick's first exchange is answered twice.
        rig.f.sim.setFault(sim::Fault::Twice, 1);
        rig.tick();
        // The doubled read fails and counts one error, and box 0 keeps its old value.
        QCOMPARE(rig.text("LabErr"), QStringLiteral("1"));
        QCOMPARE(rig.box(0), instant);
        const QString rmsAfter = rig.box(12);
        // Box 12 changes, so its read took its own reply with the new 4000 rather than the stray
        // duplicate of register 0.
        QVERIFY(rmsAfter != rms);
        rig.tick();
        // The next tick adds no error: the duplicate does not linger to mismatch a later read.
        QCOMPARE(rig.text("LabErr"), QStringLiteral("1"));
        // Box 0 now takes register 0's 2000; box 12 stays as it was because register 12 has not
        // changed since.
        QVERIFY(rig.box(0) != instant);
        QCOMPARE(rig.box(12), rmsAfter); // the second read's own register all along
    }

    // What each mode enables, per member.
    void modes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("debug"); // the option that stops reading (Option4 resumes after Option3)
        // debugOnly controls are enabled only in debug, never ones stay disabled in both modes,
        // and always ones are enabled in both.
        QTest::addColumn<QStringList>("debugOnly");
        QTest::addColumn<QStringList>("never");
        QTest::addColumn<QStringList>("always");
        QTest::newRow("frmDc32") << "591799" << "Option1"
                                 << QStringList{"comvi", "Comjl", "Comv", "comzbzj", "Command10", "Com8rms", "Com32pjz", "ComOneRange",
                                                "ComOneRms", "ComOnepjz", "Command5", "FraOrder"}
                                 << QStringList{"Command4", "Command7", "Command13", "Command15", "Comfzjz"}
                                 << QStringList{"Command16", "Command11", "Command12"};
        QTest::newRow("frmDcIso24") << "557599" << "Option1"
                                    << QStringList{"comi", "comzbzj", "Command10", "Comv", "Command7", "Comfzjz", "FraOrder"}
                                    << QStringList{"ComPhaseAngle"} << QStringList{"Check_Phase"};
        QTest::newRow("frmDcIso24A") << "55791A" << "Option1"
                                     << QStringList{"comi", "Comv", "comzbzj", "Command10", "Command7", "Comfzjz", "FraOrder"}
                                     << QStringList{"ComPhaseAngle"} << QStringList{"Command5"};
        QTest::newRow("frmDcIso12") << "559719" << "Option3" << QStringList{"Command11", "comi", "Command25"} << QStringList{}
                                    << QStringList{"Command4", "Command16"};
        QTest::newRow("frmDc16") << "559076" << "Option1"
                                 << QStringList{"Command7", "Command29", "Command8", "Command10", "Command12", "Command13", "Command11",
                                                "comi"}
                                 << QStringList{"Text1", "Text2"} << QStringList{"Command4", "Command30", "Command5", "Command28"};
        QTest::newRow("frmDcIso12A") << "159793" << "Option3"
                                     << QStringList{"Command8", "Command10", "Command12", "Command13", "Command5", "Command7", "Command14",
                                                    "Command15", "Command29", "Command30", "Command31", "Command28", "Command25",
                                                    "Command11", "comi"}
                                     << QStringList{"Text1", "Text2"} << QStringList{"Command4", "Command16"};
    }
    void modes()
    {
        QFETCH(QString, model);
        QFETCH(QString, debug);
        QFETCH(QStringList, debugOnly);
        QFETCH(QStringList, never);
        QFETCH(QStringList, always);
        PanelRig rig(model);
        // Opened without holding the timers, because polling and clockRunning are checked.
        QVERIFY(rig.open());
        // The option that resumes reading: Option4 pairs with Option3, Option2 with Option1.
        const QString reading = debug == QLatin1String("Option3") ? QStringLiteral("Option4") : QStringLiteral("Option2");
        // The second round repeats the checks after returning from debug, so the way back must
        // restore everything the load set up.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(rig.p->readingMode());
            // frmDcIso12 loads on Option4, the others on Option2.
            if (debug == QLatin1String("Option3"))
                QCOMPARE(rig.p->find<ui::RadioButton>(QStringLiteral("Option4"))->isChecked(), model == QLatin1String("559719") || round == 1);
            QVERIFY(rig.p->polling());
            QVERIFY(rig.p->clockRunning());
            // In reading mode both the debugOnly and the never controls are disabled.
            for (const QString &n : debugOnly + never)
                QVERIFY2(!rig.enabled(n), qPrintable(n));
            for (const QString &n : always)
                QVERIFY2(rig.enabled(n), qPrintable(n));
            // Entering debug stops both the poll and the clock.
            rig.click(debug);
            QVERIFY(!rig.p->polling());
            QVERIFY(!rig.p->clockRunning());
            for (const QString &n : debugOnly + always)
                QVERIFY2(rig.enabled(n), qPrintable(n));
            for (const QString &n : never)
                QVERIFY2(!rig.enabled(n), qPrintable(n));
            // Back to reading, for the next round or to leave the panel running.
            rig.click(reading);
        }
    }

    // ------------------------------------------------------------------------------------------
    // frmDc32: the measurement options choose the registers and the decoding.
    void dc32Options_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("combo");   // "Combo=text" set first, or empty
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        // The average register 0xFFFF decodes like signedCells' FF FF row, -0.0250.
        QTest::newRow("average") << "OptReadPjz" << "" << 0x120 << 0xFFFF << "-0.0250";
        // Duty drops the top bit and shows hundredths: 5012 / 100 = 50.12.
        QTest::newRow("duty") << "Option3" << "" << 0x140 << 0x8000 + 5012 << "50.12";
        // A pulse count is multiplied by Combo1's factor: 1234 × 100 = 123400.
        QTest::newRow("pulse x1") << "Option5" << "Combo1=1" << 0x80 << 1234 << "1234";
        QTest::newRow("pulse x100") << "Option5" << "Combo1=100" << 0x80 << 1234 << "123400";
        // A frequency count is divided by Combo2's value: 5 / 0.01 = 500.
        QTest::newRow("frequency 0.01") << "Option6" << "Combo2=0.01" << 0x60 << 5 << "500";
        QTest::newRow("frequency 1") << "Option6" << "Combo2=1" << 0x60 << 5 << "5";
    }
    void dc32Options()
    {
        QFETCH(QString, option);
        QFETCH(QString, combo);
        QFETCH(int, start);
        QFETCH(int, value);
        PanelRig rig("591799");
        rig.regs({{start, value}});
        QVERIFY(rig.openHeld());
        rig.click(option);
        if (!combo.isEmpty()) {
            prepare(rig, {combo});
            // The settings read-back would put the module's value back: it holds the same.
            const QString c = combo.section(QLatin1Char('='), 0, 0);
            const int index = rig.p->find<ui::ComboBox>(c)->currentIndex();
            // Combo1's index lives at 0xEA and Combo2's at 0xEB. Writing the chosen index there
            // keeps the tick's settings read-back from resetting the combo.
            rig.regs({{c == QLatin1String("Combo1") ? 0xEA : 0xEB, index}});
        }
        rig.f.sim.clearReceived();
        rig.tick();
        // The first request of the tick reads 32 holding registers from the option's start
        // register.
        QCOMPARE(rig.f.sim.received().first(), frame::readHolding(1, std::uint16_t(start), 32));
        QTEST(rig.box(0), "shown");
        // One tick sends six frames.
        QCOMPARE(rig.text("LabTX"), QStringLiteral("6"));
    }

    // No measurement option: register 0x0000 is read, nothing shown or counted; the settings,
    // zero mask and AD status are still read back.
    void dc32SettingsMode()
    {
        PanelRig rig("591799");
        // 0x100 holds the RMS reading, 0xE9 the Combo3 index 2, 0xEE a zero mask of 55, and 0xFF
        // an AD status of 0x0A.
        rig.regs({{0x100, 4000}, {0xE9, 2}, {0xEE, 55}, {0xFF, 0x0A}});
        QVERIFY(rig.openHeld());
        rig.tick();
        // The first tick reads 0x100, where 4000 shows as +100.0000; 2000 shows as half that later
        // on.
        QCOMPARE(rig.box(0), QStringLiteral("+100.0000"));
        QCOMPARE(rig.text("Combo3"), QStringLiteral("四分之一时间"));
        QCOMPARE(rig.text("Text7"), QStringLiteral("55"));
        // A non-zero status is shown in hex in Label4, and text4 starts with the raw status reply.
        QCOMPARE(rig.text("Label4"), QStringLiteral("AD状态异常(8421码6-1位):0A"));
        QVERIFY(rig.p->text4().startsWith(QStringLiteral("AD状态：01 03 02 00 0A ")));
        QCOMPARE(rig.text("LabTX"), QStringLiteral("6"));

        // "停止读数再修改": timers stop, both mode options clear, the setting buttons open.
        QVERIFY(!rig.enabled("Command13"));
        // "停止读数再修改" (Option7) stops both timers and clears both mode options.
        rig.click("Option7");
        QVERIFY(!rig.p->polling());
        QVERIFY(!rig.p->clockRunning());
        QVERIFY(!rig.p->find<ui::RadioButton>(QStringLiteral("Option1"))->isChecked());
        QVERIFY(!rig.p->find<ui::RadioButton>(QStringLiteral("Option2"))->isChecked());
        for (const char *n : {"Command13", "Command4", "Command7", "Command15", "Command5"})
            QVERIFY2(rig.enabled(QLatin1String(n)), n);
        setText(rig, "Combo3", QStringLiteral("时间减半"));
        // Command13 writes Combo3's new index, 1, to 0xE9, and reading resumes.
        QVERIFY(rig.command("Command13"));
        QCOMPARE(rig.module->reg(0xE9), 1);
        // Reading resumes, on register 0x0000 until a measurement option is picked again.
        QVERIFY(rig.p->find<ui::RadioButton>(QStringLiteral("Option2"))->isChecked());
        QVERIFY(rig.p->polling());
        QVERIFY(!rig.enabled("Command13"));
        rig.p->holdTimers();
        // Register 0x100 changes to 2000, but with no measurement option picked the box must keep
        // +100.0000.
        rig.regs({{0x100, 2000}, {0xFF, 0}});
        rig.f.sim.clearReceived();
        rig.tick();
        QCOMPARE(rig.f.sim.received().first(), frame::readHolding(1, 0x0000, 32));
        QCOMPARE(rig.box(0), QStringLiteral("+100.0000"));
        // Five frames more than the 6 of the first tick.
        QCOMPARE(rig.text("LabTX"), QStringLiteral("11")); // the five settings only
        // Reading register 0x0000 with no option picked counts no error.
        QCOMPARE(rig.text("LabErr"), QStringLiteral("0"));
        QCOMPARE(rig.text("Combo3"), QStringLiteral("时间减半"));
        // A status of 0 shows as normal.
        QCOMPARE(rig.text("Label4"), QStringLiteral("AD状态：正常"));
        rig.click("OptReadRms");
        rig.tick();
        // Picking OptReadRms again reads 0x100: 2000 shows as +50.0000.
        QCOMPARE(rig.box(0), QStringLiteral("+50.0000"));

        // The zero mask: 101 is refused in the box itself.
        rig.f.sim.clearReceived();
        setText(rig, "Text7", QStringLiteral("101"));
        // 101 is above the mask limit of 100: nothing is sent, and the box's text is replaced by
        // "错误".
        QVERIFY(rig.clickSendsNothing("Command16"));
        QVERIFY(rig.f.sim.received().isEmpty());
        QCOMPARE(rig.text("Text7"), QStringLiteral("错误"));
    }

    // The sample rate: read at load, written and read back by the next tick.
    void dc32SampleRate()
    {
        PanelRig rig("591799");
        rig.regs({{0xEF, 5}});
        QVERIFY(rig.openHeld());
        // The rate read at load finishes asynchronously, so the case waits for the button of index
        // 5 to be checked.
        QVERIFY(waitUntil([&] { return rig.p->find<ui::RadioButton>(QStringLiteral("Option4(5)"))->isChecked(); }));
        QVERIFY(rig.p->text4().startsWith(QStringLiteral("采样率返回：01 03 02 00 05 ")));
        rig.click("Option4(2)");
        // Command11 does not write at once. The write stays pending until the next tick, so the
        // register still holds 5.
        rig.click("Command11");
        QVERIFY(rig.p->pending(QStringLiteral("Command11")));
        QCOMPARE(rig.module->reg(0xEF), 5);
        rig.tick();
        // The tick writes 2 and clears the pending flag, and Labfhzj reads 8.
        QCOMPARE(rig.module->reg(0xEF), 2);
        QVERIFY(!rig.p->pending(QStringLiteral("Command11")));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
        rig.regs({{0xEF, 9}});
        // Command12 asks for a read-back on the next tick. Index 9 has no button among 0 to 6, so
        // all of them end up unchecked.
        rig.click("Command12");
        rig.tick();
        for (int i = 0; i < 7; ++i)
            QVERIFY(!rig.p->find<ui::RadioButton>(QStringLiteral("Option4(%1)").arg(i))->isChecked());
        QVERIFY(rig.p->text4().startsWith(QStringLiteral("采样率返回：")));
        // With no rate chosen none is written.
        rig.click("Command11");
        SentCommands sent(rig);
        rig.tick();
        QVERIFY(sent.frames.isEmpty());
        QCOMPARE(rig.module->reg(0xEF), 9);
        QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("请先选择采样率！"));
    }

    // Range boxes, pulse-less models, the automatic-check lock and the port toggle.
    void dc32Window()
    {
        // Model 571799 at address 1, with a voltage range of 300 and a current range of 10.
        PanelRig rig("571799", 1, 300, 10);
        QVERIFY(rig.openHeld());
        // The range boxes start from the rig's voltage and current values.
        QCOMPARE(rig.text("Text2"), QStringLiteral("300"));
        QCOMPARE(rig.text("Text9"), QStringLiteral("10"));
        // textEdited acts as if the operator typed 125 into Text1, and the value is copied into
        // Text2, Text8 and Text9.
        rig.p->find<ui::LineEdit>(QStringLiteral("Text1"))->textEdited(QStringLiteral("125"));
        for (const char *n : {"Text2", "Text8", "Text9"})
            QCOMPARE(rig.text(QLatin1String(n)), QStringLiteral("125"));
        // A model without pulse inputs hides the pulse, duty and frequency options, Command4 and
        // both combos. The average option stays visible and Comfzjz stays hidden.
        for (const char *n : {"Option3", "Option5", "Option6", "Command4", "Combo1", "Combo2"})
            QVERIFY2(rig.p->control(QLatin1String(n))->isHidden(), n);
        QVERIFY(!rig.p->control(QStringLiteral("OptReadPjz"))->isHidden());
        QVERIFY(rig.p->control(QStringLiteral("Comfzjz"))->isHidden());

        // With the automatic check on, both Option1 (debug) and Option7 (stop to set) are refused.
        // Each refusal leaves reading mode and OptReadRms as they were and raises one prompt
        // titled "提示！", two prompts in all.
        rig.click("CheAutodata");
        rig.click("Option1");
        QVERIFY(rig.p->readingMode());
        QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("请先停止'自动检验数据'再进行调试！"));
        QCOMPARE(rig.f.prompter.shown.last().title, QStringLiteral("提示！"));
        rig.click("Option7");
        QVERIFY(rig.p->find<ui::RadioButton>(QStringLiteral("OptReadRms"))->isChecked());
        QVERIFY(rig.p->readingMode());
        QCOMPARE(rig.f.prompter.shown.size(), 2);
        // Unchecked again, so debug can be entered for the port toggle.
        rig.click("CheAutodata");

        rig.click("Option1");
        // Command5 closes the port, relabels itself "打开串口" and disables Option2. A second click
        // reopens the port and enables Option2 again.
        rig.click("Command5");
        QVERIFY(!rig.f.bus.isOpen());
        QCOMPARE(rig.text("Command5"), QStringLiteral("打开串口"));
        QVERIFY(!rig.enabled("Option2"));
        rig.click("Command5");
        QVERIFY(rig.f.bus.isOpen());
        QVERIFY(rig.enabled("Option2"));
    }

    // ------------------------------------------------------------------------------------------
    // frmDcIso24's single-channel correction from the display, or typed with "手动".
    void iso24Correct_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("op");     // empty: nothing sent
        QTest::addColumn<QString>("echo");
        QTest::addColumn<QString>("message");
        // op is the payload after address and function code: 1A, the channel code and a 16-bit
        // value. 1A 1B 00 0C matches iso24Correction's "3 high" row.
        QTest::newRow("channel 3 high") << QStringList{"ComV3", "Text1(0)=10000", "Text3(3)=10012"} << bytes("1A1B000C")
                                        << " 1 1A  =>第3路返回:" << "";
        QTest::newRow("channel 3 low") << QStringList{"ComV3", "Text1(0)=10000", "Text3(3)=9990"} << bytes("1A03000A")
                                       << " 1 1A  =>第3路返回:" << "";
        // ComI5 selects channel 17, whose correction value is 0.
        QTest::newRow("channel 17") << QStringList{"ComI5", "Text3(17)=12"} << bytes("1A110000") << " 1 1A  =>第17路返回:" << "";
        // With Check_Phase ("手动") ticked, the typed Txt_Phase is sent as it is: channel 30 is 0x1E
        // and 300 is 0x012C.
        QTest::newRow("channel 30 typed") << QStringList{"checkoutsendtxt=30", "Check_Phase", "Txt_Phase=300"} << bytes("1A1E012C")
                                          << " 1 1A  =>第30路返回:" << "";
        // Without "手动", channel 30 is refused, since the display correction covers only channels 1
        // to 24.
        QTest::newRow("channel 30 from the display") << QStringList{"checkoutsendtxt=30"} << QByteArray() << ""
                                                     << "第30路无法由显示值计算修正值，请勾选“手动”并输入修正值！";
        // Typed channels must be whole numbers from 1 to 48.
        QTest::newRow("channel 49") << QStringList{"checkoutsendtxt=49", "Check_Phase"} << QByteArray() << ""
                                    << "“调试命令发送框”应在1～48之间！";
        QTest::newRow("channel 2.5") << QStringList{"checkoutsendtxt=2.5", "Check_Phase"} << QByteArray() << ""
                                     << "“调试命令发送框”应为整数，请输入1～48之间的整数！";
        // A typed value must fit 16 bits.
        QTest::newRow("typed value too large") << QStringList{"checkoutsendtxt=2", "Check_Phase", "Txt_Phase=70000"} << QByteArray() << ""
                                               << "“初始相位值”应在0～65535之间！";
        // Without a reading (or a range) there is nothing to correct against: no full-range step.
        QTest::newRow("channel 3 without a reading") << QStringList{"ComV3", "Text1(0)=10000", "Text3(3)="} << QByteArray() << ""
                                                     << "第3路没有读数，请先读数再校正！";
        QTest::newRow("channel 3 without a range") << QStringList{"ComV3", "Text1(0)=", "Text3(3)=9990"} << QByteArray() << ""
                                                   << "请在“1-12路量程”中输入数值！";
    }
    void iso24Correct()
    {
        QFETCH(QStringList, steps);
        QFETCH(QByteArray, op);
        QFETCH(QString, echo);
        QFETCH(QString, message);
        PanelRig rig("557599");
        QVERIFY(rig.openHeld());
        // Check_Phase's caption is "手动".
        QCOMPARE(rig.text("Check_Phase"), QStringLiteral("手动"));
        // Debug mode enables the correction button.
        rig.click("Option1");
        prepare(rig, steps);
        // Preset to 3, so the final 8 proves the five reply bytes are added to the count.
        rig.p->counters().set(QStringLiteral("Labfhzj"), 3);
        if (op.isEmpty()) {
            QVERIFY(rig.clickSendsNothing("Comfzjz"));
            // A refused correction leaves the module's calibration log empty as well as sending
            // nothing.
            QVERIFY(rig.module->calibrationLog().isEmpty());
            QCOMPARE(rig.f.prompter.lastText(), message);
            return;
        }
        // The request as the panel sent it (the simulator's framing may cut a frame whose CRC
        // bytes repeat inside it); a five-byte answer.
        QList<QByteArray> started;
        // exchangeStarted reports each frame as the panel built it, before the simulator's framing
        // can split it.
        QObject::connect(&rig.f.bus, &Bus::exchangeStarted, rig.p, [&](const Request &r) { started.append(r.frame); });
        // The module answers the correction with this five-byte reply.
        rig.module->setCalibrationReply(bytes("01CE1A0102"));
        QVERIFY(rig.command("Comfzjz"));
        // Exactly one exchange goes out: the calibration frame for the row's payload.
        QCOMPARE(started, QList<QByteArray>{frame::calibration(1, op)});
        QCOMPARE(rig.p->text4(), echo + QStringLiteral(" 01 CE 1A 01 02"));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
    }

    // frmDcIso24A 单路校正: the channel's number after the echo, five reply bytes, the count added.
    void iso24ACorrect()
    {
        PanelRig rig("55791A");
        QVERIFY(rig.openHeld());
        rig.click("Option1");
        // ComI1 selects channel 13, so the payload is 1A 0D 52 53 and "13" follows the echo.
        rig.click("ComI1");
        rig.p->counters().set(QStringLiteral("Labfhzj"), 3);
        QVERIFY(rig.command("Comfzjz"));
        QCOMPARE(rig.lastCalibration(), bytes("01CE1A0D5253"));
        // The reply is five bytes of the 0xCE answer, written after a leading blank.
        QCOMPARE(rig.p->text4(), QStringLiteral(" 1 1A  =>13") + hexlog::leadingBlank(ceReply(1, bytes("1A0D5253"), 5)));
        // 3 + 5 = 8: the five reply bytes are added to the count.
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
    }

    // frmDcIso24A: 24 channels for 55757A, the total voltage and 20 channels for the others.
    void iso24AChannels()
    {
        // A bare fixture instead of PanelRig, so model 55757A can be opened on the frmDcIso24A
        // panel directly.
        SimFixture f;
        f.add(1, "55757A")->setLive(false);
        // Registers 0 and 23 are preset, so the poll below has known values to show.
        f.sim.module(1)->setReg(0, 5000);
        f.sim.module(1)->setReg(23, 10000);
        f.session.modAddress = QStringLiteral("1");
        f.session.CurrentModel = QStringLiteral("55757A");
        f.session.Voltage = 200;
        f.session.Current = 5;
        // The panels must be registered before createPanel looks one up by name.
        registerPanelsWithTools();
        // The QPointer turns null if the panel is destroyed, which the QVERIFY below catches.
        QPointer<panel::Panel> p = qobject_cast<panel::Panel *>(createPanel(QStringLiteral("frmDcIso24A"), f.ctx));
        QVERIFY(p);
        p->holdTimers();
        // For 55757A the panel has no box 1 but has a box 25, and its first calibration button is
        // captioned for one group only.
        QVERIFY(!p->box(1));
        QVERIFY(p->box(25));
        QCOMPARE(p->button(QStringLiteral("comzbzj"))->text(), QStringLiteral("额定值校正1"));
        // pollOnce is a coroutine; waitFor runs one poll to completion while the timers stay held.
        QCoro::waitFor(p->pollOnce());
        // 5000 in register 0 shows in box 2 as 2.5, and 10000 in register 23 shows in box 25 as 5:
        // both a two-thousandth of the register.
        QCOMPARE(p->box(2)->text(), QStringLiteral("2.5"));
        QCOMPARE(p->box(25)->text(), QStringLiteral("5"));
        // Deleted explicitly, so it is gone before the second panel opens.
        delete p.data();

        // The other model gets boxes 1 to 21 only, and its calibration buttons are captioned in
        // groups of ten channels.
        PanelRig rig("55791A");
        QVERIFY(rig.openHeld());
        QVERIFY(rig.p->box(1) && rig.p->box(21));
        for (int i = 22; i <= 25; ++i)
            QVERIFY(!rig.p->box(i));
        QCOMPARE(rig.text("comzbzj"), QStringLiteral("额定值校正1-10"));
        QCOMPARE(rig.text("Command10"), QStringLiteral("额定值校正11-20"));
    }

    // The range write: bounds, frame on either identity block, the shared ranges, messages.
    void iso24ARangeWrite_data()
    {
        QTest::addColumn<int>("block");   // UPProduct
        QTest::addColumn<QString>("voltage");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QByteArray>("sent"); // empty: nothing sent
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("newVoltage");
        // The standard block is written with function 0x10, two registers (four bytes) from 0x53:
        // 300 is 0x012C and 10 is 0x000A.
        QTest::newRow("300 V, 10 A") << 0 << "300" << "10" << false << bytes("01100053000204012C000A") << "模块配置成功!" << "成功!" << 300;
        // UPProduct 1 moves the block to 0xF3. 40000 is 0x9C40, which still fits.
        QTest::newRow("extended block") << 1 << "40000" << "10" << false << bytes("011000F30002049C40000A") << "模块配置成功!" << "成功!"
                                        << 40000;
        // 70000 in either box is refused before anything is sent, and the session keeps its 200.
        QTest::newRow("70000") << 0 << "70000" << "10" << false << QByteArray() << "数据超范围，应小于65536!" << "失败!" << 200;
        QTest::newRow("70000 A") << 0 << "300" << "70000" << false << QByteArray() << "数据超范围，应小于65536!" << "失败!" << 200;
        // With the module silent, the frame is still sent, but the session stays at 200 and a
        // failure prompt follows.
        QTest::newRow("no reply") << 0 << "300" << "10" << true << bytes("01100053000204012C000A") << "模块配置失败!" << "失败!" << 200;
    }
    void iso24ARangeWrite()
    {
        QFETCH(int, block);
        QFETCH(bool, silent);
        QFETCH(QByteArray, sent);
        QFETCH(QString, message);
        // The rig starts at 200 and 5, the values every failed write must leave in place.
        PanelRig rig("55791A", 1, 200, 5);
        rig.f.session.UPProduct = block;
        QVERIFY(rig.openHeld());
        // The range write is enabled without entering debug mode.
        QVERIFY(rig.enabled("Command5"));
        QFETCH(QString, voltage);
        QFETCH(QString, current);
        setText(rig, "Text1(0)", voltage);
        setText(rig, "Text1(1)", current);
        if (silent)
            rig.f.sim.setFault(sim::Fault::Silence);
        rig.f.sim.clearReceived();
        QVERIFY(rig.command("Command5"));
        if (sent.isEmpty())
            QVERIFY(rig.f.sim.received().isEmpty());
        else
            QCOMPARE(rig.f.sim.received().last(), withCrc(sent));
        QCOMPARE(rig.f.prompter.lastText(), message);
        QTEST(rig.f.prompter.shown.last().title, "title");
        QTEST(rig.f.session.Voltage, "newVoltage");
        if (message == QStringLiteral("模块配置成功!")) {
            QCOMPARE(rig.f.prompter.shown.last().icon, Prompter::Icon::Information);
            // On success the module's identity block holds the new voltage at offset 3, and the
            // session takes both values.
            QCOMPARE(rig.module->reg(rig.module->identityBase() + 3), rig.f.session.Voltage);
            QCOMPARE(rig.f.session.Current, 10);
        } else {
            QCOMPARE(rig.f.prompter.shown.last().icon, Prompter::Icon::Critical);
        }
    }

    // ------------------------------------------------------------------------------------------
    // frmDcIso12 and the gain panels: load mode, port toggle, energy clearing.
    void portToggleAndEnergy_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("toggle");
        QTest::newRow("frmDcIso12") << "559719" << "Command16";
        QTest::newRow("frmDc16") << "559076" << "Command30";
        QTest::newRow("frmDcIso12A") << "159793" << "Command16";
    }
    void portToggleAndEnergy()
    {
        QFETCH(QString, model);
        QFETCH(QString, toggle);
        PanelRig rig(model);
        // Opened running, so the toggle's effect on polling can be seen.
        QVERIFY(rig.open());
        QVERIFY(rig.p->polling());
        // Closing the port checks Option1, disables both mode options and stops polling.
        rig.click(toggle);
        QVERIFY(!rig.f.bus.isOpen());
        QCOMPARE(rig.text(toggle), QStringLiteral("打开串口"));
        QVERIFY(rig.p->find<ui::RadioButton>(QStringLiteral("Option1"))->isChecked());
        QVERIFY(!rig.enabled("Option1") && !rig.enabled("Option2"));
        QVERIFY(!rig.p->polling());
        // Energy clearing opens a closed port first; the reply shows packed.
        rig.module->setReg(0xE0, 7);
        // Command4 opens the closed port first, writes 0 to 0xE0, and shows the write-multiple
        // reply packed, without spaces.
        QVERIFY(rig.command("Command4"));
        QCOMPARE(rig.module->reg(0xE0), 0);
        QCOMPARE(rig.p->text4(), hexlog::packed(withCrc(bytes("011000E00001"))));
        QVERIFY(rig.f.bus.isOpen());
        QVERIFY(rig.enabled("Option1") && rig.enabled("Option2"));
        // Closing and reopening returns the panel to reading mode with polling running.
        rig.click(toggle);
        rig.click(toggle);
        QVERIFY(rig.f.bus.isOpen());
        QVERIFY(rig.p->readingMode());
        QVERIFY(rig.p->polling());
    }

    // frmDc16: channel buttons, single-channel gain and calibration targets, gain of all.
    void dc16Gain()
    {
        // Voltage and current ranges of 5.
        PanelRig rig("559076", 1, 5, 5);
        QVERIFY(rig.openHeld());
        rig.click("Option1");
        rig.click("Command15"); // "3·" with nothing chosen: unchanged
        QCOMPARE(rig.text("Text7"), QString());
        // Option6 with Command28 targets channel 16's gain register, 214 + 16 = 230.
        rig.click("Option6");
        rig.click("Command28");
        QCOMPARE(rig.text("Text7"), QStringLiteral("230"));
        // Option7 with Command5 targets calibration channel 1.
        rig.click("Option7");
        rig.click("Command5");
        QCOMPARE(rig.text("Text7"), QStringLiteral("1"));
        // Without a gain of 1, 2, 4 or 8 chosen no gain is written.
        QVERIFY(rig.command("Command7"));
        QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("请先选择放大倍数1、2、4或8！"));
        // Nothing outside the channels 1-16 is sent.
        rig.f.sim.clearReceived();
        // 17 lies outside the channels 1 to 16.
        setText(rig, "Text7", QStringLiteral("17"));
        QVERIFY(rig.clickSendsNothing("Command29"));
        QVERIFY(rig.f.sim.received().isEmpty());
        // Gain 4 on all channels, shown by the next tick.
        QVERIFY(rig.command("Command12"));
        QCOMPARE(rig.module->reg(0xD7), 4);
        QCOMPARE(rig.module->reg(0xE6), 4);
        // Reading resumes; the timers are then held and the running tick is waited out, so the
        // manual tick is the only one.
        rig.click("Option2");
        rig.p->holdTimers();
        waitUntil([&] { return !rig.p->tickRunning(); });
        rig.tick();
        // The next tick shows the gains in Text5, here for the first and sixteenth boxes.
        QCOMPARE(rig.text("Text5(0)"), QStringLiteral("4"));
        QCOMPARE(rig.text("Text5(15)"), QStringLiteral("4"));
    }

    // frmDc16: coefficients with ranges of 1, an emptied box, and ranges too large to show.
    void dc16Ranges()
    {
        {
            // Ranges of 1 enable the coefficient boxes Text1 and Text2, which start at 1.
            PanelRig rig("559076", 1, 1, 1);
            rig.regs({{0, 10000}});
            QVERIFY(rig.openHeld());
            QVERIFY(rig.enabled("Text1") && rig.enabled("Text2"));
            QCOMPARE(rig.text("Text1"), QStringLiteral("1"));
            setText(rig, "Text1", QStringLiteral("5"));
            rig.tick();
            // At range 1 the coefficient applies: 10000 / 10000 × 5 = 5.0000, as in decimalPoint's
            // range-1 row.
            QCOMPARE(rig.box(0), QStringLiteral("5.0000"));
            setText(rig, "Text1", QString());
            rig.tick();
            // An emptied coefficient box falls back to 1, and so does the reading.
            QCOMPARE(rig.text("Text1"), QStringLiteral("1"));
            QCOMPARE(rig.box(0), QStringLiteral("1.0000"));
        }
        // A voltage range of 7000 is past the 6553 limit; the current range is 5.
        PanelRig rig("559076", 1, 7000, 5);
        rig.regs({{0, 100}, {8, 30000}, {0x10, 100}});
        QVERIFY(rig.openHeld());
        rig.tick();
        // The tick counts eight errors and puts the communication error text first in text4. Boxes
        // 0 and 16 stay blank.
        QCOMPARE(rig.text("LabErr"), QStringLiteral("8"));
        QVERIFY(rig.p->text4().startsWith(QStringLiteral("Error! 通讯错误 ")));
        QCOMPARE(rig.box(0), QString());
        QCOMPARE(rig.box(16), QString());
        // Box 8 is read against range 5: 30000 / 10000 = 3.0000.
        QCOMPARE(rig.box(8), QStringLiteral("3.0000"));
    }

    // frmDcIso12A: coefficient boxes, an upload value no item stands for.
    void iso12ASettings()
    {
        PanelRig rig("159793", 1, 1, 1);
        // 0xE4 holds an upload value of 5, which none of Combo1's items stands for.
        rig.regs({{0xE4, 5}, {0, 10000}});
        QVERIFY(rig.openHeld());
        QVERIFY(rig.enabled("Text1"));
        setText(rig, "Text1", QStringLiteral("2"));
        rig.tick();
        // Combo1 shows the raw 5 rather than an item.
        QCOMPARE(rig.text("Combo1"), QStringLiteral("5"));
        // With coefficient 2 at range 1, 10000 shows as +2.0000; this panel signs its text.
        QCOMPARE(rig.box(0), QStringLiteral("+2.0000"));
        // One tick sends 12 frames.
        QCOMPARE(rig.text("Labtx1"), QStringLiteral("12"));
    }

    // ------------------------------------------------------------------------------------------
    // Nothing goes out that the operator's boxes do not fully and validly name: each refusal
    // names the box by its caption.
    void refusals_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
        // frmDc16: the gain registers 215-230, the channels 1-16; 80 would write the identity block.
        row("Dc16 gain into 80") << "559076" << QStringList{"Option1", "Option5", "Text7=80"} << "Command7" << "“目标”应在215～230之间！";
        row("Dc16 gain, fraction") << "559076" << QStringList{"Option1", "Option5", "Text7=217.5"} << "Command7"
                                   << "“目标”应为整数，请输入215～230之间的整数！";
        row("Dc16 calibration of 80") << "559076" << QStringList{"Option1", "Option7", "Text7=80"} << "Command29"
                                      << "“目标”应在1～16之间！";
        row("Dc16 calibration, empty") << "559076" << QStringList{"Option1", "Option7", "Text7="} << "Command29"
                                       << "请在“目标”中输入数值！";
        // Combo3's typed "9" matches no item, so the refusal names both the box and the text.
        row("Iso12A no item") << "159793" << QStringList{"Option1", "Combo3=9"} << "Command31"
                              << "“CAN主动上传”中的“9”不是可选的设定值，请从列表中选择！";
        row("Iso12A zero mask empty") << "159793" << QStringList{"Option1", "Texta="} << "Command25" << "请在“零点屏蔽设定”中输入数值！";
        row("Iso12 zero mask abc") << "559719" << QStringList{"Option3", "Texta=abc"} << "Command25"
                                   << "“零点值写入值”中的“abc”不是数，请输入0～65535之间的整数！";
        row("Dc32 channel 33") << "591799" << QStringList{"Option1", "checkoutsendtxt=33"} << "ComOneRms" << "“调试命令发送框”应在1～32之间！";
        row("Dc32 zero mask abc") << "591799" << QStringList{"Text7=abc"} << "Command16"
                                  << "“零点屏蔽值”中的“abc”不是数，请输入0～100之间的整数！";
        row("Dc32 zero mask -1") << "591799" << QStringList{"Text7=-1"} << "Command16" << "“零点屏蔽值”应在0～100之间！";
        row("Iso24A range empty") << "55791A" << QStringList{"Text1(0)="} << "Command5" << "请在“电压量程”中输入数值！";
        row("Iso24A channel abc") << "55791A" << QStringList{"Option1", "checkoutsendtxt=abc"} << "Comfzjz"
                                  << "“调试命令发送框”中的“abc”不是数，请输入1～24之间的整数！";
    }
    void refusals()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, steps);
        QFETCH(QString, button);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        QVERIFY(waitUntil([&] { return !rig.f.bus.busy(); }));
        prepare(rig, steps);
        // Cleared, so lastText is the refusal itself.
        rig.f.prompter.clear();
        QVERIFY(rig.clickSendsNothing(button));
        QTEST(rig.f.prompter.lastText(), "message");
    }

    // A module that refuses a write (a Modbus exception) has it shown as a failure, by name.
    void exceptions_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("where"); // Text4 or the message
        QTest::newRow("Dc16 gain of all") << "559076" << QStringList{"Option1"} << "Command8" << "Text4";
        QTest::newRow("Iso12A sampling") << "159793" << QStringList{"Option1", "Combo4=7 60Hz"} << "Command28" << "Text4";
        QTest::newRow("Iso24A range write") << "55791A" << QStringList{"Text1(0)=300", "Text1(1)=10"} << "Command5" << "message";
    }
    void exceptions()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, steps);
        QFETCH(QString, button);
        QFETCH(QString, where);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        QVERIFY(waitUntil([&] { return !rig.f.bus.busy(); }));
        prepare(rig, steps);
        rig.f.prompter.clear();
        // Only the command's exchange answers with a Modbus exception.
        rig.f.sim.setFault(sim::Fault::Exception, 1);
        QVERIFY(rig.command(button));
        // Waits for the exchange to finish before reading where the failure went.
        QVERIFY(waitUntil([&] { return !rig.f.bus.busy(); }));
        // failureText for exception code 4.
        const QString why = failureText(Failure::Exception, 4);
        // In text4 the failure text follows a space at the end. For the range write it appears in
        // the message, on a second line under "模块配置失败!".
        if (where == QLatin1String("Text4"))
            QVERIFY2(rig.p->text4().endsWith(QLatin1Char(' ') + why), qPrintable(rig.p->text4()));
        else
            QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("模块配置失败!\n") + why);
    }

    // Over a pseudo-terminal, qvbench press against qvsim: a range write the module refuses ends
    // with the bus's words; a channel that is no number sends nothing.
    void overPseudoTerminal_data()
    {
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("requests"); // the exchanges listed
        QTest::addColumn<QString>("message");      // title and text of the message
        // The module refuses the same range frame iso24ARangeWrite sends for 300 and 10.
        QTest::newRow("refused") << QStringList{"--fault", "exception"} << QStringList{"--press", "Command5"}
                                 << QStringList{hexlog::spaced(withCrc(bytes("01100053000204012C000A"))).trimmed()}
                                 << "失败!模块配置失败!\n模块拒绝执行(异常码04 从站设备故障)";
        // In debug mode a channel of "abc" is refused, and no exchange is listed.
        QTest::newRow("no number") << QStringList{} << QStringList{"--mode", "debug", "--set", "checkoutsendtxt=abc", "--press", "Comfzjz"}
                                   << QStringList{} << "错误提示“调试命令发送框”中的“abc”不是数，请输入1～24之间的整数！";
    }
    void overPseudoTerminal()
    {
        QFETCH(QStringList, simOptions);
        QFETCH(QStringList, args);
        // Child holds the simulator process for the case.
        Child sim;
        // startQvsim returns the pseudo-terminal's device; an empty string means it did not start.
        const QString device = startQvsim(sim, {QStringLiteral("1:55791A")}, simOptions);
        QVERIFY(!device.isEmpty());
        QProcess press;
        // press runs against that device as model 55791A at address 1, with a voltage of 300 and a
        // current of 10, so the range write carries 300 and 10. The row's arguments are appended.
        press.start(qvbenchPath(), QStringList{"press", "--port", device, "--address", "1", "--model", "55791A", "--voltage", "300",
                                               "--current", "10", "--time-scale", "0.01", "--ticks", "0"}
                                       + args);
        // Allows up to 30 seconds for the process to exit.
        QVERIFY(press.waitForFinished(30000));
        QStringList requests, messages;
        // Each output line is one JSON object. A line that does not parse gives an empty object,
        // which neither contains check picks up.
        for (const QByteArray &line : press.readAllStandardOutput().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.contains("exchange"))
                requests << o.value("exchange").toObject().value("request").toString();
            if (o.contains("message"))
                messages << o.value("message").toObject().value("title").toString() + o.value("message").toObject().value("text").toString();
        }
        QTEST(requests, "requests");
        QFETCH(QString, message);
        // Exactly one message is expected.
        QCOMPARE(messages, QStringList{message});
    }

    // frmDc32: a tick's failed read stays in sight after the AD status; a measurement option
    // picked after "停止读数再修改" reads again; a zero mask typed is not overwritten by the poll.
    void dc32Divergences()
    {
        PanelRig rig("591799");
        rig.regs({{0xEE, 55}});
        QVERIFY(rig.openHeld());
        QVERIFY(waitUntil([&] { return !rig.f.bus.busy(); }));
        // Only the next tick's first exchange goes unanswered.
        rig.f.sim.setFault(sim::Fault::Silence, 1);
        rig.tick();
        // The failure text stays at the head of text4, with the AD status reply after it.
        QVERIFY2(rig.p->text4().startsWith(QStringLiteral("Error! 通讯错误 AD状态：01 03 02")), qPrintable(rig.p->text4()));
        QCOMPARE(rig.text("LabErr"), QStringLiteral("1"));
        rig.tick();
        // The next clean tick starts text4 with the AD status again.
        QVERIFY(rig.p->text4().startsWith(QStringLiteral("AD状态：")));

        rig.click("Option7");
        QVERIFY(!rig.p->polling());
        // A measurement option picked after Option7 resumes polling and checks Option2.
        rig.click("OptReadPjz");
        QVERIFY(rig.p->polling());
        QVERIFY(rig.p->find<ui::RadioButton>(QStringLiteral("Option2"))->isChecked());
        rig.p->holdTimers();
        // Waits out the running tick, so the manual ticks below are the only ones.
        QVERIFY(waitUntil([&] { return !rig.p->tickRunning(); }));

        // edit acts as if the operator typed 40 while the register holds 55. The poll must not
        // overwrite the typed value.
        rig.p->find<ui::LineEdit>(QStringLiteral("Text7"))->edit(QStringLiteral("40"));
        rig.tick();
        QCOMPARE(rig.text("Text7"), QStringLiteral("40"));
        rig.f.sim.clearReceived();
        QVERIFY(rig.command("Command16"));
        // Command16 writes 40, 0x28, to 0xEE.
        QCOMPARE(rig.f.sim.received().last(), withCrc(bytes("010600EE0028")));
        rig.p->holdTimers();
        rig.module->setReg(0xEE, 30);
        rig.tick();
        // After the write, the poll fills Text7 from the register again: 30.
        QCOMPARE(rig.text("Text7"), QStringLiteral("30"));
    }

    // The simulated kinds: each model opens its family's panel; readings move unless frozen.
    void simulatedModules()
    {
        for (const char *m : {"571799", "557599", "55791A", "559719", "559076", "159793"}) {
            // Each listed model makes a module on the standard block, and its panel name starts
            // with frmDc.
            auto module = sim::makeDcModule(1, QLatin1String(m), sim::Block::Standard);
            QVERIFY2(module, m);
            QVERIFY(module->panel().startsWith(QLatin1String("frmDc")));
        }
        // 566079 makes no DC module.
        QVERIFY(!sim::makeDcModule(1, QStringLiteral("566079"), sim::Block::Standard));
        auto m = sim::makeDcModule(1, QStringLiteral("591799"), sim::Block::Standard);
        QSet<int> seen;
        // Forty refreshes over 20 seconds of simulated time, at 500 ms steps.
        for (qint64 t = 0; t < 20000; t += 500) {
            m->refresh(t);
            // 0x100 stays within 3 of 8000 at every step.
            QVERIFY(qAbs(m->reg(0x100) - 8000) <= 3);
            // 0x121 stays above 0x8000, so its top bit is always set.
            QVERIFY(m->reg(0x121) > 0x8000); // averages of both signs
            seen.insert(m->reg(0x100));
        }
        // More than one value is seen, so the reading moves.
        QVERIFY(seen.size() > 1);
        // The sample-rate register holds index 4.
        QCOMPARE(m->reg(0xEF), 4);
    }
};

QV_TEST_MAIN(TestDc)
#include "tst_dc.moc"
