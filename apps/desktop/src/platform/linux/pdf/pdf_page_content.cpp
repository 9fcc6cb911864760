/*
 * Gathers a PDF page's content streams and resources through qpdf and measures what painting the
 * page would cost. `pdf_pages_over_budget` opens the document with `read_pdf_pages` and gives each
 * page a fresh `PageCost`, which first takes the page's own content out of the byte budget, then
 * follows "Do" operators into forms, recursively, drawing on the bytes that remain. The page
 * handles depend on the QPDF object that lives in `read_opened_pages`, so they are for use inside
 * the `read` callback, before that function returns.
 */
#include "platform/linux/pdf/pdf_page_content.hpp"

#include <qpdf/QPDF.hh>

#include <exception>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/linux/pdf/pdf_content_reader.hpp"
#include "platform/linux/pdf/pdf_content_walk.hpp"
#include "platform/linux/pdf/pdf_stream_data.hpp"

namespace mirevast::platform {

namespace {

// With 8, `inherited` looks at up to nine nodes: the page and eight above it. The limit also ends
// the climb when the parents of a damaged tree form a loop.
constexpr int kResourceAncestors = 8;
// Deeper than any reader of a page goes, so that no form a reader paints escapes the count.
constexpr int kDeepestCountedForm = 64;

// The parent node, when "Parent" is a reference to a dictionary.
std::optional<QPDFObjectHandle> parent_of(QPDFObjectHandle node) {
  QPDFObjectHandle parent = node.getKey("/Parent");
  if (!parent.isIndirect() || !parent.isDictionary()) {
    return std::nullopt;
  }
  return parent;
}

// Takes the streams in array order, which is drawing order. Entries that are no streams are passed
// over, and a page without contents gives an empty list.
std::vector<QPDFObjectHandle> content_streams(QPDFObjectHandle page) {
  QPDFObjectHandle contents = page.getKey("/Contents");
  if (contents.isStream()) {
    return {contents};
  }
  std::vector<QPDFObjectHandle> streams;
  if (contents.isArray()) {
    for (QPDFObjectHandle entry : contents.getArrayAsVector()) {
      if (entry.isStream()) {
        streams.push_back(entry);
      }
    }
  }
  return streams;
}

// Takes the name without its slash, as the content operand carries it. An image, a missing entry
// or a damaged dictionary gives null, which `paint_form` counts as free.
QPDFObjectHandle form_named(QPDFObjectHandle resources, const std::string& name) {
  QPDFObjectHandle xobjects =
      resources.isDictionary() ? resources.getKey("/XObject") : QPDFObjectHandle::newNull();
  QPDFObjectHandle xobject =
      xobjects.isDictionary() ? xobjects.getKey("/" + name) : QPDFObjectHandle::newNull();
  if (!xobject.isStream()) {
    return QPDFObjectHandle::newNull();
  }
  QPDFObjectHandle subtype = xobject.getDict().getKey("/Subtype");
  return subtype.isName() && subtype.getName() == "/Form" ? xobject : QPDFObjectHandle::newNull();
}

// The page's content and every form it paints, read for their cost alone: each form's data
// is decoded once and counted again at every painting, as a reader would read it again.
class PageCost {
 public:
  bool within_budget(QPDFObjectHandle page) {
    const std::optional<std::string> content = page_content(page, bytes_left_);
    return content && read(*content, page_resources(page), 0);
  }

 private:
  bool read(std::string_view content, QPDFObjectHandle resources, int depth) {
    const ContentRead outcome = read_content(
        content, operations_left_,
        [&](std::string_view op, const std::vector<ContentOperand>& operands) {
          // The page is read at depth 0 and a form it paints at depth 1, so forms down to depth 64
          // are counted. A "Do" at depth 64 is passed over, which also ends a form that paints
          // itself.
          if (op != "Do" || operands.empty() || operands[0].kind != ContentOperand::Kind::name ||
              depth >= kDeepestCountedForm) {
            return true;
          }
          try {
            return paint_form(form_named(resources, operands[0].name), resources, depth);
          } catch (const std::exception&) {
            return true;  // a damaged form paints nothing
          }
        });
    // `over_` stays set once a form at any depth has broken the byte budget, so each enclosing
    // read fails as well.
    return outcome != ContentRead::stopped && !over_;
  }

  bool paint_form(QPDFObjectHandle form, QPDFObjectHandle resources, int depth) {
    if (form.isNull()) {
      return true;
    }
    const std::shared_ptr<const std::string> content = form_content(form);
    // The size is compared here too, because a form kept from an earlier painting or taken as
    // stored has not been held to the bytes now left. With 100 bytes left, a 40-byte form painted
    // three times leaves 60, then 20, and the third painting is over.
    if (!content || content->size() > bytes_left_) {
      over_ = true;
      return false;
    }
    bytes_left_ -= content->size();
    // A form without resources of its own looks names up in those of the content that paints it.
    QPDFObjectHandle own = form.getDict().getKey("/Resources");
    return read(*content, own.isDictionary() ? own : resources, depth + 1);
  }

