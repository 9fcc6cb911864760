// The page codec against vectors computed with Python's cryptography package, and the key forms.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "db/cipher/key.hpp"
#include "db/cipher/page_codec.hpp"
#include "db/cipher/redact.hpp"
#include "db/cipher_fixture.hpp"

namespace mirevast::db::cipher {
namespace {

using Page = std::array<std::uint8_t, kPageSize>;

std::string hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  // Taken as unsigned char because a plain char may be signed: a byte such as 0xaf would then be
  // negative and index outside the digits.
  for (const unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

std::string as_string(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Holds the digest of the whole encrypted page in place of its bytes.
struct Vector {
  std::string key_text;
  std::uint32_t pgno;
  std::string page_sha256;
};

class PageCodecVectors : public ::testing::Test {
 protected:
  // The vectors were computed from exactly these bytes, so a change here invalidates every digest
  // below. The page pattern wraps at a byte: index 36 gives 255 and index 37 gives 6.
  void SetUp() override {
    for (std::size_t i = 0; i < kPageSize; ++i)
      plain_[i] = static_cast<std::uint8_t>(i * 7 + 3);
    for (std::size_t i = 0; i < kSaltSize; ++i)
      salt_[i] = static_cast<std::uint8_t>(0x10 + i);
    for (std::size_t i = 0; i < kIvSize; ++i)
      iv_[i] = static_cast<std::uint8_t>(0xa0 + i);
  }
  // Needs a non-empty key text, since Key::parse yields nothing for an empty one and its result is
  // dereferenced directly.
  std::unique_ptr<PageCodec> codec_for(const std::string& key_text) {
    auto codec = PageCodec::create(*Key::parse(key_text), salt_);
    EXPECT_TRUE(codec.has_value());
    return std::move(*codec);
  }

  Page plain_{};
  Salt salt_{};
  std::array<std::uint8_t, kIvSize> iv_{};
};

// Builds the raw key form, x'…' around 64 hex digits, for the bytes 0 to 31.
std::string raw_key_00_to_1f() {
  std::string text = "x'";
  for (int i = 0; i < 32; ++i)
    text += hex(std::string(1, static_cast<char>(i)));
  return text + "'";
}

TEST_F(PageCodecVectors, EncryptedPagesMatchTheIndependentComputation) {
  // The first two rows differ only in the page number and still give different digests, so the
  // number enters the result. The third takes the passphrase route.
  const Vector vectors[] = {
      {raw_key_00_to_1f(), 1, "290b4886c7007d872f24e5fe2932d0ca5f6a8289513bd489503125d209ea7aee"},
      {raw_key_00_to_1f(), 2, "72a3eea758714ac0194be17555e590563c021cd376ae2a14b73134bdc8da6314"},
      {"correct horse", 3, "1aba6092585298e92fc3fb6111ea2c29f94e3e4b48e71ff0b147fcd4d438ec76"},
  };
  for (const auto& vector : vectors) {
    auto codec = codec_for(vector.key_text);
    Page out{};
    // The IV is given here because encrypt draws a new one each time, and its output could not be
    // compared with a fixed digest.
    ASSERT_TRUE(codec->encrypt_with_iv(vector.pgno, plain_.data(), iv_.data(), out.data()));
    EXPECT_EQ(hex(testing::sha256_of(as_string(out.data(), out.size()))), vector.page_sha256)
        << "page " << vector.pgno;
    if (vector.pgno == 1) {
      // Page 1 starts with the salt in the clear, so that it can be read before there is a key.
      EXPECT_EQ(as_string(out.data(), kSaltSize), as_string(salt_.data(), kSaltSize));
    }
  }
}

TEST_F(PageCodecVectors, DecryptRestoresThePageAndRejectsAnyChangedByte) {
  auto codec = codec_for(raw_key_00_to_1f());
  // The salt takes the place of the first bytes of page 1, so what stood there is not stored and
  // decrypt has to put the plain header back. The page can only compare equal if it began with
  // that header.
  std::memcpy(plain_.data(), kPlainHeader.data(), kPlainHeader.size());
  Page written{};
  ASSERT_TRUE(codec->encrypt(1, plain_.data(), written.data()));

  Page page = written;
  ASSERT_TRUE(codec->decrypt(1, page.data()));
  // Only the usable part is compared, as the rest of the page holds the IV and the HMAC and no
  // content.
  EXPECT_EQ(as_string(page.data(), kUsableSize), as_string(plain_.data(), kUsableSize));

  // Ciphertext, IV, HMAC, and the same bytes read as another page number.
  for (const std::size_t at : {std::size_t{20}, kUsableSize + 3, kPageSize - 1}) {
    // Starts from the intact copy each time, because a failed decrypt has zeroed the page. Byte 20
    // lies just behind the salt, in the ciphertext.
    page = written;
    page[at] ^= 0x01;
    EXPECT_FALSE(codec->decrypt(1, page.data())) << "byte " << at;
    EXPECT_EQ(page, Page{}) << "a failed page is zeroed";
  }
  page = written;
  // The bytes are unchanged and valid as page 1, so a page is bound to its number and cannot stand
  // in for another.
  EXPECT_FALSE(codec->decrypt(2, page.data()));
}

TEST_F(PageCodecVectors, EveryWriteDrawsAFreshIv) {
  auto codec = codec_for(raw_key_00_to_1f());
  Page first{};
  Page second{};
  ASSERT_TRUE(codec->encrypt(5, plain_.data(), first.data()));
  ASSERT_TRUE(codec->encrypt(5, plain_.data(), second.data()));
  // The IV is stored right behind the usable part. Page number and content are the same in both
  // writes, so the difference comes from the IV alone.
  EXPECT_NE(as_string(first.data() + kUsableSize, kIvSize),
            as_string(second.data() + kUsableSize, kIvSize));
  EXPECT_NE(first, second);
}

TEST(CipherKey, ParsesTheRawFormsAndTakesAnythingElseAsPassphrase) {
  const std::string hex64(64, 'a');
  // The last digit is upper case on purpose: both cases are read, and the final salt byte must
  // come out as 15.
  const std::string salt_hex = "000102030405060708090a0b0c0d0e0F";
  // For a raw key the size is that of the decoded key: 64 digits give 32 bytes, and 32 further
  // digits become the salt without adding to it. Any other text is a passphrase taken whole, with
  // its x and quotes: 63 digits and 3 characters make 66, and 64 + 32 + 1 + 3 make 100. Only the
  // empty text gives no key.
  struct Case {
    std::string text;
    std::optional<Key::Kind> kind;
    std::size_t size;
    bool salted;
  } cases[] = {
      {"", std::nullopt, 0, false},
      {"x'" + hex64 + "'", Key::Kind::raw, 32, false},
      {"X'" + std::string(64, 'F') + "'", Key::Kind::raw, 32, false},
      {"x'" + hex64 + salt_hex + "'", Key::Kind::raw, 32, true},
      {"x'" + std::string(63, 'a') + "'", Key::Kind::passphrase, 66, false},   // too short
      {"x'" + std::string(63, 'a') + "g'", Key::Kind::passphrase, 67, false},  // not hex
      {"x'" + hex64 + salt_hex + "a'", Key::Kind::passphrase, 100, false},     // between forms
      {"x'" + hex64 + "00112233'", Key::Kind::passphrase, 75, false},
      {"geheim", Key::Kind::passphrase, 6, false},
  };
  for (const auto& c : cases) {
    const auto key = Key::parse(c.text);
    ASSERT_EQ(key.has_value(), c.kind.has_value()) << c.text;
    if (!key)
      continue;
    EXPECT_EQ(key->kind(), *c.kind) << c.text;
    EXPECT_EQ(key->bytes().size(), c.size) << c.text;
    EXPECT_EQ(key->salt().has_value(), c.salted) << c.text;
  }
  EXPECT_EQ(Key::parse("x'" + hex64 + "'")->bytes()[0], 0xaa);
  const auto salted = Key::parse("x'" + hex64 + salt_hex + "'");
  EXPECT_EQ(salted->bytes()[31], 0xaa);
  EXPECT_EQ(salted->salt(), (Salt{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
}

// Literals of key length are recognised by their form, so a short blob stays readable in the
// message. A passphrase has no such form and is removed only when it is passed in.
TEST(CipherRedaction, RemovesKeyLiteralsAndTheKnownPassphrase) {
  const std::string literal = "x'" + std::string(64, 'b') + "'";
  EXPECT_EQ(redact_key_text("near \"" + literal + "\": syntax error"),
            "near \"x'…'\": syntax error");
  EXPECT_EQ(redact_key_text("blob x'00ff' stays"), "blob x'00ff' stays");
  EXPECT_EQ(redact_key_text("near \"geheim\": syntax error", "geheim"), "near \"…\": syntax error");
}

}  // namespace
}  // namespace mirevast::db::cipher
