/*
 * Tests a cache of memory buffers that keeps released buffers in a ring and hands them out again
 * first in, first out. GetBuffer takes from the ring and allocates only when the ring is empty;
 * ReleaseBuffer puts a buffer back, ignores null, and doubles the ring's capacity when it is full
 * (1, 2, 4 here). The order holds as the ring wraps around its end, and buffers are aligned to
 * kAlignment.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Libraries/SgSDK/core/SgMemCache.h"
#include "Libraries/SgSDK/core/SgPointer.h"

TEST(SgMemCache, TheRingDoublesAndHandsBuffersBackInTheOrderReleased) {
    SgPointer<SgMemCache> cache = new SgMemCache(1000);
    void* a = cache->GetBuffer();
    void* b = cache->GetBuffer();
    void* c = cache->GetBuffer();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % SgMemCache::kAlignment, 0u);
    EXPECT_EQ(cache->GetCapacity(), 1);

    const int capacities[] = {1, 2, 4};
    void* released[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        cache->ReleaseBuffer(released[i]);
        EXPECT_EQ(cache->GetCapacity(), capacities[i]);
        EXPECT_EQ(cache->GetCount(), i + 1);
    }
    // A null release is ignored: the count stays at 3.
    cache->ReleaseBuffer(nullptr);
    EXPECT_EQ(cache->GetCount(), 3);
    // First released, first handed out: a comes back before b and c.
    EXPECT_EQ(cache->GetBuffer(), a);

    // Around the end of the ring the order holds.
    cache->ReleaseBuffer(a);
    EXPECT_EQ(cache->GetBuffer(), b);
    cache->ReleaseBuffer(b);
    EXPECT_EQ(cache->GetCapacity(), 4);
    EXPECT_EQ(cache->GetBuffer(), c);
    EXPECT_EQ(cache->GetBuffer(), a);
    EXPECT_EQ(cache->GetBuffer(), b);
    EXPECT_EQ(cache->GetCount(), 0);

    // An empty ring allocates; the destructor frees what waits in the ring.
    void* e = cache->GetBuffer();
    EXPECT_TRUE(e != a && e != b && e != c);
    for (void* p : {a, b, c, e}) cache->ReleaseBuffer(p);
    EXPECT_EQ(cache->GetCount(), 4);
    EXPECT_EQ(cache->GetCapacity(), 4);
    // With the ring a, b, c, e, this takes a and puts it back behind e, so b is now at the front.
    cache->ReleaseBuffer(cache->GetBuffer());
    void* f = cache->GetBuffer();
    EXPECT_EQ(f, b);
    // Handed back so the cache's destructor frees it along with the rest.
    cache->ReleaseBuffer(f);
}
