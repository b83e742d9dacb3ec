// qvbench dump: panels run headless for a few poll ticks. Every family's members against qvsim's
// live modules over a real pseudo-terminal (and, for some, on the built-in bus's demonstration
// modules too), with plausible readings; one member or more of each family against an
// independent pymodbus server holding known registers behind socat, where every text is exact;
// and the built-in bus with a given model and a silent address.
#include "dumprun.h"
#include "fixture.h"
#include "peers.h"
#include <QFileInfo>
#include <QJsonObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>
#include "testmain.h"

using namespace qv::test;

namespace {

// Control name and text. "Name.key" reads another key of the control's record ("color",
// "enabled", ...), booleans as "true" and "false".
using Named = QList<std::pair<QString, QString>>;

// A reading within a tolerance of a value.
struct Near {
    QString name;
    double value;
    double tolerance;
};

// A panel against qvsim's live module.
struct Live {
    QString model{};
    int address = 1; // where qvsim serves the module alone
    int demo = 0;    // when set, the same panel on the built-in bus's demonstration module at this address
    QString panel{};
    QList<Near> near{};
    Named exact{};
    QList<std::pair<QString, int>> atLeast{}; // counters and the least count each shows
};
using LiveRows = QList<std::pair<QString, Live>>;

// A panel against known registers.
struct Exact {
    QStringList registers; // pymodbus presets, "START=V1,V2,..."
    QString panel;
    Named expected;
};
struct ExactRows : QList<std::pair<QString, Exact>> {
    struct Adder {
        Exact &e;
        Adder &operator<<(const QStringList &registers) { e.registers = registers; return *this; }
        Adder &operator<<(const char *panel) { e.panel = QString::fromUtf8(panel); return *this; }
        Adder &operator<<(const Named &expected) { e.expected = expected; return *this; }
    };
    Adder newRow(const char *name)
    {
        append({QString::fromUtf8(name), Exact{}});
        return Adder{last().second};
    }
};

// What a row's processes left: its dumps, or why a peer would not start.
struct Ran {
    QList<Dump> dumps;
    QString why;
};

// Runs the rows' dumps a few at a time on threads of their own while the test goes on. A dump
// mostly waits (for qvsim or a server to start, for real-time poll ticks over a pseudo-terminal),
// so one after the other they would leave the processor idle most of the time. A QThread, unlike
// a bare thread, has an event loop for the child processes the runners watch.
class Ahead {
public:
    using Job = std::function<Ran()>;
    Ahead(QList<Job> jobs, int width) : m_jobs(std::move(jobs)), m_results(m_jobs.size()), m_done(m_jobs.size())
    {
        for (int w = 0; w < width; ++w) {
            m_threads.emplace_back(QThread::create([this] {
                for (int i = m_next++; i < m_jobs.size(); i = m_next++) {
                    m_results[i] = m_jobs.at(i)();
                    m_done[i] = true;
                }
            }));
            m_threads.back()->start();
        }
    }
    ~Ahead()
    {
        for (auto &t : m_threads)
            t->wait();
    }
    // Job i's result once it is there (nothing, with why, when it is not there in time).
    Ran take(int i)
    {
        if (!waitUntil([&] { return m_done[i].load(); }, 120000))
            return {.dumps = {}, .why = QStringLiteral("the row's processes did not finish in time")};
        return m_results[i];
    }

private:
    QList<Job> m_jobs;
    std::vector<Ran> m_results;
    std::vector<std::atomic<bool>> m_done;
    std::atomic<int> m_next{0};
    std::vector<std::unique_ptr<QThread>> m_threads;
};

QString field(const Dump &d, const QString &key)
{
    const int dot = key.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return d.text(key);
    const QJsonValue v = d.control(key.left(dot)).value(key.mid(dot + 1));
    return v.isBool() ? QString::fromLatin1(v.toBool() ? "true" : "false") : v.toString();
}

// Every text of `exact` as given; empty when all match, else the first that does not.
QString mismatch(const Dump &d, const Named &exact)
{
    for (const auto &[name, text] : exact)
        if (field(d, name) != text)
            return name + QStringLiteral(": ") + field(d, name);
    return {};
}

// The DC rows read one box within 1 % and count at least two good reads.
Live dc(const char *model, int demo, const char *panel, const char *box, double reading, const char *counter)
{
    return {.model = model, .demo = demo, .panel = panel, .near = {{box, reading, reading * 0.01}},
            .exact = {{"LabErr", "0"}}, .atLeast = {{counter, 2}}};
}

// The temperature rows read one box within 2 % and show some exact texts.
Live temperature(const char *model, int demo, const char *panel, const char *box, double reading, const Named &exact)
{
    return {.model = model, .demo = demo, .panel = panel, .near = {{box, reading, qAbs(reading) * 0.02}},
            .exact = Named{{"LabErr", "0"}} + exact, .atLeast = {{"LabTX", 2}}};
}

// The members against qvsim's live modules.
LiveRows liveRows()
{
    LiveRows rows;
    const auto live = [&rows](const char *name, Live l) { rows.append({QString::fromUtf8(name), l}); };

    // AC acquisition: the identity read first (model and ranges); 220 V, 2.5 A and 50 Hz give or
    // take a few counts.
    live("frmAc6", {.model = "566079", .panel = "frmAc6",
                    .near = {{"Text3(0)", 220, 0.1}, {"Text3(3)", 2.5, 0.01}, {"Text3(6)", 50, 0.05}},
                    .exact = {{"Text1", "250"}, {"Text2", "5"}, {"Label16", "2"}, {"LabErr", "0"}}});

    // AC with power, and with alarms (the status label instead of counters).
    live("frmAc8", {.model = "56621H", .address = 41, .panel = "frmAc8", .near = {{"Text3(1)", 220, 220 * 0.002}},
                    .exact = {{"LabErr", "0"}}, .atLeast = {{"LabTX", 2}}});
    live("frmAc16", {.model = "569099", .address = 42, .panel = "frmAc16", .near = {{"Text3(9)", 2.5, 2.5 * 0.002}},
                     .exact = {{"LabErr", "0"}}, .atLeast = {{"LabTX", 2}}});
    live("frmAc6Harmonic", {.model = "566091", .address = 43, .panel = "frmAc6Harmonic", .near = {{"Text3(0)", 220, 220 * 0.002}},
                            .exact = {{"LabErr", "0"}}, .atLeast = {{"Label16", 2}}});
    live("frmAlarm6", {.model = "566021", .address = 44, .panel = "frmAlarm6", .near = {{"Text3(0)", 50, 50 * 0.002}},
                       .exact = {{"Label3(5)", "通讯正常!"}}});
    live("frmAlarm24", {.model = "H56750", .address = 45, .panel = "frmAlarm24", .near = {{"Text3(0)", 6000, 6000 * 0.002}},
                        .exact = {{"Label3(5)", "通讯正常!"}}});

    // Power: about 200 V on the 220 V range.
    live("frmPower1p12", {.model = "H56915", .panel = "frmPower1p12", .near = {{"Text3(0)", 200, 0.2}, {"Text3(26)", 0.7071, 0.001}},
                          .exact = {{"LabTX", "2"}}});
    live("frmPower3pRelay", {.model = "565999", .panel = "frmPower3pRelay",
                             .near = {{"Text3(0)", 220, 0.5}, {"Text3(20)", 381, 1}}, // and the line voltage
                             .exact = {{"LabErr", "0"}, {"Text7(1)", "10"}}, .atLeast = {{"Label16", 2}}});
    live("frmPower1p12C", {.model = "56355A", .panel = "frmPower1p12C", .near = {{"Text3(2)", 220, 0.5}},
                           .exact = {{"LabErr", "0"}, {"Text3(0)", "正序"}}, .atLeast = {{"LabTX", 2}}});

    // Electrical safety: the row's caption as the model has it.
    const auto safety = [](const char *model, int address, const char *panel, const char *box, double reading, const char *label,
                           const char *caption) -> Live {
        return {.model = model, .address = address, .panel = panel, .near = {{"Text3(0)", 220, 0.5}, {box, reading, reading * 0.01}},
                .exact = {{"LabErr", "0"}, {"Label16", "2"}, {label, caption}}};
    };
    live("frmSafety3p", safety("565795", 65, "frmSafety3p", "TxtP(23)", 380, "LabP(17)", "接线:"));
    live("frmSafety3p fourth temperature", safety("5617B9", 66, "frmSafety3p", "TxtP(17)", 26.5, "LabP(17)", "温度4:"));
    live("frmSafety3pWireless", safety("065785", 67, "frmSafety3pWireless", "TxtP(32)", 100, "LabP(32)", "电阻值1:"));

    // DC acquisition and DC power, also on the built-in bus.
    live("frmDc32", dc("571779", 50, "frmDc32", "Text3(0)", 200.0, "LabTX"));
    live("frmDcIso24", dc("557519", 51, "frmDcIso24", "Text3(1)", 60.0, "LabTX"));
    live("frmDcIso24A", dc("55791A", 52, "frmDcIso24A", "Text3(1)", 120.0, "LabTX"));
    live("frmDcIso12", dc("559719", 53, "frmDcIso12", "Text3(12)", 2.0, "Labtx1"));
    live("frmDc16", dc("559096", 54, "frmDc16", "Text3(0)", 3.0, "Labtx1"));
    live("frmDcIso12A", dc("159793", 55, "frmDcIso12A", "Text3(12)", 3.0, "Labtx1"));
    live("frmDcPower4", dc("556559", 70, "frmDcPower4", "Text3(0)", 200.0, "LabTX"));
    live("frmDcPower8", dc("556259", 71, "frmDcPower8", "Text3(0)", 125.0, "LabTX"));
    live("frmDcPower3Signed", dc("556019", 72, "frmDcPower3Signed", "Text3(0)", 200.0, "Label16"));
    live("frmDcPower1Relay", dc("577199", 73, "frmDcPower1Relay", "Text3(1)", 400.0, "LabTX"));
    live("frmDcPower1RelayH", dc("5771H9", 74, "frmDcPower1RelayH", "Text3(1)", 100.0, "LabTX"));

    // Temperature and resistance, also on the built-in bus.
    live("frmThermocouple", temperature("QW62TC", 80, "frmThermocouple", "Text3(1)", 25.3,
                                        {{"Text3(16)", "断线"}, {"TXT_type(0)", "K"}, {"Lab_speed", "速度读取成功"}}));
    live("frmThermocoupleI", temperature("QW62TI", 81, "frmThermocoupleI", "Text3(2)", -26.5,
                                         {{"checkoutsendtxt", "1"}, {"Label4", "读取成功"}}));
    live("frmRtd", temperature("QW90PT", 82, "frmRtd", "Text3(1)", 25.3, {{"TXT_type(0)", "PT100"}}));
    live("frmResistance", temperature("QW90R", 83, "frmResistance", "Text3(1)", 100.0, {{"Label4", "读取成功"}}));
    live("frmResistanceB", temperature("QW65RI", 84, "frmResistanceB", "Text3(1)", 100.0,
                                       {{"TXT_type(0)", "201"}, {"Txt3(1)", "0"}, {"Lab_gd", "共点读取成功"}}));
    return rows;
}

// The members against known registers.
ExactRows exactRows()
{
    ExactRows rows;

    // AC acquisition: the readings in black, the model-code button enabled, calibration off.
    Named ac6;
    const QStringList ac6Texts{"220", "220.1", "125", "2.5", "1.25", "5", "50"};
    for (int i = 0; i < ac6Texts.size(); ++i)
        ac6 << std::pair{QStringLiteral("Text3(%1)").arg(i), ac6Texts[i]} << std::pair{QStringLiteral("Text3(%1).color").arg(i), QStringLiteral("#000000")};
    ac6 += Named{{"Label16", "2"}, {"Label17", "收发:"}, {"LabErr", "0"}, {"Text4", ""}, {"checkoutsendtxt", "6C"},
                 {"Command8", "修改566159"}, {"comi.enabled", "false"}, {"Command8.enabled", "true"}};
    rows.newRow("frmAc6") << QStringList{"0x50=1,1,0,250,5,0x3536,0x3630,0x3739", "0=8800,8804,37768,5000,2500,10000,5000"} << "frmAc6"
                            << ac6;

    // AC with power, and with alarms.
    rows.newRow("frmAc8") << QStringList{"0x50=1,1,0,100,100,0x3536,0x3632,0x3148",
                                           "0=8800,0,0,0,5000,0,0,0,5001,4999,65436,0,0,0,0,0,10000,0,0,0,0,55536",
                                           "0x1C=1,34464,0,0,0,0,0,0,0,0,0,0,32768,0"}
                            << "frmAc8"
                            << Named{{"Text1(0)", "100"}, {"Text1(1)", "100"}, {"Text3(1)", "88"}, {"Text3(5)", "50"}, {"Text3(10)", "49.99"},
                                     {"Text3(11)", "-100.0000"}, {"Text3(19)", "+1.0000"}, {"Text3(24)", "-1.0000"}, {"Text3(35)", "100.0000"},
                                     {"Text3(43)", "2147483.6480"}, {"LabTX", "4"}, {"LabErr", "0"}, {"Command5", "电量清零"}};
    rows.newRow("frmAlarm6") << QStringList{"0x50=1,1,0,400,5,0x3536,0x3630,0x3231", "0=5001,37768,10000,0,0,0,0,0,100",
                                              "0x12A=3,15,11,12,13,14,15,16,17,20", "0x141=4"}
                               << "frmAlarm6"
                               << Named{{"Text10", "400"}, {"Text11", "5"}, {"Text3(0)", "50.01"}, {"Text3(1)", "200.0000"},
                                        {"Text3(2)", "5.0000"}, {"Text3(8)", "20.0000"}, {"Text3(50)", "20"}, {"Text3(57)", "4"},
                                        {"Text3(71)", "11"}, {"Text3(77)", "17"}, {"Text12", "3"}, {"Text13", "15"},
                                        {"Label3(5)", "通讯正常!"}, {"Option3", "停止读数，发送命令"}};

    // Power. H56915 with 220 V / 30 A: V, F, I1, P1 (0xFF38), COS1, kWH1 (0x8001 0x0000).
    rows.newRow("frmPower1p12") << QStringList{"0x50=1,1,0,220,30,0x4835,0x3639,0x3135", "0=10000,5000,5000", "14=65336", "26=10000",
                                                 "38=32769,0"}
                                  << "frmPower1p12"
                                  << Named{{"Text3(0)", "220"}, {"Text3(1)", "50"}, {"Text3(2)", "15"}, {"Text3(14)", "-132.0000"},
                                           {"Text3(26)", "+1.0000"}, {"Text3(38)", "120.1493"}, {"LabTX", "2"}, {"LabErr", "0"}};
    // 561915 with its window's own 400 V / 50 A.
    rows.newRow("frmPower3pLine") << QStringList{"0x50=1,1,0,400,50,0x3536,0x3139,0x3135", "0=10000,0,0,5000", "12=4000", "15=5000,0,3600"}
                                    << "frmPower3pLine"
                                    << Named{{"Text3(0)", "400"}, {"Text3(3)", "25"}, {"Text3(12)", "+8000.0000"}, {"Text3(15)", "50"},
                                             {"Text3(16)", "20.0000"}, {"Label16", "2"}, {"LabErr", "0"}};
    // 569996 on 250 V / 5 A: voltage, active power 0xFF38, power factor, frequency, +kWH
    // (0x8001 0x0000), and the alarm block from register 300.
    rows.newRow("frmPower1pRelay") << QStringList{"0x50=1,1,0,250,5,0x3536,0x3939,0x3936", "0=8800,5000,65336,0,7071,5000,32769,0",
                                                    "300=2,20,1200,3,1,5"}
                                     << "frmPower1pRelay"
                                     << Named{{"Text3(0)", "220"}, {"Text3(2)", "-25.0000"}, {"Text3(4)", "+0.7071"}, {"Text3(5)", "50"},
                                              {"Text3(6)", "22.7556"}, {"Text7(0)", "2"}, {"Text7(2)", "1200"}, {"Text7(5)", "5"},
                                              {"Label16", "2"}, {"LabErr", "0"}};
    // 56975A on 250 V / 10 A: frequency in register 0, voltage in 1, both requests.
    rows.newRow("frmPower1p12A") << QStringList{"0x50=1,1,0,250,10,0x3536,0x3937,0x3541", "0=5000,8800,5000", "14=65336", "38=32769,0",
                                                  "110=0,1000", "134=1000", "158=5000"}
                                   << "frmPower1p12A"
                                   << Named{{"Text3(0)", "50"}, {"Text3(1)", "220"}, {"Text3(2)", "5"}, {"Text3(14)", "-50.0000"},
                                            {"Text3(38)", "65.5360"}, {"Text3(74)", "1.0000"}, {"Text3(86)", "+250.0000"},
                                            {"Text3(110)", "5"}, {"Labtx1", "2"}, {"LabTX", "2"}, {"LabErr", "0"}};

    // Electrical safety.
    rows.newRow("frmSafety3p") << QStringList{"0x50=1,1,0,250,5,0x3536,0x3537,0x3935", "0=8800", "16=32769,0", "24=65336", "38=65436,250",
                                                "41=51,1", "59=500"}
                                 << "frmSafety3p"
                                 << Named{{"Text1", "250"}, {"Text2", "5"}, {"Text3(0)", "220"}, {"Text3(16)", "65.5360"},
                                          {"TxtP(0)", "-25.0000"}, {"TxtP(14)", "-10"}, {"TxtP(15)", "25"}, {"TxtP(17)", "三相三线"},
                                          {"TxtP(18)", "错序"}, {"TxtP(26)", "50"}, {"LabP(17)", "接线:"}, {"Label16", "2"},
                                          {"LabErr", "0"}, {"Command8", "继电器1合"}};

    // DC acquisition: 32-channel, isolated, programmable gain; DC power with and without relay.
    rows.newRow("frmDc32") << QStringList{"0x50=1,1,0,250,20,0x3539,0x3137,0x3939", "0x100=0xFFFF,0x8000,0x7FFF,100", "0x110=5000",
                                            "0xE9=1,0,0,0,2,30,3", "0xFF=0"}
                             << "frmDc32"
                             << Named{{"Text3(0)", "-0.0250"}, {"Text3(1)", "-819.2000"}, {"Text3(2)", "+819.1750"}, {"Text3(3)", "+2.5000"},
                                      {"Text3(16)", "+10.0000"}, {"Combo3", "时间减半"}, {"Combo5", "10Hz高通滤波"}, {"Text7", "30"},
                                      {"Label4", "AD状态：正常"}, {"LabTX", "12"}, {"LabErr", "0"}, {"Text8", "20"}};
    rows.newRow("frmDcIso24") << QStringList{"0x50=1,1,0,100,20,0x3535,0x3735,0x3939", "0=5000,1", "12=0x89C4", "23=10000"}
                                << "frmDcIso24"
                                << Named{{"Text3(1)", "50"}, {"Text3(2)", "0.01"}, {"Text3(13)", "5"}, {"Text3(24)", "20"}, {"LabTX", "2"},
                                         {"LabErr", "0"}, {"checkoutsendtxt", "1"}, {"Check_Phase", "手动"}};
    rows.newRow("frmDc16") << QStringList{"0x50=1,1,0,5,60,0x3535,0x3930,0x3736", "0=30000", "8=30000", "0x10=0x8064", "0x20=4,0x93E0",
                                            "0x40=0xFFFF,0xFFFF", "0xD7=2,4"}
                             << "frmDc16"
                             << Named{{"Text3(0)", "3.0000"}, {"Text3(8)", "30.0000"}, {"Text3(16)", "0.0100"}, {"Text3(32)", "3"},
                                      {"Text3(48)", "-0.00001"}, {"Text5(0)", "2"}, {"Text5(1)", "4"}, {"Labtx1", "8"}, {"LabErr", "0"},
                                      {"Text1", "5"}};
    rows.newRow("frmDcPower4") << QStringList{"0x50=1,1,0,250,10,0x3535,0x3635,0x3539", "0=0xFFFF", "4=5000", "8=0xFFFF", "12=1,0",
                                                "26=0,3600", "0x38=4000", "0x3F=0xFFFF"}
                                 << "frmDcPower4"
                                 << Named{{"Text3(0)", "-0.0250"}, {"Text3(4)", "+5.0000"}, {"Text3(8)", "-0.2500"}, {"Text3(12)", "45.5111"},
                                          {"Text3(19)", "2.5000"}, {"Text3(20)", "+100.0000"}, {"Text3(27)", "-0.0010"}, {"LabTX", "4"},
                                          {"LabErr", "0"}, {"Text1", "250"}, {"Text2", "10"}};
    rows.newRow("frmDcPower1Relay") << QStringList{"0x50=1,1,0,500,20,0x3537,0x3731,0x3939", "0=0xFFFF,5000,100,0x8001,0,0,360",
                                                     "0x12C=7,10,80,1,200,20,1"}
                                      << "frmDcPower1Relay"
                                      << Named{{"Text3(1)", "-0.0500"}, {"Text3(2)", "+10.0000"}, {"Text3(3)", "+100.0000"},
                                               {"Text3(4)", "-182.0444"}, {"Text3(5)", "+1.0000"}, {"Text7(0)", "7"}, {"Text7(4)", "200"},
                                               {"Text7(5)", "20"}, {"LabTX", "2"}, {"LabErr", "0"}};

    // Temperature and resistance.
    rows.newRow("frmThermocouple") << QStringList{"0x50=1,1,0,250,5,0x5157,0x3632,0x5443", "0=0xFD,0x80FD,0x7FFF,0x8000,0", "0x40=0x80F5",
                                                    "0x81=3", "0x200=3,8,0x0105"}
                                     << "frmThermocouple"
                                     << Named{{"Text3(1)", "+25.3"}, {"Text3(2)", "-25.3"}, {"Text3(3)", "断线"}, {"Text3(4)", "故障"},
                                              {"Text3(5)", "+0"}, {"Text3(17)", "24.5"}, {"TXT_type(0)", "J"}, {"TXT_type(1)", "T"},
                                              {"TXT_type(2)", "N"}, {"Label4", "读取成功"}, {"Lab_speed", "速度读取成功"}, {"LabTX", "3"},
                                              {"LabErr", "0"}, {"Laberr_type", "0"}};
    rows.newRow("frmResistanceB") << QStringList{"0x50=1,1,0,250,5,0x5157,0x3635,0x5249", "0=1,0x86A0,0x7FFF,0xFFFF", "0x2E0=200,0xFE8E",
                                                   "0x200=206,9", "0x89=1", "0x85=1", "0x81=2"}
                                    << "frmResistanceB"
                                    << Named{{"Text3(1)", "1000"}, {"Text3(2)", "断线"}, {"Txt3(1)", "0.2"}, {"Txt3(2)", "-0.37"},
                                             {"TXT_type(0)", "206"}, {"TXT_type(1)", "9"}, {"Lab_gd", "共点读取成功"},
                                             {"Label17", "分段读取成功"}, {"Lab_speed", "速度读取成功"}, {"LabTX", "6"}, {"LabErr", "0"},
                                             {"Text4", ""}};
    return rows;
}


// Two dumps after two ticks each (see dumpBuiltInAndPty), or one from qvsim serving the module
// alone at the row's address.
Ran runLive(const Live &row)
{
    Ran r;
    if (row.demo > 0) {
        r.dumps = dumpBuiltInAndPty(row.demo, row.model, &r.why);
        return r;
    }
    Child sim;
    const QString device = startQvsim(sim, {QStringLiteral("%1:%2").arg(row.address).arg(row.model)});
    if (device.isEmpty()) {
        r.why = QStringLiteral("qvsim would not start: ") + QString::fromLocal8Bit(sim.p.readAllStandardError());
        return r;
    }
    r.dumps << dump({QStringLiteral("--port"), device, QStringLiteral("--address"), QString::number(row.address),
                     QStringLiteral("--ticks"), QStringLiteral("2")});
    return r;
}

} // namespace

