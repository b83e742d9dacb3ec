// The 8/16-channel temperature panels: RTD modules (frmRtd) and the two thermocouple series
// (frmThermocouple, frmThermocoupleI). Sixteen temperatures in 0.1 degree, open circuit and
// sensor fault marked, the cold junction of the thermocouple modules, and the sensor types and
// sampling speed read and written by the poll.
#include "panels/common/decode.h"
#include "panels/common/fields.h"
#include "panels/registry.h"
#include "panels/temperature/common.h"
#include "base/tr.h"

namespace qv::temperature {

namespace {

const QStringList kSpeeds{"1300ms", "800ms", "400ms", "200ms"};

// Sixteen temperatures from register 0 into Text3(1)..Text3(16): sign and magnitude in 0.1
// degree, 0x7FFF an open circuit, 0x8000 a sensor fault.
Block temperatures(Rule rule, Form form)
{
    Field t = field(0, 1, {});
    t.rule = rule;
    t.divisor = 10;
    t.form = form;
    t.sign = true;
    t.codes = {{0x7FFF, QvTr::tr("断线")}, {0x8000, QvTr::tr("故障")}};
    Block b;
    b.start = 0x0000;
    b.count = 16;
    b.limitMs = 1000;
    b.clearText4 = true;
    b.failure = {BlockFailure::SetText4, QvTr::tr("Error! 通讯错误1 ")};
    b.storeAtLeast = b.awaited();
    b.requestLog = [](const QByteArray &request) { return QvTr::tr(" >>读温度:") + requestText(request); };
    b.fields = series(t, 16, QvTr::tr("%1路温度:"));
    return b;
}

// The cold junction into Text3(17), appended to the log; it counts no traffic.
Block coldJunction(quint16 reg, Field f)
{
    Block b;
    b.start = reg;
    b.count = 1;
    b.limitMs = 1000;
    b.pauseBeforeMs = 50;
    b.accept = Accept::AtLeast;
    b.failure = {BlockFailure::AppendText4, QvTr::tr("Error! 通讯错误2 ")};
    b.successCounter = QString();
    f.reg = 0;
    f.box = 17;
    f.label = QvTr::tr("冷端温度:");
    b.fields = {f};
    return b;
}

SensorMember thermocouple()
{
    SensorMember m;
    m.name = QStringLiteral("frmThermocouple");
    m.caption = QvTr::tr("8路/16路热电偶温度采集模块产品测试窗口");
    m.readCaption = QvTr::tr("传感器类型读取");
    m.writeCaption = QvTr::tr("传感器规格设置");
    m.poll = temperatures(Rule::SignMagnitude, Form::Shortest);
    // The cold junction without its sign.
    Field cold;
    cold.divisor = 10;
    m.coldJunction = coldJunction(0x0040, cold);
    m.speeds = kSpeeds;
    return m;
}

SensorMember thermocoupleI()
{
    SensorMember m = thermocouple();
    m.name = QStringLiteral("frmThermocoupleI");
    m.readCaption = QvTr::tr("输出规格读出");
    m.writeCaption = QvTr::tr("输出规格设置");
    m.debugBox = true;
    m.loadPauseMs = 50;
    m.poll = temperatures(Rule::TwosComplement, Form::Fixed4);
    // Two's complement: below zero "-" and the magnitude in "0.0000", else "+" and the shortest form.
    Field cold;
    cold.rule = Rule::TwosComplement;
    cold.divisor = 10;
    cold.format = [](const Decoded &d) {
        return d.negative ? QStringLiteral("-") + decode::fixed4(d.value) : QStringLiteral("+") + decode::shortest(d.value);
    };
    m.coldJunction = coldJunction(0x2120, cold);
    return m;
}

SensorMember rtd()
{
    SensorMember m = thermocouple();
    m.name = QStringLiteral("frmRtd");
    m.caption = QvTr::tr("8路/16路热电阻温度采集模块产品测试窗口");
    m.rtd = true;
    m.coldJunction.reset();
    return m;
}

} // namespace

void registerThermocouplePanels()
{
    registerPanel(QStringLiteral("frmRtd"), [](Context &ctx) -> Panel * { return new SensorPanel(ctx, rtd()); });
    registerPanel(QStringLiteral("frmThermocouple"), [](Context &ctx) -> Panel * { return new SensorPanel(ctx, thermocouple()); });
    registerPanel(QStringLiteral("frmThermocoupleI"), [](Context &ctx) -> Panel * { return new SensorPanel(ctx, thermocoupleI()); });
}

} // namespace qv::temperature
