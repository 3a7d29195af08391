// The cloud connector against a real back-end of its kind, started and
// seeded by scripts/cloud-backend-test (which CTest runs): log-in, sessions,
// profiles, leagues, friends, gifts and the top list, each through the
// connector, each calling back exactly once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>

#include "Script/Tools/ParseConnector.h"
#include "platform/Http.h"

namespace {

using platform::http;
using Script::Tools::CalendarRecord;
using Script::Tools::ParseConnector;
using Json = nlohmann::json;
using Error = ParseConnector::Error;

// An unset variable gives empty text, because a std::string can't be built from the null that
// getenv returns.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Gives each test a fresh connector and REST client for the back-end named in the environment.
// Callbacks write to the test's locals by reference, so a test must await its answers before those
// locals go out of scope.
class CloudBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves SetUp and passes over the test body, so a plain run without the
        // back-end does not fail.
        if (env("MIRAGE_CLOUD_URL").empty()) GTEST_SKIP() << "run through scripts/cloud-backend-test";
        std::ifstream in(env("MIRAGE_CLOUD_FIXTURE"));
        // A missing or malformed fixture makes parse throw, which fails the test before any
        // request is sent.
        fixture = Json::parse(in);
        platform::ParseRestConfig config;
        config.serverUrl = env("MIRAGE_CLOUD_URL");
        config.applicationId = env("MIRAGE_CLOUD_APP_ID");
        rest = std::make_shared<platform::ParseRestClient>(config);
        // The connector uses the same client that the fixture keeps, so a test can ask `rest`
        // whether a session is open.
        connector.setParse(rest);
        http().setWaitForCompletion(true);
    }
    void TearDown() override {
        http().reset();
        // http() is shared by the process, so the mode set in SetUp must not carry over to other
        // tests.
        http().setWaitForCompletion(false);
    }
    // Polls until `answers` reaches `want`, then a little more: a second answer would show.
    void await(const int& answers, int want = 1) {
        // Callbacks raise `answers` through the reference while polling. The loop gives up after
        // 200 polls, so a lost answer fails the test instead of hanging it.
        for (int i = 0; i < 200 && answers < want; ++i) http().poll();
        http().poll();
        // The exact comparison fails on a missing answer as well as on an extra one. Being in a
        // helper, ASSERT leaves only await(), and the calling test goes on.
        ASSERT_EQ(answers, want);
    }
    // Gives a profile's id. A name that the fixture lacks yields null, and turning that into a
    // string throws.
    std::string info(const char* name) { return fixture["infos"][name]; }
    // Gives the account's id, which is a different record from the profile of info(); some
    // requests take the one and some the other.
    std::string user(const char* name) { return fixture["users"][name]["objectId"]; }
    std::string league(const char* name) { return fixture["leagues"][name]; }
    // Logs in with the fixture's password and returns the user record once the answer is in. The
    // session stays open on the connector, so later requests are made as this user.
    Json logIn(const char* name) {
        Json record;
        int answers = 0;
        connector.login(name, fixture["users"][name]["password"], [&](const Error& e, const Json& u) {
            ++answers;
            // The message is evaluated only when the check fails, which is when `e` holds a value
            // to read.
            EXPECT_FALSE(e) << *e;
            record = u;
        });
        await(answers);
        return record;
    }
    // A set leaves order out of the comparison. An entry without the key adds an empty string, so
    // it shows up as a mismatch.
    static std::set<std::string> ids(const Json& list, const char* key = "objectId") {
        std::set<std::string> out;
        for (auto& o : list) out.insert(o.value(key, ""));
        return out;
    }

    Json fixture;
    std::shared_ptr<platform::ParseRestClient> rest;
    ParseConnector connector;
};

