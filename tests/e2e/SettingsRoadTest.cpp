// The menu's settings by touch: sound and vibration switched off, a support mail written, the popup
// closed. The mail lands in the data folder's outbox with the device's log attached, and the switches
// hold at the next start.

#include <gtest/gtest.h>

#include "Roads.h"
#include "framework/settings/SettingsController.h"
#include "menu/MenuSettingsPopup.h"
#include "platform/Crypto.h"

namespace {

using namespace e2e;

// The mail folders of the outbox, oldest first.
std::vector<std::filesystem::path> Mails(const std::filesystem::path& data) {
    std::vector<std::filesystem::path> mails;
    if (std::filesystem::exists(data / "outbox"))
        for (const auto& entry : std::filesystem::directory_iterator(data / "outbox"))
            mails.push_back(entry.path());
    std::sort(mails.begin(), mails.end());
    return mails;
}

TEST(SettingsRoad, SwitchesAndASupportMailFromTheMenu) {
    const std::filesystem::path data = DataFolder("settings");
    {
        GameDriver game(data);
        Player player(game, "settings");
        ASSERT_TRUE(player.ReachMenu());
        game.Tap(*game.runtime.FindObjectOfType<S::MenuUI>()->_settingsButton);
        S::MenuSettingsPopup* settings = nullptr;
        ASSERT_TRUE(
            game.RunUntil([&] { return Player::Settled(settings = player.Popup<S::MenuSettingsPopup>()); }));
        game.Screenshot("e2e/settings/popup");

        game.Tap(*settings->_soundSwitchButton);
        game.Tap(*settings->_vibrationSwitchButton);
        EXPECT_FALSE(settings->IsSoundOn());
        EXPECT_FALSE(settings->IsVibrationOn());
        game.Screenshot("e2e/settings/switched-off");

        ASSERT_TRUE(Mails(data).empty());
        game.Tap(*settings->_supportButton);
        game.Run(0.2);
        ASSERT_EQ(Mails(data).size(), 1u);

        game.Back();
        ASSERT_TRUE(player.ReachMenu(5.0)) << "the back key closes the popup";
        game.SaveTranscript("e2e/settings/input-script.txt");
    }

    // The mail: addressed, titled, the log attached as Base64 of the device header and the log lines.
    const std::filesystem::path mail = Mails(data).front();
    const std::string text = ReadFile(mail / "mail.txt");
    EXPECT_NE(text.find("To: "), std::string::npos) << text;
    EXPECT_NE(text.find("@"), std::string::npos) << text;
    EXPECT_NE(text.find("Subject: Calvix Support"), std::string::npos) << text;
    const std::size_t attachmentLine = text.find("Attachment: ");
    ASSERT_NE(attachmentLine, std::string::npos) << text;
    const std::string name =
        text.substr(attachmentLine + 12, text.find('\n', attachmentLine) - attachmentLine - 12);
    const std::string attachment = ReadFile(mail / name);
    auto decoded = platform::Base64Decode(attachment);
    ASSERT_TRUE(decoded) << name;
    const std::string log(decoded.Value().begin(), decoded.Value().end());
    EXPECT_NE(log.find("[GameInitializationController]"), std::string::npos) << log.substr(0, 400);

    // The switches hold when the player comes back.
    GameDriver again(data);
    Player player(again, "settings");
    ASSERT_TRUE(player.ReachMenu());
    EXPECT_TRUE(player.Registry().SettingsController->IsAudioMuted());
    EXPECT_FALSE(player.User().GetIsVibrationActive());
}

} // namespace
