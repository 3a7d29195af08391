#pragma once
// The page table of the pause menu: which class each page name is, and the
// shared inventory controls the frame makes before the pages.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ProbeKeys.h"
#include "Script/Game/HUD/PauseMenus/Page.h"

namespace Script::Game::HUDParts::PauseMenus {

// The page of a name of PauseMenu::pageNames().
std::shared_ptr<Page> makePage(PauseMenu& menu, const std::string& name);

// The bag, the quick slots, the description panel and the merchant's slots, in this order.
void makeSharedControls(PauseMenu& menu);
void resizeSharedControls(PauseMenu& menu);
// The merchant's goods from a shop row (its "items"), after the page has been shown.
void fillShop(PauseMenu& menu, const nlohmann::json& shopData);
// Every opening hides a drag image left by a drag the closing cut short.
void hideDragImages(PauseMenu& menu);
void saveSharedControls(const PauseMenu& menu, nlohmann::ordered_json& savedHUD);
void loadSharedControls(PauseMenu& menu, const nlohmann::ordered_json& loadedHUD);
void probeSharedControls(const PauseMenu& menu, nlohmann::json& out, const platform::ProbeKeys& want = {});

// A page of a later build: it shows its title, and the close button closes it.
class TitlePage : public Page {
public:
    using Page::Page;
    void initialize() override;
    nlohmann::json probe() const override;

private:
    std::shared_ptr<platform::Text> title_;
};

} // namespace Script::Game::HUDParts::PauseMenus
