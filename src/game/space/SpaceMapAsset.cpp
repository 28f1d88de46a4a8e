/*
 * Reads a territory's main file and its variants into one list of nodes and one of edges. Load
 * wraps the reading so that a runtime error leaves both lists empty and its message stored, while
 * CheckLoaded turns the load state into an exception for whoever fetched the asset. Sizes and
 * counts are checked before elements are added, with node and edge totals running across all the
 * files.
 */
#include "game/space/SpaceMapAsset.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/files/FileInputDocument.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/runtime/assets/AssetLoadError.h"

#include <boost/format.hpp>

#include <algorithm>
#include <iterator>

namespace vek {
namespace {

constexpr const char* kFolder = "SpaceMaps";

// The limit itself is still allowed: 64 variants pass and 65 throw.
void CheckLimit(const std::string& path, const char* what, uint64_t count, uint64_t limit)
{
    if (count > limit)
        throw AssetLoadError((boost::format("%1%: %2% exceeds limit %3%") % path % what % limit).str());
}

// Counts by walking the siblings, as pugixml's child ranges carry no size.
template <class Range> size_t CountOf(const Range& range)
{
    return size_t(std::distance(range.begin(), range.end()));
}

SpaceMapNode ReadNode(const pugi::xml_node& element)
{
    SpaceMapNode node;
    node.id = ReadChildInt(element, "Id", node.id);
    node.position = ReadChildVector2(element, "Position", node.position);
    const pugi::xml_node name = element.child("Name");
    // A node without a name element is named after its id, so id 12 becomes "12"; an element that
    // is present but empty gives an empty name.
    node.name = name ? name.text().get() : std::to_string(node.id);
    node.encounter = element.child("Encounter").text().get();
    // Text of a missing element is an empty string in pugixml, never null, so the assignment holds
    // either way.
    node.fileEncounter = node.encounter;
    node.requiredReputation = ReadChildInt(element, "RequiredReputation", node.requiredReputation);
    // Zero or a negative reputation leaves the gate open; 1 or more locks it.
    node.gateLocked = node.requiredReputation > 0;
    return node;
}

SpaceMapEdge ReadEdge(const pugi::xml_node& element)
{
    return {ReadAttributeInt(element, "First", 0), ReadAttributeInt(element, "Second", 0)};
}

} // namespace

std::string SpaceMapAsset::GetMainPath(std::string_view name)
{
    return std::string(kFolder) + "/" + std::string(name) + ".ge";
}

void SpaceMapAsset::Load(const char* name, AssetHandler&)
{
    SetLoadState(kLoading);
    try {
        Read(name);
    } catch (const std::runtime_error& error) {
        // The reader's own errors are check errors; the asset cache expects a load error.
        m_nodes.clear();
        m_edges.clear();
        m_error = error.what();
        throw AssetLoadError(m_error);
    }
    SetLoadState(kLoaded);
}

void SpaceMapAsset::CheckLoaded() const
{
    const int32_t state = GetLoadState();
    if (state == kFailed)
        throw AssetLoadError(m_error);
    if (state != kLoaded)
        throw AssetLoadError(GetMainPath(GetName().view()) + ": still loading on another thread");
}

void SpaceMapAsset::Read(const std::string& name)
{
    const std::string mainPath = GetMainPath(name);
    std::vector<std::string> variants;
    FileHandler::FindFiles(kFolder, (name + "_*.ge").c_str(), variants, true, FileHandler::kBundle);
    CheckLimit(mainPath, "variants", variants.size(), SpaceMapLimits::kMaxVariants);
    // The order has an effect beyond tidiness: when files share a node id, SpaceMap's lookup
    // settles on the node read last.
    std::sort(variants.begin(), variants.end());
    ReadFile(mainPath);
    for (const std::string& variant : variants)
        ReadFile(variant);
}

void SpaceMapAsset::ReadFile(const std::string& path)
{
    // Turns away an oversized file before it is read. When no stored size is available, the check
    // after loading is the one that applies.
    if (const std::optional<uint64_t> stored = FileHandler::GetStoredSize(path, FileHandler::kBundle))
        CheckLimit(path, "file size", *stored, SpaceMapLimits::kMaxFileBytes);
    Xml::FileInputDocument document;
    document.LoadFile(path, FileHandler::kBundle);
    // A compressed file's stored size bounds nothing of what it unpacks to.
    CheckLimit(path, "file size", document.GetBytes().size(), SpaceMapLimits::kMaxFileBytes);

    const pugi::xml_node root = document.GetRoot();
    const auto nodes = root.child("Nodes").children("Node");
    const auto edges = root.child("Edges").children("Edge");
    // Totals include the earlier files: 40000 nodes in the main file and 30000 in a variant make
    // 70000, over the cap of 65536, though each file alone would fit.
    const size_t nodeCount = m_nodes.size() + CountOf(nodes);
    const size_t edgeCount = m_edges.size() + CountOf(edges);
    CheckLimit(path, "nodes", nodeCount, SpaceMapLimits::kMaxNodes);
    CheckLimit(path, "edges", edgeCount, SpaceMapLimits::kMaxEdges);
    // Reserved only after both limits have passed, so a file over the cap costs no list memory.
    m_nodes.reserve(nodeCount);
    for (const pugi::xml_node node : nodes)
        m_nodes.push_back(ReadNode(node));
    m_edges.reserve(edgeCount);
    for (const pugi::xml_node edge : edges)
        m_edges.push_back(ReadEdge(edge));
}

} // namespace vek
