#include "engine/physics/PhysicsWorld.h"

#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// A kinematic object left where it was for this many steps sleeps: Bullet then spends nothing
// on it until it moves again. The first still step is simulated awake, so that its velocity
// comes back to zero before it sleeps.
constexpr int StillStepsBeforeSleep = 2;

// A point of a manifold counts as touching at this distance or closer; resting contacts
// hover around zero, so a small allowance keeps them from flickering.
constexpr btScalar TouchingDistance = btScalar(0.001);
// Floor for half extents and radii, so that a size or scale of zero still gives Bullet a shape
// with some volume.
constexpr float MinExtent = 1e-4f;
// Caps a ray of infinite length, whose end point could not be computed otherwise.
constexpr btScalar MaxRayLength = btScalar(1e6);

btVector3 Bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// glm's constructor takes w first while Bullet's takes it last; mixing them up compiles and gives
// another rotation.
glm::quat Glm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The world rotation of t and the world place of a point given in t's space, in one walk up
// the hierarchy: the operations of Transform::rotation and Transform::TransformPoint, in
// their order, so the bits are theirs.
void Walk(const Transform& t, glm::vec3& point, glm::quat& rotation) {
    constexpr int kDepth = 32;
    const Transform* chain[kDepth];
    int n = 0;
    const GameObject* o = &t.gameObject();
    for (; o && n < kDepth; o = o->parent()) {
        const Transform& u = o->transform();
        // Scale, then rotation, then translation, one level at a time. The point (1, 0, 0) on an
        // unrotated object with scale 2 at (5, 0, 0) becomes (7, 0, 0), which the next round
        // treats as a point in the parent's space.
        point = u.localRotation * (u.localScale * point) + u.localPosition;
        chain[n++] = &u;
    }
    // Reached only when 32 levels were walked and an ancestor remains. The point is in that
    // ancestor's space by now, so its TransformPoint finishes the way up.
    if (o) {  // deeper than the walk holds
        point = o->transform().TransformPoint(point);
        rotation = t.rotation();
        return;
    }
    // Multiplied from the top of the hierarchy down, parent on the left. Rounding depends on the
    // grouping, so another order could give other bits for the same rotation. The chain holds at
    // least t itself, so n - 1 is a valid index.
    rotation = chain[n - 1]->localRotation;
    for (int i = n - 2; i >= 0; --i)
        rotation = rotation * chain[i]->localRotation;
}

// An object's pose in the world, without its scale.
btTransform WorldPose(const Transform& t) {
    // The local position is a point in the parent's space, so the walk starts at the parent. The
    // scales of the ancestors therefore move the object, while its own scale does not.
    const Transform* p = t.parent();
    if (!p) return btTransform(Bt(glm::normalize(t.localRotation)), Bt(t.localPosition));
    glm::vec3 position = t.localPosition;
    glm::quat rotation;
    Walk(*p, position, rotation);
    return btTransform(Bt(glm::normalize(rotation * t.localRotation)), Bt(position));
}

// Where a collider's shape sits in the world: its object's pose moved to the scaled centre.
btTransform ColliderPose(const Collider& c) {
    // Here the walk starts at the collider's own object, so its scale reaches the centre: (0, 1,
    // 0) under a scale of 2 lies 2 above the object's origin.
    glm::vec3 center = c.center;
    glm::quat rotation;
    Walk(c.transform(), center, rotation);
    return btTransform(Bt(glm::normalize(rotation)), Bt(center));
}

// One object of a chain from a collider or a body up to the top of the scene, with its local
// pose as the last step saw it.
struct Link {
    ObjectId id;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// How a chain differs from the one saved: not at all; only in the positions or rotations of
// its links, from index `moved` up (the saved ones are brought up to date then); or in its
// objects or their scales (saved again with Save).
enum class ChainChange { None, Moved, Reshaped };

ChainChange Compare(const GameObject& from, std::vector<Link>& links, size_t& moved) {
    moved = links.size();
    const GameObject* o = &from;
    for (size_t i = 0; i < links.size(); ++i, o = o->parent()) {
        if (!o || o->id() != links[i].id) return ChainChange::Reshaped;
        const Transform& t = o->transform();
        if (t.localScale != links[i].scale) return ChainChange::Reshaped;
        if (t.localPosition != links[i].position || t.localRotation != links[i].rotation) {
            moved = std::min(moved, i);
            links[i].position = t.localPosition;
            links[i].rotation = t.localRotation;
        }
    }
    if (o || links.empty()) return ChainChange::Reshaped;
    return moved == links.size() ? ChainChange::None : ChainChange::Moved;
}

void Save(const GameObject& from, std::vector<Link>& links) {
    links.clear();
    for (const GameObject* o = &from; o; o = o->parent()) {
        const Transform& t = o->transform();
        links.push_back({o->id(), t.localPosition, t.localRotation, t.localScale});
    }
}

// A kinematic object's step when it stayed where it was: after the first still step it sleeps
// (a deactivation time above zero keeps Bullet from waking it); a move wakes it.
void StayedStill(btRigidBody& o, int& stillSteps) {
    if (stillSteps >= StillStepsBeforeSleep || ++stillSteps < StillStepsBeforeSleep) return;
    o.forceActivationState(ISLAND_SLEEPING);
    o.setDeactivationTime(btScalar(1));
}

void Moves(btRigidBody& o, int& stillSteps) {
    if (stillSteps >= StillStepsBeforeSleep) o.forceActivationState(DISABLE_DEACTIVATION);
    stillSteps = 0;
}

// Bullet multiplies the two sides' values; square roots make that their geometric mean.
void SetSurface(btCollisionObject& o, const Collider& c) {
    // Negative friction is raised to 0 first, since its square root would be NaN. Friction 0.25
    // against 1 gives 0.5 * 1 = 0.5, the geometric mean.
    o.setFriction(std::sqrt(std::max(c.friction, 0.0f)));
    o.setRestitution(std::sqrt(std::clamp(c.bounciness, 0.0f, 1.0f)));
}

// Where a collider's shape sits in the frame of its body's object (unscaled, like the body),
// worked out from local poses alone so that it stays bit for bit the same while the body
// moves and only changes when something within the body does.
struct LocalPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    friend bool operator==(const LocalPose&, const LocalPose&) = default;
    btTransform Bt() const { return btTransform(engine::Bt(rotation), engine::Bt(position)); }
};

