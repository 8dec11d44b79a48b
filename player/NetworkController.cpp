/*
 * Watches the connection and wraps the traffic with the game server and the AI server, each
 * described by an Envelope. Init takes the controllers, fills both envelopes and listens for
 * reachability changes. PrepareRequest turns JSON into Base64, hashes and enciphers it, and Send
 * carries a request out. On the way back OpenAnswer deciphers the body; once its JSON is parsed
 * into a record, AcceptAnswer checks the hash with the salt from that record, and only then acts
 * on a lock or the server clock. Callbacks that may outlive the component check its LifeToken
 * first.
 */
#include "player/NetworkController.h"

#include <chrono>

#include "engine/Console.h"
#include "framework/audio/AudioController.h"
#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "platform/Crypto.h"
#include "platform/Reachability.h"
#include "player/Cipher.h"
#include "player/FirebaseController.h"
#include "player/HashStringHelper.h"
#include "player/ServerConfigController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Model::DTO::Common::BaseResponseDTO;
using Model::DTO::Common::EncryptedRequestDTO;
using Model::DTO::Common::EncryptedResponseDTO;
using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornLog::VornLogLevels;

namespace {

constexpr double kStatusCheckCycleSeconds = 60.0;

// Hex key material of the configuration; an unusable text gives no bytes, so nothing is enciphered
// with it.
platform::Bytes KeyBytes(const std::string& hex) {
    platform::Result<platform::Bytes> bytes = platform::FromHex(hex);
    return bytes ? std::move(bytes).Value() : platform::Bytes{};
}

// The length of the UTF-8 sequence starting at `i`, or 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(const platform::Bytes& b, std::size_t i) {
    // The lead byte gives the length and the first bits of the code; `min` is the smallest code
    // that needs that length. The bytes E2 82 AC start with 2, become 0x82 and then 0x20AC, so the
    // result is 3.
    const std::uint8_t c = b[i];
    std::size_t length = 0;
    std::uint32_t min = 0;
    std::uint32_t code = 0;
    if (c < 0x80) {
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        length = 2, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, code = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the buffer is refused before its missing bytes are read.
    if (i + length > b.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((b[i + k] & 0xC0) != 0x80) {
            return 0;
        }
        code = code << 6 | (b[i + k] & 0x3F);
    }
    // Well-formed bits can still spell a forbidden code: C0 80 gives 0, below the minimum 0x80 for
    // two bytes, and ED A0 80 gives the surrogate 0xD800. Both return 0.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < min || code > 0x10FFFF || surrogate ? 0 : length;
}

} // namespace

// --- Start-up ------------------------------------------------------------------------------------------

void NetworkController::Init() {
    // The handles come first, since the server configuration is read through one of them just
    // below.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _firebaseController = registry->FirebaseController;
        _configController = registry->ConfigController;
        _serverConfigController = registry->ServerConfigController;
        _audioController = registry->AudioController;
        _timeController = registry->TimeController;
    }
    InitializeServerConfig();
    InitializeNetworkConnectionStatusCheck();
}

void NetworkController::InitializeServerConfig() {
    const ServerConfigController* config = _serverConfigController.Get();
    if (config == nullptr) {
        engine::Console::LogWarning("NetworkController: no server configuration; every request fails.");
        return;
    }
    const GameServerConfig& game = config->GameServerConfig;
    _gameServer.BaseAddress = game.ProductionServerUrl;
    _gameServer.Key = KeyBytes(game.ProductionCipherKey);
    _gameServer.Iv = KeyBytes(game.ProductionCipherIV);
    _gameServer.HashSaltPassword = game.ProductionHashSaltPassword;
    const AIServerConfig& ai = config->AIServerConfig;
    _aiServer.BaseAddress = ai.ProductionServerUrl;
    _aiServer.Key = KeyBytes(ai.ProductionCipherKey);
    _aiServer.Iv = KeyBytes(ai.ProductionCipherIV);
    _aiServer.HashSaltPassword = ai.ProductionHashSaltPassword;
    // Only the AI envelope gets a fixed id here. With it set, HashIdFor no longer uses the
    // player's id.
    _aiServer.HashSaltId = ai.ProductionHashSaltId;
}

