// The dialog box's looks: the side, the speaker's name fitted to its field,
// and the bust assembled from the bust sheets with blinking eyes.
#include <cmath>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Dialog.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Tools/TextArea.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace Script::Game::HUDParts {

using namespace platform;
using json = nlohmann::json;

namespace {
// Asked in this order for each frame name, so the first sheet that holds a name wins.
const char* const BUST_MODULES[] = {"Image.HUD.bust.sprite1", "Image.HUD.bust.sprite2", "Image.HUD.bust.sprite3",
                                    "Image.HUD.bust.sprite4", "Image.HUD.bust.sprite5", "Image.HUD.bust.sprite6",
                                    "Image.HUD.bust.sprite7"};

// Counted in ticks of BLINK_TICK: a draw of 0 gives 30 ticks, about 3 seconds, and a draw of 4
// gives 50, about 5 seconds.
int drawBlinkWait() { return 30 + 5 * static_cast<int>(rng().random(0, 6)); }
} // namespace

// Working from the absolute scale makes repeated calls harmless. Another word than left or right
// leaves the frame as it is but is still stored, and placeBust then treats it like right.
void Dialog::setSide(const std::string& s) {
    if (s == "left") frame->xScale = std::fabs(frame->xScale);
    else if (s == "right") frame->xScale = -std::fabs(frame->xScale);
    side = s;
}

// The size left by the last name is the starting point: it grows towards 18 while there is room,
// then shrinks while the name is too wide. With a box 480 wide the field is 120 and the name may
// take 108. The floor of 12 ends the shrinking, so a very long name can still be wider than that.
void Dialog::displayName(const std::string& who) {
    const double field = 0.25 * boxWidth();
    auto layout = [&] {
        nameArea->clear();
        nameArea->_size = nameSize;
        nameArea->appendWords(who);
        return nameArea->_currentLineWidth;
    };
    double width = layout();
    while (width < 0.9 * field && nameSize < 18) {
        ++nameSize;
        width = layout();
    }
    // Also takes back the last growing step when that one went past the limit.
    while (width > 0.9 * field && nameSize > 12) {
        --nameSize;
        width = layout();
    }
    // The name as its field shows it: every code laid out, a djinn's and a place's included.
    speaker_ = nameArea->plainText();
    // With a box 400 wide the field is 100, so its left edge lies at -198 on the left side and at
    // 98 on the right. The side is read here, so it has to be set before the name is shown.
    const double bw = boxWidth();
    if (side == "left") nameArea->x = -0.495 * bw;
    else if (side == "right") nameArea->x = 0.495 * bw - field;
}

