/*
 * Seals a database image under a passphrase and opens it again. Both directions derive the key
 * from the salt in the header, set up the cipher through keyed_context and push the bytes through
 * run_cipher, so a change to any of these affects sealing and opening alike. The tag is computed
 * over the ciphertext only, yet a changed salt or nonce still fails, because it leads to a
 * different key or key stream. Opening reads header, body and tag in file order, and hands out
 * plaintext only after the tag has verified.
 */
#include "domains/backup/backup_file.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "base/try.hpp"
#include "domains/backup/backup_key.hpp"

namespace mirevast::backup {

namespace {

// The explicit length of 16 keeps the closing NUL, which belongs to SQLite's header and would be
// lost if the literal's length were measured.
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};
// The magic takes 8 bytes, so the salt starts at 8, the nonce at 24 and the ciphertext at 36.
constexpr std::size_t kSaltOffset = kBackupMagic.size();
constexpr std::size_t kNonceOffset = kSaltOffset + kSaltSize;
// AES-GCM allows at most 2^36 - 32 bytes under one nonce; EVP lengths are int-sized chunks.
static_assert(kLargestPlainImage <= (std::uint64_t{1} << 36) - 32);
// 2^30 fits an int. The largest allowed image, 2147483391 bytes, takes two pieces: 1073741824 and
// then 1073741567.
constexpr std::size_t kChunk = 1 << 30;

struct ContextFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

BackupError encryption_failure() {
  return backup_failure(BackupError::Kind::encryption);
}

// Runs the context over `in` into `out` (same length, or the same bytes) in int-sized pieces.
bool run_cipher(EVP_CIPHER_CTX* ctx, const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const std::size_t piece = std::min(kChunk, size - done);
    int written = 0;
    if (EVP_CipherUpdate(ctx, out + done, &written, in + done, static_cast<int>(piece)) != 1) {
      return false;
    }
    // Advances by the input length and not by `written`: GCM works as a stream, so each piece
    // comes out as long as it went in.
    done += piece;
  }
  return true;
}

Context keyed_context(const WipedBytes& key, const std::uint8_t* nonce, bool encrypt) {
  Context ctx(EVP_CIPHER_CTX_new());
  // The steps depend on each other: the cipher is chosen first, then the nonce length is set, and
  // only then are key and nonce loaded, which need both. On failure the unique_ptr frees the
  // context and the caller gets null.
  if (!ctx ||
      EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
      EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce, encrypt) != 1) {
    return nullptr;
  }
  return ctx;
}

bool begins_with_sqlite_header(const WipedBytes& plain) {
  // The size test comes first so that memcmp cannot read past a shorter buffer.
  return plain.size() >= kSqliteHeader.size() &&
         std::memcmp(plain.data(), kSqliteHeader.data(), kSqliteHeader.size()) == 0;
}

using Header = std::array<std::uint8_t, kHeaderSize>;

std::expected<Header, BackupError> read_header(std::uint64_t size, const ReadBackupBytes& read) {
  Header header{};
  // Judges the size before the first read, so a file that is far too large costs no reading and no
  // memory.
  if (size < kHeaderSize || size > kLargestBackup) {
    return std::unexpected(backup_failure(BackupError::Kind::not_a_backup));
  }
  MIREVAST_TRY(read(header));
  if (!std::equal(kBackupMagic.begin(), kBackupMagic.end(), header.begin())) {
    return std::unexpected(backup_failure(BackupError::Kind::not_a_backup));
  }
  return header;
}

