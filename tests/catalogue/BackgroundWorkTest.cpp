#include "catalogue/BackgroundWork.h"

#include "platform/AppError.h"

#include "TestText.h"

#include <QTimer>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

// The work waits for a timer of this thread: it ends only if it runs elsewhere while this
// thread serves its events. What it throws comes back.
TEST(BackgroundWork, RunsElsewhereWhileThisThreadServesItsEvents)
{
    std::atomic<bool> served = false;
    QTimer::singleShot(10, [&served] { served = true; });
    const std::thread::id worker = inBackground([&served] {
        while (!served)
            std::this_thread::yield();
        return std::this_thread::get_id();
    });
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_THROW(inBackground([] { throw AppError(s(u"falla")); }), AppError);
}
