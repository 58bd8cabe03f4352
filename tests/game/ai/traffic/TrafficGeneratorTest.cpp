// The traffic generator on synthetic rings: reading the track's settings and types, the spawn
// search, the removal rules and the spawn timer. Player 1 and the chunks come from the test.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/ai/traffic/CAICheapTrafficVehicle.h"
#include "game/ai/traffic/CAICheapTrafficVehicleType.h"
#include "game/ai/traffic/CAITrafficGenerator.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskRaceChunk.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/controls/CVehicleDriver.h"
#include "game/world/CRaceGameLevel.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace TrafficGeneratorTestFile {

namespace {

constexpr float kTwoPi = 6.28318531f;

// Seeds the shared generator so that its coming draws pass the test; the seed found is the first
// from 1 on.
uint32_t SeedSharedFor(const std::function<bool(CVeskRandom&)>& kWanted) {
    for (uint32_t uiSeed = 1; uiSeed < 100000; ++uiSeed) {
        CVeskRandom kTry(uiSeed);
        if (kWanted(kTry)) {
            CVeskRandom::Shared().Seed(uiSeed);
            return uiSeed;
        }
    }
    ADD_FAILURE() << "no seed gives the draws";
    return 1;
}

// Player 1 and the chunks are the test's.
class TestGenerator : public CAITrafficGenerator {
public:
    bool GetPlayer(const CVeskGameFrameInfo&, CTrafficPlayer* pkPlayer) const override {
        if (!m_bHasPlayer) return false;
        *pkPlayer = m_kPlayer;
        return true;
    }
    int GetChunkCount(const CVeskGameFrameInfo&) const override { return static_cast<int>(m_kChunks.size()); }
    const CVeskRaceChunk* GetChunk(const CVeskGameFrameInfo&, int iIndex) const override {
        return m_kChunks[static_cast<size_t>(iIndex)].get();
    }

    // A pool car placed by hand, as a spawn would.
    void Activate(CAICheapTrafficVehicle* pkCar, const CVeskGameObjectWaypoint* pkAt) {
        int iIndex = 0;
        while (iIndex < m_kPool.GetCount() && m_kPool[iIndex].Get() != pkCar) ++iIndex;
        ASSERT_LT(iIndex, m_kPool.GetCount());
        pkCar->m_iRouteKey = pkAt->m_iRoadSide;
        pkCar->Place(pkAt->m_kPosition, pkAt->m_pkNext->m_kPosition);
        m_kActive.Add(m_kPool[iIndex]);
        m_kPool.RemoveAt(iIndex);
    }

