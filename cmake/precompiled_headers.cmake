# Precompiled headers for the stand-in's modules, the test suites and the headless editor: most of a
# translation unit's compile time goes to the same Core, STL and GoogleTest headers, parsed again for
# every file. Never for the plug-in's modules (Source/), whose files must each compile on their own as
# the real editor's build may compile them (the include_what_you_use tests check that).
#
# A precompiled header is only used with the flags it was made with, and making one costs as much as
# compiling a few files, so targets share them: each is made once, by a small holder target, for
# every kind of target that can use it (the modules and libraries, the executables; with Core's
# headers or without; with GoogleTest or without). A target with flags of its own makes its own.
# The compiler is told to refuse a header that does not fit (-Winvalid-pch, an error here), so a
# mismatch fails the build rather than silently slowing it.
#
# Configure with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to build everything without them.

include_guard(GLOBAL)

set(KELVIMO_PRECOMPILED_DIR "${CMAKE_CURRENT_LIST_DIR}/precompiled")
# CMake opens the header it precompiles with GCC's or clang's `system_header` pragma, which silences
# every warning in what it includes: the stand-in's headers would no longer be checked in the targets
# that precompile them. None of ours is a main file that needs it.
set(CMAKE_PCH_PROLOGUE "")

# kelvimo_precompile_headers(<target> [TESTS])
# Gives <target> the precompiled header of its kind (TESTS: the test suites', with GoogleTest). Core's
# headers are in it when the target sees them, that is when it links Core. Decided once every folder
# is read, when the target's sources, flags and links are all known.
function(kelvimo_precompile_headers TARGET)
	cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
	# A deferred call's arguments are read when it runs, where these variables are gone: write them in now.
	cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL kelvimo_apply_precompiled_header [[${TARGET}]] [[${ARG_TESTS}]])")
endfunction()

# Whether TARGET compiles with Core's usage requirements: it links Core, or links what links Core
# publicly (a private link passes no headers on).
function(kelvimo_sees_core OUT TARGET)
	get_target_property(queue ${TARGET} LINK_LIBRARIES)
	set(seen "")
	set(found FALSE)
	while(queue)
		list(POP_FRONT queue item)
		if(NOT item OR item MATCHES "^\\$<" OR item IN_LIST seen)
			continue()
		endif()
		list(APPEND seen "${item}")
		if(item STREQUAL "Core")
			set(found TRUE)
			break()
		endif()
		if(TARGET ${item})
			get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
			if(next)
				list(APPEND queue ${next})
			endif()
		endif()
	endwhile()
	set(${OUT} ${found} PARENT_SCOPE)
endfunction()

# The holder of one kind of precompiled header, made on first use: an object library of one empty
# file, compiled as the targets of that kind are.
function(kelvimo_precompiled_holder OUT TESTS EXECUTABLE CORE)
	set(name kelvimo_precompiled)
	if(TESTS)
		string(APPEND name "_tests")
	endif()
	if(EXECUTABLE)
		string(APPEND name "_executables")
	endif()
	if(CORE)
		string(APPEND name "_core")
	endif()
	set(${OUT} ${name} PARENT_SCOPE)
	if(TARGET ${name})
		return()
	endif()
	add_library(${name} OBJECT EXCLUDE_FROM_ALL "${KELVIMO_PRECOMPILED_DIR}/holder.cpp")
	target_compile_options(${name} PRIVATE ${KELVIMO_WARNINGS})
	if(EXECUTABLE)
		# Executables are position-independent executables, not shared code.
		set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
		target_compile_options(${name} PRIVATE -fPIE)
	endif()
	if(CORE)
		target_link_libraries(${name} PRIVATE Core)
	endif()
	if(TESTS)
		target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
		target_precompile_headers(${name} PRIVATE "${KELVIMO_PRECOMPILED_DIR}/test_suite.h")
	else()
		target_precompile_headers(${name} PRIVATE "${KELVIMO_PRECOMPILED_DIR}/engine.h")
	endif()
endfunction()

function(kelvimo_apply_precompiled_header TARGET TESTS)
	get_target_property(sources ${TARGET} SOURCES)
	get_target_property(source_dir ${TARGET} SOURCE_DIR)
	set(units "")
	foreach(source IN LISTS sources)
		if(source MATCHES "\\.(cpp|cc|cxx)$")
			cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}")
			list(APPEND units "${source}")
		endif()
	endforeach()
	if(NOT units)
		return()
	endif()

	# A file given compile options or definitions of its own (say -Wshadow, to check headers under the
	# plug-in's flags) compiles without: the header was made with other flags and would either be
	# refused or show the headers as the target sees them rather than as the file does.
	foreach(source IN LISTS units)
		set(own_flags FALSE)
		foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS)
			get_source_file_property(value "${source}" TARGET_DIRECTORY ${TARGET} ${property})
			if(value)
				set(own_flags TRUE)
			endif()
		endforeach()
		if(own_flags)
			set_source_files_properties("${source}" TARGET_DIRECTORY ${TARGET} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
		endif()
	endforeach()

	get_target_property(options ${TARGET} COMPILE_OPTIONS)
	if(NOT options)
		set(options "")
	endif()
	# Core itself cannot use a header made by a target that links Core.
	if(options STREQUAL "${KELVIMO_WARNINGS}" AND NOT "${TARGET}" STREQUAL "Core")
		get_target_property(type ${TARGET} TYPE)
		set(executable FALSE)
		if(type STREQUAL "EXECUTABLE")
			set(executable TRUE)
		endif()
		kelvimo_sees_core(core ${TARGET})
		kelvimo_precompiled_holder(holder "${TESTS}" ${executable} ${core})
		target_precompile_headers(${TARGET} REUSE_FROM ${holder})
		return()
	endif()

	# Flags of its own (-fno-rtti, say), or Core: a header of its own, where it has files enough to pay
	# for one.
	list(LENGTH units unit_count)
	if(unit_count LESS 2)
		return()
	endif()
	if(TESTS)
		target_precompile_headers(${TARGET} PRIVATE "${KELVIMO_PRECOMPILED_DIR}/test_suite.h")
	else()
		target_precompile_headers(${TARGET} PRIVATE "${KELVIMO_PRECOMPILED_DIR}/engine.h")
	endif()
endfunction()
