/*
 * Checks how a JSON file is read into typed fields and how its faults are worded. Each test writes
 * a small file to a temporary folder, opens it with a reader and pulls values through the root
 * object and the objects nested in it. Those objects report faults to their reader, which keeps
 * the first one and lets reading go on with defaults. Finish then gives either the caller's value
 * or that fault, and OrExit unwraps the value or ends the process with the message.
 */
#include "engine/data_reader.h"

#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder per test for small data files.
class DataReaderTest : public ::testing::Test {
protected:
    // Returns the full path for a reader to open. The fault table writes case.json again for every
    // row, so a write has to replace the earlier text.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        apptest::WriteText(path, text);
        return path.string();
    }

    apptest::TempFolder folder{"data_reader"};
    // Initialised from the folder, so it must stay declared after it.
    fs::path dir = folder.Path();
};

TEST_F(DataReaderTest, ReadsEveryKindOfField) {
    const std::string path = Write("good.json", R"({
        "count": -7, "positive": 3, "index": 5, "big": 2147483647,
        "speed": 2.5, "wholeSpeed": 4, "flag": true, "title": "Arena",
        "arena": {"width": 14.0},
        "corner": [1.5, -2],
        "entries": [{"name": "Alpha", "hp": 10}, {"name": "Beta", "hp": 20}]
    })");
    // The first path is the one opened; the second is the name that messages show, which keeps the
    // temporary folder out of the expected texts.
    engine::DataReader reader(path, "data/good.json");
    engine::DataObject root = reader.Root();

    EXPECT_EQ(root.Int("count"), -7);
    EXPECT_EQ(root.PositiveInt("positive"), 3);
    // Both ends of the range are allowed: 5 passes for 0 to 5, while the fault table shows 6 being
    // refused.
    EXPECT_EQ(root.IntInRange("index", 0, 5), 5);
    EXPECT_EQ(root.Int("big"), 2147483647);
    EXPECT_FLOAT_EQ(root.PositiveFloat("speed"), 2.5f);
    // A whole number in the file is accepted where a float is asked for; the reverse, 2.5 for an
    // integer, is a fault.
    EXPECT_FLOAT_EQ(root.Float("wholeSpeed"), 4.0f);
    EXPECT_TRUE(root.Bool("flag"));
    EXPECT_EQ(root.NonEmptyString("title"), "Arena");
    EXPECT_FLOAT_EQ(root.Object("arena").PositiveFloat("width"), 14.0f);
    EXPECT_EQ(root.Floats("corner", 2), (std::vector<float>{1.5f, -2.0f}));
    EXPECT_TRUE(root.Has("flag"));
    // Has only asks. An absent field records no fault here, or the Ok check below would fail.
    EXPECT_FALSE(root.Has("nothing"));

    // The second argument is the smallest number of entries accepted; an empty table would be a
    // fault here.
    std::vector<engine::DataObject> entries = root.Objects("entries", 1);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].String("name"), "Beta");
    EXPECT_EQ(entries[1].PositiveInt("hp"), 20);

    // Checked after all the reads, because a fault in any one of them would show here.
    EXPECT_TRUE(reader.Ok()) << reader.Error();
    engine::DataResult<int> result = reader.Finish(42);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.Get(), 42);
}

// One row of the fault table: the file's text, the access that must fail on it, and the message
// expected.
struct FaultCase {
    const char* label;
    const char* json;
    std::function<void(engine::DataObject&)> read;
    const char* message; // after "data/case.json: "
};

