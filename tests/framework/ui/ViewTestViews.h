/*
 * Gives view tests a popup and a page that record their lifecycle, templates that build them, and
 * a stage with the three queues attached. A test puts a template into a record, adds the record to
 * a queue of ViewQueues and ticks the stage; the overridden callbacks then append "name:step"
 * strings to a journal. Closing through a view's own handler writes "back" first and then hands
 * the callback kept from the record to the close call.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../support/ViewStage.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewControllers.h"
#include "framework/ui/views/WarningController.h"

namespace viewtest {

using namespace Assets::Scripts;

// What a test view went through, in order.
using Journal = std::vector<std::string>;

// A popup that writes its steps to a journal and closes on the back key with its record's callback.
class JournalPopup : public Popup {
public:
    // Null turns recording off. The view does not own the journal, which must outlive the last
    // step written to it.
    Journal* journal = nullptr;
    bool closeDarkOnBack = true;
    // Replaced on each arrange, so a close uses the callback of the latest record.
    Action _onClose;

    void ArrangePopup(const std::shared_ptr<PopupArgs>& args) override {
        _onClose = args->OnPopupClose;
        Write("arrange");
    }
    void OnPopupScaleCompleted() override { Write("scaled"); }
    void OnPopupHideStarted() override { Write("hide"); }
    void OnCloseButtonClicked() override {
        // Written before the close, so "back" stands ahead of any step the close itself causes.
        Write("back");
        ClosePopup(closeDarkOnBack, _onClose);
    }
    void Write(const std::string& step) {
        if (journal != nullptr)
            journal->push_back(GetGameObject().Name() + ":" + step);
    }
};

// Page counterpart of JournalPopup with the same step names, but its close handler passes a fixed
// true where the popup has a flag.
class JournalPage : public Page {
public:
    Journal* journal = nullptr;
    Action _onClose;

    void ArrangePage(const std::shared_ptr<PageArgs>& args) override {
        _onClose = args->OnPageClose;
        Write("arrange");
    }
    void OnPageScaleCompleted() override { Write("scaled"); }
    void OnPageHideStarted() override { Write("hide"); }
    void OnCloseButtonClicked() override {
        Write("back");
        ClosePage(true, _onClose);
    }
    void Write(const std::string& step) {
        if (journal != nullptr)
            journal->push_back(GetGameObject().Name() + ":" + step);
    }
};

// A popup template in the game's look; the object is named `name`.
inline engine::Template PopupTemplate(const std::string& name, Journal* journal,
                                      bool closeDarkOnBack = true) {
    // The builder copies the journal pointer and the flag, so it can run after this function
    // returns, and views built from one template share a journal.
    return {
        name, [=](engine::GameObject& root) {
            // The button handlers below capture the component itself, not this local name, so they
            // stay valid after the builder returns, for as long as the popup exists.
            auto& popup = MakeViewRoot<JournalPopup>(root);
            popup.journal = journal;
            popup.closeDarkOnBack = closeDarkOnBack;
            auto& box = Ui::Dialog(root, {860, 900}, "Settings").GetGameObject();
            Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
            Ui::Text(box, Ui::Place::Center({740, 200}, {0, 80}), "Music and sound", Ui::TextStyle::Muted());
            Ui::TextButton(box, Ui::Place::Bottom({520, 150}, 70), "Continue", Ui::ButtonStyle::Primary,
                           [&popup] { popup.OnCloseButtonClicked(); });
        }};
}

// No handler that closes the page is passed to a button here; the Buy buttons get an empty action.
inline engine::Template PageTemplate(const std::string& name, Journal* journal) {
    return {name, [=](engine::GameObject& root) {
                auto& page = MakeViewRoot<JournalPage>(root);
                page.journal = journal;
                auto& frame = Ui::PageFrame(root, "Shop").GetGameObject();
                // The offsets are 280, 580 and 880; with cards 260 high, the step of 300 leaves 40
                // between them. The amounts are 500, 1000 and 1500.
                for (int row = 0; row < 3; ++row) {
                    auto& card =
                        Ui::Panel(frame, Ui::Place::Top({900, 260}, 280.0f + row * 300.0f)).GetGameObject();
                    Ui::Icon(card, Ui::Place::Center({150, 150}, {-300, 0}), engine::IconShape::Diamond);
                    Ui::Text(card, Ui::Place::Center({300, 100}, {-40, 0}), std::to_string(500 * (row + 1)),
                             Ui::TextStyle::Amount());
                    Ui::TextButton(card, Ui::Place::Center({240, 130}, {270, 0}), "Buy",
                                   Ui::ButtonStyle::Gold, {});
                }
            }};
}

// A view's buttons in the order its template made them (a popup's close cross first).
inline std::vector<engine::Button*> Buttons(engine::Component& view) {
    return view.GetGameObject().GetComponentsInChildren<engine::Button>();
}
// Where a tap lands on a component: the centre of its rectangle on screen.
inline engine::Vector2 Centre(const engine::Component& c) {
    return c.GetComponent<engine::RectTransform>()->WorldBounds().center();
}

// A registry with the three queues, on a stage of one screen shape.
class ViewQueues {
public:
    explicit ViewQueues(testing_support::ScreenShape shape = testing_support::kPhone,
                        platform::CloudBackend* crashReporter = nullptr)
        : view(shape) {
        // The stage is already up from the initializer list, and the registry comes before the
        // queues because attaching them takes it.
        registry = &engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
        ViewControllers made = AttachViewQueues(nullptr, registry, crashReporter);
        popups = made.popups;
        pages = made.pages;
        warnings = made.warnings;
        view.Tick();
    }

    bool PopupDark() const { return popups->_darkImage->GetGameObject().ActiveSelf(); }
    bool PageDark() const { return pages->_darkImage->GetGameObject().ActiveSelf(); }
    bool WarningDark() const { return warnings->_darkImage->GetGameObject().ActiveSelf(); }

    // The pointers below do not own what they point to.
    testing_support::ViewStage view;
    ControllerManager* registry = nullptr;
    PopupController* popups = nullptr;
    PageController* pages = nullptr;
    WarningController* warnings = nullptr;
};

} // namespace viewtest
