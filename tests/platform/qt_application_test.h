// The Qt ports need an application object and its event loop: the suites that test them derive
// from this one.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace trelmar::testing {

class QtApplicationTest : public ::testing::Test
{
protected:
    // One application for the whole run, made by the first suite that needs it.
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "trelmar_platform_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    // Runs the event loop until done says so, for at most five seconds.
    template <class Done> static bool wait_until(Done done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
};

} // namespace trelmar::testing
