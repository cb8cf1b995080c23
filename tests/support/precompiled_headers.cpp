// The library that makes the tests' precompiled headers (tests/CMakeLists.txt) compiles this file alone.
