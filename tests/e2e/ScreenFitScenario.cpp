// Every text stays inside its panel, clear of its neighbours, at the screen
// shapes the game is played on and in the three languages: the area banner,
// the current-task panel beside the minimap (never under it), the save button under
// the minimap, the pause menu's map name left of "Hint:", the title's menu
// rows on their glows, its backdrop to every edge, its load card (place name
// and time stamp), the copyright line, the licence pages and the djinn cards'
// buttons.
// Measured on the laid-out bounds the probe reports, and on the screen: no pixel of a
// text's ink lies on its panel's painted rim or past it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "e2e/MirageRun.h"
#include "e2e/Picture.h"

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

Box inset(const Box& b, double by) { return {b.xMin + by, b.yMin + by, b.xMax - by, b.yMax - by}; }

// The pixels of a text's ink (its colour, give or take the edges' blending) in the screenshot that lie on the
// inner side of its panel's painted rim, the band of 2 units outside `room` (the panel's outer edge blends
// with what is behind it, and is left out): a text drawn wider than laid out, or laid out onto the rim, shows here.
int inkOnRim(const e2e::Picture& shot, double scale, const Json& text, const Box& room) {
    const Box outer = inset(room, -2);
    if (!text.contains("color") || !text.contains("bounds")) return 0;
    const auto& c = text["color"];
    const double r = c[0].get<double>() * 255, g = c[1].get<double>() * 255, b = c[2].get<double>() * 255;
    const Box t = boxOf(text);
    int n = 0;
    for (int y = std::max(0, static_cast<int>((t.yMin - 2) * scale)); y < std::min(shot.h, static_cast<int>((t.yMax + 2) * scale)); ++y)
        for (int x = std::max(0, static_cast<int>((t.xMin - 2) * scale)); x < std::min(shot.w, static_cast<int>((t.xMax + 2) * scale)); ++x) {
            const double ux = (x + 0.5) / scale, uy = (y + 0.5) / scale;
            const bool inRoom = ux >= room.xMin && ux <= room.xMax && uy >= room.yMin && uy <= room.yMax;
            const bool onPanel = ux >= outer.xMin && ux <= outer.xMax && uy >= outer.yMin && uy <= outer.yMax;
            if (inRoom || !onPanel) continue;
            const Uint8* px = shot.at(x, y);
            n += std::hypot(px[0] - r, px[1] - g, px[2] - b) < 40;
        }
    return n;
}