    bool m_bHasPlayer = true;
    CTrafficPlayer m_kPlayer;
    std::vector<std::unique_ptr<CVeskRaceChunk>> m_kChunks;
};

// A ring of chunks on a circle, two waypoints a chunk on road side 1, open to traffic, driven
// with increasing chunk numbers.
class TrafficRingTest : public GameIniDiskTest {
protected:
    void SetUp() override {
        GameIniDiskTest::SetUp();
        m_spLevel->SetRaceState(CVehicleDriver::RACE_STATE_RACING);
        m_pkType = new CAICheapTrafficVehicleType;
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType));
        m_kInfo.m_pkLevel = m_spLevel.Get();
        m_kInfo.m_fFrameStep = 0.02f;
    }
    void TearDown() override {
        m_upGenerator.reset();
        m_spLevel = nullptr;
        GameIniDiskTest::TearDown();
    }

    void Ring(int iChunks, float fRadius) {
        m_fRadius = fRadius;
        m_iChunks = iChunks;
        CVeskWaypointSystem* pkSystem = m_spLevel->GetWaypointSystem();
        for (int c = 0; c < iChunks; ++c) {
            auto upChunk = std::make_unique<CVeskRaceChunk>(c, At(static_cast<float>(c)), nullptr);
            for (int k = 0; k < 2; ++k) {
                auto* pkWaypoint = new CVeskGameObjectWaypoint;
                pkWaypoint->m_iIndex = pkSystem->GetWaypointCount();
                pkWaypoint->m_iChunk = c;
                pkWaypoint->m_iRoadSide = 1;
                pkWaypoint->m_iRouteMask = CAITrafficGenerator::WT_ALLOW_TRAFFIC;
                pkWaypoint->m_kPosition = At(static_cast<float>(c) + 0.25f + 0.5f * static_cast<float>(k));
                pkSystem->AddWaypoint(pkWaypoint);
                upChunk->m_kWaypoints.Add(pkWaypoint);
            }
            m_upGenerator->m_kChunks.push_back(std::move(upChunk));
        }
        const int n = pkSystem->GetWaypointCount();
        for (int i = 0; i < n; ++i) {
            pkSystem->GetWaypoint(i)->m_pkNext = pkSystem->GetWaypoint((i + 1) % n);
            pkSystem->GetWaypoint(i)->m_pkPrevious = pkSystem->GetWaypoint((i + n - 1) % n);
        }
    }
    SgPoint3 At(float fChunk) const {
        const float fAngle = kTwoPi * fChunk / static_cast<float>(m_iChunks);
        return SgPoint3(m_fRadius * std::cos(fAngle), m_fRadius * std::sin(fAngle), 0.0f);
    }
    // The first waypoint of the chunk.
    CVeskGameObjectWaypoint* First(int iChunk) const { return m_upGenerator->m_kChunks[static_cast<size_t>(iChunk)]->m_kWaypoints[0]; }
    // Player 1 on the chunk's first waypoint, driving along the ring.
    void PlayerAt(int iChunk) {
        CTrafficPlayer& kPlayer = m_upGenerator->m_kPlayer;
        kPlayer.m_pkWaypoint = First(iChunk);
        kPlayer.m_kPosition = First(iChunk)->m_kPosition;
        kPlayer.m_kVelocity = (First(iChunk)->m_pkNext->m_kPosition - kPlayer.m_kPosition) * 0.1f;
    }
    CAICheapTrafficVehicle* PoolCar(const char* pcName) {
        auto* pkCar = new CAICheapTrafficVehicle(VeskString(pcName), m_pkType);
        m_spLevel->AddObject(pkCar);
        m_upGenerator->AddToPool(pkCar);
        return pkCar;
    }
    // An active car standing at the chunk's first waypoint, its waypoint found.
    CAICheapTrafficVehicle* ActiveCarAt(int iChunk, const char* pcName) {
        CAICheapTrafficVehicle* pkCar = PoolCar(pcName);
        m_upGenerator->Activate(pkCar, First(iChunk));
        pkCar->UpdateWaypoints(m_spLevel.Get());
        return pkCar;
    }
    CVeskIniFile* Ini(const std::string& kText) {
        m_spIni = new CVeskIniFakeFile(VeskString("data/tracks/test.ini"), VeskString(kText.c_str()));
        return m_spIni.Get();
    }

    CVeskRCPtr<CRaceGameLevel> m_spLevel = new CRaceGameLevel(nullptr);
    CAICheapTrafficVehicleType* m_pkType = nullptr;
    std::unique_ptr<TestGenerator> m_upGenerator = std::make_unique<TestGenerator>();
    CVeskRCPtr<CVeskIniFile> m_spIni;
    CVeskGameFrameInfo m_kInfo;
    float m_fRadius = 0.0f;
    int m_iChunks = 1;
};

}  // namespace

