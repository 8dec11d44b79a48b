/*
 * Checks how records become JSON text and come back, using small structs whose members are listed
 * in RECORD_FIELDS. Text leaves through ToJson and returns either through FromJson, which yields a
 * new record, or through ReadJson, which fills one that already exists. The expected strings pin
 * field order, number formatting and error wording, so a change to one of these shows up here.
 */
#include "platform/JsonRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The gap after 1 matters: a written 20 shows that the enumerator's value goes into the JSON, not
// its position, which would be 2.
enum class Kinds { None = 0, Small = 1, Large = 20 };

struct Amount {
    Kinds Type = Kinds::None;
    int Count = 0;
    RECORD_FIELDS(Type, Count)
    bool operator==(const Amount&) const = default;
};

struct BaseReply {
    std::string salt;
    int64_t serverTimestamp = 0;
    bool isSuccess = false;
    RECORD_FIELDS(salt, serverTimestamp, isSuccess)
    bool operator==(const BaseReply&) const = default;
};

struct Reply : BaseReply {
    Amount Featured;
    std::vector<Amount> Amounts;
    std::vector<int> Days;
    std::vector<std::string> Names;
    float Ratio = 0.0f;
    double Total = 0.0;
    // Starts at -1 rather than 0, so a reader that zeroed absent fields would be noticed.
    int CheckpointStatus = -1;
    // The fields of the base land in the same JSON object, ahead of those listed here; the base
    // gets no nested object of its own.
    RECORD_FIELDS_WITH_BASE(BaseReply, Featured, Amounts, Days, Names, Ratio, Total, CheckpointStatus)
    bool operator==(const Reply&) const = default;
};

TEST(JsonRecord, WritesEveryFieldInDeclarationOrderBaseFirst) {
    Reply fresh;
    EXPECT_EQ(platform::ToJson(fresh),
              R"({"salt":"","serverTimestamp":0,"isSuccess":false,"Featured":{"Type":0,"Count":0},)"
              R"("Amounts":[],"Days":[],"Names":[],"Ratio":0.0,"Total":0.0,"CheckpointStatus":-1})");

    Reply filled;
    filled.salt = "917";
    filled.serverTimestamp = 4102444800; // past 2^31
    filled.isSuccess = true;
    filled.Featured = {Kinds::Large, 3};
    filled.Amounts = {{Kinds::Small, 1}, {Kinds::Large, 2}};
    filled.Days = {1, 2, 31};
    // An empty string, and one with a quote inside that must be escaped on the way out or the text
    // would not parse again.
    filled.Names = {"", "a\"b"};
    // The float nearest to 0.1 is about 0.10000000149. Expecting 0.1 in the text means the
    // shortest digits that give back the same float are written, not those of the value widened to
    // a double.
    filled.Ratio = 0.1f;
    filled.Total = 2.5;
    EXPECT_EQ(
        platform::ToJson(filled),
        R"({"salt":"917","serverTimestamp":4102444800,"isSuccess":true,"Featured":{"Type":20,"Count":3},)"
        R"("Amounts":[{"Type":1,"Count":1},{"Type":20,"Count":2}],"Days":[1,2,31],"Names":["","a\"b"],)"
        R"("Ratio":0.1,"Total":2.5,"CheckpointStatus":-1})");

    auto back = platform::FromJson<Reply>(platform::ToJson(filled));
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back.Value(), filled);
}

TEST(JsonRecord, MissingOrNullKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    // A null element keeps its place in the list as a default Amount, so two entries are expected.
    // The whole number 3 is accepted for a double field.
    auto parsed = platform::FromJson<Reply>(
        R"({"salt":null,"Featured":{"Count":7},"Amounts":[null,{"Type":1}],"extra":{"deep":[1,2]},"Total":3})");
    ASSERT_TRUE(parsed) << parsed.Error();
    const Reply& r = parsed.Value();
    EXPECT_EQ(r.salt, "");
    EXPECT_EQ(r.Featured, (Amount{Kinds::None, 7}));
    EXPECT_EQ(r.Amounts, (std::vector<Amount>{{}, {Kinds::Small, 0}}));
    EXPECT_EQ(r.CheckpointStatus, -1);
    EXPECT_DOUBLE_EQ(r.Total, 3.0);
}

TEST(JsonRecord, ReadJsonFillsAnExistingRecordAndReplacesListsWhole) {
    Reply existing;
    existing.salt = "kept";
    // Three entries against one in the text: appending would leave 9,9,9,4 and overwriting by
    // index 4,9,9, while replacing the list leaves the single 4.
    existing.Days = {9, 9, 9};
    ASSERT_TRUE(platform::ReadJson(R"({"Days":[4]})", existing));
    EXPECT_EQ(existing.salt, "kept");
    EXPECT_EQ(existing.Days, std::vector<int>{4});
}

