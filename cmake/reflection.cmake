# Runs the stand-in's header tool on a module's reflected headers and compiles the glue it writes.
#
# For every reflected header `X.h` the tool writes `X.generated.h` and `X.gen.cpp` into
# `<build>/Generated/<Module>/`, plus `<Module>.init.gen.cpp` with the package record. The
# package registration comes first at load, then one registration per header in file-name order,
# because static initialisers run in link order.

include_guard(GLOBAL)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(KELVIMO_HEADER_TOOL "${PROJECT_SOURCE_DIR}/Standin/HeaderTool/header_tool.py")
# The entry point imports its sibling modules: a change to any of them changes the glue.
file(GLOB KELVIMO_HEADER_TOOL_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/Standin/HeaderTool/*.py")

function(kelvimo_generate_reflection NAME DIR PACKAGE_FLAGS)
	# Registration order is file-name order (not path order: Public/ and Private/ headers mix).
	set(keyed "")
	foreach(header IN LISTS ARGN)
		get_filename_component(file_name "${header}" NAME)
		list(APPEND keyed "${file_name}|${header}")
	endforeach()
	list(SORT keyed)
	set(headers "")
	foreach(entry IN LISTS keyed)
		string(REGEX REPLACE "^[^|]*\\|" "" header "${entry}")
		list(APPEND headers "${header}")
	endforeach()
	set(out_dir "${CMAKE_BINARY_DIR}/Generated/${NAME}")
	set(outputs "${out_dir}/${NAME}.init.gen.cpp")
	set(gen_sources "${out_dir}/${NAME}.init.gen.cpp")
	foreach(header IN LISTS headers)
		get_filename_component(stem "${header}" NAME_WE)
		list(APPEND outputs "${out_dir}/${stem}.generated.h" "${out_dir}/${stem}.gen.cpp")
		list(APPEND gen_sources "${out_dir}/${stem}.gen.cpp")
	endforeach()
	string(TOUPPER "${NAME}" upper)
	add_custom_command(
		OUTPUT ${outputs}
		COMMAND Python3::Interpreter "${KELVIMO_HEADER_TOOL}"
			--module "${NAME}"
			--package "/Script/${NAME}"
			--package-flags "${PACKAGE_FLAGS}"
			--module-dir "${DIR}"
			--api-macro "${upper}_API"
			--out "${out_dir}"
			${headers}
		DEPENDS ${headers} ${KELVIMO_HEADER_TOOL_SOURCES}
		COMMENT "Generating reflection glue for ${NAME}"
		VERBATIM)
	# The package record's registration must run before the classes'.
	get_target_property(existing ${NAME} SOURCES)
	set_property(TARGET ${NAME} PROPERTY SOURCES ${gen_sources} ${existing})
	target_include_directories(${NAME} PUBLIC "${out_dir}")
	# Executables (test fixtures) export nothing: their API macro is empty.
	get_target_property(kind ${NAME} TYPE)
	if(kind STREQUAL "EXECUTABLE")
		target_compile_definitions(${NAME} PRIVATE "${upper}_API=")
	endif()
endfunction()
