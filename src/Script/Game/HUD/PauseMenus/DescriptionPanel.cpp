/*
 * Builds one panel that pages take in turn: `show` puts it into the caller's group and attaches
 * the touch handlers, and `hide` takes them off again. `initialize` has to run before either,
 * since it creates the tabs, pages and title they work on. `update` fills in the words and passes
 * the highlight from one slot to the next, while `moveTab` decides which of the two pages is seen.
 * The panel and its tabs share `focus_`, the id of the one touch being followed.
 */
#include "Script/Game/HUD/PauseMenus/DescriptionPanel.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/TextArea.h"
#include "Script/Tools/Utils.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts::PauseMenus {

namespace {
const platform::Color LIGHT = platform::Color::hex(0xf2e6c9), DARK = platform::Color::hex(0x3a2a14);
}

// `DARK` is defined earlier in this file, so it is initialized before it is copied here.
const platform::Color DescriptionPanel::INK = DARK;

DescriptionPanel::DescriptionPanel(PauseMenu& menu) : menu_(menu) { name = "descriptionPanel"; }

void DescriptionPanel::initialize() {
    const auto& sheet = *menu_.root().sheet;
    // The tabs lie beneath the picture and stick out at its right edge.
    for (int i = 0; i < 2; ++i) {
        auto t = platform::newGroup(this);
        t->name = "tab" + std::to_string(i + 1);
        auto idle = sheet.newImage(t.get(), "panel");
        idle->name = "idle";
        auto active = sheet.newImage(t.get(), "panel-active");
        active->name = "active";
        auto n = platform::newText(t.get(), std::to_string(i + 1), 0, 0, Tools::Utils::getFontName("Humanist521BT-Bold"), 12);
        n->name = "number";
        // On the part of the tab that sticks out of the panel.
        n->x = 0.25 * idle->width();
        // Must stay the tab's last child: `show`, `hide` and `tabTouch` find it with
        // `children().back()`. It is not drawn but still takes touches.
        auto hit = platform::newRect(t.get(), 0, 0, 30, 30);
        hit->isVisible = false;
        hit->isHitTestable = true;
        t->y = i == 0 ? -0.1 * HEIGHT : 0.3 * HEIGHT;
        tabs[static_cast<size_t>(i)] = t;
    }
    bg = menu_.root().sheet2->newImage(this, "description-panel-bg");
    // Stretches the image to the panel's size, so one 380 wide gets a scale of 0.5. The floor of 1
    // keeps an image without width from dividing by zero.
    bg->xScale = WIDTH / std::max(1.0, bg->width());
    bg->yScale = HEIGHT / std::max(1.0, bg->height());
    // Lies over the inner part of the tabs, so only what sticks out past the panel's edge acts as
    // a tab.
    rect = platform::newRect(this, 0, 0, WIDTH, HEIGHT);
    rect->isVisible = false;
    rect->isHitTestable = true;
    const bool ja = Script::lang == "2";
    for (size_t i = 0; i < 2; ++i) {
        Tools::TextAreaConfig c;
        c.left = -0.45 * WIDTH;
        c.top = -0.2 * HEIGHT;
        c.width = 0.9 * WIDTH;
        c.height = 0.5 * HEIGHT;
        c.font = Tools::Utils::getFontName("Humanist521BT-Roman");
        c.size = ja ? 8 : 9;
        // Dark words on the parchment panel, so the dark red of the values reads among them.
        c.color = DARK;
        auto p = Tools::TextArea::displayNewText(c);
        p->name = "page" + std::to_string(i + 1);
        insert(p);
        pages[i] = p;
    }
    title = platform::newText(this, "", -0.45 * WIDTH, -0.36 * HEIGHT, Tools::Utils::getFontName("HermeneusOne-Regular"), 16.5);
    title->anchorX = 0;
    title->fill = DARK;
    // `moveTab` returns at once for the current index, so starting from 2 makes this first call
    // really set up the tabs and pages.
    currentIndex = 2;
    moveTab(1);
    isVisible = false;
    resize();
}

void DescriptionPanel::resize() {
    x = 0.25 * Screen::width();
    // With a height of 320, a footer of 40 and no origin offset, `y` is 320 - 38 - 50 = 232. The
    // lower edge is then at 282, 2 units into the footer.
    y = Screen::height() - 0.95 * menu_.footerHeight() - HEIGHT / 2 - Screen::originY();
}

