#pragma once
#include <QString>
#include <optional>

class QWidget;

namespace qv {
class Prompter;
}

// The calibration vocabulary's computations: the gain of a single-channel correction, the phase
// codes and the linear test points of the automatic check.
namespace qv::calib {

// Gain r / v in units of 1/4194304 (two to the 22nd = 1.0) as upper-case hex digits:
// 240 on a 250 range gives "42AAAA". Empty when v or r is not positive.
QString gainDigits(double measured, double rating);

// The correction value for a measured value and its rating, asking the operator about signals
// outside +-10 % (Abort/Retry/Ignore). Returns "0" when nothing is to be sent: the operator
// aborted, the value lies within 0.07 % of the rating, or the gain cannot be expressed in the
// module's 16-bit correction value (a signal far off the rating).
QString VItoverifyhex(Prompter &prompter, QWidget *parent, const QString &VIvalue, const QString &VRating);

// Phase code of one phase from its displayed power factor: x = (pf - reference) / 0.00045 * 2
// rounded half to even, code = neutral - x (+255 when pf lies above the reference and x above
// the neutral code), made even. nullopt when the code does not fit one byte.
std::optional<int> phaseCode(double pf, double reference = 0.7071, int neutral = 24);
// The message for a power factor whose code does not fit a byte.
QString phaseCodeRefusal(const QString &phase, const QString &pfText);
// The two-phase (56675) phase operation: 0x2A, the code of phase A plus one, that of phase B and 0
// for phase C, from the displayed power factors of A and B. nullopt, with the refusal, when a code
// does not fit a byte.
std::optional<QByteArray> phaseABOperation(const QString &pfA, const QString &pfB, QString *refusal);

// Linear test points of the automatic check, as the combo texts: voltage "100", "50", "20", "0 ";
// current "100", "70", "50", "20", "10", "5   ", "0". Picked from reading / range.
QString voltagePoint(double reading, double range);
QString currentPoint(double reading, double range);
// True when the reading lies within +-0.16 % of the range around range * percent / 100.
bool withinPoint(double reading, double range, double percent);

} // namespace qv::calib
