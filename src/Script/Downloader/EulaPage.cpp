/*
 * Reads a EULA page held in memory into its version and language sections. readEulaPage() takes
 * the bytes after the version mark, cuts the page at the language marks with splitEula() and tests
 * each section's code. A rejected section leaves its reason in refused while the others are still
 * read.
 */
#include "Script/Downloader/EulaPage.h"

namespace Script::Downloader {

namespace {

constexpr std::string_view kVersionMark = "eulaver=";
constexpr std::string_view kLanguageMark = "eulalang";

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A short printable form of outside bytes for a log line.
std::string shown(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f) out += static_cast<char>(c);
        else out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
    }
    return out;
}

} // namespace

std::vector<std::string> splitEula(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would match without moving start on, so the loop below would never end.
    if (separator.empty()) return {std::string(text)};
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size()) {
        std::string piece(text.substr(start, at - start));
        piece += text.substr(at, 8);
        pieces.push_back(std::move(piece));
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

bool isEulaVersion(std::string_view bytes) {
    if (bytes.size() != 8 || bytes[0] == '0') return false;
    for (char c : bytes)
        if (c < '0' || c > '9') return false;
    return true;
}

bool isEulaLanguageCode(std::string_view code) {
    return code.size() == 2 && isAsciiLetter(code[0]) && isAsciiLetter(code[1]);
}

EulaPageRead readEulaPage(std::string_view page) {
    EulaPageRead r;
    if (auto at = page.find(kVersionMark); at != std::string_view::npos) {
        r.hasVersionMark = true;
        // substr() shortens at the page's end: "eulaver=1234" gives four bytes, which
        // isEulaVersion() rejects by length.
        r.version = std::string(page.substr(at + kVersionMark.size(), 8));
        r.versionValid = isEulaVersion(r.version);
    }
    auto pieces = splitEula(page, kLanguageMark);
    // The text before the first mark is not a section.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::string& section = pieces[i];
        auto eq = section.find('=');
        if (eq == std::string::npos) {
            r.refused.push_back("section " + std::to_string(i) + " has no language code");
            continue;
        }
        std::string code = section.substr(eq + 1, 2);
        if (!isEulaLanguageCode(code)) {
            r.refused.push_back("section " + std::to_string(i) + " has the language code \"" + shown(code) +
                                "\", not two letters");
            continue;
        }
        // With "=" first in the section, the four bytes cut off are it, the two letters and the
        // byte after them: "=en;Text" gives the code "en" and the text "Text".
        r.sections.push_back({code, section.size() > 4 ? section.substr(4) : std::string()});
    }
    return r;
}

} // namespace Script::Downloader
