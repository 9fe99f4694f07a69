// Copyright kelvimo. All Rights Reserved.

// Datagrams written by liblo, an OSC encoder none of us wrote: what a third-party sender puts on the
// wire must decode the same as what our own test writer makes.

#include "osc_reader.h"
#include "osc_test_writer.h"
#include "vmc_stream.h"

#include <gtest/gtest.h>
#include <lo/lo.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace kelvimo_tests;

namespace
{
	// Takes ownership of Data, which has to come from malloc: liblo allocates the buffer itself
	// when it is given no destination, and leaves freeing it to the caller.
	FBytes take_serialised(void* Data, const size_t Size)
	{
		const uint8_t* const Bytes = static_cast<const uint8_t*>(Data);
		FBytes Out(Bytes, Bytes + Size);
		std::free(Data);
		return Out;
	}

	// Consumes Message: it is freed here once its bytes are written, so a caller must not use or
	// free it afterwards.
	FBytes serialise_message(lo_message Message, const char* Path)
	{
		size_t Size = 0;
		// The null destination makes liblo allocate the buffer and report its length through Size.
		void* const Data = lo_message_serialise(Message, Path, nullptr, &Size);
		lo_message_free(Message);
		return take_serialised(Data, Size);
	}

	// Serialises and frees the bundle with everything in it.
	FBytes serialise_bundle(lo_bundle Bundle)
	{
		size_t Size = 0;
		void* const Data = lo_bundle_serialise(Bundle, nullptr, &Size);
		// The recursive free also releases the messages and nested bundles that were added, which
		// is why the tests never free those themselves.
		lo_bundle_free_recursive(Bundle);
		return take_serialised(Data, Size);
	}

	// One string and seven floats, position first and then the quaternion with w last. The caller
	// owns the result until it adds it to a bundle.
	lo_message bone_message(const char* Name, const float Px, const float Py, const float Pz, const float Qx, const float Qy, const float Qz, const float Qw)
	{
		lo_message Message = lo_message_new();
		lo_message_add_string(Message, Name);
		for (const float Value : {Px, Py, Pz, Qx, Qy, Qz, Qw})
		{
			lo_message_add_float(Message, Value);
		}
		return Message;
	}
} // namespace

TEST(LibloInterop, AMessageWithEveryTypeReadsBackItsValues)
{
	lo_message Message = lo_message_new();
	lo_message_add_int32(Message, -7);
	lo_message_add_float(Message, 1.5f);
	// Four characters need a NUL and three more bytes of padding, so this string takes 8 bytes on
	// the wire.
	lo_message_add_string(Message, "abcd");
	const uint8_t BlobBytes[5] = {1, 2, 3, 4, 5};
	lo_blob Blob = lo_blob_new(5, BlobBytes);
	lo_message_add_blob(Message, Blob);
	// Too large for 32 bits, so a reader that lost the high word would return another number.
	lo_message_add_int64(Message, -9000000000LL);
	lo_message_add_double(Message, -0.25);
	// Every byte differs, so swapped words or swapped bytes would show in the 64-bit value
	// compared below.
	lo_timetag TimeTag = {0x01020304u, 0x05060708u};
	lo_message_add_timetag(Message, TimeTag);
	lo_message_add_true(Message);
	lo_message_add_false(Message);
	lo_message_add_nil(Message);
	lo_message_add_infinitum(Message);
	const FBytes Bytes = serialise_message(Message, "/types");
	// Adding the blob copied its contents into the message, so the blob is still ours to free.
	lo_blob_free(Blob);

	struct FReadAll : kelvimo_osc::IOscMessageVisitor
	{
		void visit_message(const kelvimo_osc::FOscMessage& Read) override
		{
			EXPECT_EQ(std::string(Read.address.data, Read.address.length), "/types");
			EXPECT_EQ(std::string(Read.type_tags.data, Read.type_tags.length), "ifsbhdtTFNI");
			kelvimo_osc::FOscArgumentReader Reader(Read);
			int32_t Int = 0;
			float Float = 0.0f;
			kelvimo_osc::FOscStringView Text;
			const uint8_t* BlobData = nullptr;
			uint32_t BlobSize = 0;
			int64_t Long = 0;
			double Double = 0.0;
			uint64_t Time = 0;
			// The reads run in the order of the type tags, and && stops at the first that fails,
			// before any value is compared.
			ASSERT_TRUE(Reader.read_int32(Int) && Reader.read_float(Float) && Reader.read_string(Text) && Reader.read_blob(BlobData, BlobSize) &&
				Reader.read_int64(Long) && Reader.read_double(Double) && Reader.read_time_tag(Time));
			EXPECT_EQ(Int, -7);
			EXPECT_EQ(Float, 1.5f);
			EXPECT_EQ(std::string(Text.data, Text.length), "abcd");
			ASSERT_EQ(BlobSize, 5u);
			EXPECT_EQ(FBytes(BlobData, BlobData + 5), (FBytes{1, 2, 3, 4, 5}));
			EXPECT_EQ(Long, -9000000000LL);
			EXPECT_EQ(Double, -0.25);
			EXPECT_EQ(Time, 0x0102030405060708ULL);
			// These four tags carry no argument bytes; next_tag only looks at the tag, and skip
			// moves past it.
			for (const char Flag : {'T', 'F', 'N', 'I'})
			{
				EXPECT_EQ(Reader.next_tag(), Flag);
				EXPECT_TRUE(Reader.skip());
			}
			// A NUL tag means that the arguments are used up.
			EXPECT_EQ(Reader.next_tag(), '\0');
			bVisited = true;
		}
		bool bVisited = false;
	} Visitor;
	const FExactBuffer Buffer(Bytes);
	ASSERT_EQ(kelvimo_osc::decode_packet(Buffer.get(), Buffer.length(), Visitor), kelvimo_osc::EOscError::None);
	// Without this the test would pass if the visitor were never called, as the checks on the
	// values are inside it.
	EXPECT_TRUE(Visitor.bVisited);
}

