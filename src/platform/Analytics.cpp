/*
 * Turns screen names and events into JSON reports and posts each one in the background. start sets
 * the collector address that send reads, and until then the log calls do nothing. send counts a
 * request in before it goes out, and its answer counts it off again.
 */
#include "platform/Analytics.h"

#include "platform/Http.h"
#include "platform/Log.h"

namespace platform {

Analytics& Analytics::instance() {
    static Analytics a;
    return a;
}

void Analytics::start(const std::string& appName, const std::string& trackingId, const std::string& collectorUrl) {
    started_ = true;
    appName_ = appName;
    trackingId_ = trackingId;
    url_ = collectorUrl;
    // rfind with position 0 can match only at the start, so this is a prefix test. A refused
    // address is cleared: the service still counts as started, but send returns before building a
    // request.
    if (!url_.empty() && url_.rfind("https://", 0) != 0 && !isLoopbackUrl(url_)) {
        log().warning("Analytics collector " + url_ + " is refused: HTTPS, or plain HTTP on this machine only");
        url_.clear();
    }
}

void Analytics::logScreenName(const std::string& name) {
    if (started_) send({{"type", "screen"}, {"screenName", name}});
}

void Analytics::logEvent(const std::string& category, const std::string& action, const std::string& label,
                         long long value) {
    if (started_)
        send({{"type", "event"}, {"category", category}, {"action", action}, {"label", label}, {"value", value}});
}

void Analytics::send(nlohmann::json report) {
    if (url_.empty()) return;
    if (inFlight_ >= kMaxInFlight) {
        // Warns only while the count is still 0, so a long overload gives one line in the log.
        // Failed requests raise the same count.
        if (dropped_++ == 0) log().warning("Analytics collector is not keeping up; reports are dropped");
        return;
    }
    report["app"] = appName_;
    report["tid"] = trackingId_;
    HttpRequest req;
    req.url = url_;
    req.timeoutSeconds = kTimeoutSeconds;
    req.allowPlainHttp = isLoopbackUrl(url_);
    req.maxBytes = 4096; // the collector's answer is not read
    req.background = true;
    req.method = "POST";
    // With the replace handler, text that is not valid UTF-8 gets replacement characters; the
    // default handler would throw.
    req.body = report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    req.headers = {"Content-Type: application/json"};
    ++inFlight_;
    unsigned generation = generation_;
    http().request(req, [this, generation](const HttpResponse& r) {
        // An answer from before a reset must not touch the counters: inFlight_ is unsigned and
        // already back at 0, so taking one off would wrap it.
        if (generation != generation_) return;
        --inFlight_;
        if (r.isError) {
            ++dropped_;
            return;
        }
        ++sent_;
    });
}

void Analytics::reset() {
    started_ = false;
    url_.clear();
    inFlight_ = dropped_ = sent_ = 0;
    ++generation_;
}

} // namespace platform
