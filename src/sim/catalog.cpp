/*
 * Gathers every family's table of module kinds into one list and answers model-code questions from
 * it: which kind, which test panel, which codes are known. Modules are built from a model code, or
 * from an "ADDRESS:MODEL[:ext|:battery]" text that is checked and then handed to makeModule. Model
 * codes that no table lists still get a generic module. populateDemo fills a SimBus with a fixed
 * set of modules built the same way.
 */
#include "sim/models.h"
#include "sim/simbus.h"
#include <QStringList>

namespace qv::sim {

const QList<const Kind *> &allKinds()
{
    // The list is built once, on the first call, and holds pointers into the lists the family
    // functions return, so those lists must stay alive for as long as the pointers are used.
    static const QList<const Kind *> all = [] {
        QList<const Kind *> l;
        // The order of the families matters: kindFor takes the first kind that lists a code, so a
        // code listed in two tables resolves to the earlier family.
        for (const QList<Kind> *family : {&acKinds(), &acPowerKinds(), &acAlarmKinds(), &powerKinds(), &safetyKinds(), &relayKinds(), &twelveKinds(),
                                           &dcKinds(), &dcPowerKinds(), &highFreqKinds(), &analogOutKinds(), &batteryKinds(),
                                           &temperatureKinds()})
            for (const Kind &k : *family)
                l.append(&k);
        return l;
    }();
    return all;
}

// This is a linear search over every kind on each call. It returns nullptr for an unknown or empty
// code.
const Kind *kindFor(const QString &model)
{
    for (const Kind *k : allKinds())
        if (k->models.contains(model))
            return k;
    return nullptr;
}

QString panelFor(const QString &model)
{
    const Kind *k = kindFor(model);
    // An unknown model gets an empty panel name rather than a failure.
    return k ? k->panel : QString();
}

QStringList knownModels()
{
    QStringList l;
    for (const Kind *k : allKinds())
        l += k->models;
    return l;
}

std::unique_ptr<Module> makeModule(std::uint8_t address, const QString &model, Block block)
{
    // Model 517519 asked for on the standard block is moved to the battery block. A block that was
    // chosen explicitly is left alone.
    if (model == QLatin1String("517519") && block == Block::Standard)
        block = Block::Battery;
    if (const Kind *k = kindFor(model))
        return std::make_unique<KindModule>(address, model, block, *k);
    // For a model code no kind lists, the module is a plain Module with the default ranges 250 and
    // 5 (voltage, then current, as KindModule passes them to setRanges). So this function never
    // returns nullptr.
    auto m = std::make_unique<Module>(address, model, block);
    m->setRanges(250, 5);
    return m;
}

std::unique_ptr<Module> moduleFromSpec(const QString &spec, QString *error)
{
    // For example, "13:571799:ext" splits into address 13, model 571799 and the extended block.
    // "7:566079" splits into two fields and keeps the standard block.
    const QStringList p = spec.split(QLatin1Char(':'));
    auto fail = [&](const QString &why) -> std::unique_ptr<Module> {
        // error may be null. The message is then dropped, and the caller only sees nullptr.
        if (error)
            *error = why;
        return nullptr;
    };
    if (p.size() < 2 || p.size() > 3)
        return fail(QStringLiteral("module '%1': expected ADDRESS:MODEL[:ext|:battery]").arg(spec));
    bool ok = false;
    const int address = p[0].toInt(&ok);
    // toInt clears ok for text that is not a number, such as "x1:566079". The range check keeps
    // the cast to std::uint8_t below lossless.
    if (!ok || address < 0 || address > 255)
        return fail(QStringLiteral("module '%1': address must be 0..255").arg(spec));
    const QString model = p[1];
    if (model.isEmpty() || model.size() > 6 || model.toLatin1().size() != model.size())
        return fail(QStringLiteral("module '%1': model must be 1..6 ASCII characters").arg(spec));
    Block block = Block::Standard;
    // Only "ext" and "battery" are accepted as a third field. Any other word fails, and "battery"
    // can still be changed by makeModule only when the block is Standard.
    if (p.size() == 3) {
        if (p[2] == QLatin1String("ext"))
            block = Block::Extended;
        else if (p[2] == QLatin1String("battery"))
            block = Block::Battery;
        else
            return fail(QStringLiteral("module '%1': unknown block '%2' (ext or battery)").arg(spec, p[2]));
    }
    // Once every check has passed, makeModule always returns a module, so a null result from this
    // function always comes with an error message.
    return makeModule(static_cast<std::uint8_t>(address), model, block);
}

void populateDemo(SimBus &bus)
{
    // One module of each panel family at distinct addresses (all five AC acquisition members; the
    // power and alarm AC members from 41 on, 40 kept free for a module given a new address).
    // The 5717 and 1562 series keep their identity on the extended block, found with the
    // extended-block box ticked; the battery monitor answers the battery scan at 110.
    static const struct {
        int address;
        const char *model;
        Block block;
    } demo[] = {
        {1, "566079", Block::Standard},  {2, "569519", Block::Standard},  {3, "56905A", Block::Standard},
        {4, "569079", Block::Standard},  {5, "56751H", Block::Standard},  {6, "566029", Block::Standard},
        {7, "566011", Block::Standard},  {8, "H56915", Block::Standard},  {9, "561915", Block::Standard},
        {10, "5657B5", Block::Standard}, {11, "569996", Block::Standard}, {12, "56975A", Block::Standard},
        {13, "571799", Block::Extended}, {14, "556559", Block::Standard}, {15, "577199", Block::Standard},
        {16, "559076", Block::Standard}, {17, "557599", Block::Standard}, {18, "QW62PT", Block::Standard},
        {19, "156299", Block::Extended}, {20, "H87969", Block::Standard}, {21, "QW62RB", Block::Standard},
        {30, "H56915", Block::Standard}, {31, "569729", Block::Standard}, {32, "H56755", Block::Standard},
        {33, "566359", Block::Standard}, {34, "561995", Block::Standard}, {35, "566017", Block::Standard},
        {36, "565999", Block::Standard}, {37, "563729", Block::Standard}, {38, "565959", Block::Standard},
        {41, "56621H", Block::Standard}, {42, "569099", Block::Standard}, {43, "566091", Block::Standard},
        {44, "566021", Block::Standard}, {45, "H56750", Block::Standard},
        {50, "571779", Block::Standard}, {51, "557519", Block::Standard}, {52, "55791A", Block::Standard},
        {53, "559719", Block::Standard}, {54, "559096", Block::Standard}, {55, "159793", Block::Standard},
        {60, "569996", Block::Standard}, {61, "565915", Block::Standard}, {62, "56975A", Block::Standard},
        {63, "56915A", Block::Standard}, {64, "56355A", Block::Standard},
        {65, "565795", Block::Standard}, {66, "5617B9", Block::Standard}, {67, "065785", Block::Standard},
        {70, "556559", Block::Standard}, {71, "556259", Block::Standard}, {72, "556019", Block::Standard},
        {73, "577199", Block::Standard}, {74, "5771H9", Block::Standard}, {75, "VLMA", Block::Standard},
        {80, "QW62TC", Block::Standard}, {81, "QW62TI", Block::Standard}, {82, "QW90PT", Block::Standard},
        {83, "QW90R", Block::Standard}, {84, "QW65RI", Block::Standard},
        {110, "517519", Block::Battery},
    };
    // Each entry goes through makeModule, so the 517519 rule and the generic fallback apply here
    // as well.
    for (const auto &d : demo)
        bus.add(makeModule(static_cast<std::uint8_t>(d.address), QString::fromLatin1(d.model), d.block));
}

} // namespace qv::sim
