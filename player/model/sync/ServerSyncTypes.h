#pragma once

namespace Assets::Scripts {

// What a queued server-sync item carries; stored and sent as these integers.
enum class ServerSyncTypes { CrystalTransaction = 10, GoldTransaction = 12, LevelEnd = 20 };

// Direction of a currency transaction; stored and sent as these integers.
enum class CoinTransactionTypes { Earn = 10, Consume = 20 };

} // namespace Assets::Scripts
