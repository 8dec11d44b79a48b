/*
 * Moves numbers and length-prefixed strings through one byte buffer with a single cursor that
 * reads and writes share. The buffer holds no type marks, so values must be read in the order and
 * with the types they were written, and reading back takes a new Serializer whose cursor starts at
 * 0. Numbers go through Write and Read, which check for room before copying; strings do their own,
 * stricter check. The distance fade for sounds is here too.
 */
#include "framework/components/Serializer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace Assets::VornGames::Common::Scripts {

namespace {
constexpr const char* kTooBig = "String is to big to be serialized";
constexpr const char* kNoRoomToWrite = "Buffer is too small to serialize that data.";
constexpr const char* kNoRoomToRead = "Buffer is too small to read the data.";
constexpr const char* kNoRoomToReadString = "Buffer is too small to read.";

// Values are copied byte for byte from memory, so a big-endian machine would produce reversed
// numbers.
static_assert(std::endian::native == std::endian::little, "the byte format is little-endian");
} // namespace

int Serializer::StringSize(std::string_view value) {
    // The length must fit the single prefix byte, so 255 bytes is the longest text; bytes count,
    // not characters.
    if (value.size() >= 256) {
        throw std::length_error(kTooBig);
    }
    return 1 + static_cast<int>(value.size());
}

void Serializer::Write(const void* bytes, int size) {
    // Checked before the copy, so a failed write changes neither buffer nor cursor. A number may
    // end exactly at the buffer's end: an int fits a 4-byte buffer at cursor 0.
    if (_serializerCursor + size > static_cast<int>(_serializerBuffer.size())) {
        throw std::out_of_range(kNoRoomToWrite);
    }
    std::memcpy(_serializerBuffer.data() + _serializerCursor, bytes, static_cast<std::size_t>(size));
    _serializerCursor += size;
}

void Serializer::Read(void* bytes, int size) {
    if (_serializerCursor + size > static_cast<int>(_serializerBuffer.size())) {
        throw std::out_of_range(kNoRoomToRead);
    }
    std::memcpy(bytes, _serializerBuffer.data() + _serializerCursor, static_cast<std::size_t>(size));
    _serializerCursor += size;
}

int Serializer::WriteByte(uint8_t value) {
    Write(&value, ByteSize);
    return ByteSize;
}
int Serializer::WriteShort(int16_t value) {
    Write(&value, ShortSize);
    return ShortSize;
}
int Serializer::WriteInt(int32_t value) {
    Write(&value, IntSize);
    return IntSize;
}
int Serializer::WriteFloat(float value) {
    Write(&value, FloatSize);
    return FloatSize;
}

int Serializer::WriteString(std::string_view value) {
    const int size = StringSize(value);
    // Unlike Write, this refuses a string that would end exactly at the buffer's end. In a 4-byte
    // buffer at cursor 0, "ab" takes 3 bytes and fits, while "abc" takes 4 and throws.
    if (_serializerCursor + size >= static_cast<int>(_serializerBuffer.size())) {
        throw std::out_of_range(kNoRoomToWrite);
    }
    _serializerBuffer[static_cast<std::size_t>(_serializerCursor)] = static_cast<uint8_t>(value.size());
    std::memcpy(_serializerBuffer.data() + _serializerCursor + 1, value.data(), value.size());
    _serializerCursor += size;
    return size;
}

uint8_t Serializer::ReadByte() {
    uint8_t value = 0;
    Read(&value, ByteSize);
    return value;
}
int16_t Serializer::ReadShort() {
    int16_t value = 0;
    Read(&value, ShortSize);
    return value;
}
int32_t Serializer::ReadInt() {
    int32_t value = 0;
    Read(&value, IntSize);
    return value;
}
float Serializer::ReadFloat() {
    float value = 0;
    Read(&value, FloatSize);
    return value;
}

std::string Serializer::ReadString() {
    const int length = static_cast<int>(_serializerBuffer.size());
    // Even an empty string needs two bytes here: its length byte and the one that must follow the
    // string.
    if (_serializerCursor + 2 > length) {
        throw std::out_of_range(kNoRoomToReadString);
    }
    const int count = _serializerBuffer[static_cast<std::size_t>(_serializerCursor)];
    ++_serializerCursor;
    // Mirrors WriteString's bound, so whatever it wrote passes here in a buffer of the same
    // length.
    if (_serializerCursor + count >= length) {
        throw std::out_of_range(kNoRoomToReadString);
    }
    std::string value(reinterpret_cast<const char*>(_serializerBuffer.data() + _serializerCursor),
                      static_cast<std::size_t>(count));
    _serializerCursor += count;
    return value;
}

float CalculateDistanceVolume(float initialVolume, float distance, float minDistance, float maxDistance) {
    // Equal distances leave no range to fade over: the source is silent at any distance.
    if (minDistance == maxDistance) {
        return 0.0f;
    }
    // Both differences are negative inside the range when minDistance is the smaller. With volume
    // 0.8, min 2 and max 10, distance 4 gives -6 / -8 = 0.75, so 0.6; distance 12 gives -0.25,
    // clamped to 0; distance 1 gives 1.125, clamped to 1.
    return initialVolume * std::clamp((distance - maxDistance) / (minDistance - maxDistance), 0.0f, 1.0f);
}

} // namespace Assets::VornGames::Common::Scripts
