/*
 * Turns UTF-8 text into glyph positions with HarfBuzz and draws those glyphs into an image with
 * FreeType. layoutText decodes the text, then for each line classifies the characters, groups them
 * into runs of one script and direction, picks a face for each run, puts the runs in visual order
 * and shapes them. Line positions are fixed only after the last line, since the widest line and
 * the tallest face affect them all. rasterizeText then takes the finished layout and must be given
 * the same pixel size, because the faces are scaled again there.
 */
#include "ui/text_layout.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

// byteOffset counts from the start of the whole string, not of the line, so that a run can be
// handed to HarfBuzz as a byte range of the original text.
struct Character {
    uint32_t codePoint;
    uint32_t byteOffset;
    uint32_t byteLength;
};

// Invalid bytes decode one by one as U+FFFD, as HarfBuzz reads them.
std::vector<Character> decodeUtf8(const std::string& s) {
    std::vector<Character> out;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        // The lead byte's high bits give the sequence length, and 0 marks a byte that cannot start
        // one. For E2 82 AC the length is 3 and cp goes from 0x02 to 0x82 to 0x20AC.
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        uint32_t cp = length == 1 ? b : length == 2 ? b & 0x1f : length == 3 ? b & 0x0f : b & 0x07;
        // The length check comes first, so the loop never reads past the end of the string.
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            valid = (p[i + k] & 0xc0) == 0x80;
            cp = (cp << 6) | (p[i + k] & 0x3f);
        }
        if (!valid || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            // Only one byte is consumed, so a good character right after a broken sequence
            // survives: E2 41 gives U+FFFD and then 'A'.
            out.push_back({0xfffd, uint32_t(i), 1});
            ++i;
            continue;
        }
        out.push_back({cp, uint32_t(i), uint32_t(length)});
        i += length;
    }
    return out;
}

// Number is kept apart because digits read left to right even inside right-to-left text, where
// orderRuns gives them a level of their own.
enum class Direction { Neutral, Left, Right, Number };

struct Classified {
    hb_script_t script;
    Direction direction;
};

bool isRightToLeft(hb_script_t s) {
    return hb_script_get_horizontal_direction(s) == HB_DIRECTION_RTL;
}

bool isSpecificScript(hb_script_t s) {
    return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN;
}

// The language lets a font choose regional glyph forms. classify has already relabelled Han on
// lines with kana or hangul, so Han arriving here comes from a line with neither.
hb_language_t languageFor(hb_script_t script) {
    switch (script) {
        case HB_SCRIPT_ARABIC:
            return hb_language_from_string("ar", -1);
        case HB_SCRIPT_DEVANAGARI:
            return hb_language_from_string("hi", -1);
        case HB_SCRIPT_HAN:
            return hb_language_from_string("zh-cn", -1);
        case HB_SCRIPT_HIRAGANA:
        case HB_SCRIPT_KATAKANA:
            return hb_language_from_string("ja", -1);
        case HB_SCRIPT_HANGUL:
            return hb_language_from_string("ko", -1);
        default:
            return hb_language_from_string("en", -1);
    }
}

