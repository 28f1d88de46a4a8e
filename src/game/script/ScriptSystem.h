#pragma once

namespace vek {

class InputArchive;
class OutputArchive;

// The level script graph of one ship. Generated ships hold none; for now its record is its version alone.
class ScriptSystem
{
public:
    void Save(OutputArchive& out) const;
    void Load(InputArchive& in);
};

} // namespace vek
