/*
 * Keeps a grid of one-byte texels, 255 for covered and 0 for cleared, which elliptical dabs flip
 * either way. A running count of covered texels moves with each change, so the covered fraction
 * costs one division; a new counting mask makes it walk the grid again. Changes also grow or reset
 * a dirty rectangle, which the renderer reads to upload part of the texture and then clears.
 */
#include "engine/render/ScratchMask.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TexelRect::Merge(const TexelRect& r) {
    if (r.Empty())
        return;
    if (Empty()) {
        *this = r;
        return;
    }
    x0 = std::min(x0, r.x0);
    y0 = std::min(y0, r.y0);
    x1 = std::max(x1, r.x1);
    y1 = std::max(y1, r.y1);
}

// --- mask -------------------------------------------------------------------

void ScratchMask::Resize(int w, int h, bool covered) {
    width_ = std::max(w, 0);
    height_ = std::max(h, 0);
    texels_.assign(size_t(width_) * size_t(height_), covered ? 255 : 0);
    // The counting mask is indexed like the old grid, so it goes with it; SetCounted has to come
    // after Resize.
    countedMask_.clear();
    counted_ = width_ * height_;
    covered_ = covered ? counted_ : 0;
    dirty_ = {0, 0, width_, height_};
}

float ScratchMask::CoveredFraction() const {
    return counted_ > 0 ? float(covered_) / float(counted_) : 0.0f;
}

void ScratchMask::SetCounted(std::vector<uint8_t> counted) {
    // A mask of another size, or with no texel set, is dropped and the whole grid counts, so
    // counted_ is zero only for an empty grid.
    bool any = counted.size() == texels_.size() &&
               std::any_of(counted.begin(), counted.end(), [](uint8_t c) { return c != 0; });
    if (any) {
        // Entries become 0 or 1 because Recount and Dab add them up as counts.
        for (uint8_t& c : counted)
            c = c ? 1 : 0;
        countedMask_ = std::move(counted);
    } else {
        countedMask_.clear();
    }
    Recount();
}

void ScratchMask::Recount() {
    if (countedMask_.empty()) {
        counted_ = width_ * height_;
        covered_ = int(std::count_if(texels_.begin(), texels_.end(), [](uint8_t t) { return t != 0; }));
        return;
    }
    counted_ = covered_ = 0;
    for (size_t i = 0; i < texels_.size(); ++i) {
        counted_ += countedMask_[i];
        covered_ += texels_[i] ? countedMask_[i] : 0;
    }
}

int ScratchMask::Dab(float cx, float cy, float rx, float ry, bool cover) {
    // Written as !(rx > 0) so that a NaN radius is turned away too.
    if (!(rx > 0) || !(ry > 0) || texels_.empty())
        return 0;
    // texel (x, y) has its centre at (x + 0.5, y + 0.5)
    int xa = std::max(0, int(std::ceil(cx - rx - 0.5f)));
    // With cx = 2 and rx = 1 the columns run from ceil(0.5) = 1 to floor(2.5) = 2, whose centres
    // are 1.5 and 2.5.
    int xb = std::min(width_ - 1, int(std::floor(cx + rx - 0.5f)));
    int ya = std::max(0, int(std::ceil(cy - ry - 0.5f)));
    int yb = std::min(height_ - 1, int(std::floor(cy + ry - 0.5f)));
    if (xa > xb || ya > yb)
        return 0;
    const uint8_t target = cover ? 255 : 0;
    const float irx = 1.0f / rx, iry = 1.0f / ry;
    int changed = 0, countedChanged = 0;
    // Starts inside out, so the first changed texel sets all four sides; x1 and y1 are exclusive.
    TexelRect touched{width_, height_, 0, 0};
    for (int y = ya; y <= yb; ++y) {
        float dy = (float(y) + 0.5f - cy) * iry;
        float dy2 = dy * dy;
        size_t rowStart = size_t(y) * size_t(width_);
        uint8_t* row = texels_.data() + rowStart;
        const uint8_t* counts = countedMask_.empty() ? nullptr : countedMask_.data() + rowStart;
        for (int x = xa; x <= xb; ++x) {
            float dx = (float(x) + 0.5f - cx) * irx;
            // Texels already at the target are skipped, so repeating a dab changes neither the
            // count nor the dirty rectangle.
            if (dx * dx + dy2 > 1.0f || row[x] == target)
                continue;
            row[x] = target;
            ++changed;
            countedChanged += counts ? counts[x] : 1;
            touched.x0 = std::min(touched.x0, x);
            touched.x1 = std::max(touched.x1, x + 1);
            touched.y0 = std::min(touched.y0, y);
            touched.y1 = std::max(touched.y1, y + 1);
        }
    }
    if (changed) {
        covered_ += cover ? countedChanged : -countedChanged;
        dirty_.Merge(touched);
    }
    return changed;
}

void ScratchMask::SetAll(bool cover) {
    uint8_t target = cover ? 255 : 0;
    std::fill(texels_.begin(), texels_.end(), target);
    covered_ = cover ? counted_ : 0;
    dirty_ = {0, 0, width_, height_};
}

} // namespace engine
