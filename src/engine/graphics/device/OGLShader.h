#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {

// One linked GLSL ES 1.00 program with its attribute locations bound before linking and its uniforms
// looked up (a uniform the driver dropped has location -1, which GL ignores). Main thread, GL context
// current.
class OGLShader
{
public:
    struct Attribute
    {
        uint32_t location;
        const char* name;
    };

    // Limits of the program files.
    static constexpr size_t kMaxFileSize = 64 * 1024;
    static constexpr size_t kMaxLogSize = 4 * 1024;

    // Throws CheckReleaseError "Shader '<name>': <file>: compile failed: <log>" or
    // "Shader '<name>': link failed: <log>".
    OGLShader(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
              const std::vector<Attribute>& attributes, const std::vector<std::string>& uniforms);
    OGLShader(const OGLShader&) = delete;
    OGLShader& operator=(const OGLShader&) = delete;
    ~OGLShader();

    // Reads "Shaders/<name>.vsh" and ".fsh" from the bundle. Throws CheckReleaseError for a missing file
    // ("Shader 'quad': Shaders/quad.vsh missing"), one over the size limit, one that does not start with
    // "#version 100", or a failed compile or link.
    static std::unique_ptr<OGLShader> Load(const std::string& name, const std::vector<Attribute>& attributes,
                                           const std::vector<std::string>& uniforms);

    const std::string& GetName() const { return m_name; }
    uint32_t GetProgram() const { return m_program; }
    // In the order the uniforms were given.
    int32_t GetUniform(size_t index) const { return m_uniforms[index]; }

private:
    std::string m_name;
    uint32_t m_program = 0;
    std::vector<int32_t> m_uniforms;
};

} // namespace vek