// A message is built from the outside in: file, then entry or field, then the broken rule, then
// usually the value found. A table directly under the root is left out of the path to its entries,
// giving "entry 1: ...", while a table inside an entry is named, giving "field "shots": entry 1:
// ...".
TEST_F(DataReaderTest, EachFaultNamesFileEntryAndField) {
    using Obj = engine::DataObject;
    const FaultCase cases[] = {
        {"missing field", R"({})", [](Obj& o) { o.Int("count"); }, R"(field "count": missing)"},
        {"text for an integer", R"({"count": "three"})", [](Obj& o) { o.Int("count"); },
         R"(field "count": must be a 32-bit integer (found "three"))"},
        {"fraction for an integer", R"({"count": 2.5})", [](Obj& o) { o.Int("count"); },
         R"(field "count": must be a 32-bit integer (found 2.5))"},
        {"integer past 32 bits", R"({"count": 3000000000})", [](Obj& o) { o.Int("count"); },
         R"(field "count": must be a 32-bit integer (found 3000000000))"},
        {"null", R"({"count": null})", [](Obj& o) { o.Int("count"); },
         R"(field "count": must be a 32-bit integer (found null))"},
        {"zero maximum", R"({"max": 0})", [](Obj& o) { o.PositiveInt("max"); },
         R"(field "max": must be a positive integer (found 0))"},
        {"negative count", R"({"cost": -1})", [](Obj& o) { o.IntAtLeast("cost", 0); },
         R"(field "cost": must be an integer of at least 0 (found -1))"},
        {"index outside table", R"({"id": 6})", [](Obj& o) { o.IntInRange("id", 0, 5); },
         R"(field "id": must be an integer from 0 to 5 (found 6))"},
        {"number for a flag", R"({"flag": 1})", [](Obj& o) { o.Bool("flag"); },
         R"(field "flag": must be true or false (found 1))"},
        {"number for a text", R"({"name": 5})", [](Obj& o) { o.String("name"); },
         R"(field "name": must be a text (found 5))"},
        {"empty name", R"({"name": ""})", [](Obj& o) { o.NonEmptyString("name"); },
         R"(field "name": must be a non-empty text (found ""))"},
        {"text for a number", R"({"speed": "fast"})", [](Obj& o) { o.Float("speed"); },
         R"(field "speed": must be a number (found "fast"))"},
        {"zero speed", R"({"speed": 0})", [](Obj& o) { o.PositiveFloat("speed"); },
         R"(field "speed": must be a positive number (found 0))"},
        {"number below minimum", R"({"gap": -0.5})", [](Obj& o) { o.FloatAtLeast("gap", 0.25f); },
         R"(field "gap": must be a number of at least 0.25 (found -0.5))"},
        {"too few numbers", R"({"at": [1]})", [](Obj& o) { o.Floats("at", 2); },
         R"(field "at": must hold exactly 2 numbers (found [1]))"},
        {"text among numbers", R"({"at": [1, "x"]})", [](Obj& o) { o.Floats("at"); },
         R"(field "at": element 1: must be a number (found "x"))"},
        {"object expected", R"({"arena": []})", [](Obj& o) { o.Object("arena"); },
         R"(field "arena": must be an object (found []))"},
        {"field of a nested object", R"({"arena": {"width": 0}})",
         [](Obj& o) { o.Object("arena").PositiveFloat("width"); },
         R"(field "arena": field "width": must be a positive number (found 0))"},
        {"array expected", R"({"list": {"a": 1}})", [](Obj& o) { o.Objects("list"); },
         R"(field "list": must be an array of objects (found {"a":1}))"},
        {"empty table", R"({"list": []})", [](Obj& o) { o.Objects("list", 1); },
         R"(field "list": must have at least 1 entry (found 0))"},
        {"entry not an object", R"({"list": [{}, 3]})", [](Obj& o) { o.Objects("list"); },
         R"(entry 1: must be an object (found 3))"},
        {"field of an unnamed entry", R"({"list": [{"hp": 1}, {}]})",
         [](Obj& o) {
             // Entries count from 0. The first one has its hp and passes, so the message names
             // entry 1.
             for (Obj e : o.Objects("list")) {
                 e.PositiveInt("hp");
             }
         },
         R"(entry 1: field "hp": missing)"},
        {"field of a named entry", R"({"list": [{"name": "Alpha", "hp": 1}, {"name": "Beta", "hp": -4}]})",
         [](Obj& o) {
             for (Obj e : o.Objects("list")) {
                 // Naming the entry first puts the name into later messages, as in entry 1
                 // ("Beta"). The name is read before it is set, so a fault in the name itself can
                 // give only the index.
                 e.NameEntry(e.NonEmptyString("name"));
                 e.PositiveInt("hp");
             }
         },
         R"(entry 1 ("Beta"): field "hp": must be a positive integer (found -4))"},
        {"entry of a nested table", R"({"list": [{"name": "Alpha", "shots": [{"damage": 5}, {}]}]})",
         [](Obj& o) {
             for (Obj e : o.Objects("list")) {
                 e.NameEntry(e.NonEmptyString("name"));
                 // Only the second shot lacks its damage, so the path holds two indexes: entry 0
                 // for Alpha and entry 1 for the shot.
                 for (Obj shot : e.Objects("shots")) {
                     shot.PositiveInt("damage");
                 }
             }
         },
         R"(entry 0 ("Alpha"): field "shots": entry 1: field "damage": missing)"},
        {"rule between fields", R"({"hp": 9, "hpMax": 5})",
         [](Obj& o) {
             const int hp = o.Int("hp");
             const int hpMax = o.Int("hpMax");
             // Covers rules that no single read can check. With 9 and 5 the condition is false, so
             // the text is recorded under the field named here, without a found value.
             o.Require(hp <= hpMax, "hp", "must not be above hpMax");
         },
         R"(field "hp": must not be above hpMax)"},
        {"long value shortened", R"({"name": "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"})",
         [](Obj& o) { o.Int("name"); },
         R"(field "name": must be a 32-bit integer (found "abcdefghijklmnopqrstuvwxyzabcdefghijklm...))"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = Write("case.json", c.json);
        // A new reader for each row, since a reader keeps its first fault and would report that
        // one for all later rows.
        engine::DataReader reader(path, "data/case.json");
        engine::DataObject root = reader.Root();
        // Called only for the fault it causes; the values read are dropped.
        c.read(root);
        EXPECT_FALSE(reader.Ok());
        // The whole text is compared, including where a long value is cut: the last row shows 40
        // characters, counting the opening quote, and then three dots.
        EXPECT_EQ(reader.Error(), std::string("data/case.json: ") + c.message);
        // The value passed in is given up once a fault is recorded, and the result carries the
        // reader's message instead.
        engine::DataResult<int> result = reader.Finish(1);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.Error(), reader.Error());
    }
}

