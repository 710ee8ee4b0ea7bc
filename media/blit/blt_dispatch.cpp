/*
 * Maps the operation code in a BltParams block to a pair of routines and runs them against a
 * Surface. Surface::BltDispatch finds the table row with FindBltOperation and fills a BltCall with
 * the working rectangles. It then records in params->routine each name it tries: the MMX name
 * first, and the portable name when the row has no MMX routine or the MMX routine returns false.
 * The Run* adapters unpack a BltCall into the arguments of one routine, and each one that needs a
 * source fails when the source is null.
 */
#include "media/blit/blt_dispatch.h"

#include <array>

#include "media/blit/copy_routines.h"
#include "media/blit/dispatch_routines.h"

namespace {

// Hands the clipped rectangles, as local copies, to the surface's own Blt with DDBLT_WAIT; the
// result counts as success only when it is DD_OK.
bool RunBlt(const BltCall& c) {
    if (!c.source) return false;
    RECT d = c.destRect, s = c.sourceRect;
    return c.dest.Blt(&d, c.source->Interface(), &s, DDBLT_WAIT, nullptr) == DD_OK;
}

// This also fails when the source has no interface. The clipped destination corner goes to BltFast
// as unsigned DWORD values.
bool RunBltFast(const BltCall& c) {
    if (!c.source || !c.source->Interface()) return false;
    RECT s = c.sourceRect;
    return c.dest.BltFast(static_cast<DWORD>(c.X()), static_cast<DWORD>(c.Y()), c.source->Interface(), &s,
                          DDBLTFAST_WAIT) == DD_OK;
}

// Only the corner of the destination rectangle is used; BltFastAsm sizes the destination from the
// source rectangle.
bool RunConvertCopy(const BltCall& c) { return c.source && BltFastAsm(c.dest, c.X(), c.Y(), *c.source, &c.sourceRect); }

// Works on the destination rectangle alone, with colorB as the AND mask and colorA as the OR
// value; no source is needed.
bool RunMaskColor(const BltCall& c) { return MaskColorAsm32(c.dest, &c.destRect, c.params.colorB, c.params.colorA); }

// source2 may be null, which selects the one-source form. alpha is passed through, but the add and
// subtract routines ignore it.
bool RunAddMmx(const BltCall& c) {
    return c.source && AddBlendBltFastMMX(c.dest, c.X(), c.Y(), *c.source, c.source2, &c.sourceRect, c.params.alpha);
}
bool RunAddPortable(const BltCall& c) {
    return c.source && AddBlendBltFastAsm(c.dest, c.X(), c.Y(), *c.source, c.source2, &c.sourceRect, c.params.alpha);
}
bool RunSubMmx(const BltCall& c) {
    return c.source && SubBlendBltFastMMX(c.dest, c.X(), c.Y(), *c.source, c.source2, &c.sourceRect, c.params.alpha);
}
bool RunSubPortable(const BltCall& c) {
    return c.source && SubBlendBltFastAsm(c.dest, c.X(), c.Y(), *c.source, c.source2, &c.sourceRect, c.params.alpha);
}

// Each operation with its MMX routine and its portable one, and the names the dispatcher
// reports for them in BltParams::routine. The portable routines are C++; they keep their
// routine names ("...Asm"), which callers read back.
const std::array<BltOperation, 20> kOperations = {{
    {BltOpBlt, nullptr, nullptr, "Blt", RunBlt},
    {BltOpBltFast, nullptr, nullptr, "BltFast", RunBltFast},
    {BltOpConvertCopy, nullptr, nullptr, "BltFastAsm", RunConvertCopy},
    {BltOpConstBlend, "ConstBlendBltFastMMX3", RunConstBlendMmx, "ConstBlendBltFastAsmTable", RunConstBlendTable},
    {BltOpConstBlendInverse, "ConstBlendBltFastMMX3", RunConstBlendMmx, "ConstBlendBltFastAsmTable",
     RunConstBlendTable},
    {BltOpAlphaBlend, "BlendBltFastMMX3", RunAlphaBlendMmx, "BlendBltFastAsm", RunAlphaBlendPortable},
    {BltOpAlphaBlendVariant, "BlendBltFastMMX3", RunAlphaBlendMmx, "BlendBltFastAsm", RunAlphaBlendPortable},
    {BltOpLevelBlend, "BlendBltFast2MMX", RunLevelBlendMmx, nullptr, nullptr},
    {BltOpLevelBlendOpacity, "BlendBltFast2MMX", RunLevelBlendMmx, nullptr, nullptr},
    {BltOpAddBlend, "AddBlendBltFastMMX", RunAddMmx, "AddBlendBltFastAsm", RunAddPortable},
    {BltOpSubBlend, "SubBlendBltFastMMX", RunSubMmx, "SubBlendBltFastAsm", RunSubPortable},
    {BltOpMaskColor, nullptr, nullptr, "MaskColorAsm32", RunMaskColor},
    {BltOpRaster, nullptr, nullptr, "RasterBltFastAsm", RunRaster},
    {BltOpRasterConstBlend, "RasterConstBlendBltFastMMX", RunRasterConstBlendMmx, "RasterConstBlendBltFastAsmTable",
     RunRasterConstBlendTable},
    {BltOpRotate, nullptr, nullptr, "RotateBlt32", RunRotate},
    {BltOpShrink, nullptr, nullptr, "SmallFineAsm", RunShrink},
    {BltOpGrowAlpha, nullptr, nullptr, "GrowAlphaAsm", RunGrowAlpha},
    {BltOpGrowAlphaMax, nullptr, nullptr, "GrowAlphaAsm", RunGrowAlpha},
    {BltOpTile, nullptr, nullptr, "Tile32", RunTile},
    {BltOpAntialias, nullptr, nullptr, "AntialiasAsm", RunAntialias},
}};

}  // namespace

// Linear search over the 20 rows, which have distinct codes; an unknown code gives null.
const BltOperation* FindBltOperation(uint32_t code) {
    for (const BltOperation& op : kOperations) {
        if (op.code == code) return &op;
    }
    return nullptr;
}

// The flip flags in the high half of op are stripped by BltOpCode before the lookup. The variant
// bit lies in the low half, so each variant is found through its own row.
bool Surface::BltDispatch(BltParams* params, RECT* destRect, Surface* source, Surface* source2, RECT* sourceRect) {
    if (!params) return false;
    const BltOperation* op = FindBltOperation(BltOpCode(params->op));
    if (!op) return false;
    // Both rectangles start empty and are filled by one of the branches below.
    BltCall call{*params, *this, {}, {}, source, source2};
    // With a source, the source's clip rectangles are reset and both working rectangles come from
    // ClipBltRects. Without a source, the destination rectangle is the one given, or else the
    // whole surface, and sourceRect stays empty.
    if (source) {
        ResetClipRects(*source);
        ClipBltRects(destRect, source, sourceRect, &call.destRect, &call.sourceRect, kClipAgainstBoth);
    } else if (destRect) {
        call.destRect = *destRect;
    } else {
        GetRect(&call.destRect);
    }
    // The name is stored before the call, so after a failure params->routine names the last
    // routine tried. A row with an MMX routine but no portable one returns false here, leaving the
    // MMX name in place.
    if (op->mmxName) {
        params->routine = op->mmxName;
        if (op->mmx && op->mmx(call)) return true;
        if (!op->portableName) return false;
    }
    // Rows with no MMX name come straight here; a null portable routine makes the operation fail.
    params->routine = op->portableName;
    return op->portable && op->portable(call);
}
