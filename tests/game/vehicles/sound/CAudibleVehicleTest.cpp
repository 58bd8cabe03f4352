// A car's sounds: loading its settings files, impacts and slides, rolling on dust and water, the
// engine model's inputs, the skid, the burning engine, the turbo and the horn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehiclesState.h"
#include "game/vehicles/sound/CAudibleVehicle.h"
#include "game/world/CRaceGameObjectEntity.h"
#include "shell/CVeskSgApplication.h"
#include "tests/game/objects/PhysicsFixtures.h"
#include "tests/sound/RecordingSndEngine.h"
#include "tests/support/TempDir.h"

namespace {

// A car whose physics readings the test sets.
class SoundTestCar : public CVehicle {
public:
    // The default name lets a lone car be built on the stack, as the last test does; the second
    // argument is always null here.
    explicit SoundTestCar(const char* pcName = "car") : CVehicle(pcName, nullptr) {}
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    // Gear and rpm are written straight into the car's members, so the audible part reads exactly
    // these values on its next Update.
    void SetEngine(int iGear, float fRpm) {
        m_iCurrentGear = iGear;
        m_fEngineRpm = fRpm;
    }
    // One slip per wheel, in wheel order; the skid test relies on the audible part using their
    // mean, e.g. 0.1, 0.3, 0.2, 0.2 give 0.2.
    void SetSlips(float a, float b, float c, float d) {
        const float afSlips[4] = {a, b, c, d};
        for (int i = 0; i < kWheelCount; ++i) m_akWheels[i].m_fSlip = afSlips[i];
    }
};

// The audible part with the engine model's calls written down instead of made.
class WatchedAudible : public CAudibleVehicle {
public:
    using CAudibleVehicle::CAudibleVehicle;

    // One line per engine model call, in call order: "load <path> <listener>", "start", "update
    // <gear> <rpm> on|off", "enable" or "disable". Tests compare whole lists, so any extra call
    // breaks them.
    std::vector<std::string> m_kModel;
    // What LoadEngineModel answers; a test sets it false to make LoadEngineSound fail after the
    // load line is written.
    bool m_bModelLoads = true;

protected:
    // The listener is logged by index, so a load for CSndListenerId(2) ends in " 2".
    bool LoadEngineModel(const VeskString& kPath, CSndListenerId kListener) override {
        m_kModel.push_back(std::string("load ") + kPath.GetText() + " " + std::to_string(kListener.GetIndex()));
        return m_bModelLoads;
    }
    void StartEngineModel() override { m_kModel.push_back("start"); }
    void UpdateEngineModel(int iGear, int iRpm, bool bThrottle) override {
        m_kModel.push_back("update " + std::to_string(iGear) + " " + std::to_string(iRpm) + (bThrottle ? " on" : " off"));
    }
    void SetEngineModelEnabled(bool bEnabled) override { m_kModel.push_back(bEnabled ? "enable" : "disable"); }
    // Position and velocity are dropped so they never show up in m_kModel.
    void SetEngineModelPosition(const SgPoint3&) override {}
    void SetEngineModelVelocity(const SgPoint3&) override {}
};

// Two thresholds, 10 and 50, map to the Default sounds 0 and 1, and Slide takes glancing hits.
// With these settings a square hit at 100 gives HitHard, 20 or exactly 10 gives HitSoft, and 5 is
// silent. MinimalTimeTreshold 0.5 is the default gap that Hit passes.
const char* const kDamage =
    "[General]\r\nSlideMaximumTreshold=0.2\r\nMinimalTimeTreshold=0.5\r\n"
    "[DiscreteImpactTresholds]\r\na=10\r\nb=50\r\n"
    "[Default]\r\n0=HitSoft\r\n1=HitHard\r\nSlide=Scrape\r\n";
// Dust is heard as Gravel and water as Splash.
const char* const kParticles = "[General]\r\nDust=Gravel\r\nWater=Splash\r\n";
const char* const kSkid = "[SkidSounds]\r\nSkidding=Skid\r\n";
const char* const kHorn = "[HornSound]\r\nHorn=Horn\r\n";
// Smoke starts at damage 0.3 and Blaze at 0.7. Volume is given in percent: Smoke's 50 is logged as
// "volume 0.5". Blaze has no Volume, is written back as 100 and plays at 1.
const char* const kFire =
    "[EngineOnFireSteps]\r\n0=Smoke\r\n1=Blaze\r\n"
    "[Smoke]\r\nSound=FireSmall\r\nMinimalDamage=0.3\r\nVolume=50\r\n"
    "[Blaze]\r\nSound=FireBig\r\nMinimalDamage=0.7\r\n";
const char* const kTurbo = "[Sounds]\r\nIgniting=TurboOn\r\nStreaming=TurboRun\r\n";

// Each test gets fresh game and user folders; the sound files go under the game folder's
// data/Sound.
class AudibleVehicleTest : public GameIniDiskTest {
protected:
    // Tests that need other settings call WriteSound again before AddCar, overwriting these.
    // VehicleSettings starts with only the engine model switch; loading writes the other keys
    // back.
    void SetUp() override {
        GameIniDiskTest::SetUp();
        WriteSound("DamageSettings.ini", kDamage);
        WriteSound("ParticlesSettings.ini", kParticles);
        WriteSound("SkidSettings.ini", kSkid);
        WriteSound("HornSettings.ini", kHorn);
        WriteSound("EngineOnFireSettings.ini", kFire);
        WriteSound("TurboSettings.ini", kTurbo);
        WriteSound("VehicleSettings.ini", "[General]\r\nUseNewCarEngineModel=1\r\n");
    }
    // The audible parts keep pointers to the cars they were built on, so they are destroyed before
    // the cars.
    void TearDown() override {
        m_kAudibles.clear();
        m_kCars.clear();
        GameIniDiskTest::TearDown();
    }

