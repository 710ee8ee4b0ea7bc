/*
 * Draws a triangle strip of screen-space vertices into a 5-6-5 or x8r8g8b8 target through pixman,
 * with one texture, one depth value and one alpha for the whole strip. The texture is copied into
 * a premultiplied a8r8g8b8 image, which is kept while the surface and its content version stay the
 * same. Each triangle fills an 8-bit coverage mask from exact edge tests and a depth test against
 * the depth buffer, which is only read. The texture is then composited OVER the target through
 * that mask under an affine screen-to-texel transform.
 */
#include "platform/ddraw/strip_rasterizer.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ddraw/device_formats.h"

namespace {

// Positions are snapped to 1/16 pixel, as the hardware of the time did.
constexpr int64_t kSubpixels = 16;
// Screen positions the device takes (its guard band), and the texel coordinates pixman's
// 16.16 fixed point holds with room to spare.
constexpr double kGuardBand = 65536.0;
constexpr double kTexelLimit = 30000.0;

// Rounds toward negative infinity where / truncates: FloorDiv(-17, 16) is -2, not -1.
int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
    const int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// A surface locked whole for the draw, unlocked when it ends.
class WholeLock {
public:
    explicit WholeLock(IDirectDrawSurface7& surface) : surface_(surface) {
        result_ = surface_.Lock(nullptr, &desc_, DDLOCK_WAIT, nullptr);
    }
    ~WholeLock() {
        if (SUCCEEDED(result_)) surface_.Unlock(nullptr);
    }
    WholeLock(const WholeLock&) = delete;
    WholeLock& operator=(const WholeLock&) = delete;

    HRESULT Result() const { return result_; }
    const DDSURFACEDESC2& Desc() const { return desc_; }
    uint8_t* Row(LONG y) const {
        return static_cast<uint8_t*>(desc_.lpSurface) + static_cast<size_t>(y) * desc_.lPitch;
    }

private:
    IDirectDrawSurface7& surface_;
    DDSURFACEDESC2 desc_;
    HRESULT result_;
};

}  // namespace

struct StripRasterizer::LockedTarget {
    const WholeLock& colour;
    const WholeLock& depth;
    LONG width;
    LONG height;
};

// One triangle of the strip, clockwise on the screen, with what its drawing needs.
struct StripRasterizer::Triangle {
    int64_t x[3], y[3];  // snapped, in 1/16 pixels
    bool tieIn[3];       // edge i (from vertex i to i + 1) is a top or a left edge
    RECT box;            // the pixels whose centres may lie inside, cut to the target
    pixman_transform_t toTexels;

    // False when the triangle is culled, has no area or lies outside the target.
    static bool Set(const D3DTLVERTEX& a, const D3DTLVERTEX& b, const D3DTLVERTEX& c, LONG width, LONG height,
                    LONG textureWidth, LONG textureHeight, Triangle& out, bool& outOfRange);
    // The first and last pixel of row py inside the triangle; empty when first > last.
    void Span(LONG py, LONG& first, LONG& last) const;
};

