// Copyright kelvimo. All Rights Reserved.

#pragma once

// A small OSC 1.0 encoder to make datagrams in tests, written to the OSC 1.0 layout: strings NUL-ended
// and padded to 4 bytes, numbers big-endian, bundle elements preceded by their size.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvimo_tests
{
	using FBytes = std::vector<uint8_t>;

	inline void append_be32(FBytes& Out, const uint32_t Value)
	{
		for (int Shift = 24; Shift >= 0; Shift -= 8)
		{
			Out.push_back(uint8_t(Value >> Shift));
		}
	}

	inline void append_be64(FBytes& Out, const uint64_t Value)
	{
		append_be32(Out, uint32_t(Value >> 32));
		append_be32(Out, uint32_t(Value));
	}

	inline void append_string(FBytes& Out, const std::string_view Text)
	{
		Out.insert(Out.end(), Text.begin(), Text.end());
		Out.push_back(0);
		while (Out.size() % 4 != 0)
		{
			Out.push_back(0);
		}
	}

	inline void append_raw(FBytes& Out, const std::string_view Text)
	{
		Out.insert(Out.end(), Text.begin(), Text.end());
	}

	/** Builds one message; the type-tag string follows from the arguments added. */
	class FMessageWriter
	{
	public:
		explicit FMessageWriter(std::string InAddress)
			: address(std::move(InAddress))
		{
		}

		FMessageWriter& i(const int32_t Value)
		{
			tags += 'i';
			append_be32(arguments, uint32_t(Value));
			return *this;
		}

		FMessageWriter& f(const float Value)
		{
			uint32_t Bits = 0;
			std::memcpy(&Bits, &Value, 4);
			tags += 'f';
			append_be32(arguments, Bits);
			return *this;
		}

		FMessageWriter& s(const std::string_view Value)
		{
			tags += 's';
			append_string(arguments, Value);
			return *this;
		}

		FMessageWriter& b(const FBytes& Value)
		{
			tags += 'b';
			append_be32(arguments, uint32_t(Value.size()));
			arguments.insert(arguments.end(), Value.begin(), Value.end());
			while (arguments.size() % 4 != 0)
			{
				arguments.push_back(0);
			}
			return *this;
		}

		FMessageWriter& h(const int64_t Value)
		{
			tags += 'h';
			append_be64(arguments, uint64_t(Value));
			return *this;
		}

		FMessageWriter& d(const double Value)
		{
			uint64_t Bits = 0;
			std::memcpy(&Bits, &Value, 8);
			tags += 'd';
			append_be64(arguments, Bits);
			return *this;
		}

		FMessageWriter& t(const uint64_t Value)
		{
			tags += 't';
			append_be64(arguments, Value);
			return *this;
		}

		/** A tag that carries no bytes (T F N I). */
		FMessageWriter& flag(const char Tag)
		{
			tags += Tag;
			return *this;
		}

		FBytes bytes() const
		{
			FBytes Out;
			append_string(Out, address);
			append_string(Out, "," + tags);
			Out.insert(Out.end(), arguments.begin(), arguments.end());
			return Out;
		}

	private:
		std::string address;
		std::string tags;
		FBytes arguments;
	};

	inline FBytes bundle(const std::vector<FBytes>& Elements, const uint64_t TimeTag = 1)
	{
		FBytes Out;
		append_string(Out, "#bundle");
		append_be64(Out, TimeTag);
		for (const FBytes& Element : Elements)
		{
			append_be32(Out, uint32_t(Element.size()));
			Out.insert(Out.end(), Element.begin(), Element.end());
		}
		return Out;
	}

	/** Bundles nested Depth deep (the outermost is depth 1) around one message. */
	inline FBytes nested_bundle(const int Depth, const FBytes& Message)
	{
		FBytes Inner = Message;
		for (int Level = 0; Level < Depth; ++Level)
		{
			Inner = bundle({Inner});
		}
		return Inner;
	}

	// The VMC messages, with Unity-frame values as a sender writes them.
	inline FBytes vmc_bone(const std::string_view Name, const float Px, const float Py, const float Pz, const float Qx, const float Qy, const float Qz, const float Qw)
	{
		return FMessageWriter("/VMC/Ext/Bone/Pos").s(Name).f(Px).f(Py).f(Pz).f(Qx).f(Qy).f(Qz).f(Qw).bytes();
	}

	inline FBytes vmc_root(const float Px, const float Py, const float Pz, const float Qx, const float Qy, const float Qz, const float Qw)
	{
		return FMessageWriter("/VMC/Ext/Root/Pos").s("root").f(Px).f(Py).f(Pz).f(Qx).f(Qy).f(Qz).f(Qw).bytes();
	}

	inline FBytes vmc_ok(const int32_t Loaded)
	{
		return FMessageWriter("/VMC/Ext/OK").i(Loaded).bytes();
	}

	inline FBytes vmc_time(const float Seconds)
	{
		return FMessageWriter("/VMC/Ext/T").f(Seconds).bytes();
	}

	/**
	 * A copy in a heap block of exactly Bytes.size(), so that AddressSanitizer sees any read past the
	 * datagram (a vector's spare capacity would hide it).
	 */
	class FExactBuffer
	{
	public:
		explicit FExactBuffer(const FBytes& Bytes)
			: size(Bytes.size())
			, data(new uint8_t[Bytes.empty() ? 1 : Bytes.size()])
		{
			if (!Bytes.empty())
			{
				std::memcpy(data.get(), Bytes.data(), Bytes.size());
			}
		}

		const uint8_t* get() const
		{
			return data.get();
		}

		size_t length() const
		{
			return size;
		}

	private:
		size_t size;
		std::unique_ptr<uint8_t[]> data;
	};
} // namespace kelvimo_tests
