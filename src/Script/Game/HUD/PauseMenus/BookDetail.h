#pragma once
// One entry's page of the book, for one menu: a title over a separator, the
// entry's picture in its window and its text in a scrolling column. Pictures
// are made the first time their entry opens and kept for later openings.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"

namespace platform { class ScrollView; }
namespace Script::Tools { class TextArea; }

namespace Script::Game::HUDParts {
class PauseMenu;
class UIAtlas;
}

namespace Script::Game::HUDParts::PauseMenus {

class BookDetail : public platform::Group {
public:
    // `menu`: "log", "character", "djinn", "town" or "enemy"; the page fills
    // w by h from (left, top) of its parent.
    BookDetail(PauseMenu& pauseMenu, std::string menu, double left, double top, double w, double h);
    const std::string menu;

    void build();
    // Fills and shows the page of an entry.
    void update(const std::string& id);
    void setDisplay(bool isDisplayed);
    nlohmann::json probe() const;

    // The character page's lines: label word and value.
    static std::vector<std::pair<std::string, std::string>> characterLines(const std::string& id);

private:
    void showPicture(const std::string& id);
    std::shared_ptr<platform::DisplayObject> makePicture(const std::string& id);

    PauseMenu& pauseMenu_;
    double left_, top_, w_, h_;
    std::string entry_;
    std::shared_ptr<platform::Text> title_;
    std::shared_ptr<platform::ScrollView> scroll_;
    std::shared_ptr<Tools::TextArea> body_;
    std::shared_ptr<platform::Group> window_, info_; // the picture's window; the character's lines
    std::vector<std::shared_ptr<const UIAtlas>> sheets_;
    std::map<std::string, std::shared_ptr<platform::DisplayObject>> pictures_;
    std::string shown_; // the picture on show
};

} // namespace Script::Game::HUDParts::PauseMenus
