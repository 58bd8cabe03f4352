// The menu data kit: the scenes built in memory carry the fields, node texts and text boxes the
// menus look up, and the written set loads back through the engine's and the game's own readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "shell/CVeskSgFont.h"
#include "shell/CVeskSgNodeIni.h"
#include "shell/CVeskSgScene.h"
#include "tests/shell/FontTestSupport.h"
#include "game/app/CApplication.h"
#include "game/database/CAppFixedDatabase.h"
#include "game/hud/CAppOverlayControllerIndicators.h"
#include "menu/text/CVeskMenuTextGenerator.h"
#include "menus/CAppStateMenuFinalize.h"
#include "menus/CAppStateMenuInitialize.h"
#include "menus/CWinLoadMenu.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinInfo.h"
#include "menus/windows/CWinMain.h"
#include "menus/windows/CWinYesNo.h"
#include "menus/windows/league/CAppUnlockPresenter.h"
#include "menus/windows/league/CWinChampionship.h"
#include "menus/windows/league/CWinChampionshipCompleted.h"
#include "menus/windows/league/CWinChampionshipUnlock.h"
#include "menus/windows/league/CWinLeague.h"
#include "menus/windows/league/CWinLeagueCompleted.h"
#include "menus/windows/league/CWinLeagueResults.h"
#include "menus/windows/league/CWinLeagueUnlock.h"
#include "menus/windows/media/CWinMediaView.h"
#include "menus/windows/media/CWinSelectMedia.h"
#include "menus/windows/options/CWinControllerPC.h"
#include "menus/windows/options/CWinDisplay.h"
#include "menus/windows/options/CWinPause.h"
#include "menus/windows/options/CWinProgress.h"
#include "menus/windows/options/CWinSound.h"
#include "menus/windows/race/CWinFinishRace.h"
#include "menus/windows/race/CWinHighscore.h"
#include "menus/windows/race/CWinInputName.h"
#include "menus/windows/race/CWinRaceResults.h"
#include "menus/windows/race/CWinRetry.h"
#include "menus/windows/race/CWinSelectCar.h"
#include "menus/windows/race/CWinSelectTrack.h"
#include "menus/windows/race/QuickRaceWindows.h"
#include "tests/support/TempDir.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoOverlay.h"
#include "tools/demodata/PelvorDemoTracks.h"
#include "tools/menudata/PelvorMenuControls.h"
#include "tools/menudata/PelvorMenuData.h"
#include "tools/menudata/PelvorMenuGallery.h"
#include "tools/menudata/PelvorMenuTexts.h"
#include "tools/menudata/PelvorMenuWindows.h"

using namespace PelvorMenuData;

namespace {

// Lower-cases byte by byte through unsigned char, so bytes above 127 reach tolower as non-negative
// values. Field names and folder names are compared through it without regard to case.
std::string Lower(std::string kText) {
    std::transform(kText.begin(), kText.end(), kText.begin(), [](unsigned char c) { return std::tolower(c); });
    return kText;
}

// The window scenes come first, then the loading screen, the gallery and the cursor, so the tests
// that walk every scene also cover the three scenes that are not windows.
std::vector<MenuSceneDesc> AllScenes() {
    std::vector<MenuSceneDesc> kScenes = WindowSceneDescs();
    kScenes.push_back(LoadScreenSceneDesc());
    kScenes.push_back(GallerySceneDesc());
    kScenes.push_back(CursorSceneDesc());
    return kScenes;
}

// A node with INI text, parsed as the menu framework parses it.
struct TypedNode {
    // Points into a scene tree; the test's root pointer must keep that tree alive for as long as
    // the record is used.
    SgNode* m_pkNode;
    // The [General] Type value, or "None" when the node's text has no such key.
    std::string m_kType;
    // The [General] Name value, or empty when missing; tests compare it with the engine node's own
    // name.
    std::string m_kName;
    // The node's string data parsed as an INI file named after the node, so sections and keys are
    // read as the menu framework reads them.
    CVeskRCPtr<CVeskIniFile> m_spIni;

    // Falls back to pcDefault when either the section or the key is missing. For example,
    // Value("Properties", "TextID", "-1") lets a caller treat an absent id as -1.
    std::string Value(const char* pcSection, const char* pcKey, const char* pcDefault = "") const {
        VeskString kValue;
        m_spIni->GetString(kValue, pcSection, pcKey, pcDefault);
        return kValue.GetText();
    }
    // The keys of the node's "Properties" section.
    std::vector<std::string> PropertyKeys() const {
        // Each entry's text is cut at its first '='. An entry with no '=' keeps its whole text,
        // because find gives npos and substr(0, npos) takes everything. With no Properties section
        // the list is empty.
        std::vector<std::string> kKeys;
        const CVeskIniSection* pkSection = m_spIni->FindSection("Properties");
        for (int i = 0; pkSection && i < pkSection->GetEntryCount(); ++i) {
            const std::string kEntry = pkSection->GetEntry(i)->GetText();
            kKeys.push_back(kEntry.substr(0, kEntry.find('=')));
        }
        return kKeys;
    }
};

// Walks depth first and records a node before its children, so two trees of the same shape give
// their records in the same order; the load-back test compares them index by index. Nodes without
// text are not recorded, but their children are still visited. Children that are not nodes, such
// as shapes, are skipped.
void CollectTyped(SgNode* pkNode, std::vector<TypedNode>& kOut) {
    const VeskString kText = GetNodeStringData(pkNode);
    if (!kText.IsEmpty()) {
        // Type and name start empty and are filled on the next lines, because Value needs m_spIni
        // set before it can read them.
        TypedNode kTyped{pkNode, "", "", new CVeskIniFakeFile(pkNode->GetName(), kText.GetText())};
        kTyped.m_kType = kTyped.Value("General", "Type", "None");
        kTyped.m_kName = kTyped.Value("General", "Name");
        kOut.push_back(kTyped);
    }
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        if (auto* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i))) CollectTyped(pkChild, kOut);
    }
}

std::vector<TypedNode> TypedNodes(SgNode* pkRoot) {
    std::vector<TypedNode> kNodes;
    CollectTyped(pkRoot, kNodes);
    return kNodes;
}

// Looks only at the node's direct children, not deeper. It returns null for a null node or when no
// child is a tri-shape, which the callers assert against.
SgTriShape* FirstShape(SgNode* pkNode) {
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i) {
        if (auto* pkShape = SgDynamicCast<SgTriShape>(pkNode->GetAt(i))) return pkShape;
    }
    return nullptr;
}

// Returns the first description with that file name, as a pointer into kScenes. The pointer is
// only valid while that vector lives unchanged.
const MenuSceneDesc* FindScene(const std::vector<MenuSceneDesc>& kScenes, const std::string& kFile) {
    for (const MenuSceneDesc& kDesc : kScenes) {
        if (kDesc.m_kFile == kFile) return &kDesc;
    }
    return nullptr;
}

// ---- Each window's fields as its Part names them. A field is written "Name", "Name=n" for a text
// carousel of n items, or "Name/simple" for a simple carousel; the kind follows the prefix.
struct WindowFields {
    // The scene file whose built tree is checked.
    const char* m_pcFile;
    // Space-separated field specs. An empty string means the window has no typed nodes beyond its
    // root and captions.
    std::string m_kFields;
};

// Puts a space before every name, so a following literal must start with its own space.
// Series("LblRacer%d", 1, 2) gives " LblRacer1 LblRacer2". Names longer than 63 characters would
// be cut by snprintf.
std::string Series(const char* pcFormat, int iFirst, int iLast) {
    std::string kOut;
    for (int i = iFirst; i <= iLast; ++i) {
        char acName[64];
        std::snprintf(acName, sizeof acName, pcFormat, i);
        kOut += std::string(" ") + acName;
    }
    return kOut;
}

// Each entry is split on whitespace by the field test. "CrsLaps=6" asks for a text carousel of six
// items, and "CrsSelectionCar/simple" asks for a simple carousel.
std::vector<WindowFields> WindowFieldTable() {
    return {
        {"ScrBackground.vrf", "FrmBackground FrmWhiteBorder FrmScrController FrmScrSelectCar FrmTransparent"},
        {"ScrNavigation.vrf", "LblAccept LblCancel FrmAccept FrmCancelUK FrmCancelFR"},
        {"PupInfo.vrf", "LblInfo"},
        {"PupYesNo.vrf", "BtnYes BtnNo LblInfo"},
        {"ScrLoadMenu.vrf", "LblLoadTitle LblLoading LblInfo SldProgress"},
        {"ScrMainMenu.vrf", "CrsSinglePlayer=4 CrsMultiPlayer=2 CrsOptions=6 CrsExtras=3 BtnExit"},
        {"ScrChampionship.vrf", Series("BtnChampionship%d", 1, 4) + Series("LblChampionship%dValue", 1, 4) +
                                    Series("LblChampionship%dLocked", 1, 4)},
        {"ScrLeague.vrf",
         Series("BtnLeague%d", 1, 4) + " LblLeagueTitle LblLeagueInfo LblInfo" + Series("LblLeagueCompleted%d", 1, 4)},
        {"ScrSelectCar.vrf", "LblSelectCarTitle CrsSelectionCar/simple CrsSelectionColor/simple LblLocked"},
        {"ScrSelectTrack.vrf", "CrsSelectTrack=1 CrsSelectTime=4 CrsSelectDirection=2 FrmSelectTrack LblLocked"},
        {"ScrSelectRole.vrf", "CrsSelectRole=2 FrmSelectRole"},
        {"ScrRacerSetup.vrf",
         "CrsLaps=6 CrsDifficulty=3 CrsDamage=2 CrsTraffic=2 CrsPolice=2 CrsGhostCar=2 CrsCatchup=2"},
        {"ScrSelectMedia.vrf", "LblSelectMediaTitle CrsSelectMedia=1 FrmSelectMedia LblLocked"},
        {"ScrMediaView.vrf", "CrsSelectItem=1 CrsSelectPage=1 FrmBackground FrmTransparent LblMediaViewTitle LblInfo"},
        {"ScrHighscore.vrf",
         Series("LblHighscore%d", 1, 5) + Series("LblHighscore%dValue", 1, 5) + " CrsType=2 CrsTrack=4 CrsDirection=2"},
        {"ScrCredits.vrf", ""},
        {"ScrSound.vrf", "CrsMusic=11 CrsSound=11"},
        {"ScrDisplay.vrf", "CrsResolution=5 CrsColourDepth=2 CrsQuality=2"},
        {"ScrController.vrf",
         "LblControlls LblAccelerateValue LblBreakValue LblNitroValue LblCameraValue LblHornValue "
         "LblSteerLeftValue LblSteerRightValue LblRespawnValue LblMenuValue LblVibration CrsTypes=4 "
         "CrsPresets=3 CrsSensitivity=11"},
        {"ScrLoadSave.vrf", "BtnReset LblCompletedValue LblTimePlayedValue"},
        {"PupMemoryCard.vrf", "LblInfo"},
        {"ScrFinishRace.vrf", "LblResult LblInfo LblMultiPlayer1 LblMultiPlayer2 LblSinglePlayer"},
        {"ScrRaceResults.vrf", "LblChampionship LblRace LblTrack LblTotalTime LblLapTime" + Series("LblRacer%d", 1, 4) +
                                   Series("LblRacer%dTotalTime", 1, 4) + Series("LblRacer%dLapTime", 1, 4)},
        {"EdtSelectionName.vrf", "EdtSelectionName LblSelectionName LblInfo LblTitle"},
        {"ScrLeagueResults.vrf", "LblChampionship LblRace LblTrack" + Series("LblRacer%d", 1, 4) +
                                     Series("LblRacer%dPrevious", 1, 4) + Series("LblRacer%dWon", 1, 4) +
                                     Series("LblRacer%dTotal", 1, 4)},
        {"PupCompleted.vrf", "LblCompleted"},
        {"ScrUnlock.vrf", "FrmBackground FrmUnlockedTrack FrmUnlockedCar LblInfo LblName"},
        {"PupEndRace.vrf", "LblExit BtnResume BtnExit BtnRestart CrsMusic=11 CrsSound=11"},
        {"ScrSplashScreen.vrf", "LblPressStart FrmLogoEN FrmLogoDE"},
        {"ScrSelectLanguage.vrf", "BtnEnglish BtnFrancais BtnDeutsch BtnNederlands"},
        {"ScrDemoMode.vrf", Series("FrmLogoDemo%d", 1, 4) + " LblPressStart"},
        {"ScrLoadGame.vrf", "LblLoadTitle LblChampionship LblRace LblTrack LblLoading LblInfo SldProgress"},
    };
}

// Only the first three letters decide the kind; bSimple matters only for "Crs". An unknown prefix
// gives "?", which matches no real type, so a misspelt field fails the kind check instead of
// passing.
std::string KindOfField(const std::string& kField, bool bSimple) {
    const std::string kPrefix = kField.substr(0, 3);
    if (kPrefix == "Crs") return bSimple ? "ControlCarouselSimple" : "ControlCarouselText";
    if (kPrefix == "Btn") return "ControlButton";
    if (kPrefix == "Lbl") return "ControlLabel";
    if (kPrefix == "Frm") return "ControlForm";
    if (kPrefix == "Sld") return "ControlSlider";
    if (kPrefix == "Edt") return "ControlEdit";
    return "?";
}

class MenuSceneTest : public ::testing::Test {};

}  // namespace

// The table has 34 windows but only 31 distinct files, because some window types share a scene
// file. WindowSceneDescs gives one description per file, so its size must equal the distinct
// count.
TEST_F(MenuSceneTest, EveryWindowOfTheTableHasItsSceneFileTypedAppWindow) {
    const std::vector<MenuSceneDesc> kScenes = WindowSceneDescs();
    std::set<std::string> kFiles;
    for (const MenuWindowEntry& kEntry : kMenuWindowTable) {
        SCOPED_TRACE(kEntry.m_pcTypeName);
        kFiles.insert(kEntry.m_pcSceneFile);
        const MenuSceneDesc* pkDesc = FindScene(kScenes, kEntry.m_pcSceneFile);
        ASSERT_NE(pkDesc, nullptr);
        EXPECT_EQ(pkDesc->m_kRootType, "AppWindow");
    }
    EXPECT_EQ(std::size(kMenuWindowTable), 34u);
    EXPECT_EQ(kFiles.size(), 31u);
    EXPECT_EQ(kScenes.size(), kFiles.size());
    EXPECT_EQ(LoadScreenSceneDesc().m_kRootType, "WinLoadscreen");
}

