/*
 * Extends one picture until it covers the view. Collect only marks the object, with the backdrop
 * bit and the whole-view flag, and adds no item of its own. DrawAround, given the sprite's box,
 * puts the surrounding quads into the renderer's batch column by column: a full copy beside the
 * picture, then strips of its top and bottom bands above and below that column. Neighbouring quads
 * meet at the same texture edge, which hides the seams.
 */
#include "engine/render/Backdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawParts.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void Backdrop::Collect(DrawList& list) {
    if (!enabled())
        return;
    list.AddEffects(kBackdrop);
    list.DrawOverWholeView();
}

void Backdrop::DrawAround(Renderer& renderer, const AtlasSprite& s, const Bounds& box, Color tint, ShaderKind shader,
                          Color effect) const {
    Atlas& atlas = renderer.atlas();
    if (!atlas.PageReady(s.page))
        return;
    const WorldRect& view = renderer.ViewRect();
    float x0 = box.Min().x, x1 = box.Max().x, y0 = box.Min().y, y1 = box.Max().y;
    float w = x1 - x0, h = y1 - y0;
    // An empty box has nothing to repeat, and w divides the column counts below.
    if (w <= 0 || h <= 0)
        return;
    uint32_t col = PackColor(tint), ex = PackColor(effect);
    DrawState state{atlas.PageTexture(s.page), 0, shader};
    QuadBatch& batch = renderer.batch();
    auto quad = [&](float l, float r, float bottom, float top, float u0, float u1, float vBottom, float vTop) {
        const Vertex q[4] = {Corner({l, bottom}, u0, vBottom, col, ex, 0, 0),
                             Corner({r, bottom}, u1, vBottom, col, ex, 0, 0), Corner({r, top}, u1, vTop, col, ex, 0, 0),
                             Corner({l, top}, u0, vTop, col, ex, 0, 0)};
        batch.Quad(state, q);
    };
    // columns: the picture itself (0) and mirrored copies beside it, as many as the view needs
    int leftCols = sideways ? int(std::ceil(std::max(0.0f, x0 - view.left) / w)) : 0;
    // If the view reaches 7 units past the picture's right edge and the picture is 5 wide, ceil(7
    // / 5) gives 2 copies; a picture already reaching the edge gives 0.
    int rightCols = sideways ? int(std::ceil(std::max(0.0f, view.right - x1) / w)) : 0;
    // A band of 0.04 on a picture 8 high is 0.32 units, so a gap of 1 unit takes four strips. The
    // cap of 256 bounds the loops when a band is very thin.
    float bandTop = std::clamp(topBand, 0.0f, 1.0f) * h, bandBottom = std::clamp(bottomBand, 0.0f, 1.0f) * h;
    float vBandTop = s.v0 + (s.v1 - s.v0) * std::clamp(topBand, 0.0f, 1.0f);
    float vBandBottom = s.v1 - (s.v1 - s.v0) * std::clamp(bottomBand, 0.0f, 1.0f);
    float middle = (view.top + view.bottom) * 0.5f, mid = (y0 + y1) * 0.5f;
    float extraUp = std::max(0.0f, view.top - middle - (y1 - mid));
    float extraDown = std::max(0.0f, middle - view.bottom - (mid - y0));
    for (int c = -leftCols; c <= rightCols; ++c) {
        float l = x0 + float(c) * w, r = l + w;
        // In C++ -1 % 2 is -1, so the test against 0 mirrors the odd columns on both sides.
        bool mirrored = (c % 2) != 0;
        float u0 = mirrored ? s.u1 : s.u0, u1 = mirrored ? s.u0 : s.u1;
        if (c != 0)
            quad(l, r, y0, y1, u0, u1, s.v1, s.v0);
        // the top band again and again up to the view's top, each copy mirrored onto the last (reckoned from the
        // picture's middle, so a backdrop that slides in brings its extension with it)
        if (bandTop > 0)
            for (int k = 0; float(k) * bandTop < extraUp && k < 256; ++k) {
                float bottom = y1 + float(k) * bandTop;
                // Even strips are upside down: strip 0 starts at v0, the picture's own top edge,
                // and ends at vBandTop, where strip 1 starts.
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

namespace {
Registration<Backdrop> reg([](auto& r) {
    r.Field("sideways", &Backdrop::sideways)
        .Field("topBand", &Backdrop::topBand)
        .Field("bottomBand", &Backdrop::bottomBand);
});
} // namespace
} // namespace engine
