// The text box with the dictionary's formatting: any format and values,
// broken UTF-8 and half-written codes always format, lay out and type out,
// and a valid text is laid out in whole characters.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "Font/FontNames.h"
#include "Script/Globals.h"
#include "Script/Tools/TextArea.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "platform/Utf8.h"

using Script::Tools::TextArea;

namespace {

void useLanguage(const std::string& code) {
    if (Script::lang == code) return;
    Script::lang = code;
    Text::resetTextSelectors();
    Font::FontNames::reset();
    Script::Tools::resetTextSources();
    Text::Dictionary::reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // Two bytes of settings: language, alignment, one line or not; the width.
    const char* aligns[] = {"left", "right", "center", "justify"};
    useLanguage(std::to_string(data[0] % 3));
    Script::Tools::TextAreaConfig config;
    config.align = aligns[(data[0] >> 2) % 4];
    config.width = 1 + data[1] * 2;
    // The rest: a format and its values, separated by zero bytes.
    std::vector<std::string> parts{""};
    for (size_t i = 2; i < size; ++i) {
        if (data[i] == 0) parts.emplace_back();
        else parts.back() += static_cast<char>(data[i]);
    }
    std::string text = Text::formatSentence(parts);

    auto box = TextArea::displayNewText(config);
    box->oneLine = (data[0] >> 4) & 1;
    box->appendWords(text);
    // Every text the game has is valid UTF-8 (the JSON reader repairs what is
    // not); broken bytes must not crash, but only whole characters must stay whole.
    if (platform::isValidUtf8(text))
        for (auto& line : box->lines())
            for (auto& entry : line.entries)
                if (!platform::isValidUtf8(entry.text)) fuzz::fail("a laid-out word is not valid UTF-8", text, entry.text);
    // The typewriter's way: one code or character at a time.
    std::string pending = text;
    for (int steps = 0; !pending.empty(); ++steps) {
        if (steps > 100000) fuzz::fail("typing does not end", text);
        auto o = box->scan(pending);
        pending = o.rest;
        if (o.result.separator) {
            pending = *o.result.separator;
        } else if (o.result.isPlain() && !pending.empty()) {
            size_t len = 1;
            if (TextArea::isMultiByte(static_cast<unsigned char>(pending[0])).isLead)
                while (len < pending.size() && TextArea::isMultiByte(static_cast<unsigned char>(pending[len])).isContinuation)
                    ++len;
            box->append(pending.substr(0, len));
            pending.erase(0, len);
        }
    }
    TextArea::parse(text);
    box->clear();
    fuzz::quietLog();
    return 0;
}
