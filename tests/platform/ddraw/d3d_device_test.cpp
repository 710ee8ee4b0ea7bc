// The limited Direct3D device: blended, depth-tested pixels against values worked out by
// hand at both target depths, bilinear filtering and wrapping at the texture's seams, the
// fill rule and culling, and the refusal of everything else; the Z-buffer surfaces.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ddraw/d3d.h"
#include "platform/ddraw/d3dx.h"

namespace {

// The largest 16-bit depth; a Z-buffer reads back this value everywhere when it is first made and
// again after Restore, so columns 0-3 of the blend test stay open because a fresh buffer is as far
// away as it gets.
constexpr uint16_t kFar = 0xFFFF;
// z = 0.75 as a 16-bit depth: 0.75 x 65535 = 49151.25.
constexpr uint16_t kCloudDepth = 49151;

// Locks a surface and reads or writes pixel values; RGB pixels are read without the unused
// bits (which pixman's composite writes as the blend's alpha).
uint32_t ReadPixel(IDirectDrawSurface7* s, LONG x, LONG y) {
    // The locked description supplies the pitch and the pixel format, so this one helper reads 16-
    // and 32-bit targets, ARGB textures and 16-bit Z-buffers alike.
    DDSURFACEDESC2 d;
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    // Bytes per pixel from the bit count: 16 gives 2 and 32 gives 4, and each pixel is found at y
    // x lPitch + x x bytes.
    const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
    // v starts at zero so that the bytes a 2-byte pixel does not fill read as zero.
    uint32_t v = 0;
    std::memcpy(&v, static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * bytes, static_cast<size_t>(bytes));
    s->Unlock(nullptr);
    const DDPIXELFORMAT& f = d.ddpfPixelFormat;
    // A Z-buffer's format carries DDPF_ZBUFFER and not DDPF_RGB, so a depth of 0xFFFF comes back
    // unmasked; a 32-bit target's pixel loses its top byte.
    return (f.dwFlags & DDPF_RGB) ? v & (f.dwRBitMask | f.dwGBitMask | f.dwBBitMask) : v;
}

// Copies the first bytes of value into every pixel, row by row through lPitch, so any padding
// between rows keeps its bytes; with 2-byte pixels only the low half of value is written.
void FillSurface(IDirectDrawSurface7* s, uint32_t value) {
    DDSURFACEDESC2 d;
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
    for (DWORD y = 0; y < d.dwHeight; ++y) {
        for (DWORD x = 0; x < d.dwWidth; ++x) {
            std::memcpy(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * bytes, &value,
                        static_cast<size_t>(bytes));
        }
    }
    s->Unlock(nullptr);
}

// Assumes 2-byte depth values (the x x 2 offset and the 2-byte copies), as the 16-bit Z-buffers
// here have; one whole column gets the value, so the depth test varies with x only.
void WriteDepthColumn(IDirectDrawSurface7* z, LONG x, uint16_t value) {
    DDSURFACEDESC2 d;
    ASSERT_EQ(z->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    for (DWORD y = 0; y < d.dwHeight; ++y)
        std::memcpy(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * 2, &value, 2);
    z->Unlock(nullptr);
}

// A render target of the depth with its Z-buffer and device, and a texture.
class DeviceTest : public ::testing::Test {
protected:
    // The order matters: the target comes first, its Z-buffer is fetched as an attachment of it,
    // and the device is made on that target; ReleaseAll releases the Z-buffer with the rest, so
    // this fixture holds it as its own reference.
    void Make(int depth, LONG width, LONG height) {
        dd = new IDirectDraw7();
        ASSERT_EQ(CreateRenderTarget(*dd, depth, width, height, &target), DD_OK);
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_ZBUFFER;
        ASSERT_EQ(target->GetAttachedSurface(&caps, &depthBuffer), DD_OK);
        ASSERT_EQ(CreateDirect3DDevice(target, &device), DD_OK);
    }

    // A texture of ARGB texels, row by row.
    void MakeTexture(DWORD width, DWORD height, const std::vector<uint32_t>& texels) {
        // Without D3DX_TEXTURE_NOMIPMAP the D3DX test shows D3DXCreateTexture returning
        // DDERR_UNSUPPORTED.
        DWORD flags = D3DX_TEXTURE_NOMIPMAP;
        D3DX_SURFACEFORMAT format = D3DX_SF_A8R8G8B8;
        // Width and height are passed by pointer, and the copy below uses them as they come back,
        // so texels must hold at least width x height entries at that size.
        ASSERT_EQ(D3DXCreateTexture(device, &flags, &width, &height, &format, nullptr, &texture, nullptr), DD_OK);
        DDSURFACEDESC2 d;
        ASSERT_EQ(texture->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        for (DWORD y = 0; y < height; ++y)
            std::memcpy(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch, &texels[y * width], width * 4);
        texture->Unlock(nullptr);
    }

    // The states of the map's cloud pass.
    void SetCloudStates() {
        // MakeTexture must run first, because SetTexture below binds the fixture's texture; each
        // state is checked, since the refusal tests show that any other value is rejected and that
        // a draw under Direct3D's defaults fails.
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR), DD_OK);
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR), DD_OK);
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_LINEAR), DD_OK);
        ASSERT_EQ(device->SetRenderState(D3DRENDERSTATE_LIGHTING, 0), DD_OK);
        ASSERT_EQ(device->SetTexture(0, texture), DD_OK);
        ASSERT_EQ(device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1), DD_OK);
        ASSERT_EQ(device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA), DD_OK);
        ASSERT_EQ(device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA), DD_OK);
        ASSERT_EQ(device->SetRenderState(D3DRENDERSTATE_ZENABLE, 1), DD_OK);
        // Depth is tested but never written, so the values WriteDepthColumn puts in stay as they
        // are for the whole draw.
        ASSERT_EQ(device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 0), DD_OK);
        // LESSEQUAL lets through a pixel whose stored depth equals the cloud's, so column 4
        // (kCloudDepth) is drawn and column 5 (one less) is not.
        ASSERT_EQ(device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL), DD_OK);
        // Modulating colour and alpha multiplies the texel by the diffuse colour, which gives the
        // a = texel alpha x diffuse alpha / 255^2 the blend cases are worked out with.
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), DD_OK);
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE), DD_OK);
    }

    // A strip over the rectangle (0, 0)-(right, bottom) with u from u0 to u1 across and v
    // from v0 to v1 down.
    HRESULT DrawRectangle(float right, float bottom, float u0, float u1, float v0, float v1, DWORD diffuse,
                          float z = 0.75f) {
        D3DTLVERTEX v[4];
        // The corners go top-left, top-right, bottom-left, bottom-right, which makes both strip
        // triangles clockwise on screen; the cull test swaps the rows to reverse that.
        const float xs[4] = {0, right, 0, right}, ys[4] = {0, 0, bottom, bottom};
        const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
        // Depth and rhw are the same at every vertex and the specular colour is white; the refusal
        // test shows that a depth or rhw varying between vertices is rejected.
        for (int i = 0; i < 4; ++i) v[i] = D3DTLVERTEX{xs[i], ys[i], z, 0.75f, diffuse, 0xFFFFFFFF, us[i], vs[i]};
        return Draw(v, 4);
    }

    // Wraps the draw in a scene and returns DrawPrimitive's own result, so callers can assert on
    // the draw while a failed BeginScene or EndScene is only reported.
    HRESULT Draw(D3DTLVERTEX* v, DWORD count, D3DPRIMITIVETYPE type = D3DPT_TRIANGLESTRIP,
                 DWORD format = D3DFVF_TLVERTEX) {
        EXPECT_EQ(device->BeginScene(), DD_OK);
        const HRESULT result = device->DrawPrimitive(type, format, v, count, 0);
        // EndScene runs even when the draw failed, so the next Draw can open a new scene.
        EXPECT_EQ(device->EndScene(), DD_OK);
        return result;
    }

    // Releases in the reverse order of creation, the texture and device before the surfaces and
    // the DirectDraw object last, then nulls each pointer, so calling it again, as TearDown does
    // after a loop's last case, releases nothing twice.
    void ReleaseAll() {
        if (texture) texture->Release();
        if (device) device->Release();
        if (depthBuffer) depthBuffer->Release();
        if (target) target->Release();
        if (dd) dd->Release();
        texture = nullptr;
        device = nullptr;
        depthBuffer = nullptr;
        target = nullptr;
        dd = nullptr;
    }
    void TearDown() override { ReleaseAll(); }

    IDirectDraw7* dd = nullptr;
    IDirectDrawSurface7* target = nullptr;
    IDirectDrawSurface7* depthBuffer = nullptr;
    IDirectDrawSurface7* texture = nullptr;
    IDirect3DDevice7* device = nullptr;
};

