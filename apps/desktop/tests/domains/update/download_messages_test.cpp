/*
 * Pins the exact JSON text of the download messages: an unknown length is written as null instead
 * of being left out, and the finished message has no data member.
 */
#include "domains/update/download_messages.hpp"

#include <gtest/gtest.h>

namespace mirevast::update {
namespace {

TEST(UpdateDownloadMessages, ExactForms) {
  EXPECT_EQ(download_started_message(std::nullopt).dump(),
            R"({"event":"Started","data":{"contentLength":null}})");
  EXPECT_EQ(download_started_message(1024).dump(),
            R"({"event":"Started","data":{"contentLength":1024}})");
  EXPECT_EQ(download_progress_message(512).dump(),
            R"({"event":"Progress","data":{"chunkLength":512}})");
  EXPECT_EQ(download_finished_message().dump(), R"({"event":"Finished"})");
}

}  // namespace
}  // namespace mirevast::update
