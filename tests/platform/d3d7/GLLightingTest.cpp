#include <gtest/gtest.h>

#include "tests/platform/d3d7/GLPixelFixture.h"

namespace {

struct LightCase {
    const char* name;
    D3DLIGHTTYPE type;
    float diffuse[3];
    float ambient[3];
    float attenuation[3];
    float theta;  // cone angles of a spot light, radians
    float phi;
    float specular;  // the light's specular level; the material's is white with power 1
    bool normals;
    uint32_t expected;
};

// A screen-filling quad at depth 2 facing the camera: its corners (+-2, +-2, 2) lie symmetrically
// about a light at the camera, so every corner gets the same colour.
const LightCase kLightCases[] = {
    // 0.125 ambient + diffuse (0.5, 0.25, 0) head-on.
    {"Directional", D3DLIGHT_DIRECTIONAL, {0.5f, 0.25f, 0.0f}, {0, 0, 0}, {1, 0, 0}, 0, 0, 0, true, 0xA06020u},
    // Distance sqrt(12): attenuation 1 / (0.25 d) and the cosine 2 / d give 2/3; the light's
    // ambient (0.1, 0, 0) is attenuated too.
    {"PointWithAttenuation", D3DLIGHT_POINT, {1, 1, 1}, {0.1f, 0, 0}, {0, 0.25f, 0}, 0, 0, 0, true, 0xE7CACAu},
    // The corners lie 54.7 degrees off the axis: inside a 120-degree cone, outside a 90-degree one.
    {"SpotInsideItsCone", D3DLIGHT_SPOT, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}, 2.0943951f, 2.0943951f, 0, true,
     0xB3B3B3u},
    {"SpotOutsideItsCone", D3DLIGHT_SPOT, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}, 1.5707963f, 1.5707963f, 0, true,
     0x202020u},
    // Between a 60-degree inner and a 120-degree outer cone: (0.577 - 0.5) / (0.866 - 0.5) of the
    // light (falloff 1) on top of the cosine 0.577.
    {"SpotFallingOff", D3DLIGHT_SPOT, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}, 1.0471976f, 2.0943951f, 0, true, 0x3D3D3Du},
    // Local viewer: the half vector of the corners meets the normal at 0.888 (power 1); half of
    // that specular light is added after the stages.
    {"Specular", D3DLIGHT_DIRECTIONAL, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, 0, 0.5f, true, 0x919191u},
    // Without normals only the ambient part lights the vertices.
    {"NoNormals", D3DLIGHT_DIRECTIONAL, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}, 0, 0, 0, false, 0x202020u},
};

class GLLightingTest : public GLPixelFixture, public ::testing::WithParamInterface<LightCase> {};

}  // namespace

TEST_P(GLLightingTest, QuadIsLitAsDirect3DLightsItsVertices) {
    const LightCase& c = GetParam();
    m_pkDevice->SetRenderState(D3DRENDERSTATE_LIGHTING, 1);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_AMBIENT, 0xFF202020u);
    SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    D3DMATERIAL7 material;
    material.dcvDiffuse = {1, 1, 1, 1};
    material.dcvAmbient = {1, 1, 1, 1};
    material.dcvSpecular = {1, 1, 1, 1};
    material.dvPower = 1.0f;
    ASSERT_EQ(m_pkDevice->SetMaterial(&material), D3D_OK);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, c.specular > 0.0f);
    D3DLIGHT7 light;
    light.dltType = c.type;
    light.dcvDiffuse = {c.diffuse[0], c.diffuse[1], c.diffuse[2], 0};
    light.dcvAmbient = {c.ambient[0], c.ambient[1], c.ambient[2], 0};
    light.dcvSpecular = {c.specular, c.specular, c.specular, 0};
    light.dvDirection = {0, 0, 1};
    light.dvRange = D3DLIGHT_RANGE_MAX;
    light.dvAttenuation0 = c.attenuation[0];
    light.dvAttenuation1 = c.attenuation[1];
    light.dvAttenuation2 = c.attenuation[2];
    light.dvTheta = c.theta;
    light.dvPhi = c.phi;
    light.dvFalloff = 1.0f;
    ASSERT_EQ(m_pkDevice->SetLight(3, &light), D3D_OK);
    ASSERT_EQ(m_pkDevice->LightEnable(3, true), D3D_OK);

    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FFu, 1.0f, 0);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    const GLTestLitVertex lit[4] = {{-2, 2, 2, 0, 0, -1}, {2, 2, 2, 0, 0, -1}, {-2, -2, 2, 0, 0, -1}, {2, -2, 2, 0, 0, -1}};
    const float plain[4][3] = {{-2, 2, 2}, {2, 2, 2}, {-2, -2, 2}, {2, -2, 2}};
    if (c.normals)
        ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, kGLTestLitFormat, lit, 4, 0), D3D_OK);
    else
        ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ, plain, 4, 0), D3D_OK);
    m_pkDevice->EndScene();
    for (uint32_t point : {0u, 31u, 63u})
        EXPECT_TRUE(GLColorNear(Pixel(point, point), c.expected)) << std::hex << Pixel(point, point);
}