// For each window in the table, every listed field must appear exactly once with the expected
// kind, sub-nodes and item count, and no other controls may exist.
TEST_F(MenuSceneTest, EachWindowFieldAppearsOnceWithItsKindAndItemCount) {
    std::vector<MenuSceneDesc> kScenes = WindowSceneDescs();
    // The loading screen is added because ScrLoadGame.vrf in the table is its scene, not a window
    // scene.
    kScenes.push_back(LoadScreenSceneDesc());
    for (const WindowFields& kWindow : WindowFieldTable()) {
        SCOPED_TRACE(kWindow.m_pcFile);
        const MenuSceneDesc* pkDesc = FindScene(kScenes, kWindow.m_pcFile);
        ASSERT_NE(pkDesc, nullptr);
        SgPointer<SgNode> spRoot = BuildMenuScene(*pkDesc);
        ASSERT_NE(spRoot, nullptr);
        const std::vector<TypedNode> kNodes = TypedNodes(spRoot);
        std::istringstream kFields(kWindow.m_kFields);
        std::string kSpec;
        int iFields = 0;
        while (kFields >> kSpec) {
            SCOPED_TRACE(kSpec);
            // Parses a spec. For "CrsLaps=6", '=' is at 7 and there is no '/', so the field is
            // "CrsLaps". For "CrsSelectionCar/simple", '/' is at 15, so the field is
            // "CrsSelectionCar" and bSimple is set.
            const bool bSimple = kSpec.find("/simple") != std::string::npos;
            const size_t uiCount = kSpec.find('=');
            const std::string kField = kSpec.substr(0, std::min(uiCount, kSpec.find('/')));
            std::vector<const TypedNode*> kMatches;
            for (const TypedNode& kNode : kNodes) {
                // Names are matched without case, so a second node differing only in case also
                // matches and fails the single-match assert. The next checks then demand the exact
                // case.
                if (Lower(kNode.m_kName) == Lower(kField)) kMatches.push_back(&kNode);
            }
            ASSERT_EQ(kMatches.size(), 1u);
            EXPECT_EQ(kMatches[0]->m_kType, KindOfField(kField, bSimple));
            EXPECT_STREQ(kMatches[0]->m_pkNode->GetName(), kField.c_str());
            // The nodes the kinds look up below themselves; an edit's items include its backspace.
            const TypedNode& kField0 = *kMatches[0];
            // These property values name nodes that must exist under the field's own node. Empty
            // values are skipped, since not every kind uses every key.
            for (const char* pcNodeKey : {"Carousel", "Thumb", "TextNode"}) {
                const std::string kPart = kField0.Value("Properties", pcNodeKey);
                if (!kPart.empty()) {
                    EXPECT_NE(FindNodeByName(kField0.m_pkNode, kPart.c_str()), nullptr) << kPart;
                }
            }
            // Simple carousels and edits must name a Carousel node, and sliders a Thumb; a text
            // carousel or a label may name neither.
            if (kField0.m_kType == "ControlCarouselSimple" || kField0.m_kType == "ControlEdit") {
                EXPECT_FALSE(kField0.Value("Properties", "Carousel").empty());
            }
            if (kField0.m_kType == "ControlSlider") {
                EXPECT_FALSE(kField0.Value("Properties", "Thumb").empty());
            }
            // BackSpace must be a single character that is also one of the edit's Items, so the
            // grid can offer it.
            if (kField0.m_kType == "ControlEdit") {
                const std::string kBackSpace = kField0.Value("Properties", "BackSpace");
                ASSERT_EQ(kBackSpace.size(), 1u);
                EXPECT_NE(kField0.Value("Properties", "Items").find(kBackSpace[0]), std::string::npos);
            }
            // Only specs with '=' check the item count, compared as text: "CrsMusic=11" expects
            // ItemCount to read "11".
            if (uiCount != std::string::npos) {
                EXPECT_EQ(kMatches[0]->Value("Properties", "ItemCount"), kSpec.substr(uiCount + 1));
            }
            ++iFields;
        }
        // Besides the root, the fields and the buttons' captions, a window has no typed nodes.
        int iOthers = 0;
        for (const TypedNode& kNode : kNodes) {
            if (kNode.m_pkNode != spRoot && kNode.m_kType != "Text") ++iOthers;
        }
        EXPECT_EQ(iOthers, iFields);
    }
}

// The select-car window's car pictures, dummies and selected-car marker must be found by name, and
// each colour swatch must carry a material.
TEST_F(MenuSceneTest, WindowsFindTheirPlainNodesAndRecolourTheSwatchMaterials) {
    const std::vector<MenuSceneDesc> kScenes = WindowSceneDescs();
    SgPointer<SgNode> spCar = BuildMenuScene(*FindScene(kScenes, "ScrSelectCar.vrf"));
    std::vector<std::string> kNames;
    // The names are built as the window looks them up. Numbers below 10 take a leading zero: 5
    // gives "CrsSelectionCarValue05", and 22 gives the dummy "CrsSelectionCarValue22dummy".
    for (int i = 22; i <= 24; ++i) kNames.push_back("CrsSelectionCarValue" + std::to_string(i) + "dummy");
    for (int i = 1; i <= 24; ++i)
        kNames.push_back((i < 10 ? "CrsSelectionCarValue0" : "CrsSelectionCarValue") + std::to_string(i));
    for (int i = 1; i <= 4; ++i) kNames.push_back("CrsSelectionCarValue0" + std::to_string(i) + "dummy");
    kNames.push_back("NulSelectedCar");
    for (const std::string& kName : kNames) {
        SCOPED_TRACE(kName);
        EXPECT_NE(FindNodeByName(spCar, kName.c_str()), nullptr);
    }
    // The swatches: a material in the node's subtree, as the window searches for it.
    for (int i = 1; i <= 4; ++i) {
        SgNode* pkSwatch = FindNodeByName(spCar, ("CrsSelectionColorValue0" + std::to_string(i)).c_str());
        ASSERT_NE(pkSwatch, nullptr);
        SgTriShape* pkShape = FirstShape(pkSwatch);
        ASSERT_NE(pkShape, nullptr);
        EXPECT_NE(pkShape->GetProperty(SgProperty::MATERIAL), nullptr);
    }
    SgPointer<SgNode> spUnlock = BuildMenuScene(*FindScene(kScenes, "ScrUnlock.vrf"));
    EXPECT_NE(FindNodeByName(spUnlock, "NulUnlockedCar"), nullptr);
}

// The car row before it slides: the first car in the middle and three pictures either side, the
// outermost ones wholly inside what the camera sees (their corners projected onto the screen plane).
TEST_F(MenuSceneTest, TheCarRowsOutermostPicturesLieInsideTheScreen) {
    // The scene is built and updated at time 0 so the world transforms read below are set.
    SgPointer<SgNode> spCar = BuildMenuScene(*FindScene(WindowSceneDescs(), "ScrSelectCar.vrf"));
    spCar->Update(0.0f);
    const struct {
        const char* pcName;
        float fSide;
    } kCases[] = {{"CrsSelectionCarValue22dummy", -1.0f}, {"CrsSelectionCarValue01", 0.0f}, {"CrsSelectionCarValue04", 1.0f}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        SgTriShape* pkShape = FirstShape(FindNodeByName(spCar, kCase.pcName));
        ASSERT_NE(pkShape, nullptr);
        float fLeft = 1e9f;
        float fRight = -1e9f;
        // A vertex's world position is the translation plus the rotation of the scaled vertex,
        // with one uniform scale.
        for (unsigned short i = 0; i < pkShape->GetModelData()->GetVertexCount(); ++i) {
            const SgPoint3 kWorld = pkShape->GetWorldTranslate() +
                                    pkShape->GetWorldRotate() * (pkShape->GetVertices()[i] * pkShape->GetWorldScale());
            // Projects onto the menu plane at y = 0, seen from a camera kMenuCameraDistance in
            // front of it on the −y side: x is scaled by d / (y + d). With d = 10, a vertex at x =
            // 4 and y = 10 lands at 2.
            const float fScreenX = kWorld.x * kMenuCameraDistance / (kWorld.y + kMenuCameraDistance);
            fLeft = std::min(fLeft, fScreenX);
            fRight = std::max(fRight, fScreenX);
        }
        // Both projected edges must stay within ±half the plane's width.
        EXPECT_GE(fLeft, -kMenuPlaneWidth * 0.5f);
        EXPECT_LE(fRight, kMenuPlaneWidth * 0.5f);
        // The first car in the middle; the outermost pictures out past a third of the half screen.
        if (kCase.fSide == 0.0f) {
            // The middle car is centred: its left and right edges are mirror images, to within
            // 0.01.
            EXPECT_NEAR(fLeft + fRight, 0.0f, 0.01f);
        } else {
            // fSide flips the sign so both outer pictures are tested outwards. Their midpoint must
            // lie past a sixth of the full width, that is a third of the half screen.
            EXPECT_GT(kCase.fSide * (fLeft + fRight) * 0.5f, kMenuPlaneWidth / 6.0f);
        }
    }
}

// The picture viewer's title, picture and counters, the background's white border and the
// navigation's buttons drawn with every window, each in a band of the screen of its own (their
// heights projected onto the screen plane).
TEST_F(MenuSceneTest, ThePictureViewersTitlePictureAndCountersStandApartBetweenBorderAndButtons) {
    // Builds the picture viewer, the navigation and the background, and checks their vertical
    // bands from top to bottom: border, title, picture, counters, buttons.
    const std::vector<MenuSceneDesc> kScenes = WindowSceneDescs();
    SgPointer<SgNode> spView = BuildMenuScene(*FindScene(kScenes, "ScrMediaView.vrf"));
    SgPointer<SgNode> spNavigation = BuildMenuScene(*FindScene(kScenes, "ScrNavigation.vrf"));
    SgPointer<SgNode> spBackground = BuildMenuScene(*FindScene(kScenes, "ScrBackground.vrf"));
    // All three roots are updated before their world transforms are projected.
    for (SgNode* pkRoot : {spView.Get(), spNavigation.Get(), spBackground.Get()}) pkRoot->Update(0.0f);
    struct Band {
        float fBottom = 1e9f;
        float fTop = -1e9f;
    };
    // The named object may be a shape itself, or a node whose first direct child shape is used.
    // Its vertices are projected on z the same way x is projected elsewhere.
    auto BandOf = [](SgNode* pkRoot, const char* pcName) {
        Band kBand;
        SgAVObject* pkObject = FindNodeByName(pkRoot, pcName);
        SgTriShape* pkShape = SgDynamicCast<SgTriShape>(pkObject);
        if (!pkShape) pkShape = FirstShape(SgDynamicCast<SgNode>(pkObject));
        EXPECT_NE(pkShape, nullptr) << pcName;
        for (unsigned short i = 0; pkShape && i < pkShape->GetModelData()->GetVertexCount(); ++i) {
            const SgPoint3 kWorld = pkShape->GetWorldTranslate() +
                                    pkShape->GetWorldRotate() * (pkShape->GetVertices()[i] * pkShape->GetWorldScale());
            const float fScreenZ = kWorld.z * kMenuCameraDistance / (kWorld.y + kMenuCameraDistance);
            kBand.fBottom = std::min(kBand.fBottom, fScreenZ);
            kBand.fTop = std::max(kBand.fTop, fScreenZ);
        }
        return kBand;
    };
    const Band kTitle = BandOf(spView, "LblMediaViewTitle");
    const Band kPicture = BandOf(spView, "FrmBackground");
    const Band kButtons = BandOf(spNavigation, "FrmAccept");
    // The border's band comes from the first shape directly under FrmWhiteBorder. The title's top
    // must lie below that shape's bottom.
    EXPECT_LT(kTitle.fTop, BandOf(spBackground, "FrmWhiteBorder").fBottom);
    // The picture sits wholly below the title.
    EXPECT_LT(kPicture.fTop, kTitle.fBottom);
    for (const char* pcCounter : {"CrsSelectItem", "CrsSelectPage"}) {
        SCOPED_TRACE(pcCounter);
        const Band kCounter = BandOf(spView, pcCounter);
        // Each counter lies between the picture above and the navigation's buttons below.
        EXPECT_LT(kCounter.fTop, kPicture.fBottom);
        EXPECT_GT(kCounter.fBottom, kButtons.fTop);
    }
}

namespace PelvorMenuDataLayoutTest {

// ---- Where the scenes' shapes stand on the screen: their corners projected onto the menu plane
// (x right, z up, the screen's centre 0), as the camera shows them.
struct PlaneRect {
    // The bounds start inverted, so the first vertex sets all four. A rectangle that was never
    // filled keeps left > right and overlaps nothing.
    float fLeft = 1e9f, fRight = -1e9f, fBottom = 1e9f, fTop = -1e9f;
    // The comparisons are strict, so rectangles that only share an edge do not overlap. For
    // example, [0, 1] and [1, 2] on x fail at 1 < 1.
    bool Overlaps(const PlaneRect& r) const {
        return fLeft < r.fRight && r.fLeft < fRight && fBottom < r.fTop && r.fBottom < fTop;
    }
};

struct PlacedShape {
    SgTriShape* pkShape;
    std::string kName;
    PlaneRect kRect;
    float fDepth;  // the distance of its nearest corner from the menu plane, away from the camera
};

// Uses the same perspective scale d / (y + d) as the tests above for both x and z. The depth is
// the smallest world y among the vertices, written only when pfDepth is given.
PlaneRect ProjectedRect(const SgTriShape* pkShape, float* pfDepth = nullptr) {
    PlaneRect kRect;
    float fDepth = 1e9f;
    for (unsigned short i = 0; i < pkShape->GetModelData()->GetVertexCount(); ++i) {
        const SgPoint3 kWorld = pkShape->GetWorldTranslate() +
                                pkShape->GetWorldRotate() * (pkShape->GetVertices()[i] * pkShape->GetWorldScale());
        const float fScale = kMenuCameraDistance / (kWorld.y + kMenuCameraDistance);
        kRect.fLeft = std::min(kRect.fLeft, kWorld.x * fScale);
        kRect.fRight = std::max(kRect.fRight, kWorld.x * fScale);
        kRect.fBottom = std::min(kRect.fBottom, kWorld.z * fScale);
        kRect.fTop = std::max(kRect.fTop, kWorld.z * fScale);
        fDepth = std::min(fDepth, kWorld.y);
    }
    if (pfDepth) *pfDepth = fDepth;
    return kRect;
}

// Every shape in the subtree, or only the text boxes (the quads the text generator lays letters in).
void CollectShapes(SgAVObject* pkObject, bool bTextBoxesOnly, std::vector<PlacedShape>& kOut) {
    // A shape ends the walk, since shapes are leaves here. A text box is a shape whose name is
    // longer than three characters and ends in "Box", so a shape named just "Box" is not one.
    if (auto* pkShape = SgDynamicCast<SgTriShape>(pkObject)) {
        const std::string kName = pkShape->GetName() ? pkShape->GetName() : "";
        const bool bTextBox = kName.size() > 3 && kName.compare(kName.size() - 3, 3, "Box") == 0;
        if (!bTextBoxesOnly || bTextBox) {
            PlacedShape kPlaced{pkShape, kName, {}, 0.0f};
            kPlaced.kRect = ProjectedRect(pkShape, &kPlaced.fDepth);
            kOut.push_back(kPlaced);
        }
        return;
    }
    // Objects that are neither shapes nor nodes, such as a camera, give a null cast and are
    // skipped.
    auto* pkNode = SgDynamicCast<SgNode>(pkObject);
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i)
        CollectShapes(pkNode->GetAt(i), bTextBoxesOnly, kOut);
}

