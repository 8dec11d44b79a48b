/*
 * Checks the binary Serializer and the distance-based volume function. A writer fills a buffer of
 * fixed size while its cursor advances, and a reader over the same bytes must ask for the values
 * in the same order.
 */
#include "framework/components/Serializer.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Assets::VornGames::Common::Scripts;

TEST(Serializer, ValuesRoundTripLittleEndianAndNonAsciiTextComesBackWhole) {
    Serializer writer(SerializationMode::Write, std::vector<uint8_t>(64));
    EXPECT_EQ(writer.WriteByte(7), 1);
    EXPECT_EQ(writer.WriteShort(-2), 2);
    EXPECT_EQ(writer.WriteInt(0x01020304), 4);
    EXPECT_EQ(writer.WriteFloat(1.5f), 4);
    EXPECT_EQ(writer.WriteString("Grüße"), Serializer::StringSize("Grüße"));
    // Five letters but seven UTF-8 bytes, as ü and ß take two each, plus one byte for the length.
    EXPECT_EQ(Serializer::StringSize("Grüße"), 1 + 7);
    // The byte and the short fill indexes 0 to 2, so the int starts at 3.
    EXPECT_EQ(writer.GetSerializerBuffer()[3], 0x04); // the int's lowest byte first

    Serializer reader(SerializationMode::Read, writer.GetSerializerBuffer());
    EXPECT_EQ(reader.ReadByte(), 7);
    EXPECT_EQ(reader.ReadShort(), -2);
    EXPECT_EQ(reader.ReadInt(), 0x01020304);
    EXPECT_EQ(reader.ReadFloat(), 1.5f);
    EXPECT_EQ(reader.ReadString(), "Grüße");
    EXPECT_EQ(reader.Cursor(), writer.Cursor());
}

TEST(Serializer, RefusesWhatDoesNotFit) {
    Serializer fourBytes(SerializationMode::Write, std::vector<uint8_t>(4));
    EXPECT_EQ(fourBytes.WriteInt(1), 4);
    // The int filled the buffer to its last byte. The refused write must leave the cursor where it
    // was.
    EXPECT_THROW(fourBytes.WriteByte(1), std::out_of_range);
    EXPECT_EQ(fourBytes.Cursor(), 4);

    Serializer small(SerializationMode::Write, std::vector<uint8_t>(4));
    // Length byte and text need 4 bytes and would fill the buffer exactly, yet a string needs a
    // fifth byte to remain.
    EXPECT_THROW(small.WriteString("abc"), std::out_of_range) << "a string leaves one byte after it";
    Serializer enough(SerializationMode::Write, std::vector<uint8_t>(5));
    EXPECT_EQ(enough.WriteString("abc"), 4);
    // The length is stored in one byte, so 255 is the longest size it can hold.
    EXPECT_THROW(Serializer::StringSize(std::string(256, 'a')), std::length_error);

    // A string read that runs past the end leaves the cursor after its length byte.
    Serializer reader(SerializationMode::Read, {9, 'a', 'b'});
    EXPECT_THROW(reader.ReadString(), std::out_of_range);
    EXPECT_EQ(reader.Cursor(), 1);
    // Two bytes remain after the cursor and an int needs four.
    EXPECT_THROW(reader.ReadInt(), std::out_of_range);
    EXPECT_EQ(reader.Cursor(), 1);
}

TEST(DistanceVolume, FadesBetweenTheDistancesAndEqualDistancesAreSilent) {
    struct Case {
        float distance, minDistance, maxDistance, volume;
    } cases[] = {
        {1, 2, 10, 0.8f}, {6, 2, 10, 0.4f}, {10, 2, 10, 0},   {12, 2, 10, 0},
        {3, 5, 5, 0},     {5, 5, 5, 0},     {5.01f, 5, 5, 0},
    };
    // Between the distances the volume falls in a straight line: at 6 in [2, 10] it is 0.8 * (10 -
    // 6) / (10 - 2) = 0.4. With equal distances that divisor would be 0, and the result is 0 on
    // either side of the limit.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CalculateDistanceVolume(0.8f, c.distance, c.minDistance, c.maxDistance), c.volume)
            << c.distance << " in [" << c.minDistance << ", " << c.maxDistance << "]";
    }
}
