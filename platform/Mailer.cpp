#include "platform/Mailer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace platform {
namespace {

// A header line of the mail file must stay one line.
std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

} // namespace

Mailer::Mailer(const std::filesystem::path& dataFolder) : _outbox(dataFolder / "outbox") {}

std::optional<std::filesystem::path> Mailer::Send(const MailMessage& mail) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(_outbox, error);
    if (error) {
        return std::nullopt;
    }
    fs::path folder;
    for (;; ++_next) {
        char name[32];
        std::snprintf(name, sizeof name, "mail-%06d", _next);
        folder = _outbox / name;
        if (fs::create_directory(folder, error)) {
            ++_next;
            break;
        }
        if (error) {
            return std::nullopt;
        }
    }

    std::string attachmentName;
    if (!mail.attachment.empty() && fs::is_regular_file(mail.attachment, error)) {
        fs::path name = mail.attachment.filename();
        if (name == "mail.txt") {
            name = "attachment-mail.txt";
        }
        const fs::path copy = folder / name;
        if (fs::copy_file(mail.attachment, copy, error)) {
            attachmentName = copy.filename().string();
        }
    }

    std::ofstream file(folder / "mail.txt", std::ios::binary);
    file << "To: " << OneLine(mail.to) << "\n";
    file << "Subject: " << OneLine(mail.subject) << "\n";
    if (!attachmentName.empty()) {
        file << "Attachment: " << attachmentName << "\n";
    }
    file << "\n" << mail.body;
    file.close();
    if (!file) {
        return std::nullopt;
    }
    return folder;
}

} // namespace platform
