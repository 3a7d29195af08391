// The name rule a typed name, a loaded one and a save card's share.
#include "Script/Game/Creatures/Players/PlayerName.h"

#include <gtest/gtest.h>

namespace {

using Script::Game::Creatures::Players::nameProblem;

TEST(PlayerName, OnlyWhatTheNameFieldTakesIsAName) {
    struct Case {
        const char* what;
        std::string name;
        // A fragment that the reported problem must contain, not its full text.
        const char* problem; // nullptr: a name
    } cases[] = {
        {"a name", "Ali", nullptr},
        {"eight characters", "Abcdefgh", nullptr},
        {"eight Japanese characters", "ザレドザレドザレ", nullptr},
        {"a space inside", "Al i", nullptr},
        {"empty", "", "is empty"},
        {"nine characters", "Abcdefghi", "is longer than 8 characters"},
        {"10,000 characters", std::string(10000, 'k'), "is longer than 8 characters"},
        {"a NUL", std::string("Al\0i", 4), "not printable"},
        {"an escape sequence", "\x1b[31mAli", "not printable"},
        {"a newline", "Al\ni", "not printable"},
        {"a tab", "Al\ti", "not printable"},
        {"a right-to-left mark", "Ali\u200F", "not printable"},
        {"a right-to-left override", "\u202EilA", "not printable"},
        {"a C1 control", "Al\u0085i", "not printable"},
        {"a byte that is no UTF-8", "Al\xffi", "not UTF-8"},
        {"a slash", "a/p", "\"/\""},
    };
    // The limit counts characters, not bytes: the eight Japanese ones take 24 bytes in UTF-8 and
    // pass. The NUL case gives its length of 4, as the string would otherwise stop at "Al", which
    // is a good name.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto problem = nameProblem(c.name);
        if (!c.problem) {
            // The message is built only when the check fails, that is when there is a problem to
            // dereference.
            EXPECT_FALSE(problem) << *problem;
        } else {
            // Stops here on a missing problem, since the next line dereferences it.
            ASSERT_TRUE(problem);
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        }
    }
}

} // namespace
