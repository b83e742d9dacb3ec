// The address dialog: unicast address/baud write, parity write and broadcast, on the simulated bus.
#include "core/session.h"
#include "bus/crc.h"
#include "core/modulelist.h"
#include "discovery/frmconfig.h"
#include "discovery/frmsearch.h"
#include "discovery/scanner.h"
#include "guihelpers.h"
#include "scriptlink.h"
#include "sim/module.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

// Converts the hex text to bytes and passes them through withCrc, so each expected frame in the
// tables is written without its checksum. The split literals such as "0C1000500002040005" "0001"
// join into one string at compile time.
QByteArray hex(const char *h) { return withCrc(QByteArray::fromHex(h)); }

// Selects the module at `address` as a row click would and opens the dialog from Command3.
QWidget *openUnicast(Gui &g, int address, const QString &model)
{
    // A selection is needed for the unicast and parity frames to open enabled. The load test shows
    // that configure() resets this index to 0 after opening.
    g.f.session.SelectedIndex = 1;
    // The dialog reads the module's address and model from the session, not from the list. Because
    // of this, the tests can open it without scanning.
    g.f.session.modAddress = QString::number(address);
    g.f.session.CurrentModel = model;
    g.main.configure();
    return window("frmConfig");
}

// True once window() finds no frmConfig. Tests wait on this because the write finishes and closes
// the dialog later, not inside the click.
bool configClosed() { return !window("frmConfig"); }

// A module the last scan listed.
void listed(Gui &g, int address, const QString &model)
{
    // Adds an entry with ranges 250 and 5, which later show in the list row as " 250V" and " 5A".
    g.f.modules.add({address, model, 250, 5, scanRow(address, model, 250, 5)});
}

} // namespace