struct BlendCase {
    uint32_t textureAlpha, diffuseAlpha;
    int expected888[3];  // red, green, blue
    int expected565[3];  // the stored 5-, 6- and 5-bit fields
};

// Texel (200, 100, 40) over the destination: X8R8G8B8 (20, 60, 220); 5-6-5 (4, 15, 27),
// which is (33, 60, 222) read as 8 bits (each field's high bits repeated below it).
// a = texel alpha x diffuse alpha / 255^2; a pixel is texel x a + destination x (1 - a).
// 255, 128: a = 0.5020: 200a + 20(1-a) = 110.35, 100a + 60(1-a) = 80.08, 40a + 220(1-a) = 129.65;
//           5-6-5: 116.83 / 8 = 14.6, 80.08 / 4 = 20.0, 130.64 / 8 = 16.3.
// 64, 255:  a = 0.2510: 65.18, 70.04, 174.82; 5-6-5: 74.91 / 8 = 9.4, 70.04 / 4 = 17.5, 176.32 / 8 = 22.0.
// 128, 64:  a = 0.1260: 42.68, 65.04, 197.32; 5-6-5: 54.04 / 8 = 6.8, 65.04 / 4 = 16.3, 199.07 / 8 = 24.9.
const BlendCase kBlendCases[] = {
    {255, 255, {200, 100, 40}, {25, 25, 5}}, {255, 128, {110, 80, 130}, {14, 20, 16}},
    {64, 255, {65, 70, 175}, {9, 17, 22}},   {128, 64, {43, 65, 197}, {6, 16, 24}},
    {255, 0, {20, 60, 220}, {4, 15, 27}},
};

