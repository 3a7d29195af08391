#pragma once
// The support links the title's contact page and the pause menu's help page
// share: which FAQ page opens, and the e-mail link, where a tap opens the
// support mail and a press held for ten seconds opens it with the logs and
// saves attached, once.
#include <functional>
#include <memory>
#include <string>

#include "platform/Display.h"
#include "platform/Timers.h"

namespace Script::Game {

// The Japanese support page in Japanese, else the store's FAQ page; empty when there is none.
std::string faqAddress();

class MailLink {
public:
    static constexpr double HOLD_MS = 10000;
    // `onTap` runs before the plain mail opens (the link's sound).
    void attach(const std::shared_ptr<platform::DisplayObject>& link, std::function<void()> onTap);
    ~MailLink();

private:
    void cancelHold();
    platform::TimerHandle hold_;
    bool armed_ = true;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game
