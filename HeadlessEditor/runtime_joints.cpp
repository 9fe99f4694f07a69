/*
 * Asks the loaded runtime module for its joint names through a function looked up by its exported
 * name. Failures before the lookup return at once; after it, both outcomes pass through the
 * release of the handle.
 */
#include "runtime_joints.h"

#include "HAL/PlatformProcess.h"
#include "Modules/ModuleManager.h"
#include "kelvimo_bones.h"
#include "text_conversion.h"

namespace HeadlessEditor
{
	std::vector<std::string> RuntimeJointNames(std::string& OutError)
	{
		const FName Module(TEXT("kelvimo_runtime"));
		if (FModuleManager::Get().GetModule(Module) == nullptr)
		{
			OutError = "the plug-in's runtime module kelvimo_runtime is not loaded";
			return {};
		}
		// The module file is open already; this only takes another reference to it.
		void* Handle = FPlatformProcess::GetDllHandle(*FModuleManager::Get().GetModuleFilename(Module));
		if (Handle == nullptr)
		{
			OutError = "the runtime module's file cannot be opened again";
			return {};
		}
		// kelvimo_bones::joint(int32), exported by the module under its C++ (Itanium ABI) name.
		using FJointAt = decltype(&kelvimo_bones::joint);
		// The string must match the exported function's name and parameter type exactly, as the
		// cast checks neither.
		const FJointAt JointAt = reinterpret_cast<FJointAt>(FPlatformProcess::GetDllExport(Handle, TEXT("_ZN13kelvimo_bones5jointEi")));
		std::vector<std::string> Names;
		if (JointAt == nullptr)
		{
			OutError = "the runtime module does not export its joint list (kelvimo_bones::joint)";
		}
		else
		{
			for (int32 Index = 0; Index < kelvimo_bones::joint_count; ++Index)
			{
				Names.push_back(ToStd(JointAt(Index)));
			}
		}
		// Names holds its own std::string copies, so the result does not depend on this reference.
		FPlatformProcess::FreeDllHandle(Handle);
		return Names;
	}
}
