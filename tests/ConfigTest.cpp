/*
 * Checks how IndexStorage writes its config as one line of JSON and what it accepts when reading
 * it back. `parse` puts text into the file and loads it into a fresh set, while `textOf` saves a
 * set and returns the bytes, so the two can be chained into a round trip. Loading gives 0 on
 * success, -1 without a file and -2 for text that is not a single valid object. Values of an
 * unexpected kind are no error and have their own rules.
 */
#include <cfloat>
#include <climits>
#include <locale>

#include "tests/support/Sandbox.h"

namespace {

using se::IndexStorage;
using testing::HasSubstr;
using namespace std::string_literals;

class Config : public Sandbox {
protected:
    IndexStorage parse(const std::string& text) {
        write("config", text);
        IndexStorage set(root);
        EXPECT_EQ(set.loadConfig(), 0) << text;
        return set;
    }

    se::RPCIndexDataParam parseMember(const std::string& key, const std::string& value) {
        return parse("{\"" + key + "\":" + value + "}").getIndexParam();
    }

    // Takes a copy, because saving can add the unnamed series to the set.
    std::string textOf(IndexStorage set) {
        EXPECT_EQ(set.saveConfig(), 0);
        return read("config");
    }
};

TEST_F(Config, IsWrittenByteForByte) {
    se::RPCIndexDataParam request;
    request.luafile = "MOM";
    request.varList = {{"never", "kept"}};
    request.starttime = -5;
    request.endtime = 1'700'000'000'000;
    request.period = 60'000;
    request.drtype = 1;
    request.valuetype = 2;
    request.invalidvalue = 0.5;
    request.update = true;
    request.scripttype = 3;
    IndexStorage set(root);
    // The suffix keeps the characters after the null. The last byte is not valid UTF-8 and must
    // come out unchanged, as must 0x7f.
    set.setVarName("\"\\\b\f\n\r\t\0\x1f/\x7f动\xff"s);
    set.setVarCode("M20");
    set.setIndexParam(request);
    // Markets are written in sorted order, BJ before SZ, but the codes of a market keep the order
    // given here.
    set.setStockList({{"SZ", {"000002", "000001"}}, {"BJ", {}}});
    set.setTimeList({7, LLONG_MIN});

    const std::string expected =
        R"({ "name" : "\"\\\b\f\n\r\t\u0000\u001f/)"
        "\x7f动\xff"
        R"(", "luavar" : "M20", "luafile" : "MOM", "starttime" : -5, "endtime" : 1700000000000, )"
        R"("period" : 60000, "drtype" : 1, "valuetype" : 2, "invalidvalue" : 0.5, )"
        R"("update" : true, "sectorlist" : [], "scripttype" : 3, )"
        R"("stocklist" : [ "BJ", [], "SZ", [ "000002", "000001" ] ], )"
        R"("tradedatelist" : [ 7, -9223372036854775808 ], "type" : 0, "indexList" : [ "" ] })"
        "\n";
    EXPECT_EQ(textOf(set), expected);
    EXPECT_EQ(textOf(parse(expected)), expected);
    // The variable list is gone from the set itself, not just left out of the file.
    EXPECT_TRUE(set.getIndexParam().varList.empty());
}

TEST_F(Config, DoublesRoundTripInAnyLocale) {
    struct DecimalComma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };
    // A stream that followed this locale would write 1234.5 as 1,234,5. The locale owns the facet
    // and deletes it.
    const std::locale previous = std::locale::global({std::locale::classic(), new DecimalComma});
    // Numbers are written with at most 16 significant digits: 0.1 + 0.2 becomes 0.3, and 1e16,
    // which needs 17, gets an exponent. DBL_MAX is rounded up beyond the range of a double and so
    // reads back as infinity.
    const std::vector<std::tuple<double, std::string, double>> cases = {
        {1234.5, "1234.5", 1234.5},
        {-0.0, "-0", 0},
        {0.1 + 0.2, "0.3", 0.3},
        {0.00001, "1e-05", 0.00001},
        {1e15, "1000000000000000", 1e15},
        {1e16, "1e+16", 1e16},
        {DBL_TRUE_MIN, "4.940656458412465e-324", DBL_TRUE_MIN},
        {DBL_MAX, "1.797693134862316e+308", kInf},
        {kInf, "1.797693134862316e+308", kInf},
        {-kInf, "-1.797693134862316e+308", -kInf},
        {-kNaN, "1.797693134862316e+308", kInf},
    };
    for (const auto& [value, text, readBack] : cases) {
        se::RPCIndexDataParam request;
        request.invalidvalue = value;
        IndexStorage set(root);
        set.setIndexParam(request);
        EXPECT_THAT(textOf(set), HasSubstr("\"invalidvalue\" : " + text + ", "));
        EXPECT_EQ(parse(read("config")).getIndexParam().invalidvalue, readBack) << text;
    }
    // The global locale would otherwise carry over into later tests.
    std::locale::global(previous);
}

