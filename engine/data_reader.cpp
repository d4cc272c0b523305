/*
 * Turns JSON text into checked C++ values and keeps the first problem as one message. A
 * constructor loads the text and Parse builds the document; Root wraps it in a DataObject, from
 * which Object and Objects hand out views of nested parts. The typed readers share one path: Field
 * looks the value up, a conversion helper checks it, and Fail passes a labelled message to
 * DataReader::Fault. All views share their reader's error, so after a fault the caller may keep
 * reading defaults but must check the reader before using them.
 */
#include "engine/data_reader.h"

#include "engine/prefs.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

namespace engine {

using Json = nlohmann::json;

namespace {

// Takes the message of the first syntax error; builds nothing.
class SyntaxErrorCatcher : public nlohmann::json_sax<Json> {
public:
    std::string message;

    // Each handler returns true to let the parser go on; false would end the parse as a failure
    // without a message.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const Json::exception& ex) override {
        message = ex.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        const std::size_t close = message.find("] ");
        // The leading bracket is tested so that a "] " further on in an untagged message does not
        // cut off its start.
        if (!message.empty() && message[0] == '[' && close != std::string::npos) {
            message.erase(0, close + 2);
        }
        return false;
    }
};

// The value as written, shortened for a message.
std::string Found(const Json& value) {
    std::string text = value.dump();
    constexpr std::size_t kLimit = 40;
    // The limit counts bytes of the dumped text: 40 stay whole, while 41 become the first 40 plus
    // "...".
    if (text.size() > kLimit) {
        text = text.substr(0, kLimit) + "...";
    }
    return " (found " + text + ")";
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The value as a 32-bit integer, if it is a whole number in range.
std::optional<int32_t> AsInt32(const Json& value) {
    // Must come before the signed test, since is_number_integer() is also true for unsigned
    // values. Read as int64_t, 18446744073709551615 would wrap to -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return static_cast<int32_t>(v);
        }
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(v);
        }
    }
    // Numbers written with a fraction or exponent end here too, so 40.0 is no integer for Int and
    // its siblings; IntsAtLeast handles that case itself.
    return std::nullopt;
}

// The value as a finite 32-bit float, if it is a number in range.
std::optional<float> AsFloat(const Json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double v = value.get<double>();
    // Checked before the cast, because converting a double beyond float's range is undefined: 1e39
    // is refused. Tiny values pass and may round to 0.
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) {
        return std::nullopt;
    }
    return static_cast<float>(v);
}

} // namespace

void ExitWithDataFault(const std::string& message) {
    std::cerr << message << std::endl;
    // std::exit runs static destructors and atexit handlers but does not unwind the stack, so
    // destructors of the callers' local objects do not run.
    std::exit(kDataFaultExitStatus);
}

// ---- DataReader ----

DataReader::DataReader(const std::string& path, std::string shown) : shownName(std::move(shown)) {
    // Cleared so that a code left by an earlier call is not reported as the reason. The stream
    // need not set errno, hence the "unknown error" fallback.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const int code = errno;
        Fault("", std::string("cannot open file: ") + (code != 0 ? std::strerror(code) : "unknown error"));
        return;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        Fault("", "cannot read file");
        return;
    }
    Parse(text.str());
}

// The FromText tag keeps this overload apart from the path one; both otherwise take the same two
// strings.
DataReader::DataReader(FromText, const std::string& text, std::string shown) : shownName(std::move(shown)) {
    Parse(text);
}

void DataReader::Parse(const std::string& content) {
    SyntaxErrorCatcher catcher;
    // The first pass only checks syntax, to get the error's text. The second pass below builds the
    // document with exceptions turned off and by itself would give just a discarded value, with no
    // reason.
    if (!Json::sax_parse(content, &catcher)) {
        Fault("", "not valid JSON: " + catcher.message);
        return;
    }
    document = std::make_unique<Json>(Json::parse(content, nullptr, false));
    if (document->is_discarded()) {
        Fault("", "not valid JSON");
        document.reset();
        return;
    }
    if (!document->is_object()) {
        // The message quotes the document, so it has to be built before the reset. The reset then
        // makes Root() return an empty view.
        Fault("", "must hold one JSON object" + Found(*document));
        document.reset();
    }
}

