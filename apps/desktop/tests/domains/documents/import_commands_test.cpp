// add_document through the dispatcher and its body directly, over a live database and the real
// originals folder: the answer's form, bytes held once, versions, the size limit, the name kept
// as a plain one, and what reading leaves for files nothing can read.

#include "domains/documents/import_commands.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/sha256.hpp"
#include "documents_fixture.hpp"

namespace mirevast::documents {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOrion = "# Projekt Orion\n\nDer Vertrag läuft bis 2025.";

Json byte_array(std::string_view bytes) {
  Json array = Json::array();
  for (const char byte : bytes) {
    array.push_back(static_cast<unsigned char>(byte));
  }
  return array;
}

Json upload(std::string_view name, std::string_view bytes) {
  return {{"fileName", name}, {"bytes", byte_array(bytes)}};
}

std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) {
    keys.push_back(key);
  }
  return keys;
}

std::string file_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class ImportCommandsTest : public DocumentsTest {
 protected:
  std::vector<fs::path> originals_on_disk() const {
    std::vector<fs::path> files;
    if (fs::exists(originals())) {
      for (const auto& entry : fs::directory_iterator(originals())) {
        files.push_back(entry.path());
      }
    }
    return files;
  }
  std::int64_t count(const std::string& sql) { return live.integer(sql); }
};

TEST_F(ImportCommandsTest, AMarkdownFileIsReadOnceAndHeldOnce) {
  const Json first = call("add_document", upload("Projekt Orion.md", kOrion));
  ASSERT_TRUE(first.contains("source")) << first.dump();
  EXPECT_EQ(keys_of(first),
            (std::vector<std::string>{"source", "alreadyHeld", "extractionNote", "passages"}));
  EXPECT_EQ(keys_of(first["source"]),
            (std::vector<std::string>{"id", "accountScope", "originalFilename", "mediaType",
                                      "declaredMediaType", "byteSize", "contentHash", "storedPath",
                                      "receivedAt", "businessDate", "state", "extractor",
                                      "extractorVersion", "extractionError", "importError",
                                      "version", "supersedesId", "documentKey"}));
  const Json& source = first["source"];
  EXPECT_EQ(source["state"], "extracted");
  EXPECT_EQ(source["extractor"], "mirevast-text");
  EXPECT_EQ(source["extractorVersion"], "3");
  EXPECT_EQ(source["byteSize"], kOrion.size());
  EXPECT_EQ(source["originalFilename"], "Projekt Orion.md");
  EXPECT_EQ(first["alreadyHeld"], false);
  EXPECT_TRUE(first["extractionNote"].is_null());
  EXPECT_EQ(first["passages"], 1);

  const Json again = call("add_document", upload("Projekt Orion.md", kOrion));
  EXPECT_EQ(again["alreadyHeld"], true);
  EXPECT_EQ(again["source"], source);
  EXPECT_TRUE(again["extractionNote"].is_null());
  EXPECT_EQ(again["passages"], 1);

  const auto files = originals_on_disk();
  ASSERT_EQ(files.size(), 1U);
  EXPECT_EQ(files[0].filename().string(), source["id"].get<std::string>());
  EXPECT_EQ(files[0].filename().string().size(), 32U);
  EXPECT_EQ(base::sha256_hex(file_bytes(files[0])), source["contentHash"]);
  EXPECT_EQ(count("SELECT count(*) FROM source_passages"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs WHERE action = 'document_add' AND "
                  "entity_type = 'document'"),
            2);
}

TEST_F(ImportCommandsTest, OtherBytesUnderTheSameNameBecomeTheNextVersion) {
  const Json first = call("add_document", upload("Projekt Orion.md", kOrion));
  const Json second =
      call("add_document", upload("Projekt Orion.md", "# Projekt Orion\n\nVerlängert bis 2027."));
  ASSERT_TRUE(second.contains("source")) << second.dump();
  EXPECT_EQ(second["alreadyHeld"], false);
  EXPECT_EQ(second["source"]["version"], 2);
  EXPECT_EQ(second["source"]["supersedesId"], first["source"]["id"]);
  EXPECT_EQ(second["source"]["state"], "extracted");
  EXPECT_EQ(originals_on_disk().size(), 2U);
  EXPECT_EQ(call("list_documents").size(), 1U);
}

TEST_F(ImportCommandsTest, EmptyAndOversizedFilesAreRefusedBeforeAnythingIsStored) {
  const std::string too_large(kMaxUploadBytes + 1, 'a');
  EXPECT_EQ(call("add_document", upload("leer.txt", ""))["message"], "Die Datei ist leer.");
  auto refused = add_document(state, {"gross.txt", std::nullopt, arrived(too_large)});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message,
            "Die Datei ist zu groß. Es sind höchstens 64 MB (67.108.864 Bytes) möglich.");
  EXPECT_TRUE(originals_on_disk().empty());
  EXPECT_EQ(count("SELECT count(*) FROM sources"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), 0);

  const std::string largest(kMaxUploadBytes, 'a');
  auto accepted = add_document(state, {"gross.txt", std::nullopt, arrived(largest)});
  ASSERT_TRUE(accepted) << accepted.error().message;
  EXPECT_EQ(accepted->source.byte_size, static_cast<std::int64_t>(kMaxUploadBytes));
  EXPECT_EQ(originals_on_disk().size(), 1U);
}

