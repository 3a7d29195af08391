#include "Script/Game/Creatures/Players/PlayerName.h"

#include "platform/Utf8.h"

namespace Script::Game::Creatures::Players {

namespace {
// Control characters, the marks that turn a text's direction or hide in it,
// and what stands for a broken byte: none of them is a letter of a name.
bool printable(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    if ((c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F)) return false;
    return c != 0xFEFF && c != 0xFFFD && c != 0xFFFE && c != 0xFFFF;
}
} // namespace

std::string trimName(const std::string& name) {
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = name.find_last_not_of(" \t");
    return name.substr(first, last - first + 1);
}

std::optional<std::string> nameProblem(const std::string& name) {
    if (name.empty()) return "is empty";
    // A long text is not decoded whole to learn that.
    if (name.size() > kNameLength * 4) return "is longer than " + std::to_string(kNameLength) + " characters";
    if (!platform::isValidUtf8(name)) return "is not UTF-8 text";
    const auto chars = platform::decodeUtf8(name);
    if (chars.size() > kNameLength) return "is longer than " + std::to_string(kNameLength) + " characters";
    for (char32_t c : chars) {
        if (c == '/') return "holds a \"/\"";
        if (!printable(c)) return "holds a character that is not printable";
    }
    return std::nullopt;
}

} // namespace Script::Game::Creatures::Players
