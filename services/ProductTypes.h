/*
 * Gives the in-app products their integer ids. The numbers have gaps, so they cannot serve as
 * array indexes, and a new product needs an unused number, because saved data refers to the
 * existing ones.
 */
#pragma once

namespace Assets::Scripts {

// The in-app products; stored and sent as these integers.
enum class ProductTypes {
    GoldPack1 = 10,
    GoldPack2 = 20,
    GoldPack3 = 30,
    GoldPack4 = 40,
    GoldPack5 = 50,
    GoldPack6 = 60,
    GoldPack10 = 100,
    GoldPack11 = 110,
    GoldPack12 = 120,
    GoldPack13 = 130,
    GoldPack14 = 140,
    GoldPack15 = 150,
    RemoveAds = 200,
    RemoveAds2 = 201,
    PiggyBank = 250,
    WelcomeOffer = 300,
    EndGameOffer = 360,
    StarterBundle = 400,
    MasterBundle = 410,
    SuperBundle = 420,
    MegaBundle = 430,
    GiantBundle = 440,
    LegendaryBundle = 450,
};

} // namespace Assets::Scripts