void NetworkController::InitializeNetworkConnectionStatusCheck() {
    // A second Init keeps the listener and the status already known.
    if (_isStatusCheckInitialized) {
        return;
    }
    _isStatusCheckInitialized = true;
    // The status is read before the listener is set, so that the first report is compared with the
    // real state.
    _currentStatus = IsNetworkConnectionAvailable();
    if (_reachability != nullptr) {
        _reachability->OnStatusChanged = [this, life = LifeToken()](bool isConnected) {
            // The token is tested first, because `_currentStatus` may only be read while the
            // component lives. Reports that repeat the known state are dropped: starting
            // connected, the reports true, false, false raise one event.
            if (life.expired() || isConnected == _currentStatus) {
                return;
            }
            _currentStatus = isConnected;
            VornActionExtension::SafeInvoke(OnNetworkConnectionStatusChanged, isConnected);
        };
    }
}

void NetworkController::OnDestroy() {
    // An instance that did not set the listener must not clear it, as the slot holds one listener
    // at a time.
    if (_isStatusCheckInitialized && _reachability != nullptr) {
        _reachability->OnStatusChanged = nullptr;
    }
}

bool NetworkController::IsNetworkConnectionAvailable() const {
    // Without a reachability service the answer is "not connected"; otherwise both of its checks
    // must agree that there is a network.
    return _reachability != nullptr && _reachability->IsInternetAvailable() &&
           _reachability->GetNetworkReachability() != platform::NetworkReachability::NotReachable;
}

void NetworkController::ArrangeAppropriateNetworkConnectionUI(bool isConnected) {
    // Losing the connection mutes the audio and shows the canvas; regaining it undoes both.
    if (AudioController* audio = _audioController.Get()) {
        audio->SetAudioMuteStatus(!isConnected);
    }
    if (engine::GameObject* canvas = NoInternetCanvas.Get()) {
        canvas->SetActive(!isConnected);
    }
}

void NetworkController::StartNetworkConnectionStatusCheckCycle() {
    // Stopping the old routine first keeps a single wait alive, and a restart counts the full 60
    // seconds again.
    StopNetworkConnectionStatusCheckCycle();
    _statusCheckRoutine = StartRoutine(NetworkConnectionStatusCheckCycle());
}

void NetworkController::StopNetworkConnectionStatusCheckCycle() {
    if (_statusCheckRoutine.IsRunning()) {
        StopRoutine(_statusCheckRoutine);
    }
    _statusCheckRoutine = {};
}

engine::Routine NetworkController::NetworkConnectionStatusCheckCycle() {
    // One pass, not a loop: unless it is stopped within this wait, the offline screen is shown
    // without asking for the status again.
    co_await engine::WaitForSecondsRealtime(kStatusCheckCycleSeconds);
    // Cleared before the screen changes, so that a stop or restart made from there does not try to
    // stop this routine, which is already ending.
    _statusCheckRoutine = {};
    ArrangeAppropriateNetworkConnectionUI(false);
}

// --- Sending -------------------------------------------------------------------------------------------

void NetworkController::Update() {
    // The list is swapped out before it runs. An action that adds to `_deferred` therefore does
    // not disturb the loop, and its addition waits for the next Update.
    std::vector<std::function<void()>> due;
    due.swap(_deferred);
    for (auto& action : due) {
        action();
    }
}

std::string NetworkController::HashStringHelperSalt() {
    return HashStringHelper::GetSalt();
}

void NetworkController::Send(platform::HttpRequest request,
                             std::function<void(const platform::HttpResponse*)> onAnswer) {
    // Without a client the null answer is handed to Defer instead of being given inside Send, so
    // the caller is not called back in the middle of its own call.
    if (_httpClient == nullptr) {
        Defer([onAnswer = std::move(onAnswer)] { onAnswer(nullptr); });
        return;
    }
    ++_pendingRequests;
    _httpClient->Send(std::move(request), [this, life = LifeToken(), onAnswer = std::move(onAnswer)](
                                              const platform::HttpResponse& response) {
        // Must stay ahead of every use of `this`: once the component is gone, the answer is
        // dropped and onAnswer is not called.
        if (life.expired()) {
            return;
        }
        // Lowered before onAnswer, so that the callback no longer counts its own request as
        // pending. The response it receives is only lent for the call, and is null when the server
        // gave none.
        --_pendingRequests;
        onAnswer(response.HasResponse() ? &response : nullptr);
    });
}

