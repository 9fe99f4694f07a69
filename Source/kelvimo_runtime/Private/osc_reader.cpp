// Copyright kelvimo. All Rights Reserved.

#include "osc_reader.h"

// Named rather than anonymous: the engine's unity build puts several .cpp files of the module into
// one translation unit, where anonymous helpers of different files would collide.
namespace kelvimo_osc_private
{
	using kelvimo_osc::EOscError;
	using kelvimo_osc::FOscMessage;
	using kelvimo_osc::FOscStringView;
	using kelvimo_osc::IOscMessageVisitor;

	// Anything at or past this size is no datagram; keeping below it lets every size fit a uint32_t.
	constexpr size_t largest_datagram = 0x7FFFFFFFu;

	// The terminating NUL is part of the tag, so all eight bytes are compared.
	constexpr uint8_t bundle_tag[8] = {'#', 'b', 'u', 'n', 'd', 'l', 'e', '\0'};
	// Eight tag bytes and an eight-byte time tag; the first element's size word follows at offset
	// 16.
	constexpr uint32_t bundle_header_size = 16;

	// Assembles the value byte by byte, so neither the alignment of Bytes nor the host's byte
	// order matters: 00 00 01 02 gives 258. The caller must have checked that four bytes are
	// there.
	uint32_t read_be32(const uint8_t* Bytes)
	{
		return (uint32_t(Bytes[0]) << 24) | (uint32_t(Bytes[1]) << 16) | (uint32_t(Bytes[2]) << 8) | uint32_t(Bytes[3]);
	}

	uint64_t read_be64(const uint8_t* Bytes)
	{
		return (uint64_t(read_be32(Bytes)) << 32) | uint64_t(read_be32(Bytes + 4));
	}

	// Rounds up to the next multiple of 4: 5 becomes 8, 8 stays 8. Sizes below largest_datagram
	// cannot wrap here.
	uint32_t padded_size(const uint32_t Size)
	{
		return (Size + 3u) & ~3u;
	}

	bool padding_is_zero(const uint8_t* Bytes, const uint32_t Count)
	{
		for (uint32_t Index = 0; Index < Count; ++Index)
		{
			if (Bytes[Index] != 0)
			{
				return false;
			}
		}
		return true;
	}

	// An OSC-string at Bytes: its text, and the bytes it takes with NUL and padding. False when it is
	// unterminated within Available or its padding is not NULs.
	bool scan_string(const uint8_t* Bytes, const uint32_t Available, FOscStringView& OutView, uint32_t& OutTaken)
	{
		const void* const Terminator = std::memchr(Bytes, 0, Available);
		if (Terminator == nullptr)
		{
			return false;
		}
		const uint32_t Length = uint32_t(static_cast<const uint8_t*>(Terminator) - Bytes);
		// The NUL counts before rounding, so "abc" takes 4 bytes but "abcd" takes 8.
		const uint32_t Taken = padded_size(Length + 1);
		if (Taken > Available || !padding_is_zero(Bytes + Length + 1, Taken - Length - 1))
		{
			return false;
		}
		// The view points into the datagram and leaves out the NUL and padding, so it is valid
		// only as long as the buffer is.
		OutView.data = reinterpret_cast<const char*>(Bytes);
		OutView.length = Length;
		OutTaken = Taken;
		return true;
	}

	// A blob at Bytes: its size word, its bytes and their padding.
	bool scan_blob(const uint8_t* Bytes, const uint32_t Available, const uint8_t*& OutData, uint32_t& OutSize, uint32_t& OutTaken)
	{
		if (Available < 4)
		{
			return false;
		}
		// Read as signed so that a size word with its top bit set turns negative and is refused.
		// The check above keeps Available - 4 from wrapping.
		const int32_t Size = int32_t(read_be32(Bytes));
		if (Size < 0 || uint32_t(Size) > Available - 4)
		{
			return false;
		}
		// The size word does not count the padding: a blob of 5 bytes takes 4 + 8 = 12, and its
		// last 3 bytes must be zero.
		const uint32_t Taken = 4 + padded_size(uint32_t(Size));
		if (Taken > Available || !padding_is_zero(Bytes + 4 + Size, Taken - 4 - uint32_t(Size)))
		{
			return false;
		}
		OutData = Bytes + 4;
		OutSize = uint32_t(Size);
		OutTaken = Taken;
		return true;
	}

