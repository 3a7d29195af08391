/*
 * Turns an event's name into the record that can test and build it. One list holds the addresses
 * of module constants defined in the event files, and a table keyed by name is made from it on the
 * first lookup. Both are function statics that nothing here changes afterwards, so callers share
 * one copy and the pointers handed out stay good for the whole run. A new event needs its
 * definition, its extern declaration in EventList.h and its address in the list; without the last
 * it still links, but a lookup by name gives null.
 */
#include "Script/Game/Events/EventList.h"

#include <string_view>
#include <unordered_map>

namespace Script::Game::Events {

// Only addresses are taken, so building the list reads no field of a module and does not depend on
// which file's globals are set up first. The pointers own nothing, so nobody may delete through
// them. Callers get the static vector itself by reference, not a copy.
const std::vector<const EventModule*>& eventModules() {
    // In story order.
    static const std::vector<const EventModule*> list{
        &TutorialWalk,     &TutorialFight,    &TutorialFightEnd,     &TutorialPotion,   &TutorialPotionEnd,
        &TutorialSplitTutorialDagger, &GetDagger, &ZaredWakeup,   &JameelNightjar,   &DuniaShaman,
        &KareemQuest,      &GetTongue,        &TutorialWanted,       &TutorialDjinn,    &KareemQuestEnd,
        // The side quests' scenes, played whenever the player takes them up.
        &DjinnCheat,       &SideQuest5,       &SideQuest5_2,         &SideQuest13,      &SideQuest17,
        &SideQuest17_2,    &VashtiUsta,       &DungeonUsta,          &GetUsta,          &SideQuest21,      &SideQuest21_2,
        &SideQuest20_1,    &SideQuest20_2,    &SideQuest20_3,    &SideQuest37_0,    &SideQuest37,
        &SideQuest37_2,
        &SideQuest18,      &SideQuest18_2,    &SideQuest38,      &SideQuest38_2,
        &SideQuest22,      &SideQuest22_2,
        &SideQuest23,      &SideQuest23_2,    &SideQuest23_3,    &SideQuest26,      &SideQuest26_2,
        &SideQuest25,      &SideQuest25_2,    &SideQuest24Silence, &SideQuest24Darkness, &SideQuest24Fixing,
        &SideQuest24Estel,
        &FinishAllSideQuest,
        &ArmadilloMeeting, &ArmadilloMeetingEnd, &ArmadilloMeetingEnd2, &ArmadilloFinish, &MeetInHouse,
        &KareemAnger,      &RandomEvent1,     &RandomEvent2,         &RandomEvent3,     &RandomEvent4,
        &RandomEvent5,     &ResetPotionGiveaway, &TestEvent,   &SimpleventPoo,
        &GhostStart,       &GhostStart2,          &GhostEnd,
        &MashaKick,        &BrotherScarf,     &ScarfBack,            &DuniaRequest,     &EvilShamanClue,
        &EvilShamanMeeting, &AzaleaInvite,    &AzaleaMeet,           &AzaleaQuest,      &AzaleaFight,
        &AzaleaEnd,        &WithJameel,       &CoopEnd,          &MishaClue,        &QuakeClue,            &QuakeMeetEnd,
        &BMQuest,          &BMFight,          &BMFound,              &BMTutorial,       &ScriptureBinder,  &EggsClue,
        &EggsRoom,         &EggsThief,        &EggsAuction,          &EggsMorning,      &EggsAntique,
        &EggsExotic,       &EggsCheck,        &EggsEnd,              &NightScorpionStart, &NightScorpionMid,
        &NightScorpionShaman, &NightScorpionEnd,
        &ScorpionClue,     &ScorpionCatch,    &ScorpionShaman,       &MayorClue,        &MayorRescue,
        &MayorSanaz,       &MayorFight,       &MayorEnd,             &ShamanMayor,
        &ZuhalStart,       &DuniaTired,       &OpenSesame,           &RestaurantChamp,      &RestaurantFlashback, &HamidSearch,
        &InnClue,          &InnFound,         &InnFight,             &InnBack,
        &HighlandSplit,    &HighlandDjinn,    &HighlandFight,
        &ExpertFirstMeet,  &ExpertFirstMeetEnd, &ExpertSecondMeet,   &ExpertSecondMeetEnd, &ExpertThirdMeet,
        &ExpertThirdMeetEnd, &QueenFliesMeeting, &QueenFliesEnd,
        &ZivStolen,        &ZivInfiltrate,    &ZivMarket,            &ZivMystery,       &ZivFound,
        &ZivEnd,           &AslanClue,        &AslanClueEnd,         &AslanMeet,        &AslanAction,
        &GolemDjinn,       &GolemDjinn2,      &GolemMeeting,         &GolemEnd,
        &HadjaraStart,     &HadjaraStart2,    &HadjaraTeacher,       &HadjaraFirstSleep, &HadjaraTask,
        &SilenceRecurrent, &HadjaraTempleSilence, &HadjaraTempleClue, &HadjaraTempleClue2, &TempleCloseup,
        &HadjaraSwimRecurrent, &HadjaraEnlightment,
        &DungeonDeath1Pick, &DungeonDeath2Pick, &DungeonDeath3Pick, &DungeonDeath1Recurrent,
        &DungeonDeath2Recurrent, &DungeonDeath3Recurrent, &HadjaraGas, &ButtonInventor, &HadjaraInventor,
        &HadjaraTemplePayment, &HadjaraIntoCapture, &HadjaraCapture, &HadjaraFight,
        &MeetingInHadjara, &HadjaraEnd,
        &Chapter2Start,    &RebelJoin,
        &LetterQuestStart, &LetterQuestWife,  &LetterQuestHusband,   &LetterQuestEnd,
        &EasyOne,          &MiniBoss,         &TutorialSleepNR,         &BossSwarmStart,       &BossSwarmEnd,     &AnnoyingBoyStart,
        &AnnoyingBoyEnd,   &LivingDesertStart, &LivingDesertMid,   &GreatSandmanMeeting, &GreatSandmanEnd,
        &GreatSandmanEnd2, &GetCamel,   &HadjaraClue,      &CircusClue,
        &CircusStart,      &CircusSolution,
        &CircusSecond,     &CircusLadyFirst,  &CircusLadySecond,     &CircusLadyFight,  &CircusSiraj,
        &CircusEnd,
        &HadjaraAgain,     &ShammasInvasionRecurrent,
        &ShammasInvasion1Recurrent, &ShammasInvasion2Recurrent, &ShammasInvasion3Recurrent,
        &ShammasInvasion4Recurrent, &ShammasInvasion5Recurrent, &ShammasInvasion6Recurrent, &ShammasInvasion7Recurrent,
        &ShammasInvasionZimaRecurrent, &ShammasInvasion8Recurrent, &ShammasInvasion9Recurrent,
        &ShammasInvasion10Recurrent, &SplitRecurrent, &MeetJafarAtThePalaceRecurrent,
        &AfterBattleRecurrent, &EndingCreditRecurrent, &AfterCredits, &OutsideThePalace, &TheThrone,
        &EventLoop};
    return list;
}

// The whole name must match, case and hyphens included: "EvilShaman-Clue" finds its module, while
// the C++ spelling EvilShamanClue gives null. Callers have to test for null before they use check
// or make.
const EventModule* findEventModule(const std::string& name) {
    // Indexed once: the minimap asks for its story spots' events every frame.
    static const auto byName = [] {
        // The keys are views and not copies: they point at the characters behind each module's
        // name. Those characters must live as long as this table, as string literals do; a name
        // taken from a temporary string would leave a dangling key.
        std::unordered_map<std::string_view, const EventModule*> m;
        // emplace leaves an entry that is already there alone, whereas m[e->name] = e would let
        // the last one win. The name must not be null, because string_view measures it up to its
        // terminator.
        for (const auto* e : eventModules()) m.emplace(e->name, e); // the first of a name, as the list is read
        // The static is filled by the first call, and C++ makes other threads wait until it is
        // ready. From then on the table is only read.
        return m;
    }();
    // The std::string becomes a view for the search, so a lookup copies no text.
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

} // namespace Script::Game::Events
