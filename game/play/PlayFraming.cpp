#include "game/play/PlayFraming.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "engine/camera/PointFraming.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/characters/CharMovement.h"
#include "game/core/Tags.h"
#include "game/mechanics/Train.h"
#include "game/play/GameplayManager.h"

namespace game {
namespace {

// The corners of the box a person standing at `feet` fills: its arms and shoes reach this
// far from its middle, its head (and hat) `height` up.
constexpr float kPersonReach = 0.4f;
void AddPerson(std::vector<glm::vec3>& out, glm::vec3 feet, float height) {
    for (float dx : {-kPersonReach, kPersonReach})
        for (float dz : {-kPersonReach, kPersonReach})
            for (float dy : {0.0f, height})
                out.push_back(feet + glm::vec3(dx, dy, dz));
}

}  // namespace

void PlayFraming::Describe(engine::SchemaBuilder<PlayFraming>& s) {
    s.Field<&PlayFraming::clearOf>("clearOf");
    s.Field<&PlayFraming::margin>("margin");
    s.Field<&PlayFraming::trackAhead>("trackAhead");
    s.Field<&PlayFraming::trackBehind>("trackBehind");
    s.Field<&PlayFraming::personHeight>("personHeight");
}

std::vector<glm::vec3> PlayFraming::SightPoints(const GameplayManager& gm, float trackAhead,
                                                float trackBehind, float personHeight) {
    std::vector<glm::vec3> points;
    const engine::GameObject* level = gm.world.get();
    if (!level) return points;
    // The person's pivot stands this far above its feet (the body hangs below it).
    constexpr float kPivotAboveFeet = 0.5f;
    const engine::GameObject* head = nullptr;
    for (const auto& ref : gm.playerChars) {
        const engine::GameObject* person = ref.get();
        if (!person) continue;
        AddPerson(points, person->transform().position() - glm::vec3(0, kPivotAboveFeet, 0),
                  personHeight);
        const auto* move = person->GetComponent<CharMovement>();
        if (!head || (move && move->isFirst)) head = person;
    }
    if (head) {
        // The leap, as CharMovement makes it: from the head of the queue to the landing line,
        // a straight line raised by a parabola of JumpHeight at its middle.
        const engine::Transform& t = head->transform();
        const engine::Transform* queue = t.parent();
        const glm::vec3 from = t.localPosition;
        const glm::vec3 to{CharMovement::LandingX, from.y - CharMovement::LandingDrop, from.z};
        for (float u : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            glm::vec3 local = glm::mix(from, to, u);
            local.y += CharMovement::JumpHeight * 4.0f * u * (1.0f - u);
            const glm::vec3 world = queue ? queue->TransformPoint(local) : local;
            AddPerson(points, world - glm::vec3(0, kPivotAboveFeet, 0), personHeight);
        }
    }
    // The wagons run along the train's -z through the landing line: those arriving come from
    // its +z side. A wagon and what rides on it stand this high over the track.
    constexpr float kWagonHeight = 2.0f;
    if (const Train* train = level->GetComponentInChildren<Train>()) {
        const engine::Transform& t = train->transform();
        for (float along : {trackAhead, -trackBehind})
            for (float height : {0.0f, kWagonHeight})
                points.push_back(t.TransformPoint({0.0f, height, along}));
    }
    return points;
}

void PlayFraming::PlayWindow(glm::vec2& min, glm::vec2& max) const {
    const glm::vec2 screen = engine::Screen::size();
    const engine::Rect safe = engine::Screen::safeArea();
    float top = safe.y + safe.height;
    float unit = 1.0f;
    for (const auto& ref : clearOf) {
        const engine::GameObject* mark = ref.get();
        if (!mark) continue;
        const engine::Rect r = engine::PixelRectOf(*mark);
        if (r.width > 0.0f && r.height > 0.0f) top = std::min(top, r.y);
        if (const engine::Canvas* canvas = mark->GetComponentInParent<engine::Canvas>())
            unit = canvas->scaleFactor();
    }
    const float pad = margin * unit;
    min = glm::vec2(safe.x + pad, safe.y + pad) / screen;
    max = glm::vec2(safe.x + safe.width - pad, top - pad) / screen;
}

void PlayFraming::Start() {
    LoadManagers();
}

void PlayFraming::LateUpdate() {
    const GameplayManager* gm = gameplayManager.get();
    if (!gm) return;
    if (gm->world != _framedLevel) {
        _framedLevel = gm->world;
        _points = SightPoints(*gm, trackAhead, trackBehind, personHeight);
        _aspect = 0.0f;  // frame it anew
        _rects.clear();  // and look its marks up again
    }
    if (_points.empty()) return;
    ReadWindowInputs(_inputs);
    if (_aspect != 0.0f && _inputs == _lastInputs) return;
    std::swap(_inputs, _lastInputs);
    glm::vec2 min, max;
    PlayWindow(min, max);
    const glm::vec2 screen = engine::Screen::size();
    const float aspect = screen.x / screen.y;
    if (min == _windowMin && max == _windowMax && aspect == _aspect) return;
    _windowMin = min;
    _windowMax = max;
    _aspect = aspect;
    Frame();
}

const PlayFraming::RectLink& PlayFraming::LinkOf(const engine::GameObject& object) {
    for (RectLink& link : _rects) {
        if (link.object.id() != object.id()) continue;
        // A component removed since is looked up again.
        if (!link.rect.id().IsEmpty() && !link.rect)
            link.rect = object.GetComponent<engine::RectTransform>();
        if (!link.canvas.id().IsEmpty() && !link.canvas)
            link.canvas = object.GetComponent<engine::Canvas>();
        return link;
    }
    RectLink& link = _rects.emplace_back();
    link.object = const_cast<engine::GameObject*>(&object);
    link.rect = object.GetComponent<engine::RectTransform>();
    link.canvas = object.GetComponent<engine::Canvas>();
    return link;
}

void PlayFraming::ReadWindowInputs(std::vector<uint32_t>& out) {
    out.clear();
    // Bit patterns, so that equal numbers compare equal (NaN too) and a changed one never
    // passes for the same.
    const auto bits = [&out](float v) {
        uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        out.push_back(u);
    };
    const auto add = [&bits](std::initializer_list<float> values) {
        for (float v : values)
            bits(v);
    };
    const auto addVec = [&bits](const auto& v) {
        for (int i = 0; i < v.length(); ++i)
            bits(v[i]);
    };
    const glm::vec2 screen = engine::Screen::size();
    const engine::Rect safe = engine::Screen::safeArea();
    add({screen.x, screen.y, safe.x, safe.y, safe.width, safe.height, margin});
    for (const auto& ref : clearOf) {
        const engine::GameObject* mark = ref.get();
        out.push_back(0xffffffffu);  // a mark's start, also for one that is gone
        // The mark and every ancestor, by identity (a move to another parent shows) and by
        // what places it: its Transform, RectTransform and a canvas's own size.
        for (const engine::GameObject* o = mark; o; o = o->parent()) {
            out.insert(out.end(), {o->id().index, o->id().generation});
            const engine::Transform& t = o->transform();
            addVec(t.localPosition);
            addVec(t.localRotation);
            addVec(t.localScale);
            const RectLink& link = LinkOf(*o);
            if (const engine::RectTransform* r = link.rect.get()) {
                addVec(r->anchorMin);
                addVec(r->anchorMax);
                addVec(r->pivot);
                addVec(r->anchoredPosition);
                addVec(r->sizeDelta);
            }
            if (const engine::Canvas* c = link.canvas.get())
                add({c->referenceWidth, c->referenceHeight, c->wideReferenceHeight});
        }
    }
}

void PlayFraming::Frame() {
    const engine::GameObject* tagged = gameObject().scene()->FindWithTag(Tags::MainCamera);
    const engine::Camera* camera = tagged ? tagged->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    engine::Transform& t = transform();
    const engine::FramingLens lens{camera->fieldOfView, _aspect};
    t.SetPosition(engine::FramePoints(_points, t.rotation(), lens, _windowMin, _windowMax,
                                      camera->nearClipPlane + 1.0f, t.position()));
}

RAILLEAP_COMPONENT(PlayFraming);

}  // namespace game
