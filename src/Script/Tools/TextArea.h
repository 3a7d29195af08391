#pragma once
// "Script.Tools.TextArea": the rich-text box. Words are laid out into lines
// of a fixed width, aligned left, right, centred or justified, with inline
// codes for breaks, tabs, colours, symbols, names, pauses and pages. In
// Japanese, runs without blanks are broken inside, never before a character
// that may not begin a line. Layout and drawing measure with the same
// platform text metrics, so what is laid out is what is drawn.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace Script::Tools {

struct TextAreaConfig {
    double left = 0, top = 0;
    double width = 100;  // line width
    double height = 100; // kept for getHeight; does not limit the layout
    std::optional<platform::Color> color; // none: white, and every run counts as coloured in Japanese
    std::string font;    // "" is the platform's system font
    double size = 12;
    std::string align = "left"; // "left", "right", "center", "justify"
};

// What `scan` made of the code at the head of a text.
struct ScanResult {
    bool isSkip = false;                  // the code is done (drawn or applied)
    double wait = 0;                      // a pause, in ms
    std::optional<std::string> separator; // a page break: the text after it
    bool isPlain() const { return !isSkip && wait == 0 && !separator; }
};

struct ScanOutput {
    std::string rest;
    ScanResult result;
};

// Where the name and symbol codes find what they show. The defaults read the
// hero's names (the dictionary's default names while there is no hero), the
// text selectors and a stand-in for the HUD atlas; tests replace them.
struct TextSources {
    std::function<std::string()> heroName;  // "/p"
    std::function<std::string()> camelName; // "/a[camel]"
    // code 'a', 'i', 'v', 'd', 'e' or 't' and an id -> its displayName
    std::function<std::optional<std::string>(char code, const std::string& id)> displayName;
    // a frame of the HUD atlas, drawn at its own size
    std::function<platform::DisplayPtr(const std::string& frame)> symbol;
};
TextSources& textSources();
void resetTextSources();

class TextArea : public platform::Group {
public:
    enum class EntryKind { Word, Symbol, Space, Tab };
    struct Entry {
        EntryKind kind = EntryKind::Word;
        platform::DisplayPtr object; // text or image; none for spaces and tabs
        std::string text;
        std::string font;
        double size = 12;
        platform::Color color;
        double width = 0, height = 0;
        double raise = 0; // symbols sit 2 units higher
    };
    struct Line {
        std::vector<Entry> entries;
        bool notJustified = false;
    };
    struct ByteKind {
        bool isLead = false;         // begins a multi-byte character (192..255)
        bool isContinuation = false; // continues one (128..191)
    };

    static std::shared_ptr<TextArea> displayNewText(const TextAreaConfig& config = {});
    // A plain one-line label: leading name codes replaced, the rest copied.
    static std::string parse(const std::string& text);
    static ByteKind isMultiByte(std::optional<unsigned char> byte);
    // Characters that may not begin a line in Japanese.
    static bool isLineStartForbidden(char32_t c);

    // Lays out a whole text; stops at a page break and hands back the rest.
    ScanResult appendWords(const std::string& text);
    // Reads the one code at the head of the text.
    ScanOutput scan(const std::string& text);
    void append(const std::string& piece);
    void insertWord(const std::string& text, std::optional<std::string> font = {}, std::optional<double> size = {},
                    std::optional<platform::Color> color = {});
    void insertSymbol(const std::string& name);
    void insertLine(int k = 1);
    void insertSpace();
    void insertTab();
    void alignLine(std::optional<size_t> line = {}, std::optional<std::string> align = {});
    double countTabWidth(double width) const;
    void setWordPosition(Entry entry);

    void setColor(double r, double g, double b, double a = 1);
    // The words' size from now on, with the blank, the tab stop and the line height it gives.
    void setSize(double size);
    void setPosition(std::optional<double> left = {}, std::optional<double> top = {});
    void setWidth(double width) override { _width = width; }
    double getWidth() const { return _width; }
    double getHeight() const { return _height; }
    void clear();
    void remove();
    using Group::remove; // taking out one child stays available

    // 0-based lines as laid out (tests, probes).
    const std::vector<Line>& lines() const { return lines_; }
    // What the area shows, its lines joined by line breaks (probes, tests).
    std::string plainText() const;
    const TextAreaConfig& config() const { return config_; }

    // Fields callers set.
    bool oneLine = false;
    double _size = 12;

    // Layout state.
    double _currentHeight = 0, _currentLineHeight = 0, _currentLineWidth = 0;
    int _currentLine = 1;
    platform::Color _color, lastColor;
    std::optional<platform::Color> _modifiedColor;
    double _spaceWidth = 0, _tabWidth = 0, _wordHeight = 0;
    double _width = 100, _height = 100;
    std::string _font, _align = "left";
    std::string lang;

private:
    Line& currentLine() { return lines_.back(); }
    Entry makeWord(const std::string& text, const std::string& font, double size, const platform::Color& color);
    void setText(Entry& e, const std::string& text);
    void placeWord(Entry e, bool grown);
    std::optional<std::string> japaneseRule(Entry& e);
    std::optional<std::string> parseWords(Entry& e);
    void dropEntryObject(Entry& e);
    void setBottom(Entry& e);
    std::optional<std::string> nameFor(char code, const std::string& id);
    platform::Color defaultColor() const;

    TextAreaConfig config_;
    std::vector<Line> lines_{Line{}};
    int nameBudget_ = 0; // names expanded within one appendWords, against cyclic names
    bool inWords_ = false;
    int depth_ = 0;      // nesting of "/m[...]" runs
};

} // namespace Script::Tools