INSTANTIATE_TEST_SUITE_P(Lights, GLLightingTest, ::testing::ValuesIn(kLightCases),
                         [](const ::testing::TestParamInfo<LightCase>& info) { return std::string(info.param.name); });

namespace {

class GLLightSetupTest : public GLPixelFixture {
protected:
    // Lighting on, a white diffuse material and directional lights shining along +z (away from
    // the camera) at the given indices.
    void LightAlongZ(uint32_t uiFirst, uint32_t uiCount, D3DCOLORVALUE kColor) {
        m_pkDevice->SetRenderState(D3DRENDERSTATE_LIGHTING, 1);
        SetStage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        D3DMATERIAL7 material;
        material.dcvDiffuse = {1, 1, 1, 1};
        m_pkDevice->SetMaterial(&material);
        D3DLIGHT7 light;
        light.dltType = D3DLIGHT_DIRECTIONAL;
        light.dcvDiffuse = kColor;
        light.dvDirection = {0, 0, 1};
        for (uint32_t i = uiFirst; i < uiFirst + uiCount; ++i) {
            m_pkDevice->SetLight(i, &light);
            m_pkDevice->LightEnable(i, true);
        }
    }
};

}  // namespace

TEST_F(GLLightSetupTest, LightsBeyondTheFirstEightEnabledAreLeftOut) {
    LightAlongZ(0, 9, {0.1f, 0.1f, 0.1f, 0});
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    const GLTestLitVertex lit[4] = {{-2, 2, 2, 0, 0, -1}, {2, 2, 2, 0, 0, -1}, {-2, -2, 2, 0, 0, -1}, {2, -2, 2, 0, 0, -1}};
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, kGLTestLitFormat, lit, 4, 0), D3D_OK);
    m_pkDevice->EndScene();
    EXPECT_TRUE(GLColorNear(Pixel(32, 32), 0xCCCCCCu)) << std::hex << Pixel(32, 32);
}

// Normals turn with the world matrix: a quad lying in the model's y-z plane, facing +x, is turned
// a quarter round the y axis to face the camera, and a light shining along +z lights it fully.
TEST_F(GLLightSetupTest, NormalsFollowTheWorldRotation) {
    LightAlongZ(0, 1, {0, 1, 0, 0});
    D3DMATRIX world;  // +x turns to -z; then 2 units ahead
    world.m[0][2] = -1;
    world.m[1][1] = 1;
    world.m[2][0] = 1;
    world.m[3][2] = 2;
    world.m[3][3] = 1;
    m_pkDevice->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    const GLTestLitVertex quad[4] = {{0, 2, -2, 1, 0, 0}, {0, 2, 2, 1, 0, 0}, {0, -2, -2, 1, 0, 0}, {0, -2, 2, 1, 0, 0}};
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, kGLTestLitFormat, quad, 4, 0), D3D_OK);
    m_pkDevice->EndScene();
    EXPECT_TRUE(GLColorNear(Pixel(32, 32), 0x00FF00u)) << std::hex << Pixel(32, 32);
}