	// The bytes an argument of this tag takes, for tags of fixed size; -1 for strings and blobs, -2 for
	// tags this decoder does not know.
	int32_t fixed_argument_size(const char Tag)
	{
		switch (Tag)
		{
		case 'i':
		case 'f':
		case 'c':
		case 'r':
		case 'm':
			return 4;
		case 'h':
		case 'd':
		case 't':
			return 8;
		// These tags carry no argument bytes, so only the tag position moves past them.
		case 'T':
		case 'F':
		case 'N':
		case 'I':
		case '[':
		case ']':
			return 0;
		case 's':
		case 'S':
		case 'b':
			return -1;
		default:
			return -2;
		}
	}

	// Steps over one argument of the given tag; returns the bytes it takes, or an error.
	EOscError measure_argument(const char Tag, const uint8_t* Bytes, const uint32_t Available, uint32_t& OutTaken)
	{
		const int32_t Fixed = fixed_argument_size(Tag);
		if (Fixed >= 0)
		{
			if (uint32_t(Fixed) > Available)
			{
				return EOscError::ArgumentsShort;
			}
			OutTaken = uint32_t(Fixed);
			return EOscError::None;
		}
		if (Fixed == -2)
		{
			return EOscError::UnknownTypeTag;
		}
		// Only strings and blobs get here. Their length is in the data, so they are scanned, and a
		// failed scan, bad padding included, is reported as ArgumentsShort.
		if (Tag == 'b')
		{
			const uint8_t* BlobData = nullptr;
			uint32_t BlobSize = 0;
			return scan_blob(Bytes, Available, BlobData, BlobSize, OutTaken) ? EOscError::None : EOscError::ArgumentsShort;
		}
		FOscStringView Text;
		return scan_string(Bytes, Available, Text, OutTaken) ? EOscError::None : EOscError::ArgumentsShort;
	}

	// Measures address, type tags and every argument before the visitor sees the message, so a
	// visited message has exactly the arguments its tags announce. A null Visitor only checks. For
	// example, "/a" with tags ",i" takes 4 + 4 + 4 = 12 bytes.
	EOscError parse_message(const uint8_t* Bytes, const uint32_t Size, IOscMessageVisitor* const Visitor)
	{
		if (Bytes[0] != '/')
		{
			return EOscError::BadAddress;
		}
		FOscMessage Message;
		uint32_t Taken = 0;
		if (!scan_string(Bytes, Size, Message.address, Taken))
		{
			return EOscError::BadString;
		}
		uint32_t Offset = Taken;
		// The end is tested first, since a message may stop right after its address and there
		// would be no byte to read.
		if (Offset == Size || Bytes[Offset] != ',')
		{
			return EOscError::MissingTypeTags;
		}
		FOscStringView Tags;
		if (!scan_string(Bytes + Offset, Size - Offset, Tags, Taken))
		{
			return EOscError::BadString;
		}
		Offset += Taken;
		// Drops the leading comma. The string is known to start with one, so its length is at
		// least 1 and the subtraction cannot wrap.
		Message.type_tags.data = Tags.data + 1;
		Message.type_tags.length = Tags.length - 1;
		Message.arguments = Bytes + Offset;
		Message.arguments_size = Size - Offset;

		for (uint32_t TagIndex = 0; TagIndex < Message.type_tags.length; ++TagIndex)
		{
			const EOscError Error = measure_argument(Message.type_tags.data[TagIndex], Bytes + Offset, Size - Offset, Taken);
			if (Error != EOscError::None)
			{
				return Error;
			}
			Offset += Taken;
		}
		if (Offset != Size)
		{
			return EOscError::TrailingBytes;
		}
		if (Visitor != nullptr)
		{
			Visitor->visit_message(Message);
		}
		return EOscError::None;
	}

	// Declared ahead because bundles and elements call each other.
	EOscError parse_element(const uint8_t* Bytes, uint32_t Size, int32_t Depth, IOscMessageVisitor* Visitor);

