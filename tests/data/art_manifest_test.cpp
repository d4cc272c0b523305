// Checks the art set under data/art: the manifest lists every sprite the game asks for, once, and every
// listed file is a well-formed SVG that our renderers draw the same way (only plain shapes and gradients,
// references defined before use, bounding-box gradients in percentages).

#include "game/game_app.h"
#include "core/scene_names.h"
#include "core/stat_tables.h"
#include "scenes/sprite_names.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kArtDir = fs::path(BOSSFALL_DATA_DIR) / "art";

// ---- a small XML reader, enough to prove well-formedness and walk elements ----

struct XmlElement {
    // Kept as written, including any prefix before a colon; namespaces are not resolved.
    std::string name;
    // In document order, with values exactly as they stand between the quotes.
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;

    // The pointer leads into this element's own list and holds only while that list is unchanged.
    // Null means the attribute is absent, which differs from one with an empty value.
    const std::string* Attribute(std::string_view key) const {
        for (const auto& [k, v] : attributes) {
            if (k == key) {
                return &v;
            }
        }
        return nullptr;
    }
};

// A recursive descent reader with one cursor, pos_, that all methods share and move forward.
// Parsing methods return false after storing a message in error_, and Parse() adds the offset. It
// only views the text, so the text must outlive it, and the cursor is not rewound, so use one
// reader per document.
class XmlReader {
public:
    explicit XmlReader(std::string_view text) : text_(text) {}