// The root is 1 m along the sender's Z and the hips 0.9 m up its Y; the pelvis comes out at X 100
// and Z 90, so metres become centimetres and the axes change places.
TEST(LibloInterop, AFrameBundledByLibloPosesTheJoints)
{
	const float HalfSqrt2 = float(std::sqrt(0.5));
	lo_bundle Frame = lo_bundle_new(LO_TT_IMMEDIATE);
	lo_message Root = lo_message_new();
	lo_message_add_string(Root, "root");
	for (const float Value : {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f})
	{
		lo_message_add_float(Root, Value);
	}
	lo_bundle_add_message(Frame, "/VMC/Ext/Root/Pos", Root);
	lo_bundle_add_message(Frame, "/VMC/Ext/Bone/Pos", bone_message("Hips", 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
	lo_bundle_add_message(Frame, "/VMC/Ext/Bone/Pos", bone_message("LeftIndexProximal", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
	// Some senders nest: the arm arrives in a bundle inside the frame's bundle.
	lo_bundle Arms = lo_bundle_new(LO_TT_IMMEDIATE);
	// 0.1 m along the sender's X becomes 10 on Y, and a quarter turn about the sender's Y becomes
	// one about Z.
	lo_bundle_add_message(Arms, "/VMC/Ext/Bone/Pos", bone_message("LeftUpperArm", 0.1f, 0.0f, 0.0f, 0.0f, HalfSqrt2, 0.0f, HalfSqrt2));
	lo_bundle_add_bundle(Frame, Arms);
	lo_message Time = lo_message_new();
	lo_message_add_float(Time, 3.25f);
	lo_bundle_add_message(Frame, "/VMC/Ext/T", Time);
	lo_message Ok = lo_message_new();
	lo_message_add_int32(Ok, 1);
	lo_bundle_add_message(Frame, "/VMC/Ext/OK", Ok);
	const FBytes Bytes = serialise_bundle(Frame);

	kelvimo_vmc::FVmcStream Stream;
	const FExactBuffer Buffer(Bytes);
	ASSERT_EQ(Stream.read_datagram(Buffer.get(), Buffer.length()), kelvimo_vmc::EDatagramResult::Frame);
	const kelvimo_vmc::FJointTransform& Pelvis = Stream.joint(0);
	EXPECT_NEAR(Pelvis.translation.x, 100.0, 1e-4);
	EXPECT_NEAR(Pelvis.translation.z, 90.0, 1e-4);
	const kelvimo_vmc::FJointTransform& Arm = Stream.joint(16);
	EXPECT_NEAR(Arm.translation.y, 10.0, 1e-4);
	EXPECT_NEAR(Arm.rotation.z, std::sqrt(0.5), 1e-6);
	EXPECT_NEAR(Arm.rotation.w, std::sqrt(0.5), 1e-6);
	EXPECT_TRUE(Stream.is_model_loaded());
	EXPECT_EQ(Stream.sender_time(), 3.25);
	// Root, hips, arm, time and OK each show in a check above, which leaves the finger bone as the
	// one message ignored. Ignoring it does not reject the datagram.
	EXPECT_EQ(Stream.messages_ignored(), 1u);
	EXPECT_EQ(Stream.datagrams_rejected(), 0u);
}
