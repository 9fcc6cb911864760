#include "support/hostile_pdf.hpp"

#include <zlib.h>

#include "support/pdf_objects.hpp"
#include "support/text_pictures.hpp"

namespace mirevast::testing {

std::string zeros_deflated_twice(std::size_t size) {
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  const std::string chunk(1 << 20, '\0');
  std::string once;
  char out[1 << 16];
  for (std::size_t done = 0; done < size; done += chunk.size()) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
    z.avail_in = static_cast<uInt>(chunk.size());
    const int flush = done + chunk.size() >= size ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof(out);
      deflate(&z, flush);
      once.append(out, sizeof(out) - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return deflated(once);
}

std::string bomb_and_fan_out_pdf() {
  PdfObjects objects;
  const int catalog = objects.reserve();
  const int tree = objects.reserve();
  const int bomb = objects.add(image_xobject(
      2000, 2000, "/DeviceGray", "[/FlateDecode /FlateDecode]", zeros_deflated_twice(256u << 20)));
  std::string fifty;
  for (int i = 0; i < 50; ++i) {
    fifty += "/X Do ";
  }
  int painted = bomb;
  for (int level = 0; level < 3; ++level) {
    painted = objects.add(PdfObjects::stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /X " +
            PdfObjects::ref(painted) + " >> >>",
        fifty));
  }
  const int content = objects.add(PdfObjects::stream("", "q 595 0 0 842 0 0 cm " + fifty + "Q"));
  const int page = objects.add("<< /Type /Page /Parent " + PdfObjects::ref(tree) +
                               " /MediaBox [0 0 595 842] /Resources << /XObject << /X " +
                               PdfObjects::ref(painted) + " >> >> /Contents " +
                               PdfObjects::ref(content) + " >>");
  const int endless = objects.add(
      PdfObjects::stream("/Filter [/FlateDecode /FlateDecode]", zeros_deflated_twice(80u << 20)));
  const int long_page =
      objects.add("<< /Type /Page /Parent " + PdfObjects::ref(tree) +
                  " /MediaBox [0 0 595 842] /Contents " + PdfObjects::ref(endless) + " >>");
  objects.set(catalog, "<< /Type /Catalog /Pages " + PdfObjects::ref(tree) + " >>");
  objects.set(tree, "<< /Type /Pages /Kids [" + PdfObjects::ref(page) + " " +
                        PdfObjects::ref(long_page) + "] /Count 2 >>");
  return objects.file(catalog);
}

}  // namespace mirevast::testing
