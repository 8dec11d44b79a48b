/*
 * Claims daily gifts against a scripted server peer and checks what the answer does to the player
 * record, the claim event and the analytics. The fixture signs in, listens to the claim event and
 * seeds the record; a test then installs its answer on the claim path before it claims, because
 * the handler must be there when the request arrives. Claim runs the game until the callback has
 * come, so the assertions after it see the settled state. The overlap test calls the controller
 * directly instead, since it needs two requests under way at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "../player/GameServerFixture.h"
#include "live/DailyGiftController.h"
#include "platform/JsonRecord.h"

using namespace Assets::Scripts;
using namespace playertest;
using Assets::Scripts::Model::DTO::Reward::ClaimDailyGiftResponseDTO;
using Assets::Scripts::Model::DTO::Reward::DailyGiftDataDTO;

namespace {

class GiftAnalytics : public playertest::RecordingAnalytics {
public:
    // The type is written as its number, so a claim of OneTimeFree is recorded as
    // "daily_gift_claim 10".
    void SendClaimDailyGiftEvent(DailyGiftTypes type) override {
        events.push_back("daily_gift_claim " + std::to_string(static_cast<int>(type)));
    }
};

// The server's answer to a claim: its code and, when it has one, the day's counts.
GameServerPeer::Answer ClaimAnswer(ReturnCodes code, std::optional<DailyGiftDataDTO> counts) {
    ClaimDailyGiftResponseDTO answer;
    answer.salt = "63";
    answer.isSuccess = code == ReturnCodes::OK;
    answer.returnCode = code;
    // Without counts the field keeps its default value; the record itself is still sent.
    if (counts) {
        answer.dailyGiftData = *counts;
    }
    // A refusal travels with HTTP status 200 too: the game has to read the return code to tell the
    // outcomes apart.
    return GameServerPeer::Answer{200, platform::ToJson(answer)};
}

class DailyGiftClaimTest : public GameServerFixture {
protected:
    DailyGiftClaimTest() {
        giftAnalytics = &engine::GameObject::Create("GiftAnalytics").AddComponent<GiftAnalytics>();
        registry.AnalyticsController = giftAnalytics;
        SignInToBackend();
        gift = &engine::GameObject::Create("DailyGiftController").AddComponent<DailyGiftController>();
        registry.DailyGiftController = gift;
        Frame();
        // The subscription is kept in a member so that it lasts as long as the fixture.
        claimed = gift->OnClaimDailyGift.Subscribe(
            [this](DailyGiftTypes t) { raised.push_back(static_cast<int>(t)); });
        // Seeded last, after sign-in and the controller's first frame, so this is the state a test
        // starts from. The 1 in the second place, the ThreeTimeWithAd count, tells an untouched
        // record from a blank one.
        user->AssignDailyGiftDataToLocalUserData({0, 1, 0, 1'900'000'000});
    }

    // An empty counts means the callback was handed a null answer, which is different from an
    // answer whose counts are zero.
    struct Got {
        ReturnCodes code;
        std::optional<DailyGiftDataDTO> counts;
    };
    // Claims and waits for the callback.
    std::optional<Got> Claim(DailyGiftTypes type) {
        std::optional<Got> got;
        gift->ClaimDailyGift(type, [&](ReturnCodes code, const ClaimDailyGiftResponseDTO* answer) {
            // The counts are copied inside the callback, so the test doesn't depend on how long
            // the answer object lives.
            got = Got{code, answer != nullptr ? std::optional(answer->dailyGiftData) : std::nullopt};
        });
        // If the callback has not run when this returns, the result is empty, which is why the
        // tests assert it before they read it.
        RunUntil([&] { return got.has_value(); });
        return got;
    }

    GiftAnalytics* giftAnalytics = nullptr;
    DailyGiftController* gift = nullptr;
    engine::Subscription claimed;
    std::vector<int> raised;
};

TEST_F(DailyGiftClaimTest, AnAcceptedClaimBringsTheServersCountsAndIsReported) {
    peer.On(NetworkController::kClaimDailyGiftPath, [](const GameServerPeer::Received& r) {
        // Checked where the request arrives: the gift type has to go over the wire as its number.
        EXPECT_NE(r.json.find("\"dailyGiftType\":10"), std::string::npos) << r.json;
        return ClaimAnswer(ReturnCodes::OK, DailyGiftDataDTO{1, 1, 0, 1'900'000'000});
    });
    const auto got = Claim(DailyGiftTypes::OneTimeFree);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->code, ReturnCodes::OK);
    EXPECT_EQ(got->counts, (DailyGiftDataDTO{1, 1, 0, 1'900'000'000}));
    EXPECT_EQ(user->GetDailyGiftData(), (DailyGiftDataDTO{1, 1, 0, 1'900'000'000}));
    EXPECT_FALSE(gift->IsOneTimeFreeDailyGiftAvailable());
    EXPECT_EQ(raised, (std::vector<int>{10}));
    EXPECT_EQ(giftAnalytics->events, (std::vector<std::string>{"daily_gift_claim 10"}));
}

TEST_F(DailyGiftClaimTest, AClaimAlreadyMadeTakesTheCountsWithoutAReport) {
    peer.On(NetworkController::kClaimDailyGiftPath, [](const GameServerPeer::Received&) {
        // The server says 3 where the record was seeded with 1, so the check below shows that the
        // counts are taken even from a refusal.
        return ClaimAnswer(ReturnCodes::DailyGiftAlreadyClaimed, DailyGiftDataDTO{0, 3, 0, 1'900'000'000});
    });
    const auto got = Claim(DailyGiftTypes::ThreeTimeWithAd);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->code, ReturnCodes::DailyGiftAlreadyClaimed);
    EXPECT_EQ(user->GetDailyGiftData().threeTimeWithAdUsageCount, 3);
    // The event is still raised for a gift claimed earlier; the analytics report is what is left
    // out.
    EXPECT_EQ(raised, (std::vector<int>{20}));
    EXPECT_TRUE(giftAnalytics->events.empty());
}

TEST_F(DailyGiftClaimTest, AnyOtherAnswerChangesNothingHere) {
    for (const ReturnCodes code : {ReturnCodes::InsufficientGold, ReturnCodes::TooManyRequest}) {
        // The code is captured by value because the handler stays installed after the loop
        // variable has gone.
        peer.On(NetworkController::kClaimDailyGiftPath, [code](const GameServerPeer::Received&) {
            // The nines differ from the seeded {0, 1, 0}, so counts that leaked from a refused
            // claim into the record would show up below.
            return ClaimAnswer(code, DailyGiftDataDTO{9, 9, 9, 9});
        });
        const auto got = Claim(DailyGiftTypes::OneTimeWithAd);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->code, code);
        EXPECT_FALSE(got->counts) << "no answer handed on";
    }
    EXPECT_EQ(user->GetDailyGiftData(), (DailyGiftDataDTO{0, 1, 0, 1'900'000'000}));
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(giftAnalytics->events.empty());
}

TEST_F(DailyGiftClaimTest, OverlappingClaimsEachAnswerTheirOwnCaller) {
    // Raised in the game's callback and read by the peer's hold condition, so it is atomic in case
    // the two run on different threads.
    std::atomic<int> adAnswered{0};
    peer.On(NetworkController::kClaimDailyGiftPath, [&adAnswered](const GameServerPeer::Received& r) {
        // The free gift is answered late, once the other claim's answer has reached the game.
        if (r.json.find("\"dailyGiftType\":10") != std::string::npos) {
            GameServerPeer::Answer late =
                ClaimAnswer(ReturnCodes::OK, DailyGiftDataDTO{1, 1, 0, 1'900'000'000});
            late.holdUntil = [&adAnswered] { return adAnswered > 0; };
            return late;
        }
        return ClaimAnswer(ReturnCodes::InsufficientGold, std::nullopt);
    });
    std::vector<std::string> answered;
    gift->ClaimDailyGift(DailyGiftTypes::OneTimeFree, [&](ReturnCodes c, const ClaimDailyGiftResponseDTO*) {
        answered.push_back("free " + ToString(c));
    });
    gift->ClaimDailyGift(DailyGiftTypes::OneTimeWithAd, [&](ReturnCodes c, const ClaimDailyGiftResponseDTO*) {
        answered.push_back("ad " + ToString(c));
        ++adAnswered;
    });
    RunUntil([&] { return answered.size() == 2; });
    // The free gift was asked for first and is answered last. An implementation that kept a single
    // pending callback, or matched answers by order of asking, would fail here.
    EXPECT_EQ(answered, (std::vector<std::string>{"ad InsufficientGold", "free OK"}));
}

} // namespace
