// The status page's allocation and icons, the skill records shared with the
// quick slots across a load, and the equipment of a second new game.
#include "PauseMenuFixture.h"

#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/SlotButtons.h"
#include "Script/Game/HUD/PauseMenus/Djinn.h"
#include "Script/Tools/TextArea.h"

namespace pausetest {
namespace {

TEST_F(PauseMenuTest, StatPointsArePreviewedThenSpentOnConfirm) {
    auto& st = *field->Player->playerStats;
    st.statPoint = 2;
    open();
    auto* page = menu->pageAs<PM::Status>("Status");
    // Both values are read before any press, so the later checks compare with the hero as he was.
    const double str = st.getBase("str"), atk = st.get("atk");
    press(*page->baseStats["str"].plus);
    // A press on plus only counts in changeStat; the hero's own base value waits for confirm.
    EXPECT_EQ(page->changeStat["str"], 1);
    EXPECT_EQ(st.getBase("str"), str) << "a preview changed the hero";
    EXPECT_TRUE(page->confirm->isVisible);
    press(*page->baseStats["str"].plus);
    press(*page->baseStats["str"].plus); // no point left: nothing
    EXPECT_EQ(page->changeStat["str"], 2);
    press(*page->confirm);
    // Two points were previewed and the third press was ignored, so confirm adds exactly 2 and
    // leaves 0 of the 2 points.
    EXPECT_EQ(st.getBase("str"), str + 2);
    EXPECT_EQ(st.statPoint, 0);
    EXPECT_GE(st.get("atk"), atk);
    EXPECT_FALSE(page->confirm->isVisible);
}

// The names the player typed reach the status page, "/p" in a line and the
// dialog's name plate ("/p" through parse), and the camel's "/a[camel]".
TEST_F(PauseMenuTest, TheNamesThePlayerGaveAreTheOnesShown) {
    field->Player->name = "Layla";
    field->Player->camel = "Kurma";
    open();
    auto* page = menu->pageAs<PM::Status>("Status");
    page->update();
    // rfind with position 0 tests for a prefix, so the level number after "Lv." is left open.
    EXPECT_EQ(page->playerName->text.rfind("Layla Lv.", 0), 0u) << page->playerName->text;
    EXPECT_EQ(Script::Tools::TextArea::parse("/p"), "Layla");
    Script::Tools::TextAreaConfig wide;
    wide.width = 400;
    auto box = Script::Tools::TextArea::displayNewText(wide);
    box->appendWords("/p rides /a[camel].");
    EXPECT_EQ(box->plainText(), "Layla rides Kurma.");
}

TEST_F(PauseMenuTest, AboveNineHundredNinetyNinePointsTheRowCountsDownFrom999) {
    auto& st = *field->Player->playerStats;
    st.statPoint = 1500;
    open();
    auto* page = menu->pageAs<PM::Status>("Status");
    // The row is capped at 999 while the stats keep the real 1500.
    EXPECT_EQ(page->statPointText->text, "999");
    press(*page->baseStats["str"].plus);
    EXPECT_EQ(page->statPointText->text, "998") << "one point from what the row shows";
    press(*page->confirm);
    // Confirm takes the point from the real total, 1500 - 1 = 1499, not from the 998 on show; the
    // row then returns to 999 because 1499 is still above the cap.
    EXPECT_EQ(st.statPoint, 1499);
    EXPECT_EQ(page->statPointText->text, "999");
    st.statPoint = 1000;
    page->update();
    // With 1000 points, 999 in str leaves one real point over, yet the one for dex is turned down
    // because a single preview stops at 999.
    page->updateStatsTemporary("str", 999);
    page->updateStatsTemporary("dex", 1);
    // count is used because operator[] on the map would itself create the "dex" entry.
    EXPECT_EQ(page->changeStat.count("dex"), 0u) << "no more than 999 before a confirm";
}

TEST_F(PauseMenuTest, ASixthStatusIsShownOnceASlotFrees) {
    auto* page = menu->pageAs<PM::Status>("Status");
    for (auto* s : {"poisoned", "burned", "blinded", "cursed", "hexed", "stunned"}) page->showStatusIcon(s);
    // Lists the row from first slot to last, an empty slot as an empty string, so both the order
    // and the gaps are compared.
    auto shown = [&] {
        std::vector<std::string> out;
        for (auto& s : page->slots) out.push_back(s.statusName.value_or(""));
        return out;
    };
    // The row has five places; "stunned", the sixth, is not shown but must be remembered.
    EXPECT_EQ(shown(), (std::vector<std::string>{"poisoned", "burned", "blinded", "cursed", "hexed"}));
    page->hideStatusIcon("burned");
    // The waiting status takes the place "burned" left, the second, and the other four do not
    // move.
    EXPECT_EQ(shown(), (std::vector<std::string>{"poisoned", "stunned", "blinded", "cursed", "hexed"}));
    // Showing a status that is already on the row must neither move it nor push another out.
    page->showStatusIcon("poisoned");
    EXPECT_EQ(shown()[0], "poisoned");
}

TEST_F(PauseMenuTest, AfterALoadTheRingHoldsTheSkillPagesOwnRecord) {
    auto* skill = menu->pageAs<PM::Skill>("Skill");
    nlohmann::ordered_json saved;
    hud->save(saved);
    // Position 0 of slotsItem is quick slot 1; the save is a real one with only its first two
    // entries replaced.
    saved["HUD"]["slotsItem"][0] = {{"name", "x-slash"}, {"num", 1}, {"isSkill", true}, {"quickSlot", 1}};
    saved["HUD"]["slotsItem"][1] = {{"name", "no-such-thing"}, {"num", 2}, {"quickSlot", 2}};
    hud->load(saved);
    // Pointers are compared, not contents: an equal copy would pass a check by value but miss
    // later changes to the skill page's record.
    EXPECT_EQ(hud->quickSlot(1), skill->recordOf("x-slash")) << "the ring holds a copy an upgrade would leave stale";
    EXPECT_EQ(skill->recordOf("x-slash")->quickSlot, 1);
    EXPECT_FALSE(hud->quickSlot(2)) << "an unknown item stays in a quick slot";
}

TEST_F(PauseMenuTest, ASecondNewGameStartsWithOnlyTheNewGameEquipment) {
    auto& st = *field->Player->playerStats;
    st.equipments["armor"] = {{"name", "plain-shirt"}, {"num", 1}};
    // The modifier's key joins the slot and the item, "armor" and "plain-shirt"; both traces of
    // the shirt are planted by hand.
    st.addModifier("armor-plain-shirt", Script::Game::Creatures::Component::StatsModifier::fromJson({{"add", {{"def", 5}}}}));
    st.newGame();
    EXPECT_FALSE(st.equipments.contains("armor"));
    // Dropping the shirt alone is not enough, since a modifier left behind would carry its 5 def
    // into the new game.
    EXPECT_FALSE(st.modifiers.count("armor-plain-shirt"));
    open("Equip");
    EXPECT_FALSE(menu->pageAs<PM::Equip>("Equip")->slots["armor"]->live());
}

TEST_F(PauseMenuTest, ASavedPieceThatCannotBeWornThereIsDropped) {
    auto& st = *field->Player->playerStats;
    nlohmann::ordered_json record;
    st.save(record);
    // A potion in the weapon slot beside a shirt in the armor slot: only the first is wrong, so
    // the load has to judge each piece by itself.
    record["equipments"] = {{"weapon", {{"name", "red-pot1"}, {"num", 1}}}, {"armor", {{"name", "plain-shirt"}, {"num", 1}}}};
    st.load(record);
    EXPECT_FALSE(st.equipments.contains("weapon"));
    EXPECT_TRUE(st.equipments.contains("armor"));
    EXPECT_TRUE(logged("holds \"red-pot1\", which cannot be worn there"));
}

TEST_F(PauseMenuTest, ASavedQuickSlotNamingNoItemIsEmptiedAndTheOthersKept) {
    nlohmann::ordered_json saved;
    hud->save(saved);
    nlohmann::ordered_json slotsItem = nlohmann::ordered_json::array();
    slotsItem.push_back({{"name", "ghost-pot"}, {"num", 3}, {"time", 1}});
    slotsItem.push_back({{"name", "red-pot1"}, {"num", 4}, {"time", 2}});
    // Places 3 to 8 are saved as null, which gives the list its eight entries.
    for (int i = 3; i <= 8; ++i) slotsItem.push_back(nullptr);
    saved["HUD"]["slotsItem"] = slotsItem;
    hud->load(saved);
    EXPECT_FALSE(hud->quickSlot(1));
    // The slot's record and its button in the roulette are separate, so both have to be emptied.
    EXPECT_FALSE(hud->Actions->slotBtns->slot(1)->item) << "the roulette still shows the unknown item";
    ASSERT_TRUE(hud->quickSlot(2));
    EXPECT_EQ(hud->quickSlot(2)->name, "red-pot1");
    EXPECT_EQ(hud->quickSlot(2)->num, 4);
    EXPECT_TRUE(logged("Quick slot 1 holds \"ghost-pot\", which is no item or skill"));
}

TEST_F(PauseMenuTest, LeavingTheDjinnPageDropsItsPendingCollapse) {
    scene.dispatchEvent("debugDjinn", {{"grant", {"ziv", "azalea"}}, {"slots", {"ziv", "azalea"}}});
    open("Djinn");
    ASSERT_EQ(menu->currentTab, "Djinn");
    auto* page = menu->pageAs<PM::Djinn>("Djinn");
    page->showCard(1, std::nullopt, 0);
    page->scheduleReset(150);
    // Without a collapse really pending, the check after the tab change would pass for nothing.
    ASSERT_TRUE(page->probe()["resetPending"]);
    menu->moveTab("Status");
    EXPECT_FALSE(page->probe()["resetPending"]);
    const int opened = page->current;
    // Thirty frames give a collapse that outlived the tab change time to fire and change the card.
    frames(30);
    EXPECT_EQ(page->current, opened) << "the collapse fired on the hidden page";
}

// The activate button stands in its card's title strip, whose own tap opens the card:
// a finger on the button wakes the djinn rather than opening the card under it.
TEST_F(PauseMenuTest, ATapOnACoveredCardsActivateButtonWakesItsDjinn) {
    // Both djinn are granted but only "ziv" gets a slot, so "azalea" has a card and is still
    // asleep.
    scene.dispatchEvent("debugDjinn", {{"grant", {"ziv", "azalea"}}, {"slots", {"ziv"}}});
    auto& djinn = *field->Player->DjinnHandler;
    ASSERT_FALSE(djinn.isActive("azalea"));
    open("Djinn");
    ASSERT_EQ(menu->currentTab, "Djinn");
    auto* page = menu->pageAs<PM::Djinn>("Djinn");
    ASSERT_EQ(page->djinns.size(), 2u);
    auto& first = *page->djinns[0];
    // The card order matters to this test: the first must be the sleeping one for the press below
    // to mean anything.
    ASSERT_EQ(first.djinnName, "azalea");
    const int shown = page->current;
    press(*first.activate);
    EXPECT_TRUE(djinn.isActive("azalea"));
    // Had the title strip taken the tap, current would have changed to the pressed card.
    EXPECT_EQ(page->current, shown) << "the tap opened the card instead";
}

TEST_F(PauseMenuTest, TheDescriptionPanelOpensOnTabOneAndMovesItsHighlight) {
    put(1, "red-pot1", 2);
    put(2, "dirk", 1);
    open("Item");
    auto& panel = *menu->descriptionPanel;
    panel.moveTab(2);
    menu->moveTab("Equip");
    // The panel was left on its tab 2; changing the menu's page has to bring it back to 1.
    EXPECT_EQ(panel.currentIndex, 1);
    auto& a = *menu->itemSlot->slots[0];
    auto& b = *menu->itemSlot->slots[1];
    menu->itemSlot->showDescription(a.item, &a, std::nullopt, "items");
    EXPECT_TRUE(a.isActive());
    menu->itemSlot->showDescription(b.item, &b, std::nullopt, "items");
    // At most one of the two slots is lit: describing b must put out a.
    EXPECT_FALSE(a.isActive());
    EXPECT_TRUE(b.isActive());
    // Called without an item, update clears the panel, which takes away the highlight and the
    // title together.
    panel.update();
    EXPECT_FALSE(b.isActive());
    EXPECT_EQ(panel.title->text, "");
}

} // namespace
} // namespace pausetest
