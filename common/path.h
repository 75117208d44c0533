// The one limit on path lengths that every module holding a path shares.
#pragma once

constexpr int path_max = 1024;   // characters, without the terminator
