/*
 * Checks the file a player sends to support: a header with device, player, tracking status and
 * update time, followed by the saved log, all encoded as Base64. The fixture builds a small
 * registry by hand, stores a player record with sign-in keys and wires the controllers together.
 * The attachment tests then ask a log controller for the path of the file and compare its decoded
 * text. The controllers and the tests share one temporary folder, so a test can write or read the
 * same files from outside.
 */
#include "framework/support_log/SupportAttachment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "../framework/FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/config/ProjectConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/registry/RegistryWiring.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "platform/Crypto.h"
#include "platform/DataFiles.h"
#include "platform/DeviceInfo.h"
#include "platform/JsonRecord.h"
#include "platform/PreferenceStore.h"
#include "player/UserController.h"
#include "services/IosSupportController.h"

namespace {

using namespace Assets::Scripts;

// 2026-12-27 16:43:49 UTC, a Sunday.
constexpr int64_t kNow = 1'798'389'829;

// Three different values, one for each key field of the record, so a search of the attachment can
// tell which of them turned up.
inline const std::string kKeys[] = {"7f3a9c1d00aa11bb22cc33dd44ee55ff66aa77bb88cc99dd00ee11ff22aa33",
                                    "0b1c2d3e4f5a6b7c8d9e0f1a2b3c4d5e6f7a8b9c0d1e2f3a4b5c6d7e8f9a0b",
                                    "c0ffee00deadbeef11112222333344445555666677778888999900001111ab"};

// A started game's registry with the support log, the project configuration, the time service and a
// player record that holds its sign-in keys, the support log wired to the player and the services as
// the start-up does.
class SupportAttachmentTest : public ::testing::Test {
protected:
    // The order matters: the controllers go into the registry first, the player record is stored
    // before InitUser runs, and the two Connect calls come last because they work on the filled
    // registry.
    SupportAttachmentTest()
        : clock(std::make_shared<engine::ManualTimeSource>(kNow * 1000, 0)), runtime(clock) {
        auto& registry = engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
        auto& project =
            engine::GameObject::Create("ProjectConfigController").AddComponent<ProjectConfigController>();
        // This id comes back in the support tag, where "12" gives "#12#p6fp5".
        project.ProjectConfig.GameId = "12";
        registry.ProjectConfigController = project;
        registry.TimeController =
            &engine::GameObject::Create("TimeController").AddComponent<TimeController>();
        auto opened = platform::PreferenceStore::Open(folder.Path(), [](std::string_view) {});
        EXPECT_TRUE(opened) << opened.Error();
        store = std::move(opened.Value());
        log = &engine::GameObject::Create("SupportLogController").AddComponent<SupportLogController>();
        log->SetDataFolder(folder.Path());
        log->UsePreferenceStore(*store);
        registry.SupportLogController = log;
        user = &engine::GameObject::Create("UserController").AddComponent<UserController>();
        registry.UserController = user;
        user->UsePreferenceStore(*store);
        // The player's record carries the anonymous account's sign-in keys.
        User saved;
        saved.Key1 = kKeys[0];
        saved.Key2 = kKeys[1];
        saved.Key3 = kKeys[2];
        store->Secure().SetString(UserController::kUserDataKey, platform::ToJson(saved));
        user->InitUser({});
        ConnectPlayerToFramework(registry);
        ConnectServicesToFramework(registry);
        // One frame is about 17 ms, so the time of day stays within second 49, which the expected
        // header times rely on.
        runtime.Tick(1.0 / 60.0);
    }

    // The attachment as a support desk reads it.
    std::string Unpacked(const std::filesystem::path& path) const {
        // Only the file name is used, looked up in the folder of the fixture's log controller. The
        // checks are EXPECT because GoogleTest's ASSERT macros need a function returning void; a
        // failed read or decode is recorded and gives an empty text.
        auto text = log->Files().ReadAllText(path.filename().string());
        EXPECT_TRUE(text);
        auto bytes = platform::Base64Decode(text ? text.Value() : "");
        EXPECT_TRUE(bytes) << "the attachment is strict Base64";
        return bytes ? platform::TextOf(bytes.Value()) : "";
    }

