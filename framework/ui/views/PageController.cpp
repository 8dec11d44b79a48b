#include "framework/ui/views/PageController.h"

namespace Assets::Scripts {

PageController::PageController()
    : _queue("PageController", OnPageOpened, OnPageClosed, _safeArea, _darkImage) {}

void PageController::Awake() {
    _sceneLoaded = FollowMainCamera(*this, _pageCanvas);
}

QueuedView PageController::Entry(std::shared_ptr<PageArgs> args) {
    QueuedView entry;
    entry.prefab = args->PagePrefab;
    entry.dark = args->ShowDark;
    entry.scale = !args->ShowWithoutScale;
    // Each view of the record gets its own once-only close callback, made from the callback the record
    // was built with (also when an earlier view of this record left its own in it); the view finds it in
    // the record from its arrange step on. A callback that another view passed on is wrapped as it is, so
    // that its first caller still hears of one close.
    Action once = MakeOnce(WithoutOnceOf(args->OnPageClose, args.get()), args.get());
    entry.close = once;
    entry.opened = args->OnPageOpen;
    entry.arrange = [args, once](View& view) {
        auto* page = dynamic_cast<Page*>(&view);
        if (page != nullptr) {
            args->OnPageClose = once;
            page->ArrangePage(args);
        }
        return page != nullptr;
    };
    return entry;
}

void PageController::AddPageToQueue(std::shared_ptr<PageArgs> pageArgs) {
    if (!pageArgs) {
        _queue.RefuseMissingRecord("AddPageToQueue");
        return;
    }
    _queue.Add(Entry(std::move(pageArgs)), true);
}

void PageController::ShowPage(std::shared_ptr<PageArgs> pageArgs) {
    if (!pageArgs) {
        _queue.RefuseMissingRecord("ShowPage");
        return;
    }
    _queue.Show(Entry(std::move(pageArgs)));
}

void PageController::Queue(const char* method, const engine::Template& prefab, std::shared_ptr<PageArgs> args,
                           bool withoutScale) {
    if (!args) {
        _queue.RefuseMissingRecord(method);
        return;
    }
    _queue.ReportShow(method);
    args->ShowDark = false;
    args->PagePrefab = prefab;
    if (withoutScale) {
        args->ShowWithoutScale = true;
    }
    AddPageToQueue(std::move(args));
}

void PageController::ShowShopPage(std::shared_ptr<PageArgs> args) {
    Queue("ShowShopPage", _shopPage, std::move(args));
}

} // namespace Assets::Scripts
