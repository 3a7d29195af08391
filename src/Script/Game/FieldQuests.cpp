// The field's story managers: what quests read of the world, and the event
// and quest managers plugged into the saves and the probe.
#include <ctime>
#include <set>

#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "Text/EnemyList.h"
#include "Text/Localized.h"
#include "Text/NewGameState.h"
#include "Text/Quests.h"
#include "Text/TownList.h"
#include "platform/JsonReader.h"

namespace Script::Game {

namespace {

// Answers what quest tasks ask about the world by reading the field, the shared scene and the text
// tables at the moment of the call, so it keeps no copy that could go stale. Questions that go
// through the player or a manager test for null first and fall back to level 1, clock 0 or "djinn
// not known". It holds the field by reference and must not outlive it; attachStory keeps it in the
// field itself.
struct FieldTaskContext final : QuestSystem::TaskContext {
    explicit FieldTaskContext(Field& f) : field(f) {}
    Field& field;
    // The bag's slots and the quick slots both hold what the player carries;
    // a record shown in both is counted once.
    int countItem(const std::string& item) const override {
        // Records are told apart by address, not by name: two separate stacks of 3 and 2 give 5,
        // while one stack of 3 that also sits in a quick slot gives 3.
        std::set<const Fields::SlotRecord*> seen;
        int n = 0;
        auto add = [&](const Fields::SlotRef& r) {
            if (!r || !seen.insert(r.get()).second) return;
            if (!r->deleted && !r->isSkill && r->name == item && r->num > 0) n += int(r->num);
        };
        if (field.ItemManager)
            for (const auto& r : field.ItemManager->items) add(r);
        if (scene.HUD)
            for (const auto& r : scene.HUD->quickSlots()) add(r);
        return n;
    }
    int playerLevel() const override {
        return field.Player && field.Player->playerStats ? field.Player->playerStats->level() : 1;
    }
    std::string currentMap() const override { return scene.current; }
    std::string words(const std::string& key) const override { return Text::D().words(key); }
    std::string enemyName(const std::string& kind) const override {
        const auto* row = Text::EnemyList::instance().row(kind);
        // A kind without a row is shown by its own id, so a task's text still names something.
        return row ? row->displayName : kind;
    }
    std::string itemName(const std::string& item) const override {
        auto& loc = Text::ItemListLocalized::instance();
        const auto* row = loc.rowOf(item);
        // The type is tested before the read because get<std::string>() throws on a value that is
        // not a string; the item's id stands in then.
        if (row && row->contains("displayName") && (*row)["displayName"].is_string())
            return (*row)["displayName"].get<std::string>();
        return item;
    }
    std::string placeName(const std::string& place) const override { return Text::TownList::instance().taskPlaceName(place); }
    std::string lang() const override { return Text::D().lang; }
    std::string sentence(const std::string& key, const std::vector<std::string>& values) const override {
        return Text::D().longText(key, std::vector<Text::SentenceArg>(values.begin(), values.end()));
    }
    double clockMs() const override { return field.QuestManager ? field.QuestManager->playClockMs() : 0; }
    bool knowsDjinn(const std::string& djinn) const override {
        return field.Player && field.Player->DjinnHandler && field.Player->DjinnHandler->isAvailable(djinn);
    }
};

} // namespace

void Field::attachStory() {
    // The context has to exist before the manager, which is built with a reference to it.
    questContext_ = std::make_unique<FieldTaskContext>(*this);
    QuestManager = std::make_unique<Fields::QuestManager>(*questContext_, this);
    QuestManager->rows.share(Text::Quests::shared());
    const auto& ngs = Text::NewGameState::get();
    const std::string mode = platform::JsonReader(ngs, "Text.NewGameState")["gameMode"].text("menu");
    // Only the list under the current mode is taken, and entries that are not strings are skipped.
    // With mode "menu", {"menu": ["a", 3], "other": ["b"]} adds just "a".
    if (auto qf = ngs.find("questFinished"); qf != ngs.end() && qf->is_object() && qf->contains(mode) && (*qf)[mode].is_array())
        for (auto& id : (*qf)[mode])
            if (id.is_string()) QuestManager->newGameFinished.push_back(id.get<std::string>());
    // The started events are copied out at each call, so the quests get the state of that moment
    // and can go through it while the record changes.
    QuestManager->startedEvents = [this] {
        return std::vector<std::string>(EventManager->startedEvent.begin(), EventManager->startedEvent.end());
    };
    QuestManager->wallClock = [] { return static_cast<double>(std::time(nullptr)); };
    QuestManager->playSound = [this](const std::string& name) { world().playSound(name); };
    EventManager->countInSection = [this](const std::string& section) {
        nlohmann::json q{{"section", section}};
        return EnemyManager->countEnemies(q);
    };
    SaveSlot->setOwner("EventManager", {[this](nlohmann::ordered_json& s) { EventManager->save(s); },
                                        [this](const nlohmann::ordered_json& s) {
                                            EventManager->load(s);
                                            // The quests were loaded first and wait on this record.
                                            QuestManager->goOnFromTheStory();
                                        }});
    SaveSlot->setOwner("QuestManager", {[this](nlohmann::ordered_json& s) { QuestManager->save(s); },
                                        [this](const nlohmann::ordered_json& s) { QuestManager->load(s); }});
    // shared_from_this needs a shared_ptr that already owns the field, so this method cannot run
    // from the constructor. The probes live in the scene and capture a weak pointer: they neither
    // keep the field alive nor touch it once it is gone, and answer with null JSON instead.
    std::weak_ptr<Field> weak = std::static_pointer_cast<Field>(shared_from_this());
    scene.addProbe("EventManager", [weak] {
        auto f = weak.lock();
        return f && f->EventManager ? f->EventManager->probe() : nlohmann::json();
    });
    scene.addProbe("QuestManager", SceneRoot::Probe([weak](const platform::ProbeKeys& keys) {
        auto f = weak.lock();
        return f && f->QuestManager ? f->QuestManager->probe(keys) : nlohmann::json();
    }));
}

} // namespace Script::Game
