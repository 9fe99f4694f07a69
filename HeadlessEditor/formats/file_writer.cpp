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

		std::string FolderOf(const std::string& Path)
		{
			const std::filesystem::path Folder = std::filesystem::path(Path).parent_path();
			return Folder.empty() ? std::string(".") : Folder.string();
		}

		// The part of a folder's path that is there but is a file, for a path that runs through one.
		std::string FileAlong(const std::string& Folder)
		{
			for (std::filesystem::path Part(Folder); !Part.empty(); Part = Part.parent_path())
			{
				struct stat Found;
				if (stat(Part.c_str(), &Found) == 0)
				{
					return S_ISDIR(Found.st_mode) ? Folder : Part.string();
				}
				if (Part == Part.parent_path())
				{
					break;
				}
			}
			return Folder;
		}

		// Why no file can be made in the folder, from the error that making one there gave.
		std::string WhyNotInFolder(int Error, const std::string& Folder)
		{
			switch (Error)
			{
			case ENOENT:
				return "the folder " + Folder + " does not exist";
			case ENOTDIR:
				return FileAlong(Folder) + " is not a folder";
			case EACCES:
			case EPERM:
				return "there is no permission to write in the folder " + Folder;
			default:
				return Why(Error);
			}
		}

		// A new private file beside Path, named after it and hidden (".take.glb.Ab12Cd" beside take.glb): the
		// descriptor, and its name in OutScratch; -1 with OutError saying why none can be made there.
		int MakeScratchBeside(const std::string& Path, std::string& OutScratch, std::string& OutError)
		{
			const std::filesystem::path TargetPath(Path);
			OutScratch = (TargetPath.parent_path() / ("." + TargetPath.filename().string() + ".XXXXXX")).string();
			const int Descriptor = mkostemp(OutScratch.data(), O_CLOEXEC);
			if (Descriptor < 0)
			{
				OutError = WhyNotInFolder(errno, FolderOf(Path));
			}
			return Descriptor;
		}

		struct FTarget
		{
			bool bExists = false;
			struct stat Status = {};
		};

		// What is at the path now; false with OutError when it is nothing a file may be written to
		// (a folder, a read-only file, a path through a file).
		bool ReadTarget(const std::string& Path, FTarget& Out, std::string& OutError)
		{
			if (stat(Path.c_str(), &Out.Status) != 0)
			{
				if (errno == ENOENT)
				{
					// A missing folder shows when the file is made.
					return true;
				}
				OutError = WhyNotInFolder(errno, FolderOf(Path));
				return false;
			}
			Out.bExists = true;
			if (S_ISDIR(Out.Status.st_mode))
			{
				OutError = "it is a folder";
				return false;
			}
			// The rename would replace a file even where writing to it is refused; a read-only file is
			// one its owner meant to keep.
			if (faccessat(AT_FDCWD, Path.c_str(), W_OK, AT_EACCESS) != 0)
			{
				const int Error = errno;
				if (Error == EACCES || Error == EPERM)
				{
					OutError = (Out.Status.st_mode & 0222) == 0 ? "it is read-only" : "there is no permission to write it";
				}
				else
				{
					OutError = Why(Error);
				}
				return false;
			}
			return true;
		}
	}

	bool WriteWholeFile(const std::string& Path, const std::string& Content, std::string& OutError)
	{
		FTarget Target;
		if (!ReadTarget(Path, Target, OutError))
		{
			return false;
		}
		const bool bExists = Target.bExists;
		const struct stat& Existing = Target.Status;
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

		std::string Scratch;
		const int Descriptor = MakeScratchBeside(Path, Scratch, OutError);
		if (Descriptor < 0)
		{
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

	bool CheckFileCanBeWritten(const std::string& Path, std::string& OutError)
	{
		FTarget Target;
		if (!ReadTarget(Path, Target, OutError))
		{
			return false;
		}
		if (Target.bExists && !S_ISREG(Target.Status.st_mode))
		{
			// A device or a pipe is written in place; opening one to try could block or have effects.
			return true;
		}
		std::string Scratch;
		const int Descriptor = MakeScratchBeside(Path, Scratch, OutError);
		if (Descriptor < 0)
		{
			return false;
		}
		// One byte asks the file system for a block: a full disk says so now, not after the job.
		const char Byte = 0;
		ssize_t Count = 0;
		do
		{
			Count = write(Descriptor, &Byte, 1);
		} while (Count < 0 && errno == EINTR);
		const int Error = Count < 0 ? errno : ENOSPC;
		close(Descriptor);
		unlink(Scratch.c_str());
		if (Count != 1)
		{
			OutError = Why(Error);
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
