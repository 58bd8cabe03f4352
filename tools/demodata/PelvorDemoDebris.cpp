#include "tools/demodata/PelvorDemoDebris.h"

#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoScenery.h"

namespace PelvorDemoData {

SgPointer<SgNode> DebrisCones(SgPoint3 (*pfnRingPoint)(float fChunk, float fRadius, float fZ)) {
    SgPointer<SgNode> spCones = DemoNode("DebrisCones");
    for (int i = 0; i < kDebrisConeCount; ++i) {
        SgPointer<SgNode> spCone =
            DemoNode(VeskString::Format("Cone%02d", i + 1).GetText(),
                     "[General]\r\nType=EffectPhysics\r\n[Physics]\r\nfeed=hull\r\ntype=frozen\r\nmass=4\r\n");
        SgPointer<SgTriShape> spBox = PrelitBox(SgPoint3(0.0f, 0.0f, 0.0f), 2.0f, 7.0f, SgColorA(1.0f, 0.95f, 0.9f, 1.0f),
                                                SgColorA(1.0f, 0.45f, 0.05f, 1.0f), false);
        // A fade lights the cone by its material on top of its own colours, and a cone without one
        // gets a white material there: a dark one keeps the cone in its colours while it fades.
        SgPointer<SgMaterialProperty> spMaterial = new SgMaterialProperty;
        spMaterial->SetAmbientColor(SgColor(0.0f, 0.0f, 0.0f));
        spMaterial->SetDiffuseColor(SgColor(0.0f, 0.0f, 0.0f));
        spMaterial->SetSpecularColor(SgColor(0.0f, 0.0f, 0.0f));
        spMaterial->SetEmittance(SgColor(0.0f, 0.0f, 0.0f));
        spMaterial->SetAlpha(1.0f);
        spBox->AttachProperty(spMaterial);
        spCone->AttachChild(spBox);
        spCone->SetTranslate(pfnRingPoint(kDebrisChunk, kDebrisRadii[i], 0.0f));
        spCones->AttachChild(spCone);
    }
    return spCones;
}

std::string EffectFadeIniText() {
    return "[Cones]\r\nWildcard=Cone*\r\nDelayBeforeFade=1\r\nFadeTime=2\r\n"
           "[Debris]\r\nWildcard=*\r\n";
}

bool WriteEffectFadeIni(const std::string& kRoot) { return WriteFile(kRoot, kEffectFadeIniPath, EffectFadeIniText()); }

}  // namespace PelvorDemoData
