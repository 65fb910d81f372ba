#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/platform/Workers.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/FillGeometry.h"
#include "engine/render/Font.h"
#include "engine/render/Photo.h"
#include "engine/render/QuadBatch.h"

namespace engine {

class Engine;
class GameObject;
class SpriteShapes;
class ScratchMask;

/// A rectangle of the drawable in pixels, origin bottom-left (as GL counts).
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

/// The largest rectangle of the screen's aspect centred in the drawable; bars fill the rest.
Viewport LetterboxViewport(int drawableWidth, int drawableHeight, int screenWidth, int screenHeight);
/// The colour of the bars around the letterboxed screen: the scene's backdrop, a little darker and warmer.
Color LetterboxColor(Color backdrop);
/// A window point (pixels, origin top-left) to the game screen's pixels (origin top-left), through the letterbox.
Vec2 WindowToScreen(const Viewport& viewport, int windowHeight, Vec2 windowPoint, int screenWidth, int screenHeight);

/// Draws the world: what the drawable components put in the draw list (engine/render/Drawable.h), the sprite
/// layer first and the interface above it; within a layer by sorting order, then tree order. It knows no
/// component: each draws itself with the building blocks below. Needs a current GL context from Init on.
///
/// [Sections] Renderer.cpp: set-up; the frame; the scene walk; sprites; scratch masks; text.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Builds the shaders, loads the packed textures of `assetsDir` and the interface font (its fonts/ui.ttf,
    /// else the system's copy). False only when GL itself fails; missing assets are logged and draw blank.
    bool Init(const std::string& assetsDir);
    /// Starts reading the packed textures and the font in the background, before any GL exists; Init then
    /// only uploads them. Optional: Init starts it when it was not.
    void BeginLoad(const std::string& assetsDir);
    /// The background work the loading posts to (the engine's), given before BeginLoad; without it the build's
    /// own (MakePlatformWorkers).
    void UseWorkers(std::shared_ptr<Workers> workers);
    /// Builds the shaders only (tests add atlas pages by hand).
    bool InitBare();

    /// Clears to the main camera's background and draws the engine's world into the letterboxed drawable.
    void DrawFrame(Engine& engine, int drawableWidth, int drawableHeight);
    /// Draws a frame at the engine's screen size and writes it as a PNG; false (logged) on failure. Every page
    /// of the packed textures is in the picture (it waits for the ones still loading).
    bool Screenshot(Engine& engine, const std::string& path);
    /// Draws the world alone (no interface, no ad layer) into a framebuffer of the shot's size and framing and
    /// returns its RGBA rows, top first; empty (logged) when it cannot.
    std::vector<uint8_t> Photo(Engine& engine, const PhotoShot& shot);
    /// Waits for the pages of the packed textures still being decoded and uploads them. Frames do this by
    /// themselves, a page a frame: the first frame needs only the first page.
    void FinishLoading();

    Atlas& atlas() { return atlas_; }
    Font& font() { return font_; }
    QuadBatch& batch() { return batch_; }
    /// Counters of the last frame drawn.
    const BatchStats& LastStats() const { return lastStats_; }

    // --- building blocks the drawable components draw with (tools and tests too) -----

    /// A picture of the atlas over the quad with these world corners (bottom-left, bottom-right, top-right,
    /// top-left). Unknown names draw nothing.
    void DrawSprite(std::string_view sprite, const Vec2 (&corners)[4], Color tint, bool flipX, bool flipY,
                    ShaderKind shader = ShaderKind::Sprite, Color effect = {0, 0, 0, 0}, GLuint mask = 0,
                    const PartialFill* fill = nullptr);
    /// A flat coloured quad (no picture).
    void DrawRect(const Vec2 (&corners)[4], Color color, ShaderKind shader = ShaderKind::Sprite);
    /// Text laid out in the local box [boxMin, boxMin + boxSize] of `placement`, wrapped to its width;
    /// lineHeight in world units; vertical 0 top, 1 middle, 2 bottom of the box.
    void DrawText(std::string_view text, const Affine2& placement, Vec2 boxMin, Vec2 boxSize, float lineHeight,
                  TextAlign align, int vertical, Color color);
    /// DrawSprite of a picture already found (null draws nothing; so does a page still loading).
    void DrawAtlasSprite(const AtlasSprite* s, const Vec2 (&corners)[4], Color tint, bool flipX, bool flipY,
                         ShaderKind shader, Color effect, GLuint mask, const PartialFill* fill = nullptr);
    /// A quad into the batch, cut to the partial fill when there is one.
    void Submit(const DrawState& state, const Vertex (&quad)[4], const PartialFill* fill);
    /// The mask's texture, kept under `key` while frames draw it; only what changed since goes up. 0 when empty.
    GLuint UploadMask(uint64_t key, ScratchMask& mask);
    /// What the camera shows this frame, in world units.
    const WorldRect& ViewRect() const { return viewRect_; }

private:
    struct ClipRect {
        float x0, y0, x1, y1; ///< world box
    };
    struct MaskTexture {
        Texture texture;
        uint32_t seenFrame = 0;
    };
    /// Collects, sorts and draws the world's items into `vp` with `view` (the sprite layer alone unless
    /// interfaceToo); the batch is begun here and flushed, not ended.
    /// What draws over the whole view (DrawList::DrawOverWholeView) reaches `viewRect`; everything else stays inside
    /// `playClip` when one is given.
    void DrawWorld(Engine& engine, const Viewport& vp, const ViewTransform& view, const WorldRect& viewRect,
                   const WorldRect* playClip, bool interfaceToo);
    void Collect(GameObject& obj, int clip);
    void ApplyClip(int clip);
    void SortItems();

    QuadBatch batch_;
    Atlas atlas_;
    Font font_;
    BatchStats lastStats_;
    DrawList list_;
    std::vector<uint32_t> drawOrder_;        ///< the list's items sorted by layer, order, tree order
    std::vector<DrawList::Item> sortedFrom_; ///< the items drawOrder_ was sorted from
    std::vector<ClipRect> clips_;
    Viewport viewport_{};
    ViewTransform view_{};
    WorldRect viewRect_{}; ///< what the camera shows this frame
    int currentClip_ = -1;
    std::vector<Vertex> scratchVertices_;
    std::vector<uint16_t> scratchIndices_;
    std::vector<PlacedGlyph> glyphs_;
    std::unordered_map<uint64_t, MaskTexture> masks_;
    std::vector<uint8_t> maskRows_;
    std::vector<uint8_t> shapeAlpha_; ///< a strip of a page's alpha for the picture shapes
    /// Pages drawn from the first frame on; the rest decode in the background after Init.
    static constexpr int kFirstPages = 1;
    int firstPages_ = kFirstPages; ///< decoded before the first frame (0: the platform decoded the first one)
    struct LatePage {
        int index = 0;
        DecodedPage page;
        Workers::Ticket job; ///< decoding it (none while the platform's image decoder has it)
        bool uploaded = false;
        bool imageDecodes = false; ///< the platform's image decoder has it off the frame
        int shapeRows = -1;        ///< alpha rows of the image decoder's page handed to the shapes (-1: none wanted)
    };
    void UploadLatePages(bool all, SpriteShapes* shapes);
    std::shared_ptr<Workers> workers_;
    Workers::Ticket loader_;
    std::vector<std::unique_ptr<LatePage>> latePages_;
    AtlasFiles deferredFiles_; ///< the page files the workers decode
    AtlasFiles atlasFiles_;
    std::string loadingDir_;
    uint32_t frame_ = 0;
    bool ready_ = false;
};

} // namespace engine
