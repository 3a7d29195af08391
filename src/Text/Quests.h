#pragma once
// The quest table "Text.Quests": quest id -> quest row, its texts put in the
// current language when the table is first read (titles, story texts and task
// lines from "Quests-Localized", speaker names from the dictionary). In a list
// of dialog lines an item {"Chapter1": section} (or "Chapter2", "SideQuest")
// makes the `text` of the lines after it keys of that chapter section.
#include <memory>

#include <nlohmann/json.hpp>

namespace Text {

class Quests {
public:
    // The rows in the current language; an empty record when the module is missing (logged).
    static const nlohmann::ordered_json& rows();
    // The same table, for a holder that keeps it whole (the quest manager): a reset leaves it theirs.
    static std::shared_ptr<const nlohmann::ordered_json> shared();
    // Forgets the table so the next read builds it again (tests change the language).
    static void reset();
};

} // namespace Text
