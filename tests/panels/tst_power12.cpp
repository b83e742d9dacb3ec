// The twelve-channel power panels that read in several requests per poll, against the simulated
// modules: frmPower1p12A (two requests) and frmPower1p12C (three), their counters per request,
// the decode edge cases, the failure handling and the second calibration dialect.
#include "bus/crc.h"
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "core/prompter.h"
#include "panelhelpers.h"
#include "sim/simbus.h"
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

using Pairs = QList<std::pair<int, int>>;
using Texts = QList<std::pair<int, QString>>;

} // namespace

class TestPower12 : public QObject {
    Q_OBJECT
private slots:
    // Decode edge cases: the phase sequence and the model rule of voltage and frequency.
    void edges_data()
    {
        // Each row gives the model the panel is opened as, the code then set as the session's
        // current model, the registers preset in the module, and the box texts expected after one
        // tick.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("current");
        QTest::addColumn<Pairs>("registers");
        QTest::addColumn<Texts>("expected");
        // Register 0 holds the phase sequence: 2 gives "错序", while both 0 and 3 give "无信号", so a
        // decode that only special-cases 0 fails the third row.
        QTest::newRow("sequence 2") << "56355A" << "56355A" << Pairs{{0, 2}} << Texts{{0, "错序"}};
        QTest::newRow("sequence 0") << "56355A" << "56355A" << Pairs{{0, 0}} << Texts{{0, "无信号"}};
        QTest::newRow("sequence 3") << "56355A" << "56355A" << Pairs{{0, 3}} << Texts{{0, "无信号"}};
        // Another code selected in the main window: neither box changes, the rest updates.
        QTest::newRow("other code") << "56975A" << "56975B" << Pairs{{0, 5000}, {1, 8800}, {2, 5000}} << Texts{{0, ""}, {1, ""}, {2, "5"}};
    }
    // Only the boxes listed in "expected" are checked, so the "other code" row proves both that
    // two boxes stay empty and that box 2 still updates.
    void edges()
    {
        QFETCH(QString, model);
        QFETCH(QString, current);
        QFETCH(Pairs, registers);
        QFETCH(Texts, expected);
        PanelRig rig(model, 1, 250, 10);
        rig.regs(registers);
        // The current code is changed after the panel has opened as "model", so only the tick's
        // decode sees the other code.
        QVERIFY(rig.openHeld());
        rig.f.session.CurrentModel = current;
        rig.tick();
        for (const auto &[index, text] : expected)
            QCOMPARE(rig.box(index), text);
    }

    // Each request fails on its own: frmPower1p12A's first request keeps its energies from the
    // image (they follow Text2), the other requests' boxes keep their values; each failure counts.
    void failures()
    {
        PanelRig rig("56975A", 1, 250, 10);
        // Each energy is a register pair read as high and low word: 0 and 1000 give "1.0000", and
        // 0 and 3000 give "3.0000" in box 74.
        rig.regs({{1, 8800}, {38, 0}, {39, 1000}, {110, 0}, {111, 3000}, {158, 5000}});
        QVERIFY(rig.openHeld());
        rig.tick();
        QCOMPARE(rig.box(38), QStringLiteral("1.0000"));
        QCOMPARE(rig.box(74), QStringLiteral("3.0000"));
        // Under Silence both requests of the tick go unanswered, so the registers preset next must
        // not show up in any box.
        rig.f.sim.setFault(sim::Fault::Silence);
        rig.regs({{1, 4400}, {158, 2500}});
        rig.tick();
        QCOMPARE(rig.box(1), QStringLiteral("220"));
        QCOMPARE(rig.box(38), QStringLiteral("1.0000")); // the first request's image, not the second's
        QCOMPARE(rig.box(110), QStringLiteral("5"));
        // LabErr counts failed requests, not failed ticks: the silent tick adds two, one for each
        // request.
        QCOMPARE(rig.text("LabErr"), QStringLiteral("2"));
        QCOMPARE(rig.text("Labtx1"), QStringLiteral("1"));
        QCOMPARE(rig.text("LabTX"), QStringLiteral("1"));
        QCOMPARE(rig.p->text4(), QStringLiteral("Error! 通讯错误 "));
        // A long first reply is an error that refreshes the image; a long second one decodes.
        rig.f.sim.setFault(sim::Fault::None);
        // The energy is raised before the Long fault, so box 38 reading "2.0000" proves the first
        // request's image was refreshed even though that reply counts as an error.
        rig.regs({{39, 2000}});
        rig.f.sim.setFault(sim::Fault::Long, 2);
        rig.tick();
        // Register 1 now holds 4400, but the box keeps "220" because the long first reply is not
        // decoded.
        QCOMPARE(rig.box(1), QStringLiteral("220"));
        QCOMPARE(rig.box(38), QStringLiteral("2.0000"));
        // Register 158's 2500 reaches box 110 as "2.5", so the long second reply was decoded.
        QCOMPARE(rig.box(110), QStringLiteral("2.5"));
        // One more failure, the long first reply, takes LabErr from 2 to 3.
        QCOMPARE(rig.text("LabErr"), QStringLiteral("3"));
        QCOMPARE(rig.text("LabTX"), QStringLiteral("2"));
        // Command9 sets all three counters back to 0.
        rig.click("Command9");
        QCOMPARE(rig.text("Labtx1"), QStringLiteral("0"));
        QCOMPARE(rig.text("LabTX"), QStringLiteral("0"));
        QCOMPARE(rig.text("LabErr"), QStringLiteral("0"));
    }

