// Copyright kelvimo. All Rights Reserved.

#include "osc_reader.h"
#include "osc_test_writer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace kelvimo_osc;
using namespace kelvimo_tests;

namespace kelvimo_osc
{
	// Failures name the error rather than print its byte.
	void PrintTo(const EOscError Error, std::ostream* Out)
	{
		*Out << error_name(Error);
	}
} // namespace kelvimo_osc

namespace
{
	// Each message seen, as "address tags".
	class FRecordingVisitor : public IOscMessageVisitor
	{
	public:
		// Copies the text out of the message, so the record outlives the packet buffer. A message
		// without arguments is recorded with the space still there, as "/a ".
		void visit_message(const FOscMessage& Message) override
		{
			seen.push_back(std::string(Message.address.data, Message.address.length) + " " + std::string(Message.type_tags.data, Message.type_tags.length));
		}

		std::vector<std::string> seen;
	};

	// What one decode gave: its error, and the messages delivered before it returned.
	struct FDecoded
	{
		EOscError error;
		std::vector<std::string> messages;
	};

	FDecoded decode(const FBytes& Bytes)
	{
		const FExactBuffer Buffer(Bytes);
		FRecordingVisitor Visitor;
		const EOscError Error = decode_packet(Buffer.get(), Buffer.length(), Visitor);
		// The messages are returned even when there is an error, so that a test can see whether a
		// rejected packet delivered anything.
		return {Error, Visitor.seen};
	}

	// First is taken by value and extended, so the caller's bytes stay as they were.
	FBytes concat(FBytes First, const FBytes& Second)
	{
		First.insert(First.end(), Second.begin(), Second.end());
		return First;
	}

	// A bundle header followed by raw element bytes, for elements whose size word lies.
	FBytes bundle_with_raw_elements(const FBytes& Raw)
	{
		// An empty bundle is nothing but its 16-byte header, so whatever is appended is read as
		// the first element's size word.
		return concat(bundle({}), Raw);
	}

	// Takes a signed size so that a test can write a negative one: -8 goes out as 0xfffffff8.
	FBytes size_word(const int32_t Size)
	{
		FBytes Out;
		append_be32(Out, uint32_t(Size));
		return Out;
	}

	// 12 bytes long: 4 for the address, 4 for the type tags and 4 for the int. The element-size
	// cases below are worked out from this length.
	const FBytes small_message = FMessageWriter("/m").i(7).bytes();

	// A packet that must decode, with its messages written the way FRecordingVisitor records them.
	struct FValidCase
	{
		const char* name;
		FBytes bytes;
		std::vector<std::string> messages;
	};

	// A packet that must be refused, with the exact error expected for it.
	struct FInvalidCase
	{
		const char* name;
		FBytes bytes;
		EOscError error;
	};
} // namespace

// The string and blob rows sit around multiples of 4, where padding goes wrong most easily: "abc"
// with its NUL fills 4 bytes, while "abcd" needs 8. The nesting limit is tested here from the
// inside, and from one level beyond it in the broken packets.
TEST(OscReader, WellFormedPacketsDeliverEveryMessageInOrder)
{
	const std::vector<FValidCase> Cases = {
		{"message without arguments", FMessageWriter("/a").bytes(), {"/a "}},
		{"every type tag", FMessageWriter("/all").i(1).f(2.0f).s("x").b({1, 2, 3}).h(4).d(5.0).t(6).flag('T').flag('F').flag('N').flag('I').bytes(), {"/all ifsbhdtTFNI"}},
		{"address of exactly 4 bytes takes 8", FMessageWriter("/abc").i(1).bytes(), {"/abc i"}},
		{"string arguments on both sides of the padding edge", FMessageWriter("/s").s("").s("abc").s("abcd").bytes(), {"/s sss"}},
		{"blobs of sizes 0 to 5", FMessageWriter("/b").b({}).b({1}).b({1, 2, 3}).b({1, 2, 3, 4}).b({1, 2, 3, 4, 5}).bytes(), {"/b bbbbb"}},
		{"empty bundle", bundle({}), {}},
		{"bundle of two messages", bundle({FMessageWriter("/one").i(1).bytes(), FMessageWriter("/two").f(2.0f).bytes()}), {"/one i", "/two f"}},
		{"nested bundles, depth first",
			bundle({FMessageWriter("/first").bytes(), bundle({FMessageWriter("/inner").bytes(), bundle({FMessageWriter("/deepest").bytes()})}), FMessageWriter("/last").bytes()}),
			{"/first ", "/inner ", "/deepest ", "/last "}},
		{"bundles nested exactly as deep as allowed", nested_bundle(max_bundle_depth, small_message), {"/m i"}},
	};
	for (const FValidCase& Case : Cases)
	{
		SCOPED_TRACE(Case.name);
		const FDecoded Result = decode(Case.bytes);
		EXPECT_EQ(Result.error, EOscError::None);
		EXPECT_EQ(Result.messages, Case.messages);
	}
}

