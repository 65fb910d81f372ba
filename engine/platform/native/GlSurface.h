#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

/// An SDL window (shown, or on the offscreen driver) with a current OpenGL ES 2 context.
class GlSurface {
public:
    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    /// A surface with no display: SDL's offscreen driver with EGL (llvmpipe where there is no GPU).
    /// Null (and `error` set) when no context can be made.
    static std::unique_ptr<GlSurface> CreateOffscreen(int width, int height, std::string& error);
    /// A resizable desktop window of this size in pixels.
    static std::unique_ptr<GlSurface> CreateWindow(const char* title, int width, int height, std::string& error);

    SDL_Window* Window() const { return window_; }
    /// Size of the drawable in pixels (differs from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    void Swap();
    /// Makes this surface's context the current one (several may live in one process).
    void MakeCurrent();
    /// Asks for vsync; false when the driver refuses.
    bool SetVsync(bool on);

private:
    GlSurface() = default;
    static std::unique_ptr<GlSurface> Create(const char* title, int width, int height, unsigned flags,
                                             std::string& error);
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

} // namespace engine
