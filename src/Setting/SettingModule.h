#pragma once
// A settings module as an object for the whole run; an empty object when the
// module is missing or not an object (the loader has logged why).
#include <string>

#include <nlohmann/json.hpp>

namespace Setting {

const nlohmann::ordered_json& settingModule(const std::string& dottedName);

} // namespace Setting
