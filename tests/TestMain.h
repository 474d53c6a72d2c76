/*
 * Supplies main() for test programs: each macro builds the application object, then the test
 * object, and returns what QTest::qExec reports, which is zero when everything passed. The
 * application comes first because Qt objects in the test may need it, and being declared first it
 * is also destroyed last. In the variant with a chosen application class the platform has to be
 * set before that object is built, since its constructor reads the variable; an empty value counts
 * as unset.
 */
#pragma once

#include <QtTest>

// Tests draw offscreen unless the caller chose a platform (xvfb-run picks xcb).
#define HOURBLOOM_TEST_MAIN(TestObject, AppClass)                                                  \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {                                      \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        }                                                                                          \
        AppClass app(argc, argv);                                                                  \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// For tests without a user interface: QCoreApplication loads no platform plugin, so
// QT_QPA_PLATFORM is left alone. Use one of the two macros once per program, as both define
// main().
#define HOURBLOOM_CORE_TEST_MAIN(TestObject)                                                       \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        QCoreApplication app(argc, argv);                                                          \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
