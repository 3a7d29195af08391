/*
 * Lays out text with slash codes in a box, as lines of words, blanks, tabs and symbols.
 * appendWords cuts the text into codes, blanks and runs; scan carries out a code at the front, or
 * puts a name there to be read again. Runs pass through append and placeWord to setWordPosition,
 * which breaks lines, while alignLine sets the places across. These steps share the running width,
 * height and line height of the last line, so whoever takes an entry off it must lower the width
 * too. A result with a separator ends the page and carries the text left over.
 */
#include "Script/Tools/TextArea.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Field.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/CustomText.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "platform/Fonts.h"
#include "platform/Log.h"

namespace Script::Tools {

using platform::Color;

namespace {

// Words are measured again and again while a line is typed; the platform's
// answer for the same font, size and text never changes.
struct MeasureCache {
    // Emptied as a whole past 50000 entries, since typed text keeps bringing new keys; the heights
    // need no limit, with one entry per font and size.
    std::unordered_map<std::string, double> widths;
    std::unordered_map<std::string, double> heights;
};
MeasureCache& cache() {
    static MeasureCache c;
    return c;
}

// The size goes in as raw bytes of fixed length and a zero byte ends the font name, so font "a"
// with text "bc" and font "ab" with text "c" get different keys.
std::string cacheKey(const std::string& font, double size, const std::string& text) {
    std::string k;
    k.reserve(font.size() + text.size() + 1 + sizeof size);
    k.append(reinterpret_cast<const char*>(&size), sizeof size);
    k += font;
    k += '\0';
    k += text;
    return k;
}

double measureWidth(const std::string& font, double size, const std::string& text) {
    if (text.empty()) return 0;
    auto& c = cache().widths;
    if (c.size() > 50000) c.clear();
    auto key = cacheKey(font, size, text);
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    double w = platform::textWidth(font, size, text);
    c.emplace(std::move(key), w);
    return w;
}

double measureHeight(const std::string& font, double size) {
    auto& c = cache().heights;
    auto key = cacheKey(font, size, "");
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    // One probe stands for every text, so the height depends on font and size alone and words of
    // one font share a line height.
    double h = platform::measureText(font, size, "0", 0).height;
    c.emplace(std::move(key), h);
    return h;
}

bool sameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

const Color kWhite{1, 1, 1, 1};

// Colour codes: 1..9, anything else is the box's default.
std::optional<Color> codeColor(const std::string& k) {
    if (k == "1") return Color{0.8, 0.15, 0.15, 1};
    if (k == "2") return Color{0.7, 0.4, 0, 1};
    if (k == "3") return Color{0.52, 0.41, 0.38, 1};
    if (k == "4") return Color{1, 0.67, 0.2, 1};
    if (k == "5") return Color{0.65, 0.2, 0.75, 1};
    if (k == "6") return Color{0.5373, 0.1, 0.09, 1};
    if (k == "7") return Color{0, 0.55, 0.13, 1};
    if (k == "8") return Color{0.85, 0, 0, 1};
    if (k == "9") return Color{0, 0, 0.5, 1};
    // scan turns this into the box's default, so an unlisted code such as "/c[0]" ends a coloured
    // run.
    return std::nullopt;
}

const char* symbolFrame(const std::string& name) {
    if (name == "$") return "gold";
    if (name == "@") return "ruby";
    if (name == "+") return "zb. scroll dan up down/up";
    if (name == "=") return "zb. scroll dan up down/mid";
    if (name == "-") return "zb. scroll dan up down/down";
    if (name == "won") return "won";
    if (name == "lost") return "lost";
    return nullptr;
}

// Byte offsets of the characters of a text; a bad byte counts as one character.
std::vector<size_t> charStarts(const std::string& s) {
    std::vector<size_t> out;
    size_t i = 0;
    while (i < s.size()) {
        out.push_back(i);
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length: 0xC3 >> 5 is 6, so two bytes; 0xE3 >> 4 is 14, so three.
        // The loop below stops early at a byte that is no continuation, so a cut-off character
        // never swallows the next one.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        size_t k = 1;
        while (k < len && i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80) ++k;
        i += k;
    }
    return out;
}

char32_t charAt(const std::string& s, size_t start) {
    // Four bytes hold the longest UTF-8 character; whatever else they decode to is ignored.
    auto cps = platform::decodeUtf8(s.substr(start, 4));
    return cps.empty() ? 0 : cps[0];
}

// The text of a "[...]" argument right after position `open` (the "[").
bool bracketArg(const std::string& t, size_t open, std::string& arg, size_t& after) {
    if (open >= t.size() || t[open] != '[') return false;
    size_t close = t.find(']', open + 1);
    if (close == std::string::npos) return false;
    // For "[ab]" with open at 0 the bracket closes at 3, so arg is "ab" and after is 4. On failure
    // neither is touched.
    arg = t.substr(open + 1, close - open - 1);
    after = close + 1;
    return true;
}

std::optional<std::string> selectorName(const Text::RowSelector& sel, const std::string& id) {
    const Text::Json* row = sel.rowOf(id);
    if (!row || !row->contains("displayName") || !(*row)["displayName"].is_string()) return std::nullopt;
    return (*row)["displayName"].get<std::string>();
}

TextSources defaultSources() {
    TextSources s;
    // The names the player gave, once a hero exists; the dictionary's until then.
    s.heroName = [] {
        // Looked up at each call, so a hero created or renamed later is picked up without setting
        // the sources again.
        const auto* hero = scene.Field ? scene.Field->Player.get() : nullptr;
        return hero && !hero->name.empty() ? hero->name : Text::D().name("default-player");
    };
    s.camelName = [] {
        const auto* hero = scene.Field ? scene.Field->Player.get() : nullptr;
        return hero && !hero->camel.empty() ? hero->camel : Text::D().name("default-camel");
    };
    s.displayName = [](char code, const std::string& id) -> std::optional<std::string> {
        switch (code) {
        case 'a': return selectorName(Text::CharacterListLocalized::instance(), id);
        case 'i':
        case 'v': return selectorName(Text::ItemListLocalized::instance(), id);
        case 'd': return selectorName(Text::DjinnListLocalized::instance(), id);
        case 'e': return selectorName(Text::EnemyListLocalized::instance(), id);
        case 't': return selectorName(Text::TownListLocalized::instance(), id);
        // nameFor then shows the id itself and logs it once.
        default: return std::nullopt;
        }
    };
    s.symbol = [](const std::string& frame) -> platform::DisplayPtr {
        // The HUD atlas until the HUD hands over its own sheet.
        if (auto f = atlasFrame("Image.HUD.HUD", frame)) {
            auto img = platform::newImageRect(nullptr, "Image/HUD/HUD.png", *f);
            img->label = frame;
            return img;
        }
        auto img = platform::newImage(nullptr, "Image/HUD/HUD.png", 20, 20);
        img->label = frame;
        return img;
    };
    return s;
}

// Names that one outermost appendWords may expand before nameFor strips their codes, and how deep
// "/m" runs may nest.
constexpr int kNameBudget = 256;
constexpr int kMaxDepth = 8;

} // namespace

// Shared by every box: a source replaced through this reference holds for all of them until
// resetTextSources.
TextSources& textSources() {
    static TextSources s = defaultSources();
    return s;
}

void resetTextSources() { textSources() = defaultSources(); }

// ---- module operations -------------------------------------------------------

std::shared_ptr<TextArea> TextArea::displayNewText(const TextAreaConfig& config) {
    auto box = std::make_shared<TextArea>();
    box->config_ = config;
    box->x = config.left;
    box->y = config.top;
    box->anchorX = box->anchorY = 0;
    box->_width = config.width;
    box->_height = config.height;
    box->_font = config.font;
    box->_size = config.size;
    box->_align = config.align;
    box->lang = Script::lang;
    box->_color = box->lastColor = box->defaultColor();
    // Measures with _font, so the font must be set before it; the line height after it takes the
    // _wordHeight found here.
    box->setSize(config.size);
    box->_currentLineHeight = box->_wordHeight;
    return box;
}

void TextArea::setSize(double size) {
    _size = size;
    // The probe "0" gives the blank, the tab stop and the line height.
    const double probe = measureWidth(_font, size, "0");
    _spaceWidth = probe;
    _tabWidth = 4 * probe;
    _wordHeight = measureHeight(_font, size);
}

// Reads codes only at the very start of a label: "//a/b" gives "/a/b", the second slash left as it
// stands. A code not handled here drops everything from it on, so "/p/n x" gives the hero's name
// alone.
std::string TextArea::parse(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size() && text[i] == '/') {
        if (i + 1 >= text.size()) return out;
        char c = text[i + 1];
        std::string arg;
        size_t after = 0;
        if (c == '/' || c == '[' || c == ']') {
            out += c;
            i += 2;
        } else if (c == 'p') {
            out += textSources().heroName();
            i += 2;
        } else if ((c == 'a' || c == 'i' || c == 'v') && bracketArg(text, i + 2, arg, after)) {
            out += textSources().displayName(c, arg).value_or(arg);
            i = after;
        } else {
            return out; // any other code ends the label
        }
    }
    return out + text.substr(i);
}