	// Walks the elements in order and stops at the first error; with a visitor, messages before
	// the bad element have already been delivered by then. The time tag is passed over unread, and
	// a bundle of just 16 bytes is valid and empty.
	EOscError parse_bundle(const uint8_t* Bytes, const uint32_t Size, const int32_t Depth, IOscMessageVisitor* const Visitor)
	{
		// The outermost bundle has depth 1, so max_bundle_depth levels are accepted. This bounds
		// the recursion, whatever nesting the datagram holds.
		if (Depth > kelvimo_osc::max_bundle_depth)
		{
			return EOscError::TooDeep;
		}
		if (Size < bundle_header_size || std::memcmp(Bytes, bundle_tag, sizeof(bundle_tag)) != 0)
		{
			return EOscError::BadBundleHeader;
		}
		uint32_t Offset = bundle_header_size;
		while (Offset < Size)
		{
			// Offset and Size are both multiples of 4 here, so a size word always fits.
			const int32_t ElementSize = int32_t(read_be32(Bytes + Offset));
			Offset += 4;
			// A zero size would leave parse_element no first byte to look at, and a size that is
			// not a multiple of 4 would break the alignment the loop relies on. Comparing with
			// what is left avoids an overflowing sum: in a 32-byte bundle, the first element can
			// have at most 32 - 20 = 12 bytes.
			if (ElementSize <= 0 || (ElementSize & 3) != 0 || uint32_t(ElementSize) > Size - Offset)
			{
				return EOscError::BadElementSize;
			}
			const EOscError Error = parse_element(Bytes + Offset, uint32_t(ElementSize), Depth + 1, Visitor);
			if (Error != EOscError::None)
			{
				return Error;
			}
			Offset += uint32_t(ElementSize);
		}
		return EOscError::None;
	}

	// A packet or bundle element of Size bytes (not zero, a multiple of 4); Depth is what a bundle
	// here would be.
	EOscError parse_element(const uint8_t* Bytes, const uint32_t Size, const int32_t Depth, IOscMessageVisitor* const Visitor)
	{
		if (Bytes[0] == '#')
		{
			return parse_bundle(Bytes, Size, Depth, Visitor);
		}
		return parse_message(Bytes, Size, Visitor);
	}

	// Establishes what parse_element relies on: at least one byte, a size that fits 32 bits, and a
	// multiple of 4. The upper limit is tested before the size is narrowed.
	EOscError parse_packet(const uint8_t* Data, const size_t Size, IOscMessageVisitor* const Visitor)
	{
		if (Data == nullptr || Size == 0)
		{
			return EOscError::Empty;
		}
		if (Size >= largest_datagram)
		{
			return EOscError::TooLarge;
		}
		if ((Size & 3) != 0)
		{
			return EOscError::NotAligned;
		}
		return parse_element(Data, uint32_t(Size), 1, Visitor);
	}
} // namespace kelvimo_osc_private

namespace kelvimo_osc
{
	// Starts at the first argument. The reader walks the datagram's own bytes, so that buffer must
	// outlive it.
	FOscArgumentReader::FOscArgumentReader(const FOscMessage& Message)
		: type_tags(Message.type_tags)
		, cursor(Message.arguments)
		, remaining(Message.arguments_size)
	{
	}

	// Moves the byte cursor and the tag index together, which keeps them on the same argument. On
	// a wrong tag or too few bytes nothing moves, so the caller can try another type or skip.
	bool FOscArgumentReader::take(const char Tag, const uint32_t Size, const uint8_t*& OutBytes)
	{
		if (next_tag() != Tag || remaining < Size)
		{
			return false;
		}
		OutBytes = cursor;
		cursor += Size;
		remaining -= Size;
		++tag_index;
		return true;
	}

	bool FOscArgumentReader::read_int32(int32_t& OutValue)
	{
		const uint8_t* Bytes = nullptr;
		if (!take('i', 4, Bytes))
		{
			return false;
		}
		OutValue = int32_t(kelvimo_osc_private::read_be32(Bytes));
		return true;
	}

	// Accepts the tag 'f' only and converts nothing, so an argument sent as an integer is refused.
	// The bits are copied unchanged into the float: 3F 80 00 00 reads as 1.0.
	bool FOscArgumentReader::read_float(float& OutValue)
	{
		const uint8_t* Bytes = nullptr;
		if (!take('f', 4, Bytes))
		{
			return false;
		}
		const uint32_t Bits = kelvimo_osc_private::read_be32(Bytes);
		std::memcpy(&OutValue, &Bits, sizeof(OutValue));
		return true;
	}

	bool FOscArgumentReader::read_int64(int64_t& OutValue)
	{
		const uint8_t* Bytes = nullptr;
		if (!take('h', 8, Bytes))
		{
			return false;
		}
		OutValue = int64_t(kelvimo_osc_private::read_be64(Bytes));
		return true;
	}