TEST_F(CloudBackend, LogInOpensASessionThatCanBeKeptClearedAndGivenBack) {
    int answers = 0;
    connector.login("zahra", "wrong password", [&](const Error& e, const Json& u) {
        ++answers;
        // value_or turns a missing error into empty text, so a log-in that wrongly succeeds fails
        // the comparison instead of reading an empty optional.
        EXPECT_EQ(e.value_or(""), "Invalid username/password.");
        EXPECT_TRUE(u.is_null());
    });
    await(answers);

    Json me = logIn("zahra");
    EXPECT_EQ(me.value("objectId", ""), user("zahra"));
    ASSERT_TRUE(rest->hasSession());
    // Kept to reopen the session after it has been cleared.
    std::string token = me.value("sessionToken", "");

    answers = 0;
    connector.requestSessionUser([&](const Error& e, const Json& u) {
        ++answers;
        EXPECT_FALSE(e);
        EXPECT_EQ(u.value("username", ""), "zahra");
    });
    connector.requestGoogleAuthData([&](const Error& e, const Json& id) {
        ++answers;
        EXPECT_FALSE(e);
        EXPECT_EQ(id, "google-zahra") << "the cloud function saw the session's user";
    });
    // Two requests share one counter, so their answers may come in either order.
    await(answers, 2);

    // This makes the connector forget the token but does not end the session on the server: the
    // same token works again at the end of the test.
    connector.clearSession();
    answers = 0;
    connector.requestSessionUser([&](const Error& e, const Json&) {
        ++answers;
        EXPECT_TRUE(e);
    });
    connector.checkUserCurrency([&](const Error& e, const ParseConnector::Currency&) {
        ++answers;
        EXPECT_EQ(e.value_or(""), "Log in first.") << "the back-end's own message";
    });
    await(answers, 2);

    // An unknown token is accepted here without complaint; the error comes with the first request
    // that uses it.
    connector.setSession("r:not-a-session");
    answers = 0;
    connector.requestSessionUser([&](const Error& e, const Json&) {
        ++answers;
        EXPECT_EQ(e.value_or(""), "Invalid session token");
    });
    await(answers);

    // No new log-in is needed, because the kept token alone brings back the same user.
    connector.setSession(token);
    answers = 0;
    connector.requestSessionUser([&](const Error& e, const Json& u) {
        ++answers;
        EXPECT_FALSE(e);
        EXPECT_EQ(u.value("objectId", ""), user("zahra"));
    });
    await(answers);
}

TEST_F(CloudBackend, ConfigurationAndCurrencyComeFromTheCloudFunctions) {
    // The currency request needs a session and is refused with "Log in first." without one.
    logIn("zahra");
    int answers = 0;
    connector.loadConfiguration([&](const Error& e, const ParseConnector::Configuration& c) {
        ++answers;
        // ASSERT leaves only this callback. The counter was raised before it, so await() still
        // sees the answer and the failure shown is the real one.
        ASSERT_FALSE(e) << *e;
        EXPECT_EQ(c.day, 42);
        // The time must be present and also hold something, since a present but empty record would
        // pass the first half alone.
        ASSERT_TRUE(c.time && !c.time->empty());
        EXPECT_LT(std::abs(c.difference), 60) << "the server's clock is this machine's";
        EXPECT_EQ(c.giftMax, 5);
        EXPECT_DOUBLE_EQ(c.ticketRate, 3600);
        EXPECT_DOUBLE_EQ(c.energyRate, 600);
    });
    connector.checkUserCurrency([&](const Error& e, const ParseConnector::Currency& c) {
        ++answers;
        ASSERT_FALSE(e) << *e;
        EXPECT_EQ(c.ticket, 2);
        EXPECT_EQ(c.energy, 17);
        // The parts are text: month, day and hour keep their leading zeros and the seconds keep
        // their milliseconds.
        EXPECT_EQ(c.ticketGain, (CalendarRecord{"2026", "12", "29", "05", "04", "03.000"}));
        // A time the server did not give stays unset rather than becoming a record of blanks.
        EXPECT_FALSE(c.energyGain);
        EXPECT_EQ(c.energyLosses.size(), 1u);
    });
    await(answers, 2);
}

