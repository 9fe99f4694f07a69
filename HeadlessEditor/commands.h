// The session's actions, grouped by what they touch. Each group adds its commands to the session.

#pragma once

namespace HeadlessEditor
{
	// Declarations are enough here because the functions below only take references to these
	// classes.
	class FEditorContext;
	class FSession;

	void RegisterMenuCommands(FSession& Session, FEditorContext& Context);
	void RegisterTabCommands(FSession& Session, FEditorContext& Context);
	void RegisterLiveLinkCommands(FSession& Session, FEditorContext& Context);
	void RegisterCreateSourceCommand(FSession& Session, FEditorContext& Context);
	void RegisterLogCommands(FSession& Session, FEditorContext& Context);
	void RegisterCompileCommand(FSession& Session, FEditorContext& Context);
	void RegisterSkeletonCommands(FSession& Session, FEditorContext& Context);
	void RegisterStreamCommands(FSession& Session, FEditorContext& Context);
	void RegisterCaptureCommands(FSession& Session, FEditorContext& Context);
	void RegisterPoseCommands(FSession& Session, FEditorContext& Context);
	void RegisterTPoseCommand(FSession& Session, FEditorContext& Context);

	// The single place that calls every group; a new group needs both a declaration above and a
	// call here, or its commands never reach the session. Context must outlive the session's use
	// of the commands, because some command bodies, such as the capture ones, keep a pointer to it
	// and use it when they run.
	inline void RegisterCommands(FSession& Session, FEditorContext& Context)
	{
		RegisterMenuCommands(Session, Context);
		RegisterTabCommands(Session, Context);
		RegisterLiveLinkCommands(Session, Context);
		RegisterCreateSourceCommand(Session, Context);
		RegisterSkeletonCommands(Session, Context);
		RegisterCompileCommand(Session, Context);
		RegisterStreamCommands(Session, Context);
		RegisterCaptureCommands(Session, Context);
		RegisterPoseCommands(Session, Context);
		RegisterTPoseCommand(Session, Context);
		RegisterLogCommands(Session, Context);
	}
}