// Every visible text under `node`: inside the panel `outer` less its rim, by its laid-out box and by its ink on the screen.
void expectTextsInside(const Json& node, const Box& outer, double rim, const e2e::Picture& shot, double scale, const std::string& what) {
    const Box room = inset(outer, rim);
    std::vector<const Json*> shown;
    std::function<void(const Json&)> walk = [&](const Json& n) {
        if (!n.value("visible", true) || n.value("alpha", 1.0) < 0.5) return;
        if (n.value("kind", "") == "text" && !n.value("text", "").empty() && n.contains("bounds")) shown.push_back(&n);
        if (n.contains("children"))
            for (auto& c : n["children"]) walk(c);
    };
    walk(node);
    for (auto* t : shown) {
        EXPECT_TRUE(inside(boxOf(*t), room)) << what << ": " << (*t)["text"] << " " << str(boxOf(*t)) << " in " << str(room);
        EXPECT_LE(inkOnRim(shot, scale, *t, room), 2) << what << ": " << (*t)["text"] << " is drawn onto the rim of " << str(outer);
    }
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
    Json localizedChapter(const Language& l, const std::string& chapter) const {
        fs::path p = fs::path(MIRAGE_SOURCE_DIR) / "data" / "Text" / l.folder / (chapter + "-" + l.suffix + ".json");
        auto j = Json::parse(e2e::slurp(p), nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << p;
        return j;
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
                                  dumpArg(100, "hud.json"), "--dump", dumpArg(140, "menu.json"), "--screenshot", "100:" + file("hud.png").string()})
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
            // Clear of the panel's painted rim, the last letter too.
            const e2e::Picture hudShot = e2e::readPicture(file("hud.png"));
            ASSERT_GT(hudShot.w, 0);
            expectTextsInside(*taskPanel, tp, 5, hudShot, hudShot.w / s.width, "the task panel");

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
                // Its own size, or a point smaller where the word would run past its glow at that size.
                EXPECT_LE(labelNode["fontSize"].get<double>(), labelSize) << labelNode["text"];
                EXPECT_GE(labelNode["fontSize"].get<double>(), labelSize - 1) << labelNode["text"];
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

// The save cards, on the title's load page and the pause menu's save page, with three slots saved in the
// town of the longest name: every card the list shows is whole in its view, and its words keep inside its rim.
TEST_F(ScreenFit, TheSaveCardsShowWholeWithTheirWordsInsideTheirRims) {
    writeFile(file("save.txt"), "100 event saveAll {\"slot\": 1}\n102 event saveAll {\"slot\": 2}\n104 event saveAll {\"slot\": 3}\n");
    auto saved = run({"--headless", "--frames", "110", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                      std::string("sceneCurrent=") + kTown, "--set", "sceneType=City", "--input", file("save.txt").string()});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    ASSERT_TRUE(fs::exists(docs() / "saveSlot3"));
    for (const auto& l : kLanguages) {
        for (const auto& s : kScreens) {
            SCOPED_TRACE(std::string("language ") + l.code + " at " + s.size);
            // The title's Continue row, found where this screen puts it.
            auto args = common(s, l);
            for (const std::string& a : std::vector<std::string>{"--set", "gameMode=menu", "--frames", "51", "--dump", dumpArg(50, "title.json")}) args.push_back(a);
            ASSERT_EQ(run(args).exitCode, 0);
            const Json title = json("title.json");
            const Json* row = e2e::findByName(title, "continue");
            ASSERT_TRUE(row && child(*row, "size"));
            const Box rb = boxOf(*child(*row, "size"));
            writeFile(file("in.txt"), "60 tap " + std::to_string((rb.xMin + rb.xMax) / 2) + " " + std::to_string((rb.yMin + rb.yMax) / 2) + "\n");
            args = common(s, l);
            for (const std::string& a : std::vector<std::string>{"--set", "gameMode=menu", "--frames", "131", "--input", file("in.txt").string(), "--dump",
                                                                 dumpArg(130, "load.json"), "--screenshot", "130:" + file("load.png").string()})
                args.push_back(a);
            ASSERT_EQ(run(args).exitCode, 0);
            // The pause menu's save page over the tutorial's field.
            writeFile(file("menu.txt"), "30 event displayHUD {\"mode\":\"default\"}\n60 event displayPauseMenu {\"tab\":\"System\",\"page\":\"save\"}\n");
            args = common(s, l);
            for (const std::string& a : std::vector<std::string>{"--set", "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle",
                                                                 "--frames", "81", "--input", file("menu.txt").string(), "--dump", dumpArg(80, "save.json"),
                                                                 "--screenshot", "80:" + file("save.png").string()})
                args.push_back(a);
            ASSERT_EQ(run(args).exitCode, 0);
            const Json load = json("load.json"), save = json("save.json");
            ASSERT_EQ(load["scene"]["TitleScreen"]["loadShown"], true);
            ASSERT_EQ(save["scene"]["HUD"]["PauseMenu"]["currentTab"], "System");
            for (const auto& [page, dump, picture] : std::vector<std::tuple<std::string, const Json*, std::string>>{
                     {"load", &load, "load.png"}, {"save", &save, "save.png"}}) {
                const e2e::Picture shot = e2e::readPicture(file(picture));
                ASSERT_GT(shot.w, 0);
                // The title's list, or the save page's (a group "save" holds it).
                const Json* holder = page == "save" ? e2e::findNode((*dump)["display"], [](const Json& n) {
                    return n.value("name", "") == "save" && n.value("visible", false) && child(n, "save-menu-scroll");
                }) : &(*dump)["display"];
                ASSERT_TRUE(holder) << page;
                // The list that shows: the pause menu's pages are built, hidden, under the title too.
                const Json* list = nullptr;
                std::function<void(const Json&)> seek = [&](const Json& n) {
                    if (list || !n.value("visible", true)) return;
                    if (n.value("name", "") == "save-menu-scroll") list = &n;
                    else if (n.contains("children"))
                        for (auto& c : n["children"]) seek(c);
                };
                seek(*holder);
                ASSERT_TRUE(list && list->value("clips", false)) << page;
                const Box view = boxOf(*list);
                int filled = 0;
                for (int i = 0; i <= 3; ++i) {
                    const Json* card = e2e::findNode(*list, [&](const Json& n) { return n.value("name", "") == "slot" + std::to_string(i); });
                    ASSERT_TRUE(card && child(*card, "panel-save")) << page << " slot " << i;
                    const Box panel = boxOf(*child(*card, "panel-save"));
                    if (panel.yMin >= view.yMax || panel.yMax <= view.yMin) continue; // scrolled out of the view
                    EXPECT_TRUE(inside(panel, view)) << page << ": slot " << i << "'s card " << str(panel) << " is cut by the list's view " << str(view);
                    expectTextsInside(*card, panel, 4, shot, shot.w / s.width, page + " slot " + std::to_string(i));
                    filled += i > 0;
                }
                EXPECT_EQ(filled, 3) << page << ": the three saved slots show";
            }
        }
    }
}

// The inventor's longest line in each language: every line inside the dialog box's frame, and the box a plate
// nothing of the field shows through.
TEST_F(ScreenFit, ALongDialogLineStaysInsideTheBoxAndTheBoxHidesTheField) {
    for (const auto& l : kLanguages) {
        std::string longest;
        for (const char* chapter : {"Chapter1", "Chapter2", "Chapter3"}) {
            std::function<void(const Json&)> walk = [&](const Json& j) {
                if (!j.is_object()) return;
                for (auto& [k, v] : j.items()) {
                    if (v.is_string() && k.rfind("invent", 0) == 0 && v.get<std::string>().size() > longest.size()) longest = v.get<std::string>();
                    else walk(v);
                }
            };
            walk(localizedChapter(l, chapter));
        }
        ASSERT_GT(longest.size(), 80u) << "the inventor speaks at length";
        SCOPED_TRACE(std::string("language ") + l.code);
        const Json content = Json::array({{{"name", "Inventor"}, {"text", longest}}});
        writeFile(file("in.txt"), "40 event displayHUD {\"mode\":\"default\"}\n90 event hideAreaName {}\n100 event showDialog " +
                                      Json{{"npc", "Inventor"}, {"partner", "Zared"}, {"content", content}}.dump() + "\n170 tap 240 290\n");
        auto args = common(kScreens[0], l);
        for (const std::string& a : std::vector<std::string>{"--set", "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--set",
                                                             R"(startedEvent={"default": {"Tutorial-Walk": true}})", "--frames", "231", "--input",
                                                             file("in.txt").string(), "--dump", dumpArg(230, "d.json"), "--screenshot",
                                                             "230:" + file("d.png").string()})
            args.push_back(a);
        ASSERT_EQ(run(args).exitCode, 0);
        const Json d = json("d.json");
        ASSERT_TRUE(e2e::gameLoaded(d, "Tutorial"));
        const Json* words = e2e::findByName(d, "dialogText");
        const Json* frame = e2e::findNode(d["display"], [](const Json& n) { return n.value("name", "") == "dialog-box" && n.value("visible", false); });
        ASSERT_TRUE(words && frame) << "the dialog shows";
        size_t typed = 0;
        for (auto* t : textsUnder(*words)) typed += t->value("text", "").size();
        ASSERT_GE(typed * 10, longest.size() * 8) << "the whole line is typed";
        const e2e::Picture shot = e2e::readPicture(file("d.png"));
        const double scale = shot.w / kScreens[0].width;
        const Box box = boxOf(*frame);
        expectTextsInside(*words, box, 6, shot, scale, "the dialog box");
        // Between the words, one colour: the plate's.
        std::vector<Box> drawn;
        const Json* dialog = e2e::findByName(d, "Dialog");
        for (auto* t : textsUnder(dialog ? *dialog : d["display"])) drawn.push_back(inset(boxOf(*t), -2));
        for (const char* other : {"dialog-indicator", "dialogName"})
            if (const Json* o = e2e::findByName(d, other); o && o->contains("bounds")) drawn.push_back(inset(boxOf(*o), -2));
        const Box plate = inset(box, 10);
        std::map<int, int> colours;
        std::vector<int> keys;
        for (int y = static_cast<int>(plate.yMin * scale); y < static_cast<int>(plate.yMax * scale); y += 2)
            for (int x = static_cast<int>(plate.xMin * scale); x < static_cast<int>(plate.xMax * scale); x += 2) {
                const double ux = x / scale, uy = y / scale;
                if (std::any_of(drawn.begin(), drawn.end(), [&](const Box& b) { return ux >= b.xMin && ux <= b.xMax && uy >= b.yMin && uy <= b.yMax; })) continue;
                const Uint8* px = shot.at(x, y);
                keys.push_back(px[0] << 16 | px[1] << 8 | px[2]);
            }
        ASSERT_GT(keys.size(), 1000u);
        for (int k : keys) ++colours[k];
        const int plateColour = std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        int apart = 0;
        for (int k : keys)
            apart += std::abs((k >> 16) - (plateColour >> 16)) + std::abs(((k >> 8) & 255) - ((plateColour >> 8) & 255)) + std::abs((k & 255) - (plateColour & 255)) > 6;
        EXPECT_LT(apart * 100, static_cast<int>(keys.size())) << apart << " of " << keys.size() << " pixels of the plate show something behind it";
    }
}

// The status page in each language: its words inside the stats panel's rim ("ステータスポイント" is long), and the
// open tab's word inside its plate.
TEST_F(ScreenFit, TheStatusPageKeepsItsWordsInsideThePanelAndTheTab) {
    for (const auto& l : kLanguages) {
        for (const auto& s : kScreens) {
            SCOPED_TRACE(std::string("language ") + l.code + " at " + s.size);
            writeFile(file("in.txt"), "30 event displayHUD {\"mode\":\"default\"}\n60 event displayPauseMenu {\"tab\":\"Status\"}\n");
            auto args = common(s, l);
            for (const std::string& a : std::vector<std::string>{"--set", "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle",
                                                                 "--frames", "81", "--input", file("in.txt").string(), "--dump", dumpArg(80, "d.json"),
                                                                 "--screenshot", "80:" + file("d.png").string()})
                args.push_back(a);
            ASSERT_EQ(run(args).exitCode, 0);
            const Json d = json("d.json");
            ASSERT_EQ(d["scene"]["HUD"]["PauseMenu"]["currentTab"], "Status");
            const e2e::Picture shot = e2e::readPicture(file("d.png"));
            const double scale = shot.w / s.width;
            const Json* panel = e2e::findByName(d, "statsPanel");
            ASSERT_TRUE(panel && child(*panel, "panel-status"));
            expectTextsInside(*panel, boxOf(*child(*panel, "panel-status")), 6, shot, scale, "the stats panel");
            const Json* tab = e2e::findByName(d, "active-Status");
            ASSERT_TRUE(tab && child(*tab, "tab-menu-active") && child(*tab, "label"));
            const Box plate = inset(boxOf(*child(*tab, "tab-menu-active")), 3);
            EXPECT_TRUE(inside(boxOf(*child(*tab, "label")), plate)) << (*child(*tab, "label"))["text"] << " " << str(boxOf(*child(*tab, "label"))) << " hangs out of " << str(plate);
        }
    }
}

// On the world map, from the slot the story saved there with the Dillo Burrows ranked: the dungeon's name on the
// place panel stays clear of its rank's stamp, and the dial's hint shows on arrival and is gone a few seconds on.
TEST_F(ScreenFit, OnTheWorldMapThePlacesNameClearsItsStampAndTheDialsHintFades) {
    for (const auto& l : kLanguages) {
        SCOPED_TRACE(std::string("language ") + l.code);
        const fs::path slot = fs::path(MIRAGE_SOURCE_DIR) / "tests" / "e2e" / "story-slots" / "Azalea-And-Camp" /
                              (std::string(l.code) == "0" ? "Indonesian" : std::string(l.code) == "1" ? "English" : "Japanese");
        for (const char* f : {"saveSlot1", "appSave"}) fs::copy_file(slot / f, docs() / f, fs::copy_options::overwrite_existing);
        // Continue, the slot's card, yes; into the burrows and back out onto the map.
        writeFile(file("in.txt"), "60 tap 448 220\n140 tap 244 160\n160 tap 329 182\n"
                                  "520 event changeMap {\"target\":\"DungeonDillo\",\"type\":\"Battle\"}\n"
                                  "800 event changeMap {\"target\":\"Dulshara\",\"type\":\"Places\"}\n");
        auto args = common(kScreens[0], l);
        for (const std::string& a : std::vector<std::string>{"--set", "gameMode=menu", "--frames", "1261", "--input", file("in.txt").string(), "--dump",
                                                             dumpArg(900, "arrived.json"), "--dump", dumpArg(1260, "later.json")})
            args.push_back(a);
        ASSERT_EQ(run(args).exitCode, 0);
        const Json arrived = json("arrived.json"), later = json("later.json");
        ASSERT_TRUE(e2e::gameLoaded(later, "Dulshara"));
        const Json& panel = later["scene"]["HUD"]["PlaceHUD"]["panel"];
        ASSERT_EQ(panel["place"], "DungeonDillo");
        ASSERT_EQ(panel["stamp"], true) << "the burrows are ranked in this slot";
        const Json* drawer = e2e::findByName(later, "popUpPanel");
        ASSERT_TRUE(drawer);
        const Json* name = textNode(*drawer, panel["name"]);
        const Json* stamp = e2e::findNode(*drawer, [](const Json& n) { return n.value("name", "").rfind("stamp-", 0) == 0 && n.value("visible", false); });
        ASSERT_TRUE(name && stamp);
        EXPECT_LE(boxOf(*name).xMax, boxOf(*stamp).xMin) << (*name)["text"] << " " << str(boxOf(*name)) << " runs under the stamp " << str(boxOf(*stamp));
        EXPECT_EQ(arrived["scene"]["HUD"]["PlaceHUD"]["dial"]["hintAlpha"], 1) << "the hint shows on arrival";
        EXPECT_EQ(later["scene"]["HUD"]["PlaceHUD"]["dial"]["hintAlpha"], 0) << "the hint is gone six seconds on";
    }
}

}  // namespace
