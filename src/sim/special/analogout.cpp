// The 10-channel analog output modules: output values in counts at 0x0000-0x0009 and the
// calibration values at 0x0028-0x0031 read back as written; the calibration-enable register
// 0x0027 takes only the module's enable word (any other value leaves it at 0); the output type
// is the model code's last register 0x0057 ("6" and the type digit), so a type write changes the
// model code the scan finds.
#include "sim/models.h"

namespace qv::sim {

namespace {

constexpr int kEnableRegister = 0x0027;

class CalibrationEnable final : public Behaviour {
public:
    void registersWritten(Module &m, int start, int count) override
    {
        if (start <= kEnableRegister && kEnableRegister < start + count && m.reg(kEnableRegister) != analogOutCalibrationWord)
            m.setReg(kEnableRegister, 0);
    }
};

} // namespace

const QList<Kind> &analogOutKinds()
{
    static const QList<Kind> kinds = {
        {
            .name = "AnalogOut10",
            .panel = "frmAnalogOut10",
            .models = {"H87969", "H87967", "H87961", "H87965"},
            .settings = {{.first = 0x0000, .values = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000}},
                         {.first = 0x0028, .values = QList<std::uint16_t>(10, 5000)}},
            .own = {[] { return std::unique_ptr<Behaviour>(std::make_unique<CalibrationEnable>()); }},
        },
    };
    return kinds;
}

} // namespace qv::sim
