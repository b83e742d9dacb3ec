#include "app/paneltools.h"
#include "app/about.h"
#include "app/cli.h"
#include "app/language.h"
#include "app/mainwindow.h"
#include "app/simport.h"
#include "app/startup.h"
#include "bus/bus.h"
#include "core/context.h"
#include "core/modulelist.h"
#include "core/port.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/uiutil.h"
#include "panels/registry.h"
#include "base/tr.h"
#include <QApplication>
#include <memory>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

// The usage text (in the GUI's language for `qvbench --help`).
QString usage()
{
    return QvTr::tr(
    "用法：qvbench [--port PORT] [--lang zh|en]\n"
    "        打开工具窗口。PORT 为：\n"
    "          设备路径（/dev/ttyUSB0、/dev/serial/by-id/…）或 ComN（Com3）\n"
    "          tcp://主机:端口（串口服务器，透明传输 RTU 帧）\n"
    "          mbtcp://主机[:端口]（Modbus TCP 网关，端口默认为 502）\n"
    "          sim（内置模拟总线，默认）\n"
    "        --lang：界面语言，zh 或 en（默认为上次的选择或系统语言）\n"
    "      qvbench --version\n"
    "        显示版本\n"
    "      qvbench scan --port PORT [--from A] [--to B] [--extended] [--battery] [--settings 9600,n,8,1] [--fast]\n"
    "        不打开窗口扫描地址范围，每找到一个模块输出一行 JSON\n"
    "      qvbench dump --port PORT --address A [--model M] [--ticks N]\n"
    "        不打开窗口运行模块的测试窗口，以 JSON 输出各控件的状态\n"
    "      qvbench record --port PORT --address A --ticks N [--db FILE|postgresql://…]\n"
    "        不打开窗口轮询模块 N 次，记入测试记录数据库（SQLite 文件或 PostgreSQL）\n"
    "      qvbench report [--db FILE|postgresql://…] --session N --out FILE.pdf\n"
    "        把测试记录中的一次会话写成 PDF 测试报告\n"
    "      qvbench press --port PORT --address A [--mode reading|debug] [--set NAME=TEXT]... --press NAME [--yes]\n"
    "        不打开窗口按下测试窗口的一个按钮，以 JSON 行输出提示框、收发和各控件的状态\n"
    "      qvbench serve --port PORT\n"
    "        不打开窗口的测试会话：从标准输入读取 JSON 请求，每个请求回答一行 JSON\n"
    "      qvbench scan --help，qvbench dump --help，qvbench record --help，qvbench report --help\n"
    "        子命令的全部选项\n");
}

bool isSubcommand(const char *a)
{
    return std::strcmp(a, "scan") == 0 || std::strcmp(a, "dump") == 0 || std::strcmp(a, "record") == 0
        || std::strcmp(a, "report") == 0 || std::strcmp(a, "press") == 0 || std::strcmp(a, "serve") == 0;
}

// The subcommands that drive modules and panels build no widget at all: they need no display
// and no platform plugin.
bool needsNoScreen(const char *a)
{
    return std::strcmp(a, "scan") == 0 || std::strcmp(a, "dump") == 0 || std::strcmp(a, "record") == 0
        || std::strcmp(a, "press") == 0 || std::strcmp(a, "serve") == 0;
}

// The value of --lang (--lang X or --lang=X) among the arguments, if given.
QString langArgument(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc)
            return QString::fromLocal8Bit(argv[i + 1]);
        if (std::strncmp(argv[i], "--lang=", 7) == 0)
            return QString::fromLocal8Bit(argv[i] + 7);
    }
    return {};
}

// The language of this run: the subcommands speak the tool's own (Chinese) texts unless given
// --lang en, whatever the locale (`dump` is checked against its texts); the window speaks the
// operator's choice, or the system's language, unless given --lang.
qv::Language runLanguage(bool headless, int argc, char **argv)
{
    qv::Language l = headless ? qv::Language::Chinese : qv::savedLanguage();
    qv::parseLanguage(langArgument(argc, argv), &l);
    return l;
}

void identify()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("QV Bench"));
}