// Script and bidi class of each character of one line, neutrals resolved from their neighbours.
std::vector<Classified> classify(const std::vector<Character>& line, bool& rightToLeft) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<Classified> out(line.size());
    bool hasKana = false, hasHangul = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const uint32_t cp = line[i].codePoint;
        const hb_script_t script = hb_unicode_script(unicode, cp);
        hasKana |= script == HB_SCRIPT_HIRAGANA || script == HB_SCRIPT_KATAKANA;
        hasHangul |= script == HB_SCRIPT_HANGUL;
        Direction d = Direction::Neutral;
        if (hb_unicode_general_category(unicode, cp) ==
            HB_UNICODE_GENERAL_CATEGORY_DECIMAL_NUMBER) {
            d = Direction::Number;
        } else if (isSpecificScript(script)) {
            d = isRightToLeft(script) ? Direction::Right : Direction::Left;
        }
        out[i] = {script, d};
    }
    // Japanese and Korean text keep their Han characters in the same face as the kana/hangul.
    for (Classified& c : out) {
        // The order matters: on a line with both kana and hangul the first test turns Han into
        // Hiragana, so the second no longer matches. Folding Katakana into Hiragana keeps mixed
        // Japanese words from being split into several runs.
        if (c.script == HB_SCRIPT_HAN && hasKana) c.script = HB_SCRIPT_HIRAGANA;
        if (c.script == HB_SCRIPT_HAN && hasHangul) c.script = HB_SCRIPT_HANGUL;
        if (c.script == HB_SCRIPT_KATAKANA) c.script = HB_SCRIPT_HIRAGANA;
    }
    // Paragraph direction: the first strong character.
    rightToLeft = false;
    // Digits do not count as strong here, so a line of only digits and neutrals stays left to
    // right, as does an empty one.
    for (const Classified& c : out) {
        if (c.direction == Direction::Left || c.direction == Direction::Right) {
            rightToLeft = c.direction == Direction::Right;
            break;
        }
    }
    // Neutrals (spaces, punctuation, combining marks) take the direction of the strong
    // characters around them when both sides agree (numbers count as right-to-left there),
    // otherwise the paragraph's; and the script of the side they join.
    const Direction paragraph = rightToLeft ? Direction::Right : Direction::Left;
    auto strongAt = [&](size_t i) {
        return out[i].direction == Direction::Number ? Direction::Right : out[i].direction;
    };
    for (size_t i = 0; i < out.size();) {
        if (out[i].direction != Direction::Neutral) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < out.size() && out[end].direction == Direction::Neutral) ++end;
        // The ends of the line count as the paragraph's direction. For a space between a Latin and
        // a Hebrew word in a left-to-right paragraph the sides differ, so it resolves to Left and
        // takes the Latin script, joining the Latin run.
        const Direction before = i > 0 ? strongAt(i - 1) : paragraph;
        const Direction after = end < out.size() ? strongAt(end) : paragraph;
        const Direction resolved = before == after ? before : paragraph;
        // Joining marks and spaces take the script of the side they resolve with.
        hb_script_t script = HB_SCRIPT_COMMON;
        if (i > 0 && strongAt(i - 1) == resolved) {
            script = out[i - 1].script;
        } else if (end < out.size() && strongAt(end) == resolved) {
            script = out[end].script;
        } else if (i > 0) {
            script = out[i - 1].script;
        } else if (end < out.size()) {
            script = out[end].script;
        }
        for (size_t k = i; k < end; ++k) {
            // A combining mark takes the script of the character before it, which this loop has
            // already updated if it was neutral too, instead of the script chosen for the whole
            // group.
            const bool mark = out[k].script == HB_SCRIPT_INHERITED && k > 0;
            out[k] = {mark ? out[k - 1].script : script, resolved};
        }
        i = end;
    }
    for (Classified& c : out) {
        // Digits share one script whatever their origin. Characters that found no specific script
        // nearby, as on a line of punctuation alone, become Latin so that shaping gets a definite
        // script.
        if (c.direction == Direction::Number || !isSpecificScript(c.script)) {
            c.script = c.direction == Direction::Number ? HB_SCRIPT_COMMON : HB_SCRIPT_LATIN;
        }
    }
    return out;
}

// first and end form a half-open range in logical order; orderRuns moves whole records, so the
// range stays valid after reordering.
struct Run {
    size_t first, end;  // characters of the line
    hb_script_t script;
    Direction direction;
    int level = 0;
    FontFace* face = nullptr;
};

