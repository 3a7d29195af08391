/*
 * Plays scripted conversations in a box at the bottom of the screen, typing each line character by
 * character. Opening a dialog loads its lines into content; next() steps counter through them,
 * showLine() starts the typing timer, and a tap either completes the page or moves on. A line with
 * options hands over to the choices, whose answer returns through pick() and may run a hook or add
 * lines. The script is thus edited while it plays: split pages and answers go in right after the
 * current line. hide() resets the state before it tells the waiting sentinel which option was
 * chosen. initialize() must come first, since the rest uses the widgets it creates.
 */
#include "Script/Game/HUD/Dialog.h"
#include "Script/Game/HUD/MiniGame.h"

#include <algorithm>

#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Choices.h"
#include "Script/Game/HUD/HeroLink.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/PlatformSpecific/SettingManager.h"
#include "Script/Scene.h"
#include "platform/PaintedOver.h"
#include "Script/Tools/TextArea.h"
#include "Script/Tools/Utils.h"
#include "Text/Dialogs.h"
#include "Text/Dictionary.h"
#include "Text/MissingTextMarkers.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts {

using namespace platform;
using Tools::TextArea;
namespace Utils = Tools::Utils;
using json = nlohmann::json;

namespace {

// The bytes of the first code point of a UTF-8 text (1 for a stray byte).
size_t firstCodePoint(const std::string& s) {
    // Zero for an empty text lets nextChar run on an empty line without reading a byte; its substr
    // calls then yield empty strings.
    if (s.empty()) return 0;
    auto b = static_cast<unsigned char>(s[0]);
    // The lead byte tells the length: 0xC3 asks for 2 bytes and 0xE3 for 3. The loop below stops
    // early at the end of the text or at a byte that doesn't continue the sequence, so a cut-off
    // character never swallows the next one.
    size_t want = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    size_t n = 1;
    while (n < want && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return n;
}

bool isBlank(const std::string& c) { return c == " " || c == "\t" || c == "\n" || c == "\r"; }

// Turns any script value into something showable: null becomes an empty text, and a number such as
// 5 is shown as "5" with a warning, so a badly typed entry doesn't stop the talk.
std::string textOf(const json& v, const std::string& what) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    log().warning("Dialog: " + what + " is not a text; shown as written");
    return v.dump();
}

} // namespace

// Milliseconds between characters: 50 at speed 1, 25 at speed 2, and 1 at speed 3.
double Dialog::charDelay(int s) { return s <= 1 ? 50 : s == 2 ? 25 : 1; }

Dialog::Dialog(HUD& root) : root_(root) { name = "Dialog"; }

// The listener's callback holds a plain pointer to this object, so it has to be unregistered
// before the object goes.
Dialog::~Dialog() {
    if (listener_) scene.removeEventListener("showDialog", listener_);
    cancelTimers();
    timers().cancel(blinkTimer_);
}

double Dialog::boxWidth() const { return 0.9 * Screen::width(); }
// Before the frame image exists, 30% of the screen height stands in for its height.
double Dialog::boxHeight() const { return frame ? frame->height() : 0.3 * Screen::height(); }

