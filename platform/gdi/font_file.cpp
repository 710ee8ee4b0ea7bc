/*
 * Opens one face with FreeType, reads its design metrics, and builds a HarfBuzz font over the same
 * file to find vertical glyph forms. Advances and vertical substitutes are worked out on demand
 * and remembered per glyph or per code point. The single HarfBuzz buffer is reset and reused on
 * each VerticalGlyph call.
 */
#include "platform/gdi/font_file.h"

#include <hb.h>

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

std::unique_ptr<FontFile> FontFile::Open(FT_Library library, const std::string& path, int index, uint32_t id) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), index, &face) != 0) return nullptr;
    // Faces that are bitmap-only, have no em size or have no Unicode charmap are closed and
    // rejected.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    return std::unique_ptr<FontFile>(new FontFile(face, path, id));
}

FontFile::FontFile(FT_Face face, std::string path, uint32_t id) : face_(face), path_(std::move(path)), id_(id) {
    metrics_.unitsPerEm = face->units_per_EM;
    metrics_.typoAscender = face->ascender;
    metrics_.underlinePosition = face->underline_position;
    metrics_.underlineThickness = face->underline_thickness;
    // Used when there is no OS/2 table: the stroke sits a quarter em up (512 for a 2048-unit em)
    // and is as thick as the underline.
    metrics_.strikeOutPosition = face->units_per_EM / 4;
    metrics_.strikeOutSize = face->underline_thickness;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
        metrics_.typoAscender = os2->sTypoAscender;
        metrics_.strikeOutPosition = os2->yStrikeoutPosition;
        metrics_.strikeOutSize = os2->yStrikeoutSize;
    }
    // One slot per glyph, each -1 until read, so AdvanceUnits can bound-check against the vector's
    // size.
    advances_.assign(static_cast<size_t>(face->num_glyphs), -1);

    hb_blob_t* blob = hb_blob_create_from_file(path_.c_str());
    // The low 16 bits of FreeType's face_index give the face within a collection; the higher bits
    // hold its named-instance number.
    hb_face_t* shaperFace = hb_face_create(blob, static_cast<unsigned>(face->face_index & 0xFFFF));
    shaper_ = hb_font_create(shaperFace);
    hb_face_destroy(shaperFace);
    hb_blob_destroy(blob);
    buffer_ = hb_buffer_create();
}

FontFile::~FontFile() {
    hb_buffer_destroy(buffer_);
    hb_font_destroy(shaper_);
    FT_Done_Face(face_);
}

uint32_t FontFile::VerticalGlyph(uint32_t codePoint, uint32_t glyph) {
    if (auto it = verticalGlyphs_.find(codePoint); it != verticalGlyphs_.end()) return it->second;
    // Vertical text direction switches the vertical forms on; language and script are fixed
    // so that the environment cannot choose other forms.
    hb_buffer_reset(buffer_);
    hb_buffer_add_codepoints(buffer_, &codePoint, 1, 0, 1);
    hb_buffer_set_direction(buffer_, HB_DIRECTION_TTB);
    hb_buffer_set_script(buffer_, HB_SCRIPT_HAN);
    hb_buffer_set_language(buffer_, hb_language_from_string("ja", -1));
    hb_shape(shaper_, buffer_, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    const uint32_t vertical =
        count == 1 && info[0].codepoint != 0 && info[0].codepoint < advances_.size() ? info[0].codepoint : glyph;
    verticalGlyphs_.emplace(codePoint, vertical);
    return vertical;
}

int32_t FontFile::AdvanceUnits(uint32_t glyph) {
    if (glyph >= advances_.size()) return 0;
    int32_t& advance = advances_[glyph];
    if (advance < 0) {
        FT_Fixed units = 0;
        // FT_LOAD_NO_SCALE returns design units. A failure or a non-positive advance stores 0,
        // which also stops the lookup from being tried again.
        advance = FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &units) == 0 && units > 0 ? static_cast<int32_t>(units)
                                                                                           : 0;
    }
    return advance;
}
