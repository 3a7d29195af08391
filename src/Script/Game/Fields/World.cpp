/*
 * Answers HUD requests with nothing on screen. Dialogs, text inputs, area names, talks and quest
 * offers run their callback, where one is given, before the call returns, so a caller must have
 * its own state ready before it asks. The notice that a part is absent is logged once under its
 * key, while the spoken lines are logged each time.
 */
#include "Script/Game/Fields/World.h"

#include "platform/Log.h"

namespace Script::Game::Fields {

// Until the dialog box and the pop-up exist the story still runs on: the lines
// go to the log and close at once.
void HudSide::showDialog(const std::string& npc, const std::vector<DialogLine>& content, bool,
                         std::function<void(int)> onClose) {
    platform::log().once(platform::LogLevel::Info, "hud-absent:dialog", "World: no dialog box yet; lines are logged");
    for (const auto& l : content) platform::log().info("Dialog " + npc + ": " + l.text);
    // Only the last line decides: if it has options the first counts as picked (1), otherwise 0 is
    // reported. Emptiness is tested first because back() on an empty vector is undefined.
    if (onClose) onClose(content.empty() || content.back().options.empty() ? 0 : 1);
}

void HudSide::showInputField(const std::string& prompt, const InputFieldOptions& options,
                             std::function<void(const std::string&)> onAccept) {
    platform::log().once(platform::LogLevel::Info, "hud-absent:input",
                         "World: no text input yet; the text offered first is taken");
    platform::log().info("Input " + prompt + ": " + options.preEntered);
    if (onAccept) onAccept(options.preEntered);
}

void HudSide::showAreaName(const std::optional<std::string>&, const std::optional<std::string>&,
                           std::function<void()> onComplete) {
    if (onComplete) onComplete();
}

void HudSide::openDialog(TalkRequest request) {
    platform::log().once(platform::LogLevel::Info, "hud-absent:talk", "World: no dialog box yet; talks close at once");
    platform::log().info("Talk " + request.npc);
    // An empty optional, unlike the 0 of showDialog(), stands for no option chosen.
    if (request.sentinel) request.sentinel(std::nullopt);
}

bool HudSide::openShop(const nlohmann::json&, std::function<void()>) {
    platform::log().once(platform::LogLevel::Info, "hud-absent:shop", "World: no pause menu yet; shops stay shut");
    // The callback is not run, since no menu opened that could close; the false is the caller's
    // only answer.
    return false;
}

void HudSide::offerQuest(const std::string& questName, std::function<void(bool)> onClick) {
    platform::log().once(platform::LogLevel::Info, "hud-absent:quest-offer", "World: no quest pop-up yet; offers are declined");
    platform::log().info("Quest offer " + questName);
    if (onClick) onClick(false);
}

void HudSide::startTutorial(const std::string& step) {
    platform::log().once(platform::LogLevel::Info, "hud-absent:tutorial", "World: no tutorial yet; lessons are skipped");
    platform::log().info("Start Tutorial " + step);
}

void HudSide::endTutorial(const std::string&) {}

void HudSide::showInfo(const std::string& text) { platform::log().info("Info: " + text); }

} // namespace Script::Game::Fields
