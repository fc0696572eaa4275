// The generated resource set: every name of assets/manifest.txt exists in the resource
// directory and is valid of its kind, and the game names nothing the manifest lacks.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kResources = MOONBLOOM_RESOURCE_DIR;

// Keeps the file's order and duplicates, which the sorting test needs to see. A manifest that
// cannot be opened gives an empty list.
std::vector<std::string> manifest() {
    std::ifstream in(MOONBLOOM_MANIFEST);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

std::set<std::string> manifestSet() {
    const std::vector<std::string> names = manifest();
    return {names.begin(), names.end()};
}

// Binary mode keeps the bytes unchanged, as the MP3 offsets require. An unreadable file gives an
// empty string, which the MP3, JSON and atlas checks each report as an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Takes what follows the last dot, so "a.b.png" gives "png". Case is kept and a name without a dot
// gives "", so neither "PNG" nor a bare name finds a check in the table below.
std::string extensionOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

// Checks return an empty string when the file is fine, else what is wrong with it.

struct PngInfo {
    // The sizes are meaningful only while this is empty.
    std::string error;
    unsigned width = 0, height = 0;
};

// Decodes all the pixels rather than just the header, so a picture that is cut off or damaged
// further in is found too.
PngInfo decodePng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {image.message};
    image.format = PNG_FORMAT_RGBA;
    // The buffer size follows from the format set above: RGBA takes 4 bytes a pixel, so a 10 x 20
    // picture needs 800.
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {image.message};
    if (image.width == 0 || image.height == 0) return {"empty picture"};
    return {"", image.width, image.height};
}

std::string checkPng(const fs::path& path) {
    return decodePng(path).error;
}

// MPEG audio layer III frame at `at`: its length in bytes, or 0 when no valid header is there.
size_t mp3FrameLength(const std::string& data, size_t at) {
    if (at + 4 > data.size()) return 0;
    // Plain char may be signed, in which case 0xff would read as -1 and never match the sync byte.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(data[at + i]); };
    // A frame starts with eleven set bits: the whole first byte and the top three of the second.
    if (b(0) != 0xff || (b(1) & 0xe0) != 0xe0) return 0;
    const int version = (b(1) >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (b(1) >> 1) & 3;    // 1: layer III
    const int bitrateIndex = b(2) >> 4, rateIndex = (b(2) >> 2) & 3, padding = (b(2) >> 1) & 1;
    // Refuses reserved values, other layers and the free bitrate (index 0), from which no length
    // can be computed. It also keeps the table lookups in range: bitrate index 1 to 14, rate index
    // 0 to 2.
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    static const int kBitrateV1[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                     112, 128, 160, 192, 224, 256, 320};
    static const int kBitrateV2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    // Rows are indexed by the version bits: 0 is MPEG-2.5, 2 is MPEG-2. The zero row stands for
    // the reserved version 1, already refused, so the division never meets it.
    static const int kRate[3][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}};
    const bool mpeg1 = version == 3;
    const int kbps = mpeg1 ? kBitrateV1[bitrateIndex] : kBitrateV2[bitrateIndex];
    const int rate = mpeg1 ? (rateIndex == 0   ? 44100
                              : rateIndex == 1 ? 48000
                                               : 32000)
                           : kRate[version][rateIndex];
    // An MPEG-1 frame holds 1152 samples, hence 144 bytes per bit-per-sample, times 1000 for kbps;
    // the lower versions hold half. At 128 kbps and 44100 Hz, 18432000 / 44100 gives 417 bytes, or
    // 418 with padding.
    return size_t(mpeg1 ? 144000 : 72000) * size_t(kbps) / size_t(rate) + size_t(padding);
}

