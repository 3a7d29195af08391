#pragma once
// The credit roll as it is drawn: one sketch at a time in a window on the
// left of the screen, the credit titles and names in the pop-up's captions
// beside it. The title's credits entry and the story's ending each put one
// on their own screen.
#include <memory>
#include <optional>
#include <string>

#include "Script/Game/CreditRoll.h"
#include "platform/Display.h"
#include "platform/OwnedClock.h"

namespace Script::Game {

class CreditWindow final : public CreditFrame {
public:
    // The window goes into frameParent at the visible screen's top left and
    // fades in from transparent; the captions are moved into captionParent when shown.
    CreditWindow(platform::Group& frameParent, platform::Group& captionParent);
    ~CreditWindow() override;
    CreditWindow(const CreditWindow&) = delete;
    CreditWindow& operator=(const CreditWindow&) = delete;

    void placeSketch(int n, double x) override;
    void panSketch(double toX) override;
    void fadeSketch() override;
    void removeSketch() override;
    void showTitle(const std::string& titleKey, const std::string& measureKey) override;
    void showBody(const std::string& key) override;
    void hideTitle() override;
    void hideBody() override;
    void widen(double ms) override;
    void fade(double alpha, double ms) override;
    double middleX() const override;

    // Back to the visible screen's top left (after a resize).
    void moveToOrigin();
    int sketch() const { return sketch_; }
    // The window's group, for as long as the window stands.
    std::weak_ptr<const platform::Group> frame() const { return group_; }
    std::optional<double> sketchX() const;
    // The visible screen's top left in content units (off the content area in immersive mode).
    static platform::Point origin();

private:
    void clip(double widthScale);
    std::shared_ptr<platform::Group> group_;
    std::shared_ptr<platform::Image> img_;
    platform::Group& captions_;
    int sketch_ = 0;
    platform::OwnedClock clock_;
    platform::TransitionHandle pan_;
};

} // namespace Script::Game
