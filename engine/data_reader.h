// Validated reading of authored data files (JSON under data/).
//
// A reader parses one file and hands out DataObject views of its objects. Each
// field read checks presence, type and range; the first fault is kept as one
// message naming the file, the entry and the field, e.g.
//   data/fighters.json: entry 2 ("Ivo"): field "statHPMax": must be a positive integer (found 0)
// Later reads after a fault return harmless defaults, so a loader reads on
// straight-line and checks once at the end:
//
//   engine::DataReader reader("/path/to/data/fighters.json", "data/fighters.json");
//   for (engine::DataObject entry : reader.Root().Objects("statCharacterInformation", 1)) {
//       Fighter f;
//       f.name = entry.NonEmptyString("characterName");
//       entry.NameEntry(f.name);                 // later messages say entry 2 ("Ivo")
//       f.hpMax = entry.PositiveInt("statHPMax");
//       list.push_back(f);
//   }
//   engine::DataResult<List> result = reader.Finish(std::move(list));
//   List shipped = engine::OrExit(std::move(result));   // a fault: message on stderr, exit status 3
//
// Tests use the DataResult directly (Ok(), Error()) and never exit.
//
// The caller says where the file is and how messages name it; which folder
// the game's data comes from is the game's business (core/data_folder.h).
//
// Lifetime: a DataObject points into its reader and must not outlive it; the
// reader can be neither copied nor moved. Loading happens once at start-up, not
// in per-frame code.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Exit status of the program when authored data is faulty.
inline constexpr int kDataFaultExitStatus = 3;

// A loaded value or the message of the first fault.
template <class T> class DataResult {
public:
    static DataResult Value(T value) {
        DataResult result;
        result.value = std::move(value);
        return result;
    }
    static DataResult Fault(std::string message) {
        DataResult result;
        result.error = std::move(message);
        return result;
    }

    bool Ok() const { return value.has_value(); }
    const std::string& Error() const { return error; }
    // The value; only when Ok().
    const T& Get() const { return *value; }
    T Take() { return std::move(*value); }

private:
    std::optional<T> value;
    std::string error;
};

// Prints `message` and a newline on stderr and ends the process with kDataFaultExitStatus.
[[noreturn]] void ExitWithDataFault(const std::string& message);

// The value of an ok result; otherwise ExitWithDataFault with its message.
template <class T> T OrExit(DataResult<T> result) {
    if (!result.Ok()) {
        ExitWithDataFault(result.Error());
    }
    return result.Take();
}

class DataReader;

// One JSON object of a data file, with the label of where it sits.
class DataObject {
public:
    // Readers of one field each. On a fault they record it and return 0, false or "".
    int32_t Int(const char* field);
    int32_t IntAtLeast(const char* field, int32_t minimum);
    int32_t PositiveInt(const char* field);
    // For an index into a table: lowest to highest, both included.
    int32_t IntInRange(const char* field, int32_t lowest, int32_t highest);
    float Float(const char* field); // an integer in the file is taken as a number too
    float FloatAtLeast(const char* field, float minimum);
    float PositiveFloat(const char* field);
    bool Bool(const char* field);
    std::string String(const char* field);
    std::string NonEmptyString(const char* field);
    // An array of numbers; `count` > 0 also requires exactly that many.
    std::vector<float> Floats(const char* field, std::size_t count = 0);
    // An array of exactly `count` whole numbers of at least `minimum`, each range-checked
    // before it is converted (1e30 is a fault, not a conversion).
    std::vector<int32_t> IntsAtLeast(const char* field, std::size_t count, int32_t minimum);

    // A nested object; after a fault an empty view whose reads record nothing more.
    DataObject Object(const char* field);
    // An array of objects with at least `minimumCount` entries. The entries of
    // an array of the file's root object are labelled "entry <index>"; deeper
    // ones "<parent>: field \"<field>\": entry <index>".
    std::vector<DataObject> Objects(const char* field, std::size_t minimumCount = 0);

    bool Has(const char* field) const;
    // Records a fault for the first field of this object that is none of `known` (a
    // misspelt name would otherwise be ignored and its default used).
    void OnlyFields(std::initializer_list<std::string_view> known);
    // Adds ("name") to this entry's label for the faults recorded from now on.
    void NameEntry(const std::string& name);
    // Records a fault of `field` found by the caller, e.g. a rule between two fields.
    void Fail(const char* field, const std::string& problem);
    // Fail(field, problem) unless `ok`.
    void Require(bool ok, const char* field, const std::string& problem);
    // The label used in messages: "" for the root, "entry 2 (\"Ivo\")", ...
    std::string Where() const;

private:
    friend class DataReader;
    DataObject(DataReader* owner, const nlohmann::json* value, std::string label, bool root)
        : reader(owner), json(value), where(std::move(label)), isRoot(root) {}

    // The field's value, or nullptr after recording "missing" (or when this view is empty).
    const nlohmann::json* Field(const char* field);
    void FailFound(const char* field, const std::string& problem, const nlohmann::json& found);
    std::string ChildPrefix(const char* field) const;

    DataReader* reader;
    const nlohmann::json* json; // nullptr: an empty view after a fault
    std::string where;
    std::string name;
    bool isRoot;
};

// Parses one data file and keeps the first fault found in it.
class DataReader {
public:
    // Reads `path`; `shownName` names the file in messages. A file that cannot
    // be read or parsed records a fault at once.
    DataReader(const std::string& path, std::string shownName);
    // Parses `text` itself, as if it were a file's contents (tests, fuzzing).
    struct FromText {};
    DataReader(FromText, const std::string& text, std::string shownName);
    ~DataReader();
    DataReader(const DataReader&) = delete;
    DataReader& operator=(const DataReader&) = delete;

    // The root object of the file; an empty view after a fault.
    DataObject Root();

    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }
    const std::string& ShownName() const { return shownName; }
    // Records "<file>: <where>: <problem>" unless a fault is already recorded.
    void Fault(const std::string& where, const std::string& problem);

    template <class T> DataResult<T> Finish(T value) const {
        return Ok() ? DataResult<T>::Value(std::move(value)) : DataResult<T>::Fault(error);
    }

private:
    void Parse(const std::string& content);

    std::string shownName;
    std::unique_ptr<nlohmann::json> document;
    std::string error;
};

} // namespace engine
