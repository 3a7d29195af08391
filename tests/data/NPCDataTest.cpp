// Every NPC kind in data/ has what an NPC is built from, every kind the maps
// place is one of them, the parted townspeople find their parts, the avatar
// has its sequences and offsets, and the character table is whole in three
// languages.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "GameSources.h"
#include "Script/Game/Creatures/CreatureDescriptor.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"
#include "Script/Globals.h"
#include "Setting/PhysicsData.h"
#include "Text/CharacterList.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Script::Game::Creatures::CreatureDescriptor;

// Reads a file straight from disk into JSON that keeps its key order. A file that cannot be read
// fails the test with its path and error, and the caller gets a null value, on which contains()
// answers false.
Json read(const fs::path& p) {
    auto r = platform::readJsonFile(p);
    EXPECT_TRUE(r.value.has_value()) << p << ": " << r.error;
    return r.value ? Json(*r.value) : Json();
}

// The same files are reached in two ways here: by path under this folder, and by dotted module
// name through the data modules, where "Image.NPC.cat.sprite" stands for cat/sprite.json.
fs::path npcRoot() { return fs::path(MIRAGE_DATA_DIR) / "Image" / "NPC"; }

// The folder names are the list of kinds, so a new folder is tested without any change here. Parts
// is left out because it holds the shared list of parted kinds and is no kind itself. The set
// keeps the names sorted, whatever order the file system gives them in.
std::set<std::string> npcKinds() {
    std::set<std::string> out;
    for (auto& d : fs::directory_iterator(npcRoot()))
        if (d.is_directory() && d.path().filename() != "Parts") out.insert(d.path().filename().string());
    return out;
}

// Counts lines of Warning level and above, so errors count too. The log is shared by the whole
// process: a test that expects zero clears it first, or lines from earlier tests would be counted.
size_t warnings() {
    size_t n = 0;
    for (const auto& l : platform::log().lines())
        if (l.level >= platform::LogLevel::Warning) ++n;
    return n;
}

TEST(NPCData, EveryKindHasItsStatsBodiesAndADescriptorWithIdleOrItsParts) {
    platform::log().clear();
    const Json parted = read(npcRoot() / "Parts" / "NPCList.json");
    auto physics = Setting::physicsData(1);
    for (const auto& kind : npcKinds()) {
        SCOPED_TRACE(kind);
        const bool isParted = parted.contains(kind);
        EXPECT_TRUE(platform::data().exists("Image.NPC." + kind + ".stats"));
        auto stats = platform::data().get("Image.NPC." + kind + ".stats");
        // This ends the whole test and not just this kind, so kinds later in the order stay
        // unchecked until the failing one is mended.
        ASSERT_TRUE(stats && stats->contains("otherStats"));
        const bool hasSprite = fs::exists(npcRoot() / kind / "sprite.json");
        if (!hasSprite && !isParted) continue; // a story actor whose art comes later: its stats only
        // Bodies are found by the kind's name with a suffix, as in "inventor-shadow" and
        // "inventor-body". Renaming a kind's folder means renaming its two bodies too.
        EXPECT_TRUE(physics.data.count(kind + "-shadow")) << "no foot body";
        EXPECT_TRUE(physics.data.count(kind + "-body")) << "no talk body";
        // A parted kind is put together from a shared atlas, so no sprite descriptor is asked of
        // it here; its parts are checked in the next test.
        if (isParted) continue;
        auto d = CreatureDescriptor::load("Image.NPC." + kind + ".sprite");
        EXPECT_FALSE(d->missing);
        EXPECT_TRUE(d->hasSequence("idle"));
        // A djinn double is only seen in scenes: it is never hit.
        const bool isDouble = read(npcRoot() / kind / "sprite.json").contains("afterAttack");
        // The boundary must be there exactly when the sprite file has no "afterAttack" key. An
        // ordinary kind without one fails, and so does a double that has one.
        EXPECT_EQ(static_cast<bool>(d->hitBoundary), !isDouble);
        // Sequence entries number frames from 1, so an entry equal to the frame count is still
        // valid: with 40 frames, 40 passes and 41 fails.
        const int frames = static_cast<int>(d->platformFrames(1, 1).size());
        for (const auto& s : d->getSequenceData())
            for (int f : s.frames) EXPECT_LE(f, frames) << s.name;
        EXPECT_FALSE(d->isAttackFrame("idle", 1));
        EXPECT_FALSE(d->isThrowFrame("idle", 1));
    }
    // Loading must also be silent: a descriptor that passes the checks above but logs a warning on
    // the way still fails here.
    EXPECT_EQ(warnings(), 0u);
}

