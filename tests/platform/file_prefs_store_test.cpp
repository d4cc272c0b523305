/*
 * Exercises a JSON preferences store against real files in a temporary folder: loading, saving,
 * backups, damaged input, links, the folder lock and failed writes. The usual test puts a
 * prefs.json in place, builds a FilePrefsStore on the folder, calls Load with stderr captured,
 * then checks the outcome, the values, the printed lines and what is left on disk. Changes are
 * made in memory and written by Flush, so a store that is still dirty after Flush is taken as one
 * whose save failed. A further store on the same folder reads the result back. Two guard types
 * lower process limits to provoke errors, and the last test forks to get a second process on the
 * folder.
 */
#include "platform/common/file_prefs_store.h"

#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using apptest::ScopedEnv;
using engine::PrefValue;
using platform::FilePrefsStore;

// A file that cannot be opened reads as an empty string with no error, so an empty result does not
// prove that the file exists.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces earlier content and follows a symbolic link to its target. It does not create folders,
// and a failed write goes unreported. The stream closes on return, so a store loaded afterwards
// sees the whole text.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Counts newline characters, not lines of text: "a\nb" gives 1 and a message without a final
// newline gives 0. Tests use it to check how many messages were printed.
size_t LineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Each test gets a fresh folder; the save folder inside it does not exist yet.
class FilePrefsStoreTest : public ::testing::Test {
protected:
    // The process id and test name in the path keep test processes running at the same time apart.
    // Clearing the folder first matters when an earlier run with the same id ended before its
    // TearDown.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root =
            fs::temp_directory_path() / ("bossfall-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(root);
        fs::create_directories(root);
        saveDir = root / "save";
    }
    // Owner permissions go back on first, because a test that removed write permission from the
    // save folder would otherwise leave entries that cannot be deleted. The error_code overloads
    // keep a missing folder from throwing here.
    void TearDown() override {
        std::error_code error;
        fs::permissions(saveDir, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(root, error);
    }

    fs::path PrefsFile() const { return saveDir / "prefs.json"; }
    fs::path BackupFile() const { return saveDir / "prefs.json.bak"; }

    // The game's keys and types, as the game registers them.
    static void SetGameKeys(FilePrefsStore& store) {
        using engine::PrefType;
        // The flag set to true marks a key that is used with an index after it: the bad-entries
        // test loads ShopManagerlistIdStatusCard3 and expects the Int type given here to apply.
        // Keys not listed, such as "a" in many tests, still load with the type the file gives
        // them.
        store.SetKnownKeys({{"CoinManagernumberCoin", false, PrefType::Int},
                            {"ShopManagerlistIdStatusCard", true, PrefType::Int},
                            {"SelectManageridLevel", false, PrefType::Int},
                            {"SoundManagernumberMusic", false, PrefType::Float},
                            {"timestart", false, PrefType::Text}});
    }

    // Finds the copies set aside from bad files. The prefix leaves out prefs.json.bak, which
    // differs from it in the last letter. A missing folder gives an empty list instead of an
    // exception, and sorting is needed because directory order is unspecified.
    std::vector<fs::path> Backups() const {
        std::vector<fs::path> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(saveDir, error)) {
            // With a start position of 0, rfind can match only at the beginning, so this is a
            // starts-with test.
            if (entry.path().filename().string().rfind("prefs.json.bad", 0) == 0) {
                found.push_back(entry.path());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // Loads a fresh store from the save folder and returns what it printed on stderr.
    std::string LoadCapturingStderr(FilePrefsStore& store, bool& loaded) {
        ::testing::internal::CaptureStderr();
        // The result leaves through the reference because the return value is the captured text.
        // GoogleTest allows one stderr capture at a time, so this helper must not be called while
        // another capture is open.
        loaded = store.Load();
        return ::testing::internal::GetCapturedStderr();
    }

    std::string FlushCapturingStderr(FilePrefsStore& store) {
        ::testing::internal::CaptureStderr();
        store.Flush();
        return ::testing::internal::GetCapturedStderr();
    }

    fs::path root;
    fs::path saveDir;
};

// Lets floats be compared by representation. For example, 0.0f and -0.0f are equal under ==, but
// their bits are 0 and 0x80000000. Copying with memcpy avoids reading a float through a pointer of
// another type.
uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Same keys, same types, floats equal bit for bit (NaN only as NaN).
void ExpectSameValues(const engine::PrefMap& actual, const engine::PrefMap& expected) {
    // With equal sizes, finding every expected key also proves that there are no extra ones, so
    // one loop is enough. A failed ASSERT here leaves this helper but not the test that called it.
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [key, value] : expected) {
        const auto found = actual.find(key);
        ASSERT_NE(found, actual.end()) << key;
        // Must hold before the std::get below, which throws when the variant holds another type.
        // It also catches a float that came back as an int of equal value.
        ASSERT_EQ(found->second.index(), value.index()) << key;
        if (const float* f = std::get_if<float>(&value)) {
            const float loaded = std::get<float>(found->second);
            // NaN is unequal even to itself and has many bit patterns, so the check asks only that
            // the loaded value is a NaN.
            if (std::isnan(*f)) {
                EXPECT_TRUE(std::isnan(loaded)) << key;
            } else {
                EXPECT_EQ(Bits(loaded), Bits(*f)) << key << ": " << loaded << " vs " << *f;
            }
        } else {
            EXPECT_EQ(found->second, value) << key;
        }
    }
}

TEST_F(FilePrefsStoreTest, RoundTripKeepsTypesAndExactValues) {
    // Load comes before the first Set because it replaces whatever values the store holds.
    FilePrefsStore store(saveDir);
    ASSERT_TRUE(store.Load());
    store.SetInt("CoinManagernumberCoin", 1000000);
    store.SetInt("negative", -42);
    store.SetInt("min", std::numeric_limits<int32_t>::min());
    store.SetInt("max", std::numeric_limits<int32_t>::max());
    store.SetInt("zero", 0);
    store.SetFloat("SoundManagernumberMusic", 0.0f);
    store.SetFloat("tenth", 0.1f);
    store.SetFloat("third", 1.0f / 3.0f);
    store.SetFloat("one", 1.0f); // must come back a float, not an int
    store.SetFloat("negativeFloat", -2.25f);
    // Equal to 0.0f under ==, so only the bit comparison in ExpectSameValues can notice a lost
    // sign.
    store.SetFloat("negativeZero", -0.0f);
    store.SetFloat("tiny", 1e-7f);
    // The smallest positive float, about 1.4e-45. It turns into zero if writing or reading rounds
    // it away.
    store.SetFloat("subnormal", std::numeric_limits<float>::denorm_min());
    store.SetFloat("largest", std::numeric_limits<float>::max());
    store.SetFloat("lowest", std::numeric_limits<float>::lowest());
    // JSON has no number for infinity or NaN, so these two values need another form in the file.
    // The hand-written file in a later test uses the text "-inf" inside a float entry.
    store.SetFloat("infinite", std::numeric_limits<float>::infinity());
    store.SetFloat("notANumber", std::nanf(""));
    store.SetString("timestart", "7:9:5:30");
    store.SetString("empty", "");
    // The space after \x01 ends the escape. Without it the e of "end" would be read as another hex
    // digit and change the character.
    store.SetString("tricky", "quote \" backslash \\ slash / newline \n tab \t nul-free \x01 end");
    store.SetString("unicode", "Ünïcødé 日本語 🐉 \"quoted\"\nsecond line");
    store.SetString("ключ 🔑", "keys may be any text too");
    store.Flush();
    ASSERT_FALSE(store.IsDirty());
    EXPECT_FALSE(fs::exists(saveDir / "prefs.json.tmp"));

    FilePrefsStore reloaded(saveDir);
    bool loaded = false;
    // The empty message matters as much as the values: a skipped or repeated entry would be
    // reported on stderr.
    EXPECT_EQ(LoadCapturingStderr(reloaded, loaded), "");
    ASSERT_TRUE(loaded);
    ExpectSameValues(reloaded.All(), store.All());
    EXPECT_FALSE(reloaded.IsDirty());

    // The file is the documented shape, readable by a person.
    const auto json = nlohmann::json::parse(ReadText(PrefsFile()));
    EXPECT_EQ(json["version"], 1);
    EXPECT_EQ(json["values"]["negative"], nlohmann::json({{"int", -42}}));
    EXPECT_EQ(json["values"]["timestart"], nlohmann::json({{"string", "7:9:5:30"}}));
    // 0.1f widened to double would print as 0.10000000149011612, so finding 0.1 directly before
    // the line end shows that the short float form was written. The line end also shows that the
    // file is indented, not packed on one line.
    EXPECT_NE(ReadText(PrefsFile()).find("\"float\": 0.1\n"), std::string::npos) << ReadText(PrefsFile());
}

TEST_F(FilePrefsStoreTest, MissingFileGivesDefaultsSilently) {
    FilePrefsStore store(saveDir);
    bool loaded = false;
    EXPECT_EQ(LoadCapturingStderr(store, loaded), "");
    // A first start has no save yet, and that counts as a successful load, unlike a missing
    // prefs.json with a backup beside it.
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(store.All().empty());
    EXPECT_EQ(store.GetInt("CoinManagernumberCoin", 1000000), 1000000);
    // Loading makes the folder and its lock (one game per folder from the start), no save.
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(saveDir)) {
        made.push_back(entry.path().filename().string());
    }
    // Comparing the complete listing means that a stray prefs.json, temporary file or set-aside
    // copy would fail the test too.
    EXPECT_EQ(made, std::vector<std::string>{"prefs.lock"});
}

// Files that cannot be parsed as a save: kept as a copy, and with no backup the defaults.
TEST_F(FilePrefsStoreTest, UnparseableFilesAreKeptAsideAndGiveDefaults) {
    // The torn case keeps half of these 38 characters. The 19 that remain end inside the key
    // "values", as a write that was cut off might.
    const std::string good = R"({"version":1,"values":{"a":{"int":1}}})";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"not JSON", "coins=5"},
        {"torn", good.substr(0, good.size() / 2)},
        {"array root", "[1,2]"},
        {"no version", R"({"values":{}})"},
        {"version as text", R"({"version":"1","values":{}})"},
        {"version 0", R"({"version":0,"values":{}})"},
        {"values not an object", R"({"version":1,"values":[]})"},
        {"bad UTF-8", "{\"version\":1,\"values\":{\"a\":{\"string\":\"\xff\xfe\"}}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case keeps the count of set-aside copies at one and leaves no backup
        // from the previous round that could be loaded instead.
        fs::remove_all(saveDir);
        fs::create_directories(saveDir);
        WriteText(PrefsFile(), c.text);

        FilePrefsStore store(saveDir);
        store.SetInt("stale", 1); // Load replaces whatever was there
        bool loaded = true;
        const std::string message = LoadCapturingStderr(store, loaded);
        EXPECT_FALSE(loaded);
        // Defaults is the outcome because there is no prefs.json.bak here. With a good one beside
        // the same kind of file, the outcome is FromBackup.
        EXPECT_EQ(store.Outcome(), FilePrefsStore::LoadOutcome::Defaults);
        EXPECT_TRUE(store.All().empty());
        const std::vector<fs::path> backups = Backups();
        // An ASSERT, since backups[0] is used right after it and an empty list would make that
        // access invalid.
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(ReadText(backups[0]), c.text);
        EXPECT_EQ(LineCount(message), 1u) << message;
        EXPECT_NE(message.find(backups[0].string()), std::string::npos) << message;

        // The next save replaces prefs.json; the kept copy stays as it was.
        store.SetInt("a", 2);
        store.Flush();
        EXPECT_FALSE(store.IsDirty());
        EXPECT_EQ(ReadText(backups[0]), c.text);
        FilePrefsStore reloaded(saveDir);
        ASSERT_TRUE(reloaded.Load());
        EXPECT_EQ(reloaded.GetInt("a"), 2);
    }
}