// The first flag marks a lead byte, the second a continuation byte: 0xE3 (227) gives true and
// false, 0x81 (129) false and true, and ASCII false twice.
TextArea::ByteKind TextArea::isMultiByte(std::optional<unsigned char> byte) {
    if (!byte) return {};
    return {*byte >= 192, *byte >= 128 && *byte < 192};
}

bool TextArea::isLineStartForbidden(char32_t c) {
    // Punctuation, the long-vowel mark and small kana, which belong to the character before them;
    // parseWords moves its break back rather than start a line with one.
    static const std::u32string forbidden = U"。、？！）ー・…ぁぃぅぇぉゃゅょゎっァィゥェォャュョヮッ」』";
    return c >= 0x80 && forbidden.find(c) != std::u32string::npos;
}

Color TextArea::defaultColor() const { return config_.color.value_or(kWhite); }

// ---- whole texts and codes ---------------------------------------------------

ScanResult TextArea::appendWords(const std::string& input) {
    // scan calls back in here for a "/m" run, with depth_ raised. Only the outermost call refills
    // the name budget, so nested runs draw on the same one.
    bool top = depth_ == 0;
    if (top) {
        nameBudget_ = kNameBudget;
        inWords_ = true;
    }
    // Clears the flag on each way out, an exception included; left set, it would make later scans
    // from outside spend an old budget.
    struct Leave {
        TextArea* box;
        bool top;
        ~Leave() {
            if (top) box->inWords_ = false;
        }
    } leave{this, top};
    ScanResult last;
    std::string t = input;
    size_t i = 0;
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < t.size()) {
        if (t[i] == '/') {
            ScanOutput o = scan(t.substr(i));
            // The separator already holds all the text still to come, so nothing of t is lost by
            // leaving here.
            if (o.result.separator) return o.result;
            // Waits do not hold the text up here; the caller gets the result of the last code
            // only.
            last = o.result;
            t = std::move(o.rest);
            i = 0;
        } else if (isBlank(t[i])) {
            // Each blank counts, so two give two entries, and a newline in the text is a mere
            // blank: a line break needs "/n".
            insertSpace();
            ++i;
        } else {
            size_t end = i;
            while (end < t.size() && t[end] != '/' && !isBlank(t[end])) ++end;
            append(t.substr(i, end - i));
            i = end;
        }
    }
    return last;
}

