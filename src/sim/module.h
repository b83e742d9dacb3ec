#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

namespace qv::sim {

// Where a module keeps its identity block.
enum class Block { Standard, Extended, Battery };

// One simulated module: a register file of 65536 holding registers, an identity block, and the
// behaviour of its family (live values, calibration replies, reactions to writes). A bare module
// keeps what is written and answers every 0xCE operation with a six-byte echo.
class Module {
public:
    Module(std::uint8_t address, const QString &model, Block block = Block::Standard);
    virtual ~Module() = default;

    std::uint8_t address() const { return m_address; }
    QString model() const;             // from the identity registers, up to the first NUL
    Block block() const { return m_block; }
    int identityBase() const;          // 0x0050, 0x00F0 or 0x0203

    std::uint16_t reg(int r) const { return m_regs[r & 0xFFFF]; }
    void setReg(int r, std::uint16_t v) { m_regs[r & 0xFFFF] = v; }
    void setModel(const QString &model); // writes the six model characters into the identity block
    void setRanges(int voltage, int current);

    // Registers the module refuses to read or write (Modbus exception 2): none by default.
    virtual bool readable(int start, int count) const;
    virtual bool writable(int start, int count) const;

    // Called before a read is answered, with the simulated time in ms: refresh live values.
    virtual void refresh(qint64 nowMs);
    // Called after registers were written by the host, addressed or broadcast (coils: start = -1 - first coil).
    virtual void afterWrite(int start, int count);
    // Answer to a frame of the modules' own function 0xCE (without CRC); nullopt = silent. The
    // request is logged and the module reacts to it; the reply is the tester's block when one is
    // set, the module's own otherwise.
    std::optional<QByteArray> calibration(const QByteArray &request);

    // Reply block for every 0xCE operation when set (length and contents of the tester's choosing).
    void setCalibrationReply(const QByteArray &block) { m_ceReply = block; }
    const QList<QByteArray> &calibrationLog() const { return m_ceLog; }

    // Live modules keep their readings moving; a frozen one keeps what it holds (tests that need
    // exact values freeze it and write the registers themselves). Live from the start.
    void setLive(bool live) { m_live = live; }
    bool live() const { return m_live; }

    // The window that tests this module's kind ("frmAc6"); empty for a module no family knows.
    virtual QString panel() const { return {}; }

    // The address the module listens on may change through its identity block.
    std::uint8_t listeningAddress() const;
    bool coil(int n) const { return m_coils.value(n & 0xFFFF, false); }
    void setCoil(int n, bool on) { m_coils[n & 0xFFFF] = on; }

protected:
    // The module's own answer to a 0xCE operation and its reaction to it: a six-byte echo here.
    virtual std::optional<QByteArray> calibrate(const QByteArray &request);
    // 0xCE reply block: address, 0xCE, then the operation bytes echoed, padded to `length`.
    static QByteArray echoBlock(const QByteArray &request, int length);

private:
    std::uint8_t m_address;
    Block m_block;
    QVector<std::uint16_t> m_regs;
    QVector<bool> m_coils;
    std::optional<QByteArray> m_ceReply;
    QList<QByteArray> m_ceLog;
    bool m_live = true;
};

} // namespace qv::sim
