/*
 * Runs the cloud connector against a local HTTP server and checks both what its operations send
 * and what they call back with. A test sets replies by route, calls an operation and then pumps
 * the shared platform::http(), and the callbacks run during that pumping. The server keeps the
 * heads and bodies it received, from which the tests decode queries and headers. The connector
 * needs a client before it can send, and some operations also need a session, either set directly
 * or opened by a login. The last tests need no server and cover the calendar records read from
 * date texts.
 */
#include "Script/Tools/ParseConnector.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>

#include "LocalHttpServer.h"
#include "platform/Http.h"
#include "platform/Log.h"

namespace {

using platform::http;
using Script::Tools::CalendarRecord;
using Script::Tools::ParseConnector;
using Json = nlohmann::json;
using Error = ParseConnector::Error;

// Both values are distinctive texts, so that a plain search through the log lines can prove they
// were not written there.
constexpr const char* APP_ID = "app-id-never-logged";
constexpr const char* TOKEN = "r:session-token-never-logged";

// Every path the connector asks for, under the server's "/parse".
const char* const ROUTES[] = {
    "/parse/functions/getGameConfiguration", "/parse/functions/getGoogleData", "/parse/functions/checkUserCurrency",
    "/parse/login", "/parse/users/me", "/parse/classes/UserInfo", "/parse/classes/WantedLeague",
    "/parse/classes/Friendship", "/parse/classes/Gift", "/parse/users/u1", "/parse/classes/UserInfo/i1",
};

// Undoes percent encoding: "%7B" becomes "{", and the extra step of 2 together with the loop's own
// skips all three characters. A "%" without two characters after it is copied as it is, two that
// aren't hex digits make stoi throw, and "+" stays a plus.
std::string decoded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// One of the query's parameters of a request, decoded ("" when absent).
std::string parameter(const std::string& head, const std::string& name) {
    // The target lies between the first space of the request line and " HTTP/", as in "GET
    // /parse/login HTTP/1.1".
    auto from = head.find(' ') + 1;
    std::string target = head.substr(from, head.find(" HTTP/") - from);
    auto q = target.find('?');
    if (q == std::string::npos) return "";
    // The added "&" gives the last pair an end mark too, so the loop needs no special case for it.
    std::string query = target.substr(q + 1) + "&";
    for (std::size_t at = 0, end; (end = query.find('&', at)) != std::string::npos; at = end + 1) {
        std::string pair = query.substr(at, end - at);
        // The "=" belongs to the comparison, or "order" would also match a longer name that starts
        // with it. The first match wins.
        if (pair.rfind(name + "=", 0) == 0) return decoded(pair.substr(name.size() + 1));
    }
    return "";
}

// Joins one server, one client and one connector for each test, and turns on waiting in the shared
// HTTP object for as long as the test runs.
class ParseConnectorTest : public ::testing::Test {
public: // the cases of a table set the server up through these
    void SetUp() override {
        // With waiting on, a few polls are enough even for a reply that the server holds back, so
        // the tests need no sleeps of their own.
        http().setWaitForCompletion(true);
        connectTo(server.port());
    }
    void TearDown() override {
        // The HTTP object outlives the fixture, so the requests and the waiting mode of one test
        // must not reach the next.
        http().reset();
        http().setWaitForCompletion(false);
    }
    // Builds a new client and puts it in the connector in place of the old one. Tests call it
    // again to change the port or the timeout, so anything that depends on the client has to be
    // set afterwards.
    void connectTo(int port, double timeout = 5) {
        platform::ParseRestConfig config;
        config.serverUrl = "http://127.0.0.1:" + std::to_string(port) + "/parse";
        config.applicationId = APP_ID;
        config.timeoutSeconds = timeout;
        // The bound is 65536 bytes; the case with an oversized reply sends a little more than
        // 70000.
        config.maxReplyBytes = 64 * 1024;
        rest = std::make_shared<platform::ParseRestClient>(config);
        connector.setParse(rest);
    }
    void answerEverywhere(const std::string& body, int status = 200, int delayMs = 0) {
        for (const char* route : ROUTES) server.set(route, {body, status, delayMs});
    }
    void answer(const std::string& route, const Json& body) { server.set("/parse" + route, {body.dump(), 200, 0}); }
    // Callbacks come from inside poll(), so results are looked at after this and not right after
    // the call.
    static void pump() {
        for (int i = 0; i < 3; ++i) http().poll();
    }
    // Counts requests to the listed routes alone. An operation with a new path needs that path in
    // ROUTES, or its requests go unnoticed and a check for 0 proves nothing.
    int hitsEverywhere() {
        int n = 0;
        for (const char* route : ROUTES) n += server.hits(route);
        return n;
    }