// Bidi embedding levels of the runs and their visual order (reversal from the highest level).
void orderRuns(std::vector<Run>& runs, bool rightToLeft) {
    // Even levels read left to right and odd ones right to left. Digits after right-to-left text
    // get level 2, one above the text around them, so that the reversals leave them readable;
    // before any strong run the paragraph's direction decides.
    Direction lastStrong = rightToLeft ? Direction::Right : Direction::Left;
    for (Run& r : runs) {
        if (r.direction == Direction::Number) {
            r.level = rightToLeft || lastStrong == Direction::Right ? 2 : 0;
        } else {
            lastStrong = r.direction;
            r.level = rightToLeft ? (r.direction == Direction::Right ? 1 : 2)
                                  : (r.direction == Direction::Right ? 1 : 0);
        }
    }
    int highest = 0;
    for (const Run& r : runs) highest = std::max(highest, r.level);
    // Each pass reverses every stretch of runs at or above the level. Latin, Hebrew, digits,
    // Hebrew at levels 0, 1, 2, 1 come out as Latin, second Hebrew, digits, first Hebrew. Only
    // runs are swapped here; HarfBuzz already returns the glyphs inside a right-to-left run in
    // visual order.
    for (int level = highest; level >= 1; --level) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < runs.size() && runs[end].level >= level) ++end;
            std::reverse(runs.begin() + long(i), runs.begin() + long(end));
            i = end;
        }
    }
}

// One missing character moves the whole run to the fallback face, so a run is always shaped with a
// single face. Spaces and control characters never cause a switch, and when no fallback is found
// the primary face is kept despite the gaps.
FontFace* faceForRun(const std::vector<Character>& line, const Run& run, FontFace* primary,
                     float pixelSize) {
    std::vector<uint32_t> needed;
    for (size_t i = run.first; i < run.end; ++i) {
        const uint32_t cp = line[i].codePoint;
        if (cp > 0x20 && !primary->hasGlyph(cp)) needed.push_back(cp);
    }
    if (needed.empty()) return primary;
    FontFace* fallback = FontLibrary::instance().fallbackFor(run.script, needed);
    if (!fallback) return primary;
    // The size must be set before the run is shaped and before the face's metrics are read in
    // layoutText.
    fallback->setPixelSize(pixelSize);
    return fallback;
}

}  // namespace

