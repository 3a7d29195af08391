#pragma once
// The analytics service: screen names and events sent to a collector. On the
// desktop a collector is an HTTP address of the settings; each report is one
// JSON POST in the background, so a collector that is down or slow never
// holds a frame. Reports beyond the bound in flight are dropped and counted.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class Analytics {
public:
    static constexpr std::size_t kMaxInFlight = 16;
    static constexpr double kTimeoutSeconds = 5;

    static Analytics& instance();

    // Without a collector the service logs its reports and sends nothing.
    void start(const std::string& appName, const std::string& trackingId, const std::string& collectorUrl);
    bool started() const { return started_; }
    void logScreenName(const std::string& name);
    void logEvent(const std::string& category, const std::string& action, const std::string& label, long long value);

    std::size_t inFlight() const { return inFlight_; }
    std::size_t dropped() const { return dropped_; }
    std::size_t sent() const { return sent_; }
    void reset();

private:
    void send(nlohmann::json report);
    bool started_ = false;
    std::string appName_, trackingId_, url_;
    std::size_t inFlight_ = 0, dropped_ = 0, sent_ = 0;
    unsigned generation_ = 0; // answers of an earlier start are not counted
};

inline Analytics& analytics() { return Analytics::instance(); }

} // namespace platform
