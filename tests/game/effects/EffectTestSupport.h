#pragma once
// What the effect tests share: the "Error.log" text a piece of work wrote, and an effect made by
// its type from a node's own text as the level makes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "game/objects/CVeskGameObjectType.h"
#include "tests/support/TempDir.h"

// What the test wrote to "Error.log" while the function ran.
template <class F>
std::string ErrorLogOf(F&& fRun) {
    TempDir kWork(true);
    VeskLogResetForTests();
    fRun();
    VeskLogShutdown();
    std::string kLog = ReadWholeFile("Error.log");
    VeskLogResetForTests();
    return kLog;
}

inline void ExpectNear(const SgPoint3& kActual, const SgPoint3& kExpected, float fTolerance = 1e-3f) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// Effects of one type made from nodes; the test's objects and their texts live as long as it.
template <class TType, class TEffect>
class EffectMaker {
public:
    TEffect* Make(SgNode* pkNode) {
        CVeskGameObjectDescription kDescription;
        kDescription.m_spNode = pkNode;
        m_spIni = CVeskGameLevel::ParseNodeIni(pkNode);
        kDescription.m_pkIni = m_spIni.Get();
        m_kObjects.emplace_back(m_kType.CreateObject(kDescription));
        return dynamic_cast<TEffect*>(m_kObjects.back().get());
    }
    // The text of the last node made, with the keys the effect added.
    CVeskIniFile* Ini() const { return m_spIni.Get(); }
    TType& Type() { return m_kType; }

private:
    TType m_kType;
    CVeskRCPtr<CVeskIniFile> m_spIni;
    std::vector<std::unique_ptr<CVeskGameObject>> m_kObjects;
};
