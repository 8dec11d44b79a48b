#include "engine/Stage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>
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
    // Which canvases are roots, and which objects are active, change only with the tree or its activation.
    const std::array<std::uint64_t, 2> placedAt{_runtime.HierarchyVersion(), _runtime.ActivationVersion()};
    if (placedAt != _placedAt) {
        _placedAt = placedAt;
        _rootCanvases.clear();
        _runtime.ForEachObjectOfType<Canvas>([this](Canvas& canvas) {
            if (canvas.IsRootCanvas()) {
                _rootCanvases.push_back(&canvas);
            }
        });
        _safeAreas.clear();
        _runtime.ForEachObjectOfType<SafeArea>([this](SafeArea& area) { _safeAreas.push_back(&area); });
    }
    // By index: what a placement tells its listeners may lay out again, and find the lists anew.
    for (std::size_t i = 0; i < _rootCanvases.size(); ++i) {
        _rootCanvases[i]->ApplyScreen();
    }
    for (std::size_t i = 0; i < _safeAreas.size(); ++i) {
        if (_safeAreas[i]->Enabled()) {
            _safeAreas[i]->Apply();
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
    return SourceIn(_sources, index);
}

const Component* Stage::SourceIn(const std::vector<DrawnBy>& sources, std::size_t index) {
    const auto after = std::upper_bound(sources.begin(), sources.end(), index,
                                        [](std::size_t i, const DrawnBy& d) { return i < d.first; });
    return after == sources.begin() ? nullptr : std::prev(after)->source;
}

// What the painting of one sorting unit's tree keeps for every object in it.
struct Stage::UnitPainting {
    const Canvas& unit;
    Canvas::Projection projection;
    DrawList& list;
    std::vector<DrawnBy>& sources;
    // Where the painted ranges are written down (the round of this frame), or 0 for a list built only to
    // be compared.
    std::uint64_t round;
};

// Notes the element whose commands follow in the list.
void Stage::Note(std::vector<DrawnBy>& sources, const DrawList& list, const Component* source) const {
    const std::size_t at = list.Commands().size();
    if (!sources.empty() && sources.back().first == at) {
        sources.back().source = source; // nothing was drawn since the last note
    } else {
        sources.push_back({at, source});
    }
}

void Stage::PaintTree(GameObject& object, const UnitPainting& painting, float alpha, bool copy) {
    DrawList& list = painting.list;
    Transform::PaintRecord& kept = object.GetTransform()._paint;
    // A subtree drawn in the last frame under the same unit and groups, in which nothing was marked
    // since, is copied whole; one in which only something below changed walks again and copies its
    // unchanged children; one marked itself (its transform, groups or mask reach all below it) is drawn
    // afresh.
    if (copy) {
        copy = kept.round == _builtRound && kept.by == this && kept.unit == &painting.unit &&
               kept.alpha == alpha && kept.changed <= _builtRound;
        if (copy && kept.below <= _builtRound) {
            const std::size_t first = list.Commands().size();
            CopyKept(painting, kept.first, kept.end);
            kept.first = static_cast<std::uint32_t>(first);
            kept.end = static_cast<std::uint32_t>(list.Commands().size());
            kept.round = painting.round;
            return;
        }
    }
    const std::size_t first = list.Commands().size();
    const float alphaAbove = alpha;
    // Written down however the walk ends, including the early ends below.
    struct Record {
        Transform::PaintRecord& kept;
        const UnitPainting& painting;
        const Stage* stage;
        std::size_t first;
        float alpha;
        bool write = true;
        ~Record() {
            if (write && painting.round != 0) {
                kept = {kept.changed,
                        kept.below,
                        painting.round,
                        stage,
                        &painting.unit,
                        alpha,
                        static_cast<std::uint32_t>(first),
                        static_cast<std::uint32_t>(painting.list.Commands().size())};
            }
        }
    } record{kept, painting, this, first, alphaAbove};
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
                    record.write = false; // drawn as a unit of its own, which keeps its own record
                    return;
                }
                continue;
            }
        }
        if (const CanvasGroup* g = GameObject::As<CanvasGroup>(component)) {
            if (g->Enabled()) {
                alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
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
        Note(painting.sources, list, g);
        g->Paint(context);
        Note(painting.sources, list, nullptr);
        if (clipped) {
            list.PopClip();
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        PaintTree(child->GetGameObject(), painting, alpha, copy);
    }
    if (masked) {
        list.PopClip();
    }
}

// Appends the last frame's commands [first, end) with the elements that drew them.
void Stage::CopyKept(const UnitPainting& painting, std::size_t first, std::size_t end) {
    auto next = std::upper_bound(_lastSources.begin(), _lastSources.end(), first,
                                 [](std::size_t i, const DrawnBy& d) { return i < d.first; });
    const Component* source = next == _lastSources.begin() ? nullptr : std::prev(next)->source;
    for (std::size_t at = first; at < end;) {
        const std::size_t until = next != _lastSources.end() && next->first < end ? next->first : end;
        if (until > at) {
            Note(painting.sources, painting.list, source);
            painting.list.Append(_lastFrame, at, until);
            _copied += until - at;
            at = until;
        }
        if (next != _lastSources.end() && next->first < end) {
            source = next->source;
            ++next;
        }
    }
    Note(painting.sources, painting.list, nullptr);
}

void Stage::PaintUnit(const Canvas& unit, DrawList& list, std::vector<DrawnBy>& sources, bool keep,
                      std::uint64_t round) {
    const Canvas::Projection projection = unit.ScreenProjection();
    // A world-space unit follows its camera, which marks nothing: it is drawn afresh. So is a unit whose
    // objects above it moved.
    bool copy = keep && !projection.camera;
    for (const Transform* t = unit.GetTransform().Parent(); copy && t; t = t->Parent()) {
        copy = t->_paint.changed <= _builtRound;
    }
    PaintTree(unit.GetGameObject(), {unit, projection, list, sources, round}, 1.0f, copy);
}

const DrawList& Stage::BuildFrame() {
    LayOut();
    // Marks set from here on (even while painting) count for the next frame.
    const std::uint64_t round = Transform::s_paintRound++;
    const std::array<std::uint64_t, 6> keepInputs{_runtime.HierarchyVersion(),
                                                  _runtime.ActivationVersion(),
                                                  RectTransform::SizeChanges(),
                                                  reinterpret_cast<std::uintptr_t>(&CurrentFontMetrics()),
                                                  static_cast<std::uint64_t>(_screen.width),
                                                  static_cast<std::uint64_t>(_screen.height)};
    const bool keep = _builtRound != 0 && keepInputs == _keptFrom;
    std::swap(_frame, _lastFrame);
    std::swap(_sources, _lastSources);
    _copied = 0;
    BuildInto(_frame, _sources, keep, round);
    _builtRound = round;
    _keptFrom = keepInputs;
    if (_checkKept) {
        BuildInto(_checkFrame, _checkSources, false, 0);
        CheckKept();
    }
    return _frame;
}

void Stage::CheckKept() const {
    const std::vector<DrawCommand>& a = _frame.Commands();
    const std::vector<DrawCommand>& b = _checkFrame.Commands();
    auto same = [&](const DrawCommand& x, const DrawCommand& y) {
        return x.kind == y.kind && x.icon == y.icon && x.bold == y.bold && x.color == y.color &&
               x.rect == y.rect && x.radius == y.radius && x.fill == y.fill && x.quad == y.quad &&
               x.outlineWidth == y.outlineWidth && x.outlineColor == y.outlineColor &&
               _frame.TextOf(x) == _checkFrame.TextOf(y);
    };
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const Component* kept = i < a.size() ? SourceIn(_sources, i) : nullptr;
        const Component* fresh = i < b.size() ? SourceIn(_checkSources, i) : nullptr;
        if (i < a.size() && i < b.size() && kept == fresh && same(a[i], b[i])) {
            continue;
        }
        auto name = [](const Component* c) { return c ? "\"" + c->GetGameObject().Name() + "\"" : "none"; };
        // Loud on purpose: the frame hooks' exceptions only reach the console.
        std::fprintf(stderr,
                     "the frame drawn from the last one differs from one drawn afresh at command %zu of %zu "
                     "(fresh: %zu), drawn by %s (fresh: %s)\n",
                     i, a.size(), b.size(), name(kept).c_str(), name(fresh).c_str());
        std::abort();
    }
}

void Stage::BuildInto(DrawList& list, std::vector<DrawnBy>& sources, bool keep, std::uint64_t round) {
    list.Clear();
    sources.clear();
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
            Note(sources, list, camera);
            list.FillRect({0, 0, static_cast<float>(_screen.width), static_cast<float>(_screen.height)},
                          camera->BackgroundColor);
            Note(sources, list, nullptr);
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
        WorldPaintContext context{list, *camera};
        for (const Item& item : items) {
            if (item.renderer) {
                if (!item.renderer->DrawsInsideMasks()) {
                    context.EndMasking();
                }
                Note(sources, list, item.renderer);
                item.renderer->Paint(context);
                Note(sources, list, nullptr);
            } else {
                context.EndMasking();
                PaintUnit(*item.canvas, list, sources, keep, round);
            }
        }
        context.EndMasking();
    }
    for (Canvas* c : units) {
        if (c->IsScreenSpace()) {
            PaintUnit(*c, list, sources, keep, round);
        }
    }
}

} // namespace engine
