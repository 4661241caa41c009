# The plot button's path (scan, series, one render) against a plain block read.
if(NELVO_BUILD_GUI)
  add_executable(plot_bench ${CMAKE_CURRENT_SOURCE_DIR}/plot_bench.cpp)
  target_compile_definitions(plot_bench PRIVATE
    NELVO_GENERATOR="$<TARGET_FILE:nelvo-generate>"
    NELVO_DEFAULT_BENCH_DATA="${CMAKE_BINARY_DIR}/bench-data")
  target_include_directories(plot_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(plot_bench PRIVATE nelvo_ui nelvo_flags benchmark::benchmark)
  add_dependencies(plot_bench nelvo-generate)
endif()
