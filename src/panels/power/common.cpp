#include "panels/power/common.h"

namespace qv::power {

Field voltage(int reg, int box, const QString &label, const Ranges &r) { return scaled(reg, box, r.voltage, label); }

Field current(int reg, int box, const QString &label, const Ranges &r) { return scaled(reg, box, r.current, label); }

Field frequency(int reg, int box, const QString &label)
{
    Field f = field(reg, box, label);
    f.divisor = 100;
    return f;
}

Field power(int reg, int box, const QString &label, const Ranges &r)
{
    Field f = signedScaled(reg, box, {r.voltage, r.current}, label);
    f.keepColorWhenNegative = true;
    return f;
}

Field powerFactor(int reg, int box, const QString &label)
{
    Field f = signedScaled(reg, box, {}, label);
    f.keepColorWhenNegative = true;
    return f;
}

Field energy(Energy kind, int reg, int box, const QString &label, const Ranges &r)
{
    Field f = field(reg, box, label);
    f.rule = Rule::Energy;
    f.form = Form::Fixed4;
    f.everyTick = true;
    if (kind == Energy::A) {
        f.ranges = {r.voltage, r.current};
        f.divisor = 1000.0 * 3600;
    } else {
        f.divisor = 1000;
    }
    return f;
}

} // namespace qv::power