void Dialog::initialize() {
    const double w = Screen::width(), h = Screen::height();
    const double bw = boxWidth();
    frame = root_.sheet2->newImage(this, "dialog-box");
    // Only the width is stretched to 90% of the screen; the height stays that of the image. An
    // image 320 wide in a box of 288 gets a scale of 0.9, and one without width is left unscaled.
    frame->xScale = frame->width() > 0 ? bw / frame->width() : 1;
    frame->y = -0.025 * h;
    const double bh = boxHeight();
    // The touch area covers the whole screen, not just the box, so a tap anywhere advances the
    // talk. It is invisible, which is why it has to be made hit-testable explicitly.
    touchArea = newRect(this, 0, 0, w, h);
    touchArea->name = "dialogTouch";
    touchArea->isVisible = false;
    touchArea->isHitTestable = true;

    Tools::TextAreaConfig nc;
    nc.left = -0.495 * bw;
    nc.top = -0.54 * bh;
    nc.width = 0.25 * bw;
    nc.height = 0.2 * bh;
    nc.font = Utils::getFontName("HermeneusOne-Regular");
    nc.size = nameSize;
    nc.color = Color::rgb(0.95, 0.67, 0.13);
    nc.align = "center";
    nameArea = TextArea::displayNewText(nc);
    nameArea->name = "dialogName";
    nameArea->oneLine = true;
    insert(nameArea);

    Tools::TextAreaConfig tc;
    const double tw = 0.925 * bw;
    tc.left = -tw / 2;
    tc.top = -0.3 * bh;
    tc.width = tw;
    tc.height = 0.65 * bh;
    tc.font = Utils::getFontName("Humanist521BT-Roman");
    tc.size = TEXT_SIZE;
    tc.color = Color::rgb(0.89, 0.8, 0.63);
    textArea = TextArea::displayNewText(tc);
    textArea->name = "dialogText";
    insert(textArea);

    indicator = root_.sheet->newSprite(this, "dialog-indicator");
    double iw = 16, ih = 12;
    // The arrow is placed in the corner by the size of its first frame. Sequences count frames
    // from 1 and the sheet's vector from 0, hence the minus one; 16 by 12 is used when there is no
    // such frame.
    if (auto* seq = root_.sheet->getSequence("dialog-indicator"); seq && !seq->frames.empty()) {
        const auto& frames = root_.sheet->getSheet().frames;
        size_t i = static_cast<size_t>(seq->frames[0] - 1);
        if (i < frames.size()) {
            iw = frames[i].width;
            ih = frames[i].height;
        }
    }
    indicator->x = bw / 2 - iw / 2;
    indicator->y = bh / 2 - 0.65 * ih;
    indicator->isVisible = false;

    if (scene.SettingManager) setSpeed(scene.SettingManager->getDialogSpeed());
    listener_ = scene.addEventListener("showDialog", [this](json& e) { showDialog(e); });
    x = w / 2;
    resize();
    isVisible = false;
    open_ = false;
}

// The touch area is a child of the box, so its centre is given relative to the box. With a height
// of 480, a box height of 100 and an origin of 0, the box is at y 430 and the touch area at 240 -
// 430 = -190, the middle of the screen.
void Dialog::resize() {
    const double w = Screen::width(), h = Screen::height();
    x = w / 2;
    y = h - boxHeight() / 2 - Screen::originY();
    if (touchArea) {
        touchArea->x = w / 2 - x;
        touchArea->y = h / 2 - y;
    }
    if (bust) placeBust();
}

void Dialog::setSpeed(int s) { speed = std::clamp(s, 1, 3); }

// Writes the speed only into a "HUD" object that is already there; it doesn't create one.
void Dialog::save(nlohmann::ordered_json& savedState) const {
    if (savedState.is_object() && savedState.contains("HUD") && savedState["HUD"].is_object()) savedState["HUD"]["dialogSpeed"] = speed;
}

// ---- opening

void Dialog::showDialog(const json& event) {
    // Event form of the call. It carries no sentinel, so nobody is told when such a dialog ends. A
    // partner that is not a text stays unset, and the hero's lines then fall back to the talker's
    // name.
    JsonReader<json> in(event, "showDialog event");
    Request r;
    r.npc = in["npc"].text();
    if (in["partner"].isText()) r.partner = in["partner"].text();
    if (in["content"].exists()) r.content = event["content"];
    r.isOnEvent = in["isOnEvent"].flag(false);
    showDialog(std::move(r));
}

// Keeps only the entries that are objects, because the rest of the class looks up keys in each
// line. An empty result makes showDialog play the default script. However many entries are
// dropped, one warning is logged.
json Dialog::checkedScript(const json& script, const std::string& from) const {
    json out = json::array();
    if (!script.is_array()) {
        log().warning("Dialog: the script of " + from + " is not a list of lines; the default line plays");
        return out;
    }
    bool dropped = false;
    for (auto& line : script) {
        if (line.is_object()) out.push_back(line);
        else dropped = true;
    }
    if (dropped) log().warning("Dialog: the script of " + from + " has entries that are not lines; they are left out");
    return out;
}

