/*
 * Runs a module's test panel without a window and presses one of its buttons, for scripts. press()
 * checks the arguments and turns them into a PressSteps, then opens the port. It then drives
 * pressRun through an automation::Driver inside a RunLoop until the coroutine hands back its
 * RunOutcome. pressRun opens the panel, polls, chooses the mode, applies each input in the order
 * given, then checks and presses the button. It ends by printing the controls as one JSON line,
 * which follows the prompt and exchange lines the driver writes as they happen.
 */
#include "app/automation/driver.h"
#include "app/cli.h"
#include "app/cli_common.h"
#include "base/tr.h"
#include "bus/bus.h"
#include "core/context.h"
#include "core/port.h"
#include "core/session.h"
#include "panels/common/panel.h"
#include <QCommandLineParser>
#include <QPointer>
#include <qcoro/qcorotask.h>

namespace qv::cli {
namespace {

// What press does after the panel is open, in the operator's order.
struct PressSteps {
    // Polls run before any mode or input step; 0 skips polling, and press() accepts only 0 to
    // 100000.
    int ticks = 1;
    // True chooses reading and false chooses debug; press() fills it only when --mode is given.
    std::optional<bool> reading; // the mode to choose, if given
    // Name and text pairs in command-line order, applied one by one, so a later pair for the same
    // name is applied after an earlier one.
    QList<std::pair<QString, QString>> sets;
    // Never empty once press() has accepted the arguments.
    QString button;
};

// The pressed panel's run. Exit statuses: 0 pressed and finished, 1 no identity or no panel for
// the model, 2 a port that failed, 3 a step the window would not let the operator take.
QCoro::Task<RunOutcome> pressRun(Context *ctx, automation::Driver *driver, PanelChoice choice, PressSteps steps)
{
    // When no panel opened, opened.code is the exit status and nothing is printed on standard
    // output.
    const auto opened = co_await driver->open(std::move(choice));
    if (!opened.panel)
        co_return RunOutcome{opened.code, {}};
    // A step the panel refuses always ends the run the same way: the reason goes to standard
    // error, the panel closes, and the status is 3 with no output line.
    const auto refuse = [driver](const QString &why) {
        err(why);
        driver->close();
        return RunOutcome{3, {}};
    };
    // A port failure while polling closes the panel and takes its status from portFailed on the
    // bus.
    if (!co_await driver->ticks(steps.ticks)) {
        driver->close();
        co_return RunOutcome{portFailed(*ctx->bus), {}};
    }
    if (steps.reading)
        if (const QString why = driver->chooseMode(*steps.reading); !why.isEmpty())
            co_return refuse(why);
    for (const auto &[name, text] : steps.sets)
        if (const QString why = driver->set(name, text); !why.isEmpty())
            co_return refuse(why);
    // Checked before pressing, so a missing, non-button or unavailable control gives status 3
    // instead of reaching the press.
    if (const QString why = driver->pressable(steps.button); !why.isEmpty())
        co_return refuse(why);
    // False means the port failed during the command; the panel is closed before returning.
    if (!co_await driver->press(steps.button)) {
        driver->close();
        co_return RunOutcome{portFailed(*ctx->bus), {}};
    }
    RunOutcome result;
    // When the driver no longer has a panel, the output line stays empty and the status stays 0.
    if (panel::Panel *p = driver->panel())
        result.output = controlsJson(p, driver->panelName()) + '\n';
    driver->close();
    co_return result;
}

} // namespace

int press(const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QvTr::tr(
        "不打开窗口运行模块的测试窗口并按下一个按钮：先执行 N 次轮询，按操作员的方式选择模式、设置输入，再按下按钮，"
        "等到命令（及其留给下一次轮询的步骤）完成。每个提示框输出一行 {\"message\":…}，命令发出的每次收发输出一行 "
        "{\"exchange\":…}，最后一行与 dump 相同。退出码：0 已按下并完成，1 模块无应答或没有测试窗口，2 参数或串口错误，"
        "3 控件不存在、不是按钮或在此模式下不可用。"));
    const CommonOptions c;
    const PanelOptions panelOptions;
    const QCommandLineOption ticks(QStringLiteral("ticks"), QvTr::tr("按下之前的轮询次数（默认 1）。"), QStringLiteral("N"),
                                   QStringLiteral("1"));
    const QCommandLineOption mode(QStringLiteral("mode"), QvTr::tr("先选择的模式：reading（读数）或 debug（调试）。"),
                                  QStringLiteral("reading|debug"));
    const QCommandLineOption set(QStringLiteral("set"),
                                 QvTr::tr("设置一个输入控件（可多次给出）：输入框填入 TEXT（空则清空），选择框选 TEXT 项，"
                                          "选项或复选框 1 选中、0 不选。"),
                                 QStringLiteral("NAME=TEXT"));
    const QCommandLineOption button(QStringLiteral("press"), QvTr::tr("按下的按钮（控件名，如 dump 所列）。"), QStringLiteral("NAME"));
    const QCommandLineOption yes(QStringLiteral("yes"), QvTr::tr("对每个询问回答“是”（不给出时回答“否”）。"));
    const QCommandLineOption answer(QStringLiteral("answer"), QvTr::tr("输入框的回答，按出现的顺序（可多次给出）。"),
                                    QStringLiteral("TEXT"));
    panelOptions.addTo(p);
    p.addOptions({ticks, mode, set, button, yes, answer});
    const QString usage = QvTr::tr("用法：qvbench press --port PORT --address A [--model M [--voltage V] [--current I]] [--extended] "
                                   "[--ticks N] [--mode reading|debug] [--set NAME=TEXT]... --press NAME [--yes]");
    // --set and --answer may be given more than once; every other option once (checked by parse()).
    QStringList others = args;
    // True for the repeatable option words that take the following word as their value.
    const auto repeatable = [](const QString &a) { return a == QLatin1String("--set") || a == QLatin1String("--answer"); };
    // Strips each repeatable option and its value from a copy, so parse() can insist that every
    // other option appears once. For example, "--set a=1 --press go" leaves "--press go". A
    // trailing --set with no value after it stays in the list.
    for (qsizetype i = 0; i < others.size();) {
        if (repeatable(others[i]) && i + 1 < others.size())
            others.remove(i, 2);
        else if (others[i].startsWith(QLatin1String("--set=")) || others[i].startsWith(QLatin1String("--answer=")))
            others.remove(i);
        else
            ++i;
    }
    // The address and the button are passed to parse() as the options that must be present.
    if (const int code = parse(p, c, QStringLiteral("press"), others, usage, {&panelOptions.address, &button}); code >= 0)
        return code;
    // Second parser over the full argument list, repeats included, used only to read every --set
    // and --answer. It must know every option press accepts, or it would fail on them.
    QCommandLineParser all;
    panelOptions.addTo(all);
    all.addOptions({ticks, mode, set, button, yes, answer, c.help, c.port, c.settings, c.scale, c.lang});
    // QCommandLineParser::parse treats the first word as the program name and skips it.
    if (!all.parse(QStringList{QStringLiteral("qvbench press")} + args)) {
        err(all.errorText());
        err(usage);
        return 2;
    }
    const auto choice = panelChoice(p, panelOptions);
    if (!choice)
        return 2;
    PressSteps steps;
    bool ok = false;
    steps.ticks = p.value(ticks).toInt(&ok);
    if (!ok || steps.ticks < 0 || steps.ticks > 100000) {
        err(QvTr::tr("--ticks 应为 0 到 100000 的整数"));
        return 2;
    }
    if (p.isSet(mode)) {
        const QString m = p.value(mode);
        if (m != QLatin1String("reading") && m != QLatin1String("debug")) {
            err(QvTr::tr("--mode 应为 reading 或 debug：%1").arg(m));
            return 2;
        }
        steps.reading = m == QLatin1String("reading");
    }
    // Read from all, because p never saw the repeated options.
    for (const QString &s : all.values(set)) {
        const qsizetype eq = s.indexOf(QLatin1Char('='));
        // eq <= 0 rejects both a missing '=' and an empty name. Everything after the first '=' is
        // the text, so "a=b=c" sets a to "b=c" and "a=" sets an empty text.
        if (eq <= 0) {
            err(QvTr::tr("--set 应为 NAME=TEXT：%1").arg(s));
            return 2;
        }
        steps.sets.append({s.left(eq), s.mid(eq + 1)});
    }
    steps.button = p.value(button);
    if (steps.button.isEmpty()) {
        err(QvTr::tr("--press 不能为空"));
        return 2;
    }
    Session session;
    Bus bus;
    bus.setReconnect(false); // a network link that drops ends the run, as a failed port
    Port thePort(&bus);
    if (const QString why = openPort(p, c, bus, thePort); !why.isEmpty()) {
        err(why);
        return 2;
    }
    Context ctx;
    ctx.session = &session;
    ctx.bus = &bus;
    ctx.port = &thePort;
    RunOutcome outcome;
    {
        // The driver is confined to this block, so it is destroyed before the final output line is
        // written and before the bus closes.
        automation::Driver driver(ctx, [](const QByteArray &line) { out(line); });
        // Without --yes every question is answered no; the --answer values are used in the order
        // given.
        driver.prompter().yes = p.isSet(yes);
        driver.prompter().answers = all.values(answer);
        RunLoop loop;
        QCoro::connect(pressRun(&ctx, &driver, *choice, steps), loop.context(), [&](RunOutcome o) {
            outcome = std::move(o);
            loop.finish();
        });
        loop.exec();
    }
    // Written after the driver is gone, so the controls line is the last line on standard output.
    out(outcome.output);
    bus.close();
    return outcome.code;
}

} // namespace qv::cli