// --- Envelope ------------------------------------------------------------------------------------------

std::string NetworkController::DumpAscii(const platform::OrderedJson& value) {
    return value.dump(-1, ' ', true, platform::OrderedJson::error_handler_t::replace);
}

std::string NetworkController::PrepareGameServerRequestUri(std::string_view path) const {
    // The slash is added here, so the base address should not end with one, nor the path begin
    // with one.
    return _gameServer.BaseAddress + "/" + std::string(path);
}

std::string NetworkController::PrepareAIServerRequestUri(std::string_view path) const {
    return _aiServer.BaseAddress + "/" + std::string(path);
}

std::string NetworkController::EncodeTo64(std::string_view text) {
    return platform::Base64Encode(platform::BytesOf(text));
}

std::optional<std::string> NetworkController::DecodeFrom64(std::string_view base64) {
    platform::Result<platform::Bytes> bytes = platform::Base64Decode(base64);
    // Only bad Base64 gives no result; bad UTF-8 inside good Base64 is repaired below.
    if (!bytes) {
        return std::nullopt;
    }
    const platform::Bytes& b = bytes.Value();
    std::string text;
    text.reserve(b.size());
    for (std::size_t i = 0; i < b.size();) {
        const std::size_t length = Utf8SequenceLength(b, i);
        if (length == 0) {
            text.push_back('?');
            ++i;
        } else {
            text.append(reinterpret_cast<const char*>(b.data() + i), length);
            i += length;
        }
    }
    return text;
}

bool NetworkController::CheckGameServerResponseValid(const platform::HttpResponse* response) {
    // Nothing but status 200 with a body passes; a 204, or a 200 without a body, does not.
    return response != nullptr && response->HasResponse() && response->status == 200 &&
           !response->body.empty();
}

std::string NetworkController::HashIdFor(const Envelope& envelope) const {
    // The request and its answer are both hashed with this id, so it has to stay the same between
    // sending and checking. It is empty when there is neither a fixed id nor a user controller.
    if (envelope.HashSaltId) {
        return *envelope.HashSaltId;
    }
    const UserController* user = _userController.Get();
    return user != nullptr ? user->GetUserId() : std::string();
}

std::optional<platform::HttpRequest> NetworkController::PrepareRequest(const Envelope& envelope,
                                                                       platform::HttpMethod method,
                                                                       std::string_view path,
                                                                       std::string_view salt,
                                                                       const std::string& json) const {
    if (envelope.BaseAddress.empty()) {
        // Nothing can answer. Said once; the request fails as it would anyway (an unconfigured key
        // too, as the shipped configuration has it, without one more line per request).
        if (!envelope.NoServerReported) {
            // Written through a const envelope, so the field has to stay mutable.
            envelope.NoServerReported = true;
            engine::Console::LogWarning(std::string("NetworkController: no server is configured (") +
                                        envelope.ConfigSection +
                                        ".ProductionServerUrl is empty); every request to it fails.");
        }
        if (envelope.Key.size() != platform::kAesKeySize || envelope.Iv.size() != platform::kAesBlockSize) {
            return std::nullopt;
        }
    }
    platform::HttpRequest request;
    request.method = method;
    request.url = envelope.BaseAddress + "/" + std::string(path);
    const ConfigController* config = _configController.Get();
    // Without a configuration the connection gets 10 seconds and the whole request 15.
    request.connectTimeout = std::chrono::seconds(config != nullptr ? config->ConnectionTimeout() : 10);
    request.timeout = std::chrono::seconds(config != nullptr ? config->Timeout() : 15);
    request.headers.push_back({"Content-Type", "application/json; charset=UTF-8"});

    // The hash covers the Base64 text before it is enciphered, and the receiving side checks it
    // after deciphering; hashing the cipher text instead would break that match. Salt and id are
    // simply joined: "18" and "u7" give "18u7".
    const std::string base64 = EncodeTo64(json);
    request.headers.push_back(
        {"hash", HashStringHelper::GetSha1Hash(base64, std::string(salt) + HashIdFor(envelope),
                                               envelope.HashSaltPassword)});
    request.headers.push_back({"hash-algorithm", "sha1"});

    std::optional<std::string> cipher = Cipher::Encrypt(base64, envelope.Iv, envelope.Key);
    // No request is built when enciphering fails, so the plain text is never sent in its place.
    if (!cipher) {
        return std::nullopt;
    }
    EncryptedRequestDTO body;
    body.encryptedRequestJson = std::move(*cipher);
    request.body = platform::ToJson(body);

    const FirebaseController* firebase = _firebaseController.Get();
    // The cookie is added even without a token, with an empty value.
    request.cookies.emplace_back("__session", firebase != nullptr ? firebase->Token() : std::string());
    return request;
}

