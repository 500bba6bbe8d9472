// SPDX-License-Identifier: MIT
// The start-up floor: a plain C++ program linked to libpng that writes one
// empty string and ends.
#include <png.h>

#include <iostream>

int main() {
    std::cout << "";
    return png_access_version_number() == 0 ? 1 : 0;
}
