// The game server's answers: the envelope, its deciphering, and the records inside it.

#include <array>

#include "FuzzTarget.h"
#include "platform/JsonRecord.h"
#include "player/Cipher.h"
#include "player/model/dto/AccountDTOs.h"
#include "player/model/dto/CommonDTOs.h"
#include "player/model/dto/LeaderboardDTOs.h"
#include "player/model/dto/SyncDTOs.h"

using namespace Assets::Scripts;
using namespace Assets::Scripts::Model::DTO;

namespace {

// Text that T rejects is a normal outcome and ends here. Text it accepts must serialize to
// something T accepts again; the second record is not compared with the first.
template <class T> void ReadBack(std::string_view text) {
    auto read = platform::FromJson<T>(text);
    if (read) {
        const std::string written = platform::ToJson(read.Value());
        FUZZ_CHECK(platform::FromJson<T>(written));
    }
}

} // namespace

FUZZ_TARGET(ServerRecords) {
    const auto text = fuzzing::Text(data, size);
    // Every record type gets the same whole input, so one input can fail for one type and still
    // exercise another.
    ReadBack<Common::EncryptedResponseDTO>(text);
    ReadBack<Account::LoginResponseDTO>(text);
    ReadBack<Account::RegisterResponseDTO>(text);
    ReadBack<Sync::SyncGoldTransactionItemListResponseDTO>(text);
    ReadBack<Leaderboard::GetMinigameLeaderboardsResponseDTO>(text);
    // Constant IV and key keep a failing input reproducible; the decryption result is discarded,
    // so no particular outcome is required.
    static constexpr std::array<unsigned char, 16> kIv{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    static constexpr std::array<unsigned char, 32> kKey{7};
    (void)Cipher::Decrypt(text, kIv, kKey);
    return 0;
}
