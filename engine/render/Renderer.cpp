#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ads/AdLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Workers.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawParts.h"
#include "engine/render/Drawable.h"
#include "engine/render/ScratchMask.h"
#include "engine/render/Screenshot.h"

namespace engine {

// [Set-up] -----------------------------------------------------------------------------------------------------

Color LetterboxColor(Color backdrop) {
    // the scene's own backdrop, a shade toward the art's warm outline, so the bars frame the screen softly
    constexpr Color kOutline{0x5B / 255.0f, 0x3A / 255.0f, 0x29 / 255.0f, 1};
    // The share of outline mixed in: a white backdrop's red goes from 1 to about 0.91, as the
    // outline's red is about 0.36.
    constexpr float kShade = 0.14f;
    return {backdrop.r + (kOutline.r - backdrop.r) * kShade, backdrop.g + (kOutline.g - backdrop.g) * kShade,
            backdrop.b + (kOutline.b - backdrop.b) * kShade, 1};
}

// Gives the largest centred rectangle with the screen's proportions. A 1080 x 1920 screen in a
// 1920 x 1080 drawable scales by min(1.78, 0.5625), giving 608 x 1080 at x 656, y 0.
Viewport LetterboxViewport(int dw, int dh, int sw, int sh) {
    // Keeps the divisions below from meeting zero; the result is the whole drawable with negative
    // sizes raised to 0.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return {0, 0, std::max(dw, 0), std::max(dh, 0)};
    // Fit the whole screen: the side that runs out first decides the scale.
    double scale = std::min(double(dw) / sw, double(dh) / sh);
    // At least one pixel, however thin the drawable is.
    int w = std::max(1, int(std::lround(sw * scale)));
    int h = std::max(1, int(std::lround(sh * scale)));
    return {(dw - w) / 2, (dh - h) / 2, w, h};
}

// Undoes the letterbox for pointer positions; the result counts y from the top. With a 608 x 1080
// viewport at x 656 and a 1080 x 1920 screen, window point (960, 540) becomes (540, 960), the
// centre. Points on the bars fall outside the screen's range and are not clamped.
Vec2 WindowToScreen(const Viewport& vp, int windowHeight, Vec2 p, int sw, int sh) {
    if (vp.width <= 0 || vp.height <= 0)
        return p;
    // The viewport's y counts from the bottom; window points from the top.
    float top = float(windowHeight - (vp.y + vp.height));
    return {(p.x - float(vp.x)) * float(sw) / float(vp.width), (p.y - top) * float(sh) / float(vp.height)};
}

Renderer::Renderer() = default;
Renderer::~Renderer() {
    if (!workers_)
        return;
    workers_->Cancel(loader_);
    for (auto& slot : latePages_)
        if (slot)
            workers_->Cancel(slot->job);
}

void Renderer::UseWorkers(std::shared_ptr<Workers> workers) {
    if (loadingDir_.empty())
        workers_ = std::move(workers);
}

// Prepares only the batch, with no atlas or font: enough for DrawRect. Needs a current GL context.
bool Renderer::InitBare() {
    if (!batch_.Init())
        return false;
    ready_ = true;
    return true;
}

void Renderer::BeginLoad(const std::string& assetsDir) {
    if (!loadingDir_.empty())
        return;
    loadingDir_ = assetsDir;
    if (!workers_)
        workers_ = MakePlatformWorkers();
    // the first page (the splash's art) before the first frame; the big pages after it. Where the platform's image
    // decoder has the first page decoded already, it too goes up as a late page, in the first frame.
    ImageDecoder* images = workers_->Images();
    firstPages_ = images && images->FirstPageDecoded() ? 0 : kFirstPages;
    loader_ = workers_->Post([this, assetsDir] {
        atlasFiles_ = Atlas::ReadFiles(assetsDir, firstPages_, *workers_);
        font_.RasteriseFirst({assetsDir + "/fonts/ui.ttf", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"});
    });
    if (!workers_->Threaded())
        workers_->Wait(loader_); // nothing beside the caller: the reading is done now, in the caller's step
}

bool Renderer::Init(const std::string& assetsDir) {
    BeginLoad(assetsDir);
    bool ok = InitBare(); // shaders compile while the files are read
    if (ok)
        atlas_.ReservePages(assetsDir, firstPages_); // so does the first page's storage
    workers_->Wait(loader_);
    if (!ok)
        return false;
    // the deferred pages decode side by side from now on (the platform's own image decoder, where it has one,
    // else the workers), and go up as they are ready
    deferredFiles_.dir = atlasFiles_.dir;
    deferredFiles_.pageFiles = atlasFiles_.pageFiles;
    ImageDecoder* images = workers_->Images();
    for (size_t i = 0; i < atlasFiles_.deferred.size(); ++i) {
        if (!atlasFiles_.deferred[i])
            continue;
        auto slot = std::make_unique<LatePage>();
        slot->index = int(i);
        if (images && !deferredFiles_.pageFiles[i].empty())
            slot->imageDecodes =
                images->Start((deferredFiles_.dir + "/" + deferredFiles_.pageFiles[i]).c_str(), int(i));
        if (!slot->imageDecodes)
            slot->job = workers_->Post(
                [this, page = slot.get()] { page->page = Atlas::DecodePage(deferredFiles_, page->index); });
        latePages_.push_back(std::move(slot));
    }
    atlas_.Upload(std::move(atlasFiles_));
    atlasFiles_ = {};
    font_.Upload();
    return true;
}

void Renderer::UploadLatePages(bool all, SpriteShapes* shapes) {
    if (latePages_.empty())
        return;
    // a frame uploads one page; the platform's image decoder has its pages off the frame, and a page it could not
    // decode is decoded by the workers after all
    ImageDecoder* images = workers_->Images();
    for (auto& slot : latePages_) {
        if (!slot || slot->uploaded)
            continue;
        if (slot->imageDecodes) {
            auto state = images->StateOf(slot->index);
            if ((state == ImageDecoder::State::Decoding && !all) || state == ImageDecoder::State::Waiting)
                continue; // still decoding (or its file still on its way): the next page may be ready
            if (state == ImageDecoder::State::Ready) {
                auto [w, h] = atlas_.PageSize(slot->index);
                Texture t;
                if (t.Create(w, h, TextureFormat::Rgba, nullptr) && images->Upload(slot->index, t.Name(), w, h) &&
                    atlas_.AdoptPage(slot->index, std::move(t))) {
                    slot->uploaded = true;
                    slot->shapeRows = 0;
                    if (!all)
                        return;
                    continue;
                }
            }
            images->Release(slot->index);
            slot->imageDecodes = false;
            slot->job = workers_->Post(
                [this, page = slot.get()] { page->page = Atlas::DecodePage(deferredFiles_, page->index); });
        }
        if (!Workers::Done(slot->job) && !all)
            continue;
        workers_->Wait(slot->job);
        // where the shapes do not decode pages of their own, they take them from these pixels, so no scene
        // decodes the page a second time
        if (shapes)
            shapes->AdoptPage(deferredFiles_.dir, slot->index, slot->page.width, slot->page.height,
                              slot->page.rgba.data());
        atlas_.UploadPage(slot->index, std::move(slot->page));
        slot->page = {};
        slot->uploaded = true;
        if (std::all_of(latePages_.begin(), latePages_.end(), [](const auto& p) { return !p || p->uploaded; }))
            workers_->ReleaseFreedMemory(); // the decoded pages were freed into the workers' heaps
        if (!all)
            return; // one page a frame keeps the frames even
    }
    // a frame that uploaded nothing gives the shapes a strip of the alpha of a page the image decoder decoded
    constexpr int kShapeRowsAFrame = 128;
    for (auto& slot : latePages_) {
        if (!slot || !slot->imageDecodes || slot->shapeRows < 0)
            continue;
        auto [w, h] = atlas_.PageSize(slot->index);
        int rows = std::min(kShapeRowsAFrame, h - slot->shapeRows);
        std::vector<uint8_t>& alpha = shapeAlpha_;
        alpha.resize(size_t(w) * size_t(std::max(rows, 0)));
        bool wanted = shapes && rows > 0 && images->AlphaRows(slot->index, slot->shapeRows, rows, alpha.data()) &&
                      shapes->AdoptRows(deferredFiles_.dir, slot->index, w, h, slot->shapeRows, rows, alpha.data());
        slot->shapeRows += rows;
        if (!wanted || slot->shapeRows >= h) {
            images->Release(slot->index);
            slot->shapeRows = -1;
        }
        return;
    }
}

// Blocks until the remaining pages are uploaded; the shapes get nothing from this path.
void Renderer::FinishLoading() {
    UploadLatePages(true, nullptr);
}

// [The frame] --------------------------------------------------------------------------------------------------

void Renderer::DrawFrame(Engine& engine, int dw, int dh) {
    if (!ready_)
        return;
    ++frame_;
    UploadLatePages(false, &engine.shapes);
    Camera* cam = Camera::Main();
    Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    Viewport vp = LetterboxViewport(dw, dh, engine.ScreenWidth(), engine.ScreenHeight());

    // Bars first, then the screen's own background inside the letterbox.
    Color bars = LetterboxColor(bg);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, dw, dh);
    glClearColor(bars.r, bars.g, bars.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    float aspect = engine.ScreenHeight() > 0 ? float(engine.ScreenWidth()) / float(engine.ScreenHeight()) : 1.0f;
    Vec2 center = cam ? cam->gameObject().Position().xy() : Vec2{0, 0};
    float size = cam ? cam->HalfHeight() : 5.0f;

    // a play area narrower than the screen holds everything but the backdrops inside it
    WorldRect view{center.x - size * aspect, center.y - size, center.x + size * aspect, center.y + size};
    const WorldRect* playClip = nullptr;
    WorldRect play{};
    if (cam) {
        play = cam->PlayRect();
        view = cam->ViewRect();
        if (play.Width() < view.Width() - 1e-4f)
            playClip = &play;
    }
    batch_.ResetStats();
    DrawWorld(engine, vp, ViewTransform::Orthographic(center, size, aspect), view, playClip, /*interfaceToo=*/true);
    // the ad layer: above the interface, in screen pixels whatever the camera shows
    batch_.Begin(ViewTransform{2.0f / float(std::max(1, engine.ScreenWidth())),
                               2.0f / float(std::max(1, engine.ScreenHeight())), -1, -1});
    AdLayer::Draw(*this, engine.ads, engine.ScreenWidth(), engine.ScreenHeight());
    batch_.End();
    glDisable(GL_SCISSOR_TEST);
    lastStats_ = batch_.Stats();

    // Masks of cards that were not drawn this frame are gone with their cards.
    for (auto it = masks_.begin(); it != masks_.end();)
        it = it->second.seenFrame + 2 < frame_ ? masks_.erase(it) : std::next(it);
}

void Renderer::DrawWorld(Engine& engine, const Viewport& vp, const ViewTransform& view, const WorldRect& viewRect,
                         const WorldRect* playClip, bool interfaceToo) {
    list_.items_.clear();
    clips_.clear();
    viewRect_ = viewRect;
    int rootClip = -1;
    if (playClip) {
        clips_.push_back({playClip->left, playClip->bottom, playClip->right, playClip->top});
        rootClip = 0;
    }
    // Roots by id: RootObjects() would build a vector every frame.
    for (SlotId id : engine.world.Roots())
        if (GameObject* root = engine.world.Resolve(id))
            Collect(*root, rootClip);
    SortItems();

    viewport_ = vp;
    view_ = view;
    currentClip_ = -1;
    batch_.Begin(view_);
    for (uint32_t i : drawOrder_) {
        const DrawList::Item& it = list_.items_[i];
        if (!interfaceToo && it.layer != int(DrawLayer::Sprites))
            continue;
        ApplyClip(it.clip);
        it.drawable->Draw(*this, it.effects);
    }
    batch_.Flush();
    ApplyClip(-1);
}

std::vector<uint8_t> Renderer::Photo(Engine& engine, const PhotoShot& shot) {
    std::vector<uint8_t> rgba;
    if (!ready_ || shot.width <= 0 || shot.height <= 0)
        return rgba;
    FinishLoading(); // a photo shows every page
    // its own framebuffer: the window's size and letterbox never reach the picture
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, shot.width, shot.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        Camera* cam = Camera::Main();
        Color bg = cam ? cam->backgroundColor : Color{1, 1, 1, 1};
        Viewport vp{0, 0, shot.width, shot.height};
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, shot.width, shot.height);
        glViewport(0, 0, shot.width, shot.height);
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        float aspect = float(shot.width) / float(shot.height);
        float halfWidth = shot.orthographicSize * aspect;
        WorldRect view{shot.center.x - halfWidth, shot.center.y - shot.orthographicSize, shot.center.x + halfWidth,
                       shot.center.y + shot.orthographicSize};
        DrawWorld(engine, vp, ViewTransform::Orthographic(shot.center, shot.orthographicSize, aspect), view, nullptr,
                  /*interfaceToo=*/false);
        batch_.End();
        glDisable(GL_SCISSOR_TEST);
        glFinish();
        rgba = ReadPixels(0, 0, shot.width, shot.height);
    } else {
        Log::Error("Cannot draw the photo: no framebuffer of " + std::to_string(shot.width) + "x" +
                   std::to_string(shot.height));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    return rgba;
}

// Draws with the drawable the size of the screen, so the letterbox has no bars and the pixels read
// back are exactly the screen.
bool Renderer::Screenshot(Engine& engine, const std::string& path) {
    FinishLoading(); // a picture shows every page
    int w = engine.ScreenWidth(), h = engine.ScreenHeight();
    DrawFrame(engine, w, h);
    glFinish();
    return WritePng(path, w, h, ReadPixels(0, 0, w, h));
}

// [The scene walk] ---------------------------------------------------------------------------------------------

void Renderer::SortItems() {
    // The drawing order only changes when what is drawn, or a sorting order, changed since the last frame.
    bool same = list_.items_.size() == sortedFrom_.size();
    for (size_t i = 0; same && i < list_.items_.size(); ++i) {
        const DrawList::Item &a = list_.items_[i], &b = sortedFrom_[i];
        same = a.drawable == b.drawable && a.order == b.order && a.layer == b.layer;
    }
    if (same && drawOrder_.size() == list_.items_.size())
        return;
    drawOrder_.resize(list_.items_.size());
    for (size_t i = 0; i < drawOrder_.size(); ++i)
        drawOrder_[i] = uint32_t(i);
    std::sort(drawOrder_.begin(), drawOrder_.end(), [this](uint32_t x, uint32_t y) {
        const DrawList::Item &a = list_.items_[x], &b = list_.items_[y];
        if (a.layer != b.layer)
            return a.layer < b.layer;
        return a.order != b.order ? a.order < b.order : x < y; // ties in tree order
    });
    sortedFrom_.assign(list_.items_.begin(), list_.items_.end());
}

void Renderer::Collect(GameObject& obj, int clip) {
    if (!obj.ActiveInHierarchy() || obj.IsDestroyed())
        return;
    size_t first = list_.BeginObject();
    for (const auto& c : obj.Components())
        if (c)
            if (Drawable* d = c->AsDrawable())
                d->Collect(list_);
    if (list_.wholeView_)
        clip = -1;
    for (size_t i = first; i < list_.items_.size(); ++i) {
        DrawList::Item& it = list_.items_[i];
        it.effects = list_.effects_;
        it.clip = clip;
        if (it.atObjectOrder && list_.hasOrder_)
            it.order = list_.order_;
    }
    // a clipping rectangle (a scroll view's viewport) holds its children inside it
    if (list_.hasClip_) {
        ClipRect box{list_.clip_[0], list_.clip_[1], list_.clip_[2], list_.clip_[3]};
        if (clip >= 0) {
            const ClipRect& outer = clips_[size_t(clip)];
            box = {std::max(box.x0, outer.x0), std::max(box.y0, outer.y0), std::min(box.x1, outer.x1),
                   std::min(box.y1, outer.y1)};
        }
        clips_.push_back(box);
        clip = int(clips_.size()) - 1;
    }
    for (int i = 0; i < obj.ChildCount(); ++i)
        if (GameObject* ch = obj.Child(i))
            Collect(*ch, clip);
}

// Sets the scissor for the following items and does nothing when the clip is unchanged, so
// neighbours under one rectangle can share a draw call.
void Renderer::ApplyClip(int clip) {
    if (clip == currentClip_)
        return;
    // The scissor takes effect when GL draws, so quads added under the old one must be drawn
    // before it moves.
    batch_.Flush();
    currentClip_ = clip;
    if (clip < 0) {
        glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
        return;
    }
    // World box to pixels of the drawable, kept inside the letterbox.
    const ClipRect& c = clips_[size_t(clip)];
    // Goes from world to clip space with the camera's view, then to pixels: in a viewport 608 wide
    // at x 656, clip 0 gives 960.
    auto px = [&](float world, float scale, float offset, int origin, int extent) {
        float ndc = world * scale + offset;
        return float(origin) + (ndc + 1) * 0.5f * float(extent);
    };
    float x0 = px(c.x0, view_.scaleX, view_.offsetX, viewport_.x, viewport_.width);
    float x1 = px(c.x1, view_.scaleX, view_.offsetX, viewport_.x, viewport_.width);
    float y0 = px(c.y0, view_.scaleY, view_.offsetY, viewport_.y, viewport_.height);
    float y1 = px(c.y1, view_.scaleY, view_.offsetY, viewport_.y, viewport_.height);
    int ix0 = std::max(viewport_.x, int(std::lround(x0)));
    int iy0 = std::max(viewport_.y, int(std::lround(y0)));
    int ix1 = std::min(viewport_.x + viewport_.width, int(std::lround(x1)));
    int iy1 = std::min(viewport_.y + viewport_.height, int(std::lround(y1)));
    // GL rejects a negative width or height and would keep the previous scissor; zero hides
    // everything instead.
    glScissor(ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0));
}

// [Sprites] ----------------------------------------------------------------------------------------------------

void Renderer::DrawSprite(std::string_view sprite, const Vec2 (&p)[4], Color tint, bool flipX, bool flipY,
                          ShaderKind shader, Color effect, GLuint mask, const PartialFill* fill) {
    DrawAtlasSprite(atlas_.Find(sprite), p, tint, flipX, flipY, shader, effect, mask, fill);
}

// Corners come in the order bottom-left, bottom-right, top-right, top-left. Draws nothing for an
// unknown sprite or a fully transparent tint.
void Renderer::DrawAtlasSprite(const AtlasSprite* s, const Vec2 (&p)[4], Color tint, bool flipX, bool flipY,
                               ShaderKind shader, Color effect, GLuint mask, const PartialFill* fill) {
    if (!s || tint.a <= 0 || !atlas_.PageReady(s->page))
        return; // a page still loading draws once it is up
    float u0 = s->u0, u1 = s->u1, vTop = s->v0, vBottom = s->v1;
    // A flip swaps texture coordinates, not corners, so the quad and its mask coordinates stay as
    // they were.
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(vTop, vBottom);
    uint32_t col = PackColor(tint), ex = PackColor(effect);
    // The mask runs from 0 to 65535 across the quad, with v 0 at the bottom, whereas v0 of the
    // atlas is the sprite's top.
    const Vertex q[4] = {Corner(p[0], u0, vBottom, col, ex, 0, 0), Corner(p[1], u1, vBottom, col, ex, 65535, 0),
                         Corner(p[2], u1, vTop, col, ex, 65535, 65535), Corner(p[3], u0, vTop, col, ex, 0, 65535)};
    Submit({atlas_.PageTexture(s->page), mask, shader}, q, fill);
}

void Renderer::Submit(const DrawState& state, const Vertex (&q)[4], const PartialFill* fill) {
    // A complete horizontal or vertical fill equals the plain quad. A radial one goes through
    // BuildFilledQuad even at 1.
    if (!fill || (fill->amount >= 1 && fill->shape != FillShape::Radial360)) {
        batch_.Quad(state, q);
        return;
    }
    // Reused from call to call to save allocations. If the fill yields no triangles, Triangles
    // ignores the empty lists.
    scratchVertices_.clear();
    scratchIndices_.clear();
    BuildFilledQuad(q, *fill, scratchVertices_, scratchIndices_);
    batch_.Triangles(state, scratchVertices_.data(), int(scratchVertices_.size()), scratchIndices_.data(),
                     int(scratchIndices_.size()));
}

void Renderer::DrawRect(const Vec2 (&p)[4], Color color, ShaderKind shader) {
    if (color.a <= 0)
        return;
    uint32_t col = PackColor(color);
    const Vertex q[4] = {Corner(p[0], 0, 1, col, 0, 0, 0), Corner(p[1], 1, 1, col, 0, 65535, 0),
                         Corner(p[2], 1, 0, col, 0, 65535, 65535), Corner(p[3], 0, 0, col, 0, 0, 65535)};
    // The texture is one white pixel, so the vertex colour comes through unchanged.
    batch_.Quad({batch_.WhiteTexture(), 0, shader}, q);
}

// [Scratch cards] ----------------------------------------------------------------------------------------------

GLuint Renderer::UploadMask(uint64_t key, ScratchMask& m) {
    if (m.Width() <= 0 || m.Height() <= 0)
        return 0;
    MaskTexture& mt = masks_[key];
    mt.seenFrame = frame_;
    if (!mt.texture.Valid() || mt.texture.Width() != m.Width() || mt.texture.Height() != m.Height()) {
        mt.texture.Create(m.Width(), m.Height(), TextureFormat::Alpha, m.Bytes().data());
        m.ClearDirty();
        return mt.texture.Name();
    }
    // Only the texels the brush touched since the last frame go up.
    const TexelRect& d = m.Dirty();
    if (!d.Empty()) {
        const uint8_t* first = m.Bytes().data() + size_t(d.y0) * size_t(m.Width()) + size_t(d.x0);
        mt.texture.Update(d.x0, d.y0, d.Width(), d.Height(), first, m.Width());
        m.ClearDirty();
    }
    return mt.texture.Name();
}

// [Text] -------------------------------------------------------------------------------------------------------

void Renderer::DrawText(std::string_view text, const Affine2& placement, Vec2 boxMin, Vec2 box, float lineHeight,
                        TextAlign align, int vertical, Color color) {
    if (!font_.Loaded() || lineHeight <= 0 || color.a <= 0 || text.empty())
        return;
    // Layout works in font sizes; a line is LineHeight() of them.
    float scale = lineHeight / font_.LineHeight();
    Vec2 size;
    // The box width is converted to font sizes; 0 switches wrapping off.
    font_.Layout(text, box.x > 0 ? box.x / scale : 0, align, glyphs_, size);
    float lines = std::max(1.0f, std::round(size.y / font_.LineHeight()));
    // Ink height of the block: capitals of the first line down to the last baseline.
    float ink = ((lines - 1) * font_.LineHeight() + font_.Ascent()) * scale;
    // Worked with scale 1, line height 1.2, ascent 0.8, boxMin.y -2 and height 4, one line: the
    // top is 1.8 for 0, 0.4 for 1 and -1.2 otherwise. In the last case the baseline is at -2, on
    // the box's lower edge, so descenders hang below it.
    float top = vertical == 0   ? boxMin.y + box.y - (lineHeight - font_.Ascent() * scale) * 0.5f
                : vertical == 1 ? boxMin.y + (box.y + ink) * 0.5f
                                : boxMin.y + ink;
    float baseline = top - font_.Ascent() * scale;
    // Without a box width, boxMin.x is taken as the block's centre.
    float left = box.x > 0 ? boxMin.x : boxMin.x - size.x * scale * 0.5f;
    uint32_t col = PackColor(color);
    DrawState state{font_.TextureName(), 0, ShaderKind::Sprite};
    for (const PlacedGlyph& g : glyphs_) {
        float x0 = left + g.x0 * scale, x1 = left + g.x1 * scale;
        float y0 = baseline + g.y0 * scale, y1 = baseline + g.y1 * scale;
        // Each corner goes through the placement, so rotated or scaled labels keep their shape.
        const Vertex q[4] = {Corner(placement.Apply({x0, y0}), g.u0, g.v1, col, 0, 0, 0),
                             Corner(placement.Apply({x1, y0}), g.u1, g.v1, col, 0, 0, 0),
                             Corner(placement.Apply({x1, y1}), g.u1, g.v0, col, 0, 0, 0),
                             Corner(placement.Apply({x0, y1}), g.u0, g.v0, col, 0, 0, 0)};
        batch_.Quad(state, q);
    }
}

} // namespace engine
