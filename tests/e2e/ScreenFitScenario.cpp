// Every text stays inside its panel, clear of its neighbours, at the screen
// shapes the game is played on and in the three languages: the area banner,
// the current-task panel beside the minimap (never under it), the save button under
// the minimap, the pause menu's map name left of "Hint:", the title's menu
// rows on their glows, its backdrop to every edge, its load card (place name
// and time stamp), the copyright line, the licence pages and the djinn cards'
// buttons.
// Measured on the laid-out bounds the probe reports.
#include <functional>
#include <optional>

#include "e2e/MirageRun.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

struct Screen {
    const char* size;
    double width, height; // the content area it gives
};
// The desktop window's default, a 3:2 phone, a tall phone (19.5:9) and a 4:3 tablet.
const Screen kScreens[] = {{"1136x640", 568, 320}, {"960x640", 480, 320}, {"2436x1125", 693, 320}, {"2048x1536", 480, 360}};

struct Language {
    const char* code;
    const char* folder; // of the localized text modules
    const char* suffix;
};
const Language kLanguages[] = {{"0", "ID", "id"}, {"1", "EN", "en"}, {"2", "JP", "jp"}};

constexpr const char* kTown = "tariq-residential"; // the longest place name of the towns with a map

struct Box {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

Box boxOf(const Json& node) {
    const Json& b = node.at("bounds");
    return {b["xMin"], b["yMin"], b["xMax"], b["yMax"]};
}

std::string str(const Box& b) {
    return "[" + std::to_string(b.xMin) + ", " + std::to_string(b.yMin) + " .. " + std::to_string(b.xMax) + ", " +
           std::to_string(b.yMax) + "]";
}

constexpr double kSlack = 0.5; // rounding of the glyph boxes

bool inside(const Box& inner, const Box& outer) {
    return inner.xMin >= outer.xMin - kSlack && inner.xMax <= outer.xMax + kSlack && inner.yMin >= outer.yMin - kSlack &&
           inner.yMax <= outer.yMax + kSlack;
}

const Json* child(const Json& node, const std::string& nameOrImage) {
    if (!node.contains("children")) return nullptr;
    for (auto& c : node.at("children"))
        if (c.value("name", "") == nameOrImage || c.value("image", "") == nameOrImage) return &c;
    return nullptr;
}

// Every text with something to show below a node.
void textsUnder(const Json& node, std::vector<const Json*>& out) {
    if (node.value("kind", "") == "text" && !node.value("text", "").empty() && node.contains("bounds")) out.push_back(&node);
    if (node.contains("children"))
        for (auto& c : node.at("children")) textsUnder(c, out);
}

std::vector<const Json*> textsUnder(const Json& node) {
    std::vector<const Json*> out;
    textsUnder(node, out);
    return out;
}

const Json* textNode(const Json& root, const std::string& text) {
    return e2e::findNode(root, [&](const Json& n) { return n.value("kind", "") == "text" && n.value("text", "") == text; });
}

class ScreenFit : public e2e::Scenario {
protected:
    void SetUp() override {
        e2e::Scenario::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    }
    Json localized(const Language& l, const std::string& module) const {
        fs::path p = fs::path(MIRAGE_SOURCE_DIR) / "data" / "Text" / l.folder / (module + "-Localized-" + l.suffix + ".json");
        auto j = Json::parse(e2e::slurp(p), nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << p;
        return j;
    }
    // The longest quest title and task text the panel is given in this language.
    std::pair<std::string, std::string> longestQuestTexts(const Language& l) const {
        std::string title, task;
        const Json quests = localized(l, "Quests");
        for (auto& [id, q] : quests.items()) {
            std::string t = q.value("displayName", "");
            if (t.size() > title.size()) title = t;
            if (!q.contains("tasks")) continue;
            for (auto& k : q.at("tasks")) {
                std::string d = k.value("description", "");
                if (d.size() > task.size()) task = d;
            }
        }
        return {title, task};
    }
    std::vector<std::string> common(const Screen& s, const Language& l) const {
        return {"--headless", "--screen", s.size, "--set", std::string("lang=") + l.code, "--set", "isSplashScreen=false"};
    }
};

TEST_F(ScreenFit, TheTownHUDAndThePauseMenuKeepTheirTextsInside) {
    for (const auto& l : kLanguages) {
        const auto [title, task] = longestQuestTexts(l);
        const std::string place = localized(l, "TownList")[kTown]["displayName"];
        for (const auto& s : kScreens) {
            SCOPED_TRACE(std::string("language ") + l.code + " at " + s.size);
            Json update{{"questName", "fit"}, {"questDisplayName", title}, {"taskDescription", task}, {"taskName", "fit-1"}};
            writeFile(file("in.txt"), "60 event updateRecentTask " + update.dump() + "\n110 event pause {}\n111 event displayPauseMenu {}\n");
            auto args = common(s, l);
            for (const std::string& a : std::vector<std::string>{"--set", "gameMode=default", "--set", std::string("sceneCurrent=") + kTown, "--set",
                                  "sceneType=City", "--frames", "141", "--input", file("in.txt").string(), "--dump",
                                  dumpArg(100, "hud.json"), "--dump", dumpArg(140, "menu.json")})
                args.push_back(a);
            auto r = run(args);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            auto hud = json("hud.json");
            ASSERT_TRUE(hud["scene"]["isGameLoaded"].get<bool>());
            ASSERT_EQ(hud["scene"]["current"], kTown);
            ASSERT_EQ(hud["scene"]["type"], "City");
            ASSERT_EQ(hud["content"]["width"], s.width);
            ASSERT_EQ(hud["content"]["height"], s.height);
            const Box screen{0, 0, s.width, s.height};

            // The banner, at rest, holds the whole name.
            ASSERT_EQ(hud["scene"]["HUD"]["AreaName"]["name"], place);
            ASSERT_TRUE(hud["scene"]["HUD"]["AreaName"]["isMoveFinished"].get<bool>());
            const Json* banner = e2e::findByName(hud, "AreaName");
            ASSERT_TRUE(banner);
            const Json* bannerPanel = child(*banner, "panel-area-name");
            ASSERT_TRUE(bannerPanel);
            const Box bp = boxOf(*bannerPanel);
            EXPECT_TRUE(inside(bp, screen)) << "banner " << str(bp);
            auto bannerTexts = textsUnder(*banner);
            ASSERT_FALSE(bannerTexts.empty());
            for (auto* t : bannerTexts) EXPECT_TRUE(inside(boxOf(*t), bp)) << (*t)["text"] << " " << str(boxOf(*t)) << " in " << str(bp);

            // The task panel stands left of the minimap, not under it, and its texts stay on it.
            const Json* minimap = e2e::findByName(hud, "mini-map/panel-mini-map");
            ASSERT_TRUE(minimap);
            const Box mm = boxOf(*minimap);
            ASSERT_EQ(hud["scene"]["HUD"]["RecentTask"]["visible"], true);
            const Json* taskPanel = e2e::findByName(hud, "RecentTask");
            ASSERT_TRUE(taskPanel);
            ASSERT_TRUE(child(*taskPanel, "main-quest-panel"));
            const Box tp = boxOf(*child(*taskPanel, "main-quest-panel"));
            EXPECT_LE(tp.xMax, mm.xMin + kSlack) << "the task panel " << str(tp) << " slides under the minimap " << str(mm);
            EXPECT_TRUE(inside(tp, screen)) << "the task panel " << str(tp);
            auto taskTexts = textsUnder(*taskPanel);
            ASSERT_GE(taskTexts.size(), 2u) << "the title and the task";
            for (auto* t : taskTexts) EXPECT_TRUE(inside(boxOf(*t), tp)) << (*t)["text"] << " " << str(boxOf(*t)) << " in " << str(tp);

            // The save button stands under the minimap, its right edge 2 units in.
            const Json* save = e2e::findByName(hud, "saveButton");
            ASSERT_TRUE(save && save->value("visible", false));
            const Box sb = boxOf(*save);
            EXPECT_NEAR(sb.yMin, mm.yMax + 2, 0.01);
            EXPECT_NEAR(sb.xMax, mm.xMax - 2, 0.01);

            // The pause menu's footer: the map name ends before "Hint:".
            auto menu = json("menu.json");
            ASSERT_EQ(menu["scene"]["HUD"]["PauseMenu"]["open"], true) << "the pause menu opened";
            ASSERT_EQ(menu["scene"]["HUD"]["PauseMenu"]["mapName"], place);
            const Json* pauseMenu = e2e::findByName(menu, "PauseMenu");
            ASSERT_TRUE(pauseMenu);
            const Json* name = textNode(*pauseMenu, place);
            const Json* hint = e2e::findByName(menu, "hint");
            ASSERT_TRUE(name && hint);
            EXPECT_LE(boxOf(*name).xMax, boxOf(*hint).xMin) << str(boxOf(*name)) << " against " << str(boxOf(*hint));
            EXPECT_GE(boxOf(*name).xMin, 0);
        }
    }
}

TEST_F(ScreenFit, TheTitleItsLoadCardAndTheLicencePagesKeepTheirTextsInside) {
    // A slot the game saved in the town with the longest name.
    writeFile(file("save.txt"), "100 event saveAll {\"slot\": 1}\n");
    auto saved = run({"--headless", "--frames", "110", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                      std::string("sceneCurrent=") + kTown, "--set", "sceneType=City", "--input", file("save.txt").string()});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"), nullptr, false);
    ASSERT_TRUE(slot.is_object());
    const std::string stamp = slot["PlayTimer"]["timeStamp"];
    for (const auto& l : kLanguages) {
        const std::string place = localized(l, "TownList")[kTown]["displayName"];
        for (const auto& s : kScreens) {
            SCOPED_TRACE(std::string("language ") + l.code + " at " + s.size);
            auto args = common(s, l);
            for (const std::string& a : std::vector<std::string>{"--set", "gameMode=menu", "--frames", "51", "--dump", dumpArg(50, "title.json")}) args.push_back(a);
            auto r = run(args);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            auto title = json("title.json");
            ASSERT_EQ(title["scene"]["TitleScreen"]["menuShown"], true);
            ASSERT_EQ(title["scene"]["TitleScreen"]["continueShown"], true);
            ASSERT_EQ(title["content"]["width"], s.width);
            const Box screen{0, 0, s.width, s.height};

            // The copyright line on its panel, in the player's language.
            const Json* notice = e2e::findByName(title, "notice");
            ASSERT_TRUE(notice);
            auto lines = textsUnder(*notice);
            ASSERT_EQ(lines.size(), 1u);
            Box strip;
            for (auto& c : notice->at("children"))
                if (c.value("kind", "") == "image" && boxOf(c).xMax - boxOf(c).xMin > strip.xMax - strip.xMin) strip = boxOf(c);
            EXPECT_TRUE(inside(boxOf(*lines[0]), strip)) << (*lines[0])["text"] << " " << str(boxOf(*lines[0])) << " in " << str(strip);
            if (std::string(l.code) == "2") {
                EXPECT_EQ(lines[0]->value("text", "").find("rights"), std::string::npos) << "left in English";
            }
            // The licence link within its page, the full text's heading on the screen.
            const Json* scroll = e2e::findByName(title, "eulaScroll");
            const Json* link = e2e::findByName(title, "eulaLink");
            const Json* heading = e2e::findByName(title, "eulaWebHeader");
            ASSERT_TRUE(scroll && link && heading);
            EXPECT_LE(boxOf(*link).xMax, boxOf(*scroll).xMax + kSlack) << (*link)["text"] << " " << str(boxOf(*link));
            EXPECT_TRUE(inside(boxOf(*heading), screen)) << (*heading)["text"] << " " << str(boxOf(*heading));

            // The back button of each page the title opens keeps its word on its glow ("Kembali" is long).
            for (const auto& pageAndFooter : std::vector<std::pair<const char*, const char*>>{
                     {"EulaPage", "footer"}, {"WebEulaPage", "footer"}, {"groupContact", "footerBack"}, {"load", "footerBack"}}) {
                // Named apart: clang's lambdas do not capture structured bindings.
                const char *page = pageAndFooter.first, *footerName = pageAndFooter.second;
                // The page's group is the one that holds the footer ("load" names a title row too).
                const Json* p = e2e::findNode(title["display"], [&](const Json& n) { return n.value("name", "") == page && child(n, footerName); });
                const Json* footer = p ? child(*p, footerName) : nullptr;
                ASSERT_TRUE(footer && child(*footer, "z. panel-back") && child(*footer, "footerLabel")) << page;
                const Json &glow = *child(*footer, "z. panel-back"), &label = *child(*footer, "footerLabel");
                ASSERT_TRUE(glow.value("visible", false)) << page << ": the button stands on its glow";
                EXPECT_TRUE(inside(boxOf(label), boxOf(glow))) << page << " " << label["text"] << " " << str(boxOf(label)) << " on " << str(boxOf(glow));
            }

            // The backdrop leaves no edge of the screen bare.
            const Json* backdropGroup = e2e::findByName(title, "backgroundGroup");
            ASSERT_TRUE(backdropGroup && child(*backdropGroup, "bg2"));
            const Json* backdrop = child(*backdropGroup, "bg2");
            EXPECT_TRUE(inside(screen, boxOf(*backdrop))) << "the backdrop " << str(boxOf(*backdrop));

            // Each row's label on its glow, at its own size, within the row that takes its taps.
            const double labelSize = std::string(l.code) == "2" ? 18 : 20;
            for (const auto& [name, glowFrame] : std::vector<std::pair<const char*, const char*>>{
                     {"new-game", "panel-new"}, {"continue", "panel-continue"}, {"contact", "panel-help"}, {"credit", "panel-credit"}}) {
                const Json* r = e2e::findByName(title, name);
                ASSERT_TRUE(r && child(*r, "size") && child(*r, "face") && child(*child(*r, "face"), "label")) << name;
                const Json* face = child(*r, "face");
                ASSERT_TRUE(child(*face, glowFrame)) << name;
                const Json& labelNode = *child(*face, "label");
                const Box label = boxOf(labelNode), size = boxOf(*child(*r, "size")), glow = boxOf(*child(*face, glowFrame));
                EXPECT_EQ(labelNode["fontSize"], labelSize) << labelNode["text"];
                EXPECT_TRUE(inside(label, glow)) << labelNode["text"] << " " << str(label) << " on " << str(glow);
                EXPECT_GE(label.xMin, size.xMin - kSlack) << name << " " << str(label) << " in " << str(size);
                EXPECT_LE(label.xMax, size.xMax + kSlack) << name << " " << str(label) << " in " << str(size);
            }

            // Continue, then the card of slot 1.
            const Json* row = e2e::findByName(title, "continue");
            ASSERT_TRUE(row);
            ASSERT_TRUE(child(*row, "size"));
            const Box rb = boxOf(*child(*row, "size"));
            writeFile(file("in.txt"), "60 tap " + std::to_string((rb.xMin + rb.xMax) / 2) + " " + std::to_string((rb.yMin + rb.yMax) / 2) + "\n");
            args = common(s, l);
            for (const std::string& a : std::vector<std::string>{"--set", "gameMode=menu", "--frames", "131", "--input", file("in.txt").string(), "--dump",
                                  dumpArg(130, "load.json")})
                args.push_back(a);
            r = run(args);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            auto load = json("load.json");
            ASSERT_EQ(load["scene"]["TitleScreen"]["loadShown"], true);
            ASSERT_EQ(load["scene"]["TitleScreen"]["cards"][1]["place"], place);
            const Json* list = e2e::findByName(load, "save-menu-scroll");
            ASSERT_TRUE(list);
            const Json* card = e2e::findNode(*list, [](const Json& n) { return n.value("name", "") == "slot1"; });
            ASSERT_TRUE(card && child(*card, "panel-save"));
            const Box panel = boxOf(*child(*card, "panel-save"));
            for (auto* t : textsUnder(*card)) {
                if (t->value("visible", false)) {
                    EXPECT_TRUE(inside(boxOf(*t), panel)) << (*t)["text"] << " " << str(boxOf(*t));
                }
            }
            const Json* placeText = textNode(*card, place);
            const Json* stampText = textNode(*card, stamp);
            ASSERT_TRUE(placeText && stampText);
            EXPECT_LE(boxOf(*placeText).xMax, boxOf(*stampText).xMin) << str(boxOf(*placeText)) << " against " << str(boxOf(*stampText));
        }
    }
}

// Every button the djinn page's cards hold shows its whole word on it ("NONAKTIFKAN" is long).
TEST_F(ScreenFit, TheDjinnCardsButtonsKeepTheirWordsOnThem) {
    for (const auto& l : kLanguages) {
        for (const auto& s : kScreens) {
            SCOPED_TRACE(std::string("language ") + l.code + " at " + s.size);
            writeFile(file("in.txt"), "30 event displayHUD {\"mode\":\"default\"}\n"
                                      "36 event debugDjinn {\"grant\":[\"ziv\",\"azalea\",\"alev\"],\"slots\":[\"ziv\",\"azalea\"]}\n"
                                      "60 event displayPauseMenu {\"tab\":\"Djinn\"}\n");
            auto args = common(s, l);
            for (const std::string& a : std::vector<std::string>{"--set", "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle",
                                  "--frames", "81", "--input", file("in.txt").string(), "--dump", dumpArg(80, "djinn.json")})
                args.push_back(a);
            auto r = run(args);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            auto d = json("djinn.json");
            ASSERT_EQ(d["scene"]["HUD"]["PauseMenu"]["currentTab"], "Djinn") << "the djinn page opened";
            std::vector<const Json*> buttons;
            std::function<void(const Json&)> walk = [&](const Json& n) {
                if (!n.value("visible", true)) return;
                if (child(n, "djinn-select") && child(n, "label")) buttons.push_back(&n);
                if (n.contains("children"))
                    for (auto& c : n.at("children")) walk(c);
            };
            walk(d["display"]);
            ASSERT_GE(buttons.size(), 2u) << "the cards of the two djinn the hero may choose";
            for (auto* b : buttons) {
                const Box face = boxOf(*child(*b, "djinn-select")), word = boxOf(*child(*b, "label"));
                EXPECT_GE(word.xMin, face.xMin - kSlack) << (*child(*b, "label"))["text"] << " " << str(word) << " on " << str(face);
                EXPECT_LE(word.xMax, face.xMax + kSlack) << (*child(*b, "label"))["text"] << " " << str(word) << " on " << str(face);
            }
        }
    }
}

}  // namespace
