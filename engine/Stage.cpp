#include "engine/Stage.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "engine/Runtime.h"
#include "engine/render/Fonts.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer2D.h"

namespace engine {

namespace {
// Where a sprite stands in its camera's drawing order among equals: larger is drawn first.
float SortDepth(const Camera& camera, Vector3 position) {
    return camera.SortMode == TransparencySortMode::CustomAxis ? Vector3::Dot(position, camera.SortAxis)
                                                               : position.z;
}

std::vector<std::pair<const Runtime*, Stage*>>& Registry() {
    static std::vector<std::pair<const Runtime*, Stage*>> stages;
    return stages;
}

// The last answer of Stage::Of, asked many times a frame for the same runtime; forgotten whenever a
// stage comes or goes.
struct LastFound {
    const Runtime* runtime = nullptr;
    Stage* stage = nullptr;
};
LastFound g_lastFound;

// Notes the element whose commands follow in the list.
using SourceNote = std::function<void(const Component*)>;

// What the painting of one sorting unit's tree keeps for every object in it.
struct UnitPainting {
    const Canvas& unit;
    Canvas::Projection projection;
    DrawList& list;
    const SourceNote& note;
};

void PaintTree(GameObject& object, const UnitPainting& painting, float alpha) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // One pass over the object's components finds what the painting asks of it; most have two or three.
    const Canvas* canvas = nullptr;
    const RectMask2D* mask = nullptr;
    constexpr std::size_t kInPlace = 4;
    std::array<Graphic*, kInPlace> inPlace{};
    std::vector<Graphic*> more;
    std::size_t graphics = 0;
    for (const std::unique_ptr<Component>& component : object.Components()) {
        if (!canvas) {
            if ((canvas = GameObject::As<Canvas>(component))) {
                if (canvas != &painting.unit && canvas->Enabled() && canvas->IsSortingUnit()) {
                    return;
                }
                continue;
            }
        }
        if (const CanvasGroup* g = GameObject::As<CanvasGroup>(component)) {
            if (g->Enabled()) {
                alpha = g->IgnoreParentGroups ? g->Alpha : alpha * g->Alpha;
            }
        } else if (Graphic* graphic = GameObject::As<Graphic>(component)) {
            if (graphics < kInPlace) {
                inPlace[graphics] = graphic;
            } else {
                if (more.empty()) {
                    more.assign(inPlace.begin(), inPlace.end());
                }
                more.push_back(graphic);
            }
            ++graphics;
        } else if (!mask) {
            mask = GameObject::As<RectMask2D>(component);
        }
    }
    if (alpha <= 0.0f) {
        return; // an invisible group hides its whole subtree
    }
    const bool masked = mask && mask->Enabled();
    DrawList& list = painting.list;
    if (masked) {
        list.PushClip(mask->ScreenClip());
    }
    UiPaintContext context{list, painting.unit, painting.projection, alpha};
    Graphic* const* const drawn = graphics <= kInPlace ? inPlace.data() : more.data();
    for (std::size_t i = 0; i < graphics; ++i) {
        Graphic* g = drawn[i];
        if (!g->Enabled()) {
            continue;
        }
        const bool clipped = g->ClipRect().has_value();
        if (clipped) {
            const Rect r = *g->ClipRect();
            const Transform& root = const_cast<Canvas&>(painting.unit).RootCanvas().GetTransform();
            const Vector2 a = painting.projection.ToScreen(root.TransformPoint({r.xMin(), r.yMin(), 0}));
            const Vector2 b = painting.projection.ToScreen(root.TransformPoint({r.xMax(), r.yMax(), 0}));
            list.PushClip(
                Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)));
        }
        painting.note(g);
        g->Paint(context);
        painting.note(nullptr);
        if (clipped) {
            list.PopClip();
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        PaintTree(child->GetGameObject(), painting, alpha);
    }
    if (masked) {
        list.PopClip();
    }
}

void PaintUnit(const Canvas& unit, DrawList& list, const SourceNote& note) {
    PaintTree(unit.GetGameObject(), {unit, unit.ScreenProjection(), list, note}, 1.0f);
}
} // namespace

