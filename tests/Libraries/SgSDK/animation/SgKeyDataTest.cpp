/*
 * Round-trips keyframe, float, position and colour key data through the scene writer and the
 * stream loader, and checks equality, record layout, cloning, viewer strings, channel replacement
 * and range insertion. The helpers build a Channel from test keys and hand its array to a data
 * object through ReplaceKeys or the three Replace*Keys calls. They then write that object as the
 * only top-level object of a scene and load the bytes back. Once a Channel's array is passed to a
 * data object, that object frees it, and kNone stands for an empty channel. The damage test
 * patches words at byte offsets counted from class names in the written file and expects each load
 * to fail with a named error code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/animation/SgColorData.h"
#include "Libraries/SgSDK/animation/SgEulerRotKey.h"
#include "Libraries/SgSDK/animation/SgFloatData.h"
#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgKeyframeData.h"
#include "Libraries/SgSDK/animation/SgPosData.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "tests/Libraries/SgSDK/animation/SgKeyTestSupport.h"
#include "tests/support/ByteDamage.h"
#include "tests/support/TempDir.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

// A channel of keys at the times with distinct values, its derived values filled as a reader
// fills them; the array is the caller's.
struct Channel {
    // A plain pointer with no destructor behind it; the array lives on until a data object takes
    // it through a Replace call.
    SgAnimKey* m_pkKeys = nullptr;
    unsigned int m_uiCount = 0;
    // Key type such as SG_KEY_LINEAR, SG_KEY_BEZIER, SG_KEY_TCB or SG_KEY_EULER; an emptied
    // rotation channel reports 0 here.
    unsigned int m_uiType = 0;
};

// fBase is passed straight to TestFillKeys; the content picks rotation, position, float or colour
// keys, and the times are used in the order given.
Channel MakeChannel(unsigned int uiContent, unsigned int uiType, std::initializer_list<float> kTimes,
                    float fBase = 1.0f) {
    TestKeys kKeys(uiContent, uiType);
    TestFillKeys(kKeys, kTimes, fBase);
    // Not every key kind has a derived-value function, so the pointer is tested first; filling the
    // derived values as a reader would lets the built object compare equal with one loaded from
    // bytes.
    if (kKeys.Functions().m_pfnFillDerivedValues)
        kKeys.Functions().m_pfnFillDerivedValues(kKeys.m_pkKeys, kKeys.m_uiCount);
    Channel kChannel;
    kChannel.m_uiCount = kKeys.m_uiCount;
    kChannel.m_uiType = uiType;
    // Count and type are copied first; Release then hands the array over, so the TestKeys
    // destructor leaves it alone and the Channel carries it out.
    kChannel.m_pkKeys = kKeys.Release();
    return kChannel;
}

// X linear keys, Y empty, Z TCB keys.
Channel MakeEuler() {
    TestKeys kKeys(SG_KEYS_ROT, SG_KEY_EULER);
    // The number passed before the axes reaches the record as its axis order (the range test reads
    // back 7 after passing 7). Each braced pair gives one axis's key type and times, so the Y axis
    // has no keys.
    TestFillEuler(kKeys, 4, {{SG_KEY_LINEAR, {0.0f, 1.0f}}, {SG_KEY_LINEAR, {}}, {SG_KEY_TCB, {0.5f, 1.5f, 2.5f}}});
    kKeys.Functions().m_pfnFillDerivedValues(kKeys.m_pkKeys, kKeys.m_uiCount);
    Channel kChannel;
    kChannel.m_uiCount = kKeys.m_uiCount;
    kChannel.m_uiType = SG_KEY_EULER;
    kChannel.m_pkKeys = kKeys.Release();
    return kChannel;
}

// Each Replace call takes the channel's array, so a Channel must not be passed to two data
// objects; kNone leaves that channel empty.
SgKeyframeData* MakeKeyframeData(const Channel& kRot, const Channel& kPos, const Channel& kScale) {
    SgKeyframeData* pkData = new SgKeyframeData;
    pkData->ReplaceRotKeys(kRot.m_pkKeys, kRot.m_uiCount, kRot.m_uiType);
    pkData->ReplacePosKeys(kPos.m_pkKeys, kPos.m_uiCount, kPos.m_uiType);
    pkData->ReplaceScaleKeys(kScale.m_pkKeys, kScale.m_uiCount, kScale.m_uiType);
    return pkData;
}

template <class T>
T* MakeOneChannelData(const Channel& kKeys) {
    T* pkData = new T;
    pkData->ReplaceKeys(kKeys.m_pkKeys, kKeys.m_uiCount, kKeys.m_uiType);
    return pkData;
}

// Objects linked from pkTop are written with it; the damage test relies on this to find the
// controller and its data in a file written from the node.
std::string WriteScene(SgObject* pkTop, unsigned int uiVersion = SgStream::NEWEST_VERSION) {
    SgSceneFileWriter kWriter(uiVersion);
    kWriter.AddTopLevelObject(pkTop);
    return kWriter.Write();
}

// The first top-level object of the loaded bytes; null when the load failed.
SgPointer<SgObject> LoadTop(const std::string& kBytes) {
    SgStream kStream;
    // A load that succeeds but yields no top-level object also returns null; when the load itself
    // fails, SgStream::LastErrorText and LastErrorCode give the reason.
    if (!SgLoadSceneBytes(kStream, kBytes, "keydata.vrf") || kStream.GetTopLevelObjectCount() == 0) return nullptr;
    return kStream.GetTopLevelObjectAt(0);
}

std::vector<std::string> ViewerLines(const SgObject& kObject) {
    SgTArray<char*> kStrings;
    kObject.GetViewerStrings(kStrings);
    std::vector<std::string> kLines;
    // Each C string is copied into the vector before SgDeleteViewerStrings frees them, so the
    // returned lines outlive the array.
    for (unsigned int i = 0; i < kStrings.GetSize(); ++i) kLines.emplace_back(kStrings.GetAt(i));
    SgDeleteViewerStrings(kStrings);
    return kLines;
}

// A null array with count 0 and type 0, which each Replace call turns into an empty channel.
const Channel kNone;

}  // namespace

// Comparing in both directions catches an IsEqual that holds only one way. The runtime-type check
// shows the loader built the same class, not just equal data.
TEST(SgKeyData, EveryDataClassReadsBackEqual) {
    struct Row {
        const char* pcName;
        SgPointer<SgObject> spData;
    };
    // The SgPointer in each row holds the object for the whole loop, so the original stays alive
    // to be compared with what was loaded.
    const Row akRows[] = {
        {"float linear", MakeOneChannelData<SgFloatData>(MakeChannel(SG_KEYS_FLOAT, SG_KEY_LINEAR, {0, 1, 2}))},
        {"float Bezier", MakeOneChannelData<SgFloatData>(MakeChannel(SG_KEYS_FLOAT, SG_KEY_BEZIER, {0, 1, 2}))},
        {"float TCB", MakeOneChannelData<SgFloatData>(MakeChannel(SG_KEYS_FLOAT, SG_KEY_TCB, {0, 1, 2, 4}))},
        {"float empty", new SgFloatData},
        {"position linear", MakeOneChannelData<SgPosData>(MakeChannel(SG_KEYS_POS, SG_KEY_LINEAR, {0, 2}))},
        {"position Bezier", MakeOneChannelData<SgPosData>(MakeChannel(SG_KEYS_POS, SG_KEY_BEZIER, {0, 1, 3}))},
        {"position TCB", MakeOneChannelData<SgPosData>(MakeChannel(SG_KEYS_POS, SG_KEY_TCB, {0, 1, 3}))},
        {"colour linear", MakeOneChannelData<SgColorData>(MakeChannel(SG_KEYS_COLOR, SG_KEY_LINEAR, {0, 0.5f}))},
        {"colour empty", new SgColorData},
        {"keyframes, every channel linear",
         MakeKeyframeData(MakeChannel(SG_KEYS_ROT, SG_KEY_LINEAR, {0, 1}),
                          MakeChannel(SG_KEYS_POS, SG_KEY_LINEAR, {0, 2}),
                          MakeChannel(SG_KEYS_FLOAT, SG_KEY_LINEAR, {1, 3}))},
        {"keyframes, Euler rotation only", MakeKeyframeData(MakeEuler(), kNone, kNone)},
        {"keyframes, Bezier and TCB, no rotation",
         MakeKeyframeData(kNone, MakeChannel(SG_KEYS_POS, SG_KEY_BEZIER, {0, 1, 2}),
                          MakeChannel(SG_KEYS_FLOAT, SG_KEY_TCB, {0, 1, 2}))},
        {"keyframes, TCB rotation and Bezier scale",
         MakeKeyframeData(MakeChannel(SG_KEYS_ROT, SG_KEY_TCB, {0, 1, 2}), kNone,
                          MakeChannel(SG_KEYS_FLOAT, SG_KEY_BEZIER, {0, 2}))},
        {"keyframes, Bezier rotation and TCB position",
         MakeKeyframeData(MakeChannel(SG_KEYS_ROT, SG_KEY_BEZIER, {0, 1, 2}),
                          MakeChannel(SG_KEYS_POS, SG_KEY_TCB, {0, 1, 2, 3}), kNone)},
        {"keyframes, no keys", new SgKeyframeData},
    };
    for (const Row& kRow : akRows) {
        const SgPointer<SgObject> spLoaded = LoadTop(WriteScene(kRow.spData));
        // ASSERT stops the test at the first row that fails to load, since the checks below would
        // dereference null.
        ASSERT_NE(spLoaded, nullptr) << kRow.pcName << ": " << SgStream::LastErrorText();
        EXPECT_EQ(spLoaded->GetRuntimeType(), kRow.spData->GetRuntimeType()) << kRow.pcName;
        EXPECT_TRUE(spLoaded->IsEqual(kRow.spData)) << kRow.pcName;
        EXPECT_TRUE(kRow.spData->IsEqual(spLoaded)) << kRow.pcName;
    }
}

// Each object differs from spLinear in one respect: the position key type, one key time, the key
// count, or an added scale channel.
TEST(SgKeyData, EqualityLooksAtCountsTypesAndEveryKey) {
    const SgPointer<SgKeyframeData> spLinear = MakeKeyframeData(
        MakeChannel(SG_KEYS_ROT, SG_KEY_LINEAR, {0, 1}), MakeChannel(SG_KEYS_POS, SG_KEY_LINEAR, {0, 1, 2}), kNone);
    // Bezier position keys of the same times; the point of each key is the same as well.
    const SgPointer<SgKeyframeData> spBezier = MakeKeyframeData(
        MakeChannel(SG_KEYS_ROT, SG_KEY_LINEAR, {0, 1}), MakeChannel(SG_KEYS_POS, SG_KEY_BEZIER, {0, 1, 2}), kNone);
    const SgPointer<SgKeyframeData> spLaterKey = MakeKeyframeData(
        MakeChannel(SG_KEYS_ROT, SG_KEY_LINEAR, {0, 1}), MakeChannel(SG_KEYS_POS, SG_KEY_LINEAR, {0, 1, 2.5f}), kNone);
    const SgPointer<SgKeyframeData> spFewer = MakeKeyframeData(
        MakeChannel(SG_KEYS_ROT, SG_KEY_LINEAR, {0, 1}), MakeChannel(SG_KEYS_POS, SG_KEY_LINEAR, {0, 1}), kNone);
    const SgPointer<SgKeyframeData> spScaled = MakeKeyframeData(MakeChannel(SG_KEYS_ROT, SG_KEY_LINEAR, {0, 1}),
                                                                MakeChannel(SG_KEYS_POS, SG_KEY_LINEAR, {0, 1, 2}),
                                                                MakeChannel(SG_KEYS_FLOAT, SG_KEY_LINEAR, {0}));
    EXPECT_FALSE(spLinear->IsEqual(spBezier));
    EXPECT_FALSE(spLinear->IsEqual(spLaterKey));
    EXPECT_FALSE(spLinear->IsEqual(spFewer));
    EXPECT_FALSE(spLinear->IsEqual(spScaled));
    // A null argument is expected to give false.
    EXPECT_FALSE(spLinear->IsEqual(nullptr));
    const SgPointer<SgFloatData> spFloat = new SgFloatData;
    const SgPointer<SgPosData> spPos = new SgPosData;
    // Two empty objects of different classes are still unequal, so the class takes part in the
    // comparison.
    EXPECT_FALSE(spFloat->IsEqual(spPos));
}

TEST(SgKeyData, EmptyChannelsWriteTheirCountAlone) {
    SgKeyframeData kEmpty;
    // An empty object writes only its length-prefixed class name and three counts of 0; no key
    // type follows a count of 0.
    EXPECT_EQ(SgRecordBytes(kEmpty), SgBytesString("SgKeyframeData") + SgBytesU32(0) + SgBytesU32(0) + SgBytesU32(0));
    // Position keys alone: rotation count 0, the position count, type and records, scale count 0.
    SgPointer<SgKeyframeData> spPos = MakeKeyframeData(kNone, MakeChannel(SG_KEYS_POS, SG_KEY_LINEAR, {0, 1}), kNone);
    // 4 + 14 is the length word and the 14 letters of SgKeyframeData. Then come the rotation
    // count, position count and position type, two 16-byte linear position keys, and the scale
    // count: 66 bytes in all.
    EXPECT_EQ(SgRecordBytes(*spPos).size(), 4 + 14 + 4 + 4 + 4 + 2 * 16 + 4);
    const std::string kRecord = SgRecordBytes(*spPos);
    // Offset 18 skips the name; the next 12 bytes are rotation count 0, position count 2 and the
    // linear type.
    EXPECT_EQ(kRecord.substr(18, 12), SgBytesU32(0) + SgBytesU32(2) + SgBytesU32(SG_KEY_LINEAR));
    // The record ends with the scale count of 0, with no type after it.
    EXPECT_EQ(kRecord.substr(kRecord.size() - 4), SgBytesU32(0));
}

TEST(SgKeyData, ClonesShareTheObjectAndViewerLinesCountTheKeys) {
    SgPointer<SgKeyframeData> spData = MakeKeyframeData(MakeEuler(), MakeChannel(SG_KEYS_POS, SG_KEY_LINEAR, {0, 1, 2}),
                                                        MakeChannel(SG_KEYS_FLOAT, SG_KEY_LINEAR, {0, 1}));
    SgPointer<SgObject> spClone = spData->Clone();
    // Clone returns the very same object, not a copy, for keyframe data and for one-channel data
    // alike.
    EXPECT_EQ(spClone, spData);
    SgPointer<SgFloatData> spFloat = MakeOneChannelData<SgFloatData>(MakeChannel(SG_KEYS_FLOAT, SG_KEY_LINEAR, {0, 1}));
    EXPECT_EQ(spFloat->Clone(), spFloat.Get());

    std::vector<std::string> kLines = ViewerLines(*spData);
    // Only the last four lines are checked. The Euler channel reports one rotation key because it
    // is a single record.
    ASSERT_GE(kLines.size(), 4u);
    kLines.erase(kLines.begin(), kLines.end() - 4);
    EXPECT_EQ(kLines, (std::vector<std::string>{"--- SgKeyframeData ---", "m_uiNumRotKeys = 1", "m_uiNumPosKeys = 3",
                                                "m_uiNumScaleKeys = 2"}));
    const std::vector<std::string> kFloatLines = ViewerLines(*spFloat);
    ASSERT_GE(kFloatLines.size(), 2u);
    EXPECT_EQ(kFloatLines[kFloatLines.size() - 2], "--- SgFloatData ---");
    EXPECT_EQ(kFloatLines.back(), "m_uiNumKeys = 2");
}

TEST(SgKeyData, ReplacingAChannelFreesTheOldKeysAndSettingRotationKeysDoesNot) {
    SgPointer<SgKeyframeData> spData = MakeKeyframeData(MakeEuler(), kNone, kNone);
    // The Euler array and its axes are freed (the test main finds any heap bytes left behind).
    const Channel kLinear = MakeChannel(SG_KEYS_ROT, SG_KEY_LINEAR, {0, 1});
    // ReplaceRotKeys frees the old Euler record together with the per-axis arrays it points to. It
    // keeps the new array as given, as the pointer check shows.
    spData->ReplaceRotKeys(kLinear.m_pkKeys, kLinear.m_uiCount, kLinear.m_uiType);
    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    EXPECT_EQ(spData->GetRotKeys(uiCount, uiType), kLinear.m_pkKeys);
    EXPECT_EQ(uiType, static_cast<unsigned int>(SG_KEY_LINEAR));

    // SetRotKeys hands the old array to the caller, who frees it.
    const Channel kEuler = MakeEuler();
    // SetRotKeys installs the Euler array without freeing kLinear's array, which this test still
    // owns.
    spData->SetRotKeys(kEuler.m_pkKeys, kEuler.m_uiCount, kEuler.m_uiType);
    // The count and type are needed to free an array of that kind, since the key record size
    // depends on them.
    SgKeyframeData::DeleteRotKeys(kLinear.m_pkKeys, kLinear.m_uiCount, kLinear.m_uiType);
    EXPECT_EQ(spData->GetRotKeys(uiCount, uiType), kEuler.m_pkKeys);
    EXPECT_EQ(uiType, static_cast<unsigned int>(SG_KEY_EULER));

    // A null array or a count of 0 empties the channel; an array given with no count is freed.
    spData->ReplaceRotKeys(nullptr, 3, SG_KEY_LINEAR);
    EXPECT_EQ(spData->GetRotKeys(uiCount, uiType), nullptr);
    EXPECT_EQ(uiCount, 0u);
    EXPECT_EQ(uiType, 0u);
    const Channel kUncounted = MakeEuler();
    // The position channel is set first to show that emptying rotation leaves it alone; the
    // temporary Channel's array passes to spData.
    spData->ReplacePosKeys(MakeChannel(SG_KEYS_POS, SG_KEY_LINEAR, {0}).m_pkKeys, 1, SG_KEY_LINEAR);
    // The array is taken and freed even with a count of 0, and the rotation channel ends up empty.
    spData->ReplaceRotKeys(kUncounted.m_pkKeys, 0, SG_KEY_EULER);
    EXPECT_EQ(spData->GetRotKeys(uiCount, uiType), nullptr);
    EXPECT_NE(spData->GetPosKeys(uiCount, uiType), nullptr);
}

TEST(SgKeyData, InsertingKeysAtARangeCoversEveryChannelThatHasKeys) {
    SgPointer<SgKeyframeData> spData = MakeKeyframeData(MakeEuler(), MakeChannel(SG_KEYS_POS, SG_KEY_LINEAR, {1, 2}),
                                                        MakeChannel(SG_KEYS_FLOAT, SG_KEY_LINEAR, {0}));
    // The range [0, 3] adds keys at 0 and 3 to each keyed channel where none are there yet.
    spData->InsertKeysAtRange(SgAnimRange{0.0f, 3.0f, false});
    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    const SgAnimKey* pkPos = spData->GetPosKeys(uiCount, uiType);
    EXPECT_EQ(TestKeyTimes(pkPos, uiCount), (std::vector<float>{0, 1, 2, 3}));
    // The only key lies at the range's begin: nothing is added.
    const SgAnimKey* pkScale = spData->GetScaleKeys(uiCount, uiType);
    EXPECT_EQ(TestKeyTimes(pkScale, uiCount), (std::vector<float>{0}));
    // The rotation channel is one SgEulerRotKey record. X {0, 1} gains only 3 because 0 is
    // present, empty Y stays empty, and Z {0.5, 1.5, 2.5} gains both ends.
    const SgEulerRotKey& kEuler = *static_cast<const SgEulerRotKey*>(spData->GetRotKeys(uiCount, uiType));
    EXPECT_EQ(TestKeyTimes(kEuler.m_apkKeys[0], kEuler.m_auiNumKeys[0]), (std::vector<float>{0, 1, 3}));
    EXPECT_EQ(kEuler.m_auiNumKeys[1], 0u);
    EXPECT_EQ(TestKeyTimes(kEuler.m_apkKeys[2], kEuler.m_auiNumKeys[2]), (std::vector<float>{0, 0.5f, 1.5f, 2.5f, 3}));
}

TEST(DamagedKeyData, NamedDamageIsRefused) {
    // The refusals are logged in the working folder.
    TempDir kDir(true);
    VeskLogResetForTests();
    // A node animated by a controller over keyframe data with rotation and position keys.
    SgPointer<SgNode> spNode = new SgNode;
    SgPointer<SgKeyframeController> spController = new SgKeyframeController;
    spController->SetKeyframeData(MakeKeyframeData(MakeChannel(SG_KEYS_ROT, SG_KEY_LINEAR, {0, 1}),
                                                   MakeChannel(SG_KEYS_POS, SG_KEY_LINEAR, {0, 1}), kNone));
    spController->ComputeKeyRange();
    spController->SetTarget(spNode);
    const std::string kFile = WriteScene(spNode);
    // Offsets below count from the start of each class name's 4-byte length word.
    const size_t uiData = kFile.find(SgBytesString("SgKeyframeData"));
    const size_t uiController = kFile.find(SgBytesString("SgKeyframeController"));
    ASSERT_NE(uiData, std::string::npos);
    ASSERT_NE(uiController, std::string::npos);
    // The 4-byte length and 14 letters of SgKeyframeData lead to the rotation count; the rotation
    // type follows it.
    const size_t uiRotCount = uiData + 4 + 14;
    const size_t uiRotType = uiRotCount + 4;
    // After the type come two linear rotation records of 20 bytes each, then the position count.
    const size_t uiPosCount = uiRotType + 4 + 2 * 20;
    // Behind the controller's class name: next link, flags, frequency, phase, key range, target.
    const size_t uiDataLink = uiController + 4 + 20 + 4 + 2 + 4 * 4 + 4;
    // Link 2 is the keyframe data, after the node (0) and the controller (1); this guards the
    // offset arithmetic before any word is damaged.
    ASSERT_EQ(kFile.substr(uiDataLink, 4), SgBytesU32(2));
    using ByteDamage::WithWord;
    struct Row {
        const char* pcName;
        std::string kBytes;
        int iError;
    };
    // The two large counts ask for far more bytes than the file holds and are expected to read as
    // truncation. The cut keeps the position count, the position type and 4 bytes of the first
    // key.
    const Row akRows[] = {
        {"a rotation count beyond the file", WithWord(kFile, uiRotCount, 0x00FFFFFFu), SgStream::ERROR_TRUNCATED},
        {"a position count beyond the file", WithWord(kFile, uiPosCount, 0x7FFFFFFFu), SgStream::ERROR_TRUNCATED},
        {"a rotation key type of 7", WithWord(kFile, uiRotType, 7), SgStream::ERROR_DAMAGED},
        {"rotation keys of type none", WithWord(kFile, uiRotType, SG_KEY_NONE), SgStream::ERROR_DAMAGED},
        // Link 0 is the node.
        {"a data link to a node", WithWord(kFile, uiDataLink, 0), SgStream::ERROR_DAMAGED},
        {"a data link to the controller itself", WithWord(kFile, uiDataLink, 1), SgStream::ERROR_DAMAGED},
        {"cut inside the position keys", kFile.substr(0, uiPosCount + 12), SgStream::ERROR_TRUNCATED},
    };
    for (const Row& kRow : akRows) {
        // The error code is static on SgStream, so it is read right after each failed load.
        EXPECT_EQ(LoadTop(kRow.kBytes), nullptr) << kRow.pcName;
        EXPECT_EQ(SgStream::LastErrorCode(), kRow.iError) << kRow.pcName;
    }
    // The undamaged file still loads, so each failure above comes from its damage alone.
    EXPECT_NE(LoadTop(kFile), nullptr) << SgStream::LastErrorText();

    // The one-channel classes refuse the same type.
    const std::string kFloatFile =
        WriteScene(MakeOneChannelData<SgFloatData>(MakeChannel(SG_KEYS_FLOAT, SG_KEY_LINEAR, {0, 1})));
    // Past the length word and the 11 letters of SgFloatData lies the count, and after it the key
    // type.
    const size_t uiFloatType = kFloatFile.find(SgBytesString("SgFloatData")) + 4 + 11 + 4;
    EXPECT_EQ(LoadTop(WithWord(kFloatFile, uiFloatType, 7)), nullptr);
    EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED);
    const std::string kColorFile =
        WriteScene(MakeOneChannelData<SgColorData>(MakeChannel(SG_KEYS_COLOR, SG_KEY_LINEAR, {0, 1})));
    const size_t uiColorType = kColorFile.find(SgBytesString("SgColorData")) + 4 + 11 + 4;
    // Colour data refuses a Bezier type, which float data accepts in the round-trip rows.
    EXPECT_EQ(LoadTop(WithWord(kColorFile, uiColorType, SG_KEY_BEZIER)), nullptr);
    EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED);
    // The log is reset again so later tests start without this test's refusals.
    VeskLogResetForTests();
}