// Lifts the box, and the choices right above it, over the cover. It does nothing if the cover has
// another parent or already lies below the box.
void Dialog::standOver(const platform::DisplayObject* cover) {
    auto* view = parent();
    if (!view || !cover || cover->parent() != view) return;
    if (view->indexOf(this) > view->indexOf(cover)) return;
    const platform::DisplayObject* below = cover;
    for (platform::DisplayPtr part : {std::static_pointer_cast<platform::DisplayObject>(shared_from_this()),
                                      std::static_pointer_cast<platform::DisplayObject>(root_.Choices)}) {
        if (!part || part->parent() != view) continue;
        part->removeSelf();
        // The cover's index is read after the removal, which may have shifted it. With the cover
        // at 5 and the box at 2, removing the box moves the cover to 4, and the box goes in at 5.
        // The next part is then placed over the box.
        view->insert(static_cast<size_t>(view->indexOf(below) + 1), part);
        below = part.get();
    }
}

// Releasing a sentinel can open yet another dialog with a sentinel of its own, so the release is
// repeated, but at most eight times to keep a chain of callbacks from looping forever. Clearing
// afterwards stops the timers of the replaced talk before the new script is loaded.
void Dialog::showDialog(Request r) {
    // A dialog replaced by another still releases the one who waits on it.
    for (int guard = 0; sentinel_ && guard < 8; ++guard) releaseSentinel();
    root_.send("displayHUD", {{"mode", "hide"}});
    // In battle the hero is held for the length of the talk; hide() lifts this again with
    // setOnEvent(false).
    if (scene.type == Fields::SceneKind::Battle) {
        root_.hero().cancelAttack();
        root_.hero().setOnEvent(true);
    }
    if (root_.Choices) root_.Choices->hide();
    optionsUp = false;
    clear();
    // A line said while the screen fades to black stands over the fade.
    standOver(scene.frontScene.get());
    isVisible = true;
    open_ = true;
    // Installed at each opening and removed by hide(), so the full-screen area takes input only
    // while a dialog is open.
    touchArea->onTouch = [this](TouchEvent& e) { return touch(e); };
    touchArea->onTap = [](TapEvent&) { return true; };

    sentinel_ = std::move(r.sentinel);
    json script;
    // Lines sent with the request win over the table entry for the npc. The table's script is
    // converted through its text form, which also yields a separate copy, so later splits and
    // insertions don't alter the table.
    if (r.content) script = checkedScript(*r.content, "\"" + r.npc + "\" (its own lines)");
    else if (auto s = ::Text::Dialogs::instance().script(r.npc)) script = json::parse(s->dump());
    if (!script.is_array() || script.empty()) script = json::parse(::Text::Dialogs::instance().fallback().dump());
    content = std::move(script);
    // counter is the 1-based number of the line on screen; 0 means none yet, and next() moves it
    // to 1.
    counter = 0;
    talker_ = r.npc;
    partner_ = r.partner;
    isOnEvent_ = r.isOnEvent;
    isOption.reset();
    isSleep = false;
    side = "left";
    next();
}

// The sentinel is moved out before it is called, so the callback may open a dialog and store a new
// one without this call wiping it or calling the old one twice.
void Dialog::releaseSentinel() {
    auto s = std::move(sentinel_);
    sentinel_ = nullptr;
    auto chosen = isOption;
    if (s) s(chosen);
}

// Hands out a reference into content, which an insertion makes invalid. Callers that insert lines
// must copy what they need first and not use the reference afterwards. Changes to the placeholder
// for "no line" have no lasting effect, as it is reset on each such call.
json& Dialog::lineOnScreen() {
    if (counter < 1 || static_cast<size_t>(counter) > content.size()) {
        noLine_ = json::object(); // before the first line: a line with nothing
        return noLine_;
    }
    return content[static_cast<size_t>(counter - 1)];
}

