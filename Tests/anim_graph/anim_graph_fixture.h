// What the node tests share: a node as the animation-blueprint editor makes it, skeletons built
// from bone names, and the compiler results read back as plain values.

#pragma once

#include "Animation/Skeleton.h"
#include "CoreMinimal.h"
#include "EdGraphToken.h"
#include "Kismet2/CompilerResultsLog.h"
#include "ReferenceSkeleton.h"
#include "UObject/Package.h"
#include "kelvimo_bones.h"
#include "kelvimo_pose.h"
#include "standin/utf8.h"
#include "standin/widget_facts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvimo_tests
{
	/** One token of a message: its kind, its text and, for a graph token, the object it links to. */
	struct seen_token
	{
		EMessageToken::Type type;
		std::string text;
		const UObject* object = nullptr;
	};

	struct seen_message
	{
		EMessageSeverity::Type severity;
		std::vector<seen_token> tokens;

		/** The message's text with the linked node shown as "@@", as it was written. */
		std::string format() const
		{
			std::string Out;
			for (const seen_token& Token : tokens)
			{
				Out += Token.type == EMessageToken::EdGraph ? std::string("@@") : Token.text;
			}
			return Out;
		}
	};

	inline std::vector<seen_message> read_messages(const FCompilerResultsLog& Log)
	{
		std::vector<seen_message> Out;
		for (const TSharedRef<FTokenizedMessage>& Message : Log.Messages)
		{
			seen_message Seen{Message->GetSeverity(), {}};
			for (const TSharedRef<IMessageToken>& Token : Message->GetMessageTokens())
			{
				seen_token SeenToken{Token->GetType(), standin::to_utf8(Token->ToText()), nullptr};
				if (Token->GetType() == EMessageToken::EdGraph)
				{
					SeenToken.object = static_cast<const FEdGraphToken&>(Token.Get()).GetGraphObject();
				}
				Seen.tokens.push_back(SeenToken);
			}
			Out.push_back(Seen);
		}
		return Out;
	}

	/** A skeleton whose bones are these names, each the child of the one before. */
	inline USkeleton* make_skeleton(const std::vector<FName>& BoneNames)
	{
		USkeleton* Skeleton = NewObject<USkeleton>(GetTransientPackage());
		{
			FReferenceSkeletonModifier Modifier(Skeleton);
			for (size_t Index = 0; Index < BoneNames.size(); ++Index)
			{
				Modifier.Add(FMeshBoneInfo(BoneNames[Index], BoneNames[Index].ToString(), static_cast<int32>(Index) - 1), FTransform::Identity);
			}
		}
		return Skeleton;
	}

	/** The 24 joint names, in joint order. */
	inline std::vector<FName> joint_names()
	{
		std::vector<FName> Names;
		for (int32 Index = 0; Index < kelvimo_bones::joint_count; ++Index)
		{
			Names.push_back(kelvimo_bones::joint(Index));
		}
		return Names;
	}

	/** Fills every entry of the bone map with the joint's own name. */
	inline void map_joints_to_themselves(FKelvimoPoseNode& Node)
	{
		for (int32 Index = 0; Index < kelvimo_bones::joint_count; ++Index)
		{
			Node.bone_map[Index].BoneName = kelvimo_bones::joint(Index);
		}
	}

	/** Calls the operations the engine reaches through the node's base classes. */
	inline void compile(UKelvimoPose* Node, USkeleton* Skeleton, FCompilerResultsLog& Log)
	{
		UAnimGraphNode_Base* AsAnimNode = Node;
		AsAnimNode->ValidateAnimNodeDuringCompilation(Skeleton, Log);
	}

	inline UKelvimoPose* new_node()
	{
		return NewObject<UKelvimoPose>(GetTransientPackage());
	}
}
