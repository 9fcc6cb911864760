#pragma once
// PDF files put together object by object in the test, with their cross-reference table, for
// cases a text-only PDF cannot show: pictures, forms, clips, inherited page attributes and
// damaged content. Object numbers count from 1 in the order reserved.

#include <string>
#include <string_view>
#include <vector>

namespace mirevast::testing {

class PdfObjects {
 public:
  // A number for an object whose body is set later (a parent named by its kids).
  int reserve() {
    bodies_.emplace_back();
    return static_cast<int>(bodies_.size());
  }
  int add(std::string body) {
    bodies_.push_back(std::move(body));
    return static_cast<int>(bodies_.size());
  }
  void set(int number, std::string body) {
    bodies_[static_cast<std::size_t>(number - 1)] = std::move(body);
  }

  // A stream object's body: the dictionary's entries, its exact length, the data.
  static std::string stream(std::string_view entries, std::string_view data) {
    return "<< " + std::string(entries) + " /Length " + std::to_string(data.size()) +
           " >>\nstream\n" + std::string(data) + "\nendstream";
  }
  static std::string ref(int number) { return std::to_string(number) + " 0 R"; }

  std::string file(int root) const {
    std::string pdf = "%PDF-1.5\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
      offsets.push_back(pdf.size());
      pdf += std::to_string(i + 1) + " 0 obj\n" + bodies_[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(bodies_.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
      const std::string number = std::to_string(offset);
      pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(bodies_.size() + 1) + " /Root " + ref(root) +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
  }

 private:
  std::vector<std::string> bodies_;
};

// One page of a test PDF: its own page-dictionary entries (besides Type, Parent, Contents and
// Resources), its content, and the XObjects it may paint, by name.
struct PdfTestPage {
  std::string content;
  std::vector<std::pair<std::string, std::string>> xobjects;  // name, object body
  std::string entries = "/MediaBox [0 0 595 842]";
  bool typed_font = false;  // /F1 Helvetica in its resources, for text lines
};

// Catalog, a page tree with every page directly below it, and the pages in order.
inline std::string pdf_of_pages(const std::vector<PdfTestPage>& pages) {
  PdfObjects objects;
  const int catalog = objects.reserve();
  const int tree = objects.reserve();
  const int font = objects.add(
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  std::string kids;
  for (const PdfTestPage& page : pages) {
    std::string xobjects;
    for (const auto& [name, body] : page.xobjects) {
      xobjects += "/" + name + " " + PdfObjects::ref(objects.add(body)) + " ";
    }
    const int content = objects.add(PdfObjects::stream("", page.content));
    std::string resources = "<< /XObject << " + xobjects + ">> ";
    if (page.typed_font) {
      resources += "/Font << /F1 " + PdfObjects::ref(font) + " >> ";
    }
    resources += ">>";
    kids += PdfObjects::ref(objects.add("<< /Type /Page /Parent " + PdfObjects::ref(tree) + " " +
                                        page.entries + " /Resources " + resources + " /Contents " +
                                        PdfObjects::ref(content) + " >>")) +
            " ";
  }
  objects.set(catalog, "<< /Type /Catalog /Pages " + PdfObjects::ref(tree) + " >>");
  objects.set(
      tree, "<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  return objects.file(catalog);
}

// An image XObject's body: its size, colour space, filters and stored data.
inline std::string image_xobject(int width, int height, std::string_view colour_space,
                                 std::string_view filters, std::string_view data) {
  return PdfObjects::stream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) +
                                " /Height " + std::to_string(height) + " /ColorSpace " +
                                std::string(colour_space) + " /BitsPerComponent 8 /Filter " +
                                std::string(filters),
                            data);
}

}  // namespace mirevast::testing
