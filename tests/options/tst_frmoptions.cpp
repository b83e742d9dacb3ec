/*
 * Drives the options dialog against a simulated bus and checks, for each model code, block and
 * input, which Modbus frames it sends, which prompts it shows and what it writes back into the
 * shared session and module list. Each test selects a module at address 1 the way the main
 * window's row click does. It then opens the dialog and waits for its load reads to finish, then
 * fills boxes, picks options, queues prompter answers and clicks a command. The sim records every
 * frame it receives, so tests clear that record after the load when only the command's frame
 * matters. Several tests then read the module's identity block directly to confirm the write
 * reached it.
 */
#include "bus/frame.h"
#include "core/modulelist.h"
#include "fixture.h"
#include "options/frmoptions.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "testmain.h"
#include <memory>

using namespace qv;
using namespace qv::test;
using Icon = Prompter::Icon;

namespace {

// Confirmation asked before a model-code write; the data rows show that a Cancel answer to it ends
// the command with nothing sent.
const QString kConfirm = QStringLiteral("请勿随意更改模块名,否则有可能会导致在本软件上无法正常测试！按确定执行修改否则按取消");
// Second prompt after the confirmation when the typed code has lower-case letters: Ok writes the
// text unchanged, Cancel sends nothing.
const QString kLower = QStringLiteral("型号中含有小写字母，型号中的字母一定要大写！按确定仍按原样写入，否则按取消");
// Closing messages of a configuration command: the first after the module answered the write, the
// second after a silent, short or exception reply.
const QString kDone = QStringLiteral("模块配置成功!");
const QString kFail = QStringLiteral("模块配置失败!");

// Frame without its CRC, as spaced upper-case hex.
QString hex(const QByteArray &frame) { return QString::fromLatin1(frame.left(frame.size() - 2).toHex(' ').toUpper()); }

// Frames the sim has received so far, in arrival order, each as CRC-less hex, so a data row can
// compare them as plain text such as "01 03 00 4E 00 01".
QStringList sentFrames(const SimFixture &f)
{
    QStringList l;
    for (const QByteArray &b : f.sim.received())
        l << hex(b);
    return l;
}

// A module at address 1, selected as the main window's row click leaves it.
sim::Module *select(SimFixture &f, const QString &model, bool extended, const QString &moduleModel = {})
{
    // The bus module may carry a different model than the selected row (moduleModel), as load's
    // "module without wireless registers" row needs; the session fields mirror what a scan row
    // leaves there, with ranges of 250 V and 5 A that unedited range writes send.
    sim::Module *m = f.add(1, moduleModel.isEmpty() ? model : moduleModel, extended ? sim::Block::Extended : sim::Block::Standard);
    f.bus.open();
    f.session.modAddress = QStringLiteral("1");
    f.session.CurrentModel = model;
    // SelectedIndex 1 marks a row as chosen; a successful range write and the cancel button put it
    // back to 0, which rangeWriteSetsSharedRanges and cancelButton check.
    f.session.SelectedIndex = 1;
    // UPProduct 1 selects the extended block; the dialog then addresses registers 0xA0 higher,
    // e.g. the model code at 0x00F5 instead of 0x0055.
    f.session.UPProduct = extended ? 1 : 0;
    f.session.Voltage = 250;
    f.session.Current = 5;
    return m;
}

std::unique_ptr<FrmOptions> openDialog(SimFixture &f)
{
    // Constructing the dialog starts its load reads on the bus; the wait covers both the dialog's
    // loaded flag and the bus going idle, so a later clearReceived drops exactly the load's
    // frames. A nullptr on timeout makes the caller's QVERIFY fail.
    auto dlg = std::make_unique<FrmOptions>(f.ctx);
    if (!waitUntil([&] { return dlg->isLoaded() && !f.bus.busy(); }))
        return nullptr;
    return dlg;
}

template <class W> W *namedControl(QWidget *w, const QString &name)
{
    // qFatal ends the whole test run on a missing control name, so a renamed widget fails loudly
    // instead of crashing later on a null pointer.
    auto *c = w->findChild<W *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Returns false for a disabled button so the caller's QVERIFY reports it; otherwise clicks and
// waits until both the dialog and the bus are idle.
bool click(SimFixture &f, FrmOptions &dlg, const QString &button)
{
    auto *b = namedControl<QPushButton>(&dlg, button);
    if (!b->isEnabled())
        return false;
    b->click();
    return waitUntil([&] { return !dlg.isBusy() && !f.bus.busy(); });
}

// Message texts the scripted prompter showed, in order, for comparison against a data row's
// messages list.
QStringList texts(const ScriptedPrompter &p)
{
    QStringList l;
    for (const auto &s : p.shown)
        l << s.text;
    return l;
}

} // namespace

class TestFrmOptions : public QObject {
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void load_data();
    void load();
    void framesByModel_data();
    void framesByModel();
    void extendedCaptions();
    void responseRead_data();
    void responseRead();
    void rangeWriteSetsSharedRanges_data();
    void rangeWriteSetsSharedRanges();
    void selectedModulesRanges();
    void modelWriteSeenByScan_data();
    void modelWriteSeenByScan();
    void secondClickWhileRunning();
    void closeWhileWaiting();
    void cancelButton();
};

void TestFrmOptions::commands_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QStringList>("boxes");   // "Name=text" typed before the click
    QTest::addColumn<QString>("check");       // option button selected before the click
    QTest::addColumn<QList<int>>("answers");  // prompter answers in order
    QTest::addColumn<int>("fault");           // sim::Fault on the command's reply
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("sent");        // frame without CRC, empty when nothing may be sent
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("icon");            // icon and title of the last message
    QTest::addColumn<QString>("title");

