// Precompiled for the program's own code: the command-line parser is the
// heaviest header there is, and three of its files include it.
#pragma once

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
