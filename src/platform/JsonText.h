#pragma once
// JSON text written straight into one growing buffer, byte for byte what
// nlohmann's dump(indent, ' ', false, error_handler_t::replace) writes (the
// same escapes, number forms and indentation; bad UTF-8 becomes U+FFFD), at a
// fraction of its cost: a whole probe is about a megabyte of text.
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// indent < 0 writes it all on one line, as dump(-1) does.
std::string jsonText(const nlohmann::json& value, int indent);
std::string jsonText(const nlohmann::ordered_json& value, int indent);

} // namespace platform