    void WriteSound(const char* pcName, const std::string& kText) { Put(game + "/data/Sound/" + pcName, kText); }
    // Files are looked up by their data path through the default ini file system; after Restart
    // the user folder's copy is the one found.
    static CVeskRCPtr<CVeskIniFile> Settings(const char* pcName) {
        CVeskRCPtr<CVeskIniFile> spIni;
        CVeskIniFileSystem::GetDefault()->GetFileRef(spIni, CVeskSgApplication::DataPath("Sound", pcName));
        return spIni;
    }
    // A new car with its audible part loaded from "VehicleSettings.ini" for listener 3.
    WatchedAudible* AddCar(bool bExpectLoaded = true) {
        // Cars are named car0, car1, … by their index, so Car(i) and m_kAudibles[i] belong
        // together.
        m_kCars.push_back(std::make_unique<SoundTestCar>(("car" + std::to_string(m_kCars.size())).c_str()));
        m_kAudibles.push_back(std::make_unique<WatchedAudible>(m_kCars.back().get()));
        WatchedAudible* pkAudible = m_kAudibles.back().get();
        // The listener is 3, which is why every "create" line ends in "listener 3".
        EXPECT_EQ(pkAudible->Load(Settings("VehicleSettings.ini").Get(), CSndListenerId(3)), bExpectLoaded);
        return pkAudible;
    }
    SoundTestCar* Car(size_t i = 0) const { return m_kCars[i].get(); }
    // The car hits the other object along -y at the speed, the normal (0, 1, 0).
    CAudibleVehicle::CImpact Hit(CVeskGameObject* pkFirst, CVeskGameObject* pkSecond, const SgPoint3& kSpeed,
                                 float fSince = 0.5f) const {
        // The default gap of 0.5 equals MinimalTimeTreshold in kDamage, so a single Hit is never
        // held back by the time check.
        CAudibleVehicle::CImpact kImpact;
        kImpact.m_fTimeSinceLast = fSince;
        kImpact.m_pkFirst = pkFirst;
        kImpact.m_pkSecond = pkSecond;
        kImpact.m_kSpeed = kSpeed;
        kImpact.m_kNormal = SgPoint3(0, 1, 0);
        return kImpact;
    }
    // The lines of the engine's log that start sounds.
    std::vector<std::string> Plays() const {
        // Only lines containing " play " count, such as "HitHard play once" or "Splash play loop";
        // create, volume, pitch, position and stop lines are left out.
        std::vector<std::string> kPlays;
        for (const std::string& kLine : m_kEngine.m_kLog)
            if (kLine.find(" play ") != std::string::npos) kPlays.push_back(kLine);
        return kPlays;
    }
    // Swapping empties the engine's log, so the next check sees only what happened after this
    // call.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> kLog;
        kLog.swap(m_kEngine.m_kLog);
        return kLog;
    }
    static bool Has(const std::vector<std::string>& kLog, const std::string& kLine) {
        return std::find(kLog.begin(), kLog.end(), kLine) != kLog.end();
    }
    // A default frame info is enough for the audible part's own Update.
    void Update(size_t i = 0) { m_kAudibles[i]->Update(CVeskGameFrameInfo()); }

    // Every log line the tests compare, sound creation included, is read from this engine's
    // m_kLog.
    RecordingSndEngine m_kEngine;
    // The wall has no material set, so its hits use the Default group.
    CRaceGameObjectEntity m_kWall{"wall", nullptr};
    std::vector<std::unique_ptr<SoundTestCar>> m_kCars;
    std::vector<std::unique_ptr<WatchedAudible>> m_kAudibles;
};

}  // namespace

