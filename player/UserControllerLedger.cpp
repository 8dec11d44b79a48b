// The gold and power-up ledger of the player record: the primitive operations that every grant, spend
// and use of the game ends in. Each change saves the whole record before it returns.

#include <algorithm>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "framework/constants/GameConstants.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornGames::Game::Scripts::GameConstants;

namespace {

// The int limits are held as 64-bit values, so that sums can be formed and compared in 64 bits
// before they are narrowed back to int.
constexpr int64_t kIntMin = std::numeric_limits<int>::min();
constexpr int64_t kIntMax = std::numeric_limits<int>::max();
constexpr int64_t kSecondsPerMinute = 60;

// Returns the first entry of the type, or null. The pointer leads into the vector, so it must not
// be used after an entry is added or removed.
template <class Entry> Entry* Find(std::vector<Entry>& list, UserController::PowerUpTypes type) {
    const auto found =
        std::find_if(list.begin(), list.end(), [type](const Entry& e) { return e.PowerUpType == type; });
    return found != list.end() ? &*found : nullptr;
}

// The amount argument names the member to fill, which lets the same code serve PowerUpAmount and
// PowerUpUsageAmount. newEntryAmount applies only to a created entry. The reference returned is
// valid until the list next grows.
template <class Entry>
Entry& FindOrCreate(std::vector<Entry>& list, UserController::PowerUpTypes type, int newEntryAmount,
                    int Entry::*amount) {
    if (Entry* entry = Find(list, type)) {
        return *entry;
    }
    Entry& created = list.emplace_back();
    created.PowerUpType = type;
    created.*amount = newEntryAmount;
    return created;
}

// Adds the change to the type's count (creating the entry when needed) unless the sum would leave the
// 32-bit range; then the list is left as it was and the answer is false.
template <class Entry>
bool AddToCount(std::vector<Entry>& list, UserController::PowerUpTypes type, int64_t change,
                int newEntryAmount, int Entry::*amount) {
    const Entry* existing = Find(list, type);
    // A missing entry counts as newEntryAmount, the value it would be created with. Example:
    // 2,147,483,640 plus 10 is 2,147,483,650, above the int maximum of 2,147,483,647, so the
    // change is refused as a whole and not capped.
    const int64_t sum = (existing != nullptr ? existing->*amount : newEntryAmount) + change;
    if (sum < kIntMin || sum > kIntMax) {
        return false;
    }
    // The entry is created only now, after the range check, so a refused change does not leave a
    // new entry behind.
    FindOrCreate(list, type, newEntryAmount, amount).*amount = static_cast<int>(sum);
    return true;
}

// Lengthens the unlimited period of a type and leaves the count of an existing entry alone.
// Callers pass positive minutes and the current time in seconds.
void ExtendInfinite(std::vector<UserController::PowerUpData>& list, UserController::PowerUpTypes type,
                    int minutes, int newEntryAmount, int64_t now) {
    auto& entry = FindOrCreate(list, type, newEntryAmount, &UserController::PowerUpData::PowerUpAmount);
    // A running period is extended from its end, and an expired one starts from now. With now 1000
    // and 5 minutes, a finish of 1300 becomes 1600, while a finish of 400 becomes 1300. The
    // minutes are widened before the multiplication, as 36,000,000 minutes in seconds would no
    // longer fit an int.
    entry.PowerUpInfiniteFinishTimestamp = std::max(entry.PowerUpInfiniteFinishTimestamp, now) +
                                           static_cast<int64_t>(minutes) * kSecondsPerMinute;
}

} // namespace

// --- Gold ----------------------------------------------------------------------------------------------

void UserController::SetGold(int goldAmount) {
    // Zero is a valid balance; a negative one is ignored without a save or an event.
    if (goldAmount < 0) {
        return;
    }
    // A stored balance is never negative when the ledger wrote it; the delta is clamped for one that is.
    const int64_t delta =
        std::clamp(static_cast<int64_t>(goldAmount) - _localUserData.GoldAmount, kIntMin, kIntMax);
    // The delta has to be taken before this line overwrites the old balance. Going from 100 to 30,
    // listeners receive -70 and 30, after the new balance has been saved.
    _localUserData.GoldAmount = goldAmount;
    SaveUserDataToLocal();
    VornActionExtension::SafeInvoke(OnGoldUpdated, static_cast<int>(delta), goldAmount);
}

