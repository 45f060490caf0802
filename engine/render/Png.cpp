#include "engine/render/Png.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <array>
#include <cstring>

#include "engine/device/Device.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate cannot shrink data by more than about 1032 to 1.
constexpr int64_t kMaxDeflateRatio = 1032;

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> t = [] {
        std::array<uint32_t, 256> v{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            v[n] = c;
        }
        return v;
    }();
    return t;
}

uint32_t crc32(const uint8_t* p, size_t n) {
    auto& t = crcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = t[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool refuse(std::string* error, const std::string& what, const std::string& why) {
    if (error) *error = what + ": " + why;
    return false;
}

int channelsOf(int colorType) {
    switch (colorType) {
        case 0:
            return 1;
        case 2:
            return 3;
        case 3:
            return 1;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 0;
    }
}

bool depthAllowed(int colorType, int depth) {
    switch (colorType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

// Growable memory target for SDL's writer.
struct Sink {
    std::string bytes;
    size_t pos = 0;
};
Sint64 sinkSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<Sink*>(rw->hidden.unknown.data1)->bytes.size());
}
Sint64 sinkSeek(SDL_RWops* rw, Sint64 off, int whence) {
    auto* s = static_cast<Sink*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(s->pos)
                                          : static_cast<Sint64>(s->bytes.size());
    Sint64 p = base + off;
    if (p < 0) return -1;
    s->pos = static_cast<size_t>(p);
    return p;
}
size_t sinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t sinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t num) {
    auto* s = static_cast<Sink*>(rw->hidden.unknown.data1);
    size_t n = size * num;
    if (s->pos + n > s->bytes.size()) s->bytes.resize(s->pos + n);
    std::memcpy(s->bytes.data() + s->pos, data, n);
    s->pos += n;
    return num;
}
int sinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}
}  // namespace

bool Png::CheckHeader(const uint8_t* d, size_t size, const std::string& what, PngInfo& out,
                      std::string* error) {
    if (size < 8 || std::memcmp(d, kSignature, 8) != 0)
        return refuse(error, what, "not a PNG file (bad signature)");
    if (size < 33) return refuse(error, what, "damaged PNG: the file ends inside its header");
    if (be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0)
        return refuse(error, what, "damaged PNG: the first chunk is not a 13-byte IHDR");
    if (crc32(d + 12, 17) != be32(d + 29))
        return refuse(error, what, "damaged PNG: the header checksum is wrong");
    uint32_t w = be32(d + 16), h = be32(d + 20);
    int depth = d[24], type = d[25];
    if (w == 0 || h == 0)
        return refuse(error, what, "PNG of " + std::to_string(w) + " x " + std::to_string(h) + " pixels");
    if (w > static_cast<uint32_t>(kMaxSide) || h > static_cast<uint32_t>(kMaxSide) ||
        static_cast<int64_t>(w) * h > kMaxPixels)
        return refuse(error, what,
                      "PNG of " + std::to_string(w) + " x " + std::to_string(h) +
                          " pixels is larger than allowed (" + std::to_string(kMaxSide) + " a side, " +
                          std::to_string(kMaxPixels) + " pixels)");
    if (!depthAllowed(type, depth))
        return refuse(
            error, what,
            "damaged PNG: colour type " + std::to_string(type) + " with " + std::to_string(depth) + " bits");
    if (d[26] != 0 || d[27] != 0 || d[28] > 1)
        return refuse(error, what, "damaged PNG: unknown compression, filter or interlace method");
    out = {static_cast<int>(w), static_cast<int>(h), depth, type};
    return true;
}

