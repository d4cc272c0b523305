// The save's JSON: typed values, version 1, floats in their short decimal form.
#include "platform/common/prefs_json.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ctime>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace platform {

namespace {

using Json = nlohmann::json;
using Values = engine::PrefMap;

} // namespace

// Quoted excerpt of outside text for a message: at most `limit` bytes, control characters escaped.
std::string PrefsExcerpt(std::string_view text, size_t limit) {
    // `limit` counts bytes read, not characters written: an escaped byte uses one of them but
    // prints as four, so a newline becomes \x0a and the result can be longer than `limit`.
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < limit; ++i) {
        // Without the unsigned type, bytes of 0x80 and above could be negative where char is
        // signed, and UTF-8 letters would be escaped as if they were control characters.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += text.size() > limit ? "...\"" : "\"";
    return out;
}

namespace {

// Float as a JSON number. The short decimal form keeps the file readable ("0.1", not
// 0.10000000149011612); the exact value is kept where the short form would not read back.
Json FloatJson(float value) {
    if (!std::isfinite(value)) {
        return engine::FormatFloat(value); // JSON has no number for these
    }
    // The short text is read back as a double, so 0.1f is stored as 0.1. The range test comes
    // before the cast, which is undefined beyond float's range: 3.4028235e38 lies just above the
    // largest float and falls through to the exact value.
    const double shortest = std::strtod(engine::FormatFloat(value).c_str(), nullptr);
    if (std::fabs(shortest) <= std::numeric_limits<float>::max() && static_cast<float>(shortest) == value) {
        return shortest;
    }
    return static_cast<double>(value);
}

// One value as {"int": 5}, {"float": 0.5} or {"string": "x"}.
struct EncodeValue {
    // The member name carries the type, so an int 5 and a float 5 stay distinct in the file and
    // DecodeEntry can choose the matching reader.
    Json operator()(int32_t value) const { return Json{{"int", value}}; }
    Json operator()(float value) const { return Json{{"float", FloatJson(value)}}; }
    Json operator()(const std::string& value) const { return Json{{"string", value}}; }
};

} // namespace

std::string EncodePrefs(const Values& values) {
    // Starting from an explicit object makes an empty map come out as {}. A default Json would be
    // written as null, which DecodePrefs refuses as having no "values" object.
    Json entries = Json::object();
    for (const auto& [key, value] : values) {
        entries[key] = std::visit(EncodeValue{}, value);
    }
    Json root = Json::object();
    root["version"] = kPrefsFormatVersion;
    root["values"] = std::move(entries);
    // Replacing bad UTF-8 keeps the save from failing; the game only writes valid text.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

namespace {

// A number too large for a double (1e309) makes the JSON reader refuse the whole
// text; it is replaced by this mark before a second reading, so only its entry is lost.
constexpr const char* kOutOfRangeMark = "\x01number out of range";

// Recognises the one-member object that MarkOutOfRangeNumbers puts in a number's place, so
// DecodeEntry can name the real reason.
bool IsOutOfRangeMark(const Json& json) {
    return json.is_object() && json.size() == 1 && json.begin().key() == kOutOfRangeMark;
}

// `text` with every number outside a string that overflows a double replaced by the mark;
// false when there is none (then the text was refused for another reason).
bool MarkOutOfRangeNumbers(const std::string& text, std::string& marked) {
    // One pass copies the text and tracks whether it is inside a string, so digits in keys and
    // string values stay as they are. For {"float": 1e309}, the number alone is swapped for a
    // small marker object and the surrounding JSON keeps its shape.
    marked.clear();
    marked.reserve(text.size());
    bool found = false;
    bool inString = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            marked += c;
            // A backslash and the byte after it are copied together. Otherwise the quote in \"
            // would seem to end the string, and the inside and outside of strings would be swapped
            // from there on.
            if (c == '\\' && i + 1 < text.size()) {
                marked += text[i + 1];
                i += 2;
                continue;
            }
            inString = c != '"';
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            marked += c;
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            marked += c;
            ++i;
            continue;
        }
        // The run is gathered loosely, without checking JSON's number grammar. A malformed run
        // that does not overflow, such as 1-2, is copied unchanged and the second parse refuses
        // it.
        size_t end = i + 1;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                     text[end] == 'e' || text[end] == 'E' || text[end] == '+' || text[end] == '-')) {
            ++end;
        }
        const std::string number = text.substr(i, end - i);
        const double value = std::strtod(number.c_str(), nullptr);
        // strtod gives an infinity of either sign on overflow, so -1e309 is marked too. A number
        // too small for a double, such as 1e-400, is not infinite and is copied as it stands.
        if (std::isinf(value)) {
            marked += Json{{kOutOfRangeMark, 0}}.dump();
            found = true;
        } else {
            marked += number;
        }
        i = end;
    }
    return found;
}

