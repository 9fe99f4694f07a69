#include "formats/file_writer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace HeadlessEditor
{
	namespace
	{
		std::string Why(int Error)
		{
			switch (Error)
			{
			case ENOSPC:
				return "the disk is full";
			case EACCES:
			case EPERM:
				return "there is no permission to write there";
			case ENOENT:
				return "its folder does not exist";
			case ENOTDIR:
				return "a part of its path is not a folder";
			case EISDIR:
				return "it is a folder";
			case EROFS:
				return "the file system is read-only";
			case EDQUOT:
				return "the disk quota is used up";
			default:
				return std::strerror(Error);
			}
		}

		bool CloseChecked(int Descriptor, std::string& OutError)
		{
			if (close(Descriptor) != 0)
			{
				OutError = "finishing it failed: " + Why(errno);
				return false;
			}
			return true;
		}
	}

	bool WriteWholeFile(const std::string& Path, const std::string& Content, std::string& OutError)
	{
		struct stat Existing;
		const bool bExists = stat(Path.c_str(), &Existing) == 0;
		if (bExists && S_ISDIR(Existing.st_mode))
		{
			OutError = "it is a folder";
			return false;
		}
		if (bExists && !S_ISREG(Existing.st_mode))
		{
			// Renaming over a device or a pipe would replace it, not write to it.
			const int Descriptor = open(Path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
			if (Descriptor < 0)
			{
				OutError = "it cannot be opened for writing: " + Why(errno);
				return false;
			}
			std::string Problem;
			const bool bWritten = WriteAllTo(Descriptor, Content, Problem);
			std::string CloseProblem;
			const bool bClosed = CloseChecked(Descriptor, CloseProblem);
			OutError = !bWritten ? Problem : CloseProblem;
			return bWritten && bClosed;
		}

		const std::filesystem::path Target(Path);
		std::string Scratch = (Target.parent_path() / ("." + Target.filename().string() + ".XXXXXX")).string();
		const int Descriptor = mkostemp(Scratch.data(), O_CLOEXEC);
		if (Descriptor < 0)
		{
			OutError = "it cannot be written: " + Why(errno);
			return false;
		}
		std::string Problem;
		bool bDone = WriteAllTo(Descriptor, Content, Problem);
		if (bDone && fsync(Descriptor) != 0)
		{
			Problem = "flushing it to the disk failed: " + Why(errno);
			bDone = false;
		}
		if (bExists)
		{
			// Keep the permissions the earlier file had; mkostemp makes the file private.
			fchmod(Descriptor, Existing.st_mode & 07777);
		}
		else
		{
			const mode_t Mask = umask(0);
			umask(Mask);
			fchmod(Descriptor, 0666 & ~Mask);
		}
		std::string CloseProblem;
		if (!CloseChecked(Descriptor, CloseProblem) && bDone)
		{
			Problem = CloseProblem;
			bDone = false;
		}
		if (bDone && rename(Scratch.c_str(), Path.c_str()) != 0)
		{
			Problem = "putting it in place failed: " + Why(errno);
			bDone = false;
		}
		if (!bDone)
		{
			unlink(Scratch.c_str());
			OutError = Problem;
			return false;
		}
		return true;
	}

	bool WriteAllTo(int Descriptor, const std::string& Content, std::string& OutError)
	{
		std::size_t Written = 0;
		while (Written < Content.size())
		{
			const ssize_t Count = write(Descriptor, Content.data() + Written, Content.size() - Written);
			if (Count < 0 && errno == EINTR)
			{
				continue;
			}
			if (Count <= 0)
			{
				OutError = "writing it failed: " + Why(Count < 0 ? errno : ENOSPC);
				return false;
			}
			Written += static_cast<std::size_t>(Count);
		}
		return true;
	}
}
