/*
 * Gives each return code a readable text, which the leaderboard controller writes to its log.
 */
#include "player/model/ReturnCodes.h"

namespace Assets::Scripts {

std::string ToString(ReturnCodes code) {
    // There is deliberately no default branch: compilers can then warn when a new enumerator has
    // no case here.
    switch (code) {
    case ReturnCodes::NotSent:
        return "NotSent";
    case ReturnCodes::InvalidResponse:
        return "InvalidResponse";
    case ReturnCodes::MissingParameter:
        return "MissingParameter";
    case ReturnCodes::UserNotExist:
        return "UserNotExist";
    case ReturnCodes::UserAlreadyExist:
        return "UserAlreadyExist";
    case ReturnCodes::LinkedUserSameWithCurrent:
        return "LinkedUserSameWithCurrent";
    case ReturnCodes::InvalidEmail:
        return "InvalidEmail";
    case ReturnCodes::InvalidPassword:
        return "InvalidPassword";
    case ReturnCodes::NicknameAlreadyExist:
        return "NicknameAlreadyExist";
    case ReturnCodes::InsufficientGold:
        return "InsufficientGold";
    case ReturnCodes::DailyGiftAlreadyClaimed:
        return "DailyGiftAlreadyClaimed";
    case ReturnCodes::PowerUpAlreadyClaimed:
        return "PowerUpAlreadyClaimed";
    case ReturnCodes::InvalidHash:
        return "InvalidHash";
    case ReturnCodes::OK:
        return "OK";
    case ReturnCodes::BadRequest:
        return "BadRequest";
    case ReturnCodes::Unauthorized:
        return "Unauthorized";
    case ReturnCodes::Forbidden:
        return "Forbidden";
    case ReturnCodes::RequestTimeout:
        return "RequestTimeout";
    case ReturnCodes::Locked:
        return "Locked";
    case ReturnCodes::TooManyRequest:
        return "TooManyRequest";
    case ReturnCodes::InternalError:
        return "InternalError";
    }
    // Reached by numbers the enum doesn't name. Its fixed int type lets it hold any int, so a
    // server code of 502 passes through the switch and comes out as "502". An enumerator without a
    // case would also end up here and print as its number.
    return std::to_string(static_cast<int>(code));
}

} // namespace Assets::Scripts
