#include "tools/monitor/outcome.h"
#include "bus/crc.h"
#include "bus/frame.h"
#include "base/tr.h"

namespace qv::tools {

namespace {

// Which of the frame checks a corrupted standard reply failed. A frame whose CRC does not
// hold is noise: its address and function mean nothing, so the CRC is looked at first.
Outcome corruption(const QByteArray &request, const QByteArray &reply)
{
    const int natural = frame::replyLength(request);
    const qsizetype len = natural > 0 && reply.size() >= natural ? natural : reply.size();
    if (len < 4 || request.size() < 2 || !crcValid(QByteArrayView(reply).first(len)))
        return Outcome::BadCrc;
    if (reply[0] != request[0])
        return Outcome::WrongAddress;
    if (reply[1] != request[1])
        return Outcome::WrongFunction;
    return Outcome::BadByteCount;
}

} // namespace

Verdict classify(const ExchangeRecord &r)
{
    switch (r.failure) {
    case Failure::None: return {r.broadcast ? Outcome::Broadcast : Outcome::Good};
    case Failure::NoReply: return {Outcome::NoReply};
    case Failure::Short: return {Outcome::Short};
    case Failure::Long: return {Outcome::Long};
    case Failure::Corrupt: return {corruption(r.request, r.reply)};
    case Failure::Exception: return {Outcome::Exception, r.exceptionCode};
    case Failure::PortClosed: return {Outcome::PortClosed};
    case Failure::PortError: return {Outcome::PortError};
    }
    return {Outcome::PortError};
}

QString outcomeName(Outcome outcome)
{
    // The bus's words; a corrupted reply with what the monitor found wrong in it.
    const auto corrupt = [](const QString &what) {
        return QvTr::tr("%1（%2）").arg(failureText(Failure::Corrupt), what);
    };
    switch (outcome) {
    case Outcome::Good: return failureText(Failure::None);
    case Outcome::NoReply: return failureText(Failure::NoReply);
    case Outcome::Short: return failureText(Failure::Short);
    case Outcome::Long: return failureText(Failure::Long);
    case Outcome::BadCrc: return corrupt(QvTr::tr("CRC错误"));
    case Outcome::WrongAddress: return corrupt(QvTr::tr("地址不符"));
    case Outcome::WrongFunction: return corrupt(QvTr::tr("功能码不符"));
    case Outcome::BadByteCount: return corrupt(QvTr::tr("字节数不符"));
    case Outcome::Exception: return QvTr::tr("模块拒绝执行");
    case Outcome::PortError: return failureText(Failure::PortError);
    case Outcome::PortClosed: return failureText(Failure::PortClosed);
    case Outcome::Broadcast: return QvTr::tr("广播");
    }
    return {};
}

QString outcomeText(const Verdict &v)
{
    return v.outcome == Outcome::Exception ? failureText(Failure::Exception, v.exceptionCode) : outcomeName(v.outcome);
}

} // namespace qv::tools
