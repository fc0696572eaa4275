// web_pack RESOURCES OUT: the resource set as the web page loads it. Writes OUT/resources/
// (the files, and the fonts the game's text needs, cut down to its glyphs, with the map
// that names them where there is no fontconfig) and OUT/site/: the same files in two packs,
// first the ones the splash and the title read, in every language and device class, so the
// page can show them before the rest arrives; resources.json, the packs' index; the icons.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/font_faces.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/property_list.h"
#include "engine/settings.h"
#include "engine/texture_cache.h"
#include "native_init.h"
#include "shell/GameState.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The languages of the string table and the device classes the title lays out for: each
// language is run on one surface and each class in one language, since the title picks its
// pictures by the one and by the other apart.
const char* const kLanguages[] = {"zh", "fr", "de", "es", "ru", "ko", "ja", "nl", "ar", "hi", "en"};
struct Surface {
    int width, height;
};
const Surface kSurfaces[] = {{1024, 768}, {960, 640}, {1136, 640}, {768, 1024}, {640, 1136}};
constexpr int kBootFrames = 4 * 60;  // the splash, then the title once its buttons are in
constexpr const char* kGameFont = "Arial";
constexpr const char* kStrings = "MultiLanguage.plist";
constexpr const char* kIconPicture = "play_button.png";

class QuietLog : public engine::LogSink {
public:
    void write(std::string_view, std::string_view) override {}
};

// Every resource the first screens read, in every language and on every device class.
std::set<std::string> bootFiles(const std::string& resources, const fs::path& scratch) {
    std::set<std::string> names;
    const std::string root = resources + "/";
    engine::Files::instance().setObserver([&](engine::Files::Event event, const std::string& path) {
        if (event == engine::Files::Event::Read && path.rfind(root, 0) == 0)
            names.insert(path.substr(root.size()));
    });
    std::vector<std::pair<Surface, const char*>> runs;
    for (const char* language : kLanguages) runs.emplace_back(kSurfaces[0], language);
    for (const Surface& surface : kSurfaces) runs.emplace_back(surface, "en");
    for (const auto& [surface, language] : runs) {
        {
            fs::remove_all(scratch);
            fs::create_directories(scratch);
            restoreInitialGameState();
            auto audio = std::make_shared<engine::RecordingAudio>();
            engine::Audio::install(audio);
            nativeSetContext(resources, scratch.string(), language);
            nativeInit(surface.width, surface.height);
            for (int frame = 0; frame < kBootFrames; ++frame) nativeRender();
            nativeShutdown();
            engine::TextureCache::instance().removeAllTextures();
            for (const engine::AudioEvent& e : audio->events())
                if (!e.file.empty()) names.insert(e.file);
        }
    }
    engine::Files::instance().setObserver(nullptr);
    engine::Audio::install(nullptr);
    return names;
}

// Every text the game can show: the string table's entries, and the digits and signs a
// counter may add.
std::vector<std::string> gameTexts() {
    std::vector<std::string> texts = {
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
        "abcdefghijklmnopqrstuvwxyz{|}~"};
    const engine::PlistValue strings = engine::loadPlistResource(kStrings);
    for (const auto& [key, entry] : strings.asDictionary()) {
        texts.push_back(key);
        for (const engine::PlistValue& text : entry.asArray()) texts.push_back(text.asString());
    }
    return texts;
}

bool run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One face cut down to the game's glyphs (and the layout rules that shape them), as a
// resource of its own.
bool subsetFace(const engine::FontFile& face, const fs::path& textFile, const fs::path& out) {
    return run({"pyftsubset", face.path, "--font-number=" + std::to_string(face.index),
                "--text-file=" + textFile.string(), "--layout-features=*", "--name-IDs=*",
                "--notdef-outline", "--output-file=" + out.string()});
}

std::string faceResourceName(const engine::FontFile& face) {
    const fs::path file(face.path);
    const std::string kind = file.extension() == ".ttf" ? ".ttf" : ".otf";
    return "fonts/" + file.stem().string() + "-" + std::to_string(face.index) + kind;
}

