#include <gtest/gtest.h>

#include <functional>

#include "harness/Harness.h"
#include "platform/engine/Statics.h"
#include "Recorder.h"

using enginetest::CallLog;
using enginetest::Joined;
using enginetest::Recorder;

namespace {

struct World {
    harness::Harness h;
    engine::Engine& e = h.engine();
    engine::GameObject* parent = nullptr;
    engine::GameObject* child = nullptr;
    Recorder* a = nullptr;  // on parent
    Recorder* b = nullptr;  // on child
    Recorder* c = nullptr;  // on child, disabled in some cases
    World() {
        CallLog().clear();
        e.scenes().Register("Test", [this](engine::Engine& en) {
            parent = &en.CreateObject("Parent");
            child = &en.CreateObject("Child", parent);
            a = &parent->AddComponent<Recorder>();
            a->id = "A";
            b = &child->AddComponent<Recorder>();
            b->id = "B";
            c = &child->AddComponent<Recorder>();
            c->id = "C";
        });
    }
    void Load() {
        e.scenes().LoadScene("Test");
        h.Frame();  // the load happens at the end of this frame
    }
};

}  // namespace

TEST(Lifecycle, CallbackOrderTable) {
    struct Case {
        const char* name;
        std::function<void(World&)> act;
        const char* expected;
    };
    const Case cases[] = {
        {"scene load: every Awake/OnEnable, then Start on the next frame",
         [](World& w) {
             w.Load();
             w.h.Frame();
         },
         "A.Awake A.OnEnable B.Awake B.OnEnable C.Awake C.OnEnable A.Start B.Start C.Start"},
        {"deactivating the parent disables parent then child",
         [](World& w) {
             w.Load();
             w.h.Frame();
             CallLog().clear();
             w.parent->SetActive(false);
         },
         "A.OnDisable B.OnDisable C.OnDisable"},
        {"reactivation enables without a second Awake or Start",
         [](World& w) {
             w.Load();
             w.h.Frame();
             w.parent->SetActive(false);
             CallLog().clear();
             w.parent->SetActive(true);
             w.h.Frame();
         },
         "A.OnEnable B.OnEnable C.OnEnable"},
        {"an object inactive at load wakes at first activation",
         [](World& w) {
             w.e.scenes().Register("Inactive", [&w](engine::Engine& en) {
                 w.parent = &en.CreateObject("P");
                 w.a = &w.parent->AddComponent<Recorder>();
                 w.a->id = "A";
                 w.parent->SetActive(false);
             });
             w.e.scenes().LoadScene("Inactive");
             w.h.Frames(2);
             CallLog().push_back("|");
             w.parent->SetActive(true);
             w.h.Frame();
         },
         "| A.Awake A.OnEnable A.Start"},
        {"a disabled component wakes but neither enables nor starts",
         [](World& w) {
             w.e.scenes().Register("Disabled", [&w](engine::Engine& en) {
                 w.parent = &en.CreateObject("P");
                 w.a = &w.parent->AddComponent<Recorder>();
                 w.a->id = "A";
                 w.a->SetEnabled(false);
             });
             w.e.scenes().LoadScene("Disabled");
             w.h.Frames(2);
             CallLog().push_back("|");
             w.a->SetEnabled(true);
             w.h.Frame();
         },
         "A.Awake | A.OnEnable A.Start"},
        {"destroy: disable the whole tree, then destroy it, at the end of the frame",
         [](World& w) {
             w.Load();
             w.h.Frame();
             CallLog().clear();
             w.e.Destroy(w.parent);
             CallLog().push_back("|");
             w.h.Frame();
         },
         "| A.OnDisable B.OnDisable C.OnDisable A.OnDestroy B.OnDestroy C.OnDestroy"},
        {"destroying one component leaves its neighbours",
         [](World& w) {
             w.Load();
             w.h.Frame();
             CallLog().clear();
             w.e.DestroyImmediate(w.b);
             w.child->SetActive(false);
         },
         "B.OnDisable B.OnDestroy C.OnDisable"},
        {"scene unload destroys the old scene's objects before the new builder runs",
         [](World& w) {
             w.Load();
             w.h.Frame();
             CallLog().clear();
             w.e.scenes().LoadScene("Test");
             w.h.Frame();
         },
         "A.OnDisable B.OnDisable C.OnDisable A.OnDestroy B.OnDestroy C.OnDestroy "
         "A.Awake A.OnEnable B.Awake B.OnEnable C.Awake C.OnEnable"},
    };
    for (const Case& tc : cases) {
        World w;
        tc.act(w);
        EXPECT_EQ(Joined(), tc.expected) << tc.name;
    }
}

TEST(Lifecycle, StartRunsBeforeTheFirstUpdateAndUpdateStopsWhenDisabled) {
    harness::Harness h;
    CallLog().clear();
    auto& o = h.engine().CreateObject("O");
    auto& r = o.AddComponent<Recorder>();  // outside a build: Awake at once
    r.id = "R";
    r.logUpdates = true;
    EXPECT_EQ(Joined(), ".Awake .OnEnable");  // id was set after Awake ran
    CallLog().clear();
    h.Frame();
    EXPECT_EQ(Joined(), "R.Start R.Update R.LateUpdate");
    r.SetEnabled(false);
    CallLog().clear();
    h.Frames(3);
    EXPECT_EQ(Joined(), "");
    EXPECT_EQ(r.updates, 1);
}

