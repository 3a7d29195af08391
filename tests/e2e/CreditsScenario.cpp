// The title's credit roll through the binary, from a documents folder whose
// game has been finished: the credits entry plays the roll to its end and
// hands back to the title menu; its back button and the back key end it early.
// The checks are the ones the story's end runs (CreditRoll.h); here in each
// language, with and without a saved slot, which moves the entry a row down.
#include "CreditRoll.h"

namespace {

using e2e::CreditRoll;
using Json = nlohmann::json;

struct Title {
    const char* lang;
    bool withSlots;
};

class Credits : public e2e::Scenario, public ::testing::WithParamInterface<Title> {
protected:
    void SetUp() override {
        e2e::Scenario::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true, "finishedGame": true}})");
        if (GetParam().withSlots) writeFile(docs() / "saveSlot1", "{}");
    }
    CreditRoll roll() const { return CreditRoll(GetParam().lang, GetParam().withSlots); }
    CreditRoll::Play play() {
        return [this](const std::string& timeline, const std::vector<long>& frames) {
            return playDumping(timeline, frames, roll().args(frames.back() + 1), CreditRoll::kParts);
        };
    }
};

TEST_P(Credits, TheRollPlaysToItsEndAndHandsBackToTheTitle) { roll().expectPlaysToItsEnd(play()); }

TEST_P(Credits, TheBackButtonAndTheBackKeyEndItEarly) { roll().expectBackEndsItEarly(play()); }

TEST_P(Credits, NotOfferedBeforeTheGameIsFinished) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    EXPECT_FALSE(CreditRoll::finishedGameWritten(docs()));
    auto d = play()(std::to_string(CreditRoll::kTap) + " " + roll().entry() + "\n", {CreditRoll::kTap - 1, CreditRoll::at(3500)});
    ASSERT_TRUE(CreditRoll::onTitle(d[CreditRoll::kTap - 1]));
    EXPECT_EQ(d[CreditRoll::kTap - 1]["scene"]["TitleScreen"]["creditShown"], false);
    EXPECT_EQ(CreditRoll::credit(d[CreditRoll::at(3500)])["rolling"], false);
    EXPECT_EQ(d[CreditRoll::at(3500)]["scene"]["TitleScreen"]["menuShown"], true);
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, Credits,
                         ::testing::Values(Title{"1", false}, Title{"0", true}, Title{"2", false}, Title{"2", true}),
                         [](const ::testing::TestParamInfo<Title>& i) {
                             const std::string l = i.param.lang;
                             return (l == "0" ? std::string("Indonesian") : l == "1" ? std::string("English") : std::string("Japanese")) +
                                    (i.param.withSlots ? "WithASlot" : "");
                         });

} // namespace