TEST(NPCData, EveryPartedKindFindsEachPartInItsAtlasWithAPositionForItsBodyType) {
    const Json parted = read(npcRoot() / "Parts" / "NPCList.json");
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(parted.empty());
    for (auto& [kind, entry] : parted.items()) {
        SCOPED_TRACE(kind);
        const std::string sheet = entry.value("sheet", "");
        ASSERT_TRUE(platform::data().exists(sheet)) << sheet;
        auto atlas = platform::data().get(sheet);
        auto stats = platform::data().get("Image.NPC." + kind + ".stats");
        ASSERT_TRUE(stats);
        const Json& parts = (*stats)["otherStats"]["parts"];
        const std::string type = parts.value("type", "");
        // Positions are stored by body type first and by part name second. This stops the test
        // before the loop looks up part names under a type that is not there.
        ASSERT_TRUE((*atlas)["relativePosition"].contains(type)) << type;
        for (const char* side : {"front", "back"}) {
            // A kind may have parts on one side only.
            if (!parts.contains(side)) continue;
            for (auto& n : parts[side]) {
                const std::string name = n.get<std::string>();
                // The name "empty" marks a place with no part, so it needs neither a frame nor a
                // position.
                if (name == "empty") continue;
                // A part needs both entries: the frame says what to draw and the position says
                // where it goes on this body type.
                EXPECT_TRUE((*atlas)["frameIndex"].contains(name)) << name;
                EXPECT_TRUE((*atlas)["relativePosition"][type].contains(name)) << name;
            }
        }
        const Json& heads = (*stats)["otherStats"]["heads"];
        EXPECT_TRUE(heads.value("default", "") == "side" || heads.value("default", "") == "face");
    }
}

TEST(NPCData, EveryNPCAMapPlacesIsAKindWeCanDrawAndItsDialogExists) {
    const Json parted = read(npcRoot() / "Parts" / "NPCList.json");
    auto dialogs = platform::data().get("Text.Dialogs");
    // Collects the names an NPC can be talked to by: the ids of the dialog entries, and below them
    // the aliases of the shop table.
    std::set<std::string> ids;
    for (auto& e : (*dialogs)["entries"])
        if (e.contains("id")) ids.insert(e["id"].get<std::string>());
    // A shopkeeper's talk opens his shop, with the shop table's lines.
    auto shops = platform::data().get("Text.ShopList");
    for (auto& [alias, row] : (*shops)["npcs"].items()) ids.insert(alias);
    size_t placed = 0;
    for (const char* folder : {"Battle", "City"}) {
        fs::path root = fs::path(MIRAGE_DATA_DIR) / "Image" / folder;
        if (!fs::exists(root)) continue;
        for (auto& e : fs::recursive_directory_iterator(root)) {
            if (e.path().extension() != ".json") continue;
            // A map file without an "npc" list gives an empty array and is passed over. value()
            // returns a copy, so the loop has its own array after the JSON that was read is gone.
            for (auto& n : read(e.path()).value("npc", Json::array())) {
                // The kind decides the picture and the alias decides the talk. An NPC placed
                // without an alias is looked up in the dialogs under its kind.
                const std::string kind = n.value("name", ""), alias = n.value("alias", kind);
                SCOPED_TRACE(kind + " " + alias);
                ++placed;
                EXPECT_TRUE(parted.contains(kind) || fs::exists(npcRoot() / kind / "sprite.json"));
                // This one alias is let off having a dialog, but its kind must still be one that
                // can be drawn.
                if (alias != "Lizard") {
                    EXPECT_TRUE(ids.count(alias)) << "no dialog script nor shop";
                }
            }
        }
    }
    // Folders that do not exist are skipped above, so without this count the test could pass
    // having looked at no map at all.
    EXPECT_GT(placed, 0u);
}

