// The temperature and resistance panels against the simulated modules (their way from the test
// action to live readings is in tst_flow.cpp): the display-box log; the pending type,
// range and speed commands run by the poll in their order; the new resistance series' settings,
// channel configuration and locked line-resistance compensation; silent modules and replies of
// the wrong length.
#include "bus/frame.h"
#include "panels/temperature/common.h"
#include "panelhelpers.h"
#include "sim/simbus.h"
#include <QRadioButton>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

using Named = QList<std::pair<QString, QString>>;

constexpr int kTC = 0, kTI = 1, kRTD = 2, kRES = 3;
const char *const kModels[] = {"QW62TC", "QW62TI", "QW90PT", "QW90R"};

// TemperatureFrames the module got (without CRC), in order.
struct TemperatureFrames {
    explicit TemperatureFrames(PanelRig &rig)
    {
        m_connection = QObject::connect(&rig.f.sim, &sim::SimBus::frameReceived, &rig.f.sim,
                                        [this](const QByteArray &fr) { all.append(fr.left(fr.size() - 2)); });
    }
    ~TemperatureFrames() { QObject::disconnect(m_connection); }
    TemperatureFrames(const TemperatureFrames &) = delete;
    TemperatureFrames &operator=(const TemperatureFrames &) = delete;
    QMetaObject::Connection m_connection;
    QList<QByteArray> all;
    // TemperatureFrames other than reads.
    QList<QByteArray> writes() const
    {
        QList<QByteArray> l;
        for (const QByteArray &f : all)
            if (f.size() > 1 && f[1] != 0x03)
                l.append(f);
        return l;
    }
    int index(const QByteArray &f) const { return all.indexOf(f); }
};

QByteArray noCrc(const QByteArray &f) { return f.left(f.size() - 2); }

// Opens a member of the 8/16-channel family held, once its load reads are done.
void openLoaded(PanelRig &rig)
{
    QVERIFY(rig.openHeld());
    auto *sensor = dynamic_cast<temperature::SensorPanel *>(rig.p.data());
    if (sensor)
        QVERIFY(waitUntil([&] { return sensor->loaded(); }));
}

} // namespace