TEST_F(AudibleVehicleTest, LoadingWritesTheSwitchesAndFilesBackAndSavesTheFilesItShould) {
    // With these two files empty, the checks below show that loading writes the turbo's keys with
    // empty values and leaves the skid's file without sections.
    WriteSound("TurboSettings.ini", "");
    WriteSound("SkidSettings.ini", "");
    WatchedAudible* pkAudible = AddCar();
    EXPECT_TRUE(pkAudible->IsLoaded());
    // Every sound is a 3D source for the listener the car was loaded with.
    EXPECT_TRUE(Has(m_kEngine.m_kLog, "create HitHard 3D listener 3"));
    EXPECT_TRUE(Has(m_kEngine.m_kLog, "create Splash 3D listener 3"));
    EXPECT_TRUE(Has(m_kEngine.m_kLog, "create FireBig 3D listener 3"));
    // VehicleSettings names no engine settings, so the path falls back to DefCarSound.ini and is
    // written back under EngineSettings.
    EXPECT_EQ(pkAudible->GetEngineSoundPath(), CVeskSgApplication::DataPath("Sound", "DefCarSound.ini"));

    // What the files hold once read again from disk.
    Restart();
    // The file folder is registered again after Restart; the test needs a return of 0 before it
    // reads anything.
    ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    CVeskRCPtr<CVeskIniFile> spVehicle = Settings("VehicleSettings.ini");
    CVeskIniSection* pkGeneral = spVehicle->FindSection("General");
    ASSERT_NE(pkGeneral, nullptr);
    // Each part has an enabled switch set to 1 and a file name; all fifteen keys must be read back
    // exactly.
    const std::vector<std::pair<const char*, const char*>> kWritten = {
        {"DamageSoundEnabled", "1"},           {"DamageSettings", "DamageSettings.ini"},
        {"ParticleSoundEnabled", "1"},         {"ParticlesSettings", "ParticlesSettings.ini"},
        {"UseNewCarEngineModel", "1"},         {"EngineSoundEnabled", "1"},
        {"EngineSettings", "DefCarSound.ini"}, {"SkidSoundEnabled", "1"},
        {"SkidSettings", "SkidSettings.ini"},  {"HornSoundEnabled", "1"},
        {"HornSettings", "HornSettings.ini"},  {"EngineOnFireSoundEnabled", "1"},
        {"EngineOnFireSettings", "EngineOnFireSettings.ini"},
        {"TurboSoundEnabled", "1"},            {"TurboSettings", "TurboSettings.ini"},
    };
    // The "<missing>" default tells an absent key from a key written with an empty value.
    for (const auto& [pcKey, pcValue] : kWritten) EXPECT_EQ(pkGeneral->GetString(pcKey, "<missing>"), pcValue) << pcKey;
    // An empty string rather than "<missing>" shows the key was added with no value.
    EXPECT_STREQ(Settings("TurboSettings.ini")->GetOrAddSection("Sounds")->GetString("Igniting", "<missing>").GetText(),
                 "");
    // Blaze had no Volume in kFire, so loading wrote the default of 100.
    EXPECT_FLOAT_EQ(Settings("EngineOnFireSettings.ini")->GetOrAddSection("Blaze")->GetFloat("Volume", -1.0f), 100.0f);
    // Loading saves into the user folder, not into the game folder it read from.
    EXPECT_TRUE(std::filesystem::exists(user + "/data/Sound/VehicleSettings.ini"));
    // The skid's file keeps only what it had.
    EXPECT_EQ(Settings("SkidSettings.ini")->GetSectionCount(), 0);
}

TEST_F(AudibleVehicleTest, DamagedSettingsLeaveTheCarSilentAndTheAudibleIniUnsaved) {
    struct Case {
        const char* m_pcWhat;
        const char* m_pcFile;
        std::string m_kText;
    };
    // The Default group needs one entry more than there are thresholds, with Slide counted.
    // kDamage has thresholds a and b and entries 0, 1 and Slide; the third case has only 0 and
    // Slide.
    const std::vector<Case> kCases = {
        {"no Dust", "ParticlesSettings.ini", "[General]\r\nWater=Splash\r\n"},
        {"no particles file at all", "ParticlesSettings.ini", ""},
        {"Default count not thresholds + 1", "DamageSettings.ini",
         "[DiscreteImpactTresholds]\r\na=10\r\nb=50\r\n[Default]\r\n0=HitSoft\r\nSlide=Scrape\r\n"},
        {"Default COUNT given wrong", "DamageSettings.ini",
         "[DiscreteImpactTresholds]\r\na=10\r\n[Default]\r\nCOUNT=3\r\n0=HitSoft\r\nSlide=Scrape\r\n"},
        {"threshold COUNT beyond its entries", "DamageSettings.ini",
         "[DiscreteImpactTresholds]\r\nCOUNT=5\r\na=10\r\n[Default]\r\nCOUNT=6\r\n0=HitSoft\r\nSlide=Scrape\r\n"},
        {"negative threshold COUNT", "DamageSettings.ini",
         "[DiscreteImpactTresholds]\r\nCOUNT=-2\r\n[Default]\r\nCOUNT=-1\r\n"},
        {"a NaN threshold", "DamageSettings.ini",
         "[DiscreteImpactTresholds]\r\na=nan\r\nb=50\r\n[Default]\r\n0=HitSoft\r\n1=HitHard\r\nSlide=Scrape\r\n"},
        {"a threshold that is a word", "DamageSettings.ini",
         "[DiscreteImpactTresholds]\r\na=10\r\nb=hard\r\n[Default]\r\n0=HitSoft\r\n1=HitHard\r\nSlide=Scrape\r\n"},
        {"a threshold COUNT of two billion", "DamageSettings.ini",
         "[DiscreteImpactTresholds]\r\nCOUNT=2000000000\r\na=10\r\n[Default]\r\n0=HitSoft\r\nSlide=Scrape\r\n"},
    };
    // The fixture is set up and torn down again for each case, so each case starts from the seven
    // good files and damages only one of them.
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        SetUp();
        WriteSound(kCase.m_pcFile, kCase.m_kText);
        // AddCar(false) expects Load to report failure.
        WatchedAudible* pkAudible = AddCar(false);
        EXPECT_FALSE(pkAudible->IsLoaded());
        // Load's create lines are dropped so that only sounds started by the triggers below could
        // appear.
        m_kEngine.m_kLog.clear();
        // Every trigger is pulled at once: speed, full slip, full damage, a hard hit, water, turbo
        // and horn.
        Car()->SetSpeed(5.0f);
        Car()->SetSlips(1, 1, 1, 1);
        Car()->SetDamage(1.0f);
        pkAudible->OnImpact(Hit(Car(), &m_kWall, SgPoint3(0, -100, 0)));
        pkAudible->SetInWater(true);
        pkAudible->StartTurbo();
        pkAudible->PlayHorn();
        Update();
        EXPECT_EQ(Plays(), std::vector<std::string>{});
        // The engine sound still loads for a car whose other settings failed.
        EXPECT_TRUE(pkAudible->LoadEngineSound(CSndListenerId(3)));
        // A failed load leaves no VehicleSettings copy in the user folder.
        EXPECT_FALSE(std::filesystem::exists(user + "/data/Sound/VehicleSettings.ini"));
        TearDown();
    }
}

