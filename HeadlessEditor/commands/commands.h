// The session's actions, grouped by what they touch. Each group adds its commands to the session.

#pragma once

#include <string>
#include <vector>

namespace HeadlessEditor
{
	class FEditorContext;
	class FSession;

	// An action's body: what it does to the editor with the words it was given.
	using FContextAction = void (*)(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Arguments);

	// The action as the session runs it, with the editor it works on.
	inline auto WithContext(FEditorContext& Context, FContextAction Action)
	{
		return [&Context, Action](FSession& Session, const std::vector<std::string>& Arguments) {
			Action(Session, Context, Arguments);
		};
	}

	void RegisterMenuCommands(FSession& Session, FEditorContext& Context);
	void RegisterTabCommands(FSession& Session, FEditorContext& Context);
	void RegisterLiveLinkCommands(FSession& Session, FEditorContext& Context);
	void RegisterLogCommands(FSession& Session, FEditorContext& Context);
	void RegisterCompileCommand(FSession& Session, FEditorContext& Context);
	void RegisterSkeletonCommands(FSession& Session, FEditorContext& Context);
	void RegisterStreamCommands(FSession& Session, FEditorContext& Context);
	void RegisterPoseCommands(FSession& Session, FEditorContext& Context);
	void RegisterTPoseCommand(FSession& Session, FEditorContext& Context);

	inline void RegisterCommands(FSession& Session, FEditorContext& Context)
	{
		RegisterMenuCommands(Session, Context);
		RegisterTabCommands(Session, Context);
		RegisterLiveLinkCommands(Session, Context);
		RegisterSkeletonCommands(Session, Context);
		RegisterCompileCommand(Session, Context);
		RegisterStreamCommands(Session, Context);
		RegisterPoseCommands(Session, Context);
		RegisterTPoseCommand(Session, Context);
		RegisterLogCommands(Session, Context);
	}
}
