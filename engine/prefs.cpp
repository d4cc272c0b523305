// Preferences store: typed reads with the reader's default, writes that mark
// the store dirty and tell the observer, and the flush that hands the values
// to the backend.
#include "engine/prefs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

// Text for values that strtof reads back with an equal result. NaN and the infinities leave first,
// because NaN equals nothing, itself included, and would fail every read-back test below.
std::string FormatFloat(float value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0.0f ? "-inf" : "inf";
    }
    char text[64];
    // Everyday magnitudes read best as plain decimals ("10", "1920", "0.25"):
    // the fewest decimals that read back exactly.
    const float magnitude = std::fabs(value);
    // Zero is named apart because it lies below 1e-4 yet should print as a plain "0"; negative
    // zero keeps its sign as "-0".
    if (magnitude == 0.0f || (magnitude >= 1e-4f && magnitude < 1e9f)) {
        // For 0.25 the tries are "0", "0.2" and "0.25", and the third one matches. Twelve decimals
        // suffice down to 1e-4, where they still give nine significant digits.
        for (int decimals = 0; decimals <= 12; ++decimals) {
            std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
            if (std::strtof(text, nullptr) == value) {
                return text;
            }
        }
    }
    // Nine significant digits always read back exactly, so the loop ends with a match.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto found = values.find(key);
    if (found == values.end()) {
        return defaultValue;
    }
    // get_if gives null when the key holds another type. Nothing is converted, so an int 5 read
    // through GetFloat yields the default.
    const int32_t* stored = std::get_if<int32_t>(&found->second);
    return stored != nullptr ? *stored : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto found = values.find(key);
    if (found == values.end()) {
        return defaultValue;
    }
    const float* stored = std::get_if<float>(&found->second);
    return stored != nullptr ? *stored : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, const std::string& defaultValue) const {
    auto found = values.find(key);
    if (found == values.end()) {
        return defaultValue;
    }
    const std::string* stored = std::get_if<std::string>(&found->second);
    return stored != nullptr ? *stored : defaultValue;
}

// Told causes are kept apart from the queued notes, so taking the notes does not let a cause be
// queued again.
void PrefsStore::NotePlayer(const std::string& cause, const std::string& text) {
    for (const std::string& told : causesTold) {
        if (told == cause) {
            return;
        }
    }
    causesTold.push_back(cause);
    playerNotes.push_back(text);
}

// The first entry that matches in list order decides the type.
std::optional<PrefType> PrefsStore::KnownType(std::string_view key) const {
    for (const KnownPrefKey& known : knownKeys) {
        if (!known.indexed) {
            if (key == known.name) {
                return known.type;
            }
            continue;
        }
        // The name alone is refused here, since an empty index would pass the digit test: "Card12"
        // matches an indexed "Card", but "Card" does not.
        if (key.size() <= known.name.size() || key.substr(0, known.name.size()) != known.name) {
            continue;
        }
        const std::string_view index = key.substr(known.name.size());
        bool digits = true;
        for (const char c : index) {
            digits = digits && c >= '0' && c <= '9';
        }
        if (digits) {
            return known.type;
        }
    }
    return std::nullopt;
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    Write(key, value);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}

void PrefsStore::SetString(std::string_view key, const std::string& value) {
    Write(key, value);
}

void PrefsStore::Flush() {
    if (!dirty) {
        return;
    }
    // A failed write keeps the flag, so the next flush tries again.
    if (Persist(values)) {
        dirty = false;
    }
}

void PrefsStore::Write(std::string_view key, PrefValue value) {
    auto found = values.find(key);
    if (found == values.end()) {
        found = values.emplace(std::string(key), PrefValue{}).first;
    }
    // The new value replaces the old one together with its type. Writing an equal value still sets
    // the flag and calls the observer.
    found->second = std::move(value);
    dirty = true;
    // Called last, so an observer that reads the store sees the new value.
    if (writeObserver) {
        writeObserver(found->first, found->second);
    }
}

} // namespace engine
