/*
 * Tests the script format for timed input: a line holds a frame number, an event kind and its
 * arguments, and parse() turns the lines into events ordered by frame. at() looks up any frame,
 * while due() is asked with rising frames and hands each event out at most once. A script with a
 * bad line yields no events, only an error naming file and line.
 */
#include <gtest/gtest.h>

#include "platform/InputTimeline.h"

using platform::InputTimeline;

namespace {

TEST(InputTimeline, ParsesEveryKindInFrameOrder) {
    InputTimeline t;
    std::string err;
    ASSERT_TRUE(t.parse("# a comment\n"
                        "10 tap 240 160\n"
                        "5 touch-began 1 2\r\n"
                        "5 touch-moved 3.5 4\n"
                        "6 touch-ended 3.5 4\n"
                        "\n"
                        "20 key back\n"
                        "30 suspend\n"
                        "31 resume\n"
                        "40 exit\n",
                        "in.txt", err))
        << err;
    // Ten lines give eight events: the comment and the blank line give none, and the line ending
    // in \r\n reads like the rest.
    ASSERT_EQ(t.events.size(), 8u);
    // Frame 5 is written after frame 10 but sorted before it, and its two events keep the order of
    // the script.
    EXPECT_EQ(t.events[0].type, "touch-began");
    EXPECT_EQ(t.events[1].type, "touch-moved");
    EXPECT_DOUBLE_EQ(t.events[1].x, 3.5);
    EXPECT_EQ(t.at(10).size(), 1u);
    EXPECT_EQ(t.at(20)[0].key, "back");
    EXPECT_TRUE(t.at(11).empty());
}

TEST(InputTimeline, FingersAndHeldKeys) {
    InputTimeline t;
    std::string err;
    ASSERT_TRUE(t.parse("1 touch-began 10 20 2\n1 touch-moved 11 20\n2 key-down Left\n3 key-up Left\n", "in.txt", err))
        << err;
    ASSERT_EQ(t.events.size(), 4u);
    EXPECT_EQ(t.events[0].touchId, 2);
    // The finger's number after X and Y may be left out and is then 1.
    EXPECT_EQ(t.events[1].touchId, 1);
    EXPECT_EQ(t.events[2].type, "key-down");
    EXPECT_EQ(t.events[2].key, "Left");
    EXPECT_EQ(t.events[3].type, "key-up");
}

TEST(InputTimeline, TypedTextKeepsItsInnerSpacesAndWholeCharacters) {
    InputTimeline t;
    std::string err;
    ASSERT_TRUE(t.parse("4 text  Zared  the Bold \n5 text ザレド\n", "in.txt", err)) << err;
    ASSERT_EQ(t.events.size(), 2u);
    EXPECT_EQ(t.events[0].type, "text");
    // Blanks around the text are dropped, while the two between the words stay.
    EXPECT_EQ(t.events[0].payload, "Zared  the Bold");
    EXPECT_EQ(t.events[1].payload, "ザレド");
}

struct BadLine {
    std::string text;
    const char* expect; // part of the message
};

class InputTimelineErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputTimelineErrors, NameTheFileAndLine) {
    InputTimeline t;
    std::string err;
    EXPECT_FALSE(t.parse(std::string("1 tap 1 1\n") + GetParam().text + "\n", "script.txt", err));
    EXPECT_NE(err.find("script.txt:2:"), std::string::npos) << err;
    EXPECT_NE(err.find(GetParam().expect), std::string::npos) << err;
    EXPECT_TRUE(t.events.empty());
}

// A coordinate of nan is refused although common number parsers accept it, and 9223372036854775808
// is one past the largest signed 64-bit frame. The 200 open brackets must end in a message like
// any other bad argument.
INSTANTIATE_TEST_SUITE_P(Lines, InputTimelineErrors,
                         ::testing::Values(BadLine{"x tap 1 1", "frame number"}, BadLine{"-3 tap 1 1", "frame number"},
                                           BadLine{"2.5 tap 1 1", "frame number"}, BadLine{"3", "missing event"},
                                           BadLine{"3 tap 1", "needs X and Y"}, BadLine{"3 tap a b", "numbers"},
                                           BadLine{"3 key", "key name"}, BadLine{"3 jump", "unknown event"},
                                           BadLine{"3 exit now", "no arguments"}, BadLine{"3 tap nan 1", "numbers"},
                                           BadLine{"3 tap 1 1 2", "needs X and Y"}, BadLine{"3 touch-began 1 1 x", "touch id"},
                                           BadLine{"3 touch-ended 1 1 1.5", "touch id"}, BadLine{"3 key-down", "key name"}, BadLine{"3 text  ", "text typed"},
                                           BadLine{"9223372036854775808 exit", "too large"},
                                           BadLine{"99999999999999999999 exit", "too large"},
                                           BadLine{"1e19 exit", "too large"},
                                           BadLine{"3 event deep " + std::string(200, '[') , "JSON object"}));

TEST(InputTimeline, TheLastFrameThereIsStillFires) {
    InputTimeline t;
    std::string err;
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. The larger frame
    // is written first, so the sorting is tried at these sizes too.
    ASSERT_TRUE(t.parse("9223372036854775807 exit\n9007199254740993 key back\n", "in.txt", err)) << err;
    ASSERT_EQ(t.events.size(), 2u);
    EXPECT_EQ(t.events[0].frame, 9007199254740993LL); // exactly, not rounded to a double
    EXPECT_EQ(t.events[1].frame, 9223372036854775807LL);
    EXPECT_EQ(t.at(9223372036854775807LL).size(), 1u);
}

TEST(InputTimeline, FramesAskedInOrderFindTheirEventsOnce) {
    InputTimeline t;
    std::string err;
    ASSERT_TRUE(t.parse("3 key a\n1 key b\n3 key c\n7 key d\n9 key e\n", "in.txt", err)) << err;
    std::string seen;
    // Frame 3 is asked twice and gives its events a and c only the first time; asking 8 straight
    // after 3 steps over the event of frame 7.
    for (long long frame : {0, 1, 2, 3, 3, 8, 9, 10}) {
        seen += std::to_string(frame) + ":";
        for (auto& e : t.due(frame)) seen += e.key;
        seen += " ";
    }
    // Frame 7 was never asked: its event is passed over, as a frame that never runs.
    EXPECT_EQ(seen, "0: 1:b 2: 3:ac 3: 8: 9:e 10: ");
}

} // namespace
