// The states the story's scenes play on the people they cast: each is on the
// kind's sheets, its own or its sheet of scene poses, so no scene leaves an NPC
// in its default sequence where it should cower, sit or point.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "GameSources.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

using Script::Game::Creatures::SpriteDescriptor;
namespace fs = std::filesystem;

namespace {

using Kinds = std::map<std::string, std::set<std::string>>; // a variable -> the kinds cast into it

const std::string kKinds = R"re("([A-Za-z0-9_-]+)"(?:\s*:\s*"([A-Za-z0-9_-]+)")?)re";
// getNPC("jafar", cast(...)) and getNPC(later ? "manasseh" : "goltas", cast(...)).
const std::regex kCast(R"re(getNPC\((?:[^,()"]*\?\s*)?)re" + kKinds + R"re(\s*,)re");
const std::regex kHelper(R"re(Creature\*\s+([A-Za-z_]\w*)\s*\([^)]*\)\s*(?:const\s*)?\{)re");
const std::regex kInclude(R"re(#include "([^"]+)")re");
// startAnimation(c, "afraid"), the scenes' short forms of it, and turnLoop(c, "left", "walk").
const std::regex kPlay(R"re(\b(?:startAnimation|loops?|shows|once|turnLoop|sobbing)\(\s*([A-Za-z_][\w.]*)\s*,\s*(?:"[a-z]+"\s*,\s*)?"([A-Za-z0-9_-]+)")re");

void addKinds(std::set<std::string>& to, const std::smatch& m, size_t first) {
    for (size_t i = first; i < m.size(); ++i)
        if (m[i].matched) to.insert(m[i]);
}

// The body of the function whose opening brace ends at `from`.
std::string bodyFrom(const std::string& s, size_t from) {
    int depth = 1;
    size_t i = from;
    for (; i < s.size() && depth > 0; ++i) depth += s[i] == '{' ? 1 : s[i] == '}' ? -1 : 0;
    return s.substr(from, i - from);
}

// Who each variable of `code` holds: cast into it straight, or by a helper of `helpersFrom` that casts.
void castsOf(const std::string& code, const std::string& helpersFrom, Kinds& into) {
    for (std::sregex_iterator m(code.begin(), code.end(), kCast), end; m != end; ++m) {
        const size_t at = static_cast<size_t>(m->position(0));
        static const std::regex assigned(R"re(([A-Za-z_][\w.]*)\s*=\s*$)re");
        const std::string before = code.substr(at >= 80 ? at - 80 : 0, at >= 80 ? 80 : at);
        std::smatch v;
        if (std::regex_search(before, v, assigned)) addKinds(into[v[1]], *m, 1);
    }
    for (std::sregex_iterator h(helpersFrom.begin(), helpersFrom.end(), kHelper), end; h != end; ++h) {
        const std::string body = bodyFrom(helpersFrom, static_cast<size_t>(h->position(0) + h->length(0)));
        std::smatch c;
        if (!std::regex_search(body, c, kCast)) continue;
        const std::regex call(R"re(([A-Za-z_][\w.]*)\s*=\s*)re" + (*h)[1].str() + R"re(\()re");
        for (std::sregex_iterator u(code.begin(), code.end(), call), uend; u != uend; ++u) addKinds(into[(*u)[1]], c, 1);
    }
}

std::set<std::string> sequencesOf(const std::string& module) {
    std::set<std::string> out;
    if (!platform::data().exists(module)) return out;
    for (auto& s : SpriteDescriptor::load(module)->getSequenceData()) out.insert(s.name);
    return out;
}

fs::path npcRoot() { return fs::path(MIRAGE_DATA_DIR) / "Image" / "NPC"; }

TEST(NPCScenePoses, EveryStateAStoryEventPlaysOnAnNPCIsOnItsSheets) {
    platform::log().clear();
    std::map<std::string, std::string> sources; // file name -> text
    data_tests::forEachGameSource([&](const fs::path& p, const std::string& s) { sources[p.filename().string()] = s; });
    size_t checked = 0;
    std::set<std::string> kindsPlayed;
    for (const auto& [file, code] : sources) {
        Kinds held;
        castsOf(code, code, held);
        // A scene's own header casts for it too (the siege's jameelAt, the expert's hunter).
        for (std::sregex_iterator i(code.begin(), code.end(), kInclude), end; i != end; ++i) {
            auto header = sources.find(fs::path((*i)[1].str()).filename().string());
            if (header == sources.end() || header->first == file) continue;
            castsOf(header->second, header->second, held);
            castsOf(code, header->second, held);
        }
        for (std::sregex_iterator m(code.begin(), code.end(), kPlay), end; m != end; ++m) {
            auto who = held.find((*m)[1]);
            if (who == held.end()) continue;
            for (const auto& kind : who->second) {
                if (!fs::exists(npcRoot() / kind / "sprite.json")) continue; // parted townsfolk turn, they do not pose
                const std::string state = (*m)[2];
                auto names = sequencesOf("Image.NPC." + kind + ".sprite");
                names.merge(sequencesOf("Image.NPC." + kind + ".poses"));
                EXPECT_TRUE(names.count(state)) << file << " plays \"" << state << "\" on " << kind
                                                << ": add it to data/Image/NPC/" << kind << "/poses.json";
                ++checked;
                kindsPlayed.insert(kind);
            }
        }
    }
    // The walk found the scenes' casts (jafar, lila, dunia, the siege's jameel ...).
    EXPECT_GT(checked, 300u);
    for (const char* kind : {"achmed", "jameel", "lila", "dunia-city", "guru", "sanaz"}) EXPECT_TRUE(kindsPlayed.count(kind)) << kind;
    for (const auto& l : platform::log().lines()) EXPECT_LT(l.level, platform::LogLevel::Warning) << l.message;
}

// A pose is drawn only in place of a state the kind's own sheet lacks: a name on both
// would never show, and its frames would be made for nothing.
TEST(NPCScenePoses, APoseSheetHoldsOnlyStatesItsOwnSheetLacks) {
    size_t sheets = 0;
    for (auto& d : fs::directory_iterator(npcRoot())) {
        if (!fs::exists(d.path() / "poses.json")) continue;
        const std::string kind = d.path().filename().string();
        SCOPED_TRACE(kind);
        ASSERT_TRUE(fs::exists(d.path() / "sprite.json")) << "poses without a sheet to wear them on";
        const auto own = sequencesOf("Image.NPC." + kind + ".sprite");
        const auto poses = sequencesOf("Image.NPC." + kind + ".poses");
        EXPECT_FALSE(poses.empty());
        for (const auto& p : poses) EXPECT_FALSE(own.count(p)) << p;
        ++sheets;
    }
    EXPECT_GE(sheets, 18u);
}

} // namespace
