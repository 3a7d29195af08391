/*
 * Turns the game's requests into Parse REST calls and reshapes each reply into the values, or the
 * error text, that the caller's callback takes. Calls go through request(), which needs the client
 * given to setParse and otherwise answers with an error; plain list queries share queryList. The
 * reply handlers pick out the payload with listOf or resultOf, and failure() puts the reply's own
 * error before the operation's. A request that lacks a required argument returns without calling
 * back. Times are held as records of text fields, which readTimeString fills and calendarSeconds
 * turns into seconds.
 */
#include "Script/Tools/ParseConnector.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <regex>
#include <utility>

#include "platform/Http.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Script::Tools {

namespace {

using Json = nlohmann::json;
using Reader = platform::JsonReader<Json>;
using platform::ParseReply;

constexpr const char* NOT_SET_UP = "The cloud back-end is not set up.";
// From here on, each text belongs to an operation and gives way to any error that the reply itself
// brings.
constexpr const char* CONFIGURATION_ERROR = "Error connecting to server.";
constexpr const char* SESSION_ERROR = "Error authenticating user's session.";
constexpr const char* USER_NOT_FOUND = "User data not found.";
constexpr const char* USERS_ERROR = "Error getting users data.";
constexpr const char* LEAGUE_ERROR = "Error getting league data.";
constexpr const char* FRIENDS_ERROR = "Error getting friends data.";
constexpr const char* GIFTS_ERROR = "Error getting user's mails.";
constexpr const char* LEAGUE_UPDATE_ERROR = "Error updating league data.";
constexpr const char* USER_UPDATE_ERROR = "Error updating user data.";
constexpr const char* ENERGY_ERROR = "Error getting user's energy data.";
constexpr const char* TICKET_ERROR = "Error getting user's ticket data.";
constexpr const char* TOP_ERROR = "Error getting top wanted users.";

// Parse compares a pointer column with an object of this shape; the bare id would not match it.
Json pointer(const std::string& className, const std::string& objectId) {
    return {{"__type", "Pointer"}, {"className", className}, {"objectId", objectId}};
}

Json date(const std::string& iso) { return {{"__type", "Date"}, {"iso", iso}}; }

// Going through calendarSeconds means that a field out of range gives nothing instead of a wrong
// date.
std::optional<std::string> dateText(const CalendarRecord& record) {
    auto seconds = calendarSeconds(record);
    if (!seconds) return std::nullopt;
    return platform::ParseRestClient::formatDate(*seconds);
}

// The failure text of a reply: its own error, else the operation's.
std::string failure(const ParseReply& reply, const char* own) { return reply.error.value_or(own); }

// A reply's list under `key`, or null when it failed or has none.
const Json* listOf(const ParseReply& reply, const char* key) {
    // The pointer returned leads into the reply, so it may be used only while the reply lives; the
    // handlers finish with it before they return.
    if (reply.error || !reply.response || !reply.response->is_object()) return nullptr;
    auto it = reply.response->find(key);
    return it != reply.response->end() && it->is_array() ? &*it : nullptr;
}

// A cloud function's `result`, or null when the reply failed or has none.
const Json* resultOf(const ParseReply& reply) {
    if (reply.error || !reply.response || !reply.response->is_object()) return nullptr;
    auto it = reply.response->find("result");
    // Unlike listOf, this lets a value of any type but null through, so the handlers test the keys
    // they need with has().
    return it != reply.response->end() && !it->is_null() ? &*it : nullptr;
}

// A key holding null counts as missing. The contains test must come before the index, because
// indexing a const json with an absent key is undefined.
bool has(const Json& record, const char* key) {
    return record.is_object() && record.contains(key) && !record[key].is_null();
}

// The calendar record of a date field ({"iso": text}), nothing when it has no text.
std::optional<CalendarRecord> recordOfDate(const Json& field, const char* where) {
    Reader in(field, where);
    return ParseConnector::readTimeString(in["iso"].optionalText());
}

// Whether a league's bounds hold a score; a missing bound is open.
bool holds(const Json& league, double wanted) {
    Reader in(league, "league");
    // Both bounds are inclusive: a league from 100 to 199 holds 100 and 199 but not 200. A bound
    // that is present but not a number rules the league out.
    if (has(league, "minimum") && !(in["minimum"].isNumber() && in["minimum"].number(0) <= wanted)) return false;
    if (has(league, "maximum") && !(in["maximum"].isNumber() && in["maximum"].number(0) >= wanted)) return false;
    return true;
}

// The whole text must be one number within lo and hi: "07" gives 7, while "", "7a" and a number
// too large for Int give nothing. The bounds passed in decide Int.
template <class Int>
std::optional<Int> digits(const std::string& text, Int lo, Int hi) {
    Int v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

} // namespace

// Reads the fields as the device's local time. Each is checked on its own, so a day that the month
// lacks passes here and mktime carries it over: 31 April becomes 1 May.
std::optional<double> calendarSeconds(const CalendarRecord& record) {
    auto year = digits(record.year, 1, 9999), month = digits(record.month, 1, 12), day = digits(record.day, 1, 31),
         hour = digits(record.hour, 0, 24), min = digits(record.min, 0, 59);
    // The fraction is dropped, not rounded: "59.999" gives 59. Without a point, find returns npos
    // and substr keeps the whole text.
    std::string whole = record.sec.substr(0, record.sec.find('.'));
    auto sec = digits(whole, 0, 60);
    if (!year || !month || !day || !hour || !min || !sec) return std::nullopt;
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    local.tm_year = *year - 1900;
    local.tm_mon = *month - 1;
    local.tm_mday = *day;
    local.tm_hour = *hour;
    local.tm_min = *min;
    local.tm_sec = *sec;
    // A negative value lets mktime work out whether daylight saving applies; 0 would put summer
    // times an hour off in zones that have it.
    local.tm_isdst = -1;
    std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<double>(t);
}

// There are three outcomes: nothing when there is no text, a default record when the text does not
// fit the form, and a filled record otherwise. A caller that tests only for presence therefore
// accepts unreadable text as well.
std::optional<CalendarRecord> ParseConnector::readTimeString(const std::optional<std::string>& time) {
    if (!time) return std::nullopt;
    // The offset is read and not applied: the back-end writes in its own zone.
    static const std::regex form(R"(^(\d+)-(\d+)-(\d+)[A-Za-z](\d+):(\d+):(\d+(?:\.\d+)?)(?:Z|[+-](?:\d{1,2}:?\d{2})?)$)");
    std::smatch m;
    // The length is tested first, so the regex, whose matching can recurse with the length of the
    // text, never runs on a long one.
    if (time->size() > 64 || !std::regex_match(*time, m, form)) return CalendarRecord{};
    // The groups must stay in the order of the record's fields. "2024-03-05T07:08:09.5Z" gives
    // "2024", "03", "05", "07", "08" and "09.5", with leading zeros and fraction kept.
    return CalendarRecord{m[1], m[2], m[3], m[4], m[5], m[6]};
}

void ParseConnector::setParse(std::shared_ptr<platform::ParseRestClient> parseObject) { parse_ = std::move(parseObject); }

// Without a client the token is not kept for later, so setParse has to come before this.
void ParseConnector::setSession(const std::string& session) {
    if (parse_) parse_->setSessionToken(session);
}

void ParseConnector::clearSession() {
    if (parse_) parse_->clearSessionToken();
}

// Without a client the handler still runs, with a reply that carries only an error. Each operation
// thus meets this case on its ordinary failure path and needs no test of its own.
void ParseConnector::request(const Start& start, platform::ParseRestClient::Callback handle) const {
    if (parse_) return start(*parse_, std::move(handle));
    platform::http().refuse(NOT_SET_UP, [handle = std::move(handle)](const platform::HttpResponse&) {
        ParseReply reply;
        reply.error = NOT_SET_UP;
        handle(reply);
    });
}

// The error text is taken as a string and copied into the handler, which runs after this call may
// have returned. A query that matches no rows is a success and passes an empty array.
void ParseConnector::queryList(const std::string& className, const Json& query, const std::string& ownError,
                               Got callback) {
    request([className, query](auto& rest, auto done) { rest.query(className, query, std::move(done)); },
            [callback = std::move(callback), ownError](const ParseReply& reply) {
                const Json* list = listOf(reply, "results");
                if (!list) return callback(failure(reply, ownError.c_str()), nullptr);
                callback(std::nullopt, *list);
            });
}

void ParseConnector::loadConfiguration(ConfigurationDone callback) {
    if (!callback) return;
    request([](auto& rest, auto done) { rest.callFunction("getGameConfiguration", Json::object(), std::move(done)); },
            [callback = std::move(callback)](const ParseReply& reply) {
                const Json* result = resultOf(reply);
                Configuration c;
                // False from the start when there is no result; the && in the loops then stops
                // before *result is read.
                bool whole = result;
                for (const char* key :
                     {"day", "time", "gift_max", "ticket_max", "energy_max", "ticket_refresh", "energy_refresh"})
                    whole = whole && has(*result, key);
                static const Json none;
                // With no result the reader is given a null value, since building it from *result
                // would dereference a null pointer.
                Reader in(result ? *result : none, "game configuration");
                // Numbers the game counts with must be numbers, or the configuration is not whole.
                for (const char* key : {"day", "ticket_refresh", "energy_refresh"})
                    whole = whole && in[key].isNumber();
                // On failure the callback gets the configuration with its defaults, as nothing has
                // been filled in yet.
                if (!whole) return callback(failure(reply, CONFIGURATION_ERROR), c);
                // The server's day is moved up by one: its 0 becomes 1.
                c.day = in["day"].number(0) + 1;
                c.time = recordOfDate((*result)["time"], "game configuration time");
                auto server = c.time ? calendarSeconds(*c.time) : std::nullopt;
                // Device clock minus server clock: 1000 on the device against 940 on the server
                // gives 60. A time that is present but unreadable gives 0, so the clocks are taken
                // as equal.
                c.difference = server ? static_cast<double>(std::time(nullptr)) - *server : 0;
                // The three maxima were tested only for presence, not for being numbers.
                c.giftMax = (*result)["gift_max"];
                c.ticketMax = (*result)["ticket_max"];
                c.energyMax = (*result)["energy_max"];
                // The rates are scaled to a thousandth: 300000 becomes 300.
                c.ticketRate = in["ticket_refresh"].number(0) * 0.001;
                c.energyRate = in["energy_refresh"].number(0) * 0.001;
                callback(std::nullopt, c);
            });
}

void ParseConnector::login(const std::string& username, const std::string& password, Got callback) {
    if (username.empty() || password.empty() || !callback) return;
    Json record = {{"username", username}, {"password", password}};
    request([record](auto& rest, auto done) { rest.login(record, std::move(done)); },
            [callback = std::move(callback)](const ParseReply& reply) {
                // No error and no body: no error and no record; the caller tells it by the record.
                if (reply.error) return callback(reply.error, nullptr);
                callback(std::nullopt, reply.response.value_or(nullptr));
            });
}

void ParseConnector::requestGoogleAuthData(Got callback) {
    if (!callback) return;
    request([](auto& rest, auto done) { rest.callFunction("getGoogleData", Json::object(), std::move(done)); },
            [callback = std::move(callback)](const ParseReply& reply) {
                // The error is tested apart from the result because a missing result is no failure
                // here: the callback then gets null and no error.
                if (reply.error) return callback(reply.error, nullptr);
                const Json* result = resultOf(reply);
                callback(std::nullopt, result && has(*result, "googleID") ? (*result)["googleID"] : Json());
            });
}

void ParseConnector::requestSessionUser(Got callback) {
    if (!callback) return;
    request([](auto& rest, auto done) { rest.currentUser(std::move(done)); },
            [callback = std::move(callback)](const ParseReply& reply) {
                // Unlike in login, a reply without a body is an error here.
                if (reply.error || !reply.response) return callback(failure(reply, SESSION_ERROR), nullptr);
                callback(std::nullopt, *reply.response);
            });
}

void ParseConnector::requestUserInfo(const std::string& userID, const std::string& name, GotTwo callback) {
    if (!callback || (userID.empty() && name.empty())) return;
    // The ID wins when both are given; the name is searched for only without one.
    Json where = userID.empty() ? Json{{"displayName", name}} : Json{{"user", pointer("_User", userID)}};
    request([where](auto& rest, auto done) { rest.query("UserInfo", {{"where", where}}, std::move(done)); },
            [callback = std::move(callback), userID, name](const ParseReply& reply) {
                const Json* list = listOf(reply, "results");
                if (!list || list->empty()) return callback(failure(reply, USER_NOT_FOUND), nullptr, nullptr);
                // The rows are checked again, and those without a user are passed over. The first
                // match returns from the handler, so the callback runs once.
                for (const Json& info : *list) {
                    Reader in(info, "user info");
                    if (!has(info, "user")) continue;
                    bool byUser = !userID.empty() && in["user"]["objectId"].optionalText() == userID;
                    bool byName = !name.empty() && in["displayName"].optionalText() == name;
                    if (!byUser && !byName) continue;
                    Json stats;
                    // The stats are JSON kept as text inside the record. Text that cannot be
                    // decoded is logged and leaves them null, and the profile is still delivered.
                    if (auto text = in["stats"].optionalText()) {
                        std::string why;
                        if (auto decoded = platform::parseJsonAs<Json>(*text, why)) stats = std::move(*decoded);
                        else platform::log().warning("A profile's stats could not be read: " + why);
                    }
                    return callback(std::nullopt, info, stats);
                }
                callback(USER_NOT_FOUND, nullptr, nullptr);
            });
}

void ParseConnector::requestInfos(const std::optional<std::vector<std::string>>& infoIDs, Got callback) {
    // An absent list sends nothing, but an empty one is still sent and matches no rows.
    if (!infoIDs || !callback) return;
    queryList("UserInfo", {{"where", {{"objectId", {{"$in", *infoIDs}}}}}}, USERS_ERROR, std::move(callback));
}

void ParseConnector::requestUserLeague(std::optional<double> wanted, const std::string& current, GotTwo callback) {
    if (!wanted || !callback) return;
    double w = *wanted;
    // One clause each for leagues bounded on both sides, open below and open above. A comparison
    // does not match a missing field, so the first clause alone would lose the open leagues.
    Json any = Json::array({
        {{"minimum", {{"$lte", w}}}, {"maximum", {{"$gte", w}}}},
        {{"minimum", {{"$exists", false}}}, {"maximum", {{"$gte", w}}}},
        {{"minimum", {{"$lte", w}}}, {"maximum", {{"$exists", false}}}},
    });
    // The current league is asked for even when the score has left it. With a score of 100, a
    // current league 0 to 99 and another 100 to 199, both come back in the list and the second is
    // the match.
    if (!current.empty()) any.push_back({{"objectId", current}});
    Json query = {{"where", {{"$or", any}}}};
    request([query](auto& rest, auto done) { rest.query("WantedLeague", query, std::move(done)); },
            [callback = std::move(callback), w](const ParseReply& reply) {
                const Json* list = listOf(reply, "results");
                if (!list || list->empty()) return callback(failure(reply, LEAGUE_ERROR), nullptr, nullptr);
                Json leagues = Json::array(), mine;
                for (const Json& league : *list) {
                    // A league with no bounds can come in through its ID; holds() would accept any
                    // score for it, so it is left out.
                    if (!has(league, "minimum") && !has(league, "maximum")) continue;
                    leagues.push_back(league);
                    // The first league that fits is kept. If none does, the match stays null and
                    // the callback still gets no error.
                    if (mine.is_null() && holds(league, w)) mine = league;
                }
                callback(std::nullopt, mine, leagues);
            });
}

void ParseConnector::requestLeaguePeers(const std::string& userInfo, const Json& league,
                                        std::optional<long long> limit, Got callback) {
    if (userInfo.empty() || !league.is_object() || !limit || !callback) return;
    Json where = {{"objectId", {{"$ne", userInfo}}}};
    Json wanted = Json::object();
    if (has(league, "minimum")) wanted["$gte"] = league["minimum"];
    if (has(league, "maximum")) wanted["$lte"] = league["maximum"];
    // For a league without bounds the condition is left out, so the score does not narrow the
    // search.
    if (!wanted.empty()) where["wanted"] = wanted;
    // Newest log-in first, so the limit keeps the players who logged in most recently.
    queryList("UserInfo", {{"where", where}, {"limit", *limit}, {"order", "-lastLogin"}}, LEAGUE_ERROR,
              std::move(callback));
}

void ParseConnector::requestFriends(const std::string& userInfo, Got callback) {
    if (userInfo.empty() || !callback) return;
    Json me = pointer("UserInfo", userInfo);
    // A friendship stores the two players in either order, so both columns are searched. The
    // include makes Parse send the full records in place of bare pointers.
    Json where = {{"$or", Json::array({{{"user1", me}}, {{"user2", me}}})}};
    queryList("Friendship", {{"where", where}, {"include", "user1,user2"}}, FRIENDS_ERROR, std::move(callback));
}

void ParseConnector::requestGifts(const std::string& userInfo, const std::optional<CalendarRecord>& current,
                                  std::optional<double> dayStart, Got callback) {
    if (userInfo.empty() || !current || !dayStart || !callback) return;
    auto now = dateText(*current);
    if (!now) {
        // A record the device cannot read as a time: nothing to ask for.
        platform::log().warning("Gifts were asked for with a time the device cannot read");
        // The arguments were all given, so the caller is still answered, by the same refusing call
        // that request() uses.
        platform::http().refuse(GIFTS_ERROR, [callback](auto&) { callback(GIFTS_ERROR, nullptr); });
        return;
    }
    Json me = pointer("UserInfo", userInfo);
    // Two kinds of gift come back in one list: those received that are neither taken nor expired
    // at the given time, and those sent since dayStart, whatever their state.
    Json where = {{"$or", Json::array({
                              {{"receiver", me}, {"expireAt", {{"$gt", date(*now)}}}, {"taken", false}},
                              {{"sender", me},
                               {"createdAt", {{"$gt", date(platform::ParseRestClient::formatDate(*dayStart))}}}},
                          })}};
    // With more than 1000 matches, the newest-first order means that the oldest are the ones left
    // out.
    queryList("Gift", {{"where", where}, {"limit", 1000}, {"order", "-createdAt"}}, GIFTS_ERROR, std::move(callback));
}

void ParseConnector::sendUserLeague(const std::string& userID, const std::string& leagueID, const Json& peers,
                                    Done callback) {
    // Only null peers stop the call; an empty array is still written.
    if (userID.empty() || leagueID.empty() || peers.is_null() || !callback) return;
    Json fields = {{"league", pointer("WantedLeague", leagueID)}, {"leaguePeers", peers}};
    // This updates the user by its user ID, while sendLoginTime updates the UserInfo record by
    // that record's own ID; the two are not interchangeable.
    request([userID, fields](auto& rest, auto done) { rest.updateUser(userID, fields, std::move(done)); },
            [callback = std::move(callback)](const ParseReply& reply) {
                if (reply.error) return callback(failure(reply, LEAGUE_UPDATE_ERROR));
                callback(std::nullopt);
            });
}

void ParseConnector::sendLoginTime(const std::string& infoID, const std::optional<CalendarRecord>& time,
                                   Done callback) {
    if (infoID.empty() || !time || !callback) return;
    // Converted before anything is sent, so a time out of range ends in an error and leaves the
    // stored log-in time as it was.
    auto when = dateText(*time);
    if (!when) {
        platform::log().warning("A log-in time was sent that the device cannot read as a time");
        platform::http().refuse(USER_UPDATE_ERROR, [callback](auto&) { callback(USER_UPDATE_ERROR); });
        return;
    }
    Json fields = {{"lastLogin", date(*when)}};
    request([infoID, fields](auto& rest, auto done) { rest.updateObject("UserInfo", infoID, fields, std::move(done)); },
            [callback = std::move(callback)](const ParseReply& reply) {
                if (reply.error) return callback(failure(reply, USER_UPDATE_ERROR));
                callback(std::nullopt);
            });
}

void ParseConnector::checkUserCurrency(CurrencyDone callback) {
    if (!callback) return;
    request([](auto& rest, auto done) { rest.callFunction("checkUserCurrency", Json::object(), std::move(done)); },
            [callback = std::move(callback)](const ParseReply& reply) {
                const Json* result = resultOf(reply);
                Currency c;
                if (!result) return callback(failure(reply, ENERGY_ERROR), c);
                // The two amounts are required and the gain times optional. Either amount missing
                // ends the call with its own error and a default Currency, so a half-filled one is
                // not delivered.
                if (!has(*result, "ticket")) return callback(TICKET_ERROR, c);
                if (!has(*result, "energy")) return callback(ENERGY_ERROR, c);
                c.ticket = (*result)["ticket"];
                c.energy = (*result)["energy"];
                if (has(*result, "ticketGainedAt"))
                    c.ticketGain = recordOfDate((*result)["ticketGainedAt"], "ticket gain time");
                if (has(*result, "energyGainedAt"))
                    c.energyGain = recordOfDate((*result)["energyGainedAt"], "energy gain time");
                // value() throws on anything but an object; the has() tests above have already
                // proved that the result is one. An absent list becomes null.
                c.ticketLosses = result->value("ticketLossAts", Json());
                c.energyLosses = result->value("energyLossAts", Json());
                callback(std::nullopt, c);
            });
}

void ParseConnector::requestTopWanteds(std::optional<long long> limit, Got callback) {
    if (!limit || !callback) return;
    // The limit is brought into 1 to 1000: 0 asks for 1 and 5000 for 1000. The order puts the
    // highest score first.
    queryList("UserInfo", {{"limit", std::clamp(*limit, 1LL, 1000LL)}, {"order", "-wanted"}}, TOP_ERROR,
              std::move(callback));
}

} // namespace Script::Tools
