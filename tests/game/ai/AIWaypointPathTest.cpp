// The look-ahead path over small waypoint graphs: budgets, branches against occupied waypoints,
// alternate routes, cut-offs and the waypoint filter.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/ai/CAIVehicleDriver.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "tests/game/ai/AIDriverFixtures.h"

namespace {

using Path = CVeskArray<CAIVehicleDriver::CPathEntry>;
// Short names for the route-mask bits the waypoints carry and for the straight-turn radius;
// kRacers is also the default flags of Add, so a waypoint added without flags passes
// PATH_REQUIRE_RACERS.
constexpr int32_t kRacers = CAIVehicleDriver::WT_ALLOW_RACERS;
constexpr int32_t kCutoff = CAIVehicleDriver::WT_ALLOW_RACER_CUTOFF;
constexpr int32_t kAlternate = CAIVehicleDriver::WT_RACER_ALTERNATE_ROUTE;
constexpr float kStraight = CVeskGameObjectWaypoint::STRAIGHT_TURN_RADIUS;

// Waypoints the test places and links; entries are named by the index of the waypoint they lead to.
class WaypointGraph {
public:
    // The new waypoint's m_iIndex equals its place in m_kWaypoints, so At(i) and the "#<waypoint>"
    // in Describe name the same waypoint; every waypoint gets road side 1 and no links until Chain
    // or the test sets them.
    CVeskGameObjectWaypoint* Add(const SgPoint3& kPosition, int32_t iFlags = kRacers) {
        auto pkWaypoint = std::make_unique<CVeskGameObjectWaypoint>();
        pkWaypoint->m_iIndex = static_cast<int32_t>(m_kWaypoints.size());
        pkWaypoint->m_iRouteMask = iFlags;
        pkWaypoint->m_iRoadSide = 1;
        pkWaypoint->m_kPosition = kPosition;
        m_kWaypoints.push_back(std::move(pkWaypoint));
        return m_kWaypoints.back().get();
    }
    // Each waypoint's next is the following one, with the radius.
    void Chain(int iFrom, int iTo, float fRadius = kStraight) {
        // Links the waypoints from iFrom to iTo inclusive, forward and back: Chain(0, 2, 100) sets
        // 0->1 and 1->2, each with radius 100, and makes 0 the previous of 1 and 1 the previous of
        // 2.
        for (int i = iFrom; i < iTo; ++i) {
            At(i)->m_pkNext = At(i + 1);
            At(i)->m_fTurnRadiusNext = fRadius;
            At(i + 1)->m_pkPrevious = At(i);
        }
    }
    // No bounds check: i must be an index already returned by Add.
    CVeskGameObjectWaypoint* At(int i) const { return m_kWaypoints[static_cast<size_t>(i)].get(); }

    // "<kind>#<waypoint> r<radius>" for each entry.
    std::string Describe(const Path& kPath) const {
        std::string k;
        for (int i = 0; i < kPath.GetCount(); ++i) {
            // A path entry carries a position, not a waypoint, so the waypoint is found by
            // matching positions; -1 is printed when none matches, and if two waypoints shared a
            // position the later one would win, which is why every graph here places waypoints
            // apart.
            int iIndex = -1;
            for (const auto& pkWaypoint : m_kWaypoints)
                if (pkWaypoint->m_kPosition == kPath[i].m_kPosition) iIndex = pkWaypoint->m_iIndex;
            if (!k.empty()) k += " ";
            // The radius is rounded to the nearest whole number, so 105.6 prints as r106; m_iKind
            // prints as its raw number.
            k += std::to_string(kPath[i].m_iKind) + "#" + std::to_string(iIndex) + " r" +
                 std::to_string(static_cast<int>(std::lround(kPath[i].m_fRadius)));
        }
        return k;
    }

private:
    // The waypoints are held through unique_ptr, so the pointers that Add and At hand out, and
    // that the links store, stay valid when the vector grows.
    std::vector<std::unique_ptr<CVeskGameObjectWaypoint>> m_kWaypoints;
};

// Each call starts from an empty path, so no earlier build limits it; the start waypoint itself
// never appears, as the first entry leads to the waypoint after it.
std::string Build(const WaypointGraph& kGraph, int iStart, int iBudget, int iFlags, bool bAvoid,
                  const CVeskGameObject* pkVehicle = nullptr) {
    Path kPath;
    CAIVehicleDriver::BuildWaypointPath(kGraph.At(iStart), kPath, iBudget, iFlags, bAvoid, pkVehicle);
    return kGraph.Describe(kPath);
}

}  // namespace

