#include "CombatFixture.h"

#include "Script/Scene.h"

namespace {

using combattest::CombatTest;

class PopUpInfoTest : public CombatTest {
protected:
    double xOf(size_t i) const { return popUps->infos.at(i)->info->x; }
};

// A hit's number drifts the way its creature faces while it rises, then falls
// on that way, measured from where it started even when the creature has moved
// on, and leaves the live list when it ends; the others keep their order.
TEST_F(PopUpInfoTest, ANumberFallsBehindWhereItStartedAndLeavesTheListWhenItEnds) {
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "heading left" : "heading right");
        const double way = left ? -1 : 1;
        left ? player->headingLeft() : player->headingRight();
        player->setPosition(300, 300);
        const double start = platform::frameClock().nowMs();
        player->hitInfo(12, false);
        ASSERT_EQ(popUps->infos.size(), 1u);
        EXPECT_DOUBLE_EQ(xOf(0), 300);
        runUntil(start + 100);
        player->hitInfo(7, true);
        player->setPosition(600, 300); // walks away; the first number stays where it was shown
        runUntil(start + 400);
        EXPECT_NEAR(xOf(0), 300 + 25 * way, 1);
        runUntil(start + 1030);
        ASSERT_EQ(popUps->infos.size(), 2u);
        EXPECT_NEAR(xOf(0), 300 + 100 * way, 2) << "twice the grid from its start";
        runUntil(start + 1070);
        ASSERT_EQ(popUps->infos.size(), 1u) << "the first has ended";
        EXPECT_EQ(popUps->infos[0]->type, "critical-damage");
        runUntil(start + 1170);
        EXPECT_TRUE(popUps->infos.empty());
        EXPECT_EQ(popUps->idleCount("damage"), 1u);
        EXPECT_EQ(popUps->idleCount("critical-damage"), 1u);
    }
}