void DescriptionPanel::show(platform::Group& parent, std::optional<size_t> order) {
    moveTab(DEFAULT_INDEX);
    isVisible = true;
    // An order past the end is cut to the number of children, so 5 in a group of three appends.
    // `shared_from_this` needs the panel to be owned by a `shared_ptr`.
    if (order) parent.insert(std::min(*order, parent.numChildren()), shared_from_this());
    else parent.insert(shared_from_this());
    rect->onTouch = [this](platform::TouchEvent& e) {
        if (e.phase == "began") {
            platform::runtime().setFocus(rect, e.id);
            focus_ = e.id;
        } else if (focus_ && *focus_ == e.id && (e.phase == "ended" || e.phase == "cancelled")) {
            platform::runtime().setFocus(nullptr, e.id);
            focus_.reset();
            // A cancelled touch gives up the focus but does not turn the page.
            if (e.phase == "ended") {
                moveTab(currentIndex == 1 ? 2 : 1);
                menu_.playSound("button-click");
            }
        }
        return true;
    };
    for (int i = 0; i < 2; ++i) {
        auto hit = tabs[static_cast<size_t>(i)]->children().back();
        hit->onTouch = [this, i](platform::TouchEvent& e) {
            tabTouch(i + 1, e);
            return true;
        };
    }
}

void DescriptionPanel::tabTouch(int index, platform::TouchEvent& e) {
    auto hit = tabs[static_cast<size_t>(index - 1)]->children().back();
    if (e.phase == "began") {
        platform::runtime().setFocus(hit, e.id);
        focus_ = e.id;
        return;
    }
    // A second finger has another id and is ignored until the first one lifts.
    if (!focus_ || *focus_ != e.id || e.phase == "moved") return;
    platform::runtime().setFocus(nullptr, e.id);
    focus_.reset();
    // Sliding off the tab before letting go leaves the page as it was.
    if (e.phase == "ended" && hit->contentBounds().contains({e.x, e.y})) {
        moveTab(index);
        menu_.playSound("button-click");
    }
}

void DescriptionPanel::hide() {
    isVisible = false;
    rect->onTouch = nullptr;
    for (auto& t : tabs) t->children().back()->onTouch = nullptr;
    // Hiding in mid-touch would otherwise leave the touch bound to a panel that no longer handles
    // it.
    if (focus_) platform::runtime().setFocus(nullptr, *focus_);
    focus_.reset();
}

void DescriptionPanel::update(std::optional<std::string> titleText, std::optional<std::string> description,
                              std::optional<std::string> effect, std::function<void(bool)> slot) {
    // The old slot goes dark before the new one lights; the other way round, describing the same
    // slot twice would leave it dark.
    if (currentSlot) currentSlot(false);
    currentSlot = nullptr;
    if (slot) {
        slot(true);
        currentSlot = std::move(slot);
    }
    std::string t = titleText.value_or("");
    if (Script::lang == "2") {
        std::erase(t, ' ');
        title->text = t;
        // From the size the last title left: grow while narrow, then shrink while wide.
        while (title->width() < 100 && title->fontSize < 16) title->fontSize += 1;
        while (title->width() > 100 && title->fontSize > 12) title->fontSize -= 1;
    } else {
        title->text = t;
    }
    // The order matches the tabs: the effect is page 1, the description page 2.
    texts = {effect.value_or(""), description.value_or("")};
    for (size_t i = 0; i < 2; ++i) {
        pages[i]->clear();
        if (!texts[i].empty()) pages[i]->appendWords(texts[i]);
    }
}

void DescriptionPanel::moveTab(int index) {
    // Only 1 and 2 are valid; another index would hide both pages.
    if (index == currentIndex) return;
    for (int i = 1; i <= 2; ++i) {
        auto& t = tabs[static_cast<size_t>(i - 1)];
        const bool current = i == index;
        for (auto& c : t->children()) {
            if (c->name == "idle") c->isVisible = !current;
            if (c->name == "active") c->isVisible = current;
            if (c->name == "number") c->fill = current ? DARK : LIGHT;
        }
        // The current tab stands at 102.6 and the other at 96.9, so it sticks out 5.7 further.
        t->x = (current ? 0.54 : 0.51) * WIDTH;
        pages[static_cast<size_t>(i - 1)]->isVisible = current;
    }
    currentIndex = index;
}

nlohmann::json DescriptionPanel::probe() const {
    // `visibleInTree` also counts a hidden parent, which matters for a panel that sits in other
    // pages.
    return {{"visible", visibleInTree()}, {"title", title ? title->text : ""}, {"effect", texts[0]},
            {"description", texts[1]}, {"currentIndex", currentIndex},
            {"hasSlot", currentSlot != nullptr}};
}

} // namespace Script::Game::HUDParts::PauseMenus