bool StripRasterizer::Triangle::Set(const D3DTLVERTEX& a, const D3DTLVERTEX& b, const D3DTLVERTEX& c, LONG width,
                                    LONG height, LONG textureWidth, LONG textureHeight, Triangle& out,
                                    bool& outOfRange) {
    // Cleared on every call, so Draw can tell a texel overflow, which fails the whole strip, from
    // a culled or hidden triangle.
    outOfRange = false;
    const D3DTLVERTEX* v[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        // Snapped to 1/16 pixel: sx = 10.53 gives llround(168.48) = 168, that is 10.5 pixels.
        out.x[i] = std::llround(static_cast<double>(v[i]->sx) * kSubpixels);
        out.y[i] = std::llround(static_cast<double>(v[i]->sy) * kSubpixels);
    }
    // y grows downwards: a positive cross product is a clockwise triangle on the screen.
    const int64_t cross = (out.x[1] - out.x[0]) * (out.y[2] - out.y[0]) - (out.x[2] - out.x[0]) * (out.y[1] - out.y[0]);
    if (cross <= 0) return false;  // counter-clockwise (culled) or without area
    // Top-left rule: with clockwise winding and y down, an edge going up is a left edge and a
    // rightward horizontal edge is a top edge. Centres exactly on such an edge count as inside, so
    // two strip triangles sharing an edge do not both draw a pixel on it.
    for (int i = 0; i < 3; ++i) {
        const int64_t dx = out.x[(i + 1) % 3] - out.x[i], dy = out.y[(i + 1) % 3] - out.y[i];
        out.tieIn[i] = dy < 0 || (dy == 0 && dx > 0);
    }
    const int64_t minX = std::min({out.x[0], out.x[1], out.x[2]}), maxX = std::max({out.x[0], out.x[1], out.x[2]});
    const int64_t minY = std::min({out.y[0], out.y[1], out.y[2]}), maxY = std::max({out.y[0], out.y[1], out.y[2]});
    // -FloorDiv(-n, 16) is the ceiling: minX = 33 (2.0625 pixels) gives column 3. right and bottom
    // are one past the floor of the maximum, and all four are cut to the target.
    const int64_t left = std::max<int64_t>(0, -FloorDiv(-minX, kSubpixels));
    const int64_t top = std::max<int64_t>(0, -FloorDiv(-minY, kSubpixels));
    const int64_t right = std::min<int64_t>(width, FloorDiv(maxX, kSubpixels) + 1);
    const int64_t bottom = std::min<int64_t>(height, FloorDiv(maxY, kSubpixels) + 1);
    if (left >= right || top >= bottom) return false;
    out.box =
        RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};

    // The texture mapping over the screen, from the snapped positions; whole turns of the
    // wrapped coordinates are taken off first.
    const auto pixels = [](int64_t subpixels) { return static_cast<double>(subpixels) / kSubpixels; };
    const double px[3] = {pixels(out.x[0]), pixels(out.x[1]), pixels(out.x[2])};
    const double py[3] = {pixels(out.y[0]), pixels(out.y[1]), pixels(out.y[2])};
    // Taking off the floor of the first vertex's coordinates keeps repeated texture coordinates
    // small: a.tu = 5.25 and b.tu = 6.0 become 0.25 and 1.0.
    const double uTurn = std::floor(a.tu), vTurn = std::floor(a.tv);
    const double u[3] = {a.tu - uTurn, b.tu - uTurn, c.tu - uTurn};
    const double w[3] = {a.tv - vTurn, b.tv - vTurn, c.tv - vTurn};
    const double dx1 = px[1] - px[0], dy1 = py[1] - py[0], dx2 = px[2] - px[0], dy2 = py[2] - py[0];
    const double det = dx1 * dy2 - dx2 * dy1;
    const double du1 = u[1] - u[0], du2 = u[2] - u[0], dv1 = w[1] - w[0], dv2 = w[2] - w[0];
    // Cramer's rule for the screen gradients of u and v; det is the cross product divided by 256,
    // so it is positive here.
    const double ux = (du1 * dy2 - du2 * dy1) / det, uy = (dx1 * du2 - dx2 * du1) / det;
    const double vx = (dv1 * dy2 - dv2 * dy1) / det, vy = (dx1 * dv2 - dx2 * dv1) / det;
    // pixman samples pixel centres at +0.5 and texel k at k + 0.5, as Direct3D does texels;
    // Direct3D's pixel centres are the integer points.
    const double sw = textureWidth, th = textureHeight;
    // Row r gives a texel coordinate as m[r][0] X + m[r][1] Y + m[r][2] for pixman's sample point
    // (X, Y); X - 0.5 and Y - 0.5 are then the Direct3D pixel whose u and v are interpolated.
    const double m[2][3] = {{sw * ux, sw * uy, sw * (u[0] - ux * (px[0] + 0.5) - uy * (py[0] + 0.5))},
                            {th * vx, th * vy, th * (w[0] - vx * (px[0] + 0.5) - vy * (py[0] + 0.5))}};
    const double boxLeft = static_cast<double>(left), boxTop = static_cast<double>(top);
    const double boxRight = static_cast<double>(right), boxBottom = static_cast<double>(bottom);
    // The mapping is affine, so its extremes over the box lie at the corners. A corner at or past
    // the limit, or a NaN, which fails the negated compare, marks the strip out of range before
    // conversion to 16.16 fixed point.
    for (const auto& row : m) {
        const double corners[4] = {
            row[0] * boxLeft + row[1] * boxTop + row[2], row[0] * boxRight + row[1] * boxTop + row[2],
            row[0] * boxLeft + row[1] * boxBottom + row[2], row[0] * boxRight + row[1] * boxBottom + row[2]};
        for (double value : corners) {
            if (!(std::fabs(value) < kTexelLimit)) outOfRange = true;
        }
    }
    if (outOfRange) return false;
    pixman_transform_init_identity(&out.toTexels);
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < 3; ++k) out.toTexels.matrix[r][k] = pixman_double_to_fixed(m[r][k]);
    }
    return true;
}

