#pragma once
// Addresses a plain-HTTP setting may hold, with whether their host is this
// machine once the address is parsed. Every client that may speak plain HTTP
// runs through them: the loopback ones reach the test's own server (when they
// name its address and port), the others are refused before any connection.
#include <string>
#include <vector>

namespace testsupport {

struct PlainHttpCase {
    std::string url;
    bool loopback;
    bool reachesServer; // the test's server listens on 127.0.0.1 only
};

// "/x" is the path each row asks for; port is the test server's.
inline std::vector<PlainHttpCase> plainHttpCases(int port) {
    const std::string p = std::to_string(port);
    return {
        {"http://127.0.0.1:" + p + "/x", true, true},
        {"http://localhost:" + p + "/x", true, true},
        {"HTTP://LocalHost:" + p + "/x", true, true},
        {"http://localhost:1@127.0.0.1:" + p + "/x", true, true}, // user info before the host
        {"http://2130706433:" + p + "/x", true, true},            // 127.0.0.1 in decimal
        {"http://0177.0.0.1:" + p + "/x", true, true},            // and in octal
        {"http://0x7f.1:" + p + "/x", true, true},
        {"http://127.0.0.2:" + p + "/x", true, false},
        {"http://[::1]:" + p + "/x", true, false},
        {"http://127.0.0.1:" + p + "@10.0.0.1/x", false, false}, // the host is after the "@"
        {"http://localhost@10.0.0.1/x", false, false},
        {"http://167772161/x", false, false}, // 10.0.0.1 in decimal
        {"http://012.0.0.1/x", false, false}, // 10.0.0.1 in octal
        {"http://localhost./x", false, false},
        {"http://127.0.0.1.evil:" + p + "/x", false, false},
        {"http://localhost.evil/x", false, false},
        {"http://[::ffff:10.0.0.1]/x", false, false},
        {"http://10.0.0.1/x", false, false},
        {"http://evil.example/http://127.0.0.1/x", false, false},
        {"http://evil.example?http://localhost/x", false, false},
    };
}

} // namespace testsupport