std::string checkMp3(const fs::path& path) {
    const std::string data = readFile(path);
    size_t at = 0;
    // An ID3v2 tag may precede the audio and has to be skipped: 10 header bytes plus a size stored
    // as four 7-bit groups. Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the first frame is
    // expected at 267. A size beyond the file's end is caught by mp3FrameLength's range check.
    if (data.compare(0, 3, "ID3") == 0 && data.size() >= 10) {
        const auto s = [&](size_t i) { return size_t(static_cast<unsigned char>(data[i]) & 0x7f); };
        at = 10 + (s(6) << 21 | s(7) << 14 | s(8) << 7 | s(9));
    }
    const size_t first = mp3FrameLength(data, at);
    if (first == 0) return "no MPEG layer III frame header";
    // One header may be a chance match of bits; a second one exactly at the computed distance
    // confirms it. A file of a single frame therefore fails.
    if (mp3FrameLength(data, at + first) == 0) return "the first frame is not followed by another";
    return "";
}

// A property list as key -> value element of its top dictionary.
std::map<std::string, pugi::xml_node> plistDict(const pugi::xml_document& doc) {
    // The nodes are handles into doc, so the document must outlive this map. When a key repeats,
    // the later value wins.
    std::map<std::string, pugi::xml_node> entries;
    const pugi::xml_node dict = doc.child("plist").child("dict");
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
        entries[key.text().get()] = key.next_sibling();
    return entries;
}

std::string checkPlist(const fs::path& path) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) return parsed.description();
    if (plistDict(doc).empty()) return "no <plist><dict> with entries";
    return "";
}

std::string checkJson(const fs::path& path) {
    // The last argument turns exceptions off: broken text gives a discarded value, so the check
    // can return a message instead of throwing.
    const nlohmann::json json = nlohmann::json::parse(readFile(path), nullptr, false);
    if (json.is_discarded()) return "not JSON";
    if (!json.is_object()) return "not a JSON object";
    return "";
}

struct Region {
    std::string page;
    int x = 0, y = 0, w = 0, h = 0;
};

// "page NAME" / "region NAME X Y W H"; the region name may hold spaces.
std::map<std::string, Region> readAtlas(const fs::path& path, std::string* error) {
    std::map<std::string, Region> regions;
    std::istringstream in(readFile(path));
    std::string page;
    // The name group is greedy but must leave four numbers at the end: "region hair back 1 2 30
    // 40" names "hair back". The whole line has to match, so a negative number or a trailing space
    // makes it bad.
    const std::regex regionLine(R"(region (.+) (\d+) (\d+) (\d+) (\d+))");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (line.empty() || line[0] == '#') continue;
        // A page line holds for the regions after it until the next one; a region before the first
        // page line is an error.
        if (line.rfind("page ", 0) == 0) {
            page = line.substr(5);
        } else if (std::regex_match(line, m, regionLine) && !page.empty()) {
            regions[m[1]] = {page, std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                             std::stoi(m[5])};
        } else {
            *error = "bad atlas line: " + line;
            // The first bad line ends the reading and drops the regions read so far. On success
            // the error is left untouched, so callers pass in an empty string.
            return {};
        }
    }
    if (regions.empty()) *error = "no regions";
    return regions;
}

std::string checkAtlas(const fs::path& path) {
    std::string error;
    readAtlas(path, &error);
    return error;
}

// An extension without an entry here fails the manifest test, so a new kind of resource needs a
// check of its own.
const std::map<std::string, std::function<std::string(const fs::path&)>> kCheckByExtension = {
    {"png", checkPng},   {"mp3", checkMp3},     {"plist", checkPlist},
    {"json", checkJson}, {"atlas", checkAtlas},
};

