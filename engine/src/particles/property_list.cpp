/*
 * Reads XML property lists into a tree of PlistValue and gives typed access to it.
 * loadPlistResource() fetches the bytes, parsePlist() has pugixml parse them and parseNode()
 * converts the elements recursively. One element it cannot accept refuses the whole list, which is
 * logged and returned as a default PlistValue. The accessors answer a mismatched type with an
 * empty object or a fallback, so lookups need no type checks first.
 */
#include "engine/property_list.h"

#include <cstdlib>
#include <pugixml.hpp>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {

namespace {

// Accessors return references, so their empty answers must outlive the call.
const std::string kEmptyString;
const PlistValue::Array kEmptyArray;
const PlistValue::Dictionary kEmptyDictionary;

// Deep documents are refused rather than recursed into.
constexpr int kMaxDepth = 64;

bool parseNode(const pugi::xml_node& node, int depth, PlistValue& out) {
    if (depth > kMaxDepth) return false;
    const std::string kind = node.name();
    if (kind == "string" || kind == "data" || kind == "date") {
        // Data and dates stay as text; decoding is the caller's affair.
        out = PlistValue(std::string(node.child_value()));
    } else if (kind == "real" || kind == "integer") {
        // Text that is not a number reads as 0.
        out = PlistValue(std::strtod(node.child_value(), nullptr));
    } else if (kind == "true" || kind == "false") {
        out = PlistValue(kind == "true");
    } else if (kind == "array") {
        PlistValue::Array items;
        for (pugi::xml_node child : node.children()) {
            // Comments and stray text between elements are not values.
            if (child.type() != pugi::node_element) continue;
            PlistValue item;
            if (!parseNode(child, depth + 1, item)) return false;
            items.push_back(std::move(item));
        }
        out = PlistValue(std::move(items));
    } else if (kind == "dict") {
        PlistValue::Dictionary entries;
        std::string key;
        // A flag rather than a test for an empty key, because an empty key is allowed.
        bool haveKey = false;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string(child.name()) == "key") {
                key = child.child_value();
                haveKey = true;
                continue;
            }
            if (!haveKey) return false;
            PlistValue value;
            if (!parseNode(child, depth + 1, value)) return false;
            // A repeated key keeps its last value.
            entries[key] = std::move(value);
            haveKey = false;
        }
        out = PlistValue(std::move(entries));
    } else {
        return false;
    }
    return true;
}

}  // namespace

const std::string& PlistValue::asString() const {
    if (auto s = std::get_if<std::string>(&value_)) return *s;
    return kEmptyString;
}

double PlistValue::asNumber(double fallback) const {
    if (auto n = std::get_if<double>(&value_)) return *n;
    if (auto b = std::get_if<bool>(&value_)) return *b ? 1 : 0;
    if (auto s = std::get_if<std::string>(&value_)) {
        char* end = nullptr;
        // Text counts by its leading number: "12px" gives 12, while "abc" leaves end at the start
        // and gives the fallback.
        const double n = std::strtod(s->c_str(), &end);
        if (end != s->c_str()) return n;
    }
    return fallback;
}

const PlistValue::Array& PlistValue::asArray() const {
    if (auto a = std::get_if<std::shared_ptr<Array>>(&value_)) return **a;
    return kEmptyArray;
}

const PlistValue::Dictionary& PlistValue::asDictionary() const {
    if (auto d = std::get_if<std::shared_ptr<Dictionary>>(&value_)) return **d;
    return kEmptyDictionary;
}

const PlistValue* PlistValue::find(const std::string& key) const {
    const Dictionary& d = asDictionary();
    auto it = d.find(key);
    // Points into this value's dictionary; a value of another type ends here as null.
    return it == d.end() ? nullptr : &it->second;
}

PlistValue parsePlist(const std::vector<uint8_t>& bytes, const std::string& nameForLog) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    PlistValue root;
    // Runs before the parse result is checked, which pugixml's null handles allow.
    pugi::xml_node top = doc.child("plist").find_child(
        [](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!parsed || !top || !parseNode(top, 0, root)) {
        log(kEngineTag, "cannot read property list %s", nameForLog.c_str());
        return {};
    }
    return root;
}

PlistValue loadPlistResource(const std::string& name) {
    auto bytes = Files::instance().readResource(name);
    if (!bytes) {
        log(kEngineTag, "missing property list %s", name.c_str());
        return {};
    }
    return parsePlist(*bytes, name);
}

}  // namespace engine
