// Whether closing the module manager's handle on a module file would unmap its code.

#pragma once

#include <string>
#include <vector>

namespace standin
{
	// True when another loaded file (the program itself, or a library) lists the file behind Handle
	// among the libraries it needs: the dynamic loader then keeps its code mapped whatever the
	// module manager does with its own handle.
	bool is_needed_by_another_file(void* Handle);
}

namespace standin
{
	// The paths of every file the dynamic loader has mapped now (the program's own is empty).
	std::vector<std::string> loaded_files();

	// Marks an already loaded file never to be unmapped: an engine module that a plug-in's module
	// file brought in stays loaded when that file is closed, as the engine's modules do.
	void keep_loaded(const std::string& File);
}
