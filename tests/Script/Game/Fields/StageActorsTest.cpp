// What a story scene asks of the townspeople and the soul avatar through the
// field: actors placed and found by alias, the story-scene hold reaching the
// NPCs and the avatar, the avatar granted with the first djinn, hidden and
// shown, and an actor lifted above the depth-sorted layer.
#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Script/Game/Creatures/Avatar.h"
#include "Script/Game/Creatures/NPC.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/FieldFixture.h"
#include "Script/Game/Fields/AvatarManager.h"
#include "Script/Game/Fields/NPCManager.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Fields/SaveSlot.h"
#include "platform/Files.h"

namespace {

using nlohmann::json;
using Script::Game::Creatures::NPC;

class StageActorsTest : public fieldtest::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        ASSERT_TRUE(enter("Test-Town", "City", "1"));
    }
    Script::Game::Fields::StageSide& stage() { return field->world().stage(); }
    bool inLayer(const std::string& layer, const Script::Game::Creature& c) const {
        const auto& kids = field->layers.at(layer)->children();
        return std::any_of(kids.begin(), kids.end(), [&](auto& k) { return k.get() == c.group.get(); });
    }
};

TEST_F(StageActorsTest, AnActorIsPlacedWithItsRecordAndFoundAgainByItsAlias) {
    const json data = {{"alias", "Jameel"}, {"heading", "left"}, {"flip", "freeze"}, {"x", 330}, {"y", 482}};
    auto* jameel = dynamic_cast<NPC*>(stage().getNPC("jameel", &data));
    ASSERT_TRUE(jameel);
    EXPECT_EQ(jameel->alias, "Jameel");
    EXPECT_DOUBLE_EQ(jameel->getX(), 330);
    EXPECT_DOUBLE_EQ(jameel->getY(), 482);
    EXPECT_TRUE(inLayer("sorted", *jameel));
    EXPECT_EQ(stage().getNPC("Jameel", nullptr), jameel);
    EXPECT_EQ(stage().getNPC("jameel", nullptr), nullptr) << "without data the name is an alias";
    EXPECT_EQ(stage().getNPC("Nobody", nullptr), nullptr);

    // A kind without a descriptor still gives the scene an actor to move.
    const json odd = {{"alias", "Ghost"}, {"x", 100}, {"y", 100}};
    auto* ghost = stage().getNPC("no-such-kind", &odd);
    ASSERT_TRUE(ghost);
    EXPECT_EQ(stage().getNPC("Ghost", nullptr), ghost);
}

TEST_F(StageActorsTest, TheStorySceneHoldReachesTheTownspeopleAndTheAvatar) {
    stage().unlockDjinn("ziv");
    auto* avatar = stage().avatar();
    ASSERT_TRUE(avatar);
    const json data = {{"alias", "Jameel"}, {"x", 330}, {"y", 482}};
    auto* jameel = stage().getNPC("jameel", &data);
    ASSERT_TRUE(jameel);
    stage().setOnEvent(true);
    EXPECT_TRUE(avatar->isOnEvent);
    EXPECT_TRUE(jameel->isOnEvent);
    for (auto& n : field->NPCManager->npcs) EXPECT_TRUE(n->isOnEvent) << n->alias;
    const json late = {{"alias", "Late"}, {"x", 300}, {"y", 300}};
    EXPECT_TRUE(stage().getNPC("cat", &late)->isOnEvent) << "an actor placed during the scene holds too";
    stage().setOnEvent(false);
    EXPECT_FALSE(avatar->isOnEvent);
    EXPECT_FALSE(jameel->isOnEvent);
}

TEST_F(StageActorsTest, TheFirstDjinnBringsTheAvatarOntoTheFieldToHideAndShow) {
    EXPECT_EQ(stage().avatar(), nullptr) << "no avatar before ziv";
    stage().unlockDjinn("ziv");
    auto* avatar = stage().avatar();
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar, field->Player->avatar);
    EXPECT_EQ(field->AvatarManager->onFieldAvatarOf(field->Player.get()), avatar);
    EXPECT_TRUE(inLayer("sorted", *avatar));
    stage().setAvatarVisible(false);
    EXPECT_FALSE(avatar->group->isVisible);
    stage().setAvatarVisible(true);
    EXPECT_TRUE(avatar->group->isVisible);
    stage().unlockDjinn("ziv");
    EXPECT_EQ(field->AvatarManager->avatars.size(), 1u) << "a second grant adds no second avatar";
}

TEST_F(StageActorsTest, AnActorLiftedToTheTopLayerStaysThereThroughTheSorting) {
    const json data = {{"alias", "Ziv"}, {"x", 400}, {"y", 300}};
    auto* ziv = stage().getNPC("invi-ziv", &data);
    ASSERT_TRUE(ziv);
    stage().moveToTopLayer(*ziv);
    frames(3);
    EXPECT_TRUE(inLayer("top", *ziv));
    EXPECT_FALSE(inLayer("sorted", *ziv));
}

