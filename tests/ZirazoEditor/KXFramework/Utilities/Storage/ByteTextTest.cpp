/*
 * Checks the conversion of bytes to Base64 and hexadecimal text and back. The converters write
 * into storage given by the caller, so the helpers size a string first and, when decoding, trim it
 * to the returned length. Bad input differs between the two: Base64 ends early with what it has,
 * while hexadecimal reports failure.
 */
#include "KXFramework/Utilities/Storage/ByteText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Encode64(const std::string& bytes)
{
    std::string out(KX::Base64EncodedLength(static_cast<uint32_t>(bytes.size())), '?');
    KX::Base64EncodeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), out.data());
    return out;
}

std::string Decode64(const std::string& text)
{
    // Four characters give three bytes, and the extra three leave room for an incomplete last
    // group.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    const uint32_t n = KX::Base64DecodeBytes(text.data(), static_cast<uint32_t>(text.size()),
        reinterpret_cast<uint8_t*>(out.data()));
    out.resize(n);
    return out;
}

TEST(ByteText, Base64LengthsForZeroToFiveBytes)
{
    const struct { std::string bytes; std::string text; } cases[] = {
        { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" }, { "foob", "Zm9vYg==" },
        { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" },
        { std::string("\x00\xFF\xFE", 3), "AP/+" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encode64(c.bytes), c.text);
        EXPECT_EQ(Decode64(c.text), c.bytes);
    }
}

TEST(ByteText, Base64DecodeStopsQuietlyAtAForeignCharacter)
{
    EXPECT_EQ(Decode64("Zm9v YmFy"), "foo");
    EXPECT_EQ(Decode64("Zm9vYg==Zm9v"), "foob");
    // Three characters carry 18 bits, enough for two bytes, while the single character below
    // carries six and yields none.
    EXPECT_EQ(Decode64("Zm9\n"), "fo");
    EXPECT_EQ(Decode64("Z"), "");
}

TEST(ByteText, HexEncodesUpperCaseAndDecodesBothCases)
{
    const uint8_t bytes[] = { 0x00, 0x1F, 0xAB, 0xFF };
    std::string text(KX::HexEncodedLength(4), '?');
    KX::HexEncodeBytes(bytes, 4, text.data());
    EXPECT_EQ(text, "001FABFF");

    std::vector<uint8_t> out(4);
    uint32_t written = 0;
    EXPECT_EQ(KX::HexDecodeBytes("001fAbFF", 8, out.data(), written), KX::S_OK);
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(out, std::vector<uint8_t>(bytes, bytes + 4));
}

TEST(ByteText, HexDecodeFailsAtABadDigitKeepingWhatCameBefore)
{
    std::vector<uint8_t> out(3, 0xEE);
    uint32_t written = 0;
    // The pair "12" is written before "G4" fails, so one byte counts as written and the next keeps
    // its fill value.
    EXPECT_EQ(KX::HexDecodeBytes("12G456", 6, out.data(), written), KX::E_FAIL);
    EXPECT_EQ(written, 1u);
    EXPECT_EQ(out[0], 0x12);
    EXPECT_EQ(out[1], 0xEE);
}

} // namespace
