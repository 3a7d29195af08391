// The fixed order tables of the analytics labels: a name's position in its
// table numbers it, so reports sort in story order.
#include "Script/PlatformSpecific/GoogleAnalytic.h"

namespace Script::PlatformSpecific {

// Positions count from 1: "Tutorial-Walk" is 001 and "Get-Dagger" 006. Inserting or moving a name
// renumbers those after it, so new reports no longer line up with earlier ones; appending shifts
// no event label. Names must match exactly, case included, and a name missing here is still sent,
// under 999. init also appends this table to screenOrder behind seven fixed screens, where
// "Get-Dagger" becomes 013. Saved progress holds bare names, so renumbering does not affect it.
const std::vector<std::string> GoogleAnalytic::EVENT_ORDERS{
    "Tutorial-Walk", "Tutorial-Fight", "Tutorial-Potion", "Tutorial-Potion-End",
    "Tutorial-Split-Tutorial-Dagger", "Get-Dagger", "Zared-Wakeup", "Jameel-Nightjar", "Dunia-Shaman",
    "Kareem-Quest", "Get-Tongue", "Tutorial-Wanted", "Tutorial-Djinn", "Kareem-Quest-End", "Djinn-Cheat",
    "Armadillo-Meeting", "Armadillo-Meeting-End", "Armadillo-Meeting-End-2", "Meet-In-House", "Ghost-Start",
    "Ghost-End", "Masha-Kick", "Brother-Scarf", "Scarf-Back", "Dunia-Request", "EvilShaman-Clue",
    "EvilShaman-Meeting", "Azalea-Invite", "Azalea-Meet", "Azalea-Quest", "Azalea-Fight", "Azalea-End",
    "Misha-Clue", "Quake-Clue", "Quake-Meet-End", "BM-Quest", "BM-Fight", "BM-Found", "BM-Tutorial", "BM-Try",
    "Scripture-Binder", "Eggs-Clue", "Eggs-Room", "Eggs-Thief", "Eggs-Auction", "Eggs-Morning",
    "Eggs-Antique", "Eggs-Exotic", "Eggs-Check", "Eggs-End", "NightScorpion-Start", "NightScorpion-Mid",
    "NightScorpion-Shaman", "NightScorpion-End", "Scorpion-Clue", "Scorpion-Catch", "Scorpion-Shaman",
    "Mayor-Clue", "Mayor-Rescue", "Mayor-Sanaz", "Mayor-Fight", "Mayor-End", "Zuhal-Start", "Dunia-Tired",
    "Restaurant-Champ", "Restaurant-Flashback", "Hamid-Search", "Inn-Clue", "Inn-Found", "Inn-Fight",
    "Inn-Back", "Highland-Split", "Highland-Djinn", "Highland-Fight", "Kareem-Anger", "Shaman-Mayor",
    "Expert-First-Meet", "Expert-First-Meet-End", "Expert-Second-Meet", "Expert-Second-Meet-End",
    "Expert-Third-Meet", "Expert-Third-Meet-End", "QueenFlies-Meeting", "QueenFlies-End", "Ziv-Stolen",
    "Ziv-Infiltrate", "Ziv-Found", "Ziv-End", "Aslan-Clue", "Aslan-Clue-End", "Aslan-Meet", "Golem-Djinn",
    "Golem-Djinn-2", "Golem-Meeting", "Golem-End", "Chapter2-Start", "Letter-Quest-Start", "Easy-One",
    "Mini-Boss", "Tutorial-Sleep-NR", "Letter-Quest-Wife", "Letter-Quest-Husband", "Letter-Quest-End",
    "Living-Desert-Start", "Living-Desert-Mid", "GreatSandman-Meeting", "GreatSandman-End",
    "GreatSandman-End-2", "Get-Camel", "Hadjara-Clue", "Circus-Start", "Circus-Solution", "Circus-Second",
    "Circus-Lady-First", "Circus-Lady-Second", "Circus-Lady-Fight", "Circus-Siraj", "Circus-End",
    "Hadjara-Start", "Hadjara-Start-2", "Hadjara-Teacher", "Hadjara-First-Sleep", "Hadjara-Task",
    "Silence-Recurrent", "Hadjara-Temple-Silence", "Hadjara-Temple-Clue", "Hadjara-Temple-Clue-2",
    "Hadjara-Swim-Recurrent", "Hadjara-Temple-Enlightment", "DungeonDeath1-Pick", "DungeonDeath1-Recurrent",
    "DungeonDeath2-Pick", "DungeonDeath2-Recurrent", "DungeonDeath3-Pick", "DungeonDeath3-Recurrent",
    "Hadjara-Gas", "Button-Inventor", "Hadjara-Inventor", "Hadjara-Temple-Payment", "Hadjara-Capture",
    "Hadjara-Fight", "Hadjara-End", "Hadjara-Again", "Shammas-Invasion-1-Recurrent",
    "Shammas-Invasion-2-Recurrent", "Shammas-Invasion-3-Recurrent", "Shammas-Invasion-4-Recurrent",
    "Shammas-Invasion-5-Recurrent", "Shammas-Invasion-6-Recurrent", "Shammas-Invasion-7-Recurrent",
    "Shammas-Invasion-8-Recurrent", "Shammas-Invasion-Zima-Recurrent", "Shammas-Invasion-9-Recurrent",
    "Shammas-Invasion-10-Recurrent", "After-Battle-Recurrent", "Ending-Credit-Recurrent",
};

// Numbers the labels of the dungeon reports and of "djinn-equip": "DungeonDillo" becomes
// "004-DungeonDillo". The match is on the whole name, so "DungeonOasis" and "DungeonOasis2" need
// entries of their own, 019 and 020. Names that isExcludedDungeon accepts need no place, as they
// are turned away before numbering. The counts in dungeonDeaths use the bare name, so renaming a
// dungeon makes it a new one there, while moving it in this table does not.
const std::vector<std::string> GoogleAnalytic::DUNGEON_ORDERS{
    "Tutorial", "DungeonToad", "Tutorial-soul", "DungeonDillo", "Dungeon-Tariq-Ghost", "DungeonSnake",
    "DungeonEvilShaman", "Camp-Battle", "DungeonQuake", "DungeonAyn", "DungeonEgg", "DungeonShaman",
    "Mayor-Mansion", "DungeonHamid", "DungeonWolf", "DungeonArxa", "DungeonFlies", "DungeonAslan",
    "DungeonOasis", "DungeonOasis2", "DungeonOasis3", "DungeonLetter", "DungeonBigSwarm", "DungeonSandman",
    "DungeonVulture", "DungeonCarnival", "frozen-tunnel", "DungeonSilence", "DungeonDarkness", "DungeonDeath",
    "hadjara-top", "DungeonEnlightment", "DungeonWall", "DungeonTower", "DungeonLever", "palace-park",
    "Throne-Room",
};

// Here the number goes into the action of a report, not its label: "siraj" is sent as "012-siraj"
// in "djinn-use-rate", "djinn-use-count" and "djinn-equip". A djinn missing from the table is
// still counted and reported, under 999.
const std::vector<std::string> GoogleAnalytic::DJINN_ORDERS{
    "ziv", "azalea", "ayn", "fuj", "vabette", "arxa", "temiz", "usta", "aslan", "vazdiin", "levant", "siraj",
    "zelen", "odgovor", "zima", "torbar", "izliv", "alev", "hashiba", "shiqq", "estel", "bog",
};

// Each entry closes a counting period: when the event first starts, trackEventStart reports the
// use of every known djinn and sets the counts back to 0. An added milestone thus shortens the
// period of the one that follows it. Entries must be spelled as the event name is reported. They
// are numbered by this table in the djinn reports, so "Golem-End" is 002 there, while its own
// "start" report takes its number from EVENT_ORDERS.
const std::vector<std::string> GoogleAnalytic::MILESTONE_EVENTS{
    "Mayor-End", "Golem-End", "GreatSandman-End-2", "Hadjara-End",
};

// Found by quest number, not by name: "side-quest-12" reads index 11, "12-fur-mummy-2". The number
// inside each text is typed by hand and sent as it is, so it has to agree with the entry's
// position; an insertion in the middle would give later quests the wrong name. trackQuestProgress
// takes its upper limit from the table's size, so an appended quest is picked up without further
// change, as long as its number has two digits at most.
const std::vector<std::string> GoogleAnalytic::QUEST_NAMES{
    "01-toad-tongue", "02-hard-skin", "03-boss-toad", "04-exotic-promotion", "05-djinn-vabette",
    "06-djinn-estel-1", "07-snake-skin-mummy-1", "08-exotic-gather", "09-bm-evil-shaman", "10-carapace",
    "11-rebel-evil-shaman", "12-fur-mummy-2", "13-djinn-zelen-hamid-1", "14-hamid-2", "15-djinn-usta",
    "16-rebel-flies", "17-djinn-temiz", "18-djinn-vazdiin", "19-djinn-estel-2", "20-djinn-odgovor",
    "21-djinn-levant", "22-djinn-izliv", "23-djinn-alev", "24-djinn-estel-3", "25-djinn-shiqq",
    "26-djinn-hashiba", "27-scale-chain-mail", "28-lady-picture", "29-dungeon-aslan", "30-pale-ring",
    "31-oase-restore", "32-gargoyle-statue", "33-hot-water-boy", "34-dungeon-arxa", "35-hard-skull",
    "36-dark-matter", "37-bandage-mummy-3", "38-expert-hunter", "39-feather",
};

// Each group pairs a letter with its items, and tierLabel numbers an item within its group:
// "chain-mail", tenth in group c, gives "c-10-chain-mail". Groups are searched in this order and
// the first match wins, so an item listed twice would take the earlier label. Spelling and case
// must match the item's name exactly. Numbers are padded to two digits, so labels sort properly
// while a group has no more than 99 items.
const std::vector<std::pair<char, std::vector<std::string>>> GoogleAnalytic::ITEM_TIERS{
    {'w', {"bone-shiv", "dirk", "fuller-dagger", "kitchen-knife", "cutlass", "kukri", "poison-knife", "jambiya", "damascus", "hassan_s-blade", "gladius", "thiefdagger", "war-knife", "scalpel", "yataghan", "durandal", "venom-dagger", "scimitar", "cinquedea", "shamshir", "katari", "al-fiqr"}},
    {'c', {"dirty-clothes", "plain-shirt", "invisible-suit", "tunic", "otto-suit", "freezesuit", "soldiers-outfit", "battle-vest", "desert-garb", "chain-mail", "master-tunic", "ivory-robe", "mirror-mail", "plate-of-anubis", "ring-mail", "star-armor", "rare-vest"}},
    {'s', {"worn-out-shoes", "sandal-shoes", "concentrationboots", "sand-boots", "Schynbald", "Iron-boots", "Shroud-shoes", "Battle-boots", "Greaves", "winged-boots", "Ancient", "Atlas-boots", "sneaker"}},
    {'a', {"Seal-of-Geb", "Glyph-of-Amnet", "Glyph-of-Ptah", "Glyph-on-Enki", "Seals-of-Amm", "Seals-of-Theandrios", "Seal-of-Nebo", "Glyph-of-Babylon", "Seal-of-Akkadia", "Glyph-of-Manaf", "Glyph-of-Nergal", "Glyph-of-Altair", "Glyph-of-Mehit", "Glyph-of-heru", "seal-of-solomon", "Seal-of-Aset"}},
    {'r', {"stone-ring", "glass-ring", "Iron-ring", "Silver-ring", "gold-ring", "Poison-ring", "Blessed-Ring", "Ring-of-Clarity", "Hot-ring", "Cold-ring", "Pale-ring", "Clear-ring", "Ogre-ring", "Golem-Ring", "Levia-tail", "Tiamats", "Ring-of-Tarasque", "Hydra", "Gentlemen-ring", "vibrant-ring", "soul-eater", "ring-of-amun", "eurysaces", "ring-of-the-undead", "ornamental-kris", "ring-of-isis", "dedwen", "ouroboros", "northern-star", "stealth-ring"}},
};

} // namespace Script::PlatformSpecific
