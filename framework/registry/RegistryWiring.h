#pragma once

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/TypeName.h"

namespace Assets::Scripts {

class ControllerManager;
class GameServices;

// Attaches one controller to the registry: a child object of the registry's object named after the
// type, with the controller on it, wired into its registry field. Every subsystem's wiring function
// below builds its controllers this way, so the registry's tree reads the same everywhere.
template <class T> T& AttachController(engine::GameObject& registryObject, engine::Handle<T>& field) {
    engine::GameObject& object = engine::GameObject::Create(engine::ShortTypeName<T>(), &registryObject);
    T& controller = object.AddComponent<T>();
    field = engine::Handle<T>(&controller);
    return controller;
}

// Each subsystem attaches its own controllers to the registry and hands them their device services;
// BuildControllerRegistry calls these in this order, after the framework's and the player's own.
// The live features: the challenges, and the quests, gift, limits and offers.
void AttachChallengeControllers(engine::GameObject& registryObject, ControllerManager& registry,
                                GameServices& services);
void AttachEconomyControllers(engine::GameObject& registryObject, ControllerManager& registry,
                              GameServices& services);
// The gameplay's long-lived services: the checkpoint tables.
void AttachGameplayControllers(engine::GameObject& registryObject, ControllerManager& registry,
                               GameServices& services);
// Advertisements, purchases and analytics with their device services.
void AttachAdvertisementControllers(engine::GameObject& registryObject, ControllerManager& registry,
                                    GameServices& services);
void AttachPurchaseControllers(engine::GameObject& registryObject, ControllerManager& registry,
                               GameServices& services);
void AttachAnalyticsControllers(engine::GameObject& registryObject, ControllerManager& registry,
                                GameServices& services);
// The shop's page of the menu's pager (menu/ShopMenuPage.cpp).
void AttachShopMenuPage(engine::GameObject& registryObject);

// Once every controller is attached: the framework's controllers get what they follow or read of the
// player record (player/PlayerWiring.cpp) and of the services (services/ServicesWiring.cpp), each
// through an event or a narrow interface of its own. The subscriptions live with their listeners.
void ConnectPlayerToFramework(ControllerManager& registry);
void ConnectServicesToFramework(ControllerManager& registry);

} // namespace Assets::Scripts
