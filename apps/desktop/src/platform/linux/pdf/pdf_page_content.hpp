#pragma once
// A PDF page's drawing instructions as the readers of its text and of its pictures take them:
// the entries a page inherits from the page tree, its content streams decoded within a budget
// of bytes, and whether the page as a whole, with every form it paints, stays within the
// budgets of one page. A few kilobytes of a file can inflate to gigabytes of content.

#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace mirevast::platform {

// The pages of the PDF in the bytes, in page order, for `read` while the document is open;
// false, without a call, when the bytes are no PDF that can be parsed.
bool read_pdf_pages(std::span<const std::uint8_t> bytes,
                    const std::function<void(std::vector<QPDFObjectHandle>&)>& read);
// The same for a PDF file, read from the disk as its objects are needed: never held whole.
bool read_pdf_file_pages(const std::filesystem::path& file,
                         const std::function<void(std::vector<QPDFObjectHandle>&)>& read);

// The first accepted value of the key on the page or up to `ancestors` nodes above it.
std::optional<QPDFObjectHandle> inherited(QPDFObjectHandle page, const char* key, int ancestors,
                                          const std::function<bool(QPDFObjectHandle)>& accept);

// The page's resource dictionary, its own or inherited; null when there is none.
QPDFObjectHandle page_resources(QPDFObjectHandle page);

// All content streams decoded (or as stored where decoding fails), each ended by a line feed,
// taken from `bytes_left`; none when they outgrow it.
std::optional<std::string> page_content(QPDFObjectHandle page, std::size_t& bytes_left);

// The pages (from 1) whose content, with each form counted at every painting, decodes to more
// than a page's content budget or takes more operations than its operation budget. None when
// the bytes are no PDF that can be parsed.
std::set<std::int64_t> pdf_pages_over_budget(std::span<const std::uint8_t> bytes);

}  // namespace mirevast::platform