// The limit once, exactly: a file one byte over it is not "64.0 MB" of a 64 MB limit.
TEST(UploadSizeRefusal, NamesTheLimitOnceInMegabytesAndBytes) {
  EXPECT_EQ(upload_size_refusal(1), std::nullopt);
  EXPECT_EQ(upload_size_refusal(kMaxUploadBytes), std::nullopt);
  for (const std::size_t size : {kMaxUploadBytes + 1, std::size_t{70'000'000}}) {
    EXPECT_EQ(upload_size_refusal(size),
              "Die Datei ist zu groß. Es sind höchstens 64 MB (67.108.864 Bytes) möglich.");
  }
  EXPECT_EQ(upload_size_refusal(0), "Die Datei ist leer.");
}

TEST_F(ImportCommandsTest, ArgumentsThatAreNoBytesAreRefusedByTheCommandLayer) {
  struct Case {
    Json bytes;
    const char* refusal;
  };
  const Case cases[] = {
      {Json::array({65, 256}),
       "„bytes“ muss eine Folge von Bytes (ganze Zahlen von 0 bis 255) sein."},
      {Json::array({-1}), "„bytes“ muss eine Folge von Bytes (ganze Zahlen von 0 bis 255) sein."},
      {Json::array({1.5}), "„bytes“ muss eine Folge von Bytes (ganze Zahlen von 0 bis 255) sein."},
      {"AAA", "„bytes“ muss eine Folge von Bytes (ganze Zahlen von 0 bis 255) sein."},
      {nullptr, "„bytes“ fehlt."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(call("add_document", {{"fileName", "a.txt"}, {"bytes", c.bytes}}), c.refusal)
        << c.bytes.dump();
  }
  EXPECT_EQ(count("SELECT count(*) FROM sources"), 0);
}

// A name that turns its end around (U+202E before "fdp.exe" shows it as "exe.pdf") or breaks a
// line is kept without those characters; one that names a folder is refused.
TEST_F(ImportCommandsTest, TheFileNameIsKeptAsAPlainName) {
  const Json added = call("add_document", upload("Rechnung\u202Efdp\n.exe", "eins"));
  EXPECT_EQ(added["source"]["originalFilename"], "Rechnungfdp.exe") << added;
  EXPECT_EQ(call("add_document", upload("../a.txt", "zwei")),
            Json({{"message", "Der Dateiname ist ungültig."}}));
  EXPECT_EQ(count("SELECT count(*) FROM sources"), 1);
}

TEST_F(ImportCommandsTest, AnAbsentOrNullDeclaredTypeIsNone) {
  Json absent = upload("a.txt", "eins");
  Json null = upload("b.txt", "zwei");
  null["declaredMediaType"] = nullptr;
  Json given = upload("c.csv", "a,b\n1,2\n");
  given["declaredMediaType"] = "text/csv";
  for (Json* args : {&absent, &null}) {
    const Json answer = call("add_document", *args);
    EXPECT_TRUE(answer["source"]["declaredMediaType"].is_null()) << answer.dump();
    EXPECT_EQ(answer["source"]["mediaType"], "text/plain");
  }
  const Json table = call("add_document", given);
  EXPECT_EQ(table["source"]["declaredMediaType"], "text/csv");
  EXPECT_EQ(table["source"]["mediaType"], "text/csv");
  EXPECT_EQ(table["source"]["state"], "extracted");
}

TEST_F(ImportCommandsTest, HeldBytesNotYetReadInFullAreReadAgain) {
  // Stored by another importer, never read: the upload reads it.
  const std::string id = store(std::string(kOrion), "Orion.md").id;
  const Json answer = call("add_document", upload("Projekt Orion.md", kOrion));
  EXPECT_EQ(answer["alreadyHeld"], true);
  EXPECT_EQ(answer["source"]["id"], id);
  EXPECT_EQ(answer["source"]["state"], "extracted");
  EXPECT_EQ(answer["passages"], 1);
}

TEST_F(ImportCommandsTest, UnreadableFilesAreStoredWithTheReason) {
  const Json binary = call("add_document", upload("daten.bin", std::string("\x01\x00\x02", 3)));
  EXPECT_EQ(binary["source"]["state"], "unsupported");
  EXPECT_EQ(binary["extractionNote"], binary["source"]["extractionError"]);
  EXPECT_FALSE(binary["extractionNote"].is_null());
  EXPECT_EQ(binary["passages"], 0);
  EXPECT_EQ(originals_on_disk().size(), 1U);
}

}  // namespace
}  // namespace mirevast::documents
