#pragma once
// Linked programs by shader key, with their uniform locations looked up once.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/d3d7/GLFunctions.h"
#include "platform/d3d7/GLShaderKey.h"

struct GLProgram {
    GLuint id = 0;
    GLint worldView = -1;
    GLint projection = -1;
    GLint normalMatrix = -1;
    GLint viewport = -1;
    GLint pixelOffset = -1;
    GLint fog = -1;
    GLint fogColor = -1;
    GLint factor = -1;
    GLint alphaRef = -1;
    GLint texMatrix = -1;
    GLint lightCount = -1;
    GLint lightType = -1;
    GLint lightDiffuse = -1;
    GLint lightSpecular = -1;
    GLint lightAmbient = -1;
    GLint lightPosition = -1;
    GLint lightDirection = -1;
    GLint lightAtten = -1;
    GLint lightSpot = -1;
    GLint matDiffuse = -1;
    GLint matAmbient = -1;
    GLint matSpecular = -1;
    GLint matEmissive = -1;
    GLint matPower = -1;
    GLint ambient = -1;
};

class GLProgramCache {
public:
    explicit GLProgramCache(const GLFunctions& gl) : m_gl(gl) {}
    ~GLProgramCache();
    GLProgramCache(const GLProgramCache&) = delete;
    GLProgramCache& operator=(const GLProgramCache&) = delete;

    // The program for the key, compiled on first use; null when it does not compile (the log is
    // kept in GetLastLog).
    const GLProgram* Get(const GLShaderKey& key);
    size_t GetCount() const { return m_programs.size(); }
    const std::string& GetLastLog() const { return m_lastLog; }

private:
    GLuint Compile(GLenum type, const std::string& source);

    const GLFunctions& m_gl;
    std::unordered_map<GLShaderKey, std::unique_ptr<GLProgram>, GLShaderKeyHash> m_programs;
    std::string m_lastLog;
};