// Numbers of the car's sound files that are no numbers keep their defaults with an "Error.log"
// line naming the file; a fire step COUNT far beyond the section's keys reads the steps it has and
// writes no empty keys for the rest.
TEST_F(AudibleVehicleTest, DamagedNumbersKeepTheirDefaultsWithAnErrorLineAndAHugeStepCountReadsOnlyTheSteps) {
    WriteSound("SkidSettings.ini",
               "[General]\r\nSkidTreshold=nan\r\n[SkidSettings]\r\nSkidMinVolume=loud\r\nSkidMaxVolume=1e39\r\n"
               "SkidMinPitch=-nan\r\nSkidMaxPitch=150\r\n[SkidSounds]\r\nSkidding=Skid\r\n");
    WriteSound("DamageSettings.ini",
               "[General]\r\nSlideMaximumTreshold=nan\r\nMinimalTimeTreshold=inf\r\n[DiscreteImpactTresholds]\r\nCOUNT=x\r\n"
               "a=10\r\nb=50\r\n[Default]\r\n0=HitSoft\r\n1=HitHard\r\nSlide=Scrape\r\n[Materials]\r\nCOUNT=99999999999\r\n");
    WriteSound("EngineOnFireSettings.ini",
               "[EngineOnFireSteps]\r\nCOUNT=2000000000\r\n0=Smoke\r\n1=Blaze\r\n"
               "[Smoke]\r\nSound=FireSmall\r\nMinimalDamage=nan\r\nVolume=50\r\n[Blaze]\r\nSound=FireBig\r\nMinimalDamage=0.7\r\nVolume=x\r\n");
    // Error.log is read below by a plain relative name.
    TempDir kWork(true);
    // The log is reset before loading, so the file holds only lines from this load. It is shut
    // down before the read and reset again after.
    VeskLogResetForTests();
    WatchedAudible* pkAudible = AddCar();
    VeskLogShutdown();
    const std::string kLog = ReadWholeFile("Error.log");
    VeskLogResetForTests();
    EXPECT_TRUE(pkAudible->IsLoaded());
    const CAudibleVehicleSkid& kSkid = pkAudible->GetSkid();
    // nan is rejected, so the threshold keeps its default of 0.2.
    EXPECT_FLOAT_EQ(kSkid.m_fTreshold, 0.2f);
    EXPECT_FLOAT_EQ(kSkid.m_fMinVolume, 0.0f);
    // 1e39 is too big for a float and is rejected like the words; the maximum volume stays 1.
    EXPECT_FLOAT_EQ(kSkid.m_fMaxVolume, 1.0f);
    EXPECT_FLOAT_EQ(kSkid.m_fMinPitch, 0.0f);
    // 150 is a valid percentage and reads as a pitch of 1.5.
    EXPECT_FLOAT_EQ(kSkid.m_fMaxPitch, 1.5f);
    // inf is rejected, so the minimal time stays 0.5.
    EXPECT_FLOAT_EQ(pkAudible->GetImpactTimer(), 0.5f);
    // Only keys 0 and 1 exist, so two steps are read despite COUNT.
    EXPECT_EQ(pkAudible->GetEngineOnFire().GetStepCount(), 2);
    // The steps' defaults: MinimalDamage 1, Volume 100.
    Car()->SetDamage(0.8f);
    m_kEngine.m_kLog.clear();
    Update();
    // Smoke's MinimalDamage fell back to 1 and is not reached at 0.8. Blaze's 0.7 is reached, and
    // its Volume of x fell back to 100, logged as 1.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"FireBig volume 1", "FireBig play loop"}));
    // Both thresholds were read: a hit at 60 takes the 50's sound.
    pkAudible->OnImpact(Hit(Car(), &m_kWall, SgPoint3(0, -60, 0)));
    // COUNT=x was ignored rather than limiting the thresholds, so 60 reaches b=50.
    EXPECT_EQ(Plays(), std::vector<std::string>{"HitHard play once"});
    // Each entry is a substring of the log; only the first line from each file includes its file
    // name.
    for (const char* pcLine :
         {"SkidSettings.ini: [General] SkidTreshold=nan is not a number", "[SkidSettings] SkidMinVolume=loud",
          "[SkidSettings] SkidMaxVolume=1e39", "[SkidSettings] SkidMinPitch=-nan", "DamageSettings.ini: [General] SlideMaximumTreshold=nan",
          "[General] MinimalTimeTreshold=inf", "[DiscreteImpactTresholds] COUNT=x is not a whole number",
          "[Materials] COUNT=99999999999", "EngineOnFireSettings.ini: [EngineOnFireSteps] COUNT=2000000000 is more than",
          "[Smoke] MinimalDamage=nan", "[Blaze] Volume=x"})
        EXPECT_NE(kLog.find(pcLine), std::string::npos) << pcLine << "\n" << kLog;
    // The three entries are COUNT, 0 and 1.
    EXPECT_EQ(Settings("EngineOnFireSettings.ini")->FindSection("EngineOnFireSteps")->GetEntryCount(), 3);
}

TEST_F(AudibleVehicleTest, ThresholdsAreTheFirstCountEntriesAndTheHighestReachedSounds) {
    // COUNT names one threshold of two: the 50 is no threshold, so a hit at 60 takes the 10's sound.
    WriteSound("DamageSettings.ini",
               "[DiscreteImpactTresholds]\r\nCOUNT=1\r\na=10\r\nb=50\r\n[Default]\r\n0=HitSoft\r\nSlide=Scrape\r\n");
    WatchedAudible* pkAudible = AddCar();
    pkAudible->OnImpact(Hit(Car(), &m_kWall, SgPoint3(0, -60, 0)));
    // If b=50 counted as a threshold, 60 would play HitHard instead.
    EXPECT_EQ(Plays(), std::vector<std::string>{"HitSoft play once"});
}