// bodyScale, when given, is the body object's world scale, already worked out.
LocalPose PoseInBody(const Collider& c, const GameObject& bodyObject,
                     const glm::vec3* bodyScale = nullptr) {
    LocalPose pose{c.center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    // Stops short of the body's own object: its position and rotation belong to the body's pose,
    // and only its scale is applied, after the loop. A child at (1, 0, 0) under a body scaled by 2
    // ends up at (2, 0, 0). For a collider on the body's object the loop does not run at all.
    for (const GameObject* o = &c.gameObject(); o && o != &bodyObject; o = o->parent()) {
        const Transform& t = o->transform();
        pose.position = t.localRotation * (t.localScale * pose.position) + t.localPosition;
        pose.rotation = t.localRotation * pose.rotation;
    }
    pose.position *= bodyScale ? *bodyScale : bodyObject.transform().lossyScale();
    pose.rotation = glm::normalize(pose.rotation);
    return pose;
}

// Places a kinematic object for the coming step; Bullet gives it the velocity of the move,
// unless the move is too fast to be one (a wagon sent back to the start of its track).
void MoveKinematic(btRigidBody& o, const btTransform& pose, float dt) {
    // Bullet takes a kinematic object's velocity from the way between its interpolation transform
    // and its world transform. Past the reach both are set to the new pose, so the velocity is
    // zero and nothing resting on the object is flung along. With a limit of 50 and a dt of 0.02
    // the reach would be 1 unit.
    btScalar reach = PhysicsWorld::maxCarrySpeed * dt;
    if ((pose.getOrigin() - o.getWorldTransform().getOrigin()).length2() > reach * reach)
        o.setInterpolationWorldTransform(pose);
    o.setWorldTransform(pose);
}

// One test does for all twelve numbers: a NaN or an infinity among them makes the sum NaN or
// infinite too.
bool FinitePose(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    const btMatrix3x3& m = t.getBasis();
    btScalar sum = o.x() + o.y() + o.z();
    for (int i = 0; i < 3; ++i)
        sum += m[i].x() + m[i].y() + m[i].z();
    return std::isfinite(sum);
}

// Code that puts an object at an impossible place (NaN, infinity) is told once; the world
// keeps the object where it last was.
bool UsablePose(const btTransform& pose, const GameObject& go, bool& reported) {
    if (FinitePose(pose)) {
        // A good pose arms the message again, so an object that recovers and then fails once more
        // is reported a second time.
        reported = false;
        return true;
    }
    if (!reported)
        Log::Error("physics: " + go.path() +
                   " has a position or rotation that is not finite; it stays where it was");
    reported = true;
    return false;
}

// Exact on purpose of the caller: an untouched object works out the same bits again, so even the
// smallest difference counts as a move.
bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

// Bullet's default pools hold 4096 contact manifolds and pair algorithms, several megabytes
// cleared whenever a world is made; a scene's pairs are a few dozen, and past its pool
// Bullet takes from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

// What the world keeps of one collider. Slots are reused; `serial` orders contacts.
struct ColliderRecord {
    Collider* collider = nullptr;  // null once the component is gone
    // Taken from the counter that bodies share and renewed when a slot is reused, so a contact of
    // the former collider cannot match one of its successor.
    unsigned long long serial = 0;
    ObjectId colliderId, objectId;
    bool free = true;

    // What the simulation was last built from.
    bool live = false;
    bool trigger = false;
    int body = -1;                // the body slot it belongs to, or -1
    std::vector<ObjectId> chain;  // its object and ancestors up to the body (or the top)
    unsigned long long bodyEpoch = 0;
    Collider::Shape shape;
    std::vector<glm::vec3> points;
    glm::vec3 scale{1.0f};
    glm::vec3 center{0.0f};
    int layer = 0;                             // its layer's bit
    int mask = 0;                              // the bits of the layers it collides with
    std::vector<CollisionLayer> collidesWith;  // what they were made from
    float friction = -1.0f, bounciness = -1.0f;
    std::vector<Link> links;  // its object up to the top, as of the last step
    bool shapeError = false;
    bool poseError = false;
    std::unique_ptr<btCollisionShape> btShape;

    // A collider that is a trigger or has no body has a collision object of its own.
    std::unique_ptr<btRigidBody> object;
    bool kinematic = false;  // a bodiless collider that has moved, or a body's trigger
    int stillSteps = 0;      // steps its kinematic object has not moved
    // The pose last handed to Bullet. A different one at the next sync is what turns a bodiless
    // collider kinematic.
    btTransform pose = btTransform::getIdentity();

    // A solid collider of a body: its pose in the body's frame.
    LocalPose inBody;
};

struct BodyRecord {
    Rigidbody* body = nullptr;
    unsigned long long serial = 0;
    ObjectId bodyId, objectId;
    bool free = true;

    bool live = false;
    bool dirty = true;        // its shape must be rebuilt
    std::vector<int> solids;  // collider slots, in the compound's order
    std::unique_ptr<btCompoundShape> compound;
    // On the heap: a body without solid colliders points at it, and the record moves when
    // the list of bodies grows.
    std::unique_ptr<btEmptyShape> empty = std::make_unique<btEmptyShape>();
    std::unique_ptr<btRigidBody> rb;
    btTransform offset = btTransform::getIdentity();  // the shape's frame in the object's
    bool inWorld = false;
    bool kinematic = false;
    float mass = 1.0f;
    bool massError = false;
    bool poseError = false;
    float friction = -1.0f, bounciness = -1.0f;  // of the first solid collider, as last set
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocityBefore{0.0f};
    std::vector<Link> links;  // a kinematic body's object up to the top, as of the last step
    ChainChange change = ChainChange::Reshaped;  // how they differ at this step
    int stillSteps = 0;
};

// One pair of colliders in contact, lowest serial first, with what each side learns.
struct ContactPair {
    // The lower serial is A, so two colliders have the same key whichever way round Bullet lists
    // them.
    unsigned long long serialA = 0, serialB = 0;
    bool trigger = false;
    struct Side {
        ObjectId collider, object, body, bodyObject;
        glm::vec3 velocity{0.0f};
    } a, b;
    glm::vec3 point{0.0f};
    glm::vec3 normalOnB{0.0f};  // from b towards a

    bool operator<(const ContactPair& o) const {
        if (serialA != o.serialA) return serialA < o.serialA;
        if (serialB != o.serialB) return serialB < o.serialB;
        // The trigger flag is part of the key: when a touching collider is switched from solid to
        // trigger, the solid contact ends and a trigger contact begins.
        return trigger < o.trigger;
    }
    bool SameKey(const ContactPair& o) const {
        return serialA == o.serialA && serialB == o.serialB && trigger == o.trigger;
    }
};

// A contact that began or ended. The pair points into current for a beginning and into previous
// for an ending, so neither list may change until the events are delivered.
struct ContactEvent {
    const ContactPair* pair;
    bool begins;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<ColliderRecord> colliders;
    std::vector<int> freeColliders;
    std::vector<BodyRecord> bodies;
    std::vector<int> freeBodies;
    unsigned long long nextSerial = 1;
    unsigned long long bodyEpoch = 1;  // changes whenever a body comes or goes
    bool anyGone = false;              // a record waits to be freed

    // Touching pairs of the last step and of this one, both sorted and without duplicates, which
    // lets ScanContacts find the differences in single passes.
    std::vector<ContactPair> previous, current;
    std::vector<ContactEvent> events;
    // Working lists of Deliver, kept here so that their memory is reused.
    std::vector<ObjectId> receivers, behaviours;
    // Replaced shapes, kept alive until Sync has dealt with the bodies that still point at them.
    std::vector<std::unique_ptr<btCollisionShape>> retired;

    // A pair is tested only when each side's layers are among those the other collides with
    // (a collision object's group holds its layers, its mask what they collide with). Two
    // solid objects neither of them dynamic have nothing to push; a body's triggers never
    // touch the body itself or one another. A body changing between dynamic and kinematic
    // leaves the world and comes back, so its pairs are chosen again.
    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
                !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
                return false;
            auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
            auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
            constexpr int trigger = btCollisionObject::CF_NO_CONTACT_RESPONSE;
            if (!(oa->getCollisionFlags() & trigger) && !(ob->getCollisionFlags() & trigger) &&
                oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject())
                return false;
            return oa->getUserIndex2() < 0 || oa->getUserIndex2() != ob->getUserIndex2();
        }
    } filter;

    Impl() {
        world.setGravity(btVector3(0, PhysicsWorld::gravity, 0));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Only objects awake get their bounds worked out again; everything the world moves
        // or places is woken first.
        world.setForceUpdateAllAabbs(false);
        // The broadphase stretches a moving object's bounds ahead of it by half its size, so a
        // wagon's bounds are rebuilt every few steps rather than at every one.
        broadphase.m_prediction = btScalar(1);
    }

    // The layers of a body's solid colliders and what they collide with, together.
    void BodyFilter(const BodyRecord& b, int& group, int& mask) const {
        group = mask = 0;
        for (int s : b.solids) {
            group |= colliders[s].layer;
            mask |= colliders[s].mask;
        }
    }

    // The records are declared after the world and so are destroyed before it. Their objects must
    // leave the world first, or it would be left with pointers to freed memory.
    ~Impl() {
        for (auto& c : colliders)
            if (c.object && c.object->isInWorld()) world.removeRigidBody(c.object.get());
        for (auto& b : bodies)
            if (b.rb && b.inWorld) world.removeRigidBody(b.rb.get());
    }

    // --- bringing the world in line with the scene ---

    void Sync(float dt);
    void SyncCollider(int slot, float dt);
    bool BuildShape(ColliderRecord& c);
    void Detach(int slot);
    void Attach(int slot);
    void AddOwnObject(int slot);
    void RemoveOwnObject(ColliderRecord& c);
    void RebuildBody(int slot);
    void ApplyBody(int slot, float dt);
    int FindBody(const Collider& c, std::vector<ObjectId>& chain) const;
    bool ChainHolds(const ColliderRecord& c) const;

    // --- after the step ---

    void WriteBack();
    void ScanContacts();
    void FillSide(ContactPair::Side& side, const ColliderRecord& c) const;
    int ColliderOf(const btCollisionObject* object, int childIndex) const;
    bool IsCompound(const btCollisionObject* object) const;
    void Deliver(Scene& scene);
    void FreeGone();
};

