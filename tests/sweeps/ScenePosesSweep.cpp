// The states the story's scenes play on the people and foes they cast: each is on
// the kind's sheets, its own or its sheet of scene poses, so no scene leaves one
// in its default sequence where it should cower, sit or point.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <set>

#include "data/GameSources.h"
#include "data/ScenePlays.h"
#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

using Script::Game::Creatures::SpriteDescriptor;
namespace fs = std::filesystem;

namespace {

// A variable (its last name part: "bridge.balir" is "balir", "rebels[i]" is "rebels") -> the
// sheets of the people cast into it ("Image.NPC.jafar", "Image.Enemy.mayor").
using Kinds = std::map<std::string, std::set<std::string>>;

const std::string kKinds = R"re("([A-Za-z0-9_-]+)"(?:\s*:\s*"([A-Za-z0-9_-]+)")?)re";
const std::string kName = R"re([A-Za-z_][\w.]*(?:\[[^\]]*\])?)re";
// getNPC("jafar", cast(...)), getNPC(later ? "manasseh" : "goltas", cast(...)), addEnemy("1", "mayor", ...).
const std::regex kCast(R"re(getNPC\((?:[^,()"]*\?\s*)?)re" + kKinds + R"re(\s*,)re");
const std::regex kEnemy(R"re(addEnemy\(\s*"[^"]*"\s*,\s*"([A-Za-z0-9_-]+)")re");
const std::regex kHelper(R"re(Creature\*\s+([A-Za-z_]\w*)\s*\(([^)]*)\)\s*(?:const\s*)?\{)re");
const std::regex kInclude(R"re(#include "([^"]+)")re");
const std::regex kEach(R"re(for\s*\(\s*(?:const\s+)?(?:auto|Creature|NPC|Enemy)\s*[*&]*\s*(\w+)\s*:\s*(\{[^}]*\}|)re" + kName +
                       R"re()\s*\))re");
const std::regex kAlias("(" + kName + R"re()\s*=\s*()re" + kName + R"re()\s*;)re");
// startAnimation(c, "afraid"), the scenes' short forms of it, and turnLoop(c, "left", "walk"): the
// variable played on; the state is the argument after it.
const std::regex kPlay(R"re(\b(startAnimation|loops?|shows|once|turnLoop|sobbing)\(\s*()re" + kName + R"re()\s*,)re");
// A scene's walk or run plays "walk".
const std::regex kWalk(R"re(\b(?:walkTo|runTo)\(\s*()re" + kName + R"re()\s*,)re");

std::string keyOf(std::string name) {
    if (auto b = name.find('['); b != std::string::npos) name.erase(b);
    if (auto d = name.rfind('.'); d != std::string::npos) name.erase(0, d + 1);
    return name;
}

std::string npcSheet(const std::string& kind) { return "Image.NPC." + kind; }
std::string enemySheet(const std::string& kind) {
    std::string module = Script::Game::Creatures::Enemy::getData(kind).sheet; // "Image.Enemy.<drawn kind>.sprite"
    return module.substr(0, module.rfind('.'));
}

// The variable a cast at `at` goes into: "x = getNPC(", "rebels[i] = getNPC(", "rebels.push_back(getNPC(".
std::string heldBy(const std::string& code, size_t at) {
    static const std::regex assigned("(" + kName + R"re()\s*=\s*$)re");
    static const std::regex pushed("(" + kName + R"re()\.push_back\(\s*$)re");
    const std::string before = code.substr(at >= 80 ? at - 80 : 0, at >= 80 ? 80 : at);
    std::smatch v;
    if (std::regex_search(before, v, assigned) || std::regex_search(before, v, pushed)) return keyOf(v[1]);
    return "";
}

// The body of the function whose opening brace ends at `from`.
std::string bodyFrom(const std::string& s, size_t from) {
    int depth = 1;
    size_t i = from;
    for (; i < s.size() && depth > 0; ++i) depth += s[i] == '{' ? 1 : s[i] == '}' ? -1 : 0;
    return s.substr(from, i - from);
}

// Who each variable of `code` holds: cast into it straight, by a helper of `helpersFrom` that
// casts (jameelAt(x, y), npc("raees", ...)), or handed on from another variable.
void castsOf(const std::string& code, const std::string& helpersFrom, Kinds& into) {
    for (std::sregex_iterator m(code.begin(), code.end(), kCast), end; m != end; ++m)
        if (auto v = heldBy(code, static_cast<size_t>(m->position(0))); !v.empty())
            for (size_t i = 1; i < m->size(); ++i)
                if ((*m)[i].matched) into[v].insert(npcSheet((*m)[i]));
    for (std::sregex_iterator m(code.begin(), code.end(), kEnemy), end; m != end; ++m)
        if (auto v = heldBy(code, static_cast<size_t>(m->position(0))); !v.empty()) into[v].insert(enemySheet((*m)[1]));
    for (std::sregex_iterator h(helpersFrom.begin(), helpersFrom.end(), kHelper), end; h != end; ++h) {
        const std::string body = bodyFrom(helpersFrom, static_cast<size_t>(h->position(0) + h->length(0)));
        const std::string helper = (*h)[1];
        std::smatch c, p;
        static const std::regex kindParameter(R"re(^\s*const std::string&\s*(\w+))re");
        const std::string params = (*h)[2];
        if (std::regex_search(params, p, kindParameter) && body.find("getNPC(" + p[1].str()) != std::string::npos) {
            const std::regex call("(" + kName + R"re()\s*=\s*)re" + helper + R"re(\(\s*"([A-Za-z0-9_-]+)")re");
            for (std::sregex_iterator u(code.begin(), code.end(), call), uend; u != uend; ++u) into[keyOf((*u)[1])].insert(npcSheet((*u)[2]));
        } else if (std::regex_search(body, c, kCast)) {
            const std::regex call("(" + kName + R"re()\s*=\s*)re" + helper + R"re(\()re");
            for (std::sregex_iterator u(code.begin(), code.end(), call), uend; u != uend; ++u)
                for (size_t i = 1; i < c.size(); ++i)
                    if (c[i].matched) into[keyOf((*u)[1])].insert(npcSheet(c[i]));
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (std::sregex_iterator a(code.begin(), code.end(), kAlias), end; a != end; ++a)
            if (auto from = into.find(keyOf((*a)[2])); from != into.end() && keyOf((*a)[1]) != from->first) {
                const auto kinds = from->second;
                into[keyOf((*a)[1])].insert(kinds.begin(), kinds.end());
            }
        // A loop's variable holds whom its list holds: for (Creature* r : rebels), for (auto* g : {guard1, guard2}).
        for (std::sregex_iterator a(code.begin(), code.end(), kEach), end; a != end; ++a) {
            std::string list = (*a)[2];
            if (!list.empty() && list.front() == '{') list = list.substr(1, list.size() - 2);
            for (auto& held : data_tests::scene_plays::splitTop(list, ','))
                if (auto from = into.find(keyOf(held)); from != into.end() && keyOf((*a)[1]) != from->first) {
                    const auto kinds = from->second;
                    into[keyOf((*a)[1])].insert(kinds.begin(), kinds.end());
                }
        }
    }
}

std::set<std::string> sequencesOf(const std::string& module) {
    std::set<std::string> out;
    if (!platform::data().exists(module)) return out;
    for (auto& s : SpriteDescriptor::load(module)->getSequenceData()) out.insert(s.name);
    return out;
}

// The states a kind's own sheet has: its sprite's, or for a person built from parts the part atlas's.
std::set<std::string> ownStates(const std::string& sheet) {
    auto names = sequencesOf(sheet + ".sprite");
    const std::string npc = "Image.NPC.";
    if (names.empty() && sheet.rfind(npc, 0) == 0) {
        auto list = platform::data().get("Image.NPC.Parts.NPCList");
        const std::string kind = sheet.substr(npc.size());
        if (list && list->is_object() && list->contains(kind) && (*list)[kind].is_object())
            names = sequencesOf((*list)[kind].value("sheet", ""));
    }
    return names;
}

// The states a kind can show: its own sheet's, then its sheet of scene poses.
std::set<std::string> sheetStates(const std::string& sheet) {
    auto names = ownStates(sheet);
    if (!names.empty()) names.merge(sequencesOf(sheet + ".poses"));
    return names;
}

TEST(ScenePoses, EveryStateAStoryEventPlaysOnAPersonOrFoeIsOnItsSheets) {
    platform::log().clear();
    std::map<std::string, std::string> sources; // file name -> text
    std::set<std::string> shared;               // headers and the event base: their helpers serve every scene
    data_tests::forEachGameSource([&](const fs::path& p, const std::string& s) {
        sources[p.filename().string()] = s;
        if (p.extension() == ".h" || p.parent_path().filename() != "Events") shared.insert(p.filename().string());
    });
    std::vector<std::string> names;
    std::map<std::string, size_t> indexOf;
    std::vector<data_tests::SceneText> texts;
    for (const auto& [file, code] : sources) {
        indexOf[file] = names.size();
        names.push_back(file);
        texts.push_back(data_tests::readSceneText(code, shared.count(file) > 0));
    }
    // A unit is a file with the headers it includes: who each of its variables holds.
    std::vector<Kinds> held(names.size());
    std::vector<std::vector<size_t>> units(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& code = sources[names[i]];
        castsOf(code, code, held[i]);
        units[i].push_back(i);
        // A scene's own header casts for it too (the siege's jameelAt, the expert's hunter).
        for (std::sregex_iterator inc(code.begin(), code.end(), kInclude), end; inc != end; ++inc) {
            auto header = sources.find(fs::path((*inc)[1].str()).filename().string());
            if (header == sources.end() || header->first == names[i]) continue;
            castsOf(header->second, header->second, held[i]);
            castsOf(code, header->second, held[i]);
            units[i].push_back(indexOf[header->first]);
        }
    }
    auto kindsOf = [&](size_t unit, const std::string& variable) {
        std::set<std::string> kinds;
        std::smatch cast;
        if (std::regex_search(variable, cast, kCast))
            for (size_t i = 1; i < cast.size(); ++i)
                if (cast[i].matched) kinds.insert(npcSheet(cast[i]));
        if (auto who = held[unit].find(keyOf(variable)); who != held[unit].end()) kinds.insert(who->second.begin(), who->second.end());
        return kinds;
    };
    const data_tests::ScenePlayReader reader(texts, [&](size_t u) { return units[u]; }, kindsOf);
    std::vector<data_tests::ScenePlayReader::Play> plays;
    std::vector<std::string> unread;
    for (size_t unit = 0; unit < names.size(); ++unit)
        for (size_t text : units[unit]) {
            const std::string& c = *texts[text].code;
            for (std::sregex_iterator m(c.begin(), c.end(), kPlay), end; m != end; ++m) {
                const size_t at = static_cast<size_t>(m->position(0));
                const auto args = data_tests::scene_plays::splitTop(
                    data_tests::scene_plays::inside(c, at + static_cast<size_t>((*m)[1].length())), ',');
                const size_t state = (*m)[1] == "turnLoop" ? 2 : 1; // turnLoop(c, heading, state)
                if (state < args.size()) reader.read(unit, text, at, (*m)[2], args[state], plays, unread);
            }
            for (std::sregex_iterator m(c.begin(), c.end(), kWalk), end; m != end; ++m)
                reader.read(unit, text, static_cast<size_t>(m->position(0)), (*m)[1], "\"walk\"", plays, unread);
        }
    size_t checked = 0;
    std::set<std::string> kindsPlayed, failed;
    for (const auto& play : plays)
        for (const auto& sheet : play.kinds) {
            auto states = sheetStates(sheet);
            if (states.empty()) continue; // a kind drawn by a stand-in is the casts test's to find
            ++checked;
            kindsPlayed.insert(sheet);
            if (!states.count(play.state)) failed.insert(names[play.text] + " plays \"" + play.state + "\" on " + sheet);
        }
    for (const auto& f : failed) ADD_FAILURE() << f << ": add it to its poses.json";
    // The reading follows the shapes the scenes write: a literal joined to a helper's parameter
    // (Jameel's daydream), a loop over literals (Balir's pacing), a state handed through two helpers
    // (Lila's slide), a default left out (the inn-keeper's lines), a helper of the event base
    // called from a scene (the artefact that breaks) and a loop over the foes cast (the sleeping wolves).
    const std::pair<const char*, const char*> followed[] = {
        {"Image.NPC.jameel", "daydream-side"}, {"Image.NPC.balir", "swag"},       {"Image.NPC.lila", "walk-uplefthoody"},
        {"Image.NPC.masha", "walk-downleft"},  {"Image.NPC.munnah", "cry"},       {"Image.NPC.artifact", "arxa-broken"},
        {"Image.Enemy.wolf", "sleep"}};
    for (const auto& [sheet, state] : followed) {
        const std::string kind = sheet, played = state; // clang lets no lambda take a structured binding
        EXPECT_TRUE(std::any_of(plays.begin(), plays.end(), [&](const auto& p) { return p.kinds.count(kind) && p.state == played; }))
            << played << " on " << kind;
    }
    // What the reading cannot follow, said rather than hidden.
    for (const auto& u : std::set<std::string>(unread.begin(), unread.end())) std::cout << "unread: " << u << "\n";
    // The walk found the scenes' casts (jafar, lila, dunia, the siege's jameel ...).
    EXPECT_GT(checked, 300u);
    for (const char* kind : {"NPC.achmed", "NPC.jameel", "NPC.lila", "NPC.dunia-city", "NPC.guru", "NPC.balir-sword",
                             "NPC.rebel-army", "Enemy.mayor", "Enemy.mysteryman"})
        EXPECT_TRUE(kindsPlayed.count(std::string("Image.") + kind)) << kind;
    for (const auto& l : platform::log().lines()) EXPECT_LT(l.level, platform::LogLevel::Warning) << l.message;
}

// A pose is drawn only in place of a state the kind's own sheet lacks: a name on both
// would never show, and its frames would be made for nothing. A pose plays on its own
// clock, so each has frames and a pace a player can follow.
TEST(ScenePoses, APoseSheetHoldsOnlyStatesItsOwnSheetLacksEachWithItsOwnPace) {
    size_t sheets = 0;
    for (const char* folder : {"NPC", "Enemy"})
        for (auto& d : fs::directory_iterator(fs::path(MIRAGE_DATA_DIR) / "Image" / folder)) {
            if (!fs::exists(d.path() / "poses.json")) continue;
            const std::string sheet = std::string("Image.") + folder + "." + d.path().filename().string();
            SCOPED_TRACE(sheet);
            const auto own = ownStates(sheet);
            ASSERT_FALSE(own.empty()) << "poses without a sheet to wear them on";
            const auto poses = sequencesOf(sheet + ".poses");
            EXPECT_FALSE(poses.empty());
            for (const auto& p : poses) EXPECT_FALSE(own.count(p)) << p;
            for (const auto& q : SpriteDescriptor::load(sheet + ".poses")->getSequenceData()) {
                ASSERT_FALSE(q.frames.empty()) << q.name;
                const double entry = q.time / static_cast<double>(q.frames.size());
                if (q.frames.size() > 1) {
                    EXPECT_TRUE(entry >= 50 && entry <= 500) << q.name << ": " << entry << " ms an entry";
                }
                EXPECT_TRUE(q.loopCount == 0 || q.loopCount == 1) << q.name;
            }
            ++sheets;
        }
    EXPECT_GE(sheets, 18u);
}

} // namespace
