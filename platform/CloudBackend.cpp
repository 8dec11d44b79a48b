/*
 * Keeps accounts, sign-in tokens, analytics lines and crash breadcrumbs on the device. An account
 * call takes any scripted answer, starts a password hash on another thread if it needs one, and
 * queues a delivery in _pending. Poll runs the deliveries that are due and whose hash is finished;
 * these check and change _accounts, save the file, update _currentUser and then call back. Hash
 * threads receive only copies and the shared stop flag, so account state stays with the calling
 * thread. Tokens are signed with a key stored beside the accounts.
 */
#include "platform/CloudBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/Console.h"
#include "platform/Crypto.h"
#include "platform/JsonRecord.h"

namespace platform {

namespace {

// GetIdToken replaces a held token with this many seconds or fewer left, so a token lifetime of
// 300 or less would mint a new one on every call.
constexpr std::int64_t kTokenRefreshMarginSeconds = 300;
constexpr std::size_t kSaltSize = 16;
// Twenty bytes is exactly one SHA-1 output, so PBKDF2 computes a single block; written as hex it
// takes 40 characters.
constexpr std::size_t kHashSize = 20;
constexpr std::size_t kUserIdLength = 28;
constexpr std::string_view kHashScheme = "pbkdf2-sha1";

// Used both for an unknown address and for a wrong password, so the answer does not tell which of
// the two it was.
constexpr const char* kBadCredentials = "The email address or password is incorrect.";
constexpr const char* kNoUser = "No user is signed in.";

// Makes base64 fit a token: '+' and '/' are swapped for '-' and '_', and the padding is dropped.
// The bytes FB FF encode to "+/8=" and come out as "-_8".
std::string Base64Url(ByteSpan bytes) {
    std::string text = Base64Encode(bytes);
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

// Undoes Base64Url. The standard characters and '=' are refused, and the padding is rebuilt from
// the length: "-_8" becomes "+/8", then "+/8=" to reach a multiple of four.
Result<Bytes> FromBase64Url(std::string_view text) {
    std::string standard(text);
    for (char& c : standard) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
        else if (c == '+' || c == '/' || c == '=')
            return Result<Bytes>::Fail("not base64url");
    }
    while (standard.size() % 4 != 0)
        standard.push_back('=');
    return Base64Decode(standard);
}

bool LooksLikeEmail(std::string_view email) {
    const auto at = email.find('@');
    if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    const auto domain = email.substr(at + 1);
    const auto dot = domain.find('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size() &&
           email.find_first_of(" \t\r\n") == std::string_view::npos;
}

// Stopped (empty) when the backend goes away, so that quitting never waits for a hash.
std::string HashPassword(const std::string& password, const Bytes& salt, int iterations,
                         const std::shared_ptr<std::atomic<bool>>& stop) {
    return ToHex(Pbkdf2HmacSha1(BytesOf(password), salt, iterations, kHashSize, stop.get()));
}

// Stored counts outside this range are refused: a file naming two billion rounds would keep sign-in
// from ever answering. The default count lies well inside it.
constexpr int kMinStoredHashIterations = 1000;
constexpr int kMaxStoredHashIterations = 1'000'000;

// "pbkdf2-sha1$<iterations>$<salt hex>$<hash hex>"
struct StoredHash {
    int Iterations = 0;
    Bytes Salt;
    std::string HashHex;
};

// Returns nothing for text that is not in the stored form. That includes the empty text of an
// account with no password, which is how password sign-in to such an account is refused.
std::optional<StoredHash> ParseStoredHash(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the end so that the last part, which no '$' follows, is pushed too.
    // "pbkdf2-sha1$1000$ab$cd" gives four parts; an empty text gives one.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '$') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (parts.size() != 4 || parts[0] != kHashScheme)
        return std::nullopt;
    StoredHash parsed;
    // std::stoi throws when there is no number or it does not fit an int; both count as an
    // unusable record.
    try {
        parsed.Iterations = std::stoi(std::string(parts[1]));
    } catch (...) {
        return std::nullopt;
    }
    auto salt = FromHex(parts[2]);
    // Both limits are themselves accepted. Checking here, before any hash starts, bounds how long
    // a sign-in can take.
    if (!salt || parsed.Iterations < kMinStoredHashIterations || parsed.Iterations > kMaxStoredHashIterations)
        return std::nullopt;
    parsed.Salt = std::move(salt.Value());
    parsed.HashHex = std::string(parts[3]);
    return parsed;
}

std::string StoredHashText(int iterations, const Bytes& salt, const std::string& hashHex) {
    return std::string(kHashScheme) + "$" + std::to_string(iterations) + "$" + ToHex(salt) + "$" + hashHex;
}

template <class T> CloudTask<T> Faulted(std::string message) {
    CloudTask<T> task;
    task.Status = CloudTaskStatus::Faulted;
    task.Error = std::move(message);
    return task;
}

// Copies only status and error; the value stays default-built. Callers use it only for scripted
// answers whose status is not Completed.
template <class T> CloudTask<T> FromScript(const CloudBackend::ScriptedAnswer& answer) {
    CloudTask<T> task;
    task.Status = answer.Status;
    task.Error = answer.Error;
    return task;
}

template <class T> CloudTask<T> Completed(T value) {
    CloudTask<T> task;
    task.Value = std::move(value);
    return task;
}

} // namespace

std::string_view ToString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only for a value outside the enumerators, for example one cast from an integer.
    return "UnavailableOther";
}

CloudCredential CloudCredential::EmailPassword(std::string email, std::string password) {
    // The fields are filled by position: provider id, email, password, provider user id.
    // Reordering the struct's members would silently mix them up.
    return {std::string(kPasswordProviderId), std::move(email), std::move(password), {}};
}

CloudCredential CloudCredential::Provider(std::string providerId, std::string providerUserId) {
    return {std::move(providerId), {}, {}, std::move(providerUserId)};
}

CloudBackend::CloudBackend(std::filesystem::path dataFolder, Clock clock, Options options, LogSink log)
    : _files(std::move(dataFolder)), _clock(std::move(clock)), _options(options), _log(std::move(log)) {
    if (!_log) {
        _log = [](std::string_view message) { engine::Console::LogWarning(message); };
    }
    // Must come last: loading can log, read the clock and save, so the files, the clock and the
    // fallback log have to be in place.
    Load();
}

CloudBackend::~CloudBackend() {
    // The pending answers' futures wait for their hashes when destroyed; stopped, those end at once.
    _stopHashing->store(true);
    // Answers still queued are dropped, not delivered: their callbacks never run.
    _pending.clear();
}

// --- Answers ------------------------------------------------------------------------------------------

void CloudBackend::Enqueue(Operation operation, std::function<void(std::string)> deliver,
                           std::future<std::string> hash) {
    const auto delay = _delays.contains(operation) ? _delays.at(operation) : 0;
    // The due time is fixed when the call is made, and a negative delay counts as zero. Even with
    // no delay the answer waits for a Poll.
    _pending.push_back({NowMs() + std::max<std::int64_t>(delay, 0), std::move(hash), std::move(deliver)});
}

void CloudBackend::Poll() {
    if (_pending.empty())
        return;
    const auto now = NowMs();
    // An answer is ready when its time has come and it has no hash or a finished one. Waiting zero
    // seconds only asks for the state, so Poll does not block on a running hash.
    auto ready = [now](const PendingAnswer& answer) {
        return answer.DueMs <= now &&
               (!answer.Hash.valid() ||
                answer.Hash.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    };
    // Only answers queued before this poll; answers queued by completions wait for the next one.
    std::vector<PendingAnswer> due;
    // Due answers are moved out before any of them runs, because a completion may call Enqueue and
    // so reallocate _pending under the loop.
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (ready(*it)) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    // Stable, so answers with the same due time keep the order of their calls. An answer still
    // hashing is left behind, however, and later ones can overtake it: a GetIdToken made right
    // after a sign-in may be answered first.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.DueMs < b.DueMs; });
    for (auto& answer : due) {
        // get() may be called only once per future. Answers without a hash receive an empty
        // string, which their deliveries ignore.
        std::string hash = answer.Hash.valid() ? answer.Hash.get() : std::string();
        answer.Deliver(std::move(hash));
    }
}

void CloudBackend::WaitForWork() const {
    // Blocks until the running hashes finish but delivers nothing and does not wait out delays; a
    // Poll must follow.
    for (const auto& answer : _pending) {
        if (answer.Hash.valid())
            answer.Hash.wait();
    }
}

std::optional<CloudBackend::ScriptedAnswer> CloudBackend::TakeScripted(Operation operation) {
    // Counts every call, scripted or not. The script is taken at the call and not at delivery, so
    // scripted answers match calls in call order. One with status Completed is used up too, but
    // the normal work still runs.
    ++_callCounts[operation];
    auto found = _scripted.find(operation);
    if (found == _scripted.end() || found->second.empty())
        return std::nullopt;
    ScriptedAnswer answer = std::move(found->second.front());
    found->second.pop_front();
    return answer;
}

void CloudBackend::ScriptNextAnswer(Operation operation, ScriptedAnswer answer) {
    _scripted[operation].push_back(std::move(answer));
}

int CloudBackend::CallCount(Operation operation) const {
    auto found = _callCounts.find(operation);
    return found == _callCounts.end() ? 0 : found->second;
}

// --- Start-up -----------------------------------------------------------------------------------------

void CloudBackend::CheckAndFixDependencies(std::function<void(CloudTask<DependencyStatus>)> done) {
    auto scripted = TakeScripted(Operation::DependencyCheck);
    Enqueue(Operation::DependencyCheck, [this, scripted, done = std::move(done)](std::string) {
        if (scripted && scripted->Status != CloudTaskStatus::Completed) {
            done(FromScript<DependencyStatus>(*scripted));
            return;
        }
        done(Completed(_dependencyStatus));
    });
}

// --- Accounts -----------------------------------------------------------------------------------------

void CloudBackend::CreateUserWithEmailAndPassword(std::string email, std::string password,
                                                  std::function<void(CloudTask<CloudUser>)> done) {
    auto scripted = TakeScripted(Operation::CreateUser);
    if (scripted && scripted->Status != CloudTaskStatus::Completed) {
        Enqueue(Operation::CreateUser,
                [scripted, done = std::move(done)](std::string) { done(FromScript<CloudUser>(*scripted)); });
        return;
    }
    // The address is judged first, so when both inputs are bad the answer names the address. The
    // length is counted in bytes. Faults are queued as well, so the callback never runs inside the
    // call.
    if (!LooksLikeEmail(email) || password.size() < 6) {
        const std::string error = !LooksLikeEmail(email) ? "The email address is badly formatted."
                                                         : "The password must be 6 characters long or more.";
        Enqueue(Operation::CreateUser,
                [error, done = std::move(done)](std::string) { done(Faulted<CloudUser>(error)); });
        return;
    }
    // A fresh salt makes equal passwords hash differently. The hash thread and the delivery each
    // get a copy of salt and count, because the stored record must name exactly the values the
    // hash was made with.
    Bytes salt = RandomBytes(kSaltSize);
    const int iterations = _options.PasswordHashIterations;
    auto hash = std::async(std::launch::async,
                           [password = std::move(password), salt, iterations, stop = _stopHashing] {
                               return HashPassword(password, salt, iterations, stop);
                           });
    Enqueue(
        Operation::CreateUser,
        [this, email = std::move(email), salt, iterations, done = std::move(done)](std::string hashHex) {
            // Checked at delivery because another account may have been added while this hash ran.
            // Of two overlapping calls for one address, the first delivered succeeds and the
            // second faults.
            if (FindByEmail(email) != nullptr) {
                done(Faulted<CloudUser>("The email address is already in use by another account."));
                return;
            }
            Account account;
            account.UserId = NewUserId();
            account.Email = email;
            account.PasswordHash = StoredHashText(iterations, salt, hashHex);
            account.ProviderIds = {std::string(kPasswordProviderId)};
            _accounts.push_back(std::move(account));
            // If the file cannot be written, the new account is removed again, so memory does not
            // hold an account that would vanish at the next start.
            if (Status saved = SaveAccounts(); !saved) {
                _accounts.pop_back();
                done(Faulted<CloudUser>(saved.Error()));
                return;
            }
            _currentUser = UserOf(_accounts.back());
            // The held token may belong to the previous user; dropping it makes GetIdToken mint
            // one for the new account.
            _heldToken.reset();
            done(Completed(*_currentUser));
        },
        std::move(hash));
}

void CloudBackend::SignInWithEmailAndPassword(std::string email, std::string password,
                                              std::function<void(CloudTask<CloudUser>)> done) {
    auto scripted = TakeScripted(Operation::SignIn);
    if (scripted && scripted->Status != CloudTaskStatus::Completed) {
        Enqueue(Operation::SignIn,
                [scripted, done = std::move(done)](std::string) { done(FromScript<CloudUser>(*scripted)); });
        return;
    }
    const Account* account = FindByEmail(email);
    std::optional<StoredHash> stored = account ? ParseStoredHash(account->PasswordHash) : std::nullopt;
    // An unknown address and an account without a usable password hash end alike, and no hash is
    // started.
    if (!stored) {
        Enqueue(Operation::SignIn,
                [done = std::move(done)](std::string) { done(Faulted<CloudUser>(kBadCredentials)); });
        return;
    }
    // Uses the salt and count stored with the account and not the current option, so changing
    // PasswordHashIterations leaves existing passwords working.
    auto hash = std::async(std::launch::async, [password = std::move(password), salt = stored->Salt,
                                                iterations = stored->Iterations, stop = _stopHashing] {
        return HashPassword(password, salt, iterations, stop);
    });
    Enqueue(
        Operation::SignIn,
        [this, email = std::move(email), done = std::move(done)](std::string hashHex) {
            // Looked up afresh: since the call, _accounts may have been reallocated, leaving the
            // earlier pointer dangling, or the password may have been unlinked or replaced.
            Account* now = FindByEmail(email);
            const auto stored = now ? ParseStoredHash(now->PasswordHash) : std::nullopt;
            if (!stored || !ConstantTimeEquals(stored->HashHex, hashHex)) {
                done(Faulted<CloudUser>(kBadCredentials));
                return;
            }
            // Signing in again as the current user keeps the held token; only a change of user
            // drops it.
            if (!_currentUser || _currentUser->UserId != now->UserId)
                _heldToken.reset();
            _currentUser = UserOf(*now);
            done(Completed(*_currentUser));
        },
        std::move(hash));
}

void CloudBackend::SignOut() {
    // Takes effect at once, without Poll. Link, unlink and token requests still queued then find
    // no user and fault, unless another sign-in is delivered before them.
    _currentUser.reset();
    _heldToken.reset();
}

void CloudBackend::LinkWithCredential(CloudCredential credential,
                                      std::function<void(CloudTask<CloudUser>)> done) {
    auto scripted = TakeScripted(Operation::Link);
    if (scripted && scripted->Status != CloudTaskStatus::Completed) {
        Enqueue(Operation::Link,
                [scripted, done = std::move(done)](std::string) { done(FromScript<CloudUser>(*scripted)); });
        return;
    }
    const bool isPassword = credential.ProviderId == kPasswordProviderId;
    std::future<std::string> hash;
    Bytes salt;
    const int iterations = _options.PasswordHashIterations;
    // An unusable address or password starts no hash and leaves the future invalid. The fault is
    // raised in the delivery, after the checks for a signed-in user and an existing link, so those
    // errors come first.
    if (isPassword && LooksLikeEmail(credential.Email) && credential.Password.size() >= 6) {
        salt = RandomBytes(kSaltSize);
        hash = std::async(std::launch::async,
                          [password = credential.Password, salt, iterations, stop = _stopHashing] {
                              return HashPassword(password, salt, iterations, stop);
                          });
        // The hash thread has its own copy, so the password is not kept in the queued delivery.
        credential.Password.clear();
    }
    // Noted before the future is moved into the queue; the delivery sees only a string and could
    // not otherwise tell that hashing was skipped.
    const bool hashing = hash.valid();
    Enqueue(
        Operation::Link,
        [this, credential = std::move(credential), isPassword, hashing, salt, iterations,
         done = std::move(done)](std::string hashHex) {
            // The link goes to whoever is signed in at delivery, which may differ from the user at
            // the time of the call.
            Account* account = _currentUser ? FindById(_currentUser->UserId) : nullptr;
            if (account == nullptr) {
                done(Faulted<CloudUser>(kNoUser));
                return;
            }
            auto& providers = account->ProviderIds;
            if (std::find(providers.begin(), providers.end(), credential.ProviderId) != providers.end()) {
                done(Faulted<CloudUser>("User has already been linked to the given provider."));
                return;
            }
            // A whole copy, because either branch changes several fields and a failed save must
            // undo them together.
            const Account before = *account;
            if (isPassword) {
                if (!hashing) {
                    done(Faulted<CloudUser>(
                        "The email address is badly formatted or the password is too short."));
                    return;
                }
                // The account's own address is allowed. Unlink keeps the email, so the user can
                // link a password to the same address again.
                if (const Account* owner = FindByEmail(credential.Email);
                    owner != nullptr && owner != account) {
                    done(Faulted<CloudUser>(
                        "This credential is already associated with a different user account."));
                    return;
                }
                account->Email = credential.Email;
                account->PasswordHash = StoredHashText(iterations, salt, hashHex);
                // The password provider goes to the front of the list; other providers are
                // appended in the order they are linked.
                providers.insert(providers.begin(), credential.ProviderId);
            } else {
                if (credential.ProviderId.empty() || credential.ProviderUserId.empty()) {
                    done(Faulted<CloudUser>("The supplied credential is malformed."));
                    return;
                }
                // One provider identity can belong to one account only. If another account already
                // holds the same user id for this provider, the link is refused before anything
                // changes.
                for (const Account& other : _accounts) {
                    auto id = other.ProviderUserIds.find(credential.ProviderId);
                    if (&other != account && id != other.ProviderUserIds.end() &&
                        id->second == credential.ProviderUserId) {
                        done(Faulted<CloudUser>(
                            "This credential is already associated with a different user account."));
                        return;
                    }
                }
                account->ProviderUserIds[credential.ProviderId] = credential.ProviderUserId;
                providers.push_back(credential.ProviderId);
            }
            // Nothing has resized _accounts since the lookup, so the pointer is still valid for
            // the undo.
            if (Status saved = SaveAccounts(); !saved) {
                *account = before;
                done(Faulted<CloudUser>(saved.Error()));
                return;
            }
            _currentUser = UserOf(*account);
            done(Completed(*_currentUser));
        },
        std::move(hash));
}

void CloudBackend::Unlink(std::string providerId, std::function<void(CloudTask<CloudUser>)> done) {
    auto scripted = TakeScripted(Operation::Unlink);
    Enqueue(Operation::Unlink,
            [this, scripted, providerId = std::move(providerId), done = std::move(done)](std::string) {
                if (scripted && scripted->Status != CloudTaskStatus::Completed) {
                    done(FromScript<CloudUser>(*scripted));
                    return;
                }
                Account* account = _currentUser ? FindById(_currentUser->UserId) : nullptr;
                if (account == nullptr) {
                    done(Faulted<CloudUser>(kNoUser));
                    return;
                }
                auto& providers = account->ProviderIds;
                auto found = std::find(providers.begin(), providers.end(), providerId);
                if (found == providers.end()) {
                    done(Faulted<CloudUser>("User was not linked to an account with the given provider."));
                    return;
                }
                const Account before = *account;
                providers.erase(found);
                // An empty hash does not parse, so password sign-in stops working. The email
                // stays, and with it the claim on that address. For other providers, erasing the
                // id lets a different account link that identity.
                if (providerId == kPasswordProviderId) {
                    account->PasswordHash.clear();
                } else {
                    account->ProviderUserIds.erase(providerId);
                }
                if (Status saved = SaveAccounts(); !saved) {
                    *account = before;
                    done(Faulted<CloudUser>(saved.Error()));
                    return;
                }
                // _currentUser is a copy, so it has to be rebuilt to show the shorter provider
                // list.
                _currentUser = UserOf(*account);
                done(Completed(*_currentUser));
            });
}

void CloudBackend::GetIdToken(bool forceRefresh, std::function<void(CloudTask<std::string>)> done) {
    auto scripted = TakeScripted(Operation::GetToken);
    Enqueue(Operation::GetToken, [this, scripted, forceRefresh, done = std::move(done)](std::string) {
        if (scripted && scripted->Status != CloudTaskStatus::Completed) {
            done(FromScript<std::string>(*scripted));
            return;
        }
        const Account* account = _currentUser ? FindById(_currentUser->UserId) : nullptr;
        if (account == nullptr) {
            done(Faulted<std::string>(kNoUser));
            return;
        }
        // Checked after the user, so a scripted token still needs someone signed in. It is handed
        // out as it is and not held, so the next call returns to the normal path.
        if (scripted && scripted->TokenValue) {
            done(Completed(*scripted->TokenValue));
            return;
        }
        const auto nowSeconds = NowMs() / 1000;
        // With an expiry at second 10000, a call at 9699 has 301 seconds left and reuses the
        // token; a call at 9700 has 300 left and mints a new one.
        if (forceRefresh || !_heldToken ||
            _heldToken->ExpiresAtSeconds - nowSeconds <= kTokenRefreshMarginSeconds) {
            // The expiry is based on the time read before MintToken reads the clock again, so with
            // a forward-running clock the held expiry is never later than the one inside the
            // token.
            _heldToken = HeldToken{MintToken(*account), nowSeconds + _options.TokenLifetimeSeconds};
        }
        done(Completed(_heldToken->Token));
    });
}

std::string CloudBackend::MintToken(const Account& account) {
    const auto nowSeconds = NowMs() / 1000;
    const std::string header = Base64Url(BytesOf(R"({"alg":"HS256","typ":"JWT"})"));
    // Eight random bytes, 16 hex characters, go in as "jti", so two tokens minted for one user in
    // the same second still differ.
    Json claims = {{"sub", account.UserId},
                   {"email", account.Email},
                   {"iat", nowSeconds},
                   {"exp", nowSeconds + _options.TokenLifetimeSeconds},
                   {"jti", ToHex(RandomBytes(8))}};
    const std::string payload = Base64Url(BytesOf(DumpJson(claims)));
    // The signature covers the encoded header and payload with the dot between them. VerifyIdToken
    // signs the same text again, so both sides must build it alike.
    const std::string signingInput = header + "." + payload;
    return signingInput + "." + Sign(signingInput);
}

std::string CloudBackend::Sign(std::string_view signingInput) const {
    // The buffer fits any OpenSSL digest. SHA-256 fills 32 bytes and reports that in length;
    // encoded without padding they make 43 characters.
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), _signingKey.data(), static_cast<int>(_signingKey.size()),
         reinterpret_cast<const unsigned char*>(signingInput.data()), signingInput.size(), mac, &length);
    return Base64Url(ByteSpan(mac, length));
}

