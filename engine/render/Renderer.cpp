#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Grayscale.h"
#include "engine/render/OverlayColor.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ScratchSurface.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
enum ItemKind : uint8_t { kSpriteItem, kParticleItem };
enum Layer : int { kSpriteLayer = 0, kInterfaceLayer = 1 };

// Sprite names are plain text or a reference holding one.
template <class T> std::string_view NameOf(const T& ref) {
    if constexpr (requires { ref.name; })
        return ref.name;
    else
        return std::string_view(ref);
}

Vertex Corner(Vec2 p, float u, float v, uint32_t color, uint32_t extra, uint16_t mu, uint16_t mv) {
    return {p.x, p.y, u, v, color, extra, mu, mv};
}

ShaderKind ShaderOf(const GameObject& obj, const MaterialRef& material, Color& effect) {
    if (auto* ov = obj.Get<OverlayColor>(); ov && ov->enabled()) {
        effect = ov->color;
        return ShaderKind::Overlay;
    }
    if (IsGrayscale(material))
        return ShaderKind::Grayscale;
    if (auto* g = obj.Get<Grayscale>(); g && g->enabled())
        return ShaderKind::Grayscale;
    return ShaderKind::Sprite;
}
} // namespace

// [Set-up] -----------------------------------------------------------------------------------------------------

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
Renderer::~Renderer() = default;

bool Renderer::InitBare() {
    if (!batch_.Init())
        return false;
    ready_ = true;
    return true;
}

bool Renderer::Init(const std::string& assetsDir) {
    if (!InitBare())
        return false;
    atlas_.Load(assetsDir);
    font_.LoadFirst({assetsDir + "/fonts/ui.ttf", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"});
    return true;
}

void InstallRenderHooks(Engine& engine) {
    engine.input.sortingOrderOf = [](const GameObject& obj) {
        auto* sr = obj.Get<SpriteRenderer>();
        return sr ? sr->sortingOrder : 0;
    };
}

// [The frame] --------------------------------------------------------------------------------------------------

void Renderer::DrawFrame(Engine& engine, int dw, int dh) {
    if (!ready_)
        return;
    ++frame_;
    Camera* cam = Camera::Main();
    Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    Viewport vp = LetterboxViewport(dw, dh, engine.ScreenWidth(), engine.ScreenHeight());

    // Bars first, then the screen's own background inside the letterbox.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, dw, dh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    float aspect = engine.ScreenHeight() > 0 ? float(engine.ScreenWidth()) / float(engine.ScreenHeight()) : 1.0f;
    Vec2 center = cam ? cam->gameObject().Position().xy() : Vec2{0, 0};
    float size = cam ? cam->orthographicSize : 5.0f;

    items_.clear();
    seq_ = 0;
    for (GameObject* root : engine.world.RootObjects())
        if (root)
            Collect(*root);
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        return a.seq < b.seq;
    });

    batch_.ResetStats();
    batch_.Begin(ViewTransform::Orthographic(center, size, aspect));
    for (const Item& it : items_)
        DrawItem(it);
    batch_.End();
    glDisable(GL_SCISSOR_TEST);
    lastStats_ = batch_.Stats();

    // Masks of cards that were not drawn this frame are gone with their cards.
    for (auto it = masks_.begin(); it != masks_.end();)
        it = it->second.seenFrame + 2 < frame_ ? masks_.erase(it) : std::next(it);
}

bool Renderer::Screenshot(Engine& engine, const std::string& path) {
    int w = engine.ScreenWidth(), h = engine.ScreenHeight();
    DrawFrame(engine, w, h);
    glFinish();
    return WritePng(path, w, h, ReadPixels(0, 0, w, h));
}

// [The scene walk] ---------------------------------------------------------------------------------------------

void Renderer::Collect(GameObject& obj) {
    if (!obj.ActiveInHierarchy() || obj.IsDestroyed())
        return;
    for (const auto& c : obj.Components()) {
        if (!c || !c->enabled())
            continue;
        if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get()))
            items_.push_back({kSpriteLayer, sr->sortingOrder, seq_++, kSpriteItem, sr});
        else if (auto* fx = dynamic_cast<ParticleEffect*>(c.get())) {
            auto* sr = obj.Get<SpriteRenderer>();
            items_.push_back({kSpriteLayer, sr ? sr->sortingOrder : 0, seq_++, kParticleItem, fx});
        }
    }
    for (int i = 0; i < obj.ChildCount(); ++i)
        if (GameObject* ch = obj.Child(i))
            Collect(*ch);
}

