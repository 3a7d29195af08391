// Every text a screen shows reads against what is painted behind it: in each
// language, at the desktop window's size, a tall phone's and a 4:3 tablet's, the
// contrast between a text's colour and the pixels around its glyphs is at least
// 4.5:1. The pixels are the screenshot's; a text's box and colour are the probe's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "MirageRun.h"
#include "Picture.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(double r, double g, double b) { return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b); }
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Box {
    double x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    double area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
    Box cut(const Box& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
};
Box boxOf(const Json& n) {
    const auto& b = n["bounds"];
    return {b["xMin"].get<double>(), b["yMin"].get<double>(), b["xMax"].get<double>(), b["yMax"].get<double>()};
}

struct Reading {
    std::string text;
    double ratio;
    std::string under;  // what is drawn over it, if anything
    std::string behind; // the last picture or shape drawn under its middle, for the message
};

std::string nameOf(const Json& n) {
    return n.value("kind", std::string()) + " " + n.value("name", n.value("image", n.value("text", std::string())));
}

// A node painted as the walk meets it: what is drawn, visible and not faded out, within what its
// clipping groups show. A node faded below half is a control's disabled look, not something to read
// or to be covered by; a text faded less is read as its ink mixed with what is behind it.
struct Painted {
    const Json* node;
    Box box;
    size_t order;
    double alpha;
};

std::vector<Painted> painted(const Json& display) {
    std::vector<Painted> out;
    std::function<void(const Json&, double, Box)> walk = [&](const Json& n, double alpha, Box clip) {
        if (!n.value("visible", true)) return;
        alpha *= n.value("alpha", 1.0);
        // A faded group may hold a part drawn at full strength (a count on a faded control).
        if (alpha <= 0.001 || !n.contains("bounds")) return;
        if (n.value("clips", false)) clip = clip.cut(boxOf(n));
        if (n.contains("children")) {
            for (auto& c : n["children"]) walk(c, alpha, clip);
            return;
        }
        const Box b = boxOf(n).cut(clip);
        if (!b.empty() && std::min(alpha, 1.0) >= 0.5) out.push_back({&n, b, out.size(), std::min(alpha, 1.0)});
    };
    walk(display, 1.0, {0, 0, 1e9, 1e9});
    return out;
}

// The contrast of each visible text: its colour against the median of the pixels in its box that are
// not its own glyphs (those far from its colour). A box with hardly any such pixel is a text on its own
// colour, and a text in see-through ink shows nothing: 1:1. Only what lies over the last shade that
// covers the screen counts. A text is under another node when a picture, shape or text drawn after it
// covers a quarter of its box.
std::vector<Reading> readings(const Json& display, const e2e::Picture& shot, double scale) {
    std::vector<Reading> out;
    const auto all = painted(display);
    // A shade over the whole screen sets a pop-up apart from what lies behind it: the texts under it
    // are not the screen's to read.
    size_t firstShown = 0;
    for (const auto& p : all)
        if (p.box.x0 <= 0 && p.box.y0 <= 0 && p.box.x1 * scale >= shot.w - 1 && p.box.y1 * scale >= shot.h - 1 && !p.node->contains("text"))
            firstShown = p.order;
    for (const auto& p : all) {
        if (p.order < firstShown) continue;
        const Json& n = *p.node;
        if (!n.contains("text") || !n.contains("color")) continue;
        std::string text = n["text"];
        if (text.find_first_not_of(" \n") == std::string::npos) continue;
        const int x0 = std::max(0, static_cast<int>(p.box.x0 * scale)), x1 = std::min(shot.w, static_cast<int>(p.box.x1 * scale));
        const int y0 = std::max(0, static_cast<int>(p.box.y0 * scale)), y1 = std::min(shot.h, static_cast<int>(p.box.y1 * scale));
        if (x1 - x0 < 4 || y1 - y0 < 4) continue; // off screen
        const auto& c = n["color"];
        const double r = c[0], g = c[1], bl = c[2];
        struct Pixel {
            double luminance, r, g, b;
        };
        std::vector<Pixel> behind;
        int pixels = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Uint8* px = shot.at(x, y);
                const double pr = px[0] / 255.0, pg = px[1] / 255.0, pb = px[2] / 255.0;
                ++pixels;
                if (std::hypot(pr - r, pg - g, pb - bl) > 0.3) behind.push_back({luminance(pr, pg, pb), pr, pg, pb});
            }
        double ratio = 1;
        if (behind.size() * 10 >= static_cast<size_t>(pixels)) {
            std::nth_element(behind.begin(), behind.begin() + static_cast<long>(behind.size() / 2), behind.end(),
                             [](const Pixel& a, const Pixel& b) { return a.luminance < b.luminance; });
            const Pixel& bg = behind[behind.size() / 2];
            // Faded or see-through ink shows as its mix with what is behind it.
            const double a = std::clamp(p.alpha * c[3].get<double>(), 0.0, 1.0);
            ratio = contrast(luminance(a * r + (1 - a) * bg.r, a * g + (1 - a) * bg.g, a * bl + (1 - a) * bg.b), bg.luminance);
        }
        std::string under, below;
        for (size_t i = p.order + 1; i < all.size() && under.empty(); ++i)
            if (all[i].box.cut(p.box).area() * 4 >= p.box.area()) under = nameOf(*all[i].node);
        const double mx = (p.box.x0 + p.box.x1) / 2, my = (p.box.y0 + p.box.y1) / 2;
        for (size_t i = p.order; i-- > 0 && below.empty();)
            if (const Box& b = all[i].box; !all[i].node->contains("text") && b.x0 <= mx && mx <= b.x1 && b.y0 <= my && my <= b.y1)
                below = nameOf(*all[i].node);
        out.push_back({text, ratio, under, below});
    }
    return out;
}

