// Only in sanitizer builds: a minute of the demo, drawn now and then, must end with no error and no leak.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Paths.h"

// The demo's own script, then more rubbing and tapping, with a picture every few seconds so the renderer,
// the scratch masks and the particles all run under the checker.
TEST(SanitizerDemoRun, AMinuteOfTheDemoEndsCleanly) {
    std::string dir = ::testing::TempDir();
    std::string script = dir + "sanitizer_demo.script", err = dir + "sanitizer_demo.err";
    {
        std::ifstream demo(engine::ScenesDir() + "/Demo.script");
        ASSERT_TRUE(demo);
        std::ofstream out(script);
        out << demo.rdbuf() << "\n";
        for (int t = 5; t < 60; t += 5) {
            out << "at " << t << ".0 drag -2.4 " << -1.2 - 0.1 * (t % 20) << " to -0.3 -3.6 over 0.5\n";
            out << "at " << t << ".8 tap " << 0.5 + 0.1 * (t % 15) << " -3.3\n";
            out << "at " << t << ".9 screenshot " << dir << "sanitizer_demo_" << t << ".png\n";
            if (t % 20 == 0)
                out << "at " << t << ".5 tap @Canvas/PlayButton\n";
        }
    }
    // The software rasteriser without its JIT (whose code registration deadlocks the checker's full stack
    // walk), full stacks so the GL stack's own lifelong allocations can be told apart by library name.
    std::string cmd = "GALLIUM_DRIVER=softpipe ASAN_OPTIONS=fast_unwind_on_malloc=0 LSAN_OPTIONS=suppressions=" +
                      std::string(FROSTING_SOURCE_DIR) + "/tests/render/gl_driver.supp " +
                      std::string(FROSTING_BINARY_DIR) + "/frosting --headless --scene Demo --seconds 60 --script " +
                      script + " --prefs " + dir + "sanitizer_demo_prefs.json --screenshot " + dir +
                      "sanitizer_demo_end.png >/dev/null 2>" + err;
    int code = std::system(cmd.c_str());
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(code, 0) << text.str();
    EXPECT_EQ(text.str().find("Sanitizer"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("runtime error"), std::string::npos) << text.str();
    std::remove(script.c_str());
    if (!HasFailure())
        std::remove(err.c_str());
    for (int t = 5; t < 60; t += 5)
        std::remove((dir + "sanitizer_demo_" + std::to_string(t) + ".png").c_str());
    std::remove((dir + "sanitizer_demo_end.png").c_str());
}
#endif
