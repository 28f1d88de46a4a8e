#pragma once

#include "engine/graphics/textures/Texture.h"

#include <string>
#include <unordered_map>

namespace vek {

// The textures of one folder by key (file name, or full path, without extension).
class TextureSet
{
public:
    void Add(const std::string& key, const Texture& texture) { m_textures[key] = texture; }
    bool Contains(const std::string& key) const { return m_textures.contains(key); }
    bool Find(const std::string& key, Texture& texture) const
    {
        const auto it = m_textures.find(key);
        if (it == m_textures.end())
            return false;
        texture = it->second;
        return true;
    }
    const std::unordered_map<std::string, Texture>& GetTextures() const { return m_textures; }

private:
    std::unordered_map<std::string, Texture> m_textures;
};

} // namespace vek
