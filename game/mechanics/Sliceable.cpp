/*
 * Turns a blade's contact into a cut and then looks after the two pieces. GetSlicedBy starts
 * CutSequence, which waits a frame, builds the plane from the blade and calls the guarded Slice.
 * The base class takes over from there, with PrepareData and OnSliceFinished as this class's
 * hooks. OnSliceFinished passes the guard state on to the pieces, schedules their removal and
 * starts Scatter on one of them. sliceQuaternion carries the blade's rotation from CutSequence to
 * Scatter.
 */
#include "game/mechanics/Sliceable.h"

#include <glm/geometric.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/flow/Routines.h"
#include "engine/motion/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/slicing/SliceInProgress.h"
#include "game/mechanics/Slicer.h"

namespace game {

namespace {

// Runs on the negative piece (the cut object itself is gone by then).
engine::Routine Scatter(engine::Ref<engine::GameObject> negative,
                        engine::Ref<engine::GameObject> positive, glm::quat q) {
    co_await engine::NextFrame{};
    engine::Rigidbody* bodies[2] = {nullptr, nullptr};
    engine::Ref<engine::GameObject> pieces[2] = {negative, positive};
    for (int i = 0; i < 2; ++i) {
        // Resolved after the wait, since either piece may have been destroyed meanwhile; the other
        // is still thrown.
        engine::GameObject* piece = pieces[i].get();
        if (!piece) continue;
        piece->tag = "Untagged";
        engine::Rigidbody* body = piece->GetComponent<engine::Rigidbody>();
        if (!body) body = piece->AddComponent<engine::Rigidbody>();
        // A body the piece already has may be weightless or constrained, so both settings are
        // forced for it to fall freely.
        body->useGravity = true;
        body->SetConstraints(engine::RigidbodyConstraints::None);
        bodies[i] = body;
    }
    // The blade's right, up and forward axes in world space.
    glm::vec3 R = q * glm::vec3(1, 0, 0), U = q * glm::vec3(0, 1, 0), F = q * glm::vec3(0, 0, 1);
    float a1 = engine::Random::Range(1.5f, 3.5f), a2 = engine::Random::Range(1.5f, 3.5f);
    float b1 = engine::Random::Range(0.4f, 0.8f), b2 = engine::Random::Range(0.4f, 0.8f);
    float c1 = engine::Random::Range(0.4f, 0.8f), c2 = engine::Random::Range(0.4f, 0.8f);
    // The negative piece goes to the blade's right and the positive one to its left, while both
    // share the upward and forward push.
    glm::vec3 pushes[2] = {R * a1 + U * b1 + F * c1, -R * a2 + U * b2 + F * c2};
    // Each push is applied twice, so the sideways part adds up to between 3 and 7.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 2; ++i)
            if (bodies[i]) bodies[i]->AddForce(pushes[i], engine::ForceMode::VelocityChange);
    float d1 = engine::Random::Range(0.3f, 0.6f), d2 = engine::Random::Range(0.3f, 0.6f);
    float e1 = engine::Random::Range(0.8f, 1.2f), e2 = engine::Random::Range(0.8f, 1.2f);
    // The pieces roll in opposite senses about the blade's forward axis and in the same sense
    // about its right axis.
    glm::vec3 spins[2] = {R * d1 - F * e1, R * d2 + F * e2};
    for (int i = 0; i < 2; ++i)
        if (bodies[i]) bodies[i]->AddTorque(spins[i], engine::ForceMode::VelocityChange);
}

}  // namespace

void Sliceable::Describe(engine::SchemaBuilder<Sliceable>& s) {
    DescribeBase(s);
    s.Field<&Sliceable::delayBetweenSlices>("delayBetweenSlices");
    s.Field<&Sliceable::maxSliceCount>("maxSliceCount");
}

float Sliceable::Now() const {
    engine::Scene* scene = gameObject().scene();
    return scene ? float(scene->clock().time) : 0.0f;
}

void Sliceable::Start() {
    // Counts as a cut, so a new object refuses unforced cuts for its first delayBetweenSlices
    // seconds.
    lastSliceTime = Now();
}

void Sliceable::GetSlicedBy(Slicer& slicer) {
    // With a limit of 3, the original has count 0, its pieces 1, the next ones 2, and pieces with
    // count 3 are no longer cut. Slice itself does not check this limit.
    if (sliceCount >= maxSliceCount) return;
    engine::Routines::Of(*this).Start(*this, CutSequence(engine::Ref<Slicer>(&slicer)));
}

glm::vec3 Sliceable::GetCollisionPoint(const Slicer& slicer) const {
    glm::vec3 o = slicer.GetOrigin(), d = slicer.GetDirection();
    // Projects the position onto the line, which needs d to be a unit vector. For o = (0, 0, 0), d
    // = (0, 1, 0) and a position of (3, 2, 0) the result is (0, 2, 0).
    return o + glm::dot(transform().position() - o, d) * d;
}

engine::Routine Sliceable::CutSequence(engine::Ref<Slicer> slicer) {
    co_await engine::NextFrame{};
    // The blade's line, travel and rotation are all read after the wait, and the blade may be gone
    // by then.
    Slicer* blade = slicer.get();
    if (!blade) co_return;
    glm::vec3 p = GetCollisionPoint(*blade);
    // Perpendicular to both the travel and the cutting line, so the plane contains both: travel
    // (1, 0, 0) and line (0, 1, 0) give (0, 0, 1).
    glm::vec3 n = glm::cross(blade->GetMoveDirection(), blade->GetDirection());
    engine::Plane plane = engine::Plane::FromPointNormal(p, n);
    sliceQuaternion = blade->transform().rotation();
    Slice(plane, blade->GetNextSliceId(), {});
}

void Sliceable::Slice(const engine::Plane& plane, int id,
                      std::function<void(const engine::SliceResult&)> callback) {
    // A forced request skips all three checks.
    if (!isNextSliceForced) {
        if (id == sliceId) return;
        // After a cut at 2.0 s with a delay of 0.5, requests before 2.5 s are refused.
        if (Now() < lastSliceTime + delayBetweenSlices) return;
        if (engine::SliceInProgress::IsOn(gameObject())) return;
    }
    // Id and time are recorded before the cut starts, so further requests are judged against this
    // one whether or not it succeeds.
    sliceId = id;
    lastSliceTime = Now();
    engine::SliceableBase::Slice(plane, std::move(callback));
}

engine::SliceData Sliceable::PrepareData(const engine::Plane& plane) {
    auto colliders = gameObject().GetComponentsInChildren<engine::Collider>(true);
    // The component manager gets the same plane as the cut, along with the colliders of the object
    // and its children.
    return engine::SliceData{
        plane, std::make_shared<engine::GenericComponentManager>(gameObject(), plane, colliders)};
}

void Sliceable::ProcessPiece(engine::GameObject& piece) {
    if (auto* s = piece.GetComponent<Sliceable>()) {
        // Each piece is one generation on and keeps the id and time of this cut, so the same id
        // cannot cut it again at once.
        s->sliceCount = sliceCount + 1;
        s->lastSliceTime = Now();
        s->sliceId = sliceId;
    }
    engine::Transform& t = piece.transform();
    engine::Tween::Kill(t);
    engine::Ref<engine::GameObject> ref(&piece);
    // The delay plus the 0.3 s shrink removes a piece 4.8 to 6.8 s after the cut.
    engine::Tween::Scale(t, 0.0f, 0.3f)
        .SetDelay(engine::Random::Range(4.5f, 6.5f))
        .OnComplete([ref] {
            if (engine::GameObject* p = ref.get())
                if (engine::Scene* scene = p->scene()) scene->Destroy(p);
        });
}

void Sliceable::OnSliceFinished(const engine::SliceResult& result) {
    if (!result.sliced) {
        // The failed try has already recorded its id and time, which could refuse the next one.
        // The flag lets requests through until a cut succeeds.
        isNextSliceForced = true;
        return;
    }
    isNextSliceForced = false;
    engine::GameObject* negative = result.negative.get();
    engine::GameObject* positive = result.positive.get();
    if (negative) ProcessPiece(*negative);
    if (positive) ProcessPiece(*positive);
    // The scatter outlives this object, which goes at the end of the frame.
    engine::GameObject* host = negative ? negative : positive;
    if (!host) return;
    if (auto* owner = host->GetComponent<Sliceable>())
        engine::Routines::Of(*owner).Start(
            *owner, Scatter(result.negative, result.positive, sliceQuaternion));
}

RAILLEAP_COMPONENT(Sliceable);

}  // namespace game
