// The updater installs a package only when its minisign signature was made with the configured
// key; the feed and the package come from a loopback server.

#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <sstream>

#include "domains/update/minisign.hpp"
#include "domains/update/updater.hpp"
#include "support/local_http_server.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::update {
namespace {

using testing::LocalHttpServer;

std::string base64(const std::string& bytes) {
  // The length macro includes the terminating zero that sodium_bin2base64 writes, so the string
  // needs room for it and pop_back takes it off again.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();
  return out;
}

// Keys, hashes and signatures may contain zero bytes, so the size is passed instead of being found
// from a terminator.
std::string raw(const unsigned char* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A release key pair as the signing tool writes it.
struct SigningKey {
  unsigned char key_id[8];
  unsigned char public_key[crypto_sign_PUBLICKEYBYTES];
  unsigned char secret_key[crypto_sign_SECRETKEYBYTES];

  SigningKey() {
    // libsodium has to be initialised before random bytes and keys are drawn. It returns 1 when
    // that has already happened, so any value from 0 up is fine.
    EXPECT_GE(sodium_init(), 0);
    randombytes_buf(key_id, sizeof key_id);
    crypto_sign_keypair(public_key, secret_key);
  }

  // Encoded twice: the key line is base64 of "Ed", the 8-byte id and the 32-byte key (42 bytes),
  // and the whole file with its comment line is then base64 again, as the configuration expects
  // it.
  std::string public_file_base64() const {
    return base64("untrusted comment: minisign public key\n" +
                  base64("Ed" + raw(key_id, 8) + raw(public_key, sizeof public_key)) + "\n");
  }

  // Algorithm 'D' signs the 64-byte BLAKE2b hash of the package, 'd' the package itself.
  // claimed_id only changes the id written into the file; the signature still comes from this key.
  std::string signature_file(const std::string& package, char algorithm = 'D',
                             const unsigned char* claimed_id = nullptr) const {
    std::string message = package;
    if (algorithm == 'D') {
      unsigned char hash[crypto_generichash_BYTES_MAX];
      crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(package.data()),
                         package.size(), nullptr, 0);
      message = raw(hash, sizeof hash);
    }
    std::string signature = sign(message);
    std::string trusted = "timestamp:1700000000\tfile:mirevast";
    // The first signature covers the package, the second covers the first signature together with
    // the trusted comment. The untrusted comment line is covered by neither.
    return "untrusted comment: signature\n" +
           base64(std::string("E") + algorithm + raw(claimed_id ? claimed_id : key_id, 8) +
                  signature) +
           "\ntrusted comment: " + trusted + "\n" + base64(sign(signature + trusted)) + "\n";
  }

  std::string sign(const std::string& message) const {
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), secret_key);
    return raw(signature, sizeof signature);
  }
};

const std::string kPackage(70000, 'p');

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the updater's real steps against a local feed: offer() sets the signature the feed hands
// out, update() checks, downloads and installs to target.
class UpdaterTest : public ::testing::Test {
 protected:
  // The feed offers version 0.2.0 for 0.1.61 with the given signature file text.
  void offer(std::string signature_file) {
    // An empty text becomes null, and the feed then leaves the "signature" member out altogether.
    signature_ = signature_file.empty() ? Json() : Json(base64(signature_file));
  }

  std::expected<void, UpdateError> update(std::vector<Json>* messages = nullptr) {
    auto found = update::check_for_update(config);
    // A failed check and an answer without an offer both end here as a feed error, so a test that
    // cares which it was has to call check_for_update itself.
    if (!found || !*found) {
      return std::unexpected(UpdateError{UpdateError::Kind::feed, "no offer"});
    }
    auto package = update::download_update(config, **found, [&](const Json& m) {
      if (messages != nullptr) {
        messages->push_back(m);
      }
    });
    if (!package) {
      return std::unexpected(package.error());
    }
    return update::install_update(*package, target);
  }

  SigningKey key;
  Json signature_;
  std::string asked_path_;
  std::string raw_feed_;  // when set, the feed's whole answer
  // Declared after the fields its handlers read, so it is destroyed before them and no request can
  // reach a dead member.
  LocalHttpServer server{[this](httplib::Server& s) {
    s.Get("/api/updates/windows-x86_64/0.1.61",
          [this](const httplib::Request& r, httplib::Response& res) {
            asked_path_ = r.path;
            if (!raw_feed_.empty()) {
              res.set_content(raw_feed_, "application/json");
              return;
            }
            Json body = {{"version", "0.2.0"}, {"url", server.url("/package")}};
            if (!signature_.is_null()) {
              body["signature"] = signature_;
            }
            res.set_content(body.dump(), "application/json");
          });
    s.Get("/package", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kPackage, "application/octet-stream");
    });
  }};
  testing::TempProfile profile;
  std::filesystem::path target = profile.root() / "mirevast";
  // Must stay below key and server, since members are initialised in order of declaration and both
  // are used here. The version has to match the one in the server's route.
  update::UpdaterConfig config{server.url("/api"), key.public_file_base64(), "0.1.61"};
};