void Renderer::DrawItem(const Item& item) {
    switch (item.kind) {
    case kSpriteItem:
        DrawSpriteRenderer(*static_cast<SpriteRenderer*>(item.component));
        break;
    case kParticleItem:
        DrawParticles(*static_cast<ParticleEffect*>(item.component));
        break;
    default:
        break;
    }
}

// [Sprites] ----------------------------------------------------------------------------------------------------

void Renderer::DrawSprite(std::string_view sprite, const Vec2 (&p)[4], Color tint, bool flipX, bool flipY,
                          ShaderKind shader, Color effect, GLuint mask, const FillSpec* fill) {
    const AtlasSprite* s = atlas_.Find(sprite);
    if (!s || tint.a <= 0)
        return;
    float u0 = s->u0, u1 = s->u1, vTop = s->v0, vBottom = s->v1;
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(vTop, vBottom);
    uint32_t col = PackColor(tint), ex = PackColor(effect);
    const Vertex q[4] = {Corner(p[0], u0, vBottom, col, ex, 0, 0), Corner(p[1], u1, vBottom, col, ex, 65535, 0),
                         Corner(p[2], u1, vTop, col, ex, 65535, 65535), Corner(p[3], u0, vTop, col, ex, 0, 65535)};
    DrawState state{atlas_.PageTexture(s->page), mask, shader};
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

void Renderer::DrawSpriteRenderer(SpriteRenderer& sr) {
    GameObject& obj = sr.gameObject();
    Vec2 corners[4];
    sr.WorldCorners(corners);
    Color effect{0, 0, 0, 0};
    ShaderKind shader = ShaderOf(obj, sr.sharedMaterial, effect);
    GLuint mask = 0;
    if (auto* card = obj.Get<ScratchCard>(); card && card->enabled()) {
        mask = UploadMask(*card);
        if (mask)
            shader = ShaderKind::Scratch;
    }
    DrawSprite(NameOf(sr.sprite), corners, sr.color, sr.flipX, sr.flipY, shader, effect, mask);
}

// [Particles] --------------------------------------------------------------------------------------------------

void Renderer::DrawParticles(ParticleEffect& fx) {
    const AtlasSprite* s = atlas_.Find(NameOf(fx.sprite));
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

void Renderer::DrawText(std::string_view text, const Affine2& placement, Vec2 box, float fontSize, TextAlign align,
                        Color color, bool wrap) {
    if (!font_.Loaded() || fontSize <= 0 || color.a <= 0 || text.empty())
        return;
    Vec2 size;
    font_.Layout(text, wrap && box.x > 0 ? box.x / fontSize : 0, align, glyphs_, size);
    float boxW = box.x > 0 ? box.x : size.x * fontSize;
    // Block centred vertically in the box: first baseline sits one ascent below the block's top.
    float blockH = (float(std::max(1.0f, size.y / font_.LineHeight())) - 1) * font_.LineHeight() + font_.Ascent();
    float left = -boxW * 0.5f;
    float baseline = blockH * fontSize * 0.5f - font_.Ascent() * fontSize;
    uint32_t col = PackColor(color);
    DrawState state{font_.TextureName(), 0, ShaderKind::Sprite};
    for (const PlacedGlyph& g : glyphs_) {
        Vec2 bl = placement.Apply({left + g.x0 * fontSize, baseline + g.y0 * fontSize});
        Vec2 br = placement.Apply({left + g.x1 * fontSize, baseline + g.y0 * fontSize});
        Vec2 tr = placement.Apply({left + g.x1 * fontSize, baseline + g.y1 * fontSize});
        Vec2 tl = placement.Apply({left + g.x0 * fontSize, baseline + g.y1 * fontSize});
        const Vertex q[4] = {Corner(bl, g.u0, g.v1, col, 0, 0, 0), Corner(br, g.u1, g.v1, col, 0, 0, 0),
                             Corner(tr, g.u1, g.v0, col, 0, 0, 0), Corner(tl, g.u0, g.v0, col, 0, 0, 0)};
        batch_.Quad(state, q);
    }
}

} // namespace engine
