// Backups of the live encrypted database: the passphrase rule, the file format read back by an
// independent decoder, no plain copy anywhere, and a destination that is replaced whole.

#include "domains/backup/create_backup.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/temp_profile.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/json.hpp"
#include "domains/backup/backup_error_commands.hpp"
#include "domains/backup/backup_file.hpp"
#include "support/live_database.hpp"

namespace mirevast::backup {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::LiveDatabase;

// Makes backups of a live encrypted database and checks both the file and its surroundings: what
// it contains, what is left beside it, and whether an audit entry was written. A separate Python
// decoder opens one backup, so the format is not judged by the code that wrote it. The fixture
// fills the database with a known marker text, which must not turn up readable in the backup or
// the data folder. The last tests leave the database out and seal and open bytes in memory, where
// single bytes and lengths can be changed.
constexpr std::string_view kPassphrase = "korrekt Pferd 🐎";

// The command goes through a shell with each argument in single quotes, so paths and passphrases
// used here must not contain one. What the decoder prints is returned as text, which the caller
// parses as JSON.
std::string run_decoder(const fs::path& backup, std::string_view passphrase, const fs::path& out) {
  const std::string command =
      "/usr/bin/python3 " MIREVAST_TEST_SOURCE_DIR "/domains/backup/backup_decode.py '" +
      backup.string() + "' '" + std::string(passphrase) + "' '" + out.string() + "'";
  return testing::shell_output(command);
}

// Other tests create and remove folders in the same temporary folder meanwhile, so a walk
// step that fails skips on instead of ending the test.
bool any_file_named(const fs::path& folder, std::string_view prefix) {
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().filename().string().starts_with(prefix)) {
      return true;
    }
  }
  return false;
}

class CreateBackupTest : public ::testing::Test {
 protected:
  CreateBackupTest() {
    // The marker is a text to search for in files. The 300 filler rows hold 128 random hex
    // characters each, about 38 KB, so the backup has far more than a few rows to carry.
    live.exec(
        "INSERT INTO settings(key, value) VALUES ('backup_marker', 'Geheimer Vermerk 4711');"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<300) "
        "INSERT INTO settings(key, value) SELECT 'filler_' || i, hex(randomblob(64)) FROM n;");
    fs::create_directories(out_dir);
  }
  ~CreateBackupTest() override { fs::remove_all(out_dir); }

  std::expected<void, BackupError> make(std::string_view passphrase, const fs::path& dest) {
    return create_backup(live.pool(), live.data_dir(), passphrase, dest);
  }

  LiveDatabase live;
  // The process number keeps test processes running at the same time out of each other's folder.
  fs::path out_dir = fs::temp_directory_path() / ("backup-out-" + std::to_string(getpid()));
};

// "äöüß" has four characters but eight bytes in UTF-8, so a rule counting bytes would accept it.
// Doubled, it has eight characters and passes.
TEST_F(CreateBackupTest, PassphraseNeedsEightCharactersNotBytes) {
  struct Case {
    std::string_view passphrase;
    bool accepted;
  } cases[] = {{"1234567", false}, {"12345678", true}, {"äöüß", false}, {"äöüßäöüß", true}};
  for (const auto& c : cases) {
    const fs::path dest = out_dir / "b.mrvsbak";
    // An accepted case leaves its file, which would make the next refused case look as if it had
    // written one.
    fs::remove(dest);
    auto made = make(c.passphrase, dest);
    EXPECT_EQ(made.has_value(), c.accepted) << c.passphrase;
    EXPECT_EQ(fs::exists(dest), c.accepted) << c.passphrase;
    if (!c.accepted) {
      EXPECT_EQ(made.error().kind, BackupError::Kind::passphrase_too_short);
      EXPECT_EQ(to_failure(made.error()).message,
                "Das Backup-Passwort muss mindestens 8 Zeichen haben.");
    }
  }
}

