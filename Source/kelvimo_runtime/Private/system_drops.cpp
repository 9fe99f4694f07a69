// Copyright kelvimo. All Rights Reserved.

#include "system_drops.h"

#include "HAL/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kelvimo_system_drops_private
{
	// The columns of /proc/net/udp: sl, local_address, rem_address, st, tx_queue:rx_queue,
	// tr:tm->when, retrnsmt, uid, timeout, inode, ref, pointer, drops.
	constexpr int local_address_column = 1;
	// Counted from 0 over blank-separated words, so a pair joined by a colon, such as
	// tx_queue:rx_queue, is one column.
	constexpr int drops_column = 12;

	// The next blank-separated word of Line from At; false at the end.
	bool next_word(const char* Line, size_t& At, const char*& OutWord, size_t& OutLength)
	{
		while (Line[At] == ' ' || Line[At] == '\t')
		{
			++At;
		}
		if (Line[At] == '\0' || Line[At] == '\n')
		{
			return false;
		}
		// OutWord points into Line and has no NUL of its own, so it must be used with OutLength
		// and only while Line lives.
		OutWord = Line + At;
		while (Line[At] != '\0' && Line[At] != ' ' && Line[At] != '\t' && Line[At] != '\n')
		{
			++At;
		}
		OutLength = size_t(Line + At - OutWord);
		return true;
	}

	bool parse_hex(const char* Text, const size_t Length, uint64_t& OutValue)
	{
		// Sixteen hex digits fill 64 bits exactly, so the sum below cannot overflow.
		if (Length == 0 || Length > 16)
		{
			return false;
		}
		OutValue = 0;
		for (size_t Index = 0; Index < Length; ++Index)
		{
			const char Char = Text[Index];
			const int Digit = Char >= '0' && Char <= '9' ? Char - '0' : Char >= 'A' && Char <= 'F' ? Char - 'A' + 10
				: Char >= 'a' && Char <= 'f'                                                       ? Char - 'a' + 10
																								   : -1;
			if (Digit < 0)
			{
				return false;
			}
			// "1E0A" goes 1, 30, 480, 7690.
			OutValue = OutValue * 16 + uint64_t(Digit);
		}
		return true;
	}

	bool parse_decimal(const char* Text, const size_t Length, uint64_t& OutValue)
	{
		// Nineteen nines still fit in 64 bits, while some twenty-digit numbers do not.
		if (Length == 0 || Length > 19)
		{
			return false;
		}
		// Written before the digits are checked: on false OutValue may hold a partial number, as
		// "12x" leaves 12.
		OutValue = 0;
		for (size_t Index = 0; Index < Length; ++Index)
		{
			if (Text[Index] < '0' || Text[Index] > '9')
			{
				return false;
			}
			OutValue = OutValue * 10 + uint64_t(Text[Index] - '0');
		}
		return true;
	}
} // namespace kelvimo_system_drops_private

namespace kelvimo_vmc
{
	bool read_udp_drops_line(const char* Line, const uint16_t Port, uint64_t& OutDrops)
	{
		using namespace kelvimo_system_drops_private;
		size_t At = 0;
		const char* Word = nullptr;
		size_t Length = 0;
		for (int Column = 0; next_word(Line, At, Word, Length); ++Column)
		{
			if (Column == local_address_column)
			{
				// "00000000:1E0A": the address and the port in hexadecimal.
				const char* Colon = static_cast<const char*>(std::memchr(Word, ':', Length));
				uint64_t Address = 0;
				uint64_t LocalPort = 0;
				// The table's heading line fails here, since its "local_address" has no colon. For
				// "00000000:1E0A" the lengths passed are 8 and 13 - 8 - 1 = 4.
				if (Colon == nullptr || !parse_hex(Word, size_t(Colon - Word), Address) || !parse_hex(Colon + 1, Length - size_t(Colon - Word) - 1, LocalPort))
				{
					return false;
				}
				// Zero reads the same in any byte order, so the address needs no swapping before
				// the test.
				if (Address != 0 || LocalPort != Port)
				{
					return false;
				}
			}
			else if (Column == drops_column)
			{
				// Reached only after column 1 has matched, as the other outcomes there return.
				return parse_decimal(Word, Length, OutDrops);
			}
		}
		// The line ended before its drops column.
		return false;
	}

	bool read_system_drops(const uint16_t Port, uint64_t& OutDrops)
	{
#if PLATFORM_LINUX
		std::FILE* File = std::fopen("/proc/net/udp", "r");
		if (File == nullptr)
		{
			return false;
		}
		char Line[512];
		bool bFound = false;
		// bFound is tested first, so no line is read after a match and OutDrops keeps its value.
		while (!bFound && std::fgets(Line, sizeof(Line), File) != nullptr)
		{
			bFound = read_udp_drops_line(Line, Port, OutDrops);
		}
		// Both ways out of the loop, a match or the end of the table, pass here, so the file is
		// closed once.
		std::fclose(File);
		return bFound;
#else
		(void)Port;
		(void)OutDrops;
		return false;
#endif
	}
} // namespace kelvimo_vmc
