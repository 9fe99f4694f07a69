/*
 * Turns a blueprint description into live anim graph nodes and collects what their validation says
 * about a skeleton. CompileBlueprintFile loads the description, resolves every node class, reads
 * the skeleton, then makes and configures the nodes, and lastly preloads and validates them into
 * one log that becomes the report. The first failed step ends the run with a message naming the
 * file. SetProperty is the bridge from JSON to reflected properties: it finds the property and the
 * memory that holds it, then hands over to a setter for that property's type. Objects are rooted
 * as they are made, and FCompiledBlueprint's destructor releases them.
 */
#include "blueprint_compiler.h"

#include "AnimGraphNode_Base.h"
#include "Animation/BoneReference.h"
#include "Animation/Skeleton.h"
#include "EdGraph/EdGraphNode.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Logging/TokenizedMessage.h"
#include "UObject/Class.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"
#include "blueprint_file.h"
#include "class_lookup.h"
#include "nearest_names.h"
#include "joint_names.h"
#include "skeleton_builder.h"
#include "skeleton_import.h"
#include "skeleton_reader.h"
#include "text_conversion.h"

#include <filesystem>

namespace HeadlessEditor
{
	namespace
	{
		// Gives the position of the first joint that SameName accepts, or -1. SetBoneMap uses that
		// position directly as the slot in the bone array, so the joint list's order matters.
		int FindJoint(const std::vector<std::string>& Joints, const std::string& Name)
		{
			for (std::size_t Index = 0; Index < Joints.size(); ++Index)
			{
				if (SameName(Name, Joints[Index]))
				{
					return static_cast<int>(Index);
				}
			}
			return -1;
		}

		// A property the details panel shows for the node: one of the node class's own, or one of
		// the runtime node struct it embeds (the panel shows those flattened under the node).
		bool FindEditableProperty(UObject* Node, const std::string& Name, FProperty*& OutProperty, void*& OutContainer)
		{
			const FName PropertyName(*ToFString(Name));
			// The node class's own properties are tried first, so one of them hides a property of
			// the same name inside an embedded struct.
			if (FProperty* Own = Node->GetClass()->FindPropertyByName(PropertyName))
			{
				OutProperty = Own;
				OutContainer = Node;
				return true;
			}
			// Only the structs directly on the node are searched, not structs within them, and the
			// first one holding the name wins.
			for (TFieldIterator<FProperty> It(Node->GetClass()); It; ++It)
			{
				FStructProperty* StructProperty = CastField<FStructProperty>(*It);
				if (StructProperty == nullptr || StructProperty->Struct == nullptr)
				{
					continue;
				}
				if (FProperty* Inner = StructProperty->Struct->FindPropertyByName(PropertyName))
				{
					OutProperty = Inner;
					// Inner's offset counts from the start of its struct, so the container must be
					// the struct's address inside the node. Passing the node itself would write to
					// the wrong memory.
					OutContainer = StructProperty->ContainerPtrToValuePtr<void>(Node);
					return true;
				}
			}
			return false;
		}

		// Null clears the property. The write comes after every check, so a refused value leaves
		// the property as it was.
		bool SetClassProperty(FClassProperty& Property, void* Container, const nlohmann::json& Value, std::string& OutError)
		{
			UClass* Class = nullptr;
			if (!Value.is_null())
			{
				if (!Value.is_string())
				{
					OutError = "must name a class (or be null)";
					return false;
				}
				Class = FindClassByName(Value.get<std::string>());
				if (Class == nullptr)
				{
					OutError = "unknown class \"" + Value.get<std::string>() + "\"";
					return false;
				}
				// A class property may be limited to a base class. Storing an unrelated class
				// would break code that relies on that limit, so the limit is checked here before
				// the reflected write.
				if (Property.MetaClass != nullptr && !Class->IsChildOf(Property.MetaClass))
				{
					OutError = "\"" + Value.get<std::string>() + "\" is not a " + ToStd(Property.MetaClass->GetName());
					return false;
				}
			}
			Property.SetObjectPropertyValue_InContainer(Container, Class);
			return true;
		}

