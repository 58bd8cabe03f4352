/*
 * Caches one GL sampler object per distinct combination of address modes, filters and border
 * color. Each sampler is built on its first request, and all of them are deleted when the cache is
 * destroyed.
 */
#include "platform/d3d7/GLSamplerCache.h"

namespace {

// Values 2, 3 and 4 select mirrored repeat, clamp to edge and clamp to border; every other value
// repeats.
GLint Address(uint32_t address) {
    switch (address) {
    case 2: return GL_MIRRORED_REPEAT;
    case 3: return GL_CLAMP_TO_EDGE;
    case 4: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

}  // namespace

GLSamplerCache::~GLSamplerCache() {
    for (auto& entry : m_samplers)
        m_gl.DeleteSamplers(1, &entry.second);
}

GLuint GLSamplerCache::Get(const GLSamplerState& kState) {
    // Packs the state into 64 bits: the border color fills the high half, then four bits each for
    // U, V, mag, min and mip. Each mode field keeps only its low four bits in the key.
    const uint64_t key = (static_cast<uint64_t>(kState.borderColor) << 32) | ((kState.addressU & 0xF) << 16) |
                         ((kState.addressV & 0xF) << 12) | ((kState.magFilter & 0xF) << 8) |
                         ((kState.minFilter & 0xF) << 4) | (kState.mipFilter & 0xF);
    auto found = m_samplers.find(key);
    if (found != m_samplers.end())
        return found->second;
    GLuint sampler = 0;
    m_gl.GenSamplers(1, &sampler);
    m_gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, Address(kState.addressU));
    m_gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, Address(kState.addressV));
    // Filter values of 2 and above count as linear. Mip filter 2 picks the nearest level, 3 blends
    // two levels, and any other value turns mipmapping off.
    const bool linearMag = kState.magFilter >= 2;
    const bool linearMin = kState.minFilter >= 2;
    GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
    if (kState.mipFilter == 2)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (kState.mipFilter == 3)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    m_gl.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    m_gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, linearMag ? GL_LINEAR : GL_NEAREST);
    const uint32_t c = kState.borderColor;
    // The border arrives as 0xAARRGGBB and is split into RGBA floats. For example, 0x80FF0000
    // becomes 1, 0, 0 and about 0.502.
    const GLfloat border[4] = {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                               (c >> 24) / 255.0f};
    m_gl.SamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    m_samplers.emplace(key, sampler);
    return sampler;
}
