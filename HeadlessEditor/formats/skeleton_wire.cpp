/*
 * Turns the outcome of a read into one byte string and back. The first byte is a tag that tells a
 * bone list from a failure text; after it come raw fixed-size values and strings preceded by their
 * length, with nothing between them, so DecodeReaderResult must read the fields in exactly the
 * order and widths EncodeSkeleton puts them. A skeleton decodes whole or not at all: a field cut
 * short, a bad parent or bytes left over leaves no bones and gives Garbled.
 */
#include "formats/skeleton_wire.h"

#include "formats/skeleton_import.h"

#include <cstdint>
#include <cstring>

namespace HeadlessEditor
{
	namespace
	{
		constexpr char SkeletonTag = 'S';
		constexpr char FailureTag = 'E';

		template <typename T>
		void Put(std::string& Out, const T& Value)
		{
			Out.append(reinterpret_cast<const char*>(&Value), sizeof(Value));
		}

		void PutText(std::string& Out, const std::string& Text)
		{
			Put(Out, static_cast<std::uint32_t>(Text.size()));
			Out += Text;
		}

		class FReader
		{
		public:
			explicit FReader(const std::string& InBytes)
				: Bytes(InBytes)
			{
			}

			template <typename T>
			bool Get(T& OutValue)
			{
				// At never exceeds the size, so this subtraction cannot wrap.
				if (Bytes.size() - At < sizeof(T))
				{
					return false;
				}
				// Copied, because a value can start at any offset and a cast pointer could be
				// misaligned.
				std::memcpy(&OutValue, Bytes.data() + At, sizeof(T));
				At += sizeof(T);
				return true;
			}

			bool GetText(std::string& OutText)
			{
				std::uint32_t Size = 0;
				if (!Get(Size) || Bytes.size() - At < Size)
				{
					return false;
				}
				OutText.assign(Bytes, At, Size);
				At += Size;
				return true;
			}

			bool AtEnd() const
			{
				return At == Bytes.size();
			}

		private:
			const std::string& Bytes;
			// Starts past the tag, so Bytes must hold at least one byte: with none, the size minus
			// At would wrap to a huge number and the length checks would pass.
			std::size_t At = 1;
		};
	}

	std::string EncodeSkeleton(const FImportedSkeleton& Skeleton)
	{
		std::string Out(1, SkeletonTag);
		Put(Out, static_cast<std::uint32_t>(Skeleton.Bones.size()));
		for (const FImportedBone& Bone : Skeleton.Bones)
		{
			PutText(Out, Bone.Name);
			Put(Out, static_cast<std::int32_t>(Bone.ParentIndex));
			Put(Out, Bone.Translation);
			Put(Out, Bone.Rotation);
			Put(Out, Bone.Scale);
		}
		return Out;
	}

	std::string EncodeFailure(const std::string& Reason)
	{
		std::string Out(1, FailureTag);
		PutText(Out, Reason);
		return Out;
	}

	EWireResult DecodeReaderResult(const std::string& Bytes, FImportedSkeleton& OutSkeleton, std::string& OutReason)
	{
		OutSkeleton.Bones.clear();
		if (Bytes.empty())
		{
			return EWireResult::Garbled;
		}
		FReader Reader(Bytes);
		if (Bytes[0] == FailureTag)
		{
			return Reader.GetText(OutReason) && Reader.AtEnd() ? EWireResult::Failure : EWireResult::Garbled;
		}
		std::uint32_t Count = 0;
		if (Bytes[0] != SkeletonTag || !Reader.Get(Count))
		{
			return EWireResult::Garbled;
		}
		// Count reserves no memory: one larger than the data simply ends at the first missing
		// field.
		for (std::uint32_t Index = 0; Index < Count; ++Index)
		{
			FImportedBone Bone;
			std::int32_t Parent = -1;
			if (!Reader.GetText(Bone.Name) || !Reader.Get(Parent) || !Reader.Get(Bone.Translation) || !Reader.Get(Bone.Rotation) || !Reader.Get(Bone.Scale))
			{
				OutSkeleton.Bones.clear();
				return EWireResult::Garbled;
			}
			// Parents come first, which is what every user of the bones relies on.
			if (Parent < -1 || Parent >= static_cast<std::int32_t>(Index))
			{
				OutSkeleton.Bones.clear();
				return EWireResult::Garbled;
			}
			// Either -1 for a root or an earlier bone: bone 0 can only be a root, bone 3 may also
			// name 0 to 2.
			Bone.ParentIndex = Parent;
			OutSkeleton.Bones.push_back(std::move(Bone));
		}
		if (!Reader.AtEnd())
		{
			OutSkeleton.Bones.clear();
			return EWireResult::Garbled;
		}
		return EWireResult::Skeleton;
	}
}
