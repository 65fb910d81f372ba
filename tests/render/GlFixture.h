#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/native/GlSurface.h"
#include "engine/render/Gl.h"
#include "engine/render/Screenshot.h"
#include "tests/support/Missing.h"

/// A test with a current offscreen GL context of 64x64 pixels (one per test binary); fails (or skips, when asked)
/// when none can be made.
class GlTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;
    void SetUp() override {
        static std::string error;
        static std::unique_ptr<engine::GlSurface> surface = engine::GlSurface::CreateOffscreen(kSize, kSize, error);
        if (!surface)
            FROSTING_MISSING("a GL context (Mesa's EGL and GLES drivers): " << error);
        surface->MakeCurrent();
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    /// Colour of the pixel at (x, y), y from the top.
    static std::array<int, 4> Pixel(int x, int y) {
        auto px = engine::ReadPixels(x, kSize - 1 - y, 1, 1);
        return {px[0], px[1], px[2], px[3]};
    }
};

/// Channels within a tolerance (filtering and 8-bit rounding).
inline ::testing::AssertionResult Near(std::array<int, 4> got, std::array<int, 4> want, int tol = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[size_t(i)] - want[size_t(i)]) > tol)
            return ::testing::AssertionFailure() << "got (" << got[0] << "," << got[1] << "," << got[2] << ") want ("
                                                 << want[0] << "," << want[1] << "," << want[2] << ")";
    return ::testing::AssertionSuccess();
}