// --- records ---

int PhysicsWorld::AddCollider(Collider& c) {
    Impl& w = *_impl;
    int slot;
    if (!w.freeColliders.empty()) {
        slot = w.freeColliders.back();
        w.freeColliders.pop_back();
    } else {
        slot = static_cast<int>(w.colliders.size());
        w.colliders.emplace_back();
    }
    ColliderRecord& r = w.colliders[slot];
    // Wipes whatever a reused slot held. The new record is not live, so the next Sync looks for
    // its body and builds its shape; nothing reaches Bullet here.
    r = ColliderRecord{};
    r.collider = &c;
    r.serial = w.nextSerial++;
    r.colliderId = c.id();
    r.objectId = c.gameObject().id();
    r.free = false;
    return slot;
}

void PhysicsWorld::RemoveCollider(int slot) {
    // The record stays until the next step has ended its contacts.
    _impl->colliders[slot].collider = nullptr;
    _impl->anyGone = true;
}

int PhysicsWorld::AddBody(Rigidbody& b) {
    Impl& w = *_impl;
    int slot;
    if (!w.freeBodies.empty()) {
        slot = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        slot = static_cast<int>(w.bodies.size());
        w.bodies.emplace_back();
    }
    BodyRecord& r = w.bodies[slot];
    r.body = &b;
    r.serial = w.nextSerial++;
    r.bodyId = b.id();
    r.objectId = b.gameObject().id();
    r.free = false;
    r.live = false;
    r.dirty = true;
    r.solids.clear();
    r.inWorld = false;
    r.kinematic = false;
    r.massError = false;
    r.links.clear();
    r.rb.reset();
    r.compound.reset();
    ++w.bodyEpoch;
    return slot;
}

void PhysicsWorld::RemoveBody(int slot) {
    // The record stays until the next step has taken the body out.
    _impl->bodies[slot].body = nullptr;
    _impl->anyGone = true;
    ++_impl->bodyEpoch;
}

// Null for a slot out of range, -1 included, for a collider that is not attached, for one without
// a body and for a body whose component is gone.
Rigidbody* PhysicsWorld::BodyOf(int colliderSlot) const {
    const Impl& w = *_impl;
    if (colliderSlot < 0 || colliderSlot >= static_cast<int>(w.colliders.size())) return nullptr;
    const ColliderRecord& c = w.colliders[colliderSlot];
    return c.live && c.body >= 0 ? w.bodies[c.body].body : nullptr;
}

// --- the step ---

PhysicsWorld::PhysicsWorld(Scene& scene) : SceneSystem(scene), _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *_impl;
    w.Sync(dt);
    // With 0 substeps Bullet advances by exactly dt in one go, instead of cutting the time into
    // fixed steps of its own and interpolating between them.
    w.world.stepSimulation(dt, 0);
    ++_steps;
    // Before the contacts are delivered, so that callbacks find the objects where this step put
    // them.
    w.WriteBack();
    w.ScanContacts();
    w.Deliver(scene());
    w.FreeGone();
}

int PhysicsWorld::objectCount() const {
    return _impl->world.getNumCollisionObjects();
}

int PhysicsWorld::pairCount() const {
    return _impl->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}

// Tells whether the body found earlier still stands, without searching components again. The epoch
// covers bodies that came, went or were switched on or off; the ids cover a change of parents
// along the way. The collider must still exist.
bool PhysicsWorld::Impl::ChainHolds(const ColliderRecord& c) const {
    if (c.bodyEpoch != bodyEpoch) return false;
    const GameObject* o = &c.collider->gameObject();
    for (size_t i = 0; i < c.chain.size(); ++i, o = o->parent())
        if (!o || o->id() != c.chain[i]) return false;
    // The chain ends at the body's object, or at the top when there is no body.
    return c.body >= 0 || o == nullptr;
}