// The story's scenes cast townsfolk by kind in their code (getNPC("merchant-1", cast(...)),
// getNPC(later ? "manasseh" : "goltas", ...)): each kind is one we can draw, not the stand-in.
TEST(NPCData, EveryNPCAStoryEventCastsIsAKindWeCanDraw) {
    const Json parted = read(npcRoot() / "Parts" / "NPCList.json");
    // Matches a quoted kind as the first argument, followed by a comma, with an optional condition
    // before it and an optional second kind after a colon. getNPC("merchant-1", fills group 1
    // only; getNPC(later ? "manasseh" : "goltas", fills both. The condition may hold no comma,
    // bracket or quote, and a kind passed in a variable is not seen. The raw string needs its own
    // delimiter because the pattern itself contains a bracket followed by a quote.
    const std::regex cast(R"re(getNPC\((?:[^,()"]*\?\s*)?"([A-Za-z0-9_-]+)"(?:\s*:\s*"([A-Za-z0-9_-]+)")?\s*,)re");
    size_t casts = 0;
    data_tests::forEachGameSource([&](const fs::path& file, const std::string& s) {
        // The count goes up once for a call, even when the call names two kinds.
        for (std::sregex_iterator m(s.begin(), s.end(), cast), end; m != end; ++m, ++casts)
            for (size_t i = 1; i < m->size(); ++i) {
                // Group 2 is unmatched when the call has no second kind. Without this check an
                // empty name would be tested as a kind.
                if (!(*m)[i].matched) continue;
                const std::string kind = (*m)[i];
                EXPECT_TRUE(parted.contains(kind) || fs::exists(npcRoot() / kind / "sprite.json")) << kind << " in " << file.filename();
            }
    });
    // Guards the pattern itself: if the way scenes write their casts changes, few or no matches
    // would otherwise pass as success.
    EXPECT_GT(casts, 100u) << "the scenes' casts were not found in the game's sources";
}

TEST(NPCData, TheLizardsRunPushesEveryEntryAndNothingElseMoves) {
    auto lizard = CreatureDescriptor::load("Image.NPC.lizard.sprite");
    // Checks the first and last entries of the run; entry 17, just past the end, must give no
    // move.
    for (int f : {1, 16}) {
        auto m = lizard->getMoveOnSequence("run", f);
        ASSERT_TRUE(m) << f;
        EXPECT_EQ(m->x, 25);
        EXPECT_EQ(m->y, 5);
    }
    EXPECT_FALSE(lizard->getMoveOnSequence("run", 17));
    EXPECT_FALSE(lizard->getMoveOnSequence("idle", 1));
    // A move belongs to the descriptor that defines it and not to the name "run": the cat gets
    // none.
    EXPECT_FALSE(CreatureDescriptor::load("Image.NPC.cat.sprite")->getMoveOnSequence("run", 1));
}