// One entry the game cannot use is skipped and named; everything else loads.
TEST_F(FilePrefsStoreTest, BadEntriesAreSkippedAndTheRestLoads) {
    // The entries under "a" are judged by their form alone, as that key is not registered; the
    // last three are well formed but have a type other than the registered one. 2147483648 is one
    // above the largest int32 and -2147483649 one below the smallest. 1e39 fits a double but not a
    // float, whose largest value is about 3.4e38, while 1e309 is beyond even a double.
    const struct {
        const char* name;
        const char* key;
        const char* entry;
    } cases[] = {
        {"int as text", "a", R"({"int":"5"})"},
        {"int with fraction", "a", R"({"int":1.5})"},
        {"int above int32", "a", R"({"int":2147483648})"},
        {"int below int32", "a", R"({"int":-2147483649})"},
        {"int far out of range", "a", R"({"int":1e300})"},
        {"int beyond any double", "a", R"({"int":1e309})"},
        {"float beyond any double", "a", R"({"float":-1e400})"},
        {"bare number beyond any double", "a", "1e309"},
        {"float as other text", "a", R"({"float":"0.5"})"},
        {"float out of range", "a", R"({"float":1e39})"},
        {"string as number", "a", R"({"string":5})"},
        {"unknown type", "a", R"({"bool":true})"},
        {"two types", "a", R"({"int":1,"float":1.0})"},
        {"bare value", "a", "5"},
        {"known int key as text", "CoinManagernumberCoin", R"({"string":"500"})"},
        {"known float key as int", "SoundManagernumberMusic", R"({"int":1})"},
        {"known indexed key as float", "ShopManagerlistIdStatusCard3", R"({"float":1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(saveDir);
        fs::create_directories(saveDir);
        // The bad entry sits between two good ones, so loading must carry on after it. With key
        // "a" and entry 5 the middle reads {"int":4},"a":5,"timestart".
        const std::string text = std::string(R"({"version":1,"values":{"SelectManageridLevel":{"int":4},")") +
                                 c.key + "\":" + c.entry + R"(,"timestart":{"string":"1:2:3:4"}}})";
        WriteText(PrefsFile(), text);

        FilePrefsStore store(saveDir);
        SetGameKeys(store);
        bool loaded = true;
        const std::string message = LoadCapturingStderr(store, loaded);
        // False does not mean that nothing was loaded: the good entries are in the store, and
        // Outcome tells this case apart from a fall back to defaults.
        EXPECT_FALSE(loaded);
        EXPECT_EQ(store.Outcome(), FilePrefsStore::LoadOutcome::SkippedEntries);
        EXPECT_EQ(store.All().size(), 2u);
        EXPECT_EQ(store.GetInt("SelectManageridLevel"), 4);
        EXPECT_EQ(store.GetString("timestart"), "1:2:3:4");
        EXPECT_EQ(store.All().count(c.key), 0u);
        // The search includes the quotes, because a bare "a" would be found in almost any message.
        EXPECT_NE(message.find(std::string("\"") + c.key + "\""), std::string::npos) << message;
        // The file as it was is kept, so the skipped value can still be recovered by hand.
        const std::vector<fs::path> backups = Backups();
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(ReadText(backups[0]), text);
        EXPECT_NE(message.find(backups[0].string()), std::string::npos) << message;
    }
}

TEST_F(FilePrefsStoreTest, ManySkippedEntriesAreNamedUpToALimitAndQuotedShort) {
    fs::create_directories(saveDir);
    std::string text = R"({"version":1,"values":{)";
    // At 5000 characters this key alone is longer than the 3000 allowed for the complete message,
    // so quoting it in full fails both checks at the end.
    const std::string longKey(5000, 'k');
    text += "\"" + longKey + "\":{\"int\":\"x\"}";
    for (int i = 0; i < 30; ++i) {
        text += ",\"bad" + std::to_string(i) + "\":{\"int\":\"x\"}";
    }
    text += "}}";
    WriteText(PrefsFile(), text);
    FilePrefsStore store(saveDir);
    bool loaded = true;
    const std::string message = LoadCapturingStderr(store, loaded);
    // There are 31 bad entries, the long key and bad0 to bad29, so a line for each would go well
    // past 13.
    EXPECT_LE(LineCount(message), 13u) << message;
    EXPECT_EQ(message.find(longKey), std::string::npos) << "a long key is quoted as a short excerpt";
    EXPECT_LT(message.size(), 3000u);
}

TEST_F(FilePrefsStoreTest, WholeNumbersWrittenAsDecimalsReadAsInts) {
    fs::create_directories(saveDir);
    // A decimal point or exponent is accepted when the value is whole: 777.0 gives 777 and -3e2
    // gives -300, while 1.5 is refused in the bad-entries test. "b" is unregistered, so the rule
    // does not depend on a known Int key.
    WriteText(PrefsFile(),
              R"({"version":1,"values":{"CoinManagernumberCoin":{"int":777.0},"b":{"int":-3e2}}})");
    FilePrefsStore store(saveDir);
    SetGameKeys(store);
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetInt("CoinManagernumberCoin"), 777);
    EXPECT_EQ(store.GetInt("b"), -300);
}