    // Each operation once, with every argument it needs; each call records
    // its error (or "" on success) under the operation's name.
    void callEveryOperation(std::multimap<std::string, std::string>& got) {
        // The recorder keeps a reference to the map, so the map must live until the pumping is
        // over. A multimap holds a second answer of the same operation as a second entry, where a
        // plain map would hide it.
        auto note = [&got](const char* op) {
            return [&got, op](const Error& e) { got.emplace(op, e.value_or("")); };
        };
        CalendarRecord now{"2026", "12", "29", "07", "30", "00"};
        // The operations pass different extra values to their callbacks; these small wrappers drop
        // them and hand on just the error.
        connector.loadConfiguration([f = note("loadConfiguration")](const Error& e, auto&) { f(e); });
        connector.login("zahra", "secret", [f = note("login")](const Error& e, auto&) { f(e); });
        connector.requestGoogleAuthData([f = note("requestGoogleAuthData")](const Error& e, auto&) { f(e); });
        connector.requestSessionUser([f = note("requestSessionUser")](const Error& e, auto&) { f(e); });
        connector.requestUserInfo("u1", "", [f = note("requestUserInfo")](const Error& e, auto&, auto&) { f(e); });
        connector.requestInfos(std::vector<std::string>{"i1"}, [f = note("requestInfos")](const Error& e, auto&) { f(e); });
        connector.requestUserLeague(50, "", [f = note("requestUserLeague")](const Error& e, auto&, auto&) { f(e); });
        connector.requestLeaguePeers("i1", {{"minimum", 0}}, 10, [f = note("requestLeaguePeers")](const Error& e, auto&) { f(e); });
        connector.requestFriends("i1", [f = note("requestFriends")](const Error& e, auto&) { f(e); });
        connector.requestGifts("i1", now, 1.7e9, [f = note("requestGifts")](const Error& e, auto&) { f(e); });
        connector.sendUserLeague("u1", "l1", Json::array({"i2"}), note("sendUserLeague"));
        connector.sendLoginTime("i1", now, note("sendLoginTime"));
        connector.checkUserCurrency([f = note("checkUserCurrency")](const Error& e, auto&) { f(e); });
        connector.requestTopWanteds(10, [f = note("requestTopWanteds")](const Error& e, auto&) { f(e); });
    }

