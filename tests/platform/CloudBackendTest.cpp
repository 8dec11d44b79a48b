/*
 * Exercises the local cloud backend: accounts, tokens, provider links, analytics lines and
 * breadcrumbs, all kept in one temporary folder. Requests answer through completions that run only
 * inside Poll, so most tests go through Answer, which starts a request, waits for background work,
 * polls once and returns what came. The time is a plain number that tests move by hand. Opening a
 * second backend on the same folder stands for a restart of the game.
 */
#include "platform/CloudBackend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/FileSizeLimit.h"
#include "../support/TempFolder.h"
#include "platform/JsonRecord.h"

using platform::CloudBackend;
using platform::CloudCredential;
using platform::CloudTask;
using platform::CloudTaskStatus;
using platform::CloudUser;
using testing_support::TempFolder;
using Op = CloudBackend::Operation;

namespace {

// The clock and the log live here and are captured by reference to the fixture, so a backend made
// by Open sees a changed nowMs at once.
struct CloudBackendTest : ::testing::Test {
    TempFolder folder;
    std::int64_t nowMs = 1'800'000'000'000;
    std::vector<std::string> log;

    // Can be called again within a test to read back what an earlier backend has written. The
    // small breadcrumb capacity lets four entries overflow it.
    std::unique_ptr<CloudBackend> Open() {
        CloudBackend::Options options;
        options.PasswordHashIterations = 1000; // the real count is slow on purpose
        options.BreadcrumbCapacity = 3;
        return std::make_unique<CloudBackend>(
            folder.Path(), [this] { return nowMs; }, options,
            [this](std::string_view m) { log.emplace_back(m); });
    }