TEST(ResourceSet, ManifestIsSortedWithoutDuplicates) {
    const std::vector<std::string> names = manifest();
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Looking at neighbours finds every duplicate only because the list is sorted.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

// Failures here do not stop the loop, so one run reports every bad file, each with its name from
// the trace.
TEST(ResourceSet, EveryManifestEntryExistsAndIsValidOfItsKind) {
    for (const std::string& name : manifest()) {
        SCOPED_TRACE(name);
        const fs::path path = kResources / name;
        const auto check = kCheckByExtension.find(extensionOf(name));
        if (!fs::is_regular_file(path))
            ADD_FAILURE() << "missing from " << kResources;
        else if (check == kCheckByExtension.end())
            ADD_FAILURE() << "no check for this kind of file";
        else
            EXPECT_EQ(check->second(path), "");
    }
}

TEST(ResourceSet, ParticleListsNameTheirTexturesAndAKnownEmitter) {
    const std::set<std::string> names = manifestSet();
    int lists = 0;
    for (const std::string& name : names) {
        // MultiLanguage.plist is the string table, not a particle list; every other plist in the
        // manifest is taken for one.
        if (extensionOf(name) != "plist" || name == "MultiLanguage.plist") continue;
        SCOPED_TRACE(name);
        ++lists;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kResources / name).c_str()));
        const auto entries = plistDict(doc);
        for (const char* key :
             {"maxParticles", "duration", "emitterType", "particleLifespan", "startParticleSize",
              "blendFuncSource", "blendFuncDestination", "textureFileName"})
            EXPECT_TRUE(entries.count(key)) << "no " << key;
        // A missing key has been reported above without stopping the test; the guard keeps at()
        // from throwing on it.
        if (entries.count("textureFileName")) {
            EXPECT_TRUE(names.count(entries.at("textureFileName").text().get()));
        }
        if (entries.count("maxParticles") && entries.count("emitterType")) {
            EXPECT_GT(entries.at("maxParticles").text().as_int(), 0);
            // The default of -1 makes an element without text fail; the usual default of 0 would
            // pass as a valid emitter type.
            const int emitter = entries.at("emitterType").text().as_int(-1);
            EXPECT_TRUE(emitter == 0 || emitter == 1) << "emitterType " << emitter;
        }
    }
    // Without a lower bound the test would pass if the filter matched no file at all.
    EXPECT_GE(lists, 6);
}

TEST(ResourceSet, TitleGirlSkeletonHasItsAnimationsAndRegionsOnItsPage) {
    const nlohmann::json skeleton = nlohmann::json::parse(readFile(kResources / "girl_1.json"));
    for (const char* animation : {"Idle", "Lipsing", "without_lipsing"})
        EXPECT_TRUE(skeleton["animations"].contains(animation)) << animation;
    // Idle breathes (bones) and blinks (an attachment switch); Lipsing moves the mouth.
    EXPECT_FALSE(skeleton["animations"]["Idle"]["bones"].empty());
    EXPECT_FALSE(skeleton["animations"]["Idle"]["slots"].empty());
    EXPECT_FALSE(skeleton["animations"]["Lipsing"]["slots"].empty());

    std::string error;
    const std::map<std::string, Region> regions = readAtlas(kResources / "girl_1.atlas", &error);
    ASSERT_EQ(error, "");
    std::map<std::string, PngInfo> pages;
    for (const auto& [name, region] : regions) {
        SCOPED_TRACE(name);
        // Regions share pages, so each page is decoded once, when its first region comes up.
        if (!pages.count(region.page)) pages[region.page] = decodePng(kResources / region.page);
        const PngInfo& page = pages[region.page];
        ASSERT_EQ(page.error, "") << region.page;
        EXPECT_GE(region.x, 0);
        EXPECT_GE(region.y, 0);
        // The right and bottom edges may touch the page's border: x 100 with w 28 just fits a page
        // 128 wide.
        EXPECT_LE(unsigned(region.x + region.w), page.width);
        EXPECT_LE(unsigned(region.y + region.h), page.height);
    }
    for (const nlohmann::json& slot : skeleton["slots"]) {
        for (const auto& [name, attachment] : slot["attachments"].items()) {
            SCOPED_TRACE(name);
            // An attachment that names no region uses the region of its own name.
            const std::string regionName = attachment.value("region", name);
            ASSERT_TRUE(regions.count(regionName));
            // Drawn at the page's own size, so the parts stay crisp.
            EXPECT_EQ(attachment["width"].get<double>(), regions.at(regionName).w);
            EXPECT_EQ(attachment["height"].get<double>(), regions.at(regionName).h);
        }
    }
}

