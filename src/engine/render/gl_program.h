#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/gl_api.h"

// A linked GL shader program. The vertex layout's attribute names are bound
// to fixed locations before linking, so every program shares one vertex
// array setup.
class GlProgram {
public:
    static constexpr GLuint POSITION = 0;
    static constexpr GLuint LOCAL = 1;
    static constexpr GLuint UV = 2;
    static constexpr GLuint COLOR = 3;

    explicit GlProgram(const GlApi& gl) : _gl(&gl) {}
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&&) = delete;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Sources without the version line; the context's prefix goes first.
    // Empty text when linked, else the compiler's or linker's log.
    std::string build(std::string_view vertex_source, std::string_view fragment_source);

    bool valid() const { return _program != 0; }
    GLuint id() const { return _program; }
    void use() const { _gl->UseProgram(_program); }
    // -1 when the program has no such active uniform.
    GLint uniform(const std::string& name);

private:
    GLuint compile(GLenum kind, std::string_view source, std::string& log);

    const GlApi* _gl;
    GLuint _program = 0;
    std::unordered_map<std::string, GLint> _uniforms;
};
