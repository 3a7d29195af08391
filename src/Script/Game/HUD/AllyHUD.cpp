/*
 * Keeps one small panel per ally, keyed by creature id, and moves its bars as scene events arrive.
 * An add event builds the panel and at once runs an update, so the bar starts from the creature's
 * own HP. Later updates move the main bar and flash a glow, while separate background updates let
 * a dark bar trail behind it. Both kinds first look the panel up and do nothing for an unknown id.
 * Adding or removing a panel restacks them all under the player panel.
 */
#include "Script/Game/HUD/AllyHUD.h"

#include <algorithm>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/StatusIcons.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Script::Game::HUDParts {

using namespace platform;
using json = nlohmann::json;

namespace {
// The ally's HP from its creature, or from the event when it carries them.
void figures(int object, std::optional<double>& hp, std::optional<double>& fullHp) {
    // Only the missing values are filled in, so figures carried by an event win over the
    // creature's. When neither source has them they stay empty, and the callers return without
    // touching the bars.
    if (auto* c = Creature::byId(object); c && c->stats) {
        if (!hp) hp = c->stats->getHP();
        if (!fullHp) fullHp = c->stats->getFullHP();
    }
}
} // namespace

AllyHUD::AllyHUD(HUD& root) : root_(root) { name = "AllyHUD"; }

// The names stand in the order in which initialize() registers the listeners, since each id in
// listeners_ is paired with its event name by position. A listener added there needs its name at
// the same place here.
AllyHUD::~AllyHUD() {
    const char* names[] = {"addAllyHUD", "removeAllyHUD", "updateAllyHUD", "updateAllyHUDBackground"};
    for (size_t i = 0; i < listeners_.size(); ++i) scene.removeEventListener(names[i], listeners_[i]);
    // The glow fades run outside the panels, so they are cancelled before the panels go.
    for (auto& p : huds) transitions().cancel(p->hpBar.glowTrans);
}

void AllyHUD::initialize() {
    huds.clear();
    counter = 0;
    auto reader = [](json& e, const char* where) { return JsonReader<json>(e, where); };
    listeners_.push_back(scene.addEventListener("addAllyHUD", [this, reader](json& e) {
        auto in = reader(e, "addAllyHUD event");
        // The icon is the ally's own: an event's "name" is the event's.
        int object = in["object"].integer(0);
        // An id of 0 stands for no ally and adds nothing. An id without a creature still gets a
        // panel, with an empty name.
        std::string n;
        if (auto* c = Creature::byId(object)) n = c->name;
        if (object) add(object, n);
    }));
    listeners_.push_back(scene.addEventListener("removeAllyHUD", [this, reader](json& e) {
        auto in = reader(e, "removeAllyHUD event");
        if (in["object"].exists()) remove(in["object"].integer(0));
    }));
    // A missing or non-numeric figure becomes an empty optional rather than 0, so that figures()
    // can fill it from the creature instead of the bar dropping to nothing.
    auto num = [](const JsonReader<json>& r) { return r.isNumber() ? std::optional<double>(r.number(0)) : std::nullopt; };
    listeners_.push_back(scene.addEventListener("updateAllyHUD", [this, reader, num](json& e) {
        auto in = reader(e, "updateAllyHUD event");
        update(in["object"].integer(0), num(in["hp"]), num(in["fullhp"]));
    }));
    listeners_.push_back(scene.addEventListener("updateAllyHUDBackground", [this, reader, num](json& e) {
        auto in = reader(e, "updateAllyHUDBackground event");
        updateBackground(in["object"].integer(0), in["emptyBackgroundHp"].flag(false), num(in["hp"]), num(in["fullhp"]));
    }));
}

void AllyHUD::setVisibility(bool visible) {
    // The "ontutorial-stats" state hides the panels whatever the caller asks; otherwise both the
    // "stats" state and the caller must agree.
    if (root_.isTutorialState("ontutorial-stats")) isVisible = false;
    else isVisible = root_.isTutorialState("stats") && visible;
}

// The pointer stays good while other panels come and go, because the vector holds owning pointers
// and not the panels themselves. It ends with remove() of that ally.
AllyHUD::Panel* AllyHUD::panel(int object) {
    for (auto& p : huds)
        if (p->object == object) return p.get();
    return nullptr;
}

