/*
 * Runs the help pages as two views that take turns: a list of help entries or hint sections, and a
 * detail page with title, scrolling text and links. Opening a row passes its key to update(),
 * which records it in currentIndex and fills the view; back() reads that key to climb one level.
 * setDisplay() switches the views and sets the back button to match. The full EULA text opens in a
 * scroll view of its own, which stays until deleteWebEula() removes it.
 */
#include "Script/Game/HUD/PauseMenus/Help.h"

#include <algorithm>

#include "Script/Downloader/EulaManager.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/QuestLayout.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/PressControl.h"
#include "Script/Tools/TextArea.h"
#include "Script/Tools/Utils.h"
#include "Setting/NetworkSetting.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "platform/Device.h"
#include "platform/ScrollView.h"

namespace Script::Game::HUDParts::PauseMenus {

namespace {
using namespace platform;
std::string font() { return Tools::Utils::getFontName("Humanist521BT-Roman"); }
// kLinkGap parts the text from the links below it. kBackRoom is the least room to the right of the
// back button's x: on a screen 480 wide, a button at 460 has 20 left and is narrowed.
constexpr double kHandOver = 5, kLinkGap = 10, kBackRoom = 24;

Point centre(const DisplayObject& o) {
    auto r = o.contentBounds();
    return {(r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2};
}
long eulaVersion() { return scene.EulaManager ? scene.EulaManager->lookEulaVersion() : 0; }
// From these keys back() returns to the help list, apart from WebEula, which it handles earlier.
// Any other key is taken as a hint section.
bool isHelpEntry(const std::string& i) { return i == "Hint" || i == "Contact" || i == "EULA" || i == "WebEula" || i == "Japan"; }
} // namespace

// Label of the Japan row, which fillList() uses in place of a dictionary word.
const char* const HelpPage::LEGAL_NOTICE = "\u7279\u5b9a\u5546\u53d6\u5f15\u6cd5\u306b\u57fa\u3065\u304f\u8868\u793a";

HelpPage::HelpPage(PauseMenu& menu, Group& parent, double left, double top, double w, double h)
    : menu_(menu), parent_(parent) {
    // The list (createHintScroll).
    const double lw = 0.85 * w, lx = left + (w - lw) / 2;
    list_ = std::make_unique<BookList>(menu_, parent_, lx, top, lw, h, kHandOver);
    list_->view->name = "help-list";
    list_->onOpen = [this](BookList::Item& it) {
        // The texts are copied because update() may refill the list this row belongs to. The
        // scroll position is saved next for the way back from a hint section.
        const std::string index = it.index, title = it.bookName;
        yback = list_->position();
        update(index, index == "Japan" ? "Japan" : title);
        menu_.playSound("button-click");
    };
    // The detail page (createHelpPage).
    const auto& sheet = *menu_.root().sheet;
    help_ = newGroup(&parent_);
    help_->name = "help";
    const double cx = left + w / 2;
    title_ = newText(help_.get(), "", cx, top + 20, font(), 14);
    title_->fill = QuestLayout::kText;
    auto sep = sheet.newImage(help_.get(), "title-separator");
    sep->x = cx;
    sep->y = top + 36;
    scroll_ = newScrollView(help_.get(), lx, top + 44, lw, h - 54);
    scroll_->name = "help-text";
    text_ = QuestLayout::area(*scroll_->content, lw - 10, 20, Script::lang == "2" ? 11 : 12);
    text_->x = 5;
    webEula_ = link(::Text::D().longText("TitleScreenEula3", {eulaVersion()}), 160, 40, "help-web-eula");
    // Relies on link() inserting the text as its first child.
    webEulaTxt_ = std::static_pointer_cast<platform::Text>(webEula_->children().front());
    faq_ = link(::Text::D().words("faq"), 120, 40, "help-faq");
    email_ = link(::Text::D().words("e-mail"), 60, 40, "help-email");
    Tools::PressControl::attach(webEula_, Tools::PressControl::Options().release([this] { update("WebEula", "EULA"); }).scrollIn(scroll_));
    Tools::PressControl::attach(faq_, Tools::PressControl::Options()
                                          .release([this] {
                                              const std::string url = faqAddress();
                                              if (url.empty()) return;
                                              menu_.playSound("button-click");
                                              device().openURL(url);
                                          })
                                          .scrollIn(scroll_));
    mail_.attach(email_, [this] { menu_.playSound("button-click"); });
    back_ = std::make_shared<PressButton>();
    back_->name = "help-back";
    parent_.insert(back_); // the hint list shows it too
    back_->setLooks(sheet.newImage(back_.get(), "zf. backbutton/back-button"),
                    sheet.newImage(back_.get(), "zf. backbutton/back-button-on-click"));
    back_->x = lx + lw + back_->idle->width() / 2 + 4;
    back_->y = top + 0.75 * h;
    // Too close to the screen's edge: half as wide.
    if (Screen::width() - back_->x < kBackRoom) back_->xScale = 0.5;
    back_->onRelease = [this] { back(); };
    help_->isVisible = false;
    back_->isVisible = false;
    list_->setVisible(false);
}

HelpPage::~HelpPage() { deleteWebEula(); }

// An underlined text over an invisible touch area, in the text area.
std::shared_ptr<Group> HelpPage::link(const std::string& text, double w, double h, const std::string& name) {
    // The links live in the scroll content, so scroll_ has to exist before the first one is made.
    // They stay hidden until update() places them.
    auto g = newGroup(scroll_->content.get());
    g->name = name;
    auto t = newText(g.get(), text, 0, 0, font(), 12);
    t->fill = QuestLayout::kHeading;
    auto line = newLine(g.get(), -t->width() / 2, t->height() / 2, t->width() / 2, t->height() / 2);
    line->stroke = t->fill;
    line->strokeWidth = 1;
    auto area = newRect(g.get(), 0, 0, w, h);
    area->isVisible = false;
    // Lets the invisible rectangle take touches, so the link also reacts around its text.
    area->isHitTestable = true;
    g->isVisible = false;
    return g;
}

// The untranslated key stays the row's index, as update() compares keys; the translated word is
// for display.
void HelpPage::fillList(const std::vector<std::string>& keys) {
    std::vector<BookList::Row> rows;
    for (auto& k : keys) rows.push_back({k, k == "Japan" ? LEGAL_NOTICE : ::Text::D().words(k)});
    list_->fill(rows);
    list_->scrollTo(0, 0);
}

// Closing empties the list as well. HelpList keeps what was added, so the Japan entry is looked
// for before it is pushed again.
void HelpPage::showHelpList(bool shown) {
    deleteWebEula();
    if (!shown) {
        help_->isVisible = back_->isVisible = false;
        back_->listen(false);
        list_->fill({});
        list_->setVisible(false);
        return;
    }
    if (Script::lang == "2" && std::find(HelpList.begin(), HelpList.end(), "Japan") == HelpList.end()) HelpList.push_back("Japan");
    setDisplay(false);
    fillList(HelpList);
}

// Going to the list drops the web view, while going to the detail page leaves it open, so update()
// can call this after loadWebView().
void HelpPage::setDisplay(bool isDisplayed) {
    help_->isVisible = back_->isVisible = isDisplayed;
    back_->listen(isDisplayed);
    if (!isDisplayed) deleteWebEula();
    list_->setVisible(!isDisplayed);
    scroll_->scrollTo(0);
}

// All three links are hidden, so update() has to turn on just those the new page needs.
void HelpPage::reset(const std::string& title) {
    title_->text = title;
    text_->clear();
    for (auto* l : {webEula_.get(), faq_.get(), email_.get()}) l->isVisible = false;
}

void HelpPage::update(const std::string& index, const std::string& title) {
    currentIndex = index;
    if (index == "Hint") {
        setDisplay(false);
        // setDisplay(false) has just switched the back button off, but the hint list needs it to
        // get back to the help list.
        back_->isVisible = true;
        back_->listen(true);
        fillList(::Text::HintList::sectionNames());
        return;
    }
    reset(title);
    const auto& D = ::Text::D();
    // Needs the text in place first, as its height sets the link's. With a text 200 high and a
    // link 40 high, y is 200 + 10 + 20 = 230 and the scroll height becomes 250.
    auto below = [this](Group& l, double x) {
        l.isVisible = true;
        l.x = x;
        l.y = text_->height() + kLinkGap + l.height() / 2;
    };
    const double tw = scroll_->viewWidth;
    if (index == "EULA") {
        text_->appendWords(D.longText("PauseMenuEula"));
        // The version is read again, since the link was first labelled in the constructor.
        webEulaTxt_->text = D.longText("TitleScreenEula3", {eulaVersion()});
        below(*webEula_, tw / 2);
        scroll_->scrollHeight = text_->height() + kLinkGap + webEula_->height();
    } else if (index == "Contact") {
        text_->appendWords(D.longText("PauseMenuContact"));
        below(*faq_, faq_->width() / 2);
        below(*email_, tw - email_->width() / 2);
        scroll_->scrollHeight = text_->height() + kLinkGap + email_->height();
    } else if (index == "WebEula") {
        loadWebView();
        // reset() has emptied the text here, so the height is kept at 1 or more.
        scroll_->scrollHeight = std::max(1.0, text_->height());
    } else if (index == "Japan") {
        // The address opens outside the page, and an empty one opens nothing. The list stays in
        // view because setDisplay(true) is skipped for this key.
        const std::string url = Setting::NetworkSetting::text("legalNoticePage");
        if (!url.empty()) device().openURL(url);
    } else {
        std::string lines;
        // Lines end in the two characters /n, not in a newline character: hints A and B give "-
        // A/n- B/n".
        for (auto& l : ::Text::HintList::instance().get(index)) lines += "- " + l + "/n";
        text_->appendWords(lines);
        scroll_->scrollHeight = text_->height();
    }
    title_->text = Tools::TextArea::parse(title_->text);
    scroll_->scrollTo(0);
    if (index != "Japan") setDisplay(true);
}

// An old view goes first, so at most one is open. Without an EULA manager none opens. The view is
// 140 lower than the screen, so 180 high on a screen of 320.
void HelpPage::loadWebView() {
    deleteWebEula();
    if (!scene.EulaManager) return;
    const double tw = scroll_->viewWidth, vh = Screen::height() - 140;
    const double cy = scroll_->y - 30;
    webViewEula_ = newScrollView(help_.get(), scroll_->x - tw / 2, cy - vh / 2, tw, vh);
    webViewEula_->name = "help-web-eula-view";
    // The paper belongs to the view and not to its content, so it stays put while the text
    // scrolls, and it goes to the back so as not to cover it.
    auto paper = newRect(webViewEula_.get(), 0, 0, tw, vh);
    paper->fill = Color{0.98, 0.97, 0.94, 1};
    paper->toBack();
    std::string file;
    auto t = newText(webViewEula_->content.get(), scene.EulaManager->fullText(&file), 4, 4, font(), 11);
    // fullText() has filled in the file name by now; probe() reads it from this object.
    t->name = file;
    t->fill = Color{0.12, 0.1, 0.08, 1};
    t->anchorX = t->anchorY = 0;
    t->wrapWidth = tw - 8;
    t->align = "left";
    Tools::PressControl::attach(t, Tools::PressControl::Options().scrollIn(webViewEula_));
}

// Does nothing when no view is open. Dropping the pointer alone would leave the view in the page,
// hence removeSelf().
void HelpPage::deleteWebEula() {
    if (!webViewEula_) return;
    webViewEula_->removeSelf();
    webViewEula_.reset();
}

// WebEula leads to EULA, a hint section to the list of sections, and the other entries to the help
// list through toHelpList, if that is set.
void HelpPage::back() {
    menu_.playSound("button-click");
    for (auto* l : {webEula_.get(), faq_.get(), email_.get()}) l->isVisible = false;
    const std::string from = currentIndex;
    if (from == "WebEula") update("EULA", "EULA");
    else if (isHelpEntry(from)) {
        if (toHelpList) toHelpList();
    } else {
        update("Hint", "Hint");
        // Has to follow update(), which fills the list and scrolls it to the top.
        list_->scrollTo(yback, 0);
    }
    // Needed on the way from WebEula to EULA, where update() ends in setDisplay(true) and leaves
    // the web view open.
    deleteWebEula();
}

nlohmann::json HelpPage::probe() const {
    auto j = list_->probe();
    auto xy = [](const DisplayObject& o) {
        auto c = centre(o);
        return nlohmann::json{{"visible", o.isVisible}, {"x", c.x}, {"y", c.y}};
    };
    j["listVisible"] = list_->view->isVisible;
    j["currentIndex"] = currentIndex;
    j["detail"] = {{"visible", help_->isVisible}, {"title", title_->text}, {"text", text_->plainText()}};
    j["back"] = xy(*back_->idle);
    // The position was measured on the idle picture, whose own flag does not tell whether the
    // button is shown, so the button's flag replaces it.
    j["back"]["visible"] = back_->isVisible;
    j["links"] = {{"webEula", xy(*webEula_)}, {"faq", xy(*faq_)}, {"email", xy(*email_)}};
    j["links"]["webEula"]["text"] = webEulaTxt_->text;
    j["webView"] = webViewEula_ ? nlohmann::json{{"open", true}, {"file", webViewEula_->content->children().front()->name}}
                                : nlohmann::json{{"open", false}};
    return j;
}

} // namespace Script::Game::HUDParts::PauseMenus
