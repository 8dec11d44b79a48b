/*
 * Checks a remote config backend that reads its remote values from a file in a temporary folder
 * and its time from a field. An operation takes a callback that runs from Poll, not from inside
 * the call; Answer wraps that exchange and returns the finished task. Values move in two steps:
 * Fetch takes in the file, Activate puts the result in force, and GetValue then prefers remote
 * values to defaults. Log lines are collected so that tests can count and search them.
 */
#include "platform/RemoteConfigBackend.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../support/TempFolder.h"

namespace {

using platform::CloudTask;
using platform::RemoteConfigBackend;
using platform::RemoteConfigFetchStatus;
using platform::RemoteConfigValueSource;

struct RemoteConfigBackendTest : ::testing::Test {
    testing_support::TempFolder folder;
    int64_t nowMs = 1'000'000;
    std::vector<std::string> log;
    // Declared last because its initializer uses the folder, and its two callbacks reach the clock
    // and the log through the fixture.
    RemoteConfigBackend remote{RemoteConfigBackend::DefaultFile(folder.Path()), [this] { return nowMs; },
                               [this](std::string_view line) { log.emplace_back(line); }};

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // Fetch reads it. Earlier content is replaced.
    void Write(const std::string& text) { std::ofstream(remote.RemoteValuesFile()) << text; }

    // Runs one operation to its answer.
    template <class Call> CloudTask<bool> Answer(Call call) {
        std::optional<CloudTask<bool>> answer;
        // The callback writes to a local of this helper, so the operation must answer within the
        // one Poll below. The clock does not move here, which makes the helper unfit for an
        // operation with a delay set.
        call([&](CloudTask<bool> task) { answer = task; });
        EXPECT_FALSE(answer) << "never answered from inside the call";
        remote.Poll();
        EXPECT_TRUE(answer);
        // Without an answer the check above has already failed the test; the fallback avoids
        // reading an empty optional.
        return answer.value_or(CloudTask<bool>{});
    }
    CloudTask<bool> Fetch() {
        return Answer([&](auto done) { remote.Fetch(3600, done); });
    }
    CloudTask<bool> Activate() {
        return Answer([&](auto done) { remote.Activate(done); });
    }
};

TEST_F(RemoteConfigBackendTest, FetchedValuesTakeEffectWhenActivatedAndWinOverDefaults) {
    Answer([&](auto done) {
        remote.SetDefaults(
            {{"flag", true}, {"count", int32_t{3}}, {"ratio", 0.25f}, {"name", std::string("a")}}, done);
    });
    // Overrides two defaults, "count" and "name", adds "extra", and leaves "flag" and "ratio" to
    // their defaults, so the cases below meet both sources.
    Write(R"({"count": 7, "extra": {"b": [1]}, "name": "z"})");
    CloudTask<bool> fetched = Fetch();
    EXPECT_TRUE(fetched.IsCompleted());
    EXPECT_EQ(remote.Info().LastFetchStatus, RemoteConfigFetchStatus::Success);
    EXPECT_EQ(remote.Info().FetchTimeMs, nowMs);
    EXPECT_EQ(remote.GetValue("count").StringValue(), "3") << "not active before the activation";

    EXPECT_TRUE(Activate().Value);
    EXPECT_FALSE(Activate().Value) << "nothing new the second time";
    // Keys of both sources are merged, named once each and sorted.
    EXPECT_EQ(remote.GetKeys(), (std::vector<std::string>{"count", "extra", "flag", "name", "ratio"}));

    struct Case {
        const char* key;
        const char* text;
        RemoteConfigValueSource source;
    };
    // A nested value comes back as compact JSON text: the space in the file's {"b": [1]} is gone.
    // An unknown key yields an empty text with the source Static.
    for (const Case& c : {Case{"count", "7", RemoteConfigValueSource::Remote},
                          Case{"extra", R"({"b":[1]})", RemoteConfigValueSource::Remote},
                          Case{"name", "z", RemoteConfigValueSource::Remote},
                          Case{"flag", "true", RemoteConfigValueSource::Default},
                          Case{"ratio", "0.25", RemoteConfigValueSource::Default},
                          Case{"missing", "", RemoteConfigValueSource::Static}}) {
        EXPECT_EQ(remote.GetValue(c.key).StringValue(), c.text) << c.key;
        EXPECT_EQ(remote.GetValue(c.key).Source(), c.source) << c.key;
    }
    EXPECT_EQ(remote.GetValue("count").LongValue().Value(), 7);
    EXPECT_TRUE(remote.GetValue("flag").BooleanValue().Value());
    EXPECT_DOUBLE_EQ(remote.GetValue("ratio").DoubleValue().Value(), 0.25);
    EXPECT_FALSE(remote.GetValue("name").LongValue());
    EXPECT_FALSE(remote.GetValue("name").BooleanValue());
    // A missing key converts to 0, whereas "name", whose text "z" is no number, gives no value at
    // all.
    EXPECT_EQ(remote.GetValue("missing").LongValue().Value(), 0);
}

// The file is the player's to edit: one that is no JSON object fails its fetch with one line that names
// it, and is kept aside as it was; the next fetch finds no file and no values.
TEST_F(RemoteConfigBackendTest, AFileThatIsNoJsonObjectIsKeptAsideAndAMissingOneHasNoValues) {
    const std::filesystem::path aside = folder.Path() / "remote_config.json.damaged-1";
    // The first text is not JSON; the second is valid JSON but an array at the top, which is
    // refused too.
    for (const std::string text : {"score_multiplier = 5", "[1, 2]"}) {
        SCOPED_TRACE(text);
        log.clear();
        // Clears the first round's copy, so both rounds can expect the same name ending in 1.
        std::filesystem::remove(aside);
        Write(text);
        EXPECT_TRUE(Fetch().IsFaulted());
        EXPECT_EQ(remote.Info().LastFetchStatus, RemoteConfigFetchStatus::Failure);
        EXPECT_EQ(remote.Info().LastFetchFailureReason, platform::RemoteConfigFailureReason::Error);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("The remote values file remote_config.json is not"), std::string::npos)
            << log[0];
        EXPECT_NE(log[0].find("it is kept aside as remote_config.json.damaged-1"), std::string::npos)
            << log[0];
        std::ifstream kept(aside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);

        // The damaged file has been moved away, so this fetch succeeds with nothing in it and adds
        // no log line.
        EXPECT_TRUE(Fetch().IsCompleted());
        EXPECT_EQ(remote.Info().LastFetchStatus, RemoteConfigFetchStatus::Success);
        Activate();
        EXPECT_TRUE(remote.GetKeys().empty());
        EXPECT_EQ(log.size(), 1u);
    }
}

