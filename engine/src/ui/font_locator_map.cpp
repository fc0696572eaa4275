/*
 * Answers font requests from a text table, parsed once in the constructor into one map for names
 * and one for scripts. Lookups are exact, including case, and a hit is a resource file with face
 * index 0.
 */
#include <map>
#include <sstream>

#include "ui/font_locator.h"

namespace engine::render {
namespace {

class MapLocator : public FontLocator {
public:
    explicit MapLocator(const std::string& text) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '#') continue;
            // The name may hold spaces ("Noto Sans"): the kind is the first word, the file
            // the last.
            const auto kindEnd = line.find(' ');
            const auto fileStart = line.rfind(' ');
            // Equal positions mean a single space, so the key or the file is absent and the line
            // is skipped. "name Noto Sans a.ttf" gives the key "Noto Sans" and the file "a.ttf"; a
            // file name therefore cannot hold spaces.
            if (kindEnd == std::string::npos || fileStart == kindEnd) continue;
            const std::string kind = line.substr(0, kindEnd);
            const std::string key = line.substr(kindEnd + 1, fileStart - kindEnd - 1);
            const std::string file = line.substr(fileStart + 1);
            // A later line for the same key wins, and other kinds are ignored.
            if (kind == "name") names_[key] = file;
            if (kind == "script") scripts_[key] = file;
        }
    }

    std::optional<FontMatch> byName(const std::string& name) override {
        return found(names_, name);
    }

    // The code points play no part: a script has one file.
    std::optional<FontMatch> forScript(hb_script_t script, const std::vector<uint32_t>&) override {
        char tag[5] = {};
        hb_tag_to_string(hb_script_to_iso15924_tag(script), tag);
        return found(scripts_, tag);
    }

private:
    static std::optional<FontMatch> found(const std::map<std::string, std::string>& table,
                                          const std::string& key) {
        const auto it = table.find(key);
        if (it == table.end()) return std::nullopt;
        FontMatch match;
        match.file = it->second;
        match.resource = true;
        return match;
    }

    std::map<std::string, std::string> names_, scripts_;
};

}  // namespace

std::unique_ptr<FontLocator> makeMapLocator(const std::string& mapText) {
    return std::make_unique<MapLocator>(mapText);
}

}  // namespace engine::render
