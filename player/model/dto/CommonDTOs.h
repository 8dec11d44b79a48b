#pragma once

// The bases every game-server record derives from, the enciphered wire bodies, and the server-info
// exchange. Requests start with "salt"; responses with "salt", "serverTimestamp", "isSuccess" and
// "returnCode", so the base's keys always come first in the JSON text.

#include <cstdint>
#include <string>

#include "platform/RecordFields.h"
#include "player/model/ReturnCodes.h"

namespace Assets::Scripts::Model::DTO::Common {

struct BaseRequestDTO {
    std::string salt; // decimal salt of the request's hash, set by each operation
    RECORD_FIELDS(salt)
    bool operator==(const BaseRequestDTO&) const = default;
};

struct BaseResponseDTO {
    std::string salt;
    int64_t serverTimestamp = 0;
    bool isSuccess = false;
    ReturnCodes returnCode = ReturnCodes::NotSent; // an answer without the key reads NotSent
    RECORD_FIELDS(salt, serverTimestamp, isSuccess, returnCode)
    bool operator==(const BaseResponseDTO&) const = default;
};

struct BaseBatchRequestDTO {
    RECORD_FIELDS()
    bool operator==(const BaseBatchRequestDTO&) const = default;
};

// Result of one item inside a sync answer, independent of the answer's own code.
struct BaseBatchResponseDTO {
    bool isSuccess = false;
    ReturnCodes returnCode = ReturnCodes::NotSent;
    RECORD_FIELDS(isSuccess, returnCode)
    bool operator==(const BaseBatchResponseDTO&) const = default;
};

struct BaseSyncResponseDTO {
    bool isSuccess = false;
    ReturnCodes returnCode = ReturnCodes::NotSent;
    RECORD_FIELDS(isSuccess, returnCode)
    bool operator==(const BaseSyncResponseDTO&) const = default;
};

struct EncryptedRequestDTO {
    std::string encryptedRequestJson;
    RECORD_FIELDS(encryptedRequestJson)
    bool operator==(const EncryptedRequestDTO&) const = default;
};

struct EncryptedResponseDTO {
    std::string encryptedResponseJson;
    RECORD_FIELDS(encryptedResponseJson)
    bool operator==(const EncryptedResponseDTO&) const = default;
};

struct GetServerInfoRequestDTO : BaseRequestDTO {};
// Only the common response fields matter.
struct GetServerInfoResponseDTO : BaseResponseDTO {};

} // namespace Assets::Scripts::Model::DTO::Common