TEST_F(CreateBackupTest, TheDecoderOpensAWholeSealedDatabase) {
  // Neither "neu" nor "tiefer" exists, so the backup has to make the folders on the way to its
  // destination.
  const fs::path dest = out_dir / "neu" / "tiefer" / "sicherung.bin";
  ASSERT_TRUE(make(kPassphrase, dest));
  const std::string bytes = file_bytes(dest);
  ASSERT_TRUE(bytes.starts_with("MRVSBAK1"));
  // Every SQLite file starts with this text in the clear, so finding it would mean the database
  // was stored unsealed.
  EXPECT_EQ(bytes.find("SQLite format 3"), std::string::npos);
  EXPECT_EQ(bytes.find("Geheimer Vermerk"), std::string::npos);

  const Json decoded = Json::parse(run_decoder(dest, kPassphrase, out_dir / "plain.db"));
  // A backup is 52 bytes longer than the database inside it. Of these, 36 stand before the
  // ciphertext: 8 for the mark, 16 for the salt and 12 for the nonce.
  EXPECT_EQ(decoded["plain_size"].get<std::size_t>() + 52, bytes.size());
  EXPECT_EQ(decoded["integrity"], "ok");
  EXPECT_EQ(decoded["counts"]["settings"], live.integer("SELECT COUNT(*) FROM settings"));
  EXPECT_EQ(decoded["counts"]["schema_migrations"],
            live.integer("SELECT COUNT(*) FROM schema_migrations"));
  // The audit entry is written after the file, so the copy does not hold it yet.
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM audit_logs WHERE action = 'backup_created' AND "
                         "entity_type = 'account' AND entity_id IS NULL AND details_json IS NULL"),
            1);
}

TEST_F(CreateBackupTest, NoPlainCopyIsLeftAnywhere) {
  // A temporary folder of this test's own: a backup another test sends through the shared one
  // at the same moment is that test's file.
  const testing::TempProfile own;
  const fs::path temp = own.root() / "tmp";
  fs::create_directories(temp);
  // Asked for before TMPDIR changes, since the same call would name the test's own folder
  // afterwards.
  const std::string shared_temp = fs::temp_directory_path().string();
  setenv("TMPDIR", temp.c_str(), 1);
  // The result is kept and checked after TMPDIR is set back. An ASSERT here could leave the test
  // with the changed setting still in force.
  const bool made = make(kPassphrase, out_dir / "b.bin").has_value();
  setenv("TMPDIR", shared_temp.c_str(), 1);
  ASSERT_TRUE(made);
  EXPECT_FALSE(any_file_named(temp, "mirevast-backup-"));
  // The live database is encrypted as well, so the marker must not be readable in any file of its
  // folder, whether it was there before or left by the backup.
  for (const auto& entry : fs::recursive_directory_iterator(live.data_dir())) {
    EXPECT_EQ(file_bytes(entry.path()).find("Geheimer Vermerk"), std::string::npos) << entry.path();
  }
  for (const auto& entry : fs::directory_iterator(out_dir)) {
    EXPECT_EQ(entry.path().filename(), "b.bin");  // no partial file beside it
  }
}

TEST_F(CreateBackupTest, TwoBackupsShareNoSaltNonceOrCiphertext) {
  ASSERT_TRUE(make(kPassphrase, out_dir / "a.bin"));
  ASSERT_TRUE(make(kPassphrase, out_dir / "b.bin"));
  const std::string a = file_bytes(out_dir / "a.bin");
  const std::string b = file_bytes(out_dir / "b.bin");
  // The salt is the 16 bytes from offset 8, the nonce the 12 from offset 24, and the ciphertext
  // begins at 36. Both backups use one passphrase and nearly the same database, so equal bytes
  // here would mean that the random parts were reused.
  EXPECT_NE(a.substr(8, 16), b.substr(8, 16));
  EXPECT_NE(a.substr(24, 12), b.substr(24, 12));
  EXPECT_NE(a.substr(36, 64), b.substr(36, 64));
}

TEST_F(CreateBackupTest, AnExistingDestinationIsReplacedWhole) {
  const fs::path dest = out_dir / "b.bin";
  testing::write_bytes(dest, "alte Sicherung");
  ASSERT_TRUE(make(kPassphrase, dest));
  // Text written behind the old content would leave "alte Sicherung" at the front.
  EXPECT_TRUE(file_bytes(dest).starts_with("MRVSBAK1"));
}

