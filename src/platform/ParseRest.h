#pragma once
// The REST client of the cloud back-end: cloud functions, log-in and the
// session, queries and updates of classes, over Http (polled each frame, so
// every reply comes on the main thread, never inside the call).
//
// Every request ends in exactly one call of its callback with a reply: an
// error text on failure (the server's own message, or ours for a request that
// could not be made, timed out or came back unreadable) and nothing else, or
// the decoded reply (nothing for an empty body). A reply is outside input:
// its size is bounded and it is read by the checked JSON reader.
//
// The application id, the REST key and the session token go in headers only;
// none of them is ever written to the log or to a file.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

struct ParseRestConfig {
    std::string serverUrl;     // ".../parse"; HTTPS, or plain HTTP on this machine only
    std::string applicationId; // sent as a header, never logged
    std::string restApiKey;    // optional; sent as a header, never logged
    double timeoutSeconds = 10;
    std::size_t maxReplyBytes = 1 << 20;
};

struct ParseReply {
    std::optional<std::string> error;
    std::optional<nlohmann::json> response;
};

class ParseRestClient {
public:
    using Callback = std::function<void(const ParseReply&)>;

    static constexpr const char* TIMED_OUT = "The request to the server timed out.";
    static constexpr const char* UNREACHABLE = "The server could not be reached.";
    static constexpr const char* UNREADABLE = "The server's reply could not be read.";
    static constexpr const char* NO_SESSION = "There is no session.";
    static constexpr const char* BAD_NAME = "The request names an object the server cannot have.";

    explicit ParseRestClient(ParseRestConfig config);
    ~ParseRestClient();
    ParseRestClient(const ParseRestClient&) = delete;
    ParseRestClient& operator=(const ParseRestClient&) = delete;

    void callFunction(const std::string& name, const nlohmann::json& parameters, Callback done);
    // `record` holds "username" and "password"; the session token of the reply is kept.
    void login(const nlohmann::json& record, Callback done);
    // The user of the current session; refused without one.
    void currentUser(Callback done);
    // `query` may hold "where" (an object), "order", "limit" and "include".
    void query(const std::string& className, const nlohmann::json& query, Callback done);
    void updateUser(const std::string& objectId, const nlohmann::json& fields, Callback done); // needs a session
    void updateObject(const std::string& className, const std::string& objectId, const nlohmann::json& fields,
                      Callback done);

    void setSessionToken(const std::string& token);
    void clearSessionToken();
    bool hasSession() const;

    // "2015-06-01T12:34:56Z" from a time in seconds, in the device's local
    // time zone, with a Z whatever the zone.
    static std::string formatDate(double seconds);

private:
    void send(const std::string& method, const std::string& path, const nlohmann::json* body, Callback done);
    void refuse(const char* why, Callback done);

    ParseRestConfig config_;
    // Shared with the replies in flight, so a reply that comes after the
    // client is gone neither touches it nor loses its callback.
    std::shared_ptr<std::string> session_;
};

} // namespace platform