    // Answers, faults and icons go into the table as ints because their columns are declared int;
    // commands() casts them back to sim::Fault and compares icons as int.
    const int ok = Prompter::Ok, cancel = Prompter::Cancel;
    const int none = int(sim::Fault::None);
    const int info = int(Icon::Information), crit = int(Icon::Critical), warn = int(Icon::Warning), ask = int(Icon::Question);
    const QString yes = QStringLiteral("成功!"), no = QStringLiteral("失败!"), tip = QStringLiteral("提示");

    // Model code.
    QTest::newRow("model six") << "569519" << false << QStringList{"Text1=565915"} << "" << QList<int>{ok} << none << "Command1"
                               << "01 10 00 55 00 03 06 35 36 35 39 31 35" << QStringList{kConfirm, kDone} << info << yes;
    // Extended block: the same write moves from 0x0055 to 0x00F5, 0xA0 higher, as in every
    // extended row below.
    QTest::newRow("model six extended") << "569519" << true << QStringList{"Text1=565915"} << "" << QList<int>{ok} << none
                                        << "Command1" << "01 10 00 F5 00 03 06 35 36 35 39 31 35" << QStringList{kConfirm, kDone}
                                        << info << yes;
    // Leading blanks are stripped before the length check, so "  565915" still sends the six bytes
    // of 565915.
    QTest::newRow("model leading blanks") << "569519" << false << QStringList{"Text1=  565915"} << "" << QList<int>{ok} << none
                                          << "Command1" << "01 10 00 55 00 03 06 35 36 35 39 31 35"
                                          << QStringList{kConfirm, kDone} << info << yes;
    // A four-character model writes two registers at 0x0021 (byte count 4) instead of three at
    // 0x0055.
    QTest::newRow("model four") << "VLMA" << false << QStringList{"Text1=VLMB"} << "" << QList<int>{ok} << none << "Command1"
                                << "01 10 00 21 00 02 04 56 4C 4D 42" << QStringList{kConfirm, kDone} << info << yes;
    // The required length follows the selected model: five characters for a six-character model
    // are refused after the confirmation, nothing is sent and a critical error ends it.
    QTest::newRow("model wrong length") << "569519" << false << QStringList{"Text1=56951"} << "" << QList<int>{ok} << none
                                        << "Command1" << "" << QStringList{kConfirm, "长度错误，6个字符长度!"} << crit << no;
    // Cancel at the confirmation ends quietly: no frame, and the last message is the question
    // itself.
    QTest::newRow("model not confirmed") << "569519" << false << QStringList{"Text1=565915"} << "" << QList<int>{cancel} << none
                                         << "Command1" << "" << QStringList{kConfirm} << ask << tip;
    QTest::newRow("model lower case refused") << "VLMA" << false << QStringList{"Text1=vlmb"} << "" << QList<int>{ok, cancel}
                                              << none << "Command1" << "" << QStringList{kConfirm, kLower} << warn << tip;
    // With Ok at both prompts the lower-case bytes go out as typed, 0x76 0x6C 0x6D 0x62 for
    // "vlmb".
    QTest::newRow("model lower case kept") << "VLMA" << false << QStringList{"Text1=vlmb"} << "" << QList<int>{ok, ok} << none
                                           << "Command1" << "01 10 00 21 00 02 04 76 6C 6D 62"
                                           << QStringList{kConfirm, kLower, kDone} << info << yes;
    // A non-ASCII character is refused after the confirmation, before anything is sent.
    QTest::newRow("model not ascii") << "569519" << false << QStringList{"Text1=5659中5"} << "" << QList<int>{ok} << none
                                     << "Command1" << ""
                                     << QStringList{kConfirm, "型号中含有无效字符，型号只能由英文字母、数字等字符组成!"} << crit << no;
    // A silent module still gets the write; the missing reply turns into kFail with a critical
    // icon.
    QTest::newRow("model no reply") << "569519" << false << QStringList{"Text1=565915"} << "" << QList<int>{ok}
                                    << int(sim::Fault::Silence) << "Command1" << "01 10 00 55 00 03 06 35 36 35 39 31 35"
                                    << QStringList{kConfirm, kFail} << crit << no;