// ReadPixel has already masked a 16-bit pixel to its RGB bits, so pixel >> 11 is just the 5-bit
// red; the tolerance of 1 covers rounding such as 14.6 stored as 14 or 15.
void ExpectChannels(uint32_t pixel, int depth, const int (&expected)[3], const char* where) {
    const int got[3] = {depth == 16 ? int(pixel >> 11) : int((pixel >> 16) & 0xFF),
                        depth == 16 ? int((pixel >> 5) & 0x3F) : int((pixel >> 8) & 0xFF),
                        depth == 16 ? int(pixel & 0x1F) : int(pixel & 0xFF)};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], expected[c], 1) << where << " channel " << c;
}

TEST_F(DeviceTest, BlendsTheTextureThroughTheDepthMaskAtBothDepths) {
    // Each depth runs every blend case against the same hand-worked numbers, the 16-bit ones as
    // stored 5-6-5 fields.
    for (int depth : {16, 32}) {
        for (const BlendCase& c : kBlendCases) {
            SCOPED_TRACE(testing::Message()
                         << depth << " bits, texel alpha " << c.textureAlpha << ", diffuse alpha " << c.diffuseAlpha);
            // Each case starts from a fresh target, Z-buffer, device and texture, so no case sees
            // pixels or depths left by the one before it.
            ReleaseAll();
            Make(depth, 8, 4);
            // All four texels are the colour (200, 100, 40) with the case's alpha in the top byte.
            MakeTexture(2, 2, std::vector<uint32_t>(4, (c.textureAlpha << 24) | 0xC86428));
            SetCloudStates();
            // 16 bits: (4 << 11) | (15 << 5) | 27 = 0x21FB, the 5-6-5 fields of (20, 60, 220); 32
            // bits: 0x143CDC holds those three bytes.
            const uint32_t destination = depth == 16 ? (4u << 11) | (15u << 5) | 27u : 0x143CDCu;
            FillSurface(target, destination);
            // Columns 0-3 open, column 4 at the clouds' own depth (passes LESSEQUAL), column 5
            // just in front of it, columns 6-7 masked.
            WriteDepthColumn(depthBuffer, 4, kCloudDepth);
            // 49150 is nearer than the cloud's 49151, so LESSEQUAL fails and column 5 keeps the
            // destination.
            WriteDepthColumn(depthBuffer, 5, kCloudDepth - 1);
            WriteDepthColumn(depthBuffer, 6, 0);
            // Both 0 and 0x7FFF (32767) are below 49151, so columns 6 and 7 are masked as well.
            WriteDepthColumn(depthBuffer, 7, 0x7FFF);
            // Depth defaults to 0.75, which stores as kCloudDepth; the diffuse is white with the
            // case's alpha, so only alpha scales the texel.
            ASSERT_EQ(DrawRectangle(8, 4, 0, 1, 0, 1, c.diffuseAlpha << 24 | 0xFFFFFF), DD_OK);
            for (LONG y = 0; y < 4; ++y) {
                for (LONG x = 0; x < 8; ++x) {
                    const uint32_t pixel = ReadPixel(target, x, y);
                    if (x <= 4) {
                        // For 255, 255 the texel replaces the destination: 5-6-5 gives 200 / 8 =
                        // 25, 100 / 4 = 25, 40 / 8 = 5.
                        ExpectChannels(pixel, depth, depth == 16 ? c.expected565 : c.expected888, "drawn");
                    } else {
                        EXPECT_EQ(pixel, destination) << "masked pixel " << x << "," << y;
                    }
                }
            }
        }
    }
}