// Decrypts `sealed` where it lies; OpenSSL compares the tag in constant time in the final step.
std::expected<void, BackupError> decrypt_in_place(const WipedBytes& key, const Header& header,
                                                  WipedBytes& sealed,
                                                  std::span<std::uint8_t, kTagSize> tag) {
  Context ctx = keyed_context(key, header.data() + kNonceOffset, false);
  if (!ctx) {
    return std::unexpected(encryption_failure());
  }
  int final_size = 0;
  std::uint8_t rest[kTagSize];  // GCM writes nothing here
  // The expected tag must be set before the final step, which does the comparison. By then the
  // buffer already holds unverified plaintext, so a caller must discard it when this fails.
  if (!run_cipher(ctx.get(), sealed.data(), sealed.data(), sealed.size()) ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), rest, &final_size) != 1) {
    // A wrong passphrase and altered bytes both show up as a tag that does not match, so they
    // share one error.
    return std::unexpected(backup_failure(BackupError::Kind::wrong_password));
  }
  return {};
}

}  // namespace

std::expected<std::vector<std::uint8_t>, BackupError> seal_backup(
    std::span<const std::uint8_t> plain, std::string_view passphrase) {
  // Keeps sealing within what read_header accepts; a larger backup could not be opened again.
  if (plain.size() > kLargestPlainImage) {
    return std::unexpected(encryption_failure());
  }
  // Reserves the whole file at once: an image of 4096 bytes gives 36 + 4096 + 16 = 4148.
  std::vector<std::uint8_t> out(kHeaderSize + plain.size() + kTagSize);
  std::copy(kBackupMagic.begin(), kBackupMagic.end(), out.begin());
  // Salt and nonce lie next to each other, so one call fills all 28 bytes. A nonce must not repeat
  // under the same key, which is why both are drawn anew.
  if (RAND_bytes(out.data() + kSaltOffset, kSaltSize + kNonceSize) != 1) {
    return std::unexpected(encryption_failure());
  }
  MIREVAST_TRY(auto key, derive_backup_key(passphrase, std::span<const std::uint8_t, kSaltSize>(
                                                           out.data() + kSaltOffset, kSaltSize)));
  Context ctx = keyed_context(key, out.data() + kNonceOffset, true);
  int final_size = 0;
  std::uint8_t rest[kTagSize];  // GCM writes nothing here
  std::uint8_t* tag = out.data() + kHeaderSize + plain.size();
  // The order is fixed by short-circuiting: a null context is never used, and the tag can be
  // fetched only after the final step has completed it.
  if (!ctx || !run_cipher(ctx.get(), plain.data(), out.data() + kHeaderSize, plain.size()) ||
      EVP_EncryptFinal_ex(ctx.get(), rest, &final_size) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) != 1) {
    return std::unexpected(encryption_failure());
  }
  return out;
}

std::expected<WipedBytes, BackupError> open_backup(std::uint64_t size, const ReadBackupBytes& read,
                                                   std::string_view passphrase) {
  MIREVAST_TRY(const Header header, read_header(size, read));
  MIREVAST_TRY(auto key,
               derive_backup_key(passphrase, std::span<const std::uint8_t, kSaltSize>(
                                                 header.data() + kSaltOffset, kSaltSize)));
  // At 52 bytes or fewer there is no ciphertext between header and tag. Stopping here also keeps
  // the subtraction below from wrapping around to a huge size.
  if (size <= kHeaderSize + kTagSize) {
    return std::unexpected(backup_failure(BackupError::Kind::wrong_password));
  }
  WipedBytes plain(static_cast<std::size_t>(size - kHeaderSize - kTagSize));
  std::array<std::uint8_t, kTagSize> tag{};
  // `read` moves only forward, so the body must be fetched before the tag that follows it.
  MIREVAST_TRY(read({plain.data(), plain.size()}));
  MIREVAST_TRY(read(tag));
  MIREVAST_TRY(decrypt_in_place(key, header, plain, tag));
  // Here the passphrase was right and the bytes are intact, but what was sealed is no SQLite
  // database.
  if (!begins_with_sqlite_header(plain)) {
    return std::unexpected(backup_failure(BackupError::Kind::not_a_backup));
  }
  return plain;
}

}  // namespace mirevast::backup
