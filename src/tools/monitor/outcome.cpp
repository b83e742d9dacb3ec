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

QString exceptionName(int code)
{
    switch (code) {
    case 0x01: return QvTr::tr("非法功能");
    case 0x02: return QvTr::tr("非法数据地址");
    case 0x03: return QvTr::tr("非法数据值");
    case 0x04: return QvTr::tr("从站设备故障");
    case 0x05: return QvTr::tr("确认");
    case 0x06: return QvTr::tr("从站设备忙");
    case 0x08: return QvTr::tr("存储奇偶性差错");
    case 0x0A: return QvTr::tr("不可用网关路径");
    case 0x0B: return QvTr::tr("网关目标设备响应失败");
    default: return {};
    }
}

QString outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Good: return QvTr::tr("成功");
    case Outcome::NoReply: return QvTr::tr("超时无应答");
    case Outcome::Short: return QvTr::tr("应答过短");
    case Outcome::Long: return QvTr::tr("应答过长");
    case Outcome::BadCrc: return QvTr::tr("CRC错误");
    case Outcome::WrongAddress: return QvTr::tr("地址不符");
    case Outcome::WrongFunction: return QvTr::tr("功能码不符");
    case Outcome::BadByteCount: return QvTr::tr("字节数不符");
    case Outcome::Exception: return QvTr::tr("异常应答");
    case Outcome::PortError: return QvTr::tr("串口出错");
    case Outcome::PortClosed: return QvTr::tr("串口未打开");
    case Outcome::Broadcast: return QvTr::tr("广播");
    }
    return {};
}

QString outcomeText(const Verdict &v)
{
    if (v.outcome != Outcome::Exception)
        return outcomeName(v.outcome);
    const QString code = QStringLiteral("%1").arg(v.exceptionCode, 2, 16, QLatin1Char('0')).toUpper();
    const QString name = exceptionName(v.exceptionCode);
    return name.isEmpty() ? QvTr::tr("异常 %1").arg(code) : QvTr::tr("异常 %1 %2").arg(code, name);
}

} // namespace qv::tools
