// Strict readers of the numbers in script lines and on the command line: the
// whole word must be the number, in the C locale, and must fit the type.
//
//   int32_t v;
//   app::ParseInt32("-12", v);    // true, v == -12
//   app::ParseInt32("12x", v);    // false
//   app::ParseDouble("0.25", d);  // true
#pragma once

#include <cstdint>
#include <string_view>

namespace app {

// Decimal integers with an optional leading '-' (none for the unsigned reader).
bool ParseInt32(std::string_view word, int32_t& value);
bool ParseInt64(std::string_view word, int64_t& value);
bool ParseUint64(std::string_view word, uint64_t& value);
// Decimal or exponent notation, also "inf" and "nan"; false when a finite text
// is too large for the type.
bool ParseDouble(std::string_view word, double& value);
bool ParseFloat(std::string_view word, float& value);

} // namespace app