std::optional<std::string> TextArea::nameFor(char code, const std::string& id) {
    std::optional<std::string> name;
    // The camel is listed among the characters, but its name may be the player's own.
    if (code == 'a' && id == "camel") name = textSources().camelName();
    else name = textSources().displayName(code, id);
    if (!name) {
        platform::log().once(platform::LogLevel::Warning, std::string("textarea-name:") + code + id,
                             std::string("TextArea: no name for /") + code + "[" + id + "]; showing the id");
        name = id;
    }
    // A name that names itself again must not expand for ever.
    if (inWords_ && --nameBudget_ < 0) {
        std::string plain;
        for (char c : *name)
            if (c != '/') plain += c;
        return plain;
    }
    return name;
}

// Handles what stands at the front and returns the text still to be read. A text that does not
// begin with a slash comes back unchanged, and a lone slash at the end vanishes.
ScanOutput TextArea::scan(const std::string& input) {
    std::string t = input;
    for (;;) {
        if (t.empty() || t[0] != '/') return {t, {}};
        if (t.size() == 1) return {"", {}};
        char c = t[1];
        std::string arg;
        size_t after = 0;
        ScanResult skip;
        // Marks a code carried out here in full. Names, waits and page ends come back without it.
        skip.isSkip = true;
        switch (c) {
        case '/':
        case '[':
        case ']':
            // Goes through append, so an escaped slash joins the word before it: "a//b" becomes
            // the one word "a/b".
            append(std::string(1, c));
            return {t.substr(2), skip};
        case 'n':
            if (bracketArg(t, 2, arg, after)) {
                int k = 1;
                // stoi throws on text without a number and on one too large for an int; both count
                // as 1. The clamp then turns "/n[0]" into 1 and "/n[500]" into 100.
                try {
                    k = std::stoi(arg);
                } catch (...) {
                    k = 1;
                }
                insertLine(std::clamp(k, 1, 100));
                return {t.substr(after), skip};
            }
            insertLine(1);
            return {t.substr(2), skip};
        case '-':
            insertTab();
            return {t.substr(2), skip};
        case 's':
            if (!bracketArg(t, 2, arg, after)) break;
            insertSymbol(arg);
            return {t.substr(after), skip};
        case 'c':
            if (!bracketArg(t, 2, arg, after)) break;
            // Only noted here: append makes the change with the next piece, so a colour with no
            // text after it changes nothing on screen.
            _modifiedColor = codeColor(arg).value_or(defaultColor());
            t = t.substr(after); // a colour is no step of its own: read on
            continue;
        case 'p':
            // The name goes in front of the rest rather than into the box, so codes inside it are
            // read as well. Past the budget it is left out.
            return {(!inWords_ || nameBudget_-- > 0 ? textSources().heroName() : std::string()) + t.substr(2), {}};
        case 'a':
        case 'i':
        case 'v':
        case 'd':
        case 'e':
        case 't':
            if (!bracketArg(t, 2, arg, after)) break;
            // nameFor falls back to the id, so there is always a value to take.
            return {*nameFor(c, arg) + t.substr(after), {}};
        case 'm': {
            if (!bracketArg(t, 2, arg, after)) break;
            // The run up to "/m[e]" (or the end, when it is never closed) is shown at once.
            size_t close = t.find("/m[e]", after);
            // The run ends at the first "/m[e]" after the opening code, five characters that the
            // rest then skips.
            std::string inner = t.substr(after, close == std::string::npos ? std::string::npos : close - after);
            std::string rest = close == std::string::npos ? "" : t.substr(close + 5);
            // The run goes back to the caller as ordinary text, which keeps scan and appendWords
            // from calling each other without end.
            if (depth_ >= kMaxDepth) return {inner + rest, {}};
            ++depth_;
            ScanResult r = appendWords(inner);
            --depth_;
            // A page ended inside the run: the text behind the run is joined to what the run had
            // left, so the next page continues with both.
            if (r.separator) {
                ScanResult page;
                page.separator = *r.separator + rest;
                return {"", page};
            }
            return {rest, skip};
        }
        case ',': {
            ScanResult w;
            w.wait = 250;
            return {t.substr(2), w};
        }
        case '.': {
            ScanResult w;
            w.wait = 1000;
            return {t.substr(2), w};
        }
        case 'z': {
            ScanResult page;
            // Set even when nothing follows. Callers test whether there is a separator, not
            // whether it is empty, so a "/z" at the very end still ends the page.
            page.separator = t.substr(2);
            return {"", page};
        }
        default:
            break;
        }
        // Not a code (or one without its "]"): the slash goes, the rest stays.
        return {t.substr(1), {}};
    }
}