void AllyHUD::add(int object, const std::string& allyName) {
    // A second add for the same ally is ignored, which keeps ids unique and lets panel() stop at
    // its first match.
    if (panel(object)) return;
    auto p = std::make_unique<Panel>();
    p->object = object;
    p->allyName = allyName;
    p->group = newGroup(this);
    p->group->name = "ally-" + allyName;
    p->group->xScale = p->group->yScale = 0.5;
    auto& sheet = *root_.sheet;
    p->icon = sheet.newImage(p->group.get(), allyName + "-icon");
    p->icon->x = p->icon->width() / 2;
    auto& b = p->hpBar;
    b.group = newGroup(p->group.get());
    b.group->x = p->icon->width() + 6;
    b.frame = sheet.newImage(b.group.get(), "stat-bar");
    b.frame->anchorX = 0;
    // The bars fill 89.5% of the frame and are inset equally at both ends: a frame 200 wide gives
    // bars 179 wide starting at 10.5.
    b.fullWidth = 0.895 * b.frame->width();
    double inset = (b.frame->width() - b.fullWidth) / 2;
    for (auto* slot : {&b.dark, &b.fill, &b.glow}) {
        const char* frame = slot == &b.dark ? "red-bar-dark" : slot == &b.fill ? "red-bar" : "red-bar-hitted";
        *slot = sheet.newImage(b.group.get(), frame);
        (*slot)->anchorX = 0;
        (*slot)->x = inset;
    }
    b.glow->alpha = 0;
    p->statusIconGroup = std::make_shared<StatusIcons>(root_.sheet, StatusIcons::ALLY);
    p->group->insert(p->statusIconGroup);
    huds.push_back(std::move(p));
    ++counter;
    restack();
    // With no figures given, they come from the creature. The new bar has no last value yet, so
    // this first update also flashes the glow.
    update(object, std::nullopt, std::nullopt);
}

void AllyHUD::remove(int object) {
    auto it = std::find_if(huds.begin(), huds.end(), [&](auto& p) { return p->object == object; });
    if (it == huds.end()) return;
    transitions().cancel((*it)->hpBar.glowTrans);
    (*it)->group->removeSelf();
    huds.erase(it);
    --counter;
    restack();
}

void AllyHUD::restack() {
    double px = root_.PlayerHUD ? root_.PlayerHUD->x : 0, py = root_.PlayerHUD ? root_.PlayerHUD->y : 0;
    for (size_t r = 0; r < huds.size(); ++r) {
        auto& g = *huds[r]->group;
        // Half the icon's height matches the group's scale of 0.5. An icon 80 high gives h = 40,
        // so the first panel stands 95 below the player panel's y, the second 139, a step of 1.1
        // h.
        double h = huds[r]->icon->height() * 0.5;
        g.x = px;
        g.y = py + 71 + (1.1 * static_cast<double>(r) + 0.6) * h;
    }
}

void AllyHUD::update(int object, std::optional<double> hp, std::optional<double> fullHp) {
    auto* p = panel(object);
    if (!p) return;
    figures(object, hp, fullHp);
    if (!hp || !fullHp) return;
    auto& b = p->hpBar;
    b.value = *hp;
    b.max = *fullHp;
    b.setWidth(*b.fill, *hp, *fullHp);
    b.setWidth(*b.glow, *hp, *fullHp);
    b.fill->isVisible = *hp > 0;
    // The glow restarts only when the HP differs from the last value shown; repeated events with
    // the same HP leave a running fade alone. The old fade is cancelled first so that two tweens
    // don't both drive the alpha.
    if (!b.lastValue || *b.lastValue != *hp) {
        b.lastValue = *hp;
        transitions().cancel(b.glowTrans);
        b.glow->alpha = 1;
        b.glowTrans = tween(b.glow, {{"alpha", 0}}, PlayerHUD::GLOW_TIME);
    }
}

void AllyHUD::updateBackground(int object, bool emptyHp, std::optional<double> hp, std::optional<double> fullHp) {
    auto* p = panel(object);
    if (!p) return;
    figures(object, hp, fullHp);
    if (!hp || !fullHp) return;
    // Resetting to 0 lets the next line lift the dark bar straight to the current HP, so it skips
    // the slow trailing.
    if (emptyHp || *hp <= 0) p->backgroundHp = 0;
    // Each call moves the trailing bar one step, faster the lower the HP. With 40 of 100 HP left
    // and the bar at 90, a step is 0.6: after 84 calls it stands at 39.6, just below the HP, and
    // the next call sets it to 40, where it rests. Healing lifts it at once.
    if (p->backgroundHp < *hp) p->backgroundHp = *hp;
    else if (p->backgroundHp > *hp) p->backgroundHp -= (*fullHp - *hp) / 100;
    p->hpBar.setWidth(*p->hpBar.dark, p->backgroundHp, *fullHp);
}

json AllyHUD::probe() const {
    json list = json::array();
    for (size_t r = 0; r < huds.size(); ++r) {
        auto& p = *huds[r];
        list.push_back({{"object", p.object}, {"name", p.allyName}, {"row", r}, {"x", p.group->x}, {"y", p.group->y},
                        {"hp", p.hpBar.value}, {"fullhp", p.hpBar.max}, {"backgroundHp", p.backgroundHp},
                        {"fillVisible", p.hpBar.fill->isVisible}, {"statusIcons", p.statusIconGroup->probe()}});
    }
    return {{"visible", isVisible}, {"counter", counter}, {"huds", list}};
}

} // namespace Script::Game::HUDParts
