#pragma once
// The drawing behind the Direct3D device: a strip of pre-transformed triangles, each one
// covered by the top-left rule at integer pixel centres and depth-tested into an 8-bit
// mask (the vertices' alpha where the stored depth is not below z, 0 elsewhere), then
// pixman composites the texture through that mask: bilinear, repeated, the triangle's
// affine texture mapping, OVER onto the target. pixman filters and blends premultiplied
// texels, so the texture is kept as a premultiplied copy, made again when it changes.
//
// With texel colour c, texel alpha t and vertex alpha d, a pixel becomes
// c x a + dst x (1 - a) with a = t x d.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/ddraw/d3d.h"

union pixman_image;

class StripRasterizer {
public:
    StripRasterizer() = default;
    ~StripRasterizer();
    StripRasterizer(const StripRasterizer&) = delete;
    StripRasterizer& operator=(const StripRasterizer&) = delete;

    // The vertices are checked first: a strip the device cannot draw draws nothing.
    HRESULT Draw(const D3DTLVERTEX* vertices, DWORD count, IDirectDrawSurface7& target, IDirectDrawSurface7& depth,
                 IDirectDrawSurface7& texture);
    // The texture bound to the device changed: the premultiplied copy is made again.
    void ForgetTexture();

private:
    struct Triangle;
    struct LockedTarget;

    // The premultiplied copy of the texture, current for its content version.
    HRESULT PrepareTexture(IDirectDrawSurface7& texture);
    pixman_image* TargetImage(const LockedTarget& target);
    pixman_image* MaskImage(LONG width, LONG height);
    void DrawTriangle(const Triangle& triangle, const LockedTarget& target, uint16_t depth, uint8_t alpha);

    IDirectDrawSurface7* texture_ = nullptr;
    uint32_t textureVersion_ = 0;
    LONG textureWidth_ = 0;
    LONG textureHeight_ = 0;
    std::vector<uint32_t> texels_;
    pixman_image* textureImage_ = nullptr;

    // The render targets drawn into, by their pixel memory (a flip chain has two).
    struct TargetImageEntry {
        void* pixels = nullptr;
        pixman_image* image = nullptr;
    };
    std::array<TargetImageEntry, 2> targets_{};
    size_t nextTarget_ = 0;

    std::vector<uint8_t> mask_;
    LONG maskStride_ = 0;
    pixman_image* maskImage_ = nullptr;
};
