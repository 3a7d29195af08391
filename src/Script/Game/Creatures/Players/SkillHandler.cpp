#include "Script/Game/Creatures/Players/SkillHandler.h"

#include "platform/Log.h"
#include "Text/NewGameState.h"

namespace Script::Game::Creatures::Players {

SkillHandler::SkillHandler(Player&) {
    const auto& ngs = Text::NewGameState::get();
    std::string mode = Text::NewGameState::text("gameMode", "menu");
    if (auto s = ngs.find("skills"); s != ngs.end() && s->is_object())
        if (auto m = s->find(mode); m != s->end() && m->is_object()) skills = *m;
}

int SkillHandler::getLevel(const std::string& name) const {
    auto it = skills.find(name);
    return it != skills.end() && it->is_number_integer() ? it->get<int>() : 0;
}

void SkillHandler::load(const ojson& record) {
    auto it = record.find("skills");
    if (it == record.end()) {
        platform::log().warning("Player record: \"skills\" is missing; the present skills are kept");
        return;
    }
    if (!it->is_object()) {
        platform::log().warning("Player record: \"skills\" is not a record; the present skills are kept");
        return;
    }
    skills = *it;
}

} // namespace Script::Game::Creatures::Players
