/*
 * Tests the reference counting of CVeskRC objects held through CVeskRCPtr. A new object starts at
 * count 0, each holder adds one, and dropping the last holder deletes it; the destructor then
 * reads -1. Probe records in static fields how often it was destroyed and what its count read
 * while dying. SetUp zeroes those fields before each test because they outlive every instance.
 */
#include <gtest/gtest.h>

#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCCopyAble.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

namespace {

// Counts its destructions and records what its count read while dying; optionally takes and drops
// a temporary reference to itself there, as members and callees of real destructors do.
class Probe : public CVeskRC {
public:
    // When touchSelfWhenDying is set, the destructor wraps itself in a CVeskRCPtr. This mimics
    // members and callees that take a reference during destruction.
    explicit Probe(bool touchSelfWhenDying = false) : m_bTouchSelf(touchSelfWhenDying) {}
    ~Probe() override {
        ++s_iDestroyed;
        // Recorded before the temporary is taken, so it shows the count the final release left
        // behind.
        s_iCountWhenDying = GetRefCount();
        if (m_bTouchSelf) {
            // Taking the temporary moves the count from -1 to 0. Dropping it at the end of this
            // block moves it back to -1.
            CVeskRCPtr<Probe> self(this);
            s_iCountWithTemporary = GetRefCount();
        }
    }
    static inline int s_iDestroyed = 0;
    static inline int s_iCountWhenDying = 0;
    static inline int s_iCountWithTemporary = 0;

private:
    bool m_bTouchSelf;
};

class CVeskRCTest : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::s_iDestroyed = 0;
        Probe::s_iCountWhenDying = 0;
        Probe::s_iCountWithTemporary = 0;
    }
};

}  // namespace

TEST_F(CVeskRCTest, FirstHolderTakesAFreshObjectAndTheLastOneDeletesIt) {
    Probe* probe = new Probe;
    ASSERT_NE(probe, nullptr);
    // No holder yet, so the count is 0 rather than 1.
    EXPECT_EQ(probe->GetRefCount(), 0);
    {
        CVeskRCPtr<Probe> a(probe);
        EXPECT_EQ(probe->GetRefCount(), 1);
        {
            CVeskRCPtr<Probe> b(a);
            CVeskRCPtr<Probe> c;
            // Copy assignment adds a reference just as copy construction does, so a, b and c make
            // three holders.
            c = b;
            EXPECT_EQ(probe->GetRefCount(), 3);
        }
        EXPECT_EQ(probe->GetRefCount(), 1);
        EXPECT_EQ(Probe::s_iDestroyed, 0);
    }
    EXPECT_EQ(Probe::s_iDestroyed, 1);
    // The last release takes the count from 1 to -1 before deleting, which is what the destructor
    // sees.
    EXPECT_EQ(Probe::s_iCountWhenDying, -1);
}

TEST_F(CVeskRCTest, TemporaryReferenceTakenInsideTheDestructorDoesNotDeleteAgain) {
    {
        CVeskRCPtr<Probe> p(new Probe(true));
    }
    // -1 -> 0 -> -1: the temporary never meets the test for 1, so no second deletion (the sanitizer
    // build would report the double free).
    EXPECT_EQ(Probe::s_iDestroyed, 1);
    EXPECT_EQ(Probe::s_iCountWhenDying, -1);
    EXPECT_EQ(Probe::s_iCountWithTemporary, 0);
}

TEST_F(CVeskRCTest, ReleasingAnUnheldObjectOnlyDecrements) {
    Probe* probe = new Probe;
    // A Release with no holder only lowers the count from 0 to -1. Nothing is deleted, so the test
    // has to free the object itself.
    probe->Release();
    EXPECT_EQ(probe->GetRefCount(), -1);
    EXPECT_EQ(Probe::s_iDestroyed, 0);
    // DeleteThis deletes regardless of the negative count, and the next line shows it also accepts
    // nullptr.
    CVeskRC::DeleteThis(probe);
    EXPECT_EQ(Probe::s_iDestroyed, 1);
    CVeskRC::DeleteThis(nullptr);
}

TEST_F(CVeskRCTest, AssigningTheHeldObjectKeepsItAlive) {
    CVeskRCPtr<Probe> p(new Probe);
    Probe* raw = p.Get();
    // Each of these four forms assigns the object the pointer already holds. The count must still
    // read 1 and the object must survive all of them.
    p = raw;
    p = p;
    p.Set(raw);
    p.CopyFrom(p);
    EXPECT_EQ(Probe::s_iDestroyed, 0);
    EXPECT_EQ(raw->GetRefCount(), 1);
    EXPECT_TRUE(p == raw);
}

TEST_F(CVeskRCTest, AssignmentMovesTheReferenceAndReleaseEmptiesThePointer) {
    CVeskRCPtr<Probe> p(new Probe);
    CVeskRCPtr<Probe> keep(new Probe);
    // p was the only holder of its first Probe, so reassigning it destroys that Probe. keep's
    // Probe gains a second holder.
    p = keep;
    EXPECT_EQ(Probe::s_iDestroyed, 1);
    EXPECT_EQ(keep->GetRefCount(), 2);
    p = nullptr;
    EXPECT_TRUE(p.IsNull());
    EXPECT_EQ(keep->GetRefCount(), 1);
    keep.Release();
    EXPECT_TRUE(keep.IsNull());
    // Release already emptied keep, so ReleaseIfSet meets an empty pointer. By now both Probes
    // have been destroyed.
    keep.ReleaseIfSet();
    EXPECT_EQ(Probe::s_iDestroyed, 2);
}

TEST_F(CVeskRCTest, HeapHeldPointerReleasesItsObjectWhenDeleted) {
    CVeskRCPtr<Probe>* holder = new CVeskRCPtr<Probe>(new Probe);
    ASSERT_NE(holder, nullptr);
    // Deleting the heap-held pointer drops its single reference, which destroys the Probe.
    CVeskRCPtr<Probe>::DeleteHolder(holder);
    EXPECT_EQ(Probe::s_iDestroyed, 1);
}

TEST_F(CVeskRCTest, CopyOfACopyableObjectStartsUnheld) {
    struct Copyable : CVeskRCCopyAble {
        int value = 7;
    };
    CVeskRCPtr<Copyable> original(new Copyable);
    // Copy-constructing from a held object starts the copy at count 0. The copy carries the data
    // but not the original's holders, and the original keeps its own count of 1.
    Copyable* copy = new Copyable(*original);
    EXPECT_EQ(copy->GetRefCount(), 0);
    EXPECT_EQ(copy->value, 7);
    CVeskRCPtr<Copyable> held(copy);
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(original->GetRefCount(), 1);
}
