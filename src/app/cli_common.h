#pragma once
#include "core/tr.h"
#include "core/prompter.h"
#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <qcoro/qcorotask.h>

namespace qv {
class Bus;
class Port;
struct Context;
namespace panel {
class Panel;
}
} // namespace qv

namespace qv::cli {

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
    QCommandLineOption port{QStringLiteral("port"), QvTr::tr("串口：设备路径、ComN，或 sim（内置模拟总线）。"),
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
// 0 after --help, 2 after a refusal (already reported with the usage).
int parse(QCommandLineParser &p, const CommonOptions &c, const QString &name, const QStringList &args,
          const QString &usage, const QList<const QCommandLineOption *> &required);

// Selects the port, applies the line settings and time scale and opens it. Returns an empty
// string, or why it could not be opened.
QString openPort(const QCommandLineParser &p, const CommonOptions &c, Bus &bus, Port &port);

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

// The panel of the module at `address`, as a headless run opens it: the model given, or read
// from the module's identity block (with its ranges); the panel built off screen with its timers
// held. Without a panel, code tells why (already reported): 1 no identity or no panel for the
// model, 2 a port that failed.
struct OpenedPanel {
    int code = 0;
    panel::Panel *panel = nullptr;
    QString name{};
};
QCoro::Task<OpenedPanel> openPanel(Context *ctx, int address, QString model, bool extended);
// Runs `ticks` poll ticks at the panel's period, while `more` (if given) allows. False when the
// port failed (or the panel went).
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