void StripRasterizer::Triangle::Span(LONG py, LONG& first, LONG& last) const {
    int64_t lo = box.left, hi = int64_t{box.right} - 1;
    const int64_t sy = int64_t{py} * kSubpixels;
    for (int i = 0; i < 3 && lo <= hi; ++i) {
        const int j = (i + 1) % 3;
        const int64_t dx = x[j] - x[i], dy = y[j] - y[i];
        // Inside: E(px) = A px + B > 0, or >= 0 on a top or left edge.
        const int64_t slope = -dy * kSubpixels;
        // For the pixel centre at column X, the edge's cross product is slope × X + offset; adding
        // 1 on a top or left edge turns the integer test >= 0 into > 0.
        const int64_t offset = dx * (sy - y[i]) + dy * x[i] + (tieIn[i] ? 1 : 0);
        if (slope > 0) {
            // A rising slope means the pixel is inside for X > -offset / slope, so the first
            // column is floor(-offset / slope) + 1.
            lo = std::max(lo, FloorDiv(-offset, slope) + 1);
        } else if (slope < 0) {
            // A falling slope means the pixel is inside for X < offset / -slope, so the last
            // column is ceil(offset / -slope) - 1.
            hi = std::min(hi, -FloorDiv(-offset, -slope) - 1);
        } else if (offset <= 0) {
            // A horizontal edge decides the whole row: offset <= 0 empties the span.
            hi = lo - 1;
        }
    }
    first = static_cast<LONG>(lo);
    last = static_cast<LONG>(hi);
}

StripRasterizer::~StripRasterizer() {
    if (textureImage_) pixman_image_unref(textureImage_);
    for (TargetImageEntry& entry : targets_) {
        if (entry.image) pixman_image_unref(entry.image);
    }
    if (maskImage_) pixman_image_unref(maskImage_);
}

void StripRasterizer::ForgetTexture() { texture_ = nullptr; }

HRESULT StripRasterizer::PrepareTexture(IDirectDrawSurface7& texture) {
    // The cached image is reused only for the same surface at the same content version.
    if (&texture == texture_ && texture.ContentVersion() == textureVersion_ && textureImage_) return DD_OK;
    const WholeLock lock(texture);
    if (FAILED(lock.Result())) return lock.Result();
    const LONG width = static_cast<LONG>(lock.Desc().dwWidth), height = static_cast<LONG>(lock.Desc().dwHeight);
    texels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (LONG y = 0; y < height; ++y) {
        const uint8_t* from = lock.Row(y);
        uint32_t* to = &texels_[static_cast<size_t>(y) * static_cast<size_t>(width)];
        for (LONG x = 0; x < width; ++x, from += 4) {
            uint32_t argb;
            std::memcpy(&argb, from, sizeof argb);
            const uint32_t alpha = argb >> 24;
            // pixman's OVER works on premultiplied colour: channel 200 with alpha 128 becomes
            // (25600 + 127) / 255 = 100.
            auto premultiply = [alpha](uint32_t c) { return (c * alpha + 127) / 255; };
            to[x] = (alpha << 24) | (premultiply((argb >> 16) & 0xFF) << 16) | (premultiply((argb >> 8) & 0xFF) << 8) |
                    premultiply(argb & 0xFF);
        }
    }
    if (textureImage_) pixman_image_unref(textureImage_);
    // pixman reads texels_ in place with a stride of width × 4 bytes.
    textureImage_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, texels_.data(), width * 4);
    if (!textureImage_) return DDERR_OUTOFMEMORY;
    pixman_image_set_filter(textureImage_, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // NORMAL repeat wraps coordinates past the edges, which is what lets whole turns be taken off
    // in Triangle::Set.
    pixman_image_set_repeat(textureImage_, PIXMAN_REPEAT_NORMAL);
    texture_ = &texture;
    // The lock above counts as a change: the version after it is the copy's.
    textureVersion_ = texture.ContentVersion();
    textureWidth_ = width;
    textureHeight_ = height;
    return DD_OK;
}