    // Declared before the client and the connector, so it is destroyed after them and still runs
    // while they go.
    testsupport::LocalHttpServer server;
    std::shared_ptr<platform::ParseRestClient> rest;
    ParseConnector connector;
};

// What each operation answers to a reply that is whole JSON but holds nothing ({}).
const std::map<std::string, std::string> EMPTY_REPLY_ANSWERS = {
    {"loadConfiguration", "Error connecting to server."},
    {"login", ""},
    {"requestGoogleAuthData", ""},
    {"requestSessionUser", ""},
    {"requestUserInfo", "User data not found."},
    {"requestInfos", "Error getting users data."},
    {"requestUserLeague", "Error getting league data."},
    {"requestLeaguePeers", "Error getting league data."},
    {"requestFriends", "Error getting friends data."},
    {"requestGifts", "Error getting user's mails."},
    {"sendUserLeague", ""},
    {"sendLoginTime", ""},
    {"checkUserCurrency", "Error getting user's energy data."},
    {"requestTopWanteds", "Error getting top wanted users."},
};

// Puts every operation through each kind of server trouble. Each one must answer once, after the
// call has returned, with the error that the case or the table gives.
TEST_F(ParseConnectorTest, EveryOperationCallsBackExactlyOnceWhateverTheServerDoes) {
    struct Case {
        const char* what;
        // Prepares the server, or points the connector elsewhere, through the fixture it is
        // handed.
        std::function<void(ParseConnectorTest&)> serve;
        std::string error; // every operation's; empty: the table above
    } cases[] = {
        {"a server that refuses the connection",
         [](ParseConnectorTest& t) { t.connectTo(testsupport::LocalHttpServer::refusingPort()); },
         platform::ParseRestClient::UNREACHABLE},
        {"a server that answers malformed JSON",
         [](ParseConnectorTest& t) { t.answerEverywhere("{\"results\": [ {\"objectId\": "); },
         platform::ParseRestClient::UNREADABLE},
        {"a server that answers HTML",
         [](ParseConnectorTest& t) { t.answerEverywhere("<html>Bad gateway</html>"); },
         platform::ParseRestClient::UNREADABLE},
        {"a server that refuses the request with its own message",
         [](ParseConnectorTest& t) { t.answerEverywhere(R"({"code":209,"error":"Invalid session token"})", 400); },
         "Invalid session token"},
        {"a server that fails without a message",
         [](ParseConnectorTest& t) { t.answerEverywhere("oops", 500); }, "The server answered with status 500."},
        {"a reply past the size bound",
         [](ParseConnectorTest& t) { t.answerEverywhere("{\"results\":[\"" + std::string(70000, 'x') + "\"]}"); },
         platform::ParseRestClient::UNREADABLE},
        {"a whole reply that holds nothing", [](ParseConnectorTest& t) { t.answerEverywhere("{}"); }, ""},
        // Last: the server stays busy with the late answers.
        {"a server that never answers in time",
         [](ParseConnectorTest& t) {
             // The reply takes 3000 ms and the client waits 300 ms, so every request runs out of
             // time long before its answer could come.
             t.answerEverywhere("{}", 200, 3000);
             t.connectTo(t.server.port(), 0.3);
         },
         platform::ParseRestClient::TIMED_OUT},
    };
    for (auto& c : cases) {
        // An earlier case may have left the connector on a port that refuses connections, so each
        // round starts with a fresh client on the real server.
        connectTo(server.port());
        c.serve(*this);
        // This comes after serve, because serve may have swapped in a new client.
        connector.setSession(TOKEN);
        std::multimap<std::string, std::string> got;
        callEveryOperation(got);
        EXPECT_TRUE(got.empty()) << c.what << ": no reply may come inside the call";
        pump();
        pump(); // a second round: nothing more may come
        // The equal size and the single entry per name below together show that no operation is
        // missing, doubled or absent from the table.
        ASSERT_EQ(got.size(), EMPTY_REPLY_ANSWERS.size()) << c.what;
        for (auto& [op, answer] : EMPTY_REPLY_ANSWERS) {
            // This has to be fatal: without an entry, find() gives end(), which must not be read
            // two lines below.
            ASSERT_EQ(got.count(op), 1u) << c.what << ": " << op;
            // Only the empty-reply case has no common error. There login is expected to give no
            // error while requestFriends gives its own text, both from the table.
            std::string expected = c.error.empty() ? answer : c.error;
            EXPECT_EQ(got.find(op)->second, expected) << c.what << ": " << op;
        }
        http().reset();
    }
    // The failures above also write log lines, so this covers the error paths as well as the
    // ordinary ones.
    for (const auto& line : platform::log().lines()) {
        EXPECT_EQ(line.message.find(APP_ID), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find(TOKEN), std::string::npos) << line.message;
    }
}

// A missing argument is answered by silence: no request and no callback, not even one with an
// error.
TEST_F(ParseConnectorTest, WithoutARequiredArgumentNothingIsSentAndNothingCallsBack) {
    answerEverywhere("{}");
    // With a session set and every route answering, the missing argument is the one reason left
    // for nothing to happen.
    connector.setSession(TOKEN);
    int calls = 0;
    // The three shapes of callback share one counter, so a single check covers all the calls.
    auto one = [&calls](const Error&, const Json&) { ++calls; };
    auto two = [&calls](const Error&, const Json&, const Json&) { ++calls; };
    auto done = [&calls](const Error&) { ++calls; };
    CalendarRecord now{"2026", "12", "29", "07", "30", "00"};
    // Each call leaves out what its operation requires, as an empty string, an empty optional, a
    // JSON null or a null callback. An empty name is allowed in requestUserInfo, so both of its
    // keys are empty here; requestUserLeague may lack a current league, so there the score is what
    // is missing.
    std::function<void()> calls_[] = {
        [&] { connector.loadConfiguration(nullptr); },
        [&] { connector.login("", "secret", one); },
        [&] { connector.login("zahra", "", one); },
        [&] { connector.login("zahra", "secret", nullptr); },
        [&] { connector.requestGoogleAuthData(nullptr); },
        [&] { connector.requestSessionUser(nullptr); },
        [&] { connector.requestUserInfo("", "", two); },
        [&] { connector.requestInfos(std::nullopt, one); },
        [&] { connector.requestUserLeague(std::nullopt, "l1", two); },
        [&] { connector.requestLeaguePeers("", {{"minimum", 1}}, 5, one); },
        [&] { connector.requestLeaguePeers("i1", nullptr, 5, one); },
        [&] { connector.requestLeaguePeers("i1", {{"minimum", 1}}, std::nullopt, one); },
        [&] { connector.requestFriends("", one); },
        [&] { connector.requestGifts("i1", std::nullopt, 1.7e9, one); },
        [&] { connector.requestGifts("i1", now, std::nullopt, one); },
        [&] { connector.sendUserLeague("u1", "", Json::array(), done); },
        [&] { connector.sendUserLeague("u1", "l1", nullptr, done); },
        [&] { connector.sendLoginTime("", now, done); },
        [&] { connector.sendLoginTime("i1", std::nullopt, done); },
        [&] { connector.checkUserCurrency(nullptr); },
        [&] { connector.requestTopWanteds(std::nullopt, one); },
    };
    for (auto& call : calls_) call();
    pump();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(hitsEverywhere(), 0);
}

// The test never sets a session itself; the token reaches the second request only through the
// login reply.
TEST_F(ParseConnectorTest, TheLogInOpensTheSessionThatLaterRequestsCarryAndClearSessionEndsIt) {
    answer("/login", {{"objectId", "u1"}, {"username", "zahra"}, {"sessionToken", TOKEN}});
    answer("/users/me", {{"objectId", "u1"}, {"username", "zahra"}});
    Json user;
    connector.login("zahra", "secret", [&](const Error& e, const Json& u) {
        EXPECT_FALSE(e);
        user = u;
    });
    pump();
    EXPECT_EQ(user.value("objectId", ""), "u1");
    // at(0) throws when no request came in, which fails the test instead of reading a missing
    // element.
    auto loginHead = server.heads("/parse/login").at(0);
    EXPECT_NE(loginHead.find(std::string("X-Parse-Application-Id: ") + APP_ID), std::string::npos);
    // No session is open yet, so the login itself goes out without the session header.
    EXPECT_EQ(loginHead.find("X-Parse-Session-Token"), std::string::npos);
    // Comparing parsed JSON makes the order of the keys irrelevant and also shows that nothing
    // else is sent.
    EXPECT_EQ(Json::parse(server.bodies("/parse/login").at(0)), Json({{"username", "zahra"}, {"password", "secret"}}));

    int answers = 0;
    connector.requestSessionUser([&](const Error& e, const Json& u) {
        ++answers;
        EXPECT_FALSE(e);
        EXPECT_EQ(u.value("username", ""), "zahra");
    });
    pump();
    EXPECT_NE(server.heads("/parse/users/me").at(0).find(std::string("X-Parse-Session-Token: ") + TOKEN),
              std::string::npos);

    // Without a session the client refuses: the connector's own text, nothing sent.
    connector.clearSession();
    // Unlike a missing argument, a missing session is answered: the callback still runs, and it
    // carries an error.
    connector.requestSessionUser([&](const Error& e, const Json&) {
        ++answers;
        EXPECT_EQ(e.value_or(""), "There is no session.");
    });
    connector.sendUserLeague("u1", "l1", Json::array(), [&](const Error& e) {
        ++answers;
        EXPECT_EQ(e.value_or(""), "There is no session.");
    });
    pump();
    // One success and two refusals make three answers, while the hit counts below show that the
    // refusals sent nothing.
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(server.hits("/parse/users/me"), 1);
    EXPECT_EQ(server.hits("/parse/users/u1"), 0);
}

TEST_F(ParseConnectorTest, ALogInReplyWithNeitherErrorNorBodyGivesNoErrorAndNoRecord) {
    // The status is 200 but the body is empty, which is neither a failure nor a record.
    server.set("/parse/login", {"", 200, 0});
    int answers = 0;
    connector.login("zahra", "secret", [&](const Error& e, const Json& u) {
        ++answers;
        EXPECT_FALSE(e);
        // A JSON null is expected, so callers must check for it before they read fields from the
        // user.
        EXPECT_TRUE(u.is_null());
    });
    pump();
    EXPECT_EQ(answers, 1);
}

TEST_F(ParseConnectorTest, TheConfigurationNeedsAllSevenFieldsAndCountsDaysFromOne) {
    // The two refresh values are in milliseconds and the day counts from 0, unlike what the
    // connector hands out.
    const Json whole = {{"day", 0},        {"time", {{"__type", "Date"}, {"iso", "2026-12-29T07:30:00.000Z"}}},
                        {"gift_max", 5},   {"ticket_max", 3},  {"energy_max", 20},
                        {"ticket_refresh", 3600000}, {"energy_refresh", 600000}};
    ParseConnector::Configuration got;
    Error error = "none yet";
    // Serves one configuration and loads it. It writes to the outer error and got, so each check
    // after a load sees the latest answer.
    auto load = [&](const Json& result) {
        answer("/functions/getGameConfiguration", {{"result", result}});
        // The placeholder is an error of its own, so a callback that never came can't pass for a
        // success.
        error = "none yet";
        connector.loadConfiguration([&](const Error& e, const ParseConnector::Configuration& c) {
            error = e;
            got = c;
        });
        pump();
    };
    load(whole);
    ASSERT_FALSE(error) << *error;
    // The server's day 0 is the connector's day 1.
    EXPECT_EQ(got.day, 1);
    // The fields stay as text, so the seconds keep their fraction as "00.000".
    EXPECT_EQ(got.time, (CalendarRecord{"2026", "12", "29", "07", "30", "00.000"}));
    auto serverSeconds = Script::Tools::calendarSeconds(*got.time);
    ASSERT_TRUE(serverSeconds);
    // The difference is local time minus server time in seconds. The local clock is read again
    // here, a little later than inside the connector, hence the tolerance of 5.
    EXPECT_NEAR(got.difference, static_cast<double>(std::time(nullptr)) - *serverSeconds, 5);
    EXPECT_EQ(got.giftMax, 5);
    EXPECT_EQ(got.ticketMax, 3);
    EXPECT_EQ(got.energyMax, 20);
    // Milliseconds become seconds: 3600000 / 1000 = 3600, and 600000 / 1000 = 600.
    EXPECT_DOUBLE_EQ(got.ticketRate, 3600);
    EXPECT_DOUBLE_EQ(got.energyRate, 600);

    // Takes out one field at a time; each of the seven is needed on its own, and they share one
    // error text.
    for (auto& [key, value] : whole.items()) {
        Json lacking = whole;
        lacking.erase(key);
        load(lacking);
        EXPECT_EQ(error.value_or(""), "Error connecting to server.") << "without " << key;
    }

    // The time field is present but has no date text. That is enough to succeed, with no time
    // record and a difference of 0 instead of a value worked out from nothing.
    Json noText = whole;
    noText["time"] = {{"__type", "Date"}};
    load(noText);
    ASSERT_FALSE(error);
    EXPECT_FALSE(got.time);
    EXPECT_EQ(got.difference, 0);
}

TEST_F(ParseConnectorTest, AProfileIsFoundByAccountOrNameAndItsStatsDecoded) {
    Json account = {{"__type", "Pointer"}, {"className", "_User"}, {"objectId", "u1"}};
    answer("/classes/UserInfo",
           {{"results", Json::array({{{"objectId", "i0"}, {"displayName", "zahra"}},  // no account: never a match
                                     {{"objectId", "i1"}, {"user", {{"objectId", "u9"}}}, {"displayName", "zahra"},
                                      {"stats", R"({"level":7})"}},
                                     {{"objectId", "i2"}, {"user", account}, {"displayName", "other"}}})}});
    std::string found;
    Json stats;
    // The records are tried in order and either key is enough. i0 has the name but no account and
    // is passed over; i1 has the name and another account, u9, and is taken before i2, whose
    // account is the one asked for.
    connector.requestUserInfo("u1", "zahra", [&](const Error& e, const Json& info, const Json& s) {
        EXPECT_FALSE(e);
        found = info.value("objectId", "");
        stats = s;
    });
    pump();
    EXPECT_EQ(found, "i1") << "with both given, the name suffices";
    // The server holds the stats as JSON inside a string; the callback gets them parsed.
    EXPECT_EQ(stats, Json({{"level", 7}}));
    auto where = Json::parse(parameter(server.heads("/parse/classes/UserInfo").at(0), "where"));
    EXPECT_EQ(where, Json({{"user", account}})) << "with both given, the query asks by account";

    Error error;
    // The server returns the same three records whatever the query says, and none has account u5,
    // so this error shows that the connector checks the records itself.
    connector.requestUserInfo("u5", "", [&](const Error& e, const Json&, const Json&) { error = e; });
    pump();
    EXPECT_EQ(error.value_or(""), "User data not found.");
}

TEST_F(ParseConnectorTest, ThePlayersLeagueIsTheFirstWhoseBoundsHoldTheScore) {
    // The leagues overlap on purpose: low ends at 99, high starts at 100, and mid runs from 50 to
    // 149, so 120 fits both mid and high and the order of the reply decides. This one has no
    // bounds, so it is dropped from the list as well.
    Json open = {{"objectId", "open"}};
    Json low = {{"objectId", "low"}, {"maximum", 99}};
    Json high = {{"objectId", "high"}, {"minimum", 100}};
    Json mid = {{"objectId", "mid"}, {"minimum", 50}, {"maximum", 149}};
    struct Case {
        const char* what;
        double wanted;
        std::string current;
        Json returned;
        std::string league;            // "" for none
        std::vector<std::string> list; // ids passed on
    } cases[] = {
        {"no minimum takes any score up to its maximum", -20, "", Json::array({low}), "low", {"low"}},
        {"no maximum takes any score from its minimum", 1e6, "", Json::array({high}), "high", {"high"}},
        {"a league with neither bound is left out", 120, "open", Json::array({open, high}), "high", {"high"}},
        {"the current league no longer holding the score", 120, "low", Json::array({low, mid, high}), "mid",
         {"low", "mid", "high"}},
        {"only the current league came back", 500, "low", Json::array({low}), "", {"low"}},
    };
    // In the case with low, mid and high, 120 is above low's 99 and inside mid, so mid is taken
    // though high would fit too. In the last case 500 fits nothing: there is no league, yet the
    // list is still passed on and there is no error.
    for (auto& c : cases) {
        answer("/classes/WantedLeague", {{"results", c.returned}});
        Json league, list;
        int answers = 0;
        connector.requestUserLeague(c.wanted, c.current, [&](const Error& e, const Json& l, const Json& all) {
            ++answers;
            EXPECT_FALSE(e) << c.what;
            league = l;
            list = all;
        });
        pump();
        ASSERT_EQ(answers, 1) << c.what;
        // No league shows as "" and a league without an id as "?", so the two can't be mistaken
        // for each other.
        EXPECT_EQ(league.is_null() ? "" : league.value("objectId", "?"), c.league) << c.what;
        std::vector<std::string> ids;
        for (auto& l : list) ids.push_back(l.value("objectId", ""));
        EXPECT_EQ(ids, c.list) << c.what;
        // The server keeps the heads of earlier rounds, so the latest request is at the back.
        auto where = Json::parse(parameter(server.heads("/parse/classes/WantedLeague").back(), "where"));
        // The query has three alternatives, and a fourth when a current league is named, so that
        // this league can come back even if it no longer holds the score.
        EXPECT_EQ(where["$or"].size(), c.current.empty() ? 3u : 4u) << c.what;
    }
    // An empty list is an error, unlike a list in which no league holds the score.
    answer("/classes/WantedLeague", {{"results", Json::array()}});
    Error error;
    connector.requestUserLeague(10, "", [&](const Error& e, const Json&, const Json&) { error = e; });
    pump();
    EXPECT_EQ(error.value_or(""), "Error getting league data.");
}

TEST_F(ParseConnectorTest, TheTopListAsksForOneToAThousandProfiles) {
    answer("/classes/UserInfo", {{"results", Json::array()}});
    // The limit is kept within 1 and 1000: 0 is raised to 1, 5000 is cut to 1000, and 25 goes
    // through unchanged.
    for (auto [limit, asked] : {std::pair<long long, const char*>{0, "1"}, {5000, "1000"}, {25, "25"}}) {
        int answers = 0;
        connector.requestTopWanteds(limit, [&](const Error& e, const Json& list) {
            ++answers;
            EXPECT_FALSE(e);
            // An empty list is a success here, while the league request treats it as an error.
            EXPECT_TRUE(list.is_array());
        });
        pump();
        EXPECT_EQ(answers, 1);
        auto head = server.heads("/parse/classes/UserInfo").back();
        EXPECT_EQ(parameter(head, "limit"), asked) << limit;
        // The minus sign asks for descending order, so the highest values come first and the limit
        // cuts off the lowest.
        EXPECT_EQ(parameter(head, "order"), "-wanted");
    }
}

TEST_F(ParseConnectorTest, CurrencyChecksTicketBeforeEnergyAndReadsTheGainTimes) {
    // The first result lacks both values and gets the ticket's error, which shows that the ticket
    // is checked first.
    struct Case {
        Json result;
        std::string error;
    } cases[] = {
        {Json::object(), "Error getting user's ticket data."},
        {{{"ticket", 2}}, "Error getting user's energy data."},
        {{{"energy", 2}}, "Error getting user's ticket data."},
        {{{"ticket", 2}, {"energy", 9}, {"ticketGainedAt", {{"iso", "2026-12-29T01:02:03Z"}}},
          {"energyLossAts", Json::array({1, 2})}},
         ""},
    };
    for (auto& c : cases) {
        answer("/functions/checkUserCurrency", {{"result", c.result}});
        ParseConnector::Currency got;
        Error error;
        connector.checkUserCurrency([&](const Error& e, const ParseConnector::Currency& cur) {
            error = e;
            got = cur;
        });
        pump();
        EXPECT_EQ(error.value_or(""), c.error) << c.result.dump();
        // After an error the record holds nothing worth checking.
        if (!c.error.empty()) continue;
        EXPECT_EQ(got.ticket, 2);
        EXPECT_EQ(got.energy, 9);
        EXPECT_EQ(got.ticketGain, (CalendarRecord{"2026", "12", "29", "01", "02", "03"}));
        // The result has no gain time for energy, so the optional stays empty; a missing time is
        // no error.
        EXPECT_FALSE(got.energyGain);
        // Missing losses give null and not an empty list, while those present are passed on
        // unchanged.
        EXPECT_TRUE(got.ticketLosses.is_null());
        EXPECT_EQ(got.energyLosses, Json::array({1, 2}));
    }
}

TEST_F(ParseConnectorTest, AGoogleDataResultWithoutAnIdSucceedsWithNothing) {
    // The result is there but has no id. That counts as success with null, so callers have to
    // check the value and not just the error.
    answer("/functions/getGoogleData", {{"result", Json::object()}});
    int answers = 0;
    connector.requestGoogleAuthData([&](const Error& e, const Json& id) {
        ++answers;
        EXPECT_FALSE(e);
        EXPECT_TRUE(id.is_null());
    });
    pump();
    EXPECT_EQ(answers, 1);
}

TEST_F(ParseConnectorTest, GiftsAskForOpenGiftsToThePlayerAndThoseSentSinceTheDayBegan) {
    answer("/classes/Gift", {{"results", Json::array()}});
    CalendarRecord now{"2026", "12", "29", "07", "30", "00"};
    // Midnight is turned into seconds the way the connector's dates are, so the query must show it
    // again as 00:00:00Z.
    double dayStart = *Script::Tools::calendarSeconds({"2026", "12", "29", "00", "00", "00"});
    // The callback does nothing, as this test looks only at the request.
    connector.requestGifts("i1", now, dayStart, [](const Error&, const Json&) {});
    pump();
    auto head = server.heads("/parse/classes/Gift").at(0);
    Json me = {{"__type", "Pointer"}, {"className", "UserInfo"}, {"objectId", "i1"}};
    // Two alternatives: gifts to the player that are untaken and expire after now, or gifts from
    // the player created after the day began. Both dates go out as Date objects with text to the
    // second.
    Json expected = {{"$or", Json::array({
                                 {{"receiver", me},
                                  {"expireAt", {{"$gt", {{"__type", "Date"}, {"iso", "2026-12-29T07:30:00Z"}}}}},
                                  {"taken", false}},
                                 {{"sender", me},
                                  {"createdAt", {{"$gt", {{"__type", "Date"}, {"iso", "2026-12-29T00:00:00Z"}}}}}},
                             })}};
    EXPECT_EQ(Json::parse(parameter(head, "where")), expected);
    EXPECT_EQ(parameter(head, "limit"), "1000");
    EXPECT_EQ(parameter(head, "order"), "-createdAt");
}

// The request must keep alive by itself whatever its callback needs.
TEST_F(ParseConnectorTest, AReplyAfterTheConnectorAndItsClientAreGoneStillCallsBackOnce) {
    // The 200 ms delay makes the reply come after the inner block has ended.
    server.set("/parse/classes/Friendship", {R"({"results":[]})", 200, 200});
    int answers = 0;
    {
        ParseConnector shortLived;
        // The test keeps no pointer to this client, so at the end of the block the connector gives
        // up its hold on it as well. The timeout of 5 seconds is well above the delay.
        shortLived.setParse(std::make_shared<platform::ParseRestClient>(platform::ParseRestConfig{
            "http://127.0.0.1:" + std::to_string(server.port()) + "/parse", APP_ID, "", 5, 4096}));
        // The callback writes to answers, which has to live outside the block, because the
        // callback runs in the pump after it.
        shortLived.requestFriends("i1", [&](const Error& e, const Json&) {
            ++answers;
            EXPECT_FALSE(e);
        });
    }
    pump();
    EXPECT_EQ(answers, 1);
}

// Whole JSON of the wrong shape: read through the checked reader, it fails
// with the operation's own text or is taken for what it holds, never trusted.
TEST_F(ParseConnectorTest, RepliesOfTheWrongShapeFailWithTheOperationsTextOrAreReadSafely) {
    struct Case {
        const char* what;
        const char* route;
        Json body;
        // Brings operations with different callbacks to one shape, an error and one JSON value, so
        // that a single loop can check them all.
        std::function<void(ParseConnector&, std::function<void(const Error&, const Json&)>)> call;
        std::string error; // "" for a success
        Json result;       // what the success gives
    } cases[] = {
        {"results that are no list", "/classes/Friendship", {{"results", {{"a", 1}}}},
         [](ParseConnector& c, auto done) { c.requestFriends("i1", done); }, "Error getting friends data.", nullptr},
        {"a reply that is a list", "/classes/Friendship", Json::array({1, 2}),
         [](ParseConnector& c, auto done) { c.requestFriends("i1", done); }, "Error getting friends data.", nullptr},
        {"an account that is no record", "/classes/UserInfo", {{"results", Json::array({{{"user", "u1"}}})}},
         [](ParseConnector& c, auto done) { c.requestUserInfo("u1", "", [done](auto& e, auto& p, auto&) { done(e, p); }); },
         "User data not found.", nullptr},
        {"stats that are no JSON", "/classes/UserInfo",
         {{"results", Json::array({{{"user", {{"objectId", "u1"}}}, {"stats", "{level"}}})}},
         [](ParseConnector& c, auto done) {
             // Stats that can't be parsed don't fail the request: the profile is still found and
             // the stats are null.
             c.requestUserInfo("u1", "", [done](auto& e, auto&, auto& stats) { done(e, stats); });
         },
         "", nullptr},
        {"bounds that are no numbers", "/classes/WantedLeague",
         {{"results", Json::array({{{"objectId", "odd"}, {"minimum", "ten"}}, {{"objectId", "fine"}, {"maximum", 90}}})}},
         [](ParseConnector& c, auto done) {
             // The text "ten" counts as no bound, which leaves "odd" without bounds, so it is left
             // out; "fine" goes up to 90 and takes the score of 50.
             c.requestUserLeague(50, "", [done](auto& e, auto& league, auto&) { done(e, league.value("objectId", "")); });
         },
         "", "fine"},
        {"a day that is text", "/functions/getGameConfiguration",
         {{"result", {{"day", "3"}, {"time", {{"iso", "2026-12-29T07:30:00Z"}}}, {"gift_max", 1}, {"ticket_max", 1},
                      {"energy_max", 1}, {"ticket_refresh", 1}, {"energy_refresh", 1}}}},
         [](ParseConnector& c, auto done) { c.loadConfiguration([done](auto& e, auto&) { done(e, nullptr); }); },
         "Error connecting to server.", nullptr},
        {"a result that is a number", "/functions/checkUserCurrency", {{"result", 5}},
         [](ParseConnector& c, auto done) { c.checkUserCurrency([done](auto& e, auto&) { done(e, nullptr); }); },
         "Error getting user's ticket data.", nullptr},
    };
    for (auto& c : cases) {
        answer(std::string(c.route), c.body);
        int answers = 0;
        c.call(connector, [&](const Error& e, const Json& got) {
            ++answers;
            EXPECT_EQ(e.value_or(""), c.error) << c.what;
            // The result is compared on success only; after an error nothing is said about it.
            if (!e) {
                EXPECT_EQ(got, c.result) << c.what;
            }
        });
        pump();
        EXPECT_EQ(answers, 1) << c.what;
    }
}

// An id becomes part of the request path, so anything that could change the path is turned down
// before a request is made.
TEST_F(ParseConnectorTest, AnIdThatIsNoNameOfTheBackEndNeverBecomesAPath) {
    answerEverywhere("{}");
    // The session is set so that the refusal can only be about the id.
    connector.setSession(TOKEN);
    CalendarRecord now{"2026", "12", "29", "07", "30", "00"};
    std::vector<std::string> errors;
    // The ids try steps up the path, a query mark, slashes and a space.
    for (const char* id : {"../users/u1", "i1?where=1", "i1/../../functions/x", "/etc/passwd", "i 1"}) {
        connector.sendLoginTime(id, now, [&](const Error& e) { errors.push_back(e.value_or("")); });
        connector.sendUserLeague(id, "l1", Json::array(), [&](const Error& e) { errors.push_back(e.value_or("")); });
    }
    pump();
    // Five ids with two operations each give ten answers, all with the same error.
    EXPECT_EQ(errors, std::vector<std::string>(10, platform::ParseRestClient::BAD_NAME));
    EXPECT_EQ(hitsEverywhere(), 0);
}

// This runs without the fixture, so it turns waiting on and off itself.
TEST(ParseConnectorUnset, WithoutARestClientEveryOperationStillAnswersOnceLater) {
    platform::http().setWaitForCompletion(true);
    ParseConnector connector;
    std::vector<std::string> errors;
    connector.requestFriends("i1", [&](const Error& e, const Json&) { errors.push_back(e.value_or("")); });
    connector.login("zahra", "secret", [&](const Error& e, const Json&) { errors.push_back(e.value_or("")); });
    // Even an error known at once comes through a later poll, so callers can rely on no callback
    // running inside the call.
    EXPECT_TRUE(errors.empty());
    for (int i = 0; i < 3; ++i) platform::http().poll();
    EXPECT_EQ(errors, std::vector<std::string>(2, "The cloud back-end is not set up."));
    platform::http().setWaitForCompletion(false);
}

TEST(ParseConnectorDates, ReadTimeStringTakesTheFieldsAsWrittenAndIgnoresTheOffset) {
    struct Case {
        // No text at all gives no record, whereas text that can't be read gives an empty record,
        // so the two cases stay apart.
        std::optional<std::string> text;
        std::optional<CalendarRecord> record;
    } cases[] = {
        {"2015-06-01T12:34:56.789+09:00", CalendarRecord{"2015", "06", "01", "12", "34", "56.789"}},
        {"2015-06-01T12:34:56Z", CalendarRecord{"2015", "06", "01", "12", "34", "56"}},
        {"2015-06-01T12:34:56-0530", CalendarRecord{"2015", "06", "01", "12", "34", "56"}},
        {"2015-06-01 12:34:56Z", CalendarRecord{}}, // a space is no letter
        {"yesterday", CalendarRecord{}},
        {"2015-06-01T12:34Z", CalendarRecord{}},
        {"", CalendarRecord{}},
        {std::nullopt, std::nullopt},
    };
    // The first row keeps hour 12 in spite of its +09:00, and a text without seconds gives an
    // empty record, not a partly filled one.
    for (auto& c : cases) EXPECT_EQ(ParseConnector::readTimeString(c.text), c.record) << c.text.value_or("nothing");
}

TEST(ParseConnectorDates, ARecordReadAndWrittenBackGivesTheSameTextToTheSecond) {
    // The last second of a year and a leap day are where an error in the day count would show.
    for (const char* text : {"2015-06-01T12:34:56Z", "2026-12-31T23:59:59Z", "2024-02-29T00:00:00Z"}) {
        auto record = ParseConnector::readTimeString(std::string(text));
        // Both checks are needed, because unreadable text gives a record that exists but is empty.
        ASSERT_TRUE(record && !record->empty()) << text;
        auto seconds = Script::Tools::calendarSeconds(*record);
        ASSERT_TRUE(seconds) << text;
        EXPECT_EQ(platform::ParseRestClient::formatDate(*seconds), text);
    }
    // The fraction is cut, not rounded: 56.789 is written back as 56 and not 57.
    auto fraction = ParseConnector::readTimeString(std::string("2015-06-01T12:34:56.789Z"));
    EXPECT_EQ(platform::ParseRestClient::formatDate(*Script::Tools::calendarSeconds(*fraction)), "2015-06-01T12:34:56Z");
    EXPECT_FALSE(Script::Tools::calendarSeconds(CalendarRecord{}));
    // Month 13 has the right form but is no date, so there is no value, and the month isn't
    // carried over into the next year.
    EXPECT_FALSE(Script::Tools::calendarSeconds({"2015", "13", "01", "00", "00", "00"}));
    // Twenty nines fit no 64-bit integer; the outcome is again no value, and no exception leaves
    // the call.
    EXPECT_FALSE(Script::Tools::calendarSeconds({"99999999999999999999", "01", "01", "00", "00", "00"}));
}

} // namespace