		// Null and the empty text both mean no bone and store NAME_None. Any other JSON type is
		// refused and the entry stays unchanged.
		bool SetBoneName(FBoneReference& Entry, const nlohmann::json& Value, std::string& OutError)
		{
			if (Value.is_null())
			{
				Entry.BoneName = NAME_None;
				return true;
			}
			if (!Value.is_string())
			{
				OutError = "a bone is named by a text (or null for none)";
				return false;
			}
			Entry.BoneName = Value.get<std::string>().empty() ? FName(NAME_None) : FName(*ToFString(Value.get<std::string>()));
			return true;
		}

		// The bone map: an object from joint name to bone name, or a list of bone names in joint order.
		bool SetBoneMap(FStructProperty& Property, void* Container, const nlohmann::json& Value, std::string& OutError)
		{
			// ArrayDim is the length of a fixed-size array property, and Entry reaches one element
			// of it by index. Callers must keep the index below Count.
			const int Count = Property.ArrayDim;
			auto Entry = [&](int Index) -> FBoneReference& {
				return *Property.ContainerPtrToValuePtr<FBoneReference>(Container, Index);
			};
			if (Value.is_object())
			{
				const std::vector<std::string> Joints = JointNames();
				// Names can stand for slots only when there is exactly one slot per joint. With
				// any other length the joint's position would point at an unrelated slot, so the
				// file must give a plain list.
				if (Count != static_cast<int>(Joints.size()))
				{
					OutError = "has " + std::to_string(Count) + " entries, not one per joint; give a list of bone names";
					return false;
				}
				// Entries are written as they are read. Joints the object doesn't mention keep
				// their present bone, and a failure midway leaves the earlier ones written; the
				// compile then ends, so that node is never validated.
				for (const auto& [Joint, Bone] : Value.items())
				{
					const int Index = FindJoint(Joints, Joint);
					if (Index < 0)
					{
						std::string List;
						for (const std::string& Known : Joints)
						{
							List += (List.empty() ? "" : " ") + Known;
						}
						OutError = "unknown joint \"" + Joint + "\"" + DidYouMean(Joint, Joints, " (the joints are: " + List + ")");
						return false;
					}
					std::string BoneError;
					if (!SetBoneName(Entry(Index), Bone, BoneError))
					{
						OutError = "joint \"" + Joint + "\": " + BoneError;
						return false;
					}
				}
				return true;
			}
			if (Value.is_array())
			{
				// A shorter list is accepted: two names for a property with five slots set slots 0
				// and 1 and leave the other three alone.
				if (static_cast<int>(Value.size()) > Count)
				{
					OutError = "has room for " + std::to_string(Count) + " bones, not " + std::to_string(Value.size());
					return false;
				}
				for (int Index = 0; Index < static_cast<int>(Value.size()); ++Index)
				{
					std::string BoneError;
					if (!SetBoneName(Entry(Index), Value[Index], BoneError))
					{
						OutError = "entry " + std::to_string(Index + 1) + ": " + BoneError;
						return false;
					}
				}
				return true;
			}
			OutError = "must map joint names to bone names";
			return false;
		}

