/*
 * Checks that the embedded front end yields a context with a readable start page and an icon 16
 * pixels wide, and that an empty table is refused with an exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/desktop/application_context.hpp"

namespace mirevast::shell {
namespace {

TEST(ApplicationContext, CarriesTheFrontEndAndTheIconAndRefusesABuildWithoutAStartPage) {
  ApplicationContext context = create_application_context(embedded_front_end());
  EXPECT_TRUE(context.files.read_file("/index.html"));
  ASSERT_NE(context.icon, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(context.icon.get()), 16);
  EXPECT_THROW(build_context(EmbeddedTable{}), std::runtime_error);
}

}  // namespace
}  // namespace mirevast::shell