    // Parses one document; on failure returns false and says where.
    bool Parse(XmlElement& root, std::string& error) {
        SkipMisc();
        if (!ParseElement(root, 0)) {
            // The offset is where reading stopped, not always where the mistake begins. For
            // <svg><g></svg> it is 13, just after the closing name that didn't match <g>.
            error = error_ + " at offset " + std::to_string(pos_);
            return false;
        }
        SkipMisc();
        // A document has exactly one root: with <svg/><svg/> the cursor stands at 6 of 12 here, so
        // the second element is refused.
        if (pos_ != text_.size()) {
            error = "content after the root element at offset " + std::to_string(pos_);
            return false;
        }
        return true;
    }

private:
    static bool IsNameChar(char c) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == ':' || c == '-' ||
               c == '.';
    }

    // Near the end substr returns a shorter piece, which then compares unequal, so callers need no
    // length check. It throws if pos_ is beyond the size, so pos_ must never pass the end.
    bool Starts(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }

    void SkipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])) != 0) {
            ++pos_;
        }
    }

    // Leaves pos_ alone when the end isn't found, so an unterminated comment inside an element is
    // reported at its opening '<'.
    bool SkipPast(std::string_view end) {
        const size_t at = text_.find(end, pos_);
        if (at == std::string_view::npos) {
            return false;
        }
        pos_ = at + end.size();
        return true;
    }

    // Whitespace, comments, processing instructions and a doctype between elements.
    void SkipMisc() {
        // Loops because these parts can follow one another: a declaration, a comment and then
        // <svg> take three rounds, the last of which returns.
        for (;;) {
            SkipSpace();
            if (Starts("<?")) {
                SkipPast("?>");
            } else if (Starts("<!--")) {
                SkipPast("-->");
            } else if (Starts("<!DOCTYPE")) {
                SkipPast(">");
            } else {
                return;
            }
        }
    }

    // Returns false so that callers can fail in one statement. They must not move pos_ afterwards,
    // since Parse() reads the offset from it.
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // Returns an empty string, without moving, when no name starts here; callers treat that as an
    // error.
    std::string ReadName() {
        const size_t start = pos_;
        while (pos_ < text_.size() && IsNameChar(text_[pos_])) {
            ++pos_;
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    // Expects pos_ at the opening '<' and on success leaves it just past the element's end.
    bool ParseElement(XmlElement& element, int depth) {
        // Bounds the recursion, and with it the use of the call stack. The root has depth 0, so 65
        // levels are accepted and the next one is refused.
        if (depth > 64) {
            return Fail("elements nested too deeply");
        }
        if (!Starts("<")) {
            return Fail("expected an element");
        }
        ++pos_;
        element.name = ReadName();
        if (element.name.empty()) {
            return Fail("element without a name");
        }
        for (;;) {
            SkipSpace();
            if (Starts("/>")) {
                pos_ += 2;
                return true;
            }
            if (Starts(">")) {
                ++pos_;
                break;
            }
            std::string key = ReadName();
            // Also catches the end of the text inside a tag, where no name can be read, so the
            // loop can't go on without progress.
            if (key.empty()) {
                return Fail("bad attribute in <" + element.name + ">");
            }
            SkipSpace();
            if (!Starts("=")) {
                return Fail("attribute " + key + " without a value");
            }
            ++pos_;
            SkipSpace();
            // The length is tested first, because the text may end right after the '='.
            if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) {
                return Fail("unquoted value of " + key);
            }
            const char quote = text_[pos_++];
            // Looks for the same kind of quote that opened the value, so the other kind may appear
            // inside it.
            const size_t end = text_.find(quote, pos_);
            if (end == std::string_view::npos) {
                return Fail("unterminated value of " + key);
            }
            std::string value(text_.substr(pos_, end - pos_));
            // XML forbids a bare '<' in a value. This also finds a forgotten quote: in <a x="1><b
            // y="2"> the value would run on to the quote after y= and contain '<'.
            if (value.find('<') != std::string::npos) {
                return Fail("'<' inside the value of " + key);
            }
            if (element.Attribute(key) != nullptr) {
                return Fail("attribute " + key + " given twice");
            }
            // Both strings are moved from here, so the checks that name the key have to come
            // before.
            element.attributes.emplace_back(std::move(key), std::move(value));
            pos_ = end + 1;
        }
        // Content: text, comments and child elements up to the matching end tag.
        for (;;) {
            // Jumps over text between tags without storing it; only the elements matter to the
            // tests.
            const size_t next = text_.find('<', pos_);
            if (next == std::string_view::npos) {
                return Fail("<" + element.name + "> is never closed");
            }
            pos_ = next;
            // Has to come before the last branch, which would take the comment for a child
            // element. Other constructs that start with "<!" or "<?" do reach that branch and fail
            // as an element without a name.
            if (Starts("<!--")) {
                if (!SkipPast("-->")) {
                    return Fail("unterminated comment");
                }
            } else if (Starts("</")) {
                pos_ += 2;
                const std::string closing = ReadName();
                SkipSpace();
                if (closing != element.name || !Starts(">")) {
                    return Fail("<" + element.name + "> closed by </" + closing + ">");
                }
                ++pos_;
                return true;
            } else {
                // The child is filled in place. The reference stays valid because the recursion
                // adds only to the child's own list, never to this one.
                element.children.emplace_back();
                if (!ParseElement(element.children.back(), depth + 1)) {
                    return false;
                }
            }
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    std::string error_;
};

// ---- helpers -----------------------------------------------------------------

std::string ReadFile(const fs::path& file) {
    // Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string,
    // so callers must check for it or let the parser refuse the empty text.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<double> Numbers(const std::string& text) {
    std::vector<double> out;
    std::istringstream in(text);
    for (std::string item; in >> item;) {
        char* end = nullptr;
        const double value = std::strtod(item.c_str(), &end);
        // Refuses an item that isn't a number from start to end, and with it the whole list: "0 0
        // 64 64" gives four values, while "64px" or "0,0,64,64" gives none.
        if (end == item.c_str() || *end != '\0') {
            return {};
        }
        out.push_back(value);
    }
    return out;
}

struct Entry {
    std::string name;
    std::string file;
    int width = 0;
    int height = 0;
};

const std::vector<Entry>& Manifest() {
    // Read once, on first use, and then shared by the tests. Broken JSON or a missing key throws
    // from here, and as the static is then not initialised, the next call tries again.
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> out;
        const nlohmann::json doc = nlohmann::json::parse(ReadFile(kArtDir / "manifest.json"));
        for (const auto& item : doc) {
            out.push_back({item.at("name").get<std::string>(), item.at("file").get<std::string>(),
                           item.at("width").get<int>(), item.at("height").get<int>()});
        }
        return out;
    }();
    return entries;
}

bool ParseSvg(const Entry& entry, XmlElement& root, std::string& error) {
    const fs::path file = kArtDir / entry.file;
    // Checked first so that a missing file is named as such and not reported as an XML error in an
    // empty text.
    if (!fs::is_regular_file(file)) {
        error = "missing file " + file.string();
        return false;
    }
    const std::string text = ReadFile(file);
    // The reader only views text, but the tree it fills owns its strings, so root stays usable
    // after text is gone.
    return XmlReader(text).Parse(root, error);
}

// Visits a parent before its children and siblings in file order, which the check for references
// before use depends on. The visitor is passed on by reference, so its state carries through the
// whole tree.
template <typename Visit> void Walk(const XmlElement& element, Visit&& visit) {
    visit(element);
    for (const XmlElement& child : element.children) {
        Walk(child, visit);
    }
}

// ---- tests -------------------------------------------------------------------

TEST(ArtManifestTest, XmlReaderRejectsBrokenDocuments) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {R"(<svg viewBox="0 0 1 1"><g><path d="M0 0"/></g></svg>)", true},
        {R"(<?xml version="1.0"?><!-- art --><svg><defs/></svg>)", true},
        {R"(<svg><g></svg>)", false},
        {R"(<svg><g></h></svg>)", false},
        {R"(<svg width=10></svg>)", false},
        {R"(<svg width="10></svg>)", false},
        {R"(<svg a="1" a="2"/>)", false},
        {R"(<svg/><svg/>)", false},
        {R"(<svg>)", false},
        {"", false},
    };
    // The document and the reader's error are both printed; the error is empty when a broken
    // document was accepted.
    for (const auto& [text, ok] : cases) {
        XmlElement root;
        std::string error;
        EXPECT_EQ(XmlReader(text).Parse(root, error), ok) << text << " " << error;
    }
}