Stage::Stage(Runtime& runtime, Screen screen)
    : _runtime(runtime), _screen(screen), _events(std::make_unique<EventSystem>(runtime)) {
    Registry().emplace_back(&runtime, this);
    g_lastFound = {};
    RectTransform::NoteSizeBaseChanged(); // the runtime's canvases now span this screen
    _input.SetScreenSize(_screen.Size());
    _inputHook = runtime.OnPhase(FramePhase::Input).Add([this] {
        _input.BeginFrame();
        LayOut();
        _events->Process(_input);
    });
    _renderHook = runtime.OnPhase(FramePhase::Render).Add([this] { BuildFrame(); });
}

Stage::~Stage() {
    _runtime.OnPhase(FramePhase::Input).Remove(_inputHook);
    _runtime.OnPhase(FramePhase::Render).Remove(_renderHook);
    std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
    g_lastFound = {};
    RectTransform::NoteSizeBaseChanged();
}

Stage* Stage::Of(const Runtime& runtime) {
    if (g_lastFound.runtime == &runtime) {
        return g_lastFound.stage;
    }
    const auto& stages = Registry();
    for (auto it = stages.rbegin(); it != stages.rend(); ++it) {
        if (it->first == &runtime) {
            g_lastFound = {&runtime, it->second};
            return it->second;
        }
    }
    return nullptr;
}

Stage& Stage::Of(const Component& component) {
    Stage* stage = Of(component.GetRuntime());
    if (!stage) {
        throw std::logic_error("the runtime has no stage: make an engine::Stage beside it");
    }
    return *stage;
}

void Stage::SetScreen(const Screen& screen) {
    if (screen.width != _screen.width || screen.height != _screen.height) {
        RectTransform::NoteSizeBaseChanged();
    }
    _screen = screen;
    _input.SetScreenSize(_screen.Size());
}

void Stage::SetScreenSize(int width, int height) {
    SetScreen({width, height, Rect(0, 0, static_cast<float>(width), static_cast<float>(height))});
}

void Stage::ReadLayoutInputs(std::vector<std::uint32_t>& out) const {
    out.clear();
    // The tree and its components, what is active and enabled, every element's anchors, pivot and size
    // delta, the screen and the canvases' scales, the texts and the fonts they are measured with.
    const std::uint64_t versions[] = {_runtime.HierarchyVersion(), _runtime.ActivationVersion(),
                                      RectTransform::SizeChanges(), Label::TextChanges(),
                                      reinterpret_cast<std::uintptr_t>(&CurrentFontMetrics())};
    for (const std::uint64_t v : versions) {
        out.push_back(static_cast<std::uint32_t>(v));
        out.push_back(static_cast<std::uint32_t>(v >> 32));
    }
    if (_measuredLabelsAt != _runtime.HierarchyVersion()) {
        LayoutRebuilder::FindMeasuredLabels(_runtime, _measuredLabels);
        _measuredLabelsAt = _runtime.HierarchyVersion();
    }
    LayoutRebuilder::ReadSettings(_runtime, _measuredLabels, out);
}

// A pass would only move the anchored positions of the elements moved by their transforms to follow
// them, unless a group places the element: false then, and nothing was done.
bool Stage::PlaceMovedOnly() {
    if (_runtime.AllMoved()) {
        return false;
    }
    const std::vector<Transform*>& moved = _runtime.MovedTransforms();
    for (const Transform* t : moved) {
        const Transform* parent = t->Parent();
        if (t->GetGameObject().ActiveInHierarchy() && parent &&
            t->GetGameObject().GetComponent<RectTransform>()) {
            for (const LayoutGroup* g : parent->GetGameObject().GetComponents<LayoutGroup>()) {
                if (g->Enabled()) {
                    return false;
                }
            }
        }
    }
    for (const Transform* t : moved) {
        const GameObject& object = t->GetGameObject();
        if (!object.ActiveInHierarchy()) {
            continue;
        }
        // The pass walks the trees of the root canvases.
        if (const RectTransform* rect = object.GetComponent<RectTransform>(); rect && rect->GetCanvas()) {
            rect->Refresh();
        }
    }
    _runtime.ForgetMoved();
    return true;
}

