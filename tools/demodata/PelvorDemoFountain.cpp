/*
 * Makes the fountain's particle-system node and the text of the splash INI that the node's DESTROY
 * event loads. EffectFountain fills the node's INI text with kFountainName and kFountainSplashIni.
 * The event's IniFile therefore names the file that WriteFountainData writes at
 * kFountainSplashPath, and those two constants must name the same file. The node itself is not
 * written here; EffectFountain returns it to its caller.
 */
#include "tools/demodata/PelvorDemoFountain.h"

#include "Libraries/vesksupport2/VeskString.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoScenery.h"

namespace PelvorDemoData {

// The two %s are filled in order: the effect name, then the splash INI's file name.
SgPointer<SgNode> EffectFountain(const SgPoint3& kAt) {
    // Opaque quads (blend mode 2) keep the green exact for the countdown shot's check.
    const VeskString kText = VeskString::Format(
        "[General]\r\nType=EffectParticleSystem\r\n[Effect]\r\nEffectName=%s\r\nInitiallyEnabled=1\r\n"
        "[ParticleLaunchSpeed]\r\nMinSpeed=9\r\nMaxSpeed=12\r\nGravity=9.81\r\n"
        "[ParticleSize]\r\nStartSize=1.2\r\nEndSize=0.8\r\n"
        "[ParticleLifeTime]\r\nMinLifeTime=1.6\r\nMaxLifeTime=2.2\r\n"
        "[ParticlesPerSecond]\r\nValues=30\r\nMaxParticles=80\r\n"
        "[LaunchPad0]\r\nLaunchAngleFromZMax=12\r\nLaunchShapeRadiusMax=0.5\r\n"
        "[ParticleColors]\r\nStartColor=0,1,0,1\r\nEndColor=0,1,0,1\r\n"
        "[ParticleSgProperties]\r\nBlendMode=2\r\nDoubleSided=1\r\n"
        "[Event0]\r\nEvent=DESTROY\r\nAction=CREATE\r\nIniFile=%s\r\nLaunchPadSection=Splash\r\n",
        kFountainName, kFountainSplashIni);
    // The node takes the same name as the EffectName in its own text.
    SgPointer<SgNode> spFountain = DemoNode(kFountainName, kText.GetText());
    // kAt becomes the node's translation, relative to whatever parent it is attached to.
    spFountain->SetTranslate(kAt);
    return spFountain;
}

// [Splash] is the launch pad section that the fountain's event names in LaunchPadSection, so
// renaming either one breaks the link.
std::string FountainSplashIniText() {
    // Each pad throws a few drops in its first tenth of a second, then finishes and goes; the drops
    // draw short ribbons.
    return "[Effect]\r\nInitiallyEnabled=1\r\n"
           "[ParticlesPerSecond]\r\nValues=40,0\r\nDuration=0.2\r\nCycleType=2\r\nMaxParticles=200\r\n"
           "[ParticleLaunchSpeed]\r\nMinSpeed=2\r\nMaxSpeed=4\r\nGravity=9.81\r\n"
           "[ParticleLifeTime]\r\nMinLifeTime=0.4\r\nMaxLifeTime=0.7\r\n"
           "[ParticleSize]\r\nStartSize=0.5\r\nEndSize=0.2\r\n"
           "[ParticleColors]\r\nStartColor=0.7,1,0.8,1\r\nEndColor=0.7,1,0.8,0\r\n"
           "[ParticleSgProperties]\r\nBlendMode=1\r\n"
           "[Splash]\r\nLaunchAngleFromZMax=70\r\nLaunchShapeRadiusMax=0.2\r\n"
           "[ParticleTrail]\r\nInterval=0.05\r\nFadeSpeed=3\r\nWidthHead=0.3\r\nWidthTail=0.05\r\n"
           "[ParticleTrailSgProperties]\r\nBlendMode=1\r\n";
}

// Writes only the splash INI; the fountain node goes out with the scene it is attached to.
bool WriteFountainData(const std::string& kRoot) { return WriteFile(kRoot, kFountainSplashPath, FountainSplashIniText()); }

}  // namespace PelvorDemoData
