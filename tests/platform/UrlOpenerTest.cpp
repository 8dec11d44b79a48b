#include "platform/UrlOpener.h"
#include "platform/Mailer.h"

#include "../support/LoopbackPatience.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using platform::Mailer;
using platform::MailMessage;
using platform::UrlOpener;
using testing_support::TempFolder;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A stand-in opener that records each argument it gets on a line of its own, then renames its
// output into place so that a reader never sees half of it.
fs::path WriteRecordingOpener(const fs::path& folder) {
    const fs::path script = folder / "opener";
    std::ofstream(script) << "#!/bin/sh\n"
                             "dir=\"$(dirname \"$0\")\"\n"
                             "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$dir/part.$$\"\n"
                             "mv \"$dir/part.$$\" \"$dir/opened.$$\"\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

std::vector<fs::path> WaitForOpened(const fs::path& folder, std::size_t count) {
    const auto limit = std::chrono::steady_clock::now() + testing_support::kLoopbackPatience;
    std::vector<fs::path> found;
    while (std::chrono::steady_clock::now() < limit) {
        found.clear();
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().rfind("opened.", 0) == 0) {
                found.push_back(entry.path());
            }
        }
        if (found.size() >= count) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return found;
}

} // namespace

TEST(UrlOpener, OnlyHttpsAndStorePagesAreOpened) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.vorn.calvix", true},
        {"market://details?id=com.vorn.calvix", true},
        {"market://details?id=com.vorn.calvix&x=1", false},
        {"market://details?id=", false},
        {"market://search?q=calvix", false},
        {"http://example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nsecond", false},
        {"https://", false},
        {"", false},
        // What is shown must be what is opened: bytes that are not UTF-8, and characters that turn
        // or hide the text, are refused; other non-ASCII letters are not.
        {"https://example.org/\u00e9t\u00e9", true},
        {"https://example.org/\U0001F600", true},
        {"https://example.org/\u202Egpj.exe", false},
        {"https://example.org/\u2066x\u2069", false},
        {"https://example.org/a\u200Fb", false},
        {"https://example.org/\u0085", false},
        {"https://example.org/\xff", false},
        {"https://example.org/\xc3", false},
        {"https://example.org/\xc0\xaf", false},     // an overlong "/"
        {"https://example.org/\xed\xa0\x80", false}, // a surrogate
        {"https://example.org/\xf4\x90\x80\x80", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed) << c.url;
    }
}

TEST(UrlOpener, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    TempFolder folder;
    UrlOpener opener(WriteRecordingOpener(folder.Path()).string());

    EXPECT_FALSE(opener.Open("http://example.com/"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    // Shell syntax in an allowed address must arrive as plain text and run nothing.
    const std::string tricky = "https://example.com/a?q=$(touch%20pwned);x=`id`&y='z'|w";
    ASSERT_TRUE(opener.Open(tricky));

    const auto opened = WaitForOpened(folder.Path(), 1);
    ASSERT_EQ(opened.size(), 1u) << "only the allowed address starts the opener";
    EXPECT_EQ(ReadAll(opened[0]), "[" + tricky + "]\n");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(folder.Path() / "pwned"));

    UrlOpener missing((folder.Path() / "no-such-program").string());
    EXPECT_FALSE(missing.Open("https://example.com/"));
}

TEST(Mailer, WritesEachMailWithItsAttachmentIntoTheOutbox) {
    TempFolder data;
    const fs::path log = data.Path() / "support64.log";
    std::ofstream(log, std::ios::binary) << std::string("QUJD\0\xff", 6);
    Mailer mailer(data.Path());

    MailMessage mail;
    mail.to = "support@example.com";
    mail.subject = "Calvix Support\nBcc: someone@example.com";
    mail.body = "\n\n____________\nTAG-1";
    mail.attachment = log;
    const auto first = mailer.Send(mail);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->parent_path(), data.Path() / "outbox");
    EXPECT_EQ(ReadAll(*first / "mail.txt"), "To: support@example.com\n"
                                            "Subject: Calvix Support Bcc: someone@example.com\n"
                                            "Attachment: support64.log\n"
                                            "\n"
                                            "\n\n____________\nTAG-1");
    EXPECT_EQ(ReadAll(*first / "support64.log"), std::string("QUJD\0\xff", 6));
    // The mail and its copy are the player's alone, like every file of the data folder.
    for (const fs::path& path :
         {data.Path() / "outbox", *first, *first / "mail.txt", *first / "support64.log"}) {
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::is_directory(path) ? fs::perms::owner_all
                                         : fs::perms::owner_read | fs::perms::owner_write)
            << path;
    }

    // A second mail gets a folder of its own; a missing attachment leaves the mail without one.
    mail.attachment = data.Path() / "gone.log";
    mail.body = "second";
    const auto second = mailer.Send(mail);
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*first, *second);
    EXPECT_EQ(ReadAll(*second / "mail.txt"),
              "To: support@example.com\nSubject: Calvix Support Bcc: someone@example.com\n\nsecond");
    EXPECT_EQ(std::distance(fs::directory_iterator(*second), fs::directory_iterator()), 1);

    // A new mailer on the same folder does not write over earlier mails.
    Mailer again(data.Path());
    const auto third = again.Send(mail);
    ASSERT_TRUE(third.has_value());
    EXPECT_NE(*third, *first);
    EXPECT_NE(*third, *second);
    EXPECT_EQ(ReadAll(*first / "mail.txt").substr(0, 4), "To: ");
}

TEST(Mailer, ReportsAnOutboxThatCannotBeWritten) {
    TempFolder data;
    std::ofstream(data.Path() / "outbox") << "a file where the folder should be";
    Mailer mailer(data.Path());
    EXPECT_FALSE(mailer.Send({"a@example.com", "s", "b", {}}).has_value());
}