// Files this run must not touch: defaults, one line why, and no save over them.
TEST_F(FilePrefsStoreTest, UntouchableFilesAreLeftAsTheyAre) {
    const std::string newer = R"({"version":2,"values":{"CoinManagernumberCoin":{"int":5}}})";
    // The huge version is 2^64 - 1, which would be -1 if forced into a signed 64-bit number. Its
    // values member is an array, so the version must be judged before the rest of the shape. A
    // plain open of the FIFO for reading would wait for a writer and hang the test, and the link
    // points to its own name and can never be resolved.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        // A piece of the message that must appear, so that the reason given fits the case.
        const char* said;
    } cases[] = {
        {"newer version", [&](const fs::path& file) { WriteText(file, newer); }, "newer version"},
        {"huge version",
         [&](const fs::path& file) { WriteText(file, R"({"version":18446744073709551615,"values":[]})"); },
         "newer version"},
        {"folder", [](const fs::path& file) { fs::create_directories(file / "inside"); }, "folder"},
        {"FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "FIFO"},
        {"symlink loop", [](const fs::path& file) { fs::create_symlink(file.filename(), file); }, "loop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(saveDir);
        fs::create_directories(saveDir);
        c.make(PrefsFile());
        // symlink_status looks at the entry itself. Following the looping link would give an error
        // instead of its type.
        const auto before = fs::symlink_status(PrefsFile()).type();
        // The text is taken from regular files only, since reading the FIFO would block.
        const std::string textBefore = before == fs::file_type::regular ? ReadText(PrefsFile()) : "";

        FilePrefsStore store(saveDir);
        bool loaded = true;
        const std::string message = LoadCapturingStderr(store, loaded);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(store.Outcome(), FilePrefsStore::LoadOutcome::Untouchable);
        EXPECT_TRUE(store.SavesBlocked());
        EXPECT_TRUE(store.All().empty());
        EXPECT_EQ(LineCount(message), 1u) << message;
        EXPECT_NE(message.find(c.said), std::string::npos) << message;

        store.SetInt("CoinManagernumberCoin", 9);
        // The change is dropped without a message at each save, because the reason was already
        // printed by Load.
        EXPECT_EQ(FlushCapturingStderr(store), "") << "told once, at load";
        EXPECT_EQ(fs::symlink_status(PrefsFile()).type(), before);
        if (before == fs::file_type::regular) {
            EXPECT_EQ(ReadText(PrefsFile()), textBefore);
        }
        // Unlike a file that cannot be parsed, an untouchable one is not copied aside either: the
        // folder holds no copy, no backup and no temporary file.
        EXPECT_TRUE(Backups().empty());
        EXPECT_FALSE(fs::exists(BackupFile()));
        EXPECT_FALSE(fs::exists(saveDir / "prefs.json.tmp"));
    }
}

// Lowers the limit of open files to what is open now, so the next open fails with EMFILE.
class FullFileTable {
public:
    FullFileTable() {
        ::getrlimit(RLIMIT_NOFILE, &saved);
        // dup returns the lowest free descriptor, and the limit is one more than the highest
        // number allowed. With 0 to 4 open it returns 5, and a limit of 5 then leaves no number
        // for the next open. Descriptors already open keep working.
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit full = saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        full.rlim_cur = static_cast<rlim_t>(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &full);
    }
    ~FullFileTable() { ::setrlimit(RLIMIT_NOFILE, &saved); }
    // A copy would put the limit back when it is destroyed, while the original still needs it low.
    FullFileTable(const FullFileTable&) = delete;
    FullFileTable& operator=(const FullFileTable&) = delete;

private:
    rlimit saved{};
};

TEST_F(FilePrefsStoreTest, ReadErrorKeepsTheFileAndThisRunNeverSavesOverIt) {
    FilePrefsStore first(saveDir);
    ASSERT_TRUE(first.Load());
    first.SetInt("CoinManagernumberCoin", 500);
    first.SetInt("SelectManageridLevel", 7);
    first.Flush();
    const std::string good = ReadText(PrefsFile());

    FilePrefsStore store(saveDir);
    bool loaded = true;
    // CaptureStderr opens a file itself, so it starts before the table fills.
    ::testing::internal::CaptureStderr();
    {
        // The inner block restores the limit before GetCapturedStderr, which has to open the
        // capture file again to read it.
        FullFileTable full;
        loaded = store.Load();
    }
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(store.Outcome(), FilePrefsStore::LoadOutcome::Untouchable);
    EXPECT_TRUE(store.All().empty());
    EXPECT_EQ(LineCount(message), 1u) << message;
    EXPECT_NE(message.find("will not save over it"), std::string::npos) << message;

    // The game plays on with defaults, writing as it goes; the file keeps the player's progress.
    for (int frame = 0; frame < 3; ++frame) {
        store.SetInt("CoinManagernumberCoin", 1000000 + frame);
        EXPECT_EQ(FlushCapturingStderr(store), "");
    }
    EXPECT_EQ(ReadText(PrefsFile()), good);
    // The failure belonged to the store that met it. A new one reads the same file normally and
    // finds 500 and 7, not the values set during the blocked run.
    FilePrefsStore next(saveDir);
    ASSERT_TRUE(next.Load());
    EXPECT_EQ(next.GetInt("CoinManagernumberCoin"), 500);
    EXPECT_EQ(next.GetInt("SelectManageridLevel"), 7);
}

TEST_F(FilePrefsStoreTest, UnreadableForThePlayerIsAReadErrorToo) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads files whatever their permissions";
    }
    fs::create_directories(saveDir);
    const std::string text = R"({"version":1,"values":{"a":{"int":1}}})";
    WriteText(PrefsFile(), text);
    // Without read permission the open fails, although the file exists and its content is a good
    // save.
    fs::permissions(PrefsFile(), fs::perms::none);
    FilePrefsStore store(saveDir);
    bool loaded = true;
    LoadCapturingStderr(store, loaded);
    EXPECT_EQ(store.Outcome(), FilePrefsStore::LoadOutcome::Untouchable);
    store.SetInt("a", 2);
    store.Flush();
    // Permissions must return before the comparison, or ReadText could not open the file and would
    // give an empty string.
    fs::permissions(PrefsFile(), fs::perms::owner_all);
    EXPECT_EQ(ReadText(PrefsFile()), text);
}