// Each shown place draws its own digit's frame of the kind's number sheet, not
// the whole sheet: 1234 shows the frames of 1, 2, 3 and 4, and the leading
// places stay hidden.
TEST_F(PopUpInfoTest, ANumberShowsOneFramePerDigitOfItsKindsSheet) {
    const struct {
        const char* kind;
        const char* sheet;
    } cases[] = {{"damage", "damage-num"}, {"critical-damage", "critical-damage-num"}, {"hitted", "hitted-num"},
                 {"critical-hitted", "hitted-num"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        nlohmann::json e{{"type", c.kind}, {"config", {{"x", 100}, {"y", 100}, {"point", 1234}}}};
        Script::scene.dispatchEvent("displayPopUpInfo", e);
        auto* hit = dynamic_cast<Script::Game::Fields::PopUpInfos::HitInfo*>(popUps->infos.back());
        ASSERT_NE(hit, nullptr);
        std::string shown;
        for (size_t i = 0; i < hit->digits.size(); ++i) {
            const auto& d = *hit->digits[i];
            EXPECT_EQ(d.isVisible, i >= 4) << "place " << i + 1;
            EXPECT_EQ(d.path, std::string("Image/HUD/custom-number/") + c.sheet + ".png");
            if (!d.isVisible) continue;
            ASSERT_NE(d.current(), nullptr) << "place " << i + 1 << " has no digit sequence";
            shown += d.sequence();
            ASSERT_EQ(d.current()->frames.size(), 1u);
            const auto& frame = d.sheetFrames().at(static_cast<size_t>(d.current()->frames[0]));
            EXPECT_DOUBLE_EQ(frame.width, 21) << "one digit of the sheet, not all of it";
            EXPECT_DOUBLE_EQ(frame.x, 21.0 * static_cast<double>(i - 3)) << "the frame of its digit";
        }
        EXPECT_EQ(shown, "1234");
    }
}

// A pop-up taken again from the pool shows the new number's own digits, each
// place drawing its digit's frame, whatever the number before it showed there.
TEST_F(PopUpInfoTest, AReusedPopUpDrawsEachPlaceAsTheNewNumberHasIt) {
    const Script::Game::Fields::PopUpInfos::DefaultInfo* first = nullptr;
    for (const int number : {1234, 1204, 99, 5, 1234, 90000000}) {
        SCOPED_TRACE(number);
        nlohmann::json e{{"type", "damage"}, {"config", {{"x", 100}, {"y", 100}, {"point", number}}}};
        Script::scene.dispatchEvent("displayPopUpInfo", e);
        ASSERT_EQ(popUps->infos.size(), 1u);
        auto* hit = dynamic_cast<Script::Game::Fields::PopUpInfos::HitInfo*>(popUps->infos.back());
        ASSERT_NE(hit, nullptr);
        if (!first) first = hit;
        EXPECT_EQ(hit, first) << "the pool's one pop-up is shown again";
        std::string shown;
        for (const auto& d : hit->digits) {
            if (!d->isVisible) continue;
            ASSERT_NE(d->current(), nullptr);
            shown += d->sequence();
            // What the place draws is its sequence's frame of the sheet.
            const auto& frame = d->sheetFrames().at(static_cast<size_t>(d->current()->frames.at(0)));
            EXPECT_TRUE(d->hasFrame);
            EXPECT_DOUBLE_EQ(d->frame.x, frame.x) << "place showing " << d->sequence();
            EXPECT_DOUBLE_EQ(d->frame.y, frame.y) << "place showing " << d->sequence();
            EXPECT_EQ(d->label, d->sequence());
        }
        EXPECT_EQ(shown, std::to_string(number));
        EXPECT_EQ(hit->shownDigits(), std::to_string(number));
        runMs(2000);
        ASSERT_TRUE(popUps->infos.empty());
    }
}

// A hit sends its pop-up typed; the same ask as a JSON record (a timeline, a
// test) shows the same pop-up, and a listener of the JSON hears the record the
// hit would have sent.
TEST_F(PopUpInfoTest, ATypedAskAndItsJsonShowTheSamePopUp) {
    using Script::Game::Fields::PopUpRecord;
    player->setPosition(300, 300);
    const struct {
        const char* name;
        PopUpRecord asked;
    } cases[] = {{"hit", PopUpRecord::hit("critical-hitted", *player, 1234.7)}, {"miss", PopUpRecord::miss(120, 80)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        records["displayPopUpInfo"].clear();
        Script::scene.dispatchRecord(PopUpRecord::kEvent, c.asked);
        ASSERT_EQ(records["displayPopUpInfo"].size(), 1u);
        nlohmann::json heard = records["displayPopUpInfo"][0];
        EXPECT_EQ(heard["name"], "displayPopUpInfo");
        heard.erase("name");
        EXPECT_EQ(heard, c.asked.toJson());
        Script::scene.dispatchEvent("displayPopUpInfo", heard);
        ASSERT_EQ(popUps->infos.size(), 2u);
        const auto& typed = *popUps->infos[0]->info;
        const auto& fromJson = *popUps->infos[1]->info;
        EXPECT_EQ(popUps->infos[0]->type, c.asked.type);
        EXPECT_EQ(popUps->infos[1]->type, c.asked.type);
        EXPECT_DOUBLE_EQ(typed.x, fromJson.x);
        EXPECT_DOUBLE_EQ(typed.y, fromJson.y);
        if (auto* h = dynamic_cast<Script::Game::Fields::PopUpInfos::HitInfo*>(popUps->infos[0])) {
            EXPECT_EQ(h->shownDigits(), "1234");
            EXPECT_EQ(dynamic_cast<Script::Game::Fields::PopUpInfos::HitInfo*>(popUps->infos[1])->shownDigits(), "1234");
        }
        runMs(2000);
        EXPECT_TRUE(popUps->infos.empty());
    }
}

// A crowd's numbers asked on one frame (its status ticks) start over the next frames: no more
// than kShownAFrame a frame, of them no more than kMadeAFrame new ones, in the order asked,
// each where its creature was when hit, even when it has walked on; a full pause holds those
// waiting until the resume, and a map cleared forgets them.
TEST_F(PopUpInfoTest, ACrowdsNumbersAskedOnOneFrameShowOverTheNextFramesWhereEachWasHit) {
    using Script::Game::Fields::PopUpInfo;
    constexpr size_t kAsked = 2 * PopUpInfo::kShownAFrame + 7;
    player->headingRight();
    auto askAll = [&] {
        for (size_t i = 0; i < kAsked; ++i) {
            player->setPosition(100 + static_cast<double>(i), 300);
            player->hitInfo(static_cast<double>(i + 1), false);
        }
        player->setPosition(900, 300);
    };
    auto expectInOrderWhereHit = [&] {
        ASSERT_EQ(popUps->infos.size(), kAsked);
        for (size_t i = 0; i < kAsked; ++i) {
            auto* hit = dynamic_cast<Script::Game::Fields::PopUpInfos::HitInfo*>(popUps->infos[i]);
            ASSERT_NE(hit, nullptr);
            ASSERT_EQ(hit->shownDigits(), std::to_string(i + 1)) << "in the order asked";
            ASSERT_DOUBLE_EQ(*hit->startX, 100 + static_cast<double>(i)) << "where it was hit";
        }
    };
    // A pool's first crowd: made a few a frame.
    askAll();
    EXPECT_EQ(popUps->infos.size(), PopUpInfo::kMadeAFrame);
    frame();
    EXPECT_EQ(popUps->infos.size(), 2 * PopUpInfo::kMadeAFrame);
    frames(static_cast<int>(kAsked / PopUpInfo::kMadeAFrame));
    expectInOrderWhereHit();
    runMs(2000);
    ASSERT_TRUE(popUps->infos.empty());
    ASSERT_EQ(popUps->idleCount("damage"), kAsked);

    // From a pool that holds them all: kShownAFrame a frame.
    askAll();
    EXPECT_EQ(popUps->infos.size(), PopUpInfo::kShownAFrame);
    EXPECT_EQ(popUps->waitingCount(), kAsked - PopUpInfo::kShownAFrame);
    popUps->pause();
    frames(3);
    EXPECT_EQ(popUps->infos.size(), PopUpInfo::kShownAFrame) << "none starts in a pause";
    popUps->resume();
    frame();
    EXPECT_EQ(popUps->infos.size(), 2 * PopUpInfo::kShownAFrame);
    frame();
    EXPECT_EQ(popUps->waitingCount(), 0u);
    expectInOrderWhereHit();

    askAll();
    popUps->removeAll();
    frames(3);
    EXPECT_TRUE(popUps->infos.empty());
    EXPECT_EQ(popUps->waitingCount(), 0u);
}

} // namespace
