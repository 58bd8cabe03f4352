/*
 * Checks that a point, a 3x3 matrix and a quaternion stream out and back in as members of one
 * record. The test registers a loader for the record class, compares the record's bytes with a
 * hand-built string, then writes a whole scene file with SgSceneFileWriter and loads it with
 * SgLoadSceneBytes. LoadBinary and SaveBinary must walk the members in the same order, or the
 * loaded fields would be read from the wrong bytes.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgQuaternion.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

// A record holding one of each streamed maths type.
class TestMathsRecord : public SgObject {
    // Gives the class the ms_RTTI whose name the loader is registered under below.
    SG_DECLARE_RTTI
public:
    // The factory handed to SgStream::RegisterLoader; the stream builds a blank record with it and
    // then calls LoadBinary to fill it.
    static SgObject* CreateObject() { return new TestMathsRecord; }
    // Reads in exactly the order SaveBinary writes: base part, point, matrix, quaternion.
    void LoadBinary(SgStream& kStream) override {
        SgObject::LoadBinary(kStream);
        m_kPoint.LoadBinary(kStream);
        m_kMatrix.LoadBinary(kStream);
        m_kQuaternion.LoadBinary(kStream);
    }
    void SaveBinary(SgStream& kStream) override {
        SgObject::SaveBinary(kStream);
        m_kPoint.SaveBinary(kStream);
        m_kMatrix.SaveBinary(kStream);
        m_kQuaternion.SaveBinary(kStream);
    }

    SgPoint3 m_kPoint;
    SgMatrix3 m_kMatrix;
    SgQuaternion m_kQuaternion;
};
// Names SgObject as the base, which is what lets SgDynamicCast find the loaded record's type.
SG_IMPLEMENT_RTTI(TestMathsRecord, SgObject);

}  // namespace

TEST(SgMathStreaming, PointMatrixAndQuaternionRecords) {
    // The loader must be registered before any load, or the stream cannot build this class from
    // its name.
    SgStream::RegisterLoader(TestMathsRecord::ms_RTTI.GetName(), &TestMathsRecord::CreateObject);
    SgPointer<TestMathsRecord> spRecord = new TestMathsRecord;
    spRecord->m_kPoint = SgPoint3(1.5f, -2.0f, 3.25f);
    spRecord->m_kMatrix = SgMatrix3(1, 2, 3, 4, 5, 6, 7, 8, 9);
    spRecord->m_kQuaternion = SgQuaternion(0.5f, -0.5f, 0.25f, 1.0f);

    // Nothing lies between the class name and the point's floats, so the base part adds no bytes
    // to this record.
    std::string kExpected = SgBytesString("TestMathsRecord") + SgBytesF32(1.5f) + SgBytesF32(-2.0f) + SgBytesF32(3.25f);
    // The matrix follows as its nine constructor arguments, 1 to 9 in order.
    for (int i = 1; i <= 9; ++i) kExpected += SgBytesF32(static_cast<float>(i));
    kExpected += SgBytesF32(0.5f) + SgBytesF32(-0.5f) + SgBytesF32(0.25f) + SgBytesF32(1.0f);
    EXPECT_EQ(SgRecordBytes(*spRecord), kExpected);

    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spRecord);
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
    // SgDynamicCast gives null when the top-level object is of another type, which is why the
    // pointer is checked before use.
    auto* pkLoaded = SgDynamicCast<TestMathsRecord>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->m_kPoint, spRecord->m_kPoint);
    EXPECT_EQ(pkLoaded->m_kMatrix, spRecord->m_kMatrix);
    // The constructor takes w first, so w holds 0.5 and z the last argument, 1.0.
    EXPECT_EQ(pkLoaded->m_kQuaternion.w, 0.5f);
    EXPECT_EQ(pkLoaded->m_kQuaternion.z, 1.0f);
}
