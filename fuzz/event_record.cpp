// Arbitrary bytes as saved level event steps: loading must either give a record that saves back to the
// same bytes or fail with the archive's error, never crash or read outside the bytes.
#include "engine/foundation/InputArchive.h"
#include "engine/foundation/OutputArchive.h"
#include "game/definitions/EventDefinition.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vek::ByteBuffer buffer(size);
    buffer.Append(data, size);
    vek::InputArchive in(std::move(buffer));
    size_t consumed = 0;
    try {
        while (consumed < size) {
            vek::EventDefinition event;
            event.Load(in);
            vek::OutputArchive out;
            event.Save(out);
            if (out.Size() > size - consumed || std::memcmp(out.Buffer().Data(), data + consumed, out.Size()) != 0)
                std::abort();
            consumed += out.Size();
        }
    } catch (const vek::InputArchive::CorruptData&) {
    }
    return 0;
}