  std::shared_ptr<const std::string> form_content(QPDFObjectHandle form) {
    const QPDFObjGen id = form.getObjGen();
    if (const auto known = forms_.find(id); known != forms_.end()) {
      return known->second;
    }
    DecodedStream decoded = decode_stream(form, bytes_left_);
    // Null stands for a form over the limit and is not kept in `forms_`; a form that merely fails
    // to decode gives its stored bytes, possibly none.
    if (decoded.status == DecodedStream::Status::over_limit) {
      return nullptr;
    }
    auto content = std::make_shared<const std::string>(
        decoded.status == DecodedStream::Status::decoded ? std::move(decoded.data)
                                                         : stored_stream_data(form));
    forms_.emplace(id, content);
    return content;
  }

  std::size_t bytes_left_ = kPageContentBudget;
  std::size_t operations_left_ = kPageOperationBudget;
  bool over_ = false;
  std::map<QPDFObjGen, std::shared_ptr<const std::string>> forms_;
};

}  // namespace

std::optional<QPDFObjectHandle> inherited(QPDFObjectHandle page, const char* key, int ancestors,
                                          const std::function<bool(QPDFObjectHandle)>& accept) {
  std::optional<QPDFObjectHandle> node = page;
  // The nearest accepted value wins. A value that `accept` refuses does not end the search, so a
  // malformed entry on the page cannot hide a good one above it.
  for (int level = 0; node && level <= ancestors; ++level) {
    QPDFObjectHandle value = node->getKey(key);
    if (accept(value)) {
      return value;
    }
    node = parent_of(*node);
  }
  return std::nullopt;
}

QPDFObjectHandle page_resources(QPDFObjectHandle page) {
  return inherited(page, "/Resources", kResourceAncestors,
                   [](QPDFObjectHandle value) { return value.isDictionary(); })
      .value_or(QPDFObjectHandle::newNull());
}

std::optional<std::string> page_content(QPDFObjectHandle page, std::size_t& bytes_left) {
  std::string content;
  for (QPDFObjectHandle stream : content_streams(page)) {
    // The bytes left serve as the decoding limit, so each stream can inflate no further than the
    // earlier ones allow.
    DecodedStream decoded = decode_stream(stream, bytes_left);
    if (decoded.status == DecodedStream::Status::over_limit) {
      return std::nullopt;
    }
    std::string data = decoded.status == DecodedStream::Status::decoded
                           ? std::move(decoded.data)
                           : stored_stream_data(stream);
    // The extra byte pays for the line feed: with 10 bytes left a stream of 9 fits exactly and one
    // of 10 is refused. Stored data needs this test most, since no limit applied when it was
    // fetched.
    if (data.size() + 1 > bytes_left) {
      return std::nullopt;
    }
    bytes_left -= data.size() + 1;
    if (content.empty()) {
      content = std::move(data);  // the usual single stream is not copied
    } else {
      content += data;
    }
    // Keeps the last token of one stream apart from the first of the next: "1" followed by "0"
    // must not read as "10".
    content += '\n';
  }
  return content;
}

namespace {

// `pdf` is declared before `pages` and outlives the call to `read`, because the handles fetch
// their objects from it on demand.
bool read_opened_pages(const std::function<void(QPDF&)>& open,
                       const std::function<void(std::vector<QPDFObjectHandle>&)>& read) {
  QPDF pdf;
  std::vector<QPDFObjectHandle> pages;
  try {
    pdf.setSuppressWarnings(true);
    open(pdf);
    pages = pdf.getAllPages();
  } catch (const std::exception&) {
    return false;
  }
  // Stands outside the try block, so an exception from the callback reaches the caller instead of
  // passing for an unreadable document.
  read(pages);
  return true;
}

}  // namespace

bool read_pdf_pages(std::span<const std::uint8_t> bytes,
                    const std::function<void(std::vector<QPDFObjectHandle>&)>& read) {
  return read_opened_pages(
      [&](QPDF& pdf) {
        // qpdf reads from this memory without copying it, so the bytes must stay valid until
        // `read` has returned.
        pdf.processMemoryFile("document", reinterpret_cast<const char*>(bytes.data()),
                              bytes.size());
      },
      read);
}

bool read_pdf_file_pages(const std::filesystem::path& file,
                         const std::function<void(std::vector<QPDFObjectHandle>&)>& read) {
  return read_opened_pages([&](QPDF& pdf) { pdf.processFile(file.c_str()); }, read);
}

std::set<std::int64_t> pdf_pages_over_budget(std::span<const std::uint8_t> bytes) {
  std::set<std::int64_t> over;
  read_pdf_pages(bytes, [&](std::vector<QPDFObjectHandle>& pages) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
      // Caught page by page, so that one damaged page does not keep the later ones from being
      // measured.
      try {
        if (!PageCost().within_budget(pages[i])) {
          over.insert(static_cast<std::int64_t>(i) + 1);
        }
      } catch (const std::exception&) {
        // A damaged page is left to the reader, which reads what it can of it.
      }
    }
  });
  return over;
}

}  // namespace mirevast::platform
