#include "../../../../../../apps/desktop/src/domains/banking/import.cpp"
#include "../../../../../../apps/desktop/src/domains/banking/rules.cpp"
