// The English user interface: no window of the English build shows Chinese, the translation is
// complete, the language menu and the default language, and `dump` does not follow the locale.
#include "app/paneltools.h"
#include "fixture.h"
#include "guihelpers.h"
#include "app/about.h"
#include "app/dispatch.h"
#include "app/language.h"
#include "discovery/frmconfig.h"
#include "discovery/frmproper.h"
#include "discovery/frmsearch.h"
#include "discovery/frmsearching.h"
#include "options/frmoptions.h"
#include "panels/registry.h"
#include "sim/simbus.h"
#include "panels/common/panel.h"
#include "tools/records/recordswindow.h"
#include "tools/trend/trendwindow.h"
#include <QAbstractItemView>
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include "panels/common/valuebox.h"
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QXmlStreamReader>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

// Han characters, CJK punctuation and full-width forms.
bool hasCjk(const QString &s)
{
    // The pattern is static, so it is compiled once and reused for every text checked. A single
    // matching character anywhere makes the whole string count, so one stray CJK comma in an
    // otherwise English text is reported.
    static const QRegularExpression re(QStringLiteral("[\\x{3000}-\\x{303F}\\x{3400}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
    return re.match(s).hasMatch();
}

// The menu "语言/Language" reads alike in both languages.
bool exempt(const QObject *o)
{
    // Walks from o up through every ancestor, so the menu named qvLanguage and anything inside it
    // (its actions, its submenus) are exempt. A null o returns false at once.
    for (; o; o = o->parent())
        if (o->objectName() == QLatin1String("qvLanguage"))
            return true;
    return false;
}

// Builds a slash-joined path of object names from the top ancestor down to o. Unnamed objects and
// Qt's internal qt_-prefixed objects are skipped, so a label Label3 inside a window frmComm gives
// "frmComm/Label3".
QString nameOf(const QObject *o)
{
    QStringList path;
    for (; o; o = o->parent())
        if (!o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_")))
            path.prepend(o->objectName());
    return path.join(QLatin1Char('/'));
}

// Every text `w` and its children show, with what shows it: "Label3(5): 通讯正常".
QStringList chineseTexts(QWidget *top)
{
    QStringList bad;
    // The lambda captures bad by reference, so every type-specific check below adds to one list,
    // each entry as "path what: text".
    auto check = [&bad](const QObject *o, const QString &what, const QString &text) {
        if (hasCjk(text) && !exempt(o))
            bad << QStringLiteral("%1 %2: %3").arg(nameOf(o), what, text);
    };
    // findChildren is recursive but leaves out top itself, so top is prepended to have its own
    // title and tooltip checked too.
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    for (QWidget *w : std::as_const(widgets)) {
        // Window titles are read only from top-level windows, dock widgets and toolbars. For any
        // other widget the title is not checked.
        if (w->isWindow() || qobject_cast<QDockWidget *>(w) || qobject_cast<QToolBar *>(w))
            check(w, QStringLiteral("title"), w->windowTitle());
        check(w, QStringLiteral("tooltip"), w->toolTip());
        if (auto *l = qobject_cast<QLabel *>(w))
            check(w, QStringLiteral("text"), l->text());
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            check(w, QStringLiteral("text"), b->text());
        if (auto *g = qobject_cast<QGroupBox *>(w))
            check(w, QStringLiteral("title"), g->title());
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            check(w, QStringLiteral("text"), e->text());
            check(w, QStringLiteral("placeholder"), e->placeholderText());
        }
        if (auto *v = qobject_cast<ui::ValueBox *>(w))
            check(w, QStringLiteral("text"), v->text());
        if (auto *e = qobject_cast<QTextEdit *>(w))
            check(w, QStringLiteral("text"), e->toPlainText());
        if (auto *e = qobject_cast<QPlainTextEdit *>(w))
            check(w, QStringLiteral("text"), e->toPlainText());
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                check(w, QStringLiteral("item %1").arg(i), c->itemText(i));
        if (auto *t = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < t->count(); ++i)
                check(w, QStringLiteral("tab %1").arg(i), t->tabText(i));
        if (auto *t = qobject_cast<QTreeWidget *>(w))
            for (int c = 0; c < t->columnCount(); ++c)
                check(w, QStringLiteral("header %1").arg(c), t->headerItem()->text(c));
        if (auto *t = qobject_cast<QTableWidget *>(w)) {
            // horizontalHeaderItem returns null for a column whose header item was never set, so
            // it is tested before its text is read.
            for (int c = 0; c < t->columnCount(); ++c)
                if (t->horizontalHeaderItem(c))
                    check(w, QStringLiteral("header %1").arg(c), t->horizontalHeaderItem(c)->text());
        }
        // Tree and table widgets are item views too, so their headers are read again here through
        // the model. A CJK header then appears once per branch.
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model()) {
            const QAbstractItemModel *m = v->model();
            for (int c = 0; c < m->columnCount(); ++c)
                check(w, QStringLiteral("header %1").arg(c), m->headerData(c, Qt::Horizontal).toString());
            // Only the first 50 rows are read, so a model of 1000 rows and 3 columns costs 150
            // cell checks. Text further down is not checked.
            for (int r = 0; r < std::min(m->rowCount(), 50); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    check(w, QStringLiteral("cell %1,%2").arg(r).arg(c), m->index(r, c).data().toString());
        }
        if (auto *m = qobject_cast<QMenu *>(w))
            check(w, QStringLiteral("title"), m->title());
        // Actions are checked against the widget that lists them, such as a menu or toolbar.
        // Separators get an empty string so their tooltip is never reported.
        for (QAction *a : w->actions()) {
            check(a, QStringLiteral("action"), a->text());
            check(a, QStringLiteral("action tooltip"), a->isSeparator() ? QString() : a->toolTip());
        }
    }
    return bad;
}

// Message boxes and input prompts recorded by the scripted prompter are checked on both title and
// text.
QStringList shownChinese(const ScriptedPrompter &p)
{
    QStringList bad;
    for (const auto &s : p.shown + p.inputs)
        if (hasCjk(s.title) || hasCjk(s.text))
            bad << QStringLiteral("message %1: %2").arg(s.title, s.text);
    return bad;
}

struct ToolRun {
    // Stays -1 when the child does not finish in time, so a caller's QCOMPARE(r.code, 0) fails for
    // a hung run as well as for a failing one.
    int code = -1;
    QByteArray out, err;
};

ToolRun runQvbench(const QStringList &args, const QString &lang, const QString &configHome)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LANG and LC_ALL are both set and LANGUAGE removed, so the child's locale comes only from
    // lang. A LANGUAGE inherited from the test's own environment could otherwise change the
    // language the child picks.
    env.insert(QStringLiteral("LANG"), lang);
    env.insert(QStringLiteral("LC_ALL"), lang);
    env.remove(QStringLiteral("LANGUAGE"));
    // Points the child's QSettings at configHome, so the choice saveChoice wrote there is what it
    // reads, and no settings from the real user configuration leak in.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // The offscreen platform lets the child start its GUI classes without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(qvbenchPath(), args);
    ToolRun r;
    // Waits up to 60 s. On timeout the child is killed and reaped, and the default ToolRun is
    // returned: code -1 and empty output.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A settings store in `dir` that chose `language` ("en", "zh_CN"), as qvbench reads it there.
void saveChoice(const QString &dir, const QString &language)
{
    // The ini file sits under dir in the organisation/application layout QSettings uses under
    // XDG_CONFIG_HOME. s is flushed when it is destroyed at the end of the function, before the
    // child starts.
    QSettings s(dir + QStringLiteral("/Velmora/QV Bench.conf"), QSettings::IniFormat);
    s.setValue(QStringLiteral("ui/language"), language);
}

} // namespace

// Checks the English build with English installed for the whole test case. m_config holds this
// process's settings and serves as the config home of some child runs.
class TestEnglish : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Settings must be redirected before anything creates a QSettings, or the test would read
        // and write the real user's store.
        qv::test::keepSettingsIn(m_config.path());
        QStandardPaths::setTestModeEnabled(true); // the records window's database
        registerPanelsWithTools();
        // English is installed before any window is built, since windows take their texts when
        // created; languageMenu relies on the same rule.
        QVERIFY(installLanguage(Language::English));
    }

    void cleanupTestCase() { installLanguage(Language::Chinese); }

    // Closes the windows a test left open so that window() in the next test cannot find them.
    void cleanup() { closeOthers(); }

    // The main window with its menus and toolbar, and the dialogs it opens.
    void mainWindowAndDialogs()
    {
        SimFixture f;
        // Fills the simulator with the demonstration modules so the scan below lists rows.
        sim::populateDemo(f.sim);
        MainWindow w(f.ctx);
        f.ctx.mainWindow = &w;
        w.startUp();
        QStringList bad = chineseTexts(&w);
        // startUp opens the search dialog by itself; it is checked before its OK is clicked.
        QWidget *search = window("frmSearch");
        QVERIFY(search);
        bad += chineseTexts(search);
        child<QLineEdit>(search, "Text1")->setText("3");
        click(search, "OK");
        // The scanning window is checked right after OK, while the scan still runs, so its
        // progress texts are seen.
        QWidget *scanning = window("frmSearching");
        QVERIFY(scanning);
        bad += chineseTexts(scanning);
        QVERIFY(waitUntil([] { return !window("frmSearching"); }));
        QVERIFY(w.list()->topLevelItemCount() > 0);
        bad += chineseTexts(&w); // the summary in the status bar
        // Selects the first found module, which the serial settings, address and options windows
        // below act on.
        clickRow(w.list(), 0);

        w.serialSettings();
        QWidget *proper = window("frmProper");
        QVERIFY(proper);
        bad += chineseTexts(proper);
        proper->close();

        w.menuAddress();
        QWidget *config = window("frmConfig");
        QVERIFY(config);
        bad += chineseTexts(config);
        config->close();

        w.options();
        QWidget *options = window("frmOptions");
        QVERIFY(options);
        // The options window's texts are read only once the bus is idle, after the exchanges that
        // follow its opening.
        QVERIFY(waitUntil([&] { return !f.bus.busy(); }));
        bad += chineseTexts(options);
        options->close();

        // The tools: the traffic monitor (docked, with the traffic of the scan above) and the
        // test records window.
        QAction *monitor = w.findChild<QAction *>(QStringLiteral("qvMonitorAction"));
        QVERIFY(monitor);
        monitor->trigger();
        // The dock appears later than the trigger, so it is waited for by name.
        QVERIFY(waitUntil([&] { return w.findChild<QDockWidget *>(QStringLiteral("qvMonitorDock")); }));
        bad += chineseTexts(&w);
        QWidget *records = tools::records::showRecords(f.prompter, &w);
        QVERIFY(records);
        bad += chineseTexts(records);
        records->close();

        for (QWidget *shown : {showUsageWindow(), showAboutWindow()})
            bad += chineseTexts(shown);
        bad += shownChinese(f.prompter);
        // All failures are gathered before this one check, so a run lists every Chinese text at
        // once instead of stopping at the first.
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
    }

    // Every registered panel (each family and member): loaded, polled against a module of a
    // model that opens it, then polled without replies (the failure texts).
    void panels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("model");
        QHash<QString, QString> modelFor;
        // modelFor keeps, for each panel, the first model of the first dispatch row naming it. A
        // panel no row names gets an empty model and is loaded with no simulated module.
        for (const auto &[models, panel] : dispatchRows())
            if (!modelFor.contains(panel) && !models.isEmpty())
                modelFor.insert(panel, models.first());
        for (const QString &n : registeredPanels())
            QTest::newRow(qPrintable(n)) << n << modelFor.value(n);
    }

    void panels()
    {
        QFETCH(QString, name);
        QFETCH(QString, model);
        SimFixture f;
        if (!model.isEmpty()) {
            // Picks the simulated register block from the model's prefix: a model starting with
            // 1562 gets Extended, one starting with 5185 gets Battery, and 566079 falls through to
            // Standard.
            const sim::Block block = model.startsWith(QLatin1String("5717")) || model.startsWith(QLatin1String("1562"))
                                         ? sim::Block::Extended
                                         : model.startsWith(QLatin1String("5175")) || model.startsWith(QLatin1String("5185"))
                                               ? sim::Block::Battery
                                               : sim::Block::Standard;
            // The module sits at address 1 to match modAddress below.
            f.add(1, model, block);
        }
        // The session is set as a row click on module 1 and a scan would leave it, with ranges 250
        // and 5.
        f.session.modAddress = QStringLiteral("1");
        f.session.CurrentModel = model;
        f.session.SelectedIndex = 1;
        f.session.Voltage = 250;
        f.session.Current = 5;
        // QPointer turns null if the panel is deleted, and the waits below check p so a vanished
        // panel ends them.
        QPointer<panel::Panel> asPanel = createPanel(name, f.ctx);
        QVERIFY(asPanel);
        int ticks = 0;
        // asPanel is the context object, so the connection ends when the panel is deleted, before
        // ticks goes out of scope.
        connect(asPanel, &panel::Panel::tickFinished, asPanel, [&ticks] { ++ticks; });
        QPointer<QWidget> p = asPanel->show();
        // Two whole poll ticks: the load's exchanges and a tick's decoding have shown their texts.
        QVERIFY(waitUntil([&] { return p && ticks >= 2; }));
        QStringList bad = chineseTexts(p);
        // The trend chart of this panel (its value-box menu entry is checked by the trend test).
        auto *trend = new tools::TrendWindow(asPanel->model(), asPanel->prompter());
        trend->show();
        bad += chineseTexts(trend);
        delete trend;
        f.sim.setFault(sim::Fault::Silence);
        // A tick that starts after the fault fails through and shows the failure texts.
        const int before = ticks;
        QVERIFY(waitUntil([&] { return p && ticks >= before + 2; }));
        bad += chineseTexts(p) + shownChinese(f.prompter);
        // Deleting through data() is a no-op if the panel is already gone.
        delete asPanel.data();
        // The same panel is read before and after the fault, so an unchanged Chinese text would
        // otherwise be listed twice.
        bad.removeDuplicates();
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
    }

    // Every message of the translation has its English, with the source's %1 markers.
    void translationComplete()
    {
        QFile ts(sourceDir() + QStringLiteral("/i18n/qvbench_en.ts"));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        QXmlStreamReader x(&ts);
        QStringList bad;
        QString source;
        int messages = 0;
        static const QRegularExpression marker(QStringLiteral("%\\d+"));
        // Returns the markers sorted and without repeats, so order and repetition do not matter:
        // "%2 of %1" and "%1, %2, %1" both give [%1, %2].
        auto markers = [](const QString &s) {
            QStringList l;
            for (auto it = marker.globalMatch(s); it.hasNext();)
                l << it.next().captured();
            l.removeDuplicates();
            l.sort();
            return l;
        };
        while (!x.atEnd()) {
            // Only start elements matter. Each source text is remembered for the translation
            // element that follows it in the same message.
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == QLatin1String("source")) {
                source = x.readElementText();
            } else if (x.name() == QLatin1String("translation")) {
                const QString type = x.attributes().value(QLatin1String("type")).toString();
                const QString text = x.readElementText();
                ++messages;
                // Any type attribute, such as Qt Linguist's unfinished, counts as unfinished, as
                // does a blank text. Only the first failing check is reported for each message.
                if (!type.isEmpty() || text.trimmed().isEmpty())
                    bad << QStringLiteral("unfinished: %1").arg(source);
                else if (markers(text) != markers(source))
                    bad << QStringLiteral("markers: %1 -> %2").arg(source, text);
                else if (hasCjk(text))
                    bad << QStringLiteral("Chinese in English: %1 -> %2").arg(source, text);
            }
        }
        QVERIFY2(!x.hasError(), qPrintable(x.errorString()));
        // A message count above 900 makes a truncated or wrong file fail instead of passing with
        // nothing to check.
        QVERIFY(messages > 900);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
    }

    // The language menu: the choice is kept and windows opened afterwards speak it.
    void languageMenu()
    {
        SimFixture f;
        MainWindow w(f.ctx);
        f.ctx.mainWindow = &w;
        auto *menu = w.findChild<QMenu *>(QStringLiteral("qvLanguage"));
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("语言/Language"));
        auto *zh = w.findChild<QAction *>(QStringLiteral("qvLanguageZh"));
        auto *en = w.findChild<QAction *>(QStringLiteral("qvLanguageEn"));
        QVERIFY(zh && en && zh->isCheckable() && en->isCheckable());
        // English is checked because initTestCase installed it.
        QVERIFY(en->isChecked() && !zh->isChecked());

        // Triggering Chinese stores zh_CN in the redirected settings and installs Chinese at once.
        // The prompter records one message, and a window opened afterwards has a Chinese title.
        zh->trigger();
        QCOMPARE(QSettings().value(QStringLiteral("ui/language")).toString(), QStringLiteral("zh_CN"));
        QCOMPARE(installedLanguage(), Language::Chinese);
        QVERIFY(zh->isChecked() && !en->isChecked());
        QCOMPARE(f.prompter.shown.size(), 1);
        QWidget *usage = showUsageWindow();
        QCOMPARE(usage->windowTitle(), QStringLiteral("软件使用说明"));

        en->trigger();
        QCOMPARE(QSettings().value(QStringLiteral("ui/language")).toString(), QStringLiteral("en"));
        QCOMPARE(installedLanguage(), Language::English);
        // Switching back shows the notice that open windows keep their language until a restart.
        QCOMPARE(f.prompter.lastText(),
                 QStringLiteral("Windows opened from now on use the chosen language; windows already open switch after "
                                "the program restarts."));
        usage = showUsageWindow();
        QCOMPARE(usage->windowTitle(), QStringLiteral("How to use the software"));
    }

    // Without a choice the system's language decides: English for an English locale, Chinese
    // for any other; a choice overrides the locale (seen in the window's usage text).
    void defaultLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("head");
        QTest::newRow("en_US") << "en_US.UTF-8" << QString() << "Usage: qvbench";
        QTest::newRow("en_GB") << "en_GB.UTF-8" << QString() << "Usage: qvbench";
        // The C and C.UTF-8 locales, like zh_CN and de_DE, are not English locales, so without a
        // saved choice they give Chinese.
        QTest::newRow("C") << "C" << QString() << "用法：qvbench";
        QTest::newRow("C.UTF-8") << "C.UTF-8" << QString() << "用法：qvbench";
        QTest::newRow("zh_CN") << "zh_CN.UTF-8" << QString() << "用法：qvbench";
        QTest::newRow("de_DE") << "de_DE.UTF-8" << QString() << "用法：qvbench";
        QTest::newRow("en_US, chose Chinese") << "en_US.UTF-8" << "zh_CN" << "用法：qvbench";
        QTest::newRow("C, chose English") << "C" << "en" << "Usage: qvbench";
    }

    void defaultLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, saved);
        QFETCH(QString, head);
        QTemporaryDir home;
        // With saved empty, no settings file exists and only the locale decides.
        if (!saved.isEmpty())
            saveChoice(home.path(), saved);
        const ToolRun r = runQvbench({QStringLiteral("--help")}, lang, home.path());
        QCOMPARE(r.code, 0);
        // The raw output doubles as the failure message, so a mismatch shows what was printed.
        QVERIFY2(QString::fromUtf8(r.out).startsWith(head), r.out.constData());
    }

    // `dump` prints the tool's own texts whatever the locale and the window's choice; --lang en
    // translates them.
    void dumpIgnoresLocale()
    {
        QTemporaryDir english;
        saveChoice(english.path(), QStringLiteral("en"));
        const QStringList args{QStringLiteral("dump"), QStringLiteral("--port"), QStringLiteral("sim"),
                               QStringLiteral("--address"), QStringLiteral("1"), QStringLiteral("--time-scale"),
                               QStringLiteral("0.05"), QStringLiteral("--ticks"), QStringLiteral("0")};
        // Runs the same dump under the C locale and under an English locale with a saved English
        // choice, each with its own config home.
        const ToolRun c = runQvbench(args, QStringLiteral("C"), m_config.path());
        const ToolRun en = runQvbench(args, QStringLiteral("en_US.UTF-8"), english.path());
        QCOMPARE(c.code, 0);
        QCOMPARE(en.code, 0);
        // Under C the dump prints Chinese text, so the byte comparison below is not between two
        // outputs free of it.
        QVERIFY(hasCjk(QString::fromUtf8(c.out)));
        // Identical bytes show that neither the English locale nor the saved English choice
        // changes dump's output.
        QCOMPARE(en.out, c.out);
        // Only the explicit --lang en option translates dump's texts.
        const ToolRun translated = runQvbench(args + QStringList{QStringLiteral("--lang"), QStringLiteral("en")},
                                          QStringLiteral("C"), m_config.path());
        QCOMPARE(translated.code, 0);
        QVERIFY(!hasCjk(QString::fromUtf8(translated.out)));
    }
};

QV_TEST_MAIN(TestEnglish)
#include "tst_english.moc"
