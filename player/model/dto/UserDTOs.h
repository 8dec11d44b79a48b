/*
 * Each change is a pair of records on the common bases: the request carries one string and the
 * response a string of the same name. The extra-info pair is the exception and adds no field to
 * its bases.
 */
#pragma once

// Profile changes: nickname, extra info, equipped pet, tracker type.

#include <string>

#include "platform/RecordFields.h"
#include "player/model/dto/CommonDTOs.h"

namespace Assets::Scripts::Model::DTO::User {

// Also the body of "user/setExtraInfo".
struct SetNicknameRequestDTO : Common::BaseRequestDTO {
    std::string nickname;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, nickname)
    bool operator==(const SetNicknameRequestDTO&) const = default;
};

// Has the same field as the request, but the value comes from the server, so this is the one that
// reflects the stored profile.
struct SetNicknameResponseDTO : Common::BaseResponseDTO {
    std::string nickname; // the name the server stored
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, nickname)
    bool operator==(const SetNicknameResponseDTO&) const = default;
};

// Neither type of this pair lists fields or declares a comparison, since there is nothing beyond
// the base. The body of "user/setExtraInfo" is SetNicknameRequestDTO, not this request type.
struct SetExtraInfoRequestDTO : Common::BaseRequestDTO {};
struct SetExtraInfoResponseDTO : Common::BaseResponseDTO {};

struct SetEquippedPetIdRequestDTO : Common::BaseRequestDTO {
    std::string equippedPetId;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, equippedPetId)
    bool operator==(const SetEquippedPetIdRequestDTO&) const = default;
};

struct SetEquippedPetIdResponseDTO : Common::BaseResponseDTO {
    std::string equippedPetId;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, equippedPetId)
    bool operator==(const SetEquippedPetIdResponseDTO&) const = default;
};

// The tracker type is free text here, not an enum, so no set of accepted values is enforced by
// this record.
struct SetTrackerTypeRequestDTO : Common::BaseRequestDTO {
    std::string trackerType;
    RECORD_FIELDS_WITH_BASE(Common::BaseRequestDTO, trackerType)
    bool operator==(const SetTrackerTypeRequestDTO&) const = default;
};

struct SetTrackerTypeResponseDTO : Common::BaseResponseDTO {
    std::string trackerType;
    RECORD_FIELDS_WITH_BASE(Common::BaseResponseDTO, trackerType)
    bool operator==(const SetTrackerTypeResponseDTO&) const = default;
};

} // namespace Assets::Scripts::Model::DTO::User