// ---- advancing

void Dialog::next() {
    indicator->isVisible = false;
    indicator->pause();
    indicator->setFrame(1);
    // The options of the current line come before the next line. They stay in the record until
    // pick() or offerOptions() erases them, which is what lets a later call move on.
    auto& line = lineOnScreen();
    if (line.contains("options")) {
        offerOptions();
        return;
    }
    // With three lines, counter 2 goes on to the third, while counter 3 gives 4 > 3 and closes the
    // box. The clearing before hide() is harmless to the result, because isOption is not touched
    // by it.
    if (static_cast<size_t>(counter) + 1 > content.size()) {
        clear();
        hide();
        return;
    }
    clear();
    ++counter;
    showLine(textOf(lineOnScreen().value("text", json()), "a line's text"));
}

// A line the text tables left without words is told in the log: the box would
// show nothing, a marker where its words or its speaker's name belong, or the
// hero's line without the name the player chose.
void Dialog::reportUnwritten(const json& line, const std::string& text) const {
    // Only logs; the line is shown as it is. showLine() calls it with the text to be shown, which
    // for an answer differs from the record's own text.
    const std::string where = "Dialog: line " + std::to_string(counter) + " of \"" + talker_ + "\"";
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) log().warning(where + " has no text");
    for (const char* marker : ::Text::kMissingTextMarkers) {
        if (text.find(marker) != std::string::npos) log().warning(where + " shows " + marker + " in place of its words");
        if (speaker_.find(marker) != std::string::npos) log().warning(where + " shows " + marker + " in place of its speaker");
    }
    if (line.value("isPartner", false) == true && !line.contains("name") && !partner_)
        log().warning(where + " is the hero's and has no name for him");
}

// A long line takes a smaller size, so that all its lines stay clear of the box's frame.
void Dialog::fitTextSize(const std::string& text) {
    // The room is the distance from the top of the text to the bottom edge of the box, less the
    // rim.
    const double room = frame->y + boxHeight() / 2 - FRAME_RIM - textArea->y;
    // Lays the text out at up to five sizes, from TEXT_SIZE down to four below it, and keeps the
    // first that fits. The smallest is kept even if the text is still too tall. The trial text is
    // cleared at the end, since typing starts from an empty area, but the size remains.
    for (double size = TEXT_SIZE;; size -= 1) {
        textArea->setSize(size);
        textArea->clear();
        textArea->appendWords(text);
        if (textArea->_currentHeight + textArea->_currentLineHeight <= room || size <= TEXT_SIZE - 4) break;
    }
    textArea->clear();
}

// Shows a text under the record of the current line. The text is a parameter because pick() also
// passes an answer here, which then borrows the speaker and picture of the line that asked.
void Dialog::showLine(const std::string& text) {
    auto& line = lineOnScreen();
    bool hasImg = line.contains("img") && line["img"].is_object();
    // A side is honoured only together with a picture; without one the line counts as "left".
    setSide(hasImg && line.contains("side") && line["side"].is_string() ? line["side"].get<std::string>() : "left");
    std::string who;
    // The line's own name comes first, then the partner's for a line marked isPartner, and the
    // talker's otherwise.
    if (line.contains("name") && line["name"].is_string()) who = line["name"].get<std::string>();
    else if (line.value("isPartner", false) == true && partner_) who = *partner_;
    else who = talker_;
    displayName(who);
    reportUnwritten(line, text);
    fitTextSize(text);
    currentText = text;
    indicator->x = boxWidth() / 2 - indicator->width() / 2;
    if (hasImg) displayImg(line["img"]);
    isFemale = line.contains("isFemale") && line["isFemale"].is_boolean() && line["isFemale"].get<bool>();
    typing_ = true;
    paused_ = false;
    typedChars_ = 0;
    timers().cancel(typeTimer_);
    std::weak_ptr<DisplayObject> self = weak_from_this();
    // The count of 0 keeps the timer repeating; pageComplete() or clear() ends it by cancelling.
    typeTimer_ = timers().performWithDelay(charDelay(speed), [this](const TimerEvent&) { nextChar(); }, 0, self);
}

