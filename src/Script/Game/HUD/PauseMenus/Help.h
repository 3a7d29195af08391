#pragma once
// The help menu of the system page: a list of the help entries (the hints,
// the contact page, the EULA and, in Japanese, the legal notice), the hint
// sections after "Hint", and the detail page `help` with a title, a scrolling
// text, its links (the full EULA, the FAQ, the support mail) and a back
// button. The list is the journal's list of rows.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/HUD/PauseMenus/BookList.h"
#include "Script/Game/HUD/PauseMenus/Page.h"
#include "Script/Game/SupportLinks.h"

namespace platform { class ScrollView; }
namespace Script::Tools { class TextArea; }

namespace Script::Game::HUDParts::PauseMenus {

class HelpPage {
public:
    // The area of w by h at (left, top) of the system page `parent`.
    HelpPage(PauseMenu& menu, platform::Group& parent, double left, double top, double w, double h);
    ~HelpPage();
    HelpPage(const HelpPage&) = delete;
    HelpPage& operator=(const HelpPage&) = delete;

    // The entries of the help list; "Japan" joins in a Japanese game.
    std::vector<std::string> HelpList{"Hint", "Contact", "EULA"};
    std::string currentIndex;
    double yback = 0;
    // The system page's way back to its help list.
    std::function<void()> toHelpList;

    // The system page switched to its menu "help" (true) or to another (false).
    void showHelpList(bool shown);
    // Opens a help entry or a hint section under a title.
    void update(const std::string& index, const std::string& title);
    void setDisplay(bool isDisplayed);
    void deleteWebEula();
    bool isWebEulaOpen() const { return webViewEula_ != nullptr; }
    nlohmann::json probe() const;

    static const char* const LEGAL_NOTICE; // the Japanese label of "Japan"

private:
    void fillList(const std::vector<std::string>& keys);
    void reset(const std::string& title);
    void loadWebView();
    void back();
    std::shared_ptr<platform::Group> link(const std::string& text, double w, double h, const std::string& name);

    PauseMenu& menu_;
    platform::Group& parent_;
    std::unique_ptr<BookList> list_;
    std::shared_ptr<platform::Group> help_;
    std::shared_ptr<platform::Text> title_;
    std::shared_ptr<platform::ScrollView> scroll_, webViewEula_;
    std::shared_ptr<Tools::TextArea> text_;
    std::shared_ptr<platform::Group> webEula_, faq_, email_;
    std::shared_ptr<platform::Text> webEulaTxt_;
    std::shared_ptr<PressButton> back_;
    MailLink mail_;
};

} // namespace Script::Game::HUDParts::PauseMenus
