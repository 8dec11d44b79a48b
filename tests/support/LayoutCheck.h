#pragma once

// The layout check every saved screenshot goes through: from the frame's draw list (each command knows the
// element that drew it) and the rendered picture it finds
//   - a text whose box overlaps another text's box, is covered by a later drawn element, or leaves the
//     panel it sits on;
//   - a button whose face is covered by an element drawn after it that is not part of the button;
//   - a text below 4.5:1 contrast against the pixels drawn behind it (3:1 for the large sizes).
// What lies under a full-screen veil or page is out of the player's view and is not looked at. Elements
// marked with Ui::IntendedOverlap (and what is under them) may overlap; they are decorations or passing
// effects, so their own texts are not held to the contrast either.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/Transform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/world/Renderer2D.h"
#include "framework/ui/IntendedOverlap.h"
#include "framework/ui/Look.h"

namespace testing_support {

// Screen shapes the views are looked at in (half the device's pixels, to keep the tests quick).
struct ScreenShape {
    const char* name;
    int width;
    int height;
};
inline constexpr ScreenShape kPhone{"phone-9x16", 540, 960};
inline constexpr ScreenShape kUltraWide{"ultrawide-9x19.5", 540, 1170};
inline constexpr ScreenShape kTablet{"tablet-3x4", 768, 1024};

// The shape a test program draws on unless a test picks its own: GAME_TEST_SCREEN names one of the three
// (the test command runs the roads and the tests that save pictures once on each), the phone's when it is
// not set.
inline const ScreenShape& TestScreenShape() {
    const char* name = std::getenv("GAME_TEST_SCREEN");
    if (name == nullptr || *name == '\0')
        return kPhone;
    for (const ScreenShape* shape : {&kPhone, &kUltraWide, &kTablet})
        if (std::string_view(name) == shape->name)
            return *shape;
    ADD_FAILURE() << "GAME_TEST_SCREEN names no screen shape: " << name;
    return kPhone;
}

namespace layout_check {

// Overlaps of at most this many pixels either way are rounding, not a fault.
inline constexpr float kSlack = 2.0f;
// A text may leave this share of its box below the contrast it needs (the anti-aliased rims of icons).
inline constexpr double kContrastSlackShare = 0.15;

inline engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    return engine::Rect::Intersect(a, b);
}
inline bool Meets(const engine::Rect& a, const engine::Rect& b) {
    const engine::Rect i = Intersect(a, b);
    return i.width > kSlack && i.height > kSlack;
}
inline engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    return engine::Rect::MinMax(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()),
                                std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax()));
}

// The screen rectangle a command covers, before clipping.
inline engine::Rect BoundsOf(const engine::DrawCommand& c) {
    switch (c.kind) {
    case engine::DrawKind::Text:
        return {c.rect.x, c.rect.y - c.rect.height, c.rect.width, c.rect.height};
    case engine::DrawKind::Quad: {
        float x0 = c.quad[0].x, x1 = x0, y0 = c.quad[0].y, y1 = y0;
        for (const engine::Vector2& p : c.quad) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        return engine::Rect::MinMax(x0, y0, x1, y1);
    }
    default:
        return c.rect;
    }
}

inline const engine::GameObject* ObjectOf(const engine::Component* c) {
    return c != nullptr ? &c->GetGameObject() : nullptr;
}
inline bool IsUnder(const engine::GameObject* object, const engine::GameObject& root) {
    for (const engine::Transform* t = object ? &object->GetTransform() : nullptr; t != nullptr;
         t = t->Parent())
        if (&t->GetGameObject() == &root)
            return true;
    return false;
}
inline bool MarkedToOverlap(const engine::GameObject* object) {
    for (const engine::Transform* t = object ? &object->GetTransform() : nullptr; t != nullptr;
         t = t->Parent())
        if (const auto* marked = t->GetGameObject().GetComponent<Assets::Scripts::Ui::IntendedOverlap>();
            marked != nullptr && marked->Enabled())
            return true;
    return false;
}
inline std::string PathOf(const engine::GameObject* object) {
    std::string path;
    for (const engine::Transform* t = object ? &object->GetTransform() : nullptr; t != nullptr;
         t = t->Parent())
        path = "/" + t->GetGameObject().Name() + path;
    return path.empty() ? "(unknown)" : path;
}
inline std::string Show(const engine::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "[%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.width, r.height);
    return text;
}

inline double Luminance(double r, double g, double b) {
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

// All the words of a text element, whatever lines and runs it is drawn in.
inline std::string FullText(const engine::Component* c) {
    if (const auto* label = dynamic_cast<const engine::Label*>(c))
        return label->Text();
    if (const auto* world = dynamic_cast<const engine::TextRenderer*>(c))
        return world->Text;
    return {};
}

// One element's share of the frame: the commands it drew after the veil and where they show.
struct Drawn {
    const engine::Component* source = nullptr;
    std::vector<std::size_t> commands;
    engine::Rect shown;   // union of the visible parts of its commands
    engine::Rect solid;   // the same for its commands of at least half opacity (a face, a panel)
    engine::Rect text;    // the same for its text runs
    std::size_t last = 0; // its last command
    std::size_t lastSolid = 0;
};

} // namespace layout_check

