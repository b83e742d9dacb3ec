#pragma once
// The power meters' register encodings and energy kinds, shared by every power panel.
// Vr and Ir are the range boxes (Text1, Text2 unless a panel names others).
#include "panels/common/description.h"

namespace qv::power {

using namespace panel;

struct Ranges {
    QString voltage = QStringLiteral("Text1");
    QString current = QStringLiteral("Text2");
};

// 15-bit x Vr / 10000, general form.
Field voltage(int reg, int box, const QString &label, const Ranges &r = {});
// 15-bit x Ir / 10000, general form.
Field current(int reg, int box, const QString &label, const Ranges &r = {});
// 15-bit / 100 Hz, general form.
Field frequency(int reg, int box, const QString &label);
// Active, reactive or apparent power: signed (two's complement) x Vr x Ir / 10000, sign and
// "0.0000"; a negative value keeps the colour the box had.
Field power(int reg, int box, const QString &label, const Ranges &r = {});
// Power factor: signed / 10000, sign and "0.0000"; a negative value keeps its colour.
Field powerFactor(int reg, int box, const QString &label);

// Energy counters: two registers, the top bit of the first ignored.
enum class Energy {
    A, // count x Vr x Ir / 1000 / 3600 kWh
    B, // count / 1000 kWh or kvarh
};
// An energy box, decoded from the kept reply on every tick whatever the reply (it follows the
// range boxes even without traffic).
Field energy(Energy kind, int reg, int box, const QString &label, const Ranges &r = {});

} // namespace qv::power