Result<IdTokenClaims> CloudBackend::VerifyIdToken(std::string_view token) const {
    using R = Result<IdTokenClaims>;
    const auto firstDot = token.find('.');
    const auto lastDot = token.rfind('.');
    // The first and last dots must be two different ones, so text with no dot or just one is
    // refused.
    if (firstDot == std::string_view::npos || firstDot == lastDot)
        return R::Fail("not a token");
    const auto signingInput = token.substr(0, lastDot);
    // Verified before the payload is decoded, so the JSON parser sees only text signed with this
    // key. The header's contents are not consulted: the check is HMAC-SHA256 whatever algorithm it
    // names.
    if (!ConstantTimeEquals(Sign(signingInput), token.substr(lastDot + 1)))
        return R::Fail("bad signature");
    auto payload = FromBase64Url(token.substr(firstDot + 1, lastDot - firstDot - 1));
    if (!payload)
        return R::Fail("bad payload");
    auto claims = ParseJson(TextOf(payload.Value()));
    if (!claims || !claims->is_object())
        return R::Fail("bad payload");
    IdTokenClaims read;
    // A missing claim or one of the wrong type makes the JSON library throw; the caller gets a
    // failed result instead of an exception.
    try {
        read.UserId = claims->at("sub").get<std::string>();
        read.Email = claims->at("email").get<std::string>();
        read.IssuedAtSeconds = claims->at("iat").get<std::int64_t>();
        read.ExpiresAtSeconds = claims->at("exp").get<std::int64_t>();
    } catch (const std::exception&) {
        return R::Fail("bad claims");
    }
    // A token is already expired in the second it names: an expiry of 1000 fails at 1000 and
    // passes at 999. The refresh margin plays no part here.
    if (read.ExpiresAtSeconds <= NowMs() / 1000)
        return R::Fail("expired");
    return R::Ok(std::move(read));
}

