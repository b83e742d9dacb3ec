#include "sim/module.h"
#include <algorithm>

namespace qv::sim {

namespace {
// Wireless modules keep their upload interval and count at 0x0058/0x0059.
bool isWireless(const QString &model)
{
    const QString p = model.left(4);
    return p == QLatin1String("0659") || p == QLatin1String("0619") || p == QLatin1String("5661") || p == QLatin1String("5660");
}
} // namespace

Module::Module(std::uint8_t address, const QString &model, Block block)
    : m_address(address), m_block(block), m_regs(0x10000, 0), m_coils(0x10000, false)
{
    const int b = identityBase();
    setReg(b + 0, address);
    setReg(b + 1, 1); // 9600
    setReg(b + 2, 0); // no parity
    setModel(model);
    // Modules of the extended block still answer their version at 0x0058 as well.
    setReg(0x0058, 0x0205);
    setReg(0x00F8, 0x0205);
    setReg(0x004E, 20);
    setReg(0x00EE, 20);
    // On wireless modules 0x0058 is the upload interval (tenths of a second), 0x0059 the count.
    if (isWireless(model)) {
        setReg(0x0058, 200);
        setReg(0x0059, 31);
    }
}

int Module::identityBase() const
{
    switch (m_block) {
    case Block::Standard: return 0x0050;
    case Block::Extended: return 0x00F0;
    case Block::Battery: return 0x0203;
    }
    return 0x0050;
}

QString Module::model() const
{
    const int b = identityBase() + 5;
    QString s;
    for (int i = 0; i < 3; ++i) {
        const std::uint16_t v = reg(b + i);
        for (int c : {v >> 8, v & 0xFF}) {
            if (c == 0)
                return s;
            s += QChar(c);
        }
    }
    return s;
}

void Module::setModel(const QString &model)
{
    const QByteArray a = model.toLatin1().leftJustified(6, '\0', true);
    const int b = identityBase() + 5;
    for (int i = 0; i < 3; ++i)
        setReg(b + i, static_cast<std::uint16_t>((static_cast<std::uint8_t>(a[2 * i]) << 8) | static_cast<std::uint8_t>(a[2 * i + 1])));
    // Four-character models also hold their code at 0x0021/0x0022.
    if (model.size() == 4) {
        setReg(0x0021, reg(b));
        setReg(0x0022, reg(b + 1));
    }
}

void Module::setRanges(int voltage, int current)
{
    setReg(identityBase() + 3, static_cast<std::uint16_t>(voltage));
    setReg(identityBase() + 4, static_cast<std::uint16_t>(current));
    // Four-character models also hold their ranges at 0x0024/0x0025.
    if (model().size() == 4) {
        setReg(0x0024, static_cast<std::uint16_t>(voltage));
        setReg(0x0025, static_cast<std::uint16_t>(current));
    }
}

std::uint8_t Module::listeningAddress() const { return static_cast<std::uint8_t>(reg(identityBase()) & 0xFF); }

bool Module::readable(int start, int count) const
{
    if (start < 0 || count < 1 || count > 125 || start + count > 0x10000)
        return false;
    // Without the wireless upload registers 0x0058 is the lone version register: a read that
    // runs on from it into 0x0059 is refused.
    if ((start == 0x0058 || start == 0x0059) && start + count > 0x0059 && !isWireless(model()))
        return false;
    // A module answers the identity read of its own block only: a standard module refuses
    // the extended or battery scan (exception reply), and the other way round.
    if ((start == 0x0050 || start == 0x00F0 || start == 0x0203) && start != identityBase())
        return false;
    return true;
}
bool Module::writable(int start, int count) const { return start >= 0 && count >= 1 && start + count <= 0x10000; }
void Module::refresh(qint64) {}
void Module::afterWrite(int start, int count)
{
    if (start < 0)
        return; // coils: nothing of the identity block
    auto touched = [&](int r) { return start <= r && r < start + count; };
    // Broadcast address/baud register: high byte the new address, low byte the baud code + 3.
    if (touched(0x0020)) {
        const std::uint16_t v = reg(0x0020);
        setReg(identityBase(), v >> 8);
        setReg(identityBase() + 1, static_cast<std::uint16_t>(std::max(0, (v & 0xFF) - 3)));
    }
    // Four-character models keep their code at 0x0021/0x0022 and their ranges at 0x0024/0x0025;
    // the identity block shows the same values.
    if (touched(0x0021) || touched(0x0022)) {
        const int b = identityBase() + 5;
        setReg(b, reg(0x0021));
        setReg(b + 1, reg(0x0022));
        setReg(b + 2, 0);
    }
    if (touched(0x0024))
        setReg(identityBase() + 3, reg(0x0024));
    if (touched(0x0025))
        setReg(identityBase() + 4, reg(0x0025));
    // A range write to the identity block of a four-character model lands in 0x0024/0x0025 too.
    if (model().size() == 4) {
        if (touched(identityBase() + 3))
            setReg(0x0024, reg(identityBase() + 3));
        if (touched(identityBase() + 4))
            setReg(0x0025, reg(identityBase() + 4));
    }
}

QByteArray Module::echoBlock(const QByteArray &request, int length)
{
    QByteArray r = request.left(length);
    while (r.size() < length)
        r.append(static_cast<char>(r.size() & 0xFF));
    return r;
}

std::optional<QByteArray> Module::calibrate(const QByteArray &request) { return echoBlock(request, 6); }

std::optional<QByteArray> Module::calibration(const QByteArray &request)
{
    m_ceLog.append(request);
    auto own = calibrate(request); // the module reacts whatever reply the tester chose
    if (m_ceReply)
        return *m_ceReply;
    return own;
}

} // namespace qv::sim
