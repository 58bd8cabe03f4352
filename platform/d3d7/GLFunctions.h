/*
 * Declares the function table as an X-macro list plus a struct whose members are generated from
 * that list. The same list drives both the member declarations here and the loading loop in Load.
 * Adding an entry point therefore takes one X(type, name) line and nothing else. Each name is the
 * GL function name without its gl prefix; Load puts the prefix back before calling the lookup.
 */
#pragma once
// The OpenGL 3.3 core entry points the Direct3D layer uses, loaded once per context through the
// context's own lookup (EGL or SDL), so nothing links against a particular libGL.
#include <GL/glcorearb.h>

// Each entry pairs a glcorearb.h pointer type with a member name. Callers pass their own X(type,
// name) macro to expand every entry in the order listed. The name must match the real function
// name after the gl prefix exactly, because Load builds the lookup string by stringizing it. A
// misspelt name leaves that member null and makes Load return false.
#define PELVOR_GL_FUNCTIONS(X)                                                                    \
    X(PFNGLGETSTRINGPROC, GetString)                                                              \
    X(PFNGLGETSTRINGIPROC, GetStringi)                                                            \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                          \
    X(PFNGLGETERRORPROC, GetError)                                                                \
    X(PFNGLENABLEPROC, Enable)                                                                    \
    X(PFNGLDISABLEPROC, Disable)                                                                  \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                \
    X(PFNGLSCISSORPROC, Scissor)                                                                  \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                            \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                                                            \
    X(PFNGLCLEARSTENCILPROC, ClearStencil)                                                        \
    X(PFNGLCLEARPROC, Clear)                                                                      \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                              \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                              \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                              \
    X(PFNGLDEPTHRANGEPROC, DepthRange)                                                            \
    X(PFNGLSTENCILMASKPROC, StencilMask)                                                          \
    X(PFNGLSTENCILFUNCPROC, StencilFunc)                                                          \
    X(PFNGLSTENCILOPPROC, StencilOp)                                                              \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                              \
    X(PFNGLCULLFACEPROC, CullFace)                                                                \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                              \
    X(PFNGLPOLYGONMODEPROC, PolygonMode)                                                          \
    X(PFNGLPROVOKINGVERTEXPROC, ProvokingVertex)                                                  \
    X(PFNGLCLIPCONTROLPROC, ClipControl)                                                          \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                          \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                            \
    X(PFNGLFINISHPROC, Finish)                                                                    \
    X(PFNGLFLUSHPROC, Flush)                                                                      \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                          \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                    \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                          \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                      \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                            \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                      \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, CompressedTexImage2D)                                        \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                      \
    X(PFNGLTEXPARAMETERIVPROC, TexParameteriv)                                                    \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                                                          \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                                    \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                                          \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                                              \
    X(PFNGLSAMPLERPARAMETERFVPROC, SamplerParameterfv)                                            \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                  \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                            \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                  \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                        \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                  \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                    \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                  \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                          \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                          \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                            \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                      \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                            \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                            \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                      \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                  \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                            \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                  \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                  \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                                \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                          \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                                    \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                            \
    X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)                                    \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                        \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                        \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                        \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                      \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                          \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                      \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                      \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                        \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                            \
    X(PFNGLBINDFRAGDATALOCATIONPROC, BindFragDataLocation)                                        \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                          \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                        \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                              \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                            \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                            \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                              \
    X(PFNGLUNIFORM1IVPROC, Uniform1iv)                                                            \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                              \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                              \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                              \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                            \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)

// One loaded table; every member is non-null after a successful Load.
struct GLFunctions {
// Each list entry becomes a pointer member that starts as null. A table that was never loaded, or
// an entry the lookup could not find, therefore holds null rather than an indeterminate pointer.
#define PELVOR_GL_MEMBER(type, name) type name = nullptr;
    // The member macro is undefined right after this expansion, leaving the name free; Load
    // defines and undefines its own macro the same way.
    PELVOR_GL_FUNCTIONS(PELVOR_GL_MEMBER)
#undef PELVOR_GL_MEMBER

    using Lookup = void* (*)(const char* name);
    // False when any entry point is missing (the context is then unusable).
    bool Load(Lookup lookup);
};
