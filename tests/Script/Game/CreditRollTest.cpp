// The credit sequence against the roll's timetable: every sketch change and
// every caption at the time the title's roll and the ending both rely on.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Script/Game/CreditRoll.h"

namespace {

using Script::Game::CreditRoll;

// One request to the stage and the roll's time in milliseconds when it came. Times are compared
// exactly, which works because the timetable is in whole milliseconds, and a double holds those
// without loss.
struct Call {
    double at;
    std::string what;
    bool operator==(const Call&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Call& c) { return o << c.at << " " << c.what; }

// Takes the stage's place and turns each request into a short text such as "place 1 284" stamped
// with `now`. It does not move the clock itself; whoever plays the roll does that.
class Recorder : public CreditRoll::Stage {
public:
    double now = 0;
    std::vector<Call> calls;
    std::set<std::string> keys;
    void placeSketch(int n, double x) override { add("place " + std::to_string(n) + " " + num(x)); }
    void panSketch(double toX) override { add("pan " + num(toX)); }
    void fadeSketch() override { add("fade"); }
    void removeSketch() override { add("remove"); }
    void showTitle(const std::string& t, const std::string& m) override {
        keys.insert(t);
        // The second key is kept as well, though it may never be shown as a body, because its text
        // is still needed for placing the title.
        keys.insert(m);
        add("title " + t + " over " + m);
    }
    void showBody(const std::string& k) override {
        keys.insert(k);
        add("body " + k);
    }
    void hideTitle() override { add("hide title"); }
    void hideBody() override { add("hide body"); }
    // Gives the time of the nth identical request. `nth` is lowered only on a match, since the
    // comparison stands before the `&&`. The answer -1 means there were fewer, and the table below
    // uses it for steps that must not happen.
    double timeOf(const std::string& what, int nth = 1) const {
        for (auto& c : calls)
            if (c.what == what && --nth == 0) return c.at;
        return -1;
    }

private:
    // Cuts off the fraction, towards zero, so that positions read as whole numbers in the recorded
    // texts.
    static std::string num(double v) { return std::to_string(static_cast<int>(v)); }
    void add(std::string w) { calls.push_back({now, std::move(w)}); }
};

// Plays the roll inside its constructor. The wait callback just adds to the recorder's clock, so
// more than six minutes of credits pass at once and a test reads the finished record.
struct Played {
    Recorder stage;
    bool finished = false;
    // The default stop lies far beyond the last step at 370881 ms, so the roll runs to its end
    // unless a test gives an earlier time.
    explicit Played(double stopAt = 1e9) {
        finished = CreditRoll::play(stage, 284, [this](double ms) { stage.now += ms; },
                                    [this, stopAt] { return stage.now >= stopAt; });
    }
};

TEST(CreditRoll, SketchesChangeOnTheTimetable) {
    Played p;
    ASSERT_TRUE(p.finished);
    struct Sketch { int n; double placed, startX, panAt, endX, fadeAt, removedAt; };
    // Each sketch is placed at the moment the one before is removed and, after the first, starts
    // to pan 100 ms later: sketch 2 is placed at 47000 and pans at 47100. The ends mostly
    // alternate, but sketch 6 starts at 284 although sketch 5 ended at -60.
    const std::vector<Sketch> table = {
        {1, 0, 284, 0, -60, 45000, 47000},
        {2, 47000, -60, 47100, 284, 94850, 96850},
        {3, 96850, 284, 96950, -60, 146349, 150349},
        {4, 150349, -60, 150449, 284, 195781, 199781},
        {5, 199781, 284, 199881, -60, 248881, 259881},
        {6, 259881, 284, 259981, -60, 302781, 306781},
        {7, 306781, -60, 306881, 284, -1, -1}, // the last ends in the middle and stays to the close
    };
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& s = table[i];
        SCOPED_TRACE("sketch " + std::to_string(s.n));
        EXPECT_EQ(p.stage.timeOf("place " + std::to_string(s.n) + " " + std::to_string(int(s.startX))), s.placed);
        // A pan's text names its target and not its sketch, so the right one is found by counting
        // earlier rows with the same target. Sketch 6 pans to -60 after sketches 1, 3 and 5 did,
        // which makes it the fourth.
        EXPECT_EQ(p.stage.timeOf("pan " + std::to_string(int(s.endX)), 1 + int(std::count_if(
            table.begin(), table.begin() + i, [&](const Sketch& o) { return o.endX == s.endX; }))), s.panAt);
        // Sketches 1 to 6 fade once each, so the nth fade belongs to sketch n. Asking for a
        // seventh finds none and gives the table's -1.
        EXPECT_EQ(p.stage.timeOf("fade", s.n), s.fadeAt);
        EXPECT_EQ(p.stage.timeOf("remove", s.n), s.removedAt);
    }
    EXPECT_EQ(p.stage.now, CreditRoll::kLastTextHidden);
}

TEST(CreditRoll, CaptionsShowAndHideOnTheTimetable) {
    Played p;
    // One row each way it can be built: one body, two bodies, the title that
    // stands alone, the producer on black, the body without a title.
    const std::vector<Call> expected = {
        {2000, "title tDirector over director"}, {3000, "body director"}, {9000, "hide title"}, {10000, "hide body"},
        {58350, "title tanimator over animator1"}, {59350, "body animator1"}, {65350, "hide body"},
        {67350, "body animator2"}, {72350, "hide title"}, {73350, "hide body"},
        {247881, "title tProducer over Producer"}, {248881, "body Producer"}, {248881, "fade"},
        {252881, "hide title"}, {253881, "hide body"},
        {256381, "title dravoStart over Producer"}, {258881, "hide title"},
        {260981, "title tdDirector over dDirector"},
        {342881, "title tdProducer over dProducer"}, {343881, "body dProducer"},
        {354881, "body copyright"}, {370881, "hide body"},
    };
    // Looks for each call by time and text together. The list is a sample, so calls missing from
    // it are not an error.
    for (auto& e : expected)
        EXPECT_NE(std::find(p.stage.calls.begin(), p.stage.calls.end(), e), p.stage.calls.end()) << e;
    // dravoStart's body is measured, never shown; copyright has no title.
    EXPECT_EQ(p.stage.timeOf("body Producer", 2), -1);
    EXPECT_EQ(p.stage.calls.back(), (Call{370881, "hide body"}));
    const std::vector<std::pair<std::string, double>> titles = {
        {"tscriptWriter", 14000}, {"tleadArtist", 47100}, {"tbackground2", 96950}, {"tuiArtist", 107350},
        {"tleadProgrammer", 150449}, {"tbgmAndSfx", 179781}, {"ttranslator", 199881}, {"tspecialThanks", 231381},
        {"tdLeadProofReader", 272581}, {"tdJtranslator", 294781}, {"tdTester", 306881}, {"tdSpecialThanks", 324881},
    };
    for (const auto& title : titles) {
        // The space at the end keeps a key from matching a longer one that begins the same way.
        // The key after "over" is left unchecked.
        const std::string head = "title " + title.first + " ";
        auto it = std::find_if(p.stage.calls.begin(), p.stage.calls.end(),
                               [&head](const Call& c) { return c.what.rfind(head, 0) == 0; });
        ASSERT_NE(it, p.stage.calls.end()) << title.first;
        EXPECT_EQ(it->at, title.second) << title.first;
    }
}

TEST(CreditRoll, NothingMoreHappensOnceStopped) {
    // The stops fall between steps: 500 is before the first caption at 2000, and 259900 is after
    // sketch 6 is placed at 259881 but before its pan at 259981.
    for (double stopAt : {500.0, 100000.0, 259900.0}) {
        Played p(stopAt);
        EXPECT_FALSE(p.finished) << stopAt;
        ASSERT_FALSE(p.stage.calls.empty());
        // Compares the last request and not the clock, because a wait already begun may carry the
        // clock past the stop.
        EXPECT_LE(p.stage.calls.back().at, stopAt) << "a step after the stop at " << stopAt;
    }
}

TEST(CreditRoll, EveryCreditTextIsWrittenInEachLanguage) {
    Played p;
    // Fixes the number of different keys, titles and bodies together, so a caption dropped from
    // the roll or added to it shows up here before the texts are compared.
    EXPECT_EQ(p.stage.keys.size(), 64u);
    namespace fs = std::filesystem;
    for (auto [folder, suffix] : {std::pair{"ID", "id"}, {"EN", "en"}, {"JP", "jp"}}) {
        std::ifstream in(fs::path(MIRAGE_DATA_DIR) / "Text" / folder / (std::string("Chapter3-") + suffix + ".json"));
        auto credit = nlohmann::json::parse(in)["credit"];
        for (auto& k : p.stage.keys) {
            // Stops at the first missing key, because the line below reads the value as a string
            // and would throw on anything else.
            ASSERT_TRUE(credit.contains(k) && credit[k].is_string()) << folder << " lacks " << k;
            EXPECT_FALSE(credit[k].get<std::string>().empty()) << folder << " " << k;
        }
    }
}

} // namespace
