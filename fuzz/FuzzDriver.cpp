// A stand-in for libFuzzer in g++ builds: runs every seed of the corpus folders, then a fixed number
// of deterministic mutations of them. CTest runs it in the plain and sanitizer builds, so a parser that
// crashes on a mangled input fails CI even without clang.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::string> readSeeds(const std::vector<std::string>& folders) {
    std::vector<std::string> seeds;
    for (const auto& folder : folders) {
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            seeds.push_back(s.str());
        }
    }
    if (seeds.empty()) seeds.push_back({});
    return seeds;
}

std::string mutate(const std::vector<std::string>& seeds, std::mt19937& rng) {
    std::string s = seeds[rng() % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        const std::size_t pos = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 6) {
            case 0:  // flip a byte
                if (!s.empty()) s[pos % s.size()] = static_cast<char>(rng());
                break;
            case 1:  // insert an interesting byte
                s.insert(pos, 1, "{}[]\":,<>/=&0-9.\\ \x00\xff"[rng() % 20]);
                break;
            case 2:  // cut the tail
                s.resize(pos);
                break;
            case 3:  // delete a run
                if (pos < s.size()) s.erase(pos, 1 + rng() % 16);
                break;
            case 4: {  // splice in a piece of another seed
                const std::string& o = seeds[rng() % seeds.size()];
                if (!o.empty()) {
                    const std::size_t from = rng() % o.size();
                    s.insert(pos, o.substr(from, 1 + rng() % 64));
                }
                break;
            }
            default:  // duplicate a run
                if (pos < s.size()) s.insert(pos, s.substr(pos, 1 + rng() % 32));
                break;
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    long iterations = 2000;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--iterations") == 0 && i + 1 < argc) {
            iterations = std::atol(argv[++i]);
        } else {
            folders.push_back(argv[i]);
        }
    }
    const auto seeds = readSeeds(folders);
    for (const auto& s : seeds) LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    std::mt19937 rng(12345);
    for (long i = 0; i < iterations; ++i) {
        const std::string input = mutate(seeds, rng);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    std::printf("fuzz driver: %zu seeds, %ld mutations, no crash\n", seeds.size(), iterations);
    return 0;
}
