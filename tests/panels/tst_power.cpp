// The single-phase and three-phase power panels against the simulated modules (their way from
// the test action to live readings is in tst_flow.cpp): the kept reply image; the commands with their frames and
// replies; the phase adjustments; the automatic check with its phase-angle points.
#include "app/dispatch.h"
#include "bus/crc.h"
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "core/prompter.h"
#include "panelhelpers.h"
#include "sim/simbus.h"
#include "panels/common/ui.h"
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

using Texts = QList<std::pair<int, QString>>;

// Prompt expected when a phase adjustment is asked for while the channel's shown power factor is
// not at the 60° point; the phase and autoPhase rows that send nothing compare against it.
const QString kAngle60 = QStringLiteral("请输入电压电流的满量程,相位角在60度时调试校准！");
// The 45° counterpart, expected only from frmPower1p12B (H56755) when its factor box reads far
// from 0.7071.
const QString kAngle45 = QStringLiteral("请输入电压电流的满量程,相位角在45度时调试校准！");

// The frames the module got (without their CRC), from the moment it is made.
struct PowerFrames {
    // Frames sent before construction are never seen, so each test builds this before openHeld()
    // to catch the open-time traffic. The last two bytes of every received frame are dropped, so
    // the expected frames in the tables are written without their CRC.
    explicit PowerFrames(PanelRig &rig)
    {
        QObject::connect(&rig.f.sim, &sim::SimBus::frameReceived, &rig.f.sim,
                         [this](const QByteArray &fr) { all.append(fr.left(fr.size() - 2)); });
    }
    // The frames that are not poll reads.
    QList<QByteArray> commands() const
    {
        // A frame whose second byte is 0x03 counts as a poll read and is dropped. A frame shorter
        // than two bytes is kept as a command. The extended-address reset frame has 0x00 in that
        // place, so it passes as a command too.
        QList<QByteArray> l;
        for (const QByteArray &f : all)
            if (f.size() < 2 || f[1] != char(0x03))
                l.append(f);
        return l;
    }
    // Every CRC-stripped frame in arrival order, poll reads included.
    QList<QByteArray> all;
};

} // namespace

// Each slot builds its own PanelRig from a model code, so no state carries from one slot to the
// next. The rows of a *_data slot choose the panel through that code.
class TestPower : public QObject {
    Q_OBJECT
private slots:
    // Range boxes at load: kept on frmPower1p12, frmPower1p12B and frmPower3pLine, taken from the
    // shared ranges on the others.
    void rangesAtLoad_data()
    {
        // Model code, then the texts expected in Text1 and Text2 once the panel has loaded.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("voltage");
        QTest::addColumn<QString>("current");
        // The rig below is built with 400 and 20. Rows expecting other numbers (220/30, 250/32,
        // 400/50) show panels that keep their own defaults. Rows expecting 400 and 20 show panels
        // that take the rig's values.
        QTest::newRow("frmPower1p12") << "H56915" << "220" << "30";
        QTest::newRow("frmPower1p12B") << "H56755" << "250" << "32";
        QTest::newRow("frmPower1pMulti") << "569729" << "400" << "20";
        QTest::newRow("frmPower1p7") << "566359" << "400" << "20";
        QTest::newRow("frmPower3pLine") << "561915" << "400" << "50";
        QTest::newRow("frmPower3pPerPhase") << "566017" << "400" << "20";
        QTest::newRow("frmPower3pLoop4") << "565959" << "400" << "20";
    }
    void rangesAtLoad()
    {
        QFETCH(QString, model);
        PanelRig rig(model, 1, 400, 20);
        QVERIFY(rig.openHeld());
        QTEST(rig.text("Text1"), "voltage");
        QTEST(rig.text("Text2"), "current");
    }

    // The reply image: a silent module or a long reply leaves the boxes as they were, but the
    // energies are recomputed from the kept image every tick (they follow the range boxes), and
    // a long reply still refreshes the image.
    void keptImage_data()
    {
        // energyReg is where the energy count starts: the count itself is put in energyReg + 1,
        // with energyReg left at zero. energyBox is the box that shows the energy. valueBox is a
        // plain reading that must freeze while replies fail.
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("energyReg");
        QTest::addColumn<int>("energyBox");
        QTest::addColumn<int>("valueBox");
        QTest::addColumn<QString>("counter");
        QTest::newRow("frmPower1p12") << "H56915" << 38 << 38 << 0 << "LabTX";
        // frmPower1p7's count sits one register before its box (36 against 37); in the other rows
        // the two numbers match.
        QTest::newRow("frmPower1p7") << "566359" << 36 << 37 << 1 << "LabTX";
        QTest::newRow("frmPower3pLine") << "561915" << 16 << 16 << 0 << "Label16";
        QTest::newRow("frmPower3pLoop") << "563729" << 33 << 33 << 2 << "LabTX";
    }
    void keptImage()
    {
        QFETCH(QString, model);
        QFETCH(int, energyReg);
        QFETCH(int, energyBox);
        QFETCH(int, valueBox);
        PanelRig rig(model);
        // Worked numbers: a count of 36000 with the current box at 10 shows 10.0000. The same
        // count with the box at 20 shows 20.0000, so the energy scales with Text2 even though no
        // new reply came.
        rig.regs({{0, 4000}, {1, 4000}, {2, 4000}, {energyReg, 0}, {energyReg + 1, 36000}});
        QVERIFY(rig.openHeld());
        rig.p->find<ui::LineEdit>("Text1")->setText("100");
        rig.p->find<ui::LineEdit>("Text2")->setText("10");
        rig.tick();
        QCOMPARE(rig.box(energyBox), QStringLiteral("10.0000"));
        const QString value = rig.box(valueBox);
        // From here the module is silent. The value box must keep its old text, while the energy
        // is still recomputed from the kept image.
        rig.f.sim.setFault(sim::Fault::Silence);
        rig.p->find<ui::LineEdit>("Text2")->setText("20");
        rig.tick();
        QCOMPARE(rig.box(energyBox), QStringLiteral("20.0000"));
        QCOMPARE(rig.box(valueBox), value);
        // The failed poll is counted in LabErr and reported in text4.
        QVERIFY(rig.text("LabErr").toInt() >= 1);
        QCOMPARE(rig.p->text4(), QStringLiteral("Error! 通讯错误 "));
        // Two replies run together: not decoded, an error, but the image takes the new counter.
        rig.f.sim.setFault(sim::Fault::None);
        // The count is halved to 18000 while the range box stays at 20. A refreshed image then
        // gives 18000 / 36000 × 20 = 10.0000, while the unchanged value box shows the reply itself
        // was not decoded.
        rig.regs({{0, 2000}, {1, 2000}, {2, 2000}, {energyReg + 1, 18000}});
        rig.f.sim.setFault(sim::Fault::Long, 1);
        const int errors = rig.text("LabErr").toInt();
        rig.tick();
        // Exactly one more error: the run-together reply counts once.
        QCOMPARE(rig.text("LabErr").toInt(), errors + 1);
        QCOMPARE(rig.box(valueBox), value);
        QCOMPARE(rig.box(energyBox), QStringLiteral("10.0000"));
    }

