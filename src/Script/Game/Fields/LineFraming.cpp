#include "Script/Game/Fields/LineFraming.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "Script/Game/Creatures/Avatar.h"
#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Creatures/NPC.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/Camera.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Dialog.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "Text/EnemyList.h"

namespace Script::Game::Fields {

namespace {
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

platform::Bounds drawn(const Creature* c) {
    if (!c || !c->animated || !c->animated->visibleInTree()) return {};
    return c->animated->contentBounds();
}

// The sheet's first word names the person too: "dunia-city" is Dunia.
bool answersTo(const Creatures::NPC& n, const std::string& name) {
    const std::string kind = lower(n.name), alias = lower(n.alias);
    return kind == name || alias == name || kind.rfind(name + "-", 0) == 0 || alias.rfind(name + "-", 0) == 0;
}
} // namespace

std::pair<double, double> LineFraming::shiftFor(const platform::Bounds& s, const platform::Bounds& clear) {
    if (s.empty || clear.empty) return {0, 0};
    auto axis = [](double lo, double hi, double from, double to) {
        if (hi - lo > to - from) return from - lo; // too tall or wide: its top or left edge in view
        if (lo < from) return from - lo;
        if (hi > to) return to - hi;
        return 0.0;
    };
    return {axis(s.xMin, s.xMax, clear.xMin + MARGIN, clear.xMax - MARGIN), axis(s.yMin, s.yMax, clear.yMin + MARGIN, clear.yMax - MARGIN)};
}

Creature* LineFraming::speakerOf(Field& field, const std::string& talker, double midX, double midY) {
    Creatures::Player* hero = field.Player.get();
    if (talker == "/p") return hero;
    if (talker.rfind("/d[", 0) == 0) {
        Creature* djinn = hero ? hero->avatar : nullptr;
        return djinn && !drawn(djinn).empty ? djinn : hero;
    }
    const bool named = talker.rfind("/a[", 0) == 0 && talker.back() == ']';
    const std::string who = lower(named ? talker.substr(3, talker.size() - 4) : talker);
    Creature* best = nullptr;
    double nearest = std::numeric_limits<double>::max();
    auto consider = [&](Creature* c, bool match) {
        const auto b = drawn(c);
        if (!match || b.empty) return;
        const double d = std::hypot((b.xMin + b.xMax) / 2 - midX, (b.yMin + b.yMax) / 2 - midY);
        if (d < nearest) nearest = d, best = c;
    };
    if (field.NPCManager)
        for (const auto& n : field.NPCManager->npcs) {
            if (!n) continue;
            bool match = answersTo(*n, who);
            if (!match && !named && !n->alias.empty()) {
                // A shown name ("Guard A") begins with the name the person's alias is written as.
                const std::string shown = lower(::Text::D().name(lower(n->alias)));
                match = !shown.empty() && who.rfind(shown, 0) == 0;
            }
            consider(n.get(), match);
        }
    // A foe of the scene speaks under the name his kind is shown by (the cardinal).
    if (!best && !named && field.EnemyManager)
        for (auto* e : field.EnemyManager->enemies) {
            if (!e) continue;
            const auto* row = ::Text::EnemyList::instance().row(e->name);
            consider(e, row && lower(row->displayName) == who);
        }
    return best;
}

void LineFraming::apply(Field& field, double nx, double ny) {
    // The layers lie inside the field's zoom: a shift on screen is the zoom's part of it on them.
    const double k = field.xScale > 0 ? field.xScale : 1;
    const double lx = nx / k, ly = ny / k;
    if (lx == layerX_ && ly == layerY_) return;
    for (auto& [name, layer] : field.layers)
        if (layer) layer->x += lx - layerX_, layer->y += ly - layerY_;
    layerX_ = lx;
    layerY_ = ly;
    x = nx;
    y = ny;
}

void LineFraming::reset(Field& field) {
    if (layerX_ != 0 || layerY_ != 0) apply(field, 0, 0);
}

void LineFraming::step(Field& field) {
    // Only a story scene's lines move the view; back on the map it is where the camera put it.
    if (scene.type != SceneKind::Event) return reset(field);
    auto* dialog = scene.HUD ? scene.HUD->Dialog.get() : nullptr;
    if (!dialog || !dialog->isEventLine() || !dialog->frame) return; // between lines the view stays
    const auto box = dialog->frame->contentBounds();
    if (box.empty) return;
    const double w = field.Camera ? 2 * field.Camera->halfWidth : box.xMax + box.xMin, midY = box.yMin / 2;
    Creature* speaker = speakerOf(field, dialog->talker(), w / 2, midY);
    auto at = drawn(speaker);
    if (at.empty) return;
    // A speaker wholly out of sight now is cut to, seen as his line opens; one partly in sight eases in.
    const bool outOfSight = at.xMax <= 0 || at.xMin >= w || at.yMax <= 0 || at.yMin >= box.yMin;
    // Where the speaker would stand without the shift, as the zoom shows it now.
    const double k = field.xScale > 0 ? field.xScale : 1, sx = layerX_ * k, sy = layerY_ * k;
    at.xMin -= sx, at.xMax -= sx, at.yMin -= sy, at.yMax -= sy;
    const auto [tx, ty] = shiftFor(at, {0, 0, w, box.yMin, false});
    if (outOfSight) return apply(field, tx, ty);
    auto ease = [](double now, double to) { return std::abs(to - now) < 0.5 ? to : now + (to - now) * EASE; };
    apply(field, ease(x, tx), ease(y, ty));
}

nlohmann::json LineFraming::probe() const { return {{"x", x}, {"y", y}}; }

} // namespace Script::Game::Fields