TEST(Lifecycle, DestroyIsDeferredAndReferencesEmptyAfterIt) {
    harness::Harness h;
    auto& e = h.engine();
    auto& o = e.CreateObject("O");
    auto& kid = e.CreateObject("Kid", &o);
    auto& r = kid.AddComponent<Recorder>();
    engine::Ref<engine::GameObject> ro(o), rk(kid);
    engine::Ref<Recorder> rr(r);
    e.Destroy(&o);
    EXPECT_TRUE(ro && rk && rr) << "still there until the frame ends";
    EXPECT_EQ(e.Find("O"), &o);
    h.Frame();
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rk);
    EXPECT_FALSE(rr);
    EXPECT_EQ(e.Find("O"), nullptr);
    EXPECT_TRUE(ro == nullptr);
}

TEST(Lifecycle, ReferencesEmptyAfterSceneLoadExceptSurvivors) {
    harness::Harness h;
    auto& e = h.engine();
    engine::Ref<engine::GameObject> scoped, kept, keptChild;
    e.scenes().Register("One", [&](engine::Engine& en) {
        scoped = &en.CreateObject("Scoped");
        auto& k = en.CreateObject("Kept");
        keptChild = &en.CreateObject("KeptChild", &k);
        keptChild->SurviveLoads();  // marks the root
        kept = &k;
    });
    e.scenes().Register("Two", [](engine::Engine& en) { en.CreateObject("Fresh"); });
    e.scenes().LoadScene("One");
    h.Frame();
    ASSERT_TRUE(scoped && kept);
    e.scenes().LoadScene("Two");
    h.Frame();
    EXPECT_FALSE(scoped);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(keptChild);
    EXPECT_NE(e.Find("Fresh"), nullptr);
    EXPECT_EQ(e.scenes().activeSceneName(), "Two");
}

TEST(Lifecycle, CallbacksThatDestroyOrDeactivateDuringPropagationAreSafe) {
    struct Killer : engine::Component {
        engine::Ref<engine::GameObject> victim;
        bool deactivateSelf = false;
        void OnEnable() override {
            if (victim) engine::CurrentEngine().DestroyImmediate(victim.Get());
            if (deactivateSelf) gameObject().SetActive(false);
        }
    };
    harness::Harness h;
    auto& e = h.engine();
    CallLog().clear();
    auto& root = e.CreateObject("Root");
    root.SetActive(false);
    auto& k = root.AddComponent<Killer>();
    auto& sibling = e.CreateObject("Sibling", &root);
    auto& rec = sibling.AddComponent<Recorder>();
    rec.id = "S";
    k.victim = &sibling;
    root.SetActive(true);  // Killer destroys the child in the middle of the activation pass
    EXPECT_EQ(Joined(), "") << "never woken, so no callbacks at all";
    EXPECT_EQ(root.transform().childCount(), 0);

    auto& other = e.CreateObject("Other");
    other.SetActive(false);
    auto& k2 = other.AddComponent<Killer>();
    k2.deactivateSelf = true;
    auto& r2 = other.AddComponent<Recorder>();
    r2.id = "R2";
    CallLog().clear();
    other.SetActive(true);
    EXPECT_FALSE(other.activeInHierarchy());
    EXPECT_EQ(Joined(), "") << "the pass stops once a callback deactivated the object";
    h.Frames(2);
}

TEST(Lifecycle, FindByNameTagAndType) {
    harness::Harness h;
    auto& e = h.engine();
    auto& a = e.CreateObject("Car");
    a.tag = "Player";
    auto& hidden = e.CreateObject("Hidden");
    hidden.tag = "Player";
    hidden.AddComponent<Recorder>();
    hidden.SetActive(false);
    auto& ui = e.CreateObject("Canvas");
    auto& btn = e.CreateObject("Button", &e.CreateObject("Panel", &ui));
    EXPECT_EQ(e.Find("Car"), &a);
    EXPECT_EQ(e.Find("Canvas/Panel/Button"), &btn);
    EXPECT_EQ(e.Find("Hidden"), nullptr) << "find skips inactive objects";
    EXPECT_EQ(e.FindWithTag("Player"), &a);
    EXPECT_EQ(e.FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(e.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(e.FindObjectOfType<Recorder>(true), nullptr);
    EXPECT_EQ(h.FindPath("Hidden"), &hidden);
}

namespace {
struct Counted {
    static inline engine::RunStatic<int> value{7};
};
}  // namespace

TEST(Lifecycle, StaticsResetWithEachEngine) {
    {
        harness::Harness h;
        EXPECT_EQ(Counted::value, 7);
        Counted::value = 42;
        EXPECT_EQ(Counted::value.Get(), 42);
    }
    harness::Harness again;
    EXPECT_EQ(Counted::value, 7);
}

TEST(Lifecycle, TransformHierarchyKeepsWorldPoseOnReparent) {
    harness::Harness h;
    auto& e = h.engine();
    auto& p = e.CreateObject("P");
    p.transform().localPosition = {10, 0, 0};
    p.transform().SetLocalEulerAngles({0, 90, 0});
    auto& c = e.CreateObject("C", &p);
    c.transform().localPosition = {0, 0, 1};  // one metre ahead of a parent facing +X
    const engine::Vec3 world = c.transform().position();
    EXPECT_NEAR(world.x, 11, 1e-5);
    EXPECT_NEAR(world.z, 0, 1e-5);
    c.transform().SetParent(nullptr);
    EXPECT_NEAR(glm::distance(c.transform().position(), world), 0, 1e-5);
    c.transform().SetParent(&p.transform());
    EXPECT_NEAR(glm::distance(c.transform().localPosition, engine::Vec3(0, 0, 1)), 0, 1e-5);
    p.transform().SetParent(&c.transform());  // a cycle is refused
    EXPECT_EQ(p.transform().parent(), nullptr);
    EXPECT_EQ(h.Errors("descendant"), 1);
}
