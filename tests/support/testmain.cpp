/*
 * Collects test classes registered during static initialisation and runs them from one main(): the
 * class named by the first argument, or each in registration order, each with a fresh application
 * object of the kind it asked for. The exit status is the sum of the classes' QTest results, or 2
 * when no class matches.
 */
#include "testmain.h"
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <vector>

namespace qv::test {
namespace {

struct Entry {
    QString name; // the file's base name: tst_bus
    AppKind kind;
    TestFactory make;
    void (*prepare)();
};

std::vector<Entry> &registry()
{
    // A function-local static, so registrations made from other files' static initialisers find it
    // constructed whatever the initialisation order.
    static std::vector<Entry> entries;
    return entries;
}

// Runs one class as its own QTEST_*_MAIN would: the same application object and attributes.
int runClass(const Entry &e, int argc, char **argv)
{
    if (e.prepare)
        e.prepare();
    // AppKind::None leaves this null, so the class runs with no application object.
    std::unique_ptr<QCoreApplication> app;
    if (e.kind == AppKind::Widgets) {
        auto *a = new QApplication(argc, argv);
        a->setAttribute(Qt::AA_Use96Dpi, true);
        app.reset(a);
    } else if (e.kind == AppKind::Core) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Declared after app, so the test object is destroyed before its application.
    std::unique_ptr<QObject> tc(e.make());
    return QTest::qExec(tc.get(), argc, argv);
}

} // namespace

bool registerTestClass(const char *file, AppKind kind, TestFactory make, void (*prepare)())
{
    // completeBaseName keeps everything before the last dot, so "tests/bus/tst_bus.cpp" registers
    // as "tst_bus".
    registry().push_back({QFileInfo(QString::fromLocal8Bit(file)).completeBaseName(), kind, make, prepare});
    return true;
}

} // namespace qv::test

int main(int argc, char **argv)
{
    using namespace qv::test;
    // A copy of argv, so the class name can be erased before QTest parses the remaining options.
    std::vector<char *> args(argv, argv + argc);
    // `program tst_bus [QTest options]` runs one class; `program [QTest options]` runs them all.
    QString only;
    // Only a first argument not starting with '-' is taken as a class name.
    if (args.size() > 1 && args[1][0] != '-') {
        only = QString::fromLocal8Bit(args[1]);
        args.erase(args.begin() + 1);
    }
    const int n = int(args.size());
    int failed = 0;
    bool found = false;
    for (const auto &e : registry()) {
        if (!only.isEmpty() && e.name != only)
            continue;
        found = true;
        failed += runClass(e, n, args.data());
    }
    // Also reached when nothing is registered and no name was given.
    if (!found) {
        std::fprintf(stderr, "no test class %s; this program holds:", qPrintable(only));
        for (const auto &e : registry())
            std::fprintf(stderr, " %s", qPrintable(e.name));
        std::fprintf(stderr, "\n");
        return 2;
    }
    return failed;
}