// The remote values are outside data: a number must be a finite one, and a file nested too deep to
// dump back into texts is a failed fetch.
TEST_F(RemoteConfigBackendTest, NonFiniteNumbersAndDeepNestingAreRefused) {
    Write(R"({"a": "nan", "b": "-inf", "c": "Infinity", "d": "1e400", "e": 1e300, "f": " +2.5 "})");
    // Unusable numbers do not fail the fetch; they are refused later, when DoubleValue converts
    // the text. "1e400" is beyond the range of a double, while 1e300 fits, and " +2.5 " is read
    // despite its spaces and plus sign.
    ASSERT_TRUE(Fetch().IsCompleted());
    Activate();
    for (const char* key : {"a", "b", "c", "d"}) {
        EXPECT_FALSE(remote.GetValue(key).DoubleValue()) << key;
    }
    EXPECT_EQ(remote.GetValue("e").DoubleValue().ValueOr(0), 1e300);
    EXPECT_EQ(remote.GetValue("f").DoubleValue().ValueOr(0), 2.5);

    // The brackets are balanced, 100,000 opened and closed, so the text is well-formed and its
    // depth alone makes the fetch fail.
    Write(R"({"deep": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}");
    EXPECT_TRUE(Fetch().IsFaulted());
    EXPECT_EQ(remote.Info().LastFetchStatus, RemoteConfigFetchStatus::Failure);
}

TEST_F(RemoteConfigBackendTest, ScriptedAnswersAndDelays) {
    Write(R"({"count": 1})");
    // Leaves Success as the last status, which the canceled fetch below must not change.
    Fetch();
    Activate();
    remote.ScriptNextAnswer(RemoteConfigBackend::Operation::Fetch,
                            RemoteConfigBackend::ScriptedAnswer::Canceled());
    EXPECT_TRUE(Fetch().IsCanceled());
    EXPECT_EQ(remote.Info().LastFetchStatus, RemoteConfigFetchStatus::Success)
        << "a cancel keeps the last state";

    remote.SetDelay(RemoteConfigBackend::Operation::Activate, 500);
    bool answered = false;
    // Called directly, since the answer is due only after the clock moves: asked at 1,000,000 with
    // a delay of 500, it is still silent at 1,000,499 and comes at exactly 1,000,500.
    remote.Activate([&](CloudTask<bool>) { answered = true; });
    nowMs += 499;
    remote.Poll();
    EXPECT_FALSE(answered);
    nowMs += 1;
    remote.Poll();
    EXPECT_TRUE(answered);
    // The canceled fetch counts as a call as well: one real, one scripted.
    EXPECT_EQ(remote.CallCount(RemoteConfigBackend::Operation::Fetch), 2);
}

} // namespace
