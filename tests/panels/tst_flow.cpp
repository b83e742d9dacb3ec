// Every panel from the test action to live readings: the module's registers preset, the window
// opened for its model code, named and captioned, polling at its period with the main window
// disabled; after a few polls the boxes show the decoded texts, in black, the counters count and
// no error is counted; closing enables the main window again. One row per panel (and per
// register layout where a family has several).
#include "highfreqknown.h"
#include "panelhelpers.h"
#include "panels/common/ui.h"
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

using Pairs = QList<std::pair<int, int>>;
using Named = QList<std::pair<QString, QString>>;

// What a row expects of its panel. Control texts are read as PanelRig::text reads them; the
// text "<none>" means the window has no such control.
struct Flow {
    // Model code handed to PanelRig; it selects which panel window opens.
    QString model{};
    // The objectName the opened window must have.
    QString panel{};
    QString caption{};
    // Passed to PanelRig as the voltage and current ranges; many scaled readings below depend on
    // them.
    int voltage = 250; // the range globals the main window leaves
    int current = 5;
    // (register address, value) pairs preset in the module before the window opens; other
    // registers are not set by the row.
    Pairs registers{};
    // (control name, text) pairs that must all hold after polling.
    Named expected{};
    // The poll counter the test waits on and the count it waits for; no counter: the window has
    // the status label instead of counters, and the test waits for the expected texts.
    QString counter{};
    // With a counter, flow() waits until its text reaches this count; the default is three.
    int count = 3;
    // Poll period in milliseconds that pollInterval() must report.
    int interval = 200;
    QStringList black{};    // controls whose text is black
    QStringList filled{};   // controls that show some text
    QStringList ticked{};   // options and check boxes that are on
    QStringList unticked{}; // ... and off
    QStringList enabled{};  // buttons the reading mode leaves enabled
    QStringList disabled{}; // ... and disabled
    QList<std::pair<QString, int>> alsoCounted{}; // further counters and the least count each shows
    int boxes = 0;   // when set, Text3(0) .. Text3(boxes - 1) and no more
    // A null string skips the check; an empty text set on purpose would still be compared.
    QString text4{}; // when set, the display box's text
};

} // namespace

// Lets Flow travel as a QTest data column.
Q_DECLARE_METATYPE(Flow)

namespace {

// "Text3(i)" with its text, for the families whose boxes are one array.
Named boxes(std::initializer_list<std::pair<int, const char *>> list)
{
    Named n;
    // Texts are C strings read as UTF-8 so rows can write non-ASCII captions and code texts
    // literally.
    for (const auto &[i, t] : list)
        n.append({QStringLiteral("Text3(%1)").arg(i), QString::fromUtf8(t)});
    return n;
}

// The same for texts already held as QString, such as the high-frequency table.
Named boxes(const QList<std::pair<int, QString>> &list)
{
    Named n;
    for (const auto &[i, t] : list)
        n.append({QStringLiteral("Text3(%1)").arg(i), t});
    return n;
}

// The Text3 boxes among the expected texts (the families that colour every reading black).
QStringList text3Of(const Named &expected)
{
    QStringList l;
    // Only names starting with "Text3(" count, so labels, combos and other boxes in expected stay
    // out of the colour check.
    for (const auto &[name, text] : expected)
        if (name.startsWith(QLatin1String("Text3(")))
            l << name;
    return l;
}

// Adds one data row that holds the whole Flow under the given name.
void row(const char *name, Flow f) { QTest::newRow(name) << f; }

bool isOn(PanelRig &rig, const QString &name)
{
    // A missing control counts as off, so the unticked check in flow() separately requires the
    // control to exist.
    auto *b = rig.p->find<ui::AbstractButton>(name);
    return b && b->isChecked();
}

} // namespace

// Data-driven: flow_data() builds one Flow per panel and register layout, and flow() runs each.
class TestFlow : public QObject {
    Q_OBJECT
private slots:
    void flow_data();
    void flow();
};

