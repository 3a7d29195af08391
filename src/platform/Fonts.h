#pragma once
// Fonts: logical names map to font files found through fontconfig; text is
// measured and wrapped here so layout and drawing agree to the pixel.
#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>
#include "platform/Utf8.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

struct TextMetrics {
    double width = 0, height = 0, lineHeight = 0;
    std::vector<std::string> lines;
};

class Fonts {
public:
    static Fonts& instance();

    // name -> family or file; "" and "system" are the default Latin font.
    void map(const std::string& name, const std::string& familyOrFile);
    // The file that would draw this text with this font (falls back per glyph set);
    // it stays valid until shutdown, so a caller drawing every frame copies nothing.
    const std::string& fileFor(const std::string& name, const std::string& text);
    // The face stays valid until the next open: use it at once, never keep it.
    TTF_Font* open(const std::string& file, int pixelSize);
    std::size_t facesOpen() const { return open_.size(); }
    static constexpr std::size_t kFacesKept = 8;
    // Loads fontconfig's configuration now. Its parser recurses deeply, so it
    // must run on the main stack, not inside a cooperative task's small one.
    void start();
    void shutdown();

    // Texts already measured, by font, size, wrap width and text: the same text is
    // measured again at every bounds asked of it, and shaping it is the costly part.
    // Each pair: the measure kept (null when none), then the one just made kept.
    const double* knownWidth(const std::string& font, double size, const std::string& text);
    double keepWidth(double width);
    const TextMetrics* knownLayout(const std::string& font, double size, const std::string& text, double wrapWidth);
    const TextMetrics& keepLayout(TextMetrics&& layout);
    std::size_t measuresKept() const { return widths_.size() + layouts_.size(); }
    // The screen's pixels per content unit: a text is measured at the pixel size it is drawn at,
    // where a small font's hinting makes it wider than at its size in units.
    void setPixelScale(double scale);
    double pixelScale() const { return pixelScale_; }
    static constexpr std::size_t kMeasuresKept = 4096;

private:
    const std::string& resolve(const std::string& familyOrFile);
    std::vector<std::pair<std::string, std::string>> map_;
    std::deque<std::pair<std::string, std::string>> resolved_; // a deque: what fileFor hands out stays put
    struct OpenFace {
        std::string file;
        int size = 0;
        TTF_Font* font = nullptr;
        unsigned long lastUse = 0;
    };
    std::vector<OpenFace> open_;
    unsigned long uses_ = 0;
    bool fcStarted_ = false;
    // The last key asked of each table, kept so that a lookup builds no string.
    std::string widthKey_, layoutKey_;
    double pixelScale_ = 1;
    std::unordered_map<std::string, double> widths_;
    std::unordered_map<std::string, TextMetrics> layouts_;
};

inline Fonts& fonts() { return Fonts::instance(); }

// The lines of a text wrapped at `wrapWidth` (0: at newlines only). The result is
// valid until the next text is measured.
const TextMetrics& measureText(const std::string& font, double size, const std::string& text, double wrapWidth);
// Width of one run of text on one line.
double textWidth(const std::string& font, double size, const std::string& text);

} // namespace platform
