// The book's pages under a finger: the log's numbers follow the fixed quest
// orders, the arrows show where more of a list lies, a drag that starts on a
// row scrolls and opens nothing, the back button returns to the list where it
// stood, leaving the book with a page open comes back to the log's list, and
// a list's arrows blink only while the list is seen.
#include "PauseMenuFixture.h"

#include "Script/Game/HUD/PauseMenus/Book.h"
#include "Script/Game/HUD/PauseMenus/BookList.h"
#include "Text/CharacterList.h"

namespace pausetest {
namespace {

class BookPages : public PauseMenuTest {
protected:
    void SetUp() override {
        PauseMenuTest::SetUp();
        book = menu->pageAs<PM::Book>("Book");
        ASSERT_NE(book, nullptr);
    }
    json probe() const { return book->probe(); }
    void tapAt(const json& xy) {
        touch("began", xy["x"], xy["y"]);
        touch("ended", xy["x"], xy["y"]);
    }
    void tapMenu(const std::string& name) {
        const json p = probe();
        for (auto& m : p["menus"])
            if (m["name"] == name) return tapAt(m);
        ADD_FAILURE() << "no menu " << name;
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        const json p = probe();
        for (auto& b : p["books"]) out.push_back(b["bookName"]);
        return out;
    }
    PM::Book* book = nullptr;
};

TEST_F(BookPages, TheLogNumbersQuestsByTheirPlaceInTheFixedOrdersAndListsNoOther) {
    // Finished in another order than the log's; one quest stands in no order.
    for (const char* q : {"to-room", "nightjar", "coop-jameel", "1stTutorial"})
        scene.dispatchEvent("unlockLog", {{"questName", q}});
    open("Book");
    std::vector<std::string> numbers;
    for (auto& s : shown()) numbers.push_back(s.substr(0, 5));
    EXPECT_EQ(numbers, (std::vector<std::string>{"M-01 ", "M-02 ", "M-04 "}));
    EXPECT_EQ(probe()["books"][2]["index"], "to-room");
    // Recorded all the same.
    EXPECT_TRUE(book->record.bookListLog.contains("coop-jameel"));
}

TEST_F(BookPages, TheArrowsShowWhereMoreOfTheListLiesAndTakeItThere) {
    open("Book");
    // An empty list: neither arrow.
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(probe()["arrowUp"]["visible"], false);
    EXPECT_EQ(probe()["arrowDown"]["visible"], false);

    for (auto& [id, row] : Text::CharacterList::instance().rows()) scene.dispatchEvent("unlockChar", {{"charName", id}});
    tapMenu("character");
    frames(20); // the list's scroll to its top, 250 ms
    ASSERT_GT(shown().size(), 6u) << "a list longer than the view";
    auto p = probe();
    EXPECT_EQ(p["position"], 0);
    EXPECT_LT(p["downLimit"].get<double>(), 0);
    EXPECT_EQ(p["arrowUp"]["visible"], false);
    EXPECT_EQ(p["arrowDown"]["visible"], true);

    tapAt(p["arrowDown"]);
    p = probe();
    EXPECT_DOUBLE_EQ(p["position"].get<double>(), p["downLimit"].get<double>());
    EXPECT_EQ(p["arrowDown"]["visible"], false);
    EXPECT_EQ(p["arrowUp"]["visible"], true);

    tapAt(p["arrowUp"]);
    p = probe();
    EXPECT_EQ(p["position"], 0);
    EXPECT_EQ(p["arrowUp"]["visible"], false);
    EXPECT_EQ(p["arrowDown"]["visible"], true);
}

TEST_F(BookPages, ADragFromARowScrollsAndOpensNothingAndBackReturnsToWhereTheListStood) {
    for (auto& [id, row] : Text::CharacterList::instance().rows()) scene.dispatchEvent("unlockChar", {{"charName", id}});
    open("Book");
    tapMenu("character");
    frames(20);
    const json row = probe()["books"][3];
    const double x = row["x"], y = row["y"];
    touch("began", x, y);
    touch("moved", x, y - 20);
    touch("moved", x, y - 60);
    touch("ended", x, y - 60);
    auto p = probe();
    EXPECT_EQ(p["onDetail"], false);
    EXPECT_EQ(p["detail"]["visible"], false);
    EXPECT_LT(p["position"].get<double>(), -30);
    EXPECT_EQ(p["books"][3]["isNew"], true) << "still unseen";

    // An entry opened from there, then the back button: the list stands where it stood.
    const double at = p["position"];
    frames(30); // the glide, if any, has ended
    const double before = probe()["position"];
    EXPECT_LE(before, at);
    const json opened = probe()["books"][4];
    tapAt(opened);
    ASSERT_EQ(probe()["onDetail"], true);
    EXPECT_EQ(probe()["detail"]["entry"], opened["index"]);
    tapAt(probe()["back"]);
    p = probe();
    EXPECT_EQ(p["onDetail"], false);
    EXPECT_DOUBLE_EQ(p["position"].get<double>(), before);
    EXPECT_EQ(p["books"][4]["isNew"], false);
}

TEST_F(BookPages, LeavingTheBookWithAPageOpenComesBackToTheLogList) {
    scene.dispatchEvent("unlockChar", {{"charName", "zared"}});
    open("Book");
    tapMenu("character");
    tapAt(probe()["books"][0]);
    ASSERT_EQ(probe()["onDetail"], true);
    ASSERT_EQ(probe()["back"]["visible"], true);
    book->hide();
    book->show();
    auto p = probe();
    EXPECT_EQ(p["currentMenu"], "log");
    EXPECT_EQ(p["onDetail"], false);
    EXPECT_EQ(p["listVisible"], true);
    EXPECT_EQ(p["back"]["visible"], false);
    EXPECT_EQ(p["detail"]["visible"], false);
}

// The pause menu keeps its lists built while hidden: their arrows must not go
// on blinking there (a transition every half second for nobody), and once the
// list is shown again they blink as before.
TEST_F(PauseMenuTest, AListsArrowsBlinkOnlyWhileTheListIsSeen) {
    auto holder = platform::newGroup();
    PM::BookList list(*menu, *holder, 0, 0, 200, 100, 10);
    list.fill(std::vector<PM::BookList::Row>(20, PM::BookList::Row{"row", "a row", 0, false}));
    list.refreshArrows();
    ASSERT_TRUE(list.arrowDown->isVisible) << "a list longer than its view";
    // The lowest and highest alpha of the down arrow over a second and a half.
    auto alphaRange = [&] {
        double lo = 1, hi = 0;
        for (int i = 0; i < 90; ++i) {
            frame();
            lo = std::min(lo, list.arrowDown->alpha);
            hi = std::max(hi, list.arrowDown->alpha);
        }
        return std::pair{lo, hi};
    };
    const auto seen = alphaRange();
    EXPECT_LT(seen.first, 0.3);
    EXPECT_GT(seen.second, 0.9);

    holder->isVisible = false;
    frames(40); // the half blink under way ends
    EXPECT_EQ(alphaRange(), (std::pair{1.0, 1.0})) << "a hidden arrow went on blinking";

    holder->isVisible = true;
    list.setVisible(true);
    const auto again = alphaRange();
    EXPECT_LT(again.first, 0.3) << "shown again, the arrow does not blink";
    EXPECT_GT(again.second, 0.9);
}

} // namespace
} // namespace pausetest