// A rename puts the backup in place of whatever has the name: only a plain file may be
// replaced, and nothing under the system's own folders, whoever runs the program.
TEST_F(CreateBackupTest, OnlyAPlainFileOrNothingIsReplaced) {
  const fs::path folder = out_dir / "ordner";
  // The folder is given content, so the check at the end also shows that nothing inside it was
  // removed.
  fs::create_directories(folder / "inhalt");
  const fs::path fifo = out_dir / "rohr";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path socket_path = out_dir / "steckdose";
  const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address was zeroed and one byte is held back, so the path stays terminated. Binding is
  // what creates the socket's entry in the folder.
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(::bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  testing::write_bytes(out_dir / "ziel", "fremde Datei");
  const fs::path link = out_dir / "verweis";
  // The link leads to a plain file, yet it is refused: what counts is the entry at the
  // destination, not what it points to.
  fs::create_symlink(out_dir / "ziel", link);
  const std::string not_a_file =
      "Am gewählten Ort liegt keine gewöhnliche Datei. Bitte wähle einen anderen Dateinamen.";
  const std::string system =
      "In Systemordnern (/dev, /proc, /sys) kann kein Backup gespeichert werden. Bitte wähle "
      "einen anderen Ort.";
  // The name under /dev/shm is free, so the place alone is the reason to refuse it. The last path
  // climbs with ".." as far as the root, where further steps stay put, and comes down in /dev, so
  // the rule has to look at the resolved path.
  const std::pair<fs::path, std::string> cases[] = {
      {folder, not_a_file},
      {fifo, not_a_file},
      {socket_path, not_a_file},
      {link, not_a_file},
      {"/dev/full", system},
      {"/dev/null", system},
      {"/dev/shm/mirevast-backup-" + std::to_string(getpid()), system},
      {"/proc/self/status", system},
      {"/sys/kernel/x", system},
      {out_dir / ".." / ".." / ".." / ".." / ".." / "dev" / "full", system},
  };
  for (const auto& [dest, message] : cases) {
    auto made = make(kPassphrase, dest);
    ASSERT_FALSE(made) << dest;
    EXPECT_EQ(to_failure(made.error()).message, message) << dest;
  }
  ::close(socket_fd);
  EXPECT_TRUE(fs::is_directory(folder / "inhalt"));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_socket(socket_path));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(file_bytes(out_dir / "ziel"), "fremde Datei");
  EXPECT_FALSE(fs::exists("/dev/shm/mirevast-backup-" + std::to_string(getpid())));
  // The five are the folder, the pipe, the socket, the plain file and the link made above. A sixth
  // would be a partial backup.
  EXPECT_EQ(std::distance(fs::directory_iterator(out_dir), fs::directory_iterator()), 5)
      << "nothing written beside them";
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM audit_logs WHERE action = 'backup_created'"), 0);
}

// A destination that cannot be resolved (below a link loop) might be anywhere, the data folder
// too.
TEST_F(CreateBackupTest, DestinationsInsideTheDataFolderOrUnresolvableAreRefused) {
  const std::string before = file_bytes(live.file());
  // The link names itself, so following it does not end.
  fs::create_symlink("schleife", out_dir / "schleife");
  // Besides the database file these are a subfolder that does not exist yet, a path that leaves
  // the data folder and comes back into it, and one below the link loop. All four get the same
  // refusal.
  for (const fs::path& dest :
       {live.file(), live.data_dir() / "exports" / "b.bin",
        live.data_dir() / ".." / live.data_dir().filename() / "kelmaro.db-journal",
        out_dir / "schleife" / "b.bin"}) {
    auto made = make(kPassphrase, dest);
    ASSERT_FALSE(made) << dest;
    EXPECT_TRUE(describe(made.error()).starts_with("Das Backup kann nicht im Datenordner"));
  }
  EXPECT_EQ(file_bytes(live.file()), before);
  // Missing folders are otherwise made for a destination, so the refusal has to come before that
  // step.
  EXPECT_FALSE(fs::exists(live.data_dir() / "exports"));
}

TEST_F(CreateBackupTest, ADestinationHoldingANulIsRefusedBeforeAnythingIsMade) {
  // The system calls stop at the NUL: this would make "exports" in the data folder.
  const fs::path dest =
      live.data_dir().string() + "/exports" + std::string(1, '\0') + "/../../b.bin";
  auto made = make(kPassphrase, dest);
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error().kind, BackupError::Kind::path_refused);
  EXPECT_EQ(to_failure(made.error()).message,
            "Dieser Pfad enthält ein unzulässiges Zeichen. Bitte wähle einen anderen Ort.");
  EXPECT_FALSE(fs::exists(live.data_dir() / "exports"));
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM audit_logs WHERE action = 'backup_created'"), 0);
}

