// The tax rows printed for an issued invoice: its positions' breakdown only when that gives the
// stored figures, else the stored figures themselves, so a document never states another tax.

#include "domains/invoicing/stored_tax_breakdown.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace mirevast::invoicing {
namespace {

TEST(StoredTaxBreakdown, PrintsThePositionsOnlyWhenTheyGiveTheStoredFigures) {
  const std::vector<TaxableLine> mixed = {{3750, 1900}, {150, 700}};
  struct Case {
    const char* name;
    StoredInvoiceTotals stored;
    std::vector<TaxableLine> lines;
    std::vector<TaxRateGroup> expected;
    bool matching;
  };
  const std::vector<Case> cases = {
      {"positions give the stored figures",
       {0, 3900, 724, 4624, false},
       mixed,
       {{700, 150, 11, 161}, {1900, 3750, 713, 4463}},
       true},
      {"stored tax one cent off",
       {0, 3900, 725, 4625, false},
       mixed,
       {{0, 3900, 725, 4625}},
       false},
      {"stored total off", {1900, 3900, 724, 4625, false}, mixed, {{1900, 3900, 724, 4625}}, false},
      {"nothing stored, positions disagree", {1900, 0, 0, 0, false}, mixed, {}, false},
      {"small business", {0, 3900, 0, 3900, true}, mixed, {{0, 3900, 0, 3900}}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(check_stored_tax_breakdown("7", c.stored, c.lines), c.expected) << c.name;
    EXPECT_EQ(breakdown_matching_stored(c.stored, c.lines).has_value(), c.matching) << c.name;
  }
}

}  // namespace
}  // namespace mirevast::invoicing
