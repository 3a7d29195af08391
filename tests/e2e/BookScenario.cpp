// The book of the pause menu, driven through the game in each language: the
// unlock events the story, the fights and the quests send fill it in the
// order met, its notification shows until the book is opened, each menu lists
// its entries sorted by their shown names with new marks until opened, an
// entry's page shows its texts and picture, and a saved slot brings it all
// back on a load from the title.
#include "JournalRun.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;

// What one language shows: the lists in display order and the texts opened.
struct Language {
    std::string lang;
    std::vector<std::string> characters, enemies;
    size_t zaredRow, raeesRow, bossRow;
    std::string town, djinn, log;
    std::string zaredTitle, raeesTitle;
    std::vector<std::string> raeesLines;
    std::string townTitle, djinnTitle;
};

const std::vector<Language> kLanguages{
    {"0",
     {"Jameel", "Raees", "Zared"},
     {"Armadilo", "Bandit", "Induk Armadilo"},
     2, 1, 2,
     "Tariq",
     "Ziv",
     "M-01 Pelarian Malam",
     "Zared, Jiwa Sang Pedang",
     "Raees",
     {"Usia: 51 tahun", "Tanggal Lahir: Tidak diketahui", "Tempat Lahir: Tidak diketahui", "Tinggi: 5' 11''", "Berat: 200.0 lbs"},
     "Tariq",
     "Jin Ziv"},
    {"1",
     {"Jameel", "Raees", "Zared"},
     {"Armadillo", "Armadillo Matriarch", "Bandit"},
     2, 1, 1,
     "Tariq",
     "Ziv",
     "M-01 The Night Escape",
     "Zared, Soul of the Blade",
     "Raees",
     {"Age: 51 years old", "Birthdate: Unknown", "Birthplace: Unknown", "Height: 5' 11''", "Weight: 200.0 lbs"},
     "Tariq",
     "The Djinn Ziv"},
    {"2",
     {"\u30b6\u30ec\u30c9", "\u30b8\u30e3\u30df\u30fc\u30eb", "\u30e9\u30a8\u30b9"},
     {"\u30a2\u30eb\u30de\u30b8\u30ed", "\u30a2\u30eb\u30de\u30b8\u30ed\u306e\u5973\u738b", "\u76d7\u8cca"},
     0, 2, 1,
     "\u30bf\u30ea\u30af",
     "\u30b8\u30f4",
     "M-01 \u591c\u306e\u9003\u8d70",
     "\u5203\u306e\u9b42\u30b6\u30ec\u30c9",
     "\u30e9\u30a8\u30b9",
     {"\u5e74\u9f62: 51\u6b73", "\u8a95\u751f\u65e5: \u4e0d\u660e", "\u51fa\u8eab\u5730: \u4e0d\u660e", "\u8eab\u9577: 5' 11''",
      "\u4f53\u91cd: 200.0 lbs"},
     "\u30bf\u30ea\u30af",
     "\u30b8\u30f4\u306e\u30b8\u30f3"},
};

class BookScenario : public e2e::JournalRun {
protected:
    std::map<long, Json> play(const std::string& timeline, const std::vector<long>& at, std::vector<std::string> args) {
        return JournalRun::play(timeline, at, std::move(args), kParts);
    }
    static const Json& book(const Json& d) { return d["scene"]["HUD"]["PauseMenu"]["pages"]["Book"]; }
    static std::vector<std::string> shown(const Json& d) {
        std::vector<std::string> out;
        for (auto& b : book(d)["books"]) out.push_back(b["bookName"]);
        return out;
    }
    static std::string tapAt(long f, double x, double y) { return tap(f, Json{{"x", x}, {"y", y}}); }
    static std::vector<std::string> recordIds(const Json& d, const char* list) {
        std::vector<std::string> out;
        for (auto& e : book(d)["record"][list]) out.push_back(e["id"]);
        return out;
    }
    static std::vector<bool> marks(const Json& d) {
        std::vector<bool> out;
        for (auto& b : book(d)["books"]) out.push_back(b["isNew"]);
        return out;
    }
    static bool menuNew(const Json& d, const std::string& name) {
        for (auto& m : book(d)["menus"])
            if (m["name"] == name) return m["isNew"];
        ADD_FAILURE() << "no menu " << name;
        return false;
    }
    static bool notified(const Json& d) { return d["scene"]["HUD"]["PlayerHUD"]["activeNotification"]["book"] == true; }

