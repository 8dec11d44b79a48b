#include <cstdio>

int main() {
    std::puts("Calvix");
    return 0;
}