// ---- entries -------------------------------------------------------------------

TextArea::Entry TextArea::makeWord(const std::string& text, const std::string& font, double size, const Color& color) {
    Entry e;
    e.kind = EntryKind::Word;
    e.font = font;
    e.size = size;
    e.color = color;
    // Made at 0, 0 and placed later by setWordPosition. It hangs by its bottom edge, so words of
    // different sizes stand on one line, and in a right-aligned box by its right edge, as
    // alignLine expects.
    auto obj = platform::newText(this, text, 0, 0, font, size);
    obj->anchorX = _align == "right" ? 1 : 0;
    obj->anchorY = 1;
    obj->fill = color;
    e.object = obj;
    e.text = text;
    e.width = measureWidth(font, size, text);
    e.height = size == config_.size && font == config_.font ? _wordHeight : measureHeight(font, size);
    return e;
}

// Measures the new text but leaves the running width alone: the caller takes the old width off
// first, and placing adds the new one.
void TextArea::setText(Entry& e, const std::string& text) {
    e.text = text;
    if (auto* t = dynamic_cast<platform::Text*>(e.object.get())) t->text = text;
    e.width = measureWidth(e.font, e.size, text);
}

// Takes the object out of the group as well, or it would stay on screen; the entry's text, font
// and size remain usable.
void TextArea::dropEntryObject(Entry& e) {
    if (e.object) Group::remove(e.object.get());
    e.object.reset();
}

