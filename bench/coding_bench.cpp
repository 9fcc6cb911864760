// Website projects at scale, on a temporary folder: coding_check's work (listing, reading every
// file, the check and its hints) over a project of 2,000 files, of which 500 are pages; the file
// listing of coding_files over 10,000 files in 100 folders; and one guarded open of a file three
// folders deep, through openat2 and through the fallback walk. Wall time.
//   build/bench/coding_bench

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "domains/coding/project_files.hpp"
#include "domains/coding/site_check.hpp"
#include "platform/beneath_folder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace mirevast;

fs::path bench_folder(const std::string& name) {
  const fs::path folder =
      fs::temp_directory_path() / ("coding-bench-" + std::to_string(::getpid())) / name;
  fs::create_directories(folder);
  return folder;
}

void write_text(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// 500 pages of 60 lines, each with a few elements and references, and 1,500 other files.
fs::path checked_project() {
  static const fs::path folder = [] {
    const fs::path project = bench_folder("check");
    std::string page = "<!doctype html>\n<html lang=\"de\">\n<body>\n";
    for (int line = 0; line < 55; ++line) {
      page += "  <div class=\"z\"><p>Text <a href=\"seite" + std::to_string(line) +
              ".html\">mehr</a> <img src=\"bild" + std::to_string(line) + ".png\"></p></div>\n";
    }
    page += "</body>\n</html>\n";
    for (int i = 0; i < 500; ++i) {
      write_text(
          project / (i == 0 ? std::string("index.html") : "seite" + std::to_string(i) + ".html"),
          page);
    }
    for (int i = 0; i < 1500; ++i) {
      write_text(project / "bilder" / ("bild" + std::to_string(i) + ".png"), "\x89PNG");
    }
    return project;
  }();
  return folder;
}

fs::path listed_project() {
  static const fs::path folder = [] {
    const fs::path project = bench_folder("list");
    for (int i = 0; i < 10'000; ++i) {
      write_text(
          project / ("ordner" + std::to_string(i % 100)) / ("datei" + std::to_string(i) + ".txt"),
          "x");
    }
    return project;
  }();
  return folder;
}

void BM_CheckProject(benchmark::State& state) {
  const fs::path project = checked_project();
  for (auto _ : state) {
    const coding::ProjectContent content = coding::read_project_content(project);
    benchmark::DoNotOptimize(coding::check_project_with_hints(content.listing, content.texts));
  }
}
BENCHMARK(BM_CheckProject)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListProjectFiles(benchmark::State& state) {
  const fs::path project = listed_project();
  for (auto _ : state) {
    benchmark::DoNotOptimize(coding::list_project_files(project));
  }
}
BENCHMARK(BM_ListProjectFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void guarded_open(benchmark::State& state, platform::BeneathResolver resolver) {
  const fs::path project = bench_folder("open");
  write_text(project / "a" / "b" / "c" / "datei.txt", "x");
  const auto folder = platform::BeneathFolder::open(project, resolver);
  for (auto _ : state) {
    benchmark::DoNotOptimize(folder->open_below("a/b/c/datei.txt", O_RDONLY));
  }
}

void BM_GuardedOpenKernel(benchmark::State& state) {
  guarded_open(state, platform::BeneathResolver::kernel);
}
BENCHMARK(BM_GuardedOpenKernel)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GuardedOpenWalk(benchmark::State& state) {
  guarded_open(state, platform::BeneathResolver::walk);
}
BENCHMARK(BM_GuardedOpenWalk)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(fs::temp_directory_path() / ("coding-bench-" + std::to_string(::getpid())), ec);
  return 0;
}