// Each save keeps the file it replaces as prefs.json.bak.
TEST_F(FilePrefsStoreTest, EachSaveKeepsThePreviousFileAsTheBackup) {
    // The backup trails by one save: after 100 there is none, after 200 it holds the file with
    // 100, and after 300 the file with 200.
    FilePrefsStore store(saveDir);
    ASSERT_TRUE(store.Load());
    store.SetInt("CoinManagernumberCoin", 100);
    store.Flush();
    EXPECT_FALSE(fs::exists(BackupFile())) << "the first save has nothing to keep";
    const std::string first = ReadText(PrefsFile());
    store.SetInt("CoinManagernumberCoin", 200);
    store.Flush();
    EXPECT_EQ(ReadText(BackupFile()), first);
    const std::string second = ReadText(PrefsFile());
    store.SetInt("CoinManagernumberCoin", 300);
    store.Flush();
    EXPECT_EQ(ReadText(BackupFile()), second);
    EXPECT_FALSE(fs::exists(saveDir / "prefs.json.bak.tmp"));

    // A good file loaded at start becomes the backup at the first save.
    const std::string third = ReadText(PrefsFile());
    FilePrefsStore next(saveDir);
    ASSERT_TRUE(next.Load());
    next.SetInt("CoinManagernumberCoin", 400);
    next.Flush();
    EXPECT_EQ(ReadText(BackupFile()), third);
}