void TextArea::append(const std::string& piece) {
    if (piece == " ") {
        insertSpace();
        return;
    }
    // A change to the colour already in use is no change, so the piece may still grow the last
    // word. A real one starts a new word and keeps the old colour in lastColor for parseWords.
    if (_modifiedColor && !sameColor(*_modifiedColor, _color)) {
        lastColor = _color;
        _color = *_modifiedColor;
        _modifiedColor.reset();
        insertWord(piece);
        return;
    }
    _modifiedColor.reset();
    auto& line = currentLine();
    // The piece belongs to the word before it, which is taken off, measured anew and placed again.
    // In a box 100 wide, a word of 20 ending at 90 leaves 70; grown to 40 it no longer fits and
    // moves whole to the next line.
    if (!line.entries.empty() && line.entries.back().kind == EntryKind::Word) {
        Entry e = std::move(line.entries.back());
        line.entries.pop_back();
        _currentLineWidth -= e.width;
        setText(e, e.text + piece);
        placeWord(std::move(e), true);
        return;
    }
    if (!piece.empty()) insertWord(piece);
}

void TextArea::insertWord(const std::string& text, std::optional<std::string> font, std::optional<double> size,
                          std::optional<Color> color) {
    placeWord(makeWord(text, font.value_or(_font), size.value_or(_size), color.value_or(_color)), false);
}

// Places a word, applying the Japanese rule; the rest of a split word goes on
// the next line, where the rule applies again (a loop, not a recursion, so a
// long run in a narrow box cannot exhaust the stack).
void TextArea::placeWord(Entry e, bool grown) {
    for (;;) {
        bool japanese = lang == "2" && !oneLine;
        // A new word must leave room for one more character, a grown one need not. With width 100,
        // size 10 and 70 used, a new word of 20 reaches 100 and the rule applies; a grown one
        // reaches 90 and stays.
        bool applies = japanese && (grown ? _currentLineWidth + e.width >= _width
                                          : _currentLineWidth + e.width + e.size >= _width);
        if (!applies) {
            setWordPosition(std::move(e));
            return;
        }
        // Copied first, because the rule may move the entry onto the line and the rest still needs
        // its look.
        std::string font = e.font;
        double size = e.size;
        Color color = e.color;
        std::optional<std::string> rest = japaneseRule(e); // may move e onto the line
        if (!rest) return;
        insertLine();
        e = makeWord(*rest, font, size, color);
        grown = false;
    }
}

