// The product's version, printed "%d.%03d-%03d" (5.003-028); the installer and the uninstaller
// both say it.
#pragma once

constexpr int product_major = 5;
constexpr int product_minor = 3;
constexpr int product_build = 28;
