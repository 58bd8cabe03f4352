#pragma once
// OpenGL sampler objects for the stages' addressing and filter states, made once per combination.
#include <cstdint>
#include <unordered_map>

#include "platform/d3d7/GLFunctions.h"

struct GLSamplerState {
    uint32_t addressU = 1;  // Direct3D addressing: wrap 1, mirror 2, clamp 3, border 4
    uint32_t addressV = 1;
    uint32_t magFilter = 1;  // point 1, linear 2 (others count as linear)
    uint32_t minFilter = 1;
    uint32_t mipFilter = 1;  // none 1, point 2, linear 3
    uint32_t borderColor = 0;
};

class GLSamplerCache {
public:
    explicit GLSamplerCache(const GLFunctions& gl) : m_gl(gl) {}
    ~GLSamplerCache();
    GLSamplerCache(const GLSamplerCache&) = delete;
    GLSamplerCache& operator=(const GLSamplerCache&) = delete;

    GLuint Get(const GLSamplerState& kState);

private:
    const GLFunctions& m_gl;
    std::unordered_map<uint64_t, GLuint> m_samplers;
};
