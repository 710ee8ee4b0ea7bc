#pragma once
// GDI text: fonts, memory device contexts, 32-bit DIB sections, and measuring and drawing
// code page 932 text into them, over FreeType, fontconfig and HarfBuzz with the IPA fonts.
//
// Handles are checked: a call with a handle this layer did not make (or has deleted)
// fails as GDI does, with 0, null or FALSE. Text is drawn bilevel (a pixel is ink or not),
// one line from the rectangle's top-left corner, without prefix processing; bytes 0x00 to
// 0x1F measure 0 and draw nothing. Faces, sizes and the synthesised styles are described
// in the README.

#include "platform/ddraw/dib.h"
#include "platform/win_types.h"

struct HFONT__;
using HFONT = HFONT__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;

inline constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

inline constexpr int FW_SEMIBOLD = 600;  // from this weight on, text is emboldened
inline constexpr DWORD DEFAULT_CHARSET = 1;
inline constexpr DWORD OUT_DEFAULT_PRECIS = 0;
inline constexpr DWORD CLIP_LH_ANGLES = 0x10;
inline constexpr DWORD PROOF_QUALITY = 2;
inline constexpr DWORD VARIABLE_PITCH = 2;

inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;
inline constexpr int MM_TEXT = 1;
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr DWORD WHITENESS = 0x00FF0062;
inline constexpr UINT DT_TOP = 0x0;
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_BOTTOM = 0x8;  // acts only with single-line formatting

// Fonts. The face is copied up to 31 bytes (never splitting a double-byte character).
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, const char* face);
HFONT CreateFontIndirectA(const LOGFONTA* logFont);
// For a font: copies its LOGFONTA (as it was asked for) when size allows one and returns
// its size; with out null returns the size needed. 0 for anything else.
int GetObjectA(HGDIOBJ object, int size, void* out);

// Memory device contexts: each starts with the default font (the em 16 of the default
// face), a 1x1 bitmap, black text on an opaque white background and MM_TEXT. The dc
// argument is not used.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// OBJ_FONT or OBJ_BITMAP of a memory device context.
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// Selects a font or bitmap into a memory device context and returns the one it replaced;
// null on failure (a bitmap can be selected into one context at a time).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// FALSE for an object still selected into a device context, and for unknown handles.
// The default objects of device contexts are never deleted.
BOOL DeleteObject(HGDIOBJ object);
// Only MM_TEXT (the previous mode is returned; 0 for any other mode).
int SetMapMode(HDC dc, int mode);
COLORREF SetTextColor(HDC dc, COLORREF color);
// TRANSPARENT or OPAQUE; the previous mode, 0 on failure.
int SetBkMode(HDC dc, int mode);

// A 32-bit DIB section (BI_RGB, or BI_BITFIELDS with the masks 0xFF0000, 0xFF00 and 0xFF),
// top-down for a negative height, zero-filled. Sides up to 16384 pixels and at most
// 256 MiB of pixels. As in GDI, drawing into it may be batched: its memory shows all that
// was drawn after GdiFlush.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// Writes the drawing batched for every DIB section into its memory.
BOOL GdiFlush();
// WHITENESS only: the rectangle of the destination's bitmap (clipped) becomes white.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);

// Draws the text (count -1: up to its NUL) with the selected font, starting at the
// rectangle's top-left corner and clipped to the rectangle and the bitmap. Formats DT_TOP,
// DT_LEFT and DT_BOTTOM (which needs single-line formatting to act, so it does nothing
// here); 0 for any other. Returns the height of the line, 0 for no text or on failure.
int DrawTextA(HDC dc, const char* text, int count, RECT* rect, UINT format);
// The sum of the characters' advances and the line height of the selected font.
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size);

// The overlap of two rectangles; an empty result is (0, 0, 0, 0) and returns FALSE.
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
