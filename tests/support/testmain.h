#pragma once
// The test programs hold one area's test classes each (tests/panels, tests/bus, ...): a class
// registers itself here under its file's name, and the program runs the class named by its
// first argument (CTest gives each class a case of its own), or every class in turn.
#include <QObject>
#include <QtTest>

namespace qv::test {

// What a class needs around it, as QTest's own *_MAIN macros give it.
enum class AppKind { Widgets, Core, None };

using TestFactory = QObject *(*)();
// `prepare`, when given, runs before the application object is made (a screen of its own).
bool registerTestClass(const char *file, AppKind kind, TestFactory make, void (*prepare)() = nullptr);

} // namespace qv::test

#define QV_TEST_REGISTER_(Class, Kind, Prepare)                                                   \
    namespace {                                                                                    \
    [[maybe_unused]] const bool qvRegistered##Class = qv::test::registerTestClass(                 \
        __FILE__, Kind, []() -> QObject * { return new Class; }, Prepare);                         \
    }

// In place of QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN.
#define QV_TEST_MAIN(Class) QV_TEST_REGISTER_(Class, qv::test::AppKind::Widgets, nullptr)
#define QV_TEST_GUILESS_MAIN(Class) QV_TEST_REGISTER_(Class, qv::test::AppKind::Core, nullptr)
#define QV_TEST_APPLESS_MAIN(Class) QV_TEST_REGISTER_(Class, qv::test::AppKind::None, nullptr)
// A widgets class whose `prepare()` sets the scene before the application is made.
#define QV_TEST_MAIN_PREPARED(Class, prepare) QV_TEST_REGISTER_(Class, qv::test::AppKind::Widgets, prepare)
