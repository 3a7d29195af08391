/*
 * Sends calls to a Parse back-end over HTTP and hands each outcome to a callback as a ParseReply.
 * The public methods check names and session, build a path and body, and pass them to send, which
 * adds the headers; readReply then turns the HTTP answer into a JSON response or an error text.
 * Calls that cannot be made go through refuse and reach the same callback. The session token sits
 * in a shared string, which a reply may replace and later requests read.
 */
#include "platform/ParseRest.h"

#include <cctype>
#include <cmath>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/Http.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace platform {

namespace {

// Names that go into a request's path: what the back-end can hold, nothing
// that could climb out of it or reach another route.
bool isPathName(const std::string& s, bool allowDash) {
    // With no slash, dot or percent sign let through below, a name such as "../users" is turned
    // down before it becomes part of a path.
    if (s.empty() || s.size() > 64) return false;
    // Unsigned, since isalnum is undefined for negative values, which bytes above 127 would be in
    // a signed char.
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_' && !(allowDash && c == '-')) return false;
    return true;
}

std::string percentEncoded(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits, then the low four: a space (0x20) becomes "%20", and a two-byte
            // UTF-8 character becomes two such groups.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Compact JSON; bytes that are not valid UTF-8 are replaced, where the default handler would
// throw.
std::string dumped(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// The back-end's error record, when an error status carries one.
std::optional<std::string> serverError(const std::string& body) {
    std::string why;
    auto j = parseJsonAs<nlohmann::json>(body, why);
    if (!j || !j->is_object()) return std::nullopt;
    JsonReader<nlohmann::json> in(*j, "cloud back-end reply");
    auto text = in["error"].optionalText();
    // At most 500 bytes are kept, so a long error text from the server does not travel on whole.
    if (text && !text->empty()) return text->substr(0, 500);
    return std::nullopt;
}

// Success with an empty body gives a reply with neither response nor error, so a callback must not
// take a missing response for a failure.
ParseReply readReply(const HttpResponse& r) {
    ParseReply reply;
    if (!r.isError) {
        if (r.body.empty()) return reply;
        std::string why;
        auto j = parseJsonAs<nlohmann::json>(r.body, why);
        if (!j) {
            log().warning("Cloud back-end reply could not be read: " + why);
            reply.error = ParseRestClient::UNREADABLE;
        } else {
            reply.response = std::move(*j);
        }
        return reply;
    }
    // With such a status the server did answer, so its own words are preferred to a general
    // sentence; the failures below have no such answer and get one of the fixed texts.
    if (r.status >= 300) {
        reply.error = serverError(r.body).value_or("The server answered with status " + std::to_string(r.status) + ".");
        return reply;
    }
    log().warning("Cloud back-end request failed: " + r.error);
    reply.error = r.timedOut ? ParseRestClient::TIMED_OUT
                  : r.tooLarge ? ParseRestClient::UNREADABLE
                               : ParseRestClient::UNREACHABLE;
    return reply;
}

} // namespace

ParseRestClient::ParseRestClient(ParseRestConfig config)
    : config_(std::move(config)), session_(std::make_shared<std::string>()) {
    while (!config_.serverUrl.empty() && config_.serverUrl.back() == '/') config_.serverUrl.pop_back();
    // rfind from position 0 tests the prefix alone. A refused address is emptied, and send then
    // answers each request with UNREACHABLE.
    if (!config_.serverUrl.empty() && config_.serverUrl.rfind("https://", 0) != 0 && !isLoopbackUrl(config_.serverUrl)) {
        log().warning("Cloud back-end " + config_.serverUrl + " is refused: HTTPS, or plain HTTP on this machine only");
        config_.serverUrl.clear();
    }
}

ParseRestClient::~ParseRestClient() = default;

// The reply carries `why` and ignores the HTTP response. Only the pointer is captured, so the text
// must outlive the callback, as a constant does.
void ParseRestClient::refuse(const char* why, Callback done) {
    http().refuse(why, [done = std::move(done), why](const HttpResponse&) {
        ParseReply reply;
        reply.error = why;
        done(reply);
    });
}

void ParseRestClient::send(const std::string& method, const std::string& path, const nlohmann::json* body,
                           Callback done) {
    if (config_.serverUrl.empty()) return refuse(UNREACHABLE, std::move(done));
    HttpRequest req;
    req.url = config_.serverUrl + path;
    req.timeoutSeconds = config_.timeoutSeconds;
    req.allowPlainHttp = isLoopbackUrl(config_.serverUrl);
    req.maxBytes = config_.maxReplyBytes;
    // serverError reads the body of an error status, so it has to be kept.
    req.keepErrorBody = true;
    req.method = method;
    // Turned into text here, before send returns, so callers may pass the address of a local.
    if (body) req.body = dumped(*body);
    req.headers = {"X-Parse-Application-Id: " + config_.applicationId, "Content-Type: application/json"};
    if (!config_.restApiKey.empty()) req.headers.push_back("X-Parse-REST-API-Key: " + config_.restApiKey);
    if (!session_->empty()) req.headers.push_back("X-Parse-Session-Token: " + *session_);
    // Held weakly because the answer may come after the client is gone: the lock then fails and
    // the token is dropped, while `done` still runs.
    std::weak_ptr<std::string> session = session_;
    http().request(req, [done = std::move(done), session](const HttpResponse& r) {
        ParseReply reply = readReply(r);
        // A reply that opens a session (a log-in) replaces the token.
        if (reply.response && reply.response->is_object()) {
            auto token = reply.response->find("sessionToken");
            auto kept = session.lock();
            // Stored before `done` runs, so a request made from that callback already carries the
            // new session.
            if (token != reply.response->end() && token->is_string() && kept) *kept = token->get<std::string>();
        }
        done(reply);
    });
}

void ParseRestClient::callFunction(const std::string& name, const nlohmann::json& parameters, Callback done) {
    if (!isPathName(name, false)) return refuse(BAD_NAME, std::move(done));
    // Parameters that are not an object, null among them, are sent as {}.
    nlohmann::json body = parameters.is_object() ? parameters : nlohmann::json::object();
    send("POST", "/functions/" + name, &body, std::move(done));
}

void ParseRestClient::login(const nlohmann::json& record, Callback done) {
    nlohmann::json body = nlohmann::json::object();
    if (record.is_object()) {
        // Only these two fields are copied; whatever else the record holds is not sent.
        for (const char* key : {"username", "password"})
            if (record.contains(key)) body[key] = record[key];
    }
    send("POST", "/login", &body, std::move(done));
}

void ParseRestClient::currentUser(Callback done) {
    if (session_->empty()) return refuse(NO_SESSION, std::move(done));
    send("GET", "/users/me", nullptr, std::move(done));
}

void ParseRestClient::query(const std::string& className, const nlohmann::json& query, Callback done) {
    if (!isPathName(className, false)) return refuse(BAD_NAME, std::move(done));
    std::vector<std::string> parts;
    // The condition travels as JSON inside the URL: {"a":1} becomes where=%7B%22a%22%3A1%7D.
    if (query.contains("where")) parts.push_back("where=" + percentEncoded(dumped(query["where"])));
    for (const char* key : {"order", "include"})
        if (query.contains(key) && query[key].is_string())
            parts.push_back(std::string(key) + "=" + percentEncoded(query[key].get<std::string>()));
    // A limit that is not a whole number is left out, as are an order or include that are not
    // text.
    if (query.contains("limit") && query["limit"].is_number_integer())
        parts.push_back("limit=" + std::to_string(query["limit"].get<long long>()));
    std::string path = className == "_User" ? "/users" : "/classes/" + className;
    // The first part follows "?", the others "&": class Score with order "-points" and limit 10
    // gives /classes/Score?order=-points&limit=10.
    for (std::size_t i = 0; i < parts.size(); ++i) path += (i ? "&" : "?") + parts[i];
    send("GET", path, nullptr, std::move(done));
}

void ParseRestClient::updateUser(const std::string& objectId, const nlohmann::json& fields, Callback done) {
    if (session_->empty()) return refuse(NO_SESSION, std::move(done));
    // Object ids may hold a dash; class and function names may not.
    if (!isPathName(objectId, true)) return refuse(BAD_NAME, std::move(done));
    send("PUT", "/users/" + objectId, &fields, std::move(done));
}

void ParseRestClient::updateObject(const std::string& className, const std::string& objectId,
                                   const nlohmann::json& fields, Callback done) {
    if (!isPathName(className, false) || !isPathName(objectId, true)) return refuse(BAD_NAME, std::move(done));
    // Users have a route of their own, as in query.
    send("PUT", (className == "_User" ? "/users/" : "/classes/" + className + "/") + objectId, &fields,
         std::move(done));
}

// Changes the shared string in place, so replies still awaited keep pointing at the current token.
void ParseRestClient::setSessionToken(const std::string& token) { *session_ = token; }
void ParseRestClient::clearSessionToken() { session_->clear(); }
bool ParseRestClient::hasSession() const { return !session_->empty(); }

std::string ParseRestClient::formatDate(double seconds) {
    // Far beyond any calendar: the epoch, not an undefined conversion.
    bool inRange = std::isfinite(seconds) && std::fabs(seconds) < 1e12;
    // Rounded down, not towards zero: -0.5 becomes -1. NaN and infinities become 0.
    std::time_t t = static_cast<std::time_t>(inRange ? std::floor(seconds) : 0);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &local);
    return text;
}

} // namespace platform
