#pragma once
// The EULA page format, as the endpoint serves it and the preset holds it:
// a version mark "eulaver=" with eight digits after it, and language sections
// each starting at a mark "eulalang" whose "=" is followed by a two-letter
// code. Everything is counted in bytes. Nothing here touches a file.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Script::Downloader {

// Pages above this size are refused whole (download and file alike).
constexpr std::size_t kMaxEulaPageBytes = 1024 * 1024;

// The pieces of text between occurrences of separator; every piece but the
// last ends with the first eight bytes of the occurrence that follows it.
std::vector<std::string> splitEula(std::string_view text, std::string_view separator);

// Eight decimal digits, the first not a zero (the viewer names files by the
// number written back in decimal, so a leading zero could never be found).
bool isEulaVersion(std::string_view bytes);
// Two ASCII letters: the code becomes part of a file name.
bool isEulaLanguageCode(std::string_view code);

struct EulaSection {
    std::string code; // two letters
    std::string text; // what the language file holds
};

struct EulaPageRead {
    bool hasVersionMark = false;
    std::string version;               // the 8 bytes after the mark (fewer at the page's end)
    bool versionValid = false;
    std::vector<EulaSection> sections; // in page order, only the acceptable ones
    std::vector<std::string> refused;  // one line for each section left out, saying why
};

// Reads a page whose one added line feed is already at its end.
EulaPageRead readEulaPage(std::string_view page);

} // namespace Script::Downloader
