/*
 * Runs a stream through qpdf's filters into a sink that stops at the caller's limit, then tells
 * from the sink and from qpdf's answer how it ended. `stored_stream_data` is the fallback for data
 * that cannot be decoded.
 */
#include "platform/linux/pdf/pdf_stream_data.hpp"

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>

#include <exception>
#include <stdexcept>

namespace mirevast::platform {

namespace {

struct LimitReached : std::runtime_error {
  LimitReached() : std::runtime_error("decoded data over its limit") {}
};

// Keeps at most `limit` bytes; the first byte beyond ends the decoding by an exception, which
// the library catches as a failure of the filter.
class LimitedSink : public Pipeline {
 public:
  LimitedSink(std::string& out, std::size_t limit)
      : Pipeline("limited", nullptr), out_(out), limit_(limit) {}

  void write(unsigned char const* data, size_t length) override {
    // With a limit of 10 and 8 bytes held, a write of 5 keeps 2 and throws, while a write of
    // exactly 2 passes. `out_` must not grow by other hands, or this subtraction would wrap
    // around.
    const std::size_t room = limit_ - out_.size();
    out_.append(reinterpret_cast<const char*>(data), std::min(room, length));
    if (length > room) {
      over_limit_ = true;
      throw LimitReached();
    }
  }
  void finish() override {}
  bool over_limit() const { return over_limit_; }

 private:
  std::string& out_;
  std::size_t limit_;
  bool over_limit_ = false;
};

}  // namespace

DecodedStream decode_stream(QPDFObjectHandle stream, std::size_t limit) {
  DecodedStream result;
  LimitedSink sink(result.data, limit);
  bool filtered = false;
  bool done = false;
  try {
    done = stream.pipeStreamData(&sink, &filtered, 0, qpdf_dl_specialized, true);
  } catch (const std::exception&) {
    done = false;
  }
  // Asked first, because qpdf reports the sink's exception as a plain failure. A stream without a
  // "Filter" entry counts as decoded although nothing was filtered.
  if (sink.over_limit()) {
    result.status = DecodedStream::Status::over_limit;
  } else if (done && (filtered || !stream.getDict().hasKey("/Filter"))) {
    result.status = DecodedStream::Status::decoded;
  } else {
    result.status = DecodedStream::Status::failed;
  }
  return result;
}

std::string stored_stream_data(QPDFObjectHandle stream) {
  try {
    const std::shared_ptr<Buffer> raw = stream.getRawStreamData();
    return std::string(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace mirevast::platform