TEST_F(Config, NumbersAreConvertedToTheirField) {
    // Each text is read into an int, a long long and a double field. Integers keep their low bits:
    // 4294967297 is 2^32 + 1 and gives 1 as an int. Numbers with a fraction or an exponent are cut
    // towards zero, or give the lowest value if they do not fit. 9007199254740993 is 2^53 + 1,
    // which a double cannot hold.
    const std::vector<std::tuple<std::string, int, long long, double>> cases = {
        {"4.9", 4, 4, 4.9},
        {"-4.9", -4, -4, -4.9},
        {"4294967297", 1, 4294967297, 4294967297.0},
        {"9007199254740993", 1, 9007199254740993, 9007199254740992.0},
        {"3e9", INT_MIN, 3'000'000'000, 3e9},
        {"9223372036854775808.0", INT_MIN, LLONG_MIN, 0x1p63},
        {"1E999", INT_MIN, LLONG_MIN, kInf},
        {"1e-999", 0, 0, 0},
        {"1.7976931348623157e+308", INT_MIN, LLONG_MIN, 0},
        {"\"4\"", 0, 0, 0},
        {"true", 0, 0, 0},
        {"[4]", 0, 0, 0},
        {R"({"drtype":4})", 0, 0, 0},
    };
    for (const auto& [text, asInt, asLong, asDouble] : cases) {
        EXPECT_EQ(parseMember("drtype", text).drtype, asInt) << text;
        EXPECT_EQ(parseMember("period", text).period, asLong) << text;
        EXPECT_EQ(parseMember("invalidvalue", text).invalidvalue, asDouble) << text;
    }
}

TEST_F(Config, ValuesOfTheWrongKindAreTolerated) {
    IndexStorage set =
        parse(R"({"name":"A","luavar":"V","update":true,"type":7,)"
              R"("indexList":["x","y"],"tradedatelist":[1],"stocklist":["SH",["1"]]})");
    // Loaded over the first config, so what is kept can be told from what is reset. A number
    // leaves the name alone but clears `update`. The first of two equal keys wins, and a raw
    // carriage return vanishes from "fi\rrst". In the series list 5 keeps the old "y", while null
    // has nothing to keep and gives an empty name.
    write("config",
          " {\"name\":5,\"luafile\":\"fi\rrst\","
          R"("luafile":"second","update":1,"indexList":["a",5,null,"d"],"tradedatelist":"none",)"
          R"("stocklist":[5,["0"],"SH",["dropped"],"SZ",["2",3],7,["dropped"],"HK",1,"BJ"]})"
          "\r\nnever read");
    ASSERT_EQ(set.loadConfig(), 0);
    EXPECT_EQ(set.getVarName(), "A");
    EXPECT_EQ(set.getVarCode(), "V");
    EXPECT_EQ(set.getIndexParam().luafile, "first");
    EXPECT_FALSE(set.getIndexParam().update);
    EXPECT_EQ(set.getType(), 7);
    EXPECT_EQ(set.getIndexList(), (Strings{"a", "y", "", "d"}));
    EXPECT_EQ(set.getTimeList(), Times{1});
    // A market that is not a string counts as the empty one, and a market already present ignores
    // later codes. HK has no array and gets no codes; BJ has nothing after it and is left out.
    EXPECT_EQ(set.getStockList(),
              (se::StockList{{"", {"0"}}, {"HK", {}}, {"SH", {"1"}}, {"SZ", {"2", ""}}}));
    for (const char* empty : {"", "\r\n{", "{}"})
        EXPECT_EQ(parse(empty).getIndexList(), Strings{""});
}

TEST_F(Config, AnythingButOneObjectIsRefusedAndChangesNothing) {
    // The valid name comes before the fault, so a loader that stored members as it went would be
    // caught by the check of the name below.
    const std::string start = R"({"name":"B","x":)";
    // Reading ends at the first line, so the raw line break cuts its object short.
    // 9223372036854775808 is one more than a long long holds. The million nested brackets must be
    // refused without exhausting the stack.
    const Strings cases = {
        " ",
        "5",
        "[{}]",
        "{'name':'B'}",
        start + "1} ",
        start + "1}{}",
        start + "1,}",
        start + "\n1}",
        start + "NaN}",
        start + "9223372036854775808}",
        start + "-99999999999999999999}",
        start + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}",
    };
    IndexStorage set(root);
    EXPECT_EQ(set.loadConfig(), -1);
    for (const std::string& text : cases) {
        write("config", text);
        EXPECT_EQ(set.loadConfig(), -2) << text.substr(0, 50);
    }
    EXPECT_EQ(set.getVarName(), "");
    EXPECT_EQ(set.indexSize(), 0U);
}

TEST_F(Config, HoldsYearsOfMinuteBars) {
    // At 13 digits and a separator each, the times make one line of about 18 MB.
    Times times(1'200'000);
    long long minute = 1'600'000'000'000;
    for (long long& time : times) time = minute += 60'000;
    IndexStorage set(root);
    set.setTimeList(times);
    EXPECT_TRUE(parse(textOf(set)).getTimeList() == times);
}

TEST_F(Config, SavingSuppliesTheUnnamedSeriesOnlyIfItSucceeds) {
    IndexStorage set(path("later"));
    set.setStockList({{"SH", {"1"}}});
    set.setTimeList({10});
    // The directory does not exist yet, so the save fails and must not add the series.
    EXPECT_EQ(set.saveConfig(), -1);
    EXPECT_EQ(set.indexSize(), 0U);

    makeDirectory("later");
    EXPECT_EQ(set.saveConfig(), 0);
    set.createStorage();
    // The value can be found only if the successful save added the unnamed series.
    EXPECT_NE(set.value(10, "SH1", ""), nullptr);
}

}  // namespace
