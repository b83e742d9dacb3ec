/*
 * Maps a module's model code to the name of the test panel that opens for it, using one fixed,
 * ordered table built on first use. panelForModel scans the rows in order and falls back to
 * fallbackPanel when no row lists the code. allPanels and dispatchRows read the same table to list
 * the distinct panel names and the rows themselves.
 */
#include "app/dispatch.h"
#include <QList>

namespace qv {
namespace {

// One table row: every code in models opens the panel named by panel, a Latin-1 literal converted
// to QString on each read.
struct Row {
    QStringList models;
    const char *panel;
};

const QList<Row> &table()
{
    // Built once, on the first call. Row order decides lookups, and several panels, frmAlarm6
    // among them, appear in more than one row.
    static const QList<Row> rows = {
        {{"H56750", "H56970"}, "frmAlarm24"},
        {{"H56915", "H56605"}, "frmPower1p12"},
        {{"566029"}, "frmAlarm6"},
        {{"56975A", "56915A"}, "frmPower1p12A"},
        {{"56355A"}, "frmPower1p12C"},
        {{"36751H"}, "frmAc24H"},
        {{"H56755", "567557", "59655J"}, "frmPower1p12B"},
        {{"561915", "561995"}, "frmPower3pLine"},
        {{"569996"}, "frmPower1pRelay"},
        {{"55971D", "55977D", "55979D", "559719", "559779", "559799"}, "frmDcIso12"},
        {{"159793", "159799"}, "frmDcIso12A"},
        {{"559076", "559096", "559016", "559019", "559099", "559079"}, "frmDc16"},
        {{"567519", "567517", "569079", "56977A", "569779", "577599"}, "frmAc24"},
        {{"56751H", "56757H", "56757W", "56759H"}, "frmAc24H"},
        {{"VLMA"}, "frmDcPower1Relay"},
        {{"571799", "571779", "571719", "591799", "591779", "591719"}, "frmDc32"},
        {{"55651D", "556559", "556599", "556519", "556579"}, "frmDcPower4"},
        {{"556019"}, "frmDcPower3Signed"},
        {{"556259", "556299", "556279", "556219"}, "frmDcPower8"},
        {{"156299", "156297", "156291", "156295"}, "frmHighFreq8"},
        {{"557599", "557519", "55751G", "55757A"}, "frmDcIso24"},
        {{"55791A"}, "frmDcIso24A"},
        {{"566079", "566099", "566019"}, "frmAc6"},
        {{"566017", "566159"}, "frmPower3pPerPhase"},
        {{"566011", "566091", "566071", "266011", "266091", "266071"}, "frmAc6Harmonic"},
        {{"56621H", "566299", "566279", "566219", "56605H", "56601H"}, "frmAc8"},
        {{"56905A", "56907A"}, "frmAc16A"},
        {{"569099", "569079", "569019", "56901H"}, "frmAc16"},
        {{"065785"}, "frmSafety3pWireless"},
        {{"5657B5", "5657B9", "565795", "5617B5", "5617B9", "561795"}, "frmSafety3p"},
        {{"565959", "36595H", "56595H"}, "frmPower3pLoop4"},
        {{"566021"}, "frmAlarm6"},
        {{"569729"}, "frmPower1pMulti"},
        {{"563729", "563529", "563589"}, "frmPower3pLoop"},
        {{"577199", "5771A9", "577195", "579995", "579795"}, "frmDcPower1Relay"},
        {{"5771H9", "5799H9"}, "frmDcPower1RelayH"},
        {{"576711", "576791"}, "frmDcPower1Relay"},
        {{"569519"}, "frmAc14"},
        {{"566359"}, "frmPower1p7"},
        {{"567199", "567195", "5671A9"}, "frmPower1pRelay"},
        {{"H87969", "H87967", "H87961", "H87965"}, "frmAnalogOut10"},
        {{"QW62TC", "QW90TC"}, "frmThermocouple"},
        {{"QW62TI"}, "frmThermocoupleI"},
        {{"QW62PT", "T62NTC", "QW90PT"}, "frmRtd"},
        {{"QW62R", "QW62RB", "QW62RP", "QW65RI"}, "frmResistanceB"},
        {{"QW90R"}, "frmResistance"},
        {{"517519"}, "frmBattery24"},
    };
    return rows;
}

} // namespace

QString fallbackPanel() { return QStringLiteral("frmPower3pRelay"); }

// Linear scan in table order with exact, case-sensitive matching: "QW62TI" gives frmThermocoupleI,
// while "qw62ti" and "" match no row and give the fallback.
QString panelForModel(const QString &model)
{
    for (const Row &r : table())
        if (r.models.contains(model, Qt::CaseSensitive))
            return QString::fromLatin1(r.panel);
    return fallbackPanel();
}

QStringList allPanels()
{
    // A linear contains check drops duplicates, so each name keeps its first position: frmAlarm6
    // is listed where the third row puts it and not again at its later row.
    QStringList l;
    for (const Row &r : table())
        if (!l.contains(QLatin1String(r.panel)))
            l.append(QString::fromLatin1(r.panel));
    // Appended without the duplicate check, so the list holds it once only while no row names the
    // fallback panel.
    l.append(fallbackPanel());
    return l;
}

QList<QPair<QStringList, QString>> dispatchRows()
{
    QList<QPair<QStringList, QString>> l;
    // Each row becomes one pair with its panel converted to QString; rows sharing a panel stay
    // separate pairs.
    for (const Row &r : table())
        l.append({r.models, QString::fromLatin1(r.panel)});
    return l;
}

} // namespace qv
