// A plain main for the fuzz targets, so any compiler can build them: runs the target's
// entry point once over each file named on the command line, or over every file of a
// named folder (in name order). Used by ctest to replay each target's corpus, and by
// hand to re-run a crashing input a fuzzer found.
//
// Bounded on purpose: at most kMaxFiles files per folder and kMaxBytes per file, so a
// replay stays a quick regression check and never becomes a fuzzing session.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr std::size_t kMaxFiles = 2000;
constexpr std::size_t kMaxBytes = 1 << 20;

bool RunFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() > kMaxBytes) bytes.resize(kMaxBytes);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::size_t ran = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg(argv[i]);
        std::vector<fs::path> files;
        if (fs::is_directory(arg)) {
            for (const auto& e : fs::directory_iterator(arg))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            if (files.size() > kMaxFiles) files.resize(kMaxFiles);
        } else {
            files.push_back(arg);
        }
        if (files.empty()) {
            std::fprintf(stderr, "no inputs in %s\n", argv[i]);
            return 1;
        }
        for (const auto& f : files) {
            if (!RunFile(f)) return 1;
            ++ran;
        }
    }
    std::printf("replayed %zu input(s)\n", ran);
    return ran > 0 ? 0 : 1;
}
