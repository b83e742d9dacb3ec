#pragma once
#include "sim/kind.h"
#include <QList>
#include <QStringList>
#include <memory>

namespace qv::sim {

// The kinds of each family, kept in the folder that mirrors its panels' folder.
const QList<Kind> &acKinds(); // sim/ac
const QList<Kind> &powerKinds(); // sim/power
const QList<Kind> &safetyKinds(); // sim/power/safety.cpp
const QList<Kind> &relayKinds(); // sim/power/relay.cpp
const QList<Kind> &twelveKinds(); // sim/power/twelve.cpp

const QList<Kind> &dcKinds(); // sim/dc
const QList<Kind> &dcPowerKinds(); // sim/dc/power.cpp
const QList<Kind> &highFreqKinds();  // sim/special
const QList<Kind> &analogOutKinds(); // sim/special
const QList<Kind> &batteryKinds();   // sim/special
// The word the analog output modules take at 0x0027 to enable their calibration.
inline constexpr std::uint16_t analogOutCalibrationWord = 0x5AA5;
const QList<Kind> &acPowerKinds(); // sim/ac/power.cpp
const QList<Kind> &acAlarmKinds(); // sim/ac/alarm.cpp
const QList<Kind> &temperatureKinds(); // sim/temperature

// Family models. Each returns nullptr when the model code is not one of its family's.
std::unique_ptr<Module> makeAcModule(std::uint8_t address, const QString &model, Block block);
std::unique_ptr<Module> makePowerModule(std::uint8_t address, const QString &model, Block block);
std::unique_ptr<Module> makeDcModule(std::uint8_t address, const QString &model, Block block);

// Every kind of every family, in family order.
const QList<const Kind *> &allKinds();
// The kind that serves a model code (exact, case-sensitive); nullptr when no family knows it.
const Kind *kindFor(const QString &model);
// The window of the kind that serves a model code ("frmAc6"); empty when no family knows it.
QString panelFor(const QString &model);
// Every model code some family kind answers for.
QStringList knownModels();

} // namespace qv::sim