void TestFlow::flow_data()
{
    // One column holds the whole expectation, so every Flow field has a default and a row sets
    // only what it checks.
    QTest::addColumn<Flow>("row");

    // AC acquisition.
    {
        // Register i feeds Text3(i) on 250 V / 5 A: 8800 / 10000 × 250 = 220, 0x8000 + 5000 drops
        // bit 15 to give 125, current 5000 gives 2.5, and register 6 is a frequency, 5000 / 100 =
        // 50.
        Flow f{.model = "566079", .panel = "frmAc6", .caption = "QV-56609/56607/56601 6路交流采集模块产品测试窗口",
               .registers = {{0, 8800}, {1, 8804}, {2, 0x8000 + 5000}, {3, 5000}, {4, 2500}, {5, 10000}, {6, 5000}},
               .expected = boxes({{0, "220"}, {1, "220.1"}, {2, "125"}, {3, "2.5"}, {4, "1.25"}, {5, "5"}, {6, "50"}}),
               .counter = "Label16"};
        // Every expected Text3 box of this family must be drawn black, so the list comes from
        // expected.
        f.black = text3Of(f.expected);
        row("frmAc6", f);
    }
    {
        // Boxes run one ahead of registers, Text3(i + 1) for register i; 0x8309 drops bit 15 to
        // 0x309, 777, unscaled; the signed block starts at 0x24 and feeds Text3(22), so 0xFFFB
        // there shows -5.0000.
        Flow f{.model = "569519", .panel = "frmAc14", .caption = "QV-56951 14路产品测试窗口",
               .registers = {{0, 1234}, {7, 250}, {13, 0x8309}, {14, 5001}, {20, 4999}, {0x24, 0xFFFB}, {0x2B, 100}},
               .expected = boxes({{1, "1234"}, {8, "250"}, {14, "777"}, {15, "50.01"}, {21, "49.99"}, {22, "-5.0000"},
                                  {29, "+100.0000"},
                                  // the fourteenth signed value lies beyond the 13 registers its
                                  // block reads: blank, never the first block's register 13
                                  // (0x8309) shown as a reading
                                  {35, ""}}),
               .counter = "LabTX"};
        f.black = text3Of(f.expected);
        row("frmAc14", f);
    }
    {
        // Text3(0) holds a fixed instruction text, not a reading; 4000 / 10000 × 250 gives 100 in
        // Text3(1), current 4000 gives 2 in Text3(9), and the block at 0x23C divides by 100 into
        // Text3(33) onward.
        Flow f{.model = "56907A", .panel = "frmAc16A", .caption = "QV-56907A 16路交流产品测试窗口",
               .registers = {{0, 4000}, {8, 4000}, {15, 10000}, {24, 4998}, {26, 5002}, {0x23C, 123}, {0x23C + 15, 7}},
               .expected = boxes({{0, "根据产品标签在量程框中输入实际量程值"}, {1, "100"}, {9, "2"}, {16, "5"}, {25, "49.98"},
                                  {27, "50.02"}, {33, "1.23"}, {48, "0.07"}}),
               .counter = "LabTX"};
        f.black = text3Of(f.expected);
        row("frmAc16A", f);
    }
    {
        // Register 0 shows its raw 10000 in Text3(1) with no scaling; 0x8000 + 20 still drops bit
        // 15 and shows 20.
        Flow f{.model = "569079", .panel = "frmAc24", .caption = "QV-56751 12路/24路产品测试窗口",
               .registers = {{0, 10000}, {11, 3}, {12, 0x8000 + 20}, {23, 1}},
               .expected = boxes({{1, "10000"}, {12, "3"}, {13, "20"}, {24, "1"}}), .counter = "LabTX"};
        f.black = text3Of(f.expected);
        row("frmAc24", f);
    }
    {
        // The block at 0x23C divides by 100: 250 shows 2.5 in Text3(33), and its register 23,
        // value 99, shows 0.99 in Text3(56).
        Flow f{.model = "56759H", .panel = "frmAc24H", .caption = "QV-56759H/56757H/56759H 12路/24路交流产品测试窗口",
               .registers = {{0, 500}, {23, 600}, {24, 5000}, {27, 6000}, {28, 1}, {31, 2}, {0x23C, 250}, {0x23C + 23, 99}},
               .expected = boxes({{1, "500"}, {24, "600"}, {25, "50"}, {28, "60"}, {29, "1"}, {32, "2"}, {33, "2.5"}, {56, "0.99"}}),
               .counter = "LabTX"};
        f.black = text3Of(f.expected);
        row("frmAc24H", f);
    }

    // AC acquisition with alarms and relays: the status label instead of counters, no clock; the
    // measurements drop bit 15 and carry no sign, the settings are read back.
    row("frmAlarm6",
        {.model = "566021", .panel = "frmAlarm6", .caption = "QV-56602 6路采集报警控制模块测试-Velmora测试软件", .voltage = 400,
         .registers = {{0, 5001}, {1, 0x8000 + 5000}, {2, 10000}, {8, 100}, {14, 0xD8F0}, {20, 0xFF9C}, {0x1A, 0x8001}, {0x1B, 0x86A0},
                       {0x48, 0}, {0x49, 5}, {0x0139, 110}},
         .expected = {{"Text10", "400"}, {"Text11", "5"}, {"Text1(0)", "400"}, {"Text3(0)", "50.01"}, {"Text3(1)", "200.0000"},
                      {"Text3(2)", "5.0000"}, {"Text3(8)", "20.0000"}, {"Text3(14)", "2.2768"}, {"Text3(20)", "6533.6000"},
                      {"Text3(26)", "100.0000"}, {"Text3(49)", "0.0050"}, {"Text3(50)", "10"}, {"Text3(56)", "110"}, {"Text3(57)", "0"},
                      {"Text3(64)", "90"}, {"Text3(71)", "10"}, {"Text12", "1"}, {"Text13", "10"}, {"Label3(5)", "通讯正常!"},
                      {"Text8", "1"}, {"Text9", "24"}},
         .filled = {"Text3(77)"}});
    // Bit 15 is dropped here too, so 0x8001 reads 1.0000; register 0x0064 onward feeds Text3(24),
    // and text4 is compared whole, trailing space included.
    row("frmAlarm24",
        {.model = "H56750", .panel = "frmAlarm24", .caption = "QV-56750/56758/57758/57750 24路采集报警控制模块测试-Velmora测试软件",
         .voltage = 400, .registers = {{0, 5000}, {23, 0x8001}, {0x0064, 40}, {0x007C + 23, 4}, {0x0094, 7}},
         .expected = {{"Text1(0)", "10000"}, {"Text3(0)", "5000.0000"}, {"Text3(23)", "1.0000"}, {"Text3(24)", "40"}, {"Text3(25)", "90"},
                      {"Text3(71)", "4"}, {"Text3(72)", "7"}, {"Txtbjys", "2"}, {"Text1(1)", "40"}, {"Label3(5)", "通讯正常!"}},
         .filled = {"Text3(95)"}, .text4 = "继电器状态代码:1-8路0 9-16路0 17-24路0 "});

    // AC with power and energy, both ranges at 100: a power register 0xFF9C is -100, a factor
    // 0x2710 +1, 0xD8F0 -1, an energy pair 0x0001 0x86A0 100 kWh; energies keep all 32 bits.
    row("frmAc8", {.model = "56621H", .panel = "frmAc8", .caption = "QV-56621 8路交流产品测试窗口", .voltage = 100, .current = 100,
                   .registers = {{0, 8800}, {4, 0x8000 + 2500}, {9, 4999}, {10, 0xFF9C}, {15, 0x0064}, {16, 0x2710}, {21, 0xD8F0},
                                 {27, 0x8000}, {0x1C, 1}, {0x1D, 0x86A0}, {0x32, 0x8000}, {0x33, 0}},
                   .expected = boxes({{1, "88"}, {5, "25"}, {10, "49.99"}, {11, "-100.0000"}, {16, "+100.0000"}, {19, "+1.0000"},
                                      {24, "-1.0000"}, {32, "-32768.0000"}, {35, "100.0000"}, {48, "2147483.6480"}}),
                   .counter = "LabTX"});
    // Boxes run one ahead of registers; the pair 0x2B, 0x2C is 0x000186A0, 100000, shown over 1000
    // as 100.0000, and the pair 0x49, 0x4A, value 1, shows 0.0010.
    row("frmAc16", {.model = "569099", .panel = "frmAc16", .caption = "QV-56901 16路交流产品测试窗口", .voltage = 100, .current = 100,
                    .registers = {{0, 5000}, {15, 10000}, {18, 5000}, {19, 0xFF9C}, {34, 0xD8F0}, {42, 1}, {0x2B, 1}, {0x2C, 0x86A0},
                                  {0x49, 0}, {0x4A, 1}},
                    .expected = boxes({{1, "50"}, {16, "100"}, {19, "50"}, {20, "-100.0000"}, {35, "-1.0000"}, {43, "+1.0000"},
                                       {44, "100.0000"}, {59, "0.0010"}}),
                    .counter = "LabTX"});
    // Registers 15 and 16 share a scale of 3 per count: 100 gives +300.0000, and 0xFFFF, -1, gives
    // -3.0000; register 25's 7 shows over 1000 as 0.0070.
    row("frmAc6Harmonic",
        {.model = "566091", .panel = "frmAc6Harmonic", .caption = "56601H 6路谐波型产品测试窗口", .voltage = 100, .current = 100,
         .registers = {{0, 5000}, {5, 2500}, {6, 5001}, {9, 0xFF9C}, {14, 0x2710}, {15, 100}, {16, 0xFFFF}, {17, 0xD8F0}, {18, 1},
                       {19, 0x86A0}, {25, 7}, {26, 10}, {31, 20}, {36, 0}, {37, 1000}},
         .expected = boxes({{0, "50"}, {5, "25"}, {6, "50.01"}, {9, "-100.0000"}, {14, "+1.0000"}, {15, "+300.0000"}, {16, "-3.0000"},
                            {17, "-1.0000"}, {18, "100.0000"}, {21, "0.0070"}, {22, "+10.0000"}, {27, "+20.0000"}, {30, "1.0000"}}),
         .counter = "Label16"});

    // Power.
    const auto power = [](const char *name, Flow f) {
        // Every power family colours all its expected Text3 boxes black.
        f.black = text3Of(f.expected);
        row(name, f);
    };
    // This window scales with 220 and 30: full scale 10000 gives 220, half-scale current gives 15,
    // and 0xFF38, -200, gives -200 × 220 × 30 / 10000 = -132; the energy pair 0x8001 0x0000 loses
    // bit 31 and shows 120.1493.
    power("frmPower1p12",
          {.model = "H56915", .panel = "frmPower1p12", .caption = "QV-56915 12路单相功率产品测试窗口",
           .registers = {{0, 10000}, {1, 5000}, {2, 5000}, {13, 0x8000 + 100}, {14, 0xFF38}, {26, 0x2710}, {38, 0x8001}, {39, 0}},
           .expected = boxes({{0, "220"}, {1, "50"}, {2, "15"}, {13, "0.3"}, {14, "-132.0000"}, {26, "+1.0000"}, {38, "120.1493"}}),
           .counter = "LabTX"});
    // This window uses the 250 V / 5 A ranges: 8800 gives 220, current 5000 gives 2.5, power 10000
    // gives 250 × 5 = +1250.0000, and 0xFFFB, -5, gives -0.0005 with no range.
    power("frmPower1pMulti",
          {.model = "569729", .panel = "frmPower1pMulti", .caption = "QV-56602/56972 多功能6路/12路单相功率产品测试窗口",
           .registers = {{0, 0x8005}, {1, 5000}, {2, 8800}, {3, 5000}, {15, 10000}, {27, 0xFFFB}, {39, 2000}, {51, 0}, {52, 3600}},
           .expected = boxes({{0, "5"}, {1, "50"}, {2, "220"}, {3, "2.5"}, {15, "+1250.0000"}, {27, "-0.0005"}, {39, "+250.0000"},
                              {51, "1.2500"}}),
           .counter = "LabTX"});
    // Register 0 is the frequency here, 4999 / 100 = 49.99, and the power-factor register 37 shows
    // 7071 as +0.7071.
    power("frmPower1p12B",
          {.model = "H56755", .panel = "frmPower1p12B", .caption = "QV-56755 12路单相功率产品测试窗口",
           .registers = {{0, 4999}, {1, 10000}, {13, 5000}, {25, 1000}, {37, 7071}, {49, 0}, {50, 36000}},
           .expected = boxes({{0, "49.99"}, {1, "250"}, {13, "16"}, {25, "+800.0000"}, {37, "+0.7071"}, {49, "80.0000"}}),
           .counter = "LabTX"});
    // Polls every 100 ms; 0xFFFF, -1, shows -0.1250, one ten-thousandth of 250 × 5, and the energy
    // pairs give 7200 × 1250 / 3600000 = 2.5 and 14400 likewise 5.
    power("frmPower1p7",
          {.model = "566359", .panel = "frmPower1p7", .caption = "QV-56635 7路单相功率产品测试窗口",
           .registers = {{0, 8800}, {7, 5000}, {14, 50000}, {15, 10000}, {22, 5000}, {29, 0xFFFF}, {36, 0}, {37, 7200}, {50, 0},
                         {51, 14400}},
           .expected = boxes({{1, "220"}, {8, "2.5"}, {15, "500"}, {16, "+1250.0000"}, {23, "+0.5000"}, {30, "-0.1250"}, {37, "2.5000"},
                              {44, "5.0000"}}),
           .counter = "LabTX", .interval = 100});
    // Counts on Label16; full scale 10000 shows 400 in Text3(0), and 0x0FA0, 4000, shows
    // +8000.0000.
    power("frmPower3pLine",
          {.model = "561915", .panel = "frmPower3pLine", .caption = "5619产品测试窗口",
           .registers = {{0, 10000}, {3, 5000}, {9, 7071}, {12, 0x0FA0}, {15, 0x1388}, {16, 0}, {17, 3600}},
           .expected = boxes({{0, "400"}, {3, "25"}, {9, "+0.7071"}, {12, "+8000.0000"}, {15, "50"}, {16, "20.0000"}}),
           .counter = "Label16"});
    power("frmPower3pPerPhase",
          {.model = "566017", .panel = "frmPower3pPerPhase", .caption = "56615产品测试窗口",
           .registers = {{6, 5000}, {13, 0x2710}, {24, 100}, {30, 0}, {31, 3600}},
           .expected = boxes({{6, "50"}, {13, "+3750.0000"}, {20, "+12.5000"}, {23, "1.2500"}}), .counter = "Label16"});
    // A second row for frmPower3pRelay that checks only readings; the row further down covers its
    // relay parameters.
    power("frmPower3pRelay readings",
          {.model = "565999", .panel = "frmPower3pRelay", .caption = "5659产品测试窗口", .registers = {{0, 8800}, {12, 1000}, {15, 5000}},
           .expected = boxes({{0, "220"}, {12, "+375.0000"}, {15, "50"}}), .counter = "Label16"});
    // Boxes follow registers up to 33, then part from them: register 65 feeds Text3(49) and
    // register 77 feeds Text3(61), where 5000 shows as the factor +0.5000.
    power("frmPower3pLoop",
          {.model = "563729", .panel = "frmPower3pLoop", .caption = "QV-56355/56375   2路/4回路三相功率产品测试窗口",
           .registers = {{2, 8800}, {17, 1000}, {33, 0}, {34, 3600}, {65, 1000}, {77, 5000}},
           .expected = boxes({{2, "220"}, {17, "+375.0000"}, {33, "1.2500"}, {49, "+125.0000"}, {61, "+0.5000"}}),
           .counter = "LabTX"});
    power("frmPower3pLoop4",
          {.model = "565959", .panel = "frmPower3pLoop4", .caption = "QV-56595 4回路三相组合功率采集器测试窗口",
           .registers = {{0, 5000}, {1, 8800}, {24, 1000}, {28, 0}, {29, 3600}, {36, 1000}, {48, 5000}},
           .expected = boxes({{0, "5000"}, {1, "2.5"}, {2, "220"}, {25, "+375.0000"}, {29, "1.2500"}, {33, "+125.0000"}, {45, "50"}}),
           .counter = "LabTX"});

    // Twelve-channel power in several requests a tick, every 300 ms: Labtx1 counts the first
    // request, LabTX the second.
    row("frmPower1p12A 56975A",
        {.model = "56975A", .panel = "frmPower1p12A", .caption = "QV-56975A 12路单相功率产品测试窗口", .current = 10,
         .registers = {{0, 5000}, {1, 8800}, {2, 5000}, {14, 0xFF38}, {26, 0x2710}, {38, 0x8001}, {39, 0}, {62, 0}, {63, 1000},
                       {110, 0}, {111, 2500}, {134, 1000}, {146, 0x8000 + 10}, {158, 5000}, {161, 10000}},
         .expected = boxes({{0, "50"}, {1, "220"}, {2, "5"}, {14, "-50.0000"}, {26, "+1.0000"}, {38, "65.5360"}, {50, "1.0000"},
                            {74, "2.5000"}, {86, "+250.0000"}, {98, "-8189.5000"}, {110, "5"}, {113, "10"}}),
         .counter = "LabTX", .interval = 300, .alsoCounted = {{"Labtx1", 3}}, .boxes = 114});
    // Same window under another model code, with the same caption; 4990 / 100 drops its trailing
    // zero and shows 49.9.
    row("frmPower1p12A 56915A",
        {.model = "56915A", .panel = "frmPower1p12A", .caption = "QV-56975A 12路单相功率产品测试窗口", .current = 10,
         .registers = {{0, 8800}, {1, 4990}}, .expected = boxes({{0, "49.9"}, {1, "220"}}), .counter = "LabTX", .interval = 300,
         .alsoCounted = {{"Labtx1", 3}}, .boxes = 114});
    // Register 0's 1 shows a code text, not a number; the two-place boxes show 0xFF38, -200, as
    // -2.00 and 4500 as +45.00.
    row("frmPower1p12C",
        {.model = "56355A", .panel = "frmPower1p12C", .caption = "QV-56355A 12路单相功率产品测试窗口", .current = 10,
         .registers = {{0, 1}, {1, 5000}, {2, 8800}, {5, 5000}, {17, 0x8000 + 1000}, {25, 7071}, {29, 2000}, {33, 0}, {34, 1500},
                       {65, 1000}, {77, 0xFFFB}, {89, 100}, {101, 0xFF38}, {104, 0}, {105, 2000}, {200, 100}, {201, 0xFF38}, {256, 0xFF38},
                       {270, 4500}},
         .expected = boxes({{0, "正序"}, {1, "50"}, {2, "220"}, {5, "5"}, {17, "750"}, {25, "0.7071"}, {29, "1500"}, {33, "1.5000"},
                            {49, "+250.0000"}, {61, "-0.0005"}, {73, "+25.0000"}, {85, "-5.0000"}, {88, "2.0000"}, {136, "+2.5000"},
                            {137, "-0.2000"}, {141, "-2.00"}, {155, "+45.00"}}),
         .counter = "LabTX", .interval = 300, .alsoCounted = {{"Labtx1", 3}}, .boxes = 156});

    // Power with relay and alarm parameters: the measurement block, the energies, the alarm block
    // (current 50 % below the lower threshold of 1200 %: the module's alarm closes the relay), and
    // the extra requests of frmPower3pRelay.
    row("frmPower1pRelay",
        {.model = "569996", .panel = "frmPower1pRelay", .caption = "QV-5671/5699/5697产品测试窗口",
         .registers = {{0, 8800}, {1, 5000}, {2, 0xFF38}, {3, 1000}, {4, 7071}, {5, 0xC350}, {6, 0x8001}, {7, 0}, {12, 0}, {13, 7200},
                       {14, 4400}, {17, 0xFFFF}, {300, 2}, {301, 1200}, {302, 0x8050}, {305, 7}},
         .expected = {{"Text3(0)", "220"}, {"Text3(1)", "2.5"}, {"Text3(2)", "-25.0000"}, {"Text3(3)", "+125.0000"},
                      {"Text3(4)", "+0.7071"}, {"Text3(5)", "500"}, {"Text3(6)", "22.7556"}, {"Text3(9)", "2.5000"},
                      {"Text3(10)", "+550.0000"}, {"Text3(13)", "-0.1250"}, {"Text7(0)", "2"}, {"Text7(1)", "1200"}, {"Text7(2)", "80"},
                      {"Text7(3)", "1"}, {"Text7(4)", "1"}, {"Text7(5)", "7"}},
         .counter = "Label16"});
    // Registers from 300 feed the Text7 parameters, so Text7(0) and Text7(3) show the preset 3 and
    // 2; register 47's 501 is a frequency in tenths, 50.1.
    row("frmPower3pRelay",
        {.model = "565999", .panel = "frmPower3pRelay", .caption = "5659产品测试窗口",
         .registers = {{0, 8800}, {31, 10000}, {32, 0x8000 + 5000}, {33, 0}, {47, 501}, {300, 3}, {303, 2}},
         .expected = {{"Text3(0)", "220"}, {"Text3(20)", "250"}, {"Text3(21)", "125"}, {"Text3(22)", "0"}, {"Text3(23)", "50.1"},
                      {"Text7(0)", "3"}, {"Text7(3)", "2"}, {"Text7(1)", "10"}},
         .counter = "Label16"});

    // Three-phase electrical safety.
    row("frmSafety3p",
        {.model = "565795", .panel = "frmSafety3p", .caption = "QV-5657 三相用电安全产品测试窗口",
         .registers = {{0, 8800}, {12, 1000}, {15, 5000}, {16, 0x8001}, {17, 0}, {24, 0xFF38}, {31, 40}, {38, 0xFF9C}, {41, 0x33},
                       {47, 15200}, {59, 500}},
         .expected = {{"Text1", "250"}, {"Text3(0)", "220"}, {"Text3(12)", "+375.0000"}, {"Text3(15)", "50"}, {"Text3(16)", "65.5360"},
                      {"TxtP(0)", "-25.0000"}, {"TxtP(7)", "0.02"}, {"TxtP(14)", "-10"}, {"TxtP(17)", "三相三线"}, {"TxtP(23)", "380"},
                      {"TxtP(26)", "50"}, {"LabP(17)", "接线:"}, {"LabP(26)", "频率2:"}},
         .counter = "Label16"});
    // The same window on model 5657B5: the fourth temperature takes TxtP(17) and LabP(17), so the
    // wiring and phase-order rows move down by one; 0x00FA, 250, shows 25.
    row("frmSafety3p fourth temperature",
        {.model = "5657B5", .panel = "frmSafety3p", .caption = "QV-5657 三相用电安全产品测试窗口",
         .registers = {{41, 0x00FA}, {42, 0x33}, {43, 1}, {44, 100}, {45, 200}, {46, 0x8005}},
         .expected = {{"Text1", "250"}, {"TxtP(17)", "25"}, {"TxtP(18)", "三相三线"}, {"TxtP(19)", "错序"}, {"TxtP(20)", "2.5"},
                      {"TxtP(21)", "0.1"}, {"TxtP(22)", "5"}, {"LabP(17)", "温度4:"}, {"LabP(18)", "接线方式:"}, {"LabP(19)", "相序:"},
                      {"LabP(20)", "电压矢量和:"}, {"LabP(21)", "电流矢量和:"}, {"LabP(22)", "开关量:"}},
         .counter = "Label16"});
    // 0xFFFF at register 41 shows -0.1 as a signed tenth, while 65535 at register 64 stays
    // unsigned and shows 65.535.
    row("frmSafety3pWireless",
        {.model = "065785", .panel = "frmSafety3pWireless", .caption = "QV-0657 无线多功能三相用电安全产品测试窗口",
         .registers = {{16, 0}, {17, 3600}, {20, 0}, {21, 3600}, {41, 0xFFFF}, {42, 3}, {43, 0x34}, {44, 0}, {59, 4000}, {64, 65535},
                       {65, 10000}, {68, 12345}},
         .expected = {{"Text1", "250"}, {"Text3(16)", "1.2500"}, {"Text3(18)", "3.6000"}, {"TxtP(17)", "-0.1"}, {"TxtP(18)", "3"},
                      {"TxtP(19)", "三相四线"}, {"TxtP(20)", "正序"}, {"TxtP(26)", "4"}, {"TxtP(31)", "65.535"}, {"TxtP(32)", "100"},
                      {"TxtP(35)", "123.45"}, {"LabP(19)", "输入接线方式:"}, {"LabP(35)", "电阻值4:"}},
         .counter = "Label16"});

    // DC acquisition and DC power: `count` is two ticks' worth of good reads.
    const auto dc = [](const char *name, Flow f) {
        // Every DC family colours all its expected Text3 boxes black.
        f.black = text3Of(f.expected);
        row(name, f);
    };
    // Six reads a tick. On 250 V, 0xFFFF is -1, giving -1 / 10000 × 250 = -0.0250, and 0x8000
    // gives -819.2000; current boxes from 0x110 use 20 A, so 5000 gives +10.0000.
    dc("frmDc32", {.model = "591799", .panel = "frmDc32", .caption = "QV-57179/57177/57171 32路直流产品测试－Velmora", .current = 20,
                   .registers = {{0x100, 0xFFFF}, {0x101, 0x8000}, {0x102, 0x7FFF}, {0x108, 4000}, {0x110, 5000}, {0x11F, 10000}},
                   .expected = {{"Text3(0)", "-0.0250"}, {"Text3(1)", "-819.2000"}, {"Text3(2)", "+819.1750"}, {"Text3(8)", "+100.0000"},
                                {"Text3(16)", "+10.0000"}, {"Text3(31)", "+20.0000"}, {"Text1", "250"}, {"Text2", "250"}, {"Text8", "20"},
                                {"Text9", "20"}},
                   .counter = "LabTX", .count = 2 * 6});
    dc("frmDcIso24", {.model = "557599", .panel = "frmDcIso24", .caption = "QV-55759/55757/55751 24路全隔离直流产品测试窗口",
                      .voltage = 100, .current = 20, .registers = {{0, 5000}, {11, 10000}, {12, 0x8000 + 2500}, {23, 1}},
                      .expected = {{"Text3(1)", "50"}, {"Text3(12)", "100"}, {"Text3(13)", "5"}, {"Text3(24)", "0.002"},
                                   {"Text1(0)", "100"}, {"Text1(1)", "20"}},
                      .counter = "LabTX", .count = 2});
    dc("frmDcIso24A", {.model = "55791A", .panel = "frmDcIso24A", .caption = "QV-55767A/55967A/55791A/56757A 24路/10直流全隔离产品测试窗口",
                       .voltage = 200, .current = 5, .registers = {{0, 6000}, {1, 4000}, {20, 10000}},
                       .expected = {{"Text3(1)", "120"}, {"Text3(2)", "2"}, {"Text3(21)", "5"}}, .counter = "LabTX", .count = 2});
    // The 5 V range needs five places: 0xFFFF, -1, × 5 / 10000 is -0.00005; the 32-bit pairs at
    // 0x2000 read signed, so 0xFFFFFFFE shows -2.
    dc("frmDcIso12", {.model = "559719", .panel = "frmDcIso12", .caption = "QV-5597 12路全隔离直流产品测试窗口", .voltage = 5,
                      .current = 5,
                      .registers = {{0x36, 0xFFFF}, {0x3C, 20000}, {0, 4000}, {11, 0x8000 + 10000}, {0x2000, 0xFFFF}, {0x2001, 0xFFFE},
                                    {0x2002, 0}, {0x2003, 1234}},
                      .expected = {{"Text3(0)", "-0.00005"}, {"Text3(6)", "+1.00000"}, {"Text3(12)", "2"}, {"Text3(23)", "5"},
                                   {"Text3(24)", "-2"}, {"Text3(25)", "1234"}},
                      .counter = "Labtx1", .count = 2 * 3, .interval = 100});
    // The pair at 0x40, 0xFFFFFFFF, shows -0.00001, and 0x00010000 at 0x42 shows 0.65536, both
    // over 100000.
    dc("frmDc16", {.model = "559076", .panel = "frmDc16", .caption = "QV-5590 16路直流产品测试窗口", .voltage = 5, .current = 60,
                   .registers = {{0, 30000}, {8, 30000}, {0x10, 0x8000 + 100}, {0x20, 4}, {0x21, 0x93E0}, {0x30, 0}, {0x31, 30000},
                                 {0x40, 0xFFFF}, {0x41, 0xFFFF}, {0x42, 0x0001}, {0x43, 0}, {0xD7, 4}, {0xE6, 8}},
                   .expected = {{"Text3(0)", "3.0000"}, {"Text3(8)", "30.0000"}, {"Text3(16)", "0.0100"}, {"Text3(32)", "3"},
                                {"Text3(40)", "3"}, {"Text3(48)", "-0.00001"}, {"Text3(49)", "0.65536"}, {"Text5(0)", "4"},
                                {"Text5(15)", "8"}},
                   .counter = "Labtx1", .count = 2 * 4, .interval = 300});
    // The settings read back from 0xE4 to 0xE6 and 0xEE, 0xEF choose the combo entries and Texta;
    // each combo shows its value first.
    dc("frmDcIso12A", {.model = "159793", .panel = "frmDcIso12A", .caption = "QV-1597 12路全隔离直流产品测试窗口", .voltage = 5,
                       .current = 5,
                       .registers = {{0, 0xFFFF}, {0x0C, 6000}, {0x18, 1}, {0x24, 1000}, {0x30, 8000}, {0xB0, 4}, {0xB1, 0x93E0},
                                     {0xB2, 0xFFFF}, {0xB3, 0xFFFF}, {0xE8, 3}, {0xE4, 1}, {0xE5, 7}, {0xE6, 0}, {0xEE, 20}, {0xEF, 7}},
                       .expected = {{"Text3(0)", "-0.0005"}, {"Text3(12)", "3"}, {"Text3(24)", "+0.0005"}, {"Text3(36)", "50"},
                                    {"Text3(48)", "4"}, {"Text3(60)", "3"}, {"Text3(61)", "-0.00001"}, {"Text5", "3"},
                                    {"Combo1", "1 上传"}, {"Combo2", "7"}, {"Combo3", "0 自动上传"}, {"Texta", "20"},
                                    {"Combo4", "7 60Hz"}},
                       .counter = "Labtx1", .count = 2 * 12, .interval = 300});
    // The energy pair 12, 13 is 65536, and 65536 × 250 × 10 / 3600000 rounds to 45.5111.
    dc("frmDcPower4", {.model = "556559", .panel = "frmDcPower4", .caption = "QV-55655/55659/55657 4路单相直流功率产品测试－Velmora",
                       .current = 10, .registers = {{0, 8000}, {4, 5000}, {8, 4000}, {12, 1}, {13, 0}, {0x38, 4000}},
                       .expected = {{"Text3(0)", "+200.0000"}, {"Text3(4)", "+5.0000"}, {"Text3(8)", "+1000.0000"},
                                    {"Text3(12)", "45.5111"}, {"Text3(20)", "+100.0000"}, {"Text1", "250"}, {"Text2", "10"}},
                       .counter = "LabTX", .count = 2 * 2});
    // Same energy scaling: the pair 38, 39, 65536, also shows 45.5111.
    dc("frmDcPower8", {.model = "556299", .panel = "frmDcPower8", .caption = "QV-55625/55629/55627 8路单相直流功率产品测试－Velmora",
                       .current = 10, .registers = {{7, 4000}, {15, 5000}, {23, 2500}, {38, 1}, {39, 0}},
                       .expected = {{"Text3(7)", "+100.0000"}, {"Text3(15)", "+5.0000"}, {"Text3(23)", "+625.0000"},
                                    {"Text3(31)", "45.5111"}},
                       .counter = "LabTX", .count = 2});
    // A counter is set, so flow() expects a running clock and counts on Label16; 0xFFFF, -1, shows
    // -0.0250 on 250 V.
    dc("frmDcPower3Signed", {.model = "556019", .panel = "frmDcPower3Signed", .caption = "55601产品测试窗口",
                             .registers = {{0, 8000}, {9, 0xFFFF}, {18, 5000}, {19, 7071}},
                             .expected = {{"Text3(0)", "200"}, {"Text3(9)", "-0.0250"}, {"Text3(18)", "50"}, {"Text3(19)", "+0.7071"},
                                          {"Text2", "5"}},
                             .counter = "Label16", .count = 2});
    // Voltage range 500: 8000 / 10000 × 500 gives +400.0000; registers 0x12C and 0x130 feed
    // Text7(0) and Text7(4).
    dc("frmDcPower1Relay", {.model = "VLMA", .panel = "frmDcPower1Relay", .caption = "5771/5799/5797产品测试窗口", .voltage = 500,
                            .current = 20, .registers = {{0, 8000}, {1, 5000}, {0x12C, 8}, {0x130, 200}},
                            .expected = {{"Text3(1)", "+400.0000"}, {"Text3(2)", "+10.0000"}, {"Text7(0)", "8"}, {"Text7(4)", "200"}},
                            .counter = "LabTX", .count = 2});
    // The caption must be empty. Full scale here is 50000: 25000 gives +100.0000 on 200 V and
    // +10.0000 on 20 A.
    dc("frmDcPower1RelayH", {.model = "5799H9", .panel = "frmDcPower1RelayH", .caption = "", .voltage = 200, .current = 20,
                             .registers = {{0, 25000}, {1, 25000}, {0x12F, 3}},
                             .expected = {{"Text3(1)", "+100.0000"}, {"Text3(2)", "+10.0000"}, {"Text7(3)", "3"}},
                             .counter = "LabTX", .count = 2});

    // Temperature and resistance: Text3(1) black, the options' captions, the type counter.
    const auto temperature = [](const char *name, Flow f) {
        // Every temperature and resistance window shares these option captions and a type-error
        // label of 0.
        f.expected += Named{{"Option2", "开始读数,停止设置"}, {"Option1", "停止读数,开始设置"}, {"Laberr_type", "0"}};
        f.counter = QStringLiteral("LabTX");
        f.count = 4;
        // Only the first box is checked for colour in these families.
        f.black = QStringList{"Text3(1)"};
        row(name, f);
    };
    // Sign-magnitude tenths: 0x00FD is +25.3 and 0x80FD is -25.3; 0x7FFF and 0x8000 show the two
    // code texts; register 0x81's 2 ticks Opt_spd(2).
    temperature("frmThermocouple",
                {.model = "QW62TC", .panel = "frmThermocouple", .caption = "8路/16路热电偶温度采集模块产品测试窗口",
                 .registers = {{0, 0x00FD}, {1, 0x80FD}, {2, 0x7FFF}, {3, 0x8000}, {4, 0}, {15, 1000}, {0x40, 0x80F5}, {0x81, 2},
                               {0x200, 3}, {0x201, 8}},
                 .expected = {{"Text3(1)", "+25.3"}, {"Text3(2)", "-25.3"}, {"Text3(3)", "断线"}, {"Text3(4)", "故障"}, {"Text3(5)", "+0"},
                              {"Text3(16)", "+100"}, {"Text3(17)", "24.5"}, {"TXT_type(0)", "J"}, {"TXT_type(1)", "T"},
                              {"TXT_type(2)", "K"}, {"Label4", "读取成功"}, {"Lab_speed", "速度读取成功"}},
                 .ticked = {"Opt_spd(2)"}});
    // Two's complement here: 0xFF03 is -253, shown as -25.3000; register 0x81 is 3 and ticks
    // Opt_spd(3).
    temperature("frmThermocoupleI",
                {.model = "QW62TI", .panel = "frmThermocoupleI", .caption = "8路/16路热电偶温度采集模块产品测试窗口",
                 .registers = {{0, 0xFF03}, {1, 0x00FD}, {2, 0x7FFF}, {3, 0x8000}, {0x2120, 0xFF0B}, {0x81, 3}},
                 .expected = {{"Text3(1)", "-25.3000"}, {"Text3(2)", "+25.3000"}, {"Text3(3)", "断线"}, {"Text3(4)", "故障"},
                              {"Text3(17)", "-24.5000"}, {"checkoutsendtxt", "1"}, {"Command4", "输出规格读出"}, {"Comd2", "输出规格设置"}},
                 .ticked = {"Opt_spd(3)"}});
    // Text3(17) must not exist in this window; type value 5 at 0x203 shows two spaces.
    temperature("frmRtd", {.model = "QW90PT", .panel = "frmRtd", .caption = "8路/16路热电阻温度采集模块产品测试窗口",
                           .registers = {{0, 0x00FD}, {7, 0x8001}, {0x200, 0}, {0x201, 1}, {0x202, 2}, {0x203, 5}, {0x81, 0}},
                           .expected = {{"Text3(1)", "+25.3"}, {"Text3(8)", "-0.1"}, {"Text3(17)", "<none>"}, {"TXT_type(0)", "PT100"},
                                        {"TXT_type(1)", "Cu100"}, {"TXT_type(2)", "Cu50"}, {"TXT_type(3)", "  "},
                                        {"Command4", "传感器类型读取"}},
                           .ticked = {"Opt_spd(0)"}});
    // The pair 0x0001 0x86A0 is 100000, over 100 that is 1000; the all-ones pair shows its code
    // text, and 0xFFFFFF9C, -100, shows -1.
    temperature("frmResistance",
                {.model = "QW90R", .panel = "frmResistance", .caption = "8路/16路电阻值采集模块产品测试窗口",
                 .registers = {{0, 0x0001}, {1, 0x86A0}, {2, 0xFFFF}, {3, 0xFFFF}, {4, 0xFFFF}, {5, 0xFF9C}, {30, 0}, {31, 12345},
                               {0x85, 6}, {0x81, 1}},
                 .expected = {{"Text3(1)", "1000"}, {"Text3(2)", "超量程或断线"}, {"Text3(3)", "-1"}, {"Text3(16)", "123.45"},
                              {"TXT_type(0)", "0"}, {"Label4", "读取成功"}, {"Command4", "电阻量程规格读出"}, {"Comd2", "电阻量程设置"}},
                 .ticked = {"OptR6", "Opt_spd(1)"}});
    // Register 0x81's 2 ticks Opt_spd(2), and 0x2E1's 0xFE8E, -370, shows -0.37 in Txt3(2).
    temperature("frmResistanceB",
                {.model = "QW65RI", .panel = "frmResistanceB", .caption = "新 8路/16路电阻值采集模块产品测试窗口",
                 .registers = {{0, 0x0001}, {1, 0x86A0}, {2, 0x7FFF}, {3, 0xFFFF}, {4, 0xFFFF}, {5, 0xFFFF}, {6, 0x8000}, {7, 100},
                               {0x2E0, 200}, {0x2E1, 0xFE8E}, {0x200, 206}, {0x201, 0x8009}, {0x89, 1}, {0x85, 1}, {0x81, 2}},
                 .expected = {{"Text3(1)", "1000"}, {"Text3(2)", "断线"}, {"Text3(3)", "断线"}, {"Text3(4)", "1"}, {"Txt3(1)", "0.2"},
                              {"Txt3(2)", "-0.37"}, {"TXT_type(0)", "206"}, {"TXT_type(1)", "9"}, {"Lab_gd", "共点读取成功"},
                              {"Label17", "分段读取成功"}, {"Lab_speed", "速度读取成功"}, {"Command9", "清零"}, {"Text5", "1"}},
                 .ticked = {"Opt_gd(1)", "Opt_gd(2)", "Opt_spd(2)"}});

    // Analog output: neither option chosen at load, the calibration commands off.
    row("frmAnalogOut10",
        {.model = "H87969", .panel = "frmAnalogOut10", .caption = "QV-87969/87967/87961/87965 10路DA输出模块测试软件－Velmora",
         .registers = {{0x0000, 1234}, {0x0009, 0x8000 + 20}, {0x0028, 5004}, {0x0031, 4990}},
         .expected = boxes({{0, "1234"}, {1, "2000"}, {9, "20"}, {10, "0000"}, {11, "5004"}, {20, "4990"}})
             + Named{{"Option2", "开始读数,停止设置"}, {"LabERR1", "0"}},
         .counter = "LabTX", .count = 2, .unticked = {"Option1", "Option2"},
         .enabled = {"Command11", "Command12", "Comd2", "Comd3", "Comd13"}, .disabled = {"Command4", "Command5", "Command7"}});

    // High frequency: eleven reads a tick, two ticks; the settings combos read back.
    {
        // Eleven reads a tick over two ticks give the count of 22.
        Flow f{.model = "156299", .panel = "frmHighFreq8", .caption = "QV-15627/15629/15621 8路高频采集器产品测试－Velmora",
               .registers = kHighFreqRegisters,
               .expected = boxes(kHighFreqTexts)
                   + Named{{"Text1", "250"}, {"Combo1", "5"}, {"Combo2", "时间减半"}, {"Combo3", "0=0.1us"}, {"Combo4", "0=0.01Hz"},
                           {"Combo5", "2=10Hz高通滤波"}, {"Combo6", "11=150ksps"}},
               .counter = "LabTX", .count = 22};
        f.black = text3Of(f.expected);
        row("frmHighFreq8", f);
    }
}