TEST_F(TrafficRingTest, SettingsAndTypesAreReadPaddedAndCapped) {
    struct Case {
        const char* pcName;
        std::string kText;
        bool bReduced;
        int iMaxDensity;
        std::vector<std::pair<std::string, int>> kTypes;
    };
    const Case kCases[] = {
        // Padded round-robin from the first type in name order.
        {"padded", "[Traffic]\nEnabled=1\nMaxDensity=4\n[TrafficTypes]\nCount=2\n0=Van,1,10,20,Horn\n1=Bus,0,5,9,Horn\n",
         false, 4, {{"Bus", 2}, {"Van", 2}}},
        {"capped", "[Traffic]\nEnabled=1\nMaxDensity=10\n[TrafficTypes]\nCount=1\n0=Van,1,10,20,Horn\n", false, 4, {{"Van", 4}}},
        // Names in order whatever their letter case; the same name twice stays twice, in file order.
        {"sorted", "[Traffic]\nEnabled=1\nMaxDensity=1\n[TrafficTypes]\nCount=4\n0=van,1,1,2,a\n1=Bus,1,1,2,b\n2=car,1,1,2,c\n3=Van,1,1,2,d\n",
         false, 1, {{"Bus", 1}, {"car", 1}, {"van", 1}, {"Van", 1}}},
        {"disabled", "[Traffic]\nEnabled=0\n[TrafficTypes]\nCount=1\n0=Van,1,10,20,Horn\n", false, 4, {}},
        // Reduced mode halves the density (3 of 6), then drops one of the two types.
        {"reduced", "[Traffic]\nEnabled=1\nMaxDensity=6\n[TrafficTypes]\nCount=2\n0=Van,1,10,20,Horn\n1=Bus,1,5,9,Horn\n",
         true, 3, {{"?", 3}}},
    };
    for (const Case& kCase : kCases) {
        CAITrafficGeneratorBase* pkBase = nullptr;
        std::unique_ptr<CAITrafficGenerator> upPlain;
        // Reduced mode belongs to other generators: a base of our own stands for them.
        class Reduced : public CAITrafficGeneratorBase {
        public:
            Reduced() : CAITrafficGeneratorBase(true) {}
            void CreatePool(const CVeskGameFrameInfo&) override {}
            bool Spawn(int, const CVeskGameFrameInfo&) override { return false; }
            float GetActiveFraction() const override { return 0.0f; }
        };
        std::unique_ptr<Reduced> upReduced;
        if (kCase.bReduced) {
            upReduced = std::make_unique<Reduced>();
            pkBase = upReduced.get();
        } else {
            upPlain = std::make_unique<CAITrafficGenerator>();
            pkBase = upPlain.get();
        }
        CVeskRandom::Shared().Seed(7);
        CVeskRandom kDraws(7);
        pkBase->ReadSettings(Ini(kCase.kText));
        EXPECT_EQ(pkBase->GetSettings().m_iMaxDensity, kCase.iMaxDensity) << kCase.pcName;
        const std::vector<CAITrafficType>& kTypes = pkBase->GetTypes();
        ASSERT_EQ(kTypes.size(), kCase.kTypes.size()) << kCase.pcName;
        for (size_t i = 0; i < kTypes.size(); ++i) {
            if (kCase.kTypes[i].first != "?") {
                EXPECT_STREQ(kTypes[i].m_kName.GetText(), kCase.kTypes[i].first.c_str()) << kCase.pcName;
            }
            EXPECT_EQ(kTypes[i].m_iCount, kCase.kTypes[i].second) << kCase.pcName;
        }
        if (kCase.bReduced) {
            // The type left is the one the draw did not pick, of the two in name order.
            const char* pcKept = kDraws.Next() % 2 == 0 ? "Van" : "Bus";
            EXPECT_STREQ(kTypes[0].m_kName.GetText(), pcKept);
        }
        // Every key is in the file now, with its default where it was missing.
        EXPECT_STREQ(m_spIni->FindSection("Traffic")->GetString("SpawnHeight", "").GetText(), "5.00") << kCase.pcName;
    }
}

TEST(CAITrafficType, LinesAreParsedWithTruncatedSpeedsAndATrimmedFifthItem) {
    const CAITrafficType kType = CAITrafficType::Parse(VeskString("DemoVan,2,10.9,25.5,  TrafficEngine \t"));
    EXPECT_STREQ(kType.m_kName.GetText(), "DemoVan");
    EXPECT_EQ(kType.m_iCount, 2);
    EXPECT_FLOAT_EQ(kType.m_fMinSpeed, 10.0f);
    EXPECT_FLOAT_EQ(kType.m_fMaxSpeed, 25.0f);
    EXPECT_STREQ(kType.m_kColorText.GetText(), "TrafficEngine");
    // A short line leaves the rest empty.
    const CAITrafficType kShort = CAITrafficType::Parse(VeskString("0"));
    EXPECT_STREQ(kShort.m_kName.GetText(), "0");
    EXPECT_EQ(kShort.m_iCount, 0);
    EXPECT_STREQ(kShort.m_kColorText.GetText(), "");
}