    // Ranges.
    QTest::newRow("ranges 400 5") << "569519" << false << QStringList{"Text2=400", "Text3=5"} << "" << QList<int>{} << none
                                  << "Command2" << "01 10 00 53 00 02 04 01 90 00 05" << QStringList{kDone} << info << yes;
    // Both ranges are written as unsigned 16-bit values at 0x0053 and 0x0054: 65535 gives FF FF,
    // 40000 gives 9C 40, and 400 in the row above gives 01 90.
    QTest::newRow("ranges unsigned") << "569519" << false << QStringList{"Text2=65535", "Text3=40000"} << "" << QList<int>{}
                                     << none << "Command2" << "01 10 00 53 00 02 04 FF FF 9C 40" << QStringList{kDone} << info << yes;
    QTest::newRow("ranges extended") << "569519" << true << QStringList{"Text2=400", "Text3=5"} << "" << QList<int>{} << none
                                     << "Command2" << "01 10 00 F3 00 02 04 01 90 00 05" << QStringList{kDone} << info << yes;
    // 65536 is one above the 16-bit maximum and is refused before any frame is sent; the next row
    // applies the same check to current.
    QTest::newRow("voltage 65536") << "569519" << false << QStringList{"Text2=65536", "Text3=5"} << "" << QList<int>{} << none
                                   << "Command2" << "" << QStringList{"数据超范围，应小于65536!"} << crit << no;
    QTest::newRow("current 65536") << "569519" << false << QStringList{"Text2=400", "Text3=65536"} << "" << QList<int>{} << none
                                   << "Command2" << "" << QStringList{"数据超范围，应小于65536!"} << crit << no;
    // A non-number or a negative value fails the format check and nothing is sent.
    QTest::newRow("range not a number") << "569519" << false << QStringList{"Text2=abc"} << "" << QList<int>{} << none
                                        << "Command2" << "" << QStringList{"数据格式错误，请输入不小于0的整数!"} << crit << no;
    QTest::newRow("range negative") << "569519" << false << QStringList{"Text3=-5"} << "" << QList<int>{} << none << "Command2"
                                    << "" << QStringList{"数据格式错误，请输入不小于0的整数!"} << crit << no;
    // The module answers with a Modbus exception; the write went out but the result is kFail.
    QTest::newRow("ranges refused by module") << "569519" << false << QStringList{"Text2=400", "Text3=5"} << "" << QList<int>{}
                                              << int(sim::Fault::Exception) << "Command2" << "01 10 00 53 00 02 04 01 90 00 05"
                                              << QStringList{kFail} << crit << no;

    // Response time.
    QTest::newRow("response 40mS") << "569519" << false << QStringList{} << "Option1(3)" << QList<int>{} << none << "Command3"
                                   << "01 10 00 4F 00 01 02 00 03" << QStringList{kDone} << info << yes;
    // With no response-time option chosen the code written at 0x004F is 0; a chosen Option1(n)
    // writes n, as Option1(3) wrote 3 above.
    QTest::newRow("response none chosen") << "569519" << false << QStringList{} << "" << QList<int>{} << none << "Command3"
                                          << "01 10 00 4F 00 01 02 00 00" << QStringList{kDone} << info << yes;
    // The extended row writes Option1(5)'s code 5 to register 0x00EF.
    QTest::newRow("response extended") << "569519" << true << QStringList{} << "Option1(5)" << QList<int>{} << none << "Command3"
                                       << "01 10 00 EF 00 01 02 00 05" << QStringList{kDone} << info << yes;

    // Measurement mode.
    QTest::newRow("four-wire") << "561915" << false << QStringList{} << "Option2" << QList<int>{} << none << "Command4"
                               << "01 10 00 55 00 03 06 35 36 35 39 31 35" << QStringList{kDone} << info << yes;
    // Command4 rewrites the model code's third character: four-wire (Option2) turns "561915" into
    // "565915", three-wire (Option3) turns "565915" into "561915", both sent to the model
    // registers at 0x0055.
    QTest::newRow("three-wire") << "565915" << false << QStringList{} << "Option3" << QList<int>{} << none << "Command4"
                                << "01 10 00 55 00 03 06 35 36 31 39 31 35" << QStringList{kDone} << info << yes;
    // Without a measurement mode chosen only an information prompt appears and nothing is sent.
    QTest::newRow("mode not chosen") << "565915" << false << QStringList{} << "" << QList<int>{} << none << "Command4" << ""
                                     << QStringList{"请先选择测量方式(三相四线或三相三线)!"} << info << tip;

    // Zero suppression (50 is the 0.5% the frame promises).
    QTest::newRow("zero 20") << "569519" << false << QStringList{} << "" << QList<int>{} << none << "Command5"
                             << "01 10 00 4E 00 01 02 00 14" << QStringList{kDone} << info << yes;
    // Zero suppression goes to 0x004E; the box's default 20 sends 0x14, and 50 sends 0x32, the
    // largest accepted.
    QTest::newRow("zero 50") << "569519" << false << QStringList{"Text4=50"} << "" << QList<int>{} << none << "Command5"
                             << "01 10 00 4E 00 01 02 00 32" << QStringList{kDone} << info << yes;
    // 51 is refused with an information icon, unlike the critical icon of the range checks.
    QTest::newRow("zero 51") << "569519" << false << QStringList{"Text4=51"} << "" << QList<int>{} << none << "Command5" << ""
                             << QStringList{"请输入小于51的值(最大屏蔽零点值为0.5%)!"} << info << tip;
    QTest::newRow("zero extended") << "569519" << true << QStringList{"Text4=7"} << "" << QList<int>{} << none << "Command5"
                                   << "01 10 00 EE 00 01 02 00 07" << QStringList{kDone} << info << yes;

