// Whole-word number reading on top of from_chars (integers) and strtod/strtof.
#include "harness/number_parse.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace app {

namespace {

template <class T> bool ParseInteger(std::string_view word, T& value) {
    if (word.empty() || word.front() == '+') {
        return false;
    }
    T parsed{};
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, parsed, 10);
    if (result.ec != std::errc() || result.ptr != end) {
        return false;
    }
    value = parsed;
    return true;
}

// True when strtod/strtof read all of `text` (which must not start with a space).
template <class T, class Reader> bool ParseReal(std::string_view word, T& value, Reader read, T huge) {
    if (word.empty() || word.front() == ' ' || word.front() == '\t' || word.front() == '\n') {
        return false;
    }
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    const T parsed = read(text.c_str(), &end);
    if (end != text.c_str() + text.size()) {
        return false;
    }
    // A finite text too large for the type; "inf" itself is read without ERANGE.
    if (errno == ERANGE && std::fabs(parsed) == huge) {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace

bool ParseInt32(std::string_view word, int32_t& value) {
    return ParseInteger(word, value);
}

bool ParseInt64(std::string_view word, int64_t& value) {
    return ParseInteger(word, value);
}

bool ParseUint64(std::string_view word, uint64_t& value) {
    if (!word.empty() && word.front() == '-') {
        return false;
    }
    return ParseInteger(word, value);
}

bool ParseDouble(std::string_view word, double& value) {
    return ParseReal(
        word, value, [](const char* s, char** e) { return std::strtod(s, e); }, HUGE_VAL);
}

bool ParseFloat(std::string_view word, float& value) {
    return ParseReal(
        word, value, [](const char* s, char** e) { return std::strtof(s, e); }, HUGE_VALF);
}

} // namespace app
