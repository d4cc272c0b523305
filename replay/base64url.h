// Base64 with the URL-safe alphabet and no padding: replay codes travel in links.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

std::string Base64UrlEncode(const std::vector<uint8_t>& bytes);
// False on a character outside the alphabet or a length no encoding has.
bool Base64UrlDecode(std::string_view text, std::vector<uint8_t>& bytes);

} // namespace replay
