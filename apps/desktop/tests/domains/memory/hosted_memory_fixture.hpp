#pragma once
// A signed-in account's program (domains/account/hosted_account_fixture.hpp) whose backend also
// serves the memory service: its tables, the memory function and the operation register.

#include "domains/account/hosted_account_fixture.hpp"
#include "support/hosted/memory_service.hpp"

namespace mirevast::memory {

class HostedMemoryTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (!IsSkipped()) {
      testing::serve_memory_service(backend);
    }
  }
};

}  // namespace mirevast::memory
