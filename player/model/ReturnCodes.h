#pragma once

#include <string>

namespace Assets::Scripts {

// Result of a game-server call, carried in every response's "returnCode"; 200 is success. A code the
// list does not name is kept as its number, so callers compare numbers and never lose what the
// server said.
enum class ReturnCodes : int {
    NotSent = 0,         // start value; also a usable answer that gave no record
    InvalidResponse = 1, // no usable answer at all
    MissingParameter = 10,
    UserNotExist = 20,
    UserAlreadyExist = 21,
    LinkedUserSameWithCurrent = 25,
    InvalidEmail = 30,
    InvalidPassword = 31,
    NicknameAlreadyExist = 34,
    InsufficientGold = 50,
    DailyGiftAlreadyClaimed = 70,
    PowerUpAlreadyClaimed = 80,
    InvalidHash = 180, // the answer's "hash" header did not match
    OK = 200,
    BadRequest = 400,
    Unauthorized = 401,
    Forbidden = 403,
    RequestTimeout = 408,
    Locked = 423, // the account is blocked
    TooManyRequest = 429,
    InternalError = 500,
};

// The member's name ("OK"), or the decimal number of a code the list does not name.
std::string ToString(ReturnCodes code);

} // namespace Assets::Scripts