TEST_F(CloudBackend, ProfilesAreFoundByAccountByNameAndById) {
    int answers = 0;
    // The account's id or the name is given and the other is left empty. Asked by account id, the
    // answer still holds the profile, with the profile's own id.
    connector.requestUserInfo(user("zahra"), "", [&](const Error& e, const Json& profile, const Json& stats) {
        ++answers;
        ASSERT_FALSE(e) << *e;
        EXPECT_EQ(profile.value("objectId", ""), info("zahra"));
        // Compared as parsed JSON, so the stats must arrive as a table and not as text, and the
        // order of keys does not matter.
        EXPECT_EQ(stats, Json::parse(R"({"level":12,"djinns":["ifrit"]})"));
    });
    connector.requestUserInfo("", "farid", [&](const Error& e, const Json& profile, const Json&) {
        ++answers;
        ASSERT_FALSE(e) << *e;
        EXPECT_EQ(profile.value("objectId", ""), info("farid"));
    });
    connector.requestUserInfo("", "nobody", [&](const Error& e, const Json&, const Json&) {
        ++answers;
        // An unknown name is reported as an error, not as an empty profile.
        EXPECT_EQ(e.value_or(""), "User data not found.");
    });
    connector.requestInfos(std::vector<std::string>{info("layla"), info("omar")}, [&](const Error& e, const Json& list) {
        ++answers;
        ASSERT_FALSE(e) << *e;
        EXPECT_EQ(ids(list), (std::set<std::string>{info("layla"), info("omar")}));
    });
    await(answers, 4);
}

TEST_F(CloudBackend, LeaguesHoldTheScoreAndPeersComeMostRecentFirst) {
    int answers = 0;
    Json silver;
    // A score of 250 belongs to silver while the player is still in bronze, so `mine` is the new
    // league and `all` holds both the old and the new.
    connector.requestUserLeague(250, league("bronze"), [&](const Error& e, const Json& mine, const Json& all) {
        ++answers;
        ASSERT_FALSE(e) << *e;
        EXPECT_EQ(mine.value("objectId", ""), league("silver"));
        EXPECT_EQ(ids(all), (std::set<std::string>{league("bronze"), league("silver")}));
        silver = mine;
    });
    connector.requestUserLeague(5000, league("retired"), [&](const Error& e, const Json& mine, const Json& all) {
        ++answers;
        ASSERT_FALSE(e) << *e;
        EXPECT_EQ(mine.value("objectId", ""), league("gold"));
        EXPECT_EQ(ids(all), std::set<std::string>{league("gold")}) << "a league with neither bound is left out";
    });
    // A score below zero with no present league still lands in the lowest one.
    connector.requestUserLeague(-5, "", [&](const Error& e, const Json& mine, const Json&) {
        ++answers;
        ASSERT_FALSE(e) << *e;
        EXPECT_EQ(mine.value("objectId", ""), league("bronze"));
    });
    // `silver` is filled by the first answer, so the peers can't be requested before this returns.
    await(answers, 3);

    answers = 0;
    connector.requestLeaguePeers(info("zahra"), silver, 10, [&](const Error& e, const Json& peers) {
        ++answers;
        ASSERT_FALSE(e) << *e;
        // Layla last logged in after Farid; Zahra herself, Omar and Noor are not in it.
        ASSERT_EQ(peers.size(), 2u);
        EXPECT_EQ(peers[0].value("objectId", ""), info("layla"));
        EXPECT_EQ(peers[1].value("objectId", ""), info("farid"));
    });
    await(answers);

    // The look-ups above ran without a session. The write below changes zahra's account, so it is
    // made as zahra.
    logIn("zahra");
    answers = 0;
    connector.sendUserLeague(user("zahra"), league("silver"), Json::array({info("layla"), info("farid")}),
                             [&](const Error& e) {
                                 ++answers;
                                 EXPECT_FALSE(e) << *e;
                             });
    await(answers);
    answers = 0;
    // Reads the account back to show that the write was stored. The league was sent as a bare id
    // but comes back as an object that holds it.
    connector.requestSessionUser([&](const Error& e, const Json& u) {
        ++answers;
        ASSERT_FALSE(e);
        EXPECT_EQ(u["league"].value("objectId", ""), league("silver"));
        EXPECT_EQ(u["leaguePeers"], Json::array({info("layla"), info("farid")}));
    });
    await(answers);

    // Another player's account is not hers to change.
    answers = 0;
    connector.sendUserLeague(user("omar"), league("bronze"), Json::array(), [&](const Error& e) {
        ++answers;
        // Still logged in as zahra, the connector must pass on the server's refusal as an error.
        EXPECT_TRUE(e);
    });
    await(answers);
}