// Places the word (or its head) and returns the text for the next line, if any.
std::optional<std::string> TextArea::japaneseRule(Entry& e) {
    // In a box without a configured colour every word counts as coloured, so words narrower than
    // the box are kept whole there.
    bool coloured = !config_.color || !sameColor(_color, *config_.color);
    if (coloured && e.width < _width) {
        // A coloured run is a name or a value: it moves whole to the next line.
        if (!currentLine().entries.empty() && e.width + e.size < _width) insertLine();
        setWordPosition(std::move(e));
        return std::nullopt;
    }
    return parseWords(e);
}

// Cuts a word where the line is full and returns the rest. With width 100, size 10, an empty line
// and twelve characters of 10, index 9 is the first with 10 * 9 + 10 >= 100, so nine stay and
// three go on. If the tenth may not begin a line, the cut moves back to eight.
std::optional<std::string> TextArea::parseWords(Entry& e) {
    // A copy, since setText overwrites the entry's text before the rest is cut from it.
    const std::string text = e.text;
    std::vector<size_t> starts = charStarts(text);
    size_t n = starts.size();
    double lw = _currentLineWidth, size = e.size;
    auto prefix = [&](size_t k) { return k == 0 ? 0.0 : measureWidth(e.font, size, text.substr(0, starts[k])); };
    auto full = [&](size_t k) { return lw + prefix(k) + size >= _width; };
    // The first character that leaves no room for a whole character after
    // it; prefixes only grow, so a bisection finds it with few measures.
    size_t lo = 0, hi = n;
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (full(mid)) hi = mid;
        else lo = mid + 1;
    }
    if (lo == n) { // everything fits
        setWordPosition(std::move(e));
        return std::nullopt;
    }
    bool emptyLine = currentLine().entries.empty();
    size_t split = lo;
    // A glyph far wider than the font size makes the prefix too wide already:
    // the glyph itself goes to the next line (stepping back and walking on
    // again would meet it for ever).
    if (split > 0 && lw + prefix(split) - 0.1 * size >= _width) --split;
    // Kept in case stepping back over forbidden characters runs to the start of the word.
    size_t natural = split;
    bool forbidden = false;
    while (split < n && isLineStartForbidden(charAt(text, starts[split]))) {
        forbidden = true;
        if (split == 0) break;
        --split;
    }
    if (split == 0 && forbidden) {
        if (emptyLine) {
            split = natural; // nowhere better to go: break where it fits
        } else {
            // Every character back to the start may not begin a line: the
            // word before it comes along when it is narrow enough.
            auto& line = currentLine();
            if (line.entries.back().kind == EntryKind::Word && line.entries.back().width < _width - size) {
                // Off the line, the width and the screen before insertLine, which aligns the line
                // being left and must no longer count this word.
                Entry prev = std::move(line.entries.back());
                line.entries.pop_back();
                _currentLineWidth -= prev.width;
                std::string prevText = prev.text;
                dropEntryObject(prev);
                insertLine();
                setWordPosition(makeWord(prevText, prev.font, prev.size, lastColor));
            } else {
                insertLine();
            }
            setWordPosition(std::move(e));
            return std::nullopt;
        }
    }
    if (split == 0) {
        if (!emptyLine) {
            // Nothing of it fits here: the whole word starts the next line.
            dropEntryObject(e);
            // The caller makes a new object from this text, so the old one had to go first.
            return text;
        }
        split = 1; // an empty line always takes at least one character
    }
    // Happens for a single character too wide for the box: it stands alone on its line, and
    // placeWord ends instead of carrying it on for ever.
    if (split >= n) {
        setWordPosition(std::move(e));
        return std::nullopt;
    }
    setText(e, text.substr(0, starts[split]));
    setWordPosition(std::move(e));
    return text.substr(starts[split]);
}

