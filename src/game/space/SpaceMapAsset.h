#pragma once

#include "engine/runtime/assets/Asset.h"
#include "game/space/SpaceMapNode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

// The caps of one territory's files; a breach is an AssetLoadError "<file>: <what> exceeds limit <N>".
struct SpaceMapLimits
{
    static constexpr uint64_t kMaxFileBytes = 4u << 20;
    static constexpr size_t kMaxVariants = 64;
    // Over the main file and its variants together.
    static constexpr size_t kMaxNodes = 65536;
    static constexpr size_t kMaxEdges = 262144;
};

// The game's space-map asset ("SpaceMap"): the nodes and edges of a territory's ".ge" files, the main file
// "SpaceMaps/<name>.ge" first, then its variants "SpaceMaps/<name>_*.ge" (that folder only) in byte order of
// their names. It keeps what it read rather than the parsed files, so its memory is bounded by the caps.
class SpaceMapAsset : public Asset
{
public:
    // "SpaceMaps/<name>.ge".
    static std::string GetMainPath(std::string_view name);

    // Throws AssetLoadError with the reader's message: "Could not read file <path>" for a missing or empty
    // main file, "Could not parse '<path>': ..." for malformed XML, or a limit's.
    void Load(const char* name, AssetHandler& handler) override;
    // Throws the failed load's error again, or an AssetLoadError while another thread is still loading it.
    void CheckLoaded() const;

    // In file order, each with the defaults of a freshly read node; whether a node boards is left to the
    // map, which reads the encounters.
    const std::vector<SpaceMapNode>& GetNodes() const { return m_nodes; }
    const std::vector<SpaceMapEdge>& GetEdges() const { return m_edges; }

private:
    void Read(const std::string& name);
    void ReadFile(const std::string& path);

    std::vector<SpaceMapNode> m_nodes;
    std::vector<SpaceMapEdge> m_edges;
    std::string m_error;
};

} // namespace vek
