#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "Libraries/SgSDK/core/SgStreamLinkMap.h"

namespace {

// The set never reads the objects, so made-up addresses show where each one is kept.
const SgObject* At(uintptr_t uiAddress) { return reinterpret_cast<const SgObject*>(uiAddress); }

constexpr uintptr_t kFirst = uintptr_t(0x7F00) << 32;
constexpr uintptr_t kGiB = uintptr_t(1) << 30;

// Each address is missing until it is added, found once added, and refused a second time.
template <size_t N>
void ExpectFoundOnceAdded(SgStreamHeldSet& kSet, const uintptr_t (&auiAddresses)[N]) {
    for (uintptr_t uiAddress : auiAddresses) {
        EXPECT_FALSE(kSet.Contains(At(uiAddress))) << std::hex << uiAddress;
        EXPECT_TRUE(kSet.Add(At(uiAddress))) << std::hex << uiAddress;
    }
    for (uintptr_t uiAddress : auiAddresses) {
        EXPECT_TRUE(kSet.Contains(At(uiAddress))) << std::hex << uiAddress;
        EXPECT_FALSE(kSet.Add(At(uiAddress))) << std::hex << uiAddress;
    }
}

// Near objects (in 4-byte slots), objects beyond 32 GiB either way and unaligned ones (in the far
// table): each is found once added, refused a second time, and never confused with a neighbour.
TEST(SgStreamHeldSet, KeepsNearFarAndUnalignedObjectsApart) {
    SgStreamHeldSet kSet;
    const uintptr_t auiAddresses[] = {
        kFirst,                   // sets the base
        kFirst + 16,              // the next step
        kFirst - 16,              // below the first
        kFirst + 31 * kGiB,       // near, far above
        kFirst - 31 * kGiB,       // near, far below
        kFirst + 33 * kGiB,       // beyond the window above
        kFirst - 33 * kGiB,       // beyond the window below
        kFirst + 8,               // unaligned
        uintptr_t(16),            // the lowest aligned address
    };
    ExpectFoundOnceAdded(kSet, auiAddresses);
    for (uintptr_t uiAddress : {kFirst + 32, kFirst + 4, kFirst + 33 * kGiB + 16, kFirst + 64 * kGiB}) {
        EXPECT_FALSE(kSet.Contains(At(uiAddress))) << std::hex << uiAddress;
    }
    EXPECT_FALSE(kSet.Add(nullptr));
    EXPECT_FALSE(kSet.Contains(nullptr));
}

// Many more objects than the room reserved: every one stays found as the table grows.
TEST(SgStreamHeldSet, GrowsPastItsReserveKeepingEveryObject) {
    constexpr unsigned int kCount = 20000;
    SgStreamHeldSet kSet;
    kSet.Reserve(100);
    for (unsigned int i = 0; i < kCount; ++i) ASSERT_TRUE(kSet.Add(At(kFirst + uintptr_t(i) * 48))) << i;
    for (unsigned int i = 0; i < kCount; ++i) {
        EXPECT_TRUE(kSet.Contains(At(kFirst + uintptr_t(i) * 48))) << i;
        EXPECT_FALSE(kSet.Contains(At(kFirst + uintptr_t(i) * 48 + 16))) << i;
    }
}

// A set made for a range of addresses keeps the objects inside it a bit each and every other one
// apart: each is found once added, refused a second time, and never confused with a neighbour;
// a range too wide for the objects expected gets the slots instead, with the same answers.
TEST(SgStreamHeldSet, ARangeReservedSetKeepsObjectsInsideAndOutsideIt) {
    const uintptr_t uiLow = kFirst + 16 * 1000;
    const uintptr_t uiHigh = uiLow + 16 * 5000;
    for (unsigned int uiExpected : {10000u, 10u}) {
        SCOPED_TRACE(uiExpected);
        SgStreamHeldSet kSet;
        kSet.Reserve(uiExpected, At(uiLow), At(uiHigh));
        const uintptr_t auiAddresses[] = {
            uiLow,              // the first step
            uiLow + 16,         // the next one
            uiLow + 16 * 63,    // the last of the first word
            uiLow + 16 * 64,    // the first of the next word
            uiHigh,             // the last step
            uiHigh + 16,        // just above
            uiLow - 16,         // just below
            uiLow + 8,          // unaligned, inside
            kFirst - 33 * kGiB, // far away
        };
        ExpectFoundOnceAdded(kSet, auiAddresses);
        for (uintptr_t uiAddress : {uiLow + 32, uiLow + 16 * 65, uiHigh - 16, uiHigh + 32, uiLow - 32, uiLow + 4}) {
            EXPECT_FALSE(kSet.Contains(At(uiAddress))) << std::hex << uiAddress;
        }
    }
}

}  // namespace