    // Declared first and so destroyed last, after the store and the runtime that work on files in
    // it.
    frameworktest::TempFolder folder;
    // Must stay above the runtime: members are initialised in declaration order, and the runtime
    // is built from this clock.
    std::shared_ptr<engine::ManualTimeSource> clock;
    engine::Runtime runtime;
    std::unique_ptr<platform::PreferenceStore> store;
    SupportLogController* log = nullptr;
    UserController* user = nullptr;
};

TEST_F(SupportAttachmentTest, UnpacksToTheHeaderAndTheWholeLogAndHoldsNoSecret) {
    platform::DataFiles files(folder.Path());
    ASSERT_TRUE(files.WriteAllText("support.log", "12/26/2026 9:00:00 AM INFO [Earlier] yesterday\n"));
    // The time is stored as a 32-bit int here; 1,798,389,829 is below the limit of 2,147,483,647,
    // so the cast loses nothing.
    store->Plain().SetInt(SupportLogController::kLastUpdateTimestampKey, static_cast<int32_t>(kNow));
    // Whatever this logs about the player becomes part of the text that is searched for the keys
    // below.
    user->LogUserData();
    log->Log("Line with\nits own break", "Shop", SupportLogType::ERROR);

    // Packing has to come before support.log is read back, because it is what moves the cached
    // lines into that file.
    const std::filesystem::path path = log->GetBase64ProgressData();
    EXPECT_EQ(path, folder.Path() / "support64.log");
    const std::string unpacked = Unpacked(path);
    const std::string logText = log->Files().ReadAllText("support.log").ValueOr("");
    ASSERT_NE(logText.find("its own break"), std::string::npos) << "the cached lines were saved first";

    const platform::DeviceInfo device = platform::ReadDeviceInfo();
    // The fixture registers no IosSupportController, and the status is then "NotDetermined".
    SupportAttachmentHeader header{device.Model, device.OperatingSystem,   user->GetUserId(), "NotDetermined",
                                   kNow,         device.ApplicationVersion};
    EXPECT_EQ(unpacked, FormatSupportAttachmentHeader(header) + logText);
    // The expected header above comes from the formatter itself, so this literal is what pins the
    // layout: a blank line between fields, 16:43:49 shown as 4:43:49 PM, and the older log line
    // directly after the underscores.
    EXPECT_NE(unpacked.find("\n\nATT Status: NotDetermined\n\nUpdate Date: Sunday, December 27, 2026\n\n"
                            "Update Time: 4:43:49 PM\n\nVersion: " +
                            device.ApplicationVersion + "\n\n________\n12/26/2026 9:00:00 AM INFO [Earlier]"),
              std::string::npos)
        << unpacked;
    // Without this check the search below would also pass if the keys had never been stored.
    ASSERT_NE(store->Secure().GetString(UserController::kUserDataKey).find(kKeys[2]), std::string::npos)
        << "the record holds the keys";
    for (const std::string& secret : kKeys) {
        EXPECT_EQ(unpacked.find(secret), std::string::npos);
    }
    // The field name must be absent too, which rules out a record logged with its values blanked.
    EXPECT_EQ(unpacked.find("Key3"), std::string::npos);
}

TEST_F(SupportAttachmentTest, EachRequestRewritesTheAttachment) {
    log->Log("first", "Shop", SupportLogType::INFO);
    // The text is decoded before the second request, since that request writes to the same file
    // again.
    const std::string once = Unpacked(log->GetBase64ProgressData());
    const std::string twice = Unpacked(log->GetBase64ProgressData());
    EXPECT_EQ(once, twice) << "nothing new was logged, so the same text, not the text twice";

    // With no update time stored, the header shows the moment of packing.
    EXPECT_NE(once.find("Update Time: 4:43:49 PM"), std::string::npos);
}

TEST_F(SupportAttachmentTest, WithoutALogTheAttachmentIsTheHeaderAlone) {
    const std::string unpacked = Unpacked(log->GetBase64ProgressData());
    // Only the two ends are compared, as the model in between depends on the machine running the
    // test.
    EXPECT_TRUE(unpacked.starts_with("Model: "));
    EXPECT_TRUE(unpacked.ends_with("________\n"));
}

TEST_F(SupportAttachmentTest, TheTagEndsWithTheSupportSuffix) {
    EXPECT_EQ(log->GetTagString(), "#12#p6fp5");
}

// A platform that has the tracking-permission flow, where the player refused tracking.
struct RefusedTracking : IosSupportController {
    bool IsATTFlowAvailable() const override { return true; }
    int PluginStatus() const override { return static_cast<int>(ATTStatus::Denied); }
};

TEST_F(SupportAttachmentTest, WithAPermissionFlowTheHeaderShowsItsStatus) {
    ControllerManager& registry = *ControllerManager::Instance();
    // The fixture was wired before this controller existed, so a second log controller is
    // registered as well and the services are connected again once both are in place.
    registry.IosSupportController =
        &engine::GameObject::Create("IosSupportController").AddComponent<RefusedTracking>();
    auto& fresh = engine::GameObject::Create("SupportLog2").AddComponent<SupportLogController>();
    fresh.SetDataFolder(folder.Path());
    registry.SupportLogController = fresh;
    ConnectServicesToFramework(registry);
    runtime.Tick(1.0 / 60.0);
    // Unpacked reads through the fixture's own log controller; that works because both controllers
    // use the same folder.
    const std::string unpacked = Unpacked(fresh.GetBase64ProgressData());
    EXPECT_NE(unpacked.find("\n\nATT Status: Denied\n\n"), std::string::npos) << unpacked;
}

} // namespace