// The nearest body wins, since the search goes from the collider's object upwards. The ids passed
// on the way are left in chain, which ends at the body's object, or at the top with a result of
// -1. The body found may be inactive, which the caller has to check.
int PhysicsWorld::Impl::FindBody(const Collider& c, std::vector<ObjectId>& chain) const {
    chain.clear();
    for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
        chain.push_back(o->id());
        for (auto& comp : o->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (!rb || rb->isDestroying() || rb->_slot < 0) continue;
            const BodyRecord& b = bodies[static_cast<size_t>(rb->_slot)];
            // A slot counts only if its record points back at this very component.
            if (!b.free && b.body == rb) return rb->_slot;
        }
    }
    return -1;
}

void PhysicsWorld::Impl::Sync(float dt) {
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& b = bodies[i];
        if (b.free) continue;
        bool live = b.body && !b.body->isDestroying() && b.body->gameObject().activeInHierarchy();
        if (live != b.live) {
            b.live = live;
            b.dirty = true;
            ++bodyEpoch;
        }
        size_t moved = 0;
        b.change = live && !b.dirty && b.inWorld && b.kinematic
                       ? Compare(b.body->gameObject(), b.links, moved)
                       : ChainChange::Reshaped;
    }
    for (size_t i = 0; i < colliders.size(); ++i)
        if (!colliders[i].free) SyncCollider(static_cast<int>(i), dt);
    for (size_t i = 0; i < bodies.size(); ++i)
        if (!bodies[i].free) ApplyBody(static_cast<int>(i), dt);
    retired.clear();
}

void PhysicsWorld::Impl::SyncCollider(int slot, float dt) {
    ColliderRecord& c = colliders[slot];
    Collider* col = c.collider;
    bool live = col && col->isActiveAndEnabled();
    if (!live) {
        if (c.live) Detach(slot);
        c.body = -1;
        return;
    }
    Collider::Shape s = col->shape();
    const int layer = LayerBit(col->layer);
    const bool meetsChanged = col->collidesWith != c.collidesWith;
    if (meetsChanged) c.collidesWith = col->collidesWith;
    const int mask = meetsChanged ? col->collisionMask() : c.mask;
    bool fieldsChanged = s.kind != c.shape.kind || s.size != c.shape.size ||
                         s.radius != c.shape.radius || s.height != c.shape.height ||
                         s.direction != c.shape.direction || col->center != c.center ||
                         col->isTrigger != c.trigger || (s.points && *s.points != c.points) ||
                         layer != c.layer || mask != c.mask;
    size_t moved = 0;
    ChainChange change = fieldsChanged || !c.live || c.bodyEpoch != bodyEpoch
                             ? ChainChange::Reshaped
                             : ChainChange::None;
    if (col->friction != c.friction || col->bounciness != c.bounciness) {
        c.friction = col->friction;
        c.bounciness = col->bounciness;
        if (c.object) SetSurface(*c.object, *col);
    }
    // A solid collider on a kinematic body's own object changes with the body's chain alone,
    // which the body compares anyway.
    if (change == ChainChange::None && !c.object && c.body >= 0 && c.chain.size() == 1 &&
        bodies[c.body].change != ChainChange::Reshaped)
        return;
    if (change == ChainChange::None) change = Compare(col->gameObject(), c.links, moved);
    // Nothing of it moved: a kinematic object of its own stays where it is (and falls asleep);
    // a solid part of a body needs nothing when only what carries the body moved.
    if (change == ChainChange::None ||
        (change == ChainChange::Moved && !c.object && c.body >= 0 && moved + 1 >= c.chain.size())) {
        if (c.object && c.kinematic) StayedStill(*c.object, c.stillSteps);
        return;
    }
    if (change == ChainChange::Reshaped) Save(col->gameObject(), c.links);

    bool rebuild = !c.live;
    if (!c.live || !ChainHolds(c)) {
        int body = FindBody(*col, c.chain);
        if (body >= 0 && !bodies[body].live) body = -1;
        c.bodyEpoch = bodyEpoch;
        if (body != c.body) rebuild = true;
        if (c.live && rebuild) Detach(slot);
        c.body = body;
    }
    glm::vec3 scale = col->transform().lossyScale();
    if (fieldsChanged || scale != c.scale || rebuild) {
        if (c.live) Detach(slot);
        c.shape = s;
        c.points = s.points ? *s.points : std::vector<glm::vec3>{};
        c.shape.points = nullptr;
        c.scale = scale;
        c.center = col->center;
        c.trigger = col->isTrigger;
        c.layer = layer;
        c.mask = mask;
        if (!UsablePose(ColliderPose(*col), col->gameObject(), c.poseError) || !BuildShape(c)) {
            c.links.clear();  // tried again at the next step
            return;
        }
        Attach(slot);
        return;
    }
    if (c.object) {
        // Its own collision object follows the collider's pose; once a bodiless collider
        // moves it becomes kinematic, so what rests on it is carried.
        btTransform pose = ColliderPose(*col);
        if (!UsablePose(pose, col->gameObject(), c.poseError)) {
            c.links.clear();
            return;
        }
        if (!SamePose(pose, c.pose)) {
            if (!c.kinematic) {
                world.removeRigidBody(c.object.get());
                c.kinematic = true;
                c.object->setCollisionFlags(c.object->getCollisionFlags() &
                                            ~btCollisionObject::CF_STATIC_OBJECT);
                c.object->setCollisionFlags(c.object->getCollisionFlags() |
                                            btCollisionObject::CF_KINEMATIC_OBJECT);
                world.addRigidBody(c.object.get(), c.layer, c.mask);
                c.object->forceActivationState(DISABLE_DEACTIVATION);
                c.object->setInterpolationWorldTransform(c.pose);
                c.stillSteps = 0;
            }
            c.pose = pose;
            Moves(*c.object, c.stillSteps);
            MoveKinematic(*c.object, pose, dt);
        } else if (c.kinematic) {
            StayedStill(*c.object, c.stillSteps);
        }
    } else if (c.body >= 0) {
        // A solid part of a body: rebuild the body's shape when it moved within the body.
        BodyRecord& b = bodies[c.body];
        if (b.body) {
            const GameObject& owner = b.body->gameObject();
            const glm::vec3* ownerScale = &col->gameObject() == &owner ? &scale : nullptr;
            if (!(PoseInBody(*col, owner, ownerScale) == c.inBody)) b.dirty = true;
        }
    }
}

