#pragma once
// The development programs meet the tests' TLS doubles, whose authority MIREVAST_TEST_CA_FILE
// names. Only their entry points call this (MIREVAST_TRUSTS_TEST_CA); the shipped program never
// reads the variable.

namespace mirevast::shell {

void trust_test_authority_from_environment();

}  // namespace mirevast::shell