// --- Analytics and crash reports ---------------------------------------------------------------------

void CloudBackend::SetAnalyticsUserId(std::string_view userId) {
    // While analytics is off the id is not remembered either, so later events carry the id from
    // the last call made while it was on.
    if (!_analyticsEnabled)
        return;
    _analyticsUserId = std::string(userId);
    OrderedJson line = {{"time_ms", NowMs()}, {"type", "user_id"}, {"user_id", _analyticsUserId}};
    AppendAnalyticsLine(DumpJson(line));
}

void CloudBackend::SetUserProperty(std::string_view name, std::string_view value) {
    if (!_analyticsEnabled)
        return;
    OrderedJson line = {{"time_ms", NowMs()}, {"type", "user_property"}, {"name", name}, {"value", value}};
    AppendAnalyticsLine(DumpJson(line));
}

void CloudBackend::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (!_analyticsEnabled)
        return;
    OrderedJson params = OrderedJson::object();
    for (const auto& parameter : parameters) {
        // visit passes on whichever type the parameter holds, so a number is not turned into text.
        // If a name occurs twice, the last value stays.
        std::visit([&](const auto& value) { params[parameter.Name] = value; }, parameter.Value);
    }
    OrderedJson line = {{"time_ms", NowMs()},
                        {"type", "event"},
                        {"name", name},
                        {"user_id", _analyticsUserId},
                        {"params", std::move(params)}};
    AppendAnalyticsLine(DumpJson(line));
}

