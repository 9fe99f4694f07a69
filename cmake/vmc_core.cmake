# The engine-free decoding core of the runtime module (OSC packets, the VMC body stream), built on its
# own so tests, the fuzz target and the benchmarks can link it: the module itself hides its symbols.
# The same files are also compiled into the module by its Private/ glob.

include_guard(GLOBAL)

set(kelvimo_vmc_core_dir "${PROJECT_SOURCE_DIR}/Source/kelvimo_runtime/Private")
add_library(kelvimo_vmc_core STATIC
	"${kelvimo_vmc_core_dir}/osc_reader.cpp"
	"${kelvimo_vmc_core_dir}/osc_reader.h"
	"${kelvimo_vmc_core_dir}/vmc_stream.cpp"
	"${kelvimo_vmc_core_dir}/vmc_stream.h")
target_include_directories(kelvimo_vmc_core PUBLIC "${kelvimo_vmc_core_dir}")
# As strict as the module build, and proof that the core needs neither exceptions nor RTTI.
target_compile_options(kelvimo_vmc_core PRIVATE ${KELVIMO_WARNINGS} -Wshadow -Wundef -fno-rtti -fno-exceptions)
