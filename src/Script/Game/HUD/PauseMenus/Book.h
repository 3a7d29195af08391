#pragma once
// The book page of the pause menu. It keeps the encyclopedia's record and
// fills it from the story's, the fights' and the quests' unlock events, also
// while the menu is closed; shown, it lists a menu's entries and opens one.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Script/Game/HUD/PauseMenus/BookDetail.h"
#include "Script/Game/HUD/PauseMenus/BookList.h"
#include "Script/Game/HUD/PauseMenus/BookRecord.h"
#include "Script/Game/HUD/PauseMenus/Pages.h"

namespace Script::Game::HUDParts::PauseMenus {

class Book : public Page {
public:
    using Page::Page;
    ~Book() override;

    BookRecord record;

    static constexpr const char* DEFAULT_MENU = "log";
    std::string currentMenu = DEFAULT_MENU;
    bool onDetail = false;
    double yback = 0; // the list's position when an entry was opened (0 at the top, negative below)

    void initialize() override;
    void show() override;
    void hide() override;
    void movePage(const std::string& menu, double scrollPos, double time);
    void update(double scrollPos, double time);
    nlohmann::json probe() const override;

    // The current menu's rows, in the order the list shows them.
    std::vector<BookList::Row> entries() const;

private:
    struct Menu {
        std::string name;
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Image> idle, active, newMark;
    };
    void openEntry(BookList::Item& item);
    void backToList();
    void menuPressed(Menu& m);
    void menuReleased(bool ended);
    void setLit(Menu& m, bool lit);
    void buildPage();
    BookDetail& detail();

    std::vector<Menu> menus_;
    std::unique_ptr<BookList> list_;
    std::shared_ptr<PressButton> back_;
    std::map<std::string, std::shared_ptr<BookDetail>> details_;
    std::vector<std::pair<std::string, int>> listeners_;
};

} // namespace Script::Game::HUDParts::PauseMenus