TEST_F(AudibleVehicleTest, AnImpactPicksItsSoundByHowSquareAndHowFastTheHitIs) {
    struct Case {
        const char* m_pcWhat;
        SgPoint3 m_kSpeed;
        SgPoint3 m_kNormal;
        // Each case checks the whole log for one hit: a position line, then the play line.
        const char* m_pcSound;  // null: nothing plays
    };
    const SgPoint3 kUp(0, 1, 0);
    // For (100, -20, 0) against (0, 1, 0), c = 20 / 101.98 ≈ 0.196, which is not above 0.2, so the
    // hit slides. (1, -0.1, 0) gives c ≈ 0.0995 and slides too, however slow. A hit at exactly 10
    // reaches the lower threshold.
    const std::vector<Case> kCases = {
        {"square and fast", SgPoint3(0, -100, 0), kUp, "HitHard"},
        {"square, between the thresholds", SgPoint3(0, -20, 0), kUp, "HitSoft"},
        {"square, exactly the lower threshold", SgPoint3(0, -10, 0), kUp, "HitSoft"},
        {"square, below every threshold", SgPoint3(0, -5, 0), kUp, nullptr},
        {"glancing and fast", SgPoint3(100, -20, 0), kUp, "Scrape"},
        {"glancing and slow", SgPoint3(1, -0.1f, 0), kUp, "Scrape"},
        // c is |v . n| / |v| exactly as given: 0.2 is not above the slide's limit.
        {"c exactly 0.2", SgPoint3(0, -100, 0), SgPoint3(0, 0.2f, 0), "Scrape"},
        {"a contact without speed", SgPoint3(0, 0, 0), kUp, nullptr},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        WatchedAudible* pkAudible = AddCar();
        // The position set here comes out as "position 1 2 3" just before the play line.
        pkAudible->SetPosition(SgPoint3(1, 2, 3));
        m_kEngine.m_kLog.clear();
        // The car is always the newest one, since cars of sounding cases are removed at the end of
        // each pass.
        CAudibleVehicle::CImpact kImpact = Hit(m_kCars.back().get(), &m_kWall, kCase.m_kSpeed);
        kImpact.m_kNormal = kCase.m_kNormal;
        pkAudible->OnImpact(kImpact);
        const std::vector<std::string> kLog = TakeLog();
        if (!kCase.m_pcSound) {
            EXPECT_EQ(kLog, std::vector<std::string>{});
            // A silent hit leaves the car without an impact sound, so it holds no place either.
            EXPECT_EQ(pkAudible->GetImpactSound(), nullptr);
            continue;
        }
        const std::string kSound = kCase.m_pcSound;
        EXPECT_EQ(kLog, (std::vector<std::string>{kSound + " position 1 2 3", kSound + " play once"}));
        // Each car holds its sound against every car's limit until it goes.
        m_kAudibles.pop_back();
        m_kCars.pop_back();
    }
    // Cars of the two silent cases are still alive but hold no sound, so the count is back to 0.
    EXPECT_EQ(CVehiclesState::Get().m_iImpactSoundsPlaying, 0);
}

TEST_F(AudibleVehicleTest, AtMostFourImpactsSoundTogetherUnlessACarIsExempt) {
    // Car 5 is exempt. Cars 0 to 3 take the four places, car 4 is refused, and car 5 plays anyway,
    // which makes five playing.
    for (int i = 0; i < 6; ++i) AddCar();
    m_kAudibles[5]->SetAlwaysPlayImpacts(true);
    m_kEngine.m_kLog.clear();
    for (size_t i = 0; i < 6; ++i) m_kAudibles[i]->OnImpact(Hit(Car(i), &m_kWall, SgPoint3(0, -100, 0)));
    EXPECT_EQ(Plays().size(), 5u);
    EXPECT_EQ(m_kAudibles[4]->GetImpactSound(), nullptr);
    EXPECT_NE(m_kAudibles[5]->GetImpactSound(), nullptr);
    EXPECT_EQ(CVehiclesState::Get().m_iImpactSoundsPlaying, 5);

    // A car holding a sound swaps it without taking another place.
    m_kEngine.m_kLog.clear();
    // A hit at 20 swaps HitHard for HitSoft. The position is 0 0 0 because none was set.
    m_kAudibles[0]->OnImpact(Hit(Car(0), &m_kWall, SgPoint3(0, -20, 0)));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"HitHard stop", "HitSoft position 0 0 0", "HitSoft play once"}));
    EXPECT_EQ(CVehiclesState::Get().m_iImpactSoundsPlaying, 5);

    // Two sounds end and are given back; then the fifth car is heard.
    static_cast<RecordingSndSource*>(m_kAudibles[0]->GetImpactSound())->End();
    static_cast<RecordingSndSource*>(m_kAudibles[1]->GetImpactSound())->End();
    Update(0);
    Update(1);
    EXPECT_EQ(CVehiclesState::Get().m_iImpactSoundsPlaying, 3);
    // With a place free, car 4's hit now plays and the count goes to 4.
    m_kAudibles[4]->OnImpact(Hit(Car(4), &m_kWall, SgPoint3(0, -100, 0)));
    EXPECT_NE(m_kAudibles[4]->GetImpactSound(), nullptr);
    // A car that goes out of sight or away gives its place back.
    m_kAudibles[2]->SetEnabled(false);
    m_kAudibles.erase(m_kAudibles.begin() + 3);
    EXPECT_EQ(CVehiclesState::Get().m_iImpactSoundsPlaying, 2);
}

