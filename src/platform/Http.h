#pragma once
// HTTP requests through libcurl's multi interface, polled once per frame, so
// every completion callback runs on the main thread between frames.
//
// HTTPS is the rule: peer and host verification stay at libcurl's defaults
// (on). A plain-HTTP address is refused unless the request allows it, and a
// redirect can never lead to another protocol.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct HttpRequest {
    std::string url;
    double timeoutSeconds = 10;  // the whole transfer, connection included
    bool allowPlainHttp = false; // http:// accepted, to a loopback host only (local servers)
    std::size_t maxBytes = 0;    // a larger body ends the request with an error; 0: no limit
    // With a path, the body streams into "<path>.part", which is renamed to
    // the path only when the whole body arrived with a 2xx status; otherwise
    // it is removed. The response's body is then empty.
    std::filesystem::path saveTo{};
    // Bytes received so far and the size announced (0 when unknown), from a
    // poll, whenever more arrived.
    std::function<void(std::size_t received, std::size_t expected)> onProgress{};
    // A report nobody waits for (analytics): a headless poll does not wait
    // for it to end, so a slow peer never holds a frame.
    bool background = false;
    // "GET" unless set ("POST", "PUT", "DELETE"); the body is sent as it is.
    std::string method{};
    std::string body{};
    std::vector<std::string> headers{}; // "Name: value"
    // A status outside 2xx still hands back its body (a REST error record).
    bool keepErrorBody = false;
};

struct HttpResponse {
    bool isError = false;
    int status = 0;        // HTTP status; 0 when none arrived
    std::string body;      // empty after an error (but see keepErrorBody)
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
    // Ends in an error from the next poll, as a refused request does: a
    // caller that refuses a request itself still answers later, never inside
    // the call.
    int refuse(const std::string& why, Callback onDone);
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

// True for a plain-HTTP address whose host, as libcurl parses it, is a
// loopback address (127.0.0.0/8, [::1]) or "localhost": the only hosts a
// plain-HTTP setting may name. A request refuses plain HTTP to any other host.
bool isLoopbackUrl(const std::string& url);

} // namespace platform