// The faults the check finds in a drawn frame; empty when the layout is sound.
inline std::vector<std::string> CheckLayout(const engine::Stage& stage, const engine::DrawList& list,
                                            const engine::Bitmap& frame, engine::TtfTextRasterizer& fonts,
                                            engine::Color clearColour) {
    using namespace layout_check;
    namespace Ui = Assets::Scripts::Ui;
    const auto& commands = list.Commands();
    const float width = static_cast<float>(frame.Width());
    const float height = static_cast<float>(frame.Height());
    const engine::Rect screen{0, 0, width, height};

    // Who drew each command, where it shows once clipped, and the last full-screen veil (a popup's, a
    // page's).
    std::vector<const engine::Component*> sourceOf(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i)
        sourceOf[i] = stage.SourceOf(i);
    std::vector<engine::Rect> visible(commands.size());
    std::vector<engine::Rect> clips{screen};
    std::size_t floor = 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const engine::DrawCommand& c = commands[i];
        if (c.kind == engine::DrawKind::PushClip) {
            clips.push_back(Intersect(clips.back(), c.rect));
            continue;
        }
        if (c.kind == engine::DrawKind::PopClip) {
            if (clips.size() > 1)
                clips.pop_back();
            continue;
        }
        visible[i] = Intersect(BoundsOf(c), clips.back());
        const bool shows = c.color.a >= 0.05f || (c.kind == engine::DrawKind::Text && c.outlineWidth > 0.0f &&
                                                  c.outlineColor.a >= 0.05f);
        if (!shows)
            visible[i] = {};
        if (c.kind == engine::DrawKind::Rect && c.color.a >= 0.5f && c.fill >= 1.0f &&
            visible[i].width * visible[i].height >= 0.98f * width * height)
            floor = i;
    }

    std::map<const engine::Component*, Drawn> drawn;
    std::vector<const engine::Component*> order; // in drawing order of their first command
    for (std::size_t i = floor; i < commands.size(); ++i) {
        const engine::DrawCommand& c = commands[i];
        const engine::Component* source = sourceOf[i];
        if (source == nullptr || visible[i].Empty())
            continue;
        auto [at, added] = drawn.try_emplace(source);
        Drawn& d = at->second;
        if (added) {
            d.source = source;
            order.push_back(source);
        }
        d.commands.push_back(i);
        d.shown = Union(d.shown, visible[i]);
        d.last = i;
        if (c.kind == engine::DrawKind::Text) {
            d.text = Union(d.text, visible[i]);
        } else if (c.color.a >= 0.5f) {
            d.solid = Union(d.solid, visible[i]);
            d.lastSolid = i;
        }
    }

    std::vector<std::string> faults;
    std::set<std::pair<const void*, const void*>> told;
    auto tell = [&](const void* a, const void* b, std::string what) {
        if (told.insert({a, b}).second)
            faults.push_back(std::move(what));
    };
    auto textOf = [&](const Drawn& d) {
        for (std::size_t i : d.commands)
            if (commands[i].kind == engine::DrawKind::Text)
                return "\"" + std::string(list.TextOf(commands[i])) + "\"";
        return std::string("\"\"");
    };
    // Whether a command drawn after `index` by `source` covers `area` of an element under `owner`.
    // Texts that an element named as an intended overlap lies on: they are out of play (under the
    // black-out) or passed over by an effect, so their contrast is not measured.
    std::set<std::size_t> underMarked;
    // Reports each command drawn after `index` that covers `area`, unless it belongs to `owner`.
    // An element under a named one (the black-out's veil, an effect) is out of play: nothing is reported.
    auto coverers = [&](const engine::GameObject& owner, std::size_t index, const engine::Rect& area,
                        auto&& report) {
        std::vector<std::size_t> found;
        for (std::size_t i = index + 1; i < commands.size(); ++i) {
            const engine::DrawCommand& c = commands[i];
            if (sourceOf[i] == nullptr || visible[i].Empty() || c.kind == engine::DrawKind::PushClip ||
                c.kind == engine::DrawKind::PopClip)
                continue;
            if (c.kind != engine::DrawKind::Text && c.color.a < 0.5f)
                continue;
            const engine::GameObject* by = ObjectOf(sourceOf[i]);
            if (IsUnder(by, owner) || !Meets(visible[i], area))
                continue;
            if (MarkedToOverlap(by)) {
                underMarked.insert(index);
                return;
            }
            found.push_back(i);
        }
        for (std::size_t i : found)
            report(sourceOf[i], i);
    };

    for (const engine::Component* source : order) {
        const Drawn& d = drawn[source];
        const engine::GameObject& object = source->GetGameObject();
        if (d.text.Empty() || MarkedToOverlap(&object))
            continue;
        // Texts: not on other texts, not under other elements, inside their panel.
        for (std::size_t i : d.commands) {
            if (commands[i].kind != engine::DrawKind::Text)
                continue;
            coverers(object, i, visible[i], [&](const engine::Component* by, std::size_t at) {
                const bool text = commands[at].kind == engine::DrawKind::Text;
                // The same words drawn again a little off over them: this one is their shadow or rim.
                if (text && FullText(by) == FullText(source) &&
                    std::abs(drawn[by].text.center().x - d.text.center().x) <= visible[i].height * 0.5f &&
                    std::abs(drawn[by].text.center().y - d.text.center().y) <= visible[i].height * 0.5f) {
                    underMarked.insert(i);
                    return;
                }
                tell(source, by,
                     std::string(text ? "text " : "text ") + textOf(d) + " at " + PathOf(&object) + " " +
                         Show(d.text) +
                         (text ? " overlaps text \"" + std::string(list.TextOf(commands[at])) + "\""
                               : " is covered by ") +
                         (text ? " at " : "") + PathOf(ObjectOf(by)) + " " + Show(visible[at]));
            });
        }
        if (dynamic_cast<const engine::Label*>(source) != nullptr) {
            for (const engine::Transform* t = object.GetTransform().Parent(); t != nullptr; t = t->Parent()) {
                const Drawn* panel = nullptr;
                for (const engine::Graphic* g : t->GetGameObject().GetComponents<engine::Graphic>())
                    if (auto found = drawn.find(g); found != drawn.end() && !found->second.solid.Empty())
                        panel = &found->second;
                if (panel == nullptr)
                    continue;
                const engine::Rect inside = Intersect(d.text, panel->solid);
                if (d.text.width - inside.width > 1.0f || d.text.height - inside.height > 1.0f)
                    tell(source, panel->source,
                         "text " + textOf(d) + " at " + PathOf(&object) + " " + Show(d.text) +
                             " leaves its panel " + PathOf(&t->GetGameObject()) + " " + Show(panel->solid));
                break;
            }
        }
    }

    // Buttons: nothing but their own parts drawn over their face.
    for (const engine::Component* source : order) {
        const auto* graphic = dynamic_cast<const engine::Graphic*>(source);
        if (graphic == nullptr)
            continue;
        const engine::GameObject& object = source->GetGameObject();
        const engine::Button* button = object.GetComponent<engine::Button>();
        if (button == nullptr) {
            const engine::Button* parent = object.GetComponentInParent<engine::Button>();
            if (parent == nullptr || parent->TargetGraphic() != graphic)
                continue;
            button = parent;
        } else if (button->TargetGraphic() != nullptr && button->TargetGraphic() != graphic) {
            continue;
        }
        if (!button->IsActiveAndEnabled())
            continue;
        const Drawn& face = drawn[source];
        if (face.solid.Empty() || MarkedToOverlap(&object))
            continue;
        const engine::GameObject& owner = button->GetGameObject();
        coverers(owner, face.lastSolid, face.solid, [&](const engine::Component* by, std::size_t at) {
            tell(button, by,
                 "button at " + PathOf(&owner) + " " + Show(face.solid) + " is covered by " +
                     (commands[at].kind == engine::DrawKind::Text
                          ? "text \"" + std::string(list.TextOf(commands[at])) + "\" at "
                          : std::string()) +
                     PathOf(ObjectOf(by)) + " " + Show(Intersect(visible[at], face.solid)));
        });
    }

    // Contrast against what is drawn behind the texts: the frame again without the texts after the veil.
    engine::DrawList behind;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const engine::DrawCommand& c = commands[i];
        switch (c.kind) {
        case engine::DrawKind::Rect:
            behind.FillRect(c.rect, c.color, c.radius, c.fill);
            break;
        case engine::DrawKind::Ellipse:
            behind.FillEllipse(c.rect, c.color, c.fill);
            break;
        case engine::DrawKind::Icon:
            behind.FillIcon(c.icon, c.rect, c.color);
            break;
        case engine::DrawKind::Quad:
            behind.FillQuad(c.quad, c.color);
            break;
        case engine::DrawKind::Text:
            if (i < floor)
                behind.Text({c.rect.x, c.rect.y}, {c.rect.width, c.rect.height}, list.TextOf(c), c.radius,
                            c.bold, c.color, c.outlineWidth, c.outlineColor);
            break;
        case engine::DrawKind::PushClip:
            behind.PushClip(c.rect);
            break;
        case engine::DrawKind::PopClip:
            behind.PopClip();
            break;
        }
    }
    engine::Bitmap back(frame.Width(), frame.Height());
    engine::SoftwareRenderer(&fonts).Render(behind, back, clearColour);

    const float referenceScale = std::min(width / 1080.0f, height / 1920.0f);
    std::vector<double> ratios;
    for (std::size_t i = floor; i < commands.size(); ++i) {
        const engine::DrawCommand& c = commands[i];
        const engine::Component* source = sourceOf[i];
        if (c.kind != engine::DrawKind::Text || visible[i].Empty() || source == nullptr ||
            MarkedToOverlap(ObjectOf(source)) || underMarked.count(i) != 0)
            continue;
        float scale = referenceScale;
        if (const auto* label = dynamic_cast<const engine::Label*>(source)) {
            if (const engine::Canvas* canvas = label->GetComponentInParent<engine::Canvas>();
                canvas != nullptr && canvas->IsScreenSpace())
                scale = const_cast<engine::Canvas*>(canvas)->RootCanvas().ScaleFactor();
        }
        const float size = c.radius / std::max(scale, 1e-3f);
        const bool large =
            size >= Ui::FontSize::Heading - 0.5f || (c.bold && size >= Ui::FontSize::Body - 0.5f);
        const double needed = large ? 3.0 : 4.5;

        const engine::Rect r = visible[i];
        const int x0 = std::max(0, static_cast<int>(std::floor(r.xMin())));
        const int x1 = std::min(frame.Width(), static_cast<int>(std::ceil(r.xMax())));
        const int row0 = std::max(0, frame.Height() - static_cast<int>(std::ceil(r.yMax())));
        const int row1 = std::min(frame.Height(), frame.Height() - static_cast<int>(std::floor(r.yMin())));
        ratios.clear();
        const bool outlined = c.outlineWidth > 0.0f && c.outlineColor.a > 0.0f;
        for (int row = row0; row < row1; ++row) {
            for (int x = x0; x < x1; ++x) {
                const engine::Color32 p = back.At(x, row);
                double br = p.r / 255.0, bg = p.g / 255.0, bb = p.b / 255.0;
                if (outlined) {
                    const double a = c.outlineColor.a;
                    br = c.outlineColor.r * a + br * (1 - a);
                    bg = c.outlineColor.g * a + bg * (1 - a);
                    bb = c.outlineColor.b * a + bb * (1 - a);
                }
                const double a = std::clamp(c.color.a, 0.0f, 1.0f);
                const double ink = Luminance(c.color.r * a + br * (1 - a), c.color.g * a + bg * (1 - a),
                                             c.color.b * a + bb * (1 - a));
                const double ground = Luminance(br, bg, bb);
                ratios.push_back((std::max(ink, ground) + 0.05) / (std::min(ink, ground) + 0.05));
            }
        }
        if (ratios.empty())
            continue;
        const std::size_t k = static_cast<std::size_t>(ratios.size() * kContrastSlackShare);
        std::nth_element(ratios.begin(), ratios.begin() + k, ratios.end());
        if (ratios[k] < needed) {
            char figure[64];
            std::snprintf(figure, sizeof figure, " has contrast %.2f:1 (needs %.1f:1)", ratios[k], needed);
            tell(source, nullptr,
                 "text \"" + std::string(list.TextOf(c)) + "\" at " + PathOf(ObjectOf(source)) + " " +
                     Show(r) + figure);
        }
    }
    return faults;
}

