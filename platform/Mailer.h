#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct MailMessage {
    std::string to;
    std::string subject;
    std::string body;
    std::filesystem::path attachment; // empty: none
};

// The desktop's stand-in for the device's mail composer: each mail becomes a folder in the
// outbox of the data folder, holding "mail.txt" (To, Subject, Attachment lines, a blank line and
// the body) and a copy of the attachment.
class Mailer {
public:
    explicit Mailer(const std::filesystem::path& dataFolder);

    // The folder the mail was written to, or nothing when it could not be written. A missing
    // attachment leaves the mail without one.
    std::optional<std::filesystem::path> Send(const MailMessage& mail);

    const std::filesystem::path& OutboxFolder() const { return _outbox; }

private:
    std::filesystem::path _outbox;
    int _next = 1;
};

} // namespace platform
