/*
 * Builds menu windows in memory for tests. Each scene node carries its INI text as string extra
 * data: the caller's [Properties] section followed by one shared set of state animations. Controls
 * are created from these nodes through the level's registered types, or through the fixture's
 * plain type for forms. Fields must be added before MakeWindow, because the window type attaches
 * them when it creates the window. MakeWindow must come before any Add without a parent, since Add
 * then hangs the new node under the window's scene node.
 */
#include "tests/menu/MenuWindowFixture.h"

namespace MenuTest {

namespace {
// One frame per state, ten frames apart, with transitions between those frames whose third number
// is a duration in hundredths of a second; "Enabled_TO_Focussed=20,30,20" plays frames 20 to 30 in
// 0.2 s.
const char* const kStates =
    "[Animations]\nInvisible=0,0\nVisible=10,10\nEnabled=20,20\nFocussed=30,30\nPressed=40,40\n"
    "Enabled_TO_Focussed=20,30,20\nFocussed_TO_Enabled=30,20,20\nFocussed_TO_Pressed=30,40,10\n"
    "Pressed_TO_Focussed=40,30,10\nInvisible_TO_Enabled=0,20,20\nEnabled_TO_Invisible=20,0,20\n";

// With a null parent the node is a detached root, held only by whoever keeps the returned pointer.
SgNode* Node(SgNode* pkParent, const std::string& kName, const std::string& kText) {
    auto* pkNode = new SgNode;
    pkNode->SetName(kName.c_str());
    pkNode->AddExtraData(new SgStringExtraData(kText.c_str()));
    if (pkParent) pkParent->AttachChild(pkNode);
    return pkNode;
}
}  // namespace

// Entries are read in queue order; any that are not boolean property references are skipped, and a
// control without a manager gives an empty list. A queued Visible set to true reads "Visible=1".
std::vector<std::string> QueuedChanges(CVeskMenuControl* pkControl) {
    std::vector<std::string> kChanges;
    CVeskMenuAnimationManager* pkManager = pkControl->GetAnimationManager();
    for (int i = 0; pkManager && i < pkManager->GetQueueLength(); ++i) {
        auto* pkRef = dynamic_cast<CVeskMenuAnimationPropertyRef<bool>*>(pkManager->GetQueuedRef(i));
        if (pkRef) kChanges.push_back(std::string(pkRef->GetProperty()->GetName().GetText()) + (pkRef->GetValue() ? "=1" : "=0"));
    }
    return kChanges;
}

void MenuWindowKit::Fields(const std::vector<std::string>& kNames) {
    for (const std::string& kName : kNames) {
        fields.push_back(std::make_unique<CVeskMenuControlField>());
        fields.back()->SetName(kName.c_str());
    }
}

CVeskMenuWindow* MenuWindowKit::MakeWindow(const std::string& kProperties, const char* pcName) {
    // The window's node gets the same animation text as every control, appended after its
    // properties.
    spRoot = Node(nullptr, pcName, "[Properties]\n" + kProperties + kStates);
    // roots keeps every root made, so an earlier window's scene stays referenced when a later call
    // replaces spRoot.
    roots.push_back(spRoot);
    pkWindow = static_cast<CVeskMenuWindow*>(
        windowType.CreateMenuNodeFromSceneNode(spRoot, nullptr, nullptr, pcName, spLevel.Get()));
    // Active as the level's creation would leave it, so the level's updates reach the queues.
    if (pkWindow) pkWindow->SetActive(true);
    return pkWindow;
}

CVeskMenuControl* MenuWindowKit::Add(const char* pcType, const std::string& kName, const std::string& kProperties,
                                      CVeskMenuControl* pkParent) {
    // "ControlForm" is matched by exact string and bypasses the level's lookup; any other name is
    // cast to a control type as the level returns it.
    CVeskMenuControlType* pkType = std::string(pcType) == "ControlForm"
                                       ? &formType
                                       : static_cast<CVeskMenuControlType*>(spLevel->FindObjectType(VeskString(pcType)));
    // A failed lookup records a non-fatal test failure and returns null without adding to
    // controls.
    EXPECT_NE(pkType, nullptr) << pcType;
    if (!pkType) return nullptr;
    // Without a parent the window is used, so MakeWindow must have succeeded first.
    CVeskMenuControl* pkParentControl = pkParent ? pkParent : pkWindow;
    SgNode* pkParentNode = SgDynamicCast<SgNode>(pkParentControl->GetSceneNode());
    SgNode* pkNode = Node(pkParentNode, kName, "[Properties]\n" + kProperties + kStates);
    CVeskMenuControl* pkControl =
        pkType->CreateMenuNodeFromSceneNode(pkNode, nullptr, pkParentControl, VeskString(kName.c_str()), spLevel.Get());
    if (pkControl) pkControl->SetActive(true);
    controls.push_back(pkControl);
    return pkControl;
}

CVeskMenuControlInteractive* MenuWindowKit::Interactive(const std::string& kName) const {
    CVeskMenuControlField* pkField = pkWindow ? pkWindow->FindField(kName.c_str()) : nullptr;
    CVeskMenuControl* pkControl = pkField ? pkField->GetControl() : nullptr;
    // The RTTI check rejects a field whose control is not interactive, so a plain form's name
    // yields null.
    return pkControl && pkControl->IsKindOf(&CVeskMenuControlInteractive::ms_RTTI)
               ? static_cast<CVeskMenuControlInteractive*>(pkControl)
               : nullptr;
}

void MenuWindowKit::Play(float fSeconds, float fStep) {
    // The frame names the level: controls below the window count their updates by its frames.
    CVeskGameFrameInfo kInfo = Step(fStep);
    kInfo.m_pkLevel = spLevel.Get();
    // One level update per step until the accumulated time reaches fSeconds: Play(0.2f, 0.1f)
    // updates at accumulated times 0 and 0.1, two updates in all.
    for (float fTime = 0.0f; fTime < fSeconds; fTime += fStep) spLevel->Update(kInfo);
}

}  // namespace MenuTest