void CloudBackend::AppendAnalyticsLine(const std::string& line) {
    // The logging calls return nothing, so a failed write shows up only in the log.
    if (Status appended = _files.AppendAllText(kAnalyticsFileName, line + "\n"); !appended) {
        Log("analytics event not written: " + appended.Error());
    }
}

void CloudBackend::CrashLog(std::string_view message) {
    // Needed before the loop: with a capacity of 0 its condition would hold for an empty queue
    // too, and pop_front on an empty queue is undefined.
    if (_options.BreadcrumbCapacity == 0)
        return;
    // Makes room before adding. With a capacity of 3 and three entries stored, the oldest goes and
    // the new one brings the count back to 3.
    while (_breadcrumbs.size() >= _options.BreadcrumbCapacity)
        _breadcrumbs.pop_front();
    _breadcrumbs.emplace_back(message);
}

// --- The account file ---------------------------------------------------------------------------------

void CloudBackend::Load() {
    auto path = _files.PathOf(kAccountsFileName);
    if (!path) {
        Log("cloud backend: " + path.Error());
        return;
    }
    // A missing file is treated as empty text, which is no error: the code goes on to create a key
    // and a first file without setting anything aside.
    auto text = _files.Exists(kAccountsFileName) ? _files.ReadAllText(kAccountsFileName)
                                                 : Result<std::string>::Ok({});
    bool readable = text.IsOk();
    if (readable && !text.Value().empty()) {
        auto parsed = ParseJson(text.Value());
        try {
            // Throwing here sends a wrong shape down the same path as a missing or mistyped field,
            // so one handler cleans up for all of them.
            if (!parsed || !parsed->is_object())
                throw std::runtime_error("not an object");
            auto key = FromHex(parsed->at("signingKey").get<std::string>());
            if (!key || key->size() != kAesKeySize)
                throw std::runtime_error("bad key");
            _signingKey = TextOf(key.Value());
            for (const auto& entry : parsed->at("accounts")) {
                Account account;
                account.UserId = entry.at("userId").get<std::string>();
                account.Email = entry.at("email").get<std::string>();
                account.PasswordHash = entry.at("passwordHash").get<std::string>();
                // The display name and provider ids further down may be absent and then default to
                // empty. The other fields are required, and one entry lacking any of them makes
                // the whole file count as unreadable.
                account.DisplayName = entry.value("displayName", std::string());
                account.ProviderIds = entry.at("providerIds").get<std::vector<std::string>>();
                account.ProviderUserIds =
                    entry.value("providerUserIds", std::map<std::string, std::string>());
                _accounts.push_back(std::move(account));
            }
            return;
        } catch (const std::exception&) {
            readable = false;
            // Entries read before the bad one are dropped as well: loading takes the whole file or
            // none of it.
            _accounts.clear();
            _signingKey.clear();
        }
    }
    if (!readable) {
        // The old file is renamed before SaveAccounts writes a new one under its name. The time in
        // milliseconds keeps files set aside at different moments apart, and the error_code form
        // of rename does not throw.
        const auto aside = path.Value().string() + ".unreadable-" + std::to_string(NowMs());
        std::error_code ec;
        std::filesystem::rename(path.Value(), aside, ec);
        Log("cloud backend: the account file could not be read; kept aside as " + aside);
    }
    // Tokens signed with an earlier key no longer verify after this.
    _signingKey = TextOf(RandomBytes(kAesKeySize));
    (void)SaveAccounts(); // logged; the next change tries again
}

