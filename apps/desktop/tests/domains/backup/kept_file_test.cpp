// A kept file as a download reads it: only what lies below the invoices or exports folder as
// written, with no link on the way and no second name, from the descriptor that was checked.
// A link, a hard link, a linked folder, an entry that is no file, one too large, and a name
// swapped for a link while downloads run never send a byte from outside.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "domains/backup/kept_file.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::backup {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInside = "%PDF innen";
constexpr std::string_view kOutside = "geheim draussen";

class KeptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data() / "invoices");
    fs::create_directories(data() / "exports");
    fs::create_directories(outside());
    std::ofstream(data() / "invoices" / "1.pdf") << kInside;
    std::ofstream(outside() / "geheim.txt") << kOutside;
  }

  fs::path data() const { return profile.root() / "daten"; }
  fs::path outside() const { return profile.root() / "draussen"; }
  std::expected<std::string, BackupError> read(const fs::path& path,
                                               std::uint64_t max = 1024) const {
    return read_kept_file(data(), path, max);
  }

  testing::TempProfile profile;
};

TEST_F(KeptFileTest, OnlyAPlainFileBelowAKeptFolderIsRead) {
  EXPECT_EQ(read(data() / "invoices" / "1.pdf"), kInside);
  EXPECT_EQ(read(data() / "invoices" / "." / "1.pdf"), kInside);

  fs::create_hard_link(outside() / "geheim.txt", data() / "invoices" / "hart.pdf");
  fs::create_symlink(outside() / "geheim.txt", data() / "invoices" / "weich.pdf");
  fs::create_symlink("1.pdf", data() / "invoices" / "innen.pdf");
  fs::create_directories(data() / "invoices" / "ordner");
  ASSERT_EQ(::mkfifo((data() / "invoices" / "rohr.pdf").c_str(), 0600), 0);
  fs::remove(data() / "exports");
  fs::create_directory_symlink(outside(), data() / "exports");
  std::ofstream(data() / "mirevast.db") << "db";
  struct Case {
    fs::path path;
    BackupError::Kind refusal;
  } cases[] = {
      {data() / "invoices" / "hart.pdf", BackupError::Kind::not_kept},
      {data() / "invoices" / "weich.pdf", BackupError::Kind::not_kept},
      {data() / "invoices" / "innen.pdf", BackupError::Kind::not_kept},  // a link that stays
      {data() / "invoices" / "ordner", BackupError::Kind::not_kept},
      {data() / "invoices" / "rohr.pdf", BackupError::Kind::not_kept},  // answers, never waits
      {data() / "exports" / "geheim.txt", BackupError::Kind::not_kept},
      {data() / "invoices" / ".." / "mirevast.db", BackupError::Kind::not_kept},
      {data() / "invoices", BackupError::Kind::not_kept},
      {data() / "invoices" / "1.pdf" / "", BackupError::Kind::not_kept},
      {fs::path("invoices/1.pdf"), BackupError::Kind::path_relative},
      {data() / "invoices" / std::string("1.pdf\0x", 7), BackupError::Kind::path_refused},
      {data() / "invoices" / "fehlt.pdf", BackupError::Kind::file},
  };
  for (const Case& c : cases) {
    const auto refused = read(c.path);
    ASSERT_FALSE(refused) << c.path;
    EXPECT_EQ(refused.error().kind, c.refusal) << c.path;
  }
  EXPECT_EQ(read(data() / "invoices" / "1.pdf", kInside.size() - 1).error().kind,
            BackupError::Kind::kept_file_too_large);
}

// The name flips between the kept file and a link to the outside one, and the folder between
// itself and a link to the outside folder, while downloads run: each gets the kept bytes or a
// refusal.
TEST_F(KeptFileTest, ASwapBetweenCheckAndReadNeverSendsTheOutsideFile) {
  fs::create_symlink(outside() / "geheim.txt", data() / "invoices" / "tausch");
  std::ofstream(outside() / "1.pdf") << kOutside;
  fs::create_directory_symlink(outside(), data() / "ordner-tausch");
  struct Swap {
    fs::path entry;
    fs::path other;
  } swaps[] = {{data() / "invoices" / "1.pdf", data() / "invoices" / "tausch"},
               {data() / "invoices", data() / "ordner-tausch"}};
  for (const Swap& swap : swaps) {
    std::atomic<bool> done = false;
    std::thread swapper([&] {
      while (!done) {
        ::renameat2(AT_FDCWD, swap.entry.c_str(), AT_FDCWD, swap.other.c_str(), RENAME_EXCHANGE);
      }
    });
    int sent = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
      const auto bytes = read(data() / "invoices" / "1.pdf");
      if (bytes) {
        ASSERT_EQ(*bytes, kInside) << swap.entry;
        ++sent;
      }
    }
    done = true;
    swapper.join();
    if (fs::is_symlink(swap.entry)) {
      ::renameat2(AT_FDCWD, swap.entry.c_str(), AT_FDCWD, swap.other.c_str(), RENAME_EXCHANGE);
    }
    EXPECT_GT(sent, 0) << swap.entry;
  }
}

}  // namespace
}  // namespace mirevast::backup