std::vector<PlacedShape> ShapesOf(SgAVObject* pkObject, bool bTextBoxesOnly = false) {
    std::vector<PlacedShape> kShapes;
    CollectShapes(pkObject, bTextBoxesOnly, kShapes);
    return kShapes;
}

// The windows drawn over the background: every window scene but the background's own.
std::vector<MenuSceneDesc> WindowsOverTheBackground() {
    // The background is left out because the border being checked is its own.
    std::vector<MenuSceneDesc> kWindows;
    for (const MenuSceneDesc& kDesc : WindowSceneDescs())
        if (kDesc.m_kFile != "ScrBackground.vrf") kWindows.push_back(kDesc);
    return kWindows;
}

// The white border reads as one thin outline along the screen's edges, and no window's text stands
// on it: no title runs into it.
TEST_F(MenuSceneTest, TheWhiteBorderIsAThinOutlineClearOfEveryWindowsTexts) {
    // The scene is updated first, so the border strips' world transforms are set before they are
    // projected.
    SgPointer<SgNode> spBackground = BuildMenuScene(*FindScene(WindowSceneDescs(), "ScrBackground.vrf"));
    ASSERT_NE(spBackground, nullptr);
    spBackground->Update(0.0f);
    const std::vector<PlacedShape> kBorder = ShapesOf(FindNodeByName(spBackground, "FrmWhiteBorder"));
    ASSERT_FALSE(kBorder.empty());
    // Thin: no strip of it thicker than a sixtieth of the screen's height.
    constexpr float fThin = kMenuPlaneHeight / 60.0f;
    const float fHalfWidth = kMenuPlaneWidth * 0.5f;
    const float fHalfHeight = kMenuPlaneHeight * 0.5f;
    bool abEdges[4] = {false, false, false, false};  // top, bottom, left, right
    for (const PlacedShape& kStrip : kBorder) {
        SCOPED_TRACE(kStrip.kName);
        const PlaneRect& r = kStrip.kRect;
        // Each strip's thinner side must be at most fThin, whatever its direction.
        EXPECT_LE(std::min(r.fRight - r.fLeft, r.fTop - r.fBottom), fThin);
        // Each strip runs the length of the edge it lies along.
        if (r.fTop - r.fBottom <= fThin && r.fRight - r.fLeft >= kMenuPlaneWidth * 0.99f) {
            abEdges[0] |= r.fTop >= fHalfHeight - fThin;
            abEdges[1] |= r.fBottom <= -fHalfHeight + fThin;
        }
        if (r.fRight - r.fLeft <= fThin && r.fTop - r.fBottom >= kMenuPlaneHeight * 0.99f) {
            abEdges[2] |= r.fLeft <= -fHalfWidth + fThin;
            abEdges[3] |= r.fRight >= fHalfWidth - fThin;
        }
    }
    // All four flags must be set, so a border missing one side, or with a side too short, fails.
    EXPECT_TRUE(abEdges[0] && abEdges[1] && abEdges[2] && abEdges[3]) << "not an outline along the four edges";
    int iTexts = 0;
    for (const MenuSceneDesc& kDesc : WindowsOverTheBackground()) {
        SCOPED_TRACE(kDesc.m_kFile);
        SgPointer<SgNode> spRoot = BuildMenuScene(kDesc);
        ASSERT_NE(spRoot, nullptr);
        spRoot->Update(0.0f);
        // Only text boxes are tested against the strips, since window frames may lie under the
        // border.
        for (const PlacedShape& kText : ShapesOf(spRoot, true)) {
            ++iTexts;
            for (const PlacedShape& kStrip : kBorder)
                EXPECT_FALSE(kText.kRect.Overlaps(kStrip.kRect)) << kText.kName << " runs into " << kStrip.kName;
        }
    }
    // More than 150 boxes must have been checked, so the test cannot pass empty if the text boxes
    // stop being named "...Box".
    EXPECT_GT(iTexts, 150);
}

// The frame-rate graph covers the bottom-right tenth of the screen, drawn over the menus: no control
// that a player works (nor any of its parts) and neither of the navigation's hints reaches into it.
TEST_F(MenuSceneTest, NoButtonReachesIntoTheFrameRateGraphsCorner) {
    // The graph's rectangle in screen fractions, y upwards from the bottom, in the menu plane.
    PlaneRect kGraph;
    // The graph's fractions run 0 to 1 from the left and from the bottom. Subtracting 0.5 and
    // scaling moves them into the centred plane: a fraction of 0.9 on a plane 40 wide gives 16.
    kGraph.fLeft = (CApplication::kGraphLeft - 0.5f) * kMenuPlaneWidth;
    kGraph.fRight = (CApplication::kGraphRight - 0.5f) * kMenuPlaneWidth;
    kGraph.fBottom = (CApplication::kGraphBottom - 0.5f) * kMenuPlaneHeight;
    kGraph.fTop = (CApplication::kGraphTop - 0.5f) * kMenuPlaneHeight;
    int iControls = 0;
    for (const MenuSceneDesc& kDesc : WindowSceneDescs()) {
        SCOPED_TRACE(kDesc.m_kFile);
        SgPointer<SgNode> spRoot = BuildMenuScene(kDesc);
        ASSERT_NE(spRoot, nullptr);
        spRoot->Update(0.0f);
        const bool bNavigation = kDesc.m_kFile == "ScrNavigation.vrf";
        for (const TypedNode& kNode : TypedNodes(spRoot)) {
            // Interactive controls are always checked. In the navigation scene every typed node
            // except its root is checked too, which takes in the hint labels.
            if (!IsInteractiveType(kNode.m_kType) && !(bNavigation && kNode.m_pkNode != spRoot)) continue;
            ++iControls;
            // Every shape in the control's subtree is tested, so arrows and frames count as well
            // as the control's box.
            for (const PlacedShape& kShape : ShapesOf(kNode.m_pkNode))
                EXPECT_FALSE(kShape.kRect.Overlaps(kGraph)) << kNode.m_kName << ": " << kShape.kName;
        }
    }
    // More than 50 controls must be tested, so an empty type check cannot pass.
    EXPECT_GT(iControls, 50);
}

// The league standings name their three number columns above them, and both result tables stand on
// a panel of their own: the windows draw them over the finished race.
TEST_F(MenuSceneTest, TheStandingsHeadTheirColumnsAndTheResultTablesStandOnAPanel) {
    const std::vector<MenuSceneDesc> kScenes = WindowSceneDescs();
    SgPointer<SgNode> spStandings = BuildMenuScene(*FindScene(kScenes, "ScrLeagueResults.vrf"));
    ASSERT_NE(spStandings, nullptr);
    spStandings->Update(0.0f);
    const std::vector<TypedNode> kStandingsNodes = TypedNodes(spStandings);
    // Gives the rectangle of the node's first direct shape, or an empty rectangle after a failed
    // expectation when there is none.
    auto BoxOf = [](SgNode* pkNode) {
        SgTriShape* pkShape = pkNode ? FirstShape(pkNode) : nullptr;
        EXPECT_NE(pkShape, nullptr);
        return pkShape ? ProjectedRect(pkShape) : PlaneRect{};
    };
    const PlaneRect kTrack = BoxOf(FindNodeByName(spStandings, "LblTrack"));
    for (const char* pcColumn : {"Previous", "Won", "Total"}) {
        SCOPED_TRACE(pcColumn);
        const PlaneRect kFirstRow = BoxOf(FindNodeByName(spStandings, (std::string("LblRacer1") + pcColumn).c_str()));
        // The column's centre is taken from its first row's label.
        const float fColumnX = (kFirstRow.fLeft + kFirstRow.fRight) * 0.5f;
        // A worded text between the header and the first row, centred over the column and over no
        // other column.
        int iHeadings = 0;
        for (const TypedNode& kNode : kStandingsNodes) {
            if (kNode.m_kType != "Text") continue;
            const PlaneRect kBox = BoxOf(kNode.m_pkNode);
            const float fX = (kBox.fLeft + kBox.fRight) * 0.5f;
            // A heading candidate must lie vertically between the first row's top and LblTrack's
            // bottom, with its centre within 1 unit of the column's centre. Other texts are not
            // headings of this column.
            if (kBox.fBottom < kFirstRow.fTop || kBox.fTop > kTrack.fBottom || std::abs(fX - fColumnX) > 1.0f) continue;
            ++iHeadings;
            // A missing TextID reads as "-1" and fails, so the heading must be a worded text with
            // an id rather than a fixed string.
            EXPECT_GE(std::stoi(kNode.Value("Properties", "TextID", "-1")), 0) << kNode.m_kName;
        }
        // Exactly one heading per column, so a heading also centred over a neighbouring column is
        // caught there as well.
        EXPECT_EQ(iHeadings, 1);
    }
    // The panel: a solid frame with no INI text behind every label of the window, covering each.
    for (const char* pcFile : {"ScrRaceResults.vrf", "ScrLeagueResults.vrf"}) {
        SCOPED_TRACE(pcFile);
        SgPointer<SgNode> spRoot = BuildMenuScene(*FindScene(kScenes, pcFile));
        ASSERT_NE(spRoot, nullptr);
        spRoot->Update(0.0f);
        const std::vector<PlacedShape> kTexts = ShapesOf(spRoot, true);
        ASSERT_GE(kTexts.size(), 15u);
        int iPanels = 0;
        for (const PlacedShape& kFrame : ShapesOf(spRoot)) {
            // Only shapes whose names end in "Frame" are panel candidates.
            if (kFrame.kName.size() < 5 || kFrame.kName.compare(kFrame.kName.size() - 5, 5, "Frame") != 0) continue;
            auto* pkMaterial = static_cast<SgMaterialProperty*>(kFrame.pkShape->GetProperty(SgProperty::MATERIAL));
            // Frames without a material, with alpha below 1, or whose parent node carries INI text
            // (a control's own frame) are skipped.
            if (!pkMaterial || pkMaterial->GetAlpha() < 1.0f || !GetNodeStringData(kFrame.pkShape->GetParent()).IsEmpty())
                continue;
            bool bCovers = true;
            for (const PlacedShape& kText : kTexts) {
                // A panel must lie deeper than every text, at a larger y and so farther from the
                // camera, and must contain each text's rectangle.
                bCovers = bCovers && kFrame.fDepth > kText.fDepth && kFrame.kRect.fLeft <= kText.kRect.fLeft &&
                          kFrame.kRect.fRight >= kText.kRect.fRight && kFrame.kRect.fBottom <= kText.kRect.fBottom &&
                          kFrame.kRect.fTop >= kText.kRect.fTop;
            }
            if (bCovers) ++iPanels;
        }
        // Exactly one such panel per result window.
        EXPECT_EQ(iPanels, 1);
    }
}

}  // namespace PelvorMenuDataLayoutTest

TEST_F(MenuSceneTest, SeeThroughFramesBlendWithWhatLiesBehindAndSolidOnesDoNot) {
    const std::vector<MenuSceneDesc> kScenes = WindowSceneDescs();
    const struct {
        const char* pcFile;
        const char* pcFrame;
        bool bBlends;
    } akCases[] = {{"ScrBackground.vrf", "FrmTransparent", true},
                   {"ScrBackground.vrf", "FrmBackground", false},
                   {"ScrMediaView.vrf", "FrmTransparent", true},
                   {"ScrMediaView.vrf", "FrmBackground", false}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcFile) + " " + kCase.pcFrame);
        SgPointer<SgNode> spRoot = BuildMenuScene(*FindScene(kScenes, kCase.pcFile));
        ASSERT_NE(spRoot, nullptr);
        SgTriShape* pkFrame = FirstShape(FindNodeByName(spRoot, kCase.pcFrame));
        ASSERT_NE(pkFrame, nullptr);
        auto* pkAlpha = static_cast<SgAlphaProperty*>(pkFrame->GetProperty(SgProperty::ALPHA));
        // Having an alpha property at all must match the case, so a solid frame with any alpha
        // property fails here.
        ASSERT_EQ(pkAlpha != nullptr, kCase.bBlends);
        if (!pkAlpha) continue;
        // A blending frame must mix source alpha with one minus source alpha.
        EXPECT_TRUE(pkAlpha->GetAlphaBlending());
        EXPECT_EQ(pkAlpha->GetSrcBlendMode(), SgAlphaProperty::ALPHA_SRCALPHA);
        EXPECT_EQ(pkAlpha->GetDestBlendMode(), SgAlphaProperty::ALPHA_INVSRCALPHA);
    }
}