TEST_F(TrafficRingTest, DisabledTrafficHasNoPoolAndAnIdleUpdate) {
    Ring(20, 3000.0f);
    PlayerAt(0);
    m_upGenerator->Initialize(Ini("[Traffic]\nEnabled=0\n[TrafficTypes]\nCount=1\n0=DemoVan,1,10,20,Horn\n"), m_kInfo);
    EXPECT_EQ(m_upGenerator->GetPoolCount(), 0);
    PoolCar("car");
    const uint32_t uiState = CVeskRandom::Shared().GetState();
    m_upGenerator->Update(m_kInfo);
    EXPECT_EQ(m_upGenerator->GetActiveCount(), 0);
    EXPECT_EQ(CVeskRandom::Shared().GetState(), uiState);
}

TEST_F(TrafficRingTest, TheSpawnSearchLooksNineToElevenChunksOffOnTheSideOfTheMode) {
    struct Case {
        const char* pcName;
        int iChunks;
        int iMode;
        bool bFlip;
        int iFirstDraw;  // g = 9 + draw
        int iOffset;     // 0: none found
    };
    const Case kCases[] = {
        // Far (modes 0 and 2) searches ahead up to twice the spawn distance, near behind up to it.
        {"far", 40, 2, false, 0, 9},
        {"far 11", 40, 2, false, 2, 11},
        {"near", 40, 3, false, 0, -9},
        // Near allows up to the spawn distance (10): 10 and 11 are already beyond.
        {"near 10", 40, 3, false, 1, 0},
        // 20 chunks: no more than 10 either way.
        {"20 chunks at 9", 20, 2, false, 0, 9},
        {"20 chunks at 10", 20, 2, false, 1, 0},
        {"20 chunks at 11", 20, 2, false, 2, 0},
        // A flipped road side turns the directions round.
        {"flipped far", 40, 2, true, 0, -9},
        {"flipped near", 40, 3, true, 0, 9},
        // Modes 0 and 1 want route key 0, which this ring has none of.
        {"other key", 40, 0, false, 0, 0},
    };
    for (const Case& kCase : kCases) {
        m_upGenerator = std::make_unique<TestGenerator>();
        m_spLevel = new CRaceGameLevel(nullptr);
        m_kInfo.m_pkLevel = m_spLevel.Get();
        CVeskRCPtr<CVeskIniFile> spWaypoints =
            new CVeskIniFakeFile(VeskString("w"), VeskString(kCase.bFlip ? "[WaypointSystem]\nFlipRoadSide=1\n" : ""));
        m_spLevel->GetWaypointSystem()->ReadSettings(spWaypoints);
        Ring(kCase.iChunks, 3000.0f);
        PlayerAt(5);
        SeedSharedFor([&kCase](CVeskRandom& r) { return r.Next() % 3 == kCase.iFirstDraw; });
        int iOffset = 0;
        const CVeskGameObjectWaypoint* pkFound = m_upGenerator->FindSpawnWaypoint(kCase.iMode, m_upGenerator->m_kPlayer, m_kInfo, &iOffset);
        if (kCase.iOffset == 0) {
            EXPECT_EQ(pkFound, nullptr) << kCase.pcName;
            continue;
        }
        ASSERT_NE(pkFound, nullptr) << kCase.pcName;
        EXPECT_EQ(iOffset, kCase.iOffset) << kCase.pcName;
        EXPECT_EQ(pkFound, First((5 + kCase.iOffset + kCase.iChunks) % kCase.iChunks)) << kCase.pcName;
    }
}