// Decodes UTF-8 and tells whether any code point lies in [lo, hi].
bool hasCodePointIn(const std::string& utf8, char32_t lo, char32_t hi) {
    // Steps from one lead byte to the next; the text is taken to be well-formed UTF-8.
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        const int extra = c < 0x80 ? 0 : c < 0xe0 ? 1 : c < 0xf0 ? 2 : 3;
        // The mask strips the length marker from the lead byte, and each following byte adds six
        // bits. For D0 B9, D0 & 1f is 10 hex; shifted by six and joined with 39 it gives 0439,
        // inside the Cyrillic range 0400 to 04ff. The bound in the loop stops a sequence cut off
        // by the end of the text.
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = cp << 6 | (utf8[i + k] & 0x3f);
        if (cp >= lo && cp <= hi) return true;
        i += extra + 1;
    }
    return false;
}

TEST(ResourceSet, StringTableHasElevenLanguagesPerKeyInGameOrder) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kResources / "MultiLanguage.plist").c_str()));
    const auto entries = plistDict(doc);
    struct Script {
        int language;
        char32_t lo, hi;
    };
    // Index in the language order, then a Unicode range typical of its script: Han, Cyrillic,
    // Hangul, kana, Arabic, Devanagari. One character in the range is enough. Index 6 is tested
    // for kana because Han characters would not tell Japanese from Chinese.
    const Script scripts[] = {{0, 0x4e00, 0x9fff}, {4, 0x0400, 0x04ff}, {5, 0xac00, 0xd7af},
                              {6, 0x3040, 0x30ff}, {8, 0x0600, 0x06ff}, {9, 0x0900, 0x097f}};
    for (const char* key :
         {"Find these items!", "you have 3 hints and", "15 clicks!", "Great Job", "TRY AGAIN!"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(entries.count(key));
        std::vector<std::string> texts;
        for (pugi::xml_node s : entries.at(key).children("string")) texts.push_back(s.text().get());
        // Stops the test here, as the indices up to 10 below rely on the count.
        ASSERT_EQ(texts.size(), 11u);
        for (const std::string& text : texts) EXPECT_FALSE(text.empty());
        EXPECT_EQ(texts[10], key);  // English last
        for (const Script& script : scripts)
            EXPECT_TRUE(hasCodePointIn(texts[script.language], script.lo, script.hi))
                << "language " << script.language << ": " << texts[script.language];
        // Latin script cannot be told from English by its range, so these texts need only differ
        // from the English one.
        for (int latin : {1, 2, 3, 7}) EXPECT_NE(texts[latin], texts[10]) << "language " << latin;
    }
}

// Names the game writes literally (not "%d" patterns) must be resources of the set, except
// the pictures the game itself writes into its writable directory.
TEST(ResourceSet, EveryResourceTheGameNamesIsInTheManifest) {
    const std::set<std::string> names = manifestSet();
    const std::set<std::string> writtenByTheGame = {"Image_Save.png", "Image_Save1.png",
                                                    "Image_SaveMask.png", "Image_Cake.png"};
    // A whole name starts with a letter or digit; the tail of a built name ("...).png") does not.
    const std::regex literal(R"re("([A-Za-z0-9][^"%\\]*\.(png|plist|mp3|json|atlas))")re");
    // Counts the names really looked up, leaving out those the game writes itself. Zero at the end
    // would mean that the directory or the pattern matched nothing and the test had proved
    // nothing.
    int seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(MOONBLOOM_GAME_SOURCES)) {
        if (!entry.is_regular_file()) continue;
        const std::string source = readFile(entry.path());
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
            // Group 1 is the name without its quotes.
            const std::string name = (*it)[1];
            if (writtenByTheGame.count(name)) continue;
            ++seen;
            EXPECT_TRUE(names.count(name)) << name << " in " << entry.path().filename();
        }
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
