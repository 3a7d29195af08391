// Random byte strings, broken UTF-8 and half-written codes must always lay out and return.
#include <random>

#include "Script/Tools/TextAreaTestSupport.h"

namespace {

using namespace texttest;

class TextAreaFuzz : public TextBoxTest {};

// Joins 0 to 59 pieces. The generator is taken by reference, so each call carries on its sequence
// instead of repeating the same text.
std::string randomText(std::mt19937& gen) {
    // Mostly pieces that build codes, with raw bytes mixed in.
    static const std::vector<std::string> pieces = {
        "/", "[", "]", "n", "c", "s", "z", "m", "p", "a", "i", "e", "t", ",", ".", "-", "1", "3", "e]", " ", "  ",
        "word", "あ", "。", "、", "っ", "」", "ー", "漢字", "Ǆ", "/c[1]", "/c[0]", "/n", "/n[2]", "/s[$]", "/m[x]",
        "/m[e]", "/z", "/p", "/a[camel]", "/-", "\xE3", "\x81", "\xFF", "\xC0\xAF", "\xF0\x9F\x98"};
    std::string s;
    int n = gen() % 60;
    for (int i = 0; i < n; ++i) {
        // About one pick in six is a raw byte, which may be a zero or a lone part of a multi-byte
        // character.
        if (gen() % 6 == 0) s += static_cast<char>(gen() % 256);
        else s += pieces[gen() % pieces.size()];
    }
    return s;
}

TEST_F(TextAreaFuzz, RandomTextsLayOutAndTypeOut) {
    // The fixed seed repeats the same sequence in each run, so a failing round can be reproduced.
    std::mt19937 gen(20261227);
    const char* aligns[] = {"left", "right", "center", "justify"};
    for (int round = 0; round < 1500; ++round) {
        useLanguage(round % 2 ? "2" : "1");
        std::optional<platform::Color> color;
        if (gen() % 2) color = platform::Color{1, 1, 1, 1};
        auto box = TextArea::displayNewText(cfg(1 + gen() % 300, aligns[gen() % 4], color));
        box->oneLine = gen() % 8 == 0;
        std::string text = randomText(gen);
        box->appendWords(text);
        // The typewriter's way: scan, then one character at a time.
        std::string pending = text;
        int steps = 0;
        // The cap turns endless typing into a failure below instead of a hang.
        while (!pending.empty() && steps++ < 100000) {
            auto o = box->scan(pending);
            pending = o.rest;
            // A separator result carries the text to go on with, which replaces the rest.
            if (o.result.separator) pending = *o.result.separator;
            else if (o.result.isPlain() && !pending.empty()) {
                // Takes a whole character where possible: "あ" is a lead byte and two continuation
                // bytes, so len becomes 3. A broken lead or stray byte goes alone, so at least one
                // byte is used up each time.
                size_t len = 1;
                if (TextArea::isMultiByte(static_cast<unsigned char>(pending[0])).isLead)
                    while (len < pending.size() &&
                           TextArea::isMultiByte(static_cast<unsigned char>(pending[len])).isContinuation)
                        ++len;
                box->append(pending.substr(0, len));
                pending.erase(0, len);
            }
        }
        ASSERT_LT(steps, 100000) << "typing did not end for: " << text;
        TextArea::parse(text);
        box->clear();
    }
}

TEST_F(TextAreaFuzz, CyclicNamesStopExpanding) {
    // Each name expands to a code for itself followed by "x", so expansion without a limit would
    // not end.
    Script::Tools::textSources().displayName = [](char, const std::string& id) -> std::optional<std::string> {
        return "/a[" + id + "]x";
    };
    auto box = TextArea::displayNewText(cfg(100));
    box->appendWords("/a[self]");
    EXPECT_FALSE(box->lines().empty());
}

} // namespace
