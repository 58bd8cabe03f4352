#include <gtest/gtest.h>

#include <vector>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskObjectWithRefProp.h"

namespace {

// A game-object stand-in that knows how many of its kind are alive.
class Thing : public CVeskObjectWithRefProp {
public:
    Thing() { ++s_iAlive; }
    ~Thing() override {
        --s_iAlive;
        if (s_pkWatched) s_aiWatchedCounts.push_back(s_pkWatched->GetCount());
    }
    static inline int s_iAlive = 0;
    // An array whose count each dying Thing records.
    static inline const CVeskArray<CVeskObjectRef>* s_pkWatched = nullptr;
    static inline std::vector<int> s_aiWatchedCounts;
};

class CVeskObjectRefTest : public ::testing::Test {
protected:
    void SetUp() override {
        Thing::s_iAlive = 0;
        Thing::s_pkWatched = nullptr;
        Thing::s_aiWatchedCounts.clear();
    }
    void TearDown() override { EXPECT_EQ(Thing::s_iAlive, 0); }
};

}  // namespace

TEST_F(CVeskObjectRefTest, LastHandleDestroysItsObject) {
    Thing* thing = new Thing;
    EXPECT_EQ(thing->GetExternalRefCount(), 0);
    {
        CVeskObjectRef first(thing);
        {
            CVeskObjectRef second;
            thing->GetRef(second);
            EXPECT_EQ(second.Get(), thing);
            EXPECT_EQ(thing->GetExternalRefCount(), 2);
        }
        EXPECT_EQ(Thing::s_iAlive, 1);
        EXPECT_EQ(thing->GetExternalRefCount(), 1);
    }
    EXPECT_EQ(Thing::s_iAlive, 0);
}

TEST_F(CVeskObjectRefTest, HandlesReadNullAfterTheOwnerDestroysTheObject) {
    // Both ways an owner ends an object: DestroyDetached, or deleting it outright.
    for (bool detached : {true, false}) {
        Thing* thing = new Thing;
        CVeskObjectRef a(thing);
        CVeskObjectRef* b = new CVeskObjectRef(a);
        EXPECT_EQ(thing->GetExternalRefCount(), 2);
        if (detached)
            CVeskObjectWithRefProp::DestroyDetached(thing);
        else
            delete thing;
        EXPECT_EQ(Thing::s_iAlive, 0);
        EXPECT_EQ(a.Get(), nullptr);
        EXPECT_TRUE(a.IsNull());
        EXPECT_TRUE(b->IsNull());
        // The holder outlives the object; the handles free it without touching the dead object.
        EXPECT_EQ(a.GetRefProp()->GetRefCount(), 2);
        CVeskObjectRef::DeleteHolder(b);
        EXPECT_EQ(a.GetRefProp()->GetRefCount(), 1);
    }
    CVeskObjectWithRefProp::DestroyDetached(nullptr);
}

TEST_F(CVeskObjectRefTest, AssigningAHandleLeavesTheOldTargetAlive) {
    Thing* first = new Thing;
    Thing* second = new Thing;
    CVeskObjectRef handle(first);
    handle = second;
    EXPECT_EQ(Thing::s_iAlive, 2);
    EXPECT_EQ(first->GetExternalRefCount(), 0);
    EXPECT_EQ(handle.Get(), second);

    CVeskObjectRef other(first);
    handle = other;
    EXPECT_EQ(Thing::s_iAlive, 2);
    EXPECT_EQ(handle.Get(), first);

    handle = static_cast<CVeskObjectWithRefProp*>(nullptr);
    EXPECT_TRUE(handle.IsNull());
    EXPECT_EQ(first->GetExternalRefCount(), 1);
    EXPECT_EQ(Thing::s_iAlive, 2);

    delete second;
    // other is now first's only handle and destroys it at the end of the test.
}

TEST_F(CVeskObjectRefTest, CopyAssignmentFromADeadHandleEmptiesTheHandle) {
    Thing* dying = new Thing;
    Thing* living = new Thing;
    CVeskObjectRef dead(dying);
    CVeskObjectWithRefProp::DestroyDetached(dying);

    CVeskObjectRef handle(living);
    CVeskObjectRef keep(living);
    handle = dead;
    EXPECT_EQ(handle.GetRefProp(), nullptr);
    EXPECT_EQ(living->GetExternalRefCount(), 1);
    EXPECT_EQ(Thing::s_iAlive, 1);

    handle = keep;
    handle = handle;
    EXPECT_EQ(handle.Get(), living);
    EXPECT_EQ(living->GetExternalRefCount(), 2);
}

TEST_F(CVeskObjectRefTest, AnObjectNeverNamedByAHandleHasNoHolder) {
    Thing* thing = new Thing;
    EXPECT_EQ(thing->GetExternalRefCount(), 0);
    CVeskObjectRef empty(static_cast<CVeskObjectWithRefProp*>(nullptr));
    EXPECT_TRUE(empty.IsNull());
    delete thing;
}

TEST_F(CVeskObjectRefTest, ClearingAnArrayOfHandlesDestroysWhatOnlyTheArrayNames) {
    Thing* alone = new Thing;    // named once, by the array only
    Thing* shared = new Thing;   // also named by a handle outside
    Thing* twice = new Thing;    // named twice by the array
    Thing* gone = new Thing;     // destroyed by its owner before the clear
    CVeskObjectRef outside(shared);

    CVeskArray<CVeskObjectRef> array;
    for (Thing* t : {alone, shared, twice, twice, gone}) array.Add(CVeskObjectRef(t));
    CVeskObjectWithRefProp::DestroyDetached(gone);
    EXPECT_EQ(Thing::s_iAlive, 3);
    const int capacity = array.GetCapacity();

    Thing::s_pkWatched = &array;
    array.Clear(false);
    Thing::s_pkWatched = nullptr;
    // The object named once dies while every handle is still in the array; the one named twice
    // dies with its last handle, after the handles started going.
    EXPECT_EQ(Thing::s_aiWatchedCounts, (std::vector<int>{5, 0}));
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetCapacity(), capacity);
    EXPECT_EQ(Thing::s_iAlive, 1);
    EXPECT_EQ(outside.Get(), shared);
    EXPECT_EQ(shared->GetExternalRefCount(), 1);
}

TEST_F(CVeskObjectRefTest, GrowingAnArrayOfHandlesKeepsEveryObject) {
    CVeskArray<CVeskObjectRef> array;
    for (int i = 0; i < 40; ++i) {
        Thing* thing = new Thing;
        array.InsertAt(0, 1, CVeskObjectRef(thing));
    }
    array.Reserve(200);
    EXPECT_EQ(Thing::s_iAlive, 40);
    for (int i = 0; i < array.GetCount(); ++i) EXPECT_EQ(array[i].Get()->GetExternalRefCount(), 1);
    // Destroying the array destroys them as clearing does.
}
