/*
 * Checks calling a component's operations by name: the test components publish static tables from
 * names to member functions, and SendByName returns how many operations it ran, including for a
 * dropped argument, an unknown name and an object destroyed midway.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/NamedOps.h"

namespace {

struct Door : engine::Component {
    float opened = 0;
    int closed = 0;
    void Open(float amount) { opened += amount; }
    void Close() { ++closed; }
    const engine::NamedOps* Operations() const override {
        static const engine::NamedOps ops = engine::NamedOps::Of<Door>({{"Open", &Door::Open}, {"Close", &Door::Close}});
        return &ops;
    }
};

struct SelfDestruct : engine::Component {
    void Boom() { engine::CurrentEngine().DestroyImmediate(&gameObject()); }
    const engine::NamedOps* Operations() const override {
        static const engine::NamedOps ops = engine::NamedOps::Of<SelfDestruct>({{"Open", &SelfDestruct::Boom}});
        return &ops;
    }
};

}  // namespace

TEST(NamedOps, CallsByNameWithOneArgument) {
    harness::Harness h;
    auto& o = h.engine().CreateObject("Door");
    auto& d = o.AddComponent<Door>();
    d.SetEnabled(false);  // data calls reach disabled components too
    EXPECT_EQ(engine::SendByName(o, "Open", 2.5f), 1);
    // Close takes no parameter, so the 99 is dropped and the call still counts.
    EXPECT_EQ(engine::SendByName(o, "Close", 99), 1);
    EXPECT_FLOAT_EQ(d.opened, 2.5f);
    EXPECT_EQ(d.closed, 1);
    EXPECT_EQ(engine::SendByName(o, "Explode"), 0);
    EXPECT_EQ(h.Warnings("Explode"), 1);
}

TEST(NamedOps, AnOperationThatDestroysItsObjectEndsTheSend) {
    harness::Harness h;
    auto& o = h.engine().CreateObject("Crate");
    o.AddComponent<SelfDestruct>();
    o.AddComponent<Door>();
    // Both components answer to Open, but Boom, on the one added first, destroys the object, so
    // the count is 1 and not 2.
    EXPECT_EQ(engine::SendByName(o, "Open", 1), 1);
    EXPECT_EQ(h.engine().Find("Crate"), nullptr);
}
