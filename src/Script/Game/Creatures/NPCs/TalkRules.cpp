/*
 * Looks up what an alias means for a talk: its shopkeeper row, its shop with the lines around it,
 * its place among the mini-game hosts, and the alias that stands in for it. The functions don't
 * call one another and keep no state; each asks the data modules, the text lists or the given
 * World afresh. A failed lookup comes back as false or an empty optional, while aliasInUse falls
 * back to the alias it was given.
 */
#include "Script/Game/Creatures/NPCs/TalkRules.h"

#include "platform/DataModules.h"
#include "Text/MiniGameList.h"
#include "Text/ShopList.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::NPCs::TalkRules {

using json = nlohmann::json;

namespace {
std::optional<json> rowOf(const char* module, const char* table, const std::string& key) {
    if (!platform::data().exists(module)) return std::nullopt;
    auto m = platform::data().get(module);
    if (!m || !m->is_object()) return std::nullopt;
    auto t = m->find(table);
    if (t == m->end() || !t->is_object()) return std::nullopt;
    auto r = t->find(key);
    if (r == t->end() || !r->is_object()) return std::nullopt;
    // Going through text builds a fresh json value that shares nothing with the module's data.
    return json::parse(r->dump());
}
} // namespace

bool isShop(const std::string& alias) { return rowOf("Text.ShopList", "npcs", alias).has_value(); }

std::optional<ShopRow> shopOf(const std::string& alias) {
    // The lines come from the per-language tables, gathered by the shop list;
    // the shopkeeper rows of the data hold none.
    auto found = ::Text::ShopList::instance().getShop(alias);
    if (!found) return std::nullopt;
    ShopRow row;
    row.shop = found->second->toJson();
    row.beforeShop = found->first->beforeShop;
    row.afterShop = found->first->afterShop;
    return row;
}

bool isMiniGameHost(const std::string& alias) { return ::Text::MiniGameList::instance().isExist(alias); }

std::string aliasInUse(const std::string& alias, const Fields::World& world) {
    if (alias == "Djinn-Cheat") {
        const bool golemEnd = world.hasStarted("Golem-End");
        for (auto [quest, speaker] : DJINN_QUESTS) {
            const std::string q = quest;
            // Once Golem-End has started, these two are passed over even while open, and a later
            // quest gets its turn.
            if (golemEnd && (q == "side-quest-5" || q == "side-quest-17")) continue;
            // The first open quest wins: with side-quest-5 finished and 13 and 15 both active, the
            // answer is Djinn-Cheat-Zuhal1.
            if (world.questIn(q, "available") || world.questIn(q, "active")) return speaker;
        }
        return alias;
    }
    if (alias == "Hethie-3" && !world.questIn("side-quest-12", "finished")) return "Hethie-5";
    return alias;
}

} // namespace Script::Game::Creatures::NPCs::TalkRules