TEST_F(DataReaderTest, FileFaultsNameTheFile) {
    {
        engine::DataReader reader((dir / "absent.json").string(), "data/absent.json");
        // No field has been read yet: opening and parsing happen on construction, so the error is
        // already there.
        EXPECT_EQ(reader.Error(), "data/absent.json: cannot open file: No such file or directory");
    }
    {
        engine::DataReader reader(Write("broken.json", "{\n  \"a\": 1,\n}\n"), "data/broken.json");
        EXPECT_EQ(reader.Error().rfind("data/broken.json: not valid JSON: parse error at line 3", 0), 0u)
            << reader.Error();
    }
    {
        engine::DataReader reader(Write("empty.json", ""), "data/empty.json");
        EXPECT_EQ(reader.Error().rfind("data/empty.json: not valid JSON: ", 0), 0u) << reader.Error();
    }
    {
        // Valid JSON, but the top level must be an object, since fields are looked up by name.
        engine::DataReader reader(Write("list.json", "[1, 2]"), "data/list.json");
        EXPECT_EQ(reader.Error(), "data/list.json: must hold one JSON object (found [1,2])");
    }
}

TEST_F(DataReaderTest, KeepsTheFirstFaultAndReadsOnWithDefaults) {
    engine::DataReader reader(Write("two.json", R"({"a": "x", "b": 0, "c": 4, "list": [{"n": 1}]})"),
                              "data/two.json");
    engine::DataObject root = reader.Root();
    EXPECT_EQ(root.Int("a"), 0);
    // This 0 breaks the positive rule and is a second fault, yet the error checked below still
    // speaks of "a".
    EXPECT_EQ(root.PositiveInt("b"), 0);
    EXPECT_EQ(root.Int("c"), 4); // good fields still read
    EXPECT_EQ(root.Objects("list").size(), 1u);
    EXPECT_EQ(reader.Error(), R"(data/two.json: field "a": must be a 32-bit integer (found "x"))");

    // A reader whose file is missing gives an empty root that records nothing more.
    engine::DataReader missing((dir / "none.json").string(), "data/none.json");
    engine::DataObject empty = missing.Root();
    EXPECT_EQ(empty.Int("x"), 0);
    // An empty list means that a loop over the entries of a missing file simply does not run.
    EXPECT_TRUE(empty.Objects("list").empty());
    EXPECT_FALSE(empty.Has("x"));
    EXPECT_EQ(missing.Error(), "data/none.json: cannot open file: No such file or directory");
}

TEST_F(DataReaderTest, OrExitPrintsTheMessageAndExitsWithStatusThree) {
    engine::DataResult<int> good = engine::DataResult<int>::Value(5);
    EXPECT_EQ(engine::OrExit(good), 5);

    engine::DataResult<int> bad =
        engine::DataResult<int>::Fault(R"(data/fighters.json: entry 2 ("Ivo"): field "statHPMax": missing)");
    // The call runs in a child process, so its exit does not end the test program. The pattern is
    // matched against what the child wrote to stderr, and the trailing \s* allows for a line
    // break.
    EXPECT_EXIT(engine::OrExit(bad), ::testing::ExitedWithCode(engine::kDataFaultExitStatus),
                R"(^data/fighters\.json: entry 2 \("Ivo"\): field "statHPMax": missing\s*$)");
}

} // namespace
