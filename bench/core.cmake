# Reading speed of the Qt-free core against a plain block read.
nelvo_add_benchmark(core_bench core_bench.cpp nelvo_linelist)
