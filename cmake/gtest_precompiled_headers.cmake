# GoogleTest's headers take about a second and a half of every test file's
# compile; a test program of many files compiles them once instead.
# CMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, to check that every
# file includes what it uses.
function(nelvo_precompile_gtest_headers target)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <string> <vector>)
endfunction()
