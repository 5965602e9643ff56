#pragma once

#include <string>

#include <GL/glcorearb.h>

// The GL entry points the renderer uses, fetched from the current context
// through SDL. Every one of them exists both in GL 3.3 core and in GLES 3.0,
// so the same drawing code runs on desktops and on phones. Going through the
// context's own loader (rather than linking GL symbols) also works under the
// offscreen EGL driver used by tests and screenshots.
struct GlApi {
#define TALVANE_GL_FUNCTIONS(X)                                          \
    X(PFNGLGETSTRINGPROC, GetString)                                     \
    X(PFNGLGETERRORPROC, GetError)                                       \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                 \
    X(PFNGLVIEWPORTPROC, Viewport)                                       \
    X(PFNGLSCISSORPROC, Scissor)                                         \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                   \
    X(PFNGLCLEARPROC, Clear)                                             \
    X(PFNGLENABLEPROC, Enable)                                           \
    X(PFNGLDISABLEPROC, Disable)                                         \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                     \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                     \
    X(PFNGLFINISHPROC, Finish)                                           \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                 \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                           \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                 \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                             \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                   \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                             \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                             \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                 \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                   \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                                 \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                           \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                 \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                     \
    X(PFNGLCREATESHADERPROC, CreateShader)                               \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                               \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                             \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                 \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                       \
    X(PFNGLDELETESHADERPROC, DeleteShader)                               \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                             \
    X(PFNGLATTACHSHADERPROC, AttachShader)                               \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                 \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                               \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                     \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                             \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                   \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                   \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                     \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                     \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                     \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                     \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                         \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                   \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                         \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                   \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                             \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                   \
    X(PFNGLBUFFERDATAPROC, BufferData)                                   \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)         \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                   \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                         \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                   \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                         \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)               \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)           \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

#define TALVANE_GL_MEMBER(type, name) type name = nullptr;
    TALVANE_GL_FUNCTIONS(TALVANE_GL_MEMBER)
#undef TALVANE_GL_MEMBER

    // True for a GLES 3.0 context.
    bool gles = false;

    // Fills every entry from the context current on this thread; empty text
    // when all were found, else the names that were missing.
    std::string load(bool gles_context);
    // What goes before every shader source: the language version of the
    // context, and for GLES the default precision it requires.
    const char* shader_prefix() const;
};
