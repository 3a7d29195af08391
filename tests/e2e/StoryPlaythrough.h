// The story played from New Game chain by chain (tests/e2e/Playthrough.txt): the
// fixture that runs a chain from the title, and the table of each chain's checks,
// whose functions live beside the scenarios of their part of the story.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "CreditRoll.h"
#include "MirageRun.h"
#include "StoryLog.h"
#include "Playthrough.h"
#include "PlayerSight.h"
#include "StorySlots.h"
#include "StoryWatch.h"
#include "Wayfinding.h"
#include "Text/MissingTextMarkers.h"

namespace e2e {

using Json = nlohmann::json;

// Content points of the controls on the default screen.
inline constexpr const char* kNewGame = "tap 448 190"; // the first row in each language
inline constexpr const char* kYes = "tap 329 182";
inline constexpr double kStickX = 69, kStickY = 261;
inline constexpr const char* kAttack = "tap 525 277";
// How much later than without a name entry the scenes after it come.
inline constexpr long kNameShift = 31;

class TutorialChain : public Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    }
    std::ostringstream in;
    void at(long frame, const std::string& what) { in << frame << " " << what << "\n"; }
    // The stick pushed from its centre by (dx, dy) until frame `until`.
    void stick(long from, long until, double dx, double dy) {
        at(from, "touch-began " + num(kStickX) + " " + num(kStickY));
        at(from + 5, "touch-moved " + num(kStickX + dx) + " " + num(kStickY + dy));
        at(until, "touch-ended " + num(kStickX + dx) + " " + num(kStickY + dy));
    }
    // The stick turned to another heading without letting go.
    void turn(long frame, double dx, double dy) {
        at(frame, "touch-moved " + num(kStickX + dx) + " " + num(kStickY + dy));
    }
    void attacks(long from, long until, const std::string& how = kAttack) {
        for (long f = from; f <= until; f += 20) at(f, how);
    }
    void drag(long frame, const std::vector<std::pair<double, double>>& points) {
        at(frame, "touch-began " + num(points.front().first) + " " + num(points.front().second));
        for (size_t i = 1; i < points.size(); ++i)
            at(frame + 2 * static_cast<long>(i), "touch-moved " + num(points[i].first) + " " + num(points[i].second));
        at(frame + 2 * static_cast<long>(points.size()), "touch-ended " + num(points.back().first) + " " + num(points.back().second));
    }
    static std::string num(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
    static constexpr long kFirstBlow = 2700;
    static constexpr long kArrival = 10500, kClaim = 11489;
    // Display nodes of the blows' effects still drawn.
    static int blowEffectsShown(const Json& d) {
        int n = 0;
        findNode(d["display"], [&](const Json& node) {
            const std::string name = node.value("name", "");
            if (name.rfind("slash/", 0) == 0 && node.value("visible", false)) ++n;
            return false;
        });
        return n;
    }
    // Both tasks of the first main quest done, the next main quest taken at its first task.
    static void expectFirstQuestDone(const Json& quests) {
        const auto& first = quests["completed"].contains("1stTutorial") ? quests["completed"]["1stTutorial"]
                                                                         : quests["finished"]["1stTutorial"];
        EXPECT_EQ(first["currentTaskIndex"], 2) << quests.dump();
        EXPECT_EQ(first["taskFinished"], true);
        EXPECT_EQ(quests["active"]["nightjar"]["currentTask"], "nightjar1");
    }
    // Tariq and the three met in it, in the order met, with the book names of the language;
    // the first main quest in the log.
    static void expectFirstMeetings(const Json& dump, const std::string& lang) {
        static const std::map<std::string, std::vector<std::string>> kNames{
            {"0", {"Tariq", "Zared", "Jameel", "Raees"}},
            {"1", {"Tariq", "Zared", "Jameel", "Raees"}},
            {"2", {"\u30bf\u30ea\u30af", "\u30b6\u30ec\u30c9", "\u30b8\u30e3\u30df\u30fc\u30eb", "\u30e9\u30a8\u30b9"}}};
        const auto& book = dump["scene"]["HUD"]["PauseMenu"]["pages"]["Book"]["record"];
        std::vector<std::string> ids, names;
        for (const char* list : {"bookListTown", "bookListChar"})
            for (const auto& e : book[list]) {
                ids.push_back(e["id"]);
                names.push_back(e["displayName"]);
            }
        EXPECT_EQ(ids, (std::vector<std::string>{"tariq", "zared", "jameel", "raees"})) << book.dump();
        EXPECT_EQ(names, kNames.at(lang));
        bool logged = false;
        for (const auto& e : book["bookListLog"]) logged |= e["id"] == "1stTutorial";
        EXPECT_TRUE(logged) << book["bookListLog"].dump();
        for (const char* mark : {"town", "tariq", "character", "raees", "log"}) EXPECT_EQ(book["newIconTracker"][mark], true) << mark;
    }
    static std::vector<std::string> messages(const Json& d) {
        std::vector<std::string> out;
        for (auto& l : d["log"]) out.push_back(l["message"].get<std::string>());
        return out;
    }
    // Lines that tell of a text missing in the language (the dialog box tells of
    // every line it shows empty or with a marker, so the log covers every talk of
    // the run), and texts on the screen that show a marker in place of a text.
    static std::vector<std::string> missingTexts(const Json& d) {
        std::vector<std::string> out;
        for (const auto& m : messages(d))
            for (const char* bad : {"localized nil", "no line", "no name for", "Text.Dialogs: no text", "Dialog: line"})
                if (m.find(bad) != std::string::npos) out.push_back(m);
        findNode(d["display"], [&](const Json& n) {
            if (n.contains("text") && n["text"].is_string()) {
                const std::string t = n["text"];
                for (const char* marker : Text::kMissingTextMarkers)
                    if (t.find(marker) != std::string::npos) out.push_back("on screen: " + t);
                if (t.find("%!s(MISSING)") != std::string::npos) out.push_back("on screen: " + t);
            }
            return false;
        });
        const auto line = unreadableLine(d);
        out.insert(out.end(), line.begin(), line.end());
        return out;
    }
};