TEST_F(MenuSceneTest, EveryTypedNodeTextParsesWithAKnownTypeAndItsOwnName) {
    const std::set<std::string> kKnown = {"ControlButton",
                                          "ControlCarousel",
                                          "ControlCarouselSimple",
                                          "ControlCarouselText",
                                          "ControlCheckBox",
                                          "ControlEdit",
                                          "ControlEditGrid",
                                          "ControlForm",
                                          "ControlLabel",
                                          "ControlOption",
                                          "ControlPlaceholder",
                                          "ControlProgress",
                                          "ControlProgressItem",
                                          "ControlSlider",
                                          "ControlState",
                                          "Rotator",
                                          "Text",
                                          "FocusFollower",
                                          "AppWindow",
                                          "WinLoadscreen",
                                          "Mouse"};
    // The window scenes plus the loading screen. The gallery and cursor scenes are not in this
    // list, so the animation rule below skips them.
    std::vector<MenuSceneDesc> kWindows = WindowSceneDescs();
    kWindows.push_back(LoadScreenSceneDesc());
    for (const MenuSceneDesc& kDesc : AllScenes()) {
        SCOPED_TRACE(kDesc.m_kFile);
        SgPointer<SgNode> spRoot = BuildMenuScene(kDesc);
        ASSERT_NE(spRoot, nullptr);
        const bool bWindow = FindScene(kWindows, kDesc.m_kFile) != nullptr;
        for (const TypedNode& kNode : TypedNodes(spRoot)) {
            SCOPED_TRACE(kNode.m_pkNode->GetName());
            EXPECT_EQ(kKnown.count(kNode.m_kType), 1u) << kNode.m_kType;
            // The INI's Name must equal the engine node's own name, as the framework finds
            // controls by that name.
            EXPECT_EQ(kNode.m_kName, kNode.m_pkNode->GetName());
            ASSERT_NE(kNode.m_spIni->FindSection("General"), nullptr);
            // A node that names an external file keeps nothing else in its own text.
            if (!kNode.Value("General", "ini").empty()) {
                EXPECT_EQ(kNode.m_spIni->GetSectionCount(), 1);
            }
            // The game's windows play no animations, so their changes land in the next update: a
            // control's states rest each on a frame of their own and take no time to reach.
            if (bWindow && kNode.m_spIni->FindSection("Animations")) {
                // Only interactive controls may have animations in a window.
                EXPECT_TRUE(IsInteractiveType(kNode.m_kType)) << kNode.m_kType;
                const CVeskIniSection* pkAnimations = kNode.m_spIni->FindSection("Animations");
                for (int i = 0; i < pkAnimations->GetEntryCount(); ++i) {
                    const std::string kRange = VeskIniEntryValue(*pkAnimations->GetEntry(i)).GetText();
                    const size_t uiComma = kRange.find(',');
                    ASSERT_NE(uiComma, std::string::npos) << kRange;
                    // Each animation entry is a "start,end" pair that must be equal: "10,10"
                    // passes and "10,20" fails.
                    EXPECT_EQ(kRange.substr(0, uiComma), kRange.substr(uiComma + 1)) << kRange;
                }
            }
        }
    }
}

TEST_F(MenuSceneTest, EveryTextBoxHasFourCornersInReadingOrderInFrontOfItsFrame) {
    int iBoxes = 0;
    for (const MenuSceneDesc& kDesc : AllScenes()) {
        SCOPED_TRACE(kDesc.m_kFile);
        SgPointer<SgNode> spRoot = BuildMenuScene(kDesc);
        for (const TypedNode& kNode : TypedNodes(spRoot)) {
            SCOPED_TRACE(kNode.m_kName);
            SgNode* pkHolder = nullptr;
            // Labels and free texts hold their text box themselves. A text carousel holds it in
            // the node named by its TextNode property.
            if (kNode.m_kType == "ControlLabel" || kNode.m_kType == "Text") pkHolder = kNode.m_pkNode;
            if (kNode.m_kType == "ControlCarouselText") {
                pkHolder = FindNodeByName(kNode.m_pkNode, kNode.Value("Properties", "TextNode").c_str());
                ASSERT_NE(pkHolder, nullptr);
                // One "Text%d" per item, and "TextID%d" for all of them or none.
                int iTexts = 0;
                int iIds = 0;
                for (const std::string& kKey : kNode.PropertyKeys()) {
                    // "TextID" followed by more characters counts as an id. "Text" followed by a
                    // digit counts as an item text, so "TextNode" is neither, and a bare "TextID"
                    // of length 6 is not counted.
                    if (kKey.rfind("TextID", 0) == 0 && kKey.size() > 6) {
                        ++iIds;
                    } else if (kKey.rfind("Text", 0) == 0 && kKey.size() > 4 &&
                               std::isdigit(static_cast<unsigned char>(kKey[4]))) {
                        ++iTexts;
                    }
                }
                const int iItems = std::stoi(kNode.Value("Properties", "ItemCount"));
                EXPECT_EQ(iTexts, iItems);
                // An id per item or none at all, so a carousel with two items and one id fails.
                EXPECT_TRUE(iIds == 0 || iIds == iItems) << iIds;
            }
            if (!pkHolder) continue;
            SgTriShape* pkBox = FirstShape(pkHolder);
            ASSERT_NE(pkBox, nullptr);
            // A text box is one quad. Vertex 3 is its reading origin; vertex 2 lies along the
            // first line, and vertex 0 lies down the page.
            ASSERT_EQ(pkBox->GetModelData()->GetVertexCount(), 4);
            const SgPoint3* pkVertex = pkBox->GetVertices();
            const SgMatrix3& kRotation = pkBox->GetWorldRotate();
            // Both edges are turned into world directions before comparing, so the check holds
            // whatever rotation the box's node has.
            const SgPoint3 kLine = kRotation * (pkVertex[2] - pkVertex[3]);
            const SgPoint3 kAdvance = kRotation * (pkVertex[0] - pkVertex[3]);
            EXPECT_GT(kLine.Length(), 0.1f);
            EXPECT_GT(kAdvance.Length(), 0.1f);
            // The line and the advance must be at right angles, each longer than 0.1.
            EXPECT_NEAR(kLine.Dot(kAdvance), 0.0f, 1e-4f);
            // Seen from the camera (on the -y side, z up): the line runs right, the next line lies below.
            EXPECT_GT(kLine.x, 0.0f);
            EXPECT_LT(kAdvance.z, 0.0f);
            // Nearer the camera than the frame of the control that holds it.
            const float fBoxY = (pkBox->GetWorldTranslate() + kRotation * pkVertex[3]).y;
            // Checked only when the node's first direct shape is a different shape, a frame, and
            // not the box itself.
            if (SgTriShape* pkFrame = FirstShape(kNode.m_pkNode); pkFrame && pkFrame != pkBox) {
                EXPECT_LT(fBoxY,
                          (pkFrame->GetWorldTranslate() + pkFrame->GetWorldRotate() * pkFrame->GetVertices()[0]).y);
            }
            ++iBoxes;
        }
    }
    // More than 150 boxes guards against the loop passing with nothing checked.
    EXPECT_GT(iBoxes, 150);
}

TEST_F(MenuSceneTest, TheGalleryHoldsEveryKindWithItsLinksGridAndExternalNode) {
    const MenuSceneDesc kDesc = GallerySceneDesc();
    SgPointer<SgNode> spRoot = BuildMenuScene(kDesc);
    ASSERT_NE(spRoot, nullptr);
    const std::vector<TypedNode> kNodes = TypedNodes(spRoot);
    std::map<std::string, const TypedNode*> kByName;
    std::set<std::string> kTypes;
    for (const TypedNode& kNode : kNodes) {
        // Indexes the typed nodes by name. A repeated name keeps the last one, which would then
        // hide the first from the link check.
        kByName[kNode.m_kName] = &kNode;
        kTypes.insert(kNode.m_kType);
    }
    EXPECT_EQ(kTypes.size(), 19u);  // the eighteen registered kinds and the window

    // Focus links name interactive controls of the gallery.
    const std::string kGrid = kGalleryGridName;
    for (const TypedNode& kNode : kNodes) {
        // The external-file control's properties live in its file, and captions have no links, so
        // both are skipped.
        if (kNode.m_kName == kGalleryIniControl || kNode.m_kType == "Text") continue;
        for (const char* pcLink : {"NextUp", "NextDown", "NextLeft", "NextRight", "TabNext", "TabPrev"}) {
            const std::string kTarget = kNode.Value("Properties", pcLink);
            if (kTarget.empty()) continue;
            SCOPED_TRACE(kNode.m_kName + " " + pcLink);
            // A link must name a typed node of the gallery. An empty link means no neighbour and
            // is not checked.
            EXPECT_EQ(kByName.count(kTarget), 1u) << kTarget;
        }
    }
    // At least this link is set, so the check above is not passing on empty links only.
    EXPECT_FALSE(kByName.at("BtnGallery")->Value("Properties", "NextDown").empty());
    // The grid's character and cell nodes, each carrying a "Text" node.
    const int iColumns = std::stoi(kByName.at(kGrid)->Value("Properties", "ColCount"));
    const int iRows = std::stoi(kByName.at(kGrid)->Value("Properties", "RowCount"));
    const int iLength = std::stoi(kByName.at(kGrid)->Value("Properties", "TextLength"));
    std::vector<std::string> kCells;
    char acName[64];
    for (int i = 0; i < iLength; ++i) {
        // Character slots are the grid's name, "Char_" and a two-digit index: index 3 gives
        // "...Char_03".
        std::snprintf(acName, sizeof acName, "%sChar_%02u", kGrid.c_str(), static_cast<unsigned>(i));
        kCells.push_back(acName);
    }
    for (int r = 0; r < iRows; ++r) {
        for (int c = 0; c < iColumns; ++c) {
            // Cells are named column first, then row: column 2, row 0 gives "...Cell_02_00".
            std::snprintf(acName, sizeof acName, "%sCell_%02u_%02u", kGrid.c_str(), static_cast<unsigned>(c),
                          static_cast<unsigned>(r));
            kCells.push_back(acName);
        }
    }
    SgNode* pkGrid = FindNodeByName(spRoot, kGrid.c_str());
    for (const std::string& kCell : kCells) {
        SCOPED_TRACE(kCell);
        SgNode* pkCell = FindNodeByName(pkGrid, kCell.c_str());
        ASSERT_NE(pkCell, nullptr);
        const std::vector<TypedNode> kTexts = TypedNodes(pkCell);
        // Each character slot and cell holds exactly one typed node, a Text.
        ASSERT_EQ(kTexts.size(), 1u);
        EXPECT_EQ(kTexts[0].m_kType, "Text");
    }
    // Five progress segments on the bar; the grid's cell animations.
    int iSegments = 0;
    for (const TypedNode& kNode : kNodes) {
        // Progress segments are found by the bar they name, not by where they sit in the tree.
        if (kNode.m_kType == "ControlProgressItem" && kNode.Value("Properties", "ProgressControl") == "PrgGallery")
            ++iSegments;
    }
    EXPECT_EQ(iSegments, 5);
    for (const char* pcRange : {"Select", "Selected", "Deselect"}) {
        EXPECT_FALSE(kByName.at(kGrid)->Value("Animations", pcRange).empty()) << pcRange;
    }
    // Every control but the one with the external file has standard ranges in its own text.
    for (const TypedNode& kNode : kNodes) {
        // Every node whose type starts with "Control", other than the external-file control, must
        // carry its own Animations section.
        if (kNode.m_kType.rfind("Control", 0) != 0 || kNode.m_kName == kGalleryIniControl) continue;
        SCOPED_TRACE(kNode.m_kName);
        EXPECT_NE(kNode.m_spIni->FindSection("Animations"), nullptr);
    }

    const MenuSceneDesc kCursor = CursorSceneDesc();
    SgPointer<SgNode> spCursor = BuildMenuScene(kCursor);
    // In the cursor scene each property holds the name of a node of that same name, such as
    // CursorNode = "CursorNode", and that node must exist.
    EXPECT_EQ(GetNodeIniValue(spCursor, "General", "Type", ""), "Mouse");
    for (const char* pcNode : {"CursorNode", "XAxis", "YAxis"}) {
        EXPECT_EQ(GetNodeIniValue(spCursor, "Properties", pcNode, ""), pcNode);
        EXPECT_NE(FindNodeByName(spCursor, pcNode), nullptr) << pcNode;
    }
}

TEST(MenuTextTables, AnIdWithTwoDifferentTextsInOneFileIsAConflict) {
    int32_t iId = 0;
    // The kit's own tables must have no conflict; on failure the printed id is the one found.
    EXPECT_FALSE(FindTextConflict(LanguageTextTables(), &iId)) << iId;

    // 1001 is "ACCEPT" and later "TAKE" in LANGSTRINGS, which is a conflict. Its use in MCSTRINGS
    // is another file, and 1004 "BACK" is the same text twice.
    const std::vector<MenuTextTable> kClash = {
        {MenuTextFile::LANGSTRINGS, {{1001, "ACCEPT"}, {1004, "BACK"}}},
        {MenuTextFile::MCSTRINGS, {{1001, "ANOTHER FILE"}}},
        {MenuTextFile::LANGSTRINGS, {{1004, "BACK"}, {1001, "TAKE"}}},
    };
    iId = 0;
    // The reported id is the conflicting one, 1001.
    EXPECT_TRUE(FindTextConflict(kClash, &iId));
    EXPECT_EQ(iId, 1001);
    // The same text twice, and one id in both files, are no conflict.
    EXPECT_FALSE(FindTextConflict({kClash[0], kClash[1], {MenuTextFile::LANGSTRINGS, {{1004, "BACK"}}}}, nullptr));
}

namespace {

// The kit's files in a fresh game data folder, read back through the program's own loaders.
class PelvorMenuDataTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        // Writes the whole demo data set into the game folder before each test, so the loaders
        // read freshly written files.
        ASSERT_TRUE(PelvorDemoData::WriteAll(roots->Game()));
    }
    CVeskIniFile* File(const std::string& kPath) const {
        // Opens the file through the default INI file system, as the game does, by its relative
        // path.
        return CVeskIniFileSystem::GetDefault()->GetFile(VeskString(kPath.c_str()));
    }
};

