/*
 * Test kinds of game objects and types that log each callback into a shared TestLog and then pass
 * it on to the base class, plus helpers that build node trees, send them through scene-file bytes
 * and set them as a level's scene. The list helpers answer membership by walking the level's
 * linked lists from their heads. GameLevelTest adds objects through its registered type's log and
 * drives the level one frame at a time: an update, then render passes 0 and 1.
 */
#include "tests/game/objects/GameObjectTestKinds.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

// Entries read "<name>:<line>". An object named "a" that updates writes "a:update". Without a log
// pointer nothing is recorded.
void TestGameObject::Log(const std::string& kLine) {
    if (m_pkLog) m_pkLog->push_back(std::string(GetName().GetText()) + ":" + kLine);
}

// The removal mark is set before the base Update runs, inside the same call.
void TestGameObject::Update(const CVeskGameFrameInfo& kInfo) {
    Log("update");
    if (m_bRemoveInUpdate) MarkForRemoval();
    CVeskGameObject::Update(kInfo);
}

// The pass number is appended, so Frame's two passes log "render0" and then "render1".
void TestGameObject::Render(const CVeskGameFrameInfo& kInfo, int iPass) {
    Log("render" + std::to_string(iPass));
    CVeskGameObject::Render(kInfo, iPass);
}

// The entry follows FLAG_COMMITTED_VISIBLE as it stands when the callback runs.
void TestGameObject::OnVisibilityChanged() { Log(HasFlag(FLAG_COMMITTED_VISIBLE) ? "visible" : "hidden"); }

// The value is kept so that tests can read back what the last event carried.
void TestGameObject::HandleEvent(intptr_t iValue, const VeskString& kEvent) {
    Log(std::string("event ") + kEvent.GetText());
    m_iLastEventValue = iValue;
    CVeskGameObject::HandleEvent(iValue, kEvent);
}

// Logs the node asked about ("?" for a node without a name). The answer is the test-set
// m_bInViewRange, whatever the camera.
bool TestGameObject::IsInViewRange(SgAVObject* pkNode, SgCamera*) {
    const char* pcName = pkNode->GetName();
    Log(std::string("asked ") + (pcName ? pcName : "?"));
    return m_bInViewRange;
}

void TestGameObject::OnLevelCreated() { Log("created"); }

// The object is named after the description's node, with an empty name when there is no node or
// the node has no name. It shares the type's log, so "create <name>" and the object's own entries
// land in one sequence.
CVeskGameObject* TestGameObjectType::CreateObject(CVeskGameObjectDescription kDescription) {
    const char* pcName = kDescription.m_spNode ? kDescription.m_spNode->GetName() : nullptr;
    auto* pkObject = new TestGameObject(pcName ? pcName : "", this, m_pkLog);
    pkObject->SetNode(kDescription.m_spNode);
    pkObject->SetRenderable(true);
    if (m_pkLog) m_pkLog->push_back(std::string("create ") + (pcName ? pcName : ""));
    return pkObject;
}

// Copied so that a test can check the frame information handed to the type.
void TestGameObjectType::OnObjectsCreated(const CVeskGameFrameInfo& kInfo) { m_kCreatedInfo = kInfo; }

// Children are attached in list order. The INI text is stored as string extra data on the node.
SgPointer<SgNode> MakeNode(const char* pcName, const char* pcIni, std::initializer_list<SgAVObject*> kChildren) {
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetName(pcName);
    if (pcIni) spNode->AddExtraData(new SgStringExtraData(pcIni));
    for (SgAVObject* pkChild : kChildren) spNode->AttachChild(pkChild);
    return spNode;
}

// The root is written as the only top-level object and read back. The result is null when loading
// fails or when the first object read back is not an SgNode.
SgPointer<SgNode> ThroughSceneFile(SgNode* pkRoot) {
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(pkRoot);
    SgStream kStream;
    if (!SgLoadSceneBytes(kStream, kWriter.Write())) return nullptr;
    return SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
}

// Each call makes a new scene around the root and hands it to the level.
void SetSceneRoot(CVeskGameLevel& kLevel, SgNode* pkRoot) {
    CVeskSgScene* pkScene = new CVeskSgScene;
    pkScene->SetRoot(pkRoot);
    kLevel.SetScene(pkScene);
}

namespace {

// Follows kNext from the head until null or a match. A null head gives false.
template <class Next>
bool InList(const CVeskGameObject* pkHead, const CVeskGameObject* pkObject, Next kNext) {
    for (const CVeskGameObject* pk = pkHead; pk; pk = kNext(pk))
        if (pk == pkObject) return true;
    return false;
}

}  // namespace

bool InUpdateList(const CVeskGameLevel& kLevel, const CVeskGameObject* pkObject) {
    return InList(kLevel.GetUpdateListHead(), pkObject, [](const CVeskGameObject* pk) { return pk->GetNextInUpdateList(); });
}

bool InRenderList(const CVeskGameLevel& kLevel, const CVeskGameObject* pkObject) {
    return InList(kLevel.GetRenderListHead(), pkObject, [](const CVeskGameObject* pk) { return pk->GetNextInRenderList(); });
}

bool InVisibilityList(const CVeskGameLevel& kLevel, const CVeskGameObject* pkObject) {
    return InList(kLevel.GetVisibilityListHead(), pkObject,
                  [](const CVeskGameObject* pk) { return pk->GetNextInVisibilityList(); });
}

bool InPendingList(const CVeskGameLevel& kLevel, const CVeskGameObject* pkObject) {
    return InList(kLevel.GetPendingListHead(), pkObject,
                  [](const CVeskGameObject* pk) { return pk->GetNextInPendingList(); });
}

// Same walk as InPendingList, counting every link. An empty list gives 0.
int PendingListLength(const CVeskGameLevel& kLevel) {
    int iLength = 0;
    for (const CVeskGameObject* pk = kLevel.GetPendingListHead(); pk; pk = pk->GetNextInPendingList()) ++iLength;
    return iLength;
}

// Only time, step and level are set; every other field keeps its default.
CVeskGameFrameInfo FrameInfo(CVeskGameLevel* pkLevel, float fTime, float fStep) {
    CVeskGameFrameInfo kInfo;
    kInfo.m_fTime = fTime;
    kInfo.m_fFrameStep = fStep;
    kInfo.m_pkLevel = pkLevel;
    return kInfo;
}

// The renderable flag is set before AddObject, so the level already sees it when the object is
// added.
TestGameObject* GameLevelTest::Add(const char* pcName, bool bRenderable) {
    TestGameObject* pkObject = Make(pcName);
    pkObject->SetRenderable(bRenderable);
    m_spLevel->AddObject(pkObject);
    return pkObject;
}

// Time accumulates, so two Frame(0.02f) calls hand the second update a time of 0.04 with a step of
// 0.02.
void GameLevelTest::Frame(float fStep) {
    m_fTime += fStep;
    const CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get(), m_fTime, fStep);
    m_spLevel->Update(kInfo);
    m_spLevel->Render(kInfo, 0);
    m_spLevel->Render(kInfo, 1);
}
