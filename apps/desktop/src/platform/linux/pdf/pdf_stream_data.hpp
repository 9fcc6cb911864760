#pragma once
// A PDF stream's data decoded through its filters, never beyond a limit the caller sets: a few
// kilobytes of compressed data can inflate to gigabytes, so decoding stops as soon as the data
// outgrows what the caller can use.

#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <string>

namespace mirevast::platform {

struct DecodedStream {
  enum class Status {
    decoded,     // data holds everything
    failed,      // a filter is unknown or its data is damaged
    over_limit,  // data holds the first `limit` bytes, and more would have followed
  };
  Status status = Status::failed;
  std::string data;
};

// Every general-purpose and lossless filter (Flate, LZW, ASCII85, ASCIIHex, RunLength), with
// its parameters.
DecodedStream decode_stream(QPDFObjectHandle stream, std::size_t limit);

// The data as stored, still encoded.
std::string stored_stream_data(QPDFObjectHandle stream);

}  // namespace mirevast::platform