// The account file is replaced whole (mode 0600, through a temporary that is removed when the write
// fails). A failure is logged and returned, so that the change it would have kept is undone and
// answered as a fault rather than lost at the next start.
Status CloudBackend::SaveAccounts() {
    Json accounts = Json::array();
    for (const Account& account : _accounts) {
        accounts.push_back({{"userId", account.UserId},
                            {"email", account.Email},
                            {"passwordHash", account.PasswordHash},
                            {"displayName", account.DisplayName},
                            {"providerIds", account.ProviderIds},
                            {"providerUserIds", account.ProviderUserIds}});
    }
    // The key is raw bytes, which need not be valid JSON text, so it is stored as hex; Load turns
    // it back and checks its size.
    Json file = {{"signingKey", ToHex(BytesOf(_signingKey))}, {"accounts", std::move(accounts)}};
    Status written = _files.WriteAllText(kAccountsFileName, DumpJson(file));
    if (!written) {
        Log("cloud backend: the account file could not be written: " + written.Error());
        // The caller gets a general message fit for a fault answer; the detailed cause goes only
        // to the log.
        return Status::Fail("The account could not be saved on this device.");
    }
    return written;
}

CloudBackend::Account* CloudBackend::FindByEmail(std::string_view email) {
    for (Account& account : _accounts) {
        if (!account.Email.empty() && account.Email == email)
            return &account;
    }
    return nullptr;
}

CloudBackend::Account* CloudBackend::FindById(std::string_view userId) {
    for (Account& account : _accounts) {
        if (account.UserId == userId)
            return &account;
    }
    return nullptr;
}

CloudUser CloudBackend::UserOf(const Account& account) const {
    // Copies the public fields and leaves out the password hash. Later changes to the account do
    // not reach this copy.
    return {account.UserId, account.DisplayName, account.Email, account.ProviderIds};
}

std::string CloudBackend::NewUserId() const {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    while (id.size() < kUserIdLength) {
        for (std::uint8_t byte : RandomBytes(kUserIdLength)) {
            // The alphabet has 62 characters and 248 is 4 × 62, so bytes from 248 up are skipped;
            // using them would make the first eight letters more likely. Byte 61 gives '9', 62
            // gives 'A' again. Skipped bytes can leave the id short, and the outer loop then draws
            // another batch.
            if (byte < 248 && id.size() < kUserIdLength)
                id.push_back(kAlphabet[byte % kAlphabet.size()]);
        }
    }
    return id;
}

void CloudBackend::Log(std::string_view message) const {
    if (_log)
        _log(message);
}

} // namespace platform
