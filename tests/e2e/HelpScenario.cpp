// The help menu of the system page, opened by taps in each language: the
// help list (with the legal notice in Japanese), the hint list and every hint
// section, the contact and EULA pages with their links, the full EULA and
// the back button's way through them.
#include "JournalRun.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

using Json = nlohmann::json;

struct Language {
    std::string lang;
    std::vector<std::string> entries, sections;
    std::string contact, eula;
};

const std::vector<Language> kLanguages{
    {"0",
     {"Petunjuk", "Kontak", "EULA"},
     {"Status", "Barang", "Pakai", "Jurus", "Jin", "Misi", "Buku", "Sistem", "Toko Barang", "Toko Spesial"},
     "Ada pertanyaan atau masalah? Kirimi kami e-mail.",
     "Baca Perjanjian Lisensi Pengguna Akhir."},
    {"1",
     {"Hint", "Contact", "EULA"},
     {"Status", "Item", "Equip", "Skill", "Djinn", "Quest", "Book", "System", "Item Shop", "Special Shop"},
     "Questions or problems? Send us an e-mail.",
     "Read the End User License Agreement."},
    {"2",
     {"\u30d2\u30f3\u30c8", "\u9023\u7d61\u5148", "\u5229\u7528\u898f\u7d04",
      "\u7279\u5b9a\u5546\u53d6\u5f15\u6cd5\u306b\u57fa\u3065\u304f\u8868\u793a"},
     {"\u30b9\u30c6\u30fc\u30bf\u30b9", "\u30a2\u30a4\u30c6\u30e0", "\u88c5\u5099", "\u30b9\u30ad\u30eb", "\u30b8\u30f3",
      "\u30af\u30a8\u30b9\u30c8", "\u56f3\u9451", "\u30b7\u30b9\u30c6\u30e0", "\u9053\u5177\u5c4b",
      "\u7279\u5225\u30b7\u30e7\u30c3\u30d7"},
     "\u3054\u8cea\u554f\u3084\u4e0d\u5177\u5408\u306f\u30e1\u30fc\u30eb\u3067\u304a\u77e5\u3089\u305b\u304f\u3060\u3055\u3044\u3002",
     "\u5229\u7528\u898f\u7d04\u3092\u8aad\u3080\u3002"},
};

const char* const kSections[] = {"Status", "Item", "Equip", "Skill", "Djinn", "Quest", "Book", "System", "ItemShop", "SpecialShop"};

class HelpScenario : public e2e::JournalRun {
protected:
    // Runs a timeline on the tutorial map and reads the dumps at the frames given.
    // Each run starts from an app-wide save that holds only the agreement (the option page keeps the language in it).
    std::map<long, Json> play(const std::string& timeline, const std::vector<long>& at, const std::string& lang) {
        return JournalRun::play(timeline, at, onTutorialMap(at.back() + 1, lang), kParts);
    }
    static const Json& system(const Json& d) { return d["scene"]["HUD"]["PauseMenu"]["pages"]["System"]; }
    static const Json& help(const Json& d) { return system(d)["help"]; }
    static std::vector<std::string> shown(const Json& d) {
        std::vector<std::string> out;
        for (auto& b : help(d)["books"]) out.push_back(b["bookName"]);
        return out;
    }
    static std::string tapAt(long f, double x, double y) { return tap(f, Json{{"x", x}, {"y", y}}); }
    // A laid-out text as one line (its lines keep the blank they broke at).
    static std::string oneLine(const Json& text) {
        std::string s = text.get<std::string>();
        s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
        return s;
    }

    // Where the controls stand, the same in every language.
    struct Layout {
        Json helpMenu, back, arrowDown;
        double rowX = 0, rowY = 0, lineHeight = 0;
        double bottom = 0; // the ten hint rows' lowest scroll position
        std::string row(long f, size_t i, bool atBottom = false) const {
            return tapAt(f, rowX, rowY + static_cast<double>(i) * lineHeight + (atBottom ? bottom : 0));
        }
    };
    static constexpr const char* kOpen = "30 event displayHUD {\"mode\":\"default\"}\n"
                                         "40 event displayPauseMenu {\"tab\":\"System\"}\n";
    Layout layout() {
        Layout l;
        auto first = play(kOpen, {44}, "1");
        EXPECT_TRUE(e2e::gameLoaded(first[44], "Tutorial"));
        for (auto& m : system(first[44])["menus"])
            if (m["name"] == "help") l.helpMenu = m;
        if (l.helpMenu.is_null()) {
            ADD_FAILURE() << "no help menu: " << system(first[44]).dump();
            return l;
        }
        auto hints = play(kOpen + tap(44, l.helpMenu), {50}, "1");
        const auto& h = help(hints[50]);
        if (h["books"].empty()) {
            ADD_FAILURE() << "the help list is empty: " << h.dump();
            return l;
        }
        l.rowX = h["books"][0]["x"];
        l.rowY = h["books"][0]["y"];
        l.lineHeight = h["lineHeight"];
        l.back = h["back"];
        l.arrowDown = h["arrowDown"];
        // The help list's three rows leave this much of the view; ten rows reach below it.
        l.bottom = std::min(0.0, h["downLimit"].get<double>() - 7 * l.lineHeight);
        return l;
    }
    static constexpr const char* kParts = "scene.isGameLoaded,scene.field.current,scene.HUD.PauseMenu.open,"
                                          "scene.HUD.PauseMenu.pages.System,log";
};