// Maps each file's path, relative to the root with forward slashes, to its raw bytes. Using a
// sorted map makes two trees comparable whatever order the directory walk takes.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& kRoot) {
    std::map<std::string, std::string> kFiles;
    for (const auto& kEntry : std::filesystem::recursive_directory_iterator(kRoot)) {
        if (!kEntry.is_regular_file()) continue;
        std::ifstream kIn(kEntry.path(), std::ios::binary);
        std::ostringstream kBytes;
        kBytes << kIn.rdbuf();
        kFiles[std::filesystem::relative(kEntry.path(), kRoot).generic_string()] = kBytes.str();
    }
    return kFiles;
}

// ---- The text ids the game asks the language tables for.
struct AskedTexts {
    std::set<int32_t> m_kMain;  // "Langstrings.INI"
    std::set<int32_t> m_kCard;  // "MCStrings.INI"
};

// The ids the menu scenes give their labels, buttons and carousel items.
std::set<int32_t> SceneTextIds() {
    // Collects every TextID… property of every scene. -1 means no id and is left out.
    std::set<int32_t> kIds;
    for (const MenuSceneDesc& kDesc : AllScenes()) {
        SgPointer<SgNode> spRoot = BuildMenuScene(kDesc);
        for (const TypedNode& kNode : TypedNodes(spRoot)) {
            for (const std::string& kKey : kNode.PropertyKeys()) {
                if (kKey.rfind("TextID", 0) != 0) continue;
                const int iId = std::stoi(kNode.Value("Properties", kKey.c_str()));
                if (iId != -1) kIds.insert(iId);
            }
        }
    }
    return kIds;
}

// Visits the table's records of type TRecord in order. Records of another type are skipped, and a
// null table visits nothing.
template <class TRecord, class TVisit>
void ForEachRecord(const CFixedTable* pkTable, TVisit fnVisit) {
    for (int i = 0; pkTable && i < pkTable->GetRecordCount(); ++i)
        if (const auto* pkRecord = dynamic_cast<const TRecord*>(pkTable->GetRecords()[i].Get())) fnVisit(*pkRecord);
}

// The ids the written database names: the tracks' and cars' names, the leagues' descriptions, the
// gallery's titles and the pictures' information pages.
std::set<int32_t> DatabaseTextIds() {
    // A new database loads the written files, so the ids are the ones the kit wrote.
    CAppFixedDatabase kDatabase;
    kDatabase.Load();
    std::set<int32_t> kIds;
    ForEachRecord<CFDTrack>(kDatabase.GetTrackTable(), [&](const CFDTrack& r) { kIds.insert(r.GetTextIdName()->GetValue()); });
    ForEachRecord<CFDCars>(kDatabase.GetCarsTable(), [&](const CFDCars& r) { kIds.insert(r.GetTextIdName()->GetValue()); });
    ForEachRecord<CFDLeague>(kDatabase.GetLeagueTable(),
                             [&](const CFDLeague& r) { kIds.insert(r.GetDescriptionID()->GetValue()); });
    ForEachRecord<CFDPicture>(kDatabase.GetPictureTable(), [&](const CFDPicture& r) {
        kIds.insert(r.GetTitleID()->GetValue());
        // Every page of a picture's information list is a separate text id.
        for (int i = 0; i < r.GetInformationList()->GetCount(); ++i) kIds.insert(r.GetInformationList()->GetAt(i));
    });
    ForEachRecord<CFDThumbnailPicture>(kDatabase.GetThumbnailPictureTable(),
                                       [&](const CFDThumbnailPicture& r) { kIds.insert(r.GetTitleID()->GetValue()); });
    ForEachRecord<CFDThumbnailMovie>(kDatabase.GetThumbnailMovieTable(),
                                     [&](const CFDThumbnailMovie& r) { kIds.insert(r.GetTitleID()->GetValue()); });
    return kIds;
}

// The ids the game's code names as constants, or works out over the whole range it uses them in.
// Constants that the code keeps inside one source file are given by their numbers.
AskedTexts CodeTextIds() {
    AskedTexts kAsked;
    // Ids written as numbers are the ones the code keeps inside one source file. The sets below
    // add the ids worked out over ranges.
    kAsked.m_kMain = {
        // Navigation hints, titles, questions and messages of the menu windows.
        CWinMain::kExitQuestionTextId, CWinMain::kAcceptTextId, CWinInfo::kTextContinue, CWinInfo::kTextAccept,
        CWinInfo::kTextBack, CWinYesNo::kTextChoose, CWinLoadMenu::kLoadingTextId,
        CAppStateMenuInitialize::kTitleCar, CAppStateMenuInitialize::kTitleCarPlayer1,
        CAppStateMenuInitialize::kTitleCarPlayer2, QuickRaceWindows::kAcceptTextId, QuickRaceWindows::kBackTextId,
        CWinSelectCar::kAcceptTextId, CWinSelectCar::kBackTextId, CWinHighscore::kBackTextId,
        CWinSound::kAcceptTextId, CWinSound::kBackTextId, CWinProgress::kResetNoSaveTextId,
        CWinProgress::kResetSavedTextId, CWinProgress::kCompletedTextId, CWinProgress::kAcceptTextId,
        CWinProgress::kBackTextId, CWinDisplay::kRefusedTextId, CWinDisplay::kKeepTextId, CWinPause::kAcceptTextId,
        CWinPause::kExitLeagueTextId, CWinPause::kExitTextId, CWinPause::kRestartQuestionTextId,
        CWinPause::kExitLeagueQuestionTextId, CWinPause::kExitQuestionTextId, CWinSelectMedia::kAcceptTextId,
        CWinSelectMedia::kBackTextId, CWinMediaView::kAcceptTextId, CWinMediaView::kBackTextId,
        // After a race: the finish, the results, the retry question and the name entry.
        CWinFinishRace::kAcceptTextId, CWinRaceResults::kAcceptTextId, CWinRaceResults::kChampionshipTextId,
        CWinRaceResults::kRaceTextId, CWinRaceResults::kTrackTextId, CWinRaceResults::kTotalTimeTextId,
        CWinRaceResults::kLapTimeTextId, CWinRaceResults::kBestLapTextId, CWinRaceResults::kTargetTimeTextId,
        CWinRaceResults::kQuickTargetTextId, CWinRetry::kQuestionTextId, CWinRetry::kAcceptTextId,
        CWinRetry::kBackTextId, CWinInputName::kAcceptTextId, CAppStateMenuFinalize::kTitleOnePlayer,
        CAppStateMenuFinalize::kTitlePlayer1Of2, CAppStateMenuFinalize::kTitlePlayer2Of2,
        // Championships and leagues: their windows, results, judgements and unlock pages.
        CWinChampionship::kAcceptTextId, CWinChampionship::kBackTextId, CWinChampionship::kLockedTextId,
        CWinLeague::kAcceptTextId, CWinLeague::kBackTextId, CWinLeague::kTitleTextId,
        CWinLeagueResults::kAcceptTextId, CWinLeagueResults::kChampionshipTextId, CWinLeagueResults::kRaceTextId,
        CWinLeagueResults::kTrackTextId, CWinLeagueCompleted::kAcceptTextId, CWinLeagueCompleted::kCompletedTextId,
        CWinLeagueCompleted::kNotCompletedTextId, CWinLeagueUnlock::kAcceptTextId,
        CWinChampionshipCompleted::kAcceptTextId, CWinChampionshipUnlock::kAcceptTextId,
        CWinChampionshipUnlock::kMediaTextId, CWinChampionshipUnlock::kReverseTextId,
        CWinChampionshipUnlock::kFinalBonusTextId, CAppUnlockPresenter::kCarTextId, CAppUnlockPresenter::kTrackTextId,
        // The head-up display's labels.
        CAppOverlayControllerIndicators::TEXT_ID_TIME_LEFT, CAppOverlayControllerIndicators::TEXT_ID_BEST_TIME_TRIAL,
        CAppOverlayControllerIndicators::TEXT_ID_MPH, CAppOverlayControllerIndicators::TEXT_ID_KMH,
        CAppOverlayControllerIndicators::TEXT_ID_BEST_TIME,
        // The finish window's messages.
        3045, 3014, 3019, 3020, 3069, 1009, 1040, 3037, 3035, 3036, 30017,
        // The loading screen's lines: event kinds, laps, pursuit, headers, difficulty and target.
        2025, 2026, 2027, 2037, 2028, 2032, 3046, 3047, 3074, 3060, 3061, 3062, 3075,
        // The controller window's named keys.
        33001, 33054, 33052, 33053, 33056, 33050, 33090, 33093, 33095, 33097, 33098, 33100, 33048,
        // The memory-card window's texts from the main table.
        100001, 100002, 100003, 100004, 100005};
    // Race-result texts for kinds 1 to 14, each with flag 0 and flag 1: 28 lookups.
    for (int32_t iKind = 1; iKind <= 14; ++iKind)
        for (int32_t iFlag = 0; iFlag <= 1; ++iFlag) kAsked.m_kMain.insert(GetRaceResultTextID(iFlag, iKind));
    for (int32_t iType = 0; iType <= 5; ++iType) kAsked.m_kMain.insert(GetRaceTypeTextID(iType));
    // Place texts are asked for from 0 to kPlaceTextCount + 1 inclusive, which is kPlaceTextCount
    // + 2 values.
    for (int32_t iPlace = 0; iPlace <= CWinFinishRace::kPlaceTextCount + 1; ++iPlace)
        kAsked.m_kMain.insert(CWinFinishRace::PlaceTextID(iPlace));
    // Four of each: championship names, completed texts, league names from kFirstNameTextId, and
    // league info from kLeagueInfoTextId + 1 to + 4.
    for (int32_t iStep = 0; iStep < 4; ++iStep) {
        kAsked.m_kMain.insert(GetChampionshipNameTextID(iStep));
        kAsked.m_kMain.insert(CWinChampionshipCompleted::GetCompletedTextID(iStep));
        kAsked.m_kMain.insert(CWinLeague::kFirstNameTextId + iStep);
        kAsked.m_kMain.insert(CWinLeague::kLeagueInfoTextId + iStep + 1);
        // The loading screen's difficulties and targets.
        kAsked.m_kMain.insert(3015 + iStep);
        kAsked.m_kMain.insert(3063 + iStep);
    }
    for (const int32_t iTrack : PelvorDemoData::kMenuTrackIds) kAsked.m_kMain.insert(CWinSelectTrack::TrackNameTextID(iTrack));
    for (const int32_t iTitle : CWinControllerPC::kTitleTextIds) kAsked.m_kMain.insert(iTitle);
    for (int32_t iButton = 0; iButton <= CWinControllerPC::kLastButton; ++iButton)
        kAsked.m_kMain.insert(CWinControllerPC::kFirstButtonTextId + iButton);
    for (const int32_t iTitle : CWinSelectMedia::kTitleTextIds)
        if (iTitle >= 0) kAsked.m_kMain.insert(iTitle);
    // The memory-card window's own messages and questions.
    kAsked.m_kCard = {201, 202, 301, 309, 311, 312, 313, 401, 403, 406, 407, 408, 803, 806, 807};
    return kAsked;
}

}  // namespace

TEST_F(PelvorMenuDataTest, EverySceneLoadsThroughTheEngineWithItsRootNodeFirst) {
    for (const MenuSceneDesc& kDesc : AllScenes()) {
        SCOPED_TRACE(kDesc.m_kFile);
        SgStream kStream;
        // Loads the written scene from data/menu/ and shows the stream's last error on failure.
        ASSERT_TRUE(kStream.Load((std::string("data/menu/") + kDesc.m_kFile).c_str())) << SgStream::LastErrorText();
        ASSERT_GE(kStream.GetTopLevelObjectCount(), 1u);
        auto* pkRoot = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        // The first top-level object must be the root, with the scene's root type.
        EXPECT_EQ(GetNodeIniValue(pkRoot, "General", "Type", ""), kDesc.m_kRootType.c_str());
        // The same nodes and node texts as the tree built in memory.
        SgPointer<SgNode> spBuilt = BuildMenuScene(kDesc);
        const std::vector<TypedNode> kLoaded = TypedNodes(pkRoot);
        const std::vector<TypedNode> kBuilt = TypedNodes(spBuilt);
        // Both walks list typed nodes in the same pre-order, so equal counts and equal texts index
        // by index show the writer kept every node and its order.
        ASSERT_EQ(kLoaded.size(), kBuilt.size());
        for (size_t i = 0; i < kLoaded.size(); ++i) {
            EXPECT_EQ(GetNodeStringData(kLoaded[i].m_pkNode), GetNodeStringData(kBuilt[i].m_pkNode));
        }
        // One camera looking at the menu plane.
        CVeskRCPtr<CVeskSgScene> spScene(new CVeskSgScene);
        VeskString kError;
        // The shell's scene loader reads the same file and must find exactly one camera.
        ASSERT_TRUE(spScene->Load((std::string("data/menu/") + kDesc.m_kFile).c_str(), kError, false))
            << kError.GetText();
        EXPECT_EQ(spScene->GetCameras().GetCount(), 1);
    }
}

TEST_F(PelvorMenuDataTest, EveryTextTheGameAsksForIsWordedInEveryLanguage) {
    AskedTexts kAsked = CodeTextIds();
    const std::set<int32_t> kScene = SceneTextIds();
    EXPECT_GT(kScene.size(), 50u);
    kAsked.m_kMain.insert(kScene.begin(), kScene.end());
    const std::set<int32_t> kDatabase = DatabaseTextIds();
    // The demo tracks' and cars' names, the leagues' descriptions and the gallery's titles.
    EXPECT_GT(kDatabase.size(), 40u);
    kAsked.m_kMain.insert(kDatabase.begin(), kDatabase.end());
    // Whatever the kit writes is asked for too: no entry of its tables stands in for a text.
    for (const MenuTextTable& kTable : LanguageTextTables())
        for (const MenuText& kText : kTable.m_kTexts)
            (kTable.m_eFile == MenuTextFile::LANGSTRINGS ? kAsked.m_kMain : kAsked.m_kCard).insert(kText.m_iId);

    for (const MenuLanguage& kLanguage : kMenuLanguages) {
        SCOPED_TRACE(kLanguage.m_pcFolder);
        // Each language file is paired with the id set that must be worded in it.
        for (const auto& [pcFile, pkIds] : {std::pair{"Langstrings.INI", &kAsked.m_kMain},
                                            std::pair{"MCStrings.INI", &kAsked.m_kCard}}) {
            CVeskLanguage kTable;
            kTable.Load(File(std::string("data/text/") + kLanguage.m_pcFolder + "/" + pcFile));
            for (const int32_t iId : *pkIds) {
                const std::string kWords = kTable.GetText(iId).GetText();
                EXPECT_FALSE(kWords.empty()) << pcFile << " " << iId;
                // A text of the form "TEXT <id>" counts as unworded.
                EXPECT_NE(kWords, "TEXT " + std::to_string(iId)) << pcFile;
            }
        }
    }
}