TEST_F(AudibleVehicleTest, CollisionsCloserThanTheMinimalTimeAreSilentAndLeaveTheirTimeInTheTimer) {
    WatchedAudible* pkAudible = AddCar();
    EXPECT_FLOAT_EQ(pkAudible->GetImpactTimer(), 0.5f);
    // Each pair is the time since the last collision and whether it sounds. 0.5 plays and leaves
    // 0. Then 0.3 is too short and stays in the timer. Another 0.3 makes 0.6, plays, and leaves
    // 0.1.
    const std::vector<std::pair<float, bool>> kSteps = {{0.5f, true}, {0.3f, false}, {0.3f, true}};
    const std::vector<float> kTimers = {0.0f, 0.3f, 0.1f};
    for (size_t i = 0; i < kSteps.size(); ++i) {
        SCOPED_TRACE(i);
        m_kEngine.m_kLog.clear();
        pkAudible->OnImpact(Hit(Car(), &m_kWall, SgPoint3(0, -100, 0), kSteps[i].first));
        EXPECT_EQ(Plays().size(), kSteps[i].second ? 1u : 0u);
        EXPECT_NEAR(pkAudible->GetImpactTimer(), kTimers[i], 1e-5f);
    }
}

TEST_F(AudibleVehicleTest, OfTwoCarsOnlyTheFirstSoundsAndACarHitByAnythingElseSoundsToo) {
    AddCar();
    AddCar();
    CRaceGameObjectEntity kBarrel("barrel", nullptr);
    struct Case {
        const char* m_pcWhat;
        CVeskGameObject* m_pkFirst;
        CVeskGameObject* m_pkSecond;
        bool m_bSounds;
    };
    // This car sounds when it is first, or when the first is not a car (a barrel or no object) and
    // it is second. With the other car first it stays silent, and so it does when it takes no
    // part.
    const std::vector<Case> kCases = {
        {"car first, other car second", Car(0), Car(1), true},
        {"other car first", Car(1), Car(0), false},
        {"barrel first", &kBarrel, Car(0), true},
        {"a body of no object first", nullptr, Car(0), true},
        {"not in the collision", Car(1), &kBarrel, false},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        m_kEngine.m_kLog.clear();
        m_kAudibles[0]->OnImpact(Hit(kCase.m_pkFirst, kCase.m_pkSecond, SgPoint3(0, -100, 0)));
        EXPECT_EQ(Plays().size(), kCase.m_bSounds ? 1u : 0u);
    }
    // Only the "Default" group is loaded: a material the car has no group for takes it.
    kBarrel.SetMaterialType(2);
    m_kEngine.m_kLog.clear();
    m_kAudibles[0]->OnImpact(Hit(Car(0), &kBarrel, SgPoint3(0, -100, 0)));
    EXPECT_EQ(Plays(), std::vector<std::string>{"HitHard play once"});
}

class AudibleCollisionTest : public PhysicsLevelTest {};

TEST_F(AudibleCollisionTest, ACollisionOfTheKitReachesTheImpactSoundsThroughItsBodies) {
    // Only the damage and particles files are written here.
    Put(game + "/data/Sound/DamageSettings.ini", kDamage);
    Put(game + "/data/Sound/ParticlesSettings.ini", kParticles);
    RecordingSndEngine kEngine;
    // Both props are mass-10 unit cubes; the audible part is built on the one named car.
    CVeskGameObject* pkCar = AddProp(MakeShapeNode("car", "[Physics]\r\nmass=10\r\n", MakeCubeData(1.0f)));
    CVeskGameObject* pkCrate = AddProp(MakeShapeNode("crate", "[Physics]\r\nmass=10\r\n", MakeCubeData(1.0f)));
    CVeskRCPtr<CVeskIniFile> spIni;
    CVeskIniFileSystem::GetDefault()->GetFileRef(spIni, CVeskSgApplication::DataPath("Sound", "VehicleSettings.ini"));
    CAudibleVehicle kAudible(pkCar);
    ASSERT_TRUE(kAudible.Load(spIni.Get(), CSndListenerId(0)));
    PkCollisionEvent kEvent;
    // The crate is first and the car second, so the car sounds the hit.
    kEvent.first = PartOf(pkCrate)->GetPhysicalObject()->GetKitObject();
    kEvent.second = PartOf(pkCar)->GetPhysicalObject()->GetKitObject();
    kEvent.normal = PkVec3(0, 1, 0);
    // 10 physics units per second are 100 game units per second.
    kEvent.relativeVelocity = PkVec3(0, -10, 0);
    kEvent.timeSinceLastCollision = 0.2f;
    CPhysicalCollisionInfo kInfo(&kEvent);
    // OnCollision turns the kit event into an impact: a speed of 100 against the normal is square
    // and above 50, so HitHard plays.
    kAudible.OnCollision(&kInfo);
    EXPECT_TRUE(std::find(kEngine.m_kLog.begin(), kEngine.m_kLog.end(), "HitHard play once") != kEngine.m_kLog.end());
    // The event's 0.2 seconds since the last collision ends up in the timer.
    EXPECT_NEAR(kAudible.GetImpactTimer(), 0.2f, 1e-5f);
}

