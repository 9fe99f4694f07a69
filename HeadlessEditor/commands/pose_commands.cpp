// pose and record: the blueprint's skeleton posed by its Kelvimo Body Pose node from the latest
// Live Link frame, as the editor's viewport would show it, written as a picture, a glTF or a take.

#include "Animation/Skeleton.h"
#include "commands/commands.h"
#include "editor/editor_context.h"
#include "editor/pose_evaluation.h"
#include "formats/file_writer.h"
#include "formats/motion_clip.h"
#include "formats/pose_gltf.h"
#include "formats/pose_picture.h"
#include "formats/posed_skeleton.h"
#include "formats/take_contact_sheet.h"
#include "formats/take_bvh.h"
#include "kelvimo_facing.h"
#include "live/clip_play.h"
#include "live/session_sender.h"
#include "live/stream_player.h"
#include "live/vmc_sender.h"
#include "session/command_options.h"
#include "session/output_text.h"
#include "session/session.h"
#include "standin/anim_evaluation.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace HeadlessEditor
{
	namespace
	{
		constexpr double DefaultRecordRate = 30.0;
		constexpr double LongestRecordSeconds = 600.0;
		constexpr double HighestRecordRate = 240.0;
		// The most frames between two pictures of a take's contact sheet: more than a take can hold.
		constexpr int MostFramesApart = 100000;

		FCommandSyntax MakePoseSyntax()
		{
			FCommandSyntax Syntax;
			Syntax.Command = "pose";
			Syntax.Subject = "<blueprint.json>";
			Syntax.SubjectNoun = "a blueprint file";
			Syntax.Options = {TextOption("--png", "<file>"), TextOption("--gltf", "<file>")};
			return Syntax;
		}

		// With --play, record sends the clip as stream play does, with stream play's options for it.
		FCommandSyntax MakeRecordSyntax()
		{
			FCommandSyntax Syntax;
			Syntax.Command = "record";
			Syntax.Subject = "<blueprint.json>";
			Syntax.SubjectNoun = "a blueprint file";
			Syntax.Options = {Required(TextOption("--out", "<take.glb>")),
				NumberOption("--seconds", "S", 0.0, LongestRecordSeconds, "a time from 0 to 600 seconds"),
				NumberOption("--fps", "N", 0.0, HighestRecordRate, "a rate from 0 to 240 frames a second"), TextOption("--play", "<motion.bvh>", "a motion file")};
			for (const FCommandOption& Option : GetClipPlayOptions())
			{
				Syntax.Options.push_back(Option);
			}
			Syntax.Options.push_back(WholeNumberOption("--png-every", "N", "a number of frames", 1, MostFramesApart, "a whole number of frames from 1 to 100000"));
			return Syntax;
		}

		const FCommandSyntax& PoseSyntax()
		{
			static const FCommandSyntax Syntax = MakePoseSyntax();
			return Syntax;
		}

		const FCommandSyntax& RecordSyntax()
		{
			static const FCommandSyntax Syntax = MakeRecordSyntax();
			return Syntax;
		}

		// Says what the evaluated pose is (moved, or passed through and why) and fills in the picture's
		// caption to match. False when the pose cannot be shown.
		bool ReportPose(FSession& Session, FPoseSetup& Setup, const FLiveLinkState& LiveLink, const std::string& Name, const FPosedSkeleton& Posed,
			const UAnimInstance* Instance)
		{
			const int BoneCount = static_cast<int>(Posed.Bones.size());
			const std::string Skeleton = FileName(Setup.Compiled.Report.SkeletonFile);
			Session.PrintLine("Posing " + Name + " (" + Skeleton + ", " + std::to_string(BoneCount) + " bones) with " + Setup.NodeTitle + "; " + LiveLink.Describe());
			const std::string PoseProblem = FindPoseProblem(Posed);
			if (!PoseProblem.empty())
			{
				Session.Error(Name + ": the evaluated pose cannot be shown: " + PoseProblem);
				return false;
			}
			if (Setup.Input.bGiven)
			{
				Session.PrintLine("  input pose: " + Setup.Input.Description);
			}
			// What the node was given is what a bone counts as moved from: the reference pose unless the
			// blueprint feeds it another.
			const std::string From = Setup.Input.bGiven ? "its input pose" : "the reference pose";
			const int Moved = CountMovedBones(Setup.InputPose, Posed);
			if (Moved > 0)
			{
				Session.PrintLine("  " + std::to_string(Moved) + " of " + std::to_string(BoneCount) + " bones moved from " + From + "; " + DescribePelvis(Setup, Posed));
				Setup.PictureOptions.Description = Setup.NodeTitle + " on " + Skeleton + ", " + LiveLink.Describe();
			}
			else
			{
				Session.PrintLine("  the pose passes through (" + LiveLink.WhyPassedThrough() + "): every bone is at " + (Setup.Input.bGiven ? "its input pose" : "its reference pose") + "; " + DescribePelvis(Setup, Posed));
				Setup.PictureOptions.Description = (Setup.Input.bGiven ? "input pose" : "reference pose") + std::string(" of ") + Skeleton + " (the pose passed through: " + LiveLink.WhyPassedThrough() + ")";
			}
			Session.PrintLine("  showdebug animation:");
			for (const std::string& Line : DebugLines(*Setup.Runtime, Instance))
			{
				Session.PrintLine("    " + Line);
			}
			return true;
		}

		// The views look at the character's front and its left side, however it faces: a character
		// facing elsewhere is drawn turned back to face +X, and the title says which way it faces.
		FPosedSkeleton TurnedToFaceFront(const FPosedSkeleton& Posed, kelvimo_facing::FQuarterTurns Facing)
		{
			FPosedSkeleton Drawn = Posed;
			for (FPosedBone& Bone : Drawn.Bones)
			{
				Bone.Transform.translation = kelvimo_facing::turn(4 - Facing, Bone.Transform.translation);
				Bone.Transform.rotation = kelvimo_facing::turn(4 - Facing, Bone.Transform.rotation);
			}
			return Drawn;
		}

		void SayFacing(FPosePictureOptions& Options, kelvimo_facing::FQuarterTurns Facing)
		{
			Options.Facing = kelvimo_facing::facing_name(Facing);
			Options.bTurnedToFront = Facing != 0;
		}

		void WritePicture(FSession& Session, FPoseSetup& Setup, const FPosedSkeleton& Posed, const std::string& Picture)
		{
			const kelvimo_facing::FQuarterTurns Facing = FindFacing(Setup.InputPose, Setup.DrivenBones);
			SayFacing(Setup.PictureOptions, Facing);
			std::string Problem;
			if (WritePosePicture(TurnedToFaceFront(Posed, Facing), Picture, Setup.PictureOptions, Problem))
			{
				Session.PrintLine("  wrote the picture " + Picture);
			}
			else
			{
				Session.Error(Problem);
			}
		}

		void RunPose(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Words)
		{
			FCommandArguments Arguments;
			std::string Problem;
			if (!ReadCommandArguments(PoseSyntax(), Words, Arguments, Problem))
			{
				Session.Error(Problem);
				return;
			}
			const std::string Blueprint = Session.ResolvePath(Arguments.GetSubject());
			// What arrived since the last action becomes the latest frame, as at the start of an
			// editor frame.
			Context.Tick();
			FPoseSetup Setup;
			if (!SetUpPose(Blueprint, Setup, Problem))
			{
				Session.Error(Problem);
				return;
			}
			const FLiveLinkState LiveLink = ReadLiveLinkState(Context.GetLiveLink());
			standin::FSkeletalControlEvaluator Evaluator(*Setup.Runtime, *Setup.Compiled.Skeleton);
			const standin::FAnimEvaluation Evaluation = Evaluator.Evaluate(1.f / 30.f, Setup.GivenInput());
			const FPosedSkeleton Posed = ToPosedSkeleton(Setup.Compiled.Skeleton->GetReferenceSkeleton(), Evaluation.ComponentSpace);
			if (!ReportPose(Session, Setup, LiveLink, FileName(Blueprint), Posed, Evaluator.GetAnimInstance()))
			{
				return;
			}
			if (Arguments.Has("--png"))
			{
				WritePicture(Session, Setup, Posed, Session.ResolvePath(Arguments.GetText("--png")));
			}
			if (Arguments.Has("--gltf"))
			{
				const std::string Gltf = Session.ResolvePath(Arguments.GetText("--gltf"));
				if (WritePoseGltf(Posed, Gltf, Problem))
				{
					Session.PrintLine("  wrote the glTF " + Gltf);
				}
				else
				{
					Session.Error(Problem);
				}
			}
		}

		struct FRecordOptions
		{
			std::string Blueprint;
			std::string Out;
			double Seconds = 0.0;
			double FramesPerSecond = DefaultRecordRate;
			// With --play: the clip sent while recording, one frame recorded per frame sent.
			bool bPlays = false;
			FStreamPlayOptions Play;
		};

		// A take goes out as glTF or as BVH, by the name's extension.
		enum class ETakeFormat
		{
			None,
			Gltf,
			Bvh,
		};

		ETakeFormat TakeFormat(const std::string& Path)
		{
			const std::string Extension = std::filesystem::path(Path).extension().string();
			if (Extension == ".glb" || Extension == ".gltf")
			{
				return ETakeFormat::Gltf;
			}
			return Extension == ".bvh" ? ETakeFormat::Bvh : ETakeFormat::None;
		}

		// "--to, --loop, --scale, --map and --keep-rest": the clip's options, which need a clip.
		std::string ClipOptionsGiven(const FCommandArguments& Arguments, bool& bOutAny)
		{
			const std::vector<FCommandOption> Options = GetClipPlayOptions();
			std::string Names;
			bOutAny = false;
			for (std::size_t Index = 0; Index < Options.size(); ++Index)
			{
				bOutAny = bOutAny || Arguments.Has(Options[Index].Name);
				if (Index > 0)
				{
					Names += Index + 1 == Options.size() ? " and " : ", ";
				}
				Names += Options[Index].Name;
			}
			return Names;
		}

		// One frame every this many seconds: the rate the clip plays at (its own, or --fps), or the
		// rate record ticks at.
		double TakeFrameSeconds(const FRecordOptions& Options, const FMotionClip& Clip)
		{
			if (Options.bPlays)
			{
				return 1.0 / (Options.Play.FramesPerSecond > 0.0 ? Options.Play.FramesPerSecond : Clip.GetFrameRate());
			}
			return 1.0 / Options.FramesPerSecond;
		}

		bool WriteTake(const FPoseTake& Take, const FRecordOptions& Options, double FrameSeconds, std::string& OutError)
		{
			return TakeFormat(Options.Out) == ETakeFormat::Bvh ? WriteTakeBvh(Take, FrameSeconds, Options.Out, OutError) : WriteTakeGltf(Take, Options.Out, OutError);
		}

		// Everything a take needs is checked before it starts, not after a minute of recording.
		bool ReadRecordOptions(FSession& Session, const std::vector<std::string>& Words, FRecordOptions& Out, std::string& OutError)
		{
			FCommandArguments Arguments;
			if (!ReadCommandArguments(RecordSyntax(), Words, Arguments, OutError))
			{
				return false;
			}
			Out.Blueprint = Session.ResolvePath(Arguments.GetSubject());
			Out.Out = Session.ResolvePath(Arguments.GetText("--out"));
			if (TakeFormat(Out.Out) == ETakeFormat::None)
			{
				OutError = "cannot write the take " + Out.Out + ": its name must end in .glb, .gltf or .bvh";
				return false;
			}
			Out.bPlays = Arguments.Has("--play");
			if (Out.bPlays)
			{
				if (!Arguments.Has("--to"))
				{
					OutError = NeedsOption(RecordSyntax(), "--to", "the port the Live Link source listens on");
					return false;
				}
				return ReadStreamPlayOptions(Arguments.GetText("--play"), Arguments, Out.Play, OutError);
			}
			bool bClipOptions = false;
			const std::string ClipOptions = ClipOptionsGiven(Arguments, bClipOptions);
			if (bClipOptions)
			{
				OutError = ClipOptions + " go with --play <motion.bvh>";
				return false;
			}
			if (!Arguments.Has("--seconds"))
			{
				OutError = "record needs --seconds S (or --play <motion.bvh> to record a clip as it plays)";
				return false;
			}
			Out.Seconds = Arguments.GetNumber("--seconds", Out.Seconds);
			Out.FramesPerSecond = Arguments.GetNumber("--fps", Out.FramesPerSecond);
			return true;
		}

		// A take in the making: one frame at a time, as the editor's frames come.
		class FTakeRecorder
		{
		public:
			// bWaitForFrames: a clip is being sent, and each frame sent is waited for before it is recorded.
			FTakeRecorder(FEditorContext& InContext, FPoseSetup& InSetup, bool bWaitForFrames)
				: Context(InContext)
				, Setup(InSetup)
				, Evaluator(*InSetup.Runtime, *InSetup.Compiled.Skeleton)
				, bFramesArrive(bWaitForFrames)
			{
				Take.Rest = Setup.Reference;
				SeenFrameTime = ReadLiveLinkState(Context.GetLiveLink()).FrameTime;
			}

			// One editor frame: Live Link's tick, then the anim graph's evaluation of the latest frame,
			// stamped Seconds into the take.
			void RecordFrameAt(double Seconds)
			{
				Context.Tick();
				WaitForSentFrame();
				const double Delta = Take.Frames.empty() ? 0.0 : Seconds - PreviousSeconds;
				const standin::FAnimEvaluation Evaluation = Evaluator.Evaluate(static_cast<float>(Delta), Setup.GivenInput());
				const FPosedSkeleton Posed = ToPosedSkeleton(Setup.Compiled.Skeleton->GetReferenceSkeleton(), Evaluation.ComponentSpace);
				const std::string FrameProblem = FindPoseProblem(Posed);
				if (!FrameProblem.empty() || (!Take.FrameSeconds.empty() && !(Seconds > Take.FrameSeconds.back())))
				{
					// A frame that cannot be written is left out, and the first such is reported.
					if (BrokenFrame.empty() && !FrameProblem.empty())
					{
						BrokenFrame = "frame " + std::to_string(Take.Frames.size() + 1) + ": " + FrameProblem;
					}
					return;
				}
				FramesMoved += CountMovedBones(Setup.InputPose, Posed) > 0 ? 1 : 0;
				Take.FrameSeconds.push_back(Seconds);
				std::vector<FRigidTransform> Transforms;
				for (const FPosedBone& Bone : Posed.Bones)
				{
					Transforms.push_back(Bone.Transform);
				}
				Take.Frames.push_back(std::move(Transforms));
				PreviousSeconds = Seconds;
				LastLiveLink = ReadLiveLinkState(Context.GetLiveLink());
			}

			const FPoseTake& GetTake() const
			{
				return Take;
			}

			// Says what was recorded, and writes the take with a frame every FrameSeconds.
			void Finish(FSession& Session, const FRecordOptions& Options, double FrameSeconds)
			{
				const std::string Name = FileName(Options.Blueprint);
				const double Length = Take.FrameSeconds.empty() ? 0.0 : Take.FrameSeconds.back() - Take.FrameSeconds.front();
				Session.PrintLine("Recorded " + std::to_string(Take.Frames.size()) + " frames (" + Fixed(Length, 2) + " seconds) of " + Name + " with " + Setup.NodeTitle + "; bones moved in " + std::to_string(FramesMoved) + " of them; last: " + LastLiveLink.Describe());
				if (Setup.Input.bGiven)
				{
					Session.PrintLine("  input pose: " + Setup.Input.Description);
				}
				if (FramesMoved == 0)
				{
					Session.PrintLine("  the pose passed through in every frame (" + LastLiveLink.WhyPassedThrough() + "): the take holds " +
						(Setup.Input.bGiven ? "its input pose" : "the reference pose"));
				}
				if (!BrokenFrame.empty())
				{
					Session.Error(Name + ": left out frames that cannot be written; the first, " + BrokenFrame);
				}
				std::string Problem;
				if (WriteTake(Take, Options, FrameSeconds, Problem))
				{
					Session.PrintLine("  wrote the take " + Options.Out);
				}
				else
				{
					Session.Error(Problem);
				}
			}

		private:
			// While a clip plays, each frame sent is waited for (a bounded wait) before the tick that
			// evaluates it: a datagram sent a moment ago may not have reached the source yet, and the
			// take would hold the frame before it. A frame that never comes (no source on the port, or
			// one that cannot bind it) ends the waiting for the rest of the take, which then records what
			// Live Link has, as without a clip.
			void WaitForSentFrame()
			{
				if (!bFramesArrive)
				{
					return;
				}
				const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
				while (ReadLiveLinkState(Context.GetLiveLink()).FrameTime == SeenFrameTime)
				{
					if (std::chrono::steady_clock::now() >= GiveUp)
					{
						bFramesArrive = false;
						break;
					}
					std::this_thread::sleep_for(std::chrono::milliseconds(1));
					Context.Tick();
				}
				SeenFrameTime = ReadLiveLinkState(Context.GetLiveLink()).FrameTime;
			}

			FEditorContext& Context;
			FPoseSetup& Setup;
			standin::FSkeletalControlEvaluator Evaluator;
			FPoseTake Take;
			int FramesMoved = 0;
			std::string BrokenFrame;
			FLiveLinkState LastLiveLink;
			double PreviousSeconds = 0.0;
			bool bFramesArrive = false;
			// The latest frame's time when the last frame was recorded: a newer one is the frame sent.
			double SeenFrameTime = -1.0;
		};

		// Records while the clip plays: a frame after each frame sent, at that frame's time. False with
		// OutProblem when the clip could not be sent to its end.
		bool RecordPlayingClip(FSession& Session, const FMotionClip& Clip, const FStreamPlayOptions& Play, FVmcSender& Sender, FTakeRecorder& Recorder, std::string& OutProblem)
		{
			FSteadyPlayClock Clock;
			FStreamPlayResult Result;
			const auto RecordFrameAt = [&Recorder](double Seconds) {
				Recorder.RecordFrameAt(Seconds);
			};
			const bool bPlayed = PlayStream(Clip, Play, Sender, Clock, RecordFrameAt, Result, OutProblem);
			Session.PrintLine(DescribeSentClip(Play, Result));
			return bPlayed;
		}

		// The frames of a take recorded at a fixed rate: one on each tick from 0 to --seconds.
		std::size_t CountFramesAtRate(const FRecordOptions& Options)
		{
			return static_cast<std::size_t>(std::floor(Options.Seconds * Options.FramesPerSecond + 1e-9)) + 1;
		}

		// Records at a fixed rate while another program streams. Each frame is stamped with its tick,
		// not with when it was taken, so a busy machine makes a late frame, not a take whose length and
		// spacing drift.
		void RecordAtRate(const FRecordOptions& Options, FTakeRecorder& Recorder)
		{
			FSteadyPlayClock Clock;
			const double Rate = Options.FramesPerSecond;
			const int FrameCount = static_cast<int>(CountFramesAtRate(Options));
			const double Start = Clock.Now();
			for (int Frame = 0; Frame < FrameCount; ++Frame)
			{
				Clock.WaitUntil(Start + Frame / Rate);
				Recorder.RecordFrameAt(Frame / Rate);
			}
		}

		// --png-every N: a contact sheet of every Nth frame, beside the take as "<take>.png".
		struct FContactSheetRequest
		{
			int Every = 0;
			std::string Path;
		};

		// "every frame", "every 2nd frame", "every 11th frame".
		std::string EveryNthFrame(int Every)
		{
			if (Every == 1)
			{
				return "every frame";
			}
			const int LastTwo = Every % 100;
			const int Last = Every % 10;
			std::string Suffix = "th";
			if (LastTwo < 11 || LastTwo > 13)
			{
				Suffix = Last == 1 ? "st" : Last == 2 ? "nd"
					: Last == 3                       ? "rd"
													  : "th";
			}
			return "every " + std::to_string(Every) + Suffix + " frame";
		}

		// "every 2nd frame of 300 frames is 150 pictures, and a sheet holds at most 100: ...", or empty
		// when the sheet can hold them.
		std::string FindTooManyPictures(std::size_t FrameCount, int Every)
		{
			const std::size_t Pictures = PickContactSheetFrames(FrameCount, Every).size();
			if (Pictures <= MostContactSheetPictures)
			{
				return std::string();
			}
			const std::size_t Fewest = (FrameCount + MostContactSheetPictures - 1) / MostContactSheetPictures;
			return EveryNthFrame(Every) + " of " + std::to_string(FrameCount) + " frames is " + std::to_string(Pictures) +
				" pictures, and a sheet holds at most " + std::to_string(MostContactSheetPictures) + ": take --png-every " + std::to_string(Fewest) + " or more";
		}

		bool ReadContactSheetRequest(const std::vector<std::string>& Words, const FRecordOptions& Options, FContactSheetRequest& Out, std::string& OutError)
		{
			// Read again from the words record's options were read from, so the take's own options
			// stay in one place.
			FCommandArguments Arguments;
			if (!ReadCommandArguments(RecordSyntax(), Words, Arguments, OutError))
			{
				return false;
			}
			if (!Arguments.Has("--png-every"))
			{
				return true;
			}
			Out.Every = Arguments.GetWholeNumber("--png-every", 1);
			Out.Path = Options.Out + ".png";
			if (!Options.bPlays)
			{
				// Ticking at a rate, the frame count is known before the first frame.
				const std::string TooMany = FindTooManyPictures(CountFramesAtRate(Options), Out.Every);
				if (!TooMany.empty())
				{
					OutError = "cannot draw the contact sheet " + Out.Path + ": " + TooMany;
					return false;
				}
			}
			return true;
		}

		// Whatever is recorded is written: a take's file that cannot be written is found before the
		// first frame, not after a minute of recording.
		bool CheckRecordFiles(const FRecordOptions& Options, const FContactSheetRequest& Sheet, std::string& OutError)
		{
			std::string Problem;
			if (!CheckFileCanBeWritten(Options.Out, Problem))
			{
				OutError = "cannot write the take " + Options.Out + ": " + Problem;
				return false;
			}
			if (!Sheet.Path.empty() && !CheckFileCanBeWritten(Sheet.Path, Problem))
			{
				OutError = "cannot write the contact sheet " + Sheet.Path + ": " + Problem;
				return false;
			}
			return true;
		}

		void WriteTakeContactSheet(FSession& Session, const FPoseSetup& Setup, const FPoseTake& Take, const FRecordOptions& Options, const FContactSheetRequest& Sheet)
		{
			const std::string TooMany = FindTooManyPictures(Take.Frames.size(), Sheet.Every);
			if (!TooMany.empty())
			{
				Session.Error("cannot draw the contact sheet " + Sheet.Path + ": " + TooMany);
				return;
			}
			const kelvimo_facing::FQuarterTurns Facing = FindFacing(Setup.InputPose, Setup.DrivenBones);
			std::vector<FContactSheetFrame> Frames;
			for (const std::size_t Index : PickContactSheetFrames(Take.Frames.size(), Sheet.Every))
			{
				FPosedSkeleton Pose = Take.Rest;
				for (std::size_t Bone = 0; Bone < Pose.Bones.size() && Bone < Take.Frames[Index].size(); ++Bone)
				{
					Pose.Bones[Bone].Transform = Take.Frames[Index][Bone];
				}
				Frames.push_back(FContactSheetFrame{static_cast<int>(Index) + 1, Take.FrameSeconds[Index] - Take.FrameSeconds.front(), TurnedToFaceFront(Pose, Facing)});
			}
			FPosePictureOptions Picture = Setup.PictureOptions;
			SayFacing(Picture, Facing);
			Picture.Title = FileName(Options.Out);
			Picture.Description = EveryNthFrame(Sheet.Every) + " of " + std::to_string(Take.Frames.size()) +
				", " + Setup.NodeTitle + " on " + FileName(Setup.Compiled.Report.SkeletonFile) + " (" + FileName(Options.Blueprint) + ")";
			std::string Problem;
			if (WriteContactSheet(Frames, Sheet.Path, Picture, Problem))
			{
				Session.PrintLine("  wrote the contact sheet " + Sheet.Path + " (" + std::to_string(Frames.size()) + " pictures)");
			}
			else
			{
				Session.Error(Problem);
			}
		}

		void RunRecord(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Words)
		{
			FRecordOptions Options;
			std::string Problem;
			FContactSheetRequest Sheet;
			if (!ReadRecordOptions(Session, Words, Options, Problem) || !ReadContactSheetRequest(Words, Options, Sheet, Problem) || !CheckRecordFiles(Options, Sheet, Problem))
			{
				Session.Error(Problem);
				return;
			}
			FMotionClip Clip;
			FVmcSender* Sender = nullptr;
			if (Options.bPlays)
			{
				Sender = &SessionVmcSender();
				if (!LoadClipToPlay(Session, Options.Play, Clip, Problem) || !Sender->Open(Options.Play.Port, Problem))
				{
					Session.Error(Problem);
					return;
				}
			}

			Context.Tick();
			FPoseSetup Setup;
			if (!SetUpPose(Options.Blueprint, Setup, Problem))
			{
				Session.Error(Problem);
				return;
			}
			FTakeRecorder Recorder(Context, Setup, Sender != nullptr);
			bool bPlayed = true;
			if (Sender != nullptr)
			{
				bPlayed = RecordPlayingClip(Session, Clip, Options.Play, *Sender, Recorder, Problem);
			}
			else
			{
				RecordAtRate(Options, Recorder);
			}
			Recorder.Finish(Session, Options, TakeFrameSeconds(Options, Clip));
			if (Sheet.Every > 0 && !Recorder.GetTake().Frames.empty())
			{
				WriteTakeContactSheet(Session, Setup, Recorder.GetTake(), Options, Sheet);
			}
			if (!bPlayed)
			{
				Session.Error(Problem);
			}
		}
	}

	void RegisterPoseCommands(FSession& Session, FEditorContext& Context)
	{
		Session.AddCommand({"pose", "<blueprint.json> [--png <file>] [--gltf <file>]",
			"pose the blueprint's skeleton with its Kelvimo Body Pose node from the latest Live Link frame; show what moved, write a picture "
			"(front and side views) and/or a glTF (.gltf or .glb)",
			1, 5, WithContext(Context, RunPose)});
		Session.AddCommand({"record", "<blueprint.json> --out <take.glb> (--seconds S [--fps N] | --play <motion.bvh> --to <port> [stream play's options]) [--png-every N]",
			"record a take: evaluate the pose node once per editor frame and write the frames as a glTF animation (.glb, .gltf) or a BVH (.bvh); with --play, "
			"send the clip as stream play does and record as it plays, else tick at --fps (30) for --seconds while another program streams; --png-every N "
			"also draws every Nth frame (the first, then every Nth after it) on one contact sheet, <take>.png beside the take",
			3, 34, WithContext(Context, RunRecord)});
	}
}
