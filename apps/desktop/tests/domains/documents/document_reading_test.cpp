// Documents a run stored but never read, because the process ended while it read them: the
// next start names them, of every account, and reads them from their originals.

#include "domains/documents/document_reading.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "documents_fixture.hpp"

namespace mirevast::documents {
namespace {

TEST_F(DocumentsTest, DocumentsLeftStoredAreReadAtTheNextStart) {
  const std::string first = store("Angebot für die Küche\n\nPreis 1200 EUR\n", "angebot.txt").id;
  const std::string other =
      store("Lieferschein der zweiten Firma\n", "lieferschein.txt", "cloud:org-2").id;
  const std::string lost = store("Notiz ohne Datei\n", "notiz.txt").id;
  const std::string read = store("Schon gelesen\n", "gelesen.txt").id;
  live.exec("UPDATE sources SET state = 'extracted' WHERE id = '" + read + "'");
  std::filesystem::remove(live.data_dir() / column("stored_path", lost));

  const auto unread = unread_documents(live.pool());
  ASSERT_TRUE(unread);
  std::vector<std::string> named;
  for (const UnreadDocument& document : *unread) {
    named.push_back(document.scope + " " + document.id);
  }
  std::ranges::sort(named);
  std::vector<std::string> expected = {"local " + first, "cloud:org-2 " + other, "local " + lost};
  std::ranges::sort(expected);
  EXPECT_EQ(named, expected);

  // Once the program stops, no further document is begun.
  const std::atomic<bool> stopped{true};
  read_unread_documents(state, *unread, &stopped);
  EXPECT_EQ(column("state", first), "stored");

  read_unread_documents(state, *unread);
  EXPECT_EQ(column("state", first), "extracted");
  EXPECT_EQ(column("state", other), "extracted");
  EXPECT_EQ(column("state", lost), "stored");  // logged; the others went on
  EXPECT_GE(live.integer("SELECT count(*) FROM source_passages WHERE source_id = '" + first + "'"),
            1);
  EXPECT_EQ(unread_documents(live.pool()).value_or(std::vector<UnreadDocument>{}),
            (std::vector<UnreadDocument>{{"local", lost}}));
}

}  // namespace
}  // namespace mirevast::documents
