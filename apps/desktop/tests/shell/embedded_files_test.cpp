// The front end built into this program: every file decompresses, every script has its digest,
// and lookups are exact.

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <string>

#include "shell/embedded_files.hpp"

namespace mirevast::shell {
namespace {

// Builds the form a content security policy lists: the SHA-256 of the bytes in Base64, in single
// quotes. The 32 digest bytes become 44 characters, and EVP_EncodeBlock adds a terminating zero,
// hence the 45 bytes; the length it returns leaves the zero out.
std::string digest_source(const std::string& bytes) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
  std::array<unsigned char, 45> base64{};
  int length = EVP_EncodeBlock(base64.data(), digest.data(), digest.size());
  return "'sha256-" + std::string(reinterpret_cast<char*>(base64.data()), length) + "'";
}

TEST(EmbeddedFiles, EntryDocumentHasNoInlineScript) {
  EmbeddedFrontEndFiles files(embedded_front_end());
  auto index = files.read_file("/index.html");
  ASSERT_TRUE(index);
  EXPECT_NE(index->find("<html lang=\"de\">"), std::string::npos);
  EXPECT_NE(index->find("<title>Mirevast</title>"), std::string::npos);
  EXPECT_NE(index->find("<div id=\"root\">"), std::string::npos);  // the starting frame inside
  // Only the beginning of the script's name is compared, so the rest of it may change with a new
  // build.
  EXPECT_NE(index->find("<script type=\"module\" crossorigin src=\"/assets/index-"),
            std::string::npos);
  EXPECT_EQ(index->find("<script>"), std::string::npos);
}

// Compares in both directions: each script's digest must be in the table, and the equal count
// shows up digests left there without a script.
TEST(EmbeddedFiles, EveryScriptHasItsDigest) {
  EmbeddedTable table = embedded_front_end();
  EmbeddedFrontEndFiles files(table);
  std::size_t scripts = 0;
  for (const EmbeddedFile& file : files.list_files()) {
    auto bytes = files.read_file(file.path);
    ASSERT_TRUE(bytes) << file.path;
    if (file.path.ends_with(".js")) {
      ++scripts;
      std::string digest = digest_source(*bytes);
      // 8 characters for the quote and "sha256-", 44 of Base64 and the closing quote make 53.
      EXPECT_EQ(digest.size(), 53u);
      EXPECT_NE(std::find(table.script_digests.begin(), table.script_digests.end(), digest),
                table.script_digests.end())
          << file.path;
    }
  }
  // Without a single script the loop above would pass having checked nothing.
  EXPECT_GE(scripts, 1u);
  EXPECT_EQ(table.script_digests.size(), scripts);
  auto digests = files.policy_digests("/index.html");
  // With both ends given, equal also fails on different lengths, and the order has to match too.
  EXPECT_TRUE(std::equal(digests.begin(), digests.end(), table.script_digests.begin(),
                         table.script_digests.end()));
  // The digests do not depend on the document: an unknown path gets the same list.
  EXPECT_EQ(files.policy_digests("/not-a-document.html"), digests);
}

// No folding of case, no adding or trimming of slashes, and "/" does not stand for the entry
// document.
TEST(EmbeddedFiles, LookupIsExact) {
  EmbeddedFrontEndFiles files(embedded_front_end());
  for (const char* path : {"/INDEX.HTML", "/Index.html", "index.html", "/index.html/", "", "/"}) {
    EXPECT_FALSE(files.read_file(path)) << path;
  }
}

TEST(EmbeddedFiles, DamagedBytesCountAsMissing) {
  // "<p>docs</p>" as a Brotli stream, then cut short, broken and followed by a stray byte.
  static constexpr unsigned char kWhole[] = {15, 5,   128, 60, 112, 62, 100, 111,
                                             99, 115, 60,  47, 112, 62, 3};
  static constexpr unsigned char kCut[] = {15, 5, 128, 60, 112, 62, 100};
  static constexpr unsigned char kBroken[] = {255, 255, 255, 255, 0, 1, 2, 3};
  static constexpr unsigned char kTrailing[] = {15, 5,   128, 60, 112, 62, 100, 111,
                                                99, 115, 60,  47, 112, 62, 3,   7};
  static const EmbeddedFile kFiles[] = {
      {"/broken.html", kBroken}, {"/cut.html", kCut},     {"/trailing.html", kTrailing},
      {"/void.html", {}},        {"/whole.html", kWhole},
  };
  EmbeddedFrontEndFiles files({kFiles, {}, {}});
  // The intact entry shares the table with the damaged ones, so the misses below come from their
  // bytes and not from the lookup.
  EXPECT_EQ(files.read_file("/whole.html"), "<p>docs</p>");
  // A damaged file yields nothing at all, not the part that could be decompressed. Bytes left over
  // after a complete stream count as damage too, and so does an entry without bytes.
  for (const char* path : {"/broken.html", "/cut.html", "/trailing.html", "/void.html"}) {
    EXPECT_FALSE(files.read_file(path)) << path;
  }
}

}  // namespace
}  // namespace mirevast::shell
