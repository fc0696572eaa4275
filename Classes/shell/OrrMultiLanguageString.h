// The eleven game languages, the device-language index, and localized text lookup.
#pragma once

#include <string>

inline constexpr int kGameLanguageCount = 11;
inline constexpr int kEnglish = 10;

// Position of a two-letter code in the device-language list (0-54); unknown codes give 13.
int deviceLanguageIndex(const std::string& code);
int deviceLanguageIndex();  // of the device's current language
// Game language (0-10) for a device-language index; anything unlisted is English.
int gameLanguageForDeviceIndex(int deviceIndex);

// Text for key in LanguageID's language from "MultiLanguage.plist". A missing key gives the
// key; a language the entry lacks gives the English entry, or the key when there is none.
std::string OrrMultiLanguageString(const std::string& key);