// Notes the keys given twice in one object: in the top level and in "values".
class DuplicateKeys {
public:
    // Called by the JSON parser as it reads. `objects` mirrors the objects open at that moment,
    // innermost last, so its size tells the top level (1) from "values" (2) and from the entries
    // inside it (3), whose keys are not checked.
    bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
            objects.push_back({depth == 1 && lastTopKey == "values", {}});
            break;
        case Json::parse_event_t::object_end:
            if (!objects.empty()) {
                objects.pop_back();
            }
            break;
        case Json::parse_event_t::key:
            if (!objects.empty() && (objects.size() == 1 || objects.back().isValues)) {
                const std::string& key = parsed.get_ref<const std::string&>();
                if (objects.size() == 1) {
                    // Remembered because the object_start event does not name the member it
                    // belongs to; the next object at depth 1 is the value of this key.
                    lastTopKey = key;
                }
                // The second insert is reached just for a repeated key and fails once that key has
                // been told, so a key given three times yields one line.
                if (!objects.back().keys.insert(key).second && reported.insert(key).second) {
                    found.push_back(PrefsExcerpt(key) + " is given more than once; the last one is read");
                }
            }
            break;
        default:
            break;
        }
        // Returning false would make the parser drop the value from the result.
        return true;
    }
    std::vector<std::string> found;

private:
    struct Object {
        bool isValues;
        std::set<std::string> keys;
    };
    std::vector<Object> objects;
    std::string lastTopKey;
    std::set<std::string> reported;
};

// The parser stores whole numbers as unsigned when non-negative and signed when negative.
// is_number_integer() is true for both, so the unsigned case must come first: read as int64_t, a
// huge unsigned value could wrap into range. `out` is untouched on failure.
bool DecodeInt(const Json& json, engine::PrefValue& out) {
    if (json.is_number_unsigned()) {
        const uint64_t value = json.get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return false;
        }
        out = static_cast<int32_t>(value);
        return true;
    }
    if (json.is_number_integer()) {
        const int64_t value = json.get<int64_t>();
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        out = static_cast<int32_t>(value);
        return true;
    }
    if (json.is_number_float()) {
        // A hand-edited whole number such as 777.0; the range is checked before converting.
        const double value = json.get<double>();
        // The negated comparison also refuses NaN. 5e3 loads as 5000 and 777.5 is refused; whole
        // numbers too long for 64 bits arrive here as doubles and fail the range test.
        if (!(value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) ||
            value != std::trunc(value)) {
            return false;
        }
        out = static_cast<int32_t>(value);
        return true;
    }
    return false;
}

bool DecodeFloat(const Json& json, engine::PrefValue& out) {
    if (json.is_number()) {
        const double value = json.get<double>();
        // Whole numbers are accepted too, so {"float": 1} loads as 1.0, while 1e39 fits a double
        // but not a float and is refused.
        if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
            return false;
        }
        out = static_cast<float>(value);
        return true;
    }
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        // The spellings FloatJson relies on are matched exactly, because strtof alone would return
        // 0 for arbitrary text.
        if (text == "nan" || text == "inf" || text == "-inf") {
            out = std::strtof(text.c_str(), nullptr);
            return true;
        }
    }
    return false;
}

const char* TypeName(engine::PrefType type) {
    switch (type) {
    case engine::PrefType::Int:
        return "int";
    case engine::PrefType::Float:
        return "float";
    case engine::PrefType::Text:
        return "string";
    }
    return "?";
}