TEST_F(TrafficRingTest, ASpawnPlaceIsFreeFarOpenAndHasFreeNeighbours) {
    Ring(40, 3000.0f);
    const SgPoint3 kPlayer = First(0)->m_kPosition;
    CVeskGameObjectWaypoint* w = First(20);
    EXPECT_TRUE(CAITrafficGenerator::IsSpawnPlace(w, 1, kPlayer));
    EXPECT_FALSE(CAITrafficGenerator::IsSpawnPlace(w, 0, kPlayer));
    // Within 2500 units of player 1.
    EXPECT_FALSE(CAITrafficGenerator::IsSpawnPlace(w, 1, w->m_kPosition + SgPoint3(2499.0f, 0, 0)));
    EXPECT_TRUE(CAITrafficGenerator::IsSpawnPlace(w, 1, w->m_kPosition + SgPoint3(2501.0f, 0, 0)));

    struct Case {
        const char* pcName;
        CVeskGameObjectWaypoint* pkTouched;
        bool bOccupy;  // else the traffic flag is taken away
    };
    const Case kCases[] = {
        {"occupied", w, true},
        {"next occupied", w->m_pkNext, true},
        {"second next occupied", w->m_pkNext->m_pkNext, true},
        {"previous occupied", w->m_pkPrevious, true},
        {"second previous occupied", w->m_pkPrevious->m_pkPrevious, true},
        {"closed to traffic", w, false},
        {"next closed to traffic", w->m_pkNext, false},
        {"second next closed to traffic", w->m_pkNext->m_pkNext, false},
    };
    auto* pkCar = new CAICheapTrafficVehicle(VeskString("holder"), m_pkType);
    m_spLevel->AddObject(pkCar);
    for (const Case& kCase : kCases) {
        if (kCase.bOccupy)
            kCase.pkTouched->AddLink(pkCar);
        else
            kCase.pkTouched->m_iRouteMask = 0;
        EXPECT_FALSE(CAITrafficGenerator::IsSpawnPlace(w, 1, kPlayer)) << kCase.pcName;
        if (kCase.bOccupy)
            kCase.pkTouched->RemoveLink(pkCar);
        else
            kCase.pkTouched->m_iRouteMask = CAITrafficGenerator::WT_ALLOW_TRAFFIC;
    }
    // The third waypoint behind and a closed previous one do not matter; a waypoint needs a next.
    w->m_pkPrevious->m_pkPrevious->m_pkPrevious->AddLink(pkCar);
    w->m_pkPrevious->m_iRouteMask = 0;
    EXPECT_TRUE(CAITrafficGenerator::IsSpawnPlace(w, 1, kPlayer));
    w->m_pkPrevious->m_pkPrevious->m_pkPrevious->RemoveLink(pkCar);
    CVeskGameObjectWaypoint* pkNext = w->m_pkNext;
    w->m_pkNext = nullptr;
    EXPECT_FALSE(CAITrafficGenerator::IsSpawnPlace(w, 1, kPlayer));
    w->m_pkNext = pkNext;
}

TEST_F(TrafficRingTest, AnOccupiedChunkMovesTheSearchOnAndTheChunkStartMustBeFarToo) {
    Ring(40, 3000.0f);
    PlayerAt(5);
    auto* pkCar = new CAICheapTrafficVehicle(VeskString("holder"), m_pkType);
    m_spLevel->AddObject(pkCar);
    // Both waypoints of chunk 14 are taken: the search steps on by 1 to 3 chunks.
    for (int i = 0; i < 2; ++i) m_upGenerator->m_kChunks[14]->m_kWaypoints[i]->AddLink(pkCar);
    SeedSharedFor([](CVeskRandom& r) { return r.Next() % 3 == 0 && r.Next() % 3 == 1; });
    int iOffset = 0;
    EXPECT_EQ(m_upGenerator->FindSpawnWaypoint(2, m_upGenerator->m_kPlayer, m_kInfo, &iOffset), First(16));
    EXPECT_EQ(iOffset, 11);
    // Player 1 standing 2450 units back along the road from chunk 14's start: its waypoints lie
    // farther than 2500 units, but the chunk is not searched; the next one is.
    for (int i = 0; i < 2; ++i) m_upGenerator->m_kChunks[14]->m_kWaypoints[i]->RemoveLink(pkCar);
    const float fAngle = kTwoPi * 14.0f / 40.0f;
    m_upGenerator->m_kPlayer.m_kPosition =
        m_upGenerator->m_kChunks[14]->m_kStart + SgPoint3(std::sin(fAngle), -std::cos(fAngle), 0.0f) * 2450.0f;
    ASSERT_TRUE(CAITrafficGenerator::IsSpawnPlace(First(14), 1, m_upGenerator->m_kPlayer.m_kPosition));
    SeedSharedFor([](CVeskRandom& r) { return r.Next() % 3 == 0 && r.Next() % 3 == 0; });
    EXPECT_EQ(m_upGenerator->FindSpawnWaypoint(2, m_upGenerator->m_kPlayer, m_kInfo, &iOffset), First(15));
    EXPECT_EQ(iOffset, 10);
}

