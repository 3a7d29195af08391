/*
 * Makes an invisible rectangle of the map answer the hero's action with a dialog or a shop. The
 * constructor prepares the spot and its balloon point, and show then places it and gives it a
 * sensor body. The action sensor calls HiddenDialogSpot, which passes the action on to
 * HiddenDialog through a raw back pointer. A shop visit runs as a chain of callbacks: greeting,
 * shop, farewell. Removal clears the back pointer and the alive token, so a spot or callback that
 * outlives the object does nothing.
 */
#include "Script/Game/FieldObjects/HiddenDialog.h"

#include "platform/JsonReader.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/NPCs/TalkRules.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/Fields/StoryMarks.h"
#include "Script/Scene.h"

namespace Script::Game::FieldObjects {

using json = nlohmann::json;
namespace TalkRules = Creatures::NPCs::TalkRules;

HiddenDialog::HiddenDialog(Fields::World& w, const std::string& t, const std::string& n, const FieldObjectConfig& config)
    : FieldObject(w, t, n) {
    spot = std::make_shared<HiddenDialogSpot>();
    spot->spot = this;
    spot->type = "hidden-dialog";
    spot->name = n;
    spot->alpha = 0;
    spot->state = TalkRules::isShop(n) ? "shop" : "eye";
    spot->standInKind = "portal";
    group = spot;
    platform::JsonReader in(config, "hidden-dialog " + n);
    // The balloon point falls back to the spot's own corner: a record with x 200 and no "ballon"
    // gives 200, and one with a "ballon" x of 220 gives 220.
    ballonX = in["ballon"]["x"].number(in["x"].number(0, -1e7, 1e7), -1e7, 1e7);
    ballonY = in["ballon"]["y"].number(in["y"].number(0, -1e7, 1e7), -1e7, 1e7);
}

HiddenDialog::~HiddenDialog() { dropBody(); }

void HiddenDialog::show(const FieldObjectConfig& config) {
    platform::JsonReader in(config, "hidden-dialog " + name);
    spot->x = in["x"].number(0, -1e7, 1e7);
    spot->y = in["y"].number(0, -1e7, 1e7);
    const double w = in["width"].number(10, 1, 1e5), h = in["height"].number(10, 1, 1e5);
    spot->setSize(w, h);
    spot->section = in["section"].text("");
    // The old body goes before a new one is made, so showing again never leaves two bodies for one
    // spot.
    dropBody();
    auto fixture = platform::FixtureDef::box(w, h);
    fixture.isSensor = true;
    body = platform::physics().addBody(spot, platform::BodyKind::Static, {fixture}, "hidden-dialog");
    body->setQuiet(); // the hero's shadow hears it
    world.somethingAdded("bottom", spot);
}

void HiddenDialog::dropBody() {
    // The body may already have been taken out of the physics world, so it is asked first and not
    // removed twice.
    if (body && !body->isRemoved()) platform::physics().removeBody(body);
    body.reset();
}

void HiddenDialog::showStoryMark(bool on) {
    if (!on) {
        if (storyMark) storyMark->isVisible = false;
        return;
    }
    // Built at the first request only; later calls just switch its visibility.
    if (!storyMark) storyMark = Fields::newStoryMark(world, ballonX, ballonY);
    storyMark->isVisible = true;
}

void HiddenDialog::dispose() {
    dropBody();
    if (storyMark) storyMark->removeSelf();
    spot->removeSelf();
    FieldObject::dispose();
}

void HiddenDialog::remove() {
    dropBody();
    if (storyMark) storyMark->removeSelf();
    // From here the callbacks' weak pointers no longer lock, and the next line makes the spot
    // inactive. The dispose path leaves both links in place.
    alive_.reset();
    spot->spot = nullptr;
    spot->removeSelf();
}

// Outside a battle the spot is active as long as its owner exists. In a battle both counts for the
// current section must be 0, so one gate left keeps it inactive even with no enemies. An answer
// without a count reads as 0.
bool HiddenDialogSpot::isActive() {
    if (!spot) return false;
    if (spot->world.sceneKind() != Fields::SceneKind::Battle) return true;
    const json ask{{"section", spot->world.battle().section()}};
    const int enemies = scene.dispatchEvent("noEnemiesLeft", ask).value("count", 0);
    const int gates = scene.dispatchEvent("noGatesLeft", ask).value("count", 0);
    return enemies == 0 && gates == 0;
}

Fields::IndicatorPosition HiddenDialogSpot::getPosition() const {
    return spot ? Fields::IndicatorPosition{nullptr, spot->ballonX, spot->ballonY} : Fields::IndicatorPosition{nullptr, x, y};
}

void HiddenDialogSpot::action(Creature& player) {
    if (spot) spot->action(player);
}

void HiddenDialog::action(Creature& player) {
    scene.dispatchEvent("playerConversation", {{"mode", true}, {"hidden", true}});
    // An alias changes who speaks, but the shop below is still looked up by the real name.
    const std::string speaker = alias.empty() ? name : alias;
    Fields::HudSide::TalkRequest r;
    r.npc = speaker;
    r.partner = player.name;
    if (auto shop = TalkRules::shopOf(name)) {
        r.content = shop->beforeShop;
        // The dialog can end after this object is gone, so the callback checks this token before
        // it touches any member. The shop data is copied because the local lookup result ends with
        // this function.
        std::weak_ptr<int> alive = alive_;
        json shopData = shop->shop, after = shop->afterShop;
        std::string partner = player.name;
        r.sentinel = [this, alive, shopData, after, partner](std::optional<int>) {
            if (!alive.lock()) return;
            scene.dispatchEvent("displayActionIndicator", {{"mode", "hide"}});
            scene.dispatchEvent("pause");
            // The farewell once the shop has closed; at once while no shop can open.
            auto farewell = [this, alive, after, partner] {
                if (!alive.lock()) return;
                Fields::HudSide::TalkRequest bye;
                bye.npc = name;
                bye.partner = partner;
                bye.content = after;
                world.hud().openDialog(std::move(bye));
            };
            // When no shop opens, nothing will call the farewell later, so the pause is undone and
            // the farewell runs directly.
            if (!world.hud().openShop(shopData, farewell)) {
                scene.dispatchEvent("resume");
                farewell();
            }
        };
    }
    world.hud().openDialog(std::move(r));
    turnPlayer(player);
}

void HiddenDialog::turnPlayer(Creature& player) {
    // The reference height lies midway between balloon and spot: 100 and 140 give 120.
    const double refX = ballonX, refY = (ballonY + spot->y) / 2;
    const double wT = player.shadowWidth / 2, hT = player.shadowHeight / 4;
    std::string word;
    if (player.getX() < refX - wT) {
        player.headingLeft();
        word = "left";
    } else if (player.getX() > refX + wT) {
        player.headingRight();
        word = "left";
    }
    if (player.getY() < refY - hT) word = "down" + word;
    else if (player.getY() > refY + hT) word = "up" + word;
    if (!word.empty()) player.setHeading(word);
}

} // namespace Script::Game::FieldObjects
