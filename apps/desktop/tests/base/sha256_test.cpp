// The hash of a file read in pieces is the hash of its bytes, across the pieces' borders too,
// and a file that cannot be read is its error, not a hash.

#include "base/sha256.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_profile.hpp"

namespace mirevast::base {
namespace {

TEST(FileSha256, IsTheHashOfTheBytesOrTheReadError) {
  testing::TempProfile profile;
  // Empty, short, and just past one piece of a megabyte.
  for (const std::size_t size : {std::size_t{0}, std::size_t{3}, (std::size_t{1} << 20) + 7}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
      bytes[i] = static_cast<char>(i * 31 % 251);
    }
    const auto file = profile.root() / ("original-" + std::to_string(size));
    std::ofstream(file, std::ios::binary) << bytes;
    const auto hashed = file_sha256_hex(file);
    ASSERT_TRUE(hashed) << size;
    EXPECT_EQ(*hashed, sha256_hex(bytes)) << size;
  }
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

  const auto missing = file_sha256_hex(profile.root() / "fehlt");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace mirevast::base