    // Wireless upload settings.
    QTest::newRow("upload time 200") << "065901" << false << QStringList{} << "" << QList<int>{} << none << "Command6"
                                     << "01 06 00 58 00 C8" << QStringList{"模块配置成功!时间写入10代表1秒"} << info << yes;
    // Upload time uses a single-register write (0x06) at 0x0058; the default 200 sends 0x00C8,
    // 35999 is 0x8C9F and the last accepted value, and 36000 is refused.
    QTest::newRow("upload time 35999") << "065901" << false << QStringList{"Text5=35999"} << "" << QList<int>{} << none
                                       << "Command6" << "01 06 00 58 8C 9F" << QStringList{"模块配置成功!时间写入10代表1秒"}
                                       << info << yes;
    QTest::newRow("upload time 36000") << "065901" << false << QStringList{"Text5=36000"} << "" << QList<int>{} << none
                                       << "Command6" << "" << QStringList{"数据超范围，时间应小于36000"} << crit << no;
    // Upload count at 0x0059, also a 0x06 write: the default 31 is 0x1F, 47 (0x2F) is the largest
    // accepted, and 48 is refused.
    QTest::newRow("upload count 31") << "566101" << false << QStringList{} << "" << QList<int>{} << none << "Command7"
                                     << "01 06 00 59 00 1F" << QStringList{"主动上传参数个数配置成功!"} << info << yes;
    QTest::newRow("upload count 47") << "566101" << false << QStringList{"Text6=47"} << "" << QList<int>{} << none << "Command7"
                                     << "01 06 00 59 00 2F" << QStringList{"主动上传参数个数配置成功!"} << info << yes;
    QTest::newRow("upload count 48") << "566101" << false << QStringList{"Text6=48"} << "" << QList<int>{} << none << "Command7"
                                     << "" << QStringList{"数据超范围，时间应小于48"} << crit << no;
    // A truncated reply counts as a failure even though the frame went out.
    QTest::newRow("upload count short reply") << "566101" << false << QStringList{} << "" << QList<int>{} << int(sim::Fault::Short)
                                           << "Command7" << "01 06 00 59 00 1F" << QStringList{kFail} << crit << no;

    // Reads show no message.
    QTest::newRow("version") << "569519" << false << QStringList{} << "" << QList<int>{} << none << "Command8"
                             << "01 03 00 58 00 01" << QStringList{} << 0 << "";
    // Reads (version at 0x0058 or 0x00F8, response time at 0x004F or 0x00EF) show no prompt; icon
    // 0 and the empty title are never compared because messages is empty.
    QTest::newRow("version extended") << "569519" << true << QStringList{} << "" << QList<int>{} << none << "Command8"
                                      << "01 03 00 F8 00 01" << QStringList{} << 0 << "";
    QTest::newRow("response read") << "569519" << false << QStringList{} << "" << QList<int>{} << none << "Command9"
                                   << "01 03 00 4F 00 01" << QStringList{} << 0 << "";
    QTest::newRow("response read extended") << "569519" << true << QStringList{} << "" << QList<int>{} << none << "Command9"
                                            << "01 03 00 EF 00 01" << QStringList{} << 0 << "";
}

void TestFrmOptions::commands()
{
    QFETCH(QString, model);
    QFETCH(bool, extended);
    QFETCH(QStringList, boxes);
    QFETCH(QString, check);
    QFETCH(QList<int>, answers);
    QFETCH(int, fault);
    QFETCH(QString, button);
    QFETCH(QString, sent);
    QFETCH(QStringList, messages);
    QFETCH(int, icon);
    QFETCH(QString, title);

    SimFixture f;
    select(f, model, extended);
    auto dlg = openDialog(f);
    QVERIFY(dlg);
    // Each boxes entry "Name=text" is split at '='; no row's text holds a further '='.
    for (const QString &b : boxes) {
        const auto kv = b.split(QLatin1Char('='));
        namedControl<QLineEdit>(dlg.get(), kv[0])->setText(kv[1]);
    }
    if (!check.isEmpty())
        namedControl<QRadioButton>(dlg.get(), check)->click();
    // Answers are queued before the click so the prompter can return them in order as each prompt
    // appears.
    for (int a : answers)
        f.prompter.answer(a);
    // Drops the load's reads and earlier prompts so only what the command does is compared.
    f.sim.clearReceived();
    f.prompter.clear();
    // The fault is armed after the load, so it falls on the command's reply and not on a load
    // read.
    if (fault != int(sim::Fault::None))
        f.sim.setFault(sim::Fault(fault), 1);

    QVERIFY(click(f, *dlg, button));

    // An empty sent string means no frame at all, not one empty frame.
    QCOMPARE(sentFrames(f), sent.isEmpty() ? QStringList{} : QStringList{sent});
    QCOMPARE(texts(f.prompter), messages);
    if (!messages.isEmpty()) {
        QCOMPARE(int(f.prompter.shown.last().icon), icon);
        QCOMPARE(f.prompter.shown.last().title, title);
    }
    // Command8 also fills Label6(1) with the version read from the simulated module.
    if (button == QLatin1String("Command8"))
        QCOMPARE(namedControl<QLabel>(dlg.get(), "Label6(1)")->text(), QStringLiteral("2.5版"));
}