TEST_F(UpdaterTest, InstallsAPackageSignedWithTheConfiguredKey) {
  for (char algorithm : {'D', 'd'}) {
    // Removes what the previous round installed, so the file read below can only come from this
    // algorithm's package.
    std::filesystem::remove(target);
    offer(key.signature_file(kPackage, algorithm));
    std::vector<Json> messages;
    ASSERT_TRUE(update(&messages)) << algorithm;
    EXPECT_EQ(read_file(target), kPackage);
    EXPECT_EQ(asked_path_, "/api/updates/windows-x86_64/0.1.61");
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages.front(),
              Json({{"event", "Started"}, {"data", {{"contentLength", kPackage.size()}}}}));
    std::size_t received = 0;
    // Leaves out the first and the last message. The chunk lengths between them have to add up to
    // the full 70,000 bytes.
    for (std::size_t i = 1; i + 1 < messages.size(); ++i) {
      EXPECT_EQ(messages[i]["event"], "Progress");
      received += messages[i]["data"]["chunkLength"].get<std::size_t>();
    }
    EXPECT_EQ(received, kPackage.size());
    EXPECT_EQ(messages.back(), Json({{"event", "Finished"}}));
  }
}

// Every case must end without a file at target, so a refusal after the package had already been
// written there would also fail.
TEST_F(UpdaterTest, RefusesEveryPackageTheKeyDidNotSignAndInstallsNothing) {
  SigningKey stranger;
  unsigned char other_id[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::string good = key.signature_file(kPackage);
  std::string forged_comment = good;
  // One letter changes and the length stays the same. The signature over the package remains
  // valid, so only the second signature can reveal the change.
  forged_comment.replace(forged_comment.find("timestamp"), 9, "timestanp");
  // The stranger's file with our key id gets past a comparison of ids and must fail on the
  // signature itself. The "wrong key id" case is the reverse: a genuine signature under a foreign
  // id.
  const struct {
    const char* what;
    std::string signature_file;
  } cases[] = {
      {"missing signature", ""},
      {"another key", stranger.signature_file(kPackage)},
      {"another key claiming our key id", stranger.signature_file(kPackage, 'D', key.key_id)},
      {"wrong key id", key.signature_file(kPackage, 'D', other_id)},
      {"signature of another package", key.signature_file(kPackage + "x")},
      {"altered trusted comment", forged_comment},
      {"not a signature file", "garbage"},
  };
  for (const auto& c : cases) {
    offer(c.signature_file);
    EXPECT_FALSE(update()) << c.what;
    EXPECT_FALSE(std::filesystem::exists(target)) << c.what;
  }
}

// The notes reach the page as JSON; notes nested beyond any description would overflow the
// stack when written out, so such a feed is no update description.
TEST_F(UpdaterTest, AFeedNestedTooDeeplyIsNoUpdateDescription) {
  // All the brackets are closed, so the depth of the notes is what the feed has to be refused for.
  raw_feed_ = R"({"version":"0.2.0","url":"x","notes":)" + std::string(100000, '[') +
              std::string(100000, ']') + "}";
  auto found = update::check_for_update(config);
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error().kind, UpdateError::Kind::feed);
}

TEST(UpdaterConfigTest, FeedPathCarriesTheRunningVersionAndAnEmptyBaseUrlMeansNoUpdates) {
  EXPECT_EQ(update::feed_path("0.1.61"), "/updates/windows-x86_64/0.1.61");
  EXPECT_FALSE(update::check_for_update({"", "key", "0.1.61"}));
}

TEST(MinisignTest, RefusesAKeyThatIsNotAMinisignPublicKey) {
  SigningKey key;
  // The second call passes the same signature file contents and package with the real key, so the
  // refusal here is due to the key alone.
  EXPECT_FALSE(update::verify_minisign("bm90IGEga2V5", key.signature_file("p"), "p"));
  EXPECT_TRUE(update::verify_minisign(key.public_file_base64(), key.signature_file("p"), "p"));
}

}  // namespace
}  // namespace mirevast::update
