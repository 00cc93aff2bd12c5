// tests/support/browser_test_main.h — main() of a test program that drives a
// real browser engine. WebEngine needs a QApplication that exists before any
// test and outlives every page; it starts its browser process only when a
// test opens a page, so listing the tests stays cheap. Chromium's sandbox
// cannot run as root (CI runs as root) and there is no GPU on the virtual
// display: set here rather than only in ctest's launcher, so that a run by
// hand behaves like a run under ctest.
//
//   KS_BROWSER_TEST_MAIN()   // at the end of the test file, outside namespaces
#pragma once

#include "tests/support/hang_watchdog.h"
#include "ui/browser/copy_scheme.h"

#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

namespace ks::test {

inline int RunBrowserTests(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // A hang inside the engine is reported with its stacks.
    testing::UnitTest::GetInstance()->listeners().Append(new HangWatchdog(150));
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const char* flag : { "--no-sandbox", "--disable-gpu" }) {
        if (!flags.contains(flag))
            flags += QByteArray(flags.isEmpty() ? "" : " ") + flag;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    ks::RegisterCopyScheme();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace ks::test

// Under AddressSanitizer: the browser engine (an uninstrumented system
// library whose allocations still pass through the sanitizer's operator
// new/delete) frees some objects through a base of another size, which the
// sanitizer reports as new-delete-type-mismatch when a page is released, and
// leaves allocations behind at exit. Neither is the program's fault; every
// other check stays on.
#define KS_BROWSER_TEST_MAIN()                                                                                         \
    extern "C" const char* __asan_default_options()                                                                    \
    {                                                                                                                  \
        return "detect_leaks=0:new_delete_type_mismatch=0";                                                            \
    }                                                                                                                  \
                                                                                                                       \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        return ks::test::RunBrowserTests(argc, argv);                                                                  \
    }
