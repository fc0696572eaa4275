// Reads the line-based text atlas: "page <picture>" and "region <name> <x> <y> <w> <h>".
#include <charconv>
#include <set>

#include "engine/log.h"
#include "skeleton/skeleton_data.h"

namespace engine::skeleton {

namespace {

constexpr size_t kMaxFileBytes = 1u << 20;
constexpr size_t kMaxRegions = 4096;
// Bounds each number of a region and also its right and bottom edges.
constexpr int kMaxSide = 16384;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Resource names stay under the resource root.
bool isSafeRelativeName(std::string_view name) {
    // Backslashes are refused outright, so '/' is the one separator the loop below has to split
    // on.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    // Compares whole parts: "a/../b" is refused at its second part, while "..a" passes. The <=
    // still visits the empty part after a trailing slash, and stepping past the last part makes
    // start exceed the size, which ends the loop.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

struct Token {
    size_t begin, end;
};

// Gives offsets into the line instead of the words themselves, so the caller can cut out a stretch
// that covers several words with the blanks between them.
std::vector<Token> tokens(std::string_view line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i == line.size()) break;
        size_t begin = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        out.push_back({begin, i});
    }
    return out;
}

// from_chars stops at the first character that doesn't fit, so the end test is what refuses
// "12px". It also takes no leading blank or plus sign.
bool parseSide(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0 && out <= kMaxSide;
}

}  // namespace

// The pointer refers into regions and is valid only until that vector changes or goes away.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const AtlasRegion& r : regions) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

// Reads line by line, with each region belonging to the latest page line above it. The first bad
// line refuses the whole file, so a caller doesn't get a partial atlas.
std::optional<Atlas> readAtlas(std::span<const uint8_t> bytes, const std::string& fileName) {
    size_t lineNumber = 0;
    auto refuse = [&](const char* why) -> std::optional<Atlas> {
        // Still zero when the size check refuses, before any line has been read.
        if (lineNumber > 0) {
            log(kEngineTag, "atlas %s: line %zu: %s", fileName.c_str(), lineNumber, why);
        } else {
            log(kEngineTag, "atlas %s: %s", fileName.c_str(), why);
        }
        return std::nullopt;
    };
    if (bytes.size() > kMaxFileBytes) return refuse("file is too large");

    Atlas atlas;
    std::set<std::string, std::less<>> names;
    std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (!rest.empty()) {
        ++lineNumber;
        size_t newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        // The last line may lack a newline; the whole rest is then consumed.
        rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
        // Must come before the control character check, which would otherwise refuse every line of
        // a file with CRLF endings.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        for (char c : line) {
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                return refuse("control character");
            }
        }
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;

        // The line is trimmed and not empty here, so t[0] exists.
        std::vector<Token> t = tokens(line);
        std::string_view keyword = line.substr(t[0].begin, t[0].end - t[0].begin);
        if (keyword == "page") {
            std::string_view picture = trim(line.substr(t[0].end));
            if (!isSafeRelativeName(picture)) return refuse("page needs a relative picture name");
            atlas.pages.emplace_back(picture);
        } else if (keyword == "region") {
            if (atlas.pages.empty()) return refuse("region before any page");
            if (t.size() < 6) return refuse("region needs a name, x, y, width and height");
            if (atlas.regions.size() == kMaxRegions) return refuse("too many regions");
            size_t n = t.size();
            AtlasRegion region;
            // The four numbers are counted from the end, which lets a name contain blanks. In
            // "region big tree 0 0 64 32" n is 7, so the name runs from t[1] to t[2] and the
            // numbers are t[3] to t[6].
            region.name = line.substr(t[1].begin, t[n - 5].end - t[1].begin);
            region.page = int(atlas.pages.size()) - 1;
            int* fields[] = {&region.x, &region.y, &region.width, &region.height};
            for (size_t i = 0; i < 4; ++i) {
                const Token& f = t[n - 4 + i];
                if (!parseSide(line.substr(f.begin, f.end - f.begin), *fields[i])) {
                    return refuse("region numbers must be whole numbers from 0 to 16384");
                }
            }
            // Each value is at most 16384, so the sums can't overflow an int. With x 16000, a
            // width of 384 still fits and 385 doesn't.
            if (region.width == 0 || region.height == 0 || region.x + region.width > kMaxSide ||
                region.y + region.height > kMaxSide) {
                return refuse("region is empty or too large");
            }
            if (!names.insert(region.name).second) return refuse("duplicate region name");
            atlas.regions.push_back(std::move(region));
        } else {
            return refuse("expected 'page' or 'region'");
        }
    }
    return atlas;
}

}  // namespace engine::skeleton
