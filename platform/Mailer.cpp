#include "platform/Mailer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/DataFiles.h"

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
    if (!CreatePrivateFolder(_outbox)) {
        return std::nullopt;
    }
    fs::path folder;
    for (;; ++_next) {
        char name[32];
        std::snprintf(name, sizeof name, "mail-%06d", _next);
        folder = _outbox / name;
        if (::mkdir(folder.c_str(), 0700) == 0) {
            ++_next;
            break;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    // mkdir's mode is narrowed by the umask, never widened; a umask that took the owner's rights
    // would leave a folder the game cannot write into.
    if (!CreatePrivateFolder(folder)) {
        return std::nullopt;
    }
    DataFiles files(folder);

    std::string attachmentName;
    std::error_code error;
    if (!mail.attachment.empty() && fs::is_regular_file(mail.attachment, error)) {
        fs::path name = mail.attachment.filename();
        if (name == "mail.txt") {
            name = "attachment-mail.txt";
        }
        // A copy of the game's own file, private like it (a plain copy would take the original's mode).
        std::ifstream in(mail.attachment, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        if (in && files.WriteAllText(name.string(), content.str())) {
            attachmentName = name.string();
        }
    }

    std::string text = "To: " + OneLine(mail.to) + "\n";
    text += "Subject: " + OneLine(mail.subject) + "\n";
    if (!attachmentName.empty()) {
        text += "Attachment: " + attachmentName + "\n";
    }
    text += "\n" + mail.body;
    if (!files.WriteAllText("mail.txt", text)) {
        return std::nullopt;
    }
    return folder;
}

} // namespace platform
