// qvbench's start-up and headless subcommands: Qt's Chinese translations, the port check at
// start, the JSON the subcommands print (also end to end against an independent Modbus server),
// the ports their errors name, and dump's exit paths over the built-in bus and over a
// pseudo-terminal served by qvsim.
#include "app/paneltools.h"
#include "app/cli_common.h"
#include "app/dispatch.h"
#include "app/startup.h"
#include "fixture.h"
#include "panels/registry.h"
#include "peers.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

// Result of one qvbench run. code stays -1 when the run was killed or did not exit normally. out
// holds raw stdout bytes, and err holds stderr decoded with the local 8-bit codec.
struct Run {
    bool finished = false;
    int code = -1;
    int ms = 0;
    QByteArray out;
    QString err;
};

// qvbench with these arguments; a run that has not ended after `limitMs` is killed.
Run qvbench(const QStringList &args, int limitMs = 20000, const QString &platform = QStringLiteral("offscreen"))
{
    // QT_QPA_PLATFORM is set for the child only, so a test can choose offscreen or a platform name
    // that has no plugin.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(qvbenchPath(), args);
    Run r;
    // waitForFinished returns false on timeout. The child is then killed and given 3 s to go, and
    // the result carries only finished false and the elapsed ms.
    r.finished = p.waitForFinished(limitMs);
    r.ms = int(t.elapsed());
    if (!r.finished) {
        p.kill();
        p.waitForFinished(3000);
        return r;
    }
    // An abnormal exit counts as -1, so a crash never passes for exit code 0.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// A model whose panel this build does not provide yet, or empty when every panel is built.
QString modelWithoutPanel()
{
    // Panels are registered before panelAvailable is asked. The codes are tried in order, and the
    // first whose panel is not built is returned.
    registerPanelsWithTools();
    for (const char *m : {"517519", "QW90R", "H87969", "VLMA", "156299", "065785", "QW62TC", "569729"})
        if (!panelAvailable(panelForModel(QString::fromLatin1(m))))
            return QString::fromLatin1(m);
    return {};
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    // Each standard button with the Chinese text it must carry.
    void translations_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("OK") << int(QMessageBox::Ok) << QStringLiteral("确定");
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << QStringLiteral("取消");
        QTest::newRow("Retry") << int(QMessageBox::Retry) << QStringLiteral("重试");
        QTest::newRow("Ignore") << int(QMessageBox::Ignore) << QStringLiteral("忽略");
        QTest::newRow("Abort") << int(QMessageBox::Abort) << QStringLiteral("中止");
    }
    // After the start-up code the standard buttons speak Chinese.
    void translations()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        // static: the translations are installed once per process, on the first data row, and
        // every row checks that same result.
        static const bool installed = installQtTranslations();
        QVERIFY2(installed, "Qt's zh_CN translations are not installed (qt6-translations-l10n)");
        QMessageBox box;
        box.setStandardButtons(QMessageBox::StandardButton(button));
        QAbstractButton *b = box.button(QMessageBox::StandardButton(button));
        QVERIFY(b);
        // Mnemonic ampersands are removed before comparing.
        QCOMPARE(b->text().remove(QLatin1Char('&')), text);
    }

    void portAtStart_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<bool>("opens");
        // The built-in bus must open; a path with no device must fail.
        QTest::newRow("built-in bus") << Port::simName() << true;
        QTest::newRow("missing device") << QStringLiteral("/dev/qvbench-no-such-tty") << false;
    }
    // A port that cannot be opened is told at start, naming the port and why.
    void portAtStart()
    {
        QFETCH(QString, spec);
        QFETCH(bool, opens);
        // The fixture's prompter records every message, so the test can read its title, icon and
        // text.
        SimFixture f;
        QVERIFY(f.port.select(spec));
        QCOMPARE(openPortAtStart(f.ctx), opens);
        QCOMPARE(f.bus.isOpen(), opens);
        if (opens) {
            QVERIFY(f.prompter.shown.isEmpty());
            return;
        }
        // Exactly one critical message with the error title, holding the port spec and the
        // not-exists wording.
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown[0].title, QStringLiteral("错误提示"));
        QCOMPARE(f.prompter.shown[0].icon, Prompter::Icon::Critical);
        QVERIFY2(f.prompter.lastText().contains(spec), qPrintable(f.prompter.lastText()));
        QVERIFY2(f.prompter.lastText().contains(QStringLiteral("不存在")), qPrintable(f.prompter.lastText()));
    }

    void jsonString_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QByteArray>("out");
        const auto q = [](const char *text) { return '"' + QByteArray(text) + '"'; };
        QTest::newRow("plain") << QStringLiteral("566079") << q("566079");
        QTest::newRow("quote, backslash") << QStringLiteral("a\"b\\c") << q("a\\\"b\\\\c");
        QTest::newRow("tab, newline") << QStringLiteral("a\tb\nc\r") << q("a\\tb\\nc\\r");
        QTest::newRow("C0 control") << QStringLiteral("\x01\x1f") << q("\\u0001\\u001f");
        QTest::newRow("DEL") << QString(QChar(0x7f)) << q("\\u007f");
        QTest::newRow("C1 control 0x85") << QStringLiteral("56") + QChar(0x85) + QStringLiteral("079")
                                         << q("56\\u0085079");
        QTest::newRow("line separator") << QString(QChar(0x2028)) << q("\\u2028");
        QTest::newRow("paragraph separator") << QString(QChar(0x2029)) << q("\\u2029");
        QTest::newRow("soft hyphen") << QString(QChar(0xad)) << q("\\u00ad");
        QTest::newRow("byte order mark") << QString(QChar(0xfeff)) << q("\\ufeff");
        QTest::newRow("private use") << QString(QChar(0xe000)) << q("\\ue000");
        QTest::newRow("unpaired surrogate") << QString(QChar(0xd800)) + QLatin1Char('x') << q("\\ud800x");
        QTest::newRow("tag character (pair)") << QString::fromUcs4(U"\U000E0001") << q("\\udb40\\udc01");
        QTest::newRow("Chinese") << QStringLiteral("通讯错误") << q("通讯错误");
        QTest::newRow("Latin-1 letter") << QStringLiteral("°é") << q("°é");
        QTest::newRow("emoji (pair)") << QString::fromUcs4(U"\U0001F600") << q("\U0001F600");
    }
    // Every character a line-based reader could stumble on is escaped; the text reads back whole.
    void jsonString()
    {
        QFETCH(QString, in);
        QFETCH(QByteArray, out);
        // The bare string and the same string inside a one-key object must escape alike.
        QCOMPARE(cli::jsonString(in), out);
        const QByteArray doc = cli::json(QJsonObject{{QStringLiteral("k"), in}});
        QCOMPARE(doc, "{\"k\":" + out + "}");
        if (!in.contains(QChar(0xd800))) // JSON readers may refuse an unpaired surrogate
            QCOMPARE(QJsonDocument::fromJson(doc).object().value(QStringLiteral("k")).toString(), in);
    }

    // A model code holding the byte 0x85, served by an independent Modbus server: the scan's line
    // carries it escaped and stays one line.
    void scanEscapesModel()
    {
        // missingPeers names any outside tool this test needs that is absent, and the test then
        // skips instead of failing.
        if (const QString why = missingPeers(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        Child socat, server;
        // The server is put on ttyA and qvbench on ttyB, both in the temporary directory.
        QVERIFY(startPtyPair(socat, dir.path()));
        // Serves address 7 with the fixed register values at 0x50 given here.
        QVERIFY(startPymodbus(server, dir.filePath(QStringLiteral("ttyA")), 7,
                              {QStringLiteral("0x50=7,1,0,250,5,0x3585,0x3630,0x3739")}));
        // Scans address 7 only.
        const Run r = qvbench({QStringLiteral("scan"), QStringLiteral("--port"), dir.filePath(QStringLiteral("ttyB")),
                               QStringLiteral("--from"), QStringLiteral("7"), QStringLiteral("--to"), QStringLiteral("7")});
        QVERIFY(r.finished);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.startsWith("{\"address\":7,\"model\":\"5\\u00856079\","), r.out.constData());
        // U+0085 is a Unicode line break, so the output must still be exactly one
        // newline-terminated line.
        QCOMPARE(r.out.count('\n'), 1);
        QVERIFY(r.out.endsWith('\n'));
        QVERIFY(!r.out.contains("\xc2\x85"));
        // Parsed back, the model is the same text.
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o.value(QStringLiteral("model")).toString(), QStringLiteral("5") + QChar(0x85) + QStringLiteral("6079"));
    }

    // Each row gives the arguments, the expected exit code, the start of stdout and a piece of
    // stderr; each parser error row exits with 2.
    void texts_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("scan --help") << QStringList{"scan", "--help"} << 0 << QStringLiteral("用法：qvbench scan --port PORT")
                                     << QString();
        QTest::newRow("dump --help") << QStringList{"dump", "--help"} << 0 << QStringLiteral("用法：qvbench dump --port PORT")
                                     << QString();
        QTest::newRow("dump, unknown option") << QStringList{"dump", "--bogus"} << 2 << QString()
                                              << QStringLiteral("未知选项");
        QTest::newRow("window, unknown option") << QStringList{"--bogus"} << 2 << QString() << QStringLiteral("未知选项");
        QTest::newRow("window, language xx") << QStringList{"--lang", "xx"} << 2 << QString()
                                             << QStringLiteral("--lang 应为 zh 或 en：xx");
        QTest::newRow("dump, no address") << QStringList{"dump", "--port", "sim"} << 2 << QString()
                                          << QStringLiteral("缺少选项 --address");
    }
    // The usage and the parser's messages are Chinese; --help heads with the subcommand.
    void texts()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run r = qvbench(args);
        QVERIFY(r.finished);
        QCOMPARE(r.code, code);
        QVERIFY2(QString::fromLocal8Bit(r.out).startsWith(out), r.out.left(200).constData());
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        // Every failing run also prints the usage on stderr.
        if (code != 0)
            QVERIFY2(r.err.contains(QStringLiteral("用法：")), qPrintable(r.err));
    }

    // The window's usage names every kind of port and the options; --version tells the version
    // and nothing else.
    void windowUsage_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("named");
        // The first entry must open the output; the others may appear anywhere in it.
        QTest::newRow("--help") << "--help"
                                << QStringList{"用法：qvbench [--port PORT] [--lang zh|en]", "/dev/serial/by-id/", "ComN",
                                               "tcp://主机:端口", "mbtcp://主机[:端口]", "sim", "--lang", "qvbench --version"};
        QTest::newRow("--version") << "--version" << QStringList{"qvbench "};
    }
    void windowUsage()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, named);
        const Run r = qvbench({option});
        QVERIFY(r.finished);
        QCOMPARE(r.code, 0);
        const QString out = QString::fromLocal8Bit(r.out);
        QVERIFY2(out.startsWith(named.first()), qPrintable(out));
        for (const QString &n : named)
            QVERIFY2(out.contains(n), qPrintable(n));
        if (option == QStringLiteral("--version"))
            QVERIFY2(QRegularExpression(QStringLiteral("^qvbench \\d+\\.\\d+\\.\\d+\\n$")).match(out).hasMatch(), qPrintable(out));
    }

    void portNames_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("named");
        // /dev/null is no terminal, so only the port prefix is checked. Com999 must be shown with
        // /dev/ttyS998 as this data gives it.
        QTest::newRow("not a terminal") << QStringLiteral("/dev/null") << QStringLiteral("串口 /dev/null：");
        QTest::newRow("missing device") << QStringLiteral("/dev/qvbench-no-such-tty") << QStringLiteral("串口 /dev/qvbench-no-such-tty 不存在");
        QTest::newRow("ComN") << QStringLiteral("Com999") << QStringLiteral("串口 Com999（/dev/ttyS998） 不存在");
    }
    // A port that will not open is named as the operator gave it: the whole path, and a ComN
    // with the device it stands for.
    void portNames()
    {
        QFETCH(QString, port);
        QFETCH(QString, named);
        // Each bad port ends with exit 2 and empty stdout.
        const Run r = qvbench({QStringLiteral("dump"), QStringLiteral("--port"), port, QStringLiteral("--address"), QStringLiteral("1")});
        QVERIFY(r.finished);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(named), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    // The far end of the port vanishes during the run: exit status 2, the port's error on stderr,
    // no panel state on stdout.
    void withoutPlatform_data()
    {
        // Each row's tag is prepended as the subcommand in withoutPlatform, so the tag must be the
        // subcommand's name.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("printed");
        const QStringList sim{QStringLiteral("--port"), QStringLiteral("sim"), QStringLiteral("--time-scale"), QStringLiteral("0.1")};
        const QStringList one = sim + QStringList{QStringLiteral("--address"), QStringLiteral("1")};
        QTest::newRow("scan") << sim + QStringList{"--from", "1", "--to", "2"} << QStringLiteral("\"address\":1");
        QTest::newRow("dump") << one + QStringList{"--ticks", "2"} << QStringLiteral("\"Text3(1)\"");
        // @DB@ is replaced with a file in a fresh temporary directory.
        QTest::newRow("record") << one + QStringList{"--ticks", "2", "--db", "@DB@"} << QStringLiteral("\"rows\"");
        QTest::newRow("press") << one + QStringList{"--mode", "debug", "--press", "comzbzj", "--yes"}
                               << QStringLiteral("\"answer\":\"Yes\"");
    }
    // The subcommands make no widget: they run where Qt has no platform plugin at all.
    void withoutPlatform()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, printed);
        QTemporaryDir dir;
        args.replaceInStrings(QStringLiteral("@DB@"), dir.filePath(QStringLiteral("records.sqlite")));
        args.prepend(QString::fromLatin1(QTest::currentDataTag()));
        // A platform name with no plugin, under which a run that set up a GUI application could
        // not start.
        const Run r = qvbench(args, 20000, QStringLiteral("no-such-platform"));
        QVERIFY2(r.finished, "did not end");
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(QString::fromUtf8(r.out).contains(printed), r.out.constData());
    }

    void dumpPortDies()
    {
        Child sim;
        // qvsim serves address 1 as model 566079 on a pseudo-terminal with the fault spec given.
        // An empty device means it did not start, and its stderr is shown.
        const QString device = startQvsim(sim, {QStringLiteral("1:566079")}, {QStringLiteral("--fault"), QStringLiteral("die:1:0")});
        QVERIFY2(!device.isEmpty(), sim.p.readAllStandardError().constData());
        // Five ticks are asked for, yet the run must end with exit 2, a port error on stderr and
        // empty stdout.
        const Run r = qvbench({QStringLiteral("dump"), QStringLiteral("--port"), device, QStringLiteral("--address"),
                               QStringLiteral("1"), QStringLiteral("--model"), QStringLiteral("566079"), QStringLiteral("--ticks"),
                               QStringLiteral("5")});
        QVERIFY(r.finished);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QStringLiteral("串口")), qPrintable(r.err));
        QVERIFY2(r.out.isEmpty(), r.out.left(200).constData());
    }

    void dumpEndsAtOnce_data()
    {
        QTest::addColumn<bool>("pty");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<int>("code");
        // Computed while the rows are built; when it is empty, the no-panel rows skip.
        const QString none = modelWithoutPanel();
        // A model with no panel must exit 1 over both buses; zero ticks on a built panel must exit
        // 0 at once.
        QTest::newRow("no panel, built-in bus") << false << none << QStringLiteral("1") << 1;
        QTest::newRow("no panel, pseudo-terminal") << true << none << QStringLiteral("1") << 1;
        QTest::newRow("no ticks, built-in bus") << false << QStringLiteral("566079") << QStringLiteral("0") << 0;
    }
    // A run that ends before it waits for anything still ends, with its exit status.
    void dumpEndsAtOnce()
    {
        QFETCH(bool, pty);
        QFETCH(QString, model);
        QFETCH(QString, ticks);
        QFETCH(int, code);
        if (model.isEmpty())
            QSKIP("every model's panel is built");
        Child sim;
        QString port = Port::simName();
        // Only the pseudo-terminal row starts qvsim; the other rows use the built-in bus name.
        if (pty) {
            port = startQvsim(sim, {QStringLiteral("1:566079")});
            QVERIFY2(!port.isEmpty(), sim.p.readAllStandardError().constData());
        }
        const Run r = qvbench({QStringLiteral("dump"), QStringLiteral("--port"), port, QStringLiteral("--address"), QStringLiteral("1"),
                               QStringLiteral("--model"), model, QStringLiteral("--ticks"), ticks},
                              15000);
        QVERIFY2(r.finished, "qvbench dump did not end");
        QCOMPARE(r.code, code);
        if (code == 0) {
            // Model 566079 must dump as panel frmAc6, as the dispatch table maps it.
            QCOMPARE(QJsonDocument::fromJson(r.out).object().value(QStringLiteral("panel")).toString(), QStringLiteral("frmAc6"));
        } else {
            QVERIFY(r.out.isEmpty());
            QVERIFY2(r.err.contains(model), qPrintable(r.err));
        }
    }
};

QV_TEST_MAIN(TestCli)
#include "tst_cli.moc"