// One tick of typing: it handles either a single mark in the text or one character. A mark uses up
// the tick, so nothing is typed in it.
void Dialog::nextChar() {
    if (!currentText) return;
    auto out = textArea->scan(*currentText);
    // A wait mark pauses the typing timer, and a one-shot timer resumes it. The rest is stored
    // first so the mark isn't read again. If nothing follows the mark, the page completes at once
    // and the wait is cancelled.
    if (out.result.wait > 0) {
        currentText = out.rest;
        timers().pause(typeTimer_);
        paused_ = true;
        timers().cancel(pauseTimer_);
        std::weak_ptr<DisplayObject> self = weak_from_this();
        pauseTimer_ = timers().performWithDelay(
            out.result.wait,
            [this](const TimerEvent&) {
                paused_ = false;
                timers().resume(typeTimer_);
            },
            1, self);
    } else if (out.result.separator) {
        // The rest of the text moves to a new line record, and emptying the current one makes the
        // check at the end finish this page.
        currentText = "";
        pageEnd(*out.result.separator);
    } else if (out.result.isSkip) {
        currentText = out.rest;
    } else {
        std::string rest = std::move(out.rest);
        size_t n = firstCodePoint(rest);
        std::string c = rest.substr(0, n);
        // Whole code points are cut off, so a multi-byte character is never drawn in halves.
        currentText = rest.substr(n);
        if (!c.empty()) {
            textArea->append(isBlank(c) ? std::string(" ") : c);
            ++typedChars_;
            if (!isBlank(c)) {
                // Every second visible character makes a sound. The count isn't reset by clear(),
                // so the rhythm runs on from line to line.
                if (charCounter % 2 == 0) root_.hero().playSound("type");
                ++charCounter;
            }
        }
    }
    // Covers both the last character and a line that was empty from the start, so the arrow
    // appears in either case.
    if (currentText && currentText->empty()) pageComplete();
}

// Splits a page by inserting a copy of the record with the remaining text behind it. With counter
// 2 in a script of three, the copy becomes the third of four lines.
void Dialog::pageEnd(const std::string& rest) {
    auto& line = lineOnScreen();
    json copy = line;
    copy["text"] = rest;
    // The copy keeps the options and this page loses them, so they are offered only after the last
    // page.
    line.erase("options");
    content.insert(content.begin() + counter, std::move(copy));
}

// Common end of a page, whether typed out or completed by a tap. The repeating timer must be
// stopped here, and an unset currentText tells tap() that the next touch should advance.
void Dialog::pageComplete() {
    cancelTimers();
    typing_ = false;
    paused_ = false;
    currentText.reset();
    root_.hero().playSound("type");
    indicator->isVisible = true;
    indicator->play();
}

// A tap during typing puts the remaining text up at once. A page separator in it splits the line
// just as it does in nextChar(), so no text is skipped.
void Dialog::finishText() {
    cancelTimers();
    if (currentText) {
        auto r = textArea->appendWords(*currentText);
        if (r.separator) pageEnd(*r.separator);
    }
    pageComplete();
}

void Dialog::cancelTimers() {
    timers().cancel(typeTimer_);
    timers().cancel(pauseTimer_);
    typeTimer_.reset();
    pauseTimer_.reset();
}

// ---- taps

