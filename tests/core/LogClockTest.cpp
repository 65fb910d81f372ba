#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/core/Log.h"

// A worker's lines (the analytics check ends on one) are stamped with the game time while the main thread's frames
// move it on: the stamps never run backwards and stay within the frames played. Run by the ThreadSanitizer build.
TEST(LogClock, AWorkersLinesReadTheGameTimeWhileFramesAdvanceIt) {
    engine::Engine e;
    engine::LogCapture log;
    std::thread worker([] {
        for (int i = 0; i < 2000; ++i)
            engine::Log::Info("from the worker " + std::to_string(i));
    });
    e.RunFor(2.0);
    worker.join();
    ASSERT_EQ(log.Times().size(), log.Lines().size());
    double last = 0;
    for (double t : log.Times()) {
        EXPECT_GE(t, last);
        EXPECT_LE(t, 2.0 + 1e-6);
        last = t;
    }
}
