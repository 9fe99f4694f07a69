# The engine-free core of the runtime module (OSC packets, the VMC body stream, frames, the sender
# lock, the stream's health), built on its own so tests, the fuzz target and the benchmarks can link
# it: the module itself hides its symbols.
# The same files are also compiled into the module by its Private/ glob.

include_guard(GLOBAL)
include(kelvimo_core)

# kelvimo_add_vmc_core(<Name> [OPTIONS <compile options>...]): a copy of the core built with extra
# options (the fuzz target's instrumentation) without changing the one the tests link.
function(kelvimo_add_vmc_core NAME)
	cmake_parse_arguments(ARG "" "" "OPTIONS" ${ARGN})
	set(kelvimo_vmc_core_dir "${PROJECT_SOURCE_DIR}/Source/kelvimo_runtime/Private")
	add_library(${NAME} STATIC
		"${kelvimo_vmc_core_dir}/osc_reader.cpp"
		"${kelvimo_vmc_core_dir}/osc_reader.h"
		"${kelvimo_vmc_core_dir}/vmc_stream.cpp"
		"${kelvimo_vmc_core_dir}/vmc_stream.h"
		"${kelvimo_vmc_core_dir}/frame_assembler.cpp"
		"${kelvimo_vmc_core_dir}/frame_assembler.h"
		"${kelvimo_vmc_core_dir}/sender_lock.cpp"
		"${kelvimo_vmc_core_dir}/sender_lock.h"
		"${kelvimo_vmc_core_dir}/stream_health.cpp"
		"${kelvimo_vmc_core_dir}/stream_health.h"
		"${kelvimo_vmc_core_dir}/vmc_receiver.cpp"
		"${kelvimo_vmc_core_dir}/vmc_receiver.h"
		"${kelvimo_vmc_core_dir}/system_drops.cpp"
		"${kelvimo_vmc_core_dir}/system_drops.h")
	target_include_directories(${NAME} PUBLIC "${kelvimo_vmc_core_dir}")
	# For the engine's platform macros alone (HAL/Platform.h, header-only here): the core's one piece
	# of system code, system_drops.cpp, chooses its platform with them as the module's code does.
	target_include_directories(${NAME} PRIVATE "${PROJECT_SOURCE_DIR}/Standin/Core/Public")
	target_link_libraries(${NAME} PUBLIC kelvimo_core)
	# As strict as the module build, and proof that the core needs neither exceptions nor RTTI.
	target_compile_options(${NAME} PRIVATE ${KELVIMO_WARNINGS} -Wshadow -Wundef -fno-rtti -fno-exceptions ${ARG_OPTIONS})
endfunction()

kelvimo_add_vmc_core(kelvimo_vmc_core)