// With a budget of 3 the path holds two entries and with 1 it holds one, so each entry uses two
// steps and an odd last step still yields an entry.
TEST(CAIWaypointPath, AStraightChainGivesOneEntryForEveryTwoStepsOfTheBudget) {
    WaypointGraph kGraph;
    for (int i = 0; i < 12; ++i) kGraph.Add(SgPoint3(0, 10.0f * static_cast<float>(i), 0));
    kGraph.Chain(0, 11, 500.0f);
    struct Case {
        int iBudget;
        const char* pcPath;
    };
    // A budget of 20 gives ten entries, ending at waypoint 10; a budget of 40 would allow twenty
    // but stops at 11, the last waypoint Chain(0, 11) links.
    for (const Case& kCase : {Case{3, "1#1 r500 1#2 r500"}, Case{1, "1#1 r500"}, Case{0, ""},
                              Case{20, "1#1 r500 1#2 r500 1#3 r500 1#4 r500 1#5 r500 1#6 r500 1#7 r500 1#8 r500 "
                                       "1#9 r500 1#10 r500"},
                              // The chain ends first.
                              Case{40, "1#1 r500 1#2 r500 1#3 r500 1#4 r500 1#5 r500 1#6 r500 1#7 r500 1#8 r500 "
                                       "1#9 r500 1#10 r500 1#11 r500"}}) {
        SCOPED_TRACE(kCase.iBudget);
        EXPECT_EQ(Build(kGraph, 0, kCase.iBudget, CAIVehicleDriver::PATH_REQUIRE_RACERS, true), kCase.pcPath);
    }
    // A path that already holds the budget's worth of entries stays as it is.
    Path kPath;
    // The first build, with budget 3, leaves two entries; the second, from waypoint 5 with budget
    // 2, would add one, and since the path already holds that many it adds nothing, so no entry
    // for waypoint 6 appears.
    CAIVehicleDriver::BuildWaypointPath(kGraph.At(0), kPath, 3, 0, true, nullptr);
    CAIVehicleDriver::BuildWaypointPath(kGraph.At(5), kPath, 2, 0, true, nullptr);
    EXPECT_EQ(kGraph.Describe(kPath), "1#1 r500 1#2 r500");
}

