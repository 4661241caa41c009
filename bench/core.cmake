# Reading speed of the Qt-free core against a plain block read.
add_executable(core_bench ${CMAKE_CURRENT_SOURCE_DIR}/core_bench.cpp)
target_compile_definitions(core_bench PRIVATE
  NELVO_GENERATOR="$<TARGET_FILE:nelvo-generate>"
  NELVO_DEFAULT_BENCH_DATA="${CMAKE_BINARY_DIR}/bench-data")
target_include_directories(core_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(core_bench PRIVATE nelvo_linelist nelvo_flags benchmark::benchmark)
add_dependencies(core_bench nelvo-generate)