// Builds the Bullet shape from the copies in the record, with the scale worked into its dimensions
// because Bullet's poses carry none. Returns false, after logging the first failure, when the
// numbers make no shape; the record then has no shape and must not be attached.
bool PhysicsWorld::Impl::BuildShape(ColliderRecord& c) {
    // A body may still refer to the old shape until it is rebuilt later in this sync.
    if (c.btShape) retired.push_back(std::move(c.btShape));
    const Collider::Shape& s = c.shape;
    // A mirrored box, ball or capsule has the same form, so the sign of the scale is dropped for
    // these.
    glm::vec3 k = glm::abs(c.scale);
    auto fail = [&](const std::string& why) {
        if (!c.shapeError)
            Log::Error("collider on " + c.collider->gameObject().path() + ": " + why +
                       "; it takes no part in physics");
        c.shapeError = true;
        return false;
    };
    if (!Finite(c.scale) || !Finite(c.center)) return fail("its position or scale is not finite");
    switch (s.kind) {
        case Collider::Kind::Box: {
            if (!Finite(s.size)) return fail("its size is not finite");
            // Bullet wants half the edge lengths. A size of (2, 1, 0) at scale 1 gives (1, 0.5,
            // 0.0001).
            glm::vec3 half = glm::max(glm::abs(s.size) * k * 0.5f, glm::vec3(MinExtent));
            auto box = std::make_unique<btBoxShape>(Bt(half));
            float smallest = std::min(half.x, std::min(half.y, half.z));
            // A box holds its margin inside its extents, so the margin has to stay smaller than
            // the thinnest half: 0.5 gets 0.04, but 0.02 gets 0.01.
            box->setMargin(std::min(btScalar(0.04), btScalar(smallest * 0.5f)));
            c.btShape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            if (!std::isfinite(s.radius)) return fail("its radius is not finite");
            // A ball cannot be stretched, so the largest axis counts: radius 0.5 under a scale of
            // (1, 3, 2) becomes 1.5.
            float r = std::max(std::abs(s.radius) * std::max(k.x, std::max(k.y, k.z)), MinExtent);
            c.btShape = std::make_unique<btSphereShape>(r);
            break;
        }
        case Collider::Kind::Capsule: {
            if (!std::isfinite(s.radius) || !std::isfinite(s.height))
                return fail("its radius or height is not finite");
            int axis = static_cast<int>(s.direction);
            // The axis is used as an index into k below, so any other value has to stop here.
            if (axis < 0 || axis > 2) return fail("its direction is not X, Y or Z");
            float along = k[axis];
            float across = std::max(k[(axis + 1) % 3], k[(axis + 2) % 3]);
            float r = std::max(std::abs(s.radius) * across, MinExtent);
            // Bullet's capsule height is the straight part without the round ends. Radius 0.5 and
            // height 2 along Y under a scale of (1, 2, 3) give a radius of 1.5 and 2 * 2 - 2 * 1.5
            // = 1 of straight length; a negative result becomes 0, a ball.
            float straight = std::max(std::abs(s.height) * along - 2.0f * r, 0.0f);
            if (axis == 0)
                c.btShape = std::make_unique<btCapsuleShapeX>(r, straight);
            else if (axis == 1)
                c.btShape = std::make_unique<btCapsuleShape>(r, straight);
            else
                c.btShape = std::make_unique<btCapsuleShapeZ>(r, straight);
            break;
        }
        case Collider::Kind::ConvexHull: {
            if (c.points.empty()) return fail("its convex hull has no points");
            std::vector<float> coords;
            coords.reserve(c.points.size() * 3);
            for (glm::vec3 p : c.points) {
                if (!Finite(p)) return fail("a point of its convex hull is not finite");
                // The signed scale, unlike k, so that a negative one mirrors the points.
                glm::vec3 q = p * c.scale;
                coords.insert(coords.end(), {q.x, q.y, q.z});
            }
            // Bullet rounds a hull off by its margin outside the points; shrinking the hull by
            // the margin first keeps its faces where the points put them.
            btConvexHullComputer computer;
            // Takes the bytes from one point to the next, the number of points, the wanted
            // shrinking and a limit, as a share of the hull's inner radius, that makes thin hulls
            // shrink less. It returns how far the faces really moved, which then becomes the
            // margin.
            btScalar shrunk = computer.compute(coords.data(), 3 * sizeof(float),
                                               static_cast<int>(c.points.size()), 0.04f, 0.5f);
            auto hull = std::make_unique<btConvexHullShape>();
            // Fewer than four corners enclose no volume, and a negative result means the shrinking
            // failed. The scaled points are then used as they are, with the margin Bullet gives a
            // new hull.
            if (computer.vertices.size() >= 4 && shrunk >= 0) {
                for (int i = 0; i < computer.vertices.size(); ++i)
                    hull->addPoint(computer.vertices[i], false);
                hull->setMargin(shrunk);
            } else {
                for (size_t i = 0; i < c.points.size(); ++i)
                    hull->addPoint(btVector3(coords[3 * i], coords[3 * i + 1], coords[3 * i + 2]),
                                   false);
            }
            // The points were added with false to put off the bounds, which are worked out once
            // here.
            hull->recalcLocalAabb();
            c.btShape = std::move(hull);
            break;
        }
    }
    c.shapeError = false;
    return true;
}

// A body's solid collider joins the body's list and leaves the rest to RebuildBody. Others get an
// object of their own, a body's trigger included, because Bullet switches off contact response for
// whole objects and not for parts of a compound. The shape must be built and the collider
// detached, or its slot would be listed twice.
void PhysicsWorld::Impl::Attach(int slot) {
    ColliderRecord& c = colliders[slot];
    c.live = true;
    if (c.body >= 0 && !c.trigger) {
        BodyRecord& b = bodies[c.body];
        b.solids.push_back(slot);
        b.dirty = true;
    } else {
        AddOwnObject(slot);
    }
}

// Undoes Attach; whether the record has an object tells which way it was attached. Does nothing
// for a record that is not live.
void PhysicsWorld::Impl::Detach(int slot) {
    ColliderRecord& c = colliders[slot];
    if (!c.live) return;
    c.live = false;
    if (c.object) {
        RemoveOwnObject(c);
    } else if (c.body >= 0) {
        BodyRecord& b = bodies[c.body];
        b.solids.erase(std::remove(b.solids.begin(), b.solids.end(), slot), b.solids.end());
        b.dirty = true;
    }
}

void PhysicsWorld::Impl::AddOwnObject(int slot) {
    ColliderRecord& c = colliders[slot];
    c.pose = ColliderPose(*c.collider);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.btShape.get());
    info.m_startWorldTransform = c.pose;
    c.object = std::make_unique<btRigidBody>(info);
    c.object->setUserIndex(slot);
    c.object->setUserIndex2(c.body >= 0 ? c.body : -1);
    int flags = c.object->getCollisionFlags();
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A body's trigger moves with the body; a bodiless one is static until it moves.
    c.kinematic = c.body >= 0;
    if (c.kinematic)
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    c.object->setCollisionFlags(flags);
    SetSurface(*c.object, *c.collider);
    world.addRigidBody(c.object.get(), c.layer, c.mask);
    if (c.kinematic) c.object->forceActivationState(DISABLE_DEACTIVATION);
    c.stillSteps = 0;
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderRecord& c) {
    if (c.object->isInWorld()) world.removeRigidBody(c.object.get());
    c.object.reset();
}

