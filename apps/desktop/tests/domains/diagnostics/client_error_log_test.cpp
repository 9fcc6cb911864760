/*
 * Checks the redaction of diagnostic text and the log of client errors, a file with one JSON
 * object per line. The redaction tests call the text function directly, while the log tests share
 * a fixture with a temporary profile and go through append, load and clear. Several of them write
 * or read the raw bytes themselves, because loading hides broken lines and would not show what is
 * really on disk. The limits on characters and lines, the file's permissions and a failing write
 * are covered as well.
 */
#include "domains/diagnostics/client_error_log.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "domains/diagnostics/diagnostic_redaction.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::diagnostics {
namespace {

namespace fs = std::filesystem;

TEST(DiagnosticRedaction, ReplacesSecretsAndPersonalData) {
  // The pair brackets the length at which a run of letters and digits counts as a token: 45
  // characters are replaced, 39 are left alone.
  const std::string run45 = "abcdefghij0123456789abcdefghij0123456789abcde";
  const std::string run39 = run45.substr(0, 39);
  struct Case {
    std::string text;
    std::string cleaned;
  };
  // Near misses stand beside the hits: the year 2024 survives next to a phone number, xoxz- next
  // to xoxb-, and sk-abc is too short to be taken for a key.
  const Case cases[] = {
      {"Kontakt max.muster@example.com, IBAN DE89 3704 0044 0532 0130 00, Betrag 1.234,56 €, "
       "danke",
       "Kontakt [redacted:email], IBAN [redacted:iban], Betrag [redacted:amount], danke"},
      {"Summe 12.500 EUR offen", "Summe [redacted:amount] offen"},
      {"id " + run45 + " ende", "id [redacted:token] ende"},
      {"id " + run39 + " ende", "id " + run39 + " ende"},
      {"Rückruf unter 0171 2345678, Stand 2024", "Rückruf unter [redacted:number], Stand 2024"},
      {"Bearer eyJhbGciOi.eyJzdWIi.c2lnbmF0dXJl", "Bearer [redacted:token]"},
      {"key=sk-proj1234abcd", "key=[redacted:token]"},
      {"slack xoxb-abcdefgh und xoxz-abcdefgh", "slack [redacted:token] und xoxz-abcdefgh"},
      {"shop shpat_0123456789 / shpss_abcdefgh", "shop [redacted:token] / [redacted:token]"},
      {"kurz sk-abc bleibt", "kurz sk-abc bleibt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(redact_diagnostic_text(c.text), c.cleaned) << c.text;
  }
}

TEST(DiagnosticRedaction, CutsToFirst4000Characters) {
  std::string text;
  // The size is in bytes. No character here takes more than two, so 10000 bytes hold at least 5000
  // characters, well above the limit.
  while (text.size() < 5000 * 2) {
    text += "Grüße ";  // six characters, seven bytes
  }
  std::string cleaned = redact_diagnostic_text(text);
  std::size_t chars = 0;
  for (unsigned char byte : cleaned) {
    // In UTF-8 each byte after the first of a character has the form 10xxxxxx. Adding one for all
    // other bytes therefore counts characters.
    chars += (byte & 0xC0) != 0x80;
  }
  EXPECT_EQ(chars, kMaxDiagnosticChars);
  // The result must be a plain beginning of the input: no note is added at the cut, and no
  // character is split, since half a character would be miscounted or mismatched.
  EXPECT_TRUE(text.starts_with(cleaned));
}

// Gives each test its own profile folder, so no log carries over from one test to the next.
class ClientErrorLog : public ::testing::Test {
 protected:
  // The number appears only in the message, which lets a test tell which records survived and in
  // what order. The label is left empty.
  ClientErrorRecord record(int n) const {
    return {"2025-01-15T10:00:00+00:00", std::nullopt, "Fehler " + std::to_string(n), "stack",
            "0.1.0"};
  }
  fs::path file() const { return client_error_file(dir_); }
  std::string content() const {
    std::ifstream in(file(), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  // Creates the folder itself, since no append has done so yet. The stream is a temporary and
  // closes at the end of the statement, so the bytes are written before the test reads them.
  void write_file(std::string_view bytes) const {
    fs::create_directories(file().parent_path());
    std::ofstream(file(), std::ios::binary) << bytes;
  }

  testing::TempProfile profile_;
  // Initialised from profile_, so it must stay declared after it.
  fs::path dir_ = profile_.root() / "data";
};

TEST_F(ClientErrorLog, KeepsTheNewest200Lines) {
  // One append more than the limit: record 1 drops out and the file runs from 2 to 201.
  for (int n = 1; n <= 201; ++n) {
    ASSERT_TRUE(append_client_error(dir_, record(n)));
  }
  auto records = load_client_errors(dir_);
  ASSERT_EQ(records.size(), kMaxClientErrors);
  EXPECT_EQ(records.front().message, "Fehler 2");
  EXPECT_EQ(records.back().message, "Fehler 201");
  EXPECT_FALSE(fs::exists(file().parent_path() / kClientErrorTempFile));
}

TEST_F(ClientErrorLog, WritesCompactLinesInMemberOrder) {
  ClientErrorRecord labelled = record(1);
  labelled.label = "Chat";
  ASSERT_TRUE(append_client_error(dir_, record(0)));
  ASSERT_TRUE(append_client_error(dir_, labelled));
  // Compares the raw bytes, which pins the key order, the missing spaces and the final line break.
  // An empty label is written as null, not left out.
  EXPECT_EQ(content(),
            "{\"occurredAt\":\"2025-01-15T10:00:00+00:00\",\"label\":null,\"message\":\"Fehler "
            "0\",\"stack\":\"stack\",\"appVersion\":\"0.1.0\"}\n"
            "{\"occurredAt\":\"2025-01-15T10:00:00+00:00\",\"label\":\"Chat\",\"message\":"
            "\"Fehler 1\",\"stack\":\"stack\",\"appVersion\":\"0.1.0\"}\n");
}

TEST_F(ClientErrorLog, IsTheOwnersAloneAndKeepsNoPastedSecret) {
  ClientErrorRecord pasted = record(1);
  // Each field carries its secret in a different form: key=value, a quoted JSON value and a Bearer
  // header. A pattern that misses one form fails here.
  pasted.label = "Anmeldung password=Sommer2024";
  pasted.message = R"(Fehler bei {"password":"hunter22"})";
  pasted.stack = "fetch with Bearer abcdefghijklmnop\n  at login";
  ASSERT_TRUE(append_client_error(dir_, pasted));
  // The mask keeps the read, write and execute bits of owner, group and others, so any access
  // beyond the owner's read and write fails the comparison.
  EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  const std::string written = content();
  for (const char* secret : {"Sommer2024", "hunter22", "abcdefghijklmnop"}) {
    EXPECT_EQ(written.find(secret), std::string::npos) << secret;
  }
  const auto records = load_client_errors(dir_);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].message, R"(Fehler bei {"password":"[redacted]"})");
  EXPECT_EQ(records[0].stack, "fetch with Bearer [redacted]\n  at login");
}

TEST_F(ClientErrorLog, BrokenLinesAreSkippedWhenListedAndKeptOnAppend) {
  std::string good = client_error_record_json(record(1)).dump();
  // Five lines: a good one ended by CR LF, text that is not JSON, an empty line, an object whose
  // stack is a number, and a good one again. All five are read as lines, but only the two good
  // ones load as records.
  write_file(good +
             "\r\nnot json\n\n{\"occurredAt\":\"x\",\"message\":\"m\",\"stack\":1,"
             "\"appVersion\":\"v\"}\n" +
             good + "\n");
  EXPECT_EQ(read_client_error_lines(file()).size(), 5u);
  EXPECT_EQ(load_client_errors(dir_).size(), 2u);

  // Appending works on lines, not on parsed records, so the three unusable lines stay where they
  // were and the count goes from five to six.
  ASSERT_TRUE(append_client_error(dir_, record(2)));
  auto lines = read_client_error_lines(file());
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], good);  // the CR LF break was one break
  EXPECT_EQ(lines[1], "not json");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(load_client_errors(dir_).back().message, "Fehler 2");
}