    // What each mode enables.
    void modes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("frmPower1p12A") << "56975A";
        QTest::newRow("frmPower1p12C") << "56355A";
    }
    void modes()
    {
        QFETCH(QString, model);
        PanelRig rig(model);
        QVERIFY(rig.open());
        // Buttons in debugOnly must be disabled before debugMode and enabled after it, those in
        // never must stay disabled in both modes, and those in always must be enabled in both.
        const QStringList debugOnly{"Command11", "Command12", "comzbzj", "Command10", "Comfzjz", "ComPhaseAngle", "Command7", "FraOrder"};
        const QStringList never{"comi", "Comv"};
        const QStringList always{"Command13", "Command14", "Command15", "Command16", "Command4", "Command8"};
        for (const QString &n : debugOnly + never)
            QVERIFY2(!rig.enabled(n), qPrintable(n));
        for (const QString &n : always)
            QVERIFY2(rig.enabled(n), qPrintable(n));
        // Both lists are checked again after switching, so a button that is enabled only in the
        // normal mode fails here.
        rig.debugMode();
        for (const QString &n : debugOnly + always)
            QVERIFY2(rig.enabled(n), qPrintable(n));
        for (const QString &n : never)
            QVERIFY2(!rig.enabled(n), qPrintable(n));
    }

    // The dialect and the register commands: frame, confirmation, echo and reply, count.
    void commands_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("text4");
        QTest::addColumn<QString>("labfhzj");
        // ce appends the CRC to the hex bytes; reply renders the simulated module's reply as
        // spaced hex, and its second argument matches the Labfhzj count in most rows.
        const auto ce = [](const char *h) { return withCrc(bytes(h)); };
        const auto reply = [](const char *h, int n) { return hexlog::spaced(ceReply(bytes(h), n)); };
        // The text4 prefixes differ per button, with a leading blank, a doubled space or a missing
        // "01", and QTEST compares them character for character.
        QTest::newRow("A phase") << "56975A" << "comzbzj" << "" << ce("01CE550100") << true << " 01 ce 55 01 00=>" + reply("01CE550100", 12)
                                 << "12";
        QTest::newRow("B phase") << "56975A" << "Command10" << "" << ce("01CE550101") << true << "01 ce 55 01 01=>" + reply("01CE550101", 12)
                                 << "12";
        QTest::newRow("C phase") << "56355A" << "Command12" << "" << ce("01CE550102") << true
                                 << "01 ce  55 01 02=>" + reply("01CE550102", 160) << "160";
        QTest::newRow("all rated A") << "56975A" << "Command11" << "" << ce("01CEAA55AA") << true << "01 ce aa 55 aa=>" + reply("01CEAA55AA", 160)
                                     << "160";
        QTest::newRow("all rated C") << "56355A" << "Command11" << "" << ce("01CEAA55AA") << true << " ce aa 55 aa=>" + reply("01CEAA55AA", 144)
                                     << "144";
        QTest::newRow("I4 extended") << "56975A" << "Command16" << "" << ce("01CE55020F") << true
                                     << "01 ce  55 02 0F=>" + reply("01CE55020F", 12) << "12";
        // The initial-value commands ask for no confirmation, and text4 holds only the reply;
        // model A sends 04 and expects 8 bytes, model C sends 03 and expects 80.
        QTest::newRow("initial A") << "56975A" << "Command7" << "" << ce("01CE550400") << false << reply("01CE550400", 8) << "8";
        QTest::newRow("initial C") << "56355A" << "Command7" << "" << ce("01CE550300") << false << reply("01CE550300", 80) << "80";
        // The "15" typed in checkoutsendtxt becomes the frame's last byte 0x0F.
        QTest::newRow("single 15") << "56975A" << "Comfzjz" << "15" << ce("01CE55020F") << false << " 1 ce 55 02 =>15" + reply("01CE55020F", 4)
                                   << "12";
        QTest::newRow("phase 5") << "56355A" << "ComPhaseAngle" << "5" << ce("01CE550305") << false << " 1 ce 55 03 =>5" + reply("01CE550305", 4)
                                 << "4";
        // A typed 16 sends no frame, shows nothing and leaves Labfhzj at "0".
        QTest::newRow("single 16") << "56975A" << "Comfzjz" << "16" << QByteArray() << false << "" << "0";
        QTest::newRow("energy A") << "56975A" << "Command4" << "" << ce("010600DF0000") << false << hexlog::packed(ce("010600DF0000")) << "8";
        // Model C sends the whole function-0x10 write, but text4 holds the packed CRC'd six-byte
        // header, not the frame that was sent.
        QTest::newRow("energy C") << "56355A" << "Command4" << "" << ce("011000E00001020000") << false
                                  << hexlog::packed(ce("011000E00001")) << "8";
    }
    void commands()
    {
        QFETCH(QString, model);
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QByteArray, frame);
        QFETCH(bool, confirmed);
        PanelRig rig(model);
        SentCommands sent(rig);
        QVERIFY(rig.openHeld());
        rig.debugMode();
        // Only the single-channel and phase rows type into checkoutsendtxt; the others leave it as
        // the panel opened.
        if (!box.isEmpty())
            rig.p->find<ui::LineEdit>("checkoutsendtxt")->setText(box);
        if (frame.isEmpty()) {
            QVERIFY(rig.clickSendsNothing(button));
        } else {
            QVERIFY(rig.command(button));
        }
        // A row sends either exactly its one frame or nothing at all.
        QCOMPARE(sent.frames, frame.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{frame});
        // Confirmed means that the first message shown carries the "产品校准" title; the rows marked
        // false must show no such message first.
        QCOMPARE(!rig.f.prompter.shown.isEmpty() && rig.f.prompter.shown[0].title == QStringLiteral("产品校准"), confirmed);
        QTEST(rig.p->text4(), "text4");
        QTEST(rig.text("Labfhzj"), "labfhzj");
    }

    // A confirmed command cancelled sends nothing; a silent module answers a single-channel
    // command with the message.
    void cancelAndSilence()
    {
        PanelRig rig("56975A");
        SentCommands sent(rig);
        QVERIFY(rig.openHeld());
        rig.debugMode();
        // The answer is preset before the click, so the confirmation that comzbzj raises returns
        // Cancel.
        rig.f.prompter.answer(Prompter::Cancel);
        QVERIFY(rig.clickSendsNothing("comzbzj"));
        QVERIFY(sent.frames.isEmpty());
        rig.f.sim.setFault(sim::Fault::Silence);
        rig.p->find<ui::LineEdit>("checkoutsendtxt")->setText("3");
        // Under Silence the typed channel 3 still counts as a command, but text4 ends with the
        // no-reply message instead of an echo.
        QVERIFY(rig.command("Comfzjz"));
        QCOMPARE(rig.p->text4(), QStringLiteral("数据无返回,请确认输入信号是否正常"));
    }

    // The energy clearing zeroes the module's counters; the range switch divides Text2 by five.
    void energyAndRange()
    {
        PanelRig rig("56975A", 1, 250, 10);
        // Registers 38 and 39 read as 0 and 36000 give "36.0000" in box 38.
        rig.regs({{38, 0}, {39, 36000}});
        QVERIFY(rig.openHeld());
        rig.tick();
        QCOMPARE(rig.box(38), QStringLiteral("36.0000"));
        QVERIFY(rig.command("Command4"));
        // The clearing writes to the module, so only the next tick's read shows box 38 at
        // "0.0000".
        rig.tick();
        QCOMPARE(rig.box(38), QStringLiteral("0.0000"));
        QVERIFY(rig.command("Command5"));
        QCOMPARE(rig.text("Text2"), QStringLiteral("2"));
        // The range switch also writes the module: register 0x4F holds 1 afterwards.
        QCOMPARE(int(rig.module->reg(0x4F)), 1);
    }
};

QV_TEST_MAIN(TestPower12)
#include "tst_power12.moc"