TEST(CAIWaypointPath, ABranchReplacesNextWhenNextIsOccupiedAndTheBranchIsFreeOrClearlyWider) {
    // SELF stands for the car passed to the builder as pkVehicle; OTHER is a second car linked
    // onto the waypoint.
    enum Occupant { NOBODY, OTHER, SELF };
    struct Case {
        const char* pcWhat;
        bool bAvoid;
        Occupant eNext;
        float fBranch1;  // 0: none
        Occupant eBranch1;
        float fBranch2;  // 0: none
        Occupant eBranch2;
        const char* pcPath;
    };
    // Entry kinds: 1 follows next, 2 branch 1 and 3 branch 2. The 0.95 factor: 100 / 0.95 is about
    // 105.26, so with next and branch both occupied a branch of radius 105 loses and one of 106 is
    // taken.
    const Case akCases[] = {
        {"a free next is kept, however wide the branch", true, NOBODY, 200, NOBODY, 0, NOBODY, "1#2 r100"},
        {"without avoidance an occupied next is kept", false, OTHER, 200, NOBODY, 0, NOBODY, "1#2 r100"},
        {"occupied next, wider free branch", true, OTHER, 200, NOBODY, 0, NOBODY, "2#3 r200"},
        {"occupied next, a free branch no wider", true, OTHER, 50, NOBODY, 0, NOBODY, "2#3 r50"},
        {"occupied next and branch, the branch not wider than next / 0.95", true, OTHER, 105, OTHER, 0, NOBODY,
         "1#2 r100"},
        {"occupied next and branch, the branch wider than next / 0.95", true, OTHER, 106, OTHER, 0, NOBODY, "2#3 r106"},
        {"next held by the car itself is free for it but not empty", true, SELF, 50, NOBODY, 0, NOBODY, "1#2 r100"},
        {"next held by the car itself, a wider branch", true, SELF, 200, NOBODY, 0, NOBODY, "2#3 r200"},
        {"branch 2 when branch 1 is occupied too", true, OTHER, 50, OTHER, 50, NOBODY, "3#4 r50"},
        {"branch 2 is not looked at once a free branch 1 is chosen", true, OTHER, 50, NOBODY, 400, NOBODY, "2#3 r50"},
        {"branch 2 wider than an occupied branch 1", true, OTHER, 200, OTHER, 300, OTHER, "3#4 r300"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        FakeCar kSelf;
        FakeCar kOther;
        WaypointGraph kGraph;
        // Waypoint 0 lies behind the start, 1 is the start, 2 is next, and 3 and 4 are the targets
        // of branch 1 and branch 2.
        kGraph.Add(SgPoint3(0, -10, 0));
        kGraph.Add(SgPoint3(0, 0, 0));
        kGraph.Add(SgPoint3(0, 10, 0));
        kGraph.Add(SgPoint3(-5, 10, 0));
        kGraph.Add(SgPoint3(5, 10, 0));
        kGraph.Chain(0, 2, 100.0f);
        CVeskGameObjectWaypoint* pkAt = kGraph.At(1);
        if (kCase.fBranch1 > 0) {
            pkAt->m_pkBranch1 = kGraph.At(3);
            pkAt->m_fTurnRadiusBranch1 = kCase.fBranch1;
        }
        if (kCase.fBranch2 > 0) {
            pkAt->m_pkBranch2 = kGraph.At(4);
            pkAt->m_fTurnRadiusBranch2 = kCase.fBranch2;
        }
        // Each case's occupant is put onto waypoint 2, 3 or 4 by linking that car to it; NOBODY
        // leaves the waypoint without a link.
        const std::pair<int, Occupant> akOccupants[] = {{2, kCase.eNext}, {3, kCase.eBranch1}, {4, kCase.eBranch2}};
        for (const auto& [iWaypoint, eOccupant] : akOccupants) {
            if (eOccupant == OTHER) kGraph.At(iWaypoint)->AddLink(&kOther);
            if (eOccupant == SELF) kGraph.At(iWaypoint)->AddLink(&kSelf);
        }
        // A budget of 2 yields a single entry, so only the choice made at waypoint 1 shows.
        EXPECT_EQ(Build(kGraph, 1, 2, CAIVehicleDriver::PATH_REQUIRE_RACERS, kCase.bAvoid, &kSelf), kCase.pcPath);
    }
}

TEST(CAIWaypointPath, BranchesThatFailTheFilterAreNeverTaken) {
    WaypointGraph kGraph;
    kGraph.Add(SgPoint3(0, 0, 0));
    // Waypoint 1, the next, carries no flags, waypoint 2 (branch 1) carries only traffic and
    // waypoint 3 (branch 2) carries both, so each filter admits a different target.
    kGraph.Add(SgPoint3(0, 10, 0), 0);
    kGraph.Add(SgPoint3(-5, 10, 0), CAIVehicleDriver::WT_ALLOW_TRAFFIC);
    kGraph.Add(SgPoint3(5, 10, 0), kRacers | CAIVehicleDriver::WT_ALLOW_TRAFFIC);
    kGraph.Chain(0, 1, 100.0f);
    kGraph.At(0)->m_pkBranch1 = kGraph.At(2);
    kGraph.At(0)->m_fTurnRadiusBranch1 = 50.0f;
    kGraph.At(0)->m_pkBranch2 = kGraph.At(3);
    kGraph.At(0)->m_fTurnRadiusBranch2 = 60.0f;
    struct Case {
        int iFlags;
        const char* pcPath;
    };
    // With both bits asked for, branch 1, which has traffic but not racers, is skipped for branch
    // 2, so a target must carry every requested bit; with no bits asked for, the flagless next is
    // kept.
    for (const Case& kCase : {Case{0, "1#1 r100"}, Case{CAIVehicleDriver::PATH_REQUIRE_RACERS, "3#3 r60"},
                              Case{CAIVehicleDriver::PATH_REQUIRE_TRAFFIC, "2#2 r50"},
                              Case{CAIVehicleDriver::PATH_REQUIRE_RACERS | CAIVehicleDriver::PATH_REQUIRE_TRAFFIC,
                                   "3#3 r60"}}) {
        SCOPED_TRACE(kCase.iFlags);
        EXPECT_EQ(Build(kGraph, 0, 2, kCase.iFlags, true), kCase.pcPath);
    }
}

TEST(CAIWaypointPath, AlternateRoutesTakeTheMarkedBranchTwoBeforeOneAndNoCutoff) {
    struct Case {
        const char* pcWhat;
        int iFlags;
        int32_t iBranch1Flags;
        int32_t iBranch2Flags;
        const char* pcPath;
    };
    // Alternate routes are asked for through the path flags; a branch counts as alternate only if
    // its waypoint carries kAlternate and still passes the racers filter.
    const int iRoutes = CAIVehicleDriver::PATH_REQUIRE_RACERS | CAIVehicleDriver::PATH_ALTERNATE_ROUTES;
    // Kind 5 marks an alternate-route entry. Branch 2 wins when both are marked, branch 1 is taken
    // when branch 2 fails the filter, and the last case shows an alternate route chosen before any
    // cut-off is tried.
    const Case akCases[] = {
        {"branch 1 marked", iRoutes, kRacers | kAlternate, kRacers, "5#3 r50"},
        {"both marked: branch 2", iRoutes, kRacers | kAlternate, kRacers | kAlternate, "5#4 r60"},
        {"branch 2 marked but failing the filter", iRoutes, kRacers | kAlternate, kAlternate, "5#3 r50"},
        {"alternate routes not asked for", CAIVehicleDriver::PATH_REQUIRE_RACERS, kRacers | kAlternate,
         kRacers | kAlternate, "1#2 r100"},
        {"no cut-off on an alternate route", iRoutes | CAIVehicleDriver::PATH_CUTOFFS, kRacers | kAlternate, kRacers,
         "5#3 r50"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        WaypointGraph kGraph;
        // A cut-off would be open along 0..2 and on to 5.
        kGraph.Add(SgPoint3(0, -10, 0), kRacers | kCutoff);
        kGraph.Add(SgPoint3(0, 0, 0), kRacers | kCutoff);
        kGraph.Add(SgPoint3(0, 10, 0), kRacers | kCutoff);
        kGraph.Add(SgPoint3(-5, 10, 0), kCase.iBranch1Flags);
        kGraph.Add(SgPoint3(5, 10, 0), kCase.iBranch2Flags);
        kGraph.Add(SgPoint3(0, 20, 0), kRacers | kCutoff);
        kGraph.Chain(0, 2, 100.0f);
        // Waypoint 2 jumps straight to 5, so a cut-off over the flagged 0, 1, 2 and 5 would be
        // possible if the alternate route did not come first.
        kGraph.At(2)->m_pkNext = kGraph.At(5);
        kGraph.At(1)->m_pkBranch1 = kGraph.At(3);
        kGraph.At(1)->m_fTurnRadiusBranch1 = 50.0f;
        kGraph.At(1)->m_pkBranch2 = kGraph.At(4);
        kGraph.At(1)->m_fTurnRadiusBranch2 = 60.0f;
        EXPECT_EQ(Build(kGraph, 1, 2, kCase.iFlags, true), kCase.pcPath);
    }
}

namespace {

// Twelve waypoints on a bent line, each linked to the next (radius 300); the flags of the
// waypoints the case lists carry the cut-off flag.
struct CutoffGraph {
    // Waypoint i lies at x = 20i, y = 0.01 x squared, a bend, so any three waypoints are not in
    // line and their circle has a finite radius: waypoint 5 sits at (100, 100).
    explicit CutoffGraph(const std::vector<int>& kFlagged, bool bRing = false) {
        for (int i = 0; i < 12; ++i) {
            const float fX = static_cast<float>(i) * 20.0f;
            kGraph.Add(SgPoint3(fX, 0.01f * fX * fX, 0), kRacers);
        }
        kGraph.Chain(0, 11, 300.0f);
        if (bRing) {
            kGraph.At(11)->m_pkNext = kGraph.At(0);
            kGraph.At(0)->m_pkPrevious = kGraph.At(11);
        }
        // The cut-off flag is added to kRacers, so flagged waypoints still pass
        // PATH_REQUIRE_RACERS.
        for (int i : kFlagged) kGraph.At(i)->m_iRouteMask |= kCutoff;
    }
    // 0.7 x the radius of the circle through the three waypoints.
    float Radius(int iBehind, int iMiddle, int iLast) const {
        // The expected cut-off radius: 0.7 times CVeskGameObjectWaypoint::TurnRadius through the
        // waypoint behind the car, the middle of the flagged run and its last waypoint.
        return 0.7f * CVeskGameObjectWaypoint::TurnRadius(*kGraph.At(iBehind), *kGraph.At(iMiddle), *kGraph.At(iLast));
    }
    std::string Entry(int iBehind, int iMiddle, int iLast) const {
        // A cut-off entry has kind 4 and is named by the last waypoint of the run, not by the
        // middle one.
        return "4#" + std::to_string(iLast) + " r" + std::to_string(static_cast<int>(std::lround(Radius(iBehind, iMiddle, iLast))));
    }
    WaypointGraph kGraph;
};

constexpr int kCutoffFlags = CAIVehicleDriver::PATH_REQUIRE_RACERS | CAIVehicleDriver::PATH_CUTOFFS;

}  // namespace

TEST(CAIWaypointPath, ACutoffRunsThroughTheFlaggedWaypointsAndEndsThePathUnlessMoreLieBehind) {
    // The car is at 4; its previous waypoint is 3.
    struct Case {
        const char* pcWhat;
        std::vector<int> kFlagged;
        std::string kPath;
    };
    const CutoffGraph kShape({});
    // From 4 with budget 8, the flagged run 5, 6 gives the entry 4#6 measured through 3, 5, 6;
    // three plain entries follow only when enough flagged waypoints lie behind 4. The longer run
    // to 8 leaves room for two more entries, not three.
    const Case akCases[] = {
        {"two ahead, three behind: continues", {1, 2, 3, 4, 5, 6}, kShape.Entry(3, 5, 6) + " 1#7 r300 1#8 r300 1#9 r300"},
        {"two ahead, two behind: half, continues", {2, 3, 4, 5, 6}, kShape.Entry(3, 5, 6) + " 1#7 r300 1#8 r300 1#9 r300"},
        {"two ahead, one behind: ends", {3, 4, 5, 6}, kShape.Entry(3, 5, 6)},
        {"none behind: ends", {4, 5, 6}, kShape.Entry(3, 5, 6)},
        {"five ahead: the middle at 6, three behind ends it", {1, 2, 3, 4, 5, 6, 7, 8, 9}, kShape.Entry(3, 6, 9)},
        {"four ahead, four behind: continues", {0, 1, 2, 3, 4, 5, 6, 7, 8},
         kShape.Entry(3, 6, 8) + " 1#9 r300 1#10 r300"},
        {"only one flagged ahead: no cut-off", {1, 2, 3, 4, 5}, "1#5 r300 1#6 r300 1#7 r300 1#8 r300"},
        {"the car's waypoint unflagged: no cut-off", {1, 2, 3, 5, 6}, "1#5 r300 1#6 r300 1#7 r300 1#8 r300"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        const CutoffGraph kCutoffs(kCase.kFlagged);
        EXPECT_EQ(Build(kCutoffs.kGraph, 4, 8, kCutoffFlags, true), kCase.kPath);
    }
    // Without the path flag the same waypoints are followed one by one.
    const CutoffGraph kCutoffs({1, 2, 3, 4, 5, 6});
    // The same graph and budget without PATH_CUTOFFS gives four plain entries, as in the unflagged
    // cases above.
    EXPECT_EQ(Build(kCutoffs.kGraph, 4, 8, CAIVehicleDriver::PATH_REQUIRE_RACERS, true),
              "1#5 r300 1#6 r300 1#7 r300 1#8 r300");
}

TEST(CAIWaypointPath, ACutoffIsOnlyTheFirstEntryAndNeedsAPreviousWaypoint) {
    // From 3, unflagged, the run 4..7 lies ahead of the second entry: followed one by one.
    const CutoffGraph kSecond({4, 5, 6, 7});
    // Waypoint 3 is unflagged, so no cut-off is made there, and the run 4..7 is followed one entry
    // at a time.
    EXPECT_EQ(Build(kSecond.kGraph, 3, 8, kCutoffFlags, true), "1#4 r300 1#5 r300 1#6 r300 1#7 r300");
    const CutoffGraph kFirst({0, 1, 2, 3});
    // Waypoint 0 is flagged but has no previous waypoint outside a ring, so no cut-off is made;
    // budget 2 gives only 1#1.
    EXPECT_EQ(Build(kFirst.kGraph, 0, 2, kCutoffFlags, true), "1#1 r300");
}

TEST(CAIWaypointPath, TheWaypointAfterNextFailingTheFilterRefusesTheCutoffAndEndsThePathThere) {
    CutoffGraph kCutoffs({1, 2, 3, 4, 5, 6, 7});
    // Waypoint 6 loses kRacers, so under PATH_REQUIRE_RACERS it fails the filter: the cut-off
    // through it is refused and the path stops after 1#5.
    kCutoffs.kGraph.At(6)->m_iRouteMask &= ~kRacers;
    EXPECT_EQ(Build(kCutoffs.kGraph, 4, 8, kCutoffFlags, true), "1#5 r300");
    // A gap without the filter: the path ends where next is missing.
    kCutoffs.kGraph.At(8)->m_pkNext = nullptr;
    EXPECT_EQ(Build(kCutoffs.kGraph, 7, 20, 0, true), "1#8 r300");
}

TEST(CAIWaypointPath, ARingFlaggedAllRoundEndsItsCutoffBeforeTheStart) {
    const CutoffGraph kRing({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, true);
    // Round to the waypoint before the start, eleven steps; eleven flagged behind keep it going.
    const std::string kPath = Build(kRing.kGraph, 4, 30, kCutoffFlags, true);
    EXPECT_EQ(kPath.substr(0, 3), "4#3");
    EXPECT_NE(kPath.find("1#4 r300"), std::string::npos) << kPath;
}
