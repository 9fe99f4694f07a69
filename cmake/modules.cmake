# Engine-style modules: one shared library per module, linked as its rules file says.
#
# Every module (the stand-in engine's and the plug-in's) has a `<Name>.Build.cs` beside its
# Public/Private folders. Its dependency lists are read from there, so a module that uses another
# without listing it fails to link here just as it would in the editor.

include_guard(GLOBAL)
include(precompiled_headers)

set(KELVIMO_BUILD_RULES_READER "${CMAKE_CURRENT_LIST_DIR}/read_build_rules.py")

# Reads PublicDependencyModuleNames / PrivateDependencyModuleNames from a rules file as
# UnrealBuildTool does for an editor target: conditions on the target are evaluated (editor-only
# dependencies count), and rules that refuse the target stop the configuration with their message.
function(kelvimo_read_build_cs FILE OUT_PUBLIC OUT_PRIVATE)
	find_package(Python3 REQUIRED COMPONENTS Interpreter)
	execute_process(
		COMMAND "${Python3_EXECUTABLE}" "${KELVIMO_BUILD_RULES_READER}" --target-type Editor "${FILE}"
		OUTPUT_VARIABLE lists
		ERROR_VARIABLE problem
		RESULT_VARIABLE status)
	if(NOT status EQUAL 0)
		message(FATAL_ERROR "${problem}")
	endif()
	set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${FILE}" "${KELVIMO_BUILD_RULES_READER}")
	string(REGEX MATCH "PUBLIC;[^\n]*" public_line "${lists}")
	string(REGEX MATCH "PRIVATE;[^\n]*" private_line "${lists}")
	string(REGEX REPLACE "^PUBLIC;?" "" public_deps "${public_line}")
	string(REGEX REPLACE "^PRIVATE;?" "" private_deps "${private_line}")
	set(${OUT_PUBLIC} "${public_deps}" PARENT_SCOPE)
	set(${OUT_PRIVATE} "${private_deps}" PARENT_SCOPE)
endfunction()

set(KELVIMO_ENGINE_BINARIES "${CMAKE_BINARY_DIR}/Engine/Binaries/Linux")
set(KELVIMO_PLUGINS_DIR "${CMAKE_BINARY_DIR}/Plugins")

# kelvimo_add_module(<Name> <ModuleDir> ENGINE|PLUGIN [PACKAGE_FLAGS <hex>] [OUTPUT_DIR <dir>])
function(kelvimo_add_module NAME DIR KIND)
	cmake_parse_arguments(ARG "" "PACKAGE_FLAGS;OUTPUT_DIR" "" ${ARGN})
	file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${DIR}/Private/*.cpp" "${DIR}/Public/*.cpp")
	file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${DIR}/Public/*.h" "${DIR}/Classes/*.h" "${DIR}/Private/*.h")
	add_library(${NAME} SHARED ${sources} ${headers})
	set_target_properties(${NAME} PROPERTIES OUTPUT_NAME "UnrealEditor-${NAME}")

	foreach(sub Public Classes)
		if(EXISTS "${DIR}/${sub}")
			target_include_directories(${NAME} PUBLIC "${DIR}/${sub}")
		endif()
	endforeach()
	if(EXISTS "${DIR}/Private")
		target_include_directories(${NAME} PRIVATE "${DIR}/Private")
	endif()

	string(TOUPPER "${NAME}" upper)
	target_compile_definitions(${NAME} PUBLIC "${upper}_API=DLLEXPORT")
	target_compile_options(${NAME} PRIVATE ${KELVIMO_WARNINGS})
	target_link_options(${NAME} PRIVATE "-Wl,--no-undefined")

	kelvimo_read_build_cs("${DIR}/${NAME}.Build.cs" public_deps private_deps)
	target_link_libraries(${NAME} PUBLIC ${public_deps} PRIVATE ${private_deps})

	if(KIND STREQUAL "ENGINE")
		kelvimo_precompile_headers(${NAME})
	endif()
	if(KIND STREQUAL "PLUGIN")
		# The plug-in builds as strictly as the engine's own compiler settings would.
		target_compile_options(${NAME} PRIVATE -Wshadow -Wundef -fno-rtti)
		if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
			# GCC makes some template statics "unique" symbols, which keep a file mapped after dlclose.
			# The engine's clang build has none, so there a module's code goes when its file is closed,
			# and so it does here.
			target_compile_options(${NAME} PRIVATE -fno-gnu-unique)
		endif()
		set_target_properties(${NAME} PROPERTIES
			CXX_VISIBILITY_PRESET hidden
			VISIBILITY_INLINES_HIDDEN ON)
	endif()
	if(ARG_OUTPUT_DIR)
		set_target_properties(${NAME} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${ARG_OUTPUT_DIR}")
	else()
		set_target_properties(${NAME} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${KELVIMO_ENGINE_BINARIES}")
	endif()

	# Reflected declarations get their glue from the header tool.
	set(reflected "")
	foreach(header IN LISTS headers)
		file(STRINGS "${header}" marks REGEX "^[ \t]*(UCLASS|USTRUCT|UENUM)\\(")
		if(marks)
			list(APPEND reflected "${header}")
		endif()
	endforeach()
	if(reflected)
		if(NOT ARG_PACKAGE_FLAGS)
			set(ARG_PACKAGE_FLAGS "0x00000010")
		endif()
		kelvimo_generate_reflection(${NAME} "${DIR}" "${ARG_PACKAGE_FLAGS}" ${reflected})
	endif()
endfunction()