TEST(NPCData, TheAvatarFloatsAtItsOffsetsAndCrawlsHigher) {
    auto a = CreatureDescriptor::load("Image.Avatar.player.sprite");
    ASSERT_FALSE(a->missing);
    EXPECT_EQ(a->platformFrames(1, 1).size(), 40u);
    struct Off {
        const char* seq;
        double x, y;
    };
    // A more negative y draws the avatar higher: crawling at -53 is 13 above idle at -40. The
    // offsets are stored for each sequence, so a new sequence needs its own.
    for (auto o : {Off{"idle", -2, -40}, Off{"sucking", -2, -41}, Off{"burping", -2, -41}, Off{"hide-collision", 0, -40},
                   Off{"show", 0, -41}, Off{"crawl-soul", 11, -53}, Off{"crawl-summon", 11, -53}}) {
        SCOPED_TRACE(o.seq);
        EXPECT_EQ(a->offsetX(o.seq), o.x);
        EXPECT_EQ(a->offsetY(o.seq), o.y);
    }
    EXPECT_EQ(a->getSequence("idle")->frames.size(), 13u);
    EXPECT_FALSE(a->hitBoundary) << "the avatar is never hit";
    auto stats = platform::data().get("Image.Avatar.player.stats");
    EXPECT_EQ((*stats)["otherStats"]["movementSpeed"], 250);
    EXPECT_EQ((*stats)["otherStats"]["position"]["left"]["x"], -10);
    auto physics = Setting::physicsData(1);
    // The avatar's bodies go by "player-avatar", although its sprite and stats are found under
    // "player".
    EXPECT_TRUE(physics.data.count("player-avatar-shadow"));
    EXPECT_TRUE(physics.data.count("player-avatar-body"));
}

TEST(NPCData, TheCharacterTableHasTwentyFiveRowsWhoseTextsExistInEveryLanguage) {
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(lang);
        // The order matters: the language is set first, then the text selectors are reset, and
        // only then is the table read, so that its texts come from this language and not the one
        // before. Clearing the log in each round ties a warning to the language that caused it.
        Script::lang = lang;
        Text::resetTextSelectors();
        platform::log().clear();
        const auto& t = Text::CharacterList::instance();
        EXPECT_EQ(t.rows().size(), 25u);
        for (const auto& [id, r] : t.rows()) {
            SCOPED_TRACE(id);
            EXPECT_EQ(r.name, id);
            // A display name must be present and not empty; the other three texts need only be
            // present.
            EXPECT_TRUE(r.displayName && !r.displayName->empty());
            EXPECT_TRUE(r.fullName && r.defaultDesc && r.birthdate);
        }
        EXPECT_EQ(warnings(), 0u);
        // An age that is not given differs from an age of zero: these two rows have none, while
        // Solomon's is 0. Testing the number alone would mix the two up.
        EXPECT_FALSE(t.row("evil-shaman")->age);
        EXPECT_FALSE(t.row("mysteryman")->age);
        EXPECT_EQ(t.row("solomon")->age, 0);
        EXPECT_EQ(t.row("solomon")->weight, 0);
        EXPECT_EQ(t.row("balir")->heightFeet, 5);
        EXPECT_EQ(t.row("balir")->heightInches, 10);
        EXPECT_DOUBLE_EQ(t.row("balir")->weight, 158.3);
        EXPECT_FALSE(t.row("zared")->birthplace) << "the page shows \"unknown\"";
        // An unknown id gives null, so callers must check the row before using it.
        EXPECT_EQ(t.row("nobody"), nullptr);
    }
    // The language is global and the loop leaves it at "2". It is set to "1" here, with the
    // selectors reset again, so that tests run later in this process do not get the last round's
    // texts.
    Script::lang = "1";
    Text::resetTextSelectors();
}

