/*
 * Turns a device language code into a game language in two steps, code to list position and
 * position to game number, and fetches texts for the current LanguageID. The positions tie the two
 * tables together, so the order of kDeviceLanguages is part of the data.
 */
#include "shell/OrrMultiLanguageString.h"

#include <array>
#include <string_view>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/property_list.h"
#include "shell/GameState.h"

namespace {

constexpr std::array<std::string_view, 55> kDeviceLanguages = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en",
    "eo", "es", "et", "fa", "fi", "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ka",
    "kn", "ko", "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px", "ro", "ru",
    "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh"};

// Position of "en", counted from 0.
constexpr int kEnglishDeviceIndex = 13;

struct DeviceToGame {
    int deviceIndex;
    int gameLanguage;
};
// {19, 1} means that "fr", at position 19, is game language 1. A code inserted into the list
// shifts the positions behind it, and these pairs must follow.
constexpr DeviceToGame kGameLanguages[] = {{54, 0}, {19, 1}, {10, 2}, {15, 3}, {41, 4},
                                           {29, 5}, {26, 6}, {34, 7}, {2, 8},  {21, 9}};

}  // namespace

int deviceLanguageIndex(const std::string& code) {
    for (size_t i = 0; i < kDeviceLanguages.size(); ++i)
        if (kDeviceLanguages[i] == code) return int(i);
    return kEnglishDeviceIndex;
}

int deviceLanguageIndex() {
    return deviceLanguageIndex(engine::Application::instance().currentLanguageCode());
}

int gameLanguageForDeviceIndex(int deviceIndex) {
    for (const DeviceToGame& m : kGameLanguages)
        if (m.deviceIndex == deviceIndex) return m.gameLanguage;
    return kEnglish;
}

std::string OrrMultiLanguageString(const std::string& key) {
    const engine::PlistValue table = engine::loadPlistResource("MultiLanguage.plist");
    const engine::PlistValue* entry = table.find(key);
    if (!entry) {
        engine::log(kLogTag, "String %s", key.c_str());
        return key;
    }
    const engine::PlistValue::Array& texts = entry->asArray();
    int index = LanguageID == 11 ? kEnglish : LanguageID;
    // Numbers outside 0-10 become 10, and so does a language the entry is too short for. With 4
    // texts and LanguageID 6 the index becomes 10, which is past the end too, so the next test
    // returns the key.
    if (index < 0 || index >= kGameLanguageCount || index >= int(texts.size())) index = kEnglish;
    if (index >= int(texts.size())) {
        engine::log(kLogTag, "String %s", key.c_str());
        return key;
    }
    const std::string& text = texts[index].asString();
    engine::log(kLogTag, "String %s", text.c_str());
    engine::log(kLogTag, "LanguageID %d", index);
    return text;
}
