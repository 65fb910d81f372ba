#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// A rectangle of texels [x0, x1) x [y0, y1); empty when it holds no texel.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; ///< x1 and y1 are one past the last texel
    /// Holds no texel.
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    /// Columns held.
    int Width() const { return Empty() ? 0 : x1 - x0; }
    /// Rows held.
    int Height() const { return Empty() ? 0 : y1 - y0; }
    /// Grows to hold r as well.
    void Merge(const TexelRect& r);
    /// Same corners.
    bool operator==(const TexelRect&) const = default;
};

/// A coverage mask, one byte a texel (255 covered, 0 bare), that keeps its covered count as texels change.
///
/// Row 0 is the bottom edge of the card, column 0 its left edge.
class ScratchMask {
public:
    /// Reallocates at w x h texels, all covered or all bare; the whole mask becomes dirty.
    void Resize(int w, int h, bool covered);
    /// Columns of texels.
    int Width() const { return width_; }
    /// Rows of texels.
    int Height() const { return height_; }
    /// The texels, row by row from the bottom.
    const std::vector<uint8_t>& Bytes() const { return texels_; }
    /// One texel: 255 covered, 0 bare.
    uint8_t At(int x, int y) const { return texels_[size_t(y) * size_t(width_) + size_t(x)]; }

    /// Covered texels right now, of those that count.
    int CoveredCount() const { return covered_; }
    /// Texels that count towards the covered share: every texel, or those a shape marks.
    int CountedCount() const { return counted_; }
    /// Covered share of the texels that count, 0 to 1 (0 when none counts).
    float CoveredFraction() const;
    /// Only texels marked non-zero in `counted` (w x h bytes, row 0 at the bottom) count from now on; an empty
    /// list, a list of the wrong size or one that marks nothing makes every texel count. Costs one pass.
    void SetCounted(std::vector<uint8_t> counted);
    /// Whether a texel counts.
    bool Counts(int x, int y) const {
        return countedMask_.empty() || countedMask_[size_t(y) * size_t(width_) + size_t(x)];
    }

    /// Covers or bares every texel whose centre lies in the ellipse at (cx, cy) with radii (rx, ry), all in texels.
    /// Costs in proportion to the ellipse's box, never the mask. Returns how many texels changed.
    int Dab(float cx, float cy, float rx, float ry, bool cover);
    /// Covers or bares every texel.
    void SetAll(bool cover);

    /// Texels changed since the last ClearDirty.
    const TexelRect& Dirty() const { return dirty_; }
    /// The renderer uploaded the changes.
    void ClearDirty() { dirty_ = {}; }

private:
    void Recount();
    std::vector<uint8_t> texels_;
    std::vector<uint8_t> countedMask_; ///< empty: every texel counts
    int width_ = 0, height_ = 0;
    int covered_ = 0;
    int counted_ = 0;
    TexelRect dirty_;
};

} // namespace engine