using Check = std::function<::testing::AssertionResult(const Json& dump, const std::vector<Reading>& texts)>;

// The screen's own part of the probe says it shows.
Check partIs(const std::vector<std::string>& path, const Json& want) {
    return [path, want](const Json& d, const std::vector<Reading>&) {
        const Json* at = &d;
        for (auto& k : path) {
            if (!at->is_object() || !at->contains(k)) return ::testing::AssertionFailure() << "no " << k << " in the probe";
            at = &(*at)[k];
        }
        if (*at != want) return ::testing::AssertionFailure() << "the probe reads " << at->dump() << ", not " << want.dump();
        return ::testing::AssertionSuccess();
    };
}
Check all(std::vector<Check> checks) {
    return [checks](const Json& d, const std::vector<Reading>& t) {
        for (auto& c : checks)
            if (auto r = c(d, t); !r) return r;
        return ::testing::AssertionSuccess();
    };
}
Check loaded(const std::string& map) {
    return [map](const Json& d, const std::vector<Reading>&) { return e2e::gameLoaded(d, map); };
}
Check tabShows(const std::string& tab) {
    return all({loaded("Tutorial"), partIs({"scene", "HUD", "PauseMenu", "open"}, true), partIs({"scene", "HUD", "PauseMenu", "currentTab"}, tab)});
}
Check popUpShows(const std::string& kind) {
    return all({partIs({"scene", "HUD", "PopUp", "open"}, true), partIs({"scene", "HUD", "PopUp", "kind"}, kind)});
}

// A screen's inputs in a language. A control's place depends on the screen's shape, so a screen that
// taps one is first run to `aimAt` and finds it there in `aim`, the probe of that frame.
using Timeline = std::function<std::string(const std::string& lang, const Json& aim)>;

struct Screen {
    const char* name;
    std::vector<std::string> args;
    Timeline timeline;
    long frame;
    Check shows;
    long aimAt = 0; // 0: nothing to aim at
    bool savedFirst = false; // a slot is saved in a run before, so the title offers Continue
};

