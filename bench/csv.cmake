# `nelvo lines` CSV output against a plain block read.
nelvo_add_benchmark(csv_bench csv_bench.cpp)
target_compile_definitions(csv_bench PRIVATE NELVO_TOOL="$<TARGET_FILE:nelvo>")
add_dependencies(csv_bench nelvo)
