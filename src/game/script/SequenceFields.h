#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "engine/foundation/text/const_string_ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// One pass over a sequence kind's own fields in record order: writing them to a save or reading them back,
// so that each kind lists its fields once.
class SequenceFields
{
public:
    virtual ~SequenceFields() = default;

    virtual void Field(bool& value) = 0;
    virtual void Field(int32_t& value) = 0;
    virtual void Field(uint32_t& value) = 0;
    virtual void Field(float& value) = 0;
    virtual void Field(std::string& value) = 0;
    virtual void Field(const_string_ref& value) = 0;
    virtual void Field(fpVector2& value) = 0;
    virtual void Field(iVector2& value) = 0;
    virtual void Field(fpRect& value) = 0;
    // Entity ids.
    virtual void Field(std::vector<uint32_t>& value) = 0;

    template <class... T> void Fields(T&... values) { (Field(values), ...); }
};

} // namespace vek
