// The save's JSON: typed values, version 1, floats in their short decimal form.
#include "platform/common/prefs_json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

using Json = nlohmann::json;
using Values = engine::PrefMap;

constexpr int FormatVersion = 1;

// Float as a JSON number. The short decimal form keeps the file readable ("0.1", not
// 0.10000000149011612); the exact value is kept where the short form would not read back.
Json FloatJson(float value) {
    if (!std::isfinite(value)) {
        return engine::FormatFloat(value); // JSON has no number for these
    }
    const double shortest = std::strtod(engine::FormatFloat(value).c_str(), nullptr);
    if (std::fabs(shortest) <= std::numeric_limits<float>::max() && static_cast<float>(shortest) == value) {
        return shortest;
    }
    return static_cast<double>(value);
}

// One value as {"int": 5}, {"float": 0.5} or {"string": "x"}.
struct EncodeValue {
    Json operator()(int32_t value) const { return Json{{"int", value}}; }
    Json operator()(float value) const { return Json{{"float", FloatJson(value)}}; }
    Json operator()(const std::string& value) const { return Json{{"string", value}}; }
};

} // namespace

std::string EncodePrefs(const Values& values) {
    Json entries = Json::object();
    for (const auto& [key, value] : values) {
        entries[key] = std::visit(EncodeValue{}, value);
    }
    Json root = Json::object();
    root["version"] = FormatVersion;
    root["values"] = std::move(entries);
    // Replacing bad UTF-8 keeps the save from failing; the game only writes valid text.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

namespace {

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
    return false;
}

bool DecodeFloat(const Json& json, engine::PrefValue& out) {
    if (json.is_number()) {
        const double value = json.get<double>();
        if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
            return false;
        }
        out = static_cast<float>(value);
        return true;
    }
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        if (text == "nan" || text == "inf" || text == "-inf") {
            out = std::strtof(text.c_str(), nullptr);
            return true;
        }
    }
    return false;
}

bool DecodeEntry(const Json& entry, engine::PrefValue& out) {
    if (!entry.is_object() || entry.size() != 1) {
        return false;
    }
    const auto member = entry.begin();
    if (member.key() == "int") {
        return DecodeInt(member.value(), out);
    }
    if (member.key() == "float") {
        return DecodeFloat(member.value(), out);
    }
    if (member.key() == "string" && member.value().is_string()) {
        out = member.value().get<std::string>();
        return true;
    }
    return false;
}

} // namespace

bool DecodePrefs(const std::string& text, Values& values, std::string& error) {
    try {
        const Json root = Json::parse(text);
        if (!root.is_object()) {
            error = "not a JSON object";
            return false;
        }
        const auto version = root.find("version");
        if (version == root.end() || !version->is_number_integer() ||
            version->get<int64_t>() != FormatVersion) {
            error = "unknown version";
            return false;
        }
        const auto entries = root.find("values");
        if (entries == root.end() || !entries->is_object()) {
            error = "no \"values\" object";
            return false;
        }
        for (auto entry = entries->begin(); entry != entries->end(); ++entry) {
            engine::PrefValue value;
            if (!DecodeEntry(entry.value(), value)) {
                error = "bad value for key \"" + entry.key() + "\"";
                return false;
            }
            values.emplace(entry.key(), std::move(value));
        }
        return true;
    } catch (const Json::exception& exception) {
        error = exception.what();
        return false;
    }
}

} // namespace platform
