#include "engine/platform/native/GlSurface.h"

#include <SDL.h>

namespace engine {

namespace {
// SDL video is initialised once a process; a surface asked for later reuses whatever driver is up.
bool InitVideo(const char* driver, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    if (driver)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    return true;
}
} // namespace

GlSurface::~GlSurface() {
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
}

std::unique_ptr<GlSurface> GlSurface::Create(const char* title, int width, int height, unsigned flags,
                                             std::string& error) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The GL library is loaded once and kept to the end of the process (SDL would unload it with the last
    // window): a later surface starts faster, and the driver's own lifelong allocations stay attributable to
    // it in leak reports instead of to an unloaded module.
    static bool libraryLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)libraryLoaded;
    std::unique_ptr<GlSurface> s(new GlSurface);
    s->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | flags);
    if (!s->window_) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    s->context_ = SDL_GL_CreateContext(s->window_);
    if (!s->context_) {
        error = std::string("OpenGL ES 2 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(s->window_, s->context_);
    return s;
}

std::unique_ptr<GlSurface> GlSurface::CreateOffscreen(int width, int height, std::string& error) {
    if (!InitVideo("offscreen", error))
        return nullptr;
    return Create("Frosting", width, height, SDL_WINDOW_HIDDEN, error);
}

std::unique_ptr<GlSurface> GlSurface::CreateWindow(const char* title, int width, int height, std::string& error) {
    if (!InitVideo(nullptr, error))
        return nullptr;
    return Create(title, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI, error);
}

void GlSurface::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlSurface::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

void GlSurface::Swap() {
    SDL_GL_SwapWindow(window_);
}

bool GlSurface::SetVsync(bool on) {
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

} // namespace engine
