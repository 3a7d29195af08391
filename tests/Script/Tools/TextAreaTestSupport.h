/*
 * Gives the text-box tests a fixture that selects a language, short builders for box
 * configurations, and readers that turn a laid-out box into strings. A test builds a config,
 * appends text to the box and compares what the readers return. The language is a global, so the
 * fixture sets it before and after each test.
 */
#pragma once
// Shared set-up of the text-box tests: a language, fresh selectors and
// name sources, and readers of what a box laid out.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Font/FontNames.h"
#include "Script/Globals.h"
#include "Script/Tools/TextArea.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"
#include "platform/Fonts.h"

namespace texttest {

using Script::Tools::TextArea;
using Script::Tools::TextAreaConfig;

class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override { useLanguage("1"); }
    void TearDown() override {
        useLanguage("1");
        Script::Tools::resetTextSources();
        platform::data().clearCache();
    }
    // The code is set first, so that whatever the resets lead to being built again sees the new
    // language. Name sources are dropped too: install a test's own sources after this call.
    static void useLanguage(const std::string& code) {
        Script::lang = code;
        Text::resetTextSelectors();
        Font::FontNames::reset();
        Script::Tools::resetTextSources();
    }
};

// The text size is left at the config's default, while width() measures at 12; comparing the two
// relies on both being equal.
inline TextAreaConfig cfg(double width, const std::string& align = "left",
                          std::optional<platform::Color> color = std::nullopt, const std::string& font = "") {
    TextAreaConfig c;
    c.width = width;
    c.align = align;
    c.color = color;
    c.font = font;
    return c;
}

inline TextAreaConfig at(TextAreaConfig c, double left, double top) {
    c.left = left;
    c.top = top;
    return c;
}

inline double width(const std::string& text, double size = 12, const std::string& font = "") {
    return platform::textWidth(font, size, text);
}

// The words of each line, joined by "|"; spaces show as "_", tabs as "\t", symbols as "<name>".
inline std::vector<std::string> lineTexts(const TextArea& box) {
    std::vector<std::string> out;
    for (auto& line : box.lines()) {
        std::string s;
        for (auto& e : line.entries) {
            if (!s.empty()) s += "|";
            switch (e.kind) {
            case TextArea::EntryKind::Word: s += e.text; break;
            case TextArea::EntryKind::Space: s += "_"; break;
            case TextArea::EntryKind::Tab: s += "\t"; break;
            case TextArea::EntryKind::Symbol: s += "<" + e.text + ">"; break;
            }
        }
        out.push_back(s);
    }
    return out;
}

// Words only, without spaces and tabs, line by line.
inline std::vector<std::string> lineWords(const TextArea& box) {
    std::vector<std::string> out;
    for (auto& line : box.lines()) {
        std::string s;
        for (auto& e : line.entries)
            if (e.kind == TextArea::EntryKind::Word) s += e.text;
        // Lines without words are kept in the middle, but dropped at the end, so an empty box
        // gives an empty list where lineTexts gives one empty string.
        out.push_back(s);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

// Returns the first entry whose whole text matches, or null. The pointer leads into the box's own
// lines, so look it up again after changing the box.
inline const TextArea::Entry* findWord(const TextArea& box, const std::string& text) {
    for (auto& line : box.lines())
        for (auto& e : line.entries)
            if (e.kind == TextArea::EntryKind::Word && e.text == text) return &e;
    return nullptr;
}

} // namespace texttest
