#include <cstdio>

int main()
{
    std::puts("Quantaro: the conversion engine and the windowing platform are built; the converter's window is not yet.");
    return 0;
}