TextLayout layoutText(const std::string& utf8, FontFace* primary, float pixelSize) {
    TextLayout layout;
    // Written as a negated comparison so that a NaN size is refused too.
    if (!primary || utf8.empty() || !(pixelSize > 0)) return layout;
    primary->setPixelSize(pixelSize);
    const std::vector<Character> all = decodeUtf8(utf8);

    struct Line {
        std::vector<PlacedGlyph> glyphs;
        float width = 0;
    };
    std::vector<Line> lines;
    // FreeType metrics are in 1/64 pixel, and its descender is negative below the baseline, hence
    // the sign change.
    float ascender = primary->ft->size->metrics.ascender / 64.0f;
    float descender = -primary->ft->size->metrics.descender / 64.0f;
    hb_buffer_t* buffer = hb_buffer_create();

    size_t lineStart = 0;
    // The comparison includes all.size(), so text ending in a newline gets an empty last line:
    // "a\n" makes two lines and twice the line height.
    while (lineStart <= all.size()) {
        size_t lineEnd = lineStart;
        while (lineEnd < all.size() && all[lineEnd].codePoint != '\n') ++lineEnd;
        const std::vector<Character> line(all.begin() + long(lineStart),
                                          all.begin() + long(lineEnd));
        bool rightToLeft = false;
        const std::vector<Classified> classes = classify(line, rightToLeft);

        std::vector<Run> runs;
        for (size_t i = 0; i < line.size(); ++i) {
            if (runs.empty() || runs.back().script != classes[i].script ||
                runs.back().direction != classes[i].direction) {
                runs.push_back({i, i + 1, classes[i].script, classes[i].direction});
            } else {
                runs.back().end = i + 1;
            }
        }
        for (Run& r : runs) r.face = faceForRun(line, r, primary, pixelSize);
        orderRuns(runs, rightToLeft);

        Line placed;
        for (const Run& r : runs) {
            hb_buffer_clear_contents(buffer);
            const uint32_t from = line[r.first].byteOffset;
            const uint32_t to = line[r.end - 1].byteOffset + line[r.end - 1].byteLength;
            // HarfBuzz gets the whole text with the run as a range inside it. It can then see the
            // neighbouring characters, which Arabic joining needs, and the cluster values come
            // back as byte offsets into the full string.
            hb_buffer_add_utf8(buffer, utf8.data(), int(utf8.size()), from, int(to - from));
            hb_buffer_set_direction(
                buffer, r.direction == Direction::Right ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_set_script(buffer, r.script);
            hb_buffer_set_language(buffer, languageFor(r.script));
            hb_shape(r.face->hb, buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned g = 0; g < count; ++g) {
                // x is the pen position within the line and y is relative to the baseline, both
                // until the final loop adds the line's place. HarfBuzz offsets point up, so y is
                // negated.
                placed.glyphs.push_back({r.face, info[g].codepoint, info[g].cluster,
                                         placed.width + pos[g].x_offset / 64.0f,
                                         -pos[g].y_offset / 64.0f});
                placed.width += pos[g].x_advance / 64.0f;
            }
            // Metrics only grow, so one tall fallback face on one line raises the line height of
            // the whole text.
            if (r.face != primary) {
                ascender = std::max(ascender, r.face->ft->size->metrics.ascender / 64.0f);
                descender = std::max(descender, -r.face->ft->size->metrics.descender / 64.0f);
            }
        }
        lines.push_back(std::move(placed));
        lineStart = lineEnd + 1;
    }
    hb_buffer_destroy(buffer);

    // A whole-pixel line height keeps the lines evenly spaced: ascender 14.3 and descender 4.2
    // give 19, so the baselines of two lines fall at 14 and 33.
    const float lineHeight = std::ceil(ascender + descender);
    for (const Line& l : lines) layout.width = std::max(layout.width, l.width);
    layout.width = std::ceil(layout.width);
    layout.height = lineHeight * float(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const float left = std::round((layout.width - lines[i].width) / 2);
        const float baseline = std::round(ascender) + lineHeight * float(i);
        for (PlacedGlyph g : lines[i].glyphs) {
            g.x += left;
            g.y += baseline;
            layout.glyphs.push_back(g);
        }
    }
    return layout;
}

Image rasterizeText(const TextLayout& layout, float pixelSize) {
    Image image;
    const int width = int(layout.width), height = int(layout.height);
    if (width <= 0 || height <= 0) return image;
    std::vector<uint8_t> coverage(size_t(width) * height, 0);
    FontFace* current = nullptr;
    for (const PlacedGlyph& g : layout.glyphs) {
        // The face may have been set to another size since the layout was made, so its size is set
        // again whenever the face changes.
        if (g.face != current) {
            current = g.face;
            current->setPixelSize(pixelSize);
        }
        FT_Face ft = current->ft;
        if (FT_Load_Glyph(ft, g.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
        // Glyphs without an outline are left out, as the shift below works on outlines only.
        if (ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
        // Sub-pixel pen positions are kept by shifting the outline before it is rendered.
        const float baseX = std::floor(g.x), baseY = std::floor(g.y);
        // At x 10.25 and y 20.5 the outline moves by 16 and -32 units of 1/64 pixel, and the
        // bitmap is then placed from the whole pixel (10, 20). The y shift is negated because
        // outlines have y up.
        FT_Outline_Translate(&ft->glyph->outline, FT_Pos(std::lround((g.x - baseX) * 64)),
                             -FT_Pos(std::lround((g.y - baseY) * 64)));
        if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
        const FT_Bitmap& bitmap = ft->glyph->bitmap;
        const int left = int(baseX) + ft->glyph->bitmap_left;
        // bitmap_top counts pixels from the baseline up to the first row, so it is subtracted in
        // an image whose rows run down.
        const int top = int(baseY) - ft->glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = top + int(row);
            // Ink may reach outside the box, which is measured from advances and face metrics;
            // such pixels are dropped here and in the column test below.
            if (y < 0 || y >= height) continue;
            const uint8_t* src = bitmap.buffer + long(row) * bitmap.pitch;
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = left + int(col);
                if (x < 0 || x >= width) continue;
                uint8_t& dst = coverage[size_t(y) * width + x];
                // Taking the larger value keeps the faint edge of one glyph from erasing the solid
                // part of an overlapping neighbour.
                dst = std::max(dst, src[col]);
            }
        }
    }
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * height * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        uint8_t* p = &image.pixels[i * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = coverage[i];
    }
    return image;
}

}  // namespace engine::render
