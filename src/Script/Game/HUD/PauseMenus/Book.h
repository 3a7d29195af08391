#pragma once
// The book page of the pause menu. It keeps the encyclopedia's record and
// fills it from the story's, the fights' and the quests' unlock events, also
// while the menu is closed.
#include <string>
#include <utility>
#include <vector>

#include "Script/Game/HUD/PauseMenus/BookRecord.h"
#include "Script/Game/HUD/PauseMenus/Pages.h"

namespace Script::Game::HUDParts::PauseMenus {

class Book : public TitlePage {
public:
    using TitlePage::TitlePage;
    ~Book() override;

    BookRecord record;

    void initialize() override;
    void show() override;
    nlohmann::json probe() const override;

private:
    std::vector<std::pair<std::string, int>> listeners_;
};

} // namespace Script::Game::HUDParts::PauseMenus
