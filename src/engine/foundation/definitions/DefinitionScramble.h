#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Definition files ending in ".dat" hold their XML scrambled: every byte is XORed with the low byte of the
// next draw of a Random generator seeded from the CRC-32 of the file name and a salt. This is obfuscation,
// not protection. scripts/content/scramble writes such files with the same derivation.
namespace vek {

// The salt is the value of this setting when the settings declare it, else the default.
constexpr const char* kScrambleSaltSetting = "Definitions.ScrambleSalt";
constexpr int32_t kDefaultScrambleSalt = 0x2F6B3A91;

// The seed of the keystream: z = crc ^ salt, w = crc * 16052147 + salt (32-bit wrapping).
struct ScrambleSeed
{
    uint32_t z;
    uint32_t w;
};
ScrambleSeed DeriveScrambleSeed(std::string_view fileName, uint32_t salt);

// Scrambles or unscrambles in place (the same operation). The file name is the part after the folder.
void ScrambleDefinitionBytes(uint8_t* bytes, size_t length, std::string_view fileName, uint32_t salt);

uint32_t GetDefinitionScrambleSalt();

} // namespace vek