void TestFlow::flow()
{
    QFETCH(Flow, row);
    // Builds the rig for the row's model code and ranges, and presets the registers before open(),
    // so the polls, the first included, read them.
    PanelRig rig(row.model, 1, row.voltage, row.current);
    rig.regs(row.registers);
    QVERIFY(rig.open());
    QCOMPARE(rig.p->objectName(), row.panel);
    QCOMPARE(rig.p->description().caption, row.caption);
    // While the panel is open the main window is disabled; it must be enabled again after close.
    QVERIFY(!rig.main.isEnabled());
    QVERIFY(rig.p->polling());
    QCOMPARE(rig.p->pollInterval(), row.interval);
    // Each control name must be unique in the window, since every check looks controls up by name.
    QVERIFY(rig.p->duplicateNames().isEmpty());
    // box(n) gives nothing past the last box, so boxes is checked as an exact count.
    if (row.boxes > 0) {
        QVERIFY(rig.p->box(row.boxes - 1));
        QVERIFY(!rig.p->box(row.boxes));
    }
    const auto shows = [&](const QString &name, const QString &text) {
        return text == QLatin1String("<none>") ? !rig.p->control(name) : rig.p->control(name) && rig.text(name) == text;
    };
    // No counter means the status-label layout: no Frame2, no clock and no LabErr.
    if (row.counter.isEmpty()) {
        // The status label instead of counters; no clock, no period box.
        QVERIFY(!rig.p->control("Frame2"));
        QVERIFY(!rig.p->clockRunning());
        QVERIFY(!rig.p->control("LabErr"));
        // filled controls only need some text; the row does not fix their values.
        for (const QString &name : row.filled)
            QVERIFY2(waitUntil([&] { return !rig.text(name).isEmpty(); }), qPrintable(name));
        // The reads of a tick fill their boxes one after another: wait for the whole tick.
        waitUntil([&] {
            // All expected texts must match at once; the wait's own result is ignored because the
            // loop after the branch reports each mismatch by name.
            for (const auto &[name, text] : row.expected)
                if (!shows(name, text))
                    return false;
            return true;
        });
    } else {
        QVERIFY(rig.p->clockRunning());
        // Waits until the row's counter reaches count.
        QVERIFY(waitUntil([&] { return rig.text(row.counter).toInt() >= row.count; }));
        // The error counter must still read 0 after those polls.
        QCOMPARE(rig.text("LabErr"), QStringLiteral("0"));
    }
    // Each failure message gives the control's name and the text it actually shows.
    for (const auto &[name, text] : row.expected)
        QVERIFY2(shows(name, text), qPrintable(name + QStringLiteral(": ") + rig.text(name)));
    for (const QString &name : row.black)
        QVERIFY2(panel::textColor(rig.p->control(name)) == QColor(Qt::black), qPrintable(name));
    for (const auto &[name, least] : row.alsoCounted)
        QVERIFY2(rig.text(name).toInt() >= least, qPrintable(name));
    for (const QString &name : row.ticked)
        QVERIFY2(isOn(rig, name), qPrintable(name));
    for (const QString &name : row.unticked)
        QVERIFY2(rig.p->control(name) && !isOn(rig, name), qPrintable(name));
    for (const QString &name : row.enabled)
        QVERIFY2(rig.enabled(name), qPrintable(name));
    for (const QString &name : row.disabled)
        QVERIFY2(rig.p->control(name) && !rig.enabled(name), qPrintable(name));
    // text4 is compared only when the row set it.
    if (!row.text4.isNull())
        QCOMPARE(rig.p->text4(), row.text4);
    // Closing the window must enable the main window again.
    rig.p->close();
    QVERIFY(rig.main.isEnabled());
}

QV_TEST_MAIN(TestFlow)
#include "tst_flow.moc"