TEST_F(HelpScenario, EveryEntryAndHintSectionOpensByTapsInEachLanguageAndBackLeadsThroughThem) {
    const Layout at = layout();
    ASSERT_FALSE(HasFailure());
    for (const auto& L : kLanguages) {
        SCOPED_TRACE("lang " + L.lang);
        // The help list, the hint list, then each section in turn and back to the hint list.
        std::string t = kOpen + tap(44, at.helpMenu) + at.row(52, 0);
        std::vector<long> dumps{50, 58};
        long f = 60;
        for (size_t i = 0; i < L.sections.size(); ++i) {
            const bool low = i >= 5;
            if (i == 5) t += tap(f - 1, at.arrowDown);
            t += at.row(f, i, low) + tap(f + 6, at.back);
            dumps.push_back(f + 4);
            dumps.push_back(f + 8);
            f += 10;
        }
        // Back to the help list, then the contact page and the EULA page.
        t += tap(f, at.back) + at.row(f + 4, 1) + tap(f + 10, at.back) + at.row(f + 14, 2);
        dumps.insert(dumps.end(), {f + 2, f + 8, f + 18});
        const long helpList = f + 2, contact = f + 8, eula = f + 18;
        if (L.lang == "2") {
            t += tap(f + 20, at.back) + at.row(f + 24, 3);
            dumps.push_back(f + 28);
        }
        auto d = play(t, dumps, L.lang);
        ASSERT_TRUE(e2e::gameLoaded(d[50], "Tutorial"));
        EXPECT_TRUE(e2e::errorLines(d[dumps.back()]).empty()) << d[dumps.back()]["log"].dump(1);
        for (auto& l : d[dumps.back()]["log"]) EXPECT_NE(l["level"], "WARNING") << l["message"];

        EXPECT_EQ(system(d[50])["currentMenu"], "help");
        EXPECT_EQ(shown(d[50]), L.entries);
        EXPECT_EQ(help(d[50])["back"]["visible"], false);
        EXPECT_EQ(shown(d[58]), L.sections);
        EXPECT_EQ(help(d[58])["back"]["visible"], true);
        EXPECT_EQ(help(d[58])["detail"]["visible"], false);
        for (size_t i = 0; i < L.sections.size(); ++i) {
            SCOPED_TRACE(L.sections[i]);
            const auto& page = help(d[60 + 10 * static_cast<long>(i) + 4]);
            EXPECT_EQ(page["currentIndex"], kSections[i]);
            EXPECT_EQ(page["detail"]["visible"], true);
            EXPECT_EQ(page["detail"]["title"], L.sections[i]);
            const std::string text = page["detail"]["text"];
            EXPECT_EQ(text.rfind("- ", 0), 0u) << text;
            for (const char* marker : {"$HINTLIST$", "#WORDS:", "/n"}) EXPECT_EQ(text.find(marker), std::string::npos) << text;
            // Back: the hint list where it stood when the section was opened.
            const auto& list = help(d[60 + 10 * static_cast<long>(i) + 8]);
            EXPECT_EQ(list["detail"]["visible"], false);
            EXPECT_EQ(list["listVisible"], true);
            EXPECT_EQ(list["books"].size(), L.sections.size());
            EXPECT_EQ(list["position"].get<double>() < 0, i >= 5) << list["position"];
        }
        // Back from the hint list: the help list at its top, the surplus rows gone.
        EXPECT_EQ(shown(d[helpList]), L.entries);
        EXPECT_EQ(help(d[helpList])["position"], 0);
        EXPECT_EQ(help(d[helpList])["back"]["visible"], false);
        const auto& c = help(d[contact]);
        EXPECT_EQ(c["detail"]["title"], L.entries[1]);
        EXPECT_EQ(oneLine(c["detail"]["text"]), L.contact);
        EXPECT_EQ(c["links"]["faq"]["visible"], true);
        EXPECT_EQ(c["links"]["email"]["visible"], true);
        EXPECT_EQ(c["links"]["webEula"]["visible"], false);
        const auto& e = help(d[eula]);
        EXPECT_EQ(e["detail"]["title"], L.entries[2]);
        EXPECT_EQ(oneLine(e["detail"]["text"]), L.eula);
        EXPECT_EQ(e["links"]["webEula"]["visible"], true);
        EXPECT_NE(e["links"]["webEula"]["text"].get<std::string>().find("20260101"), std::string::npos);
        EXPECT_EQ(e["links"]["faq"]["visible"], false);
        if (L.lang == "2") {
            // The legal notice opens in the browser; the help list stays.
            const auto& j = help(d[dumps.back()]);
            EXPECT_EQ(j["currentIndex"], "Japan");
            EXPECT_EQ(j["detail"]["visible"], false);
            EXPECT_EQ(shown(d[dumps.back()]), L.entries);
            bool opened = false;
            for (auto& l : d[dumps.back()]["log"]) opened |= l["message"].get<std::string>().find("asct/asct.html") != std::string::npos;
            EXPECT_TRUE(opened) << d[dumps.back()]["log"].dump(1);
        }
    }
}

