/*
 * Writes binary files byte by byte and asks the facade for the value each stock code has at one
 * time. Such a file is a 12-byte header with a count, a directory of 24-byte entries and then
 * blocks of times and values, whose offsets count from the end of the directory. The pairs found
 * join those passed in, and a condition then filters them together.
 */
#include <boost/lexical_cast.hpp>
#include <climits>

#include "tests/support/Client.h"

namespace {

using Pairs = std::set<std::pair<std::string, double>>;
using namespace std::string_literals;

std::string header(int count) {
    return "whatever" + bytesOf<int>({count});
}

std::string entry(std::string code, int offset, int length) {
    code.resize(8);
    return code + bytesOf<int>({offset, length}) + "reserved";
}

// After 8 unread bytes come the times and then the values, so n bars take 8 + 16 * n bytes.
std::string block(const Times& times, const std::vector<double>& values) {
    return "skip me!" + bytesOf(times) + bytesOf(values);
}

std::string fileWith(const std::string& code, double value) {
    return header(1) + entry(code, 0, 24) + block({10}, {value});
}

class DirectDataFile : public Client {
protected:
    DirectDataFile() { standin::setAppDataDir(path("app")); }

    Pairs match(const std::string& name, long long t = 10, const std::string& condition = "v!=nan",
                Pairs pairs = {}) {
        facade.stockCodeMatchVec(name, t, condition, pairs);
        return pairs;
    }
};

TEST_F(DirectDataFile, GivesEachCodesValueAtExactlyTheTime) {
    // The 15 spare bytes are less than one bar and drop out. A code ends at its zero byte, so B
    // appears twice and its first entry counts: that block has no time 20, which gives -1. Of the
    // two bars at 20 in the other block the last one, 7, is taken.
    write("app/A=B", header(3) + entry("SH600000", 24, 56 + 15) + entry("B\0junk"s, 0, 24) +
                         entry("B", 24, 56) + block({10}, {0.1}) + block({20, 10, 20}, {5, 6, 7}));
    EXPECT_EQ(match("A=B", 10), (Pairs{{"B", 0.1}, {"SH600000", 6}}));
    EXPECT_EQ(match("A=B", 20), (Pairs{{"B", -1}, {"SH600000", 7}}));
    EXPECT_EQ(match("A=B", 10, "A=B>0.1 and A=B<=6", {{"mine", 1}, {"mine", 7}}),
              (Pairs{{"SH600000", 6}, {"mine", 1}}));
    EXPECT_EQ(match("A=B", 10, "v==0.1"), (Pairs{{"B", 0.1}}));
}

TEST_F(DirectDataFile, AnUnreadableConditionThrowsOnlyIfThereArePairsAndErasesNone) {
    EXPECT_EQ(match("F", 10, "v>x"), Pairs{});
    write("app/F", fileWith("A", 1));
    Pairs pairs;
    // The first half of the condition would already erase A, so the whole condition has to be read
    // before a pair is erased.
    EXPECT_THROW(facade.stockCodeMatchVec("F", 10, "v>5 and v>x", pairs), boost::bad_lexical_cast);
    EXPECT_EQ(pairs, (Pairs{{"A", 1}}));
}

TEST_F(DirectDataFile, ItsDirectoryIsRememberedButItsValuesAreNot) {
    write("app/F", header(0));
    EXPECT_EQ(match("F"), Pairs{});
    write("app/F", fileWith("A", 1));
    EXPECT_EQ(match("F"), (Pairs{{"A", 1}}));
    write("app/F", fileWith("B", 2));
    // Names are compared with their case, so the remembered directory stays: code A comes from the
    // old file and the value 2 from the new one.
    facade.cleanStorage("f");
    EXPECT_EQ(match("F"), (Pairs{{"A", 2}}));
    facade.cleanStorage("F");
    EXPECT_EQ(match("F"), (Pairs{{"B", 2}}));
    erase("app/F");
    EXPECT_EQ(match("F"), Pairs{});
}

TEST_F(DirectDataFile, ANameCannotLeaveTheApplicationDirectory) {
    for (const char* name : {"secret", "app/F", "app/sub/..F", "app/..\\secret"}) {
        write(name, fileWith("A", 1));
    }
    EXPECT_EQ(match("sub/..F"), (Pairs{{"A", 1}}));
    for (const std::string& name : Strings{"../secret", "sub/../F", "..\\secret", "F\0x"s, "sub"}) {
        EXPECT_EQ(match(name), Pairs{}) << name;
    }
}

TEST_F(DirectDataFile, NothingItClaimsIsTrusted) {
    const std::string data = block({10, 20}, {1, 2});
    const Pairs none{{"A", -1}};
    // The block has 40 bytes, 8 + 2 * 8 + 2 * 8. The value for time 10 ends at byte 32, so 31
    // bytes are one too few and 32 are enough, although the entry claims 40. A code whose block
    // cannot be read yields -1, whereas a bad header yields no pairs.
    const std::vector<std::pair<std::string, Pairs>> cases = {
        {header(1).substr(0, 11), {}},
        {header(-1) + entry("A", 0, 40) + data, {}},
        {header(INT_MAX) + entry("A", 0, 40) + "B is cut short", none},
        {header(1) + entry("A", INT_MAX, 40) + data, none},
        {header(1) + entry("A", INT_MIN, 40) + data, none},
        {header(1) + entry("A", 0, INT_MAX) + data, none},
        {header(1) + entry("A", 0, INT_MIN) + data, none},
        {header(1) + entry("A", 0, 40) + data.substr(0, 31), none},
        {header(1) + entry("A", 0, 40) + data.substr(0, 32), {{"A", 1}}},
    };
    for (const auto& [bytes, expected] : cases) {
        write("app/F", bytes);
        facade.cleanStorage("F");
        EXPECT_EQ(match("F"), expected) << testing::PrintToString(bytes);
    }
}

}  // namespace
