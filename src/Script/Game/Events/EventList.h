#pragma once
// The story event modules by name: what the event manager loads for a start
// request. Each module is one file of this folder, named after its event.
#include <string>
#include <vector>

#include "Script/Game/Event.h"

namespace Script::Game::Events {

struct EventModule {
    const char* name;
    bool useLoading;
    bool (*check)(EventClass& cls, Fields::World& world); // null: the base test
    std::unique_ptr<Event> (*make)(Fields::World& world, EventClass& cls);
};

// Each event's module, defined in the file named after it.
extern const EventModule TutorialWalk, TutorialFight, TutorialFightEnd, TutorialPotion, TutorialPotionEnd,
    TutorialSplitTutorialDagger, GetDagger, ZaredWakeup, JameelNightjar, DuniaShaman, KareemQuest, GetTongue,
    TutorialWanted, TutorialDjinn, KareemQuestEnd, ArmadilloMeeting, ArmadilloMeetingEnd, ArmadilloMeetingEnd2,
    ArmadilloFinish, MeetInHouse, KareemAnger, RandomEvent1, RandomEvent2, RandomEvent3, RandomEvent4, RandomEvent5,
    GhostStart, GhostStart2, GhostEnd, MashaKick, BrotherScarf, ScarfBack, DuniaRequest, WithJameel, CoopEnd, EventLoop;
// The small scenes beside the chains: the peddler's reset potions, the developers' trial scenes.
extern const EventModule ResetPotionGiveaway, TestEvent, SimpleventPoo;
// The side quests and their guide.
extern const EventModule DjinnCheat, FinishAllSideQuest, SideQuest5, SideQuest5_2, SideQuest13,
    SideQuest17, SideQuest17_2, VashtiUsta, DungeonUsta, GetUsta, SideQuest21, SideQuest21_2,
    SideQuest20_1, SideQuest20_2, SideQuest20_3, SideQuest37_0, SideQuest37, SideQuest37_2,
    SideQuest18, SideQuest18_2, SideQuest38, SideQuest38_2, SideQuest22, SideQuest22_2;
// The djinn quests of chapter 3.
extern const EventModule SideQuest23, SideQuest23_2, SideQuest23_3, SideQuest24Silence, SideQuest24Darkness,
    SideQuest24Fixing, SideQuest24Estel, SideQuest25, SideQuest25_2, SideQuest26, SideQuest26_2;
// The black market in Tariq.
extern const EventModule BMQuest, BMFight, BMFound, BMTutorial, ScriptureBinder, EggsClue, EggsRoom, EggsThief,
    EggsAuction, EggsMorning, EggsAntique, EggsExotic, EggsCheck, EggsEnd, NightScorpionStart, NightScorpionMid,
    NightScorpionShaman, NightScorpionEnd;
// The scorpion's culprit and the mayor.
extern const EventModule ScorpionClue, ScorpionCatch, ScorpionShaman, MayorClue, MayorRescue, MayorSanaz, MayorFight,
    MayorEnd, ShamanMayor;
// The evil shaman and Azalea's invitation.
extern const EventModule EvilShamanClue, EvilShamanMeeting, AzaleaInvite, AzaleaMeet, AzaleaQuest, AzaleaFight,
    AzaleaEnd;
// The quake and the stranger of the quake cave.
extern const EventModule MishaClue, QuakeClue, QuakeMeetEnd;
// Zuhal.
extern const EventModule ZuhalStart, DuniaTired, RestaurantChamp, RestaurantFlashback, HamidSearch, InnClue, InnFound;
extern const EventModule InnFight, InnBack, HighlandSplit, HighlandDjinn, HighlandFight;
extern const EventModule ExpertFirstMeet, ExpertFirstMeetEnd, ExpertSecondMeet, ExpertSecondMeetEnd, ExpertThirdMeet,
    ExpertThirdMeetEnd;
extern const EventModule QueenFliesMeeting, QueenFliesEnd;
// Ziv stolen and won back.
extern const EventModule ZivStolen, ZivInfiltrate, ZivMarket, ZivMystery, ZivFound, ZivEnd, OpenSesame;
// The lion's cave and the golem.
extern const EventModule AslanClue, AslanClueEnd, AslanMeet, AslanAction, GolemDjinn, GolemDjinn2, GolemMeeting, GolemEnd;
extern const EventModule HadjaraStart, HadjaraStart2, HadjaraTeacher, HadjaraFirstSleep, HadjaraTask;
extern const EventModule SilenceRecurrent, HadjaraTempleSilence, HadjaraTempleClue, HadjaraTempleClue2, TempleCloseup;
extern const EventModule HadjaraSwimRecurrent, HadjaraEnlightment;
extern const EventModule DungeonDeath1Pick, DungeonDeath2Pick, DungeonDeath3Pick, DungeonDeath1Recurrent,
    DungeonDeath2Recurrent, DungeonDeath3Recurrent, HadjaraGas, ButtonInventor, HadjaraInventor, HadjaraTemplePayment,
    HadjaraIntoCapture, HadjaraCapture, HadjaraFight;
// The rebels' council at the inventor's house, and Hadjara's end.
extern const EventModule MeetingInHadjara, HadjaraEnd;
// Chapter 2 in New Rabab.
extern const EventModule Chapter2Start, RebelJoin;
// The letter quest.
extern const EventModule LetterQuestStart, LetterQuestWife, LetterQuestHusband, LetterQuestEnd;
// New Rabab's talks: the young man, the bar's swarm, the boy.
extern const EventModule TutorialSleepNR;
extern const EventModule EasyOne, MiniBoss, BossSwarmStart, BossSwarmEnd, AnnoyingBoyStart, AnnoyingBoyEnd;
// The living desert.
extern const EventModule LivingDesertStart, LivingDesertMid, GreatSandmanMeeting, GreatSandmanEnd;
// The sandstorm run and the camel.
extern const EventModule GreatSandmanEnd2, GetCamel;
// The rebels' briefing and Dunia's talk.
extern const EventModule HadjaraClue, CircusClue;
// The carnival at night and what the rebels make of it.
extern const EventModule CircusStart, CircusSolution;
// The circus lady, Siraj and the circus's end.
extern const EventModule CircusSecond, CircusLadyFirst, CircusLadySecond, CircusLadyFight, CircusSiraj, CircusEnd;
// Chapter 3.
extern const EventModule HadjaraAgain, ShammasInvasionRecurrent;
// The siege of Shammas.
extern const EventModule ShammasInvasion1Recurrent, ShammasInvasion2Recurrent, ShammasInvasion3Recurrent,
    ShammasInvasion4Recurrent, ShammasInvasion5Recurrent, ShammasInvasion6Recurrent, ShammasInvasion7Recurrent,
    ShammasInvasionZimaRecurrent, ShammasInvasion8Recurrent, ShammasInvasion9Recurrent, ShammasInvasion10Recurrent;
// A portal's teleport, and the hero's thought before the throne.
extern const EventModule SplitRecurrent, MeetJafarAtThePalaceRecurrent;
// After the final battle.
extern const EventModule AfterBattleRecurrent, EndingCreditRecurrent, AfterCredits, OutsideThePalace, TheThrone;

// The module of an event; null when no module has that name.
const EventModule* findEventModule(const std::string& name);
const std::vector<const EventModule*>& eventModules();

} // namespace Script::Game::Events