// Each slot builds its own Gui, opens the address dialog through the main window, and checks three
// things: the frames the simulated bus received, the prompts the prompter recorded, and the
// session afterwards.
class TestFrmConfig : public QObject {
    Q_OBJECT
private slots:
    void load()
    {
        // The session's ParityCode of 2 is what preselects the Option1(2) radio button checked
        // further down.
        Gui g;
        g.f.session.ParityCode = 2;
        QWidget *d = openUnicast(g, 12, "566079");
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("地址设置"));
        // The main window stays disabled while the dialog is open. Exit (Command6) enables it
        // again.
        QVERIFY(!g.main.isEnabled());
        QCOMPARE(g.f.session.SelectedIndex, 0); // Command3 clears the selection after opening
        // The dialog shows the model "566079" with a hyphen after its first two characters.
        QCOMPARE(child<QLabel>(d, "Label2")->text(), QStringLiteral("56-6079"));
        QCOMPARE(child<QLineEdit>(d, "Text1")->text(), QStringLiteral("12"));
        QCOMPARE(child<QComboBox>(d, "Cbospeed1")->currentText(), QStringLiteral("9600"));
        // Cbospeed1 holds ten baud items. The unicast tests pick 9600 by index 1.
        QCOMPARE(child<QComboBox>(d, "Cbospeed1")->count(), 10);
        QCOMPARE(child<QComboBox>(d, "Cbospeed2")->currentIndex(), 1);
        QVERIFY(child<QRadioButton>(d, "Option1(2)")->isChecked());
        QVERIFY(child<QWidget>(d, "fraUnicast")->isEnabled());
        QVERIFY(child<QWidget>(d, "fraParity")->isEnabled());
        QVERIFY(!child<QWidget>(d, "fraBroadcast")->isEnabled());
        // A new address above 254 is reset to 1 at once.
        child<QLineEdit>(d, "Text1")->clear();
        // The box is cleared first so that the keys form "300" rather than being appended to "12".
        // The reset to 1 happens as the typed value passes 254.
        QTest::keyClicks(child<QLineEdit>(d, "Text1"), "300");
        QCOMPARE(child<QLineEdit>(d, "Text1")->text(), QStringLiteral("1"));
        click(d, "Command6");
        QVERIFY(g.main.isEnabled());
    }

    // Address 12 -> 5 at 9600 (item 1): the frame, the module moves, the success message, the
    // search dialog's start box; a new scan finds the module at its new address.
    void unicast_data()
    {
        // The up flag becomes session.UPProduct and also selects the simulated module's block.
        // Each row therefore pairs a product flag with a module of the matching kind.
        QTest::addColumn<int>("up");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("standard block") << 0 << hex("0C1000500002040005" "0001");
        QTest::newRow("extended block") << 1 << hex("0C1000F00002040005" "0001");
    }
    void unicast()
    {
        QFETCH(int, up);
        QFETCH(QByteArray, frame);
        Gui g;
        g.f.session.UPProduct = up;
        // The module answers at 12 with voltage and current ranges 250 and 5. The search further
        // down shows these ranges in its row.
        sim::Module *m = g.f.add(12, "566079", up ? sim::Block::Extended : sim::Block::Standard);
        m->setRanges(250, 5);
        QWidget *d = openUnicast(g, 12, "566079");
        child<QLineEdit>(d, "Text1")->setText("5");
        child<QComboBox>(d, "Cbospeed1")->setCurrentIndex(1);
        click(d, "Command1");
        QVERIFY(waitUntil(configClosed));
        // Exactly one frame means the write is sent once, with no read-back and no retry.
        QCOMPARE(g.f.sim.received().size(), 1);
        QCOMPARE(g.f.sim.received().first().toHex(' '), frame.toHex(' '));
        QCOMPARE(m->listeningAddress(), 5);
        // The register after identityBase holds the baud code, and it equals the chosen combo
        // index, 1 for 9600.
        QCOMPARE(m->reg(m->identityBase() + 1), 1);
        QCOMPARE(g.f.prompter.shown.size(), 1);
        QCOMPARE(g.f.prompter.shown[0].icon, Prompter::Icon::Information);
        QCOMPARE(g.f.prompter.shown[0].title, QStringLiteral("成功!"));
        QCOMPARE(g.f.prompter.shown[0].text, QStringLiteral("模块配置成功!"));
        // After success the session follows the module to its new address and the selection is
        // cleared.
        QCOMPARE(g.f.session.modAddress, QStringLiteral("5"));
        QCOMPARE(g.f.session.SelectedIndex, 0);
        QVERIFY(g.main.isEnabled());

        // The next search starts at the new address.
        FrmSearch *search = showSearchDialog(g.f.ctx);
        // The search dialog, opened fresh, starts from the session's new address. Text1 is then
        // set to 6 before OK, and the single row found proves the module moved.
        QCOMPARE(child<QLineEdit>(search, "Text2")->text(), QStringLiteral("5"));
        child<QLineEdit>(search, "Text1")->setText("6");
        click(search, "OK");
        QVERIFY(waitUntil([] { return !window("frmSearching"); }));
        QCOMPARE(g.main.list()->topLevelItemCount(), 1);
        // The address column shows decimal and then hex in brackets, so 5 reads "5(05H)".
        QCOMPARE(rowTexts(g.main.list(), 0), (QStringList{"5(05H)", "566079", " 250V", " 5A"}));
    }

    // After the address change the module's row shows it where it is now: clicked again, its
    // test window polls it there, and it answers.
    void listFollows()
    {
        Gui g;
        g.f.add(12, "566079")->setRanges(250, 5);
        g.f.add(3, "569519");
        // Listed in this order, row 0 is address 3 and row 1 is address 12. This lets the test
        // check that only the edited row changes.
        listed(g, 3, "569519");
        listed(g, 12, "566079");
        clickRow(g.main.list(), 1);
        click(&g.main, "Command3");
        QWidget *d = window("frmConfig");
        QVERIFY(d);
        child<QLineEdit>(d, "Text1")->setText("5");
        click(d, "Command1");
        QVERIFY(waitUntil(configClosed));
        QCOMPARE(g.f.prompter.lastText(), QStringLiteral("模块配置成功!"));
        // Row 1 is rewritten in place with the new address, and the row order stays as it was.
        QCOMPARE(rowTexts(g.main.list(), 1), (QStringList{"5(05H)", "566079", " 250V", " 5A"}));
        QCOMPARE(rowTexts(g.main.list(), 0).first(), QStringLiteral("3(03H)"));

        clickRow(g.main.list(), 1);
        QCOMPARE(g.f.session.modAddress, QStringLiteral("5"));
        // Clears the address write, so that only the test window's polls are counted below.
        g.f.sim.clearReceived();
        click(&g.main, "Command4");
        QWidget *panel = nullptr;
        // The test window is found by its LabErr label, because it is the visible top-level widget
        // that has one.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->findChild<QLabel *>("LabErr"))
                panel = w;
        QVERIFY(panel);
        // At least three polls are awaited. Each one must carry 5 as its first byte, which proves
        // the window used the updated address rather than 12.
        QVERIFY(waitUntil([&] { return g.f.sim.received().size() >= 3; }));
        for (const QByteArray &frame : g.f.sim.received())
            QCOMPARE(int(frame.at(0)), 5);
        QCOMPARE(panel->findChild<QLabel *>("LabErr")->text(), QStringLiteral("0"));
        // A single prompt means the polls raised no error message of their own.
        QCOMPARE(g.f.prompter.shown.size(), 1); // the success message only
    }

    void unicastFails()
    {
        Gui g;
        g.f.add(12, "566079");
        listed(g, 12, "566079");
        // With Silence the simulated bus answers nothing, so the write gets no reply and fails.
        g.f.sim.setFault(sim::Fault::Silence);
        QWidget *d = openUnicast(g, 12, "566079");
        child<QLineEdit>(d, "Text1")->setText("5");
        click(d, "Command1");
        QVERIFY(waitUntil(configClosed));
        QCOMPARE(g.f.prompter.shown.size(), 1);
        QCOMPARE(g.f.prompter.shown[0].icon, Prompter::Icon::Critical);
        QCOMPARE(g.f.prompter.shown[0].title, QStringLiteral("失败!"));
        QCOMPARE(g.f.prompter.shown[0].text, QStringLiteral("模块配置失败!"));
        QCOMPARE(g.f.session.modAddress, QStringLiteral("5")); // changed although the write failed
        // The list row is not updated on failure, although the session address has already moved
        // to 5.
        QCOMPARE(rowTexts(g.main.list(), 0).first(), QStringLiteral("12(0CH)")); // the module is where it was
        QVERIFY(g.main.isEnabled());
    }

    // The address write answered from the old address, from the new one (a module that takes
    // its new address before it answers) or from a third: only the third is a failure.
    void echoAddress_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("done");
        QTest::newRow("old address") << 12 << true;
        QTest::newRow("new address") << 5 << true;
        QTest::newRow("another address") << 9 << false;
    }
    void echoAddress()
    {
        QFETCH(int, from);
        QFETCH(bool, done);
        Gui g;
        // No simulated module is added. The script is the only responder: it copies the request's
        // first six bytes, replaces the first byte with `from` and finishes the reply with
        // withCrc.
        g.f.bus.setLink(std::make_unique<ScriptLink>([from](const QByteArray &frame) -> QList<Piece> {
            QByteArray echo = frame.left(6);
            echo[0] = static_cast<char>(from);
            return {{withCrc(echo), 1}};
        }));
        QWidget *d = openUnicast(g, 12, "566079");
        child<QLineEdit>(d, "Text1")->setText("5");
        child<QComboBox>(d, "Cbospeed1")->setCurrentIndex(1);
        click(d, "Command1");
        QVERIFY(waitUntil(configClosed));
        QCOMPARE(g.f.prompter.shown.size(), 1);
        QCOMPARE(g.f.prompter.shown[0].text, done ? QStringLiteral("模块配置成功!") : QStringLiteral("模块配置失败!"));
    }

    // A new address the list shows for another module is asked about (OK/Cancel, Cancel the
    // default) and names that module; its own address or a free one is not.
    void takenAddress_data()
    {
        QTest::addColumn<QString>("address");
        // With answer 0 no reply is queued for the prompter. A question shown in that case would
        // still count in the final size check.
        QTest::addColumn<int>("answer"); // 0: no question expected
        QTest::addColumn<bool>("sent");
        QTest::newRow("taken, cancelled") << "5" << int(Prompter::Cancel) << false;
        QTest::newRow("taken, confirmed") << "5" << int(Prompter::Ok) << true;
        QTest::newRow("its own address") << "12" << 0 << true;
        QTest::newRow("free") << "6" << 0 << true;
    }
    void takenAddress()
    {
        QFETCH(QString, address);
        QFETCH(int, answer);
        QFETCH(bool, sent);
        Gui g;
        g.f.add(12, "566079");
        g.f.add(5, "569519");
        listed(g, 5, "569519");
        listed(g, 12, "566079");
        QWidget *d = openUnicast(g, 12, "566079");
        child<QLineEdit>(d, "Text1")->setText(address);
        // The answer is queued before the click because the question is asked inside Command1's
        // handling.
        if (answer)
            g.f.prompter.answer(answer);
        click(d, "Command1");
        if (answer) {
            const auto &q = g.f.prompter.shown.first();
            QCOMPARE(q.icon, Prompter::Icon::Question);
            QCOMPARE(q.buttons, Prompter::Ok | Prompter::Cancel);
            QCOMPARE(q.defaultButton, int(Prompter::Cancel));
            // The question names the other module by its list texts: its address in decimal and
            // hex, and its model.
            QVERIFY2(q.text.contains(QStringLiteral("5(05H)")) && q.text.contains(QStringLiteral("569519")), qPrintable(q.text));
        }
        if (sent) {
            QVERIFY(waitUntil(configClosed));
            QCOMPARE(g.f.sim.received().size(), 1);
        } else {
            QVERIFY(window("frmConfig")); // stays for another address
            QVERIFY(g.f.sim.received().isEmpty());
            // Unlike a failed write, a cancelled question leaves the session address at 12. The
            // address changes only once a frame is sent.
            QCOMPARE(g.f.session.modAddress, QStringLiteral("12"));
        }
        // For example, "taken, confirmed" expects two prompts (the question and the success
        // message), while "free" expects one.
        QCOMPARE(g.f.prompter.shown.size(), (answer ? 1 : 0) + (sent ? 1 : 0)); // the question, the outcome
    }

    // Address 0 is the broadcast address: refused as a new address, unicast and broadcast.
    void addressZero_data()
    {
        QTest::addColumn<bool>("broadcast");
        QTest::newRow("unicast") << false;
        QTest::newRow("broadcast") << true;
    }
    void addressZero()
    {
        QFETCH(bool, broadcast);
        Gui g;
        g.f.add(12, "566079");
        // The comma operator calls menuAddress() for its effect and yields the window found
        // afterwards. The unicast case goes through the Command3 path instead.
        QWidget *d = broadcast ? (g.main.menuAddress(), window("frmConfig")) : openUnicast(g, 12, "566079");
        child<QLineEdit>(d, broadcast ? "Text2" : "Text1")->setText("0");
        click(d, broadcast ? "Command3" : "Command1");
        // Only one prompt appears even for the broadcast. Address 0 is refused before the
        // every-module question would be asked.
        QCOMPARE(g.f.prompter.shown.size(), 1);
        QCOMPARE(g.f.prompter.shown[0].text, QStringLiteral("地址0是广播地址，不能设为模块地址！"));
        QVERIFY(window("frmConfig"));
        QVERIFY(g.f.sim.received().isEmpty());
    }

    // Writes that reach every module on the line ask first; Cancel sends nothing. A unicast or
    // parity write to the broadcast address 250 reaches every module as well.
    void everyModuleAsked_data()
    {
        // An address of 250 opens the unicast dialog. The test expects its address and parity
        // writes to ask the same question as the broadcast.
        QTest::addColumn<int>("old"); // the selected module's address; 0: the broadcast group
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("says");
        QTest::newRow("broadcast") << 0 << "Command3" << "地址改为5、波特率改为9600";
        QTest::newRow("address write to 250") << 250 << "Command1" << "所有模块的地址和波特率";
        QTest::newRow("parity write to 250") << 250 << "Command5" << "所有模块的奇偶校验";
    }
    void everyModuleAsked()
    {
        QFETCH(int, old);
        QFETCH(QString, button);
        QFETCH(QString, says);
        Gui g;
        g.f.add(12, "566079");
        QWidget *d = old ? openUnicast(g, old, "566079") : (g.main.menuAddress(), window("frmConfig"));
        child<QLineEdit>(d, old ? "Text1" : "Text2")->setText("5");
        // Nothing is queued with prompter.answer here, so the question is answered by its default
        // button.
        click(d, button); // the prompter answers with the default button: Cancel
        QCOMPARE(g.f.prompter.shown.size(), 1);
        QCOMPARE(g.f.prompter.shown[0].icon, Prompter::Icon::Question);
        QCOMPARE(g.f.prompter.shown[0].defaultButton, int(Prompter::Cancel));
        // Each row checks a fragment of the question's text. The broadcast's fragment spells out
        // the new address 5 and the baud rate 9600.
        QVERIFY2(g.f.prompter.shown[0].text.contains(says), qPrintable(g.f.prompter.shown[0].text));
        QVERIFY(window("frmConfig"));
        QVERIFY(g.f.sim.received().isEmpty());
    }

    // The port fails while the broadcast is on its way: no "已发送", the failure said instead.
    void broadcastPortFails()
    {
        Gui g(0.5);
        auto link = std::make_unique<ScriptLink>();
        link->failAfterNextWrite(5); // within the 50 ms pause after the write
        // The raw pointer is kept before ownership moves to the bus, so the test can still read
        // what was written.
        ScriptLink *l = link.get();
        g.f.bus.setLink(std::move(link));
        g.main.menuAddress();
        QWidget *d = window("frmConfig");
        child<QLineEdit>(d, "Text2")->setText("5");
        g.f.prompter.answer(Prompter::Ok);
        click(d, "Command3");
        QVERIFY(waitUntil([&] { return g.f.prompter.shown.size() == 2; }));
        // The single write shows the frame went out before the port failed. The failure prompt
        // therefore comes from the pause after the write, not from the write itself.
        QCOMPARE(l->written.size(), 1);
        QCOMPARE(g.f.prompter.shown[1].icon, Prompter::Icon::Critical);
        QCOMPARE(g.f.prompter.shown[1].title, QStringLiteral("失败!"));
        QVERIFY2(g.f.prompter.shown[1].text.startsWith(QStringLiteral("广播命令发送失败：")), qPrintable(g.f.prompter.shown[1].text));
        QVERIFY(window("frmConfig")); // stays for another try
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("baud");
        QTest::addColumn<QString>("address");
        // Each row breaks only one of the two fields and leaves the other valid, so the refusal
        // comes from that field alone.
        QTest::newRow("baud not in the list") << "12345" << "5";
        QTest::newRow("baud empty") << "" << "5";
        QTest::newRow("address not a number") << "9600" << "x5";
        QTest::newRow("address empty") << "9600" << "";
    }
    void refusals()
    {
        QFETCH(QString, baud);
        QFETCH(QString, address);
        Gui g;
        g.f.add(12, "566079");
        QWidget *d = openUnicast(g, 12, "566079");
        auto *speed = child<QComboBox>(d, "Cbospeed1");
        // setEditText types into the combo's edit field. This lets a baud rate outside the list,
        // or an empty one, reach the check.
        speed->setEditText(baud);
        child<QLineEdit>(d, "Text1")->setText(address);
        click(d, "Command1");
        QCOMPARE(g.f.prompter.shown.size(), 1);
        QCOMPARE(g.f.prompter.shown[0].title, QStringLiteral("提示"));
        QVERIFY(window("frmConfig")); // stays open for a correction
        QVERIFY(g.f.sim.received().isEmpty());
        // A refused write leaves the session address untouched.
        QCOMPARE(g.f.session.modAddress, QStringLiteral("12"));
    }

    void parity_data()
    {
        QTest::addColumn<int>("up");
        QTest::addColumn<int>("option");
        QTest::addColumn<QByteArray>("frame");
        // The last byte of each frame is the chosen option number. This agrees with the register
        // check below.
        QTest::newRow("even") << 0 << 2 << hex("0C10005200010200" "02");
        QTest::newRow("two stop bits, extended") << 1 << 3 << hex("0C1000F200010200" "03");
    }
    void parity()
    {
        QFETCH(int, up);
        QFETCH(int, option);
        QFETCH(QByteArray, frame);
        Gui g;
        g.f.session.UPProduct = up;
        sim::Module *m = g.f.add(12, "566079", up ? sim::Block::Extended : sim::Block::Standard);
        QWidget *d = openUnicast(g, 12, "566079");
        // The option column picks the radio button by its index. The same number ends up as the
        // written value, for example 3 for Option1(3).
        child<QRadioButton>(d, QStringLiteral("Option1(%1)").arg(option))->setChecked(true);
        click(d, "Command5");
        QVERIFY(waitUntil(configClosed));
        QCOMPARE(g.f.sim.received().size(), 1);
        QCOMPARE(g.f.sim.received().first().toHex(' '), frame.toHex(' '));
        // The register two past identityBase stores the parity choice.
        QCOMPARE(m->reg(m->identityBase() + 2), option);
        QCOMPARE(g.f.prompter.shown.size(), 1);
        QCOMPARE(g.f.prompter.shown[0].title, QStringLiteral("成功!"));
        QCOMPARE(g.f.prompter.shown[0].text, QStringLiteral("奇偶校验配置成功!"));
        QVERIFY(g.main.isEnabled());
    }

    // No selection: the dialog (from the address menu entry) offers only the broadcast. Address 5
    // with the first 9600 item: FA 10 00 20 00 01 02 05 04, no reply awaited, port closed after.
    void broadcast()
    {
        Gui g;
        sim::Module *a = g.f.add(12, "566079");
        // Gui starts without a selection, so menuAddress() opens the dialog with only the
        // broadcast frame enabled.
        g.main.menuAddress();
        QWidget *d = window("frmConfig");
        QVERIFY(d);
        QVERIFY(!g.main.isEnabled());
        QVERIFY(child<QWidget>(d, "fraBroadcast")->isEnabled());
        QVERIFY(!child<QWidget>(d, "fraUnicast")->isEnabled());
        QVERIFY(!child<QWidget>(d, "fraParity")->isEnabled());
        // The broadcast address box starts at 1, and Cbospeed2 starts on 9600.
        QCOMPARE(child<QLineEdit>(d, "Text2")->text(), QStringLiteral("1"));
        QCOMPARE(child<QComboBox>(d, "Cbospeed2")->currentText(), QStringLiteral("9600"));
        child<QLineEdit>(d, "Text2")->setText("5");
        g.f.prompter.answer(Prompter::Ok); // the broadcast reaches every module: confirmed
        click(d, "Command3");
        QVERIFY(waitUntil(configClosed));
        QCOMPARE(g.f.sim.received().size(), 1);
        QCOMPARE(g.f.sim.received().first().toHex(' '), hex("FA10002000010205" "04").toHex(' '));
        QCOMPARE(g.f.prompter.shown.size(), 2);
        QCOMPARE(g.f.prompter.shown[0].icon, Prompter::Icon::Question);
        QCOMPARE(g.f.prompter.shown[1].icon, Prompter::Icon::Information);
        QCOMPARE(g.f.prompter.shown[1].title, QStringLiteral("提示!"));
        QCOMPARE(g.f.prompter.shown[1].text, QStringLiteral("广播命令已发送、请重新搜索确认地址是否已改！"));
        // The port is closed again once the broadcast is sent, because no reply is read.
        QVERIFY(!g.f.bus.isOpen());
        QVERIFY(g.main.isEnabled());
        QCOMPARE(g.f.session.modAddress, QStringLiteral("5"));
        // The only module hears the broadcast even though it sits at 12, and it moves to the new
        // address.
        QCOMPARE(a->listeningAddress(), 5);
        QCOMPARE(a->reg(a->identityBase() + 1), 1); // 9600 kept as code 1
    }

    void cancels_data()
    {
        QTest::addColumn<QString>("button");
        // Cancel and Exit clear the selection. Closing through the window frame leaves it at 1.
        QTest::addColumn<int>("selected"); // SelectedIndex afterwards
        QTest::newRow("unicast cancel") << "Command2" << 0;
        QTest::newRow("exit") << "Command6" << 0;
        QTest::newRow("window frame") << "" << 1;
    }
    void cancels()
    {
        QFETCH(QString, button);
        QFETCH(int, selected);
        Gui g;
        g.f.session.SelectedIndex = 1;
        g.f.session.modAddress = "12";
        // menuAddress() is used because, unlike configure(), it keeps SelectedIndex at 1. The
        // difference between the buttons can then be seen.
        g.main.menuAddress(); // keeps the selection
        QWidget *d = window("frmConfig");
        QVERIFY(d);
        QVERIFY(!g.main.isEnabled());
        if (button.isEmpty())
            d->close();
        else
            click(d, button);
        QVERIFY(waitUntil(configClosed));
        QVERIFY(g.main.isEnabled());
        QCOMPARE(g.f.session.SelectedIndex, selected);
        // No way of closing the dialog sends a frame.
        QVERIFY(g.f.sim.received().isEmpty());
    }
};

QV_TEST_MAIN(TestFrmConfig)
#include "tst_frmconfig.moc"
