/*
 * Builds the fixtures declared in the header: keyframe controllers, sequences, text keys, a
 * four-node scene, old-style stream helpers and hand-assembled scene file bytes. Each builder
 * returns a newly made object or a byte string. TestSequence and TestStreamHelper both number
 * controllers from x = 1, so a loaded object at index i can be checked against
 * TestMoveController(i + 1).
 */
#include "tests/Libraries/SgSDK/animation/SgSequenceTestSupport.h"

#include "Libraries/SgSDK/animation/SgKeyframeData.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

SgKeyframeController* TestMoveController(float fX) {
    SgLinPosKey* pkKeys = SgMakeKeyArray<SgLinPosKey>(2);
    pkKeys[0].m_fTime = 0.0f;
    pkKeys[0].m_kPoint = SgPoint3(0, 0, 0);
    pkKeys[1].m_fTime = 1.0f;
    pkKeys[1].m_kPoint = SgPoint3(fX, 0, 0);
    SgKeyframeData* pkData = new SgKeyframeData;
    // The two linear position keys are handed to the data object before the key range is computed.
    pkData->ReplacePosKeys(pkKeys, 2, SG_KEY_LINEAR);
    SgKeyframeController* pkController = new SgKeyframeController;
    pkController->SetKeyframeData(pkData);
    // Computing the range after the data is set makes GetHiKeyTime report 1.0, the time of the
    // last key.
    pkController->ComputeKeyRange();
    return pkController;
}

SgSequence* TestSequence(const char* pcName, const std::vector<const char*>& kObjects) {
    SgSequence* pkSequence = new SgSequence;
    pkSequence->SetName(pcName);
    float fX = 1.0f;
    // fX++ gives the objects x = 1, 2, 3 and so on, in order.
    for (const char* pcObject : kObjects) pkSequence->AddObject(pcObject, TestMoveController(fX++));
    return pkSequence;
}

SgTextKeyExtraData* TestTextKeys(const std::vector<std::pair<float, const char*>>& kKeys) {
    std::vector<SgTextKey> kRaw;
    // const_cast only fits the text pointer into SgTextKey's char* field.
    for (const auto& [fTime, pcText] : kKeys) kRaw.push_back({fTime, const_cast<char*>(pcText)});
    SgTextKeyExtraData* pkTextKeys = new SgTextKeyExtraData;
    pkTextKeys->SetKeys(kRaw.data(), static_cast<unsigned int>(kRaw.size()));
    return pkTextKeys;
}

SgNode* TestScene() {
    SgNode* pkRoot = new SgNode;
    pkRoot->SetName("Root");
    SgNode* pkA = new SgNode;
    pkA->SetName("A");
    SgNode* pkB = new SgNode;
    pkB->SetName("B");
    SgNode* pkC = new SgNode;
    pkC->SetName("C");
    // B goes under A and then A and C under Root, in that order, which makes the depth-first order
    // Root, A, B, C.
    pkA->AttachChild(pkB);
    pkRoot->AttachChild(pkA);
    pkRoot->AttachChild(pkC);
    return pkRoot;
}

SgSequenceStreamHelper* TestStreamHelper(const char* pcName, SgTextKeyExtraData* pkTextKeys,
                                         const std::vector<const char*>& kObjects) {
    SgSequenceStreamHelper* pkHelper = new SgSequenceStreamHelper;
    pkHelper->SetName(pcName);
    // Both chains put the newest link first: build them from the back.
    const std::vector<const char*>& kNames = kObjects;
    // Counting down with i-- > 0 skips the loop when there are no names. For {"A", "B"}, B is
    // added before A, so the newest-first chains read A, B.
    for (size_t i = kNames.size(); i-- > 0;) {
        pkHelper->AddExtraData(new SgStringExtraData(kNames[i]));
        TestMoveController(static_cast<float>(i + 1))->SetTarget(pkHelper);
    }
    // Added last, the text keys end up first in the extra-data chain.
    if (pkTextKeys) pkHelper->AddExtraData(pkTextKeys);
    return pkHelper;
}

std::string TestHandFile(unsigned int uiVersion, const std::vector<std::string>& kRecords,
                         std::initializer_list<unsigned int> kTopLevel) {
    // Layout: header line, version, record count, the records back to back, then the top-level
    // count and its links.
    std::string kFile = SgSceneFileWriter::DefaultHeaderLine(uiVersion) + SgBytesU32(uiVersion) +
                        SgBytesU32(static_cast<uint32_t>(kRecords.size()));
    for (const std::string& kRecord : kRecords) kFile += kRecord;
    kFile += SgBytesU32(static_cast<uint32_t>(kTopLevel.size()));
    for (unsigned int uiLink : kTopLevel) kFile += SgBytesU32(uiLink);
    return kFile;
}