bool Dialog::touch(TouchEvent& e) {
    if (!open_) return false;
    if (e.phase == "began") {
        if (focus_) return true;
        runtime().setFocus(touchArea, e.id);
        focus_ = e.id;
        return true;
    }
    if (!focus_ || *focus_ != e.id) return true;
    if (e.phase == "ended" || e.phase == "cancelled") {
        // The focus is given up before tap() runs, because that tap may close the box. A cancelled
        // touch, or one that ends outside the area, advances nothing.
        runtime().setFocus(nullptr, e.id);
        focus_.reset();
        if (e.phase == "ended" && touchArea->contentBounds().contains({e.x, e.y})) tap();
    }
    return true;
}

// A page still being typed is completed first, so moving on takes a second tap. While options are
// up a tap does nothing, and only a choice continues the talk.
void Dialog::tap() {
    if (!open_) return;
    if (typing_ && currentText) finishText();
    else if (!optionsUp) next();
}

// ---- options

void Dialog::offerOptions() {
    auto& line = lineOnScreen();
    const json& opts = line["options"];
    std::vector<std::string> labels;
    if (opts.is_array())
        for (auto& o : opts) labels.push_back(textOf(o, "an option"));
    // One option is no choice, so the line is treated as having none. They must be erased before
    // next(), which would otherwise find them and come straight back here.
    if (labels.size() < 2) {
        log().warning("Dialog: a line of \"" + talker_ + "\" offers " + std::to_string(labels.size()) +
                      " options (two to four are offered); it goes on without a choice");
        line.erase("options");
        next();
        return;
    }
    if (labels.size() > 4) {
        log().warning("Dialog: a line of \"" + talker_ + "\" offers " + std::to_string(labels.size()) +
                      " options; the first four are offered");
        labels.resize(4);
    }
    std::vector<bool> disabled;
    if (line.contains("disabledOptions") && line["disabledOptions"].is_array())
        for (auto& d : line["disabledOptions"]) disabled.push_back(d.is_boolean() && d.get<bool>());
    // Brings the flags to the number of labels: missing ones count as enabled and surplus ones are
    // cut.
    disabled.resize(labels.size(), false);
    // With every option disabled the talk would be stuck, since taps are ignored while options are
    // up.
    if (std::all_of(disabled.begin(), disabled.end(), [](bool d) { return d; })) {
        log().warning("Dialog: every option of a line of \"" + talker_ + "\" is disabled; all are offered");
        std::fill(disabled.begin(), disabled.end(), false);
    }
    std::string align = "center";
    // The line's own optionSide wins; otherwise a line with a body picture uses the side of that
    // picture, and the rest are centred.
    if (line.contains("optionSide") && line["optionSide"].is_string()) align = line["optionSide"].get<std::string>();
    else if (line.contains("img") && line["img"].is_object() && line["img"].contains("body")) align = side;
    optionsUp = true;
    root_.Choices->show(labels, [this](int i) { pick(i); }, align, disabled);
}

// Puts the lines right after the current one in their given order. At counter 2, two new lines
// become the third and fourth, and the old third becomes the fifth. Invalid entries are left out
// without leaving a gap.
void Dialog::insertLines(const json& lines) {
    if (!lines.is_array()) return;
    size_t at = static_cast<size_t>(counter);
    for (auto& l : lines) {
        if (!l.is_object()) {
            log().warning("Dialog: an answer holds an entry that is not a line; it is left out");
            continue;
        }
        content.insert(content.begin() + static_cast<long>(at++), l);
    }
}