bool Png::Check(const uint8_t* d, size_t size, const std::string& what, PngInfo& out, std::string* error) {
    PngInfo info;
    if (!CheckHeader(d, size, what, info, error)) return false;
    size_t pos = 8;
    int64_t idatBytes = 0;
    bool sawEnd = false;
    while (pos < size && !sawEnd) {
        if (size - pos < 12)
            return refuse(error, what, "damaged PNG: truncated at byte " + std::to_string(pos));
        uint32_t len = be32(d + pos);
        if (len > 0x7FFFFFFFu || len > size - pos - 12)
            return refuse(error, what,
                          "damaged PNG: a chunk at byte " + std::to_string(pos) + " runs past the end");
        std::string type(reinterpret_cast<const char*>(d + pos + 4), 4);
        for (char c : type)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                return refuse(error, what,
                              "damaged PNG: a chunk at byte " + std::to_string(pos) + " has no valid name");
        if (crc32(d + pos + 4, len + 4) != be32(d + pos + 8 + len))
            return refuse(error, what,
                          "damaged PNG: the checksum of chunk " + type + " at byte " + std::to_string(pos) +
                              " is wrong");
        if (type == "IDAT") idatBytes += len;
        if (type == "IEND") sawEnd = true;
        pos += 12 + len;
    }
    if (!sawEnd) return refuse(error, what, "damaged PNG: the file ends before its IEND chunk");
    if (idatBytes == 0) return refuse(error, what, "damaged PNG: no image data");
    int64_t rowBytes =
        (static_cast<int64_t>(info.width) * channelsOf(info.colorType) * info.bitDepth + 7) / 8 + 1;
    int64_t raw = rowBytes * info.height;
    if (raw > idatBytes * kMaxDeflateRatio + 1024)
        return refuse(error, what,
                      "damaged PNG: " + std::to_string(idatBytes) + " bytes of image data cannot hold " +
                          std::to_string(info.width) + " x " + std::to_string(info.height) + " pixels");
    out = info;
    return true;
}

std::shared_ptr<Texture> Png::Decode(const std::string& bytes, const std::string& what, std::string* error) {
    PngInfo info;
    auto* d = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!Check(d, bytes.size(), what, info, error)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* raw = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!raw) {
        refuse(error, what, std::string("damaged PNG: ") + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!argb) {
        refuse(error, what, std::string("cannot convert the picture: ") + SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<Texture> tex;
    if (argb->w != info.width || argb->h != info.height) {
        refuse(error, what, "damaged PNG: decoded size differs from its header");
    } else {
        tex = std::make_shared<Texture>(argb->w, argb->h);
        uint32_t* dst = tex->editPixels();
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(dst + static_cast<size_t>(y) * argb->w,
                        static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch,
                        static_cast<size_t>(argb->w) * 4);
        tex->name = what;
    }
    SDL_FreeSurface(argb);
    return tex;
}

std::shared_ptr<Texture> Png::ReadFile(const std::filesystem::path& file, std::string* error) {
    auto bytes = Device::ReadFile(file);
    if (!bytes) {
        refuse(error, file.string(), Device::FileExists(file) ? "cannot be read" : "no such file");
        return nullptr;
    }
    return Decode(*bytes, file.string(), error);
}

std::string Png::Encode(const Texture& texture, bool withAlpha, std::string* error) {
    const uint32_t* px = texture.pixels();
    if (!px) {
        if (error) *error = texture.name + ": no pixels to encode";
        return {};
    }
    SDL_Surface* src =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px), texture.width(), texture.height(), 32,
                                           texture.width() * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* conv =
        src ? SDL_ConvertSurfaceFormat(src, withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0)
            : nullptr;
    if (src) SDL_FreeSurface(src);
    if (!conv) {
        if (error) *error = std::string("cannot prepare the picture: ") + SDL_GetError();
        return {};
    }
    Sink sink;
    SDL_RWops* rw = SDL_AllocRW();
    std::string out;
    if (rw) {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->size = sinkSize;
        rw->seek = sinkSeek;
        rw->read = sinkRead;
        rw->write = sinkWrite;
        rw->close = sinkClose;
        rw->hidden.unknown.data1 = &sink;
        if (IMG_SavePNG_RW(conv, rw, 1) == 0)
            out = std::move(sink.bytes);
        else if (error)
            *error = std::string("PNG encoding failed: ") + IMG_GetError();
    } else if (error) {
        *error = "out of memory";
    }
    SDL_FreeSurface(conv);
    return out;
}

bool Png::WriteFile(const Texture& texture, const std::filesystem::path& file, bool withAlpha,
                    std::string* error) {
    std::string bytes = Encode(texture, withAlpha, error);
    if (bytes.empty()) return false;
    return Device::WriteFileAtomic(file, bytes, error);
}

}  // namespace eng