class TestTemperature : public QObject {
    Q_OBJECT
private slots:
    // The cold junction: without its sign on the first thermocouple series; on the second, below
    // zero in "0.0000", above it in the shortest form, both with their sign.
    void coldJunction_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("reg");
        QTest::addColumn<int>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("first series, sign dropped") << "QW62TC" << 0x40 << 0x80F5 << "24.5";
        QTest::newRow("first series, whole") << "QW90TC" << 0x40 << 300 << "30";
        QTest::newRow("second series, below zero") << "QW62TI" << 0x2120 << 0xFF0B << "-24.5000";
        QTest::newRow("second series, above zero") << "QW62TI" << 0x2120 << 0x00F5 << "+24.5";
        QTest::newRow("second series, zero") << "QW62TI" << 0x2120 << 0 << "+0";
    }
    void coldJunction()
    {
        QFETCH(QString, model);
        QFETCH(int, reg);
        QFETCH(int, raw);
        PanelRig rig(model);
        rig.regs({{reg, raw}});
        openLoaded(rig);
        rig.tick();
        QTEST(rig.box(17), "text");
    }

    // Each tick logs its requests and the replies in the display box.
    void tickLog()
    {
        PanelRig rig("QW62TC");
        openLoaded(rig);
        rig.tick();
        const QString log = rig.p->text4();
        QVERIFY2(log.startsWith(QStringLiteral(" >>读温度:1  3  0  0  0 10 44 6 返回数据： 01 03 20")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("冷端返回： 01 03 02")), qPrintable(log));
        rig.click("Command4");
        rig.tick();
        QVERIFY2(rig.p->text4().contains(QStringLiteral(" >>读类型:1  3  2  0  0 10 45 BE 返回数据： 01 03 20")), qPrintable(rig.p->text4()));
    }

    // The pending commands: a button only raises its flag (and blanks its status); the next tick
    // runs the raised ones after its reads, type (range) read, type (range) write, speed read,
    // speed write; in the settings mode nothing runs until reading resumes.
    void pendingOrder()
    {
        PanelRig rig("QW62TC");
        openLoaded(rig);
        TemperatureFrames frames(rig);
        rig.p->find<ui::RadioButton>(QStringLiteral("Opt_spd(3)"))->setChecked(true);
        rig.click("Comd13");
        rig.click("Command4");
        QCOMPARE(rig.text("Label4"), QString());
        QVERIFY(frames.all.isEmpty());
        rig.tick();
        const QByteArray typeRead = noCrc(frame::readHolding(1, 0x0200, 16));
        const QByteArray speedWrite = noCrc(frame::writeSingle(1, 0x0081, 3));
        QVERIFY(frames.index(noCrc(frame::readHolding(1, 0x0040, 1))) < frames.index(typeRead));
        QVERIFY(frames.index(typeRead) >= 0 && frames.index(typeRead) < frames.index(speedWrite));
        QCOMPARE(rig.module->reg(0x81), 3);
        QCOMPARE(rig.text("Lab_speed"), QStringLiteral("速度修改成功"));
        QCOMPARE(rig.text("Label4"), QStringLiteral("读取成功"));

        // Raised in the settings mode, served once reading resumes.
        frames.all.clear();
        rig.debugMode();
        QVERIFY(!rig.p->polling()); // no tick comes to serve the flag
        QVERIFY(rig.clickSendsNothing("Command7"));
        QVERIFY(frames.all.isEmpty());
        QVERIFY(rig.p->pending("Command7"));
        rig.click("Option2");
        rig.p->holdTimers();
        rig.tick();
        QVERIFY(!rig.p->pending("Command7"));
        QCOMPARE(frames.all.count(noCrc(frame::readHolding(1, 0x0081, 1))), 1);
    }

    // The writes of the pending commands: frames and status texts per member.
    void writes_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<Named>("typed");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QList<std::uint16_t> k(16, 4);
        k[0] = 4; // "k" upper-cased
        k[1] = 0; // empty box
        k[2] = 8;
        QTest::newRow("thermocouple types") << kTC << Named{{"TXT_type(0)", "k"}, {"TXT_type(1)", ""}, {"TXT_type(2)", "T"}} << QString()
                                            << "Comd2" << noCrc(frame::writeMultiple(1, 0x0200, k)) << "Label4" << "修改成功";
        QList<std::uint16_t> r(16, 0);
        r[0] = 1; // the name a read shows is written back as its code
        r[1] = 2;
        r[2] = 2;
        r[3] = 5;
        QTest::newRow("rtd types") << kRTD << Named{{"TXT_type(0)", "Cu100"}, {"TXT_type(1)", "2"}, {"TXT_type(2)", "cu50"}, {"TXT_type(3)", "N"}}
                                   << QString() << "Comd2" << noCrc(frame::writeMultiple(1, 0x0200, r)) << "Label4" << "修改成功";
        QTest::newRow("thermocoupleI types") << kTI << Named{{"TXT_type(0)", "x"}} << QString() << "Comd2"
                                             << noCrc(frame::writeMultiple(1, 0x0200, [] {
                                                    QList<std::uint16_t> l(16, 4);
                                                    l[0] = 0;
                                                    return l;
                                                }()))
                                             << "Label4" << "修改成功";
        QTest::newRow("resistance range") << kRES << Named{} << "OptR7" << "Comd2" << noCrc(frame::writeSingle(1, 0x0085, 7)) << "Label4"
                                          << "修改成功";
        QTest::newRow("speed") << kTC << Named{} << "Opt_spd(2)" << "Comd13" << noCrc(frame::writeSingle(1, 0x0081, 2)) << "Lab_speed"
                               << "速度修改成功";
        QTest::newRow("resistance speed") << kRES << Named{} << "Opt_spd(0)" << "Comd13" << noCrc(frame::writeSingle(1, 0x0081, 0))
                                          << "Lab_speed" << "速度修改成功";
    }
    void writes()
    {
        QFETCH(int, member);
        QFETCH(Named, typed);
        QFETCH(QString, option);
        QFETCH(QString, button);
        QFETCH(QByteArray, frame);
        QFETCH(QString, status);
        PanelRig rig(QString::fromLatin1(kModels[member]));
        openLoaded(rig);
        TemperatureFrames frames(rig);
        for (const auto &[name, text] : typed)
            rig.p->find<ui::LineEdit>(name)->setText(text);
        if (!option.isEmpty())
            rig.p->find<ui::RadioButton>(option)->setChecked(true);
        rig.click(button);
        rig.tick();
        QCOMPARE(frames.writes(), QList<QByteArray>{frame});
        QTEST(rig.text(status), "text");
        if (status == QLatin1String("Label4"))
            QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
    }

    // The type is the low byte of each register; the module keeps the high byte 0 and ignores a
    // code it does not know.
    void typeCodes()
    {
        PanelRig rig("QW62TC");
        rig.regs({{0x200, 0x0105}, {0x201, 0x0009}, {0x202, 7}});
        openLoaded(rig);
        QCOMPARE(rig.text("TXT_type(0)"), QStringLiteral("N"));
        QCOMPARE(rig.text("TXT_type(1)"), QStringLiteral("K")); // no such code: the box is left as it was
        QCOMPARE(rig.text("TXT_type(2)"), QStringLiteral("S"));
        const Reply high = QCoro::waitFor(rig.f.bus.exchange(frame::writeMultiple(1, 0x0200, {0x0103, 2}), Options{.await = 8, .limitMs = 300}));
        QVERIFY(high.ok);
        QCOMPARE(rig.module->reg(0x200), 3);
        QCOMPARE(rig.module->reg(0x201), 2);
        const Reply unknown = QCoro::waitFor(rig.f.bus.exchange(frame::writeSingle(1, 0x0201, 9), Options{.await = 8, .limitMs = 300}));
        QVERIFY(unknown.ok);
        QCOMPARE(rig.module->reg(0x201), 2);
    }

    // Silent module, short and long replies: which transaction failed, its text and count; the
    // readings keep their values.
    void failures_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text4");
        QTest::addColumn<int>("errors");
        QTest::addColumn<QString>("type");
        QTest::newRow("thermocouple silent") << kTC << int(sim::Fault::Silence) << -1 << "Error! 通讯错误1 Error! 通讯错误2 " << 2 << "2";
        QTest::newRow("thermocouple short poll") << kTC << int(sim::Fault::Short) << 1 << "Error! 通讯错误1 冷端返回： 01 03 02 00 F5"
                                                 << 1 << "1";
        QTest::newRow("thermocouple long poll") << kTC << int(sim::Fault::Long) << 1 << "" << 1 << "1";
        QTest::newRow("rtd silent") << kRTD << int(sim::Fault::Silence) << -1 << "Error! 通讯错误1 " << 1 << "1";
        QTest::newRow("resistance short") << kRES << int(sim::Fault::Short) << 1 << "Error! 通讯错误1 " << 1 << "1";
    }
    void failures()
    {
        QFETCH(int, member);
        QFETCH(int, fault);
        QFETCH(int, count);
        QFETCH(QString, text4);
        PanelRig rig(QString::fromLatin1(kModels[member]));
        rig.regs({{0, 0x00FD}, {1, 0x00FD}, {0x40, 0x00F5}});
        openLoaded(rig);
        rig.tick();
        const QString value = rig.box(1);
        const int traffic = rig.text("LabTX").toInt();
        rig.regs({{0, 0x0001}, {1, 0x0001}});
        rig.f.sim.setFault(sim::Fault(fault), count);
        rig.tick();
        if (!text4.isEmpty())
            QVERIFY2(rig.p->text4().startsWith(text4), qPrintable(rig.p->text4()));
        else
            QVERIFY2(rig.p->text4().startsWith(QStringLiteral("Error! 通讯错误1 ")), qPrintable(rig.p->text4()));
        QTEST(rig.text("LabErr").toInt(), "errors");
        QTEST(rig.text("Laberr_type"), "type");
        QCOMPARE(rig.box(1), value);
        QCOMPARE(rig.text("LabTX").toInt(), traffic);
        rig.click("Command9");
        QCOMPARE(rig.text("LabErr"), QStringLiteral("0"));
        QCOMPARE(rig.text("LabTX"), QStringLiteral("0"));
    }

    // Failed settings transactions: their texts and the error type.
    void failedCommands_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("text4");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("fault");
        QTest::newRow("type read") << kTC << "Command4" << "Label4" << "读取失败" << "Error! 通讯错误3 " << "3" << int(sim::Fault::Silence);
        QTest::newRow("range read") << kRES << "Command4" << "Label4" << "读取失败" << "Error! 通讯错误3 " << "3" << int(sim::Fault::Silence);
        QTest::newRow("type write") << kTI << "Comd2" << "Label4" << "修改不成功" << "修改不成功" << "0" << int(sim::Fault::Silence);
        QTest::newRow("range write") << kRES << "Comd2" << "Label4" << "修改不成功" << "修改不成功" << "0" << int(sim::Fault::Silence);
        QTest::newRow("speed read") << kRTD << "Command7" << "Lab_speed" << "速度读取错误" << "" << "0" << int(sim::Fault::Silence);
        QTest::newRow("speed write") << kTC << "Comd13" << "Lab_speed" << " 速度修改出错" << "*" << "0" << int(sim::Fault::Silence);
        // A module that refuses a write: a failure, with the exception's name.
        const QString refused = QStringLiteral("：模块拒绝执行(异常码04 从站设备故障)");
        QTest::newRow("type write refused") << kTC << "Comd2" << "Label4" << "修改不成功" << "修改不成功" + refused << "0"
                                            << int(sim::Fault::Exception);
        QTest::newRow("range write refused") << kRES << "Comd2" << "Label4" << "修改不成功" << "修改不成功" + refused << "0"
                                             << int(sim::Fault::Exception);
        QTest::newRow("speed write refused") << kRTD << "Comd13" << "Lab_speed" << " 速度修改出错" + refused << "*" << "0"
                                             << int(sim::Fault::Exception);
    }
    void failedCommands()
    {
        QFETCH(int, member);
        QFETCH(QString, button);
        QFETCH(QString, status);
        QFETCH(int, fault);
        PanelRig rig(QString::fromLatin1(kModels[member]));
        openLoaded(rig);
        rig.click(button);
        // The tick's own reads succeed; the command that follows them gets no reply.
        QObject::connect(&rig.f.sim, &sim::SimBus::frameReceived, &rig.f.sim, [&](const QByteArray &fr) {
            const auto at = [&](int i) { return static_cast<std::uint8_t>(fr[i]); };
            const bool command = at(1) != 0x03 || (at(2) == 0x02 && at(3) == 0x00) || (at(2) == 0x00 && (at(3) == 0x81 || at(3) == 0x85));
            if (command)
                rig.f.sim.setFault(sim::Fault(fault), 1);
        });
        rig.tick();
        QTEST(rig.text(status), "text");
        QFETCH(QString, text4);
        if (text4 != QLatin1String("*"))
            QCOMPARE(rig.p->text4(), text4);
        QTEST(rig.text("Laberr_type"), "type");
    }

    // The single-channel correction of the members with the debug box, in the settings mode; the
    // port toggle and channel buttons in the settings mode only; the calibration buttons the
    // windows carry stay disabled.
    void debugBox_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("frmThermocoupleI") << "QW62TI";
        QTest::newRow("frmResistance") << "QW90R";
        QTest::newRow("frmResistanceB") << "QW65RI";
    }
    void debugBox()
    {
        QFETCH(QString, model);
        PanelRig rig(model);
        openLoaded(rig);
        for (const char *name : {"Comfzjz", "ComV3", "ComI4", "Command11", "comi", "Comv", "comzbzj", "Command10"})
            QVERIFY2(!rig.enabled(QLatin1String(name)), name);
        rig.debugMode();
        for (const char *name : {"comi", "Comv", "comzbzj", "Command10"})
            QVERIFY2(!rig.enabled(QLatin1String(name)), name);
        QVERIFY(rig.enabled("Command11"));
        rig.click("ComI3");
        QCOMPARE(rig.text("checkoutsendtxt"), QStringLiteral("15"));
        QVERIFY(rig.command("Comfzjz"));
        QCOMPARE(rig.lastCalibration(), bytes("01CE1A0F5253"));
        QCOMPARE(rig.text("Labfhzj"), QStringLiteral("5"));
        QCOMPARE(rig.p->text4(), QStringLiteral(" 1 1A  =>15 01 CE 1A 0F 52"));
    }

    // frmRtd and frmThermocouple have no debug box; frmRtd's channel buttons do nothing and stay
    // disabled; the type and speed buttons work in both modes.
    void withoutDebugBox()
    {
        PanelRig rig("QW90PT");
        openLoaded(rig);
        QVERIFY(!rig.p->control("checkoutsendtxt"));
        QVERIFY(!rig.p->control("Comfzjz"));
        rig.debugMode();
        QVERIFY(!rig.enabled("ComV1"));
        for (const char *name : {"Command4", "Comd2", "Command7", "Comd13"})
            QVERIFY2(rig.enabled(QLatin1String(name)), name);
        PanelRig tc("QW62TC");
        openLoaded(tc);
        QVERIFY(!tc.p->control("ComV1"));
        QVERIFY(!tc.p->control("checkoutsendtxt"));
    }

    // frmResistanceB: the channel configuration goes to the channel Text5 and the ticked option
    // name together; the settings write at once.
    void resistanceBWrites_data()
    {
        QTest::addColumn<QString>("channel");   // the button pressed before (empty: none)
        QTest::addColumn<QString>("text5");     // typed afterwards (empty: as the button left it)
        QTest::addColumn<QString>("config");
        QTest::addColumn<bool>("off");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("frame");  // empty: nothing sent
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("1M on channel 3") << "Comman8" << "" << "0.02-1MΩ" << false << "Comd2" << noCrc(frame::writeSingle(1, 0x0202, 206))
                                         << "Label4" << "修改成功" << "";
        QTest::newRow("10M on channel 8") << "Option10" << "" << "0.02-10MΩ" << false << "Comd2"
                                          << noCrc(frame::writeSingle(1, 0x0207, 205)) << "Label4" << "修改成功" << "";
        QTest::newRow("PT100 on channel 1") << "Command4" << "" << "PT100" << false << "Comd2" << noCrc(frame::writeSingle(1, 0x0200, 9))
                                            << "Label4" << "修改成功" << "";
        QTest::newRow("off by the option") << "Comman8" << "" << "型号或量程" << true << "Comd2"
                                           << noCrc(frame::writeSingle(1, 0x0202, 255)) << "Label4" << "修改成功" << "";
        QTest::newRow("no configuration named") << "Comman8" << "" << "型号或量程" << false << "Comd2" << QByteArray() << "Label4"
                                                << "读取状态" << "请先选择型号或量程！";
        QTest::newRow("Text5 3 with 1路 ticked") << "Option3" << "3" << "PT100" << false << "Comd2" << QByteArray() << "Label4"
                                                 << "读取状态" << "需先从下方选择路数";
        QTest::newRow("common point on") << "Opt_gd(1)" << "" << "" << false << "cmd_gd" << noCrc(frame::writeSingle(1, 0x0089, 1))
                                         << "Lab_gd" << "共点修改成功" << "";
        QTest::newRow("common point off") << "Opt_gd(0)" << "" << "" << false << "cmd_gd" << noCrc(frame::writeSingle(1, 0x0089, 0))
                                          << "Lab_gd" << "共点修改成功" << "";
        QTest::newRow("segments off") << "Opt_gd(2)" << "" << "" << false << "Command19" << noCrc(frame::writeSingle(1, 0x0085, 1))
                                      << "Label17" << "分段修改成功" << "";
        QTest::newRow("segments on") << "Opt_gd(3)" << "" << "" << false << "Command19" << noCrc(frame::writeSingle(1, 0x0085, 0))
                                     << "Label17" << "分段修改成功" << "";
        QTest::newRow("speed") << "Opt_spd(3)" << "" << "" << false << "Comd13" << noCrc(frame::writeSingle(1, 0x0081, 3)) << "Lab_speed"
                               << "速度修改成功" << "";
    }
    void resistanceBWrites()
    {
        QFETCH(QString, channel);
        QFETCH(QString, text5);
        QFETCH(QString, config);
        QFETCH(bool, off);
        QFETCH(QString, button);
        QFETCH(QByteArray, frame);
        QFETCH(QString, message);
        PanelRig rig("QW65RI");
        QVERIFY(rig.openHeld());
        rig.debugMode();
        TemperatureFrames frames(rig);
        rig.click(channel);
        if (!text5.isEmpty())
            rig.p->find<ui::LineEdit>(QStringLiteral("Text5"))->setText(text5);
        if (!config.isEmpty())
            rig.p->find<ui::ComboBox>(QStringLiteral("OptR"))->setEditText(config);
        rig.p->find<ui::RadioButton>(QStringLiteral("OptR0"))->setChecked(off);
        QVERIFY(rig.command(button));
        QCOMPARE(frames.writes(), frame.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{frame});
        QFETCH(QString, label);
        QTEST(rig.text(label), "text");
        if (message.isEmpty())
            QVERIFY(rig.f.prompter.shown.isEmpty());
        else
            QCOMPARE(rig.f.prompter.lastText(), message);
        if (button == QLatin1String("Comd2") && !frame.isEmpty()) {
            QCOMPARE(rig.p->text4(), QStringLiteral("修改成功"));
            QCOMPARE(rig.text("Labfhzj"), QStringLiteral("8"));
        }
    }

    // The line-resistance compensation: "写入" opens with an unlock attempt and closes with a lock
    // attempt or on reading; a negative value goes out as two's complement and reads back with
    // its sign; the module refuses a write while locked; an out-of-range value asks first and
    // writes 0, a cancelled one writes nothing; a channel outside 1-8 is refused.
    void compensation()
    {
        PanelRig rig("QW65RI");
        QVERIFY(rig.openHeld());
        QVERIFY(!rig.enabled("Command8"));
        rig.debugMode();
        QVERIFY(!rig.enabled("Command8"));
        TemperatureFrames frames(rig);
        auto type = [&](const QString &channel, const QString &value) {
            rig.p->find<ui::LineEdit>(QStringLiteral("Text2"))->setText(channel);
            rig.p->find<ui::LineEdit>(QStringLiteral("Text1"))->setText(value);
        };

        // An unlock whose reply is lost opens "写入" all the same (the module took the word).
        rig.f.sim.setFault(sim::Fault::Silence, 1);
        QVERIFY(rig.command("Command17"));
        QCOMPARE(rig.text("Label6"), QStringLiteral("解锁错误"));
        QVERIFY(rig.enabled("Command8"));
        type("2", "-370");
        QVERIFY(rig.command("Command8"));
        QCOMPARE(rig.text("Label6"), QStringLiteral("补偿写入成功"));
        QCOMPARE(rig.module->reg(0x2E1), 0xFE8E);

        frames.all.clear();
        QVERIFY(rig.command("Command17"));
        QCOMPARE(rig.text("Label6"), QStringLiteral("解锁成功"));
        type("1", "200");
        QVERIFY(rig.command("Command8"));
        QCOMPARE(rig.text("Label6"), QStringLiteral("补偿写入成功"));
        QCOMPARE(frames.writes(), (QList<QByteArray>{noCrc(frame::writeSingle(1, 0x8000, temperature::kUnlockWord)),
                                                     noCrc(frame::writeSingle(1, 0x02E0, 0x00C8))}));
        QVERIFY(rig.f.prompter.shown.isEmpty());

        // Out of range: asked, the box set to 0; OK writes 0, Cancel nothing.
        type("3", "371");
        rig.f.prompter.answer(Prompter::Ok);
        rig.module->setReg(0x2E2, 50);
        QVERIFY(rig.command("Command8"));
        QCOMPARE(rig.f.prompter.shown.last().title, QStringLiteral("线性校准"));
        QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("线性校准超出范围，按ENTER确认"));
        QCOMPARE(rig.text("Text1"), QStringLiteral("0"));
        QCOMPARE(rig.module->reg(0x2E2), 0);
        type("3", "-371");
        rig.module->setReg(0x2E2, 50);
        rig.f.prompter.answer(Prompter::Cancel);
        frames.all.clear();
        QVERIFY(rig.command("Command8"));
        QCOMPARE(rig.text("Text1"), QStringLiteral("0"));
        QVERIFY(frames.all.isEmpty());
        QCOMPARE(rig.module->reg(0x2E2), 50);
        type("9", "10");
        QVERIFY(rig.command("Command8"));
        QCOMPARE(rig.f.prompter.lastText(), QStringLiteral("路数应为1到8！"));
        QVERIFY(frames.all.isEmpty());

        // Read back in reading mode: the compensations with their signs; "写入" closed.
        rig.click("Option2");
        rig.p->holdTimers();
        QVERIFY(!rig.enabled("Command8"));
        rig.tick();
        QCOMPARE(rig.text("Txt3(1)"), QStringLiteral("0.2"));
        QCOMPARE(rig.text("Txt3(2)"), QStringLiteral("-0.37"));
        QCOMPARE(rig.text("Txt3(3)"), QStringLiteral("0.05"));

        // Locked again: the module refuses.
        rig.debugMode();
        QVERIFY(rig.command("Command17"));
        QVERIFY(rig.command("Command18"));
        QCOMPARE(rig.text("Label6"), QStringLiteral("加锁成功"));
        QVERIFY(!rig.enabled("Command8"));
        QCOMPARE(frames.writes().last(), noCrc(frame::writeSingle(1, 0x8000, temperature::kLockWord)));
        const Reply refused = QCoro::waitFor(rig.f.bus.exchange(frame::writeSingle(1, 0x02E0, 5), Options{.await = 8, .limitMs = 300}));
        QVERIFY(!refused.ok);
        QCOMPARE(refused.failure, Failure::Exception);
        QCOMPARE(rig.module->reg(0x2E0), 0x00C8);
        // Unlocked with a lost reply but locked again behind the window's back: the write is
        // refused and says so.
        rig.f.sim.setFault(sim::Fault::Silence, 1);
        QVERIFY(rig.command("Command17"));
        QVERIFY(QCoro::waitFor(rig.f.bus.exchange(frame::writeSingle(1, 0x8000, temperature::kLockWord), Options{.await = 8, .limitMs = 300})).ok);
        type("1", "7");
        QVERIFY(rig.command("Command8"));
        QCOMPARE(rig.text("Label6"), QStringLiteral("补偿写入错误：模块拒绝执行(异常码02 非法数据地址)"));
        QCOMPARE(rig.module->reg(0x2E0), 0x00C8);
    }

    // frmResistanceB's settings reads: every tick clears the display box before each of the
    // later reads; a failed reading, compensation or configuration read counts with its error
    // type; a failed settings read only says so in its label.
    void resistanceBFailures()
    {
        PanelRig rig("QW65RI");
        QVERIFY(rig.openHeld());
        rig.tick();
        QCOMPARE(rig.p->text4(), QString());
        QCOMPARE(rig.text("LabTX"), QStringLiteral("3"));
        rig.f.sim.setFault(sim::Fault::Silence);
        rig.tick();
        QCOMPARE(rig.text("LabErr"), QStringLiteral("3"));
        QCOMPARE(rig.text("Laberr_type"), QStringLiteral("3"));
        QCOMPARE(rig.text("Lab_gd"), QStringLiteral("共点读取错误"));
        QCOMPARE(rig.text("Label17"), QStringLiteral("分段读取错误"));
        QCOMPARE(rig.text("Lab_speed"), QStringLiteral("速度读取错误"));
        QCOMPARE(rig.text("LabTX"), QStringLiteral("3"));
        rig.f.sim.setFault(sim::Fault::None);
        rig.f.sim.setFault(sim::Fault::Short, 1);
        rig.tick();
        QCOMPARE(rig.text("LabErr"), QStringLiteral("4"));
        QCOMPARE(rig.text("Laberr_type"), QStringLiteral("1"));
        QCOMPARE(rig.text("Lab_speed"), QStringLiteral("速度读取成功"));
    }

    // What the operator did not change is written back as it was read: the RTD window shows codes
    // 3-8 as blanks, the resistance window knows ranges 0-7 only; a write with nothing chosen is
    // refused.
    void untouchedSettings_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<int>("readCode"); // the range read back after the load (-1: none)
        QTest::addColumn<Named>("typed");
        QTest::addColumn<QString>("status"); // Label4 after the read
        QTest::addColumn<QByteArray>("frame"); // empty: nothing sent
        QTest::addColumn<QString>("message");
        QList<std::uint16_t> rtd(16, 0);
        rtd[0] = 2; // changed by the operator
        rtd[1] = 5;
        rtd[2] = 8;
        rtd[3] = 1;
        QTest::newRow("rtd codes without a name") << kRTD << -1 << Named{{"TXT_type(0)", "Cu50"}} << "读取成功"
                                                  << noCrc(frame::writeMultiple(1, 0x0200, rtd)) << "";
        QTest::newRow("unknown range keeps the choice") << kRES << 9 << Named{} << "读取成功，量程代码9未知"
                                                        << noCrc(frame::writeSingle(1, 0x0085, 3)) << "";
        QTest::newRow("no range known nor chosen") << kRES << -2 << Named{} << "读取状态" << QByteArray() << "请先选择电阻量程！";
    }
    void untouchedSettings()
    {
        QFETCH(int, member);
        QFETCH(int, readCode);
        QFETCH(Named, typed);
        QFETCH(QByteArray, frame);
        PanelRig rig(QString::fromLatin1(kModels[member]));
        rig.regs({{0x200, 0}, {0x201, 5}, {0x202, 8}, {0x203, 1}, {0x85, readCode == -2 ? 9 : 3}});
        openLoaded(rig);
        if (readCode == -2) {
            // The load read a range the window does not know: none is ticked.
            for (int i = 0; i < 8; ++i)
                QVERIFY(!rig.p->find<ui::RadioButton>(QStringLiteral("OptR%1").arg(i))->isChecked());
        }
        if (member == kRTD) {
            QCOMPARE(rig.text("TXT_type(1)"), QStringLiteral("  "));
            QCOMPARE(rig.text("TXT_type(3)"), QStringLiteral("Cu100"));
        }
        if (readCode >= 0) {
            rig.regs({{0x85, readCode}});
            rig.click("Command4");
            rig.tick();
            QTEST(rig.text("Label4"), "status");
            QVERIFY(rig.p->find<ui::RadioButton>(QStringLiteral("OptR3"))->isChecked());
        }
        for (const auto &[name, text] : typed)
            rig.p->find<ui::LineEdit>(name)->setText(text);
        TemperatureFrames frames(rig);
        rig.click("Comd2");
        rig.tick();
        QCOMPARE(frames.writes(), frame.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{frame});
        QFETCH(QString, message);
        QCOMPARE(rig.f.prompter.lastText(), message);
    }

    // frmResistanceB's compensation value: an empty box, text and a fraction are refused, naming
    // the box, before anything goes out; a module that refuses a setting says why.
    void resistanceBRefusals_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "请在“补偿值”中输入数值！";
        QTest::newRow("text") << "abc" << "“补偿值”中的“abc”不是数，请输入-370～370之间的整数！";
        QTest::newRow("fraction") << "1.5" << "“补偿值”应为整数，请输入-370～370之间的整数！";
    }
    void resistanceBRefusals()
    {
        QFETCH(QString, value);
        PanelRig rig("QW65RI");
        QVERIFY(rig.openHeld());
        rig.debugMode();
        QVERIFY(rig.command("Command17"));
        TemperatureFrames frames(rig);
        rig.p->find<ui::LineEdit>(QStringLiteral("Text2"))->setText(QStringLiteral("1"));
        rig.p->find<ui::LineEdit>(QStringLiteral("Text1"))->setText(value);
        QVERIFY(rig.command("Command8"));
        QTEST(rig.f.prompter.lastText(), "message");
        QVERIFY(frames.all.isEmpty());

        rig.f.sim.setFault(sim::Fault::Exception, 1);
        QVERIFY(rig.command("cmd_gd"));
        QCOMPARE(rig.text("Lab_gd"), QStringLiteral(" 共点修改出错：模块拒绝执行(异常码04 从站设备故障)"));
    }
};

QV_TEST_MAIN(TestTemperature)
#include "tst_temperature.moc"
