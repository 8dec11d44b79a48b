/*
 * Carries to the shop page the gold bar to use and the gold the player lacks, with the open and
 * close callbacks handed to the base; everything has a default, so a caller may pass nothing.
 */
#pragma once

#include <functional>

#include "engine/Handle.h"
#include "framework/ui/views/ViewArgs.h"

// What opens the shop page.
namespace Assets::Scripts {

class BaseGoldBarUI;
class GoldBarUI;

class PageArgs::ShopPageArgs : public PageArgs {
public:
    ShopPageArgs(engine::Handle<BaseGoldBarUI> goldBarUI = {}, int neededGoldAmount = 0,
                 Action onPageOpen = {}, Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)), GoldBarUI(goldBarUI),
          NeededGoldAmount(neededGoldAmount) {}
    engine::Handle<BaseGoldBarUI> GoldBarUI;
    int NeededGoldAmount = 0;
};

} // namespace Assets::Scripts