    // Negative signed boxes keep the colour they had; positive ones turn black.
    void negativeKeepsColour()
    {
        PanelRig rig("H56915");
        // 0xFF38 read as a signed 16-bit value is -200 and 0x2710 is 10000. That gives one
        // negative and one positive box.
        rig.regs({{14, 0xFF38}, {26, 0x2710}});
        QVERIFY(rig.openHeld());
        rig.tick();
        // Both boxes are painted red by hand before the second tick, so the colours after it show
        // only what the panel itself changes.
        rig.p->setShown(QStringLiteral("Text3(14)"), rig.box(14), Qt::red);
        rig.p->setShown(QStringLiteral("Text3(26)"), rig.box(26), Qt::red);
        rig.tick();
        QCOMPARE(rig.boxColor(14), QColor(Qt::red));
        QCOMPARE(rig.boxColor(26), QColor(Qt::black));
    }

    // What each mode enables, per member.
    void modes_data()
    {
        // Controls in debugOnly must be off before debugMode() and on after it. Controls in never
        // stay off in both modes, and controls in always are on in both.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("debugOnly");
        QTest::addColumn<QStringList>("never");
        QTest::addColumn<QStringList>("always");
        QTest::newRow("frmPower1p12") << "H56915" << QStringList{"comi", "Comv", "comzbzj", "Command10", "Command7", "Comfzjz"}
                                      << QStringList{} << QStringList{"Command4", "Command8", "Com40"};
        QTest::newRow("frmPower1pMulti") << "569729"
                                         << QStringList{"comi", "Comv", "comzbzj", "Command10", "Command7", "Comfzjz", "ComPhaseAngle",
                                                        "FraOrder"}
                                         << QStringList{} << QStringList{"Command4", "Command5", "Command8", "Command11"};
        QTest::newRow("frmPower1p12B") << "H56755" << QStringList{"comi", "Comv", "comzbzj", "Command10", "Command7", "Comfzjz", "FraOrder"}
                                       << QStringList{} << QStringList{"Command4", "Command5"};
        // frmPower1p7 is the only row with a never list: Comv stays off even in debug mode.
        // Command5 is debug-only there, while other rows list it as always on.
        QTest::newRow("frmPower1p7") << "566359"
                                     << QStringList{"comi", "comzbzj", "Command10", "Command7", "Comfzjz", "ComPhaseAngle", "FraOrder",
                                                    "Command5"}
                                     << QStringList{"Comv"} << QStringList{"Command4", "Command8"};
        QTest::newRow("frmPower3pLine") << "561915" << QStringList{"comi", "Comv", "comzbzj", "Command7"} << QStringList{}
                                        << QStringList{"Command4", "Command8"};
        QTest::newRow("frmPower3pRelay") << "565999" << QStringList{"comi", "Comv", "comzbzj", "Command7", "Command11"} << QStringList{}
                                         << QStringList{"Command4", "Command5"};
        QTest::newRow("frmPower3pLoop4") << "565959"
                                         << QStringList{"comi", "Comv", "comzbzj", "Command10", "Command7", "Comfzjz", "ComPhaseAngle"}
                                         << QStringList{} << QStringList{"Command4"};
    }
    void modes()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, debugOnly);
        QFETCH(QStringList, never);
        QFETCH(QStringList, always);
        PanelRig rig(model);
        QVERIFY(rig.open());
        for (const QString &n : debugOnly + never)
            QVERIFY2(!rig.enabled(n), qPrintable(n));
        for (const QString &n : always)
            QVERIFY2(rig.enabled(n), qPrintable(n));
        // CheAutodata exists only on some panels. Where it does, it is on in normal mode and must
        // turn off once debug mode is entered, which is checked at the end.
        if (rig.p->control("CheAutodata"))
            QVERIFY(rig.enabled("CheAutodata"));
        rig.debugMode();
        for (const QString &n : debugOnly + always)
            QVERIFY2(rig.enabled(n), qPrintable(n));
        for (const QString &n : never)
            QVERIFY2(!rig.enabled(n), qPrintable(n));
        if (rig.p->control("CheAutodata"))
            QVERIFY(!rig.enabled("CheAutodata"));
    }

    // The register commands: frame, reply display, count and messages.
    void commands_data()
    {
        // frame is the single command expected, without its CRC, and text4 is the reply as the
        // panel logs it. labfhzj is the count label's text. message is the prompt text, empty
        // meaning that no prompt may appear at all.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("text4");
        QTest::addColumn<QString>("labfhzj");
        QTest::addColumn<QString>("message");
        QTest::newRow("frmPower1p12 energy") << "H56915" << "Command4" << bytes("011000900001020000") << "01100090000101E4" << "8" << "";
        // Two literal reply formats appear: packed hex with no spaces, and spaced hex with a
        // leading blank. The other rows build the same formats with hexlog from the frame plus its
        // CRC.
        QTest::newRow("frmPower1p12 reset") << "H56915" << "Command8" << bytes("011000820001020000") << " 01 10 00 82 00 01 A1 E1" << "8"
                                            << "";
        QTest::newRow("frmPower1pMulti energy") << "569729" << "Command4" << bytes("011000E00001020000")
                                                << hexlog::packed(withCrc(bytes("011000E00001"))) << "8" << "";
        // In the range write, 250 is 0x00FA in the frame, which is why a taken write leaves
        // session.Voltage at 250 below.
        QTest::newRow("frmPower1p7 ranges") << "566359" << "Command8" << bytes("0110005300020400FA0005")
                                            << "" << "8" << "模块配置成功!";
        QTest::newRow("frmPower3pLine energy") << "561915" << "Command4" << bytes("011000800001020000")
                                               << hexlog::packed(withCrc(bytes("011000800001"))) << "8" << "";
        // The extended address form; the module answers in the ordinary form.
        QTest::newRow("frmPower3pLine reset") << "561915" << "Command8" << bytes("FE00011000820001020000") << " 01 10 00 82 00 01 A1 E1"
                                              << "8" << "";
        QTest::newRow("frmPower3pPerPhase model") << "566017" << "Command8" << bytes("0110005600020436303139")
                                                  << hexlog::leadingBlank(withCrc(bytes("011000560002"))) << "8" << "";
        QTest::newRow("frmPower3pRelay ranges") << "565999" << "Command5" << bytes("0110005300020400FA0005") << "" << "8"
                                                << "模块配置成功!";
    }
    void commands()
    {
        QFETCH(QString, model);
        QFETCH(QString, button);
        QFETCH(QByteArray, frame);
        QFETCH(QString, message);
        PanelRig rig(model);
        PowerFrames frames(rig);
        QVERIFY(rig.openHeld());
        QVERIFY(rig.command(button));
        // Exactly one command frame must go out; PowerFrames has already filtered out the poll
        // reads.
        QCOMPARE(frames.commands(), QList<QByteArray>{frame});
        QTEST(rig.p->text4(), "text4");
        QTEST(rig.text("Labfhzj"), "labfhzj");
        if (message.isEmpty()) {
            QVERIFY(rig.f.prompter.shown.isEmpty());
        } else {
            // Only the range writes show a prompt; its title and the new shared voltage are
            // checked together.
            QCOMPARE(rig.f.prompter.lastText(), message);
            QCOMPARE(rig.f.prompter.shown.last().title, QStringLiteral("成功!"));
            QCOMPARE(rig.f.session.Voltage, 250);
        }
        // The clearing write reaches the module's counters.
        if (button == QLatin1String("Command4"))
            QVERIFY(rig.p->polling());
    }

    // The energy clearing zeroes the simulated counters, which the next poll shows.
    void energyCleared()
    {
        PanelRig rig("H56915");
        // This is the same 36000 count as in keptImage, so the box starts non-zero. After Command4
        // and one more poll it must read 0.0000.
        rig.regs({{38, 0}, {39, 36000}});
        QVERIFY(rig.openHeld());
        rig.tick();
        QVERIFY(rig.box(38) != QStringLiteral("0.0000"));
        QVERIFY(rig.command("Command4"));
        rig.tick();
        QCOMPARE(rig.box(38), QStringLiteral("0.0000"));
    }

    // Range write: values of 65536 and more are refused before anything is sent, and so is a
    // fraction (a range register holds whole numbers); a module that does not answer is reported.
    void rangeWriteBounds()
    {
        PanelRig rig("566359");
        PowerFrames frames(rig);
        QVERIFY(rig.openHeld());
        // 65536 is the first value that no longer fits a 16-bit register. It is refused under a
        // failure title, without any frame.
        rig.p->find<ui::LineEdit>("Text1")->setText("65536");
        QVERIFY(rig.command("Command8"));
        QVERIFY(frames.commands().isEmpty());
        QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("数据超范围，应小于65536!"));
        QCOMPARE(rig.f.prompter.shown.last().title, QStringLiteral("失败!"));
        // A fraction is refused as well, and the shared voltage keeps the 250 it had.
        rig.p->find<ui::LineEdit>("Text1")->setText("300.6");
        QVERIFY(rig.command("Command8"));
        QVERIFY(frames.commands().isEmpty());
        QVERIFY2(rig.f.prompter.lastText().contains(QStringLiteral("应为整数")), qPrintable(rig.f.prompter.lastText()));
        QCOMPARE(rig.f.session.Voltage, 250);
        rig.p->find<ui::LineEdit>("Text1")->setText("301");
        QVERIFY(rig.command("Command8"));
        // 301 is 0x012D, the first data word of the frame. The session and the simulated register
        // 0x53 both take the value only after the write goes through.
        QCOMPARE(frames.commands(), QList<QByteArray>{bytes("01100053000204012D0005")});
        QCOMPARE(rig.f.session.Voltage, 301);
        QCOMPARE(rig.module->reg(0x53), 301);
        // With the module silent, the same write ends in the failure prompt.
        rig.f.sim.setFault(sim::Fault::Silence);
        QVERIFY(rig.command("Command8"));
        QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("模块配置失败!"));
    }

    // Range switch: 1 takes Text2 to a fifth, 0 back, once the module took it; the register follows.
    void rangeSwitch()
    {
        // The rig is built with ranges 250 and 10, so a fifth of the current range is 10 / 5 = 2.
        PanelRig rig("569729", 1, 250, 10);
        PowerFrames frames(rig);
        QVERIFY(rig.openHeld());
        // The first press uses Text7 as it was at load. It writes 1 to register 0x4F and Text2
        // becomes 2, and the first prompt carries the title compared below.
        QVERIFY(rig.command("Command5"));
        QCOMPARE(rig.text("Text2"), QStringLiteral("2"));
        QCOMPARE(rig.f.prompter.shown.first().title, QStringLiteral("调试错误提示"));
        QCOMPARE(rig.module->reg(0x4F), 1);
        // text4 holds the module's echo of the write in spaced hex; it is checked up to the data
        // word.
        QVERIFY(rig.p->text4().startsWith(QStringLiteral("01 06 00 4F 00 01 ")));
        rig.p->find<ui::LineEdit>("Text7")->setText("0");
        QVERIFY(rig.command("Command5"));
        QCOMPARE(rig.text("Text2"), QStringLiteral("10"));
        // Both presses go out as single-register writes to 0x4F, with data 1 and then 0.
        QCOMPARE(frames.commands(), (QList<QByteArray>{bytes("0106004F0001"), bytes("0106004F0000")}));
        // Nothing came: the count and the range box stay as they were.
        const QString count = rig.text("Labfhzj");
        // The count must already be non-zero, so that an unchanged label after the silent press
        // means something.
        QVERIFY(count != QLatin1String("0"));
        rig.f.sim.setFault(sim::Fault::Silence);
        QVERIFY(rig.command("Command5"));
        QCOMPARE(rig.text("Labfhzj"), count);
        QCOMPARE(rig.text("Text2"), QStringLiteral("10"));
    }

    // Relay buttons wait for the next tick; two clicks before it send one frame; the caption is
    // the commanded state.
    void relays_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("frmPower1pMulti") << "569729";
        QTest::newRow("frmPower3pLoop") << "563729";
    }
    void relays()
    {
        QFETCH(QString, model);
        PanelRig rig(model);
        PowerFrames frames(rig);
        QVERIFY(rig.openHeld());
        // Two clicks within one tick interval: nothing is sent until the tick, and then only one
        // frame carrying 0x000F. After it, the caption reads the state just commanded.
        rig.click("Command8");
        rig.click("Command8");
        QVERIFY(frames.commands().isEmpty());
        rig.tick();
        QCOMPARE(frames.commands(), QList<QByteArray>{bytes("010600E8000F")});
        QCOMPARE(rig.text("Command8"), QStringLiteral("继电器1分"));
        QCOMPARE(rig.p->text4(), hexlog::leadingBlank(withCrc(bytes("010600E8000F"))));
        QCOMPARE(rig.module->reg(0xE8), 0x000F);
        // Command8 and then Command11 clicked before one tick: both frames go out at that tick,
        // Command8's first. Register 0xE8 returns to zero and Command8's caption changes back.
        rig.click("Command8");
        rig.click("Command11");
        rig.tick();
        QCOMPARE(frames.commands().mid(1), (QList<QByteArray>{bytes("010600E80000"), bytes("010600E9000F")}));
        QCOMPARE(rig.text("Command8"), QStringLiteral("继电器1合"));
        QCOMPARE(rig.text("Command11"), QStringLiteral("继电器2分"));
    }

    // Calibration commands in debug mode: the operation bytes and the reply shown.
    void calibration_data()
    {
        // op is the four operation bytes that follow the fixed 0x01 0xCE prefix; length is the
        // count expected in Labfhzj.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("op");
        QTest::addColumn<int>("length");
        QTest::newRow("frmPower1p12 comi") << "H56915" << "comi" << bytes("0A305253") << 38;
        QTest::newRow("frmPower1p12 Command10") << "H56915" << "Command10" << bytes("1A335253") << 38;
        QTest::newRow("frmPower1p12 Command7") << "H56915" << "Command7" << bytes("2A181818") << 8;
        QTest::newRow("frmPower1pMulti Command7") << "569729" << "Command7" << bytes("1A371853") << 8;
        QTest::newRow("frmPower1p12B Command7") << "H56755" << "Command7" << bytes("1A371453") << 8;
        QTest::newRow("frmPower1p7 comi") << "566359" << "comi" << bytes("0A305253") << 42;
        QTest::newRow("frmPower3pLine comzbzj") << "561915" << "comzbzj" << bytes("1A315253") << 16;
        QTest::newRow("frmPower3pLoop Command7") << "563729" << "Command7" << bytes("1A371853") << 8;
    }
    void calibration()
    {
        QFETCH(QString, model);
        QFETCH(QString, button);
        QFETCH(QByteArray, op);
        QFETCH(int, length);
        PanelRig rig(model);
        QVERIFY(rig.open());
        rig.debugMode();
        QVERIFY(rig.command(button));
        // lastCalibration is the module's last logged calibration frame: byte 1, then 0xCE, then
        // op.
        QCOMPARE(rig.lastCalibration(), QByteArray(1, char(1)) + char(0xCE) + op);
        // Only the last two decimal digits of Labfhzj are compared with length.
        QCOMPARE(rig.text("Labfhzj").toInt() % 100, length);
        // trimmed() keeps blanks at the ends of the formatted bytes from defeating contains().
        QVERIFY(rig.p->text4().contains(hexlog::spaced(QByteArray(1, char(1)) + char(0xCE) + op).trimmed()));
    }

    // The phase adjustments: codes from the shown power factors by the phase-code rule.
    void phase_data()
    {
        // channel goes into checkoutsendtxt. factors pairs box numbers with the power-factor text
        // put there. ab ticks Chk_56675 and manual ticks Check_Phase. An empty op means no
        // calibration frame may be logged.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<Texts>("factors");
        QTest::addColumn<bool>("ab");
        QTest::addColumn<QByteArray>("op"); // empty: nothing sent
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("message");
        QTest::newRow("frmPower1p12 three-phase") << "H56915" << "6C" << Texts{{26, "+0.7071"}, {27, "+0.7071"}, {28, "+0.7071"}} << false
                                                  << bytes("2A191818") << false << "";
        QTest::newRow("frmPower1pMulti channel 2") << "569729" << "2" << Texts{{27, "+0.7083"}} << false << bytes("2A421253") << false << "";
        QTest::newRow("frmPower1p7 channel 1") << "566359" << "1" << Texts{{23, "+0.5000"}} << false << bytes("2A411653") << false << "";
        // The same panel and channel as the row above: a factor of 0.5000 sends a frame, 0.7071
        // gets the 60° prompt and sends nothing.
        QTest::newRow("frmPower1p7 not at 60") << "566359" << "1" << Texts{{23, "+0.7071"}} << false << QByteArray() << false << kAngle60;
        QTest::newRow("frmPower1p12B channel 1") << "H56755" << "1" << Texts{{37, "+0.7071"}} << false << bytes("2A411800") << false << "";
        QTest::newRow("frmPower1p12B not at 45") << "H56755" << "1" << Texts{{37, "+0.9999"}} << false << QByteArray() << false << kAngle45;
        QTest::newRow("frmPower3pPerPhase A and B") << "566017" << "6C" << Texts{{10, "+0.7071"}, {11, "+0.7050"}, {12, "+0.7071"}} << true
                                                    << bytes("2A192000") << false << "";
        // A factor of 0.2000 on one phase sends nothing. Since message is empty, any prompt is
        // accepted.
        QTest::newRow("frmPower3pLine far off") << "561915" << "6C" << Texts{{9, "+0.2000"}, {10, "+0.7071"}, {11, "+0.7071"}} << false
                                                << QByteArray() << false << "";
        QTest::newRow("frmPower3pLoop manual channel 2") << "563729" << "2" << Texts{{62, "+0.5000"}} << false << bytes("2A421853") << true
                                                         << "";
        QTest::newRow("frmPower3pLoop not at 60") << "563729" << "2" << Texts{{62, "+0.7071"}} << false << QByteArray() << true << kAngle60;
        // No factor boxes are filled here; with manual ticked, the channel alone decides the
        // expected frame.
        QTest::newRow("frmPower3pLoop4 manual channel 3") << "565959" << "3" << Texts{} << false << bytes("2A431853") << true << "";
    }
    void phase()
    {
        QFETCH(QString, model);
        QFETCH(QString, channel);
        QFETCH(Texts, factors);
        QFETCH(bool, ab);
        QFETCH(QByteArray, op);
        QFETCH(bool, manual);
        QFETCH(QString, message);
        PanelRig rig(model);
        QVERIFY(rig.open());
        rig.debugMode();
        rig.p->find<ui::LineEdit>("checkoutsendtxt")->setText(channel);
        rig.p->find<ui::CheckBox>("Check_Phase")->setChecked(manual);
        for (const auto &[box, text] : factors)
            rig.p->box(box)->setText(text);
        if (ab)
            rig.p->find<ui::CheckBox>("Chk_56675")->setChecked(true);
        // When ComPhaseAngle starts disabled on a panel that has ComN, ComN is clicked first;
        // ComPhaseAngle is then clicked in either case.
        if (rig.p->control("ComN") && !rig.enabled("ComPhaseAngle"))
            rig.click("ComN");
        rig.click("ComPhaseAngle");
        // With nothing to send, the test waits for any prompt and then checks that the module
        // logged no calibration. The prompt's text is compared only when the row names one.
        if (op.isEmpty()) {
            QVERIFY(waitUntil([&] { return !rig.f.prompter.shown.isEmpty(); }));
            QVERIFY(rig.module->calibrationLog().isEmpty());
            if (!message.isEmpty())
                QCOMPARE(rig.f.prompter.lastText(), message);
            return;
        }
        // The click returns before the run ends, hence the waits. Labfhzj must finally leave 0
        // once the reply has been counted.
        QVERIFY(waitUntil([&] { return !rig.module->calibrationLog().isEmpty(); }));
        QCOMPARE(rig.lastCalibration(), QByteArray(1, char(1)) + char(0xCE) + op);
        QVERIFY(waitUntil([&] { return rig.text("Labfhzj") != QLatin1String("0"); }));
    }

    // frmPower1p7's automatic adjustment: the selected channel must be at 60°, then one frame
    // per channel and "校准结束" in front of the last reply.
    void autoPhase()
    {
        PanelRig rig("566359");
        QVERIFY(rig.open());
        rig.debugMode();
        // Boxes 23 to 29 hold the seven channels' power factors. All read 0.5000 except channel 3
        // at 0.5045, which must get a code different from its neighbours.
        for (int k = 1; k <= 7; ++k)
            rig.p->box(22 + k)->setText(k == 3 ? "+0.5045" : "+0.5000");
        QVERIFY(rig.command("Command5", 20000));
        // One frame per channel, seven in all. Entry 0 is channel 1 and entry 2 is channel 3, each
        // with its own code.
        QCOMPARE(rig.module->calibrationLog().size(), 7);
        QCOMPARE(rig.module->calibrationLog()[0], bytes("01CE2A411653"));
        QCOMPARE(rig.module->calibrationLog()[2], bytes("01CE2A430253"));
        QVERIFY(rig.p->text4().startsWith(QStringLiteral("校准结束")));
        // Channel 1 now reads 0.7071, so the run is refused with the 60° prompt before any frame
        // and the log stays at seven.
        rig.p->box(23)->setText("+0.7071");
        rig.f.prompter.clear();
        rig.click("Command5");
        QVERIFY(waitUntil([&] { return !rig.f.prompter.shown.isEmpty(); }));
        QCOMPARE(rig.f.prompter.lastText(), kAngle60);
        QCOMPARE(rig.module->calibrationLog().size(), 7);
    }

    // frmPower3pLoop4's automatic adjustment: the channels whose voltage shows more than half the
    // range, each with the power factor of its power, voltage and current; the even code itself.
    void loop4AutoPhase()
    {
        PanelRig rig("565959");
        QVERIFY(rig.open());
        rig.debugMode();
        // The range is 36, so half of it is 18. Channels 1 and 2 show 22 and qualify; the other
        // ten show 10 and are skipped.
        rig.p->find<ui::LineEdit>("Text1")->setText("36");
        for (int k = 1; k <= 12; ++k) {
            rig.p->box(2 * k)->setText(k <= 2 ? "22" : "10");
            rig.p->box(2 * k - 1)->setText("2.5");
            // Even boxes hold voltages, odd ones currents, and boxes 33 on hold powers. A
            // channel's factor is power / (voltage × current): 27.5 / (22 × 2.5) = 0.5 for channel
            // 1, and 27.005 / 55 for channel 2.
            rig.p->box(32 + k)->setText(k == 1 ? "+27.5000" : "+27.0050");
        }
        QVERIFY(rig.command("ComPhaseAngle", 20000));
        // 27.005 / 55 = 0.491: x = -40, code 64.
        QCOMPARE(rig.module->calibrationLog(), (QList<QByteArray>{bytes("01CE2A411853"), bytes("01CE2A424053")}));
        QVERIFY(rig.p->text4().startsWith(QStringLiteral("校准结束")));
    }

    // The automatic check of the power panels: a three-phase reading of the reply judged against
    // the linear points and the phase-angle point its power factor selects.
    void autoCheck_data()
    {
        // pf, reactive and active are raw register values. point is the phase-angle point expected
        // in Comphase. summary is the expected Text5, empty when every value passes.
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("pf");
        QTest::addColumn<int>("reactive");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("summary");
        // 110 V and 15 A on 220 V / 30 A: the 50 % points; powers of 1768 counts at the 45° point.
        QTest::newRow("45 passes") << "H56915" << 7071 << 1768 << 1768 << "45" << "";
        QTest::newRow("45 active off") << "H56915" << 7071 << 1768 << 3000 << "45" << " 有功功率超标 Pa有功功率超标 Pb有功功率超标 Pc有功功率超标";
        // Adding 0x8000 moves the point: on the reactive power alone it gives 315, and on the
        // factor and both powers it gives 225.
        QTest::newRow("315") << "H56915" << 7071 << 0x8000 + 1768 << 1768 << "315" << "";
        QTest::newRow("225") << "H56915" << 0x8000 + 7071 << 0x8000 + 1768 << 0x8000 + 1768 << "225" << "";
        // frmPower3pLine with a factor of 10000 and zero powers lands on the 0 point, whose
        // caption carries a trailing blank, and fails the active power.
        QTest::newRow("frmPower3pLine 0") << "561915" << 10000 << 0 << 0 << "0 " << " 有功功率超标 Pa有功功率超标 Pb有功功率超标 Pc有功功率超标";
    }
    void autoCheck()
    {
        QFETCH(QString, model);
        QFETCH(int, pf);
        QFETCH(int, reactive);
        QFETCH(int, active);
        PanelRig rig(model);
        // Registers 0 to 5 at 5000 give the 50 % readings, 110 on a 220 range and 15 on a 30
        // range. active goes into register 6 and into 14 to 16 as well.
        rig.regs({{0, 5000}, {1, 5000}, {2, 5000}, {3, 5000}, {4, 5000}, {5, 5000}, {6, active}, {7, reactive}, {8, pf}, {9, 50000},
                  {14, active}, {15, active}, {16, active}});
        QVERIFY(rig.openHeld());
        rig.p->find<ui::LineEdit>("Text1")->setText("220");
        rig.p->find<ui::LineEdit>("Text2")->setText("30");
        // CheAutodata is ticked before the tick, so this poll is the one that gets judged.
        rig.p->find<ui::CheckBox>("CheAutodata")->setChecked(true);
        rig.tick();
        QCOMPARE(rig.text("ComVolt"), QStringLiteral("50"));
        QCOMPARE(rig.text("ComCurren"), QStringLiteral("50"));
        QTEST(rig.text("Comphase"), "point");
        QTEST(rig.text("Text5"), "summary");
        QCOMPARE(rig.box(1), QStringLiteral("110"));
        QCOMPARE(rig.box(2), QStringLiteral("15"));
        QCOMPARE(rig.box(10), QStringLiteral("50"));
        // The summary starts with the active-power failure text only when that check failed. Box 7
        // must then end with the failure mark and be red; otherwise it is black.
        const bool activeFailed = rig.text("Text5").startsWith(QStringLiteral(" 有功"));
        QCOMPARE(rig.box(7).endsWith(QStringLiteral("超标")), activeFailed);
        QCOMPARE(rig.boxColor(7), activeFailed ? QColor(Qt::red) : QColor(Qt::black));
        // A judged reading is not a communication error, so LabErr stays 0.
        QCOMPARE(rig.text("LabErr"), QStringLiteral("0"));
        // The check hands its own references on (the records and reports show them per value).
        const auto held = [&](const QString &name) {
            for (const panel::CheckState::Value &v : rig.p->model().check.values)
                if (v.name == name)
                    return std::optional<panel::CheckState::Value>(v);
            return std::optional<panel::CheckState::Value>();
        };
        const auto activePower = held(QStringLiteral("Text3(7)"));
        // A positive tolerance shows that the check stored its own reference for box 7, and its
        // pass flag must agree with the summary.
        QVERIFY(activePower && activePower->tolerance > 0);
        QCOMPARE(activePower->passed, !activeFailed);
        QVERIFY(held(QStringLiteral("Text3(8)")) && held(QStringLiteral("Text3(9)")) && held(QStringLiteral("Text3(12)")));
    }

    // With the check ticked the energies still update; frmPower3pRelay decodes nothing else.
    void autoCheckKeepsEnergies()
    {
        PanelRig rig("565999");
        // Register 0 goes from 4000 to 8000 once the check is ticked, but box 0 must stay at 100.
        // Meanwhile the count goes from 3600 to 7200 and the energy box still updates.
        rig.regs({{0, 4000}, {16, 0}, {17, 3600}});
        QVERIFY(rig.openHeld());
        rig.tick();
        QCOMPARE(rig.box(0), QStringLiteral("100"));
        rig.p->find<ui::CheckBox>("CheAutodata")->setChecked(true);
        rig.regs({{0, 8000}, {17, 7200}});
        rig.tick();
        QCOMPARE(rig.box(0), QStringLiteral("100"));
        QCOMPARE(rig.box(16), QStringLiteral("2.5000"));
        QCOMPARE(rig.text("Label16"), QStringLiteral("4")); // two per tick
    }

    // A model code the dispatch does not know opens frmPower3pRelay, which polls.
    void fallback()
    {
        // ABCDEF is a code the dispatch does not know; it must map to frmPower3pRelay.
        QCOMPARE(panelForModel(QStringLiteral("ABCDEF")), QStringLiteral("frmPower3pRelay"));
        PanelRig rig("ABCDEF");
        rig.regs({{0, 4000}});
        QVERIFY(rig.openHeld());
        // The panel opened this way must have that name and must poll without errors: register 0
        // at 4000 shows as 100.
        QCOMPARE(rig.p->objectName(), QStringLiteral("frmPower3pRelay"));
        rig.tick();
        QCOMPARE(rig.box(0), QStringLiteral("100"));
        QCOMPARE(rig.text("LabErr"), QStringLiteral("0"));
    }

    // frmPower1p12B hides and shows its debug part.
    // Every operand box is checked before anything goes out; the refusal names the box by the
    // caption beside it. Steps as in prepare(), in debug mode.
    void refusals_data()
    {
        // steps go through prepare() in order after debug mode is entered, and then button is
        // clicked. message is the exact refusal expected, and SentCommands must record no frame.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        // The channel range quoted in a refusal differs by panel: 0 to 15 on the 56975A and 56355A
        // panels, 1 to 24 on frmPower1pMulti. The initial phase value allows 0 to 255.
        QTest::newRow("12A channel text") << "56975A" << QStringList{"checkoutsendtxt=abc"} << "Comfzjz"
                                          << "“调试命令发送框”中的“abc”不是数，请输入0～15之间的整数！";
        QTest::newRow("12A channel fraction") << "56975A" << QStringList{"checkoutsendtxt=1.5"} << "ComPhaseAngle"
                                              << "“调试命令发送框”应为整数，请输入0～15之间的整数！";
        QTest::newRow("12C channel 16") << "56355A" << QStringList{"checkoutsendtxt=16"} << "Comfzjz" << "“调试命令发送框”应在0～15之间！";
        QTest::newRow("Multi switch empty") << "569729" << QStringList{"Text7="} << "Command5"
                                            << "请在“量程切换(1:五分之一量程,0:额定量程)”中输入数值！";
        QTest::newRow("Multi switch 2") << "569729" << QStringList{"Text7=2"} << "Command5" << "请在文本框中输入1或0！";
        QTest::newRow("Multi initial phase text") << "569729" << QStringList{"Txt_Phase=abc"} << "Command7"
                                                  << "“初始相位值”中的“abc”不是数，请输入0～255之间的整数！";
        QTest::newRow("Multi neutral empty") << "569729" << QStringList{"checkoutsendtxt=2", "Txt_Phase="} << "ComPhaseAngle"
                                             << "请在“初始相位值”中输入数值！";
        QTest::newRow("Multi channel fraction") << "569729" << QStringList{"checkoutsendtxt=1.5"} << "ComPhaseAngle"
                                                << "“调试命令发送框”应为整数，请输入1～24之间的整数！";
        QTest::newRow("Loop manual code 256") << "563729" << QStringList{"checkoutsendtxt=2", "Check_Phase", "Txt_Phase=256"}
                                              << "ComPhaseAngle" << "“初始相位值”应在0～255之间！";
        QTest::newRow("1p7 auto channel empty") << "566359" << QStringList{"checkoutsendtxt="} << "Command5"
                                                << "请在“调试命令发送框”中输入数值！";
    }
    void refusals()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, steps);
        QFETCH(QString, button);
        QFETCH(QString, message);
        PanelRig rig(model);
        SentCommands sent(rig);
        QVERIFY(rig.openHeld());
        rig.debugMode();
        prepare(rig, steps);
        // frmPower3pLoop's channel 2 at the 60° point.
        if (rig.p->find<ui::LineEdit>("Text3(62)"))
            rig.p->box(62)->setText("+0.5000");
        rig.click(button);
        // Waits for the exact text; on timeout the last prompt shown is printed.
        QVERIFY2(waitUntil([&] { return rig.f.prompter.lastText() == message; }), qPrintable(rig.f.prompter.lastText()));
        // Nothing reached the bus: the boxes are checked before any frame goes out.
        QVERIFY(sent.frames.isEmpty());
    }

    // A write the module refuses (exception 04) is a failure, told in the bus's words; what
    // follows a taken write (shared ranges, the range box, a relay's caption) stays as it was.
    void refusedWrites_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("deferred");
        QTest::addColumn<QString>("message"); // title, then text
        // The refusal text expected for exception code 04, appended to each row's title.
        const QString refusal = QStringLiteral("模块拒绝执行(异常码04 从站设备故障)");
        QTest::newRow("Multi energy") << "569729" << "Command4" << false << "电量清零" + refusal;
        QTest::newRow("Multi range switch") << "569729" << "Command5" << false << "量程切换" + refusal;
        // The relay row is deferred: its frame waits for the next tick, so the test ticks once
        // after the click.
        QTest::newRow("Multi relay") << "569729" << "Command8" << true << "继电器1合" + refusal;
        // The range write shows its failure title and its own failure line, then the bus text
        // after a newline.
        QTest::newRow("1p7 ranges") << "566359" << "Command8" << false << "失败!模块配置失败!\n" + refusal;
        QTest::newRow("PerPhase model") << "566017" << "Command8" << false << "写入型号566019" + refusal;
        QTest::newRow("1pRelay parameters") << "569996" << "Command8" << false << "参数设置" + refusal;
    }
    void refusedWrites()
    {
        QFETCH(QString, model);
        QFETCH(QString, button);
        QFETCH(bool, deferred);
        QFETCH(QString, message);
        // Ranges 250 and 10 again, so the shared voltage and Text2 start at known values that the
        // failure must not change.
        PanelRig rig(model, 1, 250, 10);
        SentCommands sent(rig);
        QVERIFY(rig.openHeld());
        // Buttons that are off in normal mode are reached through debug mode.
        if (!rig.enabled(button))
            rig.debugMode();
        // Text1 becomes 300 before the click, so a write that was wrongly taken would show as
        // session.Voltage 300.
        rig.p->find<ui::LineEdit>("Text1")->setText("300");
        const QString caption = rig.text(button);
        const QString current = rig.text("Text2");
        rig.f.sim.setFault(sim::Fault::Exception);
        rig.click(button);
        if (deferred)
            rig.tick();
        // Joins the last prompt's title and text, or gives an empty string while nothing has been
        // shown.
        auto told = [&] { return rig.f.prompter.shown.isEmpty() ? QString() : rig.f.prompter.shown.last().title + rig.f.prompter.lastText(); };
        QVERIFY2(waitUntil([&] { return told() == message; }), qPrintable(told()));
        QCOMPARE(sent.frames.size(), 1); // a refused write ends a run of writes
        QCOMPARE(rig.f.session.Voltage, 250);
        QCOMPARE(rig.text("Text2"), current);
        QCOMPARE(rig.text(button), caption);
    }

    // The automatic phase runs: while one runs its button reads 停止; pressed, the run ends
    // before the next channel and says how far it got. It never runs twice at once.
    void stopAutoPhase_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("button");
        // pfBase + k is the box holding channel k's power factor; only boxes that exist on the
        // panel are filled.
        QTest::addColumn<int>("pfBase");
        QTest::addColumn<QString>("message");
        QTest::newRow("frmPower1p7") << "566359" << "Command5" << 22 << "“相位自动(60度)”已停止：完成 1/7 步。";
        QTest::newRow("frmPower3pLoop") << "563729" << "ComPhaseAngle" << 60 << "“相位调试(60度)”已停止：完成 1/12 步。";
    }
    void stopAutoPhase()
    {
        QFETCH(QString, model);
        QFETCH(QString, button);
        QFETCH(int, pfBase);
        PanelRig rig(model);
        QVERIFY(rig.openHeld());
        rig.debugMode();
        const QString caption = rig.text(button);
        // Channel 1 is selected, and it sits at the 60° point like every filled channel.
        rig.p->find<ui::LineEdit>("checkoutsendtxt")->setText("1");
        for (int k = 1; k <= 12; ++k)
            if (rig.p->find<ui::LineEdit>(QStringLiteral("Text3(%1)").arg(pfBase + k)))
                rig.p->box(pfBase + k)->setText("+0.5000");
        // The spy is set up before the first click, so the run's commandFinished cannot be missed.
        QSignalSpy finished(rig.p.data(), &panel::Panel::commandFinished);
        rig.click(button);
        // The run is stopped after its first frame. The second press must leave the log at one,
        // and the message counts 1 of 7 or 12 steps.
        QVERIFY(waitUntil([&] { return rig.module->calibrationLog().size() == 1; }));
        QCOMPARE(rig.text(button), QStringLiteral("停止"));
        rig.click(button);
        QVERIFY(!rig.enabled(button)); // pressed once, it waits for the run to end
        QVERIFY(finished.wait(20000));
        QCOMPARE(rig.module->calibrationLog().size(), 1);
        QTEST(rig.f.prompter.lastText(), "message");
        // Afterwards the caption returns to the one read before the run, and the button works
        // again.
        QCOMPARE(rig.text(button), caption);
        QVERIFY(rig.enabled(button));
    }

    // frmPower1p12's Comfzjz knows the operation codes of the three-phase form: the gain from the
    // channel's reading and its range box (250 / 240 and 30 / 28.8: 0x42AA).
    void operationCodes_data()
    {
        // code goes into checkoutsendtxt, and reading names the box set to value before Comfzjz.
        // op is the expected bytes after 01 CE.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("op");
        // Worked numbers from the heading: 250 / 240 and 30 / 28.8 are both about 1.0417, which is
        // why the 6c, 72 and 75 rows all expect 0x42AA.
        QTest::newRow("6c") << "6c" << "Text3(0)" << "240" << bytes("1A6C42AA");
        QTest::newRow("72") << "72" << "Text3(0)" << "240" << bytes("1A7242AA");
        QTest::newRow("75") << "75" << "Text3(2)" << "28.8" << bytes("1A7542AA");
        // A six-digit code carries its value with it: 6C4000 goes out as given, and the reading
        // plays no part.
        QTest::newRow("6C4000") << "6C4000" << "Text3(0)" << "240" << bytes("1A6C4000");
    }
    void operationCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, reading);
        QFETCH(QString, value);
        QFETCH(QByteArray, op);
        PanelRig rig("H56915");
        QVERIFY(rig.openHeld());
        rig.debugMode();
        // The steps set both range boxes, press Com6C, put the code in checkoutsendtxt and fill
        // the reading box.
        prepare(rig, {"Text1=250", "Text2=30", "Com6C", "checkoutsendtxt=" + code, reading + "=" + value});
        QVERIFY(rig.command("Comfzjz"));
        QCOMPARE(rig.lastCalibration(), bytes("01CE") + op);
        // A code the panel knows needs no prompt.
        QVERIFY(rig.f.prompter.shown.isEmpty());
    }

    // frmPower1pMulti's Comfzjz adds each reply's count to Labfhzj.
    void correctionAddsCount()
    {
        PanelRig rig("569729");
        QVERIFY(rig.openHeld());
        rig.debugMode();
        // Channel 2, inside frmPower1pMulti's range of 1 to 24.
        rig.p->find<ui::LineEdit>("checkoutsendtxt")->setText("2");
        QVERIFY(rig.command("Comfzjz"));
        const int once = rig.text("Labfhzj").toInt();
        QVERIFY(once > 0);
        QVERIFY(rig.command("Comfzjz"));
        // The second reply adds the same count again, so the label is a running sum rather than
        // the last reply's length.
        QCOMPARE(rig.text("Labfhzj").toInt(), 2 * once);
    }

    // frmPower1p12B's Command5 toggles its debug part. The first press hides it, sets the window
    // height to 3700 / 15 and gives the button the caption that offers to open it again. The
    // second press brings back the other caption.
    void debugWindowToggle()
    {
        PanelRig rig("H56755");
        QVERIFY(rig.openHeld());
        QVERIFY(rig.command("Command5"));
        QCOMPARE(rig.text("Command5"), QStringLiteral("打开调试窗口"));
        QCOMPARE(rig.p->window()->height(), 3700 / 15);
        QVERIFY(rig.command("Command5"));
        QCOMPARE(rig.text("Command5"), QStringLiteral("隐藏调试窗口"));
    }
};

QV_TEST_MAIN(TestPower)
#include "tst_power.moc"
