/*
 * Chooses the FAQ address by language and store, and turns a link into a mail button with two
 * outcomes. A press starts a timer; a release before it fires opens the plain mail, while the
 * timer itself opens the fuller one and clears armed_ so that the release which follows does
 * nothing more.
 */
#include "Script/Game/SupportLinks.h"

#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/Log.h"
#include "Script/Tools/PressControl.h"
#include "Setting/NetworkSetting.h"
#include "platform/Log.h"

namespace Script::Game {

std::string faqAddress() {
    using Setting::NetworkSetting;
    const std::string store = NetworkSetting::text("targetAppStore");
    // Language is tested before the store, so a Japanese player gets this page whatever the store
    // is. A store matching neither name below is logged and yields an empty string, which callers
    // must check.
    if (lang == "2") return NetworkSetting::text("linkPageJapanese");
    if (store == "apple") return NetworkSetting::text("faqPageApple");
    if (store == "google") return NetworkSetting::text("faqPageGoogle");
    platform::log().info("FAQ: no page for the store " + store);
    return "";
}

MailLink::~MailLink() { cancelHold(); }

void MailLink::cancelHold() {
    if (hold_) platform::timers().cancel(hold_);
    hold_.reset();
}

void MailLink::attach(const std::shared_ptr<platform::DisplayObject>& link, std::function<void()> onTap) {
    std::weak_ptr<int> alive = life_;
    Tools::PressControl::attach(
        link, Tools::PressControl::Options()
                  .press([this, alive] {
                      cancelHold();
                      // Re-armed on every press, so a hold that sent its mail without a release
                      // reaching us cannot swallow the next tap.
                      armed_ = true;
                      hold_ = platform::timers().performWithDelay(
                          HOLD_MS,
                          [this, alive](const platform::TimerEvent&) {
                              if (alive.expired()) return;
                              hold_.reset();
                              if (scene.logObject) scene.logObject->sendEmail(false, true, true);
                              // Tells the release handler that this press has already been
                              // answered.
                              armed_ = false;
                          },
                          1, life_);
                  })
                  .restore([this] { cancelHold(); })
                  .release([this, onTap] {
                      if (!armed_) {
                          armed_ = true; // the held press sent its mail
                          return;
                      }
                      if (onTap) onTap();
                      if (scene.logObject) scene.logObject->sendEmail(false, true);
                  }));
}

} // namespace Script::Game