		// Picks a setter by the property's reflected type. The setters return only the tail of a
		// sentence, such as "must be a name", and this method puts the property's name before it.
		bool SetProperty(UObject* Node, const std::string& Name, const nlohmann::json& Value, std::string& OutError)
		{
			FProperty* Property = nullptr;
			void* Container = nullptr;
			if (!FindEditableProperty(Node, Name, Property, Container))
			{
				OutError = "unknown property \"" + Name + "\"";
				return false;
			}
			std::string Problem;
			bool bSet = false;
			if (FClassProperty* ClassProperty = CastField<FClassProperty>(Property))
			{
				bSet = SetClassProperty(*ClassProperty, Container, Value, Problem);
			}
			else if (FStructProperty* StructProperty = CastField<FStructProperty>(Property);
					 StructProperty != nullptr && StructProperty->Struct == FBoneReference::StaticStruct())
			{
				// One FBoneReference and an array of them have the same struct type, so the array
				// length decides whether the JSON is read as one bone or as a map.
				if (StructProperty->ArrayDim > 1)
				{
					bSet = SetBoneMap(*StructProperty, Container, Value, Problem);
				}
				else
				{
					bSet = SetBoneName(*StructProperty->ContainerPtrToValuePtr<FBoneReference>(Container), Value, Problem);
				}
			}
			else if (FNameProperty* NameProperty = CastField<FNameProperty>(Property))
			{
				if (Value.is_string())
				{
					*NameProperty->ContainerPtrToValuePtr<FName>(Container) = FName(*ToFString(Value.get<std::string>()));
					bSet = true;
				}
				else
				{
					Problem = "must be a name";
				}
			}
			else
			{
				Problem = "cannot be set from a blueprint file";
			}
			if (!bSet)
			{
				OutError = "property \"" + Name + "\" " + Problem;
			}
			return bSet;
		}

		// Folds the engine's severities into three labels; performance warnings count as warnings
		// and whatever isn't listed becomes a note.
		std::string SeverityName(EMessageSeverity::Type Severity)
		{
			switch (Severity)
			{
			case EMessageSeverity::Error:
				return "Error";
			case EMessageSeverity::Warning:
			case EMessageSeverity::PerformanceWarning:
				return "Warning";
			default:
				return "Note";
			}
		}

		// Roots what the compile made until its user is done, so a collection in between cannot take it.
		struct FRootedObjects
		{
			// A reference to the list inside FCompiledBlueprint, so the record of rooted objects
			// outlives this helper and is still there when the destructor needs it.
			std::vector<UObject*>& Objects;

			void Add(UObject* Object)
			{
				Object->AddToRoot();
				Objects.push_back(Object);
			}
		};
	}

	// Unrooting has to come before the collection, because a rooted object survives it. The
	// pointers in Skeleton and Nodes must not be used after this.
	FCompiledBlueprint::~FCompiledBlueprint()
	{
		for (UObject* Object : Rooted)
		{
			Object->RemoveFromRoot();
		}
		CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	}

	bool CompileBlueprintFile(const std::string& Path, FCompileReport& OutReport, std::string& OutError)
	{
		// Skeleton and nodes live only for this call. The report holds just text and numbers, so
		// it can be moved out before Compiled is destroyed.
		FCompiledBlueprint Compiled;
		const bool bCompiled = CompileBlueprintFile(Path, Compiled, OutError);
		OutReport = std::move(Compiled.Report);
		return bCompiled;
	}

