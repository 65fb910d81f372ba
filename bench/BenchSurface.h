#pragma once
#include <memory>
#include <string>

#include "engine/platform/native/GlSurface.h"

namespace frosting_bench {

/// Size of the benchmarks' offscreen screen.
constexpr int kWidth = 540, kHeight = 960;

/// One offscreen GL context for every benchmark of the run, made current; null where GL cannot start.
inline engine::GlSurface* Surface() {
    static std::string error;
    static std::unique_ptr<engine::GlSurface> s = engine::GlSurface::CreateOffscreen(kWidth, kHeight, error);
    if (s)
        s->MakeCurrent();
    return s.get();
}

} // namespace frosting_bench