void TestFrmOptions::load_data()
{
    QTest::addColumn<QString>("model");       // the selected row's model code
    QTest::addColumn<QString>("moduleModel"); // what the module on the bus really is
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QList<int>>("regs");     // register, value, register, value ...
    QTest::addColumn<int>("silentAt");        // the read of this register gets no reply (0: none)
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QStringList>("boxes");   // Text2 .. Text6 after the load

    // zero is the zero-suppression read every row makes; upload reads both wireless registers
    // 0x0058 and 0x0059 in one request.
    const QString zero = "01 03 00 4E 00 01", upload = "01 03 00 58 00 02";
    // Six-character models take Text2 and Text3 from the session ranges (40000 and 65535, set in
    // load()), so only the zero read goes out; with 0x4E holding 0x0133 the row expects Text4 to
    // read 51.
    QTest::newRow("six characters") << "569519" << "" << false << QList<int>{0x4E, 0x0133} << 0 << QStringList{zero}
                                    << QStringList{"40000", "65535", "51", "200", "31"};
    // Four-character models first read two registers at 0x0024: 0x9C40 = 40000 for voltage and 10
    // for current, which replace the session's 65535.
    QTest::newRow("four characters") << "VLMA" << "" << false << QList<int>{0x24, 0x9C40, 0x25, 10} << 0
                                     << QStringList{"01 03 00 24 00 02", zero} << QStringList{"40000", "10", "20", "200", "31"};
    // When that read gets no reply, the session ranges stay in the boxes.
    QTest::newRow("four characters, no reply") << "VLMA" << "" << false << QList<int>{} << 0x24
                                               << QStringList{"01 03 00 24 00 02", zero}
                                               << QStringList{"40000", "65535", "20", "200", "31"};
    // The extended load reads zero suppression from 0x00EE (35), not from 0x004E, whose 9 never
    // shows.
    QTest::newRow("extended") << "569519" << "" << true << QList<int>{0xEE, 35, 0x4E, 9} << 0
                              << QStringList{"01 03 00 EE 00 01"} << QStringList{"40000", "65535", "35", "200", "31"};
    // Wireless models add the upload read: 0x58 = 150 and 0x59 = 20 fill Text5 and Text6.
    QTest::newRow("wireless") << "065901" << "" << false << QList<int>{0x58, 150, 0x59, 20} << 0 << QStringList{zero, upload}
                              << QStringList{"40000", "65535", "20", "150", "20"};
    // With nothing preset the wireless boxes show 200 and 31, as in the rows without an upload
    // read.
    QTest::newRow("wireless module default") << "566001" << "" << false << QList<int>{} << 0 << QStringList{zero, upload}
                                             << QStringList{"40000", "65535", "20", "200", "31"};
    // The bus module is really 569519 while the row says 065901; the upload read is still sent,
    // and the boxes keep 200 and 31 even though 0x58 holds 150.
    QTest::newRow("module without wireless registers") << "065901" << "569519" << false << QList<int>{0x58, 150} << 0
                                                       << QStringList{zero, upload}
                                                       << QStringList{"40000", "65535", "20", "200", "31"};
    // An unanswered upload read likewise keeps 200 and 31.
    QTest::newRow("upload read unanswered") << "065901" << "" << false << QList<int>{0x58, 150, 0x59, 20} << 0x58
                                            << QStringList{zero, upload} << QStringList{"40000", "65535", "20", "200", "31"};
    QTest::newRow("zero read unanswered") << "569519" << "" << false << QList<int>{0x4E, 40} << 0x4E << QStringList{zero}
                                          << QStringList{"40000", "65535", "20", "200", "31"};
    // "565915" enables the wireless frames in framesByModel, yet its load sends only the zero
    // read, so 0x58's 150 never shows.
    QTest::newRow("measurement mode only") << "565915" << "" << false << QList<int>{0x58, 150} << 0 << QStringList{zero}
                                           << QStringList{"40000", "65535", "20", "200", "31"};
}

void TestFrmOptions::load()
{
    QFETCH(QString, model);
    QFETCH(QString, moduleModel);
    QFETCH(bool, extended);
    QFETCH(QList<int>, regs);
    QFETCH(int, silentAt);
    QFETCH(QStringList, reads);
    QFETCH(QStringList, boxes);

    SimFixture f;
    sim::Module *m = select(f, model, extended, moduleModel);
    // regs holds register/value pairs; the i + 1 bound skips a trailing odd entry.
    for (int i = 0; i + 1 < regs.size(); i += 2)
        m->setReg(regs[i], static_cast<std::uint16_t>(regs[i + 1]));
    // Ranges unlike select()'s 250 and 5, so the boxes show whether Text2 and Text3 came from the
    // session or from a module read.
    f.session.Voltage = 40000;
    f.session.Current = 65535;
    // silentAt mutes only the read whose start register (bytes 2–3 of the request) matches, by
    // arming a one-reply silence as that frame arrives; 0 leaves every read answered.
    if (silentAt)
        connect(&f.sim, &sim::SimBus::frameReceived, &f.sim, [&](const QByteArray &fr) {
            if (be16(fr, 2) == silentAt)
                f.sim.setFault(sim::Fault::Silence, 1);
        });

    auto dlg = openDialog(f);
    QVERIFY(dlg);
    QCOMPARE(sentFrames(f), reads);
    QStringList got;
    for (int i = 2; i <= 6; ++i)
        got << namedControl<QLineEdit>(dlg.get(), QStringLiteral("Text%1").arg(i))->text();
    QCOMPARE(got, boxes);
    // Text1 shows the selected row's model, not the bus module's, as the "module without wireless
    // registers" row proves.
    QCOMPARE(namedControl<QLineEdit>(dlg.get(), "Text1")->text(), model);
    // Load never prompts, even when a read goes unanswered.
    QVERIFY(f.prompter.shown.isEmpty());
}

