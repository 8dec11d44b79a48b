/*
 * Describes two families of tagged chat messages, client requests and server responses. Each
 * family has a base struct whose chatMessageType says which derived struct the rest of the message
 * belongs to. The derived structs do not set that tag themselves, so whoever builds a message has
 * to assign the matching value.
 */
#pragma once

// Chat messages of the kit's lobby; this game neither sends nor receives them.

#include <string>
#include <vector>

#include "platform/RecordFields.h"
#include "player/model/ReturnCodes.h"

namespace Assets::Scripts::Model::DTO::Chat::Message {

// Client values run from 10 to 50 and server values from 100 to 200, so a bare number also tells
// the direction. The values are explicit, and inserting a name does not shift the others.
enum class ClientChatMessageTypes { Join = 10, Leave = 20, SendMessage = 50 };
enum class ServerChatMessageTypes {
    Welcome = 100,
    JoinSelf = 110,
    JoinOther = 120,
    LeaveSelf = 130,
    LeaveOther = 140,
    Reconnect = 150,
    UpdateChat = 200,
};

struct ChatUser {
    std::string id;
    std::string name;
    RECORD_FIELDS(id, name)
    bool operator==(const ChatUser&) const = default;
};

struct ChatMessagePayload {
    std::string id;
    std::string lastMessage;
    RECORD_FIELDS(id, lastMessage)
    bool operator==(const ChatMessagePayload&) const = default;
};

struct BaseChatRequestMessageDTO {
    // Value-initialized to 0, which matches none of the named client types, so an unset tag
    // differs from Join, Leave and SendMessage.
    ClientChatMessageTypes chatMessageType{};
    RECORD_FIELDS(chatMessageType)
    bool operator==(const BaseChatRequestMessageDTO&) const = default;
};

struct JoinChatRequestMessageDTO : BaseChatRequestMessageDTO {
    std::string id;
    std::string name;
    RECORD_FIELDS_WITH_BASE(BaseChatRequestMessageDTO, id, name)
    bool operator==(const JoinChatRequestMessageDTO&) const = default;
};

struct LeaveChatRequestMessageDTO : BaseChatRequestMessageDTO {
    std::string id;
    RECORD_FIELDS_WITH_BASE(BaseChatRequestMessageDTO, id)
    bool operator==(const LeaveChatRequestMessageDTO&) const = default;
};

struct SendMessageChatRequestMessageDTO : BaseChatRequestMessageDTO {
    std::string id;
    std::string message;
    RECORD_FIELDS_WITH_BASE(BaseChatRequestMessageDTO, id, message)
    bool operator==(const SendMessageChatRequestMessageDTO&) const = default;
};

// Not related to Common::BaseResponseDTO: chat answers have a result and a code but no salt or
// server timestamp.
struct BaseChatResponseMessageDTO {
    bool isSuccess = false;
    ReturnCodes returnCode = ReturnCodes::NotSent;
    // Starts as Welcome in derived messages too, so a JoinChatSelfResponseMessageDTO reads 100,
    // not 110, until the tag is set.
    ServerChatMessageTypes chatMessageType = ServerChatMessageTypes::Welcome;
    RECORD_FIELDS(isSuccess, returnCode, chatMessageType)
    bool operator==(const BaseChatResponseMessageDTO&) const = default;
};

// The joining client gets itself and the other users in separate members, while
// JoinChatOtherResponseMessageDTO names a single user.
struct JoinChatSelfResponseMessageDTO : BaseChatResponseMessageDTO {
    ChatUser selfChatUser;
    std::vector<ChatUser> otherChatUsers;
    RECORD_FIELDS_WITH_BASE(BaseChatResponseMessageDTO, selfChatUser, otherChatUsers)
    bool operator==(const JoinChatSelfResponseMessageDTO&) const = default;
};

struct JoinChatOtherResponseMessageDTO : BaseChatResponseMessageDTO {
    ChatUser chatUser;
    RECORD_FIELDS_WITH_BASE(BaseChatResponseMessageDTO, chatUser)
    bool operator==(const JoinChatOtherResponseMessageDTO&) const = default;
};

struct LeaveChatSelfResponseMessageDTO : BaseChatResponseMessageDTO {
    std::string id;
    RECORD_FIELDS_WITH_BASE(BaseChatResponseMessageDTO, id)
    bool operator==(const LeaveChatSelfResponseMessageDTO&) const = default;
};

// Identical in fields to LeaveChatSelfResponseMessageDTO; in the message only the tag, 130 or 140,
// separates the two.
struct LeaveChatOtherResponseMessageDTO : BaseChatResponseMessageDTO {
    std::string id;
    RECORD_FIELDS_WITH_BASE(BaseChatResponseMessageDTO, id)
    bool operator==(const LeaveChatOtherResponseMessageDTO&) const = default;
};

struct UpdateChatResponseMessageDTO : BaseChatResponseMessageDTO {
    ChatMessagePayload chatMessagePayload;
    RECORD_FIELDS_WITH_BASE(BaseChatResponseMessageDTO, chatMessagePayload)
    bool operator==(const UpdateChatResponseMessageDTO&) const = default;
};

} // namespace Assets::Scripts::Model::DTO::Chat::Message