TEST(NPCData, TheEffectsTheStoryActorsShowHaveTheSequencesTheyPlay) {
    struct Effect {
        const char* name;
        std::vector<std::string> sequences;
    };
    // The sequence names are not always the effect's own: the crying effect plays "hand" and the
    // whistle plays "idle".
    const Effect effects[] = {
        {"alzirr-soul", {"alzirr-soul"}}, {"behran-sit", {"behran-sit"}}, {"circus-fire", {"circus-fire"}},
        {"crying-npc-effect", {"hand"}}, {"dunia-sit", {"dunia-sit"}}, {"jameel-event", {"jameel-event"}},
        {"magdalene-shoo", {"magdalene-shoo"}},
        {"raees-effect", {"raees-summon-top", "raees-summon-bottom1", "raees-summon-bottom2", "raees-hitted"}},
        {"whistle-effect", {"idle"}},
    };
    platform::log().clear();
    for (const auto& e : effects) {
        SCOPED_TRACE(e.name);
        const std::string module = std::string("Image.DisplayEffect.") + e.name + ".sprite";
        ASSERT_TRUE(platform::data().exists(module));
        auto d = Script::Game::Creatures::SpriteDescriptor::load(module);
        ASSERT_TRUE(d);
        const int frames = static_cast<int>(d->platformFrames(1, 1).size());
        EXPECT_GT(frames, 0);
        for (const auto& s : e.sequences) EXPECT_TRUE(d->hasSequence(s)) << s;
        // Goes through the descriptor's own sequences and not just the ones listed above, so one
        // that no row names must also stay between 1 and the frame count.
        for (const auto& s : d->getSequenceData())
            for (int f : s.frames) {
                EXPECT_GE(f, 1) << s.name;
                EXPECT_LE(f, frames) << s.name;
            }
    }
    EXPECT_EQ(warnings(), 0u);
}

// The figures Hadjara's scenes and streets stage play what the scenes ask of them.
TEST(NPCData, TheInventorAndTheSwordmanHaveTheSequencesTheirScenesPlay) {
    const struct {
        const char* kind;
        std::vector<std::string> sequences;
    } figures[] = {
        {"inventor",
         {"idle", "talk", "stand-left", "stand-upleft", "walk-left", "walk-upleft", "idle-downleft", "glass-on",
          "glass-loop", "glass-off"}},
        {"swordman", {"idle", "talk", "walk"}},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.kind);
        auto d = CreatureDescriptor::load(std::string("Image.NPC.") + f.kind + ".sprite");
        ASSERT_FALSE(d->missing);
        for (const auto& s : f.sequences) EXPECT_TRUE(d->hasSequence(s)) << s;
    }
    // Putting his glasses on and off plays once; the rest loop.
    auto inventor = CreatureDescriptor::load("Image.NPC.inventor.sprite");
    // Comparing the two conditions checks both directions: putting on and taking off must have a
    // loop count of 1, and the others, "glass-loop" among them, must not.
    for (const auto& s : inventor->getSequenceData())
        EXPECT_EQ(s.loopCount == 1, s.name == "glass-on" || s.name == "glass-off") << s.name;
}

TEST(NPCData, JameelsDjinnIsASheetOfItsOwnThatPlaysOnce) {
    auto d = Script::Game::Creatures::SpriteDescriptor::load("Image.NPC.jameel.djinn");
    ASSERT_TRUE(d);
    // The sheet has 11 frames and its sequence 26 entries, so frames are used more than once; the
    // two numbers are not meant to agree.
    EXPECT_EQ(d->platformFrames(1, 1).size(), 11u);
    ASSERT_TRUE(d->getSequence("idle"));
    EXPECT_EQ(d->getSequence("idle")->frames.size(), 26u);
    EXPECT_EQ(d->getSequence("idle")->loopCount, 1);
}

// A djinn's release shows its artefact by the djinn's name and breaks it: a
// lamp for every djinn of the table, whose breaking plays once.
TEST(NPCData, TheArtefactHoldsALampAndItsBreakingForEveryDjinn) {
    auto d = CreatureDescriptor::load("Image.NPC.artifact.sprite");
    ASSERT_FALSE(d->missing);
    auto djinns = platform::data().get("Text.DjinnList");
    ASSERT_TRUE(djinns && djinns->is_object());
    // The keys of the djinn table are the sequence names. A djinn added there needs two sequences
    // in the artefact's sprite: one under its key and one with "-broken" added.
    for (const auto& [djinn, row] : djinns->items()) {
        SCOPED_TRACE(djinn);
        EXPECT_TRUE(d->hasSequence(djinn));
        const auto* broken = d->getSequence(djinn + "-broken");
        ASSERT_TRUE(broken);
        EXPECT_EQ(broken->loopCount, 1);
    }
}

} // namespace