TEST_F(FilePrefsStoreTest, UnparseableOrMissingFileLoadsTheBackupAndSaysSo) {
    const struct {
        const char* name;
        // Damages or removes prefs.json once both files exist. The backup is left alone.
        std::function<void(const fs::path&)> spoil;
    } cases[] = {
        {"torn", [](const fs::path& file) { WriteText(file, R"({"version":1,"val)"); }},
        {"missing", [](const fs::path& file) { fs::remove(file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(saveDir);
        // Two saves are needed to have a backup at all: the second one, with 200, keeps the file
        // with 100. Recovery therefore gives 100 and loses the latest change.
        FilePrefsStore store(saveDir);
        ASSERT_TRUE(store.Load());
        store.SetInt("CoinManagernumberCoin", 100);
        store.Flush();
        store.SetInt("CoinManagernumberCoin", 200);
        store.Flush();
        const std::string backup = ReadText(BackupFile());
        c.spoil(PrefsFile());

        FilePrefsStore recovered(saveDir);
        bool loaded = true;
        const std::string message = LoadCapturingStderr(recovered, loaded);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(recovered.Outcome(), FilePrefsStore::LoadOutcome::FromBackup);
        EXPECT_EQ(recovered.GetInt("CoinManagernumberCoin"), 100);
        EXPECT_EQ(LineCount(message), 1u) << message;
        EXPECT_NE(message.find("loaded the backup"), std::string::npos) << message;

        // The next save writes prefs.json and leaves the backup as it was.
        recovered.SetInt("CoinManagernumberCoin", 150);
        recovered.Flush();
        // A save normally moves the file it replaces into the backup. In the torn case that would
        // push out the one good copy with broken text, so the backup has to stay until prefs.json
        // is good again.
        EXPECT_EQ(ReadText(BackupFile()), backup);
        FilePrefsStore again(saveDir);
        ASSERT_TRUE(again.Load());
        EXPECT_EQ(again.GetInt("CoinManagernumberCoin"), 150);
    }
}

TEST_F(FilePrefsStoreTest, BadBackupTooGivesDefaults) {
    fs::create_directories(saveDir);
    WriteText(PrefsFile(), "torn");
    WriteText(BackupFile(), "also torn");
    FilePrefsStore store(saveDir);
    bool loaded = true;
    const std::string message = LoadCapturingStderr(store, loaded);
    EXPECT_EQ(store.Outcome(), FilePrefsStore::LoadOutcome::Defaults);
    EXPECT_TRUE(store.All().empty());
    EXPECT_NE(message.find("started from defaults"), std::string::npos) << message;
    // Loading leaves an unusable backup where it is, with its content unchanged.
    EXPECT_EQ(ReadText(BackupFile()), "also torn");
}

TEST_F(FilePrefsStoreTest, SymlinkedFileIsWrittenThroughToItsTarget) {
    const fs::path elsewhere = root / "synced" / "bossfall-prefs.json";
    fs::create_directories(elsewhere.parent_path());
    fs::create_directories(saveDir);
    WriteText(elsewhere, R"({"version":1,"values":{"CoinManagernumberCoin":{"int":5}}})");
    // The link text is relative, ../synced/bossfall-prefs.json, and has a meaning only from the
    // save folder. Code that resolves it by hand must start there and not in the working
    // directory.
    fs::create_symlink(fs::relative(elsewhere, saveDir), PrefsFile());

    FilePrefsStore store(saveDir);
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetInt("CoinManagernumberCoin"), 5);
    store.SetInt("CoinManagernumberCoin", 6);
    store.Flush();
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(fs::is_symlink(PrefsFile())) << "the link stays a link";
    // No temporary file may stay beside the target, which lies outside the save folder.
    EXPECT_FALSE(fs::exists(elsewhere.string() + ".tmp"));
    FilePrefsStore reloaded(saveDir);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetInt("CoinManagernumberCoin"), 6);
    // The file it replaced is the backup, beside the link.
    EXPECT_EQ(ReadText(BackupFile()), R"({"version":1,"values":{"CoinManagernumberCoin":{"int":5}}})");
}

TEST_F(FilePrefsStoreTest, GoodFileWithEveryTypeLoads) {
    fs::create_directories(saveDir);
    // Hand-written forms a save does not produce but that hold the same values.
    WriteText(PrefsFile(), R"({"version":1,"extra":true,"values":{
        "i":{"int":-7},"f":{"float":2},"g":{"float":"-inf"},"s":{"string":"\u00e9"}}})");

    // Three allowances are checked: an unknown top-level member is ignored, the whole number 2 is
    // accepted as a float, and "-inf" as text is accepted although the text "0.5" is refused in
    // the bad-entries test.
    FilePrefsStore store(saveDir);
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetInt("i"), -7);
    EXPECT_EQ(store.GetFloat("f"), 2.0f);
    EXPECT_EQ(store.GetFloat("g"), -std::numeric_limits<float>::infinity());
    // The two bytes are the UTF-8 form of U+00E9, so the escape was decoded and not kept as
    // written.
    EXPECT_EQ(store.GetString("s"), "\xc3\xa9");
}

TEST_F(FilePrefsStoreTest, EarlierBackupsAreNeverOverwritten) {
    fs::create_directories(saveDir);
    // Several bad files within the same second would all want the same backup name.
    for (int i = 0; i < 3; ++i) {
        WriteText(PrefsFile(), "broken " + std::to_string(i));
        FilePrefsStore store(saveDir);
        bool loaded = true;
        LoadCapturingStderr(store, loaded);
        EXPECT_FALSE(loaded);
    }
    // Contents are compared, not names, because the test does not fix how a second copy is named.
    // Three distinct texts show that no copy replaced another.
    std::vector<std::string> contents;
    for (const fs::path& backup : Backups()) {
        contents.push_back(ReadText(backup));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"broken 0", "broken 1", "broken 2"}));
}

TEST_F(FilePrefsStoreTest, PersistCreatesMissingFolders) {
    // None of the three levels exists, so creating just the last folder would fail.
    const fs::path nested = root / "a" / "b" / "c";
    FilePrefsStore store(nested);
    ASSERT_TRUE(store.Load());
    store.SetString("timestart", "1:2:3:4");
    store.Flush();
    EXPECT_FALSE(store.IsDirty());
    ASSERT_TRUE(fs::is_regular_file(nested / "prefs.json"));

    FilePrefsStore reloaded(nested);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetString("timestart"), "1:2:3:4");
}

// Lowers the largest file this process may write, so a save's write fails with EFBIG
// (a full disk as far as the save can tell), even for root.
class SmallFileLimit {
public:
    explicit SmallFileLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignoring it
        // makes the write return EFBIG instead, and this has to be in place before the limit is
        // lowered. The destructor undoes the two steps in the opposite order.
        previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // The soft limit again, so that the old value can be restored without special rights.
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallFileLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousSignal);
    }
    SmallFileLimit(const SmallFileLimit&) = delete;
    SmallFileLimit& operator=(const SmallFileLimit&) = delete;

private:
    rlimit saved{};
    // The handler that was set before, as returned by std::signal, to be put back by the
    // destructor.
    void (*previousSignal)(int) = nullptr;
};