void TextArea::setBottom(Entry& e) {
    // The bottom edge of the line: the height of the lines above plus this line's own, less what
    // lifts a symbol.
    if (e.object) e.object->y = _currentHeight + _currentLineHeight - e.raise;
}

void TextArea::setWordPosition(Entry e) {
    // In Japanese a word may overhang by up to its font size. With width 100, size 10 and 60 used,
    // a word of 45 stays, where another language would wrap it. This also keeps a head cut by
    // parseWords, which may stick out by a tenth of the size, on its line.
    double margin = lang == "2" && e.kind == EntryKind::Word ? e.size : 0;
    auto& line = currentLine();
    // A word wider than the box on an empty line stays there: a blank line would not help it.
    if (!oneLine && !line.entries.empty() && _currentLineWidth + e.width - margin > _width) {
        if (e.object) e.object->x = 0;
        // Adds the height of the line being left, so it must come before the line height is reset.
        _currentHeight += _currentLineHeight;
        ++_currentLine;
        lines_.push_back(Line{});
        _currentLineWidth = e.width;
        _currentLineHeight = _wordHeight;
        // Aligned only after the new line exists, because a justified line is stretched only when
        // another follows it.
        alignLine(lines_.size() - 2);
    } else {
        if (e.object) e.object->x = _currentLineWidth;
        _currentLineWidth += e.width;
    }
    // Fetched again: adding a line above may have moved the others in memory, and the entry
    // belongs to the new one.
    auto& cur = currentLine();
    // A taller entry lowers the bottom of the whole line, so the entries already there must move
    // with it.
    bool taller = e.height > _currentLineHeight;
    if (taller) _currentLineHeight = e.height;
    cur.entries.push_back(std::move(e));
    if (taller)
        for (auto& other : cur.entries) setBottom(other);
    else
        setBottom(cur.entries.back());
    alignLine();
}

void TextArea::insertSymbol(const std::string& name) {
    const char* frame = symbolFrame(name);
    if (!frame) return; // not a symbol of ours: nothing drawn
    platform::DisplayPtr obj = textSources().symbol ? textSources().symbol(frame) : nullptr;
    if (!obj) return;
    obj->xScale = obj->yScale = 0.8;
    obj->anchorX = _align == "right" ? 1 : 0;
    obj->anchorY = 1;
    insert(obj);
    Entry e;
    e.kind = EntryKind::Symbol;
    e.object = obj;
    // Symbols appear in plainText under this name.
    e.text = name;
    // The size as drawn, so the factor must match the scale set above.
    e.width = obj->width() * 0.8;
    e.height = obj->height() * 0.8;
    e.raise = 2;
    setWordPosition(std::move(e));
}

// Draws nothing and never wraps: a blank may run past the edge, and the next word then starts a
// new line.
void TextArea::insertSpace() {
    Entry e;
    e.kind = EntryKind::Space;
    e.width = _spaceWidth;
    _currentLineWidth += _spaceWidth;
    currentLine().entries.push_back(std::move(e));
    alignLine();
}

void TextArea::insertTab() {
    Entry e;
    e.kind = EntryKind::Tab;
    double before = _currentLineWidth;
    _currentLineWidth = countTabWidth(_currentLineWidth);
    // Recorded as the distance to the stop, which depends on where the tab begins; alignLine works
    // it out again from the start of the line.
    e.width = _currentLineWidth - before;
    currentLine().entries.push_back(std::move(e));
    alignLine();
}

double TextArea::countTabWidth(double width) const {
    if (_tabWidth <= 0) return width;
    // Always the next stop, even from a stop: with tabs of 40, a width of 30 goes to 40 and 40
    // goes to 80.
    return (std::floor(width / _tabWidth) + 1) * _tabWidth;
}