void TestFrmOptions::framesByModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("frame4");
    QTest::addColumn<bool>("frame6");
    QTest::addColumn<bool>("modelWrite");
    // Frame4 and Frame6 are enabled for the six model families listed first and disabled
    // otherwise; only the H8796x codes also lose the model write.
    QTest::newRow("5659") << "565915" << true << true << true;
    QTest::newRow("5619") << "561915" << true << true << true;
    QTest::newRow("0659") << "065901" << true << true << true;
    QTest::newRow("0619") << "061901" << true << true << true;
    QTest::newRow("5660") << "566001" << true << true << true;
    QTest::newRow("5661") << "566101" << true << true << true;
    QTest::newRow("other") << "569519" << false << false << true;
    QTest::newRow("H87969") << "H87969" << false << false << false;
    QTest::newRow("H87965") << "H87965" << false << false << false;
}

void TestFrmOptions::framesByModel()
{
    QFETCH(QString, model);
    QFETCH(bool, frame4);
    QFETCH(bool, frame6);
    QFETCH(bool, modelWrite);
    SimFixture f;
    select(f, model, false);
    auto dlg = openDialog(f);
    QVERIFY(dlg);
    QCOMPARE(namedControl<QWidget>(dlg.get(), "Frame4")->isEnabled(), frame4);
    QCOMPARE(namedControl<QWidget>(dlg.get(), "Frame6")->isEnabled(), frame6);
    QCOMPARE(namedControl<QPushButton>(dlg.get(), "Command1")->isEnabled(), modelWrite);
    // A command run in between leaves the model write as the load set it.
    QVERIFY(click(f, *dlg, "Command8"));
    // After Command8 runs, during which commands are disabled, Command1 returns to the state the
    // load gave it instead of simply being enabled.
    QCOMPARE(namedControl<QPushButton>(dlg.get(), "Command1")->isEnabled(), modelWrite);
    QCOMPARE(namedControl<QPushButton>(dlg.get(), "Command8")->isEnabled(), true);
}

void TestFrmOptions::extendedCaptions()
{
    SimFixture f;
    select(f, "569519", true);
    auto dlg = openDialog(f);
    QVERIFY(dlg);
    QStringList captions;
    for (int i = 0; i < 6; ++i)
        captions << namedControl<QRadioButton>(dlg.get(), QStringLiteral("Option1(%1)").arg(i))->text();
    // The response-time code written is the option index, so index 0 means 400ms on the extended
    // block but 100mS on the standard one.
    QCOMPARE(captions, (QStringList{"400ms", "60ms", "80ms", "100ms", "800ms", "200ms"}));
    // The standard block has seven options and the extended block six; Option1(6) is hidden on the
    // extended block.
    QVERIFY(namedControl<QRadioButton>(dlg.get(), "Option1(6)")->isHidden());
    QCOMPARE(dlg->windowTitle(), QStringLiteral("参数配置选项"));

    SimFixture g;
    select(g, "569519", false);
    // A second fixture gives a standard-block module with its own bus and sim.
    auto std = openDialog(g);
    QVERIFY(std);
    captions.clear();
    for (int i = 0; i < 7; ++i)
        captions << namedControl<QRadioButton>(std.get(), QStringLiteral("Option1(%1)").arg(i))->text();
    QCOMPARE(captions, (QStringList{"100mS", "80mS", "60mS", "40mS", "20mS", "400mS", "1S"}));
    QVERIFY(!namedControl<QRadioButton>(std.get(), "Option1(6)")->isHidden());
}

void TestFrmOptions::responseRead_data()
{
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("selected"); // Option1 index checked afterwards, -1 none
    QTest::addColumn<QString>("label");
    // Label7 shows the code read from 0x004F in decimal (0x10 shows as 16); codes 3, 6 and
    // extended 5 check their option, while 12, 16 and extended 6 check none.
    QTest::newRow("3") << false << 3 << 3 << "3";
    QTest::newRow("6") << false << 6 << 6 << "6";
    QTest::newRow("above 6") << false << 12 << -1 << "12";
    QTest::newRow("0x10 shows its value") << false << 0x10 << -1 << "16";
    QTest::newRow("extended 5") << true << 5 << 5 << "5";
    QTest::newRow("extended 6") << true << 6 << -1 << "6";
}

