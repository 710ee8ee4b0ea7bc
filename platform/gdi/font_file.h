#pragma once
// One font file (a face of it) opened in FreeType, with what every size of it shares: the
// design metrics, the character map, the linear advances and, through HarfBuzz, the
// vertical forms of characters.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct hb_font_t;
struct hb_buffer_t;

// Design metrics in font units.
struct FontDesignMetrics {
    int32_t unitsPerEm = 1000;
    int32_t typoAscender = 800;
    int32_t underlinePosition = -100;  // centre of the stroke, negative below the baseline
    int32_t underlineThickness = 50;
    int32_t strikeOutPosition = 250;  // top of the stroke above the baseline
    int32_t strikeOutSize = 50;
};

class FontFile {
public:
    // Null when FreeType cannot open the face or it has no outlines or no Unicode map.
    static std::unique_ptr<FontFile> Open(FT_Library library, const std::string& path, int index, uint32_t id);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    FT_Face Face() const { return face_; }
    uint32_t Id() const { return id_; }
    const std::string& Path() const { return path_; }
    const FontDesignMetrics& Metrics() const { return metrics_; }

    uint32_t GlyphIndex(uint32_t codePoint) const { return FT_Get_Char_Index(face_, codePoint); }
    // The glyph the vertical-writing feature puts in place of the character's, or glyph.
    uint32_t VerticalGlyph(uint32_t codePoint, uint32_t glyph);
    // The glyph's advance in font units, unhinted.
    int32_t AdvanceUnits(uint32_t glyph);

private:
    FontFile(FT_Face face, std::string path, uint32_t id);

    FT_Face face_;
    std::string path_;
    uint32_t id_;
    FontDesignMetrics metrics_;
    hb_font_t* shaper_ = nullptr;
    hb_buffer_t* buffer_ = nullptr;
    std::unordered_map<uint32_t, uint32_t> verticalGlyphs_;
    std::vector<int32_t> advances_;  // -1 until read
};