// The story playthrough: every chain of tests/e2e/Playthrough.txt played in turn
// from New Game, each from the slot the one before it saved, in each language.
// At a chain's end its state is checked (events in the log as they start and
// end, quests task by task, what the hero holds, the place, the next step); the
// next chain, or a last run, loads its slot from the title's "Continue" and
// checks it again.
class StoryPlaythrough : public TutorialChain {
protected:
    using Dumps = std::map<std::string, Json>;
    struct Checks {
        // Further frames of the chain's run to dump, by name: frame and parts ("" for the whole probe).
        std::vector<std::tuple<std::string, long, std::string>> dumps;
        void (StoryPlaythrough::*atEnd)(const Dumps&, const std::string& lang);
        void (StoryPlaythrough::*afterLoad)(const Json& loaded, const std::string& lang);
    };
    static const std::map<std::string, Checks>& chainChecks();

    // A chain's run, with the build's own settings: every line shown, as a player sees it.
    std::vector<std::string> baseArgs(long frames, const std::string& lang, const std::string& input) const {
        return {"--headless", "--frames", std::to_string(frames), "--set", "isSplashScreen=false",
                "--set", "gameMode=menu", "--set", "lang=" + lang, "--input", input};
    }
    // A chain played with its lines shown is watched as a player sees it: a dump every
    // kSightEvery frames and a picture of its last frame (PlayerSight.h).
    static constexpr long kSightEvery = 30;
    // In the watched language a second's dumps also hold the frame's picture (StoryWatch.h): one
    // language pays the draws, and only in the normal build: the sanitizer build plays the same
    // frames at several times the cost, and its pieces must stay inside their time-out.
    static bool watched(const std::string& lang) { return !kSanitizerBuild && lang == kWatchedLanguage; }
    void watchSight(std::vector<std::string>& args, const PlaythroughChain& chain, const std::string& tag, const std::string& lang) const {
        for (long f = kSightEvery; f < chain.end; f += kSightEvery) {
            const std::string parts = watched(lang) && f % kWatchEvery == 0 ? std::string(kSightParts) + "," + kWatchParts : kSightParts;
            args.insert(args.end(), {"--dump", dumpArg(f, "sight" + std::to_string(f) + tag + ".json", parts)});
        }
        args.insert(args.end(), {"--screenshot", std::to_string(chain.end) + ":" + file("end" + tag + ".png").string()});
    }
    static constexpr const char* kWatchedLanguage = "1";
    // What the watcher finds in the chain, against the places it is known to fail still
    // (tests/e2e/StoryWatchStill.txt): a place mended leaves the list, a new one fails.
    void expectWatched(const PlaythroughChain& chain, const std::string& tag, const Json& end) const {
        StoryWatch watch;
        for (long f = kWatchEvery; f < chain.end; f += kWatchEvery)
            watch.add(f, json("sight" + std::to_string(f) + tag + ".json"), json("sight" + std::to_string(f - kSightEvery) + tag + ".json"));
        watch.finish(end);
        const auto still = stillFailing(chain.name);
        std::vector<std::string> fresh, mended;
        for (const auto& f : watch.faults)
            if (!holds(still, f)) fresh.push_back(f);
        for (const auto& f : still)
            if (!holds(watch.faults, f)) mended.push_back(f);
        // Each a line as the list holds it, to read and to copy.
        auto listed = [&](const std::vector<std::string>& faults) {
            std::string out;
            for (const auto& f : faults) out += chain.name + "\t" + f + "\n";
            return out;
        };
        std::string seen;
        for (const auto& s : watch.seen) seen += "  " + s + "\n";
        EXPECT_TRUE(fresh.empty()) << "what the watcher finds that a player should never see:\n" << listed(fresh) << seen;
        EXPECT_TRUE(mended.empty()) << "mended: take these out of tests/e2e/StoryWatchStill.txt:\n" << listed(mended);
    }
    static std::vector<std::string> stillFailing(const std::string& chain) {
        std::vector<std::string> out;
        std::ifstream in(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/StoryWatchStill.txt");
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            const auto tab = line.find('\t');
            if (tab != std::string::npos && line.substr(0, tab) == chain) out.push_back(line.substr(tab + 1));
        }
        return out;
    }
    // Every watched frame shows what a player must see, and no line stays on the screen for
    // 10 s of taps.
    void expectSight(const PlaythroughChain& chain, const std::string& lang, const std::string& tag, const Json& end) const {
        std::vector<long> taps;
        std::istringstream in(chain.timeline(lang));
        for (std::string line; std::getline(in, line);) {
            std::istringstream w(line);
            long f = 0;
            std::string what;
            if (w >> f >> what && (what == "tap" || what == "touch-ended" || what == "key")) taps.push_back(f);
        }
        UnansweredLines unanswered;
        std::vector<std::string> faults;
        size_t next = 0;
        for (long f = kSightEvery; f < chain.end; f += kSightEvery) {
            const Json d = json("sight" + std::to_string(f) + tag + ".json");
            bool tapped = false;
            while (next < taps.size() && taps[next] <= f) tapped = true, ++next;
            unanswered.add(f, d, tapped);
            for (const auto& fault : sightFaults(d))
                if (faults.size() < 40) faults.push_back("frame " + std::to_string(f) + ": " + fault);
        }
        for (const auto& fault : sightFaults(end)) faults.push_back("the last frame: " + fault);
        // The stand-ins the run's screens showed, looked for every ten seconds of play.
        const Json::json_pointer seen("/render/standInsSeen");
        if (end.contains(seen) && end[seen].value("total", 0) > 0)
            faults.push_back("stand-ins on the screen during the chain for " + end[seen]["pictures"].dump());
        // A line that names a bust the game has no picture of shows a bare box.
        for (const auto& m : messages(end))
            if (m.find("no bust frame") != std::string::npos) faults.push_back(m);
        faults.insert(faults.end(), unanswered.faults.begin(), unanswered.faults.end());
        EXPECT_EQ(faults, std::vector<std::string>{}) << "what a player who taps through the chain cannot see or answer";
    }
    // A chain's slot as an older or later build might leave it, and the words of the one line telling so.
    struct SlotEdit {
        const char* what;
        std::function<void(nlohmann::ordered_json&)> edit;
        const char* told;
    };
    void writeEdited(const nlohmann::ordered_json& slot, const SlotEdit& e, int number) const {
        auto edited = slot;
        e.edit(edited);
        writeFile(docs() / ("saveSlot" + std::to_string(number)), edited.dump());
    }
    static int linesWith(const Json& d, const std::string& words) {
        int n = 0;
        for (const auto& m : messages(d)) n += m.find(words) != std::string::npos;
        return n;
    }
    // The documents the story slot of `chain` holds, in this test's folder.
    void startFromStorySlot(const PlaythroughChain& chain, const std::string& l) const {
        for (const auto& name : storySlotDocuments(chain)) {
            const auto kept = storySlotFolder(chain.name, l) / name;
            ASSERT_TRUE(std::filesystem::exists(kept)) << kept << " is not committed: " << kRewriteSlots << " writes it";
            std::filesystem::copy_file(kept, docs() / name, std::filesystem::copy_options::overwrite_existing);
        }
    }
    // A kept chain left the documents of its story slot (or, while they are rewritten, writes them).
    void expectStorySlot(const PlaythroughChain& chain, const std::string& l) const {
        const auto folder = storySlotFolder(chain.name, l);
        const auto documents = storySlotDocuments(chain);
        if (rewritingStorySlots()) {
            // Only what moved is written again, so the change shows in git as what the story changed.
            std::filesystem::create_directories(folder);
            for (const auto& e : std::filesystem::directory_iterator(folder))
                if (!holds(documents, e.path().filename().string())) std::filesystem::remove(e.path());
            for (const auto& name : documents)
                if (!std::filesystem::exists(folder / name) ||
                    !documentDifferences(Json::parse(slurp(folder / name)), Json::parse(slurp(docs() / name))).empty())
                    std::filesystem::copy_file(docs() / name, folder / name, std::filesystem::copy_options::overwrite_existing);
            return;
        }
        for (const auto& name : documents) {
            SCOPED_TRACE("the story slot's " + name);
            const auto kept = folder / name;
            if (!std::filesystem::exists(kept)) {
                ADD_FAILURE() << kept << " is not committed: " << kRewriteSlots << " writes it";
                continue;
            }
            const auto diff = documentDifferences(Json::parse(slurp(kept)), Json::parse(slurp(docs() / name)));
            std::string listed;
            for (size_t i = 0; i < diff.size() && i < 40; ++i) listed += "  " + diff[i] + "\n";
            if (diff.size() > 40) listed += "  and " + std::to_string(diff.size() - 40) + " more\n";
            EXPECT_TRUE(diff.empty()) << "the chain left another " << name << " than " << kept << ":\n" << listed
                                      << "If the change is meant, rewrite the story slots: " << kRewriteSlots;
        }
    }
    // The chains before `upTo` played in turn in language `l`, each from the slot the one before
    // saved, from the nearest story slot before them.
    void playChains(const std::vector<PlaythroughChain>& chains, size_t upTo, const std::string& l) {
        size_t from = 0;
        for (size_t i = 0; i < upTo; ++i)
            if (chains[i].kept) from = i + 1;
        if (from > 0) startFromStorySlot(chains[from - 1], l);
        for (size_t i = from; i < upTo; ++i) {
            writeFile(file("in.txt"), chains[i].timeline(l));
            auto r = run(baseArgs(chains[i].end + 1, l, file("in.txt").string()));
            ASSERT_EQ(r.exitCode, 0) << r.err;
        }
    }
    static std::string continueTo(int slot) { return continueTimeline(slot); }
    static std::vector<std::pair<std::string, std::string>> eventLog(const Json& d) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : d["scene"]["EventManager"]["eventLog"]) out.emplace_back(e["event"], e["phase"]);
        return out;
    }
    // Each event started and ended in its turn, none left half done.
    static std::vector<std::pair<std::string, std::string>> startedAndEnded(const std::vector<std::string>& events) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : events) {
            out.emplace_back(e, "start");
            out.emplace_back(e, "end");
        }
        return out;
    }
    static bool started(const Json& d, const std::string& event) {
        const auto& s = d["scene"]["EventManager"]["startedEvent"];
        return std::find(s.begin(), s.end(), event) != s.end();
    }
    static std::map<std::string, double> bagOf(const Json& d) {
        std::map<std::string, double> bag;
        for (const auto& i : d["scene"]["ItemManager"]["items"]) bag[i["name"]] = i["num"];
        return bag;
    }
    // The chain's slot as the game wrote it: its last scene recorded, the hero's place.
    void expectSaved(int slot, const std::string& event, const std::string& map) const {
        auto saved = Json::parse(slurp(docs() / ("saveSlot" + std::to_string(slot))));
        EXPECT_EQ(saved["EventManager"]["startedEvent"][event], true);
        EXPECT_EQ(saved["Player"]["lastPosition"]["map"], map);
    }
    template <class List>
    static bool holds(const List& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    }
    static std::vector<std::string> bookChars(const Json& d) {
        std::vector<std::string> ids;
        for (const auto& e : d["scene"]["HUD"]["PauseMenu"]["pages"]["Book"]["record"]["bookListChar"]) ids.push_back(e["id"]);
        return ids;
    }

    // The story's last chain; once its slot has loaded from "Continue", the end as the title shows it.
    static constexpr const char* kTheStorysLastChain = "Outside-The-Palace";
    void expectTheEndOfTheStory(const std::string& l) {
        SCOPED_TRACE("the end of the story on the title");
        const CreditRoll roll(l, true);
        roll.expectTheEnd(docs(), [&](const std::string& timeline, const std::vector<long>& frames) {
            return playDumping(timeline, frames, roll.args(frames.back() + 1), CreditRoll::kParts);
        });
    }

    void tutorialToTariqEnd(const Dumps& d, const std::string& l);
    void tutorialToTariqLoaded(const Json& loaded, const std::string& l);
    void jameelAndDuniaEnd(const Dumps& d, const std::string& l);
    void jameelAndDuniaLoaded(const Json& loaded, const std::string& l);
    void kareemErrandEnd(const Dumps& d, const std::string& l);
    void kareemErrandLoaded(const Json& loaded, const std::string& l);
    void toadMarshEnd(const Dumps& d, const std::string& l);
    void toadMarshLoaded(const Json& loaded, const std::string& l);
    void wantedToKareemEnd(const Dumps& d, const std::string& l);
    void wantedToKareemLoaded(const Json& loaded, const std::string& l);
    void armadilloAndMeetingEnd(const Dumps& d, const std::string& l);
    void armadilloAndMeetingLoaded(const Json& loaded, const std::string& l);
    // Chapter 1's second half (TariqSecondHalfChains.cpp).
    static Json markOf(const Json& d, const std::string& alias) {
        for (const auto& n : d["scene"]["field"]["npcs"])
            if (n["alias"] == alias) return n["questMark"];
        return "not placed";
    }
    void ghostAndMashaEnd(const Dumps& d, const std::string& l);
    void ghostAndMashaLoaded(const Json& loaded, const std::string& l);
    void gorgeAndClueEnd(const Dumps& d, const std::string& l);
    void gorgeAndClueLoaded(const Json& loaded, const std::string& l);
    void lairAndInviteEnd(const Dumps& d, const std::string& l);
    void lairAndInviteLoaded(const Json& loaded, const std::string& l);
    void azaleaAndCampEnd(const Dumps& d, const std::string& l);
    void azaleaAndCampLoaded(const Json& loaded, const std::string& l);
    void quakeTalkEnd(const Dumps& d, const std::string& l);
    void quakeTalkLoaded(const Json& loaded, const std::string& l);
    void quakeCaveEnd(const Dumps& d, const std::string& l);
    void quakeCaveLoaded(const Json& loaded, const std::string& l);
    void mishaClueEnd(const Dumps& d, const std::string& l);
    void mishaClueLoaded(const Json& loaded, const std::string& l);
    // The rest of Tariq: the black market to the mayor (TariqBlackMarketChains.cpp).
    void blackMarketSpringEnd(const Dumps& d, const std::string& l);
    void blackMarketSpringLoaded(const Json& loaded, const std::string& l);
    void auctionAndEggsEnd(const Dumps& d, const std::string& l);
    void auctionAndEggsLoaded(const Json& loaded, const std::string& l);
    void rocsNestEnd(const Dumps& d, const std::string& l);
    void rocsNestLoaded(const Json& loaded, const std::string& l);
    void shamanNightAndMayorEnd(const Dumps& d, const std::string& l);
    void shamanNightAndMayorLoaded(const Json& loaded, const std::string& l);
    void mayorMansionEnd(const Dumps& d, const std::string& l);
    void mayorMansionLoaded(const Json& loaded, const std::string& l);
    // Chapter 1 in Zuhal (ZuhalChains.cpp).
    void zuhalArrivalEnd(const Dumps& d, const std::string& l);
    void zuhalArrivalLoaded(const Json& loaded, const std::string& l);
    void hamidAndInnEnd(const Dumps& d, const std::string& l);
    void hamidAndInnLoaded(const Json& loaded, const std::string& l);
    void wolfDenEnd(const Dumps& d, const std::string& l);
    void wolfDenLoaded(const Json& loaded, const std::string& l);
    void highlandEnd(const Dumps& d, const std::string& l);
    void highlandLoaded(const Json& loaded, const std::string& l);
    void backToTariqEnd(const Dumps& d, const std::string& l);
    void backToTariqLoaded(const Json& loaded, const std::string& l);
    // The scorpion bet, taken in Tariq's square (TariqSecondHalfChains.cpp): the probe's parts
    // its dumps read, and the checks of its play from the first word with Jameel to the world map.
    static constexpr const char* kScorpionBetParts =
        "scene.isGameLoaded,scene.type,scene.field.map,scene.field.section,scene.field.npcs,scene.field.enemies,"
        "scene.field.allies.joined,scene.EventManager,scene.QuestManager,scene.HUD.PopUp,scene.HUD.ClearDungeon,"
        "scene.HUD.RecentTask,log";
    void expectScorpionBet(const Dumps& d);
    void scorpionBetEnd(const Dumps& d, const std::string& l);
    void scorpionBetLoaded(const Json& loaded, const std::string& l);
    // The hunter's caves (ZuhalChains.cpp).
    void dungeonFliesEnd(const Dumps& d, const std::string& l);
    void dungeonFliesLoaded(const Json& loaded, const std::string& l);
    // Ziv stolen and won back (ZuhalChains.cpp).
    void zivStolenEnd(const Dumps& d, const std::string& l);
    void zivStolenLoaded(const Json& loaded, const std::string& l);
    void zivFoundEnd(const Dumps& d, const std::string& l);
    void zivFoundLoaded(const Json& loaded, const std::string& l);
    // The lion's den (ZuhalChains.cpp).
    void aslanDenEnd(const Dumps& d, const std::string& l);
    void aslanDenLoaded(const Json& loaded, const std::string& l);
    // The golem's cave and Zuhal's end (ZuhalChains.cpp).
    void golemEnd(const Dumps& d, const std::string& l);
    void golemLoaded(const Json& loaded, const std::string& l);
    // Chapter 2's opening (NewRababChains.cpp).
    void newRababOpeningEnd(const Dumps& d, const std::string& l);
    void newRababOpeningLoaded(const Json& loaded, const std::string& l);
    void letterToTheCaveEnd(const Dumps& d, const std::string& l);
    void letterToTheCaveLoaded(const Json& loaded, const std::string& l);
    void letterCaveEnd(const Dumps& d, const std::string& l);
    void letterCaveLoaded(const Json& loaded, const std::string& l);
    void letterHomeEnd(const Dumps& d, const std::string& l);
    void letterHomeLoaded(const Json& loaded, const std::string& l);
    void townTalksEnd(const Dumps& d, const std::string& l);
    void townTalksLoaded(const Json& loaded, const std::string& l);
    void lilaTableEnd(const Dumps& d, const std::string& l);
    void lilaTableLoaded(const Json& loaded, const std::string& l);
    void livingDesertEnd(const Dumps& d, const std::string& l);
    void livingDesertLoaded(const Json& loaded, const std::string& l);
    void sandstormCamelEnd(const Dumps& d, const std::string& l);
    void sandstormCamelLoaded(const Json& loaded, const std::string& l);
    // The circus (NewRababChains.cpp).
    void rebelsBriefingEnd(const Dumps& d, const std::string& l);
    void rebelsBriefingLoaded(const Json& loaded, const std::string& l);
    void carnivalByDayEnd(const Dumps& d, const std::string& l);
    void carnivalByDayLoaded(const Json& loaded, const std::string& l);
    void carnivalNightEnd(const Dumps& d, const std::string& l);
    void carnivalNightLoaded(const Json& loaded, const std::string& l);
    void magdaleneEnd(const Dumps& d, const std::string& l);
    void magdaleneLoaded(const Json& loaded, const std::string& l);
    void vultureNestEnd(const Dumps& d, const std::string& l);
    void vultureNestLoaded(const Json& loaded, const std::string& l);
    void circusEndEnd(const Dumps& d, const std::string& l);
    void circusEndLoaded(const Json& loaded, const std::string& l);
    // Hadjara, from the night road to the trial of darkness (HadjaraChains.cpp).
    void nightRoadEnd(const Dumps& d, const std::string& l);
    void nightRoadLoaded(const Json& loaded, const std::string& l);
    void lilaTaskEnd(const Dumps& d, const std::string& l);
    void lilaTaskLoaded(const Json& loaded, const std::string& l);
    void silentRuinsEnd(const Dumps& d, const std::string& l);
    void silentRuinsLoaded(const Json& loaded, const std::string& l);
    void ceremonyEnd(const Dumps& d, const std::string& l);
    void ceremonyLoaded(const Json& loaded, const std::string& l);
    void darkCaveEnd(const Dumps& d, const std::string& l);
    void darkCaveLoaded(const Json& loaded, const std::string& l);
    // Hadjara's last chains, the inventor to the cardinal's fall (HadjaraEndChains.cpp).
    void inventorEnd(const Dumps& d, const std::string& l);
    void inventorLoaded(const Json& loaded, const std::string& l);
    void valleyOfDeathEnd(const Dumps& d, const std::string& l);
    void valleyOfDeathLoaded(const Json& loaded, const std::string& l);
    void templePaymentEnd(const Dumps& d, const std::string& l);
    void templePaymentLoaded(const Json& loaded, const std::string& l);
    void captureAndCardinalEnd(const Dumps& d, const std::string& l);
    void captureAndCardinalLoaded(const Json& loaded, const std::string& l);
    // Chapter 3 and the end (ShammasChains.cpp).
    void hadjaraAgainEnd(const Dumps& d, const std::string& l);
    void hadjaraAgainLoaded(const Json& loaded, const std::string& l);
    void siegeEnd(const Dumps& d, const std::string& l);
    void siegeLoaded(const Json& loaded, const std::string& l);
    void endingEnd(const Dumps& d, const std::string& l);
    void endingLoaded(const Json& loaded, const std::string& l);
    void theThroneEnd(const Dumps& d, const std::string& l);
    void theThroneLoaded(const Json& loaded, const std::string& l);
    void outsideThePalaceEnd(const Dumps& d, const std::string& l);
    void outsideThePalaceLoaded(const Json& loaded, const std::string& l);
};

} // namespace e2e
