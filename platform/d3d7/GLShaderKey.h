#pragma once
// Everything about a draw that changes the generated GLSL: vertex layout, lighting set-up, fog
// kind, alpha test and the texture stages' operations. Numbers (light colours, matrices, fog
// distances) travel as uniforms, so they never cost a new program.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

// Texture-stage operations and arguments keep Direct3D's numbering.
enum class GLStageOp : uint8_t {
    Disable = 1,
    SelectArg1 = 2,
    SelectArg2 = 3,
    Modulate = 4,
    Modulate2x = 5,
    Modulate4x = 6,
    Add = 7,
    AddSigned = 8,
    AddSigned2x = 9,
    Subtract = 10,
    AddSmooth = 11,
    BlendDiffuseAlpha = 12,
    BlendTextureAlpha = 13,
    BlendFactorAlpha = 14,
    BlendTextureAlphaPM = 15,
    BlendCurrentAlpha = 16,
    ModulateAlphaAddColor = 18,
    ModulateColorAddAlpha = 19,
    ModulateInvAlphaAddColor = 20,
    ModulateInvColorAddAlpha = 21,
    DotProduct3 = 24,
};

namespace GLStageArg {
constexpr uint8_t Diffuse = 0;
constexpr uint8_t Current = 1;
constexpr uint8_t Texture = 2;
constexpr uint8_t Factor = 3;
constexpr uint8_t Specular = 4;
constexpr uint8_t SelectMask = 0x0F;
constexpr uint8_t Complement = 0x10;
constexpr uint8_t AlphaReplicate = 0x20;
}  // namespace GLStageArg

// Where a stage's coordinates come from: a texture set of the vertex or a generated vector.
enum class GLTexCoordSource : uint8_t { Set, CameraPosition, CameraNormal, CameraReflection };

// Comparison functions in Direct3D's order (never .. always).
enum class GLCompare : uint8_t { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

enum class GLMaterialSource : uint8_t { Material, Color1, Color2 };
enum class GLFogKind : uint8_t { None, Vertex, Table };
enum class GLFogFormula : uint8_t { None, Exp, Exp2, Linear };

struct GLStageKey {
    GLStageOp colorOp = GLStageOp::Disable;
    uint8_t colorArg1 = GLStageArg::Texture;
    uint8_t colorArg2 = GLStageArg::Current;
    GLStageOp alphaOp = GLStageOp::Disable;
    uint8_t alphaArg1 = GLStageArg::Texture;
    uint8_t alphaArg2 = GLStageArg::Current;
    GLTexCoordSource source = GLTexCoordSource::Set;
    uint8_t set = 0;
    // 0: coordinates used as they are; 2-4: multiplied by the stage matrix, that many kept.
    uint8_t transformCount = 0;
    uint8_t projected = 0;
};

struct GLShaderKey {
    // Vertex layout.
    uint8_t pretransformed = 0;
    uint8_t hasNormal = 0;
    uint8_t hasDiffuse = 0;
    uint8_t hasSpecular = 0;
    uint8_t texCoordSets = 0;
    uint8_t texCoordSize[8] = {};
    // Lighting.
    uint8_t lighting = 0;
    uint8_t specular = 0;
    uint8_t localViewer = 1;
    uint8_t normalizeNormals = 0;
    uint8_t colorVertex = 1;
    GLMaterialSource diffuseSource = GLMaterialSource::Color1;
    GLMaterialSource ambientSource = GLMaterialSource::Material;
    GLMaterialSource specularSource = GLMaterialSource::Color2;
    GLMaterialSource emissiveSource = GLMaterialSource::Material;
    // Fog.
    GLFogKind fog = GLFogKind::None;
    GLFogFormula fogFormula = GLFogFormula::None;
    uint8_t rangeFog = 0;
    // Pixels.
    GLCompare alphaTest = GLCompare::Always;
    uint8_t flatShade = 0;
    uint8_t stageCount = 0;  // stages before the first disabled one
    GLStageKey stages[8];

    bool operator==(const GLShaderKey& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
};

struct GLShaderKeyHash {
    size_t operator()(const GLShaderKey& key) const {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&key);
        uint64_t hash = 1469598103934665603ull;
        for (size_t i = 0; i < sizeof key; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
        return static_cast<size_t>(hash);
    }
};
