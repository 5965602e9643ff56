/*
 * Compiles a vertex and a fragment shader, links them into one program and remembers uniform
 * locations by name. build runs compile twice and swaps in the new program only after the link
 * succeeds, so a failed rebuild leaves the earlier program and its cached locations in use. All GL
 * calls go through _gl, so its context must be current, in the destructor too.
 */
#include "engine/render/gl_program.h"

#include <algorithm>
#include <vector>

GlProgram::~GlProgram() {
    if (_program) _gl->DeleteProgram(_program);
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : _gl(other._gl), _program(other._program), _uniforms(std::move(other._uniforms)) {
    // The moved-from object must hold 0, or both destructors would delete the same GL name.
    other._program = 0;
}

GLuint GlProgram::compile(GLenum kind, std::string_view source, std::string& log) {
    // Kept in a named string because text points into it. The null length array below makes GL
    // read up to the terminating zero.
    const std::string full = std::string(_gl->shader_prefix()) + std::string(source);
    GLuint shader = _gl->CreateShader(kind);
    const char* text = full.c_str();
    _gl->ShaderSource(shader, 1, &text, nullptr);
    _gl->CompileShader(shader);
    GLint ok = GL_FALSE;
    _gl->GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    _gl->GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so a reported length of 0 still leaves a valid empty C string to
    // append.
    std::vector<char> buffer(static_cast<size_t>(std::max(length, 1)));
    _gl->GetShaderInfoLog(shader, static_cast<GLsizei>(buffer.size()), nullptr, buffer.data());
    log = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + buffer.data();
    _gl->DeleteShader(shader);
    return 0;
}

std::string GlProgram::build(std::string_view vertex_source, std::string_view fragment_source) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, log);
    if (!vs) return log;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, log);
    if (!fs) {
        _gl->DeleteShader(vs);
        return log;
    }
    GLuint program = _gl->CreateProgram();
    _gl->AttachShader(program, vs);
    _gl->AttachShader(program, fs);
    // Attribute bindings take effect at the next link, so they must come before LinkProgram.
    _gl->BindAttribLocation(program, POSITION, "a_position");
    _gl->BindAttribLocation(program, LOCAL, "a_local");
    _gl->BindAttribLocation(program, UV, "a_uv");
    _gl->BindAttribLocation(program, COLOR, "a_color");
    _gl->LinkProgram(program);
    // GL only marks attached shaders for deletion; they go when the program does.
    _gl->DeleteShader(vs);
    _gl->DeleteShader(fs);
    GLint ok = GL_FALSE;
    _gl->GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        _gl->GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> buffer(static_cast<size_t>(std::max(length, 1)));
        _gl->GetProgramInfoLog(program, static_cast<GLsizei>(buffer.size()), nullptr, buffer.data());
        _gl->DeleteProgram(program);
        return std::string("link: ") + buffer.data();
    }
    if (_program) _gl->DeleteProgram(_program);
    _program = program;
    // Locations belong to the program they were queried from, so the old ones must go with it.
    _uniforms.clear();
    return {};
}

GLint GlProgram::uniform(const std::string& name) {
    if (auto found = _uniforms.find(name); found != _uniforms.end()) return found->second;
    GLint location = _program ? _gl->GetUniformLocation(_program, name.c_str()) : -1;
    // A -1 is cached as well, so asking again for a missing uniform costs no GL call. One cached
    // before the first build lasts until a successful build clears the map.
    _uniforms.emplace(name, location);
    return location;
}
