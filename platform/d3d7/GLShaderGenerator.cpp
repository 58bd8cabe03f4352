/*
 * Builds the GLSL 330 vertex and fragment source text that one GLShaderKey describes, by appending
 * lines to a string. GenerateGLShaders calls VertexShader and FragmentShader on the same key. Both
 * stages call Varyings, so they declare the same interface in the same order: vDiffuse, vSpecular,
 * vFog and one vStageN per stage. The vertex side produces the position, the lit or passed-through
 * colours, a fog value and each stage's coordinates. The fragment side runs the stage cascade
 * starting from vDiffuse, then adds specular, applies fog and runs the alpha test. The small
 * helpers return GLSL expression fragments that these two functions splice in.
 */
#include "platform/d3d7/GLShaderGenerator.h"

#include <cstdio>
#include <string>

namespace {

// Decimal text for building names such as aTex0 or vStage3 and attribute location numbers.
std::string Num(int value) {
    return std::to_string(value);
}

// "%.9g" keeps nine significant digits, which is enough to round-trip any float, so a constant
// such as GLPixelShift (0.5 - 1/256) is written exactly as 0.49609375.
std::string ShaderFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The vertex colour stands in for the material colour only when colorVertex is set and the layout
// really has that attribute. Otherwise the material uniform name is returned, so Color2 without
// specular in the layout falls back to the material.
const char* SourceColor(const GLShaderKey& key, GLMaterialSource source, const char* material) {
    if (key.colorVertex) {
        if (source == GLMaterialSource::Color1 && key.hasDiffuse)
            return "aDiffuse";
        if (source == GLMaterialSource::Color2 && key.hasSpecular)
            return "aSpecular";
    }
    return material;
}

// The vector a stage's coordinates start from, before its matrix.
std::string StageInput(const GLShaderKey& key, const GLStageKey& stage) {
    // Generated sources all get w = 1. Set falls through to read a vertex attribute.
    switch (stage.source) {
    case GLTexCoordSource::CameraPosition:
        return "vec4(eye.xyz, 1.0)";
    case GLTexCoordSource::CameraNormal:
        return "vec4(normal, 1.0)";
    case GLTexCoordSource::CameraReflection:
        return "vec4(reflected, 1.0)";
    case GLTexCoordSource::Set:
        break;
    }
    // A set index past the declared sets yields a constant, so the shader never names an aTexN
    // that was never declared.
    if (stage.set >= key.texCoordSets)
        return "vec4(0.0, 0.0, 1.0, 0.0)";
    const std::string name = "aTex" + Num(stage.set);
    // Pads each set to four components according to its size. One coordinate becomes (u, 1, 0, 0)
    // and three get w = 1. Four are used as they are.
    switch (key.texCoordSize[stage.set]) {
    case 1:
        return "vec4(" + name + ".x, 1.0, 0.0, 0.0)";
    case 3:
        return "vec4(" + name + ".xyz, 1.0)";
    case 4:
        return name;
    default:
        // Two coordinates meet a matrix as (u, v, 1, 0): the third row carries their offset.
        return "vec4(" + name + ".xy, 1.0, 0.0)";
    }
}

// The low four bits pick the source, and unknown selections read as zero. AlphaReplicate is
// applied before Complement, so Texture|Complement|AlphaReplicate (0x32) gives "(vec4(1.0) -
// vec4(t0.a))", that is, one minus the texture alpha in every channel.
std::string Arg(uint8_t arg, const std::string& texture) {
    std::string value;
    switch (arg & GLStageArg::SelectMask) {
    case GLStageArg::Diffuse:
        value = "vDiffuse";
        break;
    case GLStageArg::Current:
        value = "current";
        break;
    case GLStageArg::Texture:
        value = texture;
        break;
    case GLStageArg::Factor:
        value = "uFactor";
        break;
    case GLStageArg::Specular:
        value = "vSpecular";
        break;
    default:
        value = "vec4(0.0)";
        break;
    }
    if (arg & GLStageArg::AlphaReplicate)
        value = "vec4(" + value + ".a)";
    if (arg & GLStageArg::Complement)
        value = "(vec4(1.0) - " + value + ")";
    return value;
}

// Operation on vec4 arguments a and b; c names the component set ("rgb" or "a").
std::string Op(GLStageOp op, const std::string& c, const std::string& texture) {
    const std::string a = "a." + c;
    const std::string b = "b." + c;
    switch (op) {
    case GLStageOp::SelectArg1:
        return a;
    case GLStageOp::SelectArg2:
        return b;
    case GLStageOp::Modulate:
        return a + " * " + b;
    case GLStageOp::Modulate2x:
        return a + " * " + b + " * 2.0";
    case GLStageOp::Modulate4x:
        return a + " * " + b + " * 4.0";
    case GLStageOp::Add:
        return a + " + " + b;
    case GLStageOp::AddSigned:
        return a + " + " + b + " - 0.5";
    case GLStageOp::AddSigned2x:
        return "(" + a + " + " + b + " - 0.5) * 2.0";
    case GLStageOp::Subtract:
        return a + " - " + b;
    case GLStageOp::AddSmooth:
        return a + " + " + b + " - " + a + " * " + b;
    case GLStageOp::BlendDiffuseAlpha:
        return "mix(" + b + ", " + a + ", vDiffuse.a)";
    case GLStageOp::BlendTextureAlpha:
        return "mix(" + b + ", " + a + ", " + texture + ".a)";
    case GLStageOp::BlendFactorAlpha:
        return "mix(" + b + ", " + a + ", uFactor.a)";
    case GLStageOp::BlendTextureAlphaPM:
        return a + " + " + b + " * (1.0 - " + texture + ".a)";
    case GLStageOp::BlendCurrentAlpha:
        return "mix(" + b + ", " + a + ", current.a)";
    case GLStageOp::ModulateAlphaAddColor:
        // For these four operations the alpha channel simply takes arg1's alpha. Only the colour
        // form uses a.a.
        return c == "a" ? a : a + " + a.a * " + b;
    case GLStageOp::ModulateColorAddAlpha:
        return c == "a" ? a : a + " * " + b + " + a.a";
    case GLStageOp::ModulateInvAlphaAddColor:
        return c == "a" ? a : "(1.0 - a.a) * " + b + " + " + a;
    case GLStageOp::ModulateInvColorAddAlpha:
        return c == "a" ? a : "(vec3(1.0) - " + a + ") * " + b + " + a.a";
    // Subtracting 0.5 maps [0,1] to [-0.5,0.5], and the factor 4 makes up for the halved lengths.
    // For example, (1, 0.5, 0.5) dotted with itself gives 0.25 * 4 = 1. The alpha form is a
    // scalar, and the colour form repeats the result in all three channels.
    case GLStageOp::DotProduct3:
        return c == "a" ? "dot(a.rgb - 0.5, b.rgb - 0.5) * 4.0"
                        : "vec3(dot(a.rgb - 0.5, b.rgb - 0.5) * 4.0)";
    case GLStageOp::Disable:
        break;
    }
    // Disable, and any value not listed, passes on the previous stage's value.
    return c == "a" ? "current.a" : "current.rgb";
}

// These compare the fragment shader's local `alpha`, which holds current.a rounded to 0..255, so
// uAlphaRef is compared on that integer scale.
const char* CompareExpression(GLCompare compare) {
    switch (compare) {
    case GLCompare::Never:
        return "false";
    case GLCompare::Less:
        return "alpha < uAlphaRef";
    case GLCompare::Equal:
        return "alpha == uAlphaRef";
    case GLCompare::LessEqual:
        return "alpha <= uAlphaRef";
    case GLCompare::Greater:
        return "alpha > uAlphaRef";
    case GLCompare::NotEqual:
        return "alpha != uAlphaRef";
    case GLCompare::GreaterEqual:
        return "alpha >= uAlphaRef";
    case GLCompare::Always:
        break;
    }
    return "true";
}

// uFog packs start (x), end (y) and density (z). The result is the fraction of the surface colour
// kept, where 1 means no fog. For linear fog with start 10, end 50 and depth 30, the result is (50
// - 30) / 40 = 0.5. The max() keeps the divisor positive when start equals end.
std::string FogFormula(GLFogFormula formula, const char* depth) {
    const std::string d = depth;
    switch (formula) {
    case GLFogFormula::Linear:
        return "clamp((uFog.y - " + d + ") / max(uFog.y - uFog.x, 1e-20), 0.0, 1.0)";
    case GLFogFormula::Exp:
        return "clamp(exp(-uFog.z * " + d + "), 0.0, 1.0)";
    case GLFogFormula::Exp2:
        return "clamp(exp(-(uFog.z * " + d + ") * (uFog.z * " + d + ")), 0.0, 1.0)";
    case GLFogFormula::None:
        break;
    }
    return "1.0";
}

std::string Varyings(const GLShaderKey& key, const char* direction) {
    // "flat" applies only to the two colours, so fog and stage coordinates keep interpolating
    // under flat shading.
    const std::string shade = key.flatShade ? "flat " : "";
    std::string text = shade + direction + " vec4 vDiffuse;\n" + shade + direction + " vec4 vSpecular;\n";
    text += std::string(direction) + " float vFog;\n";
    for (int s = 0; s < key.stageCount; ++s)
        text += std::string(direction) + " vec4 vStage" + Num(s) + ";\n";
    return text;
}

// Attribute locations follow GLAttribute: position 0, normal 1, diffuse 2, specular 3 and texture
// sets from 4. An attribute is declared only when the key's layout has it.
std::string VertexShader(const GLShaderKey& key) {
    std::string text = "#version 330 core\n";
    text += "layout(location = 0) in vec4 aPosition;\n";
    if (key.hasNormal)
        text += "layout(location = 1) in vec3 aNormal;\n";
    if (key.hasDiffuse)
        text += "layout(location = 2) in vec4 aDiffuse;\n";
    if (key.hasSpecular)
        text += "layout(location = 3) in vec4 aSpecular;\n";
    for (int i = 0; i < key.texCoordSets; ++i)
        text += "layout(location = " + Num(4 + i) + ") in vec4 aTex" + Num(i) + ";\n";
    text += Varyings(key, "out");
    text += "uniform mat4 uWorldView;\nuniform mat4 uProjection;\nuniform mat4 uNormalMatrix;\n"
            "uniform vec4 uViewport;\nuniform vec2 uPixelOffset;\nuniform vec4 uFog;\n"
            "uniform mat4 uTexMatrix[8];\n";
    // The light and material uniforms are declared only for the one branch that reads them. The
    // arrays hold 8 lights, matching GLMaxLights.
    if (key.lighting && !key.pretransformed) {
        text += "uniform int uLightCount;\nuniform int uLightType[8];\n"
                "uniform vec4 uLightDiffuse[8];\nuniform vec4 uLightSpecular[8];\n"
                "uniform vec4 uLightAmbient[8];\nuniform vec4 uLightPosition[8];\n"
                "uniform vec4 uLightDirection[8];\nuniform vec4 uLightAtten[8];\n"
                "uniform vec4 uLightSpot[8];\n"
                "uniform vec4 uMatDiffuse;\nuniform vec4 uMatAmbient;\nuniform vec4 uMatSpecular;\n"
                "uniform vec4 uMatEmissive;\nuniform float uMatPower;\nuniform vec4 uAmbient;\n";
    }
    text += "void main() {\n";
    // These default to zero so that StageInput's generated sources also compile on the
    // pre-transformed path.
    text += "    vec4 eye = vec4(0.0);\n    vec3 normal = vec3(0.0);\n    vec3 reflected = vec3(0.0);\n";
    // aPosition.w holds the reciprocal of w, so w = 1/rhw, and a zero rhw is treated as 1.
    // Multiplying ndc and z by w undoes the coming perspective divide, so the pixel lands where
    // given while interpolation stays perspective-correct. For example, with viewport x 0 and
    // width 640, x = 0 maps to 0.49609375 / 640 * 2 - 1.
    if (key.pretransformed) {
        // Screen positions in pixels with Direct3D's pixel centres on integers; OpenGL's lie
        // half a pixel further on (less a little: see GLPixelShift).
        text += "    float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;\n"
                "    vec2 ndc = vec2((aPosition.x + " + ShaderFloat(GLPixelShift) + " - uViewport.x) / uViewport.z * 2.0 - 1.0,\n"
                "                    1.0 - (aPosition.y + " + ShaderFloat(GLPixelShift) + " - uViewport.y) / uViewport.w * 2.0);\n"
                "    gl_Position = vec4(ndc * w, aPosition.z * w, w);\n";
        // Unlit vertices without colours get white diffuse and black specular with alpha 1. The
        // specular alpha is the pre-transformed vertex fog factor, so 1 means no fog.
        text += std::string("    vDiffuse = ") + (key.hasDiffuse ? "aDiffuse" : "vec4(1.0)") + ";\n";
        text += std::string("    vSpecular = ") + (key.hasSpecular ? "aSpecular" : "vec4(0.0, 0.0, 0.0, 1.0)") + ";\n";
    } else {
        text += "    eye = uWorldView * vec4(aPosition.xyz, 1.0);\n"
                "    gl_Position = uProjection * eye;\n"
                "    gl_Position.xy += uPixelOffset * gl_Position.w;\n";
        // Without a normal, `normal` stays zero, so the diffuse and specular terms vanish.
        if (key.hasNormal) {
            text += "    normal = mat3(uNormalMatrix) * aNormal;\n";
            // The length check keeps normalize() away from a zero vector.
            if (key.normalizeNormals)
                text += "    if (dot(normal, normal) > 0.0) normal = normalize(normal);\n";
        }
        // A local viewer uses the true direction from the vertex to the eye; otherwise every
        // vertex looks down -z.
        text += std::string("    vec3 toEye = ") + (key.localViewer ? "-normalize(eye.xyz)" : "vec3(0.0, 0.0, -1.0)") + ";\n";
        // toEye mirrored about the normal. With a zero normal this gives -toEye.
        text += "    reflected = 2.0 * dot(toEye, normal) * normal - toEye;\n";
        if (key.lighting) {
            text += std::string("    vec4 matDiffuse = ") + SourceColor(key, key.diffuseSource, "uMatDiffuse") + ";\n";
            text += std::string("    vec4 matAmbient = ") + SourceColor(key, key.ambientSource, "uMatAmbient") + ";\n";
            text += std::string("    vec4 matSpecular = ") + SourceColor(key, key.specularSource, "uMatSpecular") + ";\n";
            text += std::string("    vec4 matEmissive = ") + SourceColor(key, key.emissiveSource, "uMatEmissive") + ";\n";
            // Type 3 lights use only their negated direction, with no range or attenuation. Other
            // lights beyond the range in atten.w are skipped, and the rest are attenuated by 1/(a0
            // + a1*d + a2*d²), with 1 when that is not positive. For type 2, rho at or below the y
            // cosine is dark, and between y and x falls off with power z: x 0.9, y 0.7, z 1, rho
            // 0.8 gives 0.5.
            text += "    vec3 ambientSum = vec3(0.0);\n    vec3 diffuseSum = vec3(0.0);\n    vec3 specularSum = vec3(0.0);\n"
                    "    for (int i = 0; i < uLightCount; ++i) {\n"
                    "        vec3 toLight;\n        float attenuation = 1.0;\n"
                    "        if (uLightType[i] == 3) {\n"
                    "            toLight = -uLightDirection[i].xyz;\n"
                    "        } else {\n"
                    "            vec3 offset = uLightPosition[i].xyz - eye.xyz;\n"
                    "            float distance = length(offset);\n"
                    "            if (distance > uLightAtten[i].w) continue;\n"
                    "            toLight = distance > 0.0 ? offset / distance : vec3(0.0);\n"
                    "            float d = uLightAtten[i].x + uLightAtten[i].y * distance + uLightAtten[i].z * distance * distance;\n"
                    "            attenuation = d > 0.0 ? 1.0 / d : 1.0;\n"
                    "            if (uLightType[i] == 2) {\n"
                    "                float rho = dot(-toLight, uLightDirection[i].xyz);\n"
                    "                if (rho <= uLightSpot[i].y) attenuation = 0.0;\n"
                    "                else if (rho <= uLightSpot[i].x)\n"
                    "                    attenuation *= pow((rho - uLightSpot[i].y) / (uLightSpot[i].x - uLightSpot[i].y), uLightSpot[i].z);\n"
                    "            }\n"
                    "        }\n"
                    "        ambientSum += attenuation * uLightAmbient[i].rgb;\n"
                    "        diffuseSum += attenuation * max(dot(normal, toLight), 0.0) * uLightDiffuse[i].rgb;\n";
            // Halfway-vector specular is added only when the key asks for specular. The nh > 0
            // test keeps pow() off a zero base.
            if (key.specular)
                text += "        vec3 halfway = normalize(toLight + toEye);\n"
                        "        float nh = max(dot(normal, halfway), 0.0);\n"
                        "        if (nh > 0.0) specularSum += attenuation * pow(nh, uMatPower) * uLightSpecular[i].rgb;\n";
            // Diffuse is emissive + ambient * (global ambient + light ambient) + diffuse * light
            // diffuse, clamped, with alpha from the diffuse material. Specular alpha is fixed at
            // 1.
            text += "    }\n"
                    "    vDiffuse = vec4(clamp(matEmissive.rgb + matAmbient.rgb * (uAmbient.rgb + ambientSum)\n"
                    "                          + matDiffuse.rgb * diffuseSum, 0.0, 1.0), clamp(matDiffuse.a, 0.0, 1.0));\n"
                    "    vSpecular = vec4(clamp(matSpecular.rgb * specularSum, 0.0, 1.0), 1.0);\n";
        } else {
            text += std::string("    vDiffuse = ") + (key.hasDiffuse ? "aDiffuse" : "vec4(1.0)") + ";\n";
            text += std::string("    vSpecular = ") + (key.hasSpecular ? "aSpecular" : "vec4(0.0, 0.0, 0.0, 1.0)") + ";\n";
        }
    }
    // Fog: vertex fog hands the factor on, table fog the depth that the pixel turns into one.
    const char* depth = key.pretransformed ? "gl_Position.w" : (key.rangeFog ? "length(eye.xyz)" : "eye.z");
    // Pre-transformed vertex fog takes its factor from the specular alpha; other vertex fog
    // evaluates the formula per vertex. Table fog hands on the depth for the fragment shader to
    // evaluate, and no fog writes 1, meaning nothing is fogged.
    if (key.fog == GLFogKind::Vertex)
        text += key.pretransformed ? std::string("    vFog = vSpecular.a;\n")
                                   : "    vFog = " + FogFormula(key.fogFormula, depth) + ";\n";
    else if (key.fog == GLFogKind::Table)
        text += std::string("    vFog = ") + depth + ";\n";
    else
        text += "    vFog = 1.0;\n";
    // The matrix is indexed by stage number, not by coordinate set, so two stages that share a set
    // can still use different matrices.
    for (int s = 0; s < key.stageCount; ++s) {
        const GLStageKey& stage = key.stages[s];
        const std::string input = StageInput(key, stage);
        if (stage.transformCount)
            text += "    vStage" + Num(s) + " = uTexMatrix[" + Num(s) + "] * " + input + ";\n";
        else
            text += "    vStage" + Num(s) + " = " + input + ";\n";
    }
    text += "}\n";
    return text;
}

// Declares one sampler uniform uTexN per stage, and the cascade's `current` starts as the
// interpolated diffuse colour.
std::string FragmentShader(const GLShaderKey& key) {
    std::string text = "#version 330 core\n";
    text += Varyings(key, "in");
    text += "uniform vec4 uFactor;\nuniform vec4 uFog;\nuniform vec4 uFogColor;\nuniform float uAlphaRef;\n";
    for (int s = 0; s < key.stageCount; ++s)
        text += "uniform sampler2D uTex" + Num(s) + ";\n";
    text += "layout(location = 0) out vec4 fragColor;\n";
    text += "void main() {\n    vec4 current = vDiffuse;\n    vec4 a;\n    vec4 b;\n";
    for (int s = 0; s < key.stageCount; ++s) {
        const GLStageKey& stage = key.stages[s];
        const std::string texture = "t" + Num(s);
        std::string coord = "vStage" + Num(s) + ".xy";
        // Projected coordinates divide by the last component the matrix kept: 2 gives y, 3 gives z
        // and 4 gives w. For example, a count of 3 gives vStage0.xy / vStage0.z. Unprojected
        // stages use xy as they are.
        if (stage.projected && stage.transformCount >= 2) {
            const char* last = stage.transformCount == 2 ? "y" : stage.transformCount == 3 ? "z" : "w";
            coord = "(vStage" + Num(s) + ".xy / vStage" + Num(s) + "." + last + ")";
        }
        // Each stage sits in its own block so that tN, rgb and alpha stay local. The texture is
        // sampled even when neither operation reads it.
        text += "    {\n        vec4 " + texture + " = texture(uTex" + Num(s) + ", " + coord + ");\n";
        text += "        a = " + Arg(stage.colorArg1, texture) + ";\n        b = " + Arg(stage.colorArg2, texture) + ";\n";
        text += "        vec3 rgb = " + Op(stage.colorOp, "rgb", texture) + ";\n";
        // A disabled alpha operation keeps the alpha arriving from the previous stage.
        if (stage.alphaOp == GLStageOp::Disable) {
            text += "        float alpha = current.a;\n";
        } else {
            text += "        a = " + Arg(stage.alphaArg1, texture) + ";\n        b = " + Arg(stage.alphaArg2, texture) + ";\n";
            text += "        float alpha = " + Op(stage.alphaOp, "a", texture) + ";\n";
        }
        // Clamping after every stage saturates, for example, a Modulate4x result above 1 before
        // the next stage sees it.
        text += "        current = clamp(vec4(rgb, alpha), 0.0, 1.0);\n    }\n";
    }
    // Specular is added once, after the whole cascade, and capped at 1.
    if (key.specular)
        text += "    current.rgb = min(current.rgb + vSpecular.rgb, vec3(1.0));\n";
    // vFog is the fraction of colour kept, so mix() moves from the fog colour toward the surface
    // colour as it grows. Table fog evaluates the formula here on the interpolated depth.
    if (key.fog == GLFogKind::Vertex)
        text += "    current.rgb = mix(uFogColor.rgb, current.rgb, clamp(vFog, 0.0, 1.0));\n";
    else if (key.fog == GLFogKind::Table)
        text += "    current.rgb = mix(uFogColor.rgb, current.rgb, " + FogFormula(key.fogFormula, "vFog") + ");\n";
    if (key.alphaTest != GLCompare::Always) {
        // Alpha is rounded to the 0..255 scale before the comparison; for example, 0.5 becomes
        // floor(127.5 + 0.5) = 128.
        text += "    float alpha = floor(current.a * 255.0 + 0.5);\n";
        text += std::string("    if (!(") + CompareExpression(key.alphaTest) + ")) discard;\n";
    }
    text += "    fragColor = current;\n}\n";
    return text;
}

}  // namespace

// Both sources come from the same key, so their varyings and stage counts agree.
GLShaderSource GenerateGLShaders(const GLShaderKey& key) {
    return {VertexShader(key), FragmentShader(key)};
}
