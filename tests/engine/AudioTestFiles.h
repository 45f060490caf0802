#pragma once
// Small sound files for the audio tests, written into a temporary assets folder.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace audiotest {

inline void put(std::string& b, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(i < 8 ? static_cast<char>((v >> (8 * i)) & 0xFF) : '\0');
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

/// A silent 16-bit mono PCM WAV of the given length.
inline void WriteWav(const std::filesystem::path& p, double seconds, int rate = 8000) {
    uint32_t data = static_cast<uint32_t>(seconds * rate) * 2;
    std::string b = "RIFF";
    put(b, 36 + data, 4);
    b += "WAVEfmt ";
    put(b, 16, 4), put(b, 1, 2), put(b, 1, 2), put(b, rate, 4), put(b, rate * 2, 4), put(b, 2, 2),
        put(b, 16, 2);
    b += "data";
    put(b, data, 4);
    b.append(data, '\0');
    writeFile(p, b);
}

/// The two pages of an Ogg Vorbis stream that the length is read from (no real audio).
inline void WriteOgg(const std::filesystem::path& p, double seconds, int rate = 44100) {
    auto page = [](std::string& b, int type, uint64_t granule, int seq, const std::string& packet) {
        b += "OggS";
        put(b, 0, 1), put(b, type, 1), put(b, granule, 8), put(b, 0x1234, 4), put(b, seq, 4), put(b, 0, 4);
        put(b, 1, 1), put(b, packet.size(), 1);
        b += packet;
    };
    std::string id = "\x01vorbis";
    put(id, 0, 4), put(id, 2, 1), put(id, rate, 4), put(id, 0, 12), put(id, 0xB8, 1), put(id, 1, 1);
    std::string b;
    page(b, 2, 0, 0, id);
    page(b, 4, static_cast<uint64_t>(seconds * rate), 1, std::string(1, '\0'));
    writeFile(p, b);
}

/// A temporary assets folder (resources/ inside), removed at the end of the test.
class TempAssets {
public:
    TempAssets() {
        static int n = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("audio-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        std::filesystem::create_directories(dir_ / "resources");
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path resource(const std::string& rel) const { return dir_ / "resources" / rel; }

private:
    std::filesystem::path dir_;
};

}  // namespace audiotest