void Stage::LayOut() {
    for (Canvas* canvas : _runtime.FindObjectsOfType<Canvas>()) {
        if (canvas->IsRootCanvas()) {
            canvas->ApplyScreen();
        }
    }
    for (SafeArea* area : _runtime.FindObjectsOfType<SafeArea>()) {
        if (area->Enabled()) {
            area->Apply();
        }
    }
    ReadLayoutInputs(_layoutInputs);
    if (_layoutSettled && _layoutInputs == _laidOutFrom && PlaceMovedOnly()) {
        return;
    }
    LayoutRebuilder::RebuildAll(_runtime);
    _runtime.ForgetMoved();
    ReadLayoutInputs(_laidOutFrom);
    _layoutSettled = _laidOutFrom == _layoutInputs;
}

const Component* Stage::SourceOf(std::size_t index) const {
    const auto after = std::upper_bound(_sources.begin(), _sources.end(), index,
                                        [](std::size_t i, const DrawnBy& d) { return i < d.first; });
    return after == _sources.begin() ? nullptr : std::prev(after)->source;
}

const DrawList& Stage::BuildFrame() {
    LayOut();
    _frame.Clear();
    _sources.clear();
    const SourceNote note = [this](const Component* source) {
        const std::size_t at = _frame.Commands().size();
        if (!_sources.empty() && _sources.back().first == at) {
            _sources.back().source = source; // nothing was drawn since the last note
        } else {
            _sources.push_back({at, source});
        }
    };
    const std::vector<Canvas*> units = _events->SortedCanvases();

    std::vector<Camera*> cameras;
    for (Camera* c : _runtime.FindObjectsOfType<Camera>()) {
        if (c->Enabled()) {
            cameras.push_back(c);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->Depth < b->Depth; });

    struct Item {
        int layer;
        int order;
        float z;
        std::size_t sequence;
        Renderer2D* renderer;
        Canvas* canvas;
    };
    std::vector<Item> items;
    for (Camera* camera : cameras) {
        if (camera->ClearsBackground) {
            note(camera);
            _frame.FillRect({0, 0, static_cast<float>(_screen.width), static_cast<float>(_screen.height)},
                            camera->BackgroundColor);
            note(nullptr);
        }
        items.clear();
        for (Renderer2D* r : _runtime.FindObjectsOfType<Renderer2D>()) {
            if (r->Enabled() && camera->Shows(r->GetGameObject().Layer())) {
                items.push_back({SortingLayers::IndexOf(r->SortingLayerName()), r->SortingOrder(),
                                 SortDepth(*camera, r->GetTransform().Position()), items.size(), r, nullptr});
            }
        }
        for (Canvas* c : units) {
            if (!c->IsScreenSpace() && c->RootCanvas().WorldCamera() == camera) {
                items.push_back({SortingLayers::IndexOf(c->SortingLayerName()), c->SortingOrder(),
                                 SortDepth(*camera, c->GetTransform().Position()), items.size(), nullptr, c});
            }
        }
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.layer != b.layer) {
                return a.layer < b.layer;
            }
            if (a.order != b.order) {
                return a.order < b.order;
            }
            return a.z > b.z; // farther from the camera first
        });
        WorldPaintContext context{_frame, *camera};
        for (const Item& item : items) {
            if (item.renderer) {
                if (!item.renderer->DrawsInsideMasks()) {
                    context.EndMasking();
                }
                note(item.renderer);
                item.renderer->Paint(context);
                note(nullptr);
            } else {
                context.EndMasking();
                PaintUnit(*item.canvas, _frame, note);
            }
        }
        context.EndMasking();
    }
    for (Canvas* c : units) {
        if (c->IsScreenSpace()) {
            PaintUnit(*c, _frame, note);
        }
    }
    return _frame;
}

} // namespace engine
