#pragma once
// The journal's list: rows of "book-item" pictures in a vertical scroll view,
// reused from one fill to the next, with an arrow at the top and one at the
// bottom that blink while they are seen and show where more rows lie.
// The book and the help page list their entries with it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"

namespace platform { class ScrollView; }

namespace Script::Game::HUDParts {
class PauseMenu;
}

namespace Script::Game::HUDParts::PauseMenus {

class BookList {
public:
    struct Row {
        std::string index, text;
        int star = 0; // 0: no star shown
        bool isNew = false;
    };
    struct Item {
        std::string index, bookName;
        int star = 0;
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Image> idle, pressed, starImage, newMark;
        std::shared_ptr<platform::Text> label, starCount;
    };

    // A view of w by h at (left, top) of `parent`; a press that moves
    // `handOver` units becomes a scroll.
    BookList(PauseMenu& menu, platform::Group& parent, double left, double top, double w, double h, double handOver);
    ~BookList();
    BookList(const BookList&) = delete;
    BookList& operator=(const BookList&) = delete;

    std::vector<Item> books;
    std::shared_ptr<platform::ScrollView> view;
    std::shared_ptr<platform::Image> arrowUp, arrowDown;
    // The view's height less the rows' length; none before the first fill.
    std::optional<double> downLimit;
    double lineHeight = 0;
    // A row released inside (not dragged away).
    std::function<void(Item&)> onOpen;

    // Rows in display order; items beyond them are removed.
    void fill(const std::vector<Row>& rows);
    void setNew(Item& item, bool isNew);
    // 0 at the top, negative further down.
    double position() const;
    void scrollTo(double position, double timeMs);
    void setVisible(bool visible);
    void hideArrows();
    void refreshArrows();
    nlohmann::json probe() const;

private:
    Item& item(size_t i);
    void startBlinking();
    void blink(const std::shared_ptr<platform::Image>& arrow, bool fadeOut);
    void arrowTapped(bool up);

    PauseMenu& menu_;
    double handOver_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    bool blinking_[2] = {false, false}; // up, down
};

} // namespace Script::Game::HUDParts::PauseMenus
