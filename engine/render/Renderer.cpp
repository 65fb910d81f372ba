#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ads/AdLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Workers.h"
#include "engine/render/Backdrop.h"
#include "engine/render/Camera.h"
#include "engine/render/Grayscale.h"
#include "engine/render/OverlayColor.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ScratchSurface.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectSize.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
enum ItemKind : uint8_t { kSpriteItem, kParticleItem, kImageItem, kTextItem };

// What a component is to the renderer, found once per component (a chain of casts would run for every component
// of every object on every frame). 0 is "not looked at yet".
enum DrawKind : uint8_t {
    kUnknownKind = 0,
    kOtherKind,
    kSpriteKind,
    kParticleKind,
    kImageKind,
    kTextKind,
    kRectKind,
    kOverlayKind,
    kGrayscaleKind,
    kScratchKind,
    kBackdropKind
};

// Components beside a drawn one that change how it is drawn.
enum Effects : uint8_t { kHasOverlay = 1, kHasGrayscale = 2, kHasScratch = 4, kHasBackdrop = 8 };

DrawKind KindOf(Component* c) {
    if (dynamic_cast<SpriteRenderer*>(c))
        return kSpriteKind;
    if (dynamic_cast<ParticleEffect*>(c))
        return kParticleKind;
    if (dynamic_cast<Image*>(c))
        return kImageKind;
    if (dynamic_cast<Text*>(c))
        return kTextKind;
    if (dynamic_cast<RectSize*>(c))
        return kRectKind;
    if (dynamic_cast<OverlayColor*>(c))
        return kOverlayKind;
    if (dynamic_cast<Grayscale*>(c))
        return kGrayscaleKind;
    if (dynamic_cast<ScratchCard*>(c))
        return kScratchKind;
    if (dynamic_cast<Backdrop*>(c))
        return kBackdropKind;
    return kOtherKind;
}
enum Layer : int { kSpriteLayer = 0, kInterfaceLayer = 1 };

// Sprite names are plain text or a reference holding one.
template <class T> std::string_view NameOf(const T& ref) {
    if constexpr (requires { ref.name; })
        return ref.name;
    else
        return std::string_view(ref);
}

template <class T> const AtlasSprite* FindIn(const Atlas& atlas, const T& ref) {
    if constexpr (std::is_same_v<T, SpriteRef>)
        return atlas.Find(ref); // by the index kept in the reference
    else
        return atlas.Find(std::string_view(ref));
}

Vertex Corner(Vec2 p, float u, float v, uint32_t color, uint32_t extra, uint16_t mu, uint16_t mv) {
    return {p.x, p.y, u, v, color, extra, mu, mv};
}

ShaderKind ShaderOf(const GameObject& obj, uint8_t effects, const MaterialRef& material, Color& effect) {
    if (effects & kHasOverlay)
        if (auto* ov = obj.Get<OverlayColor>(); ov && ov->enabled()) {
            effect = ov->color;
            return ShaderKind::Overlay;
        }
    if (IsGrayscale(material))
        return ShaderKind::Grayscale;
    if (effects & kHasGrayscale)
        if (auto* g = obj.Get<Grayscale>(); g && g->enabled())
            return ShaderKind::Grayscale;
    return ShaderKind::Sprite;
}
} // namespace

template <class T> const AtlasSprite* Renderer::FindSprite(const T& ref) const {
    return FindIn(atlas_, ref);
}

// [Set-up] -----------------------------------------------------------------------------------------------------

Color LetterboxColor(Color backdrop) {
    // the scene's own backdrop, a shade toward the art's warm outline, so the bars frame the screen softly
    constexpr Color kOutline{0x5B / 255.0f, 0x3A / 255.0f, 0x29 / 255.0f, 1};
    constexpr float kShade = 0.14f;
    return {backdrop.r + (kOutline.r - backdrop.r) * kShade, backdrop.g + (kOutline.g - backdrop.g) * kShade,
            backdrop.b + (kOutline.b - backdrop.b) * kShade, 1};
}