    // Gives an empty text when the file does not exist.
    std::string FileText(const std::string& name) {
        std::ifstream in(folder.Path() / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Calls `start` with a completion that records the answer, polls once, and hands the answer back.
template <class T, class Start> std::optional<CloudTask<T>> Answer(CloudBackend& backend, Start start) {
    std::optional<CloudTask<T>> answer;
    start([&](CloudTask<T> task) { answer = std::move(task); });
    // A completion that ran inside the call could surprise callers that are not yet ready for it,
    // so this is checked on every request made through here.
    EXPECT_FALSE(answer) << "answered inside the call";
    backend.WaitForWork();
    backend.Poll();
    // Empty if the single poll brought no answer, for example because of a delay. That is why
    // callers check the optional before they look at the task.
    return answer;
}

std::optional<CloudTask<CloudUser>> SignUp(CloudBackend& b, const std::string& email,
                                           const std::string& password) {
    return Answer<CloudUser>(b, [&](auto done) { b.CreateUserWithEmailAndPassword(email, password, done); });
}

std::optional<CloudTask<CloudUser>> SignIn(CloudBackend& b, const std::string& email,
                                           const std::string& password) {
    return Answer<CloudUser>(b, [&](auto done) { b.SignInWithEmailAndPassword(email, password, done); });
}

std::optional<CloudTask<std::string>> Token(CloudBackend& b, bool force) {
    return Answer<std::string>(b, [&](auto done) { b.GetIdToken(force, done); });
}

TEST_F(CloudBackendTest, AccountsPersistWithOnlyASaltedHashOfThePassword) {
    std::string userId;
    {
        // Leaving this scope destroys the backend, so what is found afterwards comes from the file
        // and not from memory.
        auto backend = Open();
        auto created = SignUp(*backend, "a1@b2.com", "secret-pass-123");
        ASSERT_TRUE(created && created->IsCompleted()) << (created ? created->Error : "no answer");
        userId = created->Value.UserId;
        EXPECT_EQ(userId.size(), 28u);
        EXPECT_EQ(created->Value.ProviderIds, std::vector<std::string>{"password"});
        ASSERT_TRUE(backend->CurrentUser());
        EXPECT_EQ(backend->CurrentUser()->UserId, userId);

        // The address is already taken, so a different password makes no second account and does
        // not change the first.
        auto again = SignUp(*backend, "a1@b2.com", "another-pass");
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->IsFaulted());
    }
    const std::string file = FileText(CloudBackend::kAccountsFileName);
    EXPECT_EQ(file.find("secret-pass-123"), std::string::npos);
    // The stored text names the method and its round count, here the 1000 set in Open, so a later
    // sign-in can repeat the same calculation.
    EXPECT_NE(file.find("pbkdf2-sha1$1000$"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat((folder.Path() / CloudBackend::kAccountsFileName).c_str(), &info), 0);
    // Readable and writable for the owner alone, since the file holds password hashes and the
    // signing key.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    auto reopened = Open();
    // The account survives the restart but the session does not; the player has to sign in again.
    EXPECT_FALSE(reopened->CurrentUser());
    auto wrong = SignIn(*reopened, "a1@b2.com", "secret-pass-124");
    ASSERT_TRUE(wrong);
    EXPECT_TRUE(wrong->IsFaulted());
    auto unknown = SignIn(*reopened, "nobody@b2.com", "secret-pass-123");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->Error, wrong->Error); // the answer does not tell which part was wrong
    auto right = SignIn(*reopened, "a1@b2.com", "secret-pass-123");
    ASSERT_TRUE(right && right->IsCompleted());
    EXPECT_EQ(right->Value.UserId, userId);
}

// On a full disk an account change that can't be kept is a fault, not a success that a restart undoes,
// and the temporary file (it holds the signing key) does not stay behind.
TEST_F(CloudBackendTest, AccountChangesThatCannotBeWrittenFaultAndLeaveNoTemporary) {
    {
        auto backend = Open();
        ASSERT_TRUE(SignUp(*backend, "a1@b2.com", "secret-pass-123")->IsCompleted());
    }
    const std::string before = FileText(CloudBackend::kAccountsFileName);
    // Half the present size is too small for the whole file to be written again, while reading it
    // still works. The function answers with the number of the first step that went wrong, or 0.
    const int child = testing_support::RunWithFileSizeLimit(before.size() / 2, [&] {
        auto backend = Open();
        auto created = SignUp(*backend, "new@b2.com", "secret-pass-123");
        // A failed sign-up must not leave the new user signed in either, or memory and file would
        // disagree.
        if (!created || !created->IsFaulted() || backend->CurrentUser())
            return 1;
        // Signing in to a stored account needs no new account data on disk, so it has to work even
        // now.
        if (!SignIn(*backend, "a1@b2.com", "secret-pass-123")->IsCompleted())
            return 2;
        auto link = Answer<CloudUser>(*backend, [&](auto d) {
            backend->LinkWithCredential(CloudCredential::Provider("facebook.com", "fb-1"), d);
        });
        auto unlink = Answer<CloudUser>(*backend, [&](auto d) { backend->Unlink("password", d); });
        if (!link->IsFaulted() || !unlink->IsFaulted())
            return 3;
        if (backend->CurrentUser()->ProviderIds != std::vector<std::string>{"password"})
            return 4; // the signed-in user shows what the file holds
        // One log line for each change that could not be kept: the sign-up, the link and the
        // unlink.
        return log.size() == 3u ? 0 : 5;
    });
    EXPECT_EQ(child, 0);
    // The old file must be unchanged to the last byte, not cut short by the failed writes.
    EXPECT_EQ(FileText(CloudBackend::kAccountsFileName), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
        << "only the account file";
    const auto reopened = Open();
    // The refused account must not turn up after a restart.
    EXPECT_TRUE(SignIn(*reopened, "new@b2.com", "secret-pass-123")->IsFaulted());
}

TEST_F(CloudBackendTest, PollDoesNotWaitForPasswordHashing) {
    CloudBackend::Options slow;
    // Enough rounds that the hash is still running when the first poll comes right after the call.
    slow.PasswordHashIterations = 300'000;
    CloudBackend backend(
        folder.Path(), [this] { return nowMs; }, slow);
    std::optional<CloudTask<CloudUser>> answer;
    backend.CreateUserWithEmailAndPassword("a@b.com", "secret-pass",
                                           [&](auto task) { answer = std::move(task); });
    backend.Poll(); // due, but its hash takes far longer than this
    EXPECT_FALSE(answer);
    // Waiting only finishes the hash; the answer itself is still handed over by the next poll.
    backend.WaitForWork();
    backend.Poll();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->IsCompleted());
}

// The account file is outside data: a round count far beyond the game's own would keep sign-in from
// ever answering, and one far below it would be no protection.
TEST_F(CloudBackendTest, StoredHashRoundsOutsideASaneRangeAreRefused) {
    {
        auto backend = Open();
        ASSERT_TRUE(SignUp(*backend, "a@b.com", "secret-pass")->IsCompleted());
    }
    const std::string file = FileText(CloudBackend::kAccountsFileName);
    const auto rounds = file.find("pbkdf2-sha1$1000$");
    ASSERT_NE(rounds, std::string::npos);
    // 999 lies just below the 1000 rounds that the other tests sign in with, and zero and a
    // negative count are covered as well. The largest int would keep a sign-in busy for a very
    // long time if it were tried.
    for (const char* count : {"2147483647", "1000001", "999", "0", "-5"}) {
        std::string edited = file;
        // The 17 characters are the whole text searched for above, including both dollar signs.
        // Starting from the untouched file in each pass keeps the position valid, since the counts
        // differ in length.
        edited.replace(rounds, 17, std::string("pbkdf2-sha1$") + count + "$");
        // The stream is a temporary, so it is closed and written out at the end of this statement,
        // before the backend opens the file.
        std::ofstream(folder.Path() / CloudBackend::kAccountsFileName, std::ios::trunc) << edited;
        auto backend = Open();
        auto answer = SignIn(*backend, "a@b.com", "secret-pass");
        ASSERT_TRUE(answer) << count;
        EXPECT_TRUE(answer->IsFaulted()) << count;
    }
}

// A hash that would run for minutes does not hold up quitting: the backend stops it when it goes.
TEST_F(CloudBackendTest, QuittingDoesNotWaitForARunningHash) {
    CloudBackend::Options endless;
    endless.PasswordHashIterations = std::numeric_limits<int>::max();
    auto backend = std::make_unique<CloudBackend>(
        folder.Path(), [this] { return nowMs; }, endless);
    bool answered = false;
    backend->CreateUserWithEmailAndPassword("a@b.com", "secret-pass", [&](auto) { answered = true; });
    backend->Poll();
    backend.reset(); // without the stop this would wait for the whole hash
    // A request cut off by the end of the backend is dropped without calling its completion.
    EXPECT_FALSE(answered);
}

TEST_F(CloudBackendTest, RefusesMalformedSignUps) {
    auto backend = Open();
    // One fault in each case: no at sign, a domain without a dot, and a password of five
    // characters.
    for (auto [email, password] : {std::pair{"no-at-sign.com", "secret-pass"},
                                   std::pair{"a@b", "secret-pass"}, std::pair{"a@b.com", "12345"}}) {
        auto answer = SignUp(*backend, email, password);
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->IsFaulted()) << email;
    }
    EXPECT_FALSE(backend->CurrentUser());
}

TEST_F(CloudBackendTest, AnswersComeFromPollAfterTheirDelayInCallOrder) {
    auto backend = Open();
    // The delay is fixed when a request is made. Both requests below wait 250 milliseconds
    // although the delay is set back to 0 after them.
    backend->SetDelay(Op::DependencyCheck, 250);
    std::vector<std::string> order;
    backend->CheckAndFixDependencies([&](auto task) {
        order.push_back("first " + std::string(ToString(task.Value)));
        // An answer asked for from a completion waits for the next poll.
        backend->CheckAndFixDependencies([&](auto) { order.push_back("nested"); });
    });
    backend->CheckAndFixDependencies([&](auto) { order.push_back("second"); });
    backend->SetDelay(Op::DependencyCheck, 0);

    // One millisecond short of the delay nothing may arrive; at exactly 250 both answers are due.
    nowMs += 249;
    backend->Poll();
    EXPECT_TRUE(order.empty());
    nowMs += 1;
    backend->Poll();
    // The nested request has no delay and is due at once, yet it is missing here. A poll delivers
    // what was waiting when it began, so a completion that keeps asking can't hold it up forever.
    EXPECT_EQ(order, (std::vector<std::string>{"first Available", "second"}));
    backend->Poll();
    EXPECT_EQ(order.back(), "nested");
    EXPECT_FALSE(backend->HasPendingAnswers());
}

TEST_F(CloudBackendTest, ScriptedAnswers) {
    auto backend = Open();
    backend->SetDependencyStatus(platform::DependencyStatus::UnavailableUpdaterequired);
    auto status =
        Answer<platform::DependencyStatus>(*backend, [&](auto d) { backend->CheckAndFixDependencies(d); });
    ASSERT_TRUE(status && status->IsCompleted());
    EXPECT_EQ(status->Value, platform::DependencyStatus::UnavailableUpdaterequired);

    // Scripts are queued for one operation and used up in order: the first sign-up is cancelled,
    // the second faults and the third gets the real answer.
    backend->ScriptNextAnswer(Op::CreateUser, CloudBackend::ScriptedAnswer::Canceled());
    backend->ScriptNextAnswer(Op::CreateUser, CloudBackend::ScriptedAnswer::Faulted("network error"));
    EXPECT_TRUE(SignUp(*backend, "a@b.com", "secret-pass")->IsCanceled());
    auto faulted = SignUp(*backend, "a@b.com", "secret-pass");
    EXPECT_TRUE(faulted->IsFaulted());
    EXPECT_EQ(faulted->Error, "network error");
    // Scripted failures must not create the account on the side, or the third sign-up would find
    // the address taken.
    EXPECT_FALSE(backend->CurrentUser());
    EXPECT_TRUE(SignUp(*backend, "a@b.com", "secret-pass")->IsCompleted());
    // Calls answered by a script count as well as real ones.
    EXPECT_EQ(backend->CallCount(Op::CreateUser), 3);

    // A scripted token is passed on as it is, in an answer that counts as completed.
    backend->ScriptNextAnswer(Op::GetToken, CloudBackend::ScriptedAnswer::Token(""));
    auto empty = Token(*backend, true);
    ASSERT_TRUE(empty && empty->IsCompleted());
    EXPECT_EQ(empty->Value, "");
}

TEST_F(CloudBackendTest, TokensAreSignedExpireAndRefresh) {
    auto backend = Open();
    EXPECT_TRUE(Token(*backend, true)->IsFaulted()); // nobody signed in
    const auto user = SignUp(*backend, "a@b.com", "secret-pass")->Value;

    const std::string first = Token(*backend, true)->Value;
    auto claims = backend->VerifyIdToken(first);
    ASSERT_TRUE(claims) << claims.Error();
    EXPECT_EQ(claims->UserId, user.UserId);
    // A token lasts one hour from its issue.
    EXPECT_EQ(claims->ExpiresAtSeconds - claims->IssuedAtSeconds, 3600);

    EXPECT_EQ(Token(*backend, false)->Value, first); // still fresh: the held one
    // The clock has not moved since the first token, so two tokens issued at the same moment must
    // still differ.
    const std::string forced = Token(*backend, true)->Value;
    EXPECT_NE(forced, first);

    std::string tampered = forced;
    // Flips one bit in the second character after the first dot, which is enough to break the
    // signature.
    tampered[tampered.find('.') + 2] ^= 1;
    EXPECT_FALSE(backend->VerifyIdToken(tampered));
    EXPECT_FALSE(backend->VerifyIdToken("not-a-token"));

    // Another install's key does not verify this install's tokens.
    TempFolder other;
    // A backend on another folder makes a signing key of its own, and that key decides whether a
    // token is accepted.
    CloudBackend stranger(other.Path(), [this] { return nowMs; });
    EXPECT_FALSE(stranger.VerifyIdToken(forced));

    // After 3300 of the 3600 seconds the token still verifies, but GetIdToken replaces it even
    // without force, so a caller does not receive one that is about to run out.
    nowMs += (3600 - 300) * 1000LL; // five minutes left: no longer handed out
    EXPECT_TRUE(backend->VerifyIdToken(forced));
    const std::string renewed = Token(*backend, false)->Value;
    EXPECT_NE(renewed, forced);
    // The renewed token was issued at the present time, so this lands exactly on its expiry. That
    // moment already counts as expired.
    nowMs += 3600 * 1000LL;
    EXPECT_FALSE(backend->VerifyIdToken(renewed));

    backend->SignOut();
    EXPECT_TRUE(Token(*backend, false)->IsFaulted());
}

TEST_F(CloudBackendTest, LinksAndUnlinksProviders) {
    auto backend = Open();
    // Both helpers act on whichever user is signed in at the time, so the same call can succeed or
    // fault depending on the sign-ups before it.
    auto link = [&](CloudCredential c) {
        return Answer<CloudUser>(*backend, [&](auto d) { backend->LinkWithCredential(c, d); });
    };
    auto unlink = [&](std::string p) {
        return Answer<CloudUser>(*backend, [&](auto d) { backend->Unlink(p, d); });
    };

    EXPECT_TRUE(link(CloudCredential::Provider("google.com", "g-1"))->IsFaulted()); // nobody signed in
    SignUp(*backend, "first@b.com", "secret-pass");
    auto linked = link(CloudCredential::Provider("google.com", "g-1"));
    ASSERT_TRUE(linked && linked->IsCompleted()) << linked->Error;
    EXPECT_EQ(linked->Value.ProviderIds, (std::vector<std::string>{"password", "google.com"}));
    EXPECT_TRUE(link(CloudCredential::Provider("google.com", "g-2"))->IsFaulted()); // already linked

    // Signing up also switches the current user, so the links below belong to the second account.
    SignUp(*backend, "second@b.com", "secret-pass");
    EXPECT_TRUE(link(CloudCredential::Provider("google.com", "g-1"))->IsFaulted()); // another account's
    // This provider was never linked to the account, so there is nothing to remove.
    EXPECT_TRUE(unlink("facebook.com")->IsFaulted());
    auto unlinked = unlink("password");
    ASSERT_TRUE(unlinked && unlinked->IsCompleted());
    // The last provider may be removed. The account stays and its user remains signed in, which
    // the link further down relies on.
    EXPECT_TRUE(unlinked->Value.ProviderIds.empty());
    EXPECT_TRUE(SignIn(*backend, "second@b.com", "secret-pass")->IsFaulted());

    // Linking an address and password gives the account a password again, and the new one counts
    // from then on.
    auto relinked = link(CloudCredential::EmailPassword("second@b.com", "new-secret"));
    ASSERT_TRUE(relinked && relinked->IsCompleted()) << relinked->Error;
    EXPECT_TRUE(SignIn(*backend, "second@b.com", "new-secret")->IsCompleted());
}

TEST_F(CloudBackendTest, AnalyticsLinesOnlyWhileCollecting) {
    auto backend = Open();
    // Sent before collecting is switched on; it is dropped for good and not held back until later.
    backend->LogEvent("dropped");
    backend->SetAnalyticsCollectionEnabled(true);
    backend->SetAnalyticsUserId("uid-1");
    backend->LogEvent("power_up_use",
                      {{"minigame_type", std::string("calvix")}, {"count", std::int64_t{2}}, {"value", 0.5}});
    std::vector<platform::Json> lines;
    std::istringstream text(FileText(CloudBackend::kAnalyticsFileName));
    // The file holds one JSON object per line, so each line is parsed by itself.
    for (std::string line; std::getline(text, line);)
        lines.push_back(platform::Json::parse(line));
    // Setting the user id writes a line of its own, and the event makes the second. The event
    // before collecting left none.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["type"], "user_id");
    EXPECT_EQ(lines[1]["name"], "power_up_use");
    EXPECT_EQ(lines[1]["user_id"], "uid-1");
    // Text, whole numbers and fractions keep their types in the file instead of all being written
    // as text.
    EXPECT_EQ(lines[1]["params"],
              (platform::Json{{"minigame_type", "calvix"}, {"count", 2}, {"value", 0.5}}));
    EXPECT_EQ(lines[1]["time_ms"], nowMs);
}

TEST_F(CloudBackendTest, BreadcrumbsKeepTheNewest) {
    auto backend = Open();
    for (const char* crumb : {"a", "b", "c", "d"})
        backend->CrashLog(crumb);
    // With room for three, the fourth entry pushes out the oldest, and the rest stay in the order
    // they came.
    EXPECT_EQ(backend->Breadcrumbs(), (std::vector<std::string>{"b", "c", "d"}));
}

TEST_F(CloudBackendTest, UnreadableAccountFileIsKeptAside) {
    { std::ofstream(folder.Path() / CloudBackend::kAccountsFileName) << "{ half a file"; }
    auto backend = Open();
    // Exactly one message reports the damaged file; opening still succeeds.
    ASSERT_EQ(log.size(), 1u);
    bool keptAside = false;
    // The end of the new name is not fixed, so the folder is searched by the beginning of the
    // name.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().starts_with("cloud_backend.json.unreadable-")) {
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            // The damaged text must be kept exactly as it was, so that it can still be looked at.
            keptAside = text == "{ half a file";
        }
    }
    EXPECT_TRUE(keptAside);
    // The backend starts over with no accounts and can write a new file under the usual name.
    EXPECT_TRUE(SignUp(*backend, "a@b.com", "secret-pass")->IsCompleted());
}

} // namespace