void PhysicsWorld::Impl::RebuildBody(int slot) {
    BodyRecord& b = bodies[slot];
    b.dirty = false;
    b.links.clear();
    b.friction = b.bounciness = -1.0f;  // a new shape takes its surface again
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    if (b.rb && b.inWorld) {
        linear = b.rb->getLinearVelocity();
        angular = b.rb->getAngularVelocity();
        world.removeRigidBody(b.rb.get());
        b.inWorld = false;
    }
    if (!b.live || !b.body) return;
    Rigidbody& body = *b.body;
    const btTransform objectPose = WorldPose(body.transform());
    if (!UsablePose(objectPose, body.gameObject(), b.poseError)) {
        b.dirty = true;  // tried again at the next step
        return;
    }
    btCollisionShape* shape = b.empty.get();
    b.compound.reset();
    b.offset.setIdentity();
    for (int s : b.solids)
        colliders[s].inBody = PoseInBody(*colliders[s].collider, body.gameObject());
    if (b.solids.size() == 1) {
        // One shape: the body's frame is the shape's, so no compound is needed.
        ColliderRecord& c = colliders[b.solids[0]];
        shape = c.btShape.get();
        b.offset = c.inBody.Bt();
    } else if (b.solids.size() > 1) {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        for (int s : b.solids)
            b.compound->addChildShape(colliders[s].inBody.Bt(), colliders[s].btShape.get());
        shape = b.compound.get();
    }
    if (!b.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
        b.rb = std::make_unique<btRigidBody>(info);
        b.rb->setUserIndex(-1 - slot);
        b.rb->setUserIndex2(slot);
        linear = Bt(body._velocity);
        angular = Bt(body._angularVelocity);
    }
    b.rb->setCollisionShape(shape);
    btTransform pose = objectPose * b.offset;
    b.rb->setWorldTransform(pose);
    b.rb->setInterpolationWorldTransform(pose);
    b.rb->setLinearVelocity(linear);
    b.rb->setAngularVelocity(angular);
    b.localPosition = body.transform().localPosition;
    b.localRotation = body.transform().localRotation;
}

void PhysicsWorld::Impl::ApplyBody(int slot, float dt) {
    BodyRecord& b = bodies[slot];
    if (b.dirty) RebuildBody(slot);
    if (b.dirty || !b.live || !b.body || !b.rb) return;
    Rigidbody& body = *b.body;
    btRigidBody& rb = *b.rb;
    // A kinematic body that stayed where it was, with nothing of it changed.
    if (b.inWorld && b.kinematic && body.isKinematic && body.mass == b.mass && !b.massError &&
        b.change == ChainChange::None && !b.links.empty() &&
        (b.solids.empty() || (colliders[b.solids[0]].collider->friction == b.friction &&
                              colliders[b.solids[0]].collider->bounciness == b.bounciness))) {
        StayedStill(rb, b.stillSteps);
        body._force = body._torque = body._angularAcceleration = body._torqueImpulse = glm::vec3(0);
        body._velocityChanged = false;
        b.velocityBefore = Glm(rb.getLinearVelocity());
        return;
    }

    float mass = body.mass;
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        if (!b.massError)
            Log::Error("rigid body on " + body.gameObject().path() + ": mass " +
                       std::to_string(mass) + " is not above 0; it weighs 1");
        b.massError = true;
        mass = 1.0f;
    } else {
        b.massError = false;
    }
    bool kinematic = body.isKinematic;
    if (!b.inWorld || kinematic != b.kinematic || mass != b.mass) {
        b.links.clear();  // placed again below
        if (b.inWorld) world.removeRigidBody(&rb);
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (kinematic) {
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btVector3 inertia(0, 0, 0);
            if (rb.getCollisionShape() != b.empty.get())
                rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
            else
                inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);
            rb.setCollisionFlags(flags);
            rb.setMassProps(mass, inertia);
            rb.updateInertiaTensor();
            if (b.kinematic && b.inWorld) {
                // Let go by its animation: it starts from rest, as a new body would, unless
                // code gave it a velocity since (pushed below).
                rb.setLinearVelocity(btVector3(0, 0, 0));
                rb.setAngularVelocity(btVector3(0, 0, 0));
                if (!body._velocityChanged) body._velocity = body._angularVelocity = glm::vec3(0);
            }
        }
        int group, mask;
        BodyFilter(b, group, mask);
        world.addRigidBody(&rb, group, mask);
        b.stillSteps = 0;
        rb.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
        b.inWorld = true;
        b.kinematic = kinematic;
        b.mass = mass;
    }

    if (!b.solids.empty()) {
        const Collider& first = *colliders[b.solids[0]].collider;
        if (first.friction != b.friction || first.bounciness != b.bounciness) {
            b.friction = first.friction;
            b.bounciness = first.bounciness;
            SetSurface(rb, first);
        }
    }
    const Transform& t = body.transform();
    if (kinematic) {
        if (!b.links.empty() && b.change == ChainChange::None) {
            StayedStill(rb, b.stillSteps);
        } else {
            btTransform pose = WorldPose(t) * b.offset;
            if (UsablePose(pose, body.gameObject(), b.poseError)) {
                Moves(rb, b.stillSteps);
                MoveKinematic(rb, pose, dt);
                if (b.change == ChainChange::Reshaped || b.links.empty())
                    Save(body.gameObject(), b.links);
            }
        }
        body._force = body._torque = body._angularAcceleration = body._torqueImpulse = glm::vec3(0);
        body._velocityChanged = false;
        b.velocityBefore = Glm(rb.getLinearVelocity());
        return;
    }

    // Gravity, damping and frozen axes, every step: they are plain fields.
    btVector3 gravity =
        body.useGravity ? btVector3(0, PhysicsWorld::gravity, 0) : btVector3(0, 0, 0);
    if (rb.getGravity() != gravity) rb.setGravity(gravity);
    rb.setDamping(std::clamp(body.drag, 0.0f, 1.0f), std::clamp(body.angularDrag, 0.0f, 1.0f));
    glm::vec3 linearFactor = body.MaskLinear(glm::vec3(1.0f));
    glm::vec3 angularFactor = body.MaskAngular(glm::vec3(1.0f));
    rb.setLinearFactor(Bt(linearFactor));
    rb.setAngularFactor(Bt(angularFactor));

    if (t.localPosition != b.localPosition || t.localRotation != b.localRotation) {
        // Code moved it: it goes there, keeping its velocity. An impossible pose is left
        // alone, and writing back after the step puts the object where its body is.
        btTransform pose = WorldPose(t) * b.offset;
        if (UsablePose(pose, body.gameObject(), b.poseError)) {
            rb.setWorldTransform(pose);
            rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
            b.localPosition = t.localPosition;
            b.localRotation = t.localRotation;
        }
    }
    if (body._velocityChanged) {
        rb.setLinearVelocity(Bt(body.MaskLinear(body._velocity)));
        rb.setAngularVelocity(Bt(body.MaskAngular(body._angularVelocity)));
        body._velocityChanged = false;
        rb.activate(true);
    }
    if (body._angularAcceleration != glm::vec3(0.0f)) {
        rb.setAngularVelocity(rb.getAngularVelocity() +
                              Bt(body.MaskAngular(body._angularAcceleration * dt)));
        body._angularAcceleration = glm::vec3(0.0f);
        rb.activate(true);
    }
    if (body._force != glm::vec3(0.0f) || body._torque != glm::vec3(0.0f)) {
        rb.applyCentralForce(Bt(body._force));
        rb.applyTorque(Bt(body._torque));
        body._force = body._torque = glm::vec3(0.0f);
        rb.activate(true);
    }
    if (body._torqueImpulse != glm::vec3(0.0f)) {
        rb.applyTorqueImpulse(Bt(body._torqueImpulse));
        body._torqueImpulse = glm::vec3(0.0f);
        rb.activate(true);
    }
    if (body._wakeUp) {
        rb.activate(true);
        body._wakeUp = false;
    }
    b.velocityBefore = Glm(rb.getLinearVelocity());
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& b : bodies) {
        if (b.free || !b.live || !b.body || !b.rb || !b.inWorld) continue;
        Rigidbody& body = *b.body;
        body._velocity = Glm(b.rb->getLinearVelocity());
        body._angularVelocity = Glm(b.rb->getAngularVelocity());
        body._sleeping = !b.kinematic && !b.rb->isActive();
        // A kinematic body is led by its transform, so only its velocity is copied back.
        if (b.kinematic) continue;
        // Takes the offset off again: with an unrotated body at (0, 6, 0) and an offset of (0, 1,
        // 0), the object stands at (0, 5, 0).
        btTransform pose = b.rb->getWorldTransform() * b.offset.inverse();
        Transform& t = body.transform();
        t.SetPosition(Glm(pose.getOrigin()));
        t.SetRotation(glm::normalize(Glm(pose.getRotation())));
        // Read after both setters, so that ApplyBody does not take this move for one made by code.
        b.localPosition = t.localPosition;
        b.localRotation = t.localRotation;
    }
}

