# The plot button's path (scan, series, one render) against a plain block read.
if(NELVO_BUILD_GUI)
  nelvo_add_benchmark(plot_bench plot_bench.cpp nelvo_plot)
endif()
# The window while it plots (click to chart, event-loop stalls) and the hover read-out.
if(NELVO_BUILD_GUI)
  nelvo_add_benchmark(window_bench window_bench.cpp nelvo_ui)
endif()
