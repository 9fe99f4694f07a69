/*
 * Gives the tests files to load: the scratch folder is made on the first request, shared by later
 * calls and deleted when static objects are destroyed at normal exit. The BVH text is built in
 * memory, and a caller passes it to the writer to get a path it can load.
 */
#include "stream_test_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace
{
	struct FScratch
	{
		std::string Path;

		FScratch()
		{
			// mkdtemp replaces the six X's in place, so the pattern has to be a writable string.
			std::string Pattern = (std::filesystem::temp_directory_path() / "kelvimo-stream-tests-XXXXXX").string();
			if (mkdtemp(Pattern.data()) != nullptr)
			{
				Path = Pattern;
			}
		}

		~FScratch()
		{
			if (!Path.empty())
			{
				std::error_code Error;
				std::filesystem::remove_all(Path, Error);
			}
		}
	};
}

std::string StreamScratchFolder()
{
	static FScratch Scratch;
	return Scratch.Path;
}

std::string WriteStreamScratchFile(const std::string& Name, const std::string& Content)
{
	const std::string Path = (std::filesystem::path(StreamScratchFolder()) / Name).string();
	std::ofstream Stream(Path, std::ios::binary | std::ios::trunc);
	Stream << Content;
	return Path;
}

std::string CmuLegBvh(const std::string& Motion, int FrameCount)
{
	// FrameCount is written as given, not counted from Motion. LoadTwoFrameLeg replaces the 16
	// characters "Frame Time: 0.04", so that text must stay as it is.
	return "HIERARCHY\n"
		   "ROOT Hips\n"
		   "{\n"
		   "\tOFFSET 0 0 0\n"
		   "\tCHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n"
		   "\tJOINT LHipJoint\n"
		   "\t{\n"
		   "\t\tOFFSET 10 0 0\n"
		   "\t\tCHANNELS 3 Zrotation Xrotation Yrotation\n"
		   "\t\tJOINT LeftUpLeg\n"
		   "\t\t{\n"
		   "\t\t\tOFFSET 0 -40 0\n"
		   "\t\t\tCHANNELS 3 Zrotation Xrotation Yrotation\n"
		   "\t\t\tJOINT LeftLeg\n"
		   "\t\t\t{\n"
		   "\t\t\t\tOFFSET 0 -40 0\n"
		   "\t\t\t\tCHANNELS 3 Zrotation Xrotation Yrotation\n"
		   "\t\t\t\tEnd Site\n"
		   "\t\t\t\t{\n"
		   "\t\t\t\t\tOFFSET 0 -40 0\n"
		   "\t\t\t\t}\n"
		   "\t\t\t}\n"
		   "\t\t}\n"
		   "\t}\n"
		   "}\n"
		   "MOTION\n"
		   "Frames: " +
		std::to_string(FrameCount) + "\n"
									 "Frame Time: 0.04\n" +
		Motion;
}

std::string CmuCapturePath()
{
	return "/usr/share/assimp/models/BVH/01_01.bvh";
}