// --- contacts ---

int PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int childIndex) const {
    // Reverses the numbering of the user index: 5 is collider slot 5, while -4 is body slot 3. The
    // child index matters only for a compound; a body with a single solid has just one possible
    // answer.
    int index = object->getUserIndex();
    if (index >= 0) return index;
    const BodyRecord& b = bodies[-1 - index];
    if (b.solids.empty()) return -1;
    if (b.compound) {
        if (childIndex < 0 || childIndex >= static_cast<int>(b.solids.size())) return -1;
        return b.solids[childIndex];
    }
    return b.solids[0];
}

bool PhysicsWorld::Impl::IsCompound(const btCollisionObject* object) const {
    int index = object->getUserIndex();
    return index < 0 && bodies[-1 - index].compound != nullptr;
}

// Copies ids and the velocity, so the pair can still be reported after the collider or body is
// gone. A collider with a body gets that body's velocity from before the step, one with its own
// object the velocity Bullet holds for it.
void PhysicsWorld::Impl::FillSide(ContactPair::Side& side, const ColliderRecord& c) const {
    side.collider = c.colliderId;
    side.object = c.objectId;
    side.body = c.body >= 0 ? bodies[c.body].bodyId : ObjectId{};
    side.bodyObject = c.body >= 0 ? bodies[c.body].objectId : ObjectId{};
    side.velocity = c.body >= 0 ? bodies[c.body].velocityBefore
                    : c.object  ? Glm(c.object->getLinearVelocity())
                                : glm::vec3(0.0f);
}

// Gathers one entry for each touching pair of colliders from Bullet's manifolds, then compares the
// list with that of the previous step. Pairs found in both lists cause no event.
void PhysicsWorld::Impl::ScanContacts() {
    std::swap(previous, current);
    current.clear();
    const int n = dispatcher.getNumManifolds();
    for (int m = 0; m < n; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        // Between two single shapes every point names the same pair: the first is enough.
        const bool single = !IsCompound(o0) && !IsCompound(o1);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            if (pt.getDistance() > TouchingDistance) continue;
            int s0 = ColliderOf(o0, pt.m_index0);
            int s1 = ColliderOf(o1, pt.m_index1);
            if (s0 < 0 || s1 < 0 || s0 == s1) continue;
            const ColliderRecord& c0 = colliders[s0];
            const ColliderRecord& c1 = colliders[s1];
            ContactPair pair;
            // Serials 7 and 3 are swapped, so the key is (3, 7) in either case. The normal has to
            // turn with the sides, as it must point from b to a.
            bool swap = c1.serial < c0.serial;
            const ColliderRecord& a = swap ? c1 : c0;
            const ColliderRecord& b = swap ? c0 : c1;
            pair.serialA = a.serial;
            pair.serialB = b.serial;
            pair.trigger = a.trigger || b.trigger;
            FillSide(pair.a, a);
            FillSide(pair.b, b);
            pair.point = Glm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
            glm::vec3 normal = Glm(pt.m_normalWorldOnB);  // from o1 towards o0
            pair.normalOnB = swap ? -normal : normal;
            current.push_back(pair);
            if (single) break;
        }
    }
    // Compounds can yield several points for the same pair; sorting puts them next to each other,
    // and one is kept.
    std::sort(current.begin(), current.end());
    current.erase(
        std::unique(current.begin(), current.end(),
                    [](const ContactPair& x, const ContactPair& y) { return x.SameKey(y); }),
        current.end());

    events.clear();
    // Ended first, then begun, each in pair order.
    size_t i = 0, j = 0;
    // Walks both sorted lists side by side. With 1-2 and 1-3 before and 1-3 and 2-3 now, this pass
    // reports the end of 1-2 and steps over the rest; the next pass reports the beginning of 2-3.
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
            events.push_back({&previous[i++], false});
        } else if (i == previous.size() || current[j] < previous[i]) {
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    i = j = 0;
    while (j < current.size()) {
        if (i == previous.size() || current[j] < previous[i]) {
            events.push_back({&current[j++], true});
        } else if (previous[i] < current[j]) {
            ++i;
        } else {
            ++i;
            ++j;
        }
    }
}