    // Where the menus, the first row and the back button stand (the same in every language).
    struct Layout {
        std::map<std::string, std::pair<double, double>> menus;
        double rowX = 0, rowY = 0, lineHeight = 0, backX = 0, backY = 0;
        std::string menu(long f, const std::string& name) const { return tapAt(f, menus.at(name).first, menus.at(name).second); }
        std::string row(long f, size_t i) const { return tapAt(f, rowX, rowY + static_cast<double>(i) * lineHeight); }
        std::string back(long f) const { return tapAt(f, backX, backY); }
    };
    Layout layout() {
        auto d = play(std::string(kUnlocks) + "50 event displayPauseMenu {\"tab\":\"Book\"}\n", {56}, onTutorialMap(57, "1"));
        Layout l;
        const auto& b = book(d[56]);
        EXPECT_TRUE(e2e::gameLoaded(d[56], "Tutorial"));
        EXPECT_EQ(b["visible"], true);
        for (auto& m : b["menus"]) l.menus[m["name"]] = {m["x"], m["y"]};
        if (b["books"].empty()) {
            ADD_FAILURE() << "the log lists nothing: " << b.dump();
            return l;
        }
        l.rowX = b["books"][0]["x"];
        l.rowY = b["books"][0]["y"];
        l.lineHeight = b["lineHeight"];
        l.backX = b["back"]["x"];
        l.backY = b["back"]["y"];
        return l;
    }

    // What the story, a fight and the quest manager send, in the order met:
    // three people of Tariq, the town, a bandit and the armadillo felled in the
    // open and as a dungeon's boss, the first djinn joining, the first quest done.
    static constexpr const char* kUnlocks = "30 event displayHUD {\"mode\":\"default\"}\n"
                                            "31 event unlockChar {\"charName\":\"zared\"}\n"
                                            "32 event unlockChar {\"charName\":\"raees\"}\n"
                                            "33 event unlockTown {\"townName\":\"tariq\"}\n"
                                            "34 event unlockChar {\"charName\":\"jameel\"}\n"
                                            "35 event unlockEnemy {\"enemyName\":\"bandit\",\"isDungeonBoss\":false}\n"
                                            "36 event unlockEnemy {\"enemyName\":\"armadillo\",\"isDungeonBoss\":true}\n"
                                            "37 event unlockEnemy {\"enemyName\":\"armadillo\",\"isDungeonBoss\":false}\n"
                                            "38 event debugDjinn {\"grant\":[\"ziv\"]}\n"
                                            "39 event unlockDjinn {\"djinnName\":\"ziv\"}\n"
                                            "40 event unlockChar {\"charName\":\"zared\"}\n"
                                            "41 event unlockLog {\"questName\":\"1stTutorial\"}\n";
    static constexpr const char* kParts = "scene.isGameLoaded,scene.field.current,scene.HUD.PauseMenu.open,"
                                          "scene.HUD.PauseMenu.pages.Book,scene.HUD.PlayerHUD.activeNotification,log";
};

