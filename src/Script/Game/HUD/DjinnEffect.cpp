/*
 * Draws finger strokes as groups of brush images on a track group and fades each group out when
 * its touch ends. createTrailCanvas has to run after initialize, since it places the track
 * relative to this group's centre, and until then touch records are ignored. The strokes map holds
 * the group now drawn for each id, and trans marks the ids whose stroke is fading.
 */
#include "Script/Game/HUD/DjinnEffect.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"

namespace Script::Game::HUDParts {

DjinnEffect::DjinnEffect(HUD& root) : root_(root) { name = "DjinnEffect"; }

void DjinnEffect::initialize() {
    x = Screen::width() / 2;
    y = Screen::height() / 2;
    trans.clear();
}

void DjinnEffect::createTrailCanvas(double left, double width, double height) {
    if (track) track->removeSelf();
    track = platform::newGroup(this);
    track->name = "track";
    track->x = left + width / 2 - x;
    track->y = height / 2 - y;
}

void DjinnEffect::trail(const nlohmann::json& event) {
    // The id is keyed by its JSON text, so the number 1 and the string "1" are different strokes.
    if (!track || !event.is_object() || !event.contains("id")) return;
    std::string id = event["id"].dump();
    std::string phase = event.value("phase", "");
    auto it = strokes.find(id);
    if (phase == "began") {
        // A stroke that never ended is removed at once, while a fading one is left to its own
        // completion callback.
        if (it != strokes.end() && !trans.count(id)) it->second->removeSelf();
        trans.erase(id);
        auto g = platform::newGroup(track.get());
        g->name = "stroke";
        strokes[id] = g;
    } else if (phase == "moved") {
        if (it == strokes.end()) return;
        double px = event.value("x", 0.0), py = event.value("y", 0.0);
        auto brush = root_.sheet->newImage(it->second.get(), "brush");
        brush->blendMode = platform::BlendMode::Screen;
        // Turns the touch point into track coordinates. With the canvas centre at 240, a touch at
        // 300 lands at 60.
        brush->x = px - track->x - x;
        brush->y = py - track->y - y;
    } else if (phase == "ended") {
        if (it == strokes.end() || trans.count(id)) return;
        platform::TransitionParams p;
        p.to = {{"alpha", 0}};
        p.time = TRANSITION_TIME;
        // The faded stroke goes, not one begun under the same id meanwhile.
        std::weak_ptr<platform::Group> faded = it->second;
        p.onComplete = [this, id, faded](platform::DisplayObject*) {
            auto g = faded.lock();
            if (g) g->removeSelf();
            if (auto s = strokes.find(id); s != strokes.end() && s->second == g) strokes.erase(s);
            trans.erase(id);
        };
        trans[id] = platform::transitions().to(it->second, p);
    }
}

} // namespace Script::Game::HUDParts
