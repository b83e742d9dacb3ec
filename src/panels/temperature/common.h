#pragma once
// What the temperature and resistance panels share: the request and reply logs of their display
// box, the sensor-type codes, and the window of the 8/16-channel temperature and resistance
// modules (channel poll, cold junction, types or range and sampling speed read and written by
// pending commands that the poll carries out).
#include "panels/common/ui.h"
#include "panels/common/description.h"
#include "panels/common/panel.h"
#include <QStringList>
#include <array>
#include <optional>





namespace qv::temperature {

using namespace panel;

// The words the resistance modules of the new series take at 0x8000: the first opens their
// line-resistance compensation registers to writes, the second closes them again.
inline constexpr quint16 kUnlockWord = 0x5A5A;
inline constexpr quint16 kLockWord = 0xA5A5;

// A request as the display box logs it: the address in hexadecimal, the next four bytes in
// decimal with a leading blank, the rest in hexadecimal, every byte followed by a blank
// ("1  3  0  0  0 10 44 C ").
QString requestText(const QByteArray &frame);
// Reply bytes as two-digit hexadecimal, each preceded by a blank (" 01 03 20").
QString dumpText(const QByteArray &bytes);

// The type names shown for the codes 0-8, and the routine `sensor` that turns a typed name back
// into its code (any other text gives 0).
QString typeName(bool rtd, int code);
int sensorCode(bool rtd, const QString &text);

// A settings write's failure text: a Modbus exception adds its name ("修改不成功：模块拒绝执行(…)").
QString failureWithReason(const QString &text, const Reply &r);

// One member of the 8/16-channel family.
struct SensorMember {
    QString name;
    QString caption;
    bool rtd = false;        // RTD names instead of thermocouple letters
    bool resistance = false; // range options instead of sensor types
    bool debugBox = false;   // debug box, Comfzjz, channel buttons, Command11
    int loadPauseMs = 80;    // between the speed read and the type read at load
    QString readCaption;     // Command4
    QString writeCaption;    // Comd2
    Block poll;
    std::optional<Block> coldJunction;
    QStringList speeds;      // the four Opt_spd captions
};

// A subclass because replies are logged in Text4 and a failed read is named in the error label
// (handleBlock), and types, range and speed are read at load and by pending commands in code.
// The window of the 8/16-channel members.
class SensorPanel : public Panel {
public:
    SensorPanel(Context &ctx, const SensorMember &m);

    // The type (or range) read and write and the speed read and write, as the poll runs them.
    QCoro::Task<void> readTypes();
    QCoro::Task<void> writeTypes();
    QCoro::Task<void> readSpeed();
    QCoro::Task<void> writeSpeed();
    // The settings reads of the load are done.
    bool loaded() const { return m_loaded; }

protected:
    bool handleBlock(int index, const Block &b, const Reply &r) override;

private:
    QCoro::Task<void> loadReads();
    QCoro::Task<void> readRange();
    QCoro::Task<void> writeRange();
    // The settings reads (types, range): the request logged after CAPTION, a failure told as
    // "通讯错误3"; the reply when it came whole, nothing when not or when the window went away.
    QCoro::Task<std::optional<Reply>> readSetting(Request read, QString caption);
    // A settings read that came whole: counted, its first LENGTH bytes logged, told.
    void settingRead(const Reply &r, int length);
    // The settings writes: the reply's size in Labfhzj, "修改成功" or "修改不成功".
    QCoro::Task<void> writeSetting(Request write);
    void setLabel(const QString &name, const QString &text);
    // The index of the ticked option among pattern.arg(0 .. n - 1); -1 when none is ticked.
    int selectedOption(const QString &pattern, int n) const;

    SensorMember m_member;
    bool m_loaded = false;
    // What the last type read put into each type box and the code it came from: a box the
    // operator left as read is written back with that code, also one the window cannot name.
    std::array<int, 16> m_readCode;
    QStringList m_readText;
};

Description sensorDescription(const SensorMember &m);

// A button the window carries without an action, disabled throughout.
Command inertCommand(const QString &name, const QString &caption);

// A command button taken out of the command grid, to be placed beside the controls it serves.
ui::Widget *moved(ui::Widget *button);

// The status labels of the family.
ui::Label *namedLabel(ControlMap &controls, const QString &name, const QString &text, ui::Widget *parent);

void registerThermocouplePanels();
void registerResistancePanels();

} // namespace qv::temperature
