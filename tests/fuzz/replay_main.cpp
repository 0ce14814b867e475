// Runs a fuzz target on inputs from a fixed pseudo-random sequence, for
// builds without libFuzzer: `<target> [runs]`. Number-like texts are mixed
// in, so that the parser's accepting paths are reached too.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    const long runs = argc > 1 ? std::atol(argv[1]) : 100000;
    std::mt19937_64 random(20261215);
    const std::string alphabet = "0123456789.+-eEdD \t x#INF";
    for (long run = 0; run < runs; ++run) {
        std::string input(random() % 40, '\0');
        const bool numberLike = run % 2 == 0;
        for (char& c : input)
            c = numberLike ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    std::printf("%ld inputs, no failure\n", runs);
    return 0;
}