// The djinn thief's work through the field: the slots emptied in their order, the avatar
// away through a map build and through a slot saved meanwhile (loaded into a session where
// it had come back), and the djinn given back packed with the avatar beside the hero again.
class StolenDjinnTest : public StageActorsTest {
protected:
    void SetUp() override {
        docs = std::filesystem::temp_directory_path() / ("mirage-stolen-djinn-" + std::to_string(::getpid()));
        std::filesystem::create_directories(docs);
        StageActorsTest::SetUp();
        platform::files().setFolder(platform::Folder::Documents, docs);
    }
    void TearDown() override {
        StageActorsTest::TearDown();
        std::filesystem::remove_all(docs);
    }
    Script::Game::Creatures::Players::DjinnHandler& roster() { return *field->Player->DjinnHandler; }
    std::vector<std::string> slots() { return {roster().activeDjinns.begin(), roster().activeDjinns.end()}; }
    // The game closed and started again on the title, the saves kept: a session without ziv.
    void restartTheGame() {
        field.reset();
        testsupport::resetWorld();
        platform::files().setFolder(platform::Folder::Documents, docs);
        Script::scene.view = platform::newGroup();
        field = Script::Game::Field::load();
        ASSERT_TRUE(enter("Test-Town", "City", "1"));
    }
    std::filesystem::path docs;
};

TEST_F(StolenDjinnTest, TheDjinnStayStolenThroughAMapBuildAndASavedSlotUntilGivenBack) {
    for (const char* d : {"ziv", "arxa", "fuj"}) stage().unlockDjinn(d);
    roster().setActive("arxa", false); // ziv, -, fuj
    stage().setDjinnMissing(true);
    EXPECT_EQ(slots(), std::vector<std::string>(6, ""));
    EXPECT_EQ(roster().stolenDjinns, (std::vector<std::string>{"ziv", "", "fuj", "", "", ""}));
    EXPECT_TRUE(roster().isAvailable("fuj")) << "the roster keeps its djinn";
    EXPECT_EQ(stage().avatar(), nullptr);
    ASSERT_TRUE(enter("Test-Town", "City", "1"));
    EXPECT_TRUE(field->AvatarManager->avatars.empty()) << "no map build brings the avatar back";
    ASSERT_TRUE(field->SaveSlot->save(1).ok);

    // Given back in this session, then the stolen slot loaded over it.
    stage().setDjinnMissing(false);
    ASSERT_NE(stage().avatar(), nullptr);
    ASSERT_TRUE(field->SaveSlot->load(1).ok);
    EXPECT_EQ(slots(), std::vector<std::string>(6, ""));
    EXPECT_EQ(stage().avatar(), nullptr) << "a slot saved while the djinn are stolen loads with the avatar away";
    ASSERT_TRUE(enter("Test-Town", "City", "1"));
    EXPECT_TRUE(field->AvatarManager->avatars.empty());

    stage().setDjinnMissing(false);
    EXPECT_EQ(slots(), (std::vector<std::string>{"ziv", "fuj", "", "", "", ""})) << "given back packed from the saved list";
    ASSERT_TRUE(enter("Test-Town", "City", "1"));
    EXPECT_EQ(field->AvatarManager->onFieldAvatarOf(field->Player.get()), stage().avatar());
    EXPECT_NE(stage().avatar(), nullptr);
}

// Continue: each slot loads with the avatar out exactly when it was out at its save,
// into a session that starts without it and into one where it is out.
TEST_F(StolenDjinnTest, AfterContinueTheAvatarIsOutExactlyWhenItWasOutAtTheSave) {
    ASSERT_TRUE(field->SaveSlot->save(2).ok); // before ziv
    stage().unlockDjinn("ziv");
    ASSERT_NE(stage().avatar(), nullptr);
    ASSERT_TRUE(field->SaveSlot->save(1).ok);
    restartTheGame();
    ASSERT_EQ(stage().avatar(), nullptr) << "the title's session starts without ziv";

    ASSERT_TRUE(field->SaveSlot->load(1).ok);
    ASSERT_TRUE(enter("Test-Town", "City", "1"));
    auto* avatar = stage().avatar();
    ASSERT_NE(avatar, nullptr) << "saved with the avatar out, loaded with it";
    EXPECT_EQ(field->Player->avatar, avatar);
    EXPECT_EQ(field->AvatarManager->onFieldAvatarOf(field->Player.get()), avatar);
    EXPECT_TRUE(avatar->group->isVisible);
    EXPECT_TRUE(inLayer("sorted", *avatar));
    ASSERT_TRUE(field->SaveSlot->load(1).ok);
    ASSERT_TRUE(enter("Test-Town", "City", "1"));
    EXPECT_EQ(field->AvatarManager->avatars.size(), 1u) << "the same slot loaded again adds no second avatar";

    ASSERT_TRUE(field->SaveSlot->load(2).ok);
    ASSERT_TRUE(enter("Test-Town", "City", "1"));
    EXPECT_EQ(stage().avatar(), nullptr) << "saved before ziv, loaded without the avatar";
    EXPECT_TRUE(field->AvatarManager->avatars.empty());
}

// Only ziv brings the avatar: a djinn granted while ziv is away leaves it parked.
TEST_F(StolenDjinnTest, ADjinnGrantedWhileZivIsAwayBringsNoAvatar) {
    stage().unlockDjinn("ziv");
    stage().setDjinnMissing(true);
    ASSERT_EQ(stage().avatar(), nullptr);
    stage().unlockDjinn("usta");
    ASSERT_TRUE(roster().isActive("usta"));
    EXPECT_EQ(stage().avatar(), nullptr);
    EXPECT_TRUE(field->AvatarManager->avatars.empty());
    stage().setDjinnMissing(false);
    EXPECT_NE(stage().avatar(), nullptr) << "ziv given back brings it";
}

} // namespace
