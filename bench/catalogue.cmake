# A catalogue scanned and plotted in place against a plain block read.
if(NELVO_BUILD_GUI)
  nelvo_add_benchmark(catalogue_bench catalogue_bench.cpp nelvo_plot)
endif()
