#pragma once

#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Assets::Scripts::Ui {

// Marks an element that is meant to sit on another one (a count badge on a button's corner, a hand that
// points at its target): the layout tests let it and everything under it overlap, and the reason says why.
// An element that overlaps only for a while switches its mark off afterwards.
class IntendedOverlap : public engine::Component {
public:
    explicit IntendedOverlap(std::string reason) : Reason(std::move(reason)) {}
    std::string Reason;
};

// Marks `element` as meant to sit on what it overlaps (again, when the mark was switched off).
inline void AllowOverlap(engine::GameObject& element, std::string reason) {
    if (IntendedOverlap* marked = element.GetComponent<IntendedOverlap>()) {
        marked->Reason = std::move(reason);
        marked->SetEnabled(true);
        return;
    }
    element.AddComponent<IntendedOverlap>(std::move(reason));
}

} // namespace Assets::Scripts::Ui