Q_DECLARE_METATYPE(Live)

class TestDump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(qvbenchPath()).isExecutable(), "QVBENCH not set");
        QVERIFY2(QFileInfo(qvsimPath()).isExecutable(), "QVSIM not set");
        m_live = liveRows();
        m_exact = exactRows();
        m_missing = missingPeers();
    }
    void cleanupTestCase() { m_ahead.reset(); }

    // Two ticks of each member on qvsim's live module: every read answered, plausible readings.
    void againstQvsim_data()
    {
        QTest::addColumn<int>("job");
        QTest::addColumn<Live>("row");
        for (int i = 0; i < m_live.size(); ++i)
            QTest::newRow(qPrintable(m_live[i].first)) << i << m_live[i].second;
    }
    void againstQvsim()
    {
        QFETCH(int, job);
        QFETCH(Live, row);
        const Ran ran = take(job);
        QVERIFY2(ran.why.isEmpty() && !ran.dumps.isEmpty(), qPrintable(ran.why));
        for (const Dump &d : ran.dumps) {
            QVERIFY2(d.code == 0, qPrintable(d.err));
            QCOMPARE(d.json.value(QStringLiteral("panel")).toString(), row.panel);
            for (const Near &n : row.near)
                QVERIFY2(qAbs(d.text(n.name).toDouble() - n.value) <= n.tolerance, qPrintable(n.name + QStringLiteral(": ") + d.text(n.name)));
            const QString wrong = mismatch(d, row.exact);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            for (const auto &[name, least] : row.atLeast)
                QVERIFY2(d.text(name).toInt() >= least, qPrintable(name + QStringLiteral(": ") + d.text(name)));
        }
    }

    // Known registers behind socat, two ticks: every text is exact.
    void againstPymodbus_data()
    {
        QTest::addColumn<int>("job");
        for (int i = 0; i < m_exact.size(); ++i)
            QTest::newRow(qPrintable(m_exact[i].first)) << int(m_live.size()) + i;
    }
    void againstPymodbus()
    {
        if (!m_missing.isEmpty())
            QSKIP(qPrintable(m_missing));
        QFETCH(int, job);
        const Exact &row = m_exact[job - int(m_live.size())].second;
        const Ran ran = take(job);
        QVERIFY2(ran.why.isEmpty() && ran.dumps.size() == 1, qPrintable(ran.why));
        const Dump &d = ran.dumps[0];
        QVERIFY2(d.code == 0, qPrintable(d.err));
        QCOMPARE(d.json.value(QStringLiteral("panel")).toString(), row.panel);
        const QString wrong = mismatch(d, row.expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The built-in simulated bus, a given model, and a silent address.
    void builtInBus()
    {
        const Dump d = dump({QStringLiteral("--port"), QStringLiteral("sim"), QStringLiteral("--address"), QStringLiteral("2"),
                             QStringLiteral("--time-scale"), QStringLiteral("0.01"), QStringLiteral("--ticks"), QStringLiteral("3")});
        QVERIFY2(d.code == 0, qPrintable(d.err));
        QCOMPARE(d.json.value(QStringLiteral("panel")).toString(), QStringLiteral("frmAc14"));
        QCOMPARE(d.text(QStringLiteral("LabTX")), QStringLiteral("6"));
        QVERIFY(!d.text(QStringLiteral("Text3(34)")).isEmpty());
        QVERIFY(d.text(QStringLiteral("Text3(35)")).isEmpty()); // no register of its own in the block

        const Dump m = dump({QStringLiteral("--port"), QStringLiteral("sim"), QStringLiteral("--address"), QStringLiteral("1"),
                             QStringLiteral("--model"), QStringLiteral("566079"), QStringLiteral("--voltage"), QStringLiteral("400"),
                             QStringLiteral("--time-scale"), QStringLiteral("0.01")});
        QVERIFY2(m.code == 0, qPrintable(m.err));
        QCOMPARE(m.text(QStringLiteral("Text1")), QStringLiteral("400"));
        QCOMPARE(m.text(QStringLiteral("Text2")), QStringLiteral("0"));
        QVERIFY(qAbs(m.text(QStringLiteral("Text3(0)")).toDouble() - 352) < 0.2);

        const Dump silent = dump({QStringLiteral("--port"), QStringLiteral("sim"), QStringLiteral("--address"), QStringLiteral("99"),
                                  QStringLiteral("--time-scale"), QStringLiteral("0.01")});
        QCOMPARE(silent.code, 1);
        QVERIFY(silent.err.contains(QStringLiteral("地址99")));
        QVERIFY(silent.json.isEmpty());
    }

private:
    // Row `job`'s processes' result. Every row's processes start with the first row that asks,
    // those of both tables together (a run of builtInBus alone starts none).
    Ran take(int job)
    {
        if (!m_ahead) {
            QList<Ahead::Job> jobs;
            for (const auto &row : std::as_const(m_live))
                jobs << [live = row.second] { return runLive(live); };
            if (m_missing.isEmpty())
                for (const auto &row : std::as_const(m_exact))
                    jobs << [registers = row.second.registers] {
                        Ran r;
                        r.dumps << dumpAgainstPymodbus(registers, &r.why);
                        return r;
                    };
            m_ahead = std::make_unique<Ahead>(jobs, 4);
        }
        return m_ahead->take(job);
    }

    LiveRows m_live;
    ExactRows m_exact;
    QString m_missing; // why the pymodbus rows cannot run here
    std::unique_ptr<Ahead> m_ahead;
};

QV_TEST_GUILESS_MAIN(TestDump)
#include "tst_dump.moc"