TEST_F(FilePrefsStoreTest, FailedSaveKeepsTheGoodFileAndTellsThePlayerOnce) {
    FilePrefsStore store(saveDir);
    ASSERT_TRUE(store.Load());
    store.SetInt("CoinManagernumberCoin", 500);
    store.Flush();
    const std::string good = ReadText(PrefsFile());
    EXPECT_TRUE(store.TakePlayerNotes().empty());

    std::string message;
    {
        // Larger than the files this process may write now; the messages are smaller.
        store.SetString("timestart", std::string(8000, 't'));
        // The text value alone has 8000 characters, above the 4096 bytes allowed, so both saves in
        // this block fail. The save with 500 was made before the limit and fits within it. The
        // stderr capture goes to a file as well, so it is under the same limit.
        const SmallFileLimit limit(4096);
        store.SetInt("CoinManagernumberCoin", 400);
        message = FlushCapturingStderr(store);
        store.SetInt("CoinManagernumberCoin", 401);
        // The same cause fails a second time and must add nothing, so both flushes together give
        // one line.
        message += FlushCapturingStderr(store);
    }
    EXPECT_EQ(LineCount(message), 1u) << message;
    // "Success" is the usual text for error number 0. Finding it would mean that the error number
    // was lost before the message was built.
    EXPECT_EQ(message.find("Success"), std::string::npos) << message;
    EXPECT_EQ(store.TakePlayerNotes(), std::vector<std::string>{"Progress cannot be saved right now."});
    EXPECT_TRUE(store.IsDirty()) << "the write is retried later";
    EXPECT_EQ(ReadText(PrefsFile()), good);
    for (const auto& entry : fs::directory_iterator(saveDir)) {
        // Searches for .tmp anywhere in the name, so the half-written file must be gone whatever
        // its exact name was.
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
    FilePrefsStore reloaded(saveDir);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetInt("CoinManagernumberCoin"), 500);

    // A failed write does not block the store as an untouchable file does. With the limit lifted,
    // the same store writes its pending values, and 401 is the last one set.
    store.Flush();
    EXPECT_FALSE(store.IsDirty());
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetInt("CoinManagernumberCoin"), 401);
    // The earlier TakePlayerNotes emptied the list, and neither the second failure nor the later
    // success added a note.
    EXPECT_TRUE(store.TakePlayerNotes().empty()) << "told once per cause";
}

TEST_F(FilePrefsStoreTest, FailedSaveInReadOnlyFolderKeepsTheGoodFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root ignores folder permissions";
    }
    FilePrefsStore store(saveDir);
    ASSERT_TRUE(store.Load());
    store.SetInt("CoinManagernumberCoin", 500);
    store.Flush();
    const std::string good = ReadText(PrefsFile());

    // Creating a temporary file needs write permission on the folder, so the save fails even
    // though prefs.json itself could still be written. TearDown gives the permission back.
    fs::permissions(saveDir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    store.SetInt("CoinManagernumberCoin", 400);
    const std::string message = FlushCapturingStderr(store);
    EXPECT_EQ(LineCount(message), 1u) << message;
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(ReadText(PrefsFile()), good);
    EXPECT_FALSE(fs::exists(saveDir / "prefs.json.tmp"));
}

TEST_F(FilePrefsStoreTest, RepeatedSaveFailureIsReportedOncePerRun) {
    // A regular file at the folder's path makes every attempt to create the folder fail, for root
    // as well. Load is not called here, so it is Flush that meets the problem.
    WriteText(saveDir, "a file where the save folder should be");
    FilePrefsStore store(saveDir);
    std::string messages;
    for (int frame = 0; frame < 5; ++frame) {
        store.SetInt("xem", frame);
        messages += FlushCapturingStderr(store);
    }
    EXPECT_EQ(LineCount(messages), 1u) << messages;
    EXPECT_TRUE(store.IsDirty());

    // With the obstacle gone, Flush creates the folder itself and writes the value left over from
    // the failed rounds, without a new Set.
    fs::remove(saveDir);
    EXPECT_EQ(FlushCapturingStderr(store), "");
    EXPECT_FALSE(store.IsDirty());

    // A new failure after a success is a new run and is told again.
    fs::remove_all(saveDir);
    WriteText(saveDir, "in the way again");
    store.SetInt("xem", 9);
    // The two calls may run in either order but do not overlap, so whichever comes first prints
    // the line and the other stays silent.
    EXPECT_EQ(LineCount(FlushCapturingStderr(store) + FlushCapturingStderr(store)), 1u);
}

TEST_F(FilePrefsStoreTest, LeftoverTempFileFromAnInterruptedSaveIsIgnored) {
    FilePrefsStore store(saveDir);
    ASSERT_TRUE(store.Load());
    store.SetInt("CoinManagernumberCoin", 500);
    store.Flush();
    // A save cut off before its rename leaves a torn temporary file beside the good one.
    WriteText(saveDir / "prefs.json.tmp", R"({"version":1,"values":{"CoinMan)");

    // The first store is still alive, so two stores in one process can share the folder. The lock
    // keeps out another process, which the last test shows.
    FilePrefsStore reloaded(saveDir);
    bool loaded = false;
    EXPECT_EQ(LoadCapturingStderr(reloaded, loaded), "");
    EXPECT_TRUE(loaded);
    EXPECT_EQ(reloaded.GetInt("CoinManagernumberCoin"), 500);
    reloaded.SetInt("CoinManagernumberCoin", 600);
    reloaded.Flush();
    EXPECT_FALSE(reloaded.IsDirty());
    // The torn leftover must not block the next save, and its name must be free afterwards.
    EXPECT_FALSE(fs::exists(saveDir / "prefs.json.tmp"));
}