std::string tap(long frame, double x, double y) { return std::to_string(frame) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
std::string tapMiddle(long frame, const Json* node) {
    if (!node) return "";
    const Box b = boxOf(*node);
    return tap(frame, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
}
const Json* named(const Json& aim, const std::string& name) {
    return e2e::findNode(aim["display"], [&](const Json& n) { return n.value("name", "") == name; });
}
const Json* childNamed(const Json* node, const std::string& name) {
    if (!node || !node->contains("children")) return nullptr;
    for (auto& c : (*node)["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}
double contentWidth(const Json& aim) { return aim["content"]["width"].get<double>(); }
double contentHeight(const Json& aim) { return aim["content"]["height"].get<double>(); }

// The tutorial map with its opening walk behind it: nothing of the tutorial's own shows over the screen.
const std::vector<std::string> kOnTutorial{"--set", "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle",
                                           "--set", R"(startedEvent={"default": {"Tutorial-Walk": true}})"};
const std::string kHud = "30 event displayHUD {\"mode\":\"default\"}\n";

Timeline fixed(std::string t) {
    return [t](const std::string&, const Json&) { return t; };
}
// A page of the pause menu, with a quest under way, a few bestiary and people entries, a saved slot
// and a bag with things in it.
Timeline pauseTab(const std::string& open) {
    return fixed(kHud +
                 "31 event unlockChar {\"charName\":\"zared\"}\n"
                 "32 event unlockTown {\"townName\":\"tariq\"}\n"
                 "33 event unlockEnemy {\"enemyName\":\"bandit\",\"isDungeonBoss\":false}\n"
                 "34 event unlockEnemy {\"enemyName\":\"armadillo\",\"isDungeonBoss\":true}\n"
                 "34 event unlockLog {\"questName\":\"1stTutorial\"}\n"
                 "35 event availableQuestTrigger {\"event\":\"Tutorial-Walk\"}\n"
                 "36 event debugDjinn {\"grant\":[\"ziv\",\"azalea\"],\"slots\":[\"ziv\",\"azalea\"]}\n"
                 "37 event acquireItem {\"item\":\"dirk\",\"count\":1}\n"
                 "38 event acquireItem {\"item\":\"red-pot1\",\"count\":5}\n"
                 "39 event saveAll {\"slot\": 1}\n"
                 "60 event displayPauseMenu " + open + "\n");
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> s = [] {
        std::vector<Screen> v = {
            {"Title", {"--set", "gameMode=menu"}, fixed(""), 299, partIs({"scene", "TitleScreen", "menuShown"}, true)},
            {"NewGameConfirmation", {"--set", "gameMode=menu"},
             [](const std::string&, const Json& aim) { return tapMiddle(60, childNamed(named(aim, "new-game"), "size")); }, 120,
             popUpShows("confirmation"), 59},
            // Help and contact, and the load page with its saved slot, opened from the title's rows.
            {"TitleHelp", {"--set", "gameMode=menu"},
             [](const std::string&, const Json& aim) { return tapMiddle(60, childNamed(named(aim, "contact"), "size")); }, 140,
             partIs({"scene", "TitleScreen", "contactShown"}, true), 59},
            {"TitleLoad", {"--set", "gameMode=menu"},
             [](const std::string&, const Json& aim) { return tapMiddle(60, childNamed(named(aim, "continue"), "size")); }, 140,
             partIs({"scene", "TitleScreen", "loadShown"}, true), 59, true},
            // The licence's page, opened by its icon on the title.
            {"Licence", {"--set", "gameMode=menu"}, [](const std::string&, const Json& aim) { return tapMiddle(60, named(aim, "eula-icon")); }, 140,
             all({partIs({"scene", "EulaManager", "pageShown"}, true), partIs({"scene", "subScene"}, "eula")}), 59},
            {"DialogWithChoices", kOnTutorial,
             [](const std::string&, const Json& aim) {
                 const Json content = Json::array({{{"name", "Hanif"}, {"text", "Which road?"}, {"options", {"The dunes", "The oasis"}}}});
                 // Once the map has started, as a scene's event does: the area's banner is skipped and the
                 // dialog opens; a tap on the box ends the typing; the choices show over the field.
                 return "40 event displayHUD {\"mode\":\"default\"}\n90 event hideAreaName {}\n100 event showDialog " +
                        Json{{"npc", "Hanif"}, {"partner", "Zared"}, {"content", content}}.dump() + "\n" +
                        tap(170, contentWidth(aim) / 2 - 44, contentHeight(aim) - 30);
             },
             230,
             [](const Json& d, const std::vector<Reading>& texts) {
                 if (auto r = e2e::gameLoaded(d, "Tutorial"); !r) return r;
                 int choices = 0;
                 // A rich text lays out word by word.
                 for (auto& t : texts) choices += t.text == "dunes" || t.text == "oasis";
                 return choices == 2 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << choices << " of the 2 choices show";
             },
             1},
            {"SideQuestOffer", kOnTutorial, fixed(kHud + "60 event testShowPopUp {\"kind\":\"quest\",\"text\":\"armadillo\"}\n"), 80,
             all({loaded("Tutorial"), popUpShows("quest")})},
            // A name typed into the name entry, shown as typed.
            {"NameEntry", kOnTutorial,
             [](const std::string&, const Json& aim) {
                 return kHud + "60 event testShowPopUp {\"kind\":\"input\",\"text\":\"?\"}\n" +
                        tapMiddle(80, named(aim, "popupInputField")) + "90 text Rashid\n";
             },
             110, all({loaded("Tutorial"), popUpShows("input-field"), partIs({"scene", "HUD", "PopUp", "inputField", "entry"}, "Rashid")}), 79},
            {"Shop", kOnTutorial, fixed(kHud + "50 event testOpenShop {\"shop\":\"merchant-encampment\"}\n"), 70, tabShows("ItemShop")},
            // The first potion of the stock dragged onto the bag's third slot, which is empty.
            {"BuyPopUp", kOnTutorial,
             [](const std::string&, const Json& aim) {
                 const std::string open = kHud + "50 event testOpenShop {\"shop\":\"merchant-encampment\"}\n";
                 const Json::json_pointer stock("/scene/HUD/PauseMenu/shopSlot/slots/0"), bag("/scene/HUD/PauseMenu/itemSlot/slots/2");
                 if (!aim.contains(stock) || !aim.contains(bag)) return open;
                 const Json &from = aim[stock], &to = aim[bag];
                 auto at = [](long f, const char* what, double x, double y) {
                     return std::to_string(f) + " " + what + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
                 };
                 const double x0 = from["x"], y0 = from["y"], x1 = to["x"], y1 = to["y"];
                 std::string t = open + at(70, "touch-began", x0, y0);
                 for (int k = 1; k <= 3; ++k) t += at(70 + k, "touch-moved", x0 + (x1 - x0) * k / 3, y0 + (y1 - y0) * k / 3);
                 return t + at(74, "touch-ended", x1, y1);
             },
             90, all({tabShows("ItemShop"), popUpShows("slider")}), 69},
        };
        for (const char* tab : {"Status", "Item", "Equip", "Skill", "Djinn", "Quest", "Book", "System", "SpecialShop"})
            v.push_back({tab, kOnTutorial, pauseTab(Json{{"tab", tab}}.dump()), 80, tabShows(tab)});
        // The settings scrolled to their end, dragged as a finger does: the d-pad's opacity and the clean install.
        v.push_back({"SystemScrolled", kOnTutorial,
                     [](const std::string& l, const Json& aim) {
                         std::string t = pauseTab(Json{{"tab", "System"}}.dump())(l, aim);
                         const double x = 0.7 * contentWidth(aim), y0 = 0.8 * contentHeight(aim), y1 = 0.2 * contentHeight(aim);
                         t += "70 touch-began " + std::to_string(x) + " " + std::to_string(y0) + "\n";
                         for (int k = 1; k <= 6; ++k) t += std::to_string(70 + k) + " touch-moved " + std::to_string(x) + " " + std::to_string(y0 + (y1 - y0) * k / 6) + "\n";
                         return t + "77 touch-ended " + std::to_string(x) + " " + std::to_string(y1) + "\n";
                     },
                     120,
                     all({tabShows("System"), [](const Json& d, const std::vector<Reading>&) {
                              const Json y = d.value("/scene/HUD/PauseMenu/pages/System/option/toggles/reset/y"_json_pointer, Json(1e9));
                              return y.get<double>() < d["content"]["height"].get<double>() * 0.85
                                         ? ::testing::AssertionSuccess()
                                         : ::testing::AssertionFailure() << "the clean install's switch stays below the fold, at " << y;
                          }}),
                     69});
        // A card of the special shop chosen by a tap: the dearest ring, lit as the chosen one.
        v.push_back({"SpecialShopChosen", kOnTutorial,
                     [](const std::string& l, const Json& aim) {
                         std::string t = pauseTab(Json{{"tab", "SpecialShop"}}.dump())(l, aim);
                         for (auto& c : aim.value("/scene/HUD/PauseMenu/pages/SpecialShop/cards"_json_pointer, Json::array()))
                             if (c.value("name", "") == "vibrant-ring") t += tap(70, c["bodyAt"][0], c["bodyAt"][1]);
                         return t;
                     },
                     90,
                     all({tabShows("SpecialShop"), [](const Json& d, const std::vector<Reading>&) {
                              for (auto& c : d.value("/scene/HUD/PauseMenu/pages/SpecialShop/cards"_json_pointer, Json::array()))
                                  if (c.value("name", "") == "vibrant-ring")
                                      return c.value("selected", false) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the ring is not chosen";
                              return ::testing::AssertionFailure() << "no ring in the shop";
                          }}),
                     69});
        // A thing in the bag chosen by a tap, its words in the panel ("を治す。").
        v.push_back({"ItemChosen", kOnTutorial,
                     [](const std::string& l, const Json& aim) {
                         std::string t = pauseTab(Json{{"tab", "Item"}}.dump())(l, aim);
                         const Json::json_pointer at("/scene/HUD/PauseMenu/itemSlot/slots/0");
                         return aim.contains(at) ? t + tap(70, aim[at]["x"], aim[at]["y"]) : t;
                     },
                     90, tabShows("Item"), 69});
        // The field's controls at the faintest opacity a player can set, a potion's count on its quick slot.
        v.push_back({"FieldControlsFaint", {"--set", "gameMode=default", "--set", "sceneCurrent=carnival", "--set", "sceneType=City", "--set", "period=noon",
                                            "--set", "joystickOpacity=0"},
                     fixed(kHud), 300,
                     all({loaded("carnival"), [](const Json&, const std::vector<Reading>& texts) {
                              for (auto& t : texts)
                                  if (t.text == "3") return ::testing::AssertionSuccess();
                              return ::testing::AssertionFailure() << "no count on the quick slots";
                          }})});
        // A skill chosen by a tap, its words in the panel.
        v.push_back({"SkillChosen", kOnTutorial,
                     [](const std::string& l, const Json& aim) {
                         std::string t = pauseTab(Json{{"tab", "Skill"}}.dump())(l, aim);
                         const Json::json_pointer at("/scene/HUD/PauseMenu/pages/Skill/skills/x-slash");
                         return aim.contains(at) ? t + tap(70, aim[at]["x"], aim[at]["y"]) : t;
                     },
                     90, tabShows("Skill"), 69});
        // The Book's bestiary, opened by a tap on its menu.
        v.push_back({"BookEnemies", kOnTutorial,
                     [](const std::string& l, const Json& aim) {
                         std::string t = pauseTab(Json{{"tab", "Book"}}.dump())(l, aim);
                         for (auto& m : aim.value("/scene/HUD/PauseMenu/pages/Book/menus"_json_pointer, Json::array()))
                             if (m.value("name", "") == "enemy") t += tap(70, m["x"], m["y"]);
                         return t;
                     },
                     90,
                     all({tabShows("Book"), [](const Json& d, const std::vector<Reading>&) {
                              const Json menus = d.value("/scene/HUD/PauseMenu/pages/Book/menus"_json_pointer, Json::array());
                              for (auto& m : menus)
                                  if (m.value("name", "") == "enemy")
                                      return m.value("lit", false) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the bestiary is not open";
                              return ::testing::AssertionFailure() << "no bestiary menu";
                          }}),
                     69});
        for (const char* page : {"save", "load"})
            v.push_back({page == std::string("save") ? "SavePage" : "LoadPage", kOnTutorial, pauseTab(Json{{"tab", "System"}, {"page", page}}.dump()),
                         80, tabShows("System")});
        // The result screen tapped through to its bonus rows.
        const std::string clearEvent = kHud +
                            "200 event displayClearDungeon {\"score\": {\"score\": 120, \"rank\": 4, \"bonusExp\": 80, \"timeRank\": 5, "
                            "\"damageRank\": 4, \"roomRank\": 3}, \"randomItem\": [{\"name\": \"elixir1\", \"num\": 1}], "
                            "\"allItem\": [{\"name\": \"elixir1\", \"num\": 1}, {\"name\": \"red-pot1\", \"num\": 2}]}\n";
        const Timeline clear = [clearEvent](const std::string&, const Json& aim) {
            std::string t = clearEvent;
            for (int f : {230, 240, 360, 540, 550}) t += tap(f, contentWidth(aim) / 2, contentHeight(aim) / 2);
            return t;
        };
        // The prize risen out of its chest, then the bonus rows.
        v.push_back({"DungeonClearPrize", kOnTutorial, clear, 530,
                     all({loaded("Tutorial"), partIs({"scene", "HUD", "ClearDungeon", "step"}, "prize-complete")}), 1});
        v.push_back({"DungeonClear", kOnTutorial, clear, 565,
                     all({loaded("Tutorial"), partIs({"scene", "HUD", "ClearDungeon", "step"}, "bonus-complete")}), 1});
        // The task panel over a town: the circus's quest, opened by Behran's path.
        v.push_back({"TaskPanel", {"--set", "gameMode=default", "--set", "sceneCurrent=carnival", "--set", "sceneType=City", "--set", "period=noon"},
                     fixed(kHud + "35 event availableQuestTrigger {\"questStarted\":\"hadjara-path\"}\n"), 300,
                     all({loaded("carnival"), partIs({"scene", "HUD", "RecentTask", "questName"}, "circus-clue"),
                          partIs({"scene", "HUD", "RecentTask", "visible"}, true)})});
        // The world map's place panel, raised on arrival, by day.
        v.push_back({"WorldMapPlacePanel", {"--set", "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--set", "period=noon"},
                     fixed(kHud + "40 event changeMap {\"target\":\"Dulshara\",\"type\":\"Places\"}\n"), 390,
                     all({loaded("Dulshara"), partIs({"scene", "HUD", "PlaceHUD", "panel", "state"}, "unselect")})});
        // Raised by a tap on its strip: the town's buildings and the bonus row.
        v.push_back({"WorldMapPlacePanelRaised", {"--set", "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--set", "period=noon"},
                     [](const std::string&, const Json& aim) {
                         return kHud + "40 event changeMap {\"target\":\"Dulshara\",\"type\":\"Places\"}\n" +
                                tap(300, 0.2 * contentWidth(aim), contentHeight(aim) - 8);
                     },
                     420, all({loaded("Dulshara"), partIs({"scene", "HUD", "PlaceHUD", "panel", "state"}, "select")}), 100});
        v.push_back({"EatingContest", {"--set", "gameMode=default", "--set", "sceneCurrent=restaurant", "--set", "sceneType=City", "--set", "period=noon"},
                     fixed(kHud + "40 event startEatingContest {}\n"), 300,
                     all({loaded("restaurant"), partIs({"scene", "HUD", "MiniGame", "EatingContest", "screen", "visible"}, true)})});
        return v;
    }();
    return s;
}

// The desktop window's default, a tall phone's (19.5:9) and a 4:3 tablet's.
const char* const kSizes[] = {"1136x640", "2436x1125", "2048x1536"};

class Readability : public e2e::Scenario, public ::testing::WithParamInterface<std::tuple<size_t, const char*, const char*>> {};

TEST_P(Readability, EveryTextReadsAgainstWhatIsBehindIt) {
    const auto& [index, lang, size] = GetParam();
    const Screen& s = screens()[index];
    SCOPED_TRACE(std::string(s.name) + " in language " + lang + " at " + size);
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    // The field's controls at the player's opacity: they fade with it, the counts on them do not.
    std::vector<std::string> common{"--headless", "--seed", "7", "--screen", size, "--set", "isSplashScreen=false", "--set", std::string("lang=") + lang,
                                    };
    if (s.savedFirst) {
        writeFile(file("save.txt"), "100 event saveAll {\"slot\": 1}\n");
        auto saved = run({"--headless", "--frames", "110", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set", "sceneCurrent=Tutorial",
                          "--set", "sceneType=Battle", "--set", std::string("lang=") + lang, "--input", file("save.txt").string()});
        ASSERT_EQ(saved.exitCode, 0) << saved.err;
        ASSERT_TRUE(fs::exists(docs() / "saveSlot1")) << "the slot the load page shows was saved";
    }
    common.insert(common.end(), s.args.begin(), s.args.end());
    Json aim = Json::object();
    if (s.aimAt > 0) {
        writeFile(file("aim.txt"), s.timeline(lang, Json{{"content", {{"width", 568}, {"height", 320}}}, {"display", Json::object()}}));
        auto args = common;
        args.insert(args.end(), {"--input", file("aim.txt").string(), "--frames", std::to_string(s.aimAt + 1), "--dump",
                                 dumpArg(s.aimAt, "aim.json", "content,display,scene.HUD.PauseMenu")});
        auto r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        aim = json("aim.json");
    }
    writeFile(file("in.txt"), s.timeline(lang, aim));
    std::vector<std::string> args = common;
    args.insert(args.end(), {"--input", file("in.txt").string(), "--frames", std::to_string(s.frame + 1), "--dump",
                             dumpArg(s.frame, "d.json",
                                     "content,display,currentScene,scene.isGameLoaded,scene.subScene,scene.field.current,scene.TitleScreen,scene.EulaManager,scene.HUD.PopUp,scene.HUD.PauseMenu.open,"
                                     "scene.HUD.PauseMenu.currentTab,scene.HUD.PauseMenu.pages.Book.menus,scene.HUD.PauseMenu.pages.System.option,"
                                     "scene.HUD.PauseMenu.pages.SpecialShop.cards,scene.HUD.ClearDungeon,"
                                     "scene.HUD.MiniGame.EatingContest.screen,scene.HUD.RecentTask,scene.HUD.PlaceHUD.panel"),
                             "--screenshot", std::to_string(s.frame) + ":" + file("shot.png").string()});
    auto r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json d = json("d.json");
    const e2e::Picture shot = e2e::readPicture(file("shot.png"));
    ASSERT_EQ(std::to_string(shot.w) + "x" + std::to_string(shot.h), size);
    // The content area fills the screen, a fraction of a unit cut off where its sides were rounded up.
    const double scale = std::max(shot.w / d["content"]["width"].get<double>(), shot.h / d["content"]["height"].get<double>());
    const auto texts = readings(d["display"], shot, scale);
    ASSERT_TRUE(s.shows(d, texts)) << "the screen shows";
    ASSERT_GE(texts.size(), 1u) << "the screen shows its texts";
    if (const char* keep = std::getenv("MIRAGE_SHOTS_DIR"))
        fs::copy_file(file("shot.png"), fs::path(keep) / ("readability-" + std::string(s.name) + "-" + lang + "-" + size + ".png"),
                      fs::copy_options::overwrite_existing);

    for (auto& t : texts) {
        EXPECT_GE(t.ratio, 4.5) << "\"" << t.text << "\" reads at " << t.ratio << ":1 on " << t.behind;
        EXPECT_EQ(t.under, "") << "\"" << t.text << "\" lies under " << t.under;
    }
}

std::string screenName(const ::testing::TestParamInfo<Readability::ParamType>& i) {
    std::string size = std::get<2>(i.param);
    return std::string(screens()[std::get<0>(i.param)].name) + "_" + std::get<1>(i.param) + (size == kSizes[0] ? "" : "_" + size);
}

INSTANTIATE_TEST_SUITE_P(Screens, Readability,
                         ::testing::Combine(::testing::Range<size_t>(0, screens().size()), ::testing::Values("0", "1", "2"), ::testing::ValuesIn(kSizes)),
                         screenName);

} // namespace