// The device draws into one target surface; only its memory moves (a flip swaps it).
pixman_image* StripRasterizer::TargetImage(const LockedTarget& target) {
    // Images are looked up by the surface's current memory. On a miss, the slot at nextTarget_ is
    // replaced and nextTarget_ moves on modulo targets_.size(), so slots are reused in turn.
    void* pixels = target.colour.Desc().lpSurface;
    for (TargetImageEntry& entry : targets_) {
        if (entry.image && entry.pixels == pixels) return entry.image;
    }
    TargetImageEntry& entry = targets_[nextTarget_];
    nextTarget_ = (nextTarget_ + 1) % targets_.size();
    if (entry.image) pixman_image_unref(entry.image);
    const pixman_format_code_t format = IsFormat565(target.colour.Desc().ddpfPixelFormat) ? PIXMAN_r5g6b5
                                                                                          : PIXMAN_x8r8g8b8;
    entry.pixels = pixels;
    entry.image = pixman_image_create_bits(format, target.width, target.height, static_cast<uint32_t*>(pixels),
                                           target.colour.Desc().lPitch);
    return entry.image;
}

pixman_image* StripRasterizer::MaskImage(LONG width, LONG height) {
    // pixman needs a stride that is a multiple of 4 bytes: width 637 gives 640.
    const LONG stride = (width + 3) & ~3;
    if (maskImage_ && maskStride_ == stride &&
        mask_.size() == static_cast<size_t>(stride) * static_cast<size_t>(height)) {
        return maskImage_;
    }
    if (maskImage_) pixman_image_unref(maskImage_);
    mask_.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
    maskStride_ = stride;
    maskImage_ = pixman_image_create_bits(PIXMAN_a8, width, height, reinterpret_cast<uint32_t*>(mask_.data()), stride);
    return maskImage_;
}

