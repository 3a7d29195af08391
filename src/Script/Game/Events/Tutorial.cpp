/*
 * Trims spaces and tabs from a typed hero name and accepts only valid UTF-8 of one to eight
 * characters without a slash.
 */
#include "Script/Game/Events/Tutorial.h"

#include "platform/Utf8.h"

namespace Script::Game::Events {

std::string trimName(const std::string& name) {
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = name.find_last_not_of(" \t");
    return name.substr(first, last - first + 1);
}

bool acceptableName(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || !platform::isValidUtf8(name)) return false;
    size_t chars = 0;
    // Skips UTF-8 continuation bytes, so a two-byte letter counts once.
    for (unsigned char c : name)
        if ((c & 0xC0) != 0x80) ++chars;
    return chars >= 1 && chars <= 8;
}

} // namespace Script::Game::Events