	bool FOscArgumentReader::read_double(double& OutValue)
	{
		const uint8_t* Bytes = nullptr;
		if (!take('d', 8, Bytes))
		{
			return false;
		}
		const uint64_t Bits = kelvimo_osc_private::read_be64(Bytes);
		std::memcpy(&OutValue, &Bits, sizeof(OutValue));
		return true;
	}

	// Hands back the raw 64 bits, without turning them into a time.
	bool FOscArgumentReader::read_time_tag(uint64_t& OutValue)
	{
		const uint8_t* Bytes = nullptr;
		if (!take('t', 8, Bytes))
		{
			return false;
		}
		OutValue = kelvimo_osc_private::read_be64(Bytes);
		return true;
	}

	bool FOscArgumentReader::read_string(FOscStringView& OutValue)
	{
		const char Tag = next_tag();
		uint32_t Taken = 0;
		FOscStringView Text;
		if ((Tag != 's' && Tag != 'S') || !kelvimo_osc_private::scan_string(cursor, remaining, Text, Taken))
		{
			return false;
		}
		const uint8_t* Bytes = nullptr;
		// The tag and the size have just been checked against the same state, so this cannot fail
		// and its result is not looked at.
		take(Tag, Taken, Bytes);
		OutValue = Text;
		return true;
	}

	// As with strings, the data stays in the datagram and OutSize leaves out the size word and
	// padding. Both outputs are untouched on failure.
	bool FOscArgumentReader::read_blob(const uint8_t*& OutData, uint32_t& OutSize)
	{
		uint32_t Taken = 0;
		const uint8_t* BlobData = nullptr;
		uint32_t BlobSize = 0;
		if (next_tag() != 'b' || !kelvimo_osc_private::scan_blob(cursor, remaining, BlobData, BlobSize, Taken))
		{
			return false;
		}
		const uint8_t* Bytes = nullptr;
		take('b', Taken, Bytes);
		OutData = BlobData;
		OutSize = BlobSize;
		return true;
	}

	// Steps over one argument whatever its type, using the same measuring as the parser. False
	// means no tag is left or the argument does not fit, and the position stays where it was.
	bool FOscArgumentReader::skip()
	{
		const char Tag = next_tag();
		uint32_t Taken = 0;
		if (Tag == '\0' || kelvimo_osc_private::measure_argument(Tag, cursor, remaining, Taken) != EOscError::None)
		{
			return false;
		}
		const uint8_t* Bytes = nullptr;
		return take(Tag, Taken, Bytes);
	}

	EOscError validate_packet(const uint8_t* Data, const size_t Size)
	{
		return kelvimo_osc_private::parse_packet(Data, Size, nullptr);
	}

	// Parses twice, first without a visitor, so that a packet with an error anywhere delivers
	// nothing. The buffer must not change between the two passes.
	EOscError decode_packet(const uint8_t* Data, const size_t Size, IOscMessageVisitor& Visitor)
	{
		const EOscError Error = kelvimo_osc_private::parse_packet(Data, Size, nullptr);
		if (Error != EOscError::None)
		{
			return Error;
		}
		return kelvimo_osc_private::parse_packet(Data, Size, &Visitor);
	}

	// Parses once and delivers messages as they are found. If an error is returned, messages
	// before it have already been visited, so the visitor must be able to discard them.
	EOscError read_packet_staged(const uint8_t* Data, const size_t Size, IOscMessageVisitor& Visitor)
	{
		return kelvimo_osc_private::parse_packet(Data, Size, &Visitor);
	}

	const char* error_name(const EOscError Error)
	{
		switch (Error)
		{
		case EOscError::None:
			return "no error";
		case EOscError::Empty:
			return "empty datagram";
		case EOscError::TooLarge:
			return "datagram too large";
		case EOscError::NotAligned:
			return "size not a multiple of 4";
		case EOscError::BadString:
			return "unterminated or badly padded string";
		case EOscError::BadAddress:
			return "address does not start with '/'";
		case EOscError::MissingTypeTags:
			return "no type-tag string";
		case EOscError::UnknownTypeTag:
			return "unknown type tag";
		case EOscError::ArgumentsShort:
			return "arguments longer than the message";
		case EOscError::TrailingBytes:
			return "bytes after the last argument";
		case EOscError::BadBundleHeader:
			return "bad bundle header";
		case EOscError::BadElementSize:
			return "bad bundle element size";
		case EOscError::TooDeep:
			return "bundles nested too deep";
		}
		// Reached only by a value that matches none of the cases above.
		return "unknown error";
	}
} // namespace kelvimo_osc