// Defined here because the header only forward-declares the JSON type, and unique_ptr needs the
// complete type to delete it.
DataReader::~DataReader() = default;

DataObject DataReader::Root() {
    return DataObject(this, document.get(), "", true);
}

void DataReader::Fault(const std::string& where, const std::string& problem) {
    // The first fault wins; later ones are often just consequences of the defaults returned after
    // it. The text stored below always contains ": ", so a non-empty error reliably marks a fault.
    if (!error.empty()) {
        return;
    }
    error = shownName + ": " + (where.empty() ? "" : where + ": ") + problem;
}

// ---- DataObject ----

std::string DataObject::Where() const {
    // An empty name adds nothing, so passing NameEntry the "" from a failed NonEmptyString leaves
    // the plain label "entry 2".
    if (name.empty()) {
        return where;
    }
    return where + " (" + Quoted(name) + ")";
}

void DataObject::NameEntry(const std::string& entryName) {
    // Views made earlier by Object or Objects copied the old label and keep it, so name an entry
    // before reading its nested parts.
    name = entryName;
}

bool DataObject::Has(const char* field) const {
    // A field holding null counts as present, and a typed reader would then refuse it. An empty
    // view has no fields.
    return json != nullptr && json->contains(field);
}

void DataObject::OnlyFields(std::initializer_list<std::string_view> known) {
    if (json == nullptr || !json->is_object()) {
        return;
    }
    // The JSON object keeps its keys sorted, so with unknown fields "zeta" and "alfa" it is "alfa"
    // that gets reported, whatever their order in the file.
    for (const auto& item : json->items()) {
        bool isKnown = false;
        for (std::string_view knownName : known) {
            isKnown = isKnown || item.key() == knownName;
        }
        if (!isKnown) {
            std::string list;
            for (std::string_view knownName : known) {
                list += (list.empty() ? "" : ", ") + std::string(knownName);
            }
            Fail(item.key().c_str(), "is not a field here (the fields are " + list + ")");
            return;
        }
    }
}

void DataObject::Fail(const char* field, const std::string& problem) {
    const std::string label = Where();
    reader->Fault((label.empty() ? "" : label + ": ") + "field " + Quoted(field), problem);
}

void DataObject::Require(bool ok, const char* field, const std::string& problem) {
    // A rule that fails merely because its inputs are defaults after a fault does no harm, as the
    // earlier message stands.
    if (!ok) {
        Fail(field, problem);
    }
}

void DataObject::FailFound(const char* field, const std::string& problem, const Json& found) {
    Fail(field, problem + Found(found));
}

const Json* DataObject::Field(const char* field) {
    // Silent because an empty view exists only after a fault was recorded.
    if (json == nullptr) {
        return nullptr;
    }
    const auto it = json->find(field);
    if (it == json->end()) {
        Fail(field, "missing");
        return nullptr;
    }
    // Points into the reader's document, which is not changed after Parse, so it stays valid as
    // long as the reader lives.
    return &*it;
}

int32_t DataObject::Int(const char* field) {
    const Json* value = Field(field);
    if (value == nullptr) {
        return 0;
    }
    const std::optional<int32_t> v = AsInt32(*value);
    if (!v) {
        FailFound(field, "must be a 32-bit integer", *value);
        return 0;
    }
    return *v;
}

int32_t DataObject::IntAtLeast(const char* field, int32_t minimum) {
    const Json* value = Field(field);
    if (value == nullptr) {
        // The default is 0 even when the minimum is higher, so the result can break the rule until
        // the reader is checked.
        return 0;
    }
    const std::optional<int32_t> v = AsInt32(*value);
    if (!v || *v < minimum) {
        FailFound(field, "must be an integer of at least " + std::to_string(minimum), *value);
        return 0;
    }
    return *v;
}

