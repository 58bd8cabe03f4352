/*
 * Each menu node owns an animation manager, released when the node leaves its level or is
 * destroyed. GetIniSection finds a node's section in one of three places: a given file, the node's
 * freshly parsed text, or an external file named under General "ini". ReadProperties and
 * ReadAnimations both go through it. Two free functions climb the scene from an object's parent to
 * the first bound game object or menu window.
 */
#include "menu/CVeskMenuNode.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameLevel.h"
#include "menu/CVeskMenuNodeType.h"
#include "menu/CVeskMenuWindow.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgNodeIni.h"

constinit const SgRuntimeType CVeskMenuNode::ms_RTTI("CVeskMenuNode", nullptr);

CVeskMenuNode::CVeskMenuNode(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObject(kName, pkType), m_spAnimationManager(new CVeskMenuAnimationManager) {}

CVeskMenuNode::~CVeskMenuNode() { m_spAnimationManager.Release(); }

void CVeskMenuNode::DetachRelations() {
    m_spAnimationManager.Release();
    CVeskGameObject::DetachRelations();
}

void CVeskMenuNode::SetupFromProperties(CVeskIniSection*) {}

CVeskIniSection* CVeskMenuNode::GetIniSection(CVeskIniFile* pkIni, const char* pcSection,
                                              CVeskRCPtr<CVeskIniFile>& rspFile, bool* pbCreated) {
    // Emptied first, so it holds only what this call yields and stays empty when the given file is
    // used directly.
    rspFile.Release();
    bool bCreated = false;
    if (!pkIni) {
        rspFile = CVeskGameLevel::ParseNodeIni(GetNode());
        pkIni = rspFile.Get();
        bCreated = true;
    }
    VeskString kSection(pcSection);
    // Lowercase also finds "General", since section names compare without regard to case.
    const CVeskIniSection* pkGeneral = pkIni->FindSection("general");
    if (pkGeneral && pkGeneral->FindEntry("ini")) {
        const VeskString kFile = pkGeneral->GetString("ini", "");
        CVeskRCPtr<CVeskIniFile> spExternal;
        CVeskIniFileSystem::OpenRef(spExternal, CVeskSgApplication::DataPath("MenuIni", kFile.GetText()).GetText());
        if (CVeskGameObjectType* pkType = GetType()) pkType->AddExternalIni(spExternal.Get());
        // The node's own parsed text, when there was one, goes here.
        rspFile = spExternal;
        pkIni = spExternal.Get();
        bCreated = false;
        // For an object named Play, "Properties" becomes "Play_Properties" in the external file.
        kSection = GetObjectNameForMessage(GetNode()) + "_" + kSection;
    }
    if (pbCreated) *pbCreated = bCreated;
    return pkIni->GetOrAddSection(kSection.GetText());
}

void CVeskMenuNode::ReadProperties(CVeskIniFile* pkIni) {
    CVeskRCPtr<CVeskIniFile> spFile;
    // spFile keeps the section's file alive only until SetupFromProperties returns, so the section
    // must not be kept past that call.
    SetupFromProperties(GetIniSection(pkIni, "Properties", spFile));
}

void CVeskMenuNode::ReadAnimations(CVeskIniFile* pkIni) {
    // Once DetachRelations has released the manager, nothing is read.
    if (!m_spAnimationManager.IsValid()) return;
    m_spAnimationManager->ClearAnimations();
    m_spAnimationManager->SetSceneNode(GetNode());
    CVeskRCPtr<CVeskIniFile> spFile;
    const CVeskIniSection* pkSection = GetIniSection(pkIni, "Animations", spFile);
    // Each entry is parsed with this node as owner, in the section's order.
    for (int i = 0; pkSection && i < pkSection->GetEntryCount(); ++i) CVeskMenuAnimation::Parse(this, *pkSection->GetEntry(i));
}

float CVeskMenuNode::PlayNamedAnimation(const char* pcName, const CVeskGameFrameInfo& kInfo, bool bLoop) {
    return m_spAnimationManager.IsValid() ? m_spAnimationManager->PlayNamedAnimation(pcName, kInfo, bLoop) : 0.0f;
}

CVeskGameObject* FindParentGameObject(SgAVObject* pkObject) {
    // Starts at the parent and climbs until it finds an object bound to a game object or passes
    // the root.
    for (SgAVObject* pkParent = pkObject ? pkObject->GetParent() : nullptr; pkParent; pkParent = pkParent->GetParent()) {
        if (CVeskGameObject* pkBound = CVeskGameObject::FromNode(pkParent)) return pkBound;
    }
    return nullptr;
}

CVeskMenuWindow* FindParentMenuWindow(SgAVObject* pkObject) {
    for (SgAVObject* pkParent = pkObject ? pkObject->GetParent() : nullptr; pkParent; pkParent = pkParent->GetParent()) {
        // FromNode may return objects of other kinds; the cast skips those, and the runtime type
        // test keeps only windows.
        auto* pkNode = dynamic_cast<CVeskMenuNode*>(CVeskGameObject::FromNode(pkParent));
        if (pkNode && pkNode->IsKindOf(&CVeskMenuWindow::ms_RTTI)) return static_cast<CVeskMenuWindow*>(pkNode);
    }
    return nullptr;
}
