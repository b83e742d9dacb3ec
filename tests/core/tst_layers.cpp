// The source folders are layers, and includes point down only: app on top; discovery, options,
// panels and tools beneath it; core; the simulator beside core; bus; base at the bottom.
#include "fixture.h"
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include "testmain.h"

using namespace qv::test;

namespace {

// What each folder may not include (by the first folder of the included path under src/).
const QHash<QString, QStringList> &forbidden()
{
    static const QHash<QString, QStringList> rules{
        {QStringLiteral("base"), {"bus", "core", "sim", "panels", "tools", "discovery", "options", "app"}},
        {QStringLiteral("bus"), {"core", "sim", "panels", "tools", "discovery", "options", "app"}},
        {QStringLiteral("sim"), {"core", "panels", "tools", "discovery", "options", "app"}},
        {QStringLiteral("core"), {"sim", "panels", "tools", "discovery", "options", "app"}},
        {QStringLiteral("panels"), {"sim", "tools", "discovery", "options", "app"}},
        {QStringLiteral("tools"), {"sim", "discovery", "options", "app"}},
        {QStringLiteral("discovery"), {"sim", "panels", "tools", "options", "app"}},
        {QStringLiteral("options"), {"sim", "panels", "tools", "discovery", "app"}},
    };
    return rules;
}

// "panels/common/panel.cpp includes tools/trend/trend.h" for every include that points up.
QStringList upwardIncludes(const QString &srcDir)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([a-z]+)/[^\"]+\""),
                                            QRegularExpression::MultilineOption);
    QStringList found;
    QDirIterator it(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = path.mid(srcDir.size() + 1);
        const QString layer = rel.section(QLatin1Char('/'), 0, 0);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            if (forbidden().value(layer).contains(hit.captured(1)))
                found << QStringLiteral("%1 includes %2").arg(rel, hit.captured(0).trimmed());
        }
    }
    found.sort();
    return found;
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    void includesPointDown()
    {
        const QString src = sourceDir() + QStringLiteral("/src");
        QVERIFY2(QDir(src + QStringLiteral("/panels")).exists(), qPrintable(src));
        const QStringList up = upwardIncludes(src);
        QVERIFY2(up.isEmpty(), qPrintable(up.join(QLatin1Char('\n'))));
    }

    // The check itself finds an upward include (a copy of the tree with one planted).
    void findsAnUpwardInclude()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/bus")));
        QFile f(dir.path() + QStringLiteral("/bus/x.cpp"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#include \"bus/bus.h\"\n#include \"core/port.h\"\n");
        f.close();
        QCOMPARE(upwardIncludes(dir.path()), QStringList{QStringLiteral("bus/x.cpp includes #include \"core/port.h\"")});
    }
};

QV_TEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
