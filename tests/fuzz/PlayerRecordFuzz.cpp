// The stored player record: whatever the store hands back, reading it either fails cleanly or gives a
// record whose written form reads back to itself.

#include "FuzzTarget.h"
#include "platform/JsonRecord.h"
#include "player/model/User.h"

FUZZ_TARGET(PlayerRecord) {
    auto read = platform::FromJson<Assets::Scripts::User>(fuzzing::Text(data, size));
    if (read) {
        const std::string written = platform::ToJson(read.Value());
        auto again = platform::FromJson<Assets::Scripts::User>(written);
        FUZZ_CHECK(again);
        FUZZ_CHECK(platform::ToJson(again.Value()) == written);
    }
    return 0;
}
