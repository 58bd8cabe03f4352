#include "game/objects/CVeskGameObjectType.h"

CVeskGameObjectType::CVeskGameObjectType(const VeskString& kName) : m_kName(kName) {}

CVeskGameObjectType::~CVeskGameObjectType() = default;

CVeskGameObject* CVeskGameObjectType::CreateObject(CVeskGameObjectDescription) { return nullptr; }
void CVeskGameObjectType::Initialize(const CVeskGameFrameInfo&) {}
void CVeskGameObjectType::OnObjectsCreated(const CVeskGameFrameInfo&) {}
void CVeskGameObjectType::DescribeSettings(CVeskIniFile*) {}
void CVeskGameObjectType::Update(const CVeskGameFrameInfo&) {}
CVeskGameObject* CVeskGameObjectType::NewInstance(const VeskString&) { return nullptr; }

CVeskGameObject* CVeskGameObjectType::CreateFromDescription(const CVeskGameObjectDescription& kDescription) {
    return CreateObject(kDescription);
}
