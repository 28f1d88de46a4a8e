#include "game/visual/Visualizer.h"

namespace vek {

std::unique_ptr<Visualizer> Visualizer::Create(AssetHandler*, World&)
{
    return std::unique_ptr<Visualizer>(new Visualizer());
}

} // namespace vek