TEST_F(HelpScenario, TheFullEulaOpensFromItsLinkAndBackShowsTheEulaPageAgain) {
    const Layout at = layout();
    ASSERT_FALSE(HasFailure());
    const std::string toEula = kOpen + tap(44, at.helpMenu) + at.row(50, 2);
    auto page = play(toEula, {56}, "1");
    ASSERT_TRUE(e2e::gameLoaded(page[56], "Tutorial"));
    const Json link = help(page[56])["links"]["webEula"];
    ASSERT_EQ(link["visible"], true);
    auto d = play(toEula + tap(58, link) + tap(64, at.back), {62, 68}, "1");
    const auto& web = help(d[62]);
    EXPECT_EQ(web["currentIndex"], "WebEula");
    EXPECT_EQ(web["detail"]["title"], "EULA");
    EXPECT_EQ(web["webView"]["open"], true);
    EXPECT_EQ(web["webView"]["file"], "Eula-en-20260101.html");
    const auto& back = help(d[68]);
    EXPECT_EQ(back["currentIndex"], "EULA");
    EXPECT_EQ(back["detail"]["title"], "EULA");
    EXPECT_EQ(oneLine(back["detail"]["text"]), "Read the End User License Agreement.");
    EXPECT_EQ(back["webView"]["open"], false);

    // Closing the pause menu while the full text shows takes it away.
    auto closed = play(toEula + tap(58, link) + "64 tap 18 17\n", {62, 70}, "1");
    EXPECT_EQ(help(closed[62])["webView"]["open"], true);
    EXPECT_EQ(closed[70]["scene"]["HUD"]["PauseMenu"]["open"], false);
    EXPECT_EQ(help(closed[70])["webView"]["open"], false);
}

TEST_F(HelpScenario, TheMailLinkSendsThePlainMailOnATapAndTheFilesOnceWhenHeldTenSeconds) {
    const Layout at = layout();
    ASSERT_FALSE(HasFailure());
    const std::string toContact = kOpen + tap(44, at.helpMenu) + at.row(50, 1);
    auto page = play(toContact, {56}, "1");
    ASSERT_TRUE(e2e::gameLoaded(page[56], "Tutorial"));
    const Json mail = help(page[56])["links"]["email"];
    ASSERT_EQ(mail["visible"], true);
    const double msPerFrame = page[56]["timeMs"].get<double>() / 56;
    const long hold = static_cast<long>(10000 / msPerFrame) + 10;
    const double x = mail["x"], y = mail["y"];
    auto touch = [&](long f, const char* phase, double px) {
        std::ostringstream o;
        o << f << " touch-" << phase << " " << px << " " << y << "\n";
        return o.str();
    };
    // Held past ten seconds, then let go; a short tap; a press let go outside before ten seconds.
    const long held = 60, tapped = held + hold + 20, outside = tapped + 20, end = outside + hold + 20;
    const std::string t = toContact + touch(held, "began", x) + touch(held + hold, "ended", x) + tap(tapped, mail) +
                          touch(outside, "began", x) + touch(outside + 5, "moved", x + 100) + touch(outside + 10, "ended", x + 100);
    auto d = play(t, {end}, "1");
    ASSERT_TRUE(e2e::gameLoaded(d[end], "Tutorial"));
    const auto box = docs() / "SupportMail";
    EXPECT_TRUE(std::filesystem::exists(box / "1" / "appSave")) << "the held press attaches the files";
    EXPECT_TRUE(std::filesystem::exists(box / "2" / "mail.txt")) << "the tap sends the plain mail";
    EXPECT_FALSE(std::filesystem::exists(box / "2" / "appSave"));
    EXPECT_FALSE(std::filesystem::exists(box / "3")) << "nothing after the hold, nothing for a press let go outside";
}

} // namespace