struct SeamCase {
    const char* what;
    float from, to;   // the texture coordinate across the 8 pixels
    int expected[8];  // red of each pixel
};

// Four texels of red 0, 80, 160, 240 across eight pixels: pixel x samples texel coordinate
// 4u - 0.5 with u = from + (to - from) x / 8, so even pixels fall between two texels.
const SeamCase kSeamCases[] = {
    {"pixel 0 mixes the last and the first texel", 0.0f, 1.0f, {120, 0, 40, 80, 120, 160, 200, 240}},
    {"coordinates past 1 wrap", 0.875f, 1.875f, {240, 120, 0, 40, 80, 120, 160, 200}},
    {"negative coordinates wrap", -1.0f, 0.0f, {120, 0, 40, 80, 120, 160, 200, 240}},
};

TEST_F(DeviceTest, FiltersBilinearlyAndWrapsAtTheSeams) {
    for (bool across : {true, false}) {
        for (const SeamCase& c : kSeamCases) {
            SCOPED_TRACE(testing::Message() << c.what << (across ? ", across" : ", down"));
            ReleaseAll();
            // A one-pixel-high or one-pixel-wide target, so the same cases test wrapping in u and
            // in v.
            Make(32, across ? 8 : 1, across ? 1 : 8);
            const std::vector<uint32_t> texels{0xFF000000, 0xFF500000, 0xFFA00000, 0xFFF00000};
            MakeTexture(across ? 4 : 1, across ? 1 : 4, texels);
            SetCloudStates();
            FillSurface(target, 0);
            // Only one coordinate runs from c.from to c.to; the other spans the texture's single
            // texel row or column.
            const HRESULT drawn = across ? DrawRectangle(8, 1, c.from, c.to, 0, 1, 0xFFFFFFFF)
                                         : DrawRectangle(1, 8, 0, 1, c.from, c.to, 0xFFFFFFFF);
            ASSERT_EQ(drawn, DD_OK);
            for (LONG i = 0; i < 8; ++i) {
                const uint32_t pixel = ReadPixel(target, across ? i : 0, across ? 0 : i);
                // With from 0 and to 1, pixel 0 samples 4 x 0 - 0.5 = -0.5, halfway between texel
                // 3 (240) and texel 0 (0), giving 120; pixel 2 samples 0.5, giving 40.
                EXPECT_NEAR(int((pixel >> 16) & 0xFF), c.expected[i], 1) << "pixel " << i;
                // The texels hold red only and the diffuse is white, so green and blue stay 0
                // unless filtering pulls in something else.
                EXPECT_EQ(pixel & 0xFFFF, 0u) << "pixel " << i;
            }
        }
    }
}

