# Warnings for our own targets; new code builds without any.
add_library(zapra_warnings INTERFACE)
target_compile_options(zapra_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wformat=2
  -Wimplicit-fallthrough)
