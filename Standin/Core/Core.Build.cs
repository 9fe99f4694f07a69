// The stand-in's Core module: strings, names, texts, containers, shared pointers, delegates,
// logging and assertions.

using UnrealBuildTool;

public class Core : ModuleRules
{
	public Core(ReadOnlyTargetRules Target) : base(Target)
	{
	}
}
