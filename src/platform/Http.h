#pragma once
// HTTP requests through libcurl's multi interface, polled once per frame, so
// every completion callback runs on the main thread between frames.
//
// HTTPS is the rule: peer and host verification stay at libcurl's defaults
// (on). A plain-HTTP address is refused unless the request allows it, and a
// redirect can never lead to another protocol.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct HttpRequest {
    std::string url;
    double timeoutSeconds = 10;  // the whole transfer, connection included
    bool allowPlainHttp = false; // http:// accepted (local servers)
    std::size_t maxBytes = 0;    // a larger body ends the request with an error; 0: no limit
};

struct HttpResponse {
    bool isError = false;
    int status = 0;        // HTTP status; 0 when none arrived
    std::string body;      // empty after an error
    std::string error;     // why it failed, for the log
    bool timedOut = false;
    bool tooLarge = false;
};

class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    static Http& instance();
    ~Http();

    // Starts a request; onDone runs exactly once from a later poll() (a
    // refused address too). Returns its id.
    int request(const HttpRequest& request, Callback onDone);
    // Drops a request; its callback never runs.
    void cancel(int id);
    // Moves the transfers on and runs the callbacks of those that ended.
    void poll();
    std::size_t pending() const;

    // Headless runs: each poll waits until every transfer in flight has
    // ended, so a request ends at the same frame on every run.
    void setWaitForCompletion(bool wait) { waitForCompletion_ = wait; }

    // Cancels everything (tests, shutdown).
    void reset();

private:
    Http();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool waitForCompletion_ = false;
};

inline Http& http() { return Http::instance(); }

} // namespace platform
