/*
 * Takes a snapshot of the running world as a player would see it. ReadScreen sorts active
 * colliders by tag into lists in world units, and stores cards and widgets at their places on the
 * screen, the widgets by name. The ScreenView methods then answer from those copies, and convert
 * between world and pixels with the stored screen size.
 */
#include "harness/autoplay/screen_reader.h"

#include "core/object_tags.h"
#include "engine/physics.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

namespace {

SeenThing Seen(const engine::Collider2D& collider) {
    const engine::Transform& t = collider.GetObject().GetTransform();
    const engine::Vec3 p = t.Position();
    const engine::Vec3 s = t.LocalScale();
    const float scale = std::max(std::fabs(s.x), std::fabs(s.y));
    const float extent = collider.shape == engine::Collider2D::Shape::Circle
                             ? collider.radius
                             : 0.5f * std::max(collider.size.x, collider.size.y);
    return {{p.x + collider.offset.x * scale, p.y + collider.offset.y * scale}, extent * scale};
}

} // namespace

// The pointer leads into this view's own map, so it must not outlive the view.
const SeenWidget* ScreenView::Widget(const std::string& name) const {
    const auto found = widgets.find(name);
    return found == widgets.end() ? nullptr : &found->second;
}

bool ScreenView::Tappable(const std::string& name) const {
    const SeenWidget* widget = Widget(name);
    return widget != nullptr && widget->tappable;
}

// Uses a default-constructed Camera, as ToWorld and HalfHeight do, and not one looked up in the
// scene.
engine::Vec2 ScreenView::ToScreen(engine::Vec2 world) const {
    const engine::Vec3 p = engine::Camera{}.WorldToScreen({world.x, world.y, 0}, screenWidth, screenHeight);
    return {p.x, p.y};
}

engine::Vec2 ScreenView::ToWorld(engine::Vec2 pixel) const {
    const engine::Vec3 p = engine::Camera{}.ScreenToWorld({pixel.x, pixel.y, 0}, screenWidth, screenHeight);
    return {p.x, p.y};
}

float ScreenView::HalfHeight() const {
    // A width of zero gives 0 instead of a division by zero; 1920 by 1080 gives 0.5625 of the
    // camera's half width.
    return screenWidth > 0 ? engine::Camera{}.halfWidth * static_cast<float>(screenHeight) / screenWidth : 0;
}

ScreenView ReadScreen(engine::World& world, bool adShowing) {
    ScreenView view;
    view.scene = world.ActiveSceneName();
    view.realTime = world.Time().RealTime();
    // The size must be set before the cards are read, since ToScreen depends on it.
    view.screenWidth = world.Input().screenWidth;
    view.screenHeight = world.Input().screenHeight;
    view.adShowing = adShowing;

    for (engine::Collider2D* collider : world.FindComponents<engine::Collider2D>()) {
        if (!collider->IsActiveAndEnabled()) {
            continue;
        }
        const std::string& tag = collider->GetObject().Tag();
        if (tag == ObjectTags::kFighter) {
            view.fighterSeen = true;
            view.fighter = Seen(*collider);
            // Measured from the collider's centre, not the object's origin: a centre 0.5 below the
            // origin gives 1.5.
            view.fingerAboveFighter =
                1.0f + collider->GetObject().GetTransform().Position().y - view.fighter.position.y;
        } else if (tag == ObjectTags::kBoss) {
            view.bosses.push_back(Seen(*collider));
        } else if (tag == ObjectTags::kBossSkill) {
            view.bossShots.push_back(Seen(*collider));
        } else if (tag == ObjectTags::kFighterSkill) {
            view.fighterShots.push_back(Seen(*collider));
        } else if (tag == ObjectTags::kItem) {
            view.items.push_back(Seen(*collider));
        }
    }
    for (engine::SpriteRenderer* sprite : world.FindComponents<engine::SpriteRenderer>()) {
        // rfind from position 0 matches only names that begin with the prefix.
        if (sprite->GetObject().Name().rfind("cardBox", 0) == 0) {
            const engine::Vec3 p = sprite->GetObject().GetTransform().Position();
            view.cards.push_back(view.ToScreen({p.x, p.y}));
        }
    }
    engine::VisitWidgetsInDrawOrder(world, [&view](engine::RectWidget& widget) {
        SeenWidget seen;
        seen.rect = engine::ScreenRect(widget);
        seen.blocksTouch = widget.raycastTarget;
        if (const auto* button = dynamic_cast<const engine::Button*>(&widget)) {
            seen.tappable = button->IsClickable();
        }
        if (const auto* image = dynamic_cast<const engine::Image*>(&widget)) {
            seen.fill = image->FillAmount();
        }
        if (const auto* text = dynamic_cast<const engine::Text*>(&widget)) {
            seen.text = text->text;
        }
        // emplace keeps the entry already there, so of several widgets with one name the first
        // visited is the one found.
        view.widgets.emplace(widget.GetObject().Name(), std::move(seen));
    });
    return view;
}

} // namespace autoplay