// Takes the 1-based number of the chosen option, and keeps it in isOption for the sentinel when
// the dialog closes.
void Dialog::pick(int index) {
    if (!open_) return;
    optionsUp = false;
    isOption = index;
    auto& line = lineOnScreen();
    // The answers are copied out because the code below inserts into content and may run a hook,
    // and either can make the line's reference invalid. Without the options, next() steps past
    // this line.
    json answers = line.value("answers", json());
    line.erase("options");
    // A choice without an answer of its own simply continues with the next line.
    if (!answers.is_array() || static_cast<size_t>(index) > answers.size()) {
        next();
        return;
    }
    json answer = answers[static_cast<size_t>(index - 1)];
    clear();
    // A text is typed in place of the question, without moving the counter. A list is spliced in
    // and played from its first line, and anything else, null included, just goes on.
    auto play = [this](const json& a) {
        if (a.is_string()) showLine(a.get<std::string>());
        else {
            insertLines(a); // a single record adds no line
            next();
        }
    };
    if (answer.is_object() && answer.contains("functionCall")) {
        json result = runHook(answer["functionCall"]);
        if (!open_) return; // the hook closed the box
        // Only null and false count as failure; any other result, such as 0 or an empty text,
        // plays the success answer.
        bool success = !result.is_null() && !(result.is_boolean() && !result.get<bool>());
        std::string hookName = answer["functionCall"].is_object() ? answer["functionCall"].value("name", "") : "";
        // Tells hide() to leave the HUD as it is, since the sleep event started by the hook deals
        // with it.
        if (hookName.find("sleep") != std::string::npos) isSleep = true;
        play(answer.value(success ? "successCallback" : "failedCallback", json()));
        return;
    }
    play(answer);
}

// ---- hooks

json Dialog::runHook(const json& call) {
    JsonReader<json> in(call, "dialog hook");
    std::string hook = in["name"].text();
    if (hook.empty()) {
        log().warning("Dialog: a hook answer without a hook name; its failed answer plays");
        return nullptr;
    }
    if (hook == "give-alm") {
        std::string item = in["params"][size_t{0}].text("gold");
        double count = in["params"][size_t{1}].number(0, 0, 1e9);
        // Gold is checked beforehand, so too little of it fails without discarding anything or
        // showing a message. For other items the reply of the discard event decides.
        if (item == "gold" && root_.hero().gold() < count) return nullptr;
        json res = scene.dispatchEvent("discardItem", {{"itemName", item}, {"num", count}});
        std::string shown = item == "gold" ? ::Text::D().words("dima") : item;
        scene.dispatchEvent("displayAlertMessage", {{"text", ::Text::D().longOf("GiveAlm", count, shown)},
                                                    {"mode", "notification"},
                                                    {"hideDelay", 4000}});
        return res.is_object() && res.contains("result") ? res["result"] : json();
    }
    if (hook == "sleep" || hook == "sleepTutorial") {
        // The coroutine gets its own copy of the fields and only a weak hold on the HUD, so it
        // depends on neither the caller's data nor the HUD living on.
        json fields = call;
        std::weak_ptr<HUD> hud = std::static_pointer_cast<HUD>(root_.shared_from_this());
        Utils::runCoroutine([hud, hook, fields] {
            auto h = hud.lock();
            if (!h) return;
            h->hero().resetCollision();
            h->send("displayHUD", {{"mode", "hide"}});
            std::string listened = hook == "sleep" ? "eventSleep" : "startEvent";
            // hide() keeps the HUD hidden after a sleep hook, so with no listener to carry on, it
            // is brought back here and the conversation is ended.
            if (!scene.hasListener(listened)) {
                log().warning("Dialog: nobody answers \"" + listened + "\" for the \"" + hook + "\" hook; the HUD comes back");
                h->send("displayHUD", {{"mode", "default"}});
                h->send("playerConversation", {{"mode", false}});
                return;
            }
            if (hook == "sleep") {
                JsonReader<json> f(fields, "sleep hook");
                std::string now = scene.Field ? scene.Field->getNoonOrNightPeriod() : "noon";
                // Sleeping passes to the other half of the day: from "noon" to "night", and from
                // any other period to "noon". Without a field it counts as noon.
                scene.dispatchEvent("eventSleep", {{"target", f["target"].text()},
                                                   {"section", f["section"].json()},
                                                   {"portal", f["portal"].json()},
                                                   {"portalID", f["portalID"].json()},
                                                   {"type", f["type"].text("City")},
                                                   {"period", now == "noon" ? "night" : "noon"},
                                                   {"x", f["x"].json()},
                                                   {"y", f["y"].json()}});
            } else {
                scene.dispatchEvent("startEvent", {{"eventName", JsonReader<json>(fields, "sleepTutorial hook")["eventTrigger"].text()}});
            }
        });
        // Reports success for the hook itself; the outcome of the sleep event isn't passed back.
        return true;
    }
    if (hook == "rate") {
        log().info("Dialog: the store's rating page of the game would open here");
        return true;
    }
    json ev = json::object();
    ev["name"] = hook;
    if (call.contains("params") && call["params"].is_object())
        for (auto& [k, v] : call["params"].items()) ev[k] = v;
    if (!scene.hasListener(hook)) log().info("Dialog: nobody answers the hook \"" + hook + "\"; its failed answer plays");
    json res = scene.dispatchEvent(hook, ev);
    return res.is_object() && res.contains("result") ? res["result"] : json();
}