TEST(JsonRecord, BadInputIsAnErrorWithItsPathAndLeavesTheRecordUntouched) {
    struct Case {
        const char* text;
        const char* error; // a part of the expected message
    };
    // The second text is 11 bytes long, so byte 12 is the position just past its end. 2147483648
    // is one more than a 32-bit int holds, and 1e3 is refused for an integer although its value,
    // 1000, is whole. List positions in a path count from zero.
    const Case cases[] = {
        {"", "malformed JSON"},
        {R"({"salt":"x")", "malformed JSON near byte 12"},
        {R"({"salt":"password-9f2"x})", "malformed JSON near byte"},
        {"[1,2]", "expected an object, got array"},
        {R"({"salt":5})", "salt: expected a string, got number"},
        {R"({"isSuccess":"true"})", "isSuccess: expected a boolean, got string"},
        {R"({"serverTimestamp":1.5})", "serverTimestamp: expected an integer, got number"},
        {R"({"CheckpointStatus":2147483648})", "CheckpointStatus: integer out of range"},
        {R"({"Featured":[]})", "Featured: expected an object, got array"},
        {R"({"Amounts":[{"Count":1},{"Count":"2"}]})", "Amounts[1].Count: expected an integer, got string"},
        {R"({"Amounts":[{"Type":1e3}]})", "Amounts[0].Type: expected an integer"},
        {R"({"Days":{"0":1}})", "Days: expected an array, got object"},
        {R"({"Names":["a",true]})", "Names[1]: expected a string, got boolean"},
        {R"({"Ratio":"0.5"})", "Ratio: expected a number, got string"},
    };
    for (const Case& c : cases) {
        // Each case starts from a new record with known contents, so a partly applied read can't
        // be masked by the case before it.
        Reply target;
        target.salt = "before";
        target.Days = {1};
        platform::Status status = platform::ReadJson(c.text, target);
        EXPECT_FALSE(status) << c.text;
        EXPECT_NE(status.Error().find(c.error), std::string::npos) << c.text << " gave " << status.Error();
        // A message may give a position but must not quote the document, whose values can be
        // private; the third case has a password right before the stray character.
        EXPECT_EQ(status.Error().find("password"), std::string::npos) << status.Error();
        EXPECT_EQ(target.salt, "before") << c.text;
        EXPECT_EQ(target.Days, std::vector<int>{1}) << c.text;
    }
}

TEST(JsonRecord, NumbersAreWrittenSoTheyReadBackExactly) {
    struct Numbers {
        float F = 0;
        double D = 0;
        int64_t L = 0;
        uint8_t B = 0;
        RECORD_FIELDS(F, D, L, B)
    };
    // The largest float, the lowest 64-bit integer and the largest byte sit at the ends of their
    // ranges; 0.1 has no exact binary form and tests the digits of a double.
    Numbers n{3.4028235e38f, 0.1, std::numeric_limits<int64_t>::min(), 255};
    std::string text = platform::ToJson(n);
    EXPECT_EQ(text, R"({"F":3.4028235e+38,"D":0.1,"L":-9223372036854775808,"B":255})");
    auto back = platform::FromJson<Numbers>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->F, n.F);
    EXPECT_EQ(back->L, n.L);
    // One step outside either end of 0 to 255. A plain cast would have turned 256 into 0 and -1
    // into 255.
    EXPECT_FALSE(platform::FromJson<Numbers>(R"({"B":256})"));
    EXPECT_FALSE(platform::FromJson<Numbers>(R"({"B":-1})"));

    // JSON has no NaN or infinity, and a record is never written with null.
    Numbers odd{std::nanf(""), INFINITY, 0, 0};
    EXPECT_EQ(platform::ToJson(odd), R"({"F":0.0,"D":0.0,"L":0,"B":0})");
}

// A float field is refused a number it cannot hold, rather than reading infinity (undefined behaviour
// on the way) and writing 0 back over the stored value.
TEST(JsonRecord, NumbersBeyondAFloatFieldsRangeAreRefused) {
    Reply reply;
    reply.Ratio = 0.5f;
    // The last number lies just above the largest float, about 3.4028235e38, and too far above it
    // to be rounded down to it.
    for (const char* text : {R"({"Ratio": 1e39})", R"({"Ratio": -1e39})", R"({"Ratio": 3.4028236e38})"}) {
        platform::Status read = platform::ReadJson(text, reply);
        EXPECT_EQ(read.Error(), "Ratio: number out of range") << text;
        EXPECT_EQ(reply.Ratio, 0.5f) << text;
    }
    EXPECT_FALSE(platform::ReadJson(R"({"Ratio": 1e400})", reply)) << "beyond a double: not read at all";
    ASSERT_TRUE(platform::ReadJson(R"({"Ratio": 3.4e38, "Total": 1e39})", reply));
    EXPECT_EQ(reply.Ratio, 3.4e38f);
    EXPECT_EQ(reply.Total, 1e39) << "a double field holds it";
}

// Documents nested deeper than any of the game's own are refused before anything recurses over
// them; brackets inside strings are text, not nesting.
TEST(JsonRecord, DeeplyNestedDocumentsAreRefused) {
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    platform::Result<platform::Json> parsed = platform::ParseJson(deep);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.Error(), "JSON nested deeper than 128 levels");
    EXPECT_FALSE(platform::FromJson<Reply>(std::string(200'000, '{')));

    // Exactly 128 levels are accepted; one more pair of brackets makes 129 and is refused.
    const std::string atLimit = std::string(128, '[') + std::string(128, ']');
    EXPECT_TRUE(platform::ParseJson(atLimit));
    EXPECT_FALSE(platform::ParseJson("[" + atLimit + "]"));
    // The escaped quote does not end the string. A nesting count that took it for the end would go
    // wrong from there on.
    const std::string brackets = R"({"salt": ")" + std::string(1000, '[') + R"(\"{{{"})";
    platform::Result<Reply> text = platform::FromJson<Reply>(brackets);
    ASSERT_TRUE(text) << text.Error();
    EXPECT_EQ(text->salt, std::string(1000, '[') + "\"{{{");
}

TEST(JsonRecord, TextThatIsNotUtf8IsWrittenWithoutThrowing) {
    BaseReply r;
    // The length is passed because a zero byte stands before the last character; without it the
    // string would stop after 14 characters instead of 16.
    r.salt = std::string("\xff\xfe' OR 1=1; --\0x", 16);
    std::string text;
    EXPECT_NO_THROW(text = platform::ToJson(r));
    // The output only has to parse again; what takes the place of the invalid bytes is left open.
    EXPECT_TRUE(platform::FromJson<BaseReply>(text));
}

} // namespace
