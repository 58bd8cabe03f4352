/*
 * Turns a shader key into a linked program. The generated vertex and fragment sources are compiled
 * and linked, and the shaders are deleted once linking is done. Uniform locations are then looked
 * up once and stored in the GLProgram. Results, including failures stored as null, stay in the map
 * until the cache is destroyed, which deletes every live program through the same function table.
 */
#include "platform/d3d7/GLProgramCache.h"

#include "platform/d3d7/GLShaderGenerator.h"

// Null entries mark keys that failed to build and own no GL object.
GLProgramCache::~GLProgramCache() {
    for (auto& entry : m_programs)
        if (entry.second)
            m_gl.DeleteProgram(entry.second->id);
}

// Returns the shader name, or 0 after saving the info log when compilation fails. The log buffer
// holds at most 2047 characters plus its terminator.
GLuint GLProgramCache::Compile(GLenum type, const std::string& source) {
    GLuint shader = m_gl.CreateShader(type);
    const char* text = source.c_str();
    m_gl.ShaderSource(shader, 1, &text, nullptr);
    m_gl.CompileShader(shader);
    GLint ok = 0;
    m_gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        m_gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        m_lastLog = log;
        m_gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

const GLProgram* GLProgramCache::Get(const GLShaderKey& key) {
    auto found = m_programs.find(key);
    if (found != m_programs.end())
        return found->second.get();
    const GLShaderSource source = GenerateGLShaders(key);
    GLuint vertex = Compile(GL_VERTEX_SHADER, source.vertex);
    // The fragment stage is not compiled when the vertex stage failed, so m_lastLog keeps the
    // vertex error.
    GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, source.fragment) : 0;
    std::unique_ptr<GLProgram> program;
    if (vertex && fragment) {
        GLuint id = m_gl.CreateProgram();
        m_gl.AttachShader(id, vertex);
        m_gl.AttachShader(id, fragment);
        m_gl.LinkProgram(id);
        GLint ok = 0;
        m_gl.GetProgramiv(id, GL_LINK_STATUS, &ok);
        if (ok) {
            program = std::make_unique<GLProgram>();
            program->id = id;
        } else {
            char log[2048] = {};
            m_gl.GetProgramInfoLog(id, sizeof log, nullptr, log);
            m_lastLog = log;
            m_gl.DeleteProgram(id);
        }
    }
    // The linked program keeps its code, so the shaders can be released immediately on every path
    // and only the program name is kept.
    if (vertex)
        m_gl.DeleteShader(vertex);
    if (fragment)
        m_gl.DeleteShader(fragment);
    if (program) {
        GLProgram& p = *program;
        // A name the generated source does not use gives -1, and uniform calls ignore location -1,
        // so one struct fits every key.
        auto at = [&](const char* name) { return m_gl.GetUniformLocation(p.id, name); };
        p.worldView = at("uWorldView");
        p.projection = at("uProjection");
        p.normalMatrix = at("uNormalMatrix");
        p.viewport = at("uViewport");
        p.pixelOffset = at("uPixelOffset");
        p.fog = at("uFog");
        p.fogColor = at("uFogColor");
        p.factor = at("uFactor");
        p.alphaRef = at("uAlphaRef");
        p.texMatrix = at("uTexMatrix");
        p.lightCount = at("uLightCount");
        p.lightType = at("uLightType");
        p.lightDiffuse = at("uLightDiffuse");
        p.lightSpecular = at("uLightSpecular");
        p.lightAmbient = at("uLightAmbient");
        p.lightPosition = at("uLightPosition");
        p.lightDirection = at("uLightDirection");
        p.lightAtten = at("uLightAtten");
        p.lightSpot = at("uLightSpot");
        p.matDiffuse = at("uMatDiffuse");
        p.matAmbient = at("uMatAmbient");
        p.matSpecular = at("uMatSpecular");
        p.matEmissive = at("uMatEmissive");
        p.matPower = at("uMatPower");
        p.ambient = at("uAmbient");
        // The program is made current so each sampler uniform uTex0 to uTex7 can be bound once to
        // texture unit 0 to 7. Those values stay in the program, and the program remains current
        // when Get returns.
        m_gl.UseProgram(p.id);
        for (int s = 0; s < 8; ++s)
            m_gl.Uniform1i(at(("uTex" + std::to_string(s)).c_str()), s);
    }
    // A failed key is remembered too, so a bad state does not recompile on every draw.
    const GLProgram* result = program.get();
    m_programs.emplace(key, std::move(program));
    return result;
}
