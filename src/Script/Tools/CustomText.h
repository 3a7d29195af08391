#pragma once
// "Script.Tools.CustomText": short one-line texts in bitmap lettering, one
// image per character from the enemy-name sheet. Japanese cannot be drawn
// from the sheet, so there the text is ordinary text in the bold face,
// optionally outlined in black, unless the caller asks for the sheet.
#include <memory>
#include <optional>
#include <string>

#include "platform/Display.h"

namespace Script::Tools {

// A frame of a UI atlas descriptor (its `sheet` frames and `frameIndex`), or none.
std::optional<platform::Frame> atlasFrame(const std::string& descriptorModule, const std::string& name);

class CustomText : public platform::Group {
public:
    // A bitmap font kind: its sheet descriptor, image and letter spacing.
    struct Kind {
        std::string descriptor;
        std::string image;
        double adjustX = 0;
    };
    static const Kind* kindOf(const std::string& kind);

    static std::shared_ptr<CustomText> newText(platform::Group* parent, const std::string& kind,
                                               const std::string& text = "", const std::string& alignment = "center",
                                               bool engMode = false, bool outline = false);

    void setText(const std::string& text);
    void addFont(char c);
    void reset();
    void clear();

    bool engMode = false;
    bool outline = false;
    std::shared_ptr<platform::Text> displayText;
    std::shared_ptr<platform::Text> shadowText1, shadowText2, shadowText3, shadowText4;

    bool isBitmapForm() const { return bitmap_; }
    const std::string& kindName() const { return kind_; }

private:
    bool isOwnText(const platform::DisplayObject* o) const;

    std::string kind_ = "enemy";
    std::string alignment_ = "center";
    bool bitmap_ = true;
    double lineWidth_ = 0; // right end of the last character image
    int glyphs_ = 0;
};

} // namespace Script::Tools