TEST(ArtManifestTest, EntriesAreUniqueRelativeAndSized) {
    // Without this, an empty manifest would pass, as the loop below would have nothing to check.
    ASSERT_FALSE(Manifest().empty());
    std::set<std::string> names;
    std::set<std::string> files;
    for (const Entry& entry : Manifest()) {
        // insert reports false in second when the value is already in the set, which makes the
        // first repeat fail.
        EXPECT_TRUE(names.insert(entry.name).second) << "name listed twice: " << entry.name;
        EXPECT_TRUE(files.insert(entry.file).second) << "file listed twice: " << entry.file;
        EXPECT_FALSE(fs::path(entry.file).is_absolute()) << entry.file;
        // Together with the check for absolute paths, this keeps entries from naming a file
        // outside the art folder.
        EXPECT_EQ(entry.file.find(".."), std::string::npos) << entry.file;
        EXPECT_GT(entry.width, 0) << entry.name;
        EXPECT_GT(entry.height, 0) << entry.name;
    }
}

// The names come from the game itself: every sprite its data files name or
// imply (noted while they are read at start) and every sprite the scene
// builders ask for while each scene is built, not from a list kept here.
TEST(ArtManifestTest, EverySpriteTheGameNamesIsListed) {
    // Declared before the game so that it is destroyed after it, and the save folder exists for as
    // long as the game does.
    apptest::TempFolder folder("art-manifest");
    app::GameConfig config;
    config.saveDir = folder.Path();
    app::GameApp game(config); // reads every data file and checks the names it noted
    for (const char* scene :
         {SceneNames::kSelectLevel, SceneNames::kShop, SceneNames::kGamePlay, SceneNames::kMenu}) {
        game.GetWorld().LoadScene(scene);
        for (int frame = 0; frame < 30; ++frame) {
            game.StepFrame();
        }
        // Had the scene not been reached, its sprites would be absent from the asked names and the
        // checks below could pass without it.
        ASSERT_EQ(game.GetWorld().ActiveSceneName(), scene);
    }
    std::set<std::string> listed;
    for (const Entry& entry : Manifest()) {
        listed.insert(entry.name);
    }
    ASSERT_FALSE(scenes::NotedSprites().empty());
    for (const scenes::SpriteUse& use : scenes::NotedSprites()) {
        EXPECT_EQ(listed.count(use.name), 1u)
            << use.where << ": sprite missing from the manifest: " << use.name;
    }
    // Guards against a record of asked names that stayed nearly empty, which would make the next
    // loop prove little. With 41 noted sprites the half is 20, so at least 21 are needed.
    EXPECT_GT(scenes::AskedSprites().size(), scenes::NotedSprites().size() / 2);
    // A copy, so that the slider names added next stay out of the game's own record.
    std::set<std::string> asked = scenes::AskedSprites();
    asked.insert({"slider_track", "slider_fill", "slider_knob"}); // drawn by the platforms' slider
    for (const std::string& name : asked) {
        EXPECT_EQ(listed.count(name), 1u) << "a scene asks for a sprite missing from the manifest: " << name;
    }
    // The per-index families follow the tables.
    for (size_t b = 0; b < StatBossList::kGameCount; ++b) {
        EXPECT_EQ(listed.count("boss_" + std::to_string(b)), 1u) << b;
        EXPECT_EQ(listed.count("portrait_boss_" + std::to_string(b)), 1u) << b;
    }
}

