#pragma once
#include "base/tr.h"
#include "core/prompter.h"
#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace qv {
class Bus;
class Port;
struct Reply;
struct Context;
namespace panel {
class Panel;
}
namespace tools::records {
class Recorder;
}
} // namespace qv

namespace qv::cli {

// Waits until the recorder has opened (start) or closed (end), or failed; its own watch ends a
// database that does not answer, the limit here only keeps a run from hanging.
QCoro::Task<void> recorderSettled(QPointer<tools::records::Recorder> recorder, bool start);

// Writes one line to standard error.
void err(const QString &s);
// Writes bytes to standard output and flushes them.
void out(const QByteArray &bytes);

// JSON for line-based readers: compact, and every character that is not printable (control and
// format characters, unpaired surrogates, unassigned code points) and the line and paragraph
// separators U+2028 and U+2029 written as \uXXXX, so one value never spans lines or hides bytes.
QByteArray jsonString(const QString &s);
QByteArray json(const QJsonObject &o);
QByteArray json(const QJsonArray &a);

// The options every headless subcommand shares: --help, --port, --settings, --time-scale.
struct CommonOptions {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QvTr::tr("显示本帮助。")};
    QCommandLineOption port{QStringLiteral("port"),
                            QvTr::tr("串口：设备路径、ComN、tcp://主机:端口（串口服务器，透明传输）、"
                                     "mbtcp://主机[:端口]（Modbus TCP 网关，默认端口 502），或 sim（内置模拟总线）。"),
                            QStringLiteral("PORT")};
    QCommandLineOption settings{QStringLiteral("settings"), QvTr::tr("串口设置（默认 9600,n,8,1）。"),
                                QStringLiteral("BAUD,P,D,S"), QStringLiteral("9600,n,8,1")};
    QCommandLineOption scale{QStringLiteral("time-scale"),
                             QvTr::tr("所有等待和间隔乘以此系数（默认 1；小于 1 仅用于在模拟总线上快速运行）。"),
                             QStringLiteral("S"), QStringLiteral("1")};
    // Read by main() before the subcommand runs (its texts are translated by then).
    QCommandLineOption lang{QStringLiteral("lang"), QvTr::tr("输出文字的语言：zh（默认）或 en。"), QStringLiteral("LANG"),
                            QStringLiteral("zh")};
};

// Parses a subcommand's arguments with the common options added. `usage` is the subcommand's
// usage line, which also heads its --help. Returns -1 to go on, or the exit code to stop with:
// 0 after --help, 2 after a refusal (already reported with the usage): an unknown or missing
// option, an option given twice, a language other than zh or en, a time scale that is not a
// number above 0 and at most 100.
int parse(QCommandLineParser &p, const CommonOptions &c, const QString &name, const QStringList &args,
          const QString &usage, const QList<const QCommandLineOption *> &required);
// The same checks for a subcommand that adds its options itself (c.help and c.lang among them)
// and works on no port: --help, extra arguments, an option given twice, the required ones missing,
// the language.
int parseArguments(QCommandLineParser &p, const CommonOptions &c, const QString &name, const QStringList &args,
                   const QString &usage, const QList<const QCommandLineOption *> &required);

// Selects the port, applies the line settings and time scale (checked by parse()) and opens it.
// Returns an empty string, or why it could not be opened.
QString openPort(const QCommandLineParser &p, const CommonOptions &c, Bus &bus, Port &port);
// The same without opening it (a session opens it when a panel is asked for).
QString preparePort(const QCommandLineParser &p, const CommonOptions &c, Bus &bus, Port &port);

// Tells why the port failed (the bus's error, or the exchange that found it closed) and returns
// the exit status for it, 2.
int portFailed(const Bus &bus, const Reply *r = nullptr);

// What a subcommand's run ends with: its exit status and what it prints.
struct RunOutcome {
    int code = 0;
    QByteArray output;
};

