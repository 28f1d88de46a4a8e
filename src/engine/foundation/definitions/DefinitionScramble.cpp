/*
 * XORs bytes with draws of a generator seeded from the file name's checksum and a salt; both
 * directions need the same name and salt.
 */
#include "engine/foundation/definitions/DefinitionScramble.h"

#include "engine/foundation/files/Crc32.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/SettingsHandler.h"

namespace vek {

ScrambleSeed DeriveScrambleSeed(std::string_view fileName, uint32_t salt)
{
    const uint32_t crc = Crc32(reinterpret_cast<const uint8_t*>(fileName.data()), fileName.size());
    return {crc ^ salt, crc * 16052147u + salt};
}

void ScrambleDefinitionBytes(uint8_t* bytes, size_t length, std::string_view fileName, uint32_t salt)
{
    const ScrambleSeed seed = DeriveScrambleSeed(fileName, salt);
    Random keystream(seed.z, seed.w);
    // Each byte uses up one whole draw, so the bytes must start at the file's beginning.
    for (size_t i = 0; i < length; ++i)
        bytes[i] ^= static_cast<uint8_t>(keystream.NextUInt32());
}

uint32_t GetDefinitionScrambleSalt()
{
    // Without a settings instance the default salt applies.
    const SettingsHandler* settings = SettingsHandler::Instance();
    if (settings && settings->Has(kScrambleSaltSetting))
        return static_cast<uint32_t>(settings->GetInt(kScrambleSaltSetting));
    return static_cast<uint32_t>(kDefaultScrambleSalt);
}

} // namespace vek
