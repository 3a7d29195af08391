#pragma once
// "Text.CharacterList": the story's named characters, id -> row, built once in
// the language current then (the encyclopedia's character page and the
// rich-text character names read it).
#include <map>
#include <optional>
#include <string>

namespace Text {

struct CharacterRow {
    std::string name;
    std::optional<int> age; // absent: the page shows "unknown"
    int heightFeet = 0, heightInches = 0;
    double weight = 0;
    std::optional<std::string> displayName, fullName, defaultDesc, birthplace, birthdate;
};

class CharacterList {
public:
    static CharacterList& instance();
    // Null for an id the table lacks.
    const CharacterRow* row(const std::string& id) const;
    const std::map<std::string, CharacterRow>& rows() const { return rows_; }
    static void reset();

private:
    CharacterList();
    std::map<std::string, CharacterRow> rows_;
};

} // namespace Text