HRESULT StripRasterizer::Draw(const D3DTLVERTEX* vertices, DWORD count, IDirectDrawSurface7& target,
                              IDirectDrawSurface7& depth, IDirectDrawSurface7& texture) {
    const D3DTLVERTEX& first = vertices[0];
    // The whole strip shares the first vertex's depth, rhw and colour. The colour's RGB must be
    // white, so only its alpha varies, and the negated compares also reject NaN.
    if (!(first.sz >= 0.0f && first.sz <= 1.0f) || !(first.rhw > 0.0f) || (first.color & 0xFFFFFF) != 0xFFFFFF) {
        return DDERR_INVALIDPARAMS;
    }
    for (DWORD i = 0; i < count; ++i) {
        const D3DTLVERTEX& v = vertices[i];
        if (v.sz != first.sz || v.rhw != first.rhw || v.color != first.color) return DDERR_INVALIDPARAMS;
        // Positions outside the guard band, and texture coordinates that are not finite or are
        // past kTexelLimit, fail the call before anything is locked.
        if (!(std::fabs(v.sx) <= kGuardBand && std::fabs(v.sy) <= kGuardBand)) return DDERR_INVALIDPARAMS;
        if (!std::isfinite(v.tu) || !std::isfinite(v.tv) || std::fabs(v.tu) > kTexelLimit ||
            std::fabs(v.tv) > kTexelLimit) {
            return DDERR_INVALIDPARAMS;
        }
    }
    if (FAILED(texture.IsLost())) return DDERR_SURFACELOST;
    const HRESULT prepared = PrepareTexture(texture);
    if (FAILED(prepared)) return prepared;

    // Colour is locked first, then depth; both locks release in reverse order on every return,
    // including after the format check below.
    const WholeLock colour(target);
    if (FAILED(colour.Result())) return colour.Result();
    const WholeLock depthLock(depth);
    if (FAILED(depthLock.Result())) return depthLock.Result();
    const LockedTarget locked{colour, depthLock, static_cast<LONG>(colour.Desc().dwWidth),
                              static_cast<LONG>(colour.Desc().dwHeight)};
    if (!IsFormat565(colour.Desc().ddpfPixelFormat) && !IsFormatX8R8G8B8(colour.Desc().ddpfPixelFormat)) {
        return DDERR_INVALIDPIXELFORMAT;
    }

    // Every triangle is checked before the first is drawn. Odd triangles of a strip run
    // their first two vertices the other way, so all keep the strip's winding.
    Triangle triangle;
    bool outOfRange = false;
    // Pass 0 only runs Set, so an out-of-range triangle anywhere fails the call before any pixel
    // is drawn; pass 1 runs Set again and draws.
    for (int pass = 0; pass < 2; ++pass) {
        for (DWORD i = 0; i + 2 < count; ++i) {
            const D3DTLVERTEX& a = vertices[i % 2 == 0 ? i : i + 1];
            const D3DTLVERTEX& b = vertices[i % 2 == 0 ? i + 1 : i];
            const bool shown = Triangle::Set(a, b, vertices[i + 2], locked.width, locked.height, textureWidth_,
                                             textureHeight_, triangle, outOfRange);
            if (outOfRange) return DDERR_INVALIDPARAMS;
            if (pass == 1 && shown) {
                // sz 0.5 gives lround(32767.5) = 32768; the colour's top byte is the alpha.
                const uint16_t z = static_cast<uint16_t>(std::lround(static_cast<double>(first.sz) * 0xFFFF));
                DrawTriangle(triangle, locked, z, static_cast<uint8_t>(first.color >> 24));
            }
        }
    }
    return DD_OK;
}

void StripRasterizer::DrawTriangle(const Triangle& triangle, const LockedTarget& target, uint16_t z, uint8_t alpha) {
    if (alpha == 0) return;  // a blend with alpha 0 leaves every pixel as it is
    pixman_image* maskImage = MaskImage(target.width, target.height);
    pixman_image* targetImage = TargetImage(target);
    if (!maskImage || !targetImage) return;
    const RECT& box = triangle.box;
    const size_t boxWidth = static_cast<size_t>(box.right - box.left);
    for (LONG py = box.top; py < box.bottom; ++py) {
        uint8_t* maskRow = &mask_[static_cast<size_t>(py) * static_cast<size_t>(maskStride_)];
        // Only the box's part of each row is cleared and rewritten; mask bytes outside the box may
        // hold earlier triangles, but the composite below never reaches them.
        std::memset(maskRow + box.left, 0, boxWidth);
        LONG firstPixel, lastPixel;
        triangle.Span(py, firstPixel, lastPixel);
        const uint8_t* depthRow = target.depth.Row(py);
        for (LONG px = firstPixel; px <= lastPixel; ++px) {
            uint16_t stored;
            std::memcpy(&stored, depthRow + static_cast<size_t>(px) * 2, sizeof stored);
            // The depth test is less-or-equal against the stored 16-bit value, read as 2 bytes per
            // pixel; the depth buffer is not updated.
            maskRow[px] = z <= stored ? alpha : 0;
        }
    }
    pixman_image_set_transform(textureImage_, &triangle.toTexels);
    // OVER through the mask, over the box only: covered pixels that pass the depth test get the
    // transformed texel weighted by alpha, and pixels with mask 0 stay unchanged.
    pixman_image_composite32(PIXMAN_OP_OVER, textureImage_, maskImage, targetImage, box.left, box.top, box.left,
                             box.top, box.left, box.top, box.right - box.left, box.bottom - box.top);
}