TEST_F(PelvorMenuDataTest, TheFourLanguagesLoadEveryTextAndShowTheSwitch) {
    const std::vector<MenuTextTable> kTables = LanguageTextTables();
    std::set<std::string> kAccept;
    for (const MenuLanguage& kLanguage : kMenuLanguages) {
        SCOPED_TRACE(kLanguage.m_pcFolder);
        for (const auto& [pcFile, eFile] : {std::pair{"Langstrings.INI", MenuTextFile::LANGSTRINGS},
                                            std::pair{"MCStrings.INI", MenuTextFile::MCSTRINGS}}) {
            CVeskLanguage kTable;
            kTable.Load(File(std::string("data/text/") + kLanguage.m_pcFolder + "/" + pcFile));
            std::set<int32_t> kIds;
            for (const MenuTextTable& kTableDesc : kTables) {
                if (kTableDesc.m_eFile != eFile) continue;
                for (const MenuText& kText : kTableDesc.m_kTexts) kIds.insert(kText.m_iId);
            }
            // The file's count must equal the number of distinct ids the kit's tables give that
            // file; an id repeated across tables counts once.
            EXPECT_EQ(kTable.GetCount(), static_cast<int>(kIds.size())) << pcFile;
            if (eFile == MenuTextFile::LANGSTRINGS) {
                EXPECT_EQ(std::string(kTable.GetText(1001).GetText()), LanguageText(kLanguage, "ACCEPT"));
                // The loaded texts must equal the language's translation of the English text.
                EXPECT_EQ(std::string(kTable.GetText(3047).GetText()), LanguageText(kLanguage, "RACE %d OF %d"));
                kAccept.insert(kTable.GetText(1001).GetText());
            } else {
                EXPECT_EQ(std::string(kTable.GetText(401).GetText()), LanguageText(kLanguage, "NEW GAME"));
            }
        }
    }
    // A switch of language shows on screen: each language has its own word for the first button.
    EXPECT_EQ(kAccept.size(), 4u);
    // A translation keeps the formats of its English text, in their order, for the arguments the
    // windows give.
    const auto Formats = [](const std::string& kText) {
        std::string kFormats;
        for (size_t i = 0; i + 1 < kText.size(); ++i)
            if (kText[i] == '%') kFormats += kText[++i];
        return kFormats;
    };
    // Every kit text in every language must keep its format characters in order.
    for (const MenuTextTable& kTable : kTables)
        for (const MenuText& kText : kTable.m_kTexts)
            for (const MenuLanguage& kLanguage : kMenuLanguages)
                EXPECT_EQ(Formats(LanguageText(kLanguage, kText.m_kText)), Formats(kText.m_kText))
                    << kLanguage.m_pcFolder << " " << kText.m_iId;
}

TEST_F(PelvorMenuDataTest, ReadingTheRoleSettingsAndTheExternalNodeFileAddsNoKey) {
    CVeskIniFile* pkRoles = File(std::string("data/menu/") + kSelectRoleIniFile);
    ASSERT_NE(pkRoles, nullptr);
    CVeskIniSection* pkSection = pkRoles->FindSection("Role vrfs");
    ASSERT_NE(pkSection, nullptr);
    const int iEntries = pkSection->GetEntryCount();
    // The values are read through the OrAdd getters. The entry and section counts compared
    // afterwards show that these reads left the file as written.
    const int iCount = pkSection->GetIntOrAdd("count", 0);
    ASSERT_EQ(iCount, 2);
    for (int i = 0; i < iCount; ++i) {
        // The role pictures are keyed "0" and "1", and each must load as an image of the role
        // picture size.
        const VeskString kPicture = pkSection->GetStringOrAdd(std::to_string(i).c_str(), "Img.vrf");
        SgPointer<SgPixelData> spImage = SgImageConverter::GetImageConverter()->ReadImageFile(
            (std::string("data/menu/") + kPicture.GetText()).c_str(), nullptr);
        ASSERT_NE(spImage, nullptr) << kPicture.GetText();
        EXPECT_EQ(spImage->GetWidth(), static_cast<unsigned>(kRolePictureSize));
    }
    EXPECT_EQ(pkSection->GetEntryCount(), iEntries);
    EXPECT_EQ(pkRoles->GetSectionCount(), 1);

    CVeskIniFile* pkNodes = File(std::string("data/menu/") + kGalleryIniFile);
    ASSERT_NE(pkNodes, nullptr);
    const int iSections = pkNodes->GetSectionCount();
    const std::string kControl = kGalleryIniControl;
    // Both sections are fetched with GetOrAddSection, so the unchanged section count shows they
    // already existed in the external file.
    CVeskIniSection* pkProperties = pkNodes->GetOrAddSection((kControl + "_Properties").c_str());
    CVeskIniSection* pkAnimations = pkNodes->GetOrAddSection((kControl + "_Animations").c_str());
    EXPECT_EQ(pkNodes->GetSectionCount(), iSections);
    EXPECT_EQ(VeskIniSectionGetString(pkProperties, "NextDown", "").IsEmpty(), false);
    EXPECT_FALSE(VeskIniSectionGetString(pkAnimations, "Enabled", "").IsEmpty());
}

TEST_F(PelvorMenuDataTest, TheSecondFontSharesDeffontsGlyphsAndKernsItsPairs) {
    VeskString kFont;
    app->GetApplicationIni()->GetString(kFont, "Fonts", "1", "");
    EXPECT_STREQ(kFont.GetText(), kMenuFontFile);
    CVeskRCPtr<CVeskSgFont> spDefault(LoadFont(PelvorDemoData::kFontFile, app));
    CVeskRCPtr<CVeskSgFont> spMenu(LoadFont(kMenuFontFile, app));
    ASSERT_NE(spDefault.Get(), nullptr);
    ASSERT_NE(spMenu.Get(), nullptr);
    EXPECT_STREQ(spMenu->GetName().GetText(), kMenuFontName);
    // All 256 character codes must agree on being defined, and defined glyphs must have exactly
    // the same texture rectangles.
    for (int c = 0; c < 256; ++c) {
        const CVeskSgFont::Glyph& kA = spDefault->GetGlyph(static_cast<unsigned char>(c));
        const CVeskSgFont::Glyph& kB = spMenu->GetGlyph(static_cast<unsigned char>(c));
        SCOPED_TRACE(c);
        ASSERT_EQ(kA.m_ucDefined, kB.m_ucDefined);
        if (!kA.m_ucDefined) continue;
        EXPECT_EQ(kA.m_fLeft, kB.m_fLeft);
        EXPECT_EQ(kA.m_fTop, kB.m_fTop);
        EXPECT_EQ(kA.m_fRight, kB.m_fRight);
        EXPECT_EQ(kA.m_fBottom, kB.m_fBottom);
    }
    EXPECT_EQ(spDefault->GetKerningTable(), nullptr);
    const unsigned char* pucKerning = spMenu->GetKerningTable();
    ASSERT_NE(pucKerning, nullptr);
    for (const KerningPair& kPair : kMenuFontKerning) {
        // The kerning table is 256 × 256, indexed first × 256 + second: the pair 'A', 'V' sits at
        // 65 × 256 + 86 = 16726.
        EXPECT_EQ(
            pucKerning[static_cast<unsigned char>(kPair.m_cFirst) * 256 + static_cast<unsigned char>(kPair.m_cSecond)],
            kPair.m_iTexels);
    }
    // A pair the kit does not list, such as 'V' 'V', must be zero.
    EXPECT_EQ(pucKerning['V' * 256 + 'V'], 0);
}

TEST(PelvorMenuDataSet, UsesOneMenuFolderAndRepeatsByteForByte) {
    TempDir kFirst;
    TempDir kSecond;
    ASSERT_TRUE(PelvorMenuData::WriteAll(kFirst.Path()));
    ASSERT_TRUE(PelvorMenuData::WriteAll(kSecond.Path()));
    const std::filesystem::path kFirstRoot(kFirst.Path());
    const std::map<std::string, std::string> kA = FilesBelow(kFirstRoot);
    // Two writes into separate folders must give the same paths with the same bytes.
    EXPECT_EQ(kA, FilesBelow(std::filesystem::path(kSecond.Path())));
    // One folder per name below data/, whatever the case, and every scene in data/menu/.
    std::set<std::string> kFolders;
    for (const auto& kEntry : std::filesystem::directory_iterator(kFirstRoot / "data")) {
        const std::string kName = kEntry.path().filename().string();
        // Folder names below data/ must be unique without regard to case, so "Menu" next to "menu"
        // fails.
        EXPECT_TRUE(kFolders.insert(Lower(kName)).second) << kName;
    }
    EXPECT_EQ(kFolders.count("menu"), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(kFirstRoot / "data" / "menu"));
    // Every scene, windows and the three others alike, lands in data/menu/.
    for (const MenuSceneDesc& kDesc : AllScenes())
        EXPECT_EQ(kA.count("data/menu/" + kDesc.m_kFile), 1u) << kDesc.m_kFile;
}

// ---- Every text a label can show, in every language, fits where the label shows it.

