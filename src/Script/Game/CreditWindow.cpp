/*
 * Draws one credit sketch at a time inside a clipped group and puts the credit texts into two
 * captions of the HUD's pop-up. The group is built once by the constructor; each sketch is an
 * image inside it that is placed, panned, faded and removed, with one OwnedClock running the
 * tweens. The destructor cancels that clock before it removes the group. The captions belong to
 * the pop-up and are only inserted into the caller's group when shown, and the caption calls do
 * nothing while there is no HUD or pop-up.
 */
#include "Script/Game/CreditWindow.h"

#include <cstdio>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Caption.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/TextArea.h"
#include "Text/Localized.h"
#include "platform/Renderer.h"

namespace Script::Game {

using namespace platform;
using HUDParts::Caption;

namespace {

constexpr const char* kSketchFolder = "Image/FieldObject/random-object/credit/";
// The sketches' pictures and the window they show through (the mask's shape).
constexpr double kSketchWidth = 600, kSketchHeight = 480;
constexpr double kMaskX = CreditRoll::kWindowX, kMaskY = CreditRoll::kWindowY, kMaskWidth = CreditRoll::kWindowWidth,
                 kMaskHeight = CreditRoll::kWindowHeight;
constexpr double kWidenSteps = 40;

std::shared_ptr<Caption> titleCaption() {
    return scene.HUD && scene.HUD->PopUp ? scene.HUD->PopUp->titleText : nullptr;
}
std::shared_ptr<Caption> bodyCaption() {
    return scene.HUD && scene.HUD->PopUp ? scene.HUD->PopUp->endingText : nullptr;
}
std::string creditText(const std::string& key) {
    return ::Text::Chapter3::instance().getDialog(key).value_or("");
}

} // namespace

Point CreditWindow::origin() {
    if (!immersiveMode) return {0, 0};
    return {-renderer().offset().x / renderer().scale(), -renderer().offset().y / renderer().scale()};
}

CreditWindow::CreditWindow(Group& frameParent, Group& captionParent) : captions_(captionParent) {
    group_ = newGroup(&frameParent);
    group_->name = "creditSketches";
    group_->clips = true;
    clip(1);
    moveToOrigin();
    group_->alpha = 0;
    clock_.tween(group_, {{"alpha", 1}}, CreditRoll::kSketchFadeIn);
}

CreditWindow::~CreditWindow() {
    clock_.cancelAll();
    if (group_) group_->removeSelf();
}

// Rebuilds the rectangle from two opposite corners around the mask's centre, so it widens equally
// to both sides and keeps its height. The fresh Bounds keeps the former rectangle out of the
// result.
void CreditWindow::clip(double widthScale) {
    const double half = kMaskWidth * widthScale / 2;
    group_->clipRect = Bounds{};
    group_->clipRect.add(Point{kMaskX - half, kMaskY - kMaskHeight / 2});
    group_->clipRect.add(Point{kMaskX + half, kMaskY + kMaskHeight / 2});
}

void CreditWindow::moveToOrigin() {
    auto o = origin();
    group_->x = o.x;
    group_->y = o.y;
}

void CreditWindow::placeSketch(int n, double x) {
    char file[32];
    std::snprintf(file, sizeof file, "sketch-%02d.png", n);
    img_ = newImage(group_.get(), std::string(kSketchFolder) + file, kSketchWidth, kSketchHeight);
    img_->name = "sketch";
    img_->standInKind = "scenery";
    img_->xScale = img_->yScale = CreditRoll::kSketchScale;
    img_->x = x;
    img_->y = renderer().contentHeight() / 2 - 2 * origin().y;
    sketch_ = n;
    // The first sketch comes in with its whole frame.
    if (n != 1) {
        img_->alpha = 0;
        clock_.tween(img_, {{"alpha", 1}}, CreditRoll::kSketchFadeIn);
    }
}

// The handle is kept because removeSketch has to cancel a pan that is still running.
void CreditWindow::panSketch(double toX) {
    if (img_) pan_ = clock_.tween(img_, {{"x", toX}}, CreditRoll::kPanTime);
}

void CreditWindow::fadeSketch() {
    if (img_) clock_.tween(img_, {{"alpha", 0}}, CreditRoll::kSketchFadeOut);
}

// The pan is cancelled before the image it moves goes away. Afterwards panSketch and fadeSketch do
// nothing, sketchX is empty and sketch number 0 means none.
void CreditWindow::removeSketch() {
    if (!img_) return;
    clock_.cancel(pan_);
    img_->removeSelf();
    img_.reset();
    sketch_ = 0;
}

// The body caption is shown first with the measuring text, because the title's placing needs the
// height that call returns.
void CreditWindow::showTitle(const std::string& titleKey, const std::string& measureKey) {
    auto title = titleCaption(), body = bodyCaption();
    if (!title || !body) return;
    captions_.insert(title->area);
    double bodyHeight = body->show(creditText(measureKey), true);
    title->showTitle(creditText(titleKey), bodyHeight);
}

void CreditWindow::showBody(const std::string& key) {
    auto body = bodyCaption();
    if (!body) return;
    captions_.insert(body->area);
    body->show(creditText(key));
}

void CreditWindow::hideTitle() {
    if (auto c = titleCaption()) c->hide();
}

void CreditWindow::hideBody() {
    if (auto c = bodyCaption()) c->hide();
}

void CreditWindow::widen(double ms) {
    // A clip is not a property a transition moves: it grows step by step.
    auto steps = std::make_shared<int>(0);
    // The 40 steps share the time: 2000 ms gives one step every 50 ms. Step 20 makes the window
    // 2.5 times as wide and step 40 makes it 4 times. The counter is shared with the callback
    // because it must outlive this call.
    clock_.after(ms / kWidenSteps, [this, steps](const TimerEvent&) {
        ++*steps;
        clip(1 + 3 * *steps / kWidenSteps);
    }, static_cast<int>(kWidenSteps));
}

void CreditWindow::fade(double alpha, double ms) { clock_.tween(group_, {{"alpha", alpha}}, ms); }

double CreditWindow::middleX() const { return renderer().contentWidth() / 2 - 2 * origin().x; }

std::optional<double> CreditWindow::sketchX() const {
    if (!img_) return std::nullopt;
    return img_->x;
}

} // namespace Script::Game
