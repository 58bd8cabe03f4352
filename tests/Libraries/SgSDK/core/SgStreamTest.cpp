/*
 * Tests SgStream's binary scene format: the header and version window, error codes and texts, the
 * registry from class names to create functions, and the link-ID queue. It also covers the pass
 * order after loading, save-side ids, string encoding, memory streams, loading in pieces and the
 * held-link check. A load reads a header line, a version and an object count, then one record per
 * object starting with its class name. LoadBinary queues link ids; every LinkObject then pops them
 * in file order, then every PostLinkObject runs, and the top-level count and ids at the file's end
 * pick the kept objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Libraries/SgSDK/core/SgExtraData.h"
#include "Libraries/SgSDK/core/SgMemoryStream.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/core/SgTextureHooks.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"
#include "tests/Libraries/SgSDK/support/TestNamedObject.h"

namespace {

// Log of link and post-link passes in the order they ran. SetUp clears it, and RecordOldFileUpdate
// reads its last entry.
std::vector<std::string> g_kEvents;

// Two single links and a list of links. Links are plain pointers, so that objects may point at
// each other; the objects stay alive through the top-level list. Raw ids, when set, are written in
// place of the links' own ids.
class TestLinker : public SgObject {
    SG_DECLARE_RTTI
public:
    explicit TestLinker(const char* pcTag = "") : m_kTag(pcTag) {}
    static SgObject* CreateObject() { return new TestLinker; }

    // Reads the tag, then queues the first link id, a count with that many list ids, and the
    // second id. This is the same order SaveBinary writes them and LinkObject pops them, so all
    // three must change in step.
    void LoadBinary(SgStream& kStream) override {
        SgObject::LoadBinary(kStream);
        char* pcTag = kStream.LoadCString();
        m_kTag = pcTag ? pcTag : "";
        SgFreeCString(pcTag);
        kStream.ReadLinkID();
        kStream.ReadMultipleLinkIDs();
        kStream.ReadLinkID();
    }
    // Pops the queued ids in LoadBinary's order. GetNumberOfLinkIDs takes the count queued by
    // ReadMultipleLinkIDs, so the list loop pops exactly as many ids as were written.
    void LinkObject(SgStream& kStream) override {
        SgObject::LinkObject(kStream);
        m_pkFirst = kStream.GetObjectFromLinkID();
        m_kList.clear();
        for (unsigned int i = kStream.GetNumberOfLinkIDs(); i > 0; --i)
            m_kList.push_back(kStream.GetObjectFromLinkID());
        m_pkSecond = kStream.GetObjectFromLinkID();
        g_kEvents.push_back("link " + m_kTag);
    }
    bool PostLinkObject() override {
        g_kEvents.push_back("post " + m_kTag);
        return true;
    }
    // Follows every link, so a linked object reaches the saver's registration even when it is not
    // top-level.
    bool RegisterStreamables(SgStream& kStream) override {
        if (!SgObject::RegisterStreamables(kStream)) return false;
        if (m_pkFirst) m_pkFirst->RegisterStreamables(kStream);
        for (SgObject* pkObject : m_kList) {
            if (pkObject) pkObject->RegisterStreamables(kStream);
        }
        if (m_pkSecond) m_pkSecond->RegisterStreamables(kStream);
        return true;
    }
    // A raw id, when set, is written in place of the linked object's id, which lets a test put ids
    // into the file that match no object.
    void SaveBinary(SgStream& kStream) override {
        SgObject::SaveBinary(kStream);
        kStream.SaveCString(m_kTag.c_str());
        kStream.WriteU32(m_bRawFirst ? m_uiRawFirst : kStream.GetLinkIDFromObject(m_pkFirst));
        kStream.WriteU32(static_cast<uint32_t>(m_kList.size()));
        for (SgObject* pkObject : m_kList) kStream.SaveLinkID(pkObject);
        kStream.WriteU32(m_bRawSecond ? m_uiRawSecond : kStream.GetLinkIDFromObject(m_pkSecond));
    }

    std::string m_kTag;
    SgObject* m_pkFirst = nullptr;
    SgObject* m_pkSecond = nullptr;
    std::vector<SgObject*> m_kList;
    bool m_bRawFirst = false;
    unsigned int m_uiRawFirst = 0;
    bool m_bRawSecond = false;
    unsigned int m_uiRawSecond = 0;
};
SG_IMPLEMENT_RTTI(TestLinker, SgObject);

// Its class name is not registered.
class SgNodeX : public SgObject {
    SG_DECLARE_RTTI
};
SG_IMPLEMENT_RTTI(SgNodeX, SgObject);

// Objects of one class told apart by the create function that made them, so that a file can name
// many classes whose records are alike.
class TestKind : public SgObject {
    SG_DECLARE_RTTI
public:
    explicit TestKind(int iKind) : m_iKind(iKind) {}
    int m_iKind;
};
SG_IMPLEMENT_RTTI(TestKind, SgObject);

// More class names than a file usually names: pairs equal but for their last letter, every length
// from 9 to 38 letters, and ten longer than 48.
constexpr int kKinds = 70;
// Builds the names once. For i below 60 a name is TestKind, then i % 30 letters x, then A or B, so
// i and i + 30 differ only in the last letter and lengths run from 9 to 38. For i from 60 to 69 it
// is i - 20 letters y and then Z, giving lengths 49 to 58.
const std::vector<std::string>& KindNames() {
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> kList;
        for (int i = 0; i < 60; ++i) kList.push_back("TestKind" + std::string(i % 30, 'x') + char('A' + i / 30));
        for (int i = 60; i < kKinds; ++i) kList.push_back("TestKind" + std::string(i - 20, 'y') + 'Z');
        return kList;
    }();
    return kNames;
}
// One create function per kind, so the m_iKind of a loaded object shows which function the stream
// called for its class name.
template <int N>
SgObject* CreateKind() {
    return new TestKind(N);
}
// The fold expression registers every name, each with its own CreateKind.
template <int... N>
void RegisterKinds(std::integer_sequence<int, N...>) {
    (SgStream::RegisterLoader(KindNames()[N].c_str(), &CreateKind<N>), ...);
}

// A record that keeps a plain pointer to another loaded object and, as its record says, notes it
// in its link pass or not.
class TestPlainPointer : public SgObject {
    SG_DECLARE_RTTI
public:
    static SgObject* CreateObject() { return new TestPlainPointer; }
    // Reads the flag byte and queues one link id, in SaveBinary's order.
    void LoadBinary(SgStream& kStream) override {
        SgObject::LoadBinary(kStream);
        m_bNotes = kStream.ReadU8() != 0;
        kStream.ReadLinkID();
    }
    // NotePlainLinks is called only when the record's flag is set, and that decides whether the
    // held-link check is asked about this record.
    void LinkObject(SgStream& kStream) override {
        SgObject::LinkObject(kStream);
        m_pkPointee = kStream.GetObjectFromLinkID();
        if (m_bNotes) kStream.NotePlainLinks();
    }
    void SaveBinary(SgStream& kStream) override {
        SgObject::SaveBinary(kStream);
        kStream.WriteU8(m_bNotes ? 1 : 0);
        kStream.SaveLinkID(m_pkPointee);
    }

    bool m_bNotes = false;
    SgObject* m_pkPointee = nullptr;
};
SG_IMPLEMENT_RTTI(TestPlainPointer, SgObject);

class SgStreamTest : public ::testing::Test {
protected:
    // Registers the test classes again before each test, which also undoes the replacement made in
    // LaterRegistrationReplacesTheCreateFunction.
    void SetUp() override {
        g_kEvents.clear();
        SgStream::RegisterLoader(TestLinker::ms_RTTI.GetName(), &TestLinker::CreateObject);
        TestNamedObject::RegisterLoader();
    }
};

// A scene file with no objects and the given header line and version.
std::string EmptyFile(const std::string& kHeader, unsigned int uiVersion) {
    SgSceneFileWriter kWriter(uiVersion);
    kWriter.SetHeaderLine(kHeader);
    return kWriter.Write();
}

}  // namespace

// The cases accept versions from 0x0303000B to 0x04020200, with code 3 below that window and code
// 4 above it. The header must match exactly in letter case and start, but text after Format is
// accepted, and the fourth case shows carriage returns inside the line are passed over.
TEST_F(SgStreamTest, HeaderAndVersionWindow) {
    struct Case {
        const char* pcHeader;
        unsigned int uiVersion;
        int iCode;
        const char* pcText;
    };
    const Case akCases[] = {
        {"Vantrel File Format and further text\r\n", 0x04020200, 0, ""},
        {"Vantrel File Format\n", 0x0303000B, 0, ""},
        {"Vantrel File Format\n", 0x04010000, 0, ""},
        {"Van\rtrel File\r Format\r\n", 0x04020200, 0, ""},
        {"Vantrel File Format\r\n", 0x04020201, 4, "unknown VRF version"},
        {"Vantrel File Format\r\n", 0xFFFFFFFF, 4, "unknown VRF version"},
        {"Vantrel File Format\r\n", 0x0303000A, 3, "VRF version is too old"},
        {"Vantrel File Format\r\n", 0, 3, "VRF version is too old"},
        {"VANTREL FILE FORMAT\r\n", 0x04020200, 2, "is not a VRF file"},
        {"vantrel file format\n", 0x04020200, 2, "is not a VRF file"},
        {"Vantrel File Forma\n", 0x04020200, 2, "is not a VRF file"},
        {" Vantrel File Format\n", 0x04020200, 2, "is not a VRF file"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcHeader + std::to_string(kCase.uiVersion));
        SgStream kStream;
        const bool bLoaded = SgLoadSceneBytes(kStream, EmptyFile(kCase.pcHeader, kCase.uiVersion));
        EXPECT_EQ(bLoaded, kCase.iCode == 0);
        // The error code and text are static, so they are read right after the load that set them.
        EXPECT_EQ(SgStream::LastErrorCode(), kCase.iCode);
        EXPECT_STREQ(SgStream::LastErrorText(), kCase.pcText);
        if (bLoaded) {
            EXPECT_EQ(kStream.GetFileVersion(), kCase.uiVersion);
        }
    }
}

TEST_F(SgStreamTest, EmptyInputIsNotASceneFile) {
    SgStream kStream;
    // Empty input yields no header line, so it counts as no scene file, code 2.
    EXPECT_FALSE(SgLoadSceneBytes(kStream, ""));
    EXPECT_EQ(SgStream::LastErrorCode(), 2);
}

// The first record loads, but the unknown class fails the whole file: code 5, the class name in
// the text, and no top-level objects kept.
TEST_F(SgStreamTest, UnregisteredClassFailsWithItsName) {
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(new TestLinker("a"));
    kWriter.AddTopLevelObject(new SgNodeX);
    SgStream kStream;
    EXPECT_FALSE(SgLoadSceneBytes(kStream, kWriter.Write()));
    EXPECT_EQ(SgStream::LastErrorCode(), 5);
    EXPECT_STREQ(SgStream::LastErrorText(), "cannot find create function SgNodeX");
    EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u);

    // A new stream clears the error.
    SgStream kNext;
    EXPECT_EQ(SgStream::LastErrorCode(), 0);
    EXPECT_STREQ(SgStream::LastErrorText(), "");
}

TEST_F(SgStreamTest, ClassNamesMatchWithLetterCase) {
    // The same bytes with the class name in other letter case.
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(new TestNamedObject("n"));
    std::string kBytes = kWriter.Write();
    const size_t uiAt = kBytes.find("TestNamedObject");
    ASSERT_NE(uiAt, std::string::npos);
    // Only the first four letters change, from Test to test. Class names are matched
    // case-sensitively, so the lookup fails.
    kBytes.replace(uiAt, 4, "test");
    SgStream kStream;
    EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes));
    EXPECT_EQ(SgStream::LastErrorCode(), 5);
    EXPECT_STREQ(SgStream::LastErrorText(), "cannot find create function testNamedObject");
}

TEST_F(SgStreamTest, EveryClassNameGetsItsOwnCreateFunctionOverAWholeFile) {
    RegisterKinds(std::make_integer_sequence<int, kKinds>());
    // Every kind three times over, interleaved, each a record of nothing but its class name.
    constexpr unsigned int kObjects = 3 * kKinds;
    // The bytes are built by hand: header line, version, object count, one class-name string per
    // record, then the top-level count and ids 0 to 209. Since 37 and 70 share no factor, i * 37 %
    // 70 visits every kind once per 70 records, so each kind appears three times in a mixed order;
    // i = 2 gives kind 4.
    std::string kBytes = std::string("Vantrel File Format\n") + SgBytesU32(SgStream::NEWEST_VERSION) + SgBytesU32(kObjects);
    std::vector<int> kExpected;
    for (unsigned int i = 0; i < kObjects; ++i) {
        kExpected.push_back(static_cast<int>(i * 37 % kKinds));
        kBytes += SgBytesString(KindNames()[kExpected.back()]);
    }
    kBytes += SgBytesU32(kObjects);
    for (unsigned int i = 0; i < kObjects; ++i) kBytes += SgBytesU32(i);
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
    ASSERT_EQ(kStream.GetTopLevelObjectCount(), kObjects);
    for (unsigned int i = 0; i < kObjects; ++i) {
        const TestKind* pkKind = SgDynamicCast<TestKind>(kStream.GetTopLevelObjectAt(i));
        ASSERT_NE(pkKind, nullptr) << i;
        EXPECT_EQ(pkKind->m_iKind, kExpected[i]) << i << " " << KindNames()[kExpected[i]];
    }
}

// The lambda replaces TestLinker's create function, so loading one object calls it once.
// FindLoader matches names exactly, so testlinker finds nothing.
TEST_F(SgStreamTest, LaterRegistrationReplacesTheCreateFunction) {
    static int s_iMade = 0;
    SgStream::RegisterLoader("TestLinker", []() -> SgObject* {
        ++s_iMade;
        return new TestLinker;
    });
    EXPECT_NE(SgStream::FindLoader("TestLinker"), &TestLinker::CreateObject);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(new TestLinker("a"));
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write()));
    EXPECT_EQ(s_iMade, 1);
    EXPECT_EQ(SgStream::FindLoader("testlinker"), nullptr);
}

// Links point to each other and to themselves, the list holds a null, and C's raw first id of
// 0x7FFFFFFF lies far beyond the objects. Each of these must come back as written, or as null
// where no object matches.
TEST_F(SgStreamTest, LinksComeBackInQueueOrderWithNullsAndIdsBeyondTheObjects) {
    TestLinker* pkA = new TestLinker("a");
    TestLinker* pkB = new TestLinker("b");
    TestLinker* pkC = new TestLinker("c");
    pkA->m_pkFirst = pkB;
    pkA->m_pkSecond = pkC;
    pkA->m_kList = {pkC, nullptr, pkA};
    pkB->m_pkFirst = pkA;
    pkB->m_bRawSecond = true;
    pkB->m_uiRawSecond = 3;  // one past the last object
    pkC->m_bRawFirst = true;
    pkC->m_uiRawFirst = 0x7FFFFFFF;
    pkC->m_pkSecond = pkC;

    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(pkA);
    kWriter.AddTopLevelObject(pkB);
    kWriter.AddTopLevelObject(pkC);
    // The fourth top-level entry is null and loads as null.
    kWriter.AddTopLevelObject(nullptr);
    std::string kBytes = kWriter.Write();
    // A top-level id beyond the objects gives null as well.
    kBytes += SgBytesU32(77);
    // The file ends with the top-level count and its ids. After 77 is appended, that count lies
    // six words from the end (count, four written ids, 77) and is raised from 4 to 5.
    kBytes.replace(kBytes.size() - 6 * 4, 4, SgBytesU32(5));

    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
    ASSERT_EQ(kStream.GetTopLevelObjectCount(), 5u);
    auto* pkLoadedA = static_cast<TestLinker*>(kStream.GetTopLevelObjectAt(0));
    auto* pkLoadedB = static_cast<TestLinker*>(kStream.GetTopLevelObjectAt(1));
    auto* pkLoadedC = static_cast<TestLinker*>(kStream.GetTopLevelObjectAt(2));
    EXPECT_EQ(kStream.GetTopLevelObjectAt(3), nullptr);
    EXPECT_EQ(kStream.GetTopLevelObjectAt(4), nullptr);
    ASSERT_TRUE(pkLoadedA && pkLoadedB && pkLoadedC);
    EXPECT_EQ(pkLoadedA->m_kTag, "a");
    EXPECT_EQ(pkLoadedA->m_pkFirst, pkLoadedB);
    EXPECT_EQ(pkLoadedA->m_pkSecond, pkLoadedC);
    EXPECT_EQ(pkLoadedA->m_kList, (std::vector<SgObject*>{pkLoadedC, nullptr, pkLoadedA}));
    EXPECT_EQ(pkLoadedB->m_pkFirst, pkLoadedA);
    EXPECT_EQ(pkLoadedB->m_pkSecond, nullptr);
    EXPECT_TRUE(pkLoadedB->m_kList.empty());
    EXPECT_EQ(pkLoadedC->m_pkFirst, nullptr);
    EXPECT_EQ(pkLoadedC->m_pkSecond, pkLoadedC);
    // Every link pass runs before the first post-link pass, both in file order.
    EXPECT_EQ(g_kEvents, (std::vector<std::string>{"link a", "link b", "link c", "post a", "post b", "post c"}));
}

// With nothing queued, a pop gives null and a count of 0. Id 0 names no object in an empty stream,
// so it gives null. Counts have a queue of their own, so 4 comes back once and then 0.
TEST_F(SgStreamTest, LinkQueueRunDryGivesNull) {
    SgStream kStream;
    EXPECT_EQ(kStream.GetObjectFromLinkID(), nullptr);
    EXPECT_EQ(kStream.GetNumberOfLinkIDs(), 0u);
    kStream.AddLinkID(0);
    kStream.AddLinkCount(4);
    EXPECT_EQ(kStream.GetObjectFromLinkID(), nullptr);
    EXPECT_EQ(kStream.GetNumberOfLinkIDs(), 4u);
    EXPECT_EQ(kStream.GetNumberOfLinkIDs(), 0u);
}

namespace {
std::vector<std::string> g_kOldFileUpdates;
// Notes the linker's tag and the last pass logged when the update ran, so the expected strings
// show the update comes after every post-link pass.
void RecordOldFileUpdate(SgObject* pkObject) {
    auto* pkLinker = SgDynamicCast<TestLinker>(pkObject);
    g_kOldFileUpdates.push_back(pkLinker ? pkLinker->m_kTag + " after " + g_kEvents.back() : "other");
}
}  // namespace

TEST_F(SgStreamTest, FilesBeforeSelectiveUpdateVersionGetTheOldFileUpdate) {
    SgStream::SetOldFileUpdate(&RecordOldFileUpdate);
    for (const unsigned int uiVersion : {SgMakeVersion(4, 0, 0, 2), SgMakeVersion(4, 1, 0, 11),
                                         SgMakeVersion(4, 1, 0, 12), SgMakeVersion(4, 2, 2, 0)}) {
        g_kEvents.clear();
        g_kOldFileUpdates.clear();
        SgSceneFileWriter kWriter(uiVersion);
        TestLinker* pkA = new TestLinker("a");
        pkA->m_pkFirst = new TestLinker("b");
        kWriter.AddTopLevelObject(pkA);
        kWriter.AddTopLevelObject(pkA->m_pkFirst);
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write()));
        if (uiVersion < SgMakeVersion(4, 1, 0, 12)) {
            EXPECT_EQ(g_kOldFileUpdates, (std::vector<std::string>{"a after post b", "b after post b"})) << uiVersion;
        } else {
            EXPECT_TRUE(g_kOldFileUpdates.empty()) << uiVersion;
        }
    }
    // The update function stays set until cleared, so it is cleared here for later tests.
    SgStream::SetOldFileUpdate(nullptr);
}

TEST_F(SgStreamTest, LoadedObjectsLiveOnThroughTopLevelAndLinksOnly) {
    SgSceneFileWriter kWriter;
    TestNamedObject* pkOwner = new TestNamedObject("owner");
    pkOwner->AddExtraData(new SgStringExtraData("text"));
    kWriter.AddTopLevelObject(pkOwner);
    // Reachable from the first object but not top-level, and a top-level object twice.
    kWriter.AddTopLevelObject(pkOwner);
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write()));
    ASSERT_EQ(kStream.GetTopLevelObjectCount(), 2u);
    SgObject* pkLoaded = kStream.GetTopLevelObjectAt(0);
    EXPECT_EQ(pkLoaded, kStream.GetTopLevelObjectAt(1));
    // Two top-level entries of one object give it two references. The extra data has only one,
    // from its owner, so loading adds no reference beyond the top-level list and the links.
    EXPECT_EQ(pkLoaded->GetRefCount(), 2u);
    EXPECT_EQ(static_cast<TestNamedObject*>(pkLoaded)->GetExtraData()->GetRefCount(), 1u);
}

// The hook runs once per load, whether the bytes form a scene file or not. This fixture has no
// TearDown, so the test resets the hooks itself.
TEST_F(SgStreamTest, EveryLoadHasThePendingTexturesPrepared) {
    static int s_iCalls = 0;
    SgTextureHooks::Table kTable = {};
    kTable.m_pfnLoadPendingTextures = [] {
        ++s_iCalls;
        return 0;
    };
    SgTextureHooks::Install(kTable);
    SgStream kGood;
    EXPECT_TRUE(SgLoadSceneBytes(kGood, EmptyFile("Vantrel File Format\n", SgStream::NEWEST_VERSION)));
    EXPECT_EQ(s_iCalls, 1);
    SgStream kBad;
    EXPECT_FALSE(SgLoadSceneBytes(kBad, "not a scene file"));
    EXPECT_EQ(s_iCalls, 2);
    SgTextureHooks::Reset();
}

// Ids follow the order of first registration, starting at 0. A repeat or a null is refused, and
// null or an unregistered object gets NULL_LINK_ID.
TEST_F(SgStreamTest, SaveSideRegistersEachObjectOnceInOrder) {
    SgPointer<TestNamedObject> spA = new TestNamedObject("a");
    SgPointer<TestNamedObject> spB = new TestNamedObject("b");
    SgStream kStream;
    EXPECT_TRUE(kStream.RegisterSaveObject(spA));
    EXPECT_TRUE(kStream.RegisterSaveObject(spB));
    EXPECT_FALSE(kStream.RegisterSaveObject(spA));
    EXPECT_FALSE(kStream.RegisterSaveObject(nullptr));
    EXPECT_EQ(kStream.GetLinkIDFromObject(spA), 0u);
    EXPECT_EQ(kStream.GetLinkIDFromObject(spB), 1u);
    EXPECT_EQ(kStream.GetLinkIDFromObject(nullptr), SgStream::NULL_LINK_ID);
    SgPointer<TestNamedObject> spC = new TestNamedObject("c");
    EXPECT_EQ(kStream.GetLinkIDFromObject(spC), SgStream::NULL_LINK_ID);
    EXPECT_EQ(kStream.GetObjectCount(), 2u);
}

// Far more objects than the id table and the object list start with: every object keeps the id it
// got as both grow, a second registration is refused at any size, and an unregistered one has none.
TEST_F(SgStreamTest, SaveSideIdsSurviveTheTablesGrowing) {
    constexpr unsigned int kCount = 5000;
    std::vector<SgPointer<TestNamedObject>> kObjects;
    for (unsigned int i = 0; i < kCount; ++i) kObjects.push_back(new TestNamedObject("o"));
    SgStream kStream;
    for (unsigned int i = 0; i < kCount; ++i) ASSERT_TRUE(kStream.RegisterSaveObject(kObjects[i])) << i;
    // Every seventh object is registered again and refused, so refusals are checked at sizes
    // spread over the whole growth.
    for (unsigned int i = 0; i < kCount; i += 7) EXPECT_FALSE(kStream.RegisterSaveObject(kObjects[i])) << i;
    ASSERT_EQ(kStream.GetObjectCount(), kCount);
    for (unsigned int i = 0; i < kCount; ++i) {
        EXPECT_EQ(kStream.GetLinkIDFromObject(kObjects[i]), i);
        EXPECT_EQ(kStream.GetObjectAt(i), kObjects[i]);
    }
    SgPointer<TestNamedObject> spOther = new TestNamedObject("other");
    EXPECT_EQ(kStream.GetLinkIDFromObject(spOther), SgStream::NULL_LINK_ID);
}

TEST_F(SgStreamTest, StringFieldsWriteLengthThenCharacters) {
    SgMemoryStream kOutput;
    SgStream kStream;
    // SaveCString writes a U32 length and then the characters. Null and the empty string both
    // write only a length of 0, and a VeskString is written the same way.
    kStream.SetOutputStream(&kOutput);
    kStream.SaveCString("abc");
    kStream.SaveCString(nullptr);
    kStream.SaveCString("");
    kStream.SaveVeskString(VeskString("xy"));
    const std::string kBytes(reinterpret_cast<const char*>(kOutput.GetData()), kOutput.GetSize());
    EXPECT_EQ(kBytes, SgBytesString("abc") + SgBytesU32(0) + SgBytesU32(0) + SgBytesString("xy"));
}

// Of the names asked, the extra-data classes have loaders, while SgObjectNET, SgTimeController and
// SgObject have none. Calling the found loader makes an object of exactly SgStringExtraData.
TEST_F(SgStreamTest, StartupRegistersTheConcreteCoreClassesOnly) {
    EXPECT_NE(SgStream::FindLoader("SgExtraData"), nullptr);
    EXPECT_NE(SgStream::FindLoader("SgStringExtraData"), nullptr);
    EXPECT_NE(SgStream::FindLoader("SgVertWeightsExtraData"), nullptr);
    EXPECT_EQ(SgStream::FindLoader("SgObjectNET"), nullptr);
    EXPECT_EQ(SgStream::FindLoader("SgTimeController"), nullptr);
    EXPECT_EQ(SgStream::FindLoader("SgObject"), nullptr);
    SgPointer<SgObject> spObject = SgStream::FindLoader("SgStringExtraData")();
    EXPECT_TRUE(spObject->IsExactKindOf(&SgStringExtraData::ms_RTTI));
}

namespace {
// Reads its payload straight from the input stream.
class TestDirectReader : public SgObject {
    SG_DECLARE_RTTI
public:
    static SgObject* CreateObject() { return new TestDirectReader; }
    // Reads eight bytes straight from the input stream, past SgStream's own field readers, and
    // keeps how many bytes the read returned.
    void LoadBinary(SgStream& kStream) override {
        SgObject::LoadBinary(kStream);
        char acPayload[8];
        m_uiRead = kStream.GetInputStream()->Read(acPayload, sizeof acPayload);
    }
    size_t m_uiRead = 0;
};
SG_IMPLEMENT_RTTI(TestDirectReader, SgObject);
}  // namespace

TEST_F(SgStreamTest, DirectReadsPastTheEndCountAsTruncation) {
    SgStream::RegisterLoader(TestDirectReader::ms_RTTI.GetName(), &TestDirectReader::CreateObject);
    const std::string kHead = std::string("Vantrel File Format\n") + SgBytesU32(SgStream::NEWEST_VERSION) +
                              SgBytesU32(1) + SgBytesString("TestDirectReader");
    SgStream kWhole;
    // The record's payload is eight bytes, followed by a top-level count of 1 and id 0. After the
    // load the stream holds no input stream. Cutting the payload to four bytes, with no top-level
    // part, fails with code 6.
    ASSERT_TRUE(SgLoadSceneBytes(kWhole, kHead + "12345678" + SgBytesU32(1) + SgBytesU32(0)));
    EXPECT_EQ(static_cast<TestDirectReader*>(kWhole.GetTopLevelObjectAt(0))->m_uiRead, 8u);
    EXPECT_EQ(kWhole.GetInputStream(), nullptr);
    SgStream kCut;
    EXPECT_FALSE(SgLoadSceneBytes(kCut, kHead + "1234"));
    EXPECT_EQ(SgStream::LastErrorCode(), 6);
}

TEST(SgMemoryStream, AnExpectedSizeThatIsWrongStillReadsEverything) {
    const std::string kBytes(70000, 'x');
    // Expected sizes below, equal to and above the 70000 bytes all give the whole copy, so the
    // size is only a hint.
    for (size_t uiExpected : {size_t(1), size_t(6), kBytes.size(), kBytes.size() + 100}) {
        SgMemoryStream kSource(kBytes.data(), kBytes.size());
        SgMemoryStream kCopy;
        ASSERT_TRUE(kCopy.ReadAllFrom(kSource, uiExpected));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(kCopy.GetData()), kCopy.GetSize()), kBytes) << uiExpected;
    }
}

TEST(SgMemoryStream, ReadsWhatWasWrittenAndMarksShortReads) {
    SgMemoryStream kSource("abcdef", 6);
    SgMemoryStream kCopy;
    ASSERT_TRUE(kCopy.ReadAllFrom(kSource));
    EXPECT_EQ(kCopy.GetSize(), 6u);
    char acBuffer[8] = {};
    EXPECT_EQ(kCopy.Read(acBuffer, 4), 4u);
    EXPECT_FALSE(kCopy.HadShortRead());
    // Only 2 of the 4 bytes asked for are left, so Read returns 2 and marks the short read. Rewind
    // then goes back to the start.
    EXPECT_EQ(kCopy.Read(acBuffer, 4), 2u);
    EXPECT_TRUE(kCopy.HadShortRead());
    EXPECT_EQ(kCopy.GetRemaining(), 0u);
    kCopy.Rewind();
    EXPECT_EQ(kCopy.Read(acBuffer, 6), 6u);
    EXPECT_EQ(std::string(acBuffer, 6), "abcdef");
}

namespace {

struct LoadOutcome {
    bool m_bLoaded;
    int m_iCode;
    std::string m_kText;
    std::string m_kTags;  // the top-level objects' tags and their links' tags
};

// Gives a linker's tag, other for any other object, and null for none.
std::string TagOf(const SgObject* pkObject) {
    const TestLinker* pkLinker = SgDynamicCast<TestLinker>(pkObject);
    return pkLinker ? pkLinker->m_kTag : pkObject ? "other" : "null";
}

// Loads bytes from a stream; a size of 0 reads the stream whole first, any other size reads it in
// pieces as a file of that size.
LoadOutcome LoadFrom(const std::string& kBytes, size_t uiSize) {
    SgMemoryStream kInput(kBytes.data(), kBytes.size());
    SgStream kStream;
    // The error code and text are taken right after Load, since they are static and the next
    // stream would clear them.
    LoadOutcome kOut{kStream.Load(kInput, nullptr, uiSize), SgStream::LastErrorCode(), SgStream::LastErrorText(), ""};
    for (unsigned int i = 0; i < kStream.GetTopLevelObjectCount(); ++i) {
        const SgObject* pkTop = kStream.GetTopLevelObjectAt(i);
        kOut.m_kTags += TagOf(pkTop);
        // Each linker adds >first,second; so a wrong link shows up as a changed string.
        if (const TestLinker* pkLinker = SgDynamicCast<TestLinker>(pkTop)) {
            kOut.m_kTags += ">" + TagOf(pkLinker->m_pkFirst) + "," + TagOf(pkLinker->m_pkSecond) + ";";
        }
    }
    return kOut;
}

void ExpectSameOutcome(const LoadOutcome& kA, const LoadOutcome& kB) {
    EXPECT_EQ(kA.m_bLoaded, kB.m_bLoaded);
    EXPECT_EQ(kA.m_iCode, kB.m_iCode);
    EXPECT_EQ(kA.m_kText, kB.m_kText);
    EXPECT_EQ(kA.m_kTags, kB.m_kTags);
}

}  // namespace

// 300 linkers, each with a 2000-character tag of its own letter after its number, are linked at (i
// * 7 + 1) % 300 and (i * 13 + 5) % 300; for i = 0 these are 1 and 5. The file must span more than
// two windows, and the load in pieces must match the whole load in every field of the outcome.
TEST_F(SgStreamTest, AFileLargerThanTheWindowLoadsInPiecesAsItDoesWhole) {
    SgSceneFileWriter kWriter;
    std::vector<TestLinker*> kLinkers;
    for (int i = 0; i < 300; ++i) {
        // Tags of 2,000 characters put field and string edges everywhere in the window's pieces.
        kLinkers.push_back(new TestLinker((std::to_string(i) + std::string(2000, 'a' + i % 26)).c_str()));
        kWriter.AddTopLevelObject(kLinkers.back());
    }
    for (int i = 0; i < 300; ++i) {
        kLinkers[i]->m_pkFirst = kLinkers[(i * 7 + 1) % 300];
        kLinkers[i]->m_pkSecond = kLinkers[(i * 13 + 5) % 300];
    }
    const std::string kBytes = kWriter.Write();
    ASSERT_GT(kBytes.size(), 2 * SgStream::STREAM_WINDOW_SIZE);
    const LoadOutcome kWhole = LoadFrom(kBytes, 0);
    ASSERT_TRUE(kWhole.m_bLoaded) << kWhole.m_kText;
    // Linker 25 carries the z tag, so tags were read past the first window.
    EXPECT_NE(kWhole.m_kTags.find(std::string(2000, 'z')), std::string::npos);
    ExpectSameOutcome(LoadFrom(kBytes, kBytes.size()), kWhole);
}

TEST_F(SgStreamTest, ACutFileFailsAlikeWholeAndInPiecesAndWhenItEndsBeforeItsSize) {
    TestLinker* pkA = new TestLinker("first");
    TestLinker* pkB = new TestLinker("second");
    pkA->m_pkFirst = pkB;
    pkA->m_kList = {pkB, nullptr};
    pkB->m_pkSecond = pkA;
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(pkA);
    kWriter.AddTopLevelObject(new TestNamedObject("named"));
    kWriter.AddTopLevelObject(pkB);
    const std::string kBytes = kWriter.Write();
    // Every prefix, from one byte to the whole file, is loaded three ways. Only the whole file
    // loads, and the error and the partial tags must agree each time.
    for (size_t uiCut = 1; uiCut <= kBytes.size(); ++uiCut) {
        SCOPED_TRACE(uiCut);
        const std::string kCut = kBytes.substr(0, uiCut);
        const LoadOutcome kWhole = LoadFrom(kCut, 0);
        EXPECT_EQ(kWhole.m_bLoaded, uiCut == kBytes.size());
        ExpectSameOutcome(LoadFrom(kCut, kCut.size()), kWhole);
        // A file whose stream ends before the size it was opened with.
        ExpectSameOutcome(LoadFrom(kCut, kBytes.size()), kWhole);
    }
}

// The held-link check is asked of the held records whose link pass noted plain pointers, and of no
// other: a noted pointer to an object nothing holds refuses the file, an unnoted one is not looked
// at. A pointee is held as a top-level object, or as a node whose parents reach one, and not below
// a parent that nothing holds.
TEST_F(SgStreamTest, TheHeldLinkCheckAsksTheRecordsThatNotedPlainPointers) {
    SgStream::RegisterLoader(TestPlainPointer::ms_RTTI.GetName(), &TestPlainPointer::CreateObject);
    static int s_iAsked = 0;
    // The check passes any object that is not a record, a record with no pointee, and a pointee
    // that has a link id in the stream it is given.
    SgStream::SetHeldLinkCheck([](const SgObject* pkObject, const SgStream& kHeld) {
        ++s_iAsked;
        const TestPlainPointer* pkRecord = SgDynamicCast<TestPlainPointer>(pkObject);
        return !pkRecord || !pkRecord->m_pkPointee ||
               kHeld.GetLinkIDFromObject(pkRecord->m_pkPointee) != SgStream::NULL_LINK_ID;
    });
    enum class Pointee { TOP, UNHELD, GRANDCHILD, BELOW_UNHELD };
    // The record comes first among the top-level objects; an object that nothing is to hold is
    // written as the last one, then turned into -1.
    auto File = [](bool bNotes, Pointee ePointee) {
        SgPointer<TestPlainPointer> spRecord = new TestPlainPointer;
        spRecord->m_bNotes = bNotes;
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(spRecord);
        SgPointer<SgObject> spUnheld;
        if (ePointee == Pointee::TOP || ePointee == Pointee::UNHELD) {
            SgPointer<TestNamedObject> spPointee = new TestNamedObject("pointee");
            spRecord->m_pkPointee = spPointee;
            if (ePointee == Pointee::TOP) kWriter.AddTopLevelObject(spPointee);
            spUnheld = spPointee;
        } else {
            // The pointee is a child of a parent. For GRANDCHILD a top-level root holds the
            // parent; for BELOW_UNHELD the parent is left unheld.
            SgPointer<SgNode> spParent = new SgNode;
            SgNode* pkPointee = new SgNode;
            spParent->AttachChild(pkPointee);
            spRecord->m_pkPointee = pkPointee;
            if (ePointee == Pointee::GRANDCHILD) {
                SgPointer<SgNode> spRoot = new SgNode;
                spRoot->AttachChild(spParent);
                kWriter.AddTopLevelObject(spRoot);
            }
            spUnheld = spParent;
        }
        const bool bHeld = ePointee == Pointee::TOP || ePointee == Pointee::GRANDCHILD;
        if (!bHeld) kWriter.AddTopLevelObject(spUnheld);
        std::string kBytes = kWriter.Write();
        // The unheld object is the last top-level entry, so its id is the file's last four bytes.
        // Replacing it with NULL_LINK_ID keeps the object's record in the file while no top-level
        // entry holds it.
        if (!bHeld) kBytes.replace(kBytes.size() - 4, 4, SgBytesU32(SgStream::NULL_LINK_ID));
        return kBytes;
    };
    struct Row {
        bool bNotes;
        Pointee ePointee;
        bool bLoads;
        int iAsked;
    };
    // Every noted record is asked once and loads only when its pointee is held. The unnoted record
    // is never asked and loads even with an unheld pointee.
    const Row akRows[] = {
        {true, Pointee::TOP, true, 1},
        {true, Pointee::UNHELD, false, 1},
        {true, Pointee::GRANDCHILD, true, 1},
        {true, Pointee::BELOW_UNHELD, false, 1},
        {false, Pointee::UNHELD, true, 0},
    };
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(std::to_string(kRow.bNotes) + " " + std::to_string(static_cast<int>(kRow.ePointee)));
        s_iAsked = 0;
        SgStream kStream;
        EXPECT_EQ(SgLoadSceneBytes(kStream, File(kRow.bNotes, kRow.ePointee)), kRow.bLoads);
        EXPECT_EQ(s_iAsked, kRow.iAsked);
        // A refused file reports ERROR_DAMAGED, and a loaded one leaves code 0.
        EXPECT_EQ(SgStream::LastErrorCode(), kRow.bLoads ? 0 : SgStream::ERROR_DAMAGED);
    }
}