TEST_F(CloudBackend, FriendsComeWithBothEndsAndGiftsAreTheOpenAndTodaysOnes) {
    int answers = 0;
    connector.requestFriends(info("zahra"), [&](const Error& e, const Json& friendships) {
        ++answers;
        ASSERT_FALSE(e) << *e;
        std::set<std::string> others;
        for (auto& f : friendships) {
            // A display name on both ends shows that they came as full records and not as bare
            // references.
            EXPECT_TRUE(f["user1"].contains("displayName") && f["user2"].contains("displayName")) << f.dump();
            // Zahra can be at either end of a friendship, so both are looked at and her own name
            // is dropped.
            for (const char* end : {"user1", "user2"})
                if (f[end].value("displayName", "") != "zahra") others.insert(f[end].value("displayName", ""));
        }
        EXPECT_EQ(others, (std::set<std::string>{"farid", "layla"}));
    });
    // Formats the present time and reads it back, which gives the same kind of record the
    // connector makes from a server's date.
    auto now = ParseConnector::readTimeString(platform::ParseRestClient::formatDate(static_cast<double>(std::time(nullptr))));
    // The start of the day comes from the fixture, so "today" means the same day here as it did
    // when the gifts were seeded.
    connector.requestGifts(info("zahra"), now, fixture["dayStart"].get<double>(), [&](const Error& e, const Json& gifts) {
        ++answers;
        ASSERT_FALSE(e) << *e;
        EXPECT_EQ(ids(gifts), (std::set<std::string>{fixture["gifts"]["open"], fixture["gifts"]["sentToday"]}));
    });
    await(answers, 2);
}

TEST_F(CloudBackend, ALogInTimeWrittenIsReadBackToTheSecond) {
    CalendarRecord when{"2026", "12", "29", "07", "45", "12"};
    int answers = 0;
    connector.sendLoginTime(info("noor"), when, [&](const Error& e) {
        ++answers;
        EXPECT_FALSE(e) << *e;
    });
    await(answers);
    answers = 0;
    connector.requestUserInfo("", "noor", [&](const Error& e, const Json& profile, const Json&) {
        ++answers;
        ASSERT_FALSE(e);
        // The stored date is an object with its text under "iso"; a missing one gives empty text
        // and fails the next check.
        auto back = ParseConnector::readTimeString(profile["lastLogin"].value("iso", ""));
        ASSERT_TRUE(back && !back->empty()) << profile.dump();
        // Both sides are compared as formatted seconds, because the record read back may spell the
        // same time differently, with "12.000" where "12" was sent.
        EXPECT_EQ(platform::ParseRestClient::formatDate(*Script::Tools::calendarSeconds(*back)), "2026-12-29T07:45:12Z");
    });
    await(answers);

    answers = 0;
    // Writing to an unknown id must report an error and not create a profile.
    connector.sendLoginTime("doesNotExist", when, [&](const Error& e) {
        ++answers;
        EXPECT_EQ(e.value_or(""), "Object not found.");
    });
    await(answers);
}

TEST_F(CloudBackend, TheTopListIsTheHighestScoresFirstWithinItsBounds) {
    int answers = 0;
    connector.requestTopWanteds(2, [&](const Error& e, const Json& top) {
        ++answers;
        ASSERT_FALSE(e) << *e;
        ASSERT_EQ(top.size(), 2u);
        EXPECT_EQ(top[0].value("displayName", ""), "omar");
        EXPECT_EQ(top[1].value("displayName", ""), "farid");
    });
    // A limit of 0 is raised to 1, so the list still has its first entry.
    connector.requestTopWanteds(0, [&](const Error& e, const Json& top) {
        ++answers;
        ASSERT_FALSE(e) << *e;
        EXPECT_EQ(top.size(), 1u);
    });
    connector.requestTopWanteds(5000, [&](const Error& e, const Json& top) {
        ++answers;
        ASSERT_FALSE(e) << *e;
        // Five entries come back for a limit of 5000, so a large number is accepted and not
        // answered with an error.
        EXPECT_EQ(top.size(), 5u);
    });
    await(answers, 3);
}

} // namespace
