// XML property lists: dictionaries, arrays, strings, numbers, booleans and data.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class PlistValue {
public:
    using Array = std::vector<PlistValue>;
    using Dictionary = std::map<std::string, PlistValue>;

    PlistValue() = default;
    explicit PlistValue(std::string s) : value_(std::move(s)) {}
    explicit PlistValue(double n) : value_(n) {}
    explicit PlistValue(bool b) : value_(b) {}
    explicit PlistValue(Array a) : value_(std::make_shared<Array>(std::move(a))) {}
    explicit PlistValue(Dictionary d) : value_(std::make_shared<Dictionary>(std::move(d))) {}

    // Kinds
    bool isString() const { return std::holds_alternative<std::string>(value_); }
    bool isNumber() const { return std::holds_alternative<double>(value_); }
    bool isArray() const { return std::holds_alternative<std::shared_ptr<Array>>(value_); }
    bool isDictionary() const {
        return std::holds_alternative<std::shared_ptr<Dictionary>>(value_);
    }

    // Reading (a wrong kind gives the empty value of the asked kind)
    const std::string& asString() const;  // <string> and <data> (base64 text as written)
    double asNumber(
        double fallback = 0) const;  // <real>, <integer>, <true/>, <false/>, numeric text
    const Array& asArray() const;
    const Dictionary& asDictionary() const;
    const PlistValue* find(const std::string& key) const;  // in a dictionary; null if absent

private:
    std::variant<std::monostate, std::string, double, bool, std::shared_ptr<Array>,
                 std::shared_ptr<Dictionary>>
        value_;
};

// Parses a plist document; nullopt-like empty value (not a dictionary) on bad input.
PlistValue parsePlist(const std::vector<uint8_t>& bytes, const std::string& nameForLog);
PlistValue loadPlistResource(const std::string& name);  // through Files; logged once on failure

}  // namespace engine
