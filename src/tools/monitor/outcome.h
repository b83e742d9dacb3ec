#pragma once
#include "bus/bus.h"
#include <QString>

namespace qv::tools {

// What became of one exchange, as the traffic monitor shows it. The bus folds a bad CRC, a
// reply from another address and a reply to another function into one failure; the monitor
// names which, within the bus's word for it.
enum class Outcome {
    Good,
    NoReply,       // nothing came within the time limit
    Short,         // fewer bytes than awaited
    Long,          // more bytes than awaited
    BadCrc,        // the frame's CRC does not match
    WrongAddress,  // a sound frame from another address
    WrongFunction, // a sound frame answering another function
    BadByteCount,  // a sound 0x03 reply whose byte count lies about its data
    Exception,     // the module answered with a Modbus exception
    PortError,     // the port failed during the exchange
    PortClosed,    // the port was not open
    Broadcast,     // written to every module; nobody answers
};
inline constexpr int OutcomeCount = static_cast<int>(Outcome::Broadcast) + 1;

struct Verdict {
    Outcome outcome = Outcome::Good;
    int exceptionCode = 0; // for Outcome::Exception
    bool failed() const { return outcome != Outcome::Good && outcome != Outcome::Broadcast; }
};

// Pure: the outcome of a recorded exchange.
Verdict classify(const ExchangeRecord &record);

// The outcome in the bus's words ("模块无应答", "应答校验错误（CRC错误）"); an exception with its
// code and name ("模块拒绝执行(异常码02 非法数据地址)").
QString outcomeText(const Verdict &verdict);
QString outcomeName(Outcome outcome); // without the exception's code

} // namespace qv::tools
