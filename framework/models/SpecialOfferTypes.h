#pragma once

namespace Assets::Scripts {

// The seasonal offer kind.
enum class SpecialOfferTypes { None = 0, Christmas = 1, ValentinesDay = 2, Halloween = 3, Easter = 4 };

// The incremental offer kind; there are no kinds 5 to 7.
enum class IncrementalOfferTypes {
    None = 0,
    IncrementalOffer1 = 1,
    IncrementalOffer2 = 2,
    IncrementalOffer3 = 3,
    IncrementalOffer4 = 4,
    IncrementalOffer8 = 8,
    IncrementalOffer9 = 9,
    IncrementalOffer10 = 10,
    IncrementalOffer11 = 11,
    IncrementalOffer12 = 12,
    IncrementalOffer13 = 13,
    IncrementalOffer14 = 14,
    IncrementalOffer15 = 15,
    IncrementalOffer16 = 16,
    IncrementalOffer17 = 17,
    IncrementalOffer18 = 18,
};

} // namespace Assets::Scripts
