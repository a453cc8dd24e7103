/*
 * Checks the life cycle of a scene through the log its callbacks leave. Most tests build objects
 * in a scene, advance it with Tick and compare the recorded calls with an exact list, so a call
 * too many, too few or out of turn fails. Recorder components write to one log shared by the whole
 * program, which is why tests clear it before the stretch they want to judge. Other tests follow
 * Ref handles, lookups, input and the clock across ticks, and the last groups cover throwing
 * callbacks, changes to the tree during a walk, and behaviours that override only some passes.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/Recorder.h"

using engine::Behaviour;
using engine::GameObject;
using engine::Ref;
using engine::Scene;
using testing_support::Calls;
using testing_support::Recorder;

namespace {

// Shorter than the fixed step of 0.02 s, so a frame holds either no fixed step or one. Six frames
// make 0.1 s, which is five fixed steps.
constexpr float kFrame = 1.0f / 60.0f;

// GoogleTest builds a new fixture for each test, so each starts with an empty scene. The call log
// outlives the fixture, and the scene of an earlier test adds OnDisable and OnDestroy entries
// while it is torn down, so SetUp has to empty it.
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override { Calls().clear(); }
    Scene scene;
};

// Pins the order of one whole frame, with a system and a behaviour writing to the same log. Asking
// for the system once is enough to have the scene step it from then on.
TEST_F(SceneTest, FrameRunsItsStepsInOrder) {
    scene.System<testing_support::StepRecorder>();
    GameObject* a = scene.CreateGameObject("a");
    a->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, because the object is already active in a scene.
    // Start is missing here since it waits for a tick.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Calls().clear();

    // The first frame of 1/60 s holds no fixed step (0.0167 < 0.02); the second holds one.
    scene.Tick(kFrame);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Start", "a.Update", "system.AnimationStep",
                                                 "system.SequenceStep", "a.LateUpdate",
                                                 "system.CameraStep", "system.EndOfFrame"}));
    Calls().clear();
    scene.Tick(kFrame);
    // The time left from the first frame carries over: 0.0167 + 0.0167 = 0.0333, which covers one
    // step of 0.02 and leaves 0.0133. Fixed steps come before Update, and Start does not run
    // again.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"a.FixedUpdate", "system.FixedStep", "a.Update",
                                        "system.AnimationStep", "system.SequenceStep",
                                        "a.LateUpdate", "system.CameraStep", "system.EndOfFrame"}));
}

// 600 frames of 1/60 s make 10 s, and 10 / 0.02 = 500 steps. A scene that dropped the remainder of
// each frame would count 0, since no single frame is as long as a step.
TEST_F(SceneTest, FixedStepsKeepTheirRateOverManyFrames) {
    struct Counter : Behaviour {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    auto* c = scene.CreateGameObject("c")->AddComponent<Counter>();
    for (int i = 0; i < 600; ++i)
        scene.Tick(kFrame);  // ten seconds
    EXPECT_EQ(c->n, 500);
}

TEST_F(SceneTest, LoadedObjectsAllWakeBeforeAnyStart) {
    auto root = std::make_unique<GameObject>("root");
    root->AddComponent<Recorder>();
    auto child = std::make_unique<GameObject>("child");
    child->AddComponent<Recorder>();
    root->AddChild(std::move(child));
    EXPECT_TRUE(Calls().empty()) << "a detached tree gets no callbacks";

    // Adopt takes ownership and wakes the tree at once, parent before child, with each object's
    // OnEnable directly after its own Awake. The Start calls follow only in the tick.
    scene.Adopt(std::move(root));
    scene.Tick(kFrame);
    std::vector<std::string> expected{"root.Awake",     "root.OnEnable", "child.Awake",
                                      "child.OnEnable", "root.Start",    "child.Start"};
    ASSERT_GE(Calls().size(), expected.size());
    // The tick also logs Update and later passes, so only the first six entries are compared.
    EXPECT_EQ(std::vector<std::string>(Calls().begin(), Calls().begin() + 6), expected);
}

// A behaviour created during a frame starts at the next start pass and sees, in Start,
// everything created before it.
TEST_F(SceneTest, ObjectsCreatedMidLevelFindEarlierOnesInStart) {
    struct Finder : Behaviour {
        bool found = false;
        void Start() override { found = gameObject().scene()->Find("earlier") != nullptr; }
    };
    struct Spawner : Behaviour {
        Finder* made = nullptr;
        void Update() override {
            if (made) return;
            gameObject().scene()->CreateGameObject("earlier");
            // The Finder is made after the object it looks for, but both appear in the middle of
            // an Update pass. Its Start must not run inside AddComponent, and the test reads
            // hasStarted to see that.
            made = gameObject().scene()->CreateGameObject("later")->AddComponent<Finder>();
        }
    };
    auto* spawner = scene.CreateGameObject("spawner")->AddComponent<Spawner>();
    scene.Tick(kFrame);
    ASSERT_NE(spawner->made, nullptr);
    EXPECT_FALSE(spawner->made->hasStarted()) << "Start waits for the next start pass";
    scene.Tick(kFrame);
    EXPECT_TRUE(spawner->made->found);
}

// Destroy only marks the object, and the removal comes at the end of the frame. The killer
// therefore still sees its Ref filled right after the call, while the Refs held by the test are
// empty once Tick returns.
TEST_F(SceneTest, DestructionWaitsForTheEndOfTheFrame) {
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        bool sawVictimAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            gameObject().scene()->Destroy(victim.get());
            sawVictimAfterDestroy = static_cast<bool>(victim);
        }
    };
    GameObject* victim = scene.CreateGameObject("victim");
    victim->AddComponent<Recorder>();
    GameObject* child = scene.CreateGameObject("victimChild", victim);
    Ref<GameObject> childRef(child);
    auto* killer = scene.CreateGameObject("killer")->AddComponent<Killer>();
    killer->victim = victim;
    Ref<GameObject> victimRef(victim);

    scene.Tick(kFrame);
    EXPECT_TRUE(killer->sawVictimAfterDestroy) << "still there within the frame";
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(scene.roots().size(), 1u);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "victim.OnDestroy"), 1);
    // LateUpdate is the callback to look for because its pass follows the whole Update pass. It
    // lies after the Destroy call whichever of the two objects updated first.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "victim.LateUpdate"), 0)
        << "a destroyed object gets no further callbacks, even in the same frame";
}

TEST_F(SceneTest, DelayedDestructionComesAfterItsTime) {
    GameObject* go = scene.CreateGameObject("timed");
    Ref<GameObject> ref(go);
    scene.Destroy(go, 0.1f);  // six frames
    for (int i = 0; i < 5; ++i)
        scene.Tick(kFrame);
    // Five frames bring the clock to 0.083 s, short of the 0.1 s delay. The sixth reaches it.
    EXPECT_TRUE(ref);
    scene.Tick(kFrame);
    EXPECT_FALSE(ref);
}

// A Ref must tell the object it was made for from a later one that takes over the same slot.
// Otherwise code holding an old handle would silently act on a stranger.
TEST_F(SceneTest, RefStaysEmptyWhenItsSlotIsReused) {
    GameObject* go = scene.CreateGameObject("old");
    Ref<GameObject> old(go);
    scene.Destroy(go);
    scene.Tick(kFrame);
    ASSERT_FALSE(old);
    // Fill freed slots; none of the newcomers may answer to the old handle.
    std::vector<Ref<GameObject>> fresh;
    // Several objects are made because the test does not know which slot was freed or when it is
    // handed out again.
    for (int i = 0; i < 8; ++i)
        fresh.emplace_back(scene.CreateGameObject("new"));
    EXPECT_FALSE(old);
    EXPECT_TRUE(old == nullptr);
    for (auto& f : fresh)
        EXPECT_TRUE(f);
}

// An object under an inactive parent is inactive in the hierarchy even though its own flag was
// never cleared. Its components then miss even Awake, which is put off until the first activation.
TEST_F(SceneTest, InactiveObjectsGetNoCallbacksUntilFirstActivated) {
    GameObject* parent = scene.CreateGameObject("parent");
    parent->SetActive(false);
    GameObject* sleeper = scene.CreateGameObject("sleeper", parent);
    sleeper->AddComponent<Recorder>();
    for (int i = 0; i < 3; ++i)
        scene.Tick(kFrame);
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(sleeper->activeInHierarchy());

    parent->SetActive(true);
    // Activating the parent reaches down to the child and delivers the delayed Awake inside
    // SetActive, before any tick.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"sleeper.Awake", "sleeper.OnEnable"}));
    scene.Tick(kFrame);
    // The log was not cleared after the activation, so entries 0 and 1 are Awake and OnEnable and
    // the tick begins at index 2.
    EXPECT_EQ(Calls()[2], "sleeper.Start");

    Calls().clear();
    parent->SetActive(false);
    scene.Tick(kFrame);
    // OnDisable is the only entry: the tick after it adds nothing, and deactivation is not
    // destruction, so there is no OnDestroy.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"sleeper.OnDisable"}));
}

// Here the component is switched off, not its object, and only after Awake has run. The Start
// still owed is kept until the behaviour is enabled, and comes after the second OnEnable.
TEST_F(SceneTest, DisabledBehaviourSkipsUpdatesButStartsWhenEnabled) {
    GameObject* go = scene.CreateGameObject("b");
    auto* r = go->AddComponent<Recorder>();
    Calls().clear();
    r->SetEnabled(false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b.OnDisable"}));
    Calls().clear();
    scene.Tick(kFrame);
    EXPECT_TRUE(Calls().empty()) << "no Start or Update while disabled";
    Calls().clear();
    r->SetEnabled(true);
    scene.Tick(kFrame);
    EXPECT_EQ(Calls()[0], "b.OnEnable");
    EXPECT_EQ(Calls()[1], "b.Start");
}

TEST_F(SceneTest, FindsByTagAndNameAmongActiveObjects) {
    GameObject* a = scene.CreateGameObject("a");
    a->tag = "Player";
    GameObject* b = scene.CreateGameObject("b", a);
    b->tag = "Player";
    GameObject* hidden = scene.CreateGameObject("hidden");
    hidden->tag = "Player";
    hidden->SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Player"), a);
    // The inactive object carries the same tag and is left out, and the parent is listed before
    // its child.
    EXPECT_EQ(scene.FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(scene.Find("b"), b);
    EXPECT_EQ(scene.Find("hidden"), nullptr);
    EXPECT_EQ(scene.FindWithTag("player"), nullptr) << "tags match case and all";
}

// The tree is root with children a and b, and a1 under a. The marker on b is added before the one
// on a1, so finding a1 first shows that the order comes from the tree and not from when components
// were added.
TEST_F(SceneTest, GetComponentInChildrenIsDepthFirstSelfFirst) {
    struct Marker : Behaviour {};
    GameObject* root = scene.CreateGameObject("root");
    GameObject* a = scene.CreateGameObject("a", root);
    GameObject* a1 = scene.CreateGameObject("a1", a);
    GameObject* b = scene.CreateGameObject("b", root);
    auto* mb = b->AddComponent<Marker>();
    auto* ma1 = a1->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), ma1);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{ma1, mb}));
    // Switching off a hides a1 below it as well, so the search moves on to b. Passing true brings
    // inactive objects back into the search.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), mb);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), ma1);
    auto* mroot = root->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), mroot);
}

// A press and a release fed between the same two frames: that frame sees the screen held,
// so code that polls the held state does not miss a quick tap; the next frame does not.
TEST_F(SceneTest, ATapWithinOneFrameCountsAsHeldForThatFrame) {
    scene.input().FeedPointerDown({10, 20});
    scene.input().FeedPointerUp({10, 20});
    scene.Tick(kFrame);
    EXPECT_TRUE(scene.input().held());
    EXPECT_TRUE(scene.input().pointerWentDown());
    EXPECT_TRUE(scene.input().pointerWentUp());
    scene.Tick(kFrame);
    EXPECT_FALSE(scene.input().held());
    EXPECT_FALSE(scene.input().pointerWentUp());
}

TEST_F(SceneTest, ScreenHeldIsLatchedPerFrame) {
    scene.input().FeedPointerDown({10, 20});
    scene.Tick(kFrame);
    EXPECT_TRUE(scene.input().held());
    EXPECT_TRUE(scene.input().pointerWentDown());
    // Nothing was fed since the last tick: the held state persists, while the edge flag lasts for
    // a single frame.
    scene.Tick(kFrame);
    EXPECT_TRUE(scene.input().held());
    EXPECT_FALSE(scene.input().pointerWentDown());
    scene.input().FeedPointerUp({10, 20});
    scene.Tick(kFrame);
    EXPECT_FALSE(scene.input().held());
    EXPECT_TRUE(scene.input().pointerWentUp());
    scene.input().FeedKeyDown("G");
    scene.Tick(kFrame);
    EXPECT_TRUE(scene.input().GetKeyDown("G"));
    // No key release was fed, yet the flag is gone, because GetKeyDown reports the press and not
    // the held key.
    scene.Tick(kFrame);
    EXPECT_FALSE(scene.input().GetKeyDown("G"));
}

// A second scene, made or ticked while the first lives, touches neither its clock nor its
// input; a delayed destruction and a held screen of the first go on as they were.
TEST_F(SceneTest, EachSceneHasItsOwnClockAndInput) {
    GameObject* doomed = scene.CreateGameObject("doomed");
    scene.Destroy(doomed, 5 * kFrame);
    for (int i = 0; i < 3; ++i)
        scene.Tick(kFrame);
    // This press is fed but not yet ticked when the other scene runs its ten frames. Input state
    // shared between scenes would be used up there, and the first scene would miss it.
    scene.input().FeedPointerDown({10, 20});
    {
        Scene other;
        EXPECT_EQ(other.clock().frameCount, 0);
        for (int i = 0; i < 10; ++i)
            other.Tick(kFrame);
        EXPECT_FALSE(other.input().held());
        EXPECT_EQ(other.clock().frameCount, 10);
    }
    EXPECT_EQ(scene.clock().frameCount, 3);
    EXPECT_NEAR(scene.clock().time, 3.0 / 60.0, 1e-6);
    scene.Tick(kFrame);
    EXPECT_TRUE(scene.input().held()) << "the press fed before the other scene still counts";
    EXPECT_TRUE(scene.input().pointerWentDown());
    ASSERT_NE(scene.Find("doomed"), nullptr) << "four frames of five";
    scene.Tick(kFrame);
    EXPECT_EQ(scene.Find("doomed"), nullptr);
}

// The inner block makes the scene's destructor run before the check. Clearing the log as the last
// act within it leaves just the calls made by the teardown, where OnDisable precedes OnDestroy.
TEST_F(SceneTest, SceneEndGivesEveryObjectItsOnDestroy) {
    {
        Scene inner;
        inner.CreateGameObject("x")->AddComponent<Recorder>();
        inner.Tick(kFrame);
        Calls().clear();
    }
    EXPECT_EQ(Calls(), (std::vector<std::string>{"x.OnDisable", "x.OnDestroy"}));
}

}  // namespace

namespace {

TEST(SceneErrors, AnErrorInACallbackEndsThatCallbackOnly) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("...no file found"); }
    };
    struct Counter : Behaviour {
        int n = 0;
        void Update() override { ++n; }
    };
    Scene scene;
    scene.CreateGameObject("bad")->AddComponent<Thrower>();
    auto* c = scene.CreateGameObject("good")->AddComponent<Counter>();
    std::vector<std::string> errors;
    // The sink writes to a local vector by reference, so the old sink has to be put back before
    // the vector goes out of scope.
    auto old = engine::Log::SetSink([&](std::string_view m) { errors.emplace_back(m); });
    scene.Tick(kFrame);
    scene.Tick(kFrame);
    engine::Log::SetSink(old);
    EXPECT_EQ(c->n, 2);
    // One error for each of the two frames: a behaviour that threw is called again in the next
    // frame. The message names the callback and the object ahead of the exception's own text.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Update of bad: ...no file found");
}

}  // namespace

namespace {

// A callback that moves its own object out from under its parent must not make the walk
// over the parent's children skip the next sibling.
TEST_F(SceneTest, WalksDoNotSkipASiblingWhenACallbackMovesAnObjectOut) {
    struct Leaver : Behaviour {
        void OnEnable() override { transform().SetParent(nullptr); }
    };
    // The walk over children happens on two paths, when an active tree is adopted and when an
    // adopted but inactive tree is switched on. Both are tried, each in a scene of its own.
    for (bool loaded : {true, false}) {
        Scene local;
        Calls().clear();
        auto tree = std::make_unique<GameObject>("parent");
        tree->AddChild(std::make_unique<GameObject>("leaver"))->AddComponent<Leaver>();
        // The order matters: the leaver is child 0 and this one child 1. Once the leaver is out,
        // this one slides to place 0, and a plain index moving on to 1 would pass it by.
        GameObject* next = tree->AddChild(std::make_unique<GameObject>("next"));
        next->AddComponent<Recorder>();
        if (loaded) {
            local.Adopt(std::move(tree));
        } else {
            tree->SetActive(false);
            local.Adopt(std::move(tree))->SetActive(true);
        }
        EXPECT_TRUE(next->activeInHierarchy()) << (loaded ? "loaded" : "activated");
        EXPECT_EQ(Calls(), (std::vector<std::string>{"next.Awake", "next.OnEnable"}))
            << (loaded ? "loaded" : "activated");
        // The parent and the leaver, which became a root of its own.
        EXPECT_EQ(local.roots().size(), 2u);
    }
}

// Whatever joins an object that is waiting for its destruction dies with it and gets no
// callbacks: no OnEnable without its OnDisable, no Update after the Destroy call.
TEST_F(SceneTest, WhatJoinsADyingObjectDiesWithItSilently) {
    struct Spawner : Behaviour {
        bool child = false;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            gameObject().scene()->Destroy(&gameObject());
            if (child)
                gameObject()
                    .scene()
                    ->CreateGameObject("late", &gameObject())
                    ->AddComponent<Recorder>();
            else
                gameObject().AddComponent<Recorder>();
        }
    };
    // First a new child joins the dying object, then a new component. The flag is set after
    // AddComponent, which is early enough because only Update reads it.
    for (bool child : {true, false}) {
        Calls().clear();
        GameObject* go = scene.CreateGameObject("late");
        go->AddComponent<Spawner>()->child = child;
        Ref<GameObject> ref(go);
        scene.Tick(kFrame);
        scene.Tick(kFrame);
        EXPECT_FALSE(ref);
        // An empty log means that not even Awake ran on the latecomer.
        EXPECT_EQ(Calls(), std::vector<std::string>{}) << (child ? "child" : "component");
    }
}

}  // namespace

namespace pass_test {

std::vector<std::string>& Passes() {
    static std::vector<std::string> calls;
    return calls;
}
// An override inherited from a base, one declared private, and none at all: the scene must
// still call the first two in their passes.
class UpdatesInBase : public Behaviour {
  public:
    void Update() override { Passes().push_back("base.Update"); }
};
class InheritsUpdate : public UpdatesInBase {};
// Both overrides are private by the default of class. A virtual call through the base still
// reaches them, since access is checked against the static type, but code naming them on this
// class from outside would not compile.
class PrivateLateUpdate : public Behaviour {
    void LateUpdate() override { Passes().push_back("private.LateUpdate"); }
    void FixedUpdate() override { Passes().push_back("private.FixedUpdate"); }
};
class NoPasses : public Behaviour {};
RAILLEAP_COMPONENT(InheritsUpdate);
RAILLEAP_COMPONENT(PrivateLateUpdate);
RAILLEAP_COMPONENT(NoPasses);

}  // namespace pass_test

TEST_F(SceneTest, RegisteredBehavioursGetThePassesTheyOverride) {
    using namespace pass_test;
    static_assert(engine::TickPassesOf<NoPasses>() == 0);
    Passes().clear();
    GameObject* o = scene.CreateGameObject("o");
    o->AddComponent<NoPasses>();
    o->AddComponent<InheritsUpdate>();
    o->AddComponent<PrivateLateUpdate>();
    scene.Tick(0.02);  // one fixed step
    // The order follows the passes, not the components: FixedUpdate comes first although its
    // behaviour was added last.
    EXPECT_EQ(Passes(), (std::vector<std::string>{"private.FixedUpdate", "base.Update",
                                                  "private.LateUpdate"}));
    // Removing one leaves the others in their passes, in order.
    scene.Destroy(o->GetComponent<InheritsUpdate>());
    // The removal takes effect at the end of this tick. Its entries are thrown away so that the
    // next frame is judged with the component gone.
    scene.Tick(0.02);
    Passes().clear();
    scene.Tick(0.02);
    EXPECT_EQ(Passes(), (std::vector<std::string>{"private.FixedUpdate", "private.LateUpdate"}));
}

TEST_F(SceneTest, GetComponentFollowsComponentsAddedAndRemoved) {
    GameObject* o = scene.CreateGameObject("o");
    // Asking early matters: the nullptr given here must not be remembered once a component has
    // been added.
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);  // asked before there is one
    auto* first = o->AddComponent<Recorder>();
    auto* second = o->AddComponent<Recorder>();
    EXPECT_EQ(o->GetComponent<Recorder>(), first);
    EXPECT_EQ(o->GetComponent<Behaviour>(), first);  // by a base type too
    scene.Destroy(first);
    scene.Tick(kFrame);
    // Removing the first leaves its twin as the answer, so a lookup must not hold on to the
    // component it found before.
    EXPECT_EQ(o->GetComponent<Recorder>(), second);
    EXPECT_EQ(o->GetComponent<Behaviour>(), second);
    scene.Destroy(second);
    scene.Tick(kFrame);
    EXPECT_EQ(o->GetComponent<Behaviour>(), nullptr);
}
