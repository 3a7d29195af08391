#pragma once
// The keys a dump asks of one part of the probe, so a part builds only those:
// a dump every few frames of a long run would otherwise build the whole HUD and
// field each time. Each key is a dotted path below the part ("PauseMenu.open");
// no key named means every key.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ProbeKeys {
public:
    ProbeKeys() = default;
    explicit ProbeKeys(std::vector<std::string> paths) : paths_(std::move(paths)) {}
    bool wants(std::string_view key) const {
        if (paths_.empty()) return true;
        for (const auto& p : paths_)
            if (p == key || isBelow(p, key)) return true;
        return false;
    }
    // The keys asked below `key`: every key where `key` itself is asked whole.
    ProbeKeys under(std::string_view key) const {
        std::vector<std::string> below;
        for (const auto& p : paths_) {
            if (p == key) return {};
            if (isBelow(p, key)) below.push_back(p.substr(key.size() + 1));
        }
        return ProbeKeys(std::move(below));
    }

private:
    static bool isBelow(const std::string& path, std::string_view key) {
        return path.size() > key.size() && path.compare(0, key.size(), key) == 0 && path[key.size()] == '.';
    }
    std::vector<std::string> paths_;
};

} // namespace platform