Viewport LetterboxViewport(int dw, int dh, int sw, int sh) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return {0, 0, std::max(dw, 0), std::max(dh, 0)};
    // Fit the whole screen: the side that runs out first decides the scale.
    double scale = std::min(double(dw) / sw, double(dh) / sh);
    int w = std::max(1, int(std::lround(sw * scale)));
    int h = std::max(1, int(std::lround(sh * scale)));
    return {(dw - w) / 2, (dh - h) / 2, w, h};
}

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
    // the first page (the splash's art) before the first frame; the big pages after it
    loader_ = workers_->Post([this, assetsDir] {
        atlasFiles_ = Atlas::ReadFiles(assetsDir, kFirstPages, *workers_);
        font_.RasteriseFirst({assetsDir + "/fonts/ui.ttf", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"});
    });
    if (!workers_->Threaded())
        workers_->Wait(loader_); // nothing beside the caller: the reading is done now, in the caller's step
}

bool Renderer::Init(const std::string& assetsDir) {
    BeginLoad(assetsDir);
    bool ok = InitBare(); // shaders compile while the files are read
    if (ok)
        atlas_.ReservePages(assetsDir, kFirstPages); // so does the first page's storage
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
    items_.clear();
    clips_.clear();
    seq_ = 0;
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
        const Item& it = items_[i];
        if (!interfaceToo && it.layer != kSpriteLayer)
            continue;
        ApplyClip(it.clip);
        DrawItem(it);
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
    bool same = items_.size() == sortedFrom_.size();
    for (size_t i = 0; same && i < items_.size(); ++i) {
        const Item &a = items_[i], &b = sortedFrom_[i];
        same = a.component == b.component && a.order == b.order && a.layer == b.layer;
    }
    if (same && drawOrder_.size() == items_.size())
        return;
    drawOrder_.resize(items_.size());
    for (size_t i = 0; i < drawOrder_.size(); ++i)
        drawOrder_[i] = uint32_t(i);
    std::sort(drawOrder_.begin(), drawOrder_.end(), [this](uint32_t x, uint32_t y) {
        const Item &a = items_[x], &b = items_[y];
        if (a.layer != b.layer)
            return a.layer < b.layer;
        return a.order != b.order ? a.order < b.order : x < y; // ties in tree order
    });
    sortedFrom_.assign(items_.begin(), items_.end());
}

void Renderer::Collect(GameObject& obj, int clip) {
    if (!obj.ActiveInHierarchy() || obj.IsDestroyed())
        return;
    uint8_t effects = 0;
    RectSize* rect = nullptr;
    size_t first = items_.size();
    SpriteRenderer* sprite = nullptr;
    for (const auto& c : obj.Components()) {
        if (!c)
            continue;
        Component* comp = c.get();
        if (comp->drawKind_ == kUnknownKind)
            comp->drawKind_ = KindOf(comp);
        switch (DrawKind(comp->drawKind_)) {
        case kOverlayKind:
            effects |= kHasOverlay;
            continue;
        case kGrayscaleKind:
            effects |= kHasGrayscale;
            continue;
        case kScratchKind:
            effects |= kHasScratch;
            continue;
        case kBackdropKind:
            if (comp->enabled())
                effects |= kHasBackdrop;
            continue;
        case kRectKind:
            if (!rect && !comp->IsDestroyed())
                rect = static_cast<RectSize*>(comp);
            continue;
        case kSpriteKind:
            if (!sprite && !comp->IsDestroyed())
                sprite = static_cast<SpriteRenderer*>(comp);
            break;
        default:
            break;
        }
        if (!comp->enabled())
            continue;
        switch (DrawKind(comp->drawKind_)) {
        case kSpriteKind:
            items_.push_back(
                {kSpriteLayer, static_cast<SpriteRenderer*>(comp)->sortingOrder, seq_++, kSpriteItem, clip, 0, comp});
            break;
        case kParticleKind:
            items_.push_back({kSpriteLayer, 0, seq_++, kParticleItem, clip, 0, comp});
            break;
        case kImageKind:
            items_.push_back({kInterfaceLayer, 0, seq_++, kImageItem, clip, 0, comp});
            break;
        case kTextKind:
            items_.push_back({kInterfaceLayer, 0, seq_++, kTextItem, clip, 0, comp});
            break;
        default:
            break;
        }
    }
    // a backdrop fills the whole screen, beside the play area too
    if (effects & kHasBackdrop)
        clip = -1;
    for (size_t i = first; i < items_.size(); ++i) {
        Item& it = items_[i];
        it.effects = effects;
        it.clip = clip;
        // particles draw at the order of their object's sprite renderer
        if (it.kind == kParticleItem && sprite)
            it.order = sprite->sortingOrder;
    }
    // A clipping rectangle (a scroll view's viewport) holds its children inside it.
    if (RectSize* r = rect; r && r->clipChildren) {
        Bounds b = r->WorldBounds();
        ClipRect box{b.Min().x, b.Min().y, b.Max().x, b.Max().y};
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

void Renderer::ApplyClip(int clip) {
    if (clip == currentClip_)
        return;
    batch_.Flush();
    currentClip_ = clip;
    if (clip < 0) {
        glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
        return;
    }
    // World box to pixels of the drawable, kept inside the letterbox.
    const ClipRect& c = clips_[size_t(clip)];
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
    glScissor(ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0));
}

void Renderer::DrawItem(const Item& item) {
    switch (item.kind) {
    case kSpriteItem:
        DrawSpriteRenderer(*static_cast<SpriteRenderer*>(item.component), item.effects);
        break;
    case kParticleItem:
        DrawParticles(*static_cast<ParticleEffect*>(item.component));
        break;
    case kImageItem:
        DrawImage(*static_cast<Image*>(item.component), item.effects);
        break;
    case kTextItem:
        DrawLabel(*static_cast<Text*>(item.component));
        break;
    default:
        break;
    }
}

// [Sprites] ----------------------------------------------------------------------------------------------------

void Renderer::DrawSprite(std::string_view sprite, const Vec2 (&p)[4], Color tint, bool flipX, bool flipY,
                          ShaderKind shader, Color effect, GLuint mask, const PartialFill* fill) {
    DrawAtlasSprite(atlas_.Find(sprite), p, tint, flipX, flipY, shader, effect, mask, fill);
}

void Renderer::DrawAtlasSprite(const AtlasSprite* s, const Vec2 (&p)[4], Color tint, bool flipX, bool flipY,
                               ShaderKind shader, Color effect, GLuint mask, const PartialFill* fill) {
    if (!s || tint.a <= 0 || !atlas_.PageReady(s->page))
        return; // a page still loading draws once it is up
    float u0 = s->u0, u1 = s->u1, vTop = s->v0, vBottom = s->v1;
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(vTop, vBottom);
    uint32_t col = PackColor(tint), ex = PackColor(effect);
    const Vertex q[4] = {Corner(p[0], u0, vBottom, col, ex, 0, 0), Corner(p[1], u1, vBottom, col, ex, 65535, 0),
                         Corner(p[2], u1, vTop, col, ex, 65535, 65535), Corner(p[3], u0, vTop, col, ex, 0, 65535)};
    Submit({atlas_.PageTexture(s->page), mask, shader}, q, fill);
}

void Renderer::Submit(const DrawState& state, const Vertex (&q)[4], const PartialFill* fill) {
    if (!fill || (fill->amount >= 1 && fill->shape != FillShape::Radial360)) {
        batch_.Quad(state, q);
        return;
    }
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
    batch_.Quad({batch_.WhiteTexture(), 0, shader}, q);
}

void Renderer::DrawSpriteRenderer(SpriteRenderer& sr, uint8_t effects) {
    const AtlasSprite* s = FindSprite(sr.sprite);
    if (!s || sr.color.a <= 0)
        return;
    GameObject& obj = sr.gameObject();
    Vec2 corners[4];
    sr.WorldCorners(corners);
    Color effect{0, 0, 0, 0};
    ShaderKind shader = ShaderOf(obj, effects, sr.sharedMaterial, effect);
    GLuint mask = 0;
    if (effects & kHasScratch)
        if (auto* card = obj.Get<ScratchCard>(); card && card->enabled()) {
            mask = UploadMask(*card);
            if (mask)
                shader = card->mode == ScratchMode::Reveal ? ShaderKind::ScratchReveal : ShaderKind::Scratch;
        }
    DrawAtlasSprite(s, corners, sr.color, sr.flipX, sr.flipY, shader, effect, mask);
    if (effects & kHasBackdrop)
        if (auto* b = obj.Get<Backdrop>())
            DrawBackdropExtension(*b, *s, sr.WorldBounds(), sr.color, shader, effect);
}

void Renderer::DrawBackdropExtension(const Backdrop& b, const AtlasSprite& s, const Bounds& box, Color tint,
                                     ShaderKind shader, Color effect) {
    if (!atlas_.PageReady(s.page))
        return;
    const WorldRect& view = viewRect_;
    float x0 = box.Min().x, x1 = box.Max().x, y0 = box.Min().y, y1 = box.Max().y;
    float w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0)
        return;
    uint32_t col = PackColor(tint), ex = PackColor(effect);
    DrawState state{atlas_.PageTexture(s.page), 0, shader};
    auto quad = [&](float l, float r, float bottom, float top, float u0, float u1, float vBottom, float vTop) {
        const Vertex q[4] = {Corner({l, bottom}, u0, vBottom, col, ex, 0, 0),
                             Corner({r, bottom}, u1, vBottom, col, ex, 0, 0), Corner({r, top}, u1, vTop, col, ex, 0, 0),
                             Corner({l, top}, u0, vTop, col, ex, 0, 0)};
        batch_.Quad(state, q);
    };
    // columns: the picture itself (0) and mirrored copies beside it, as many as the view needs
    int leftCols = b.sideways ? int(std::ceil(std::max(0.0f, x0 - view.left) / w)) : 0;
    int rightCols = b.sideways ? int(std::ceil(std::max(0.0f, view.right - x1) / w)) : 0;
    float bandTop = std::clamp(b.topBand, 0.0f, 1.0f) * h, bandBottom = std::clamp(b.bottomBand, 0.0f, 1.0f) * h;
    float vBandTop = s.v0 + (s.v1 - s.v0) * std::clamp(b.topBand, 0.0f, 1.0f);
    float vBandBottom = s.v1 - (s.v1 - s.v0) * std::clamp(b.bottomBand, 0.0f, 1.0f);
    float middle = (view.top + view.bottom) * 0.5f, mid = (y0 + y1) * 0.5f;
    float extraUp = std::max(0.0f, view.top - middle - (y1 - mid));
    float extraDown = std::max(0.0f, middle - view.bottom - (mid - y0));
    for (int c = -leftCols; c <= rightCols; ++c) {
        float l = x0 + float(c) * w, r = l + w;
        bool mirrored = (c % 2) != 0;
        float u0 = mirrored ? s.u1 : s.u0, u1 = mirrored ? s.u0 : s.u1;
        if (c != 0)
            quad(l, r, y0, y1, u0, u1, s.v1, s.v0);
        // the top band again and again up to the view's top, each copy mirrored onto the last (reckoned from the
        // picture's middle, so a backdrop that slides in brings its extension with it)
        if (bandTop > 0)
            for (int k = 0; float(k) * bandTop < extraUp && k < 256; ++k) {
                float bottom = y1 + float(k) * bandTop;
                bool flip = k % 2 == 0;
                quad(l, r, bottom, bottom + bandTop, u0, u1, flip ? s.v0 : vBandTop, flip ? vBandTop : s.v0);
            }
        if (bandBottom > 0)
            for (int k = 0; float(k) * bandBottom < extraDown && k < 256; ++k) {
                float top = y0 - float(k) * bandBottom;
                bool flip = k % 2 == 0;
                quad(l, r, top - bandBottom, top, u0, u1, flip ? s.v1 : vBandBottom, flip ? vBandBottom : s.v1);
            }
    }
}

// [Particles] --------------------------------------------------------------------------------------------------

void Renderer::DrawParticles(ParticleEffect& fx) {
    const AtlasSprite* s = FindSprite(fx.sprite);
    if (s && !atlas_.PageReady(s->page))
        return;
    DrawState state{s ? atlas_.PageTexture(s->page) : batch_.WhiteTexture(), 0, ShaderKind::Sprite};
    float u0 = s ? s->u0 : 0, u1 = s ? s->u1 : 1, v0 = s ? s->v0 : 0, v1 = s ? s->v1 : 1;
    for (const Particle& p : fx.Particles()) {
        float half = fx.SizeOf(p) * 0.5f;
        Color c = fx.ColorOf(p);
        if (c.a <= 0 || half <= 0)
            continue;
        uint32_t col = PackColor(c);
        const Vertex q[4] = {Corner({p.position.x - half, p.position.y - half}, u0, v1, col, 0, 0, 0),
                             Corner({p.position.x + half, p.position.y - half}, u1, v1, col, 0, 0, 0),
                             Corner({p.position.x + half, p.position.y + half}, u1, v0, col, 0, 0, 0),
                             Corner({p.position.x - half, p.position.y + half}, u0, v0, col, 0, 0, 0)};
        batch_.Quad(state, q);
    }
}

// [Scratch cards] ----------------------------------------------------------------------------------------------

GLuint Renderer::UploadMask(ScratchCard& card) {
    ScratchMask& m = card.Mask();
    if (m.Width() <= 0 || m.Height() <= 0)
        return 0;
    uint64_t key = uint64_t(card.Id().index) << 32 | card.Id().generation;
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
    font_.Layout(text, box.x > 0 ? box.x / scale : 0, align, glyphs_, size);
    float lines = std::max(1.0f, std::round(size.y / font_.LineHeight()));
    // Ink height of the block: capitals of the first line down to the last baseline.
    float ink = ((lines - 1) * font_.LineHeight() + font_.Ascent()) * scale;
    float top = vertical == 0   ? boxMin.y + box.y - (lineHeight - font_.Ascent() * scale) * 0.5f
                : vertical == 1 ? boxMin.y + (box.y + ink) * 0.5f
                                : boxMin.y + ink;
    float baseline = top - font_.Ascent() * scale;
    float left = box.x > 0 ? boxMin.x : boxMin.x - size.x * scale * 0.5f;
    uint32_t col = PackColor(color);
    DrawState state{font_.TextureName(), 0, ShaderKind::Sprite};
    for (const PlacedGlyph& g : glyphs_) {
        float x0 = left + g.x0 * scale, x1 = left + g.x1 * scale;
        float y0 = baseline + g.y0 * scale, y1 = baseline + g.y1 * scale;
        const Vertex q[4] = {Corner(placement.Apply({x0, y0}), g.u0, g.v1, col, 0, 0, 0),
                             Corner(placement.Apply({x1, y0}), g.u1, g.v1, col, 0, 0, 0),
                             Corner(placement.Apply({x1, y1}), g.u1, g.v0, col, 0, 0, 0),
                             Corner(placement.Apply({x0, y1}), g.u0, g.v0, col, 0, 0, 0)};
        batch_.Quad(state, q);
    }
}

// [Interface] --------------------------------------------------------------------------------------------------

void Renderer::DrawImage(Image& image, uint8_t effects) {
    GameObject& obj = image.gameObject();
    Vec2 size, pivot;
    ElementRect(obj, size, pivot);
    Vec2 corners[4];
    WorldRectCorners(obj, size, pivot, corners);
    Color effect{0, 0, 0, 0};
    ShaderKind shader = ShaderOf(obj, effects, image.material, effect);
    PartialFill fill;
    if (image.imageType == ImageType::Filled) {
        fill.shape = image.fillMethod == FillMethod::Horizontal ? FillShape::Horizontal
                     : image.fillMethod == FillMethod::Vertical ? FillShape::Vertical
                                                                : FillShape::Radial360;
        fill.amount = image.FillAmount();
        fill.origin = image.fillOrigin;
        fill.clockwise = image.fillClockwise;
        if (fill.amount <= 0)
            return;
    }
    const PartialFill* f = image.imageType == ImageType::Filled ? &fill : nullptr;
    if (NameOf(image.sprite).empty()) {
        // No picture: a flat panel in the image's colour.
        if (image.color.a <= 0)
            return;
        uint32_t col = PackColor(image.color), ex = PackColor(effect);
        const Vertex q[4] = {Corner(corners[0], 0, 1, col, ex, 0, 0), Corner(corners[1], 1, 1, col, ex, 65535, 0),
                             Corner(corners[2], 1, 0, col, ex, 65535, 65535),
                             Corner(corners[3], 0, 0, col, ex, 0, 65535)};
        Submit({batch_.WhiteTexture(), 0, shader}, q, f);
        return;
    }
    DrawAtlasSprite(FindSprite(image.sprite), corners, image.color, false, false, shader, effect, 0, f);
}

void Renderer::DrawLabel(Text& label) {
    GameObject& obj = label.gameObject();
    Vec2 size, pivot;
    ElementRect(obj, size, pivot);
    int a = int(label.alignment);
    TextAlign h = a % 3 == 0 ? TextAlign::Left : a % 3 == 1 ? TextAlign::Center : TextAlign::Right;
    // in the family's language; a text that no longer fits its box shrinks rather than overflow it
    const std::string& shown = label.Shown();
    float lineHeight = font_.Loaded() ? font_.FitLineHeight(shown, size, label.fontSize) : label.fontSize;
    DrawText(shown, obj.WorldMatrix(), {-pivot.x * size.x, -pivot.y * size.y}, size, lineHeight, h, a / 3, label.color);
}

} // namespace engine