void UserController::EarnGold(int earnGoldAmount) {
    if (earnGoldAmount <= 0) {
        return;
    }
    // Summed in 64 bits. An amount that would push the balance past the int maximum is dropped
    // entirely, not cut down to fit.
    const int64_t balance = static_cast<int64_t>(_localUserData.GoldAmount) + earnGoldAmount;
    if (balance <= kIntMax) {
        SetGold(static_cast<int>(balance));
    }
}

void UserController::ConsumeGold(int consumeGoldAmount) {
    if (consumeGoldAmount <= 0) {
        return;
    }
    // Spending is all or nothing: with 50 gold, a cost of 50 leaves 0, while a cost of 80 leaves
    // 50. The caller gets no result, so it has to check the balance itself before handing anything
    // over.
    const int64_t balance = static_cast<int64_t>(_localUserData.GoldAmount) - consumeGoldAmount;
    if (balance >= 0) {
        SetGold(static_cast<int>(balance));
    }
}

// --- Inventory -----------------------------------------------------------------------------------------

void UserController::AddPowerUpToPowerUps(const PowerUpData& powerUpData) {
    // A type already in the list keeps its entry, so calling this again with starting values does
    // not reset the player's amount. SetPowerUpAmount is the call that overwrites.
    if (Find(_localUserData.PowerUps, powerUpData.PowerUpType) != nullptr) {
        return;
    }
    _localUserData.PowerUps.push_back(powerUpData);
    SaveUserDataToLocal();
}

void UserController::SetPowerUpAmount(PowerUpTypes powerUpType, int powerUpAmount) {
    // For a missing type the default amount only fills the new entry for a moment, as the given
    // amount replaces it in the same statement.
    FindOrCreate(_localUserData.PowerUps, powerUpType, GameConstants::TOKEN_POWER_UP_DEFAULT_AMOUNT,
                 &PowerUpData::PowerUpAmount)
        .PowerUpAmount = powerUpAmount;
    SaveUserDataToLocal();
}

void UserController::IncreasePowerUpAmount(PowerUpTypes powerUpType, int increasePowerUpAmount) {
    // The sign is tested first, so zero or a negative amount never reaches AddToCount and creates
    // no entry. A type without an entry starts from the default amount, and the increase is added
    // to that.
    if (increasePowerUpAmount > 0 &&
        AddToCount(_localUserData.PowerUps, powerUpType, increasePowerUpAmount,
                   GameConstants::TOKEN_POWER_UP_DEFAULT_AMOUNT, &PowerUpData::PowerUpAmount)) {
        SupportLog(fmt::format("Power Up Increased. Type: {} - Increase Amount: {}", ToString(powerUpType),
                               increasePowerUpAmount));
        SaveUserDataToLocal();
    }
}

void UserController::DecreasePowerUpAmount(PowerUpTypes powerUpType, int decreasePowerUpAmount) {
    // The amount is widened before it is negated, and AddToCount then adds it as a negative
    // change.
    if (decreasePowerUpAmount > 0 &&
        AddToCount(_localUserData.PowerUps, powerUpType, -int64_t{decreasePowerUpAmount},
                   GameConstants::TOKEN_POWER_UP_DEFAULT_AMOUNT, &PowerUpData::PowerUpAmount)) {
        SupportLog(fmt::format("Power Up Decreased. Type: {} - Decrease Amount: {}", ToString(powerUpType),
                               decreasePowerUpAmount));
        SaveUserDataToLocal();
    }
}

void UserController::InfinitePowerUpAmount(PowerUpTypes powerUpType, int infiniteMinutes) {
    if (infiniteMinutes <= 0) {
        return;
    }
    // A type not yet in the list also receives the default count along with its unlimited period.
    ExtendInfinite(_localUserData.PowerUps, powerUpType, infiniteMinutes,
                   GameConstants::TOKEN_POWER_UP_DEFAULT_AMOUNT, ClientUtcSeconds());
    SupportLog(fmt::format("Power Up Infinite Amount Increased. Type: {} - Increase Amount: {}",
                           ToString(powerUpType), infiniteMinutes));
    SaveUserDataToLocal();
}

void UserController::AssignPowerUpsToLocalUserData(
    const std::vector<Model::DTO::PowerUp::PowerUpDataDTO>& powerUps) {
    for (const auto& powerUp : powerUps) {
        SetPowerUpAmount(powerUp.powerUpType, powerUp.powerUpAmount);
    }
    // Each SetPowerUpAmount above has already saved, so this call adds a save only in the sense
    // that an empty list still writes the record.
    SaveUserDataToLocal();
}

// --- Changes not yet reported --------------------------------------------------------------------------

