#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Assets::VornGames::Common::Scripts {

enum class SerializationMode { Read = 0, Write = 1 };

// A bounded little-endian reader and writer over a buffer of fixed length, with no header: bytes,
// 16- and 32-bit integers, single-precision floats, and strings as one length byte followed by their
// UTF-8 bytes (fewer than 256). A string always leaves at least one byte of the buffer after it.
// Every violation throws std::out_of_range (std::length_error for a string too long); the cursor stays,
// except after a failed string read, which leaves it just past the length byte.
class Serializer {
public:
    static constexpr int ByteSize = 1;
    static constexpr int ShortSize = 2;
    static constexpr int UIntSize = 4;
    static constexpr int IntSize = 4;
    static constexpr int FloatSize = 4;

    Serializer(SerializationMode mode, std::vector<uint8_t> buffer)
        : _serializationMode(mode), _serializerBuffer(std::move(buffer)) {}

    const std::vector<uint8_t>& GetSerializerBuffer() const { return _serializerBuffer; }
    int Cursor() const { return _serializerCursor; }

    int WriteByte(uint8_t value);
    int WriteShort(int16_t value);
    int WriteInt(int32_t value);
    int WriteFloat(float value);
    // Writes the text's UTF-8 bytes, so that what ReadString decodes is the text written.
    int WriteString(std::string_view value);

    uint8_t ReadByte();
    int16_t ReadShort();
    int32_t ReadInt();
    float ReadFloat();
    std::string ReadString();

    // 1 + the text's UTF-8 byte count: what WriteString writes.
    static int StringSize(std::string_view value);

private:
    void Write(const void* bytes, int size);
    void Read(void* bytes, int size);

    SerializationMode _serializationMode;
    int _serializerCursor = 0;
    std::vector<uint8_t> _serializerBuffer;
};

// The volume of a sound faded by distance: full at `minDistance` or nearer, silent at `maxDistance` or
// farther, linear between. Equal distances leave nothing to fade over: silent at any distance.
float CalculateDistanceVolume(float initialVolume, float distance, float minDistance, float maxDistance);

} // namespace Assets::VornGames::Common::Scripts
