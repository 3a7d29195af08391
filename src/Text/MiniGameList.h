#pragma once
// "Text.MiniGameList": the hosts of the mini-games by NPC alias, each with
// the lines spoken before its game, the question that starts it and the
// lines the game shows during play, as dialog line records. Built once, in
// the language of that moment.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "Text/Localized.h"

namespace Text {

class MiniGameList : public Selector<MiniGameList> {
public:
    MiniGameList();
    // The alias's host record, or null when the alias has no row or the row no game name.
    nlohmann::json* getMiniGame(const std::string& alias);
    nlohmann::json* getMiniGameByName(const std::string& name);
    bool isExist(const std::string& alias) const { return npcs.count(alias) > 0; }

    std::map<std::string, nlohmann::json> npcs;
};

} // namespace Text