void UserController::AddPowerUpChangeAmountToPowerUpsChangeAmounts(const PowerUpData& powerUpData) {
    // This list is kept apart from the inventory. The inventory methods above do not write to it,
    // so a change that must be reported to the server needs a call here as well. LoginUser sends
    // the list.
    if (Find(_localUserData.PowerUpsChangeAmounts, powerUpData.PowerUpType) != nullptr) {
        return;
    }
    _localUserData.PowerUpsChangeAmounts.push_back(powerUpData);
    SaveUserDataToLocal();
}

void UserController::IncreasePowerUpChangeAmount(PowerUpTypes powerUpType, int increasePowerUpChangeAmount) {
    // Entries start from 0, not from the default amount, because the list holds differences and
    // not totals.
    if (increasePowerUpChangeAmount > 0 &&
        AddToCount(_localUserData.PowerUpsChangeAmounts, powerUpType, increasePowerUpChangeAmount, 0,
                   &PowerUpData::PowerUpAmount)) {
        SupportLog(fmt::format("Power Up Change Amount Increased. Type: {} - Increase Amount: {}",
                               ToString(powerUpType), increasePowerUpChangeAmount));
        SaveUserDataToLocal();
    }
}

void UserController::DecreasePowerUpChangeAmount(PowerUpTypes powerUpType, int decreasePowerUpChangeAmount) {
    // The result is a net change and may be negative: an increase of 1 followed by a decrease of 3
    // leaves -2 to report.
    if (decreasePowerUpChangeAmount > 0 &&
        AddToCount(_localUserData.PowerUpsChangeAmounts, powerUpType, -int64_t{decreasePowerUpChangeAmount},
                   0, &PowerUpData::PowerUpAmount)) {
        SupportLog(fmt::format("Power Up Change Amount Decreased. Type: {} - Decrease Amount: {}",
                               ToString(powerUpType), decreasePowerUpChangeAmount));
        SaveUserDataToLocal();
    }
}

void UserController::InfinitePowerUpChangeAmount(PowerUpTypes powerUpType, int infiniteMinutes) {
    if (infiniteMinutes <= 0) {
        return;
    }
    // The period is worked out from this list's own finish time, not from the one in the
    // inventory, so the two can differ for the same type.
    ExtendInfinite(_localUserData.PowerUpsChangeAmounts, powerUpType, infiniteMinutes, 0, ClientUtcSeconds());
    SupportLog(fmt::format("Power Up Change Infinite Amount Increased. Type: {} - Increase Amount: {}",
                           ToString(powerUpType), infiniteMinutes));
    SaveUserDataToLocal();
}

// --- Use counts ----------------------------------------------------------------------------------------

void UserController::AddPowerUpUsageAmountToPowerUpsUsageAmounts(const PowerUpUsageData& powerUpUsageData) {
    // An existing use count is kept; the given data is stored only for a type that has none.
    if (Find(_localUserData.PowerUpsUsageAmounts, powerUpUsageData.PowerUpType) != nullptr) {
        return;
    }
    _localUserData.PowerUpsUsageAmounts.push_back(powerUpUsageData);
    SaveUserDataToLocal();
}

void UserController::IncreasePowerUpUsageAmount(PowerUpTypes powerUpType, int increasePowerUpUsageAmount) {
    // Starts from 0 for a type not used before, and counts in PowerUpUsageAmount.
    if (increasePowerUpUsageAmount > 0 &&
        AddToCount(_localUserData.PowerUpsUsageAmounts, powerUpType, increasePowerUpUsageAmount, 0,
                   &PowerUpUsageData::PowerUpUsageAmount)) {
        SaveUserDataToLocal();
    }
}

void UserController::DecreasePowerUpUsageAmount(PowerUpTypes powerUpType, int decreasePowerUpUsageAmount) {
    if (decreasePowerUpUsageAmount > 0 &&
        AddToCount(_localUserData.PowerUpsUsageAmounts, powerUpType, -int64_t{decreasePowerUpUsageAmount}, 0,
                   &PowerUpUsageData::PowerUpUsageAmount)) {
        SaveUserDataToLocal();
    }
}

int UserController::GetPowerUpUsageAmount(PowerUpTypes powerUpType) const {
    // The search is written out because Find takes a list it may modify, and this method is const.
    // A type without an entry reads as 0, and none is created.
    const auto& list = _localUserData.PowerUpsUsageAmounts;
    const auto found = std::find_if(list.begin(), list.end(), [powerUpType](const PowerUpUsageData& e) {
        return e.PowerUpType == powerUpType;
    });
    return found != list.end() ? found->PowerUpUsageAmount : 0;
}

} // namespace Assets::Scripts