TEST_F(TrafficRingTest, TheModeFollowsPlayerOnesDirectionOnItsLane) {
    Ring(40, 3000.0f);
    PlayerAt(5);
    struct Case {
        bool bForward;
        int iRoadSide;
        bool bEvenDraw;
        int iMode;
    };
    const Case kCases[] = {
        {true, 1, true, 2}, {true, 1, false, 0}, {false, 1, true, 3}, {false, 1, false, 1},
        // On the other side's lane the lane runs the other way.
        {true, 0, true, 3}, {false, 0, false, 0},
    };
    for (const Case& kCase : kCases) {
        First(5)->m_iRoadSide = kCase.iRoadSide;
        PlayerAt(5);
        if (!kCase.bForward) m_upGenerator->m_kPlayer.m_kVelocity = m_upGenerator->m_kPlayer.m_kVelocity * -1.0f;
        SeedSharedFor([&kCase](CVeskRandom& r) { return (r.Next() % 2 == 0) == kCase.bEvenDraw; });
        EXPECT_EQ(m_upGenerator->ChooseMode(m_upGenerator->m_kPlayer, m_kInfo), kCase.iMode)
            << kCase.bForward << " side " << kCase.iRoadSide;
    }
}

TEST_F(TrafficRingTest, RemovalRulesTakeCarsBackToTheEndOfThePool) {
    struct Case {
        const char* pcName;
        int iChunk;
        bool bSeen;
        float fUnseen;
        float fOnWaypoint;
        bool bWrongWay;
        int iRule;  // -1 kept
    };
    // Player 1 in chunk 5 of 20, "RemoveDistance" 6, "MaxInvisibleTime" 2.5; d = 5 - chunk.
    const Case kCases[] = {
        {"out of range, never seen", 12, false, 0.0f, 0.0f, false, CTrafficCounters::REMOVED_OUT_OF_RANGE},
        {"out of range, unseen a while", 12, true, 1.0f, 0.0f, false, CTrafficCounters::REMOVED_OUT_OF_RANGE},
        {"out of range, seen just now", 12, true, 0.5f, 0.0f, false, -1},
        {"in range, never seen", 10, false, 0.0f, 0.0f, false, -1},
        {"the other side, never seen", 1, false, 9.0f, 0.0f, false, -1},
        {"seen, then unseen too long", 1, true, 2.6f, 0.0f, false, CTrafficCounters::REMOVED_UNSEEN},
        {"stuck", 3, false, 0.0f, 3.1f, false, CTrafficCounters::REMOVED_STUCK},
        {"not stuck yet", 3, false, 0.0f, 2.9f, false, -1},
        // Wrong way turns the sides round: chunk 18 is 7 on the other side.
        {"wrong way", 18, false, 0.0f, 0.0f, true, CTrafficCounters::REMOVED_OUT_OF_RANGE},
        {"right way", 18, false, 0.0f, 0.0f, false, -1},
    };
    for (const Case& kCase : kCases) {
        m_upGenerator = std::make_unique<TestGenerator>();
        m_spLevel = new CRaceGameLevel(nullptr);
        m_kInfo.m_pkLevel = m_spLevel.Get();
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType = new CAICheapTrafficVehicleType));
        Ring(20, 3000.0f);
        m_upGenerator->ReadSettings(Ini("[Traffic]\nEnabled=1\nRemoveDistance=6\n"));
        PlayerAt(5);
        m_upGenerator->m_kPlayer.m_bWrongWay = kCase.bWrongWay;
        CAICheapTrafficVehicle* pkWaiting = PoolCar("waiting");
        CAICheapTrafficVehicle* pkCar = ActiveCarAt(kCase.iChunk, "driving");
        ASSERT_EQ(pkCar->GetCurrentWaypoint(), First(kCase.iChunk)) << kCase.pcName;
        pkCar->m_bSeen = kCase.bSeen;
        pkCar->m_fUnseenTime = kCase.fUnseen;
        pkCar->m_fTimeOnWaypoint = kCase.fOnWaypoint;
        m_upGenerator->SetSpawnTimer(5.0f);
        m_upGenerator->RemoveCars(m_kInfo);
        const CTrafficCounters& kCounters = m_upGenerator->GetCounters();
        if (kCase.iRule < 0) {
            EXPECT_EQ(m_upGenerator->GetActiveCount(), 1) << kCase.pcName;
            EXPECT_TRUE(pkCar->IsActive()) << kCase.pcName;
            EXPECT_FLOAT_EQ(m_upGenerator->GetSpawnTimer(), 5.0f) << kCase.pcName;
            continue;
        }
        EXPECT_EQ(m_upGenerator->GetActiveCount(), 0) << kCase.pcName;
        ASSERT_EQ(m_upGenerator->GetPoolCount(), 2) << kCase.pcName;
        EXPECT_EQ(m_upGenerator->GetPoolCar(0), pkWaiting) << kCase.pcName;
        EXPECT_EQ(m_upGenerator->GetPoolCar(1), pkCar) << kCase.pcName;
        EXPECT_FALSE(pkCar->IsActive()) << kCase.pcName;
        EXPECT_EQ(pkCar->GetCurrentWaypoint(), nullptr) << kCase.pcName;
        EXPECT_FLOAT_EQ(m_upGenerator->GetSpawnTimer(), 0.0f) << kCase.pcName;
        for (int iRule = 0; iRule < CTrafficCounters::REMOVAL_RULES; ++iRule)
            EXPECT_EQ(kCounters.m_aiRemovals[iRule], iRule == kCase.iRule ? 1 : 0) << kCase.pcName << " rule " << iRule;
    }
}