	bool CompileBlueprintFile(const std::string& Path, FCompiledBlueprint& OutCompiled, std::string& OutError)
	{
		FCompileReport& OutReport = OutCompiled.Report;
		// Only the report is reset. Nodes, InputPoses and Rooted are appended to, so callers
		// should pass a fresh FCompiledBlueprint.
		OutReport = FCompileReport{};
		// Errors name the file by the path that was tried.
		const std::string FileName = Path;

		FBlueprintDescription Blueprint;
		std::string Problem;
		if (!LoadBlueprintFile(Path, Blueprint, Problem))
		{
			OutError = FileName + ": " + Problem;
			return false;
		}

		// Every class and property is checked before anything is made, so a bad file makes nothing.
		std::vector<UClass*> NodeClasses;
		for (std::size_t Index = 0; Index < Blueprint.Nodes.size(); ++Index)
		{
			const FBlueprintNodeDescription& Node = Blueprint.Nodes[Index];
			UClass* Class = FindClassByName(Node.ClassName);
			const std::string Where = FileName + ": node " + std::to_string(Index + 1) + ": ";
			if (Class == nullptr)
			{
				OutError = Where + "unknown class \"" + Node.ClassName + "\"";
				return false;
			}
			// Abstract classes are refused along with unrelated ones, since NewObject cannot make
			// an instance of them.
			if (!Class->IsChildOf(UAnimGraphNode_Base::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
			{
				OutError = Where + "\"" + Node.ClassName + "\" is not an anim graph node class";
				return false;
			}
			// One class is pushed per description, so NodeClasses[Index] belongs to
			// Blueprint.Nodes[Index] in the creation loop.
			NodeClasses.push_back(Class);
		}

		FImportedSkeleton Imported;
		if (!ReadSkeletonIsolated(Blueprint.SkeletonPath, Imported, Problem))
		{
			OutError = FileName + ": cannot import its skeleton " + Blueprint.SkeletonPath + ": " + Problem;
			return false;
		}
		OutReport.SkeletonFile = Blueprint.SkeletonPath;
		OutReport.BoneCount = static_cast<int>(Imported.Bones.size());

		FRootedObjects Rooted{OutCompiled.Rooted};
		USkeleton* Skeleton = MakeSkeleton(Blueprint.SkeletonPath, Imported);
		Rooted.Add(Skeleton);
		OutCompiled.Skeleton = Skeleton;

		std::vector<UAnimGraphNode_Base*> Nodes;
		for (std::size_t Index = 0; Index < Blueprint.Nodes.size(); ++Index)
		{
			UAnimGraphNode_Base* Node = NewObject<UAnimGraphNode_Base>(GetTransientPackage(), NodeClasses[Index]);
			// Rooted before its properties are set, so an early return below still leaves the node
			// on the list that the destructor releases.
			Rooted.Add(Node);
			// Property names and values are checked here, as they are applied, because the lookup
			// needs a real node. By then the skeleton and earlier nodes exist; on failure they
			// stay in OutCompiled until it is destroyed.
			for (const auto& [Name, Value] : Blueprint.Nodes[Index].Properties.items())
			{
				if (!SetProperty(Node, Name, Value, Problem))
				{
					OutError = FileName + ": node " + std::to_string(Index + 1) + " (" + Blueprint.Nodes[Index].ClassName + "): " + Problem;
					return false;
				}
			}
			Nodes.push_back(Node);
			OutCompiled.Nodes.push_back(Node);
			OutCompiled.InputPoses.push_back(Blueprint.Nodes[Index].InputPose);
			// The title is read after the properties are set, so a title that depends on them
			// shows the configured node.
			OutReport.NodeTitles.push_back(ToStd(Node->GetNodeTitle(ENodeTitleType::FullTitle)));
		}

		// The editor preloads what every node needs, then validates node by node into one log.
		for (UAnimGraphNode_Base* Node : Nodes)
		{
			Node->PreloadRequiredAssets();
		}
		FCompilerResultsLog Results;
		for (UAnimGraphNode_Base* Node : Nodes)
		{
			// All nodes share one log, so the messages and totals cover the whole graph.
			Node->ValidateAnimNodeDuringCompilation(Skeleton, Results);
		}

		for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
		{
			FCompilerResultLine Line;
			Line.Severity = SeverityName(Message->GetSeverity());
			for (const TSharedRef<IMessageToken>& Token : Message->GetMessageTokens())
			{
				// Tokens are joined without a separator; any spacing has to come from the tokens
				// themselves.
				Line.Text += ToStd(Token->ToText());
			}
			OutReport.Lines.push_back(std::move(Line));
		}
		OutReport.NumWarnings = Results.NumWarnings;
		OutReport.NumErrors = Results.NumErrors;
		// True means the compile ran, even when NumErrors is above zero. Callers judge the
		// blueprint itself by the report.
		return true;
	}
}
