#include "../../../../../../../apps/desktop/tests/domains/banking/import_test.cpp"