// Half-transparent texels show every pixel blended once: the diagonal the two triangles
// share and the rectangle's edges belong to exactly one triangle.
TEST_F(DeviceTest, BlendsEveryCoveredPixelOnceAndCullsCounterClockwiseStrips) {
    // The test expects every pixel blended once: 255 x 128 / 255 = 128 over black, whereas a pixel
    // drawn twice would read about 192.
    Make(32, 16, 12);
    MakeTexture(1, 1, {0x80FF0000});
    SetCloudStates();
    FillSurface(target, 0);
    ASSERT_EQ(DrawRectangle(16, 12, 0, 1, 0, 1, 0xFFFFFFFF), DD_OK);
    for (LONG y = 0; y < 12; ++y) {
        for (LONG x = 0; x < 16; ++x) EXPECT_NEAR(int(ReadPixel(target, x, y) >> 16), 128, 1) << x << "," << y;
    }

    // The same rectangle with its rows swapped turns both triangles counter-clockwise.
    FillSurface(target, 0);
    // Vertices (0, 12), (16, 12), (0, 0), (16, 0) wind counter-clockwise; with the cull mode at
    // D3DCULL_CCW, the value the refusal test accepts, nothing is drawn.
    D3DTLVERTEX v[4] = {{0, 12, 0.75f, 0.75f, 0xFFFFFFFF, 0, 0, 0},
                        {16, 12, 0.75f, 0.75f, 0xFFFFFFFF, 0, 1, 0},
                        {0, 0, 0.75f, 0.75f, 0xFFFFFFFF, 0, 0, 1},
                        {16, 0, 0.75f, 0.75f, 0xFFFFFFFF, 0, 1, 1}};
    ASSERT_EQ(Draw(v, 4), DD_OK);
    for (LONG y = 0; y < 12; ++y) {
        // Every pixel must still hold the 0 FillSurface wrote.
        for (LONG x = 0; x < 16; ++x) ASSERT_EQ(ReadPixel(target, x, y), 0u) << x << "," << y;
    }
}

// The map's diamond: (320, -160), (1120, 240), (-480, 240), (320, 640) covers all of a
// 640 x 480 target, the corners included.
TEST_F(DeviceTest, TheCloudDiamondCoversTheWholeScreen) {
    // A 16-bit target, so an opaque white texel blended over black reads 0xFFFF.
    Make(16, 640, 480);
    MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    SetCloudStates();
    FillSurface(target, 0);
    // Screen corner (0, 0) lies exactly on the edge from (-480, 240) to (320, -160), since y = 240
    // - 0.5 x 480 = 0 there; corner (640, 0) lies likewise on the edge to (1120, 240), which puts
    // the fill rule to the test.
    D3DTLVERTEX v[4] = {{320, -160, 0.75f, 0.75f, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0},
                        {1120, 240, 0.75f, 0.75f, 0xFFFFFFFF, 0xFFFFFFFF, 0.5f, 0},
                        {-480, 240, 0.75f, 0.75f, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0.5f},
                        {320, 640, 0.75f, 0.75f, 0xFFFFFFFF, 0xFFFFFFFF, 0.5f, 0.5f}};
    ASSERT_EQ(Draw(v, 4), DD_OK);
    // The step of 479 visits only the top and bottom rows; the loop below covers the left and
    // right columns.
    for (LONG y = 0; y < 480; y += 479) {
        for (LONG x = 0; x < 640; ++x) ASSERT_EQ(ReadPixel(target, x, y), 0xFFFFu) << x << "," << y;
    }
    for (LONG y = 0; y < 480; ++y) {
        ASSERT_EQ(ReadPixel(target, 0, y), 0xFFFFu) << y;
        ASSERT_EQ(ReadPixel(target, 639, y), 0xFFFFu) << y;
    }
}

