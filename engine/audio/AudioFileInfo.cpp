/*
 * Works out the length, sample rate and channel count of a sound file from a few small reads,
 * without decoding audio. ReadAudioFileInfo picks a parser by the leading magic bytes. The WAV
 * parser walks the chunk list from the front, while the Ogg parser reads the first page for the
 * format and searches the end of the file for the final sample position. Damage that prevents an
 * answer ends in fail, which throws a DataError starting with the file name.
 */
#include "engine/audio/AudioFileInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/DataError.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t le64(const unsigned char* p) { return le32(p) | (static_cast<uint64_t>(le32(p + 4)) << 32); }

[[noreturn]] void fail(const fs::path& file, const std::string& what) {
    throw DataError(file.string() + ": " + what);
}

// Returns fewer than n bytes when the file ends early, so callers check the size before indexing.
// The clear is needed because an earlier short read leaves the stream in a failed state, in which
// the next read would get nothing.
std::vector<unsigned char> readRange(std::ifstream& in, uint64_t offset, size_t n) {
    std::vector<unsigned char> buf(n);
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(n));
    buf.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    return buf;
}

AudioFileInfo readWav(std::ifstream& in, uint64_t size, const fs::path& file) {
    bool haveFmt = false;
    uint16_t format = 0;
    uint32_t rate = 0, byteRate = 0, factSamples = 0;
    uint16_t channels = 0;
    // The first chunk header follows the 12 bytes of RIFF tag, size and WAVE tag.
    uint64_t pos = 12;
    while (pos + 8 <= size) {
        auto head = readRange(in, pos, 8);
        if (head.size() < 8) break;
        uint32_t len = le32(&head[4]);
        uint64_t body = pos + 8;
        if (!std::memcmp(head.data(), "fmt ", 4)) {
            // The cap keeps a damaged chunk length from causing a huge allocation; the fields used
            // below lie in the first 12 bytes.
            auto f = readRange(in, body, std::min<uint32_t>(len, 40));
            if (f.size() < 16) fail(file, "WAV format chunk is too short");
            format = le16(&f[0]);
            channels = le16(&f[2]);
            rate = le32(&f[4]);
            byteRate = le32(&f[8]);
            haveFmt = true;
        } else if (!std::memcmp(head.data(), "fact", 4) && len >= 4) {
            auto f = readRange(in, body, 4);
            if (f.size() == 4) factSamples = le32(f.data());
        } else if (!std::memcmp(head.data(), "data", 4)) {
            if (!haveFmt) fail(file, "WAV data comes before its format chunk");
            if (rate == 0 || channels == 0 || byteRate == 0) fail(file, "WAV format has no rate or channels");
            // A streamed file may carry a placeholder length: count what is really there.
            uint64_t bytes = std::min<uint64_t>(len, size - body);
            AudioFileInfo info;
            info.frequency = static_cast<int>(rate);
            info.channels = channels;
            bool pcm = format == 1 || format == 3 || format == 0xFFFE;
            // Without a usable sample count the length comes from the byte rate: 88200 bytes at
            // 44100 bytes per second give 2 seconds.
            info.length = !pcm && factSamples ? static_cast<double>(factSamples) / rate
                                              : static_cast<double>(bytes) / byteRate;
            return info;
        }
        // Chunks start at even offsets, so an odd length is followed by one pad byte: a length of
        // 5 advances by 6.
        pos = body + len + (len & 1);
    }
    fail(file, "WAV file has no data chunk");
}

AudioFileInfo readOgg(std::ifstream& in, uint64_t size, const fs::path& file) {
    auto first = readRange(in, 0, 512);
    if (first.size() < 28) fail(file, "Ogg file is too short");
    size_t segments = first[26];
    // The page header is 27 bytes plus one byte per segment, and the first packet follows. With
    // 255 segments the fields read below end at byte 298, well inside the 512 requested.
    size_t packet = 27 + segments;
    if (first.size() < packet + 16) fail(file, "Ogg first page is too short");
    if (first[packet] != 1 || std::memcmp(&first[packet + 1], "vorbis", 6) != 0)
        fail(file, "not an Ogg Vorbis stream");
    AudioFileInfo info;
    info.channels = first[packet + 11];
    uint32_t rate = le32(&first[packet + 12]);
    if (rate == 0 || info.channels == 0) fail(file, "Vorbis header has no rate or channels");
    info.frequency = static_cast<int>(rate);
    uint32_t serial = le32(&first[14]);

    // The last page of the stream holds the position of its last sample.
    const size_t tail = 65536;
    // An Ogg page is at most 65307 bytes long, so a tail of 65536 bytes has room for a whole final
    // page.
    uint64_t from = size > tail ? size - tail : 0;
    auto end = readRange(in, from, static_cast<size_t>(size - from));
    // Searches backwards so that the first match is the last page. Starting 27 bytes before the
    // end keeps the whole header in the buffer; a shorter buffer gets one pass that matches
    // nothing. The break at 0 comes before the unsigned index could wrap.
    for (size_t i = end.size() >= 27 ? end.size() - 27 : 0;; --i) {
        if (end.size() >= 27 && !std::memcmp(&end[i], "OggS", 4) && end[i + 4] == 0 &&
            le32(&end[i + 14]) == serial) {
            uint64_t granule = le64(&end[i + 6]);
            // A position of all ones marks a page on which no packet ends, so it gives no length.
            // Otherwise position over rate is the length: 441000 / 44100 is 10 seconds.
            if (granule == ~0ull || granule > (1ull << 48))
                fail(file, "Ogg last page has no sample position");
            info.length = static_cast<double>(granule) / rate;
            return info;
        }
        if (i == 0) break;
    }
    fail(file, "Ogg stream has no last page");
}

}  // namespace

AudioFileInfo ReadAudioFileInfo(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, "cannot be opened");
    std::error_code ec;
    uint64_t size = fs::file_size(file, ec);
    if (ec) fail(file, "cannot be read");
    auto magic = readRange(in, 0, 12);
    if (magic.size() >= 12 && !std::memcmp(magic.data(), "RIFF", 4) && !std::memcmp(&magic[8], "WAVE", 4))
        return readWav(in, size, file);
    if (magic.size() >= 4 && !std::memcmp(magic.data(), "OggS", 4)) return readOgg(in, size, file);
    fail(file, "is neither a WAV nor an Ogg file");
}

}  // namespace eng