// One entry; empty when it decoded, else why not.
std::string DecodeEntry(const Json& entry, std::optional<engine::PrefType> expected, engine::PrefValue& out) {
    // Refuses a bare value such as 5, and an object with two members, where the intended type
    // would be ambiguous.
    if (!entry.is_object() || entry.size() != 1) {
        return "not one typed value";
    }
    const auto member = entry.begin();
    bool decoded = false;
    if (member.key() == "int") {
        decoded = DecodeInt(member.value(), out);
    } else if (member.key() == "float") {
        decoded = DecodeFloat(member.value(), out);
    } else if (member.key() == "string") {
        decoded = member.value().is_string();
        if (decoded) {
            out = member.value().get<std::string>();
        }
    } else {
        return "unknown type " + PrefsExcerpt(member.key(), 20);
    }
    // Tested before `decoded`, since a marked number also fails to decode and would get the vaguer
    // message below.
    if (IsOutOfRangeMark(member.value())) {
        return "a number beyond the range of any value";
    }
    if (!decoded) {
        return "not a usable " + member.key() + " value";
    }
    // Compares the variant's index with the enum's number, so PrefType must list its types in the
    // order of PrefValue's alternatives. A key without a known type keeps whatever type the file
    // gives it.
    if (expected && out.index() != static_cast<size_t>(*expected)) {
        return std::string("the game reads it as ") + TypeName(*expected);
    }
    return {};
}

} // namespace

// Parses, checks the version, then decodes entry by entry, so one bad entry does not cost the
// others. `result` is added to, not cleared: pass a fresh one. `error` is set just for
// Unparseable.
PrefsDecodeStatus DecodePrefs(const std::string& text, const engine::PrefsStore& schema, DecodedPrefs& result,
                              std::string& error) {
    using DecodeStatus = PrefsDecodeStatus;
    Json root;
    DuplicateKeys duplicates;
    try {
        // The parser takes its callback by value; without std::ref a copy would collect the
        // duplicates and `duplicates.found` would stay empty here.
        root = Json::parse(text, std::ref(duplicates));
    } catch (const Json::exception& exception) {
        std::string marked;
        bool reparsed = false;
        // 406 is the JSON library's id for a number overflow; other errors are not retried.
        if (exception.id == 406 && MarkOutOfRangeNumbers(text, marked)) {
            // The first parse stopped midway, leaving open objects and keys already seen. Kept,
            // they would make keys before the bad number look duplicated in the second parse.
            duplicates = DuplicateKeys();
            try {
                root = Json::parse(marked, std::ref(duplicates));
                reparsed = true;
            } catch (const Json::exception&) {
            }
        }
        if (!reparsed) {
            error = PrefsExcerpt(exception.what(), 160);
            return DecodeStatus::Unparseable;
        }
    }
    result.duplicates = std::move(duplicates.found);
    if (!root.is_object()) {
        error = "not a JSON object";
        return DecodeStatus::Unparseable;
    }
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer()) {
        error = "no format version";
        return DecodeStatus::Unparseable;
    }
    // Checked before "values", so a later format may change everything but the version. A negative
    // version is not unsigned and falls to the unknown-version case, as does 0.
    if (version->is_number_unsigned() &&
        version->get<uint64_t>() > static_cast<uint64_t>(kPrefsFormatVersion)) {
        const uint64_t newer = version->get<uint64_t>();
        // Clamped because the field is signed: 18446744073709551615 is reported as
        // 9223372036854775807.
        result.newerVersion = newer > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                  ? std::numeric_limits<int64_t>::max()
                                  : static_cast<int64_t>(newer);
        return DecodeStatus::Newer;
    }
    if (version->get<int64_t>() != kPrefsFormatVersion) {
        error = "unknown format version";
        return DecodeStatus::Unparseable;
    }
    const auto entries = root.find("values");
    if (entries == root.end() || !entries->is_object()) {
        error = "no \"values\" object";
        return DecodeStatus::Unparseable;
    }
    for (auto entry = entries->begin(); entry != entries->end(); ++entry) {
        engine::PrefValue value;
        const std::string why = DecodeEntry(entry.value(), schema.KnownType(entry.key()), value);
        if (!why.empty()) {
            // `skipped` and `skippedKeys` must grow together, since they are matched by position.
            result.skipped.push_back(PrefsExcerpt(entry.key()) + " (" + why + ")");
            result.skippedKeys.push_back(entry.key());
            continue;
        }
        result.values.emplace(entry.key(), std::move(value));
    }
    return DecodeStatus::Ok;
}

std::string UtcFileStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the local `utc`, where gmtime would return a buffer shared by the whole
    // process.
    gmtime_r(&now, &utc);
    // The stamp takes 16 characters and a terminator. It counts whole seconds, so two calls within
    // one second give the same text and a file name built from it is not unique by itself.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

} // namespace platform
