# The plot button's path (scan, series, one render) against a plain block read.
if(NELVO_BUILD_GUI)
  nelvo_add_benchmark(plot_bench plot_bench.cpp nelvo_ui)
endif()