TEST(DefaultSaveDirTest, PrefersAbsoluteXdgDataHomeThenHome) {
    // An empty or relative XDG_DATA_HOME is passed over as if it were unset, and HOME is used with
    // .local/share. When HOME is unset or empty too, the result is a folder below the working
    // directory, under another name, bossfall-save.
    const struct {
        const char* xdg;
        const char* home;
        fs::path expected;
    } cases[] = {
        {"/data", "/home/p", fs::path("/data") / "bossfall"},
        {"", "/home/p", fs::path("/home/p") / ".local" / "share" / "bossfall"},
        {"relative/data", "/home/p", fs::path("/home/p") / ".local" / "share" / "bossfall"},
        {nullptr, "/home/p", fs::path("/home/p") / ".local" / "share" / "bossfall"},
        {nullptr, nullptr, fs::path(".") / "bossfall-save"},
        {nullptr, "", fs::path(".") / "bossfall-save"},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(platform::DefaultSaveDir(), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

} // namespace

// A skipped entry takes its value from the backup where that holds a good one, else the
// game's default, and the message says which; the backup's other values are not mixed in.
TEST_F(FilePrefsStoreTest, SkippedEntryTakesTheBackupsValueElseTheDefault) {
    const struct {
        const char* name;
        const char* backup; // nullptr: none
        // The coin value expected after loading. Empty means that the key must be absent, so that
        // a caller's own default applies.
        std::optional<int> coins;
        const char* told;
    } cases[] = {
        {"good backup", R"({"version":1,"values":{"CoinManagernumberCoin":{"int":4321},"SelectManageridLevel":{"int":2}}})",
         4321, "its value is the one in the backup"},
        {"no backup", nullptr, std::nullopt, "the game's default is used"},
        {"backup without it", R"({"version":1,"values":{"SelectManageridLevel":{"int":2}}})", std::nullopt,
         "the game's default is used"},
        {"backup bad there too", R"({"version":1,"values":{"CoinManagernumberCoin":{"string":"x"}}})",
         std::nullopt, "the game's default is used"},
        {"torn backup", R"({"version":1,"val)", std::nullopt, "the game's default is used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(saveDir);
        fs::create_directories(saveDir);
        // The coin entry is beyond the range of a double and is skipped in every case. The good
        // level is 7 here but 2 in the backups that hold one, so a backup value mixed in by
        // mistake would show.
        WriteText(PrefsFile(),
                  R"({"version":1,"values":{"CoinManagernumberCoin":{"int":1e309},"SelectManageridLevel":{"int":7}}})");
        if (c.backup != nullptr) {
            WriteText(BackupFile(), c.backup);
        }
        FilePrefsStore store(saveDir);
        SetGameKeys(store);
        bool loaded = true;
        const std::string message = LoadCapturingStderr(store, loaded);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(store.GetInt("SelectManageridLevel"), 7) << "the good entries of prefs.json win";
        if (c.coins) {
            // The default of -1 makes an absent key show up as -1, which cannot be mistaken for a
            // stored value in these cases.
            EXPECT_EQ(store.GetInt("CoinManagernumberCoin", -1), *c.coins);
        } else {
            EXPECT_EQ(store.All().count("CoinManagernumberCoin"), 0u);
        }
        EXPECT_NE(message.find("\"CoinManagernumberCoin\""), std::string::npos) << message;
        EXPECT_NE(message.find("beyond the range"), std::string::npos) << message;
        EXPECT_NE(message.find(c.told), std::string::npos) << message;
    }
}

TEST_F(FilePrefsStoreTest, DuplicateKeysAreToldWithTheOneThatWins) {
    fs::create_directories(saveDir);
    // Written as raw text, because a JSON object built in memory keeps one value per key and could
    // not hold the repeated one.
    WriteText(PrefsFile(), R"({"version":1,"values":{"CoinManagernumberCoin":{"int":10},"CoinManagernumberCoin":{"int":20}}})");
    FilePrefsStore store(saveDir);
    SetGameKeys(store);
    bool loaded = false;
    const std::string message = LoadCapturingStderr(store, loaded);
    // A repeated key is reported but does not count as a failed load, unlike a skipped entry.
    EXPECT_TRUE(loaded);
    EXPECT_EQ(store.GetInt("CoinManagernumberCoin"), 20);
    EXPECT_EQ(LineCount(message), 1u) << message;
    EXPECT_NE(message.find("\"CoinManagernumberCoin\" is given more than once; the last one is read"),
              std::string::npos)
        << message;
}

TEST_F(FilePrefsStoreTest, BackupOfANewerVersionIsNeverReplaced) {
    const std::string newer = R"({"version":2,"values":{"CoinManagernumberCoin":{"int":9000}}})";
    // The two files reach the backup by different routes: a good one would normally be kept as the
    // backup at the next save, and a torn one makes Load turn to the backup. Neither may change
    // the one with version 2.
    for (const char* current : {R"({"version":1,"values":{"CoinManagernumberCoin":{"int":5}}})", "torn {"}) {
        SCOPED_TRACE(current);
        fs::remove_all(saveDir);
        fs::create_directories(saveDir);
        WriteText(PrefsFile(), current);
        WriteText(BackupFile(), newer);
        FilePrefsStore store(saveDir);
        bool loaded = false;
        LoadCapturingStderr(store, loaded);
        // Several saves are needed, as the second and third replace a file this store wrote
        // itself, which would normally become the backup. Each save must still succeed.
        for (int save = 0; save < 3; ++save) {
            store.SetInt("CoinManagernumberCoin", 100 + save);
            FlushCapturingStderr(store);
            EXPECT_FALSE(store.IsDirty());
        }
        EXPECT_EQ(ReadText(BackupFile()), newer);
    }
}

// A link planted where the old fixed temporary name was is never written through; the
// save goes to a fresh file created exclusively in the save folder.
TEST_F(FilePrefsStoreTest, TemporaryFileNeverFollowsALinkInItsPlace) {
    FilePrefsStore store(saveDir);
    ASSERT_TRUE(store.Load());
    store.SetInt("CoinManagernumberCoin", 1);
    store.Flush();
    const fs::path victim = root / "victim.txt";
    // Each kind of link needs its own round: refusing to follow symbolic links does not help with
    // a hard link, which is simply another name for the same file.
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        WriteText(victim, "not yours");
        // Clears what the previous round left under this name. For a symbolic link this removes
        // the link and not its target.
        fs::remove(saveDir / "prefs.json.tmp");
        if (hard) {
            fs::create_hard_link(victim, saveDir / "prefs.json.tmp");
        } else {
            fs::create_symlink(victim, saveDir / "prefs.json.tmp");
        }
        FilePrefsStore again(saveDir);
        ASSERT_TRUE(again.Load());
        again.SetInt("CoinManagernumberCoin", 2);
        again.Flush();
        EXPECT_FALSE(again.IsDirty());
        EXPECT_EQ(ReadText(victim), "not yours");
        FilePrefsStore reloaded(saveDir);
        ASSERT_TRUE(reloaded.Load());
        EXPECT_EQ(reloaded.GetInt("CoinManagernumberCoin"), 2);
    }
}

TEST_F(FilePrefsStoreTest, LinkToSomethingThatIsNotASaveIsNeverWrittenThrough) {
    const fs::path notes = root / "notes.txt";
    const struct {
        const char* name;
        // When false the link dangles. Opening it for writing in the usual way would create the
        // target, so the test also checks that no file appears there.
        bool targetExists;
    } cases[] = {{"a text file", true}, {"nothing", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(saveDir);
        fs::remove(notes);
        fs::create_directories(saveDir);
        if (c.targetExists) {
            WriteText(notes, "my shopping list\n");
        }
        fs::create_symlink(notes, PrefsFile());
        FilePrefsStore store(saveDir);
        bool loaded = true;
        const std::string message = LoadCapturingStderr(store, loaded);
        // A link to a good save is followed and written through in an earlier test. The block here
        // comes from what the link leads to, not from the link itself.
        EXPECT_TRUE(store.SavesBlocked());
        EXPECT_NE(message.find("will not write through it"), std::string::npos) << message;
        store.SetInt("CoinManagernumberCoin", 3);
        FlushCapturingStderr(store);
        EXPECT_EQ(fs::exists(notes), c.targetExists);
        if (c.targetExists) {
            EXPECT_EQ(ReadText(notes), "my shopping list\n");
        }
        EXPECT_TRUE(fs::is_symlink(PrefsFile()));
        EXPECT_EQ(store.TakePlayerNotes(),
                  std::vector<std::string>{"The save file is not a save. Playing on without saving."});
    }
}

TEST_F(FilePrefsStoreTest, ReplacedFileKeepsItsMode) {
    const fs::path elsewhere = root / "private" / "prefs.json";
    fs::create_directories(elsewhere.parent_path());
    fs::create_directories(saveDir);
    const std::string save = R"({"version":1,"values":{"CoinManagernumberCoin":{"int":5}}})";
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link" : "the file itself");
        const fs::path real = throughLink ? elsewhere : PrefsFile();
        // Removes the file of the previous round, so the link can be created under that name.
        fs::remove(PrefsFile());
        WriteText(real, save);
        // Mode 0600 differs from what a new file gets under the common umask of 022, which is
        // 0644. A save that replaces the file without copying its mode would open a private save
        // to other users.
        fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
        if (throughLink) {
            fs::create_symlink(elsewhere, PrefsFile());
        }
        FilePrefsStore store(saveDir);
        ASSERT_TRUE(store.Load());
        store.SetInt("CoinManagernumberCoin", 6);
        store.Flush();
        EXPECT_FALSE(store.IsDirty());
        // For the round with the link this looks at the target, since that is the file being
        // replaced.
        EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        // The old text has the digits 1 and 5 only, so a 6 shows that the new value was written
        // and the mode was not kept merely by skipping the save.
        EXPECT_NE(ReadText(real).find("6"), std::string::npos);
    }
}

TEST_F(FilePrefsStoreTest, UnusableSaveIsToldToThePlayerOnce) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        // The complete sentence expected for the player, separate from the technical line on
        // stderr.
        const char* note;
    } cases[] = {
        {"newer", [](const fs::path& p) { WriteText(p, R"({"version":7,"values":{}})"); },
         "This save is from a newer Bossfall. Playing on without saving."},
        {"too large", [](const fs::path& p) {
             WriteText(p, "{");
             // Growing the file fills it with zero bytes up to one byte over the limit, so the
             // case tests the exact border without writing that much text.
             fs::resize_file(p, FilePrefsStore::kMaxFileBytes + 1);
         },
         "The save file is too large. Playing on without saving."},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); },
         "The save file is not a save. Playing on without saving."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(saveDir);
        fs::create_directories(saveDir);
        c.make(PrefsFile());
        FilePrefsStore store(saveDir);
        bool loaded = true;
        LoadCapturingStderr(store, loaded);
        // Repeated changes and flushes must not add further notes: one is expected after three
        // rounds, and taking it empties the list.
        for (int frame = 0; frame < 3; ++frame) {
            store.SetInt("CoinManagernumberCoin", frame);
            FlushCapturingStderr(store);
        }
        EXPECT_EQ(store.TakePlayerNotes(), std::vector<std::string>{c.note});
        EXPECT_TRUE(store.TakePlayerNotes().empty());
    }
}

