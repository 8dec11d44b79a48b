/*
 * Gives each in-app product a fixed integer and maps it to its member name through one switch. The
 * two lists are kept in step by hand: a new product needs both an enumerator and a case, or its
 * name comes out empty.
 */
#pragma once

#include <string_view>

namespace Assets::Scripts {

// The in-app products; stored and sent as these integers.
enum class ProductTypes {
    // A pack's value is ten times its number, so GoldPack6 is 60 and GoldPack10 is 100. Numbers 7
    // to 9 have no member, which means 70, 80 and 90 name no product and the packs cannot be
    // walked by adding ten.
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

// The member's name ("GoldPack1"), as log lines print it; empty for a value outside the list.
constexpr std::string_view ToString(ProductTypes type) {
    // There is no default case, so compilers that check enum switches can warn about a product
    // left out here.
    switch (type) {
    case ProductTypes::GoldPack1:
        return "GoldPack1";
    case ProductTypes::GoldPack2:
        return "GoldPack2";
    case ProductTypes::GoldPack3:
        return "GoldPack3";
    case ProductTypes::GoldPack4:
        return "GoldPack4";
    case ProductTypes::GoldPack5:
        return "GoldPack5";
    case ProductTypes::GoldPack6:
        return "GoldPack6";
    case ProductTypes::GoldPack10:
        return "GoldPack10";
    case ProductTypes::GoldPack11:
        return "GoldPack11";
    case ProductTypes::GoldPack12:
        return "GoldPack12";
    case ProductTypes::GoldPack13:
        return "GoldPack13";
    case ProductTypes::GoldPack14:
        return "GoldPack14";
    case ProductTypes::GoldPack15:
        return "GoldPack15";
    case ProductTypes::RemoveAds:
        return "RemoveAds";
    case ProductTypes::RemoveAds2:
        return "RemoveAds2";
    case ProductTypes::PiggyBank:
        return "PiggyBank";
    case ProductTypes::WelcomeOffer:
        return "WelcomeOffer";
    case ProductTypes::EndGameOffer:
        return "EndGameOffer";
    case ProductTypes::StarterBundle:
        return "StarterBundle";
    case ProductTypes::MasterBundle:
        return "MasterBundle";
    case ProductTypes::SuperBundle:
        return "SuperBundle";
    case ProductTypes::MegaBundle:
        return "MegaBundle";
    case ProductTypes::GiantBundle:
        return "GiantBundle";
    case ProductTypes::LegendaryBundle:
        return "LegendaryBundle";
    }
    // Reached when an integer without a member was cast to the enum, for example 70.
    return {};
}

} // namespace Assets::Scripts
