/*
 * Makes one scratch folder per process, named by its process id, when a path is first asked for,
 * and deletes it with its contents at normal exit.
 */
#include "pose_view_files.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace
{
	struct FScratchFolder
	{
		std::filesystem::path Path;

		FScratchFolder()
			: Path(std::filesystem::temp_directory_path() / ("kelvimo_pose_view_" + std::to_string(::getpid())))
		{
			std::filesystem::create_directories(Path);
		}
		~FScratchFolder()
		{
			std::error_code Error;
			std::filesystem::remove_all(Path, Error);
		}
	};
}

std::string ScratchPath(const std::string& Name)
{
	static const FScratchFolder Folder;
	return (Folder.Path / Name).string();
}