// No texture or scene is needed, since only the state setters are called.
TEST_F(DeviceTest, RefusesStatesItCannotHonour) {
    Make(32, 4, 4);
    struct {
        D3DRENDERSTATETYPE state;
        DWORD value;
        HRESULT result;
    } renderStates[] = {
        {D3DRENDERSTATE_ALPHABLENDENABLE, 0, DDERR_INVALIDPARAMS},
        {D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE, DDERR_INVALIDPARAMS},
        {D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO, DDERR_INVALIDPARAMS},
        {D3DRENDERSTATE_ZENABLE, D3DZB_FALSE, DDERR_INVALIDPARAMS},
        {D3DRENDERSTATE_ZWRITEENABLE, 1, DDERR_INVALIDPARAMS},
        {D3DRENDERSTATE_ZFUNC, 3, DDERR_INVALIDPARAMS},
        {D3DRENDERSTATE_CULLMODE, 1, DDERR_INVALIDPARAMS},
        {D3DRENDERSTATE_DITHERENABLE, 1, DDERR_INVALIDPARAMS},
        {D3DRENDERSTATE_LIGHTING, 2, DDERR_INVALIDPARAMS},
        {static_cast<D3DRENDERSTATETYPE>(8), 3, DDERR_UNSUPPORTED},  // the fill mode
    };
    // Each value other than the cloud pass's is refused with DDERR_INVALIDPARAMS, and the unknown
    // state with DDERR_UNSUPPORTED.
    for (const auto& s : renderStates) EXPECT_EQ(device->SetRenderState(s.state, s.value), s.result) << s.state;
    struct {
        DWORD stage;
        D3DTEXTURESTAGESTATETYPE state;
        DWORD value;
        HRESULT result;
    } stageStates[] = {
        {0, D3DTSS_COLOROP, D3DTOP_SELECTARG1, DDERR_INVALIDPARAMS},
        {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, DDERR_INVALIDPARAMS},
        {0, D3DTSS_COLORARG1, D3DTA_DIFFUSE, DDERR_INVALIDPARAMS},
        {0, D3DTSS_MAGFILTER, D3DTFG_POINT, DDERR_INVALIDPARAMS},
        {0, D3DTSS_MINFILTER, 3, DDERR_INVALIDPARAMS},
        {0, D3DTSS_ADDRESS, 3, DDERR_INVALIDPARAMS},
        {0, static_cast<D3DTEXTURESTAGESTATETYPE>(11), 0, DDERR_UNSUPPORTED},  // the texture coordinate index
        {1, D3DTSS_COLOROP, D3DTOP_DISABLE, DDERR_UNSUPPORTED},
    };
    for (const auto& s : stageStates) {
        EXPECT_EQ(device->SetTextureStageState(s.stage, s.state, s.value), s.result) << s.stage << " " << s.state;
    }
    // The defaults the pass relies on are taken.
    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW), DD_OK);
    // The values the cloud pass leaves at Direct3D's defaults are accepted.
    EXPECT_EQ(device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT), DD_OK);
    EXPECT_EQ(device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP), DD_OK);
    // A surface without alpha is no texture.
    EXPECT_EQ(device->SetTexture(0, target), DDERR_INVALIDPIXELFORMAT);
}

