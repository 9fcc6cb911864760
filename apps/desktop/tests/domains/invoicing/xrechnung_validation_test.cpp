// Every kind of XRechnung the export writes, checked as German public-sector receivers check
// it, by the offline validator beside the repository (support/xrechnung_validator.hpp). The
// files are written first and checked together, side by side. A document with a known fault
// shows that the validator does refuse.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "domains/invoicing/invoice_account_fixture.hpp"
#include "support/xrechnung_validator.hpp"

namespace mirevast::invoicing {
namespace {

namespace fs = std::filesystem;

using testing::validate_xrechnung;
using Verdict = testing::XRechnungVerdict;

class XRechnungValidationTest : public InvoiceAccountTest {
 protected:
  // The exported file of a new invoice with the settings and arguments given.
  fs::path exported(const Json& settings, const Json& args) {
    save_settings(settings);
    const std::int64_t id = issue(args);
    const Json path = call("generate_invoice_xrechnung", {{"invoiceId", id}});
    EXPECT_TRUE(path.is_string()) << args.dump() << ": " << path.dump();
    return path.is_string() ? fs::path(path.get<std::string>()) : fs::path();
  }
};

TEST_F(XRechnungValidationTest, EveryExportedKindPassesTheOfficialRules) {
  ASSERT_TRUE(fs::exists(testing::xrechnung_validator()))
      << "the XRechnung validator is missing at " << testing::xrechnung_validator()
      << "; the shared folder must sit beside the repository";
  const Json seller = with(filled_settings(), "smallBusiness", false);
  Json buyer = new_invoice();
  buyer.update(filled_buyer());
  const auto items = [](const char* json) { return Json::parse(json); };
  const Json small_business = with(seller, "smallBusiness", true);

  struct Kind {
    std::string name;
    fs::path file;
  };
  std::vector<Kind> kinds = {
      {"19 %", exported(seller, with(buyer, "items", items(R"([["Beratung", 3, 1250, 1900]])")))},
      {"19 % and 7 %, control characters in a text",
       exported(seller, with(with(buyer, "customerName", "Müller\x07 & Söhne"), "items",
                             items(R"([["Beratung\u0001 <vor Ort>", 3, 1250, 1900],
                                       ["Porto", 1, 150, 700]])")))},
      {"0 %", exported(seller, with(buyer, "items", items(R"([["Fachbuch", 2, 2490, 0]])")))},
      {"small business",
       exported(small_business, with(buyer, "items", items(R"([["Beratung", 3, 1250, 1900],
                                                              ["Porto", 1, 150, 700]])")))},
      // A line takes at least one piece at no negative price, so nothing is a free line.
      {"small business, positions adding up to nothing",
       exported(small_business,
                with(buyer, "items", items(R"([["Leistung", 1, 0, 0], ["Zugabe", 2, 0, 0]])")))},
  };
  for (const Kind& kind : kinds) {
    ASSERT_FALSE(kind.file.empty()) << kind.name;
  }

  // The first document without its buyer reference breaks a German rule.
  std::ifstream first(kinds.front().file);
  std::stringstream broken;
  for (std::string line; std::getline(first, line);) {
    if (line.find("<cbc:BuyerReference>") == std::string::npos) {
      broken << line << "\n";
    }
  }
  const fs::path faulty = kinds.front().file.parent_path() / "faulty.xml";
  std::ofstream(faulty) << broken.str();

  std::vector<std::future<Verdict>> verdicts;
  for (const Kind& kind : kinds) {
    verdicts.push_back(std::async(std::launch::async, validate_xrechnung, kind.file));
  }
  auto refused = std::async(std::launch::async, validate_xrechnung, faulty);
  double seconds = 0;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const Verdict verdict = verdicts[i].get();
    seconds += verdict.seconds;
    EXPECT_TRUE(verdict.accepted) << kinds[i].name << ":\n" << verdict.report;
  }
  const Verdict faulty_verdict = refused.get();
  EXPECT_FALSE(faulty_verdict.accepted) << faulty_verdict.report;
  EXPECT_NE(faulty_verdict.report.find("BR-DE-15"), std::string::npos) << faulty_verdict.report;
  RecordProperty("validation_seconds_per_file",
                 std::to_string((seconds + faulty_verdict.seconds) / (kinds.size() + 1)));
}

}  // namespace
}  // namespace mirevast::invoicing