// A second game (another process) on the same save folder reads the save but never
// writes it; once the first has ended, the folder is free again.
TEST_F(FilePrefsStoreTest, SecondGameOnTheFolderIsRefusedTheSave) {
    {
        FilePrefsStore setup(saveDir);
        ASSERT_TRUE(setup.Load());
        setup.SetInt("CoinManagernumberCoin", 100);
        setup.Flush();
    } // the folder is free again
    // Two pipes fix the order of events. Over ready the child reports that it has saved and holds
    // the folder; over release the parent lets it end.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    // A real second process is needed, because stores in the same process do not refuse each
    // other.
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        // The first game: buys something, then holds the folder until it is released.
        ::close(ready[0]);
        ::close(release[1]);
        // Stays at failure until the child has seen that it owns the folder and that its save went
        // through. The parent reads the result as the exit status.
        int code = 1;
        {
            // The inner block destroys the store before _exit, which runs no destructors. _exit
            // also keeps the child from going on with the parent's test run and its clean-up.
            FilePrefsStore game(saveDir);
            game.Load();
            game.SetInt("CoinManagernumberCoin", 200);
            game.Flush();
            code = game.HeldByAnotherGame() || game.IsDirty() ? 1 : 0;
            const char byte = 'r';
            (void)!::write(ready[1], &byte, 1);
            // Blocks until the parent closes its end of the pipe, which makes read return 0. The
            // child closed its own copy of that end earlier; otherwise the end of the pipe would
            // never be reached.
            char wait = 0;
            (void)!::read(release[0], &wait, 1);
        }
        ::_exit(code);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char byte = 0;
    // Waits until the child has saved 200. The parent has closed its writing end, so a child that
    // dies early makes read return 0 and fails the check instead of leaving the test waiting.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);

    FilePrefsStore second(saveDir);
    bool loaded = false;
    const std::string message = LoadCapturingStderr(second, loaded);
    // The child is now blocked in read with its store still open, so the folder is certainly held
    // during the checks that follow.
    EXPECT_TRUE(second.HeldByAnotherGame());
    EXPECT_NE(message.find("in use by another Bossfall"), std::string::npos) << message;
    EXPECT_EQ(second.GetInt("CoinManagernumberCoin"), 200) << "it plays the save as the first game left it";
    second.SetInt("CoinManagernumberCoin", 150);
    EXPECT_EQ(FlushCapturingStderr(second), "") << "said once, at the start";
    EXPECT_EQ(second.TakePlayerNotes(),
              std::vector<std::string>{"Bossfall is already open on this save. Playing on without saving."});
    // The refused game must not even begin a save, so no temporary file may appear either.
    for (const auto& entry : fs::directory_iterator(saveDir)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }

    ::close(release[1]);
    int status = 0;
    // The child has to be gone before the next store is built, or that one could still find the
    // folder held.
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first game saved";
    FilePrefsStore after(saveDir);
    ASSERT_TRUE(after.Load());
    EXPECT_EQ(after.GetInt("CoinManagernumberCoin"), 200) << "the second game wrote nothing over it";
    EXPECT_FALSE(after.HeldByAnotherGame());
    // Reading alone would also work for a refused game, so a save that goes through proves that
    // the folder was released.
    after.SetInt("CoinManagernumberCoin", 300);
    after.Flush();
    EXPECT_FALSE(after.IsDirty());
}
