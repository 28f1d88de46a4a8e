#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek {

// The PCM data of one sound file with what the audio device needs to play it (format, rate, size). Opened
// by bundle path, so files inside archive packs play too. One thread at a time.
class SoundFile
{
public:
    // The device's format codes.
    static constexpr uint32_t kFormatMono8 = 0x1100;
    static constexpr uint32_t kFormatMono16 = 0x1101;
    static constexpr uint32_t kFormatStereo8 = 0x1102;
    static constexpr uint32_t kFormatStereo16 = 0x1103;

    // Makes the reader of every file that is not ".wav": the platform's decoder.
    using DecoderFactory = std::function<std::shared_ptr<SoundFile>()>;

    SoundFile() = default;
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    virtual ~SoundFile() = default;

    // Installs the decoder; empty uninstalls it, so that only ".wav" files open. Main thread, before the
    // worker reads any file.
    static void SetDecoderFactory(DecoderFactory factory);

    // The first of "wav", "caf", "mp3" for which path + "." + extension is in the bundle; empty when none.
    static std::string FindExtension(const std::string& path);
    // An open reader for the bundle file, or null (logged) when it cannot be opened. A path without an
    // extension takes the first one the bundle has. Exactly "wav" is read by WavFile, any other extension
    // by the decoder.
    static std::shared_ptr<SoundFile> Create(const std::string& path);

    // False, with the reason in GetError, when the file is missing or not a sound this reader plays.
    virtual bool Open(const std::string& path) = 0;
    virtual void Close() = 0;
    bool IsOpen() const { return m_open; }
    const std::string& GetError() const { return m_error; }

    // Writes up to byteCount bytes of PCM data to the start of out, growing it when it is smaller, and
    // returns how many were written. Without loop the read stops at the end of the data; with loop it goes
    // on from the start. Fewer bytes than asked for mean the file ended early or could not be decoded.
    uint32_t Read(uint32_t byteCount, bool loop, std::vector<uint8_t>& out);
    // The whole data from the start into out, cut to whole frames; returns its size. Grows out only as
    // data really arrives, so a header that claims far more than the file holds costs no memory.
    uint32_t ReadAll(std::vector<uint8_t>& out);
    // Back to the start of the data.
    void Rewind();

    const std::string& GetPath() const { return m_path; }
    // Bytes of PCM data in all.
    uint32_t GetDataSize() const { return m_dataSize; }
    // Bytes of PCM data not read yet.
    uint32_t GetRemaining() const { return m_remaining; }
    // Frames per second.
    uint32_t GetSampleRate() const { return m_sampleRate; }
    // Bytes per frame.
    uint32_t GetBlockAlign() const { return m_blockAlign; }
    uint32_t GetChannels() const { return m_channels; }
    uint32_t GetBytesPerSample() const { return m_bytesPerSample; }
    // One of the format codes above; 0 while closed.
    uint32_t GetFormat() const { return m_format; }

    // The format code of a PCM layout, 0 for any other than 1 or 2 channels of 1 or 2 bytes.
    static uint32_t FormatFor(uint32_t channels, uint32_t bytesPerSample);

protected:
    // Copies at most count bytes of data from the current place (count never exceeds the remaining data)
    // and returns how many; 0 at the end of what the file really holds.
    virtual uint32_t ReadData(uint8_t* out, uint32_t count) = 0;
    virtual void SeekToStart() = 0;

    // Sets every value from the layout; the data starts unread.
    void SetLayout(uint32_t channels, uint32_t bytesPerSample, uint32_t sampleRate, uint32_t blockAlign,
                   uint32_t dataSize);
    // Back to the closed state, with no error.
    void ResetLayout();
    // Always false, for `return Fail(...)`.
    bool Fail(const std::string& reason);

    std::string m_path;
    bool m_open = false;

private:
    std::string m_error;
    uint32_t m_dataSize = 0;
    uint32_t m_remaining = 0;
    uint32_t m_sampleRate = 0;
    uint32_t m_blockAlign = 0;
    uint32_t m_channels = 0;
    uint32_t m_bytesPerSample = 0;
    uint32_t m_format = 0;
};

} // namespace vek
