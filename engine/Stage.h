#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "engine/audio/AudioMixer.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"

namespace engine {

class Canvas;
class Component;
class EventSystem;
class GameObject;
class Label;
class Runtime;
class SafeArea;

// The device's screen in pixels, and the part of it that no notch or rounded corner covers.
struct Screen {
    int width = 720;
    int height = 1280;
    Rect safeArea{0, 0, 720, 1280};
    // Dots per inch as the display reports them; a phone's baseline where nothing reports one.
    float dpi = 160.0f;

    Vector2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
};

// What a runtime shows, hears and feels: the screen, touches and keys, sound, haptics, the interface's
// touch dispatch and the frame's draw list. A front end (window, headless runner, test) makes one beside
// its runtime; it hooks itself into the runtime's frame:
//   Input phase:  this frame's touches and keys, then the interface's pointer events
//   Render phase: layout of every canvas, then the draw list of the frame
class Stage {
public:
    explicit Stage(Runtime& runtime, Screen screen = {});
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The stage of the runtime, or null when it has none.
    static Stage* Of(const Runtime& runtime);
    // The stage of the component's runtime; throws when the runtime has no stage.
    static Stage& Of(const Component& component);

    Runtime& GetRuntime() const { return _runtime; }
    const Screen& GetScreen() const { return _screen; }
    // A resize (window or test); the safe area follows unless one is given.
    void SetScreen(const Screen& screen);
    void SetScreenSize(int width, int height);
    void SetScreenDpi(float dpi) { _screen.dpi = dpi > 0.0f ? dpi : 160.0f; }

    Input& GetInput() { return _input; }
    AudioMixer& Audio() { return _audio; }
    Haptics& GetHaptics() { return _haptics; }
    EventSystem& Events() { return *_events; }

    // Lays out every canvas now (the input and render phases do it each frame). A pass whose inputs are
    // those of the last pass, when that pass changed nothing, would change nothing either: it is left
    // out, and the elements moved by their transforms since take up their place as the pass would have
    // them do.
    void LayOut();
    // The draw list of the last rendered frame.
    const DrawList& Frame() const { return _frame; }
    // The element (a graphic, a world renderer or a camera clearing the screen) that drew the frame's
    // command at `index`; null for none. Tools use it to tell what covers what.
    const Component* SourceOf(std::size_t index) const;
    // Builds the draw list now, without waiting for the render phase. The commands of an interface
    // subtree in which nothing was marked changed since the last frame are copied from that frame.
    const DrawList& BuildFrame();
    // Builds every frame a second time afresh and aborts at the first command (or source) in which the
    // two lists differ: for tests that guard the copying.
    void SetCheckKeptFrames(bool check) { _checkKept = check; }
    // How many of the last frame's commands were copied from the frame before.
    std::size_t CopiedCommands() const { return _copied; }

private:
    Runtime& _runtime;
    Screen _screen;
    Input _input;
    AudioMixer _audio;
    Haptics _haptics;
    std::unique_ptr<EventSystem> _events;
    DrawList _frame;
    // Where each element's commands start in _frame, in drawing order (null: commands of no element).
    struct DrawnBy {
        std::size_t first;
        const Component* source;
    };
    std::vector<DrawnBy> _sources;
    // The frame before, which the next one copies its unchanged subtrees from.
    DrawList _lastFrame;
    std::vector<DrawnBy> _lastSources;
    // The round of marks the last frame was drawn in, and what every kept subtree depends on besides
    // its own marks: the tree's shape and components, what is active and enabled, every element's size
    // inputs, the fonts and the screen.
    std::uint64_t _builtRound = 0;
    std::array<std::uint64_t, 6> _keptFrom{};
    bool _checkKept = false;
    std::size_t _copied = 0;
    DrawList _checkFrame;
    std::vector<DrawnBy> _checkSources;
    static const Component* SourceIn(const std::vector<DrawnBy>& sources, std::size_t index);
    struct UnitPainting;
    void Note(std::vector<DrawnBy>& sources, const DrawList& list, const Component* source) const;
    void BuildInto(DrawList& list, std::vector<DrawnBy>& sources, bool keep, std::uint64_t round);
    void PaintUnit(const Canvas& unit, DrawList& list, std::vector<DrawnBy>& sources, bool keep,
                   std::uint64_t round);
    void PaintTree(GameObject& object, const UnitPainting& painting, float alpha, bool copy);
    void CopyKept(const UnitPainting& painting, std::size_t first, std::size_t end);
    void CheckKept() const;
    // What the layout reads besides the elements moved by their transforms, as the last pass left it.
    std::vector<std::uint32_t> _laidOutFrom;
    std::vector<std::uint32_t> _layoutInputs; // scratch
    // The labels the layout measures, found again whenever the tree's shape or its components change.
    mutable std::vector<const Label*> _measuredLabels;
    mutable std::uint64_t _measuredLabelsAt = 0;
    bool _layoutSettled = false; // the last pass changed none of its inputs
    // The root canvases and the safe areas of active objects, as the tree and its activation were when
    // they were found (versions).
    std::vector<Canvas*> _rootCanvases;
    std::vector<SafeArea*> _safeAreas;
    std::array<std::uint64_t, 2> _placedAt{};
    void ReadLayoutInputs(std::vector<std::uint32_t>& out) const;
    bool PlaceMovedOnly();
    unsigned long long _inputHook = 0;
    unsigned long long _renderHook = 0;
};

} // namespace engine