void TestFrmOptions::responseRead()
{
    QFETCH(bool, extended);
    QFETCH(int, code);
    QFETCH(int, selected);
    QFETCH(QString, label);
    SimFixture f;
    sim::Module *m = select(f, "569519", extended);
    // The response-time register is preset before the dialog opens; Command9 reads it back.
    m->setReg(extended ? 0x00EF : 0x004F, static_cast<std::uint16_t>(code));
    auto dlg = openDialog(f);
    QVERIFY(dlg);
    QVERIFY(click(f, *dlg, "Command9"));
    QCOMPARE(namedControl<QLabel>(dlg.get(), "Label7")->text(), label);
    int checked = -1;
    // Scans all seven buttons, including the hidden seventh on the extended block, so a stray
    // check there would also show.
    for (int i = 0; i < 7; ++i)
        if (namedControl<QRadioButton>(dlg.get(), QStringLiteral("Option1(%1)").arg(i))->isChecked())
            checked = i;
    QCOMPARE(checked, selected);
    QVERIFY(f.prompter.shown.isEmpty());
}

void TestFrmOptions::rangeWriteSetsSharedRanges_data()
{
    QTest::addColumn<QString>("model");
    QTest::newRow("six characters") << "569519";
    QTest::newRow("four characters") << "VLMA";
}

void TestFrmOptions::rangeWriteSetsSharedRanges()
{
    QFETCH(QString, model);
    SimFixture f;
    select(f, model, false);
    {
        auto dlg = openDialog(f);
        QVERIFY(dlg);
        // A write the module never answers leaves the shared ranges alone.
        namedControl<QLineEdit>(dlg.get(), "Text2")->setText("400");
        // Armed after the load, the silence covers only this first range write; the session keeps
        // select()'s 250.
        f.sim.setFault(sim::Fault::Silence, 1);
        QVERIFY(click(f, *dlg, "Command2"));
        QCOMPARE(f.prompter.lastText(), kFail);
        QCOMPARE(f.session.Voltage, 250);

        namedControl<QLineEdit>(dlg.get(), "Text2")->setText("40000");
        namedControl<QLineEdit>(dlg.get(), "Text3")->setText("65535");
        QVERIFY(click(f, *dlg, "Command2"));
        QCOMPARE(f.prompter.lastText(), kDone);
        QCOMPARE(f.session.Voltage, 40000);
        QCOMPARE(f.session.Current, 65535);
        // A successful range write clears SelectedIndex from select()'s 1.
        QCOMPARE(f.session.SelectedIndex, 0);
    }
    // The module holds the new ranges: a scan's identity read shows them.
    const Reply id = QCoro::waitFor(f.bus.exchange({.frame = frame::readHolding(1, 0x50, 8), .discard = false, .await = 21}));
    QVERIFY(id.ok);
    QCOMPARE(be16(id.bytes, 9), 40000);
    QCOMPARE(be16(id.bytes, 11), 65535);
    // The next dialog shows them (four-character models read them back from 0x0024).
    if (model.size() == 4)
        f.session.Voltage = f.session.Current = 0;
    auto again = openDialog(f);
    QVERIFY(again);
    QCOMPARE(namedControl<QLineEdit>(again.get(), "Text2")->text(), QStringLiteral("40000"));
    QCOMPARE(namedControl<QLineEdit>(again.get(), "Text3")->text(), QStringLiteral("65535"));
}

// The dialog starts from the selected module's ranges as the scan listed them, not from the
// shared ranges (those of the module found last); a range write shows in the module's row.
void TestFrmOptions::selectedModulesRanges()
{
    SimFixture f;
    select(f, "569519", false);
    // The module list holds one entry per address; the dialog takes entry 1's 400 V and 50 A over
    // the session's 250 and 5.
    f.modules.add({1, "569519", 400, 50, scanRow(1, "569519", 400, 50)});
    f.modules.add({2, "566079", 250, 5, scanRow(2, "566079", 250, 5)});
    auto dlg = openDialog(f);
    QVERIFY(dlg);
    QCOMPARE(namedControl<QLineEdit>(dlg.get(), "Text2")->text(), QStringLiteral("400"));
    QCOMPARE(namedControl<QLineEdit>(dlg.get(), "Text3")->text(), QStringLiteral("50"));
    namedControl<QLineEdit>(dlg.get(), "Text2")->setText("500");
    QVERIFY(click(f, *dlg, "Command2"));
    QCOMPARE(f.prompter.lastText(), kDone);
    // The write rewrites only the selected module's row text; the other entry keeps 250 V.
    QCOMPARE(f.modules.at(0).row, (QStringList{"1(01H)", "569519", " 500V", " 50A"}));
    QCOMPARE(f.modules.at(1).voltage, 250);
}

void TestFrmOptions::modelWriteSeenByScan_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("scanned");
    QTest::newRow("six") << "569519" << false << "565915" << "Command1" << "" << "565915";
    QTest::newRow("six extended") << "569519" << true << "565915" << "Command1" << "" << "565915";
    QTest::newRow("four") << "VLMA" << false << "VLMB" << "Command1" << "" << "VLMB";
    QTest::newRow("three-wire") << "565915" << false << "565915" << "Command4" << "Option3" << "561915";
}