TEST_F(TrafficRingTest, WithoutAWaypointForPlayerOneOrWithoutChunksNothingIsPlacedOrRemoved) {
    Ring(20, 3000.0f);
    m_upGenerator->ReadSettings(Ini("[Traffic]\nEnabled=1\nRemoveDistance=6\n"));
    PlayerAt(5);
    CAICheapTrafficVehicle* pkCar = ActiveCarAt(12, "driving");
    PoolCar("waiting");
    m_upGenerator->m_kPlayer.m_pkWaypoint = nullptr;
    EXPECT_FALSE(m_upGenerator->Spawn(4, m_kInfo));
    m_upGenerator->RemoveCars(m_kInfo);
    EXPECT_EQ(m_upGenerator->GetActiveCount(), 1);
    // No chunks: the distance rule has nothing to measure; the other rules still hold.
    PlayerAt(5);
    std::vector<std::unique_ptr<CVeskRaceChunk>> kKept = std::move(m_upGenerator->m_kChunks);
    m_upGenerator->m_kChunks.clear();
    EXPECT_FALSE(m_upGenerator->Spawn(4, m_kInfo));
    m_upGenerator->RemoveCars(m_kInfo);
    EXPECT_EQ(m_upGenerator->GetActiveCount(), 1);
    pkCar->m_fTimeOnWaypoint = 4.0f;
    m_upGenerator->RemoveCars(m_kInfo);
    EXPECT_EQ(m_upGenerator->GetActiveCount(), 0);
    m_upGenerator->m_kChunks = std::move(kKept);
}

