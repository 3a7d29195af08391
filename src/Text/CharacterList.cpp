/*
 * Joins each character's figures from the data module with the texts of the current language into
 * one row per id. The work is done once, in the constructor, at the first instance() call; row()
 * then only looks up. Since the texts are copied into the rows, a change of language shows only
 * after reset() and a new instance().
 */
#include "Text/CharacterList.h"

#include <memory>

#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "Text/Localized.h"

namespace Text {

namespace {
std::unique_ptr<CharacterList>& slot() {
    static std::unique_ptr<CharacterList> p;
    return p;
}
} // namespace

CharacterList& CharacterList::instance() {
    auto& p = slot();
    if (!p) p.reset(new CharacterList());
    return *p;
}

// Destroys the list, so references and row pointers taken from it end here.
void CharacterList::reset() { slot().reset(); }

CharacterList::CharacterList() {
    auto module = platform::data().get("Text.CharacterList");
    if (!module || !module->is_object()) {
        gameLog("Text.CharacterList is missing; no character has a profile");
        return;
    }
    auto& texts = CharacterListLocalized::instance();
    for (auto& [id, r] : module->items()) {
        if (!r.is_object()) continue;
        platform::JsonReader in(r, "Text.CharacterList " + id);
        CharacterRow row;
        row.name = id;
        // Tested first so that an absent age stays an empty optional instead of becoming 0.
        if (in["age"].exists()) row.age = in["age"].integer(0, 0, 200);
        // Feet and inches are taken as a pair; a height of any other form leaves both at 0.
        if (in["height"].isArray() && in["height"].size() == 2) {
            row.heightFeet = in["height"][size_t{0}].integer(0, 0, 9);
            row.heightInches = in["height"][size_t{1}].integer(0, 0, 11);
        }
        row.weight = in["weight"].number(0, 0, 1000);
        // Selects the character in the shared text object. It must come before the getField()
        // calls below, which name only the field.
        texts.setCharacter(id);
        auto text = [&](const char* f) -> std::optional<std::string> {
            auto v = texts.getField(f);
            if (v && v->is_string()) return v->get<std::string>();
            return std::nullopt;
        };
        row.displayName = text("displayName");
        row.fullName = text("fullName");
        row.defaultDesc = text("defaultDesc");
        row.birthplace = text("birthplace");
        row.birthdate = text("birthdate");
        rows_[id] = std::move(row);
    }
}

const CharacterRow* CharacterList::row(const std::string& id) const {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : &it->second;
}

} // namespace Text
