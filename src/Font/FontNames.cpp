/*
 * Loads the font name table on first use and translates logical names into the ones to draw with.
 * The constructor registers the names of each usable row with the platform's fonts, so getFontName
 * mostly just looks up. A name outside the table is registered there, when first asked for.
 * Language and platform are read at each call, not stored.
 */
#include "Font/FontNames.h"

#include <memory>

#include "Script/Globals.h"
#include "platform/DataModules.h"
#include "platform/Device.h"
#include "platform/Fonts.h"
#include "platform/Log.h"

namespace Font {

namespace {
std::unique_ptr<FontNames>& slot() {
    static std::unique_ptr<FontNames> f;
    return f;
}
} // namespace

FontNames& FontNames::instance() {
    auto& f = slot();
    if (!f) f.reset(new FontNames());
    return *f;
}

// The next instance() loads the table afresh; references taken before the reset dangle.
void FontNames::reset() { slot().reset(); }

std::string platformColumn(const std::string& platform) {
    if (platform == "android") return "Android";
    if (platform == "windows" || platform == "win32") return "Windows";
    return "";
}

FontNames::FontNames() {
    auto mod = platform::data().get("Font.FontNames");
    if (mod && mod->is_object()) table_ = *mod;
    else platform::log().warning("Font.FontNames missing; every text uses " + std::string(kFallbackFamily));
    // The logical names and their phone spellings all draw with the desktop family.
    for (auto& [logical, row] : table_.items()) {
        // A malformed row is skipped here, and getFontName treats it as absent.
        if (!row.is_object()) continue;
        std::string family = row.value("desktop", std::string(kFallbackFamily));
        platform::fonts().map(logical, family);
        for (const char* col : {"Windows", "Android"})
            if (row.contains(col) && row[col].is_string()) platform::fonts().map(row[col].get<std::string>(), family);
    }
}

std::string FontNames::getFontName(const std::string& requested) const {
    std::string name = requested;
    if (Script::lang == "2") {
        // Bold is tested first, so a name holding both words becomes bold. Everything else, even
        // "" or "system", turns into Regular.
        if (name.find("Bold") != std::string::npos) name = "Mplus-1p-Bold";
        else if (name.find("Light") != std::string::npos) name = "Mplus-1p-Light";
        else name = "Mplus-1p-Regular";
    }
    auto row = table_.find(name);
    if (row == table_.end() || !row->is_object()) {
        if (!name.empty() && name != "system") {
            // Not ours to know: draw it with the fallback face, and say so once.
            platform::log().once(platform::LogLevel::Warning, "fontname:" + name,
                                 "Font.FontNames has no font " + name + "; using " + kFallbackFamily);
            platform::fonts().map(name, kFallbackFamily);
        }
        // An unknown name comes back unchanged; "" and "system" do so without a warning or a
        // mapping.
        return name;
    }
    std::string col = platformColumn(platform::device().info.platform);
    // With "win32" this reads the "Windows" entry; a platform without a column gets the logical
    // name, which the constructor already mapped.
    if (!col.empty() && row->contains(col) && (*row)[col].is_string()) return (*row)[col].get<std::string>();
    return name;
}

} // namespace Font
