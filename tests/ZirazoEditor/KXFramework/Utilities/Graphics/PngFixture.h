#pragma once
// Builds small PNG files byte by byte, so the decoder meets each colour type, bit depth,
// transparency chunk and interlacing without fixture files.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KX::Testing {

class PngFixture {
public:
    PngFixture(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType, bool interlaced = false)
    {
        std::vector<uint8_t> header;
        Put32(header, width);
        Put32(header, height);
        header.insert(header.end(), {bitDepth, colorType, 0, 0, static_cast<uint8_t>(interlaced ? 1 : 0)});
        AddChunk("IHDR", header);
    }

    void AddChunk(const std::string& type, const std::vector<uint8_t>& data)
    {
        std::vector<uint8_t> chunk(type.begin(), type.end());
        chunk.insert(chunk.end(), data.begin(), data.end());
        Put32(m_chunks, static_cast<uint32_t>(data.size()));
        m_chunks.insert(m_chunks.end(), chunk.begin(), chunk.end());
        Put32(m_chunks, static_cast<uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
    }

    // Raw scanlines, each already starting with its filter byte.
    void AddImageData(const std::vector<uint8_t>& scanlines)
    {
        uLongf size = compressBound(static_cast<uLong>(scanlines.size()));
        std::vector<uint8_t> packed(size);
        compress(packed.data(), &size, scanlines.data(), static_cast<uLong>(scanlines.size()));
        packed.resize(size);
        AddChunk("IDAT", packed);
    }

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        bytes.insert(bytes.end(), m_chunks.begin(), m_chunks.end());
        const uint8_t end[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
        bytes.insert(bytes.end(), std::begin(end), std::end(end));
        return bytes;
    }

private:
    static void Put32(std::vector<uint8_t>& out, uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(value >> shift));
    }

    std::vector<uint8_t> m_chunks;
};

// The 2 × 2 RGBA image of the tests: red, green / blue, white at alpha 0x80.
inline std::vector<uint8_t> TwoByTwoRgba()
{
    PngFixture png(2, 2, 8, 6);
    png.AddImageData({0, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0x80});
    return png.Bytes();
}

} // namespace KX::Testing