int32_t DataObject::PositiveInt(const char* field) {
    const Json* value = Field(field);
    if (value == nullptr) {
        return 0;
    }
    const std::optional<int32_t> v = AsInt32(*value);
    if (!v || *v <= 0) {
        FailFound(field, "must be a positive integer", *value);
        return 0;
    }
    return *v;
}

int32_t DataObject::IntInRange(const char* field, int32_t lowest, int32_t highest) {
    const Json* value = Field(field);
    if (value == nullptr) {
        return 0;
    }
    const std::optional<int32_t> v = AsInt32(*value);
    // The empty case is tested first, since *v is only valid with a value. For a range of 1 to 8 a
    // fault still returns 0, which must not be used as an index.
    if (!v || *v < lowest || *v > highest) {
        FailFound(field,
                  "must be an integer from " + std::to_string(lowest) + " to " + std::to_string(highest),
                  *value);
        return 0;
    }
    return *v;
}

float DataObject::Float(const char* field) {
    const Json* value = Field(field);
    if (value == nullptr) {
        return 0.0f;
    }
    const std::optional<float> v = AsFloat(*value);
    if (!v) {
        FailFound(field, "must be a number", *value);
        return 0.0f;
    }
    return *v;
}

float DataObject::FloatAtLeast(const char* field, float minimum) {
    const Json* value = Field(field);
    if (value == nullptr) {
        return 0.0f;
    }
    const std::optional<float> v = AsFloat(*value);
    // Compared after rounding to float, so a 0.1 in the file meets a minimum of 0.1f; as a double
    // it would lie just below it.
    if (!v || *v < minimum) {
        FailFound(field, "must be a number of at least " + FormatFloat(minimum), *value);
        return 0.0f;
    }
    return *v;
}

float DataObject::PositiveFloat(const char* field) {
    const Json* value = Field(field);
    if (value == nullptr) {
        return 0.0f;
    }
    const std::optional<float> v = AsFloat(*value);
    // Also refuses a positive number too small for a float: 1e-50 has become 0 by now.
    if (!v || *v <= 0.0f) {
        FailFound(field, "must be a positive number", *value);
        return 0.0f;
    }
    return *v;
}

bool DataObject::Bool(const char* field) {
    const Json* value = Field(field);
    if (value == nullptr) {
        return false;
    }
    if (!value->is_boolean()) {
        FailFound(field, "must be true or false", *value);
        return false;
    }
    return value->get<bool>();
}

std::string DataObject::String(const char* field) {
    const Json* value = Field(field);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        FailFound(field, "must be a text", *value);
        return {};
    }
    return value->get<std::string>();
}

std::string DataObject::NonEmptyString(const char* field) {
    const Json* value = Field(field);
    if (value == nullptr) {
        return {};
    }
    // The type test must come first, because get_ref throws when the value is not a string.
    if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
        FailFound(field, "must be a non-empty text", *value);
        return {};
    }
    return value->get<std::string>();
}

std::vector<float> DataObject::Floats(const char* field, std::size_t count) {
    std::vector<float> result;
    const Json* value = Field(field);
    if (value == nullptr) {
        return result;
    }
    if (!value->is_array()) {
        FailFound(field, "must be an array of numbers", *value);
        return result;
    }
    // With count 0 any length passes, even an empty array, so an empty result alone does not show
    // a fault.
    if (count > 0 && value->size() != count) {
        FailFound(field, "must hold exactly " + std::to_string(count) + " numbers", *value);
        return result;
    }
    for (std::size_t i = 0; i < value->size(); ++i) {
        const std::optional<float> v = AsFloat((*value)[i]);
        if (!v) {
            FailFound(field, "element " + std::to_string(i) + ": must be a number", (*value)[i]);
            // Drops the numbers read so far: the caller gets the whole array or nothing.
            return {};
        }
        result.push_back(*v);
    }
    return result;
}