TEST(ArtManifestTest, EveryFileIsAnSvgWithViewBoxMatchingItsSize) {
    for (const Entry& entry : Manifest()) {
        SCOPED_TRACE(entry.name);
        XmlElement root;
        std::string error;
        if (!ParseSvg(entry, root, error)) {
            // Records the failure and goes on, so that one run reports every broken file.
            ADD_FAILURE() << error;
            continue;
        }
        EXPECT_EQ(root.name, "svg");
        const std::string* viewBox = root.Attribute("viewBox");
        const std::vector<double> box = viewBox != nullptr ? Numbers(*viewBox) : std::vector<double>{};
        // The size is tested first because a missing or unreadable viewBox gives an empty list,
        // and box[2] would then be out of range.
        EXPECT_TRUE(box.size() == 4 && box[2] > 0.0 && box[3] > 0.0)
            << "viewBox: " << (viewBox != nullptr ? *viewBox : "none");
        // The native size the game reads from the manifest is the size the file declares.
        const std::string* width = root.Attribute("width");
        const std::string* height = root.Attribute("height");
        if (width == nullptr || height == nullptr) {
            ADD_FAILURE() << "no width/height";
            continue;
        }
        // Comparing whole lists demands exactly one plain number, so a width with a unit such as
        // "64px" fails even if the number is right.
        EXPECT_EQ(Numbers(*width), std::vector<double>{static_cast<double>(entry.width)});
        EXPECT_EQ(Numbers(*height), std::vector<double>{static_cast<double>(entry.height)});
    }
}

TEST(ArtManifestTest, FilesUseOnlyWhatEveryRendererDraws) {
    // No bitmaps, filters, masks, clip paths, text or CSS: small rasterisers skip them silently.
    const std::set<std::string> drawable = {
        "svg",  "defs",     "g",       "path", "circle",         "ellipse",       "rect",
        "line", "polyline", "polygon", "stop", "linearGradient", "radialGradient"};
    const std::set<std::string> boxCoordinates = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};
    for (const Entry& entry : Manifest()) {
        SCOPED_TRACE(entry.name);
        XmlElement root;
        std::string error;
        if (!ParseSvg(entry, root, error)) {
            ADD_FAILURE() << error;
            continue;
        }
        // Starts empty for each file, because an id is known only within its own document.
        std::set<std::string> defined;
        size_t shapes = 0;
        Walk(root, [&](const XmlElement& element) {
            EXPECT_TRUE(drawable.count(element.name) == 1) << "element <" << element.name << ">";
            // Counts what leaves a mark, such as paths and circles; containers, gradients and
            // their stops draw nothing by themselves.
            if (element.name != "svg" && element.name != "defs" && element.name != "g" &&
                element.name != "stop" && element.name.find("Gradient") == std::string::npos) {
                ++shapes;
            }
            const bool gradient = element.name == "linearGradient" || element.name == "radialGradient";
            const std::string* units = element.Attribute("gradientUnits");
            // Without gradientUnits SVG uses bounding-box units, so an absent attribute leaves the
            // percentage check on.
            const bool userSpace = units != nullptr && *units == "userSpaceOnUse";
            for (const auto& [key, value] : element.attributes) {
                // References must point at something defined earlier in the file.
                for (size_t at = value.find("url(#"); at != std::string::npos;
                     at = value.find("url(#", at + 1)) {
                    const size_t end = value.find(')', at);
                    // Five is the length of "url(#". For url(#sky) at 0 the bracket is at 8, so
                    // three characters, "sky", are taken. Without a closing bracket the id is
                    // empty and is looked up as such.
                    const std::string id = value.substr(at + 5, end == std::string::npos ? 0 : end - at - 5);
                    EXPECT_TRUE(defined.count(id) == 1) << key << " refers to undefined #" << id;
                }
                // In bounding-box units a bare number would be read as pixels by some renderers.
                if (gradient && !userSpace && boxCoordinates.count(key) == 1) {
                    EXPECT_TRUE(!value.empty() && value.back() == '%') << key << "=\"" << value << "\"";
                }
            }
            // Added only after the element's own attributes are checked, so an element that refers
            // to itself fails, while its children may refer to it.
            if (const std::string* id = element.Attribute("id")) {
                EXPECT_TRUE(defined.insert(*id).second) << "id defined twice: " << *id;
            }
        });
        // A real drawing, not a lone placeholder shape (the fade layer and the cooldown shade are plain).
        if (entry.name != "fade_black" && entry.name != "btn_skill_shade") {
            EXPECT_GE(shapes, 2u) << "a single shape is a placeholder, not a drawing";
        }
    }
}

} // namespace