// The window's options, checked before a display is needed. Returns -1 to go on (the port in
// *portSpec), or the exit code to stop with.
int parseWindowOptions(int argc, char **argv, QString *portSpec)
{
    // The parser's own messages come from Qt's translations, which need an application object.
    QCoreApplication app(argc, argv);
    identify();
    qv::installLanguage(runLanguage(false, argc, argv));
    QCommandLineParser p;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QvTr::tr("显示用法"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QvTr::tr("显示版本"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QvTr::tr("串口"), QStringLiteral("PORT"),
                                     qv::Port::simName());
    const QCommandLineOption langOpt(QStringLiteral("lang"), QvTr::tr("界面语言：zh 或 en（默认为上次的选择或系统语言）"),
                                     QStringLiteral("LANG"));
    p.addOptions({help, version, portOpt, langOpt});
    if (!p.parse(QCoreApplication::arguments()) || !p.positionalArguments().isEmpty()) {
        const QString why = p.errorText().isEmpty()
                                ? QvTr::tr("多余的参数：%1").arg(p.positionalArguments().value(0))
                                : p.errorText();
        std::fprintf(stderr, "%s\n%s", why.toLocal8Bit().constData(), usage().toLocal8Bit().constData());
        return 2;
    }
    if (p.isSet(help)) {
        std::fputs(usage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (p.isSet(version)) {
        std::printf("qvbench %s\n", qv::buildVersion().toUtf8().constData());
        return 0;
    }
    qv::Language l = qv::Language::Chinese;
    if (p.isSet(langOpt) && !qv::parseLanguage(p.value(langOpt), &l)) {
        std::fprintf(stderr, "%s\n%s", QvTr::tr("--lang 应为 zh 或 en：%1").arg(p.value(langOpt)).toLocal8Bit().constData(),
                     usage().toLocal8Bit().constData());
        return 2;
    }
    *portSpec = p.value(portOpt);
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    const bool headless = argc > 1 && isSubcommand(argv[1]);
    const bool screenless = headless && needsNoScreen(argv[1]);
    // Another subcommand draws off screen unless a platform is chosen already.
    if (headless && !screenless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QString portSpec = qv::Port::simName();
    if (!headless)
        if (const int code = parseWindowOptions(argc, argv, &portSpec); code >= 0)
            return code;

    // The application object takes Qt's own options out of argv, -session and --session among
    // them: `report --session N` reads its arguments as given.
    QStringList given;
    for (int i = 2; headless && i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);

    qv::chooseEventLoop();
    const std::unique_ptr<QCoreApplication> app =
        screenless ? std::make_unique<QCoreApplication>(argc, argv) : std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("QV Bench"));
    QCoreApplication::setApplicationVersion(qv::buildVersion());
    // Before the first window and before a subcommand parses its options.
    qv::installLanguage(runLanguage(headless, argc, argv));
    if (!screenless)
        qv::applyChineseFont();
    qv::registerPanelsWithTools();

    if (headless) {
        QStringList args = QCoreApplication::arguments().mid(2);
        if (std::strcmp(argv[1], "record") == 0)
            return qv::cli::record(args);
        if (std::strcmp(argv[1], "report") == 0)
            return qv::cli::report(given);
        if (std::strcmp(argv[1], "press") == 0)
            return qv::cli::press(args);
        if (std::strcmp(argv[1], "serve") == 0)
            return qv::cli::serve(args);
        return std::strcmp(argv[1], "scan") == 0 ? qv::cli::scan(args) : qv::cli::dump(args);
    }

    // The installed desktop entry and icon (the desktop matches the windows to the menu entry).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.velmora.qvbench"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("example.velmora.qvbench")));

    qv::Session session;
    qv::Bus bus;
    qv::Port port(&bus);
    qv::useSimulator(port);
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
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 2;
    }

    int code = 0;
    {
        qv::MainWindow main(ctx);
        ctx.mainWindow = &main;
        main.startUp();
        // Once the windows are up: a port that cannot be opened is told over the main window.
        QTimer::singleShot(0, &main, [&ctx] { qv::openPortAtStart(ctx); });
        code = app->exec();
        // Dialogs and panels still open go before the state they work on.
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (w != &main && !w->parent())
                delete w;
    }
    bus.setLink(nullptr);
    return code;
}
