#pragma once
// The flash that marks a landed hit on its victim: a spark drawn from the
// attacker's spark record, a status-coloured spark when the hit carries a
// status, a dust burst on critical hits, splinters when a breakable is struck.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/DataModules.h"

#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Fields/SparkRecord.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game {
class Creature;
}

namespace Script::Game::Fields {


class SparkManager : public FieldManager, public SparkSide {
public:
    static constexpr const char* kName = "SparkManager";
    static constexpr const char* MODULE = "Text.SparkList";
    // Each reader's row layout; the ally's has as many columns as the default's, but of its own list.
    enum class Layout { Default, Player, Ally, Enemy };
    // The columns a layout's rows carry after the percent.
    static size_t columnsOf(Layout layout);

    explicit SparkManager(World& world);
    ~SparkManager() override;

    void displaySpark(const nlohmann::json& event);
    void displaySpark(const SparkRecord& asked);
    // A status strikes back: the attacker's own reader, on the attacker, with no status.
    void displaySpark(Creature& attacker) override;
    void defaultSpark(Creature& target, const std::string& status);
    void playerSpark(Creature& source, Creature& target, const std::string& status, bool isCritical);
    void allySpark(Creature& source, Creature& target, const std::string& status);
    // Enemies and enemy casts read their rows the same way.
    void enemySpark(const std::string& sourceName, Creature& target, const std::string& status, bool isCritical,
                    std::optional<double> rotation);
    void breakableSpark(Creature& target);
    void showSpark(Creature& target, const std::string& effect, const std::string& sequence,
                   std::optional<double> rotation = std::nullopt, double scale = 1);
    void showCritSpark(Creature& target, const std::string& effect, const std::string& sequence,
                       std::optional<double> rotation = std::nullopt, double scale = 1.5);

    using Rows = std::vector<std::vector<nlohmann::json>>;
    // The rows of an entry for a reader: the source's own "normal" list, else
    // the default entry's rows in that reader's layout. Malformed rows are left
    // out. Read once per entry and layout: every hit asks.
    const Rows& rowsFor(const std::string& key, Layout layout) const;
    std::optional<std::string> statusSequence(const std::string& key, const std::string& status) const;

    // What the last request showed, as "effect/sequence" (tests).
    std::vector<std::string> lastShown() const {
        return {shown_.begin(), shown_.begin() + static_cast<std::ptrdiff_t>(shownCount_)};
    }

private:
    // A hit's spark, by the attacker's side; sourceType and sourceName stand in for an attacker gone.
    void spark(Creature* target, Creature* source, const std::string& status, bool isCritical,
               std::optional<double> rotation, const std::string& sourceType, const std::string& sourceName);
    const nlohmann::ordered_json& table() const;
    const std::vector<nlohmann::json>* roll(const Rows& rows) const;
    Rows readRows(const std::string& key, Layout layout) const;
    void noteShown(const std::string& effect, const std::string& sequence);
    mutable platform::DataCache<Rows> rows_[4]; // by layout
    // The names the last request showed, written into the room of the ones before: a blow shows dozens.
    std::vector<std::string> shown_;
    size_t shownCount_ = 0;
    World& world_;
    int listener_ = 0;
};

} // namespace Script::Game::Fields