TEST(OscReader, NonstandardTagsAreSteppedOverByTheirSize)
{
	// c (char), r (colour), m (MIDI) take 4 bytes, S (symbol) is a string, [ ] take none.
	FBytes Bytes;
	append_string(Bytes, "/n");
	append_string(Bytes, ",crmS[i]f");
	append_be32(Bytes, 'a');
	append_be32(Bytes, 0xff0000ffu);
	append_be32(Bytes, 0x00903c40u);
	// Three characters and the NUL fill one word, so there is no further padding.
	append_string(Bytes, "sym");
	append_be32(Bytes, 9);
	// The bits of 1.0f.
	append_be32(Bytes, 0x3f800000u);

	FRecordingVisitor Visitor;
	const FExactBuffer Buffer(Bytes);
	ASSERT_EQ(decode_packet(Buffer.get(), Buffer.length(), Visitor), EOscError::None);
	ASSERT_EQ(Visitor.seen, std::vector<std::string>{"/n crmS[i]f"});

	// After stepping over the others, the int and the float are where they should be.
	struct FLastArguments : IOscMessageVisitor
	{
		void visit_message(const FOscMessage& Message) override
		{
			FOscArgumentReader Reader(Message);
			// Five skips pass c, r, m, S and the opening bracket. The bracket uses up a tag but no
			// bytes, so the int must be read straight after the symbol.
			for (int Step = 0; Step < 5; ++Step)
			{
				EXPECT_TRUE(Reader.skip());
			}
			EXPECT_TRUE(Reader.read_int32(int_value));
			// Steps over the closing bracket, which again takes no bytes.
			EXPECT_TRUE(Reader.skip());
			EXPECT_TRUE(Reader.read_float(float_value));
			EXPECT_EQ(Reader.next_tag(), '\0');
			// Skipping past the last tag fails rather than running on.
			EXPECT_FALSE(Reader.skip());
		}
		int32_t int_value = 0;
		float float_value = 0.0f;
	} Last;
	// The error is not checked again, since the same bytes decoded above. Both fields start at
	// zero, so the comparisons below also fail if the visitor is never called.
	decode_packet(Buffer.get(), Buffer.length(), Last);
	EXPECT_EQ(Last.int_value, 9);
	EXPECT_EQ(Last.float_value, 1.0f);
}

TEST(OscReader, ArgumentReaderReadsEachTypeAndRefusesTheWrongOne)
{
	// The floating-point values are exact in binary, so they can be compared for equality, and the
	// int64 does not fit in 32 bits.
	const FBytes Bytes = FMessageWriter("/all").i(-123456).f(-2.5f).s("hello").b({9, 8, 7}).h(-5000000000LL).d(0.125).t(0x0123456789abcdefULL).flag('T').i(42).bytes();
	struct FReadAll : IOscMessageVisitor
	{
		void visit_message(const FOscMessage& Message) override
		{
			FOscArgumentReader Reader(Message);
			float WrongFloat = 0.0f;
			// A read of the wrong type leaves the reader where it was.
			EXPECT_FALSE(Reader.read_float(WrongFloat));
			int32_t Int = 0;
			EXPECT_TRUE(Reader.read_int32(Int));
			EXPECT_EQ(Int, -123456);
			float Float = 0.0f;
			EXPECT_TRUE(Reader.read_float(Float));
			EXPECT_EQ(Float, -2.5f);
			FOscStringView Text;
			EXPECT_TRUE(Reader.read_string(Text));
			EXPECT_EQ(std::string(Text.data, Text.length), "hello");
			const uint8_t* Blob = nullptr;
			uint32_t BlobSize = 0;
			EXPECT_TRUE(Reader.read_blob(Blob, BlobSize));
			// Stops here on a wrong size, before three bytes are read through the pointer.
			ASSERT_EQ(BlobSize, 3u);
			EXPECT_EQ(std::vector<uint8_t>(Blob, Blob + 3), (std::vector<uint8_t>{9, 8, 7}));
			int64_t Long = 0;
			EXPECT_TRUE(Reader.read_int64(Long));
			EXPECT_EQ(Long, -5000000000LL);
			double Double = 0.0;
			EXPECT_TRUE(Reader.read_double(Double));
			EXPECT_EQ(Double, 0.125);
			uint64_t TimeTag = 0;
			EXPECT_TRUE(Reader.read_time_tag(TimeTag));
			EXPECT_EQ(TimeTag, 0x0123456789abcdefULL);
			EXPECT_EQ(Reader.next_tag(), 'T');
			// A flag is not an int, so the read is refused and the flag stays next; only the skip
			// gets past it to the 42.
			EXPECT_FALSE(Reader.read_int32(Int));
			EXPECT_TRUE(Reader.skip());
			EXPECT_TRUE(Reader.read_int32(Int));
			EXPECT_EQ(Int, 42);
			// With no arguments left, a read fails just as one of the wrong type does.
			EXPECT_FALSE(Reader.read_int32(Int));
			bVisited = true;
		}
		bool bVisited = false;
	} Visitor;
	const FExactBuffer Buffer(Bytes);
	ASSERT_EQ(decode_packet(Buffer.get(), Buffer.length(), Visitor), EOscError::None);
	EXPECT_TRUE(Visitor.bVisited);
}