// ---- closing

void Dialog::hide() {
    // A second call does nothing, so the sentinel and the HUD messages are not triggered twice.
    if (!open_ && !isVisible) return;
    isVisible = false;
    open_ = false;
    touchArea->onTouch = nullptr;
    touchArea->onTap = nullptr;
    // A finger still held down keeps its focus on the touch area unless it is released here.
    if (focus_) runtime().setFocus(nullptr, *focus_);
    focus_.reset();
    if (root_.Choices) root_.Choices->hide();
    optionsUp = false;
    // A mini-game on screen keeps the HUD hidden and the talk going.
    const bool miniGameShown = root_.MiniGame && root_.MiniGame->isVisible;
    // The HUD comes back only after an ordinary talk; when an event or a sleep has control, it is
    // left alone.
    if (!isOnEvent_ && !isSleep && !miniGameShown) {
        root_.send("displayHUD", {{"mode", "default"}});
        root_.send("playerConversation", {{"mode", false}});
    }
    // The sentinel and the choice are taken out first and the callback runs last, when everything
    // is reset. It may therefore open a new dialog without this call wiping its lines.
    auto s = std::move(sentinel_);
    sentinel_ = nullptr;
    auto chosen = isOption;
    if (scene.type == Fields::SceneKind::Battle) root_.hero().setOnEvent(false);
    clear();
    content = json::array();
    counter = 0;
    talker_.clear();
    partner_.reset();
    isOption.reset();
    if (s) s(chosen);
}

// Empties what is on screen between two lines as well as at the end. The script, the counter and
// the chosen option are left alone, so the talk can go on afterwards.
void Dialog::clear() {
    removeBust();
    cancelTimers();
    textArea->clear();
    currentText.reset();
    typing_ = false;
    paused_ = false;
    typedChars_ = 0;
    side = "left";
}

// ---- the probe

json Dialog::probe() const {
    // A snapshot of the state. "page" counts from 1, and "lines" grows during a talk as pages are
    // split and answers inserted. Values that don't apply at the moment are null.
    json j{{"shown", open_ && isVisible},
           {"visible", isVisible},
           {"speaker", open_ ? json(speaker_) : json()},
           {"npc", open_ ? json(talker_) : json()},
           {"page", counter},
           {"lines", content.size()},
           {"side", side},
           {"speed", speed},
           {"typing", typing_},
           {"paused", paused_},
           {"indicator", indicator && indicator->isVisible},
           {"text", textArea->plainText()},
           {"typedLength", typedChars_},
           {"remaining", currentText ? json(*currentText) : json()},
           {"isOption", isOption ? json(*isOption) : json()},
           {"optionsUp", optionsUp},
           {"isFemale", isFemale},
           {"isSleep", isSleep},
           {"charCounter", charCounter},
           {"nameSize", nameSize},
           {"bust", bust ? bustInfo : json()}};
    if (root_.Choices) j["choices"] = root_.Choices->probe();
    // What the renderer paints over the box's middle, if anything: a line a player cannot read.
    if (open_ && isVisible && frame) {
        const auto b = frame->contentBounds();
        j["coveredBy"] = platform::paintedOver(*this, {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2});
    }
    return j;
}

} // namespace Script::Game::HUDParts