TEST_F(TrafficRingTest, SpawnsComeFromTheFirstRacingFrameAndWaitLongerTheMoreCarsDrive) {
    Ring(40, 3000.0f);
    m_upGenerator->ReadSettings(Ini("[Traffic]\nEnabled=1\nMaxDensity=2\nMinSpawnTime=1\nMaxSpawnTime=3\n"));
    PlayerAt(5);
    CAICheapTrafficVehicle* apkCars[3] = {PoolCar("a"), PoolCar("b"), PoolCar("c")};
    // Nothing outside racing.
    m_spLevel->SetRaceState(CVehicleDriver::RACE_STATE_BEFORE);
    m_upGenerator->Update(m_kInfo);
    EXPECT_EQ(m_upGenerator->GetActiveCount(), 0);
    EXPECT_FLOAT_EQ(m_upGenerator->GetSpawnTimer(), 0.0f);

    // The first racing frame spawns: pool index, mode, offset, then the next interval.
    m_spLevel->SetRaceState(CVehicleDriver::RACE_STATE_RACING);
    // Mode 0 wants route key 0, which the ring has none of: nothing is placed, and with nothing
    // driving the next frame tries again.
    SeedSharedFor([](CVeskRandom& r) { r.Next(); return r.Next() % 2 == 1; });
    m_upGenerator->Update(m_kInfo);
    EXPECT_EQ(m_upGenerator->GetActiveCount(), 0);
    EXPECT_FLOAT_EQ(m_upGenerator->GetSpawnTimer(), 0.0f);

    CVeskRandom kDraws(SeedSharedFor([](CVeskRandom& r) { r.Next(); return r.Next() % 2 == 0; }));
    const int iIndex = kDraws.Next() % 3;
    kDraws.Next();
    kDraws.Next();
    const float fInterval = 1.0f + static_cast<float>(kDraws.Next() % 10000) * 0.0001f * 2.0f;
    m_upGenerator->Update(m_kInfo);
    ASSERT_EQ(m_upGenerator->GetActiveCount(), 1);
    CAICheapTrafficVehicle* pkSpawned = m_upGenerator->GetActiveCar(0);
    EXPECT_EQ(pkSpawned, apkCars[iIndex]);
    EXPECT_TRUE(pkSpawned->IsActive());
    EXPECT_EQ(pkSpawned->m_iRouteKey, 1);
    EXPECT_EQ(pkSpawned->GetSpawnCount(), 1);
    // One of three drives: a third of the drawn interval.
    EXPECT_NEAR(m_upGenerator->GetSpawnTimer(), fInterval / 3.0f, 1e-5f);
    const CTrafficCounters& kCounters = m_upGenerator->GetCounters();
    EXPECT_EQ(kCounters.m_iSpawns, 1);
    EXPECT_EQ(kCounters.m_iMostActive, 1);
    ASSERT_EQ(kCounters.m_kSpawns.size(), 1u);
    EXPECT_GE(kCounters.m_kSpawns[0].m_iChunkOffset, 9);
    EXPECT_LE(kCounters.m_kSpawns[0].m_iChunkOffset, 11);
    EXPECT_GT(kCounters.m_kSpawns[0].m_fDistance, CAITrafficGenerator::SPAWN_MIN_DISTANCE);
    // Facing its successor, without a ground to drop onto.
    SgPoint3 kForward;
    pkSpawned->GetRotation().GetCol(1, kForward);
    const CVeskGameObjectWaypoint* pkAt = First(5 + kCounters.m_kSpawns[0].m_iChunkOffset);
    const SgPoint3 kToward = pkAt->m_pkNext->m_kPosition - pkAt->m_kPosition;
    EXPECT_GT(kForward.Dot(kToward) / kToward.Length(), 0.999f);
    EXPECT_FLOAT_EQ(pkSpawned->m_kPosition.z, 5.0f);

    // "MaxDensity" 2 lets a second come, not a third; active and pool always make the whole pool.
    for (int i = 0; i < 400; ++i) {
        m_upGenerator->Update(m_kInfo);
        ASSERT_LE(m_upGenerator->GetActiveCount(), 2);
        ASSERT_EQ(m_upGenerator->GetActiveCount() + m_upGenerator->GetPoolCount(), 3);
    }
    EXPECT_EQ(m_upGenerator->GetActiveCount(), 2);
    EXPECT_EQ(kCounters.m_iMostActive, 2);
}

}  // namespace TrafficGeneratorTestFile