TEST_F(ClientErrorLog, LabelMayBeMissingButNotOfAnotherType) {
  // The unknown key "extra" does not make the line invalid.
  auto missing = parse_client_error_line(
      R"({"occurredAt":"t","message":"m","stack":"s","appVersion":"v","extra":1})");
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->label);
  EXPECT_FALSE(parse_client_error_line(
      R"({"occurredAt":"t","label":5,"message":"m","stack":"s","appVersion":"v"})"));
}

TEST_F(ClientErrorLog, FileThatIsNotUtf8IsReplaced) {
  // The byte FF never occurs in UTF-8. The file as a whole then counts as having no lines, and the
  // next append starts again with one.
  write_file("\xFF\xFE broken\n");
  EXPECT_TRUE(read_client_error_lines(file()).empty());
  ASSERT_TRUE(append_client_error(dir_, record(1)));
  EXPECT_EQ(read_client_error_lines(file()).size(), 1u);
}

TEST_F(ClientErrorLog, ClearDeletesOnlyTheFile) {
  EXPECT_TRUE(clear_client_error_log(dir_));  // nothing there yet
  ASSERT_TRUE(append_client_error(dir_, record(1)));
  ASSERT_TRUE(clear_client_error_log(dir_));
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_TRUE(fs::exists(file().parent_path()));
  EXPECT_TRUE(load_client_errors(dir_).empty());
}

TEST_F(ClientErrorLog, FailedWriteLeavesTheOldFile) {
  ASSERT_TRUE(append_client_error(dir_, record(1)));
  std::string before = content();
  // A folder in the temporary file's place makes the write fail.
  fs::create_directories(file().parent_path() / kClientErrorTempFile);
  auto appended = append_client_error(dir_, record(2));
  ASSERT_FALSE(appended);
  EXPECT_FALSE(appended.error().detail.empty());
  // The write goes to the temporary name first, so its failure never touches the log, which must
  // still hold the same bytes.
  EXPECT_EQ(content(), before);
}

}  // namespace
}  // namespace mirevast::diagnostics
