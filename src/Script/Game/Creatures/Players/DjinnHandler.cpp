#include "Script/Game/Creatures/Players/DjinnHandler.h"

#include "platform/Log.h"
#include "Text/NewGameState.h"

namespace Script::Game::Creatures::Players {

DjinnHandler::DjinnHandler(Player&) {
    const auto& ngs = Text::NewGameState::get();
    std::string mode = Text::NewGameState::text("gameMode", "menu");
    if (auto d = ngs.find("djinns"); d != ngs.end() && d->is_object())
        if (auto m = d->find(mode); m != d->end() && m->is_object()) djinns = *m;
}

bool DjinnHandler::isAvailable(const std::string& name) const {
    auto it = djinns.find(name);
    if (it == djinns.end()) return false;
    // A djinn is owned unless its entry says it is still locked.
    return !(it->is_string() && it->get<std::string>() == "locked");
}

void DjinnHandler::save(ojson& record) const {
    record["stolenDjinns"] = stolenDjinns;
    record["activeDjinns"] = activeDjinns;
    record["djinns"] = djinns;
    record["djinnStats"] = djinnStats;
}

void DjinnHandler::load(const ojson& record) {
    auto take = [&](const char* key, ojson& into, bool isList) {
        auto it = record.find(key);
        if (it == record.end()) {
            platform::log().warning("Player record: \"" + std::string(key) + "\" is missing; the present roster is kept");
            return;
        }
        if (isList ? !it->is_array() : !it->is_object()) {
            platform::log().warning("Player record: \"" + std::string(key) + "\" has the wrong shape; the present roster is kept");
            return;
        }
        into = *it;
    };
    take("stolenDjinns", stolenDjinns, true);
    take("activeDjinns", activeDjinns, true);
    take("djinns", djinns, false);
    take("djinnStats", djinnStats, false);
}

} // namespace Script::Game::Creatures::Players