std::vector<int32_t> DataObject::IntsAtLeast(const char* field, std::size_t count, int32_t minimum) {
    const Json* value = Field(field);
    if (value == nullptr) {
        return {};
    }
    // Unlike in Floats, a count of 0 is no wildcard here: it demands an empty array.
    if (!value->is_array() || value->size() != count) {
        FailFound(field, "must be an array of exactly " + std::to_string(count) + " whole numbers", *value);
        return {};
    }
    std::vector<int32_t> result;
    for (std::size_t i = 0; i < count; ++i) {
        const Json& element = (*value)[i];
        std::optional<int32_t> v = AsInt32(element);
        if (!v && element.is_number_float()) {
            // 40.0 is a whole number too; the range is checked before converting.
            const double d = element.get<double>();
            // Both int32_t limits are exact as doubles, so the bounds are exact too. 40.0 becomes
            // 40, while 40.5 differs from its truncation 40 and stays refused.
            if (d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max() &&
                d == std::trunc(d)) {
                v = static_cast<int32_t>(d);
            }
        }
        if (!v || *v < minimum) {
            FailFound(field,
                      "element " + std::to_string(i) + ": must be a whole number of at least " +
                          std::to_string(minimum),
                      element);
            return {};
        }
        result.push_back(*v);
    }
    return result;
}

std::string DataObject::ChildPrefix(const char* field) const {
    // Root arrays omit the field name, giving "entry 2"; an array inside that entry gives the
    // prefix "entry 2: field \"moves\": " instead.
    if (isRoot) {
        return "";
    }
    const std::string label = Where();
    return (label.empty() ? "" : label + ": ") + "field " + Quoted(field) + ": ";
}

DataObject DataObject::Object(const char* field) {
    const Json* value = Field(field);
    const std::string label = Where();
    // Unlike array entries, a nested object names its field even under the root. The label is
    // built before the checks because the empty views carry it too.
    const std::string childWhere = (label.empty() ? "" : label + ": ") + "field " + Quoted(field);
    if (value == nullptr) {
        return DataObject(reader, nullptr, childWhere, false);
    }
    if (!value->is_object()) {
        FailFound(field, "must be an object", *value);
        return DataObject(reader, nullptr, childWhere, false);
    }
    return DataObject(reader, value, childWhere, false);
}

std::vector<DataObject> DataObject::Objects(const char* field, std::size_t minimumCount) {
    std::vector<DataObject> result;
    const Json* value = Field(field);
    if (value == nullptr) {
        return result;
    }
    if (!value->is_array()) {
        FailFound(field, "must be an array of objects", *value);
        return result;
    }
    if (value->size() < minimumCount) {
        // Reports the number of entries instead of the array's text, as in "must have at least 1
        // entry (found 0)".
        Fail(field, "must have at least " + std::to_string(minimumCount) +
                        (minimumCount == 1 ? " entry" : " entries") + " (found " +
                        std::to_string(value->size()) + ")");
        return result;
    }
    const std::string prefix = ChildPrefix(field);
    result.reserve(value->size());
    for (std::size_t i = 0; i < value->size(); ++i) {
        const Json& element = (*value)[i];
        std::string childWhere = prefix + "entry " + std::to_string(i);
        // All entries are checked before the caller sees any, so a non-object at entry 5 is
        // reported ahead of a bad field in entry 0.
        if (!element.is_object()) {
            // Goes straight to the reader, since the fault belongs to the entry and not to a field
            // in it: "entry 3: must be an object (found 7)".
            reader->Fault(childWhere, "must be an object" + Found(element));
            return {};
        }
        // The constructor is private, so the view is made here and moved in; emplace_back could
        // not call it.
        result.push_back(DataObject(reader, &element, std::move(childWhere), false));
    }
    return result;
}

} // namespace engine
