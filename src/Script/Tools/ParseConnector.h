#pragma once
// The online layer around a player's profile on the cloud back-end: the game
// configuration, log-in and sessions, profiles, leagues by wanted score,
// friends, gifts, tickets and energy, and the top list. It keeps nothing but
// the REST client its owner hands it; every operation takes the ids it needs.
//
// Every operation that talks to the back-end calls back exactly once: an
// error text first on failure (nothing else follows), nothing on success and
// then its results. One called without a required argument (an empty id or
// text, an empty callback, a missing value) sends nothing and never calls back.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ParseRest.h"

namespace Script::Tools {

// A time as the back-end writes it, field by field, the digits as written
// ("sec" may carry a fraction). A record of a text of another form has no fields.
struct CalendarRecord {
    std::string year, month, day, hour, min, sec;
    bool empty() const { return year.empty(); }
    bool operator==(const CalendarRecord&) const = default;
};

// Seconds of a record read as a local time of the device; nothing when a
// field is missing or out of its range.
std::optional<double> calendarSeconds(const CalendarRecord& record);

class ParseConnector {
public:
    using Error = std::optional<std::string>;
    using Json = nlohmann::json;
    using Done = std::function<void(const Error&)>;
    using Got = std::function<void(const Error&, const Json&)>;
    using GotTwo = std::function<void(const Error&, const Json&, const Json&)>;

    struct Configuration {
        double day = 0;
        std::optional<CalendarRecord> time;
        double difference = 0; // the device's time minus the server's, in seconds
        Json giftMax, ticketMax, energyMax;
        double ticketRate = 0, energyRate = 0;
    };
    using ConfigurationDone = std::function<void(const Error&, const Configuration&)>;

    struct Currency {
        Json ticket, energy;
        std::optional<CalendarRecord> ticketGain, energyGain;
        Json ticketLosses, energyLosses;
    };
    using CurrencyDone = std::function<void(const Error&, const Currency&)>;

    void setParse(std::shared_ptr<platform::ParseRestClient> parseObject);
    void loadConfiguration(ConfigurationDone callback);
    void setSession(const std::string& session);
    void clearSession();
    void login(const std::string& username, const std::string& password, Got callback);
    void requestGoogleAuthData(Got callback);
    void requestSessionUser(Got callback);
    // (error, profile, its decoded stats or null)
    void requestUserInfo(const std::string& userID, const std::string& name, GotTwo callback);
    void requestInfos(const std::optional<std::vector<std::string>>& infoIDs, Got callback);
    // (error, the player's league or null, the list of leagues)
    void requestUserLeague(std::optional<double> wanted, const std::string& current, GotTwo callback);
    void requestLeaguePeers(const std::string& userInfo, const Json& league, std::optional<long long> limit,
                            Got callback);
    void requestFriends(const std::string& userInfo, Got callback);
    void requestGifts(const std::string& userInfo, const std::optional<CalendarRecord>& current,
                      std::optional<double> dayStart, Got callback);
    void sendUserLeague(const std::string& userID, const std::string& leagueID, const Json& peers, Done callback);
    void sendLoginTime(const std::string& infoID, const std::optional<CalendarRecord>& time, Done callback);
    void checkUserCurrency(CurrencyDone callback);
    void requestTopWanteds(std::optional<long long> limit, Got callback);

    static std::optional<CalendarRecord> readTimeString(const std::optional<std::string>& time);

private:
    using Start = std::function<void(platform::ParseRestClient&, platform::ParseRestClient::Callback)>;
    // Starts a request on the REST client; without one, answers later with an error.
    void request(const Start& start, platform::ParseRestClient::Callback handle) const;
    void queryList(const std::string& className, const Json& query, const std::string& ownError, Got callback);

    std::shared_ptr<platform::ParseRestClient> parse_;
};

} // namespace Script::Tools