namespace layout_check {
inline void Report(const std::vector<std::string>& faults, const std::string& where) {
    if (faults.empty())
        return;
    std::string all;
    for (const std::string& fault : faults)
        all += "\n  " + fault;
    ADD_FAILURE() << "layout faults in " << where << ":" << all;
}
} // namespace layout_check

// Writes a drawn frame as a PNG (its folders made) and fails the running test on every layout fault the
// frame shows. Every screenshot of the tests is saved through here; `check` false only writes the picture.
inline void SaveCheckedScreenshot(const engine::Stage& stage, engine::TtfTextRasterizer& fonts,
                                  const engine::Bitmap& image, const std::filesystem::path& file,
                                  engine::Color clearColour, bool check = true) {
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(engine::SavePng(image, file.string())) << file;
    if (!check)
        return;
    // The frame again, now: an element that drew the last frame may have gone since (its end-of-frame
    // destroy), and the check reads the elements behind the commands.
    const engine::DrawList& frame = const_cast<engine::Stage&>(stage).BuildFrame();
    engine::Bitmap drawn(image.Width(), image.Height());
    engine::SoftwareRenderer(&fonts).Render(frame, drawn, clearColour);
    layout_check::Report(CheckLayout(stage, frame, drawn, fonts, clearColour), file.filename().string());
}

} // namespace testing_support