namespace {

// The two tables of one language, as the game loads them.
struct LanguageTables {
    // The language's Langstrings table.
    CVeskLanguage m_kMain;
    // The language's MCStrings table.
    CVeskLanguage m_kCard;
    // Returns a main-table text as a std::string for measuring.
    std::string Main(int32_t iId) const { return m_kMain.GetText(iId).GetText(); }
    std::string Card(int32_t iId) const { return m_kCard.GetText(iId).GetText(); }
};

// One text the code puts on a label: a language text, alone, filled in or joined with others.
using ShownText = std::function<std::string(const LanguageTables&)>;

// Defers the lookup until a language's tables are given, so one list of texts serves all four
// languages.
ShownText Id(int32_t iId) {
    return [iId](const LanguageTables& k) { return k.Main(iId); };
}
// Like Id, but reads the memory-card table.
ShownText CardId(int32_t iId) {
    return [iId](const LanguageTables& k) { return k.Card(iId); };
}
// The same text in every language, such as a number or a time.
ShownText Literal(const std::string& kText) {
    return [kText](const LanguageTables&) { return kText; };
}
// Evaluates each argument in the same language, then fills them into the main table's text for
// iId. For example, Fill(kRaceTextId, {Literal("2"), Literal("4")}) gives that language's race
// line for race 2 of 4.
ShownText Fill(int32_t iId, const std::vector<ShownText>& kArguments) {
    return [iId, kArguments](const LanguageTables& k) {
        std::vector<VeskString> kValues;
        for (const ShownText& fnArgument : kArguments) kValues.push_back(VeskString(fnArgument(k).c_str()));
        return std::string(FillLanguageText(VeskString(k.Main(iId).c_str()), kValues).GetText());
    };
}
// Concatenates the parts with no separator, so any spaces must be literals of their own.
ShownText Join(const std::vector<ShownText>& kParts) {
    return [kParts](const LanguageTables& k) {
        std::string kText;
        for (const ShownText& fnPart : kParts) kText += fnPart(k);
        return kText;
    };
}
// The memory-card window's message with its marks replaced as the window replaces them.
ShownText CardMessage(ShownText fnText) {
    // Replaces every occurrence of each mark, searching again from the start after each
    // replacement. The values contain no marks, so the loop ends.
    return [fnText](const LanguageTables& k) {
        std::string kText = fnText(k);
        for (const auto& [pcMark, pcValue] : {std::pair{"#NAME_OF_GAME#", "SaveGame.dat"},
                                              std::pair{"#SIZE_OF_SAVEGAME#", "1"}, std::pair{"#NUMBER_OF_SLOT#", "1"}}) {
            for (size_t i = kText.find(pcMark); i != std::string::npos; i = kText.find(pcMark))
                kText.replace(i, std::string(pcMark).size(), pcValue);
        }
        return kText;
    };
}

// Turns a list of main-table ids into deferred texts.
std::vector<ShownText> Ids(const std::vector<int32_t>& kIds) {
    std::vector<ShownText> kTexts;
    for (const int32_t iId : kIds) kTexts.push_back(Id(iId));
    return kTexts;
}

// The label of a scene and the texts the code can put on it.
struct LabelTexts {
    // The scene file of the label.
    std::string m_kFile;
    // The label's node name in that scene; it must match a typed node there.
    std::string m_kNode;
    // Every text the code may write on that label.
    std::vector<ShownText> m_kTexts;
};

// The names the database gives: tracks, league descriptions, gallery titles, information pages.
struct DatabaseNames {
    // Track names, with repeats kept.
    std::vector<int32_t> m_kTracks;
    // League description ids.
    std::vector<int32_t> m_kLeagues;
    // Picture, picture thumbnail and movie thumbnail titles together, as the gallery shows them in
    // one list.
    std::vector<int32_t> m_kThumbnails;
    // The pictures' information pages.
    std::vector<int32_t> m_kPages;
};

// Reads the same tables as DatabaseTextIds but keeps the ids by use, since each kind goes on
// different labels; car names are not read here.
DatabaseNames DatabaseNameIds() {
    CAppFixedDatabase kDatabase;
    kDatabase.Load();
    DatabaseNames kNames;
    ForEachRecord<CFDTrack>(kDatabase.GetTrackTable(), [&](const CFDTrack& r) { kNames.m_kTracks.push_back(r.GetTextIdName()->GetValue()); });
    ForEachRecord<CFDLeague>(kDatabase.GetLeagueTable(),
                             [&](const CFDLeague& r) { kNames.m_kLeagues.push_back(r.GetDescriptionID()->GetValue()); });
    ForEachRecord<CFDPicture>(kDatabase.GetPictureTable(), [&](const CFDPicture& r) {
        kNames.m_kThumbnails.push_back(r.GetTitleID()->GetValue());
        for (int i = 0; i < r.GetInformationList()->GetCount(); ++i) kNames.m_kPages.push_back(r.GetInformationList()->GetAt(i));
    });
    ForEachRecord<CFDThumbnailPicture>(kDatabase.GetThumbnailPictureTable(),
                                       [&](const CFDThumbnailPicture& r) { kNames.m_kThumbnails.push_back(r.GetTitleID()->GetValue()); });
    ForEachRecord<CFDThumbnailMovie>(kDatabase.GetThumbnailMovieTable(),
                                     [&](const CFDThumbnailMovie& r) { kNames.m_kThumbnails.push_back(r.GetTitleID()->GetValue()); });
    return kNames;
}

// What the windows' and the loading screen's code writes on the kit's labels, beside the ids the
// scenes give them.
std::vector<LabelTexts> CodeLabelTexts(const DatabaseNames& kNames) {
    std::vector<ShownText> kTracks;
    std::vector<ShownText> kTracksAt;
    // Each database track is shown alone and also filled into the results' track line.
    for (const int32_t iTrack : kNames.m_kTracks) {
        kTracks.push_back(Id(iTrack));
        kTracksAt.push_back(Fill(CWinRaceResults::kTrackTextId, {Id(iTrack)}));
    }
    // The track window's names for the tracks it lists are also shown on the track labels.
    for (const int32_t iTrack : PelvorDemoData::kMenuTrackIds) kTracks.push_back(Id(CWinSelectTrack::TrackNameTextID(iTrack)));
    std::vector<ShownText> kChampionships;
    std::vector<ShownText> kRaces;
    for (int32_t i = 0; i < 4; ++i) {
        // The championship line is filled with each championship's name and "4", and the race line
        // with races "1" to "4" of "4".
        kChampionships.push_back(Fill(CWinRaceResults::kChampionshipTextId, {Id(GetChampionshipNameTextID(i)), Literal("4")}));
        kRaces.push_back(Fill(CWinRaceResults::kRaceTextId, {Literal(std::to_string(i + 1)), Literal("4")}));
    }
    const std::vector<ShownText> kAccept = Ids(
        {CWinMain::kAcceptTextId, CWinInfo::kTextContinue, CWinInfo::kTextAccept, CWinYesNo::kTextChoose,
         QuickRaceWindows::kAcceptTextId, CWinSelectCar::kAcceptTextId, CWinSound::kAcceptTextId, CWinProgress::kAcceptTextId,
         CWinPause::kAcceptTextId, CWinSelectMedia::kAcceptTextId, CWinMediaView::kAcceptTextId, CWinFinishRace::kAcceptTextId,
         CWinRaceResults::kAcceptTextId, CWinRetry::kAcceptTextId, CWinInputName::kAcceptTextId, CWinChampionship::kAcceptTextId,
         CWinLeague::kAcceptTextId, CWinLeagueResults::kAcceptTextId, CWinLeagueCompleted::kAcceptTextId,
         CWinLeagueUnlock::kAcceptTextId, CWinChampionshipCompleted::kAcceptTextId, CWinChampionshipUnlock::kAcceptTextId,
         // The memory-card window's continue and yes.
         1035, 1005});
    const std::vector<ShownText> kBack =
        Ids({CWinInfo::kTextBack, QuickRaceWindows::kBackTextId, CWinSelectCar::kBackTextId, CWinHighscore::kBackTextId,
             CWinSound::kBackTextId, CWinProgress::kBackTextId, CWinSelectMedia::kBackTextId, CWinMediaView::kBackTextId,
             CWinRetry::kBackTextId, CWinChampionship::kBackTextId, CWinLeague::kBackTextId,
             // The memory-card window's no.
             1006});
    std::vector<ShownText> kPlaces;
    for (int32_t iPlace = 0; iPlace <= CWinFinishRace::kPlaceTextCount + 1; ++iPlace) kPlaces.push_back(Id(CWinFinishRace::PlaceTextID(iPlace)));
    std::vector<ShownText> kSingle = Ids({3045, 3014, 3019, 3020, 3069, 1009, 1040, 30017});
    kSingle.insert(kSingle.end(), kPlaces.begin(), kPlaces.end());
    std::vector<ShownText> kRacers;
    for (int32_t iKind = 1; iKind <= 14; ++iKind)
        for (int32_t iFlag = 0; iFlag <= 1; ++iFlag) kRacers.push_back(Id(GetRaceResultTextID(iFlag, iKind)));
    std::vector<ShownText> kKeys = Ids({33001, 33054, 33052, 33053, 33056, 33050, 33090, 33093, 33095, 33097, 33098, 33100, 33048});
    for (int32_t iButton = 0; iButton <= CWinControllerPC::kLastButton; ++iButton)
        kKeys.push_back(Id(CWinControllerPC::kFirstButtonTextId + iButton));
    std::vector<ShownText> kCard;
    for (const int32_t iId : {100001, 100002, 100003, 100004, 100005}) kCard.push_back(CardMessage(Id(iId)));
    for (const int32_t iId : {201, 202, 301, 309, 311, 312, 313, 401, 403, 406, 407, 408, 803, 806, 807})
        kCard.push_back(CardMessage(CardId(iId)));
    std::vector<ShownText> kUnlocks = Ids({CAppUnlockPresenter::kCarTextId, CAppUnlockPresenter::kTrackTextId,
                                           CWinChampionshipUnlock::kMediaTextId, CWinChampionshipUnlock::kReverseTextId,
                                           CWinChampionshipUnlock::kFinalBonusTextId});
    for (int32_t i = 0; i < 4; ++i) kUnlocks.push_back(Id(CWinChampionshipCompleted::GetCompletedTextID(i)));
    std::vector<ShownText> kLeagueTitles;
    std::vector<ShownText> kLeagueInfo;
    for (int32_t i = 0; i < 4; ++i) {
        kLeagueTitles.push_back(Fill(CWinLeague::kTitleTextId, {Id(CWinLeague::kFirstNameTextId + i)}));
        kLeagueInfo.push_back(Id(CWinLeague::kLeagueInfoTextId + i + 1));
    }
    // The loading screen's lines: the event's kind, laps, target or time limit, difficulty and goal.
    std::vector<ShownText> kLoadingKinds = Ids({2025, 2026, 2027, 2037});
    kLoadingKinds.insert(kLoadingKinds.end(), kChampionships.begin(), kChampionships.end());
    // The laps line is its text followed by " 8".
    std::vector<ShownText> kLoadingRace = {Join({Id(2028), Literal(" 8")}), Id(2032)};
    kLoadingRace.insert(kLoadingRace.end(), kRaces.begin(), kRaces.end());
    std::vector<ShownText> kLoadingTrack = kTracks;
    kLoadingTrack.insert(kLoadingTrack.end(), kTracksAt.begin(), kTracksAt.end());
    // The time lines use the fixed time " 01:30:00" after their text.
    std::vector<ShownText> kLoadingInfo = {Join({Id(3062), Literal(" 01:30:00")}), Join({Id(3075), Literal(" 01:30:00")})};
    // Every difficulty with every target: 16 goal lines.
    for (int32_t iSkill = 0; iSkill < 4; ++iSkill)
        for (int32_t iTarget = 0; iTarget < 4; ++iTarget)
            kLoadingInfo.push_back(Join({Id(3060), Literal(" "), Id(3015 + iSkill), Id(3061), Literal(" "), Id(3063 + iTarget)}));

    std::vector<LabelTexts> kLabels = {
        {"ScrNavigation.vrf", "LblAccept", kAccept},
        {"ScrNavigation.vrf", "LblCancel", kBack},
        {"PupYesNo.vrf", "LblInfo",
         Ids({CWinMain::kExitQuestionTextId, CWinProgress::kResetNoSaveTextId, CWinProgress::kResetSavedTextId,
              CWinPause::kRestartQuestionTextId, CWinPause::kExitLeagueQuestionTextId, CWinPause::kExitQuestionTextId})},
        {"PupInfo.vrf", "LblInfo", Ids({CWinDisplay::kKeepTextId, CWinDisplay::kRefusedTextId})},
        {"PupMemoryCard.vrf", "LblInfo", kCard},
        {"ScrLoadMenu.vrf", "LblLoading", Ids({CWinLoadMenu::kLoadingTextId})},
        {"ScrLeague.vrf", "LblLeagueTitle", kLeagueTitles},
        {"ScrLeague.vrf", "LblLeagueInfo", kLeagueInfo},
        {"ScrLeague.vrf", "LblInfo", Ids(kNames.m_kLeagues)},
        {"ScrSelectCar.vrf", "LblSelectCarTitle",
         Ids({CAppStateMenuInitialize::kTitleCar, CAppStateMenuInitialize::kTitleCarPlayer1, CAppStateMenuInitialize::kTitleCarPlayer2})},
        {"ScrSelectTrack.vrf", "CrsSelectTrack", kTracks},
        {"ScrSelectMedia.vrf", "LblSelectMediaTitle", Ids({2034, 2035, 2036})},
        {"ScrSelectMedia.vrf", "CrsSelectMedia", Ids(kNames.m_kThumbnails)},
        {"ScrMediaView.vrf", "LblMediaViewTitle", Ids(kNames.m_kThumbnails)},
        {"ScrMediaView.vrf", "LblInfo", Ids(kNames.m_kPages)},
        {"ScrController.vrf", "LblControlls", Ids({CWinControllerPC::kTitleTextIds[0], CWinControllerPC::kTitleTextIds[1]})},
        {"ScrLoadSave.vrf", "LblCompletedValue", {Fill(CWinProgress::kCompletedTextId, {Literal("100")})}},
        {"ScrFinishRace.vrf", "LblSinglePlayer", kSingle},
        {"ScrRaceResults.vrf", "LblChampionship", kChampionships},
        {"ScrRaceResults.vrf", "LblRace", kRaces},
        {"ScrRaceResults.vrf", "LblTrack", kTracksAt},
        {"ScrRaceResults.vrf", "LblTotalTime", Ids({CWinRaceResults::kTotalTimeTextId, CWinRaceResults::kBestLapTextId})},
        {"ScrRaceResults.vrf", "LblLapTime",
         Ids({CWinRaceResults::kLapTimeTextId, CWinRaceResults::kTargetTimeTextId, CWinRaceResults::kQuickTargetTextId})},
        {"EdtSelectionName.vrf", "LblTitle",
         Ids({CAppStateMenuFinalize::kTitleOnePlayer, CAppStateMenuFinalize::kTitlePlayer1Of2, CAppStateMenuFinalize::kTitlePlayer2Of2})},
        {"ScrLeagueResults.vrf", "LblChampionship", kChampionships},
        {"ScrLeagueResults.vrf", "LblRace", kRaces},
        {"ScrLeagueResults.vrf", "LblTrack", kTracksAt},
        {"PupCompleted.vrf", "LblCompleted", Ids({CWinLeagueCompleted::kCompletedTextId, CWinLeagueCompleted::kNotCompletedTextId})},
        {"ScrUnlock.vrf", "LblInfo", kUnlocks},
        {"ScrUnlock.vrf", "LblName", kTracks},
        {"PupEndRace.vrf", "LblExit", Ids({CWinPause::kExitTextId, CWinPause::kExitLeagueTextId})},
        {kLoadScreenFile, "LblChampionship", kLoadingKinds},
        {kLoadScreenFile, "LblRace", kLoadingRace},
        {kLoadScreenFile, "LblTrack", kLoadingTrack},
        {kLoadScreenFile, "LblInfo", kLoadingInfo},
    };
    // Both players' finish labels can show the same set of results and the second place.
    for (const char* pcPlayer : {"LblMultiPlayer1", "LblMultiPlayer2"})
        kLabels.push_back({"ScrFinishRace.vrf", pcPlayer, Ids({3037, 3014, 3069, 1009, 1040, 3045, 3035, 3036, CWinFinishRace::PlaceTextID(2)})});
    // Rows 1 to 4 of both result tables can show any racer result text.
    for (int iRow = 1; iRow <= 4; ++iRow) {
        kLabels.push_back({"ScrRaceResults.vrf", "LblRacer" + std::to_string(iRow), kRacers});
        kLabels.push_back({"ScrLeagueResults.vrf", "LblRacer" + std::to_string(iRow), kRacers});
    }
    // Each controller row can show any key name.
    for (const char* pcRow : {"LblAccelerateValue", "LblBreakValue", "LblNitroValue", "LblCameraValue", "LblHornValue",
                              "LblSteerLeftValue", "LblSteerRightValue", "LblRespawnValue", "LblMenuValue"})
        kLabels.push_back({"ScrController.vrf", pcRow, kKeys});
    // The four championship buttons' locked labels all show the one locked text.
    for (int i = 1; i <= 4; ++i)
        kLabels.push_back({"ScrChampionship.vrf", "LblChampionship" + std::to_string(i) + "Locked", Ids({CWinChampionship::kLockedTextId})});
    return kLabels;
}

// One text box as a text generator lays texts out in it, with where it stands on the screen.
struct MeasuredBox {
    // The scene and node, printed with each failure.
    std::string m_kWhere;
    // Lays out each text exactly as the menu would, with the settings read from the node.
    CVeskMenuTextGenerator m_kGenerator;
    // Null when the scene has no camera; the screen check is then skipped.
    const SgCamera* m_pkCamera = nullptr;
    // The room the text has along its lines, from the box's origin: the box itself, a control's
    // frame around its caption, the space between a carousel's arrows, or up to the next box on
    // the race display's row (its texts run on past their boxes).
    float m_fLeft = 0.0f;
    float m_fRight = 0.0f;
    // The texts to measure in every language.
    std::vector<ShownText> m_kTexts;
};

// Where the text runs out of its box or off the screen; empty when it fits.
std::string Overrun(MeasuredBox& kBox, const std::string& kText) {
    CVeskMenuTextGenerator& kGenerator = kBox.m_kGenerator;
    kGenerator.SetTextID(-1);
    kGenerator.SetText(VeskString(kText.c_str()));
    kGenerator.Generate();
    const VeskString kShown(kText.c_str());
    const float h = kGenerator.GetCharHeight();
    const auto& s = kGenerator.GetSettings();
    const int n = kShown.GetLength();
    int iStart = 0;
    int iLines = 0;
    float fWidest = 0.0f;
    // Each pass counts one line and records the widest width so far. The loop runs at least once,
    // so an empty text counts one line. When FindLineEnd returns 0, the search moves on from index
    // 1.
    do {
        const int iEnd = kGenerator.FindLineEnd(kShown, iStart);
        if (iEnd == 0) {
            iStart = 1;
        } else {
            fWidest = std::max(fWidest, kGenerator.GetLineWidth(kShown, iStart, iEnd));
            iStart = iEnd + 1;
        }
        ++iLines;
    } while (iStart < n);
    // The first line is one character height and each further line adds (spacing + 1) × height.
    // With 3 lines, a height of 10 and a spacing of 0.2, that is 2 × 1.2 × 10 + 10 = 34.
    const float fHeight = static_cast<float>(iLines - 1) * (s.m_fLineSpacing + 1.0f) * h + h;
    const float fBoxWidth = kGenerator.GetBoxWidth();
    constexpr float kSlack = 1e-3f;
    // The text's own extent where the alignment puts it.
    const float x0 = s.m_iAlignment == 1 ? fBoxWidth - fWidest : s.m_iAlignment == 2 ? (fBoxWidth - fWidest) * 0.5f : 0.0f;
    std::ostringstream kOut;
    // The text's extent must lie within the room, to within 0.001.
    if (x0 < kBox.m_fLeft - kSlack || x0 + fWidest > kBox.m_fRight + kSlack)
        kOut << "is " << fWidest << " wide in a room of " << kBox.m_fRight - kBox.m_fLeft;
    if (fHeight > kGenerator.GetBoxHeight() + kSlack)
        kOut << (kOut.tellp() > 0 ? ", " : "") << "takes " << iLines << " lines in a box " << kGenerator.GetBoxHeight() << " high";
    // The screen check runs only when the text fits its box and a camera is known.
    if (kOut.tellp() > 0 || !kBox.m_pkCamera) return kOut.str();
    // On the screen.
    const std::array<SgPoint3, 4> kCorners = kGenerator.GetBoxCorners();
    // Vectors of length one box unit along the line and down the page, taken from corners 0→1 and
    // 0→2.
    const SgPoint3 kAlong = (kCorners[1] - kCorners[0]) * (1.0f / fBoxWidth);
    const SgPoint3 kDown = (kCorners[2] - kCorners[0]) * (1.0f / kGenerator.GetBoxHeight());
    // Each corner of the text's extent goes to world space and then to the screen. A failed
    // projection, or a corner outside 0 to 1 on either axis, means the text runs off the screen.
    for (const float x : {x0, x0 + fWidest})
        for (const float y : {0.0f, fHeight}) {
            const SgPoint3 kWorld = kGenerator.GetGeometry()->GetWorldTransform() * (kCorners[0] + kAlong * x + kDown * y);
            float fX = 0.0f;
            float fY = 0.0f;
            if (!kBox.m_pkCamera->WorldPtToScreenPt(kWorld, fX, fY) || fX < -kSlack || fX > 1.0f + kSlack || fY < -kSlack ||
                fY > 1.0f + kSlack)
                return "runs off the screen";
        }
    return "";
}

// Each language's failures, one line each.
std::set<std::string> Overruns(std::vector<std::unique_ptr<MeasuredBox>>& kBoxes) {
    // Loads each language's two tables and measures every box's texts. Failures are tagged with
    // the language folder and the box, and the set drops repeated lines.
    std::set<std::string> kFailures;
    for (const MenuLanguage& kLanguage : kMenuLanguages) {
        LanguageTables kTables;
        const std::string kFolder = std::string("data/text/") + kLanguage.m_pcFolder + "/";
        kTables.m_kMain.Load(CVeskIniFileSystem::GetDefault()->GetFile(VeskString((kFolder + "Langstrings.INI").c_str())));
        kTables.m_kCard.Load(CVeskIniFileSystem::GetDefault()->GetFile(VeskString((kFolder + "MCStrings.INI").c_str())));
        for (std::unique_ptr<MeasuredBox>& spBox : kBoxes) {
            for (const ShownText& fnText : spBox->m_kTexts) {
                const std::string kText = fnText(kTables);
                const std::string kWhy = Overrun(*spBox, kText);
                if (!kWhy.empty()) kFailures.insert(std::string(kLanguage.m_pcFolder) + " " + spBox->m_kWhere + ": \"" + kText + "\" " + kWhy);
            }
        }
    }
    return kFailures;
}

}  // namespace

