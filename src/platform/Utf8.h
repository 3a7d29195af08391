#pragma once
// UTF-8 helpers that never read past the end and treat bad bytes (stray
// continuation bytes, overlong forms, surrogates, cut-off sequences) as U+FFFD.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::vector<char32_t> decodeUtf8(std::string_view s);
// The code point at s[i], i moved past it: a look through a text that builds no list.
char32_t nextCodePoint(std::string_view s, size_t& i);
std::string encodeUtf8(char32_t c);
bool isValidUtf8(std::string_view s);
// The text itself when it is valid UTF-8, else a copy with each bad byte replaced by U+FFFD.
std::string validUtf8(std::string_view s);

} // namespace platform