// open_backup over bytes in memory, read front to back as from a file.
std::expected<WipedBytes, BackupError> open_bytes(std::span<const std::uint8_t> file,
                                                  std::string_view passphrase) {
  // The position lives across the calls, so each one continues where the last ended. The reader
  // cannot go back, and together the calls may ask for no more than the size passed in.
  std::size_t at = 0;
  return open_backup(
      file.size(),
      [&](std::span<std::uint8_t> into) -> std::expected<void, BackupError> {
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), into.size(), into.begin());
        at += into.size();
        return {};
      },
      passphrase);
}

TEST(BackupFile, OpensOnlyWithTheRightPassphraseAndWholeBytes) {
  // The length is given so that the NUL ending the 16-byte SQLite header is kept. With 500 more
  // bytes the plain text has 516, and 568 once sealed.
  const std::string plain = std::string("SQLite format 3\0", 16) + std::string(500, 'x');
  const std::span<const std::uint8_t> plain_bytes(
      reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
  auto sealed = seal_backup(plain_bytes, "richtiges Passwort");
  ASSERT_TRUE(sealed);
  ASSERT_EQ(sealed->size(), plain.size() + 52);
  auto opened = open_bytes(*sealed, "richtiges Passwort");
  ASSERT_TRUE(opened);
  EXPECT_TRUE(std::equal(plain_bytes.begin(), plain_bytes.end(), opened->data()));

  auto flipped = *sealed;
  // Byte 100 lies in the ciphertext, which begins at 36. Damage there is reported like a wrong
  // passphrase.
  flipped[100] ^= 1;
  using Kind = BackupError::Kind;
  // The cut files mark the border between the two errors. With 35 bytes the 36 before the
  // ciphertext are incomplete and the file is no backup; with 36 or 40 they are whole, and opening
  // fails as with a wrong passphrase. The 200 bytes are long enough but lack the mark at the
  // start.
  struct Case {
    std::vector<std::uint8_t> file;
    std::string_view passphrase;
    Kind kind;
  } cases[] = {
      {*sealed, "falsches Passwort", Kind::wrong_password},
      {flipped, "richtiges Passwort", Kind::wrong_password},
      {std::vector<std::uint8_t>(sealed->begin(), sealed->begin() + 35), "richtiges Passwort",
       Kind::not_a_backup},
      {std::vector<std::uint8_t>(sealed->begin(), sealed->begin() + 36), "richtiges Passwort",
       Kind::wrong_password},
      {std::vector<std::uint8_t>(sealed->begin(), sealed->begin() + 40), "richtiges Passwort",
       Kind::wrong_password},
      {std::vector<std::uint8_t>(200, 'M'), "richtiges Passwort", Kind::not_a_backup},
  };
  for (const auto& c : cases) {
    auto result = open_bytes(c.file, c.passphrase);
    ASSERT_FALSE(result) << c.file.size();
    EXPECT_EQ(result.error().kind, c.kind) << c.file.size();
  }

  // Sealed and opened with the same passphrase, so the content is what is refused: it does not
  // begin like a SQLite file. The two-character passphrase works because the rule of eight is not
  // applied by seal_backup.
  const std::string not_sqlite(100, 'z');
  auto sealed_other = seal_backup(
      {reinterpret_cast<const std::uint8_t*>(not_sqlite.data()), not_sqlite.size()}, "pw");
  auto other = open_bytes(*sealed_other, "pw");
  ASSERT_FALSE(other);
  EXPECT_EQ(describe(other.error()), "Diese Datei ist kein Mirevast-Backup oder ist beschädigt");
}

// The size is judged before the first read: the reader given here fails the test when it is
// called. The sizes are one byte above the largest allowed and 2 to the power of 40.
TEST(BackupFile, ASizeNoBackupOfThisBuildHasIsRefusedUnread) {
  const ReadBackupBytes must_not_read = [](std::span<std::uint8_t>) {
    ADD_FAILURE() << "read";
    return std::expected<void, BackupError>();
  };
  for (std::uint64_t size : {kLargestBackup + 1, std::uint64_t{1} << 40}) {
    auto result = open_backup(size, must_not_read, "richtiges Passwort");
    ASSERT_FALSE(result) << size;
    EXPECT_EQ(result.error().kind, BackupError::Kind::not_a_backup) << size;
  }
}

}  // namespace
}  // namespace mirevast::backup
