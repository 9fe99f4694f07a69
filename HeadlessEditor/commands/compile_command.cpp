// compile <blueprint.json>: the animation blueprint's compile, shown as the compiler-results panel.

#include "commands/commands.h"
#include "editor/blueprint_compiler.h"
#include "editor/editor_context.h"
#include "session/output_text.h"
#include "session/session.h"

namespace HeadlessEditor
{
	namespace
	{
		// Adds a plain "s" for every count except 1, so it suits only nouns with a regular plural:
		// "0 errors", "1 bone".
		std::string Counted(int Count, const std::string& Noun)
		{
			return std::to_string(Count) + " " + Noun + (Count == 1 ? "" : "s");
		}

		// A session error is raised only when the compile could not run. Errors found in the
		// blueprint are part of the report, so they are printed as lines and counted in the
		// closing summary.
		void Compile(FSession& Session, const std::vector<std::string>& Arguments)
		{
			const std::string Path = Session.ResolvePath(Arguments[0]);
			FCompileReport Report;
			std::string Error;
			if (!CompileBlueprintFile(Path, Report, Error))
			{
				Session.Error(Error);
				return;
			}
			const std::string Name = FileName(Path);
			std::string Nodes;
			for (const std::string& Title : Report.NodeTitles)
			{
				Nodes += (Nodes.empty() ? "" : ", ") + Title;
			}
			Session.PrintLine("Compiling " + Name + " against " + FileName(Report.SkeletonFile) + " (" + Counted(Report.BoneCount, "bone") + "); anim graph: " + (Nodes.empty() ? "no nodes" : Nodes));
			for (const FCompilerResultLine& Line : Report.Lines)
			{
				Session.PrintLine("  " + Line.Severity + ": " + Line.Text);
			}
			Session.PrintLine(Name + ": " + Counted(Report.NumWarnings, "warning") + ", " + Counted(Report.NumErrors, "error"));
		}
	}

	// The context is unused because the compile takes all it needs from the file; the parameter
	// keeps the signature the same as the other groups'.
	void RegisterCompileCommand(FSession& Session, FEditorContext& /*Context*/)
	{
		Session.AddCommand({"compile", "<blueprint.json>", "compile an animation blueprint file and show the compiler results", 1, 1, Compile});
	}
}