void TestFrmOptions::modelWriteSeenByScan()
{
    QFETCH(QString, model);
    QFETCH(bool, extended);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, check);
    QFETCH(QString, scanned);
    SimFixture f;
    select(f, model, extended);
    auto dlg = openDialog(f);
    QVERIFY(dlg);
    namedControl<QLineEdit>(dlg.get(), "Text1")->setText(typed);
    if (!check.isEmpty())
        namedControl<QRadioButton>(dlg.get(), check)->click();
    // The queued Ok answers the model-write confirmation; every row expects kDone as the last
    // message.
    f.prompter.answer(Prompter::Ok);
    QVERIFY(click(f, *dlg, button));
    QCOMPARE(f.prompter.lastText(), kDone);

    // Standard identity block at 0x0050, extended at 0x00F0, again 0xA0 apart.
    const int base = extended ? 0xF0 : 0x50;
    const Reply id = QCoro::waitFor(f.bus.exchange({.frame = frame::readHolding(1, base, 8), .discard = false, .await = 21}));
    QVERIFY(id.ok);
    // The model code is reply bytes 13–18, registers 0x0055 to 0x0057; a four-character code
    // leaves NUL bytes after it, so the text is cut at the first one.
    QCOMPARE(QString::fromLatin1(id.bytes.mid(13, 6).split('\0').first()), scanned);
}

void TestFrmOptions::secondClickWhileRunning()
{
    SimFixture f;
    select(f, "569519", false);
    auto dlg = openDialog(f);
    QVERIFY(dlg);
    f.sim.clearReceived();
    auto *write = namedControl<QPushButton>(dlg.get(), "Command2");
    // The first click starts the write; the dialog reports busy at once and disables Command1 to
    // Command9 until it ends.
    write->click();
    QVERIFY(dlg->isBusy());
    for (int i = 1; i <= 9; ++i)
        QVERIFY(!namedControl<QPushButton>(dlg.get(), QStringLiteral("Command%1").arg(i))->isEnabled());
    // The second click hits a disabled button and is ignored, so exactly one frame and one message
    // follow.
    write->click();
    QVERIFY(waitUntil([&] { return !dlg->isBusy() && !f.bus.busy(); }));
    // The frame carries select()'s ranges, 250 = 0x00FA and 5 = 0x0005, since the boxes were not
    // edited.
    QCOMPARE(sentFrames(f), QStringList{"01 10 00 53 00 02 04 00 FA 00 05"});
    QCOMPARE(texts(f.prompter), QStringList{kDone});
    QVERIFY(write->isEnabled());
}

void TestFrmOptions::closeWhileWaiting()
{
    SimFixture f;
    select(f, "065901", false);
    // The silence is armed before the dialog opens, so the load's first read for the wireless
    // model 065901 waits for a reply that never comes.
    f.sim.setFault(sim::Fault::Silence);
    // Closed while the load waits for its first reply.
    QPointer<QWidget> w = showOptionsDialog(f.ctx);
    QCOMPARE(w->objectName(), QStringLiteral("frmOptions"));
    QVERIFY(w->isVisible());
    QVERIFY(w->close());
    // Waiting for the bus to go idle too shows that the pending exchange ends after the close
    // instead of being left running.
    QVERIFY(waitUntil([&] { return w.isNull() && !f.bus.busy(); }));

    // Closed while a command waits.
    f.sim.setFault(sim::Fault::None);
    QPointer<QWidget> v = showOptionsDialog(f.ctx);
    auto *dlg = qobject_cast<FrmOptions *>(v.data());
    QVERIFY(dlg);
    QVERIFY(waitUntil([&] { return dlg->isLoaded(); }));
    // Silence is armed only after loading, so the two load reads are answered and only the write
    // hangs.
    f.sim.setFault(sim::Fault::Silence);
    namedControl<QPushButton>(dlg, "Command2")->click();
    QVERIFY(f.bus.busy());
    QVERIFY(v->close());
    QVERIFY(waitUntil([&] { return v.isNull() && !f.bus.busy(); }));
    // Neither close shows a failure prompt for the abandoned exchange.
    QVERIFY(f.prompter.shown.isEmpty());
    // One read before the first close; two reads and the unanswered write of the second dialog.
    QCOMPARE(f.sim.received().size(), 4);
}

void TestFrmOptions::cancelButton()
{
    SimFixture f;
    select(f, "569519", false);
    QPointer<QWidget> w = showOptionsDialog(f.ctx);
    // Only the bus going idle is awaited, since this test holds the plain QWidget from
    // showOptionsDialog rather than a FrmOptions.
    QVERIFY(waitUntil([&] { return !f.bus.busy(); }));
    // A non-zero SelectedIndex lets the check show that cmdCancel resets it.
    f.session.SelectedIndex = 3;
    namedControl<QPushButton>(w.data(), "cmdCancel")->click();
    QCOMPARE(f.session.SelectedIndex, 0);
    // Cancel also closes the dialog, which is then deleted.
    QVERIFY(waitUntil([&] { return w.isNull(); }));
}

QV_TEST_MAIN(TestFrmOptions)
#include "tst_frmoptions.moc"
