/*
 * Turns a block of RGBA bytes into a complete PNG in memory and, on request, puts it in a file.
 * The encoder packs the rows with zlib, then appends header, pixel data and end chunk, in that
 * order, to one growing byte vector. A bad size or a zlib failure is thrown, while a file that
 * cannot be written is told by the return value.
 */
#include "client/PngWriter.h"

#include <zlib.h>

#include <fstream>
#include <iostream>
#include <stdexcept>

namespace mh {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // Highest byte first, as PNG wants its integers: 0x00000102 becomes 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    // The length counts the data alone, while the checksum covers type and data but not the
    // length, so `start` is taken after this write.
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    const auto stride = static_cast<std::size_t>(width) * 4;
    // A 2 by 3 picture must bring exactly 8 * 3 = 24 bytes; the row copies below rely on it.
    if (width <= 0 || height <= 0 || rgba.size() != stride * static_cast<std::size_t>(height))
        throw std::invalid_argument("PNG size does not match its pixels");
    // Each row starts with its filter byte; 0 leaves the row as it is.
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        auto row = rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y));
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(stride));
    }
    // Room for the worst case; compress2 reads this as the capacity and overwrites it with the
    // bytes used, so the vector is cut down afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        throw std::runtime_error("PNG compression failed");
    packed.resize(packedSize);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    // Encoding comes before the file is opened, so a size that throws leaves an existing file
    // untouched.
    auto bytes = encodePng(width, height, rgba);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open makes the write do nothing and leaves the stream failed, so this test covers
    // both.
    if (!out) {
        std::cerr << "murkhollow: cannot write the screenshot " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace mh