TEST_F(AudibleVehicleTest, TheSkidSoundsOnlyAboveItsThresholdWithVolumeAndPitchFromTheAmount) {
    // The threshold is 0.2, volume runs from 0.2 to 1 and pitch from 0.5 to 1.5.
    WriteSound("SkidSettings.ini",
               "[General]\r\nSkidTreshold=0.2\r\n[SkidSettings]\r\nSkidMinVolume=20\r\nSkidMaxVolume=100\r\n"
               "SkidMinPitch=50\r\nSkidMaxPitch=150\r\n[SkidSounds]\r\nSkidding=Skid\r\n");
    AddCar();
    m_kEngine.m_kLog.clear();
    // The mean slip is exactly 0.2, which is not above the threshold, so nothing plays.
    Car()->SetSlips(0.1f, 0.3f, 0.2f, 0.2f);
    Update();
    EXPECT_EQ(Plays(), std::vector<std::string>{});
    // With a mean of 0.5, volume = 0.2 + 0.5 × 0.8 = 0.6 and pitch = 0.5 + 0.5 × 1 = 1. The first
    // Update starts the loop; the second only sets volume and pitch again.
    Car()->SetSlips(0.5f, 0.5f, 0.5f, 0.5f);
    Update();
    Update();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Skid volume 0.6", "Skid pitch 1", "Skid play loop", "Skid volume 0.6",
                                                   "Skid pitch 1"}));
    // Slips beyond 1 count as 1; a negative mean as 0.
    Car()->SetSlips(2, 2, 2, 2);
    Update();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Skid volume 1", "Skid pitch 1.5"}));
    Car()->SetSlips(-1, -1, -1, -1);
    Update();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Skid stop"});
    // With the skid switched off, even full slip plays nothing.
    m_kAudibles[0]->SetSkidOff(true);
    Car()->SetSlips(1, 1, 1, 1);
    Update();
    EXPECT_EQ(Plays(), std::vector<std::string>{});
}

TEST_F(AudibleVehicleTest, TheFireStepThatTheDamageReachesLoopsAndEarlierStepsKeepGoing) {
    AddCar();
    const CAudibleVehicleEngineOnFire& kFire = m_kAudibles[0]->GetEngineOnFire();
    ASSERT_EQ(kFire.GetStepCount(), 2);
    m_kEngine.m_kLog.clear();
    Car()->SetDamage(0.2f);
    // 0.2 is below Smoke's 0.3, so no step is current.
    Update();
    EXPECT_EQ(kFire.GetCurrentStep(), -1);
    Car()->SetDamage(0.5f);
    Update();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"FireSmall volume 0.5", "FireSmall play loop"}));
    Car()->SetDamage(0.8f);
    Update();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"FireBig volume 1", "FireBig play loop"}));
    // Reaching Blaze does not stop Smoke's loop.
    EXPECT_TRUE(m_kEngine.FindSource("FireSmall")->IsPlaying());
    // An unchanged step is asked to go on looping, its volume left alone.
    Car()->SetDamage(0.9f);
    Update();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"FireBig play loop"});
}

TEST_F(AudibleVehicleTest, WaterAndDustSoundWhileWantedAndMovingAndRestartAfterAStop) {
    WatchedAudible* pkAudible = AddCar();
    m_kEngine.m_kLog.clear();
    // Entering water starts the loop at once, before any Update.
    pkAudible->SetInWater(true);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Splash play loop"});
    Car()->SetSpeed(0.1f);
    // A speed of 0.1 counts as not moving, so the splash stops.
    Update();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Splash stop"});
    // Nothing changed, so no second stop is sent.
    Update();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
    // Backwards counts as moving.
    Car()->SetSpeed(-0.2f);
    Update();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Splash play loop"});
    pkAudible->SetOnDust(true);
    pkAudible->SetInWater(false);
    Update();
    // Both lines are in the log taken after this Update, Gravel first.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Gravel play loop", "Splash stop"}));
}

TEST_F(AudibleVehicleTest, ASilentCarStartsNothingAndASilencedOneStaysSilent) {
    struct Case {
        const char* m_pcWhat;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*m_pfnSilence)(CAudibleVehicle&);
    };
    const std::vector<Case> kCases = {
        {"disabled", [](CAudibleVehicle& a) { a.SetEnabled(false); }},
        {"silenced, then enabled", [](CAudibleVehicle& a) {
             a.Silence();
             a.SetEnabled(true);
         }},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // A fresh car for each case keeps Car() and the audible at index 0.
        m_kAudibles.clear();
        m_kCars.clear();
        WatchedAudible* pkAudible = AddCar();
        Car()->SetSpeed(5.0f);
        Car()->SetSlips(1, 1, 1, 1);
        Car()->SetDamage(1.0f);
        // Silencing happens after the physics readings are set but before any trigger, so every
        // trigger meets a silent car.
        kCase.m_pfnSilence(*pkAudible);
        m_kEngine.m_kLog.clear();
        pkAudible->OnImpact(Hit(Car(), &m_kWall, SgPoint3(0, -100, 0)));
        pkAudible->SetInWater(true);
        pkAudible->StartTurbo();
        pkAudible->PlayHorn();
        pkAudible->SetPosition(SgPoint3(1, 1, 1));
        Update();
        EXPECT_EQ(TakeLog(), std::vector<std::string>{});
        // Silence() then SetEnabled(true) still leaves the car disabled.
        EXPECT_FALSE(pkAudible->IsEnabled());
    }
}