void NetworkController::LogAnswerFailure(const Envelope& envelope, std::string_view message) const {
    _logController.Log(VornLogLevels::Error,
                       std::string(envelope.ExceptionLogName) + " -> Exception: " + std::string(message));
}

NetworkController::OpenedAnswer NetworkController::OpenAnswer(const Envelope& envelope,
                                                              const platform::HttpResponse* response) const {
    OpenedAnswer opened;
    // The failure code tells how far the answer got. A 401 gives Unauthorized and any other
    // unusable response InvalidResponse; a body that cannot be parsed, deciphered or decoded gives
    // NotSent. The hash is not checked here, because its salt is inside the JSON that this method
    // unpacks.
    if (!CheckGameServerResponseValid(response)) {
        const bool unauthorized = response != nullptr && response->HasResponse() && response->status == 401;
        opened.failure = unauthorized ? ReturnCodes::Unauthorized : ReturnCodes::InvalidResponse;
        return opened;
    }
    platform::Result<EncryptedResponseDTO> body = platform::FromJson<EncryptedResponseDTO>(response->body);
    if (!body) {
        LogAnswerFailure(envelope, body.Error());
        opened.failure = ReturnCodes::NotSent;
        return opened;
    }
    std::optional<std::string> plain =
        Cipher::Decrypt(body->encryptedResponseJson, envelope.Iv, envelope.Key);
    if (!plain) {
        LogAnswerFailure(envelope, "the answer could not be deciphered");
        opened.failure = ReturnCodes::NotSent;
        return opened;
    }
    // The plain text is the Base64 text as a JSON string; only its quotes go.
    std::string_view base64 = *plain;
    // The length test keeps a lone quote from counting as both the first and the last. "QUI=" in
    // quotes, six characters, becomes the four inside.
    if (base64.size() >= 2 && base64.front() == '"' && base64.back() == '"') {
        base64 = base64.substr(1, base64.size() - 2);
    }
    std::optional<std::string> json = DecodeFrom64(base64);
    if (!json) {
        LogAnswerFailure(envelope, "the answer is not Base64");
        opened.failure = ReturnCodes::NotSent;
        return opened;
    }
    opened.json = std::move(*json);
    // Copied, because the view points into `plain`, which ends with this method. The hash must be
    // checked over this exact text, without the quotes.
    opened.base64 = std::string(base64);
    // A missing header becomes an empty text, which AcceptAnswer refuses.
    opened.hash = std::string(response->Header("hash").value_or(std::string_view()));
    return opened;
}

bool NetworkController::AcceptAnswer(const Envelope& envelope, const OpenedAnswer& opened,
                                     BaseResponseDTO& record) {
    // The record must have been parsed from the JSON of this same answer, since its salt goes into
    // the check. Nothing else in it is used until the digest matches.
    const bool authentic = !opened.hash.empty() &&
                           HashStringHelper::VerifySha1Hash(opened.base64, record.salt + HashIdFor(envelope),
                                                            opened.hash, envelope.HashSaltPassword);
    if (!authentic) {
        return false;
    }
    // A locked account marks the user as blocked and leaves the clock alone. Any other code sets
    // the clock if the envelope asks for it, failures included.
    if (record.returnCode == ReturnCodes::Locked) {
        if (UserController* user = _userController.Get()) {
            user->SetIsUserBlocked(true);
        }
    } else if (envelope.SetsServerClock) {
        if (TimeController* time = _timeController.Get()) {
            time->SetServerTimestampInSeconds(record.serverTimestamp);
        }
    }
    // True means that the hash matched, not that the request succeeded; the caller still has to
    // look at returnCode.
    return true;
}

} // namespace Assets::Scripts
