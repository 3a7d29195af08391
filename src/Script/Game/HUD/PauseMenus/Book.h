#pragma once
// The book page of the pause menu. It keeps the encyclopedia's record and
// fills it from the story's, the fights' and the quests' unlock events, also
// while the menu is closed.
#include <memory>
#include <string>
#include <utility>
#include <tuple>
#include <vector>

#include "Script/Game/HUD/PauseMenus/BookRecord.h"
#include "Script/Game/HUD/PauseMenus/Pages.h"

namespace platform { class ScrollView; }
namespace Script::Tools { class TextArea; }

namespace Script::Game::HUDParts::PauseMenus {

class Book : public Page {
public:
    using Page::Page;
    ~Book() override;

    BookRecord record;

    static constexpr const char* DEFAULT_MENU = "log";
    std::string currentMenu = DEFAULT_MENU;
    bool onDetail = false;
    double yback = 0;

    struct Item {
        std::string index, bookName;
        int star = 0; // 0: no star shown
        std::shared_ptr<PressButton> button;
        std::shared_ptr<platform::Text> label, starCount;
        std::shared_ptr<platform::Image> starImage, newMark;
    };
    std::vector<Item> books;

    void initialize() override;
    void show() override;
    void hide() override;
    void movePage(const std::string& menu, double scrollPos, double time);
    void update(double scrollPos, double time);
    nlohmann::json probe() const override;

private:
    struct Menu {
        std::string name;
        std::shared_ptr<PressButton> button;
        std::shared_ptr<platform::Image> active, newMark;
    };
    // The current menu's entries as (entry id, shown text, star).
    std::vector<std::tuple<std::string, std::string, int>> entries() const;
    Item& item(size_t i);
    void openEntry(const std::string& id);
    void closeDetail();
    void menuTouched(Menu& m);
    void listenItems(bool on);
    void buildPage();

    std::vector<Menu> menus_;
    std::shared_ptr<platform::ScrollView> list_, detailText_;
    std::shared_ptr<PressButton> back_;
    std::shared_ptr<platform::Group> detail_;
    std::shared_ptr<platform::Text> detailTitle_;
    std::shared_ptr<Tools::TextArea> detailBody_;
    double listWidth_ = 0, itemHeight_ = 0;
    std::vector<std::pair<std::string, int>> listeners_;
};

} // namespace Script::Game::HUDParts::PauseMenus