namespace {

// Tells one behaviour about a contact as seen from its side: self is the side being told, other is
// what it met. The objects are looked up by id at this moment and may be null if they are gone.
void Call(Behaviour& b, const ContactPair& pair, bool begins, bool sideA) {
    const ContactPair::Side& other = sideA ? pair.b : pair.a;
    const ContactPair::Side& self = sideA ? pair.a : pair.b;
    Collision info;
    info.collider = static_cast<Collider*>(Object::Resolve(other.collider));
    info.rigidbody = static_cast<Rigidbody*>(Object::Resolve(other.body));
    // A solid contact names the object of the other body, even if a child's collider was hit; a
    // trigger names the object the collider sits on.
    ObjectId shown = !pair.trigger && !other.bodyObject.IsEmpty() ? other.bodyObject : other.object;
    info.gameObject = static_cast<GameObject*>(Object::Resolve(shown));
    if (begins && !pair.trigger) {
        info.point = pair.point;
        // The stored normal points from b to a, so after this either side gets one that points
        // towards itself.
        info.normal = sideA ? pair.normalOnB : -pair.normalOnB;
        // How the other moves as seen from here: 3 against 1 along the same axis gives 2.
        info.relativeVelocity = other.velocity - self.velocity;
    }
    const char* name = pair.trigger ? (begins ? "OnTriggerEnter" : "OnTriggerExit")
                                    : (begins ? "OnCollisionEnter" : "OnCollisionExit");
    // An exception from one behaviour is logged, and the remaining ones are still told.
    try {
        if (pair.trigger) {
            if (begins)
                b.OnTriggerEnter(info);
            else
                b.OnTriggerExit(info);
        } else {
            if (begins)
                b.OnCollisionEnter(info);
            else
                b.OnCollisionExit(info);
        }
    } catch (const std::exception& e) {
        Log::Error(std::string(name) + " of " + b.gameObject().path() + ": " + Log::Describe(e));
    } catch (...) {
        Log::Error(std::string(name) + " of " + b.gameObject().path() + ": unknown error");
    }
}

}  // namespace

void PhysicsWorld::Impl::Deliver(Scene&) {
    // Events hold ids only: every callback may destroy, move or create objects, so each
    // receiver and each behaviour is looked up again right before its call.
    for (const ContactEvent& e : events) {
        for (int side = 0; side < 2; ++side) {
            const ContactPair::Side& self = side == 0 ? e.pair->a : e.pair->b;
            receivers.clear();
            receivers.push_back(self.object);
            // A collider on the body's own object would otherwise have its behaviours called
            // twice.
            if (!self.bodyObject.IsEmpty() && self.bodyObject != self.object)
                receivers.push_back(self.bodyObject);
            for (ObjectId r : receivers) {
                auto* go = static_cast<GameObject*>(Object::Resolve(r));
                if (!go) continue;
                behaviours.clear();
                // The ids are gathered before the first call, since a callback that adds or
                // removes a component would disturb a walk through the list itself.
                for (auto& c : go->components())
                    if (dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(c->id());
                for (ObjectId id : behaviours) {
                    auto* b = static_cast<Behaviour*>(Object::Resolve(id));
                    if (b && b->isActiveAndEnabled()) Call(*b, *e.pair, e.begins, side == 0);
                }
            }
        }
    }
    events.clear();
}

void PhysicsWorld::Impl::FreeGone() {
    if (!anyGone) return;
    anyGone = false;
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderRecord& c = colliders[i];
        if (c.free || c.collider) continue;
        c = ColliderRecord{};
        freeColliders.push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& b = bodies[i];
        if (b.free || b.body) continue;
        if (b.rb && b.inWorld) world.removeRigidBody(b.rb.get());
        b.rb.reset();
        b.compound.reset();
        b.solids.clear();
        b.inWorld = false;
        b.live = false;
        b.free = true;
        freeBodies.push_back(static_cast<int>(i));
    }
}

// --- queries ---

namespace {

// Finds the nearest hit and remembers which child of a compound it was, which Bullet's own
// callback does not keep.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), hitTriggers(triggers) {}
    // Replaces Bullet's test of groups and masks, so a ray meets all groups. Triggers are known by
    // the flag that switches off contact response.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Bullet reports no hit farther away than the best so far, so the last index stored
        // belongs to the final result. -1 stands for a shape without children.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    bool hitTriggers;
    int childIndex = -1;
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    explicit Overlaps(bool triggers) : hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        return true;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports points of shapes that are near each other but still apart; only
        // touching or overlapping ones count.
        if (cp.getDistance() > 0) return 0;
        // The probe is one side; the other is what it overlaps.
        if (w0->getCollisionObject()->getUserIndex() == ProbeIndex)
            found.push_back({w1->getCollisionObject(), i1});
        else
            found.push_back({w0->getCollisionObject(), i0});
        return 0;
    }
    // Far below the -1 - slot of bodies, so the probe is not mistaken for an object of the world.
    static constexpr int ProbeIndex = -1000000000;
    bool hitTriggers;
    std::vector<std::pair<const btCollisionObject*, int>> found;
};

}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           RaycastHit& hit, bool hitTriggers) {
    hit = {};
    float length = glm::length(direction);
    // The distance test is written so that NaN fails too. An infinite distance passes and is
    // capped in the next line.
    if (!Finite(origin) || !std::isfinite(length) || length <= 0.0f || !(maxDistance > 0.0f))
        return false;
    btScalar reach = std::min(static_cast<btScalar>(maxDistance), MaxRayLength);
    btVector3 from = Bt(origin);
    btVector3 to = from + Bt(direction / length) * reach;
    ClosestRay ray(from, to, hitTriggers);
    _impl->world.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    int slot = _impl->ColliderOf(ray.m_collisionObject, ray.childIndex);
    if (slot < 0) return false;
    const ColliderRecord& c = _impl->colliders[slot];
    // A collider removed since the last step may still be in Bullet's world; it does not count as
    // a hit.
    if (!c.collider) return false;
    hit.collider = c.collider;
    hit.gameObject = &c.collider->gameObject();
    hit.rigidbody = c.body >= 0 ? _impl->bodies[c.body].body : nullptr;
    hit.point = Glm(ray.m_hitPointWorld);
    hit.normal = glm::normalize(Glm(ray.m_hitNormalWorld));
    // The direction was brought to length 1, so the fraction turns straight into a distance: 0.25
    // of a reach of 20 is 5.
    hit.distance = static_cast<float>(ray.m_closestHitFraction * reach);
    return true;
}

void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                                 bool hitTriggers) {
    out.clear();
    if (!Finite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return;
    btSphereShape sphere(radius);
    // The probe is only tested against the world and never added to it, so it can live on the
    // stack.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
    probe.setUserIndex(Overlaps::ProbeIndex);
    Overlaps result(hitTriggers);
    _impl->world.contactTest(&probe, result);
    std::vector<const ColliderRecord*> hits;
    for (auto [object, child] : result.found) {
        if (object->getUserIndex() == Overlaps::ProbeIndex) continue;
        int slot = _impl->ColliderOf(object, child);
        if (slot >= 0 && _impl->colliders[slot].collider) hits.push_back(&_impl->colliders[slot]);
    }
    // Several contact points or parts can name the same collider. Serials are unique, so repeats
    // end up next to each other for std::unique, and the result follows the order of registration
    // instead of Bullet's.
    std::sort(hits.begin(), hits.end(), [](const ColliderRecord* a, const ColliderRecord* b) {
        return a->serial < b->serial;
    });
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    for (const ColliderRecord* c : hits)
        out.push_back(c->collider);
}

}  // namespace engine