TEST_F(DeviceTest, RefusesToDrawWhatItCannotDrawAndLeavesTheTargetAlone) {
    Make(32, 4, 4);
    MakeTexture(1, 1, {0xFFFFFFFF});
    // The target is checked at the end, so a pixel that differs shows that a draw touched it even
    // though it was refused.
    FillSurface(target, 0x123456);
    // Only vertex 2 varies its depth, diffuse colour and rhw; the others have depth 0.5, rhw 1 and
    // white.
    auto strip = [](float z, DWORD c2, float rhw2) {
        std::vector<D3DTLVERTEX> v{{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                                   {4, 0, 0.5f, 1, 0xFFFFFFFF, 0, 1, 0},
                                   {0, 4, z, rhw2, c2, 0, 0, 1},
                                   {4, 4, 0.5f, 1, 0xFFFFFFFF, 0, 1, 1}};
        return v;
    };
    // Direct3D's default states (no blending, point filters, depth writes) are not drawn.
    auto good = strip(0.5f, 0xFFFFFFFF, 1);
    EXPECT_EQ(Draw(good.data(), 4), D3DERR_CONFLICTINGRENDERSTATE);
    SetCloudStates();
    // This call is made outside BeginScene and EndScene.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, good.data(), 4, 0),
              D3DERR_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(Draw(good.data(), 4, D3DPT_TRIANGLELIST), D3DERR_INVALIDPRIMITIVETYPE);
    EXPECT_EQ(Draw(good.data(), 4, D3DPT_TRIANGLESTRIP, D3DFVF_XYZRHW | D3DFVF_DIFFUSE), D3DERR_INVALIDVERTEXTYPE);
    // Two vertices are fewer than one triangle needs.
    EXPECT_EQ(Draw(good.data(), 2), DDERR_INVALIDPARAMS);
    auto depthVaries = strip(0.25f, 0xFFFFFFFF, 1);
    EXPECT_EQ(Draw(depthVaries.data(), 4), DDERR_INVALIDPARAMS);
    auto colourVaries = strip(0.5f, 0x80FFFFFF, 1);
    EXPECT_EQ(Draw(colourVaries.data(), 4), DDERR_INVALIDPARAMS);
    auto tinted = strip(0.5f, 0xFFFF0000, 1);
    for (D3DTLVERTEX& v : tinted) v.color = 0xFFFF0000;
    // The diffuse colour is the same red at every vertex, yet it is still refused: the diffuse
    // colour must be white.
    EXPECT_EQ(Draw(tinted.data(), 4), DDERR_INVALIDPARAMS);
    auto perspective = strip(0.5f, 0xFFFFFFFF, 0.5f);
    // An rhw of 0.5 at one vertex against 1 at the others is refused.
    EXPECT_EQ(Draw(perspective.data(), 4), DDERR_INVALIDPARAMS);
    auto farAway = good;
    // A coordinate of 1e9 far off screen is refused.
    farAway[1].sx = 1e9f;
    EXPECT_EQ(Draw(farAway.data(), 4), DDERR_INVALIDPARAMS);
    ASSERT_EQ(device->SetTexture(0, nullptr), DD_OK);
    // With no texture bound the draw returns D3DERR_NOTEXTURE.
    EXPECT_EQ(Draw(good.data(), 4), D3DERR_NOTEXTURE);
    EXPECT_EQ(device->BeginScene(), DD_OK);
    // Scenes do not nest, and a second EndScene has no scene to close.
    EXPECT_EQ(device->BeginScene(), D3DERR_SCENE_IN_SCENE);
    EXPECT_EQ(device->EndScene(), DD_OK);
    EXPECT_EQ(device->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
    for (LONG y = 0; y < 4; ++y) {
        for (LONG x = 0; x < 4; ++x) ASSERT_EQ(ReadPixel(target, x, y), 0x123456u) << x << "," << y;
    }
}

// A texture changed after it was drawn is drawn as it is now.
TEST_F(DeviceTest, DrawsATextureAsItIsAfterAChange) {
    Make(32, 2, 2);
    MakeTexture(1, 1, {0xFF0000FF});
    SetCloudStates();
    // The first draw shows the blue texel, opaque, with a white diffuse.
    ASSERT_EQ(DrawRectangle(2, 2, 0, 1, 0, 1, 0xFFFFFFFF), DD_OK);
    EXPECT_EQ(ReadPixel(target, 1, 1), 0x0000FFu);
    // The texel is rewritten in place as opaque green, with no further call to SetTexture.
    FillSurface(texture, 0xFF00FF00);
    ASSERT_EQ(DrawRectangle(2, 2, 0, 1, 0, 1, 0xFFFFFFFF), DD_OK);
    // The second draw shows green, so drawing reads the texel data as it stands at that moment.
    EXPECT_EQ(ReadPixel(target, 1, 1), 0x00FF00u);
}

TEST(ZBufferSurface, IsLockableWithTwoBytesAPixelAndComesBackClearedAfterALoss) {
    IDirectDraw7* dd = new IDirectDraw7();
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = 3;
    desc.dwHeight = 2;
    desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER;
    desc.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER;
    // A 24-bit depth is refused, and so is a description without a pixel format; only 16 bits are
    // accepted.
    desc.ddpfPixelFormat.dwRGBBitCount = 24;
    desc.ddpfPixelFormat.dwGBitMask = 0xFFFFFF;
    IDirectDrawSurface7* z = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &z, nullptr), DDERR_INVALIDPIXELFORMAT);
    desc.dwFlags &= ~DDSD_PIXELFORMAT;
    EXPECT_EQ(dd->CreateSurface(&desc, &z, nullptr), DDERR_INVALIDPIXELFORMAT);
    desc.dwFlags |= DDSD_PIXELFORMAT;
    desc.ddpfPixelFormat.dwRGBBitCount = 16;
    desc.ddpfPixelFormat.dwGBitMask = 0xFFFF;
    ASSERT_EQ(dd->CreateSurface(&desc, &z, nullptr), DD_OK);
    DDSURFACEDESC2 locked;
    ASSERT_EQ(z->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    // Three pixels of 2 bytes need a pitch of at least 6.
    EXPECT_GE(locked.lPitch, 6);
    EXPECT_EQ(locked.ddpfPixelFormat.dwFlags, DDPF_ZBUFFER);
    z->Unlock(nullptr);
    // A new Z-buffer starts at kFar in every pixel.
    EXPECT_EQ(ReadPixel(z, 2, 1), kFar);
    WriteDepthColumn(z, 1, 0);
    EXPECT_EQ(ReadPixel(z, 1, 0), 0u);
    // After a loss, Restore refills the buffer with kFar rather than keeping the 0 written at
    // column 1.
    z->MarkLost();
    EXPECT_EQ(z->Restore(), DD_OK);
    EXPECT_EQ(ReadPixel(z, 1, 0), kFar);
    HDC dc = nullptr;
    // A depth surface gives no device context.
    EXPECT_EQ(z->GetDC(&dc), DDERR_CANTCREATEDC);
    z->Release();
    dd->Release();
}

}  // namespace
