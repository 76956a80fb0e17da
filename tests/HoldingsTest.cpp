/*
 * Saves holdings as a data set through the facade, one call writing the values and a second the
 * config. The fixture's save() runs the pair on the same members, so a test alters a member or the
 * directory and then compares files, loaded table and log.
 */
#include "tests/support/Client.h"

namespace {

using testing::HasSubstr;

class Holdings : public Client {
protected:
    void save(const std::string& directory) {
        facade.saveHoldingExData(holdings, stocks, directory);
        facade.saveHoldingExDataConfig(holdings, stockList, days, directory, "Held");
    }

    // SZ9 is not in stocks, so the row of time 5 for SH1 and SZ2 is 0, 1; time 7 gives 1, 1.
    se::Holdings holdings{{5, {"SZ2", "SZ9"}}, {7, {"SH1", "SZ2"}}};
    std::set<std::string> stocks{"SH1", "SZ2"};
    se::StockList stockList{{"SH", {"1"}}, {"SZ", {"2"}}};
    Times days{5, 7};
};

TEST_F(Holdings, LoadAsADataSetAndGrowByAppending) {
    save(root);
    EXPECT_EQ(read("config"),
              R"({ "name" : "Held", "luavar" : "undef", "luafile" : "undef", "starttime" : 5, )"
              R"("endtime" : 7, "period" : 86400000, "drtype" : 4, "valuetype" : 0, )"
              R"("invalidvalue" : 0, "update" : false, "sectorlist" : [ "沪深A股" ], )"
              R"("scripttype" : 0, "stocklist" : [ "SH", [ "1" ], "SZ", [ "2" ] ], )"
              R"("tradedatelist" : [ 5, 7 ] })"
              "\r\n");
    EXPECT_EQ(Table::load(root), (Table{stockList, days, {0, 1, 1, 1}, {1, 1, 1, 1}}));
    const std::string once = read("data");
    save(root);
    EXPECT_EQ(read("data"), once + once);
    EXPECT_EQ(list(), (Strings{"config", "data"}));
    EXPECT_TRUE(logged().empty());
}

TEST_F(Holdings, MayBeEmpty) {
    holdings.clear();
    save(root);
    EXPECT_EQ(read("data"), "");
    // days still holds 5 and 7, so both times follow the emptied holdings and not the day list.
    EXPECT_THAT(read("config"), HasSubstr(R"("starttime" : 0, "endtime" : 0,)"));
}

TEST_F(Holdings, AFailureIsLoggedAndDamagesNothing) {
    save(root);
    const Tree before = tree();
    save(path("missing"));
    {
        // Five spare bytes let an append begin but not finish.
        const FileSizeLimit limit(read("data").size() + 5);
        save(root);
    }
    EXPECT_EQ(tree(), before);
    ASSERT_EQ(logged(kError).size(), 4U);
    EXPECT_THAT(logged(kError)[0].text, HasSubstr(path("missing")));
}

}  // namespace
