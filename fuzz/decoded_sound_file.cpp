// Arbitrary bytes as a sound file for the decoders (libsndfile, then libmpg123 for ".mp3"): opening and
// decoding must never crash, and decoding costs memory only for what really decodes, whatever the header
// claims.
#include "OneFileBundle.h"

#include "engine/audio/SoundFile.h"
#include "platform/audio/DecodedSoundFile.h"

#include <cstdlib>
#include <vector>

// libsndfile leaks libvorbis's stream header when an Ogg Vorbis file fails to open: not ours to fix.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvorbis.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static OneFileBundle bundle("f.mp3");
    static const bool decoder =
        (vek::SoundFile::SetDecoderFactory([] { return std::make_shared<vek::DecodedSoundFile>(); }), true);
    (void)decoder;
    bundle.Write(data, size);
    const std::shared_ptr<vek::SoundFile> file = vek::SoundFile::Create("f.mp3");
    if (!file)
        return 0;
    if (file->GetFormat() == 0)
        std::abort();
    std::vector<uint8_t> out;
    if (file->ReadAll(out) > file->GetDataSize())
        std::abort();
    std::vector<uint8_t> piece;
    file->Rewind();
    file->Read(4096, true, piece);
    return 0;
}