// Each packet is meant to have a single fault, so that the error names that fault and not an
// earlier one. Most are therefore kept to a multiple of 4 bytes, or NotAligned would be reported
// first.
TEST(OscReader, BrokenPacketsAreRejectedForTheirFaultAndDeliverNothing)
{
	FBytes Unterminated;
	// Four bytes with no NUL: the length is aligned, but the string never ends.
	append_raw(Unterminated, "/abc");

	FBytes BadPadding = FMessageWriter("/a").i(1).bytes();
	BadPadding[3] = 'x'; // "/a\0x": the padding after the NUL must be NULs

	FBytes NoSlash = FMessageWriter("a").i(1).bytes();

	FBytes NoTypeTags;
	append_string(NoTypeTags, "/a");
	// A well-formed string, but type tags have to begin with a comma.
	append_string(NoTypeTags, "i");
	append_be32(NoTypeTags, 1);

	FBytes AddressOnly;
	append_string(AddressOnly, "/a");

	FBytes UnknownTag;
	append_string(UnknownTag, "/a");
	append_string(UnknownTag, ",x");
	append_be32(UnknownTag, 1);

	FBytes FloatMissing;
	append_string(FloatMissing, "/a");
	// Two tags promise 8 bytes of arguments, and only 4 follow.
	append_string(FloatMissing, ",if");
	append_be32(FloatMissing, 1);

	FBytes DoubleHalf;
	append_string(DoubleHalf, "/a");
	append_string(DoubleHalf, ",d");
	append_be32(DoubleHalf, 1);

	FBytes StringUnterminated;
	append_string(StringUnterminated, "/a");
	append_string(StringUnterminated, ",s");
	// The text fills its word and leaves no NUL. Inside the arguments this counts as
	// ArgumentsShort, whereas the same fault in the address is BadString.
	append_raw(StringUnterminated, "abcd");

	// Writes the claimed size and the real payload independently. A claim of 8 with one word
	// present runs 4 bytes past the end; 0x7fffffff would overflow a signed 32-bit int when
	// rounded up to a multiple of 4; and -4 would cancel the 4 bytes of the size word itself.
	auto BlobOfSize = [](const int32_t Size, const int PayloadWords) {
		FBytes Out;
		append_string(Out, "/a");
		append_string(Out, ",b");
		append_be32(Out, uint32_t(Size));
		for (int Word = 0; Word < PayloadWords; ++Word)
		{
			append_be32(Out, 0);
		}
		return Out;
	};

	FBytes BlobBadPadding = FMessageWriter("/a").b({1}).bytes();
	// One byte of data is followed by three of padding, and this changes the last of them.
	BlobBadPadding.back() = 1;

	// The extra word keeps the length aligned, so only the check for leftover bytes can catch it.
	const FBytes Trailing = concat(FMessageWriter("/a").i(1).bytes(), size_word(0));

	FBytes NotBundle = bundle({small_message});
	// The leading # is kept, so the packet is still taken for a bundle and fails as
	// BadBundleHeader, not as BadAddress.
	NotBundle[6] = 'X'; // "#bundlX"

	FBytes ShortBundle;
	append_string(ShortBundle, "#bundle");
	// Brings the packet to 12 bytes, half a time tag short of the 16-byte header.
	append_be32(ShortBundle, 0);

	// The broken message comes after a good one: the good one must not be delivered either.
	const FBytes BrokenAfterGood = bundle({small_message, NoSlash});

	// With the 12-byte small message, the false element sizes are 16 (more than is left), 10 (not
	// a multiple of 4), -8 and 0. A size of 4 is allowed in itself, but cuts the element off after
	// its address, hence MissingTypeTags.
	const std::vector<FInvalidCase> Cases = {
		{"empty datagram", {}, EOscError::Empty},
		{"size not a multiple of 4", {'/', 'a', 0, 0, ','}, EOscError::NotAligned},
		{"unterminated address", Unterminated, EOscError::BadString},
		{"string padding that is not NUL", BadPadding, EOscError::BadString},
		{"address without a slash", NoSlash, EOscError::BadAddress},
		{"type tags without the comma", NoTypeTags, EOscError::MissingTypeTags},
		{"no type-tag string at all", AddressOnly, EOscError::MissingTypeTags},
		{"unknown type tag", UnknownTag, EOscError::UnknownTypeTag},
		{"argument bytes short", FloatMissing, EOscError::ArgumentsShort},
		{"8-byte argument with 4 bytes", DoubleHalf, EOscError::ArgumentsShort},
		{"unterminated string argument", StringUnterminated, EOscError::ArgumentsShort},
		{"negative blob size", BlobOfSize(-4, 1), EOscError::ArgumentsShort},
		{"huge blob size", BlobOfSize(0x7fffffff, 1), EOscError::ArgumentsShort},
		{"blob size past the end", BlobOfSize(8, 1), EOscError::ArgumentsShort},
		{"blob padding that is not NUL", BlobBadPadding, EOscError::ArgumentsShort},
		{"trailing bytes after the arguments", Trailing, EOscError::TrailingBytes},
		{"#bundlX instead of #bundle", NotBundle, EOscError::BadBundleHeader},
		{"bundle shorter than its header", ShortBundle, EOscError::BadBundleHeader},
		{"element size larger than the bytes left", bundle_with_raw_elements(concat(size_word(int32_t(small_message.size()) + 4), small_message)), EOscError::BadElementSize},
		{"element size not a multiple of 4", bundle_with_raw_elements(concat(size_word(int32_t(small_message.size()) - 2), small_message)), EOscError::BadElementSize},
		{"negative element size", bundle_with_raw_elements(concat(size_word(-8), small_message)), EOscError::BadElementSize},
		{"zero element size", bundle_with_raw_elements(concat(size_word(0), small_message)), EOscError::BadElementSize},
		{"element size shorter than its message", bundle_with_raw_elements(concat(size_word(4), small_message)), EOscError::MissingTypeTags},
		{"bundles nested one deeper than allowed", nested_bundle(max_bundle_depth + 1, small_message), EOscError::TooDeep},
		{"broken message after a good one in a bundle", BrokenAfterGood, EOscError::BadAddress},
		{"broken message deep inside nested bundles", nested_bundle(3, NoSlash), EOscError::BadAddress},
	};
	for (const FInvalidCase& Case : Cases)
	{
		SCOPED_TRACE(Case.name);
		const FExactBuffer Buffer(Case.bytes);
		// Validating alone and decoding must give the same error, so a change to one set of checks
		// has to hold for the other.
		EXPECT_EQ(validate_packet(Buffer.get(), Buffer.length()), Case.error);
		const FDecoded Result = decode(Case.bytes);
		EXPECT_EQ(Result.error, Case.error);
		EXPECT_TRUE(Result.messages.empty());
	}
}

