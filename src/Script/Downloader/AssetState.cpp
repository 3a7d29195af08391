/*
 * Converts asset state records to and from JSON and compares version values. Reading is tolerant
 * of single bad packages and unknown statuses, but a numeric revision out of range refuses the
 * whole record. For versions, versionParts() turns a number or text into a list of integers, which
 * versionLower() then compares.
 */
#include "Script/Downloader/AssetState.h"

#include <cmath>

#include "Script/Scene.h"
#include "platform/JsonReader.h"

namespace Script::Downloader {

using json = nlohmann::ordered_json;

json toJson(const AssetPackage& p) {
    json e = {{"version", p.version}, {"url", p.url}};
    // Written only when set; packagesFrom() reads an absent key as false.
    if (p.devOnly) e["dev-only"] = true;
    return e;
}

json toJson(const AssetState& s) {
    // Starts as an array so that a state without packages is written as [] and not null.
    json list = json::array();
    for (const auto& p : s.packages) list.push_back(toJson(p));
    return {{"rev", s.rev}, {"status", s.status}, {"lastRevisionTarget", s.lastRevisionTarget}, {"packages", list}};
}

std::vector<AssetPackage> packagesFrom(const json& list, const std::string& where) {
    std::vector<AssetPackage> out;
    if (!list.is_array()) return out;
    platform::JsonReader<json> in(list, where);
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto e = in[i];
        AssetPackage p;
        // -1 stands for a missing version, because 0 is a valid one.
        p.version = e["version"].integer<long long>(-1, -1, kMaxRevision);
        p.url = e["url"].text();
        p.devOnly = e["dev-only"].flag(false);
        if (p.version < 0 || p.url.empty()) {
            scene.log("Asset state", where, "package entry without version or url is skipped:", std::to_string(i));
            continue;
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::optional<AssetState> assetStateFrom(const json& record, const std::string& where) {
    platform::JsonReader<json> in(record, where);
    // Checked before the reads below, which have a fallback of 0. A value that is not a number
    // passes this loop and is left to that fallback.
    for (const char* key : {"rev", "lastRevisionTarget"}) {
        auto v = in[key];
        if (v.json().is_number() && !platform::integerIn(v.json(), 0, kMaxRevision)) {
            scene.log("Asset state", where, std::string(key) + " " + platform::detail::jsonShort(v.json().dump()) +
                                                " is no revision; the state is unreadable");
            return std::nullopt;
        }
    }
    AssetState s;
    s.rev = in["rev"].integer<long long>(0, 0, kMaxRevision);
    s.status = in["status"].text("unstable");
    // An unknown status counts as "unstable", so callers see just these four values.
    if (s.status != "stable" && s.status != "unstable" && s.status != "todownload" && s.status != "tounzip")
        s.status = "unstable";
    s.lastRevisionTarget = in["lastRevisionTarget"].integer<long long>(0, 0, kMaxRevision);
    auto it = record.find("packages");
    if (it != record.end()) s.packages = packagesFrom(*it, where);
    return s;
}

std::optional<std::vector<long long>> versionParts(const json& v) {
    std::vector<long long> parts;
    if (v.is_number()) {
        double d = v.get<double>();
        if (!std::isfinite(d) || d < 0 || d > static_cast<double>(kMaxRevision)) return std::nullopt;
        // A number version is its text form: 1.2 is "1.2".
        std::string text = v.dump();
        // The number 1.10 has the text "1.1" and gives {1,1}; only the string "1.10" gives {1,10}.
        return versionParts(json(text));
    }
    if (!v.is_string()) return std::nullopt;
    const std::string& t = v.get_ref<const std::string&>();
    if (t.empty() || t.size() > 64) return std::nullopt;
    // -1 means no digit yet in the current part, which is how "", ".1", "1..2" and "1." are
    // refused. "1.2.10" gives {1,2,10}.
    long long cur = -1;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            cur = (cur < 0 ? 0 : cur) * 10 + (c - '0');
            // Tested after each digit, so cur can't overflow however long the text is.
            if (cur > kMaxRevision) return std::nullopt;
        } else if (c == '.' && cur >= 0) {
            parts.push_back(cur);
            cur = -1;
        } else {
            return std::nullopt;
        }
    }
    if (cur < 0) return std::nullopt;
    parts.push_back(cur);
    return parts;
}

// {1,2} is lower than {1,2,10} since 0 < 10, and {1,9} is lower than {1,10}. {1} and {1,0} are
// equal, so neither is lower.
bool versionLower(const std::vector<long long>& a, const std::vector<long long>& b) {
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        long long x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y;
    }
    return false;
}

} // namespace Script::Downloader
