// Writing a file the user keeps so that it is either written in full or reported as not written.

#pragma once

#include <string>

namespace HeadlessEditor
{
	// Writes Content to Path. A regular file (or a new one) is written beside it under a scratch
	// name, flushed to the disk, closed and checked, then renamed over Path, so a failure at any step
	// leaves an earlier file intact; an earlier file that is read-only is left alone. Anything else
	// at Path (a device such as /dev/full, a pipe) is written in place, each write and the close
	// checked. False with OutError a clause saying what failed and why ("the disk is full").
	bool WriteWholeFile(const std::string& Path, const std::string& Content, std::string& OutError);

	// Whether WriteWholeFile could write Path now, for a job that spends a long time making what it
	// writes (a recorded take): Path is not a folder, a file there may be written, and its folder
	// exists and takes a new file, which is proved by making and writing a scratch file there and
	// removing it again. False with OutError a clause saying why ("the file system is read-only").
	bool CheckFileCanBeWritten(const std::string& Path, std::string& OutError);

	// Writes all of Content to an open descriptor, again after an interrupted write. False with
	// OutError a clause saying why when a write fails or writes nothing.
	bool WriteAllTo(int Descriptor, const std::string& Content, std::string& OutError);
}
