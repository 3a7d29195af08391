// The developers' panel under the minimap: buttons that bend a few game
// rules at run time through the debug switches. They act when pressed.
#include <array>

#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/MiniMap.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Scene.h"
#include "Script/Tools/FPS.h"
#include "Text/ItemList.h"
#include "Text/NewGameState.h"
#include "platform/Log.h"

namespace Script::Game::HUDParts {

namespace {
struct Button {
    const char* id;
    const char* label;
    unsigned colour;
    bool isBar;
};
// Squares and bars are counted apart as the panel is built, so the order here sets the order
// within each kind. Each id is both the key in cheatButtons_ and the text pressCheat compares, so
// an id changed here must change there or in switchOf too.
constexpr std::array<Button, 14> kButtons{{{"kill", "", 0xcc2222, false},
                                           {"run", "", 0x22aa22, false},
                                           {"take", "", 0x2244cc, false},
                                           {"E", "E", 0x111111, false},
                                           {"P", "P", 0x111111, false},
                                           {"%", "%", 0x111111, false},
                                           {"A", "A", 0x111111, false},
                                           {"R", "R", 0x111111, false},
                                           {"Q", "Q", 0x111111, false},
                                           {"B:0", "B:0", 0x111111, false},
                                           {"B:10", "B:10", 0x111111, false},
                                           {"NetworkA", "NetworkA", 0x333344, true},
                                           {"NetworkBAds", "NetworkBAds", 0x333344, true},
                                           {"interstitial", "interstitial", 0x333344, true}}};
struct ItemType {
    const char* label;
    const char* type;
};
constexpr std::array<ItemType, 8> kTypes{{{"We", "weapon"}, {"Ar", "armor"}, {"Sh", "footwear"}, {"Am", "amulet"},
                                          {"Ri", "ring"}, {"Po", "potion"}, {"Co", "usable"}, {"Mi", "misc"}}};
// Gives the flag behind a button, or null for a button that performs an action instead. pressCheat
// uses it twice: to flip the pressed switch, and to find which buttons show a state when it
// repaints them.
bool* switchOf(const std::string& id) {
    auto& D = scene.DEBUG;
    if (id == "E") return &D.enemyInvincible;
    if (id == "P") return &D.playerInvincible;
    if (id == "%") return &D.fullDropRate;
    if (id == "A") return &D.allAreas;
    if (id == "NetworkA") return &D.networkAAlive;
    if (id == "NetworkBAds") return &D.networkBAdsAlive;
    if (id == "interstitial") return &D.interstitialAlive;
    return nullptr;
}
} // namespace

// Builds the panel once, shown or not, and leaves the decision to setCheatVisible at the end. The
// squares hang below the minimap's frame, or near the right edge of the screen when there is no
// frame.
void MiniMap::initCheat() {
    cheat_ = platform::newGroup(this);
    cheat_->name = "developerPanel";
    const double left = frame_ ? frame_->x : Screen::width() - 90, top = frame_ ? frame_->y + frame_->height() + 4 : 94;
    int square = 0, bar = 0;
    for (const auto& b : kButtons) {
        double x, y, w, h;
        if (b.isBar) {
            w = 100, h = 30;
            x = Screen::originX() + 4 + w / 2;
            // Bars stack downwards by their height plus a gap of 4, so the three of them sit at y
            // 120, 154 and 188.
            y = 120 + bar++ * (h + 4);
        } else {
            w = h = 30;
            // Three squares to a row, 31 apart. The fifth one has square = 4, so column 1 and row
            // 1, which puts it at left + 46, top + 46.
            x = left + 15 + (square % 3) * 31;
            y = top + 15 + (square / 3) * 31;
            ++square;
        }
        auto r = platform::newRect(cheat_.get(), x, y, w, h);
        r->name = std::string("cheat:") + b.id;
        r->fill = platform::Color::hex(b.colour);
        r->alpha = 0.5;
        r->isHitTestable = true;
        std::string id = b.id;
        // The id is captured by value because the handler outlives this pass of the loop. Only the
        // "began" phase acts, so one press counts once, while the later phases are still consumed.
        r->onTouch = [this, id](platform::TouchEvent& e) {
            if (e.phase == "began") pressCheat(id);
            return true;
        };
        cheatButtons_[id] = r;
        if (*b.label) {
            auto t = platform::newText(cheat_.get(), b.label, x, y, "", b.isBar ? 10 : 12);
            t->align = "center";
            // The label of "Q" is kept because pressCheat rewrites it with the short name of the
            // chosen item type.
            if (id == "Q") typeLabel_ = t;
        }
    }
    // The panel shows only when the new-game state holds a boolean true under this key; a missing
    // key or another kind of value hides it.
    const auto& ngs = ::Text::NewGameState::get();
    auto it = ngs.find("isMiniMapCheat");
    setCheatVisible(it != ngs.end() && it->is_boolean() && it->get<bool>());
}

bool MiniMap::cheatVisible() const { return cheat_ && cheat_->isVisible; }

// Hiding does more than turn the group invisible: the performance overlay is taken down, its
// listener first, and dropped. Showing again therefore creates a new one.
void MiniMap::setCheatVisible(bool visible) {
    if (!cheat_) return;
    cheat_->isVisible = visible;
    if (!visible) {
        if (perf_) {
            perf_->removeListener();
            perf_->group->removeSelf();
        }
        perf_.reset();
        return;
    }
    if (perf_) return; // one overlay, however often it is switched on
    perf_ = Tools::PerformanceOutput::create();
    perf_->group->x = 10;
    perf_->group->y = 30;
    cheat_->insert(perf_->group);
}

// Switches are tried first, and the action branches are reached only by ids without a flag. The
// field can be null, so the actions that need it test it and otherwise do nothing.
void MiniMap::pressCheat(const std::string& id) {
    auto* f = scene.Field.get();
    if (bool* s = switchOf(id)) {
        *s = !*s;
        if (id == "NetworkA" || id == "NetworkBAds") platform::log().info(id + " Touched");
        if (id == "interstitial") platform::log().info("Interstitial Ads Touched");
    } else if (id == "kill" && f) {
        f->EnemyManager->killAll({{"section", scene.section}});
    } else if (id == "run" && f && f->Player && f->Player->stats) {
        // The speed is set to twice the walking speed, not multiplied, so pressing again doesn't
        // make it grow.
        f->Player->stats->baseStats[Creatures::Component::StatId::Mov] = 2 * Script::PLAYER_WALK_SPEED;
    } else if (id == "take") {
        scene.dispatchEvent("takeAllDroppedItems");
    } else if (id == "R" && f && f->Player) {
        f->Player->restartStats();
        if (f->Player->playerStats) f->Player->playerStats->gainSoul(1000);
        if (f->Player->DjinnHandler) f->Player->DjinnHandler->clearAllCooldown();
        f->ItemManager->finishAllCoolDown();
    } else if (id == "Q") {
        // Steps through 1 to 8 and wraps: 1 gives 2, and 8 gives 8 % 8 + 1 = 1. The tables count
        // from 0, hence the minus one at each lookup.
        itemTypeCounter = itemTypeCounter % 8 + 1;
        if (typeLabel_) typeLabel_->text = kTypes[static_cast<size_t>(itemTypeCounter - 1)].label;
        // Each press restarts the three seconds, so a quick run of presses only changes the label
        // until the last one, whose type is then dropped.
        clock_.cancel(equipmentCheatTimer_);
        const int counter = itemTypeCounter;
        equipmentCheatTimer_ = clock_.after(3000, [this, counter](const platform::TimerEvent&) { dropItemType(counter); });
    } else if (id == "B:0" || id == "B:10") {
        scene.dispatchEvent(id == "B:0" ? "debugDispenserClearTime" : "debugDispenserRestartDay");
    }
    // Repaints after each press, whatever was pressed: a switch that is on is opaque and one that
    // is off is half transparent. Action buttons have no flag and keep their look.
    for (auto& [name, r] : cheatButtons_)
        if (bool* s = switchOf(name)) r->alpha = *s ? 1 : 0.5;
}

// Runs three seconds after the press, so the field and the player are looked up afresh here;
// either may be gone by then. The counter is the 1 to 8 that pressCheat produces. Each item of the
// type gets an event of its own, one piece at the player's position.
void MiniMap::dropItemType(int counter) {
    auto* f = scene.Field.get();
    if (!f || !f->Player || counter < 1) return;
    for (const auto& id : ::Text::ItemList::instance().GetAllItemNameWithType(kTypes[static_cast<size_t>(counter - 1)].type))
        scene.dispatchEvent("dropChestItems", {{"items", nlohmann::json::array({{{"name", id}, {"num", 1}}})},
                                               {"x", f->Player->getX()},
                                               {"y", f->Player->getY()},
                                               {"radius", 100}});
}

} // namespace Script::Game::HUDParts