void Dialog::displayImg(const json& img) {
    // Comes before the checks below, so an image that is refused leaves no earlier speaker's bust
    // behind.
    removeBust();
    if (bustSheets_.empty())
        for (const char* m : BUST_MODULES) bustSheets_.push_back(UIAtlas::load(m, ""));
    std::string body = img.value("body", ""), expression = img.value("expression", "default");
    if (!img.contains("body") || !img["body"].is_string() || !img.value("expression", json("default")).is_string()) {
        log().warning("Dialog: a bust without a body or expression name is left out");
        return;
    }
    struct Found {
        std::string name;
        Frame frame;
    };
    // Sheet indices count from one, the frames vector from zero. A sheet marked missing is passed
    // over.
    auto find = [&](const std::string& frameName) -> std::optional<Found> {
        for (auto& sheet : bustSheets_) {
            if (sheet->descriptor->missing) continue;
            if (auto ref = sheet->getFrameIndex(frameName)) {
                const auto& frames = sheet->getSheet().frames;
                size_t i = static_cast<size_t>(ref->index - 1);
                if (i < frames.size()) return Found{frameName, frames[i]};
            }
        }
        return std::nullopt;
    };
    std::string stem = body + "-" + expression;
    auto bodyFrame = find(stem + "-body");
    if (!bodyFrame) {
        log().once(LogLevel::Warning, "bust:" + stem, "Dialog: no bust frame \"" + stem + "-body\"; the line shows without a bust");
        return;
    }
    bust = newGroup(nullptr);
    bust->name = "bust";
    json frames = json::array();
    // Puts a trimmed frame back where it sat in its untrimmed picture, measured from that
    // picture's centre, so body, face and blink line up. A frame 50 wide at sourceX 30 in a
    // picture 200 wide gets x = 30 + 25 - 100 = -45.
    auto draw = [&](const Found& f) {
        auto image = newImage(bust.get(), "Image/HUD/bust/" + f.name + ".png", f.frame.width, f.frame.height);
        image->name = f.name;
        image->label = f.name;
        image->standInKind = "npc";
        double sw = f.frame.trimmed ? f.frame.sourceWidth : f.frame.width;
        double sh = f.frame.trimmed ? f.frame.sourceHeight : f.frame.height;
        image->x = f.frame.sourceX + f.frame.width / 2 - sw / 2;
        image->y = f.frame.sourceY + f.frame.height / 2 - sh / 2;
        frames.push_back(f.name);
        return image;
    };
    draw(*bodyFrame);
    bustWidth = bodyFrame->frame.trimmed ? bodyFrame->frame.sourceWidth : bodyFrame->frame.width;
    bustHeight = bodyFrame->frame.trimmed ? bodyFrame->frame.sourceHeight : bodyFrame->frame.height;
    if (auto face = find(stem + "-face")) draw(*face);
    if (auto blink = find(stem + "-blink")) {
        blinkImage_ = draw(*blink);
        blinkImage_->isVisible = false;
        blinkWait_ = drawBlinkWait();
        std::weak_ptr<DisplayObject> owner = bust;
        blinkTimer_ = timers().performWithDelay(
            BLINK_TICK,
            [this](const TimerEvent&) {
                if (!blinkImage_) return;
                // Hiding comes first, so closed eyes last one tick. With a wait of 30 they close
                // on the thirtieth tick and open on the next.
                blinkImage_->isVisible = false;
                if (--blinkWait_ <= 0) {
                    blinkImage_->isVisible = true;
                    blinkWait_ = drawBlinkWait();
                }
            },
            0, owner);
    }
    // The accessories: the hero always carries a dagger, Manasseh his hat.
    std::vector<std::string> accessories;
    if (img.contains("accessories") && img["accessories"].is_array())
        for (auto& a : img["accessories"])
            if (a.is_string()) accessories.push_back(a.get<std::string>());
    // A list given for zared only decides which dagger he gets: its first entry is overwritten, so
    // {"dagger"} becomes {"dagger-besar"}.
    if (body == "zared") {
        if (accessories.empty()) accessories = {"dagger-kecil"};
        else accessories[0] = "dagger-besar";
    } else if (body == "manasseh" && !img.contains("accessories")) {
        accessories = {"manasseh-hat"};
    }
    // Accessory frames are named by expression, not by body, as in "dagger-besar-troubled". One
    // without a frame is dropped silently.
    for (auto& a : accessories)
        if (auto f = find(a + "-" + expression)) draw(*f);
    bustInfo = {{"body", body}, {"expression", expression}, {"frames", frames}};
    insert(0, bust);
    placeBust();
    nameArea->toFront();
    textArea->toFront();
    indicator->toFront();
}

// The target is worked out on the screen and then made relative to the box, the bust's parent. On
// a screen 480 wide, a bust 200 wide at half scale is centred at x = 430 for the left side and,
// mirrored, at 50 for the other.
void Dialog::placeBust() {
    if (!bust) return;
    const double w = Screen::width(), h = Screen::height();
    bool mirrored = side != "left";
    bust->xScale = mirrored ? -BUST_SCALE : BUST_SCALE;
    bust->yScale = BUST_SCALE;
    double cx = mirrored ? BUST_SCALE * bustWidth / 2 : w - BUST_SCALE * bustWidth / 2;
    double cy = h - Screen::originY() - BUST_SCALE * bustHeight / 2;
    bust->x = cx - x;
    bust->y = cy - y;
    bustInfo["side"] = mirrored ? "right" : "left";
    bustInfo["blinking"] = blinkImage_ && blinkImage_->isVisible;
}

// Works without a bust too. The timer goes first, as its callback uses the blink image.
void Dialog::removeBust() {
    timers().cancel(blinkTimer_);
    blinkTimer_.reset();
    blinkImage_.reset();
    if (bust) bust->removeSelf();
    bust.reset();
    bustInfo = json();
    bustWidth = bustHeight = 0;
}

} // namespace Script::Game::HUDParts
