// Copyright kelvimo. All Rights Reserved.

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

/**
 * Decoding of OSC 1.0 packets (one UDP datagram each): messages and nested bundles.
 *
 * Everything here reads from the datagram in place: addresses, type tags, strings and blobs are views
 * into the caller's bytes, valid as long as those bytes are. Nothing allocates and nothing throws.
 * Every length, count and string is checked against the bytes that are left, so no input makes a read
 * go out of the datagram.
 */
namespace kelvimo_osc
{
	/** How deep bundles may nest; the outermost bundle is depth 1. Deeper packets are rejected. */
	constexpr int32_t max_bundle_depth = 8;

	/** Why a packet was rejected. */
	enum class EOscError : uint8_t
	{
		None,
		/** The datagram holds no bytes. */
		Empty,
		/** More bytes than any datagram holds (2 GiB or more). */
		TooLarge,
		/** The datagram, a bundle element or a string's padding is not a multiple of 4 bytes. */
		NotAligned,
		/** A string has no terminating NUL within the bytes left, or its padding is not NULs. */
		BadString,
		/** A message's address does not start with '/'. */
		BadAddress,
		/** A message has no type-tag string (one starting with ','). */
		MissingTypeTags,
		/** A type tag this decoder does not know, so the size of its argument is unknown. */
		UnknownTypeTag,
		/** The arguments need more bytes than the message holds, or a blob's size is negative or too big. */
		ArgumentsShort,
		/** Bytes are left after the last argument of a message. */
		TrailingBytes,
		/** A packet starting with '#' that is not "#bundle", or a bundle shorter than its header. */
		BadBundleHeader,
		/** A bundle element's size is negative, zero, not a multiple of 4 or more than the bytes left. */
		BadElementSize,
		/** Bundles nest deeper than max_bundle_depth. */
		TooDeep,
	};

	/** A view of an OSC-string inside a datagram, without its NUL and padding. */
	struct FOscStringView
	{
		const char* data = nullptr;
		uint32_t length = 0;

		/** Whether this is exactly the given text (compared byte by byte, case matters). */
		bool equals(const char* Text, const uint32_t TextLength) const
		{
			return length == TextLength && std::memcmp(data, Text, TextLength) == 0;
		}
	};

	/** One message of a packet: views into the datagram. */
	struct FOscMessage
	{
		FOscStringView address;
		/** The type tags without the leading ','; one character per argument (T F N I carry no bytes). */
		FOscStringView type_tags;
		const uint8_t* arguments = nullptr;
		uint32_t arguments_size = 0;
	};

	/**
	 * Reads the arguments of one message in order. Each read checks that the next tag is the one asked
	 * for and that its bytes are there; on a mismatch it returns false and reads nothing, so a caller can
	 * compare the tag string once and then read without further branching on the result.
	 */
	class FOscArgumentReader
	{
	public:
		explicit FOscArgumentReader(const FOscMessage& Message);

		/** The tag of the next argument, or '\0' when all have been read. */
		char next_tag() const
		{
			return tag_index < type_tags.length ? type_tags.data[tag_index] : '\0';
		}

		bool read_int32(int32_t& OutValue);
		bool read_float(float& OutValue);
		bool read_string(FOscStringView& OutValue);
		bool read_blob(const uint8_t*& OutData, uint32_t& OutSize);
		bool read_int64(int64_t& OutValue);
		bool read_double(double& OutValue);
		bool read_time_tag(uint64_t& OutValue);

		/** Steps over the next argument whatever its type; false when none is left or it is broken. */
		bool skip();

	private:
		bool take(char Tag, uint32_t Size, const uint8_t*& OutBytes);

		FOscStringView type_tags;
		uint32_t tag_index = 0;
		const uint8_t* cursor = nullptr;
		uint32_t remaining = 0;
	};

	/** Checks that the whole datagram is one well-formed OSC packet. */
	EOscError validate_packet(const uint8_t* Data, size_t Size);

	/** The receiver of the messages of a packet, in the order they stand in it (depth first). */
	class IOscMessageVisitor
	{
	public:
		virtual ~IOscMessageVisitor() = default;
		virtual void visit_message(const FOscMessage& Message) = 0;
	};

	/**
	 * Validates the whole datagram first and only then hands its messages to the visitor, so a broken
	 * packet delivers no message at all. Bundle time tags are not acted on: messages are delivered at once.
	 */
	EOscError decode_packet(const uint8_t* Data, size_t Size, IOscMessageVisitor& Visitor);

	/**
	 * Reads the datagram once, handing each message to the visitor as soon as it has been checked. A
	 * packet found broken further on has then delivered its earlier messages, so the visitor must stage
	 * what it is given and apply it only when this returns EOscError::None. Half the work of
	 * decode_packet, for receivers on the hot path that stage anyway.
	 */
	EOscError read_packet_staged(const uint8_t* Data, size_t Size, IOscMessageVisitor& Visitor);

	/** A short English name of the error, for logs. */
	const char* error_name(EOscError Error);
} // namespace kelvimo_osc
