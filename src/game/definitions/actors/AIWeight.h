#pragma once

#include <pugixml.hpp>

#include <string>

namespace vek {

// One weight of an AI profile: a constant and a linear term, kept by name as well.
struct AIWeight
{
    std::string Name;
    float Constant = 0.0f;
    float Linear = 0.0f;

    // Reads the attributes "Name", "Constant" and "Linear"; each absent one keeps its value.
    void Parse(const pugi::xml_node& element);
};

} // namespace vek