TEST_F(PelvorMenuDataTest, EveryTextALabelCanShowFitsItsBoxInEveryLanguage) {
    // Both fonts must load before the generators read settings that name them.
    ASSERT_NE(app->GetFontMgr().GetFont(PelvorDemoData::kFontFile, app), nullptr);
    ASSERT_NE(app->GetFontMgr().GetFont(kMenuFontFile, app), nullptr);
    const std::vector<LabelTexts> kCode = CodeLabelTexts(DatabaseNameIds());
    // Keeps every built scene alive, because each box's generator binds geometry inside its scene
    // until Overruns has run.
    std::vector<SgPointer<SgNode>> kRoots;
    std::vector<std::unique_ptr<MeasuredBox>> kBoxes;
    std::set<std::string> kFound;
    // The menu scenes' labels, free texts and text carousels: the ids their scenes give them and
    // the texts the code writes on them.
    for (const MenuSceneDesc& kDesc : AllScenes()) {
        SgPointer<SgNode> spRoot = BuildMenuScene(kDesc);
        ASSERT_NE(spRoot, nullptr) << kDesc.m_kFile;
        spRoot->Update(0.0f);
        kRoots.push_back(spRoot);
        // The camera may be absent; its box then gets only the box check.
        const SgCamera* pkCamera = SgDynamicCast<SgCamera>(spRoot->GetObjectByName(kMenuCameraName));
        std::map<std::string, const MenuNodeDesc*> kDescNodes;
        // Indexes the scene's node descriptions by name, for their rectangles, parts and parents.
        for (const MenuNodeDesc& kDescNode : kDesc.m_kNodes) kDescNodes[kDescNode.m_kName] = &kDescNode;
        for (const TypedNode& kNode : TypedNodes(spRoot)) {
            // Labels, free texts and text carousels are measured; other kinds show no generated
            // text.
            const bool bCarousel = kNode.m_kType == kTypeCarouselText;
            if (kNode.m_kType != kTypeLabel && kNode.m_kType != kTypeText && !bCarousel) continue;
            auto spBox = std::make_unique<MeasuredBox>();
            spBox->m_kWhere = kDesc.m_kFile + " " + kNode.m_kName;
            spBox->m_pkCamera = pkCamera;
            // A carousel is measured through its TextNode, which is looked up from the scene's
            // root.
            SgAVObject* pkTextNode = bCarousel ? spRoot->GetObjectByName(kNode.Value("Properties", "TextNode").c_str()) : kNode.m_pkNode;
            ASSERT_NE(pkTextNode, nullptr) << spBox->m_kWhere;
            spBox->m_kGenerator.BindGeometry(pkTextNode);
            spBox->m_kGenerator.ReadSettings(kNode.m_spIni->GetOrAddSection("Properties"));
            ASSERT_NE(spBox->m_kGenerator.GetGeometry(), nullptr) << spBox->m_kWhere;
            ASSERT_TRUE(spBox->m_kGenerator.GetSettings().m_spFont.IsValid()) << spBox->m_kWhere;
            // By default the room is the box itself, from 0 to its width.
            spBox->m_fRight = spBox->m_kGenerator.GetBoxWidth();
            // In the menu plane the box's lines run along x from its left edge.
            const MenuNodeDesc& kDescNode = *kDescNodes.at(kNode.m_kName);
            // The box's left edge in the plane is the centre minus half the width; a carousel uses
            // its first part's rectangle. A centre of 10 and a width of 8 give 6.
            const float fOrigin = bCarousel ? kDescNode.m_kParts.front().m_kRect.m_fX - kDescNode.m_kParts.front().m_kRect.m_fWidth * 0.5f
                                            : kDescNode.m_kRect.m_fX - kDescNode.m_kRect.m_fWidth * 0.5f;
            if (bCarousel) {
                for (const MenuPart& kPart : kDescNode.m_kParts) {
                    // A carousel's room runs between the left arrow's right edge and the right
                    // arrow's left edge, measured from the origin. With origin 6 and a left arrow
                    // centred at 4 and 2 wide, the room starts at 5 − 6 = −1.
                    if (kPart.m_eShape == MenuShape::ARROW_LEFT) spBox->m_fLeft = kPart.m_kRect.m_fX + kPart.m_kRect.m_fWidth * 0.5f - fOrigin;
                    if (kPart.m_eShape == MenuShape::ARROW_RIGHT) spBox->m_fRight = kPart.m_kRect.m_fX - kPart.m_kRect.m_fWidth * 0.5f - fOrigin;
                }
            } else if (!kDescNode.m_kParent.empty() && kDescNodes.count(kDescNode.m_kParent) &&
                       kDescNodes.at(kDescNode.m_kParent)->m_kType == kTypeButton) {
                const MenuRect& kFrame = kDescNodes.at(kDescNode.m_kParent)->m_kRect;
                spBox->m_fLeft = kFrame.m_fX - kFrame.m_fWidth * 0.5f - fOrigin;
                spBox->m_fRight = kFrame.m_fX + kFrame.m_fWidth * 0.5f - fOrigin;
            }
            // Ids the scene itself gives the node are measured along with the code's texts.
            for (const std::string& kKey : kNode.PropertyKeys()) {
                if (kKey.rfind("TextID", 0) != 0) continue;
                const int iId = std::stoi(kNode.Value("Properties", kKey.c_str()));
                if (iId != -1) spBox->m_kTexts.push_back(Id(iId));
            }
            for (const LabelTexts& kLabel : kCode) {
                if (kLabel.m_kFile != kDesc.m_kFile || kLabel.m_kNode != kNode.m_kName) continue;
                spBox->m_kTexts.insert(spBox->m_kTexts.end(), kLabel.m_kTexts.begin(), kLabel.m_kTexts.end());
                // Records each code label that found its node, for the check after the loop.
                kFound.insert(kLabel.m_kFile + " " + kLabel.m_kNode);
            }
            kBoxes.push_back(std::move(spBox));
        }
    }
    // Every label the code writes on is in the scenes.
    for (const LabelTexts& kLabel : kCode) EXPECT_EQ(kFound.count(kLabel.m_kFile + " " + kLabel.m_kNode), 1u) << kLabel.m_kNode;

    // The race display: a text runs on from its box's left edge up to the next box on its row, or
    // to the screen's edge.
    SgPointer<SgNode> spHud = PelvorDemoData::BuildDemoOverlayScene();
    spHud->Update(0.0f);
    const SgCamera* pkHudCamera = SgDynamicCast<SgCamera>(spHud->GetObjectByName(PelvorDemoData::kOverlayCameraName));
    ASSERT_NE(pkHudCamera, nullptr);
    const std::map<std::string, std::vector<int32_t>> kHudTexts = {
        {"SpeedTypeText", {CAppOverlayControllerIndicators::TEXT_ID_MPH, CAppOverlayControllerIndicators::TEXT_ID_KMH}},
        {"BestTimeLabel", {CAppOverlayControllerIndicators::TEXT_ID_BEST_TIME, CAppOverlayControllerIndicators::TEXT_ID_BEST_TIME_TRIAL}},
        {"Remark", {CAppOverlayControllerIndicators::TEXT_ID_TIME_LEFT}},
    };
    struct HudBox {
        float m_fLeft;
        float m_fY;
    };
    std::map<std::string, HudBox> kHudBoxes;
    // Records each race-display slot's upper-left corner (vertex 3 of its quad, in world space),
    // so slots on the same row can be found.
    for (const std::string& kSlot : PelvorDemoData::DemoOverlayTextSlots()) {
        SgAVObject* pkElement = spHud->GetObjectByName(("Hud" + kSlot).c_str());
        ASSERT_NE(pkElement, nullptr) << kSlot;
        const SgTriShape* pkQuad = SgDynamicCast<SgTriShape>(SgDynamicCast<SgNode>(pkElement)->GetAt(0));
        ASSERT_NE(pkQuad, nullptr) << kSlot;
        const SgPoint3 kUpperLeft = pkQuad->GetWorldTransform() * pkQuad->GetVertices()[3];
        kHudBoxes[kSlot] = HudBox{kUpperLeft.x, kUpperLeft.y};
    }
    for (const auto& [kSlot, kIds] : kHudTexts) {
        SgAVObject* pkElement = spHud->GetObjectByName(("Hud" + kSlot).c_str());
        auto spBox = std::make_unique<MeasuredBox>();
        spBox->m_kWhere = "race display " + kSlot;
        spBox->m_pkCamera = pkHudCamera;
        const CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile(pkElement->GetName(), GetNodeStringData(pkElement).GetText());
        spBox->m_kGenerator.BindGeometry(pkElement);
        spBox->m_kGenerator.ReadSettings(spIni->GetOrAddSection("Properties"));
        ASSERT_NE(spBox->m_kGenerator.GetGeometry(), nullptr) << kSlot;
        ASSERT_TRUE(spBox->m_kGenerator.GetSettings().m_spFont.IsValid()) << kSlot;
        const HudBox& kMine = kHudBoxes[kSlot];
        // Without a neighbour the screen's edge bounds it.
        spBox->m_fRight = 1e6f;
        // The room ends at the nearest slot to the right on the same row, with y within 0.01.
        // Without such a slot it stays at 1e6, and only the screen check bounds it.
        for (const auto& [kOther, kBox] : kHudBoxes)
            if (std::abs(kBox.m_fY - kMine.m_fY) < 0.01f && kBox.m_fLeft > kMine.m_fLeft + 0.01f)
                spBox->m_fRight = std::min(spBox->m_fRight, kBox.m_fLeft - kMine.m_fLeft);
        spBox->m_kTexts = Ids(kIds);
        kBoxes.push_back(std::move(spBox));
    }

    // All boxes are measured in all languages, and every failure is listed at once.
    const std::set<std::string> kFailures = Overruns(kBoxes);
    std::string kAll;
    for (const std::string& kFailure : kFailures) kAll += kFailure + "\n";
    EXPECT_TRUE(kFailures.empty()) << kFailures.size() << " texts do not fit:\n" << kAll;
}