// Writes the subset faces and the font map; their names join the resource list.
bool packFonts(const fs::path& outResources, const fs::path& scratch,
               std::vector<std::string>& names) {
    const std::vector<std::string> texts = gameTexts();
    const fs::path textFile = scratch / "texts.txt";
    {
        std::ofstream out(textFile);
        for (const std::string& t : texts) out << t << '\n';
    }
    std::ofstream map(outResources / engine::kFontMapFile);
    map << "# The faces the desktop's fontconfig picks for the game's text, cut down to it.\n";
    std::set<std::string> written, lines;
    auto add = [&](const std::string& kind, const std::string& key, const engine::FontFile& face) {
        const std::string name = faceResourceName(face);
        if (written.insert(name).second) {
            if (!subsetFace(face, textFile, outResources / name)) {
                std::cerr << "web_pack: pyftsubset failed on " << face.path << "\n";
                return false;
            }
            names.push_back(name);
        }
        const std::string line = kind + ' ' + key + ' ' + name;
        if (lines.insert(line).second) map << line << '\n';
        return true;
    };
    fs::create_directories(outResources / "fonts");
    for (const char* font : {kGameFont, "sans-serif"}) {
        engine::TextFaces faces;
        if (!engine::facesForText(font, texts, faces)) {
            std::cerr << "web_pack: no face for " << font << "\n";
            return false;
        }
        if (!add("name", font, faces.primary)) return false;
        for (const auto& [script, face] : faces.byScript)
            if (!add("script", script, face)) return false;
    }
    names.push_back(engine::kFontMapFile);
    return bool(map.flush());
}

// The home-screen icon at a size, from the title's play button (bilinear).
bool writeIcon(const fs::path& resources, int size, const fs::path& out) {
    const engine::Image source = engine::Image::loadPngFile((resources / kIconPicture).string());
    if (source.isEmpty()) return false;
    engine::Image icon;
    icon.width = icon.height = size;
    icon.pixels.resize(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float sx =
                std::clamp((x + 0.5f) * source.width / size - 0.5f, 0.0f, float(source.width - 1));
            const float sy = std::clamp((y + 0.5f) * source.height / size - 0.5f, 0.0f,
                                        float(source.height - 1));
            const int x0 = int(sx), y0 = int(sy);
            const int x1 = std::min(x0 + 1, source.width - 1),
                      y1 = std::min(y0 + 1, source.height - 1);
            const float fx = sx - x0, fy = sy - y0;
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) {
                    return float(source.pixels[(size_t(py) * source.width + px) * 4 + c]);
                };
                const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
                const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
                icon.pixels[(size_t(y) * size + x) * 4 + c] =
                    uint8_t(std::lround(top + (bottom - top) * fy));
            }
        }
    }
    return icon.savePngFile(out.string());
}

// The files one after another in OUT/site/FILE; its entry in the index names each one's
// offset and size.
nlohmann::json writePack(const fs::path& resources, const fs::path& site, const std::string& file,
                         const std::vector<std::string>& names) {
    std::ofstream out(site / file, std::ios::binary);
    nlohmann::json files = nlohmann::json::array();
    uintmax_t offset = 0;
    for (const std::string& name : names) {
        const uintmax_t size = fs::file_size(resources / name);
        std::ifstream in(resources / name, std::ios::binary);
        if (size) out << in.rdbuf();
        files.push_back({name, offset, size});
        offset += size;
    }
    if (!out.flush()) return nullptr;
    return {{"file", file}, {"size", offset}, {"files", files}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: web_pack RESOURCES OUT\n";
        return 2;
    }
    const std::string resources = fs::absolute(argv[1]).string();
    const fs::path out = argv[2], outResources = out / "resources";
    const fs::path scratch = out / "scratch";
    engine::LogSink::install(std::make_shared<QuietLog>());

    const std::set<std::string> boot = bootFiles(resources, scratch / "data");
    fs::remove_all(outResources);
    fs::create_directories(outResources);
    std::vector<std::string> first, rest;
    for (const fs::directory_entry& entry : fs::directory_iterator(resources)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        fs::copy_file(entry.path(), outResources / name);
        (boot.count(name) ? first : rest).push_back(name);
    }
    std::sort(first.begin(), first.end());
    std::sort(rest.begin(), rest.end());
    if (!packFonts(outResources, scratch, rest)) return 1;
    fs::remove_all(scratch);

    const fs::path site = out / "site";
    fs::remove_all(site);
    fs::create_directories(site);
    for (int size : {192, 512}) {
        if (!writeIcon(resources, size, site / ("icon-" + std::to_string(size) + ".png"))) {
            std::cerr << "web_pack: cannot make the icon from " << kIconPicture << "\n";
            return 1;
        }
    }

    nlohmann::json packs = nlohmann::json::array();
    for (const auto& [file, names] :
         {std::pair{"first.pack", first}, std::pair{"rest.pack", rest}}) {
        nlohmann::json pack = writePack(outResources, site, file, names);
        if (pack.is_null()) {
            std::cerr << "web_pack: cannot write " << (site / file) << "\n";
            return 1;
        }
        packs.push_back(std::move(pack));
    }
    std::ofstream index(site / "resources.json");
    index << nlohmann::json{{"packs", packs}}.dump() << "\n";
    if (!index.flush()) {
        std::cerr << "web_pack: cannot write " << (site / "resources.json") << "\n";
        return 1;
    }
    std::cout << "web_pack: " << first.size() << " files first, " << rest.size() << " later\n";
    return 0;
}