void TextArea::insertLine(int k) {
    k = std::max(1, k);
    // A line ended on purpose keeps its normal blanks in a justified box.
    currentLine().notJustified = true;
    // Further breaks add height but no lines: with a line of 24, words of 20 and k = 3 the height
    // grows by 24 + 2 * 20 = 64, and plainText shows a single newline.
    _currentHeight += _currentLineHeight + (k - 1) * _wordHeight;
    ++_currentLine;
    lines_.push_back(Line{});
    _currentLineWidth = 0;
    _currentLineHeight = _wordHeight;
    alignLine(lines_.size() - 2);
}

// Runs after each entry and once more for a line just left; it sets every place anew from the
// entries, so repeating it does no harm.
void TextArea::alignLine(std::optional<size_t> index, std::optional<std::string> alignment) {
    size_t idx = index.value_or(lines_.size() - 1);
    if (idx >= lines_.size()) return;
    std::string align = alignment.value_or(_align);
    if (align == "left") return; // placing already put every entry at the running width
    auto& entries = lines_[idx].entries;
    // Trailing blanks take no room in a right, centred or justified line.
    size_t used = entries.size();
    while (used > 0 && entries[used - 1].kind == EntryKind::Space) --used;
    std::vector<double> start(entries.size(), 0), advance(entries.size(), 0);
    double run = 0, fixed = 0;
    int spaces = 0;
    for (size_t i = 0; i < used; ++i) {
        auto& e = entries[i];
        start[i] = run;
        if (e.kind == EntryKind::Tab) advance[i] = countTabWidth(run) - run;
        else if (e.kind == EntryKind::Space) advance[i] = _spaceWidth;
        else advance[i] = e.width;
        run += advance[i];
        // Blanks are counted apart from the fixed widths, as only they stretch when a line is
        // justified.
        if (e.kind == EntryKind::Space) ++spaces;
        else fixed += advance[i];
    }
    double total = run;
    auto place = [&](double x0, double spaceWidth) {
        double x = x0;
        for (size_t i = 0; i < used; ++i) {
            auto& e = entries[i];
            // Right-aligned objects hang by their right edge, so they get the end of their slot
            // instead of its start.
            if (e.object) e.object->x = align == "right" ? x + e.width : x;
            x += e.kind == EntryKind::Space ? spaceWidth : advance[i];
        }
    };
    if (align == "right") {
        place(_width - total, _spaceWidth);
    } else if (align == "center") {
        place((_width - total) / 2, _spaceWidth);
    } else if (align == "justify") {
        // The last line and one ended by insertLine keep normal blanks. Otherwise, with width 100,
        // 70 of it fixed and three blanks, each blank becomes 10 wide.
        bool stretch = idx + 1 < lines_.size() && !lines_[idx].notJustified && spaces > 0;
        place(0, stretch ? (_width - fixed) / spaces : _spaceWidth);
    }
}

// ---- box settings ------------------------------------------------------------

void TextArea::setColor(double r, double g, double b, double a) {
    // Becomes the box's default too, to which unknown colour codes and clear return; words already
    // placed keep their colour.
    config_.color = Color{r, g, b, a};
    _color = *config_.color;
}

void TextArea::setPosition(std::optional<double> left, std::optional<double> top) {
    x = left.value_or(x);
    y = top.value_or(y);
}

void TextArea::clear() {
    removeAll();
    // One empty line must always be there: alignLine takes the last line as lines_.size() - 1.
    lines_.assign(1, Line{});
    _currentHeight = 0;
    _currentLineWidth = 0;
    _currentLineHeight = _wordHeight;
    _currentLine = 1;
    _color = lastColor = defaultColor();
    _modifiedColor.reset();
}

void TextArea::remove() {
    clear();
    removeSelf();
}

// Gives the text as laid out: a wrapped line ends in a newline just as a forced one does, names
// are already expanded, and newlines at the end are dropped.
std::string TextArea::plainText() const {
    std::string out;
    bool first = true;
    for (auto& line : lines_) {
        if (!first) out += "\n";
        first = false;
        for (auto& e : line.entries) out += e.kind == EntryKind::Space ? " " : e.kind == EntryKind::Tab ? "\t" : e.text;
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

} // namespace Script::Tools
