// Which embedded file answers a path, with which content type and policy.

#include <gtest/gtest.h>

#include <string>

#include "shell/front_end_requests.hpp"
#include "shell/security_policy.hpp"

namespace mirevast::shell {
namespace {

// "<p>docs</p>" and "<p>guide</p>" as Brotli streams.
constexpr unsigned char kDocs[] = {15, 5, 128, 60, 112, 62, 100, 111, 99, 115, 60, 47, 112, 62, 3};
constexpr unsigned char kGuide[] = {31, 11,  0,  248, 37,  121, 124, 224,
                                    74, 144, 77, 202, 136, 102, 58,  6};
// The entry document stands last, so the first two entries alone make a front end without one. It
// shares its bytes with /docs.html, so only the response's path tells the two apart.
constexpr EmbeddedFile kFiles[] = {
    {"/docs.html", kDocs}, {"/guide/index.html", kGuide}, {"/index.html", kDocs}};
constexpr std::string_view kDigests[] = {"'sha256-A'"};

TEST(FrontEndRequests, TriesThePathThenHtmlThenFolderIndexThenTheEntryDocument) {
  EmbeddedFrontEndFiles files({kFiles, kDigests, {}});
  struct Case {
    const char* request;
    const char* served;
  };
  // "/guide" matches neither itself nor "/guide.html", so the folder's index answers. Matching is
  // case-sensitive and ".." is not resolved: both such requests fall through to the entry
  // document, while a doubled leading slash still finds its file.
  const Case cases[] = {
      {"/docs.html", "/docs.html"},
      {"/docs", "/docs.html"},
      {"/guide", "/guide/index.html"},
      {"/guide/", "/guide/index.html"},
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/nope", "/index.html"},
      {"/DOCS.HTML", "/index.html"},
      {"/../docs.html", "/index.html"},
      {"//docs.html", "/docs.html"},
  };
  for (const Case& c : cases) {
    auto response = resolve_front_end_request(files, c.request);
    // Stops the test here on a failure, since the lines below dereference the response.
    ASSERT_TRUE(response) << c.request;
    EXPECT_EQ(response->path, c.served) << c.request;
    EXPECT_EQ(response->content_type, "text/html; charset=utf-8") << c.request;
    EXPECT_EQ(response->policy, policy_with_script_digests(kDigests)) << c.request;
  }
}

TEST(FrontEndRequests, FailsOnlyWithoutAnEntryDocument) {
  // Leaves out /index.html: an unknown path then has nothing to fall back on, while "/docs" still
  // resolves through "/docs.html".
  EmbeddedFrontEndFiles files({std::span(kFiles).first(2), kDigests, {}});
  EXPECT_FALSE(resolve_front_end_request(files, "/nope"));
  EXPECT_TRUE(resolve_front_end_request(files, "/docs"));
}

TEST(FrontEndRequests, ServesTheBuiltFilesWithTheirTypes) {
  EmbeddedFrontEndFiles files(embedded_front_end());
  std::size_t checked = 0;
  for (const EmbeddedFile& file : files.list_files()) {
    auto response = resolve_front_end_request(files, file.path);
    ASSERT_TRUE(response) << file.path;
    EXPECT_EQ(response->path, file.path);
    std::string_view type = response->content_type;
    if (file.path.ends_with(".js")) {
      EXPECT_EQ(type, "text/javascript; charset=utf-8");
      ++checked;
    } else if (file.path.ends_with(".css")) {
      EXPECT_EQ(type, "text/css; charset=utf-8");
      ++checked;
    } else if (file.path.ends_with(".png")) {
      EXPECT_EQ(type, "image/png");
      ++checked;
    } else if (file.path.ends_with(".svg")) {
      EXPECT_EQ(type, "image/svg+xml");
      ++checked;
    }
    // Only documents carry a policy; scripts, styles and images come without one.
    EXPECT_EQ(response->policy.has_value(), file.path.ends_with(".html")) << file.path;
  }
  // Keeps the loop from passing on an empty or nearly empty set of built files, where few or none
  // of the type checks would run.
  EXPECT_GE(checked, 4u);
}

TEST(SecurityPolicy, AppendsDigestsToScriptSources) {
  EXPECT_EQ(kContentSecurityPolicy.size(), 322u);
  std::string_view digests[] = {"'sha256-one'", "'sha256-two'"};
  std::string policy = policy_with_script_digests(digests);
  // rfind from position 0 can match only at the start, so this compares the prefix: the digests
  // follow 'self' and come before style-src.
  EXPECT_EQ(
      policy.rfind("default-src 'self'; script-src 'self' 'sha256-one' 'sha256-two'; style-src", 0),
      0u);
  // Each digest is 12 characters with its quotes, plus a space before it: 2 * 13 = 26.
  EXPECT_EQ(policy.size(), 322u + 26u);
  EXPECT_EQ(policy_with_script_digests({}), kContentSecurityPolicy);
}

}  // namespace
}  // namespace mirevast::shell
