/*
 * Turns a pair of bundle files into a linked GL program. Load reads and checks both sources before
 * any GL call, then the constructor compiles each stage, binds the attribute locations, links and
 * looks up the uniforms. A failed compile or link deletes the GL objects made so far and throws
 * with the driver's log.
 */
#include "engine/graphics/device/OGLShader.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/files/FileHandler.h"

#include <GLES2/gl2.h>

#include <string_view>

namespace vek {
namespace {

constexpr std::string_view kVersionLine = "#version 100";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Prefix(const std::string& name)
{
    return "Shader '" + name + "': ";
}

// Works for shaders and programs alike: the caller passes the matching pair of GL query functions.
template <typename GetLength, typename GetLog>
std::string ReadLog(uint32_t object, GetLength getLength, GetLog getLog)
{
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return {};
    std::string log(static_cast<size_t>(length), '\0');
    getLog(object, length, nullptr, log.data());
    // The length GL reports counts the terminator, so the text is cut at its first null: a
    // reported 6 for "error" leaves 5 characters.
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    if (log.size() > OGLShader::kMaxLogSize)
        log.resize(OGLShader::kMaxLogSize);
    return log;
}

GLuint Compile(const std::string& name, const std::string& file, GLenum type, const std::string& source)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    const auto length = static_cast<GLint>(source.size());
    // With an explicit length GL takes exactly that many bytes and does not look for a terminator.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = ReadLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        throw CheckReleaseError(Prefix(name) + file + ": compile failed: " + log);
    }
    return shader;
}

std::string ReadSource(const std::string& name, const std::string& file)
{
    std::string source;
    // A read that returns 0 is reported as missing too, even when the file exists.
    if (!FileHandler::FileExists(file, FileHandler::kBundle) ||
        FileHandler::ReadFileToString(file, source, FileHandler::kBundle) == 0)
        throw CheckReleaseError(Prefix(name) + file + " missing");
    if (source.size() > OGLShader::kMaxFileSize)
        throw CheckReleaseError(Prefix(name) + file + " size exceeds limit " +
                                std::to_string(OGLShader::kMaxFileSize));
    // The mark must go before the version check, which compares from the very first byte.
    if (source.starts_with(kByteOrderMark))
        source.erase(0, kByteOrderMark.size());
    const std::string_view first = std::string_view(source).substr(0, source.find_first_of("\r\n"));
    // Trailing blanks are ignored. On an empty or blank line find_last_not_of gives npos, and npos
    // + 1 wraps to 0, so the empty result fails the comparison.
    if (first.substr(0, first.find_last_not_of(" \t") + 1) != kVersionLine)
        throw CheckReleaseError(Prefix(name) + file + " does not start with #version 100");
    return source;
}

} // namespace

OGLShader::OGLShader(const std::string& name, const std::string& vertexSource,
                     const std::string& fragmentSource, const std::vector<Attribute>& attributes,
                     const std::vector<std::string>& uniforms)
    : m_name(name)
{
    const GLuint vertex = Compile(name, "Shaders/" + name + ".vsh", GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(name, "Shaders/" + name + ".fsh", GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the vertex shader has to be
        // released here.
        glDeleteShader(vertex);
        throw;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    // Bound locations take effect at the next link, so this must come before glLinkProgram.
    for (const Attribute& attribute : attributes)
        glBindAttribLocation(m_program, attribute.location, attribute.name);
    glLinkProgram(m_program);
    // Both are still attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = ReadLog(m_program, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(m_program);
        throw CheckReleaseError(Prefix(name) + "link failed: " + log);
    }
    for (const std::string& uniform : uniforms)
        m_uniforms.push_back(glGetUniformLocation(m_program, uniform.c_str()));
}

OGLShader::~OGLShader()
{
    glDeleteProgram(m_program);
}

std::unique_ptr<OGLShader> OGLShader::Load(const std::string& name, const std::vector<Attribute>& attributes,
                                           const std::vector<std::string>& uniforms)
{
    const std::string vertex = ReadSource(name, "Shaders/" + name + ".vsh");
    const std::string fragment = ReadSource(name, "Shaders/" + name + ".fsh");
    return std::make_unique<OGLShader>(name, vertex, fragment, attributes, uniforms);
}

} // namespace vek
