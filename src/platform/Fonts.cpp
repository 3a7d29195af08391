/*
 * Turns font names into font files and open faces, and measures and wraps text with them. A name
 * goes through fileFor, which uses the map and resolve, and the file then goes to open; textWidth
 * and measureText take that path when their caches have no entry. The map and the pixel scale
 * decide what is measured, so a change to either clears both caches. A keep call files its result
 * under the key left by the matching known call, so the two belong in pairs.
 */
#include "platform/Fonts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "platform/Files.h"
#include "platform/Log.h"

namespace platform {

Fonts& Fonts::instance() {
    static Fonts f;
    return f;
}

void Fonts::map(const std::string& name, const std::string& familyOrFile) {
    widths_.clear(); // a name drawn by another font measures anew
    layouts_.clear();
    for (auto& [n, f] : map_)
        if (n == name) { f = familyOrFile; return; }
    map_.emplace_back(name, familyOrFile);
}

void Fonts::start() {
    if (!fcStarted_) fcStarted_ = FcInit();
}

// The answer is kept even when empty, so a font that is not found is not searched for again until
// shutdown. A name with a dot is tried as a file first and falls through to fontconfig, which
// commonly offers a substitute for a family it lacks.
const std::string& Fonts::resolve(const std::string& familyOrFile) {
    for (auto& [k, v] : resolved_)
        if (k == familyOrFile) return v;
    std::string out;
    std::error_code ec;
    if (familyOrFile.find('.') != std::string::npos) {
        // A file in the font folder of the resources, or an absolute path.
        auto res = files().pathFor("Font/" + familyOrFile, Folder::Resources);
        if (res && fs::exists(*res, ec)) out = res->string();
        else if (fs::path(familyOrFile).is_absolute() && fs::exists(familyOrFile, ec)) out = familyOrFile;
    }
    if (out.empty()) {
        if (!fcStarted_) fcStarted_ = FcInit();
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(familyOrFile.c_str()));
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        if (match) {
            FcChar8* file = nullptr;
            // The string belongs to match, so it is copied before the pattern is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) out = reinterpret_cast<char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    if (out.empty()) log().once(LogLevel::Warning, "font:" + familyOrFile, "Font not found: " + familyOrFile);
    return resolved_.emplace_back(familyOrFile, std::move(out)).second;
}

// One file serves the whole text, so a single missing CJK glyph moves all of it to VL Gothic if
// that is found. An empty name is treated as "system".
const std::string& Fonts::fileFor(const std::string& name, const std::string& text) {
    static const std::string kLatin = "DejaVu Sans";
    const std::string* family = &kLatin;
    for (auto& [n, f] : map_)
        if (n == name) family = &f;
    if (name.empty() || name == "system") {
        for (auto& [n, f] : map_)
            if (n == "system") family = &f;
    } else if (*family == kLatin && name.find('.') != std::string::npos) {
        family = &name;
    } else if (*family == kLatin) {
        // The family is DejaVu Sans here either by mapping or for want of one. An unmapped Serif
        // is looked up as Serif, while a Serif mapped to DejaVu Sans stays with it.
        bool known = false;
        for (auto& [n, f] : map_) known = known || n == name;
        if (!known) family = &name;
    }
    const std::string* file = &resolve(*family);
    // Japanese and other glyphs the Latin font lacks come from VL Gothic.
    bool needsCjk = false;
    for (size_t i = 0; i < text.size() && !needsCjk;) needsCjk = nextCodePoint(text, i) >= 0x2E80;
    if (needsCjk && file->find("VL-") == std::string::npos) {
        // The size does not matter for asking which glyphs the file holds. A face that cannot be
        // opened counts as lacking them.
        TTF_Font* f = file->empty() ? nullptr : open(*file, 12);
        bool missing = !f;
        for (size_t i = 0; f && i < text.size() && !missing;) {
            const char32_t c = nextCodePoint(text, i);
            missing = c >= 0x2E80 && !TTF_GlyphIsProvided32(f, c);
        }
        if (missing) {
            const std::string& cjk = resolve("VL Gothic");
            if (!cjk.empty()) file = &cjk;
        }
    }
    if (file->empty()) file = &resolve(kLatin);
    return *file;
}

// A face that failed to open is kept too, as null, and is not tried again while its entry stays.
// The pointer belongs to open_: a later call may close the face to make room, so use it before
// opening another.
TTF_Font* Fonts::open(const std::string& file, int pixelSize) {
    if (file.empty()) return nullptr;
    pixelSize = std::max(1, pixelSize);
    for (auto& o : open_)
        if (o.size == pixelSize && o.file == file) {
            o.lastUse = ++uses_;
            return o.font;
        }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log().once(LogLevel::Error, "ttf-init", std::string("Cannot start SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    // A face at each size holds its own glyph tables (about 190 KB): fitting a text tries
    // size after size, so only the faces used last stay open.
    if (open_.size() >= kFacesKept) {
        auto oldest = std::min_element(open_.begin(), open_.end(),
                                       [](const OpenFace& a, const OpenFace& b) { return a.lastUse < b.lastUse; });
        if (oldest->font) TTF_CloseFont(oldest->font);
        open_.erase(oldest);
    }
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) log().once(LogLevel::Warning, "fontopen:" + file, "Cannot open font " + file);
    open_.push_back({file, pixelSize, f, ++uses_});
    return f;
}

namespace {
// The text comes last because it may hold any bytes and has no end mark of its own.
void keyOf(std::string& key, const std::string& font, double size, const std::string& text, double wrapWidth) {
    key.assign(font);
    key += '\0'; // no font name holds one, so the fixed-size fields after it cannot shift
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    key.append(reinterpret_cast<const char*>(&wrapWidth), sizeof wrapWidth);
    key += text;
}
} // namespace

const double* Fonts::knownWidth(const std::string& font, double size, const std::string& text) {
    keyOf(widthKey_, font, size, text, 0);
    auto it = widths_.find(widthKey_);
    return it == widths_.end() ? nullptr : &it->second;
}

double Fonts::keepWidth(double width) {
    if (widths_.size() >= kMeasuresKept) widths_.clear();
    widths_.emplace(widthKey_, width);
    return width;
}

const TextMetrics* Fonts::knownLayout(const std::string& font, double size, const std::string& text, double wrapWidth) {
    // measureText calls textWidth between this lookup and keepLayout, which overwrites widthKey_;
    // a separate key keeps the layout's intact.
    keyOf(layoutKey_, font, size, text, wrapWidth);
    auto it = layouts_.find(layoutKey_);
    return it == layouts_.end() ? nullptr : &it->second;
}

const TextMetrics& Fonts::keepLayout(TextMetrics&& layout) {
    // Clearing ends the references handed out before, so it comes ahead of the insertion, and the
    // new one stays good.
    if (layouts_.size() >= kMeasuresKept) layouts_.clear();
    return layouts_.insert_or_assign(layoutKey_, std::move(layout)).first->second;
}

void Fonts::setPixelScale(double scale) {
    // Written as a negation so that NaN is refused too.
    if (!(scale > 0) || scale == pixelScale_) return;
    pixelScale_ = scale;
    widths_.clear();
    layouts_.clear();
}

void Fonts::shutdown() {
    widths_.clear();
    layouts_.clear();
    for (auto& o : open_)
        if (o.font) TTF_CloseFont(o.font);
    open_.clear();
    resolved_.clear();
    if (fcStarted_) FcFini();
    fcStarted_ = false;
}


namespace {
std::string sanitize(const std::string& s) {
    std::string o;
    for (char32_t c : decodeUtf8(s)) o += encodeUtf8(c);
    return o;
}
} // namespace

// At size 10 and scale 2.5 the face is opened at 25 pixels, and a text 100 pixels wide gives 100 *
// 10 / 25 = 40 units. Without a font, four bytes at size 10 are taken as 4 * 10 * 0.5 = 20.
double textWidth(const std::string& font, double size, const std::string& text) {
    if (text.empty()) return 0;
    if (const double* known = fonts().knownWidth(font, size, text)) return *known;
    std::string clean = sanitize(text);
    // At the pixel size it is drawn at, in units: what a layout fits is what the screen shows.
    const double scale = fonts().pixelScale();
    const int px = std::max(1, static_cast<int>(std::lround(size * scale)));
    TTF_Font* f = fonts().open(fonts().fileFor(font, clean), px);
    int w = 0, h = 0;
    // No font at all: an estimate.
    if (!f || TTF_SizeUTF8(f, clean.c_str(), &w, &h) != 0) return fonts().keepWidth(clean.size() * size * 0.5);
    // The drawing's own conversion: texture pixels times its whole size over the pixel size.
    return fonts().keepWidth(w * static_cast<double>(std::max(1L, std::lround(size))) / px);
}

// The result lives in the layout cache and lasts until that is next cleared: by map,
// setPixelScale, shutdown, or keepLayout on a full cache. Copy what must last longer.
const TextMetrics& measureText(const std::string& font, double size, const std::string& text, double wrapWidth) {
    if (const TextMetrics* known = fonts().knownLayout(font, size, text, wrapWidth)) return *known;
    TextMetrics m;
    std::string clean = sanitize(text);
    TTF_Font* f = fonts().open(fonts().fileFor(font, clean), static_cast<int>(std::lround(size)));
    // Read at once, because the textWidth calls below may open other faces and close this one.
    m.lineHeight = f ? TTF_FontLineSkip(f) : size * 1.2;
    // Break at newlines, then wrap at spaces (or anywhere for CJK runs).
    std::vector<std::string> paragraphs;
    {
        std::string cur;
        for (char ch : clean) {
            if (ch == '\n') { paragraphs.push_back(cur); cur.clear(); }
            else cur += ch;
        }
        // Pushed even when empty, so an empty text has one line and a text ending in a newline has
        // an empty last line that counts towards the height.
        paragraphs.push_back(cur);
    }
    for (auto& para : paragraphs) {
        if (wrapWidth <= 0 || textWidth(font, size, para) <= wrapWidth) {
            m.lines.push_back(para);
            continue;
        }
        auto cps = decodeUtf8(para);
        std::string line, pending;
        size_t lastBreak = std::string::npos;
        std::string lineSoFar;
        for (size_t i = 0; i < cps.size(); ++i) {
            std::string ch = encodeUtf8(cps[i]);
            std::string trial = line + ch;
            // The check for an empty line lets a character wider than the limit stand alone
            // instead of pushing an empty line before it.
            if (!line.empty() && textWidth(font, size, trial) > wrapWidth) {
                // Breaks at the last space and carries the rest over. With room for five equally
                // wide characters, "ab cde" overflows at "e": "ab" is pushed and "cde" starts the
                // next line. A CJK character, or a line without a space, breaks right before the
                // character instead.
                if (lastBreak != std::string::npos && cps[i] < 0x2E80) {
                    std::string head = line.substr(0, lastBreak);
                    std::string tail = line.substr(lastBreak + 1);
                    m.lines.push_back(head);
                    line = tail + ch;
                } else if (cps[i] == ' ') {
                    m.lines.push_back(line);
                    line.clear();
                    lastBreak = std::string::npos;
                    continue;
                } else {
                    m.lines.push_back(line);
                    line = ch;
                }
                lastBreak = std::string::npos;
                // lastBreak is a byte offset into line, so the new line needs a new search.
                // Comparing bytes works because no multi-byte UTF-8 sequence contains a space.
                for (size_t k = 0; k < line.size(); ++k)
                    if (line[k] == ' ') lastBreak = k;
                continue;
            }
            if (cps[i] == ' ') lastBreak = line.size();
            line = trial;
        }
        m.lines.push_back(line);
    }
    for (auto& l : m.lines) m.width = std::max(m.width, textWidth(font, size, l));
    m.height = m.lineHeight * m.lines.size();
    return fonts().keepLayout(std::move(m));
}

} // namespace platform
