/*
 * Creates a curl easy handle and sets its CA bundle path.
 */
#include "net/transfer.hpp"

void begin(const std::string& ca) {
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
}
