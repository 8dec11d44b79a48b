/*
 * Finds a zone's UTC offset by parsing its TZif file. The id is checked and joined to the database
 * directory, the file is read into memory, and a Reader walks through it strictly in file order:
 * header, transition times, type indexes, type records. The last transition at or before the given
 * instant selects the offset. Nothing is cached, so each call with a plain id goes to the file
 * system again.
 */
#include "framework/time/TimeZoneOffset.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Assets::Scripts {

namespace {

bool IsPlainZoneName(std::string_view id) {
    // The id becomes part of a path: a leading slash would replace the database directory when
    // joined, and ".." would climb out of it.
    if (id.empty() || id.front() == '/' || id.find("..") != std::string_view::npos) {
        return false;
    }
    for (char c : id) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '/' || c == '_' || c == '-' || c == '+';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Big-endian reads over the zone file, failing softly past its end.
class Reader {
public:
    // Keeps a reference, so the byte vector must outlive the reader.
    explicit Reader(const std::vector<unsigned char>& bytes) : _bytes(bytes) {}

    // Signed and Byte index without a check of their own, so Has must have confirmed the bytes
    // first.
    bool Has(size_t count) const { return _pos + count <= _bytes.size(); }
    void Skip(size_t count) { _pos += count; }
    size_t Position() const { return _pos; }

    int64_t Signed(size_t width) {
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i) {
            value = value << 8 | _bytes[_pos + i];
        }
        _pos += width;
        // Copies the sign bit of a narrow value into the upper bits: the four bytes FF FF F1 F0
        // become -3600. Width 8 is left out because it fills the value already and a shift by 64
        // is undefined.
        if (width < 8 && (value >> (width * 8 - 1)) != 0) {
            value |= ~uint64_t{0} << (width * 8); // sign-extend
        }
        return static_cast<int64_t>(value);
    }
    uint8_t Byte() { return _bytes[_pos++]; }

private:
    const std::vector<unsigned char>& _bytes;
    size_t _pos = 0;
};

struct Header {
    char version = 0;
    int64_t isUtCount = 0, isStdCount = 0, leapCount = 0, timeCount = 0, typeCount = 0, charCount = 0;
};

std::optional<Header> ReadHeader(Reader& in) {
    // 44 bytes are the whole header: 4 magic, 1 version, 15 skipped and six counts of 4.
    if (!in.Has(44)) {
        return std::nullopt;
    }
    // Elements of a braced list are evaluated left to right, which keeps the four reads in file
    // order.
    const char magic[4] = {static_cast<char>(in.Byte()), static_cast<char>(in.Byte()),
                           static_cast<char>(in.Byte()), static_cast<char>(in.Byte())};
    if (std::string_view(magic, 4) != "TZif") {
        return std::nullopt;
    }
    Header h;
    h.version = static_cast<char>(in.Byte());
    in.Skip(15);
    h.isUtCount = in.Signed(4);
    h.isStdCount = in.Signed(4);
    h.leapCount = in.Signed(4);
    h.timeCount = in.Signed(4);
    h.typeCount = in.Signed(4);
    h.charCount = in.Signed(4);
    // At least one type is required because the lookup starts from type 0. Negative counts would
    // turn into huge sizes in DataSize.
    if (h.typeCount <= 0 || h.timeCount < 0 || h.leapCount < 0 || h.charCount < 0 || h.isUtCount < 0 ||
        h.isStdCount < 0) {
        return std::nullopt;
    }
    return h;
}

size_t DataSize(const Header& h, size_t timeWidth) {
    // Each transition takes its time plus a one-byte type index, and each type takes 6 bytes. Two
    // transitions, one type and 4 characters with 4-byte times make 10 + 6 + 4 = 20.
    return static_cast<size_t>(h.timeCount) * (timeWidth + 1) + static_cast<size_t>(h.typeCount) * 6 +
           static_cast<size_t>(h.charCount) + static_cast<size_t>(h.leapCount) * (timeWidth + 4) +
           static_cast<size_t>(h.isStdCount) + static_cast<size_t>(h.isUtCount);
}

} // namespace

std::optional<int32_t> UtcOffsetOfZone(std::string_view zoneId, int64_t utcSeconds) {
    if (!IsPlainZoneName(zoneId)) {
        return std::nullopt;
    }
    const char* dir = std::getenv("TZDIR");
    const std::filesystem::path path =
        std::filesystem::path(dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo") /
        std::string(zoneId);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());

    Reader in(bytes);
    std::optional<Header> header = ReadHeader(in);
    size_t timeWidth = 4;
    if (header && header->version >= '2') {
        // Version 2 and later repeat the data with 64-bit times after the first block.
        if (!in.Has(DataSize(*header, 4))) {
            return std::nullopt;
        }
        in.Skip(DataSize(*header, 4));
        header = ReadHeader(in);
        timeWidth = 8;
    }
    // This one check covers the whole data block, so the reads below need none.
    if (!header || !in.Has(DataSize(*header, timeWidth))) {
        return std::nullopt;
    }

    std::vector<int64_t> transitions(static_cast<size_t>(header->timeCount));
    for (int64_t& t : transitions) {
        t = in.Signed(timeWidth);
    }
    std::vector<uint8_t> typeOfTransition(transitions.size());
    for (uint8_t& index : typeOfTransition) {
        index = in.Byte();
    }
    std::vector<int32_t> offsets(static_cast<size_t>(header->typeCount));
    for (int32_t& offset : offsets) {
        offset = static_cast<int32_t>(in.Signed(4));
        in.Skip(2); // daylight flag, abbreviation index
    }

    // Before the first transition the first type applies; after the last one, the last transition's
    // type (the shipped files list transitions well into the future).
    size_t type = 0;
    // Relies on ascending times. With transitions at 100 and 200, instant 99 keeps type 0 and
    // instant 200 already takes the second one's type.
    for (size_t i = 0; i < transitions.size() && transitions[i] <= utcSeconds; ++i) {
        type = typeOfTransition[i];
    }
    // The index comes from the file and may point past its type records.
    if (type >= offsets.size()) {
        return std::nullopt;
    }
    return offsets[type];
}

} // namespace Assets::Scripts