// Without a screen no one can answer a box: its text goes to standard error and it takes its
// safe answer (Cancel or Abort where offered, otherwise OK).
class StderrPrompter final : public Prompter {
public:
    int message(QWidget *, Icon, const QString &title, const QString &text, int buttons, int) override
    {
        err(QStringLiteral("[%1] %2").arg(title, text));
        return (buttons & Cancel) ? Cancel : (buttons & Abort) ? Abort : (buttons & No) ? No : Ok;
    }
    std::optional<QString> input(QWidget *, const QString &title, const QString &label, const QString &) override
    {
        err(QStringLiteral("[%1] %2").arg(title, label));
        return std::nullopt;
    }
};

// The options of the subcommands that run a module's panel (dump and record): the module, and
// how its panel is chosen. Shared so that both take the same and check them alike.
struct PanelOptions {
    QCommandLineOption address{QStringLiteral("address"), QvTr::tr("模块的总线地址（0..255）。"), QStringLiteral("A")};
    QCommandLineOption model{QStringLiteral("model"), QvTr::tr("型号；不给出时先读取模块的身份信息。"), QStringLiteral("M")};
    QCommandLineOption voltage{QStringLiteral("voltage"), QvTr::tr("与 --model 同用：电压量程（默认 0，如同尚未搜索）。"),
                               QStringLiteral("V"), QStringLiteral("0")};
    QCommandLineOption current{QStringLiteral("current"), QvTr::tr("与 --model 同用：电流量程（默认 0，如同尚未搜索）。"),
                               QStringLiteral("I"), QStringLiteral("0")};
    QCommandLineOption extended{QStringLiteral("extended"), QvTr::tr("扩展寄存器区的模块（身份信息在 0x00F0）。")};
    QCommandLineOption battery{QStringLiteral("battery"), QvTr::tr("电池监测模块（身份信息在 0x0203）。")};
    void addTo(QCommandLineParser &p) const { p.addOptions({address, model, voltage, current, extended, battery}); }
};

// The module and its panel as the command line chose them.
struct PanelChoice {
    int address = 0;
    QString model{}; // null: read from the module's identity block (with its ranges)
    int voltage = 0; // the range globals preset with a given model
    int current = 0;
    bool extended = false;
    bool battery = false;
};
// Checks the panel options: nullopt after a refusal (already reported).
std::optional<PanelChoice> panelChoice(const QCommandLineParser &p, const PanelOptions &o);

// The panel of the chosen module, as a headless run opens it: the model given (the ranges
// preset), or read from the module's identity block (with its ranges); the panel built off
// screen with its timers held. Without a panel, code tells why (already reported): 1 no identity
// or no panel for the model, 2 a port that failed.
struct OpenedPanel {
    int code = 0;
    panel::Panel *panel = nullptr;
    QString name{};
    QString why{}; // without a panel: what was reported
};
QCoro::Task<OpenedPanel> openPanel(Context *ctx, PanelChoice choice);
// The line dump prints (without its line end): the panel's name and every named control of the
// window with its text, colour and whether it is enabled (the view brought up to date first).
QByteArray controlsJson(panel::Panel *p, const QString &name);

// Runs `ticks` poll ticks at the panel's period, while `more` (if given) allows. False when the
// port failed (or the panel went); a network link that drops and is coming back (Bus::reconnects)
// is no failure: its ticks fail as polls.
QCoro::Task<bool> pollTicks(Context *ctx, panel::Panel *p, int ticks, std::function<bool()> more = {});

// The event loop of a subcommand's run. finish() may come before exec() (a run that ended
// without waiting for anything): exec() then returns at once.
class RunLoop {
public:
    void finish()
    {
        m_done = true;
        m_loop.quit();
    }
    void exec()
    {
        if (!m_done)
            m_loop.exec();
    }
    QEventLoop *context() { return &m_loop; }

private:
    QEventLoop m_loop;
    bool m_done = false;
};

} // namespace qv::cli
