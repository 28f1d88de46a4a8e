// Arbitrary bytes as a ".wav" file: opening must never crash, and an open file must deliver every byte its
// data chunk claims, also when a looped read wraps around.
#include "OneFileBundle.h"

#include "engine/audio/SoundFile.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static OneFileBundle bundle("f.wav");
    bundle.Write(data, size);
    const std::shared_ptr<vek::SoundFile> file = vek::SoundFile::Create("f.wav");
    if (!file)
        return 0;
    const uint32_t dataSize = file->GetDataSize();
    if (file->GetFormat() == 0 || dataSize > size)
        std::abort();
    std::vector<uint8_t> out;
    if (file->Read(dataSize, false, out) != dataSize)
        std::abort();
    file->Rewind();
    const uint32_t looped = dataSize + dataSize / 2;
    if (dataSize > 0 && file->Read(looped, true, out) != looped)
        std::abort();
    return 0;
}
