#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

// Which searched-for types a component class is. Searches by type (GetComponent<T>,
// FindObjectsOfType<T>) ask "is this component a T?" over and over; the answer depends only on the
// component's class and T, so each class keeps it after the first dynamic_cast. One record per
// component class, shared by all its instances; the runtime is single-threaded, and so is this.
class ComponentClass {
public:
    ComponentClass(const ComponentClass&) = delete;
    ComponentClass& operator=(const ComponentClass&) = delete;

    // The record of the component's dynamic class.
    static const ComponentClass& Of(const Component& component);

    // The component as a T, or null; `component` must be of this record's class.
    template <class T> [[gnu::always_inline]] inline T* Cast(Component* component) const;

    // A small number per searched-for type, counted from 0 in the order types are first searched.
    template <class T> static std::size_t Slot() {
        static const std::size_t slot = NextSlot();
        return slot;
    }

private:
    enum class Answer : unsigned char { Unknown, No, Yes };

    ComponentClass() = default;
    static std::size_t NextSlot();
    template <class T> [[gnu::noinline]] T* Learn(Component* component) const;
    Answer& AnswerFor(std::size_t slot) const {
        if (slot >= _answers.size()) {
            _answers.resize(slot + 1, Answer::Unknown);
        }
        return _answers[slot];
    }

    mutable std::vector<Answer> _answers;
};

// Asked for every component of every object searched, nearly always with the answer known: that path is
// kept small enough to be inlined (always: left to itself, the compiler sometimes calls it), and the first
// answer is found apart.
template <class T> T* ComponentClass::Cast(Component* component) const {
    const std::size_t slot = Slot<T>();
    if (slot < _answers.size()) {
        const Answer answer = _answers[slot];
        if (answer == Answer::No) {
            return nullptr;
        }
        if constexpr (requires(Component * c) { static_cast<T*>(c); }) {
            if (answer == Answer::Yes) {
                return static_cast<T*>(component);
            }
        }
    }
    return Learn<T>(component);
}

template <class T> T* ComponentClass::Learn(Component* component) const {
    T* typed = dynamic_cast<T*>(component);
    AnswerFor(Slot<T>()) = typed != nullptr ? Answer::Yes : Answer::No;
    return typed;
}

} // namespace engine
