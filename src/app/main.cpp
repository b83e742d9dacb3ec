#include "app/cli.h"
#include "core/context.h"
#include "app/mainwindow.h"
#include "core/modulelist.h"
#include "core/port.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/uiutil.h"
#include "bus/bus.h"
#include "panels/registry.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

const char *const kUsage =
    "usage: qvbench [--port PORT]          the tool's window; PORT is a device path (/dev/ttyUSB0),\n"
    "                                      ComN (Com3), or sim for the built-in simulated bus (default)\n"
    "       qvbench scan --port PORT [--from A] [--to B] [--extended] [--battery] [--settings 9600,n,8,1]\n"
    "                                      scans without a window, one JSON object per module found\n"
    "       qvbench dump --port PORT --address A [--model M] [--ticks N]\n"
    "                                      a module's test panel without a window\n";

bool isSubcommand(const char *a) { return std::strcmp(a, "scan") == 0 || std::strcmp(a, "dump") == 0; }

} // namespace

int main(int argc, char **argv)
{
    const bool headless = argc > 1 && isSubcommand(argv[1]);
    // The subcommands build their widgets off screen unless a platform is chosen already.
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The window's options are checked before a display is needed.
    QString portSpec = qv::Port::simName();
    if (!headless) {
        QStringList raw;
        for (int i = 0; i < argc; ++i)
            raw << QString::fromLocal8Bit(argv[i]);
        QCommandLineParser p;
        const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("help"));
        const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("port"), QStringLiteral("PORT"),
                                         qv::Port::simName());
        p.addOptions({help, portOpt});
        if (!p.parse(raw) || !p.positionalArguments().isEmpty()) {
            const QString why = p.errorText().isEmpty()
                                    ? QStringLiteral("unexpected argument: %1").arg(p.positionalArguments().value(0))
                                    : p.errorText();
            std::fprintf(stderr, "%s\n%s", qPrintable(why), kUsage);
            return 2;
        }
        if (p.isSet(help)) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        portSpec = p.value(portOpt);
    }

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("QV Bench"));
    QCoreApplication::setApplicationVersion(QStringLiteral("25.03.14"));
    qv::applyChineseFont();
    qv::registerAllPanels();

    if (headless) {
        QStringList args = QCoreApplication::arguments().mid(2);
        return std::strcmp(argv[1], "scan") == 0 ? qv::cli::scan(args) : qv::cli::dump(args);
    }

    qv::Session session;
    qv::Bus bus;
    qv::Port port(&bus);
    qv::BoxPrompter prompter;
    qv::ModuleList modules;
    qv::Context ctx;
    ctx.session = &session;
    ctx.bus = &bus;
    ctx.port = &port;
    ctx.prompter = &prompter;
    ctx.modules = &modules;
    QString error;
    if (!port.select(portSpec, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }

    int code = 0;
    {
        qv::MainWindow main(ctx);
        ctx.mainWindow = &main;
        main.startUp();
        code = app.exec();
        // Dialogs and panels still open go before the state they work on.
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (w != &main && !w->parent())
                delete w;
    }
    bus.setLink(nullptr);
    return code;
}
