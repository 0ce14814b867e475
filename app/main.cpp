#include <cstdio>

int main()
{
    std::puts("Quantaro: the conversion engine is built; its window is not yet.");
    return 0;
}
