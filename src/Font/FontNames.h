#pragma once
// "Font.FontNames": the game's logical font names, what each is called on
// the phones (Windows family, Android resource file), and the family the
// desktop build draws it with. Loading the table hands every name to the
// platform's fonts, so text drawn under any of them finds its face.
#include <string>

#include <nlohmann/json.hpp>

namespace Font {

class FontNames {
public:
    static FontNames& instance();
    static void reset();

    // The font to draw a logical name with: in Japanese every name becomes
    // the M+ face of its weight; then the current platform's entry, or the
    // name itself when the table has none for the platform.
    std::string getFontName(const std::string& name) const;

    const nlohmann::ordered_json& table() const { return table_; }

    // What the desktop build draws names outside the table with.
    static constexpr const char* kFallbackFamily = "DejaVu Sans";

private:
    FontNames();
    nlohmann::ordered_json table_;
};

// The platform's column of the table: "Windows", "Android", or "" (none).
std::string platformColumn(const std::string& platform);

} // namespace Font