TEST_F(BookScenario, TheBookFillsAsMetListsEachMenuByNameOpensItsPagesAndComesBackFromTheSlot) {
    const Layout at = layout();
    ASSERT_FALSE(HasFailure());
    for (const auto& L : kLanguages) {
        SCOPED_TRACE("lang " + L.lang);
        const std::string t = std::string(kUnlocks) + "50 event displayPauseMenu {\"tab\":\"Book\"}\n" + at.menu(58, "character") +
                              at.row(66, L.zaredRow) + at.back(74) + at.row(80, L.raeesRow) + at.menu(86, "character") +
                              at.menu(92, "town") + at.row(94, 0) + at.menu(102, "enemy") + at.row(104, L.bossRow) +
                              at.menu(112, "enemy") + at.row(114, 0) + at.menu(122, "djinn") + at.row(124, 0) +
                              "132 event saveAll {\"slot\": 1}\n";
        auto d = play(t, {45, 56, 64, 72, 78, 84, 90, 100, 110, 120, 130, 140}, onTutorialMap(141, L.lang));
        ASSERT_TRUE(e2e::gameLoaded(d[45], "Tutorial"));
        EXPECT_TRUE(e2e::errorLines(d[140]).empty()) << d[140]["log"].dump(1);
        for (auto& l : d[140]["log"]) EXPECT_NE(l["level"], "WARNING") << l["message"];

        // Kept in the order met, each once; the boss form is an entry of its own.
        EXPECT_EQ(recordIds(d[45], "bookListChar"), (std::vector<std::string>{"zared", "raees", "jameel"}));
        EXPECT_EQ(recordIds(d[45], "bookListTown"), (std::vector<std::string>{"tariq"}));
        EXPECT_EQ(recordIds(d[45], "bookListEnemy"), (std::vector<std::string>{"bandit", "armadilloBoss", "armadillo"}));
        EXPECT_TRUE(notified(d[45]));
        EXPECT_EQ(d[45]["scene"]["HUD"]["PauseMenu"]["open"], false);

        // Opened: the notification clears, the log is current, every menu that gained an entry is new.
        const auto& opened = d[56];
        EXPECT_FALSE(notified(opened));
        EXPECT_EQ(book(opened)["currentMenu"], "log");
        EXPECT_EQ(shown(opened), (std::vector<std::string>{L.log}));
        EXPECT_EQ(book(opened)["books"][0]["star"], 2); // the quest's difficulty
        for (const char* m : {"log", "character", "djinn", "town", "enemy"}) EXPECT_TRUE(menuNew(opened, m)) << m;
        EXPECT_EQ(book(opened)["back"]["visible"], false);

        // Characters by their shown names, all new; touching the menu cleared its own mark only.
        EXPECT_EQ(shown(d[64]), L.characters);
        EXPECT_EQ(marks(d[64]), (std::vector<bool>{true, true, true}));
        EXPECT_FALSE(menuNew(d[64], "character"));
        EXPECT_TRUE(menuNew(d[64], "town"));

        // Zared's page, then back to the list, where he alone is no longer new.
        const auto& page = book(d[72]);
        EXPECT_EQ(page["onDetail"], true);
        EXPECT_EQ(page["listVisible"], false);
        EXPECT_EQ(page["detail"]["title"], L.zaredTitle);
        EXPECT_EQ(page["detail"]["picture"]["frame"], "zared");
        EXPECT_EQ(page["back"]["visible"], true);
        std::vector<bool> afterZared{true, true, true};
        afterZared[L.zaredRow] = false;
        EXPECT_EQ(book(d[78])["onDetail"], false);
        EXPECT_EQ(book(d[78])["listVisible"], true);
        EXPECT_EQ(book(d[78])["back"]["visible"], false);
        EXPECT_EQ(marks(d[78]), afterZared);
        // Raees has no birthplace: the word for unknown stands there.
        EXPECT_EQ(book(d[84])["detail"]["title"], L.raeesTitle);
        EXPECT_EQ(book(d[84])["detail"]["lines"], Json(L.raeesLines));
        // Touching the current menu with an entry open brings its list back.
        EXPECT_EQ(book(d[90])["onDetail"], false);
        EXPECT_EQ(book(d[90])["listVisible"], true);
        EXPECT_EQ(shown(d[90]), L.characters);

        // The town: its list name, its book name as the title, its picture.
        EXPECT_EQ(book(d[100])["currentMenu"], "town");
        EXPECT_EQ(shown(d[100]), (std::vector<std::string>{L.town}));
        EXPECT_EQ(book(d[100])["detail"]["title"], L.townTitle);
        EXPECT_EQ(book(d[100])["detail"]["picture"]["frame"], "tariq");

        // Both forms of the armadillo sorted among the others; the boss looks the other way.
        EXPECT_EQ(shown(d[110]), L.enemies);
        EXPECT_EQ(book(d[110])["detail"]["entry"], "armadilloBoss");
        EXPECT_EQ(book(d[110])["detail"]["picture"]["mirrored"], true);
        EXPECT_EQ(book(d[120])["detail"]["entry"], "armadillo");
        EXPECT_EQ(book(d[120])["detail"]["picture"]["mirrored"], false);

        // The djinn menu lists what the hero holds.
        EXPECT_EQ(shown(d[130]), (std::vector<std::string>{L.djinn}));
        EXPECT_EQ(book(d[130])["detail"]["title"], L.djinnTitle);

        // The slot, loaded from the title's Continue: the same book, the marks as they were left.
        writeFile(file("continue.txt"), "60 tap 448 220\n140 tap 244 160\n160 tap 329 182\n"
                                        "460 event displayPauseMenu {\"tab\":\"Book\"}\n" +
                                            at.menu(462, "character"));
        auto r = run({"--headless", "--frames", "471", "--set", "isSplashScreen=false", "--set", "gameMode=menu", "--set",
                      "lang=" + L.lang, "--input", file("continue.txt").string(), "--dump", dumpArg(470, "loaded.json", kParts)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto loaded = json("loaded.json");
        ASSERT_TRUE(e2e::gameLoaded(loaded, "Tutorial"));
        for (const char* list : {"bookListChar", "bookListTown", "bookListEnemy", "bookListLog"})
            EXPECT_EQ(recordIds(loaded, list), recordIds(d[45], list)) << list;
        EXPECT_EQ(shown(loaded), L.characters);
        std::vector<bool> afterRaees = afterZared;
        afterRaees[L.raeesRow] = false;
        EXPECT_EQ(marks(loaded), afterRaees);
        EXPECT_FALSE(menuNew(loaded, "enemy"));
        EXPECT_TRUE(fs::remove(docs() / "saveSlot1"));
    }
}

} // namespace
