/*
 * Shows a short text either as a row of character images cut from an atlas or as ordinary text
 * objects. newText picks the form once, from the language and engMode, and setText follows that
 * choice on later changes. In the bitmap form setText clears the old images, has addFont append
 * one image per character, and then shifts the finished row for its alignment. lineWidth_ and
 * glyphs_ carry the position from one addFont call to the next, so a new row has to start with
 * reset.
 */
#include "Script/Tools/CustomText.h"

#include "Script/Tools/Utils.h"
#include "Script/Globals.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace Script::Tools {

// Each mismatch in the descriptor's shape gives none, so a caller has a single result to check and
// no exception from a missing key.
std::optional<platform::Frame> atlasFrame(const std::string& descriptorModule, const std::string& name) {
    if (!platform::data().exists(descriptorModule)) return std::nullopt;
    auto d = platform::data().get(descriptorModule);
    if (!d || !d->is_object()) return std::nullopt;
    auto idx = d->find("frameIndex");
    auto sheet = d->find("sheet");
    if (idx == d->end() || sheet == d->end() || !idx->is_object() || !sheet->is_object()) return std::nullopt;
    auto it = idx->find(name);
    if (it == idx->end() || !it->is_number_integer()) return std::nullopt;
    auto frames = sheet->find("frames");
    long i = it->get<long>();
    // frameIndex counts from 1 and the array from 0: with 20 frames, 1 to 20 read elements 0 to
    // 19, while 0 or 21 gives none.
    if (frames == sheet->end() || !frames->is_array() || i < 1 || static_cast<size_t>(i) > frames->size())
        return std::nullopt;
    const auto& f = (*frames)[i - 1];
    if (!f.is_object()) return std::nullopt;
    platform::Frame out;
    out.x = f.value("x", 0.0);
    out.y = f.value("y", 0.0);
    out.width = f.value("width", 0.0);
    out.height = f.value("height", 0.0);
    // sourceWidth alone decides whether a frame counts as trimmed; the other source values fall
    // back to 0 or to the packed size.
    if (f.contains("sourceWidth")) {
        out.trimmed = true;
        out.sourceX = f.value("sourceX", 0.0);
        out.sourceY = f.value("sourceY", 0.0);
        out.sourceWidth = f.value("sourceWidth", out.width);
        out.sourceHeight = f.value("sourceHeight", out.height);
    }
    return out;
}

// The pointer leads to a static, so it stays valid for the whole run; nullptr means the kind is
// unknown.
const CustomText::Kind* CustomText::kindOf(const std::string& kind) {
    static const Kind enemy{"Image.HUD.enemy-bar.enemy-name", "Image/HUD/enemy-bar/enemy-name.png", -1};
    if (kind == "enemy") return &enemy;
    return nullptr;
}

std::shared_ptr<CustomText> CustomText::newText(platform::Group* parent, const std::string& kind,
                                                const std::string& text, const std::string& alignment, bool engMode,
                                                bool outline) {
    auto g = std::make_shared<CustomText>();
    if (parent) parent->insert(g);
    g->kind_ = kind;
    // The kind must be a known one from here on, because addFont uses the result of kindOf without
    // testing it.
    if (!kindOf(kind)) {
        platform::log().once(platform::LogLevel::Warning, "customtext-kind:" + kind,
                             "CustomText: no bitmap font " + kind + "; using enemy");
        g->kind_ = "enemy";
    }
    g->alignment_ = alignment;
    g->engMode = engMode;
    g->outline = outline;
    // Must be set before setText runs, which reads it to choose between images and text objects.
    g->bitmap_ = Script::lang != "2" || engMode;
    if (g->bitmap_) {
        g->setText(text);
        return g;
    }
    std::string font = Utils::getFontName("HermeneusOne-Bold");
    auto make = [&](double dx, double dy, const platform::Color& c) {
        auto t = platform::newText(g.get(), text, dx, dy, font, 10);
        t->fill = c;
        return t;
    };
    // The black copies stand one unit off along each axis and are made before the white text, so
    // they come earlier in the group.
    if (outline) {
        platform::Color black{0, 0, 0, 1};
        g->shadowText1 = make(1, 0, black);
        g->shadowText2 = make(-1, 0, black);
        g->shadowText3 = make(0, 1, black);
        g->shadowText4 = make(0, -1, black);
    }
    g->displayText = make(0, 0, platform::Color{1, 1, 1, 1});
    return g;
}

// Compares addresses; text objects that were not made are null and skipped.
bool CustomText::isOwnText(const platform::DisplayObject* o) const {
    for (auto* t : {displayText.get(), shadowText1.get(), shadowText2.get(), shadowText3.get(), shadowText4.get()})
        if (t && t == o) return true;
    return false;
}

// The children are gathered first and removed afterwards, since removing one while walking
// children() would change the list under the loop.
void CustomText::reset() {
    std::vector<platform::DisplayObject*> doomed;
    for (auto& c : children())
        if (!isOwnText(c.get())) doomed.push_back(c.get());
    for (auto* c : doomed) Group::remove(c);
    lineWidth_ = 0;
    glyphs_ = 0;
}

void CustomText::clear() {
    reset();
    removeSelf();
}

void CustomText::addFont(char c) {
    const Kind* k = kindOf(kind_);
    std::string name(1, c);
    auto frame = atlasFrame(k->descriptor, name);
    if (!frame) {
        // A character the sheet lacks shows as "?", so the gap is seen, not hidden.
        platform::log().once(platform::LogLevel::Warning, "customtext-glyph:" + kind_ + name,
                             "CustomText: the " + kind_ + " sheet has no character " +
                                 std::to_string(static_cast<unsigned char>(c)) + "; drawing ?");
        frame = atlasFrame(k->descriptor, "?");
        name = "?";
        // Without even a "?" nothing is drawn and the width stays as it was, so the next character
        // closes up.
        if (!frame) return;
    }
    auto img = platform::newImageRect(this, k->image, *frame);
    img->label = name;
    img->anchorX = 0;
    img->anchorY = 1;
    img->y = 0;
    // Each image after the first starts adjustX from the last right end. With widths 8 and 6 and
    // adjustX -1, the second starts at 7 and the row ends at 13.
    img->x = glyphs_ == 0 ? 0 : lineWidth_ + k->adjustX;
    lineWidth_ = img->x + frame->width;
    ++glyphs_;
}

void CustomText::setText(const std::string& text) {
    if (!bitmap_) {
        for (auto* t : {displayText.get(), shadowText1.get(), shadowText2.get(), shadowText3.get(), shadowText4.get()})
            if (t) t->text = text;
        return;
    }
    reset();
    for (char c : text) {
        // Continuation bytes of a multi-byte character add nothing of their own.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
        addFont(c);
    }
    // The row was laid out from x 0 to the right. At a width of 13, "center" moves it left by 6.5
    // and "right" by 13; another value leaves it starting at 0.
    double shift = alignment_ == "right" ? lineWidth_ : alignment_ == "center" ? lineWidth_ / 2 : 0;
    if (shift != 0)
        for (auto& child : children())
            if (!isOwnText(child.get())) child->x -= shift;
}

} // namespace Script::Tools
