# One repaint of the chart after a scroll step, with millions of sticks.
if(NELVO_BUILD_GUI)
  add_executable(chart_repaint_bench ${CMAKE_CURRENT_SOURCE_DIR}/chart_repaint_bench.cpp)
  target_link_libraries(chart_repaint_bench PRIVATE nelvo_chart nelvo_flags benchmark::benchmark)
endif()
