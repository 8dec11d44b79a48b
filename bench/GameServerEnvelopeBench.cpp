// What one game-server exchange costs the main thread for a 20 KB record: building the request
// (JSON, Base64, SHA-1 signature, AES-256-CBC, body) and reading the answer (body JSON, decipher,
// Base64, record JSON, signature check).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "platform/Crypto.h"
#include "platform/HttpClient.h"
#include "platform/JsonRecord.h"
#include "player/NetworkController.h"
#include "player/ServerConfigController.h"
#include "player/model/dto/LeaderboardDTOs.h"
#include "player/model/dto/SyncDTOs.h"

namespace {

using namespace Assets::Scripts;
namespace DTO = Assets::Scripts::Model::DTO;

// 64 hex digits give the 32 bytes of an AES-256 key, and the 32 digits of the vector below give
// one 16-byte block. Client and TwentyKilobyteAnswer must use the same key, vector and password,
// or the answer will not verify.
constexpr const char* kKeyHex = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
constexpr const char* kIvHex = "0f0e0d0c0b0a09080706050403020100";
constexpr const char* kPassword = "bench-hash-salt";
constexpr std::size_t kRecordBytes = 20 * 1024;

// The client as the start-up wires it, without the network.
struct Client {
    engine::Runtime runtime;
    NetworkController* network = nullptr;

    // Init comes last, when the server settings are filled in and the registry points to both
    // controllers. The runtime member is constructed before this body creates any object.
    Client() {
        auto& registry = engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
        auto& config =
            engine::GameObject::Create("ServerConfigController").AddComponent<ServerConfigController>();
        config.GameServerConfig.ProductionServerUrl = "https://game.example";
        config.GameServerConfig.ProductionCipherKey = kKeyHex;
        config.GameServerConfig.ProductionCipherIV = kIvHex;
        config.GameServerConfig.ProductionHashSaltPassword = kPassword;
        registry.ServerConfigController = &config;
        network = &engine::GameObject::Create("NetworkController").AddComponent<NetworkController>();
        registry.NetworkController = network;
        network->Init();
    }
};

// A batch of gold transactions whose JSON is about 20 KB.
DTO::Sync::SyncGoldTransactionItemListRequestDTO TwentyKilobyteRequest() {
    DTO::Sync::SyncGoldTransactionItemListRequestDTO request;
    request.salt = "1804289383";
    // Adds items until the JSON reaches 20480 bytes, so the result ends slightly above that. The
    // whole request is serialised again on each pass, which is slow but happens outside the timed
    // loop. Item 3 carries the time 1800000003 and the amount 28.
    while (platform::ToJson(request).size() < kRecordBytes) {
        const int i = static_cast<int>(request.syncGoldTransactionItemList.size());
        request.syncGoldTransactionItemList.push_back({ServerSyncTypes::GoldTransaction, platform::NewGuid(),
                                                       1'800'000'000 + i, CoinTransactionTypes::Earn,
                                                       25 + i});
    }
    return request;
}

// A leaderboard answer whose JSON is about 20 KB, enciphered and signed as the server sends it.
platform::HttpResponse TwentyKilobyteAnswer() {
    // Builds the envelope from the inside out: record JSON, Base64, quotes, AES-CBC, Base64 again,
    // then the body's JSON. The reader has to undo these steps in reverse.
    DTO::Leaderboard::GetMinigameLeaderboardsResponseDTO answer;
    answer.salt = "977";
    answer.serverTimestamp = 1'800'000'000;
    answer.returnCode = ReturnCodes::OK;
    while (platform::ToJson(answer).size() < kRecordBytes) {
        const int i = static_cast<int>(answer.leaderboard.leaderboardDataArr.size());
        // The index varies each row: row 2 is "user-15838", "Pet10002", with the numbers 3 and
        // 99998.
        answer.leaderboard.leaderboardDataArr.push_back({"user-" + std::to_string(i * 7919),
                                                         "Pet" + std::to_string(10000 + i), "DE", "", i + 1,
                                                         100000 - i});
    }
    const std::string base64 = platform::Base64Encode(platform::BytesOf(platform::ToJson(answer)));
    const platform::Bytes key = platform::FromHex(kKeyHex).Value();
    const platform::Bytes iv = platform::FromHex(kIvHex).Value();
    // The quotes make the plaintext a JSON string, not bare Base64.
    const std::string cipher = platform::Base64Encode(
        platform::AesCbcEncrypt(key, iv, platform::BytesOf("\"" + base64 + "\"")).Value());
    platform::HttpResponse response;
    response.status = 200;
    // The signature covers the password, the salt and the inner Base64 text as it was before
    // enciphering and without its quotes. The salt must be the one inside the record.
    response.headers.push_back(
        {"hash", platform::ToHex(platform::Sha1(std::string(kPassword) + answer.salt + base64))});
    // Base64 has no quotes or backslashes, so the cipher text can be put into the JSON without
    // escaping.
    response.body = "{\"encryptedResponseJson\":\"" + cipher + "\"}";
    return response;
}

// The client and the request are made once, so the loop times only the preparation; nothing is
// sent here.
void BM_GameServerRequestBuild20KB(benchmark::State& state) {
    Client client;
    const auto request = TwentyKilobyteRequest();
    for (auto _ : state) {
        auto prepared = client.network->PrepareGameServerRequest(
            platform::HttpMethod::Post, NetworkController::kSyncGoldTransactionItemListPath, request);
        benchmark::DoNotOptimize(prepared);
    }
}
BENCHMARK(BM_GameServerRequestBuild20KB)->Unit(benchmark::kMicrosecond);

void BM_GameServerAnswerRead20KB(benchmark::State& state) {
    Client client;
    const platform::HttpResponse response = TwentyKilobyteAnswer();
    for (auto _ : state) {
        auto answer =
            client.network
                ->ValidateAndParseGameServerResponse<DTO::Leaderboard::GetMinigameLeaderboardsResponseDTO>(
                    &response);
        // A rejected answer may leave the reader early and look fast, so the run is reported as an
        // error instead of a time. SkipWithError does not leave the loop by itself, hence the
        // break.
        if (answer.returnCode != ReturnCodes::OK) {
            state.SkipWithError("the answer did not verify");
            break;
        }
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BM_GameServerAnswerRead20KB)->Unit(benchmark::kMicrosecond);

} // namespace
