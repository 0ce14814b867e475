// Runs a fuzz target on its seeds, then on inputs from a fixed pseudo-random
// sequence, for builds without libFuzzer: `<target> [runs] [seed folder]`.
// Number-like texts are mixed in, so that the parser's accepting paths are
// reached too.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Run(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

} // namespace

int main(int argc, char** argv)
{
    const long runs = argc > 1 ? std::atol(argv[1]) : 100000;
    long seeds = 0;
    if (argc > 2) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[2])) {
            std::ifstream file(entry.path(), std::ios::binary);
            Run(std::string(std::istreambuf_iterator<char>(file), {}));
            ++seeds;
        }
        if (seeds == 0) {
            std::fprintf(stderr, "no seeds in %s\n", argv[2]);
            return 1;
        }
    }
    std::mt19937_64 random(20261215);
    const std::string alphabet = "0123456789.+-eEdD \t x#INF";
    for (long run = 0; run < runs; ++run) {
        std::string input(random() % 40, '\0');
        const bool numberLike = run % 2 == 0;
        for (char& c : input)
            c = numberLike ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
        Run(input);
    }
    std::printf("%ld seeds and %ld inputs, no failure\n", seeds, runs);
    return 0;
}