TEST_F(AudibleVehicleTest, DisablingStopsTheCarsRunningSoundsButLeavesWaterAndHorn) {
    WatchedAudible* pkAudible = AddCar();
    Car()->SetSpeed(5.0f);
    Car()->SetSlips(1, 1, 1, 1);
    // Damage 0.5 reaches only Smoke, so FireSmall is the fire sound stopped below.
    Car()->SetDamage(0.5f);
    pkAudible->SetInWater(true);
    pkAudible->OnImpact(Hit(Car(), &m_kWall, SgPoint3(0, -100, 0)));
    pkAudible->StartTurbo();
    pkAudible->PlayHorn();
    Update();
    m_kEngine.m_kLog.clear();
    pkAudible->m_kModel.clear();
    pkAudible->SetEnabled(false);
    // Both turbo sources get a stop even though only ignition was started. Splash and Horn are not
    // stopped.
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"HitHard stop", "Skid stop", "TurboOn stop", "TurboRun stop", "FireSmall stop"}));
    EXPECT_EQ(pkAudible->m_kModel, std::vector<std::string>{"disable"});
    // A second disable sends nothing to the model; enabling sends "enable".
    pkAudible->SetEnabled(false);
    pkAudible->SetEnabled(true);
    EXPECT_EQ(pkAudible->m_kModel, (std::vector<std::string>{"disable", "enable"}));
}

TEST_F(AudibleVehicleTest, TheEngineModelHearsTheCarsGearAndRpmOrBothOverrides) {
    WatchedAudible* pkAudible = AddCar();
    // 4567.8 reaches the model as 4567.
    Car()->SetEngine(3, 4567.8f);
    Car()->m_kRawInputs.m_fThrottle = 0.5f;
    Update();
    // An rpm of −1 overrides nothing, so the car's own gear and rpm are still used; the throttle
    // of 0.01 counts as off.
    pkAudible->SetEngineOverrides(1, -1);
    Car()->m_kRawInputs.m_fThrottle = 0.01f;
    Update();
    pkAudible->SetEngineOverrides(1, 2000);
    Update();
    EXPECT_EQ(pkAudible->m_kModel,
              (std::vector<std::string>{"update 3 4567 on", "update 3 4567 off", "update 1 2000 off"}));

    pkAudible->m_kModel.clear();
    // A successful load logs "load" then "start"; the failing one logs only "load" and returns
    // false.
    EXPECT_TRUE(pkAudible->LoadEngineSound(CSndListenerId(2)));
    pkAudible->m_bModelLoads = false;
    EXPECT_FALSE(pkAudible->LoadEngineSound(CSndListenerId(2)));
    const std::string kLoad = std::string("load ") + pkAudible->GetEngineSoundPath().GetText() + " 2";
    EXPECT_EQ(pkAudible->m_kModel, (std::vector<std::string>{kLoad, "start", kLoad}));

    // The old engine model: nothing to load, nothing to update.
    // The saved copy in the user's folder is the one read.
    Put(user + "/data/Sound/VehicleSettings.ini", "[General]\r\nUseNewCarEngineModel=0\r\n");
    Restart();
    ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    // This car is the second audible in m_kAudibles, hence Update(1) below.
    WatchedAudible* pkOld = AddCar();
    EXPECT_TRUE(pkOld->LoadEngineSound(CSndListenerId(2)));
    Update(1);
    EXPECT_EQ(pkOld->m_kModel, std::vector<std::string>{});
}

TEST_F(AudibleVehicleTest, TheTurboIgnitesThenStreamsAndStopsWhateverItsStateOrWhenSilenced) {
    WatchedAudible* pkAudible = AddCar();
    m_kEngine.m_kLog.clear();
    pkAudible->StartTurbo();
    // A second start while igniting does not play again.
    pkAudible->StartTurbo();
    Update();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"TurboOn play once"});
    // Only when ignition has ended does the next Update start the streaming loop.
    m_kEngine.FindSource("TurboOn")->End();
    Update();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"TurboRun play loop"});
    EXPECT_EQ(pkAudible->GetTurbo().GetState(), CAudibleVehicleTurbo::STATE_STREAMING);
    pkAudible->StopTurbo();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"TurboRun stop"});
    pkAudible->StartTurbo();
    // Stopping before any Update stops ignition right after it began.
    pkAudible->StopTurbo();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"TurboOn play once", "TurboOn stop"}));

    pkAudible->SilenceTurbo();
    EXPECT_TRUE(pkAudible->IsTurboSilenced());
    // Silencing stops both sources, whatever their state, and later starts play nothing.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"TurboOn stop", "TurboRun stop"}));
    pkAudible->StartTurbo();
    EXPECT_EQ(Plays(), std::vector<std::string>{});
}

TEST_F(AudibleVehicleTest, TheVehicleRestartsTheHornAndPassesTheSurfacesAndTheTurbo) {
    SoundTestCar kCar;
    CVehicleType::CCreateArgs kArgs;
    kArgs.m_spAudibleIni = Settings("VehicleSettings.ini");
    // The car builds its audible part from the creation args' VehicleSettings and loads it.
    kCar.CreateAudiblePart(kArgs, CVeskGameObjectDescription());
    ASSERT_NE(kCar.GetAudiblePart(), nullptr);
    ASSERT_TRUE(kCar.GetAudiblePart()->IsLoaded());
    m_kEngine.m_kLog.clear();
    kCar.PlayHorn();
    // A second horn stops the first one and starts it again.
    kCar.PlayHorn();
    kCar.SetOnDust(true);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Horn play once", "Horn stop", "Horn play once", "Gravel play loop"}));

    // A car out of sight is silenced by its frame; in sight, the turbo follows its value.
    CVeskGameFrameInfo kInfo;
    // A turbo value of 0.6 is set, yet the frame leaves the car out of sight, so no turbo sound
    // plays.
    kCar.m_kRawInputs.m_fTurbo = 0.6f;
    kCar.Update(kInfo);
    EXPECT_FALSE(kCar.GetAudiblePart()->IsEnabled());
    EXPECT_EQ(Plays(), std::vector<std::string>{});
}
