#pragma once
// "Text.Dialogs": the dialog table, dialog id -> dialog script, built once
// in the language current then. The data lists namespace switches and
// entries in order; each entry's texts are keys of its namespace in the
// dialog text modules, each speaker `name` a key of the dictionary's names
// (or name markup beginning with "/"), resolved when the table is built.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "Text/Localized.h"

namespace Text {

class Dialogs : public Selector<Dialogs> {
public:
    Dialogs();
    // The script of a dialog id; null when the table lacks it.
    const nlohmann::json* script(const std::string& id) const;
    // The `default` entry (a line without a name), never empty.
    const nlohmann::json& fallback() const { return fallback_; }
    size_t size() const { return table_.size(); }
    const std::map<std::string, nlohmann::json>& table() const { return table_; }
    // The namespace each id was built in.
    const std::map<std::string, std::string>& namespaces() const { return namespaces_; }

private:
    nlohmann::json line(const nlohmann::ordered_json& record, const std::string& where) const;
    nlohmann::json lines(const nlohmann::ordered_json& list, const std::string& where) const;
    nlohmann::json answer(const nlohmann::ordered_json& a, const std::string& where) const;
    std::string text(const nlohmann::ordered_json& key, const std::string& where) const;

    std::map<std::string, nlohmann::json> table_;
    std::map<std::string, std::string> namespaces_;
    nlohmann::json fallback_;
};

} // namespace Text