TEST(OscReader, EveryTruncationOfAFrameIsRejectedOrAWholePrefix)
{
	// Cutting a datagram short (a lost tail, a sender's short buffer) must never read past the cut; it
	// may only still decode when the cut falls between elements of the outermost bundle.
	const FBytes Full = bundle({FMessageWriter("/a").s("name").f(1.0f).bytes(), bundle({FMessageWriter("/b").b({1, 2, 3, 4, 5}).h(1).bytes()}), FMessageWriter("/c").i(3).bytes()});
	const std::vector<std::string> AllMessages = decode(Full).messages;
	ASSERT_EQ(AllMessages.size(), 3u);

	int Decoded = 0;
	// Stops short of the full size, so every cut loses something and a cut that decodes must
	// deliver fewer than three messages.
	for (size_t Cut = 0; Cut < Full.size(); ++Cut)
	{
		SCOPED_TRACE("cut at " + std::to_string(Cut));
		const FDecoded Result = decode(FBytes(Full.begin(), Full.begin() + std::ptrdiff_t(Cut)));
		if (Result.error == EOscError::None)
		{
			++Decoded;
			ASSERT_LT(Result.messages.size(), AllMessages.size());
			// What does decode must be the first messages, unchanged and in order: none at cut 16,
			// one at 40 and two at 92.
			EXPECT_EQ(Result.messages, std::vector<std::string>(AllMessages.begin(), AllMessages.begin() + std::ptrdiff_t(Result.messages.size())));
		}
		else
		{
			EXPECT_TRUE(Result.messages.empty());
		}
	}
	// The three element boundaries: after the header, after the first message, after the inner bundle.
	EXPECT_EQ(Decoded, 3);
}
